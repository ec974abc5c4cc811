// The binary model writer: lays out a model described node by node as the
// binary form's image (the 12-byte resource header, the model and animation
// headers, node records of every kind the form carries, controllers with
// keyed and Bezier rows, animation events, face trees and index groups) and
// its ".mdx" vertex data. Tests, fuzz seeds and the demo data share it, and
// a few fixtures give the shapes the model tests need.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace DataTools {

using ModelPoint = std::array<float, 3>;

// Node type words of the binary form.
inline constexpr std::uint16_t kModelNodePlain = 1;
inline constexpr std::uint16_t kModelNodeLight = 3;
inline constexpr std::uint16_t kModelNodeEmitter = 5;
inline constexpr std::uint16_t kModelNodeReference = 17;
inline constexpr std::uint16_t kModelNodeTriMesh = 33;
inline constexpr std::uint16_t kModelNodeSkin = 97;
inline constexpr std::uint16_t kModelNodeDangly = 289;
inline constexpr std::uint16_t kModelNodeAabb = 545;
inline constexpr std::uint16_t kModelNodeGlowblade = 2081;

// Controller codes of the binary form.
inline constexpr std::uint32_t kControllerPosition = 8;
inline constexpr std::uint32_t kControllerOrientation = 20;
inline constexpr std::uint32_t kControllerScale = 36;
inline constexpr std::uint32_t kControllerMeshAlpha = 132;
inline constexpr std::uint32_t kControllerLightColor = 76;
inline constexpr std::uint32_t kControllerLightRadius = 88;

// One controller: rows of keys, each a time and its words (1 scalar, 1
// packed orientation, 3 vector, 4 orientation; three times as many with
// Bezier tangents).
struct ModelController {
    std::uint32_t target = kControllerPosition;
    // The rest value's position in the node record, or -1.
    std::int16_t defaultOffset = -1;
    int columns = 3;
    bool bezier = false;
    std::vector<float> times;
    std::vector<float> values;
};

// A vertex of the .mdx data: 32 bytes of position, normal and texture set 0.
struct ModelVertex {
    ModelPoint position{};
    ModelPoint normal{0.0f, 0.0f, 1.0f};
    std::array<float, 2> uv{};
};

// A skin vertex's four influences: node numbers of the model's nodes (-1
// for none) and their weights. A skin's vertices carry them after texture
// set 0 (64 bytes a vertex: the weights at 32, the node numbers as floats
// at 48).
struct SkinInfluences {
    std::array<std::int32_t, 4> bones{-1, -1, -1, -1};
    std::array<float, 4> weights{};
};

struct ModelNodeSpec {
    std::uint16_t type = kModelNodePlain;
    std::string name;
    ModelPoint position{};
    // w, x, y, z.
    std::array<float, 4> orientation{1.0f, 0.0f, 0.0f, 0.0f};
    // Indices into the same node list; a node two parents list is shared.
    std::vector<int> children;
    std::vector<ModelController> controllers;

    // Lights.
    float flareRadius = 0.0f;
    std::vector<std::string> flareTextures;
    std::vector<float> flareSizes;
    std::vector<float> flarePositions;
    std::vector<ModelPoint> flareColorShifts;
    std::int32_t lightPriority = 5;
    std::int32_t dynamicType = 1;
    std::int32_t shadow = 1;
    std::int32_t generateFlare = 0;

    // Emitters: the fixed settings (the animated ones are controllers).
    std::string update = "Fountain";
    std::string render = "Normal";
    std::string blend = "Normal";
    std::string emitterTexture;
    std::string chunkName;
    std::int32_t xGrid = 1;
    std::int32_t yGrid = 1;
    std::int32_t spawnType = 0;
    std::int32_t loop = 0;
    std::int32_t twoSidedTexture = 0;
    std::uint32_t emitterFlags = 0;
    float deadSpace = 0.0f;
    float blastRadius = 0.0f;
    float blastLength = 0.0f;
    std::int32_t numBranches = 0;
    std::int32_t controlPointSmoothing = 0;

    // References.
    std::string refModel;

    // Meshes: vertices, faces by corner and the textures. The index data is
    // one triangle-list group of the faces' corners unless given.
    std::vector<ModelVertex> vertices;
    std::vector<std::array<std::int16_t, 3>> faces;
    // The walk-mesh surface of each face (0 for faces past the list).
    std::vector<std::int32_t> faceSurfaces;
    std::string texture0;
    std::string texture1;
    ModelPoint diffuse{0.8f, 0.8f, 0.8f};
    ModelPoint ambient{0.2f, 0.2f, 0.2f};
    std::optional<std::vector<std::vector<std::uint16_t>>> indexGroups;
    std::int32_t transparencyHint = 0;
    // The mesh is drawn with texture1 as its lightmap.
    bool lightMapped = false;
    // The mesh casts a stencil shadow, or is drawn as a light beam.
    bool castsShadow = false;
    bool beaming = false;
    // Each face lists the faces across its edges (the edge shared the other
    // way round); otherwise every edge is open.
    bool neighbours = false;
    // Texture set 0 scrolls by this each gob update, jittered by up to half
    // the jitter.
    bool animateUV = false;
    std::array<float, 2> uvDirection{};
    float uvJitter = 0.0f;
    float uvJitterSpeed = 0.0f;

    // Skins, dangly meshes. A skin's vertices past its influences have
    // none.
    std::vector<std::int32_t> boneMap;
    std::vector<SkinInfluences> influences;
    std::vector<float> constraints;
    float displacement = 0.0f;
    float tightness = 0.0f;
    float period = 0.0f;
};

struct ModelAnimationSpec {
    std::string name;
    float length = 1.0f;
    float transitionTime = 0.25f;
    std::string rootNodeName;
    std::vector<std::pair<float, std::string>> events;
    // Node 0 is the animation's root.
    std::vector<ModelNodeSpec> nodes;
};

struct ModelSpec {
    std::string name;
    std::string superModel = "NULL";
    std::uint16_t classification = 0;
    // The model's meshes draw with the scene's fog.
    bool fog = true;
    ModelPoint boundsMin{-1.0f, -1.0f, -1.0f};
    ModelPoint boundsMax{1.0f, 1.0f, 1.0f};
    float radius = 2.0f;
    float animationScale = 1.0f;
    // Node 0 is the root.
    std::vector<ModelNodeSpec> nodes;
    // The node animations apply from; -1 for none.
    int animationRoot = -1;
    std::vector<ModelAnimationSpec> animations;
};

struct BinaryModelFiles {
    // The ".mdl" resource: form marker, image size, vertex-data size, image.
    std::string mdl;
    std::string mdx;
    // Image offsets (add kBinaryModelImageStart for the resource) of the
    // model's nodes in list order, then each animation's.
    std::vector<std::uint32_t> nodeOffsets;
    // Image offset of each mesh's first index group.
    std::vector<std::uint32_t> indexGroupOffsets;
};

inline constexpr std::uint32_t kBinaryModelImageStart = 12;

BinaryModelFiles WriteBinaryModel(const ModelSpec& model);

// ---- Shapes and fixtures ----

// A plain root over one mesh node: a unit cube (8 vertices, 12 faces) with
// the texture given, its corners at +-size/2 around the origin.
ModelSpec CubeModel(std::string_view name, std::string_view texture = "cube_tex", float size = 1.0f);
// A box of the given corners, open nowhere, as a mesh node.
ModelNodeSpec BoxMeshNode(std::string_view name, const ModelPoint& low, const ModelPoint& high,
                          std::string_view texture);
// A root whose two children both list one grandchild mesh.
ModelSpec SharedChildModel(std::string_view name);
// A root over a light with three flares.
ModelSpec LightWithFlaresModel(std::string_view name);
// A cube whose mesh's one index group holds five indices.
ModelSpec FiveIndexModel(std::string_view name);
// A plain model naming a supermodel.
ModelSpec SuperModelLink(std::string_view name, std::string_view superModel);
// A model of every node kind the form carries, with a keyed and a Bezier
// controller and an animation with events.
ModelSpec EveryKindModel(std::string_view name);

// The binary code of an emitter property by its place in the emitter's
// property list (0 "alphaEnd" ... 47 "detonate"), and a one-key controller
// holding a value of it (three words for the colours, places 44 to 46).
std::uint32_t EmitterPropertyCode(int place);
ModelController EmitterRest(int place, std::vector<float> value);
// "name": a root over the emitters of every kind and law, each with its
// animated properties at rest: "fountain" (10 a second for 1 s, additive),
// "trail" (4 a unit moved), "blast" (an explosion of 5 with a blast radius
// of 2), "bouncer" (dropping onto what lies below it), "seeker" (point to
// point at the reference it holds, a marker cube "zt_seek_target"),
// "chunks" (each particle a "zt_chunk" cube) and "single" (one particle
// on a 2 x 2 grid of frames at 4 a second, texture "grid_tex").
ModelSpec EmitterKindsModel(std::string_view name);
// "name": a root over a lightning emitter "bolt" (update word "Lightning",
// drawn "Linked", additive, texture "bolt_tex") with every lightning
// property at rest (lightningSubDiv 2, no control points, radius 0.5,
// zigzag 0, two branches) and its target: the reference child "hook",
// holding the model `target`, 3 units along x.
ModelSpec LightningModel(std::string_view name, std::string_view target);

// The test rooms, each 10 by 10 units from its origin. "zt_amber": a floor
// of orange unit squares (texture "zt_orange"); a walk mesh of the floor
// (surface 1), a wall across x = 8 from z 0 to 4 (surface 1) and a square
// over x and y 0 to 2 at z 2 (surface 30); a red light of dynamic type 1 and
// radius 5 with one flare, 1 above the floor's middle; and, under a dummy
// at (1, 0, 0), a reference to "zt_marker" at (1, 8, 0).
ModelSpec AmberRoomModel();
// "zt_cobalt": a floor of blue unit squares (texture "zt_blue") over a walk
// mesh of the floor (surface 1).
ModelSpec CobaltRoomModel();
// A room of the name, 10 by 10 units from its origin, whose walk mesh is
// its floor (surface 1) and up to four walls 4 units high (surface 7, a
// rampart: not walked, blocking the view), 2 units in from its edges: bit 0
// of the mask the west wall (x 2), 1 the east (x 8), 2 the south (y 2) and
// 3 the north (y 8).
ModelSpec WalledRoomModel(std::string_view name, unsigned walls);
// "zt_marker": a cube 0.5 across (texture "zt_marker").
ModelSpec MarkerModel();

// The look-at rig "name": a root over "neck" at (0, 0, 1) over "hturn_g"
// at (0, 0, 0.5), with a looping "stand" that holds "hturn_g" unturned. Its
// target "name_target": a root over "hook" at (0, 0, 1).
ModelSpec LookAtRigModel(std::string_view name);
ModelSpec LookAtTargetModel(std::string_view name);

// ---- The demo data's model sources ----

// Reads a model written in the lines of the text model form that the writer
// can carry, between "model <name>" and "endmodel": the model lines
// "radius", "bmin" and "bmax"; "node <kind> <name>" ... "endnode" blocks
// (kinds "dummy", "trimesh", "aabb", "danglymesh", "light", "emitter") with
// "parent", "position", "orientation" (axis and angle), and for meshes
// "bitmap", "diffuse", "ambient", "shadow" and "beaming" (0 or 1: a
// shadow-casting or beaming mesh lists its faces' neighbours) and the counted
// lists "verts", "tverts" and "faces" (three corners, smoothing group, three
// texture corners, surface), for lights "color", "radius", "flareradius",
// "lightpriority" and "shadow", for emitters "update", "render", "blend",
// "texture", "xgrid", "ygrid", "spawntype" and a line of each animated
// property by its keyword ("birthrate 10", "colorStart 1 0.5 0.2"; any case)
// holding its value. After the nodes, "anim <name> <length>" ... "endanim"
// blocks (with "transtime") key nodes of the model by name in "node <name>"
// ... "endnode": "positionkey" and "orientationkey" lists of keys, each a
// time and a position, or a time, an axis and an angle.
// Blank lines and lines starting '#' are skipped. A mesh gets one vertex per
// distinct corner with its face's normal; an "aabb" walk mesh's faces keep
// their surface (0 to 31) as their walk surface. False, with the line and the
// fault in error, for a source it cannot read.
bool ParseModelText(const std::string& text, ModelSpec& model, std::string& error);

} // namespace DataTools

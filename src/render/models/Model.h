// A loaded model: its nodes, animations and bounds, shared by every gob that
// shows it and counted by references. Models live in the model cache from
// construction to destruction. The node records below are the shared,
// read-only tree that every gob's parts instance; a model read from the
// binary form keeps them in its own arena (BinaryModel.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "exobase/Quaternion.h"
#include "exobase/Vector.h"
#include "render/scene/SafePointer.h"

class CVorTexture;
class Model;
struct MeshBuildData;
struct ModelArena;
struct ModelNode;
struct TextModelStore;
struct LightNode;
struct MeshShadowFaces;

// A counted array of records: the reference, the count and the room.
template <class T>
struct ModelList {
    T* data = nullptr;
    std::uint32_t count = 0;
    std::uint32_t capacity = 0;

    T* begin() const { return data; }
    T* end() const { return data + count; }
    T& operator[](std::uint32_t index) const { return data[index]; }
};

// A light's flare textures: safe pointers registered with their textures, so
// a texture knows who still shows it. Resized by ResizeTextureRefArray.
struct TextureRefArray {
    SafePointer<CVorTexture>* slots = nullptr;
    std::uint32_t count = 0;
};

// One animated value of a node. The target is a part field code; a target
// with any of kBinaryTargetMark's bits set is a code of the binary form,
// resolved against the kind of the part it is applied to.
struct NodeController {
    static constexpr std::uint32_t kBinaryTargetMark = 0x0F000000;

    std::uint32_t target = 0;
    // Where in the node the rest value lies (position or orientation), or -1.
    std::int16_t defaultOffset = -1;
    std::uint16_t rowCount = 0;
    std::uint16_t timeIndex = 0;
    std::uint16_t dataIndex = 0;
    // Low four bits: 1 scalar, 2 packed orientation, 3 vector, 4 orientation;
    // high four bits 1: Bezier keys.
    std::uint8_t columns = 0;
    std::uint8_t padding[3] = {};
};
static_assert(sizeof(NodeController) == 16);

struct AnimationEvent {
    float time = 0.0f;
    char name[32] = {};
};
static_assert(sizeof(AnimationEvent) == 36);

struct MeshFace {
    Vector normal;
    float distance = 0.0f;
    std::int32_t surfaceId = 0;
    std::int16_t adjacentFaces[3] = {-1, -1, -1};
    std::int16_t vertexIndices[3] = {};
};
static_assert(sizeof(MeshFace) == 32);

// A box of an AABB mesh's face tree; a leaf holds one face.
struct AabbTreeNode {
    Vector boxMin;
    Vector boxMax;
    AabbTreeNode* firstChild = nullptr;
    AabbTreeNode* secondChild = nullptr;
    // -1 for an inner node.
    std::int32_t faceIndex = -1;
    // The most significant plane: 1 +x, 2 +y, 4 +z, 8 -x, 16 -y, 32 -z.
    std::int32_t plane = 0;
};

// The head that models and animations share: kind 1 plain geometry, 2 model,
// 5 animation; kBinaryKindFlag marks a record read from the binary form.
struct ModelGeometry {
    static constexpr std::uint8_t kKindModel = 2;
    static constexpr std::uint8_t kKindAnimation = 5;
    static constexpr std::uint8_t kBinaryKindFlag = 0x80;

    ModelNode* rootNode = nullptr;
    std::uint32_t nodeCount = 0;
    std::uint8_t kind = 1;

    std::uint8_t GetRecordKind() const { return kind & 0x7F; }
};

struct ModelAnimation : ModelGeometry {
    char name[32] = {};
    float length = 0.0f;
    float transitionTime = 0.0f;
    // The node from which the animation applies.
    char rootNodeName[32] = {};
    ModelList<AnimationEvent> events;
    Model* owner = nullptr;
};

// Node type words: kNodeHeader is set in every node; a kind's tests check
// that all bits of its word are set.
enum ModelNodeType : std::uint16_t {
    kNodeHeader = 0x001,
    kNodeLight = 0x003,
    kNodeEmitter = 0x005,
    kNodeCamera = 0x009,
    kNodeReference = 0x011,
    kNodeTriMesh = 0x021,
    kNodeSkin = 0x061,
    kNodeAnimMesh = 0x0A1,
    kNodeDangly = 0x121,
    kNodeAabb = 0x221,
    kNodeTrigger = 0x401,
    kNodeGlowblade = 0x821,
};

struct ModelNode {
    std::uint16_t type = kNodeHeader;
    std::int16_t number = 0;
    std::uint32_t nameIndex = 0;
    // The model, or the animation for an animation's nodes.
    ModelGeometry* owner = nullptr;
    ModelNode* parent = nullptr;
    Vector position;
    Quaternion orientation;
    ModelList<ModelNode*> children;
    ModelList<NodeController> controllers;
    ModelList<float> controllerData;

    // Controllers name the rest value by these positions.
    static constexpr std::int16_t kPositionOffset = 24;
    static constexpr std::int16_t kOrientationOffset = 36;

    bool IsKind(std::uint16_t kindWord) const { return (type & kindWord) == kindWord; }
};

// Kind tests: the node when every bit of the kind's word is set in its type,
// else null. The mesh test accepts every mesh kind.
template <class Node>
Node* NodeOfKind(Node* node, std::uint16_t kindWord)
{
    return node != nullptr && node->IsKind(kindWord) ? node : nullptr;
}

struct LightNode : ModelNode {
    float flareRadius = 0.0f;
    TextureRefArray flareTextures;
    ModelList<float> flareSizes;
    ModelList<float> flarePositions;
    ModelList<Vector> flareColorShifts;
    ModelList<char*> flareTextureNames;
    std::int32_t lightPriority = 5;
    std::int32_t ambientOnly = 0;
    std::int32_t dynamicType = 1;
    std::int32_t affectDynamic = 1;
    std::int32_t shadow = 1;
    std::int32_t generateFlare = 0;
    std::int32_t fadingLight = 1;
};

// The fixed settings of an emitter; what they mean is the emitter part's.
struct EmitterNode : ModelNode {
    float deadSpace = 0.0f;
    float blastRadius = 0.0f;
    float blastLength = 0.0f;
    std::int32_t numBranches = 0;
    std::int32_t controlPointSmoothing = 0;
    std::int32_t xGrid = 0;
    std::int32_t yGrid = 0;
    std::int32_t spawnType = 0;
    char update[32] = {};
    char render[32] = {};
    char blend[32] = {};
    char texture[32] = {};
    char chunkName[16] = {};
    std::int32_t twoSidedTexture = 0;
    std::int32_t loop = 0;
    std::int16_t renderOrder = 0;
    std::uint8_t frameBlending = 0;
    char depthTextureName[32] = {};
    std::uint32_t flags = 0;
};

struct ReferenceNode : ModelNode {
    char refModel[32] = {};
    std::int32_t reattachable = 0;
};

struct MeshNode : ModelNode {
    // Vertex component flags.
    static constexpr std::uint32_t kVertexPosition = 0x01;
    static constexpr std::uint32_t kVertexNormal = 0x20;
    static constexpr std::uint32_t kVertexTangentSpace = 0x80;
    // Component offset slots: position, normal, a third component, texture
    // sets 0 to 3, tangent space, and three further components.
    static constexpr int kComponentSlots = 11;
    // Index primitive kinds.
    static constexpr std::uint32_t kTriangleLists = 3;
    static constexpr std::uint32_t kStrips = 4;

    ModelList<MeshFace> faces;
    Vector boundsMin;
    Vector boundsMax;
    float radius = 0.0f;
    Vector averagePoint;
    Vector diffuse{0.8f, 0.8f, 0.8f};
    Vector ambient{0.2f, 0.2f, 0.2f};
    std::int32_t transparencyHint = 0;
    char texture0[32] = {};
    char texture1[32] = {};
    ModelList<std::int32_t> leftoverFaces;
    ModelList<std::int32_t> indexCounts;
    // Where each group's 16-bit indices start in bytes: in the image while
    // a binary model is read, within the group's buffer request afterwards
    // (a binary model packs all its groups into one request). A mesh built
    // from text has none and starts each group's request at 0.
    ModelList<std::uint32_t> indexOffsets;
    ModelList<std::int32_t> indexBuffers;
    std::int32_t extraIndexBuffer = -1;
    std::int32_t extraIndexCount = 0;
    // The byte offset of the extra list within its buffer request.
    std::uint32_t extraIndexOffset = 0;
    std::uint32_t primitiveKind = kTriangleLists;
    std::int32_t animateUV = 0;
    float uvDirectionX = 0.0f;
    float uvDirectionY = 0.0f;
    float uvJitter = 0.0f;
    float uvJitterSpeed = 0.0f;
    std::int32_t vertexStride = 0;
    std::uint32_t vertexFlags = 0;
    std::int32_t componentOffsets[kComponentSlots] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    std::int16_t vertexCount = 0;
    std::int16_t textureCount = 0;
    std::uint8_t lightMapped = 0;
    std::uint8_t rotateTexture = 0;
    std::uint8_t backgroundGeometry = 0;
    std::uint8_t shadow = 0;
    std::uint8_t beaming = 0;
    std::uint8_t render = 0;
    float surfaceArea = 0.0f;
    float meshValue400 = 0.0f;
    // Where this mesh's vertices start in the model's vertex data.
    std::int32_t vertexDataOffset = 0;
    Vector* vertexPositions = nullptr;
    // The text form's editable data until the mesh is built.
    MeshBuildData* buildData = nullptr;
};

struct SkinNode : MeshNode {
    static constexpr int kBoneTableSize = 17;

    std::uint32_t boneWeightOffset = 0;
    std::uint32_t boneIndexOffset = 0;
    std::int32_t* boneMap = nullptr;
    std::uint32_t boneMapCount = 0;
    ModelList<Quaternion> inverseRotations;
    ModelList<Vector> inverseTranslations;
    ModelList<std::int32_t> boneConstantIndices;
    std::int16_t boneTable[kBoneTableSize] = {};

    // Preparation for drawing: the vertices are laid out once per model with
    // their bone slots; slot s follows the part-tree node slotNodes[s].
    static constexpr std::int32_t kMaxSlots = 20;
    enum SkinState : std::uint8_t { kUnprepared, kPrepared, kRefused };
    std::uint8_t skinState = kUnprepared;
    std::int32_t slotCount = 0;
    std::int16_t slotNodes[kMaxSlots] = {};
};

struct DanglyNode : MeshNode {
    ModelList<float> constraints;
    float displacement = 0.0f;
    float tightness = 0.0f;
    float period = 0.0f;
    Vector* danglyPositions = nullptr;
};

// A mesh whose vertices follow samples taken every sample period: built
// vertex i's samples are positionSampleCount positions (three floats each)
// from index i × that count, and likewise texCoordSampleCount pairs.
struct AnimMeshNode : MeshNode {
    float samplePeriod = 0.0f;
    std::uint32_t positionSampleCount = 0;
    std::uint32_t texCoordSampleCount = 0;
    ModelList<float> positionSamples;
    ModelList<float> texCoordSamples;
};

struct AabbNode : MeshNode {
    AabbTreeNode* treeRoot = nullptr;
};

struct BladeNode : MeshNode {
    static constexpr std::uint32_t kIndexBufferBytes = 256;
    static constexpr std::uint32_t kVertexBufferBytes = 1600;

    Vector* bladePositions = nullptr;
    float (*bladeTexCoords)[2] = nullptr;
    Vector* bladeNormals = nullptr;
    std::int32_t bladeIndexBuffer = -1;
    std::int32_t bladeVertexBuffer = -1;
};

class Model : public ModelGeometry {
public:
    // Classification bits the scene reads. 0x1 and 0x40 force a gob's full
    // update, and 0x1 also lets emitters widen the bounding sphere.
    static constexpr std::uint16_t kClassEmitterBounds = 0x1;
    static constexpr std::uint16_t kClassCharacter = 0x4;
    // Pick and fade tests read the gob's fade value, not its colour alpha.
    static constexpr std::uint16_t kClassFadeAlpha = 0x8;
    // A hidden gob advances its animations without posing its parts.
    static constexpr std::uint16_t kClassAnimateHidden = 0x10;
    static constexpr std::uint16_t kClassForceUpdate = 0x40;
    // Rooms are never picked as gobs.
    static constexpr std::uint16_t kClassRoom = 0x100;
    // The frame's visible sets: gobs drawn into the stencil for the post
    // effects, gobs drawn through the second gob list (the same bit as the
    // animate-hidden class), gobs drawn even out of view (the force-update
    // bit), and characters and these casting shadow volumes.
    static constexpr std::uint16_t kClassStencilMarked = 0x2;
    static constexpr std::uint16_t kClassSecondGobList = 0x10;
    static constexpr std::uint16_t kClassDrawnOutOfView = 0x40;
    static constexpr std::uint16_t kClassShadowVolume = 0x20;

    // An empty model of kind 2 with default bounds, added to the cache.
    explicit Model(const char* name);
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    // A model the binary reader fills; it joins the cache once complete.
    static Model* CreateForReading(const char* name);

    const char* GetName() const { return m_name.c_str(); }
    int GetReferenceCount() const { return m_references; }

    void AddReference() { ++m_references; }
    // At 0 the model is destroyed and leaves the cache.
    void ReleaseReference();
    // Destroys a model that nothing refers to: a copy read twice, or one the
    // reader refused.
    void Destroy() { delete this; }

    // The node's name from the name table; "" for an index past it.
    const char* GetNodeName(const ModelNode& node) const;

    std::uint16_t classification = 0;
    std::uint8_t modelByte = 0;
    // The fog switch, copied into each of the model's mesh parts: 0 draws
    // them without the scene's fog.
    std::uint8_t meshPartByte = 1;
    Vector boundsMin{-5.0f, -5.0f, -1.0f};
    Vector boundsMax{5.0f, 5.0f, 10.0f};
    float radius = 7.0f;
    float animationScale = 1.0f;
    std::string superModelName;
    Model* superModel = nullptr;
    ModelNode* animationRootNode = nullptr;
    std::vector<ModelAnimation*> animations;
    std::vector<const char*> nodeNames;
    // The vertex data's buffer request and the lights and buffer requests a
    // binary model gives back when it is destroyed.
    std::int32_t vertexBuffer = -1;
    std::uint32_t vertexDataSize = 0;
    std::vector<LightNode*> lights;
    std::vector<std::int32_t> bufferHandles;
    // The arena of a model read from the binary form; null otherwise.
    ModelArena* arena = nullptr;
    // What a model read from the text form owns; null otherwise.
    std::unique_ptr<TextModelStore> textStore;
    // Its meshes' faces laid out for the silhouette search, each made on
    // the mesh's first search (MeshShadowFaces.h).
    std::unordered_map<const MeshNode*, std::unique_ptr<MeshShadowFaces>> shadowFaces;

private:
    Model(const char* name, bool addToCache);
    ~Model();

    std::string m_name;
    int m_references = 0;
};

// The kind tests of the node records.
inline LightNode* AsLightNode(ModelNode* node) { return static_cast<LightNode*>(NodeOfKind(node, kNodeLight)); }
inline EmitterNode* AsEmitterNode(ModelNode* node) { return static_cast<EmitterNode*>(NodeOfKind(node, kNodeEmitter)); }
inline ModelNode* AsCameraNode(ModelNode* node) { return NodeOfKind(node, kNodeCamera); }
inline ReferenceNode* AsReferenceNode(ModelNode* node)
{
    return static_cast<ReferenceNode*>(NodeOfKind(node, kNodeReference));
}
inline MeshNode* AsMeshNode(ModelNode* node) { return static_cast<MeshNode*>(NodeOfKind(node, kNodeTriMesh)); }
inline SkinNode* AsSkinNode(ModelNode* node) { return static_cast<SkinNode*>(NodeOfKind(node, kNodeSkin)); }
inline AnimMeshNode* AsAnimMeshNode(ModelNode* node)
{
    return static_cast<AnimMeshNode*>(NodeOfKind(node, kNodeAnimMesh));
}
inline const AnimMeshNode* AsAnimMeshNode(const ModelNode* node)
{
    return static_cast<const AnimMeshNode*>(NodeOfKind(node, kNodeAnimMesh));
}
inline DanglyNode* AsDanglyNode(ModelNode* node) { return static_cast<DanglyNode*>(NodeOfKind(node, kNodeDangly)); }
inline AabbNode* AsAABBNode(ModelNode* node) { return static_cast<AabbNode*>(NodeOfKind(node, kNodeAabb)); }
inline BladeNode* AsGlowbladeNode(ModelNode* node) { return static_cast<BladeNode*>(NodeOfKind(node, kNodeGlowblade)); }

// The model a node belongs to: its own for a model's node, the owner for an
// animation's node; null for a node of neither (a temporary node).
Model* GetNodeModel(const ModelNode* node);
// The node's name from its model's name table; "" without one.
const char* GetNodeName(const ModelNode* node);

// An empty node of a kind of the table (every field at its kind's default),
// owned by the caller and given back with DestroyNodeRecord; null for a
// word outside the table, the trigger's included (triggers make no part).
ModelNode* CreateNodeRecord(std::uint16_t type);
// Deletes a node CreateNodeRecord made, with the lists it owns.
void DestroyNodeRecord(ModelNode* node);
// Appends a controller of one key at time 0 to a node CreateNodeRecord made:
// the binary form's target code and its value words (1 scalar, 3 vector, 4
// orientation).
void AddRestController(ModelNode* node, std::uint32_t target, const float* values, int columns);

// Gives back what a node subtree holds outside its records, each node once,
// the last child first: a light's flare textures, a glow blade's two buffer
// requests (each handle then -1, and appended to freedRequests when given).
// The records stay.
void ReleaseNodeResources(ModelNode* node, std::vector<std::int32_t>* freedRequests = nullptr);

// Empties a record built in code into a plain head of kind 1: the name
// copied (cut to fit), no nodes, no events, no timing.
void BareModelRecord(ModelAnimation& record, const char* name);

// Numbers the nodes of a model or animation after the reference model's:
// the root takes the reference root's number, each child that of the
// reference node's first child of its name (case ignored), and a child
// without a namesake the reference's largest number + 1, the next one + 2
// and so on (its own children keep theirs). Nothing without a reference.
void RenumberAgainstModel(ModelGeometry* geometry, Model* reference);

// One line of the text model form parsed into a node CreateNodeRecord made,
// by the line readers of its kind: 1 when a keyword matched, else 0 and the
// node unchanged. The animated "position", "orientation", "scale" and a
// light's "color" and "radius" must give all their values.
int ParseNodeProperty(ModelNode* node, const char* line);

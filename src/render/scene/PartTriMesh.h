// The mesh parts: a gob's instance of a triangle mesh and of the mesh kinds
// built on it (walk meshes, animated, dangly, skinned and blade meshes).
// Each owns its material and vertex primitive and the values animation
// changes per instance (colours, alpha); the vertices stay the model's.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "exobase/Plane.h"
#include "render/device/RequestPool.h"
#include "render/models/Model.h"
#include "render/scene/Part.h"

class VertexPrimitive;
class VertexProgram;

// How a mesh part draws: chosen on its first draw and kept.
enum MeshDrawPath : std::int32_t {
    kDrawPathStandard = 1,
    kDrawPathStandardOpaque = 6,
    kDrawPathEnvLightmap = 8,
    kDrawPathEnvMap = 11,
    kDrawPathLightmap = 13,
};

// Counters of what the renderer drew since the last reset.
struct RenderStatistics {
    std::uint32_t gobsRendered = 0;
    std::uint32_t meshDraws = 0;
    std::uint32_t triangles = 0;
    std::uint32_t transformsApplied = 0;
    std::uint32_t passCounters[4] = {};
};
RenderStatistics& GetRenderStatistics();
void ResetRenderStatistics();

// The light-material registers last sent: runs of meshes with equal
// colours send nothing until a value changes or the scene marks the cache
// dirty (every scene update does).
struct LightMaterialCache {
    Vector diffuse{-1.0f, -1.0f, -1.0f};
    Vector ambient{-1.0f, -1.0f, -1.0f};
    Vector emissive{-1.0f, -1.0f, -1.0f};
    float alpha = -1.0f;
    std::uint8_t neededColours = 1;
    std::uint8_t dirty = 1;
    // How many times registers 93 to 95 were sent.
    std::uint32_t sends = 0;
};
LightMaterialCache& GetLightMaterialCache();

// The colour the last light part above the part being drawn set; the
// traversal restores it after each part's subtree.
Vector& CurrentLightColour();
// Gobs queued for the scene's deferred pass this frame: the frame's lit-gob
// list (FrameLitGobs), which the blended pass draws with their lights.
std::vector<Gob*>& DeferredGobs();
// Multiplies the current matrix by a placement; every gob and part
// transform goes through here.
void ApplyPartTransform(const Vector& position, const Quaternion& orientation, int force);
void DrawBoundingBoxLines(const Vector& low, const Vector& high, const Vector& colour);
void MarkLightMaterialDirty();

// The vertex-program objects mesh drawing binds, made on first use and kept
// for the process's life. The texts are what the shader set reproduces.
VertexProgram* GetStandardProgram();
VertexProgram* GetStandardLightmapProgram();
VertexProgram* GetEnvMapProgram();
VertexProgram* GetEnvLightmapProgram();

// Program environment registers mesh drawing writes.
namespace MeshRegisters {
constexpr int kShell = 12;
constexpr int kColourSelector = 15;
constexpr int kReflection = 16;
constexpr int kSkinFog = 17;
constexpr int kBoneBlock = 18;
constexpr int kLightBlock = 73;
constexpr int kCameraBlock = 89;
constexpr int kEmissive = 93;
constexpr int kDiffuse = 94;
constexpr int kAmbient = 95;
} // namespace MeshRegisters

class PartTriMesh : public Part {
public:
    // Creates the material and, for a node whose texture coordinates
    // scroll, copies them as loaded into uvBase.
    explicit PartTriMesh(ModelNode* meshNode);
    ~PartTriMesh() override;

    PartTriMesh* AsTriMesh() override { return this; }
    Part* AsPlainNode() override { return nullptr; }
    // The part's node as a mesh node, or null (inline: the frame asks it of
    // every room mesh).
    const MeshNode* GetMeshNode() const
    {
        return node != nullptr && node->IsKind(kNodeTriMesh) ? static_cast<const MeshNode*>(node) : nullptr;
    }

    int IntersectLocalSegment(const Vector& start, Vector& end, Vector* outPoint, SceneHitTest& record,
                              float partScale) override;
    void AccumulateBoundingBox(Vector& boxMin, Vector& boxMax, float parentScale) const override;
    void AccumulateBoundingSphere(Vector& centre, float& radius) const override;
    void Dump() const override;

    void SetTextureRotation(float degrees) { textureRotation = degrees; }
    float GetTextureRotation() const { return textureRotation; }

    // Sends the light-material registers for the next draw (and sets the
    // part's fog), unless they equal the last ones sent.
    void SetMaterialConstants() override;
    // Draws the mesh through its path, then the gob's overlay shell. The
    // pass (0 normal, 1 deferred) is not read by plain meshes.
    void Render(int pass) override;
    // True when the part's position is nearer the point than radius + 2.
    bool IsWithinRange(const Vector& point, float radius) const;
    // The path from the material, the node and the gob.
    MeshDrawPath SelectDrawPath();
    // Draws every index list of the node, whole triangles for lists.
    void DrawMeshPrimitive();
    // The stencil volume (or light beam) of a node flagged "shadow" or
    // "beaming", from the light and clip plane in the part's space; the
    // silhouette's edge count goes to edgeCount when given.
    virtual void RenderShadowVolume(const Vector& light, const Plane& clip, std::int32_t* edgeCount, float range);

    // The process-wide number the next mesh part takes.
    static std::int32_t GetNextInstanceNumber();

    Vector colorA;
    Vector colorB;
    Vector selfIllumColor;
    std::unique_ptr<VertexPrimitive> vertexPrimitive;
    // Per-vertex colours, when the part has them.
    GLRender::RequestHandle extraBuffer = GLRender::kNoRequest;
    // The instance's scrolled texture coordinates.
    GLRender::RequestHandle uvBuffer = GLRender::kNoRequest;
    std::uint8_t ownsExtraBuffer = 0;
    std::uint8_t fogEnabled = 1;
    void* meshExtra = nullptr;
    float alpha = 1.0f;
    std::int32_t meshValue = 0;
    std::int32_t instanceNumber = 0;
    // Two floats a vertex: texture set 0 as loaded, for scrolling meshes.
    std::vector<float> uvBase;
    float textureRotation = 0.0f;
    // The drawing path chosen for the part, -1 until chosen.
    std::int32_t drawPath = -1;
    // A room mesh's box in world space, each coordinate a multiple of 0.001;
    // the room builder sets it (an inverted box until then).
    Vector worldBoxMin{1.0f, 1.0f, 1.0f};
    Vector worldBoxMax{-1.0f, -1.0f, -1.0f};

protected:
    void BeginTextureRotation();
    void EndTextureRotation();
    void BeginLocalTransform();
    void EndLocalTransform();
    void DrawPathStandard();
    void DrawPathLightmap();
    void DrawPathEnvMap();
    void DrawPathEnvLightmap();
    void DrawEnvironmentPath(bool lightmapped);
    // The environment-mapped draw; the skinned mesh uses it too.
    void DrawEnvMapped(bool fragmentPrograms);
    void DrawEnvLightmapped();
    void DrawOverlayShell();

    // The triangle test shared by the mesh kinds that read the node's
    // vertex positions.
    int IntersectFaces(const Vector& start, Vector& end, Vector* outPoint, SceneHitTest& record,
                       float partScale) const;
};

// A walk mesh: its segment test walks the face tree and its surface mask.
class PartAABB : public PartTriMesh {
public:
    explicit PartAABB(ModelNode* aabbNode) : PartTriMesh(aabbNode) {}
    PartAABB* AsAABB() override { return this; }
    // A walk mesh is never drawn.
    void Render(int /*pass*/) override {}
    int IntersectLocalSegment(const Vector& start, Vector& end, Vector* outPoint, SceneHitTest& record,
                              float partScale) override;
};

// A mesh whose vertices are sampled over time (the animated positions live
// in its vertex primitive).
class PartAnimMesh : public PartTriMesh {
public:
    explicit PartAnimMesh(ModelNode* animNode) : PartTriMesh(animNode) {}
    PartAnimMesh* AsAnimMesh() override { return this; }
    // Draws the sampled vertices with the state the parts around it left.
    void Render(int pass) override;
    int IntersectLocalSegment(const Vector& start, Vector& end, Vector* outPoint, SceneHitTest& record,
                              float partScale) override;
};

// A mesh whose vertices swing about their rest places.
class PartDanglyMesh : public PartTriMesh {
public:
    // Copies the node's per-vertex data and a buffer request of it.
    explicit PartDanglyMesh(ModelNode* danglyNode);
    ~PartDanglyMesh() override;
    PartDanglyMesh* AsDanglyMesh() override { return this; }
    void Dump() const override;
    // A dangly mesh's swing is its own; nothing below it ticks.
    void Tick(float /*seconds*/) override {}

    Vector danglyOffset;
    Quaternion danglyRotation;
    std::vector<float> danglyVertices;
    GLRender::RequestHandle danglyBuffer = GLRender::kNoRequest;
};

// A skinned mesh: its vertices follow up to four bones of the gob's part
// tree with weights. The model's skin is laid out once with a compact bone
// numbering; each instance keeps the inverse bind pose of its tree. It is
// drawn by vertex program (bone matrices in program registers) or, without
// one or with more bones than the registers hold, on the CPU. Its segment
// test never hits (the bind pose is not where it is drawn).
class PartSkin : public PartTriMesh {
public:
    // The bones the program registers hold (registers 18 to 68).
    static constexpr std::int32_t kProgramSlots = 17;
    // Three registers (rows of a 3 x 4 matrix) a bone slot.
    static constexpr std::int32_t kRegisterFloats = 12;

    explicit PartSkin(ModelNode* skinNode);
    ~PartSkin() override;
    PartSkin* AsSkin() override { return this; }
    // Skins cast no stencil shadow.
    void RenderShadowVolume(const Vector&, const Plane&, std::int32_t*, float) override {}
    // Prepares the skin (once per model) and this instance's bind pose; the
    // call does not go on to the skin's children.
    void FinishTree() override;
    void Render(int pass) override;
    int IntersectLocalSegment(const Vector&, Vector&, Vector*, SceneHitTest&, float) override { return 0; }

    // The bone registers of every slot as the program path sends them:
    // 12 floats a slot, rows of (rotation row, translation).
    void ComputeBoneRegisters(std::vector<float>& registers) const;
    // The vertices skinned on the CPU, in the skin's space; with extrude,
    // pushed along their normals by the gob's overlay value.
    void SkinVertices(Vector* positions, Vector* normals, bool extrude) const;
    // Which node of the part tree (pre-order position) each slot follows;
    // -1 for nodes that are no bone.
    const std::vector<float>& GetNodeToSlot() const { return m_nodeToSlot; }
    // Prepared and bound to this tree.
    bool IsDrawable() const;
    // How often node transforms were computed for the program path and its
    // passes: once per draw of a gob, whatever its skins.
    static std::int32_t GetTransformComputations();

private:
    void ComputeBindPose(Part* root);
    void SkinFromRoot(Quaternion& rotation, Vector& translation) const;
    bool UsesProgramPath() const;
    void RegistersFrom(const std::vector<Vector>& positions, const std::vector<Quaternion>& rotations,
                       std::vector<float>& registers) const;
    // From the gob's shared bone cache (refreshed when its bones are dirty)
    // or from transforms of the moment.
    void SendBoneRegisters(bool shared) const;
    void BeginProgramDraw();
    void EndProgramDraw();
    void ProgramPass();
    void StreakPass();
    void ShellPass();
    void SoftwarePass(bool extrude);

    Part* m_root = nullptr;
    std::vector<float> m_nodeToSlot;
    std::vector<Quaternion> m_bindRotations;
    std::vector<Vector> m_bindPositions;
    static inline std::int32_t s_transformComputations = 0;
};

// The pre-order position under root of the first part named name (any
// case); 0 for "root", -1 for none.
int FindPartIndexByName(Part* root, const char* name);
void CollectPartsPreOrder(Part* part, std::vector<Part*>& list);
// Appends each part's transform, from the part down in pre-order, composed
// onto (position, rotation).
void AccumulatePartTransforms(Part* part, std::vector<Vector>& positions, std::vector<Quaternion>& rotations,
                              const Vector& position, const Quaternion& rotation);

// One vertex a blade draw emits, in the part's space.
struct BladeVertex {
    Vector position;
    float texCoord[2] = {0.0f, 0.0f};
    Vector normal;
};

// A blade mesh with its motion trail: the last positions and orientations
// of the part in the world, kept by its update, newest at writeIndex - 1.
// A still blade draws its strip; a moving one sweeps its trailing edge and
// its body through the samples, in sub-steps of a thousandth of a second.
class PartGlowblade : public PartTriMesh {
public:
    static constexpr int kMaxSamples = 20;
    // The blade's body is vertices 0 to 7, its trailing edge 88 to 95.
    static constexpr std::int32_t kBladeVertices = 96;

    explicit PartGlowblade(ModelNode* bladeNode) : PartTriMesh(bladeNode) {}
    // Immediate-mode strips with lighting and face culling off; a node of
    // fewer than 96 vertices draws as a plain mesh.
    void Render(int pass) override;
    ~PartGlowblade() override;
    int IntersectLocalSegment(const Vector&, Vector&, Vector*, SceneHitTest&, float) override { return 0; }
    void AccumulateBoundingBox(Vector& boxMin, Vector& boxMax, float parentScale) const override;
    // Ages the trail and samples the blade's world pose into it; the parts
    // below a blade do not tick.
    void Tick(float seconds) override;

    // The quad strip of the blade and its trail as Render emits it.
    void BuildStrip(std::vector<BladeVertex>& strip) const;
    // The trailing edge's sub-steps of the last moving draw.
    static std::int32_t GetTrailSubSteps();

    Vector samplePositions[kMaxSamples];
    Quaternion sampleOrientations[kMaxSamples];
    float sampleAges[kMaxSamples] = {};
    std::int32_t oldestSample = 0;
    std::int32_t writeIndex = 0;
    std::int32_t sampleCount = 0;
    Vector lastSamplePosition;

private:
    int SampleIndex(int back) const;
    bool HasBladeGeometry() const;
};

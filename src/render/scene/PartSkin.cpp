/*
 * Draws a mesh part whose vertices follow the parts of its tree, through vertex programs or on the
 * CPU. FinishTree comes first: it lays the model's skin out anew, maps parts to bone slots and
 * records the bind pose. Render then picks a path; the program passes send bone matrices as
 * registers, while SoftwarePass blends vertices into scratch buffers. Both paths build a bone
 * alike: root to skin space, times the posed part, times its inverse bind pose. A part's pre-order
 * position is the index that ties slots, bind pose and posed transforms together.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "exobase/CExoSystem.h"
#include "platform/WinRuntime.h"
#include "render/device/GLRender.h"
#include "render/device/Material.h"
#include "render/device/ShaderStages.h"
#include "render/device/VertexProgram.h"
#include "render/gles1/GLEntryPoints.h"
#include "render/gles1/StateFrontEnd.h"
#include "render/models/Model.h"
#include "render/scene/Camera.h"
#include "render/scene/Gob.h"
#include "render/scene/PartTriMesh.h"
#include "render/scene/Scene.h"
#include "render/scene/VertexPrimitive.h"
#include "render/textures/Texture.h"

namespace {

// Bone rows start here, three registers to a slot: slot 2 takes registers 24, 25 and 26.
constexpr GLuint kFirstBoneRegister = 18;
constexpr GLuint kSwizzleRegister = 16;
constexpr GLuint kFogRegister = 17;
// Register 12 carries the streak direction in one pass and the shell's overlay in another.
// Environment registers keep their values between draws, so both passes send it anew before
// drawing.
constexpr GLuint kStreakDirectionRegister = 12;
constexpr GLuint kStreakFlipRegister = 13;
constexpr GLuint kStreakShapeRegister = 14;
// Directly follows the rows of seventeen slots, since 18 + 17 * 3 = 69. Slot 17 would put its
// first row here, so a streak draw needs slot numbers below 17.
constexpr GLuint kStreakSideRegister = 69;
constexpr GLuint kShellRegister = 12;
constexpr GLuint kBoneWeightAttribute = 1;
constexpr GLuint kBoneSlotAttribute = 4;
// The renderer's vertex programs the skin passes bind.
constexpr int kSkinnedBumpProgram = 0;
constexpr int kSkinnedShellProgram = 1;
constexpr int kSkinnedShellBumpProgram = 2;
constexpr int kSkinnedProgram = 7;
constexpr int kSkinnedStreakProgram = 10;
// The sentinel vertex one past the last lies far outside any scene.
constexpr float kSentinelPosition = 1000000.0f;
// Vertex layout: position and normal, texture sets, the tangent frame.
constexpr std::uint32_t kPositionNormalFlags = 0x21;
constexpr std::uint32_t kTangentFlag = 0x80;
constexpr std::int32_t kTangentBytes = 36;
constexpr int kTexCoordSlot = 3;
constexpr int kTangentSlot = 7;
// The sets take component slots 3 to 6 and the tangent frame takes slot 7, so a fifth set would
// collide with it. The flag bits are as tight: four sets use 0x2 to 0x10, and 0x20 already belongs
// to kPositionNormalFlags.
constexpr int kMaxTexCoordSets = 4;
constexpr int kBumpMapUnit = 3;

// Two parallel arrays filled by AccumulatePartTransforms: entry n of both belongs to the part at
// pre-order position n.
struct NodeTransforms {
    std::vector<Vector> positions;
    std::vector<Quaternion> rotations;
    // Clearing keeps the vectors' capacity, so the static caches need no new memory for a tree no
    // larger than one they have held.
    void Clear()
    {
        positions.clear();
        rotations.clear();
    }
};

// Root-space transforms of the gob whose bones were last computed for the
// program path; the streak, shell and CPU passes keep their own.
NodeTransforms& SharedBoneCache()
{
    static NodeTransforms cache;
    return cache;
}

// Scratch space rather than a real cache: SendBoneRegisters(false) and SkinVertices both clear and
// refill it before reading. The first stores root-space transforms and the second skin-space ones,
// so the contents mean nothing to a later caller.
NodeTransforms& PassCache()
{
    static NodeTransforms cache;
    return cache;
}

// The CPU path's skinned positions and normals, 12 bytes a vertex, sized for
// the largest skin drawn so far.
struct SoftwareScratch {
    GLRender::RequestHandle positions = GLRender::kNoRequest;
    GLRender::RequestHandle normals = GLRender::kNoRequest;
    std::uint32_t vertices = 0;
    // The pool that issued the handles. When the renderer's pool is a different one, the handles
    // no longer apply and EnsureScratch allocates both buffers again.
    const GLRender::RequestPoolManager* pool = nullptr;
};

SoftwareScratch& Scratch()
{
    static SoftwareScratch scratch;
    return scratch;
}

// Makes room for the given number of vertices in both buffers, and returns false when there is no
// pool or an allocation fails. The buffers grow but do not shrink: skins of 300, 500 and 400
// vertices allocate 3600 bytes each, resize to 6000, then reuse those.
bool EnsureScratch(std::uint32_t vertices)
{
    GLRender::RequestPoolManager* pool = GLRender::GetRequestPool();
    SoftwareScratch& scratch = Scratch();
    if (!pool)
        return false;
    if (scratch.pool != pool || scratch.positions == GLRender::kNoRequest) {
        scratch.positions = pool->Alloc(false, vertices * 12, 2);
        scratch.normals = pool->Alloc(false, vertices * 12, 2);
        scratch.vertices = vertices;
        scratch.pool = pool;
    } else if (vertices > scratch.vertices) {
        pool->Resize(scratch.positions, vertices * 12);
        pool->Resize(scratch.normals, vertices * 12);
        scratch.vertices = vertices;
    }
    return scratch.positions != GLRender::kNoRequest && scratch.normals != GLRender::kNoRequest;
}

// Writes an environment parameter, which belongs to the vertex program target and not to one
// program. That is why the passes may send registers before they bind the program that reads them.
void SendRegister(GLuint index, float x, float y, float z, float w)
{
    glProgramEnvParameter4fARB(GL_VERTEX_PROGRAM_ARB, index, x, y, z, w);
}

void StageSetup(int kind, CVorTexture* t0 = nullptr, CVorTexture* t1 = nullptr, CVorTexture* t2 = nullptr,
                CVorTexture* t3 = nullptr)
{
    GLRender::ShadingStageCallback(kind, t0, t1, t2, t3);
}

void BindRendererProgram(int index, Part* mesh, int withLights)
{
    if (VertexProgram* program = GetRendererVertexProgram(index))
        program->Bind(mesh, withLights);
}

// The 3 x 3 rotation of a quaternion, column by column.
struct Rotation3 {
    float m[9];
    // The formula holds for unit quaternions; another length would scale or skew the result. The
    // terms are written row by row for reading and then transposed into m.
    explicit Rotation3(const Quaternion& q)
    {
        const float w = q.w, x = q.x, y = q.y, z = q.z;
        const float rows[9] = {1 - 2 * (y * y + z * z), 2 * (x * y - w * z),     2 * (x * z + w * y),
                               2 * (x * y + w * z),     1 - 2 * (x * x + z * z), 2 * (y * z - w * x),
                               2 * (x * z - w * y),     2 * (y * z + w * x),     1 - 2 * (x * x + y * y)};
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                m[column * 3 + row] = rows[row * 3 + column];
    }
    // Multiplies by columns. A quarter turn about z gives m[1] = 1 and m[3] = -1, so (1, 0, 0)
    // becomes (0, 1, 0).
    Vector Apply(const Vector& v) const
    {
        return {m[0] * v.x + m[3] * v.y + m[6] * v.z, m[1] * v.x + m[4] * v.y + m[7] * v.z,
                m[2] * v.x + m[5] * v.y + m[8] * v.z};
    }
};

// Needs a part that is not null; a part without a parent is its own root.
Part* RootOf(Part* part)
{
    while (part->GetParent() != nullptr)
        part = part->GetParent();
    return part;
}

// ---- Preparation of a model's skin ----

struct WeightRecord {
    float weights[4];
    // Pre-order part positions, not the model's node numbers; -1 marks an entry without a bone.
    std::int32_t nodes[4];
};

// The skin's vertices laid out anew for skinning, at the end of the model's
// vertex data; false with the reason when the skin cannot be drawn.
class SkinPreparation {
public:
    // Keeps references, so the skin, the model and the part list must outlive this object.
    // FinishTree holds them for the whole run.
    SkinPreparation(SkinNode& skin, Model& model, const std::vector<Part*>& parts)
        : m_skin(skin), m_model(model), m_parts(parts)
    {
    }

    // The order matters: AssignSlots needs the records and WriteVertices needs both the records
    // and the slots. The first step that fails stops the chain, and its reason is the one
    // reported.
    bool Run(std::string& reason)
    {
        return ReadRecords(reason) && AssignSlots(reason) && WriteVertices(reason);
    }

private:
    bool ReadRecords(std::string& reason);
    bool AssignSlots(std::string& reason);
    bool WriteVertices(std::string& reason);

    SkinNode& m_skin;
    Model& m_model;
    const std::vector<Part*>& m_parts;
    // A private copy of the old vertices, which lets ReadRecords unlock the buffer before
    // WriteVertices resizes it.
    std::vector<std::uint8_t> m_source;
    std::vector<WeightRecord> m_records;
    // Four slot numbers a vertex, kept as floats because they are copied straight into the vertex
    // data; -1 marks an unused entry.
    std::vector<float> m_slots;
};

// Checks the skin's layout against the model's data, copies the old vertices out and turns their
// bone numbers into part positions. It changes neither the skin nor the model, so a refusal here
// leaves both as they were.
bool SkinPreparation::ReadRecords(std::string& reason)
{
    // Negative counts, strides and offsets become 0 before the cast; cast directly, they would
    // turn into huge unsigned values. A negative count is thus refused as a skin without vertices.
    const auto count = static_cast<std::uint64_t>(std::max<std::int16_t>(m_skin.vertexCount, 0));
    const auto stride = static_cast<std::uint64_t>(std::max(m_skin.vertexStride, 0));
    const auto base = static_cast<std::uint64_t>(std::max(m_skin.vertexDataOffset, 0));
    if (count == 0 || stride == 0) {
        reason = "it has no vertices";
        return false;
    }
    // The 16ull constant forces 64-bit sums, so a 32-bit offset near its maximum cannot wrap
    // around and pass the test. Sixteen bytes are the four floats of one attribute.
    if (m_skin.boneWeightOffset + 16ull > stride || m_skin.boneIndexOffset + 16ull > stride) {
        reason = "its weights lie past its vertices";
        return false;
    }
    if (base + count * stride > m_model.vertexDataSize) {
        reason = "it has fewer weight records than vertices";
        return false;
    }
    const auto* data = static_cast<const std::uint8_t*>(
        RequestPoolLock(m_model.vertexBuffer, 0, m_model.vertexDataSize, GLRender::kLockReadOnly));
    if (data == nullptr) {
        reason = "its vertex data cannot be read";
        return false;
    }
    m_source.assign(data + base, data + base + count * stride);
    RequestPoolUnlock(m_model.vertexBuffer);

    // Model node numbers name the bones; each becomes its part's pre-order
    // position, -1 when no part of the tree holds that node.
    std::vector<std::int32_t> partOfNode(m_model.nodeCount, -1);
    for (std::size_t position = 0; position < m_parts.size(); ++position) {
        const ModelNode* node = m_parts[position]->GetNode();
        // When several parts hold the same node number, the first in pre-order keeps it. The other
        // tests keep the index inside partOfNode.
        if (node != nullptr && node->number >= 0 && static_cast<std::uint32_t>(node->number) < m_model.nodeCount &&
            partOfNode[static_cast<std::size_t>(node->number)] < 0)
            partOfNode[static_cast<std::size_t>(node->number)] = static_cast<std::int32_t>(position);
    }
    m_records.resize(count);
    for (std::uint64_t v = 0; v < count; ++v) {
        const std::uint8_t* vertex = m_source.data() + v * stride;
        float numbers[4];
        std::memcpy(m_records[v].weights, vertex + m_skin.boneWeightOffset, sizeof numbers);
        std::memcpy(numbers, vertex + m_skin.boneIndexOffset, sizeof numbers);
        for (int k = 0; k < 4; ++k) {
            float& weight = m_records[v].weights[k];
            // Bone numbers are stored as floats, so they must be finite, whole and in range before
            // the cast to an integer. With 20 nodes, -1 to 19 pass, while 2.5 and 20 refuse the
            // skin. The test covers entries of zero weight too. The value -1 means no bone and
            // gets no weight; the vertex's other weights are not rescaled to make up for it.
            if (!std::isfinite(weight) || !std::isfinite(numbers[k]) || numbers[k] != std::floor(numbers[k]) ||
                numbers[k] < -1.0f || numbers[k] >= static_cast<float>(m_model.nodeCount)) {
                reason = "a weight names a bone past the model's nodes";
                return false;
            }
            const auto number = static_cast<std::int32_t>(numbers[k]);
            m_records[v].nodes[k] = number < 0 ? -1 : partOfNode[static_cast<std::size_t>(number)];
            // An unfound bone cannot move the vertex.
            if (m_records[v].nodes[k] < 0)
                weight = 0.0f;
        }
    }
    return true;
}

// Numbers the bones in the order the vertices first use them, so that slots stay dense and bones
// without weight take none. Entries naming parts 7, 3 and 7 get slots 0, 1 and 0, and slotNodes
// begins with 7, 3.
bool SkinPreparation::AssignSlots(std::string& reason)
{
    std::vector<std::int32_t> slotOfNode(m_parts.size(), -1);
    std::int32_t slots = 0;
    m_slots.assign(m_records.size() * 4, -1.0f);
    for (std::size_t v = 0; v < m_records.size(); ++v) {
        for (int k = 0; k < 4; ++k) {
            const std::int32_t node = m_records[v].nodes[k];
            if (m_records[v].weights[k] == 0.0f || node < 0)
                continue;
            std::int32_t& slot = slotOfNode[static_cast<std::size_t>(node)];
            if (slot < 0) {
                // The limit is tested before the write, since slotNodes has no room for a slot
                // numbered kMaxSlots. Reusing a bone that already has a slot does not reach this
                // test.
                if (slots == SkinNode::kMaxSlots) {
                    reason = "it has more than " + std::to_string(SkinNode::kMaxSlots) + " bones";
                    return false;
                }
                slot = slots;
                m_skin.slotNodes[slots++] = static_cast<std::int16_t>(node);
            }
            m_slots[v * 4 + static_cast<std::size_t>(k)] = static_cast<float>(slot);
        }
    }
    m_skin.slotCount = slots;
    return true;
}

// Builds one interleaved vertex from the old components plus weights and slots, and appends the
// result to the model's vertex data. The offsets are checked against the old stride before the
// buffer is touched, because the copies below read from m_source without further tests.
bool SkinPreparation::WriteVertices(std::string& reason)
{
    const std::size_t count = m_records.size();
    const auto oldStride = static_cast<std::size_t>(m_skin.vertexStride);
    const std::int32_t* oldOffsets = m_skin.componentOffsets;
    const int sets = std::clamp<int>(m_skin.textureCount, 0, kMaxTexCoordSets);
    // A missing or overlong tangent frame is dropped rather than refused; its offset then stays
    // -1, which the passes read as no bump mapping. Texture sets, positions and normals are
    // stricter and refuse the skin.
    const bool tangents = oldOffsets[kTangentSlot] >= 0 &&
                          static_cast<std::size_t>(oldOffsets[kTangentSlot]) + kTangentBytes <= oldStride;
    for (int set = 0; set < sets; ++set) {
        if (oldOffsets[kTexCoordSlot + set] < 0 ||
            static_cast<std::size_t>(oldOffsets[kTexCoordSlot + set]) + 8 > oldStride) {
            reason = "its texture coordinates lie past its vertices";
            return false;
        }
    }
    if (oldOffsets[0] < 0 || oldOffsets[1] < 0 || static_cast<std::size_t>(oldOffsets[0]) + 12 > oldStride ||
        static_cast<std::size_t>(oldOffsets[1]) + 12 > oldStride) {
        reason = "its positions or normals lie past its vertices";
        return false;
    }

    std::int32_t offsets[MeshNode::kComponentSlots];
    std::fill(std::begin(offsets), std::end(offsets), -1);
    // Position at 0 and normal at 12 are fixed: SkinVertices reads them from there without looking
    // at the offsets.
    offsets[0] = 0;
    offsets[1] = 12;
    std::int32_t stride = 24;
    std::uint32_t flags = kPositionNormalFlags;
    for (int set = 0; set < sets; ++set) {
        offsets[kTexCoordSlot + set] = stride;
        stride += 8;
        // One bit a set, from 0x2 upwards. Two sets with tangents give 0x21 | 0x2 | 0x4 | 0x80 =
        // 0xA7.
        flags |= 0x2u << set;
    }
    if (tangents) {
        offsets[kTangentSlot] = stride;
        stride += kTangentBytes;
        flags |= kTangentFlag;
    }
    // Weights and slots close the vertex with 16 bytes each. With two texture sets and tangents
    // the weights start at 24 + 16 + 36 = 76 and the stride is 108.
    const std::int32_t weightOffset = stride;
    stride += 32;

    const std::uint64_t used = m_model.vertexDataSize;
    const std::uint64_t padding = used % 16;
    const std::uint64_t added = padding + (count + 1) * static_cast<std::uint64_t>(stride);
    // The sum is kept in 64 bits so that this test sees the true size; the pool and vertexDataSize
    // take 32 bits.
    if (used + added > UINT32_MAX) {
        reason = "its vertex data would pass 4 GB";
        return false;
    }
    GLRender::RequestPoolManager* pool = GLRender::GetRequestPool();
    if (pool == nullptr || m_model.vertexBuffer == GLRender::kNoRequest) {
        reason = "the model has no vertex data";
        return false;
    }
    pool->Resize(m_model.vertexBuffer, static_cast<std::uint32_t>(used + added));
    auto* target = static_cast<std::uint8_t*>(
        pool->Lock(m_model.vertexBuffer, 0, static_cast<std::uint32_t>(used + added), GLRender::kLockWrite));
    if (target == nullptr) {
        reason = "its vertex data cannot be written";
        return false;
    }
    std::uint8_t* out = target + used + padding;
    std::memset(out, 0, (count + 1) * static_cast<std::size_t>(stride));
    for (std::size_t v = 0; v < count; ++v) {
        const std::uint8_t* in = m_source.data() + v * oldStride;
        std::uint8_t* vertex = out + v * static_cast<std::size_t>(stride);
        std::memcpy(vertex, in + oldOffsets[0], 12);
        std::memcpy(vertex + 12, in + oldOffsets[1], 12);
        for (int set = 0; set < sets; ++set)
            std::memcpy(vertex + offsets[kTexCoordSlot + set], in + oldOffsets[kTexCoordSlot + set], 8);
        if (tangents)
            std::memcpy(vertex + offsets[kTangentSlot], in + oldOffsets[kTangentSlot], kTangentBytes);
        std::memcpy(vertex + weightOffset, m_records[v].weights, 16);
        std::memcpy(vertex + weightOffset + 16, &m_slots[v * 4], 16);
    }
    // An extra vertex behind the last, for which the count + 1 above made room. Its full weight
    // goes to slot 0, which the memset left as its slot number, and its normal and texture
    // coordinates stay zero. The skin's vertexCount does not include it.
    std::uint8_t* sentinel = out + count * static_cast<std::size_t>(stride);
    const float far[3] = {kSentinelPosition, kSentinelPosition, kSentinelPosition};
    const float weights[4] = {1.0f, 0.0f, 0.0f, 0.0f};
    std::memcpy(sentinel, far, sizeof far);
    std::memcpy(sentinel + weightOffset, weights, sizeof weights);
    pool->Unlock(m_model.vertexBuffer);

    // The descriptions change after the data is written, so an earlier failure leaves the skin
    // describing its old layout. The new size also makes the next skin of this model append behind
    // this one. The old vertices stay in front, at their former offsets.
    m_model.vertexDataSize = static_cast<std::uint32_t>(used + added);
    m_skin.vertexDataOffset = static_cast<std::int32_t>(used + padding);
    m_skin.vertexStride = stride;
    std::copy(std::begin(offsets), std::end(offsets), m_skin.componentOffsets);
    m_skin.vertexFlags = flags;
    m_skin.textureCount = static_cast<std::int16_t>(sets);
    m_skin.boneWeightOffset = static_cast<std::uint32_t>(weightOffset);
    m_skin.boneIndexOffset = static_cast<std::uint32_t>(weightOffset + 16);
    return true;
}

} // namespace

// Compares without regard to case and returns the first match in pre-order, or -1. The name "root"
// gives 0 whatever the root part is called, since the root comes first in that order.
int FindPartIndexByName(Part* root, const char* name)
{
    if (root == nullptr || name == nullptr)
        return -1;
    if (_stricmp(name, "root") == 0)
        return 0;
    std::vector<Part*> parts;
    CollectPartsPreOrder(root, parts);
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (_stricmp(parts[i]->GetName(), name) == 0)
            return static_cast<int>(i);
    return -1;
}

// Appends to the list without clearing it. The order must stay that of AccumulatePartTransforms,
// because slotNodes holds positions in this list and they later index the transforms.
void CollectPartsPreOrder(Part* part, std::vector<Part*>& list)
{
    VisitPartTree(part, [&list](Part* each) { list.push_back(each); });
}

// Appends a part before its children, carrying the parent's placement down. The position and
// rotation passed in choose the space of the result: zero and identity give the root's outer
// space, and SkinFromRoot's result gives the skin's own space.
void AccumulatePartTransforms(Part* part, std::vector<Vector>& positions, std::vector<Quaternion>& rotations,
                              const Vector& position, const Quaternion& rotation)
{
    // The offset is turned by the parent's rotation, not by the part's own. A child at (1, 0, 0)
    // under a parent at (5, 0, 0) turned a quarter about z lands at (5, 1, 0).
    const Vector placed = position + RotateVector(rotation, part->position);
    const Quaternion turned = rotation * part->orientation;
    positions.push_back(placed);
    rotations.push_back(turned);
    for (Part* child : part->GetChildren())
        AccumulatePartTransforms(child, positions, rotations, placed, turned);
}

PartSkin::PartSkin(ModelNode* skinNode) : PartTriMesh(skinNode) {}

PartSkin::~PartSkin() = default;

// The drawing code relies on this test: UsesProgramPath, RegistersFrom and SoftwarePass use the
// skin without checking it for null.
bool PartSkin::IsDrawable() const
{
    const SkinNode* skin = AsSkinNode(node);
    return skin != nullptr && skin->skinState == SkinNode::kPrepared && m_root != nullptr &&
           m_nodeToSlot.size() == m_bindRotations.size();
}

// Needs the complete tree, since it climbs to the root and numbers the parts below it. It does
// nothing when the node is not a skin or has no model.
void PartSkin::FinishTree()
{
    SkinNode* skin = AsSkinNode(node);
    Model* model = GetNodeModel(node);
    if (skin == nullptr || model == nullptr)
        return;
    m_root = RootOf(this);
    std::vector<Part*> parts;
    CollectPartsPreOrder(m_root, parts);
    if (skin->skinState == SkinNode::kUnprepared) {
        std::string reason;
        SkinPreparation preparation(*skin, *model, parts);
        // The state lives on the model's node, so the first instance does this work and later ones
        // reuse its slots and vertices. A refusal is kept as well, which means the warning appears
        // once and not for each instance.
        skin->skinState = preparation.Run(reason) ? SkinNode::kPrepared : SkinNode::kRefused;
        if (skin->skinState == SkinNode::kRefused) {
            const std::string warning = std::string("PartSkin: the skin ") + GetName() + " of the model " +
                                        model->GetName() + " is not drawn: " + reason;
            ReportExoWarning(__LINE__, __FILE_NAME__, warning.c_str());
        }
    }
    // A slot naming a node past this tree (an instance of fewer parts)
    // leaves the instance undrawn.
    m_nodeToSlot.assign(parts.size(), -1.0f);
    for (std::int32_t slot = 0; slot < skin->slotCount; ++slot) {
        const std::int16_t part = skin->slotNodes[slot];
        if (part < 0 || static_cast<std::size_t>(part) >= parts.size()) {
            m_nodeToSlot.clear();
            return;
        }
        // The inverse of slotNodes: with slotNodes 7, 3 the entries 7 and 3 become 0 and 1, and
        // the others stay -1.
        m_nodeToSlot[static_cast<std::size_t>(part)] = static_cast<float>(slot);
    }
    // Takes the parts as they stand at this moment as the bind pose, so this must happen before an
    // animation moves them.
    ComputeBindPose(m_root);
}

// Inverts the chain from the root to this part by climbing it and appending the inverse of each
// ancestor. The climb includes the root's own placement, which the accumulated transforms also
// include, so the two cancel out.
void PartSkin::SkinFromRoot(Quaternion& rotation, Vector& translation) const
{
    rotation = orientation.Inverse();
    translation = RotateVector(rotation, -position);
    for (const Part* ancestor = GetParent(); ancestor != nullptr; ancestor = ancestor->GetParent()) {
        const Quaternion inverse = ancestor->orientation.Inverse();
        // The translation must be updated before the rotation, because the ancestor's offset is
        // turned by the rotation gathered so far. Without rotations, a skin at (0, 0, 1) under a
        // parent at (2, 0, 0) ends with (-2, 0, -1).
        translation = translation + RotateVector(rotation, RotateVector(inverse, -ancestor->position));
        rotation = rotation * inverse;
    }
}

// Places the parts in the skin's space and stores the inverse of each placement. The inverse of
// turning by R and moving by p is turning by R inverse and moving by -(R inverse applied to p),
// which is what the loop writes.
void PartSkin::ComputeBindPose(Part* root)
{
    Quaternion rotation;
    Vector translation;
    SkinFromRoot(rotation, translation);
    std::vector<Vector> positions;
    std::vector<Quaternion> rotations;
    AccumulatePartTransforms(root, positions, rotations, translation, rotation);
    m_bindRotations.resize(rotations.size());
    m_bindPositions.resize(positions.size());
    for (std::size_t n = 0; n < rotations.size(); ++n) {
        m_bindRotations[n] = rotations[n].Inverse();
        m_bindPositions[n] = RotateVector(m_bindRotations[n], -positions[n]);
    }
}

// Works on local transforms, so it neither reads nor changes the static caches, the gob's dirty
// flag or the computation count. The result is empty when the skin is not drawable.
void PartSkin::ComputeBoneRegisters(std::vector<float>& registers) const
{
    registers.clear();
    if (!IsDrawable())
        return;
    NodeTransforms transforms;
    AccumulatePartTransforms(m_root, transforms.positions, transforms.rotations, Vector{}, Quaternion{});
    RegistersFrom(transforms.positions, transforms.rotations, registers);
}

// Expects root-space transforms in pre-order and writes a 3 x 4 matrix for each slot in use. This
// part's own placement is applied here and not stored in the transforms, so different skins of one
// tree can start from the same set.
void PartSkin::RegistersFrom(const std::vector<Vector>& positions, const std::vector<Quaternion>& rotations,
                             std::vector<float>& registers) const
{
    Quaternion skinRotation;
    Vector skinTranslation;
    SkinFromRoot(skinRotation, skinTranslation);
    const SkinNode* skin = AsSkinNode(node);
    registers.assign(static_cast<std::size_t>(skin->slotCount) * kRegisterFloats, 0.0f);
    for (std::size_t j = 0; j < m_nodeToSlot.size() && j < positions.size(); ++j) {
        if (m_nodeToSlot[j] < 0.0f)
            continue;
        const auto slot = static_cast<std::size_t>(m_nodeToSlot[j]);
        // Read from right to left: out of the bind pose into the part, on to its present place in
        // root space, then into the skin's space. While the tree still stands in its bind pose the
        // three cancel to the identity and the vertices keep their rest positions.
        const Quaternion bone = skinRotation * rotations[j] * m_bindRotations[j];
        const Vector t = skinTranslation + RotateVector(skinRotation, positions[j]) +
                         RotateVector(skinRotation, RotateVector(rotations[j], m_bindPositions[j]));
        const Rotation3 matrix(bone);
        float* row = &registers[slot * kRegisterFloats];
        const float translation[3] = {t.x, t.y, t.z};
        // Rotation3 stores columns but a register holds a row, hence the swapped indices. The
        // translation fills the fourth float of each row, so t.x, t.y and t.z land at floats 3, 7
        // and 11 of the slot.
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c)
                row[r * 4 + c] = matrix.m[c * 3 + r];
            row[r * 4 + 3] = translation[r];
        }
    }
}

// With shared set, the transforms are rebuilt when the gob's bones are dirty or the cache is
// empty; clearing the flag lets the next shared call skip that walk. Without it they are rebuilt
// on each call, and neither the shared cache nor the flag changes. The registers are derived
// afresh in both cases, since they depend on this skin's slots and bind pose.
void PartSkin::SendBoneRegisters(bool shared) const
{
    std::vector<float> registers;
    NodeTransforms& transforms = shared ? SharedBoneCache() : PassCache();
    if (!shared || (gob != nullptr && gob->AreBonesDirty() != 0) || transforms.positions.empty()) {
        transforms.Clear();
        AccumulatePartTransforms(m_root, transforms.positions, transforms.rotations, Vector{}, Quaternion{});
        ++s_transformComputations;
        if (shared && gob != nullptr)
            gob->SetBonesDirty(0);
    }
    RegistersFrom(transforms.positions, transforms.rotations, registers);
    for (std::size_t slot = 0; slot * kRegisterFloats < registers.size(); ++slot)
        for (std::size_t row = 0; row < 3; ++row) {
            const float* values = &registers[slot * kRegisterFloats + row * 4];
            SendRegister(kFirstBoneRegister + static_cast<GLuint>(slot * 3 + row), values[0], values[1], values[2],
                         values[3]);
        }
}

// The CPU counterpart of the vertex program. Both arrays must hold vertexCount entries and are
// left unwritten when the skin is not drawable or its data cannot be locked. The blended normals
// are not brought back to unit length.
void PartSkin::SkinVertices(Vector* positions, Vector* normals, bool extrude) const
{
    if (!IsDrawable())
        return;
    const SkinNode* skin = AsSkinNode(node);
    const Model* model = GetNodeModel(node);
    // Each node's transform in the skin's space composed with its inverse
    // bind pose: the bone's matrix and translation.
    Quaternion skinRotation;
    Vector skinTranslation;
    SkinFromRoot(skinRotation, skinTranslation);
    NodeTransforms& transforms = PassCache();
    transforms.Clear();
    // Starting from the skin's inverse chain puts the transforms in the skin's space at once, so
    // the bones below need no skinRotation factor as they do in RegistersFrom.
    AccumulatePartTransforms(m_root, transforms.positions, transforms.rotations, skinTranslation, skinRotation);
    std::vector<Rotation3> matrices;
    std::vector<Vector> translations;
    matrices.reserve(static_cast<std::size_t>(skin->slotCount));
    for (std::int32_t slot = 0; slot < skin->slotCount; ++slot) {
        const auto n = static_cast<std::size_t>(skin->slotNodes[slot]);
        translations.push_back(transforms.positions[n] + RotateVector(transforms.rotations[n], m_bindPositions[n]));
        matrices.emplace_back(transforms.rotations[n] * m_bindRotations[n]);
    }
    const auto* data = static_cast<const std::uint8_t*>(
        RequestPoolLock(model->vertexBuffer, 0, model->vertexDataSize, GLRender::kLockReadOnly));
    if (data == nullptr)
        return;
    const std::uint8_t* vertex = data + skin->vertexDataOffset;
    const float overlay = extrude && gob != nullptr ? gob->GetOverlayValue() : 0.0f;
    for (std::int32_t v = 0; v < skin->vertexCount; ++v, vertex += skin->vertexStride) {
        Vector rest;
        Vector restNormal;
        float weights[4];
        float slots[4];
        std::memcpy(&rest, vertex, sizeof rest);
        std::memcpy(&restNormal, vertex + 12, sizeof restNormal);
        std::memcpy(weights, vertex + skin->boneWeightOffset, sizeof weights);
        std::memcpy(slots, vertex + skin->boneIndexOffset, sizeof slots);
        Vector position;
        Vector normal;
        // A weighted sum over up to four bones. If two bones move a vertex 4 and 0 units along x
        // with weights 0.75 and 0.25, it moves 3. Skipping negative slots is required: -1 cast to
        // an unsigned index would read far outside the matrices.
        for (int k = 0; k < 4; ++k) {
            if (weights[k] == 0.0f || slots[k] < 0.0f)
                continue;
            const auto slot = static_cast<std::size_t>(slots[k]);
            position += weights[k] * (matrices[slot].Apply(rest) + translations[slot]);
            normal += weights[k] * matrices[slot].Apply(restNormal);
        }
        // The shell is the skinned surface pushed out along the blended normal by the gob's
        // overlay value; an overlay of 0 leaves it in place.
        positions[v] = extrude ? position + normal * overlay : position;
        normals[v] = normal;
    }
    RequestPoolUnlock(model->vertexBuffer);
}

// Call it after IsDrawable, as the skin is not tested for null. A skin with more slots than the
// program's registers can take goes to the CPU path even where the hardware could run programs. A
// true result also promises ProgramPass a current scene.
bool PartSkin::UsesProgramPath() const
{
    const SkinNode* skin = AsSkinNode(node);
    return GLRender::HasAdvancedShaderPath() && GLRender::HasDepthTexturePath() && CurrentScene() != nullptr &&
           skin->slotCount <= kProgramSlots;
}

// Bit 0 of pass selects the streak on the program path; the CPU path ignores it. The passes return
// early by themselves, so EndLocalTransform still matches BeginLocalTransform.
void PartSkin::Render(int pass)
{
    const MeshNode* mesh = GetMeshNode();
    if (alpha <= 0.001f || !IsDrawable() || mesh->render == 0)
        return;
    if (material != nullptr) {
        material->ValidateBumpMap();
        material->IsEnvMapCube();
    }
    BeginLocalTransform();
    const bool program = UsesProgramPath();
    if (program) {
        if ((pass & 1) != 0)
            StreakPass();
        else
            ProgramPass();
    } else {
        glDisableClientState(GL_COLOR_ARRAY);
        SoftwarePass(false);
    }
    // The shell is drawn after the body, so it blends over what is already there. ShellPass reads
    // the gob without a test of its own and depends on this condition.
    if (gob != nullptr && gob->GetOverlayValue() != 0.0f && CurrentScene() != nullptr) {
        if (program)
            ShellPass();
        else
            SoftwarePass(true);
    }
    EndLocalTransform();
}

// Callers must have checked vertexPrimitive for null, and must reach EndProgramDraw afterwards.
void PartSkin::BeginProgramDraw()
{
    vertexPrimitive->BindArrays();
    glEnable(GL_VERTEX_PROGRAM_ARB);
    SendRegister(kSwizzleRegister, 0.0f, 2.0f, 3.0f, 1.0f);
}

// Enabled attribute arrays and an enabled program are global GL state and would otherwise carry
// over into the next mesh's draw.
void PartSkin::EndProgramDraw()
{
    glDisableVertexAttribArrayARB(kBoneWeightAttribute);
    glDisableVertexAttribArrayARB(kBoneSlotAttribute);
    glDisable(GL_VERTEX_PROGRAM_ARB);
}

// Draws the body in one of three ways: bump mapped against a cube environment, plain, or
// environment mapped. The bump way needs a tangent frame in the vertices as well as a valid bump
// map, and it ends the draw by itself.
void PartSkin::ProgramPass()
{
    const MeshNode* mesh = GetMeshNode();
    if (mesh->textureCount == 0 || vertexPrimitive == nullptr)
        return;
    BeginProgramDraw();
    Scene* scene = CurrentScene();
    float fogStart = 0.0f;
    float fogEnd = 0.0f;
    scene->GetFogRange(fogStart, fogEnd);
    SendRegister(kFogRegister, fogStart, fogEnd, scene->GetFogEnabled() != 0 ? 1.0f : 0.0f, 0.5f);
    SendBoneRegisters(true);

    const bool tangents = mesh->componentOffsets[kTangentSlot] != -1;
    const bool bump = material != nullptr && material->ValidateBumpMap() != 0;
    CVorTexture* base = material != nullptr ? material->GetTexture(Material::kBaseTexture) : nullptr;
    CVorTexture* materialEnvironment =
        material != nullptr && material->HasUsableEnvMap() != 0 ? material->GetTexture(Material::kEnvironmentMap) : nullptr;
    // The material is used without a null test here because bump is true only with a material.
    // This way takes the material's environment map; the gob's override texture plays no part in
    // it.
    if (bump && tangents && material->IsEnvMapCube() != 0 && GLRender::HasAdvancedShading()) {
        BindRendererProgram(kSkinnedBumpProgram, this, 1);
        material->BindBaseTexture();
        StageSetup(29, base, nullptr, nullptr, materialEnvironment);
        StageSetup(24);
        // The bump stage reads the bump map's normals on unit 3.
        GLRender::SelectTextureUnit(kBumpMapUnit);
        material->GetTexture(Material::kBumpMap)->Bind();
        // Unit 0 is selected again so that later binds do not replace the bump map on unit 3.
        GLRender::SelectTextureUnit(0);
        glBlendFunc(GL_ONE, GL_ZERO);
        DrawMeshPrimitive();
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        EndProgramDraw();
        return;
    }
    // The gob's override wins over the material's map. The choice serves here to pick the branch;
    // the texture itself is not handed to DrawEnvMapped.
    CVorTexture* environment = gob != nullptr && gob->GetOverrideTexture() != nullptr ? gob->GetOverrideTexture()
                                                                                      : materialEnvironment;
    const bool fragmentPrograms = GLRender::HasFragmentPrograms();
    if (environment == nullptr) {
        GLRender::SelectClientTextureUnit(0);
        if (material != nullptr)
            material->BindBaseTexture();
        BindRendererProgram(kSkinnedProgram, this, 1);
        StageSetup(38, base);
        if (bump && tangents) {
            glBlendFunc(GL_ONE, GL_ZERO);
            DrawMeshPrimitive();
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        } else {
            DrawMeshPrimitive();
        }
    } else {
        BindRendererProgram(kSkinnedProgram, this, 1);
        DrawEnvMapped(fragmentPrograms);
    }
    if (fragmentPrograms)
        StageSetup(0, base);
    StageSetup(0);
    EndProgramDraw();
}

// Draws the skin stretched along the gob's movement since its previous position. A gob that has
// not moved draws nothing, which also keeps a zero vector from being normalized below.
void PartSkin::StreakPass()
{
    const MeshNode* mesh = GetMeshNode();
    if (mesh->textureCount == 0 || vertexPrimitive == nullptr || gob == nullptr)
        return;
    const Vector motion = gob->GetPosition() - gob->GetPreviousPosition();
    const float length = motion.Magnitude();
    if (length == 0.0f) {
        glFrontFace(GL_CCW);
        glDisable(GL_VERTEX_PROGRAM_ARB);
        return;
    }
    BeginProgramDraw();
    glDepthMask(GL_FALSE);
    SendBoneRegisters(false);

    // Directions in the skin's space: the world turned by the inverse of
    // the part's world orientation.
    Vector partPosition;
    Quaternion partOrientation;
    GetWorldTransform(partPosition, partOrientation);
    const Quaternion toSkin = partOrientation.Inverse();
    const Vector centre = RotateVector(toSkin, gob->GetPosition() - partPosition);
    const Vector m = RotateVector(toSkin, motion);
    const Vector direction = m.Normalized();
    const Vector up = RotateVector(toSkin, RotateVector(gob->GetOrientation(), Vector{0.0f, 0.0f, 1.0f}));
    const Vector side = CrossProduct(direction, up).Normalized();
    SendRegister(kFogRegister, centre.x, centre.y, centre.z, 0.15f);
    SendRegister(kStreakDirectionRegister, direction.x, direction.y, direction.z, 1.0f);
    // The first value is half the gob's speed: 0.5 units moved in a frame of 0.02 seconds give 0.5
    // / 0.04 = 12.5.
    SendRegister(kStreakShapeRegister, length / (2.0f * GetLastFrameSeconds()), gob->GetStreakFactor(), 0.01f, 0.85f);
    SendRegister(kStreakSideRegister, side.x, side.y, side.z, 0.5f);
    SendRegister(kStreakFlipRegister, 0.0f, 0.0f, 0.0f, 0.0f);
    const Camera* camera = CurrentRenderCamera();
    const Vector eye = camera != nullptr ? camera->GetPosition() : Vector{};
    // Points from the eye to the gob, in the skin's space like m. Their dot product is positive
    // when the gob moves away from the eye. Without a camera the eye is the default vector.
    const Vector d = RotateVector(toSkin, gob->GetPosition() - eye);
    const float along = DotProduct(d, m);
    if (along * along * DotProduct(m, m) > 0.5625f * DotProduct(d, d) && (d + m).Magnitude() > (d - m).Magnitude()) {
        SendRegister(kStreakFlipRegister, 1.0f, 0.0f, 0.0f, 0.0f);
        // The winding is reversed for this draw and set back to GL_CCW after it, since the front
        // face setting is global.
        glFrontFace(GL_CW);
    }
    StageSetup(34, material != nullptr ? material->GetTexture(Material::kBaseTexture) : nullptr);
    BindRendererProgram(kSkinnedStreakProgram, this, 1);
    DrawMeshPrimitive();
    StageSetup(0);
    glFrontFace(GL_CCW);
    EndProgramDraw();
}

// Redraws the skin with the overlay value in a register for the shell program. It recomputes the
// transforms in the pass cache, so the body's shared set stays as ProgramPass left it.
void PartSkin::ShellPass()
{
    const MeshNode* mesh = GetMeshNode();
    CVorTexture* shellTexture = material != nullptr ? material->GetTexture(Material::kFourthTexture) : nullptr;
    GLRender::SelectTextureUnit(0);
    if (shellTexture != nullptr)
        shellTexture->Bind();
    if (material != nullptr && material->GetPassCount() > 1)
        material->ApplyPassBlend(1);
    if (mesh->textureCount == 0 || vertexPrimitive == nullptr)
        return;
    BeginProgramDraw();
    SendBoneRegisters(false);
    const float overlay = gob->GetOverlayValue();
    SendRegister(kShellRegister, overlay, 0.0f, 0.0f, 1.0f);
    StageSetup(38, shellTexture);
    OpenGLES::SetVertexShaderParam(overlay);
    GLRender::SetCombinerConstant1(Vector{1.0f, 1.0f, 1.0f}, alpha);
    const bool bumped = material != nullptr && material->ValidateBumpMap() != 0 &&
                        mesh->componentOffsets[kTangentSlot] != -1 && GLRender::HasAdvancedShaderPath();
    BindRendererProgram(bumped ? kSkinnedShellBumpProgram : kSkinnedShellProgram, this, 0);
    DrawMeshPrimitive();
    // Returned to 0 after the draw, so that the overlay does not reach later ones.
    OpenGLES::SetVertexShaderParam(0.0f);
    EndProgramDraw();
}

// Skins into the scratch buffers and draws from them with fixed arrays. With extrude set it draws
// the shell, which means the body and the shell each skin the vertices again and overwrite the
// same scratch.
void PartSkin::SoftwarePass(bool extrude)
{
    const SkinNode* skin = AsSkinNode(node);
    const Model* model = GetNodeModel(node);
    const auto count = static_cast<std::uint32_t>(skin->vertexCount);
    if (!EnsureScratch(count))
        return;
    const SoftwareScratch& scratch = Scratch();
    // The buffers may be larger than this skin; the lock covers just its own count. Each buffer is
    // unlocked on its own result, so one failed lock does not leave the other held.
    auto* positions = static_cast<Vector*>(RequestPoolLock(scratch.positions, 0, count * 12, GLRender::kLockWrite));
    auto* normals = static_cast<Vector*>(RequestPoolLock(scratch.normals, 0, count * 12, GLRender::kLockWrite));
    if (positions != nullptr && normals != nullptr)
        SkinVertices(positions, normals, extrude);
    if (positions != nullptr)
        RequestPoolUnlock(scratch.positions);
    if (normals != nullptr)
        RequestPoolUnlock(scratch.normals);

    glDisableVertexAttribArrayARB(kBoneWeightAttribute);
    glDisableVertexAttribArrayARB(kBoneSlotAttribute);
    GLRender::SelectClientTextureUnit(0);
    const int sets = std::clamp<int>(skin->textureCount, 0, kMaxTexCoordSets);
    if (sets > 0)
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    else
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    // Counts down so that client unit 0 is the one left selected. Texture coordinates do not
    // change with the pose and come straight from the model's buffer, while positions and normals
    // come from the scratch; all of them share one vertex numbering.
    for (int set = sets - 1; set >= 0; --set) {
        GLRender::SelectClientTextureUnit(set);
        GLRender::SetTexCoordPointer(skin->vertexStride,
                                     static_cast<std::uint32_t>(skin->vertexDataOffset +
                                                                skin->componentOffsets[kTexCoordSlot + set]),
                                     model->vertexBuffer);
    }
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    GLRender::SetNormalPointer(12, 0, scratch.normals);
    GLRender::SetVertexPointer(12, 0, scratch.positions);

    if (extrude) {
        GLRender::SelectTextureUnit(0);
        if (material != nullptr) {
            if (CVorTexture* shellTexture = material->GetTexture(Material::kFourthTexture))
                shellTexture->Bind();
            if (material->GetPassCount() > 1)
                material->ApplyPassBlend(1);
        }
        DrawMeshPrimitive();
        if (material != nullptr)
            material->BindBaseTexture();
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        return;
    }
    const bool bump = material != nullptr && material->ValidateBumpMap() != 0 &&
                      skin->componentOffsets[kTangentSlot] != -1;
    const bool environment = (gob != nullptr && gob->GetOverrideTexture() != nullptr) ||
                             (material != nullptr && material->HasUsableEnvMap() != 0);
    // An environment map takes precedence over a bump map, which in turn takes precedence over the
    // plain draw.
    if (environment) {
        DrawEnvMapped(false);
    } else if (bump) {
        if (!GLRender::HasShaderPath() || GLRender::HasFragmentPrograms()) {
            // The surface is written opaque, replacing what lies behind it, with the alpha test
            // off; the blend function and the test are set again right after.
            glDisable(GL_ALPHA_TEST);
            glBlendFunc(GL_ONE, GL_ZERO);
            DrawMeshPrimitive();
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glEnable(GL_ALPHA_TEST);
        } else {
            StageSetup(23);
            DrawMeshPrimitive();
            StageSetup(0);
        }
    } else {
        if (material != nullptr)
            material->BindBaseTexture();
        StageSetup(38, material != nullptr ? material->GetTexture(Material::kBaseTexture) : nullptr);
        DrawMeshPrimitive();
    }
}

// Counts the transform rebuilds made by SendBoneRegisters. A shared call that reuses the cache
// adds nothing, and neither does the CPU path or ComputeBoneRegisters.
std::int32_t PartSkin::GetTransformComputations()
{
    return s_transformComputations;
}

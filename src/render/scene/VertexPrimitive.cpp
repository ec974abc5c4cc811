/*
 * Points GL at the vertices of one mesh part, either in buffer requests or in a client memory
 * block. CreateVertexPrimitive picks the kind from the part; the constructors add up a cost weight
 * and request the buffers that kind needs. BindArrays switches the colour array and then calls the
 * virtual SetBufferArrays, so a kind can lay its own pointers over the model's. SetClientArrays
 * walks a block instead and answers where it stopped, which lets a derived kind append data. The
 * vertex keys at the end stand apart from this and compare face corners by exact float values.
 */
#include "render/scene/VertexPrimitive.h"

#include <algorithm>
#include <cstring>

#include "render/device/Material.h"
#include "render/gles1/GLEntryPoints.h"
#include "render/gles1/StateFrontEnd.h"
#include "render/models/Model.h"
#include "render/scene/PartTriMesh.h"
#include "render/scene/Scene.h"

namespace {

// Vertex component slots of a mesh node.
constexpr int kPositionSlot = 0;
constexpr int kNormalSlot = 1;
constexpr int kColourSlot = 2;
constexpr int kTexCoordSlot = 3;
constexpr int kTangentSlot = 7;
// Set n is read from slot kTexCoordSlot + n, so four sets take slots 3 to 6 and end just before
// the tangent slot at 7; a fifth would read the tangent offset.
constexpr int kMaxTexCoordSets = 4;

constexpr int kLockRead = 8;
constexpr int kLockWrite = 1;
constexpr int kLockDynamic = 2;

// The generic attributes of the tangent basis and of skinning.
constexpr GLuint kTangentAttribute = 12;
constexpr GLuint kBoneWeightAttribute = 1;
constexpr GLuint kBoneIndexAttribute = 4;

// The weight the renderers read: what a primitive costs them.
constexpr std::int32_t kScrollingWeight = 2;
constexpr std::int32_t kBaseWeight = 6;
constexpr std::int32_t kPerTexCoordSetWeight = 2;
constexpr std::int32_t kBumpWeight = 9;
constexpr std::int32_t kSkinnedWeight = 6;

// A null node and a zero or negative count both give 0, so callers can size buffers from the
// result without testing the node or the sign first.
std::uint32_t VertexCount(const MeshNode* node)
{
    return node != nullptr && node->vertexCount > 0 ? static_cast<std::uint32_t>(node->vertexCount) : 0;
}

bool HasVertexColours(const PartTriMesh* part)
{
    return part != nullptr && part->extraBuffer != GLRender::kNoRequest;
}

bool SceneOverrideSet()
{
    return GetVisionEffect() != nullptr;
}

const Model* ModelOf(const MeshNode* node)
{
    return GetNodeModel(node);
}

} // namespace

// Offsets are copied as they stand, negative ones included. The skin fields are set only for a
// skin in the prepared state; otherwise they keep the defaults of the layout type.
GLRender::MeshLayout MeshLayoutOf(const MeshNode& node)
{
    GLRender::MeshLayout layout;
    layout.stride = node.vertexStride;
    layout.positionOffset = node.componentOffsets[kPositionSlot];
    layout.normalOffset = node.componentOffsets[kNormalSlot];
    layout.colourOffset = node.componentOffsets[kColourSlot];
    for (int set = 0; set < kMaxTexCoordSets; ++set)
        layout.texCoordOffsets[set] = node.componentOffsets[kTexCoordSlot + set];
    layout.tangentOffset = node.componentOffsets[kTangentSlot];
    // A prepared skin carries its weights and bone slots in each vertex.
    if (const SkinNode* skin = AsSkinNode(const_cast<MeshNode*>(&node)); skin && skin->skinState == SkinNode::kPrepared) {
        layout.skinned = true;
        layout.weightOffset = static_cast<std::int32_t>(skin->boneWeightOffset);
        layout.boneIndexOffset = static_cast<std::int32_t>(skin->boneIndexOffset);
    }
    return layout;
}

VertexPrimitiveFlat::VertexPrimitiveFlat(PartTriMesh* part, const MeshNode* node) : VertexPrimitive(part, node)
{
    const std::uint32_t count = VertexCount(node);
    // A null node also counts as 0 vertices, so this return protects the dereferences of node
    // below. Such a primitive weighs 1 and owns no bump request.
    if (count == 0) {
        m_weight = 1;
        return;
    }
    // Scrolling changes the coordinates per part, so the part gets its own buffer of two floats
    // per vertex, 800 bytes for 100 vertices. The handle is stored in the part, and this class
    // does not free it.
    if (node->animateUV != 0 && part != nullptr) {
        RequestPoolAlloc(false, count * 2 * sizeof(float), kLockDynamic, 0, &part->uvBuffer);
        m_weight += kScrollingWeight;
    }
    // Every kind is still a flat primitive while this runs.
    CopyBaseTexCoords();
    // The weight starts at 0. Two texture sets give 6 + 2 * 2 = 10; scrolling makes that 12, a
    // bump map 21, and a skin adds its 6 afterwards for 27.
    m_weight += kBaseWeight + kPerTexCoordSetWeight * node->textureCount;
    if (IsBumpMapped()) {
        m_bumpRequest = GLRender::CreateEmptyVertexRequest();
        m_weight += kBumpWeight;
    }
}

VertexPrimitiveFlat::~VertexPrimitiveFlat()
{
    RequestPoolFree(m_bumpRequest);
}

// The null tests must stay ahead of the terms that dereference. The answer is worked out afresh on
// each call, while m_bumpRequest records only what held during construction.
bool VertexPrimitiveFlat::IsBumpMapped() const
{
    return m_part != nullptr && m_part->material != nullptr && m_node != nullptr &&
           m_node->componentOffsets[kTangentSlot] != -1 && m_part->material->ValidateBumpMap() != 0 &&
           GLRender::CanDoBumpMapping();
}

// Skinned, dangly and animated kinds override this with an empty body, so they get the copy once,
// from the constructor, and later calls leave their coordinates alone.
void VertexPrimitiveFlat::InitInstanceTexCoords()
{
    CopyBaseTexCoords();
}

// Gathers texture set 0 out of the interleaved model vertices into tightly packed pairs of floats.
// It does nothing when the node does not scroll or has no such set.
void VertexPrimitiveFlat::CopyBaseTexCoords()
{
    const std::uint32_t count = VertexCount(m_node);
    const Model* model = ModelOf(m_node);
    if (count == 0 || m_node->animateUV == 0 || m_part == nullptr || model == nullptr ||
        m_node->componentOffsets[kTexCoordSlot] < 0)
        return;
    const std::uint64_t stride = static_cast<std::uint64_t>(m_node->vertexStride);
    const std::uint64_t first = static_cast<std::uint64_t>(m_node->vertexDataOffset) +
                                static_cast<std::uint64_t>(m_node->componentOffsets[kTexCoordSlot]);
    // Only the two floats of the last vertex have to fit, not a whole stride after it. With first
    // = 12, stride = 32 and 100 vertices the copy needs 12 + 3168 + 8 = 3188 bytes. The sum is
    // done in 64 bits so that a large count cannot wrap it.
    if (first + stride * (count - 1) + 2 * sizeof(float) > model->vertexDataSize)
        return;
    auto* target = static_cast<std::uint8_t*>(RequestPoolLock(m_part->uvBuffer, 0, count * 8, kLockWrite));
    const auto* source =
        static_cast<const std::uint8_t*>(RequestPoolLock(model->vertexBuffer, 0, model->vertexDataSize, kLockRead));
    if (target != nullptr && source != nullptr) {
        for (std::uint32_t i = 0; i < count; ++i)
            std::memcpy(target + 8ull * i, source + first + stride * i, 2 * sizeof(float));
    }
    // Each buffer is unlocked only if its own lock gave a pointer, so when one lock fails the
    // other is still released.
    if (source != nullptr)
        RequestPoolUnlock(model->vertexBuffer);
    if (target != nullptr)
        RequestPoolUnlock(m_part->uvBuffer);
}

void VertexPrimitiveFlat::BindArrays()
{
    // A vision effect on the scene turns the colour array off even for a part that has colours;
    // SetBufferArrays still sets the colour pointer.
    if (!HasVertexColours(m_part) || SceneOverrideSet())
        glDisableClientState(GL_COLOR_ARRAY);
    else
        glEnableClientState(GL_COLOR_ARRAY);
    // This is a virtual call: an animated primitive puts its own positions and coordinates in
    // place here, before the stale mark clears.
    SetBufferArrays();
    m_arraysStale = 0;
}

void VertexPrimitiveFlat::SetBufferArrays()
{
    // Colours come from the part and not from the model, so they are set before the return for a
    // missing node or model. They are packed, four bytes to a vertex.
    if (HasVertexColours(m_part))
        GLRender::SetColorPointer(4, 0, m_part->extraBuffer);
    const Model* model = ModelOf(m_node);
    if (m_node == nullptr || model == nullptr)
        return;
    // The layout's offsets count from the start of a vertex; vertexDataOffset, passed separately,
    // moves them to this node's first vertex within the model's shared buffer.
    GLRender::SetMeshArrays(m_node->vertexFlags, model->vertexBuffer, MeshLayoutOf(*m_node),
                            static_cast<std::uint32_t>(m_node->vertexDataOffset));
}

// The block holds 4 * count colour bytes if the part has colours, then count vertices of stride
// bytes. For 100 coloured vertices of stride 32 the answer is base + 400 + 3200. The block must
// outlive the draw, since GL keeps the pointers and reads through them later.
std::uint8_t* VertexPrimitiveFlat::SetClientArrays(std::uint8_t* base)
{
    const std::uint32_t count = VertexCount(m_node);
    if (m_node == nullptr)
        return base;
    const GLsizei stride = m_node->vertexStride;
    if (HasVertexColours(m_part)) {
        glColorPointer(4, GL_UNSIGNED_BYTE, 0, base);
        // The colours are stepped over even when a scene override disables their array, because
        // the block contains them either way.
        base += 4ull * count;
        if (SceneOverrideSet())
            glDisableClientState(GL_COLOR_ARRAY);
        else
            glEnableClientState(GL_COLOR_ARRAY);
    } else {
        glDisableClientState(GL_COLOR_ARRAY);
    }
    const int sets = std::min<int>(m_node->textureCount, kMaxTexCoordSets);
    // Counting down leaves unit 0 selected at the end, and the texture-coordinate switch below
    // acts on the unit selected last.
    for (int set = sets - 1; set >= 0; --set) {
        GLRender::SelectClientTextureUnit(set);
        glTexCoordPointer(2, GL_FLOAT, stride, base + m_node->componentOffsets[kTexCoordSlot + set]);
    }
    if (sets == 0)
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    else
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glNormalPointer(GL_FLOAT, stride, base + m_node->componentOffsets[kNormalSlot]);
    glVertexPointer(3, GL_FLOAT, stride, base + m_node->componentOffsets[kPositionSlot]);
    if (IsBumpMapped() && GLRender::HasVertexPrograms()) {
        // The tangent basis is three vectors of three floats each, 12 bytes apart, bound to
        // attributes 12, 13 and 14.
        for (GLuint i = 0; i < 3; ++i)
            glVertexAttribPointerARB(kTangentAttribute + i, 3, GL_FLOAT, GL_FALSE, stride,
                                     base + m_node->componentOffsets[kTangentSlot] + 12 * i);
        GLRender::SelectClientTextureUnit(0);
    }
    return base + static_cast<std::uint64_t>(count) * static_cast<std::uint64_t>(stride);
}

VertexPrimitiveSkinned::VertexPrimitiveSkinned(PartTriMesh* part, const MeshNode* node)
    : VertexPrimitiveFlat(part, node)
{
    m_weight += kSkinnedWeight;
}

std::uint8_t* VertexPrimitiveSkinned::SetClientArrays(std::uint8_t* base)
{
    std::uint8_t* end = VertexPrimitiveFlat::SetClientArrays(base);
    if (!GLRender::HasVertexPrograms())
        return end;
    const std::uint64_t count = VertexCount(m_node);
    // Weights and indices are not interleaved: all weights come first, at 16 bytes a vertex, so
    // the indices of 100 vertices begin 1600 bytes past the flat block.
    glVertexAttribPointerARB(kBoneWeightAttribute, 4, GL_FLOAT, GL_FALSE, 0, end);
    glVertexAttribPointerARB(kBoneIndexAttribute, 4, GL_SHORT, GL_FALSE, 0, end + 16 * count);
    return end + 20 * count;
}

VertexPrimitiveDangly::VertexPrimitiveDangly(PartTriMesh* part, const MeshNode* node)
    : VertexPrimitiveFlat(part, node), m_displacements(VertexCount(node))
{
    m_secondValue = 0;
}

VertexPrimitiveAnim::VertexPrimitiveAnim(PartTriMesh* part, const MeshNode* node) : VertexPrimitiveFlat(part, node)
{
    m_secondValue = 0;
    // Three floats of position and two of texture coordinates per vertex. This object owns both
    // requests and frees them in its destructor.
    const std::uint32_t count = VertexCount(node);
    RequestPoolAlloc(false, count * 12, kLockDynamic, 0, &m_positions);
    RequestPoolAlloc(false, count * 8, kLockDynamic, 0, &m_texCoords);
}

VertexPrimitiveAnim::~VertexPrimitiveAnim()
{
    RequestPoolFree(m_positions);
    RequestPoolFree(m_texCoords);
}

void VertexPrimitiveAnim::SetBufferArrays()
{
    // The flat version must run first: it sets the model's arrays, and the two calls after it
    // replace the positions and coordinates. In the other order the model's would win.
    VertexPrimitiveFlat::SetBufferArrays();
    GLRender::SetTexCoordPointer(8, 0, m_texCoords);
    GLRender::SetVertexPointer(12, 0, m_positions);
}

// The part must not be null. The order of the tests decides for a part that answers to more than
// one kind: skin comes before animation, and animation before dangly.
std::unique_ptr<VertexPrimitive> CreateVertexPrimitive(PartTriMesh* part)
{
    const MeshNode* node = part->GetMeshNode();
    if (part->AsSkin() != nullptr)
        return std::make_unique<VertexPrimitiveSkinned>(part, node);
    if (part->AsAnimMesh() != nullptr)
        return std::make_unique<VertexPrimitiveAnim>(part, node);
    if (part->AsDanglyMesh() != nullptr)
        return std::make_unique<VertexPrimitiveDangly>(part, node);
    return std::make_unique<VertexPrimitiveFlat>(part, node);
}

namespace {

// Parameters number the streams from 1 and the array from 0, so stream5 lands in streams[4] and
// stream6 in streams[5]. Bit i of presence marks an optional stream that was given: streams 1 and
// 3 alone give 1 + 4 = 5.
VertexKey MakeKey(VertexKey::Kind kind, const Vector& position, const Vector* const (&optional)[4],
                  const Vector& stream5, const Vector* stream6)
{
    VertexKey key;
    key.kind = kind;
    key.position = position;
    key.streams[5] = {1.0f, 1.0f, 1.0f};
    for (int i = 0; i < 4; ++i) {
        if (optional[i] != nullptr) {
            key.streams[i] = *optional[i];
            key.presence |= static_cast<std::uint8_t>(1u << i);
        }
    }
    key.streams[4] = stream5;
    if (stream6 != nullptr)
        key.streams[5] = *stream6;
    return key;
}

} // namespace

VertexKey VertexKey::InitPlain(const Vector& position, const Vector* stream1, const Vector* stream2,
                               const Vector* stream3, const Vector* stream4, const Vector& stream5,
                               const Vector* stream6)
{
    return MakeKey(kPlain, position, {stream1, stream2, stream3, stream4}, stream5, stream6);
}

VertexKey VertexKey::InitSkinned(const Vector& position, const Vector* stream1, const Vector* stream2,
                                 const Vector* stream3, const Vector* stream4, const Vector& stream5,
                                 const Vector* stream6, const std::vector<Vector> (&lists)[3])
{
    VertexKey key = MakeKey(kSkinned, position, {stream1, stream2, stream3, stream4}, stream5, stream6);
    for (int i = 0; i < 3; ++i)
        key.skinLists[i] = lists[i];
    return key;
}

VertexKey VertexKey::InitDangly(const Vector& position, const Vector* stream1, const Vector* stream2,
                                const Vector* stream3, const Vector* stream4, const Vector& stream5,
                                const Vector* stream6, float value)
{
    VertexKey key = MakeKey(kDangly, position, {stream1, stream2, stream3, stream4}, stream5, stream6);
    key.danglyValue = value;
    return key;
}

// Equality is exact, with no tolerance, so corners that differ by a rounding error stay separate
// and a NaN matches nothing, not even itself. Kind, presence and the skin lists take no part.
bool VertexKey::EqualsPlain(const VertexKey& other) const
{
    const auto same = [](const Vector& a, const Vector& b) { return a.x == b.x && a.y == b.y && a.z == b.z; };
    if (!same(position, other.position))
        return false;
    for (int i = 0; i < kStreamCount; ++i)
        if (!same(streams[i], other.streams[i]))
            return false;
    return true;
}

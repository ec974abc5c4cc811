/*
 * Builds and tears down the per-instance data of mesh parts. Constructing one takes a fresh
 * instance number and, for a scrolling mesh, copies texture coordinates out of the model's locked
 * vertex data; a dangly mesh then adds its own vertex copy and a buffer request filled from it.
 * The destructors hand the requests back to the pool, the derived part's first and the base part's
 * after it.
 */
#include "render/scene/PartTriMesh.h"

#include <cstring>

#include "render/device/Material.h"
#include "render/models/Model.h"
#include "render/scene/VertexPrimitive.h"

namespace {

std::int32_t g_nextMeshInstance = 0;

// Texture set 0 among the vertex components.
constexpr int kTexCoordSlot = 3;
// The read-only lock of a buffer request.
constexpr int kLockRead = 8;
constexpr int kLockWrite = 2;

// The model's vertex data as loaded, locked for reading: the caller unlocks.
const std::uint8_t* LockModelVertices(const Model& model)
{
    // A null result means no lock is held, so the caller unlocks only after a non-null one.
    if (model.vertexBuffer == GLRender::kNoRequest || model.vertexDataSize == 0)
        return nullptr;
    return static_cast<const std::uint8_t*>(
        RequestPoolLock(model.vertexBuffer, 0, model.vertexDataSize, kLockRead));
}

} // namespace

PartTriMesh::PartTriMesh(ModelNode* meshNode) : Part(meshNode)
{
    material = std::make_unique<Material>();
    instanceNumber = g_nextMeshInstance++;
    const Model* model = GetNodeModel(meshNode);
    // For an owner of another record kind fogEnabled keeps its default of 1.
    if (model != nullptr && meshNode->owner->GetRecordKind() == ModelGeometry::kKindModel)
        fogEnabled = model->meshPartByte;

    const MeshNode* mesh = GetMeshNode();
    // Leaving here, or at the null check below, keeps uvBase empty.
    if (mesh == nullptr || mesh->animateUV == 0 || mesh->componentOffsets[kTexCoordSlot] < 0 || model == nullptr ||
        mesh->vertexCount <= 0)
        return;
    const std::uint8_t* data = LockModelVertices(*model);
    if (data == nullptr)
        return;
    // The sums are made in 64 bits so that large offsets cannot wrap and slip under the size test.
    // With stride 32, first 24 and 100 vertices, last is 24 + 32 * 99 + 8 = 3200, which just fits
    // 3200 bytes of data.
    const std::uint64_t stride = static_cast<std::uint64_t>(mesh->vertexStride);
    const std::uint64_t first = static_cast<std::uint64_t>(mesh->vertexDataOffset) +
                                static_cast<std::uint64_t>(mesh->componentOffsets[kTexCoordSlot]);
    // The reader held every vertex inside the data; the copy checks again
    // rather than trust a layout it did not read itself.
    const std::uint64_t last = first + stride * static_cast<std::uint64_t>(mesh->vertexCount - 1) + 2 * sizeof(float);
    if (last <= model->vertexDataSize) {
        uvBase.resize(2 * static_cast<std::size_t>(mesh->vertexCount));
        for (std::int32_t i = 0; i < mesh->vertexCount; ++i)
            std::memcpy(&uvBase[2 * static_cast<std::size_t>(i)], data + first + stride * static_cast<std::uint64_t>(i),
                        2 * sizeof(float));
    }
    // The unlock stands outside the size test because the lock is held whether or not anything was
    // copied.
    RequestPoolUnlock(model->vertexBuffer);
}

PartTriMesh::~PartTriMesh()
{
    // Dropped by hand, since as a member it would otherwise outlive this body and the requests
    // freed below.
    vertexPrimitive.reset();
    if (ownsExtraBuffer != 0) {
        ownsExtraBuffer = 0;
        RequestPoolFree(extraBuffer);
        extraBuffer = GLRender::kNoRequest;
    }
    RequestPoolFree(uvBuffer);
    uvBuffer = GLRender::kNoRequest;
}

std::int32_t PartTriMesh::GetNextInstanceNumber()
{
    return g_nextMeshInstance;
}

void PartTriMesh::Dump() const
{
    DumpPartFields();
    PrintFieldPositions(" -> PartTriMesh: ", this,
                   {&colorA, &colorB, &selfIllumColor, &vertexPrimitive, &extraBuffer, &uvBuffer, &ownsExtraBuffer,
                    &fogEnabled, &meshExtra, &alpha, &meshValue, &instanceNumber, &uvBase, &textureRotation});
}

PartDanglyMesh::PartDanglyMesh(ModelNode* danglyNode) : PartTriMesh(danglyNode)
{
    const DanglyNode* dangly = AsDanglyNode(danglyNode);
    if (dangly == nullptr || dangly->danglyPositions == nullptr || dangly->vertexCount <= 0)
        return;
    const auto count = static_cast<std::size_t>(dangly->vertexCount);
    // Three floats a vertex: 10 vertices make 30 floats and a request of 120 bytes.
    danglyVertices.resize(3 * count);
    std::memcpy(danglyVertices.data(), dangly->danglyPositions, sizeof(float) * danglyVertices.size());
    const auto bytes = static_cast<std::uint32_t>(sizeof(float) * danglyVertices.size());
    RequestPoolAlloc(false, bytes, kLockWrite, 0, &danglyBuffer);
    if (void* target = RequestPoolLock(danglyBuffer, 0, bytes, kLockWrite)) {
        std::memcpy(target, danglyVertices.data(), bytes);
        RequestPoolUnlock(danglyBuffer);
    }
}

PartDanglyMesh::~PartDanglyMesh()
{
    RequestPoolFree(danglyBuffer);
    danglyBuffer = GLRender::kNoRequest;
}

void PartDanglyMesh::Dump() const
{
    DumpPartFields();
    PrintFieldPositions(" -> PartDanglyMesh: ", this, {&danglyOffset, &danglyRotation, &danglyVertices, &danglyBuffer});
}

PartGlowblade::~PartGlowblade()
{
    sampleCount = 0;
    writeIndex = 0;
}

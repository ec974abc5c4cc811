/*
 * Loads a collision mesh from a walkmesh resource, or from the model when there is none, and
 * answers questions about its geometry in world coordinates. A binary walkmesh is validated and
 * then read in place, so the mesh holds the resource pinned and its array pointers lead into it; a
 * text one is parsed into vectors the mesh owns, and its resource is let go at once. The readers
 * use the same raw pointers either way, and m_resourceBacked tells the two forms apart: moving,
 * computing planes and writing are for owned arrays only. Vertices are local or world according to
 * m_worldCoordinates, which the coordinate conversions consult.
 */
#include "server/world/CQVCollisionMesh.h"

#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/WinRuntime.h"
#include "resources/CExoResourceManager.h"
#include "resources/CResMDL.h"
#include "resources/RefusedResources.h"
#include "server/world/CResDZN.h"
#include "server/world/WalkmeshBinary.h"

// The binary form is used where it lies, so its little-endian values must be
// the machine's own.
static_assert(std::endian::native == std::endian::little);

CQVCollisionMesh::CQVCollisionMesh(std::uint16_t modelType, std::uint16_t walkmeshType)
    : m_walkmeshType(walkmeshType), m_modelType(modelType)
{
}

CQVCollisionMesh::~CQVCollisionMesh()
{
    ReleaseResource();
}

// Gives back the pin and the reference a binary mesh holds; with no resource held it does nothing,
// so it can be called repeatedly. The array pointers are not reset here. After a binary mesh they
// led into the resource, so ClearMesh must follow before the mesh is read again.
void CQVCollisionMesh::ReleaseResource()
{
    if (m_resource == nullptr) {
        return;
    }
    CResDZN* const resource = m_resource;
    m_resource = nullptr;
    m_resourceBacked = 0;
    // The pin goes first, because the object may be deleted just below. It is deleted when the
    // detach answers 0, or directly when there is no manager left to ask.
    resource->Unpin();
    CExoResourceManager* const manager = GetExoResourceManager();
    if (manager == nullptr || manager->DetachResourceObject(resource) == 0) {
        delete resource;
    }
}

// Empties the geometry of either form. Placement, m_worldCoordinates and the held resource stay as
// they are; letting go of the resource is ReleaseResource's part.
void CQVCollisionMesh::ClearMesh()
{
    m_vertexCount = 0;
    m_faceCount = 0;
    m_walkableFaceCount = 0;
    m_vertices = nullptr;
    m_faces = nullptr;
    m_materials = nullptr;
    m_normals = nullptr;
    m_distances = nullptr;
    m_usePoint1 = Vector();
    m_usePoint2 = Vector();
    m_ownedVertices.clear();
    m_ownedFaces.clear();
    m_ownedMaterials.clear();
    m_ownedNormals.clear();
    m_ownedDistances.clear();
}

// ---------------------------------------------------------------------------
// Loading

namespace {

// The shared resource object of the key, or a new one attached to it; the
// caller holds one reference either way.
template <typename ResourceClass>
ResourceClass* TakeResourceObject(CExoResourceManager& manager, const CResName& name, std::uint16_t type)
{
    // The cast relies on a resource type being attached with one class only: an object found under
    // this key must have been made as a ResourceClass.
    if (CRes* const shared = manager.FindResourceObject(name, type)) {
        return static_cast<ResourceClass*>(shared);
    }
    auto* const resource = new ResourceClass();
    manager.AttachResourceObject(name, type, resource);
    return resource;
}

void DropResourceObject(CExoResourceManager& manager, CRes* resource)
{
    if (manager.DetachResourceObject(resource) == 0) {
        delete resource;
    }
}

} // namespace

// A result of 1 does not prove that a mesh was loaded: a missing manager, no resource of either
// kind, a failed pin and a refused binary file also give 1. A binary walkmesh met while
// refuseBinary is set gives 0, and for text the parser's own result is passed on.
std::int32_t CQVCollisionMesh::LoadWalkmesh(std::int32_t refuseBinary)
{
    CExoResourceManager* const manager = GetExoResourceManager();
    if (manager == nullptr) {
        return 1;
    }
    const CResName walkmeshName = GetWalkmeshResName();
    if (manager->HasResource(walkmeshName, m_walkmeshType)) {
        return LoadFromResource(walkmeshName, m_walkmeshType, true, refuseBinary);
    }
    const CResName modelName = GetSourceResName();
    if (!manager->HasResource(modelName, m_modelType)) {
        return 1;
    }
    return LoadFromResource(modelName, m_modelType, false, refuseBinary);
}

std::int32_t CQVCollisionMesh::LoadFromResource(const CResName& name, std::uint16_t type, bool walkmesh,
                                                std::int32_t refuseBinary)
{
    CExoResourceManager& manager = *GetExoResourceManager();
    const char* text = nullptr;
    std::int32_t size = 0;
    CRes* resource = nullptr;
    if (walkmesh) {
        CResDZN* const walkmeshResource = TakeResourceObject<CResDZN>(manager, name, type);
        resource = walkmeshResource;
        // After a failed pin only the reference is given back; the later exits must unpin as well,
        // and before the drop, which may delete the object.
        if (walkmeshResource->Pin() == nullptr) {
            DropResourceObject(manager, walkmeshResource);
            return 1;
        }
        if (walkmeshResource->IsBinary()) {
            if (refuseBinary != 0) {
                walkmeshResource->Unpin();
                DropResourceObject(manager, walkmeshResource);
                return 0;
            }
            CExoText reason;
            // Validation has to come before attaching, since AttachBinaryResource takes counts and
            // offsets from the file without checking them itself.
            if (!ValidateBinaryResource(*walkmeshResource, reason)) {
                ReportRefusedResource("CQVCollisionMesh::LoadWalkmesh", *walkmeshResource, reason);
                walkmeshResource->Unpin();
                DropResourceObject(manager, walkmeshResource);
                return 1;
            }
            // The mesh keeps the pin and the reference while it lives.
            m_resource = walkmeshResource;
            m_resourceBacked = 1;
            return AttachBinaryResource(walkmeshResource);
        }
        text = reinterpret_cast<const char*>(walkmeshResource->GetWalkmeshData());
        size = walkmeshResource->GetWalkmeshSize();
    } else {
        CResMDL* const model = TakeResourceObject<CResMDL>(manager, name, type);
        resource = model;
        if (model->Pin() == nullptr) {
            DropResourceObject(manager, model);
            return 1;
        }
        text = reinterpret_cast<const char*>(model->GetData());
        size = model->GetSize();
    }
    // Cleared before parsing because AllocateFaces makes no arrays while the flag is set, and the
    // parsed faces need arrays of the mesh's own.
    m_resourceBacked = 0;
    m_textRefusal = CExoText();
    const std::int32_t result = ParseAsciiWalkmesh(text, size);
    // A refusal arrives through RefuseText, not through the result. Whatever the parser had
    // already stored is cleared, and the report is made while the resource object is still held.
    if (m_textRefusal.Length() != 0) {
        ClearMesh();
        ReportRefusedResource("CQVCollisionMesh::LoadWalkmesh", *resource, m_textRefusal);
        m_textRefusal = CExoText();
    }
    // The text pointer leads into the pinned data, so the pin can go only once parsing and
    // reporting are over.
    resource->Unpin();
    DropResourceObject(manager, resource);
    return result;
}

std::int32_t CQVCollisionMesh::AttachBinaryResource(CResDZN* resource)
{
    m_resourceBacked = 1;
    // A null header gets a view of length 0, so the size is not asked for.
    const WalkmeshBinary::View view(resource->GetHeader(), resource->GetHeader() ? resource->GetWalkmeshSize() : 0);
    m_worldCoordinates = static_cast<std::int32_t>(view.U32(WalkmeshFormat::kWorldCoordinates));
    m_usePoint1 = view.VectorAt(WalkmeshFormat::kUsePoint1);
    m_usePoint2 = view.VectorAt(WalkmeshFormat::kUsePoint2);
    m_nodePosition = view.VectorAt(WalkmeshFormat::kNodePosition);
    m_vertexCount = static_cast<std::int32_t>(view.U32(WalkmeshFormat::kVertexCount));
    m_faceCount = static_cast<std::int32_t>(view.U32(WalkmeshFormat::kFaceCount));
    m_walkableFaceCount = static_cast<std::int32_t>(view.U32(WalkmeshFormat::kWalkableFaceCount));
    // These point into the resource and stay valid only while it is pinned. Materials, normals and
    // distances run parallel to the faces, hence the shared m_faceCount.
    m_vertices = view.Array<Vector>(WalkmeshFormat::kVertexOffset, m_vertexCount);
    m_faces = view.Array<CQVMeshFace>(WalkmeshFormat::kFaceOffset, m_faceCount);
    m_materials = view.Array<std::int32_t>(WalkmeshFormat::kMaterialOffset, m_faceCount);
    m_normals = view.Array<Vector>(WalkmeshFormat::kNormalOffset, m_faceCount);
    m_distances = view.Array<float>(WalkmeshFormat::kDistanceOffset, m_faceCount);
    return 1;
}

bool CQVCollisionMesh::ValidateBinaryResource(const CResDZN& resource, CExoText& reason) const
{
    const WalkmeshBinary::View view(resource.GetHeader(), resource.GetWalkmeshSize());
    return view.CheckCommonArrays(reason);
}

// ---------------------------------------------------------------------------
// Arrays and planes

void CQVCollisionMesh::AllocateVertices(std::int32_t count)
{
    // A negative count is taken as 0. Existing vertices are replaced, not kept, and the raw
    // pointer is fetched again because the vector may have moved its storage.
    m_vertexCount = count > 0 ? count : 0;
    m_ownedVertices.assign(static_cast<std::size_t>(m_vertexCount), Vector());
    m_vertices = m_ownedVertices.data();
}

void CQVCollisionMesh::AllocateFaces(std::int32_t count)
{
    m_faceCount = count > 0 ? count : 0;
    if (m_resourceBacked != 0) {
        return;
    }
    // The four arrays are indexed by the same face number, so they are sized together and their
    // pointers renewed together.
    const auto faces = static_cast<std::size_t>(m_faceCount);
    m_ownedFaces.assign(faces, CQVMeshFace{});
    m_ownedMaterials.assign(faces, 0);
    m_ownedDistances.assign(faces, 0.0f);
    m_ownedNormals.assign(faces, Vector());
    m_faces = m_ownedFaces.data();
    m_materials = m_ownedMaterials.data();
    m_distances = m_ownedDistances.data();
    m_normals = m_ownedNormals.data();
}

void CQVCollisionMesh::ComputeFacePlanes()
{
    // A binary mesh brings its planes with it, and its arrays belong to the resource, so nothing
    // is written there.
    if (m_resourceBacked != 0 || m_faces == nullptr) {
        return;
    }
    for (std::int32_t face = 0; face < m_faceCount; ++face) {
        const CQVMeshFace& f = m_faces[face];
        // The vertex indices are used unchecked; for text geometry AdoptTextGeometry has tested
        // them beforehand.
        const Vector& p0 = m_vertices[f.vertices[0]];
        m_normals[face] = TriangleNormal(p0, m_vertices[f.vertices[1]], m_vertices[f.vertices[2]]);
        // The distance is chosen so that normal · point + distance is 0 on the plane. A face at z
        // = 2 with normal (0, 0, 1) gets -2, and a point at z = 5 then yields 3.
        m_distances[face] = -DotProduct(m_normals[face], p0);
    }
}

// Checks every index before changing any member, so a refusal leaves both the mesh and the
// caller's vectors intact; with 4 vertices, index 3 passes and 4 is refused. On success the
// vertices are moved out of the caller's vector while the faces are copied. Planes are not
// computed here: normals and distances keep their initial values until ComputeFacePlanes runs.
bool CQVCollisionMesh::AdoptTextGeometry(std::vector<Vector>& vertices, const std::vector<TextFace>& faces,
                                         std::int32_t walkableFaceCount, CExoText& reason)
{
    const auto vertexCount = static_cast<std::int32_t>(vertices.size());
    for (const TextFace& face : faces) {
        for (const std::int32_t vertex : face.face.vertices) {
            if (vertex < 0 || vertex >= vertexCount) {
                reason.Format("a face names vertex %d of %d", vertex, vertexCount);
                return false;
            }
        }
    }
    m_ownedVertices = std::move(vertices);
    m_vertexCount = vertexCount;
    m_vertices = m_ownedVertices.data();
    AllocateFaces(static_cast<std::int32_t>(faces.size()));
    for (std::size_t index = 0; index < faces.size(); ++index) {
        m_faces[index] = faces[index].face;
        m_materials[index] = faces[index].material;
    }
    m_walkableFaceCount = walkableFaceCount;
    return true;
}

void CQVCollisionMesh::RefuseText(const CExoText& reason)
{
    // Only stores the reason; LoadFromResource acts on it after parsing. An empty reason would
    // count as no refusal, because the length is what is tested.
    m_textRefusal = reason;
}

// ---------------------------------------------------------------------------
// Placement and coordinates

void CQVCollisionMesh::MoveTo(const Vector& position)
{
    if (m_resourceBacked != 0) {
        return;
    }
    // Expects vertices that are still local, since the offset is added in place and the
    // orientation is not applied. With node (1, 0, 0) and position (10, 5, 0), vertex (2, 2, 0)
    // becomes (13, 7, 0). The world flag then keeps LocalToWorld from adding the offset again.
    m_objectPosition = position;
    m_worldCoordinates = 1;
    const Vector offset = m_nodePosition + position;
    for (std::int32_t vertex = 0; vertex < m_vertexCount; ++vertex) {
        m_vertices[vertex] += offset;
    }
}

Vector CQVCollisionMesh::LocalToWorld(const Vector& point) const
{
    if (m_worldCoordinates != 0) {
        return point;
    }
    // The node offset is added before the rotation, the object position after it. With node (1, 0,
    // 0), a quarter turn from x towards y and position (10, 0, 0), point (1, 0, 0) goes to (2, 0,
    // 0), (0, 2, 0) and finally (10, 2, 0).
    return m_objectPosition + RotateVector(m_orientation, point + m_nodePosition);
}

Vector CQVCollisionMesh::WorldToLocal(const Vector& point) const
{
    if (m_worldCoordinates != 0) {
        return point;
    }
    // Undoes LocalToWorld in reverse order, so a change to one must be mirrored in the other.
    return RotateVector(m_orientation.Inverse(), point - m_objectPosition) - m_nodePosition;
}

bool CQVCollisionMesh::GetBoundingBox(Vector& minimum, Vector& maximum) const
{
    if (m_vertices == nullptr || m_vertexCount <= 0) {
        return false;
    }
    // Each vertex is converted before it is compared, because a rotation can change which vertices
    // are outermost. The box lies along the world axes, and the outputs are untouched when there
    // are no vertices.
    Vector low = LocalToWorld(m_vertices[0]);
    Vector high = low;
    for (std::int32_t vertex = 1; vertex < m_vertexCount; ++vertex) {
        const Vector world = LocalToWorld(m_vertices[vertex]);
        low = MinVector(low, world);
        high = MaxVector(high, world);
    }
    minimum = low;
    maximum = high;
    return true;
}

bool CQVCollisionMesh::GetFootprintCorners(Vector& c1, Vector& c2, Vector& c3, Vector& c4) const
{
    if (m_vertices == nullptr || m_vertexCount <= 0) {
        return false;
    }
    const std::span<const Vector> vertices(m_vertices, static_cast<std::size_t>(m_vertexCount));
    // Here the box is taken in stored coordinates and its corners converted afterwards, so the
    // rectangle turns with a rotated object. The corners go round in order at the lowest z: stored
    // extents 0-2 by 0-1 give (0, 1), (0, 0), (2, 0), (2, 1).
    const Vector low = MinOfPoints(vertices);
    const Vector high = MaxOfPoints(vertices);
    c1 = LocalToWorld({low.x, high.y, low.z});
    c2 = LocalToWorld({low.x, low.y, low.z});
    c3 = LocalToWorld({high.x, low.y, low.z});
    c4 = LocalToWorld({high.x, high.y, low.z});
    return true;
}

void CQVCollisionMesh::GetWorldVertex(std::int32_t index, Vector& out) const
{
    if (m_vertices == nullptr || index < 0 || index >= m_vertexCount) {
        // A bad index leaves the output as it was, with no sign to the caller, who should set it
        // beforehand.
        return;
    }
    out = LocalToWorld(m_vertices[index]);
}

void CQVCollisionMesh::GetWorldVertexComponents(std::int32_t index, float& x, float& y, float& z) const
{
    if (m_vertices == nullptr || index < 0 || index >= m_vertexCount) {
        return;
    }
    const Vector world = LocalToWorld(m_vertices[index]);
    x = world.x;
    y = world.y;
    z = world.z;
}

// ---------------------------------------------------------------------------
// Writing

void CQVCollisionMesh::BuildBinaryImage(std::vector<std::uint8_t>& bytes) const
{
    WalkmeshBinary::Writer writer(bytes);
    // The fields and arrays written from here on are those AttachBinaryResource reads back, so the
    // two must change together.
    writer.StartHeader(m_worldCoordinates, m_usePoint1, m_usePoint2, m_nodePosition);
    writer.AppendArray(WalkmeshFormat::kVertexOffset, m_vertices, m_vertexCount);
    writer.SetU32(WalkmeshFormat::kVertexCount, static_cast<std::uint32_t>(m_vertexCount));
    writer.SetU32(WalkmeshFormat::kFaceCount, static_cast<std::uint32_t>(m_faceCount));
    writer.SetU32(WalkmeshFormat::kWalkableFaceCount, static_cast<std::uint32_t>(m_walkableFaceCount));
    writer.AppendArray(WalkmeshFormat::kFaceOffset, m_faces, m_faceCount);
    writer.AppendArray(WalkmeshFormat::kMaterialOffset, m_materials, m_faceCount);
    writer.AppendArray(WalkmeshFormat::kNormalOffset, m_normals, m_faceCount);
    writer.AppendArray(WalkmeshFormat::kDistanceOffset, m_distances, m_faceCount);
}

std::int32_t CQVCollisionMesh::WriteBinaryWalkmesh(const char* path)
{
    if (m_resourceBacked != 0) {
        return kWriteRefused;
    }
    std::vector<std::uint8_t> bytes;
    BuildBinaryImage(bytes);
    // Created exclusively: an existing file is refused, never overwritten,
    // with no gap between looking and creating.
    std::FILE* const file = Zel::fopen(path, "wb+x");
    if (file == nullptr) {
        // errno is read straight after the failed open, before another call can overwrite it.
        return errno == EEXIST ? kWriteRefused : kWriteFailed;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Closing is checked too, since buffered bytes may fail to reach the disk only then. It is a
    // separate statement so that the file is closed even after a short write.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        // The exclusive open means this file was created here, so removing it destroys no earlier
        // one. Left in place, the partial file would make the next attempt answer kWriteRefused.
        Zel::remove(path);
        return kWriteFailed;
    }
    return kWriteDone;
}

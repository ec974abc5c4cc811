/*
 * Answers walkmesh questions for one room by passing them to the surface mesh the room owns, and
 * supplies the model name and position the mesh needs. A room is loaded, then placed, and
 * JoinRooms stitches the placed rooms together; welding compares vertices of different rooms, so
 * they must be in position by then. A room without a model has nothing to load, place, weld or
 * link, and it blocks no line of sight.
 */
#include "server/world/CQVSRoom.h"

CQVSRoom::CQVSRoom() : m_walkmesh(std::make_unique<CQVRoomSurfaceMesh>()) {}

CQVSRoom::CQVSRoom(const C2DA* surfaceMaterials)
    : m_walkmesh(std::make_unique<CQVRoomSurfaceMesh>(surfaceMaterials))
{
}

CQVSRoom::~CQVSRoom() = default;

std::int32_t CQVSRoom::LoadWalkmesh(std::int32_t refuseBinary)
{
    if (HasNoModel()) {
        return 0;
    }
    m_walkmesh->SetWalkmeshResName(GetModel());
    return m_walkmesh->LoadWalkmesh(refuseBinary);
}

void CQVSRoom::PlaceWalkmesh()
{
    if (!HasNoModel()) {
        m_walkmesh->MoveTo(GetPosition());
    }
}

std::int32_t CQVSRoom::WeldPerimeterVertices(CQVSRoom& other, float squaredDistance)
{
    if (HasNoModel() || other.HasNoModel()) {
        return 0;
    }
    return m_walkmesh->WeldPerimeterVertices(*other.m_walkmesh, squaredDistance);
}

std::int32_t CQVSRoom::LinkPerimeterEdges(CQVSRoom& other, std::int32_t mine, std::int32_t theirs)
{
    if (HasNoModel() || other.HasNoModel()) {
        return 0;
    }
    return m_walkmesh->LinkPerimeterEdges(*other.m_walkmesh, mine, theirs);
}

void CQVSRoom::ComputeFacePlanes()
{
    if (!HasNoModel()) {
        m_walkmesh->ComputeFacePlanes();
    }
}

// Takes each pair once: three rooms give (0, 1), (0, 2) and (1, 2). The span must hold no null
// entries and must be in layout order, because the loop indices become the room numbers handed to
// LinkPerimeterEdges.
void CQVSRoom::JoinRooms(std::span<CQVSRoom* const> rooms)
{
    const auto count = static_cast<std::int32_t>(rooms.size());
    for (std::int32_t j = 0; j < count; ++j) {
        for (std::int32_t k = j + 1; k < count; ++k) {
            // The limit is a squared distance, so 0.01 means vertices up to 0.1 apart.
            rooms[j]->WeldPerimeterVertices(*rooms[k], kWeldSquaredDistance);
        }
    }
    // Linking waits until every pair is welded, so that it works on the final perimeter vertices.
    for (std::int32_t k = 0; k < count; ++k) {
        for (std::int32_t l = k + 1; l < count; ++l) {
            rooms[k]->LinkPerimeterEdges(*rooms[l], k, l);
        }
    }
    // Planes come last because they depend on the vertices, which welding may have changed.
    for (CQVSRoom* const room : rooms) {
        room->ComputeFacePlanes();
    }
}

std::int32_t CQVSRoom::TestLineOfSight(Vector* hitPoint, const Vector& start, const Vector& end) const
{
    if (HasNoModel()) {
        return 1;
    }
    CQVSurfaceHit query;
    // The mesh answers non-zero for a hit while this method answers 1 for a clear line, so the
    // sense is turned round here.
    if (m_walkmesh->TestLineOfSight(query, start, end) == 0) {
        return 1;
    }
    if (hitPoint != nullptr) {
        *hitPoint = query.hitPoint;
    }
    return 0;
}

std::int32_t CQVSRoom::ProbeWalkCheck(CQVSurfaceHit& query, const Vector& start, const Vector& end) const
{
    if (m_walkmesh->ProbeWalkCheck(query, start, end) == 0) {
        return 0;
    }
    // Applied on a hit alone; after a miss the query gets no offset.
    query.hitPoint += GetPosition() + m_walkmesh->GetObjectPosition();
    return 1;
}

std::int32_t CQVSRoom::ProbeAnySurface(CQVSurfaceHit& query, const Vector& start, const Vector& end) const
{
    return m_walkmesh->ProbeAnySurface(query, start, end) != 0 ? 1 : 0;
}

std::int32_t CQVSRoom::WalkSurface(const Vector& start, const Vector& end, Vector& clipStart, Vector& clipEnd,
                                   float& low, float& high, std::int32_t& edge)
{
    return m_walkmesh->WalkSurface(start, end, clipStart, clipEnd, low, high, edge);
}

std::int32_t CQVSRoom::TestCylinderMove(const Vector& start, const Vector& end, const float* zLow, const float* zHigh,
                                        const float* radius, CQVMoveContact* contact) const
{
    return m_walkmesh->TestCylinderMove(start, end, contact, *zLow, *zHigh, *radius);
}

std::int32_t CQVSRoom::GetEdgeTransition(std::int32_t edgeRecord) const
{
    return m_walkmesh->GetEdgeTransition(edgeRecord);
}

float CQVSRoom::GetHeightAt(std::int32_t useWalkCheck, float x, float y, float z) const
{
    return m_walkmesh ? m_walkmesh->GetHeightAt(useWalkCheck, x, y, z) : 0.0f;
}

float CQVSRoom::GetHeightOnFace(std::int32_t face, float x, float y) const
{
    return m_walkmesh ? m_walkmesh->GetHeightOnFace(face, x, y) : 0.0f;
}

Vector CQVSRoom::GetFaceNormal(std::int32_t face) const
{
    // With 10 faces, 9 is the last index that reaches the array; 10 and -1 both give the upright
    // normal.
    if (face < 0 || m_walkmesh->GetNormals() == nullptr || face >= m_walkmesh->GetFaceCount()) {
        return kUnitZ;
    }
    return m_walkmesh->GetNormals()[face];
}

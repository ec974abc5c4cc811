#include "server/world/CQVSDoor.h"

#include <algorithm>

#include "resources/C2DA.h"
#include "server/app/CQVSAIMaster.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVRulesTableSet.h"
#include "server/world/CQVDoorSurfaceMesh.h"
#include "server/world/CQVSArea.h"

namespace {

// A use point no position is near: the door in a state without walkmesh.
constexpr float kNoUsePoint = -9999999.0f;
constexpr float kFarUseDistance = 1000.0f;

const C2DA* DoorTable(CQVRulesTableSet::Slot slot)
{
    CQVRules* const rules = GetRules();
    CQVRulesTableSet* const tables = rules != nullptr ? rules->GetTableSet() : nullptr;
    return tables != nullptr ? tables->GetTable(slot) : nullptr;
}

float SquaredDistance(const Vector& a, const Vector& b)
{
    const Vector d = a - b;
    return DotProduct(d, d);
}

} // namespace

CQVSDoor::CQVSDoor(ObjectId id) : CQVSObject(kObjectTypeDoor, id)
{
    for (int state = 0; state < CQVDoorSurfaceMesh::kStateCount; ++state) {
        m_walkmeshes[static_cast<std::size_t>(state)] = std::make_unique<CQVDoorSurfaceMesh>(state);
    }
}

CQVSDoor::~CQVSDoor() = default;

void CQVSDoor::RunAiTick()
{
    std::uint32_t day = 0;
    std::uint32_t time = 0;
    std::uint64_t tickStart = 0;
    if (ReadTickStart(day, time, tickStart)) {
        RunActionQueue(day, time, tickStart);
    }
}

void CQVSDoor::HandleEvent(std::uint32_t kind, ObjectId, void* data, std::uint32_t, std::uint32_t)
{
    CQVSAIMaster::FreeEventData(kind, data);
}

void CQVSDoor::LoadWalkmeshes()
{
    CExoText model;
    if (appearance != 0) {
        if (const C2DA* const types = DoorTable(CQVRulesTableSet::DoorTypes)) {
            types->GetString(appearance, CExoText("Model"), model);
        }
        preciseUse = 0;
    } else if (const C2DA* const generic = DoorTable(CQVRulesTableSet::GenericDoors)) {
        generic->GetString(genericType, CExoText("ModelName"), model);
        std::int32_t precise = 0;
        preciseUse = generic->GetInt(genericType, CExoText("PreciseUse"), precise) && precise != 0 ? 1 : 0;
    }
    for (std::size_t state = 0; state < m_walkmeshes.size(); ++state) {
        m_walkmeshes[state] = std::make_unique<CQVDoorSurfaceMesh>(static_cast<int>(state));
        m_walkmeshes[state]->SetWalkmeshResName(CResName(model.GetChars()));
        m_walkmeshes[state]->LoadWalkmesh(0);
        m_walkmeshes[state]->ComputeFacePlanes();
    }
}

void CQVSDoor::AddToArea(CQVSArea* area, const Vector& position, std::int32_t notify)
{
    RemoveFromArea();
    if (area == nullptr) {
        return;
    }
    AssignArea(area);
    SetPosition(position, 0);
    area->AttachObject(GetId(), notify);
    area->GetRegionObjects().push_back(GetId());
    if (ComputeBoundingBox()) {
        area->AddBlockingBox(GetId(), m_boxMinimum, m_boxMaximum);
    }
}

void CQVSDoor::RemoveFromArea()
{
    CQVSArea* const area = LookUpArea();
    if (area != nullptr) {
        area->DetachObject(GetId());
        std::vector<ObjectId>& trapped = area->GetTrappedObjects();
        if (std::count(trapped.begin(), trapped.end(), GetId()) == 1) {
            trapped.erase(std::find(trapped.begin(), trapped.end(), GetId()));
        }
        std::vector<ObjectId>& regions = area->GetRegionObjects();
        if (const auto found = std::find(regions.begin(), regions.end(), GetId()); found != regions.end()) {
            regions.erase(found);
        }
        area->RemoveBlockingBox(GetId());
    }
    AssignArea(nullptr);
    SetPosition(Vector{0.0f, 0.0f, 0.0f}, 0);
}

void CQVSDoor::SetOrientationQuaternion(const Quaternion& orientation)
{
    m_orientationQuaternion = orientation;
    Vector facing = RotateVector(orientation, kUnitY);
    facing.z = 0.0f;
    SetOrientation(DotProduct(facing, facing) > 0.0001f ? facing.Normalized() : kUnitY);
}

void CQVSDoor::PlaceWalkmesh(CQVDoorSurfaceMesh& walkmesh) const
{
    walkmesh.SetObjectPosition(GetPosition());
    walkmesh.SetOrientation(m_orientationQuaternion);
}

bool CQVSDoor::ComputeBoundingBox()
{
    bool complete = true;
    for (std::size_t state = 0; state < m_walkmeshes.size(); ++state) {
        PlaceWalkmesh(*m_walkmeshes[state]);
        Vector minimum;
        Vector maximum;
        if (!m_walkmeshes[state]->GetBoundingBox(minimum, maximum)) {
            complete = false;
            continue;
        }
        m_boxMinimum = state == 0 ? minimum : MinVector(m_boxMinimum, minimum);
        m_boxMaximum = state == 0 ? maximum : MaxVector(m_boxMaximum, maximum);
    }
    m_hasBox = complete;
    return complete;
}

CQVDoorSurfaceMesh* CQVSDoor::GetWalkmesh(std::uint8_t state) const
{
    return state < m_walkmeshes.size() ? m_walkmeshes[state].get() : nullptr;
}

void CQVSDoor::SetOpenState(std::uint8_t state, std::int32_t pendingOnly)
{
    m_pendingOpenState = state;
    if (pendingOnly == 0) {
        m_openState = state;
    }
}

void CQVSDoor::CommitOpenState()
{
    const std::uint8_t previous = m_openState;
    m_openState = m_pendingOpenState;
    CQVSArea* const area = LookUpArea();
    if (m_openState == previous || m_openState == kStateDestroyed || area == nullptr || !m_hasBox) {
        return;
    }
    area->MoveCreaturesOutOfBox(GetPosition(), m_boxMinimum, m_boxMaximum, GetId(),
                                m_openState == kStateClosed ? 1 : 0);
}

std::int32_t CQVSDoor::TestCylinderMove(const Vector& start, const Vector& end, CQVMoveContact* contact,
                                        float zLow, float zHigh, float radius) const
{
    CQVDoorSurfaceMesh* const walkmesh = GetWalkmesh(m_openState);
    if (walkmesh == nullptr) {
        return 0;
    }
    PlaceWalkmesh(*walkmesh);
    return walkmesh->TestCylinderMove(start, end, contact, zLow, zHigh, radius);
}

Vector CQVSDoor::GetNearestUsePoint(const Vector& position, std::int32_t useClosed) const
{
    const std::uint8_t state = useClosed != 0 ? kStateClosed : m_openState;
    CQVDoorSurfaceMesh* const walkmesh = GetWalkmesh(state);
    Vector first{kNoUsePoint, kNoUsePoint, kNoUsePoint};
    Vector second = first;
    if (walkmesh != nullptr) {
        PlaceWalkmesh(*walkmesh);
        first = walkmesh->LocalToWorld(walkmesh->GetUsePoint1());
        second = walkmesh->LocalToWorld(walkmesh->GetUsePoint2());
    }
    CQVSArea* const area = LookUpArea();
    const auto walkable = [area](const Vector& point) {
        return area != nullptr && area->IsWalkableAt(point.x, point.y, point.z) != 0;
    };
    Vector best;
    float distance = kFarUseDistance;
    if (area != nullptr && SquaredDistance(position, first) < SquaredDistance(position, second) &&
        walkable(first)) {
        best = first;
        distance = SquaredDistance(position, first);
    } else if (walkable(second)) {
        best = second;
        distance = SquaredDistance(position, second);
    }
    if (state == kStateClosed) {
        return best;
    }
    CQVDoorSurfaceMesh& closed = *m_walkmeshes[kStateClosed];
    PlaceWalkmesh(closed);
    const Vector closedFirst = closed.LocalToWorld(closed.GetUsePoint1());
    const Vector closedSecond = closed.LocalToWorld(closed.GetUsePoint2());
    if (area != nullptr && SquaredDistance(position, closedFirst) < distance && walkable(closedFirst)) {
        return closedFirst;
    }
    if (SquaredDistance(position, closedSecond) < distance) {
        return walkable(closedSecond) ? closedSecond : best;
    }
    return best;
}

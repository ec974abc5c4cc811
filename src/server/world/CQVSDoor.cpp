/*
 * Keeps a door's place in its area, its open state and the geometry that walking and use queries
 * need. AddToArea places the walkmeshes, derives one box and a footprint from them and registers
 * the door with the area; RemoveFromArea takes those registrations back. MoveToState puts a change
 * in the pending state and the animation, and CommitOpenState makes it current; walk tests follow
 * the current state, use points the animation. Walkmeshes are placed at the door again before they
 * are queried. Orientation and walkmeshes must be settled before AddToArea, since nothing else
 * computes the box.
 */
#include "server/world/CQVSDoor.h"

#include <algorithm>

#include "exobase/GeometricQueries.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSModule.h"
#include "server/app/CServerExoApp.h"
#include "server/world/CQVDoorSurfaceMesh.h"
#include "server/world/CQVSArea.h"

namespace {

// A use point no position is near: the door in a state without walkmesh.
constexpr float kNoUsePoint = -9999999.0f;
// Compared with squared distances, so it stands for about 31.6 units: an open door with no
// walkable use point of its own accepts a closed-state point only when it is nearer than that.
constexpr float kFarUseDistance = 1000.0f;

} // namespace

CQVSDoor::CQVSDoor(ObjectId id) : CQVSObject(kObjectTypeDoor, id)
{
    for (int state = 0; state < CQVDoorSurfaceMesh::kStateCount; ++state) {
        m_walkmeshes[static_cast<std::size_t>(state)] = std::make_unique<CQVDoorSurfaceMesh>(state);
    }
    for (CExoText& script : scripts) {
        script = "default";
    }
    trap.trapScript = "default";
    trap.disarmScript = "default";
    ChangeAnimation(kAnimationClosed);
    if (CServerExoApp* const server = GetServerExoApp()) {
        server->GetAIMaster()->EnrollObject(this, 0);
    }
}

CQVSDoor::~CQVSDoor()
{
    // The area, the AI master and the tag table were each told of the door, so it withdraws from
    // all three before its memory goes; an entry left behind would name a door that no longer
    // exists.
    if (GetAreaId() != kInvalidObjectId) {
        RemoveFromArea();
    }
    if (CServerExoApp* const server = GetServerExoApp()) {
        server->GetAIMaster()->WithdrawObject(this);
    }
    UnregisterTag();
}

std::int32_t CQVSDoor::IsDead() const
{
    return plot != 0 ? 0 : CQVSObject::IsDead();
}

void CQVSDoor::TakeDamage(std::int32_t amount)
{
    if (plot == 0) {
        CQVSObject::TakeDamage(amount);
    }
}

void CQVSDoor::RegisterTag()
{
    // Drops the entry under the old tag first, so a door whose tag changed is not filed under two.
    UnregisterTag();
    CServerExoApp* const server = GetServerExoApp();
    CQVSModule* const module = server != nullptr ? server->GetModule() : nullptr;
    if (module == nullptr) {
        return;
    }
    module->AddTaggedObject(tag, GetId());
    // A copy is kept because ReadFields can change tag later; UnregisterTag must remove the entry
    // under the name it was filed by.
    m_registeredTag = tag;
    m_tagRegistered = true;
}

void CQVSDoor::UnregisterTag()
{
    if (!m_tagRegistered) {
        return;
    }
    m_tagRegistered = false;
    CServerExoApp* const server = GetServerExoApp();
    if (CQVSModule* const module = server != nullptr ? server->GetModule() : nullptr) {
        module->RemoveTaggedObject(m_registeredTag, GetId());
    }
}

void CQVSDoor::AddToArea(CQVSArea* area, const Vector& position, std::int32_t notify)
{
    // Clears the old area's entries first, so a second call moves the door instead of listing it
    // twice. This also resets the position, which is set again below.
    RemoveFromArea();
    if (area == nullptr) {
        return;
    }
    AssignArea(area);
    SetPosition(position, 0);
    area->AttachObject(GetId(), notify);
    area->GetRegionObjects().push_back(GetId());
    m_footprintCount = 0;
    // Without a full box the door still belongs to the area but gets no blocking box and no
    // footprint, which leaves the corner count at 0.
    if (!ComputeBoundingBox()) {
        return;
    }
    area->AddBlockingBox(GetId(), m_boxMinimum, m_boxMaximum);
    CQVDoorSurfaceMesh& closed = *m_walkmeshes[kStateClosed];
    PlaceWalkmesh(closed);
    if (closed.GetFootprintCorners(m_footprintCorners[0], m_footprintCorners[1], m_footprintCorners[2],
                                   m_footprintCorners[3])) {
        m_footprintCount = static_cast<std::int32_t>(m_footprintCorners.size());
    }
}

void CQVSDoor::RemoveFromArea()
{
    CQVSArea* const area = LookUpArea();
    if (area != nullptr) {
        area->DetachObject(GetId());
        area->RemoveTrappedObject(GetId());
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
    // The facing is kept level. When the turned +y points almost straight up or down, what remains
    // has a squared length of 0.0001 or less, too short to give a dependable direction, and the
    // door faces +y instead.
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
        // State 0 overwrites what an earlier placement left and the later states widen it: minimum
        // x values of 2, 1 and 3 give 1. The box therefore covers the door in all three positions.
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

std::int32_t CQVSDoor::AnimationOfState(std::uint8_t state)
{
    constexpr std::array<std::int32_t, 4> kAnimations = {kAnimationClosed, kAnimationOpen1, kAnimationOpen2,
                                                         kAnimationDestroyed};
    return state < kAnimations.size() ? kAnimations[state] : -1;
}

void CQVSDoor::SetOpenState(std::uint8_t state, std::int32_t pendingOnly)
{
    if (visibleModel == 0) {
        state = kStateDestroyed;
    }
    m_pendingOpenState = state;
    if (pendingOnly == 0) {
        m_openState = state;
    }
    if (state <= kStateDestroyed) {
        ChangeAnimation(AnimationOfState(state));
    }
}

void CQVSDoor::MoveToState(std::uint8_t state)
{
    m_pendingOpenState = visibleModel != 0 ? state : kStateDestroyed;
    ChangeAnimation(AnimationOfState(m_pendingOpenState));
    // The client's copy commits the state when its swing ends. A door no
    // client shows has nothing to wait for: it is in its new state at once,
    // so that its walkmesh and its saved state follow.
    if (GetClientObject() == nullptr) {
        CommitOpenState();
    }
}

void CQVSDoor::CommitOpenState()
{
    const std::uint8_t previous = m_openState;
    m_openState = m_pendingOpenState;
    CQVSArea* const area = LookUpArea();
    // Creatures are moved only on a real change: a door that already had the state, is destroyed,
    // has no area or has no box leaves them where they are.
    if (m_openState == previous || m_openState == kStateDestroyed || area == nullptr || !m_hasBox) {
        return;
    }
    // The box spans all three door positions, so creatures are cleared from the whole swing and
    // not just from the new position.
    area->MoveCreaturesOutOfBox(GetPosition(), m_boxMinimum, m_boxMaximum, GetId(),
                                m_openState == kStateClosed ? 1 : 0);
}

std::int32_t CQVSDoor::IsAreaTransition() const
{
    return linkedToFlags == kLinkedToDoor || linkedToFlags == kLinkedToWaypoint ? 1 : 0;
}

CQVSObject* CQVSDoor::ResolveTransitionTarget()
{
    if (IsAreaTransition() == 0) {
        return nullptr;
    }
    CServerExoApp* const server = GetServerExoApp();
    if (server == nullptr) {
        return nullptr;
    }
    // The cached id is used only when it still names a door; a waypoint is looked up by tag on
    // every call. ReadFields stores tags in lower case, which is why linkedTo is lowered for the
    // search.
    if (CQVSDoor* const door = server->FindDoor(transitionTargetId)) {
        return door;
    }
    CQVSModule* const module = server->GetModule();
    transitionTargetId = module != nullptr ? module->GetObjectByTag(linkedTo.ToLower(), 0) : kInvalidObjectId;
    return server->FindServerObject(transitionTargetId);
}

CQVSDoor* CQVSDoor::LinkedDoor()
{
    CQVSObject* const target = ResolveTransitionTarget();
    return target != nullptr ? target->AsServerDoor() : nullptr;
}

std::int32_t CQVSDoor::ContainsPoint(float x, float y) const
{
    return OutlineContainsPoint(m_footprintCorners.data(), static_cast<std::size_t>(m_footprintCount),
                                Vector{x, y, 0.0f})
               ? 1
               : 0;
}

std::int32_t CQVSDoor::TestCylinderMove(const Vector& start, const Vector& end, CQVMoveContact* contact,
                                        float zLow, float zHigh, float radius) const
{
    // Uses the current state and not the pending one, so a door that is still swinging is tested
    // as it stood before the swing.
    CQVDoorSurfaceMesh* const walkmesh = GetWalkmesh(m_openState);
    if (walkmesh == nullptr) {
        return 0;
    }
    PlaceWalkmesh(*walkmesh);
    return walkmesh->TestCylinderMove(start, end, contact, zLow, zHigh, radius);
}

Vector CQVSDoor::GetNearestUsePoint(const Vector& position, std::int32_t useClosed) const
{
    // The use points follow the animation, which shows a door's new state
    // while it still swings there.
    const std::int32_t animation = useClosed != 0 ? kAnimationClosed : GetAnimation();
    CQVDoorSurfaceMesh* walkmesh = nullptr;
    if (animation == kAnimationClosed) {
        walkmesh = m_walkmeshes[kStateClosed].get();
    } else if (animation == kAnimationOpen1) {
        walkmesh = m_walkmeshes[kStateOpen1].get();
    } else if (animation == kAnimationOpen2) {
        walkmesh = m_walkmeshes[kStateOpen2].get();
    }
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
    if (area != nullptr && DistanceSquared(position, first) < DistanceSquared(position, second) &&
        walkable(first)) {
        best = first;
        distance = DistanceSquared(position, first);
    } else if (walkable(second)) {
        best = second;
        distance = DistanceSquared(position, second);
    }
    if (animation == kAnimationClosed) {
        return best;
    }
    CQVDoorSurfaceMesh& closed = *m_walkmeshes[kStateClosed];
    PlaceWalkmesh(closed);
    const Vector closedFirst = closed.LocalToWorld(closed.GetUsePoint1());
    const Vector closedSecond = closed.LocalToWorld(closed.GetUsePoint2());
    // distance holds the squared distance of the point chosen so far: with 9 for the open state's
    // point, a closed point 2 units away gives 4 and replaces it if walkable.
    if (area != nullptr && DistanceSquared(position, closedFirst) < distance && walkable(closedFirst)) {
        return closedFirst;
    }
    if (DistanceSquared(position, closedSecond) < distance) {
        return walkable(closedSecond) ? closedSecond : best;
    }
    return best;
}

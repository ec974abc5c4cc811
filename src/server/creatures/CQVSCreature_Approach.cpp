// The creature actions that bring a creature to a place or away from it,
// turn it, put it somewhere at once, walk it about at random and keep party
// members in formation. Most do not walk by themselves: when the creature is
// not yet where it should be they put a move in front of a copy of
// themselves (and a short wait in front of the move), so that the move runs
// first and the action looks again afterwards. Every entry they queue in
// their own place carries the running entry's group, so that cancelling the
// group takes the whole chain.

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/WinRuntime.h"
#include "resources/C2DA.h"
#include "server/app/CQVSModule.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/ActionParameterChecks.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVRulesTableSet.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSAreaOfEffectObject.h"
#include "server/world/CQVSDoor.h"
#include "server/world/CQVSPathSearch.h"

namespace {

using P = CQVSActionParameter;

// Compared with a squared length, so it stands for a distance of about 0.003. A shorter direction
// can't be normalized to anything meaningful, and the creature then keeps its facing.
constexpr float kFacingMinimumSquared = 1e-5f;
// Lets a creature that stopped right at the edge of its range count as arrived in spite of
// rounding. Without it, such a creature could queue the same move over and over.
constexpr float kRangeSlack = 0.01f;
constexpr float kJumpSearchLimit = 20.0f;
constexpr float kFollowLegWait = 0.75f;
// A route's next leg starts this far short of the transition's use point.
constexpr float kRouteLegOffset = 5.0f;
constexpr float kRandomWalkIdleWait = 15.0f;
constexpr float kRandomWalkWait = 3.0f;
constexpr int kRandomWalkSpread = 15;
// Moves the draw of 0 to 14 to -7 to 7, so that goals lie evenly round the centre. It must stay
// half of kRandomWalkSpread, rounded down.
constexpr int kRandomWalkHalfSpread = 7;
constexpr int kRandomWalkTries = 21;
constexpr float kRandomWalkShrink = 0.75f;
constexpr float kRandomWalkShortest = 1.0f;
constexpr float kFollowWait = 0.25f;
constexpr float kFollowWaitControlled = 0.025f;
// A squared distance: it stands for 0.1.
constexpr float kSettledSquared = 0.01f;

// Reads three parameters in a row, starting at index first, as x, y and z. Callers check the
// parameter types before this, as the results of the reads are not tested here.
Vector ReadPoint(const CQVSQueuedAction& entry, std::uint32_t first)
{
    Vector point;
    entry.GetFloat(first, point.x);
    entry.GetFloat(first + 1, point.y);
    entry.GetFloat(first + 2, point.z);
    return point;
}

// Fills the fields that all moves share. Callers that need keepApproachPoint or keepExactGoal set
// them on the returned request afterwards.
CQVSCreature::MoveRequest Move(const Vector& point, ObjectId area, ObjectId goalObject, std::int32_t run,
                               float range = 0.0f)
{
    CQVSCreature::MoveRequest request;
    request.point = point;
    request.areaId = area;
    request.goalObject = goalObject;
    request.run = run;
    request.range = range;
    return request;
}

} // namespace

// ---- Facing -------------------------------------------------------------

std::int32_t CQVSCreature::RunFaceObjectAction(CQVSQueuedAction& entry)
{
    if (!ActionEntry::Match(entry, 1, {P::kObject}) || !CanTakeActions()) {
        return kActionFailed;
    }
    const CQVSObject* const target = FindServerObject(ActionEntry::ObjectAt(entry, 0));
    // Objects of the area type and the types numbered below it are refused, and so is a target in
    // another area, because positions in two areas can't be compared.
    if (target == nullptr || target->GetObjectType() <= kObjectTypeArea || target->GetAreaId() != GetAreaId()) {
        return kActionFailed;
    }
    Vector direction = target->GetPosition() - GetPosition();
    // The turn stays level: a target straight overhead gives a zero direction, the test below
    // fails, and the action ends as done with the facing unchanged.
    direction.z = 0.0f;
    if (DotProduct(direction, direction) >= kFacingMinimumSquared) {
        SetOrientation(direction.Normalized());
    }
    return kActionDone;
}

std::int32_t CQVSCreature::RunFacePointAction(CQVSQueuedAction& entry)
{
    if (!ActionEntry::Match(entry, 2, {P::kFloat, P::kFloat, P::kFloat}) || !CanTakeActions()) {
        return kActionFailed;
    }
    // The height in parameter 2 is not used, and the direction is level from the start.
    Vector direction{ActionEntry::FloatAt(entry, 0) - GetPosition().x, ActionEntry::FloatAt(entry, 1) - GetPosition().y, 0.0f};
    if (DotProduct(direction, direction) >= kFacingMinimumSquared) {
        SetOrientation(direction.Normalized());
    }
    return kActionDone;
}

// ---- Walking toward -------------------------------------------------------

std::int32_t CQVSCreature::RunMoveToObjectAction(CQVSQueuedAction& entry)
{
    // The walk is a loop through the queue. Each run measures again; out of range, it queues a
    // copy of itself, then the move in front of it, then the pause in front of both. They run as
    // pause, move, copy, and the copy ends the chain once the target is in range.
    if (!ActionEntry::Match(entry, 2, {P::kObject, P::kInt}) || !CanTakeActions()) {
        return kActionFailed;
    }
    const ObjectId targetId = ActionEntry::ObjectAt(entry, 0);
    CQVSObject* const target = FindServerObject(targetId);
    if (target == nullptr) {
        return kActionFailed;
    }
    Vector point;
    float range = 0.0f;
    // The result is not tested here, unlike in the ranged form below, because a creature without
    // an area gets its point replaced in the next step.
    GetApproachPoint(targetId, point, range, 0);
    ObjectId targetArea = target->GetAreaId();
    if (targetArea == kInvalidObjectId) {
        // A creature between areas lends the module's area and the place it
        // is bound for.
        const CQVSCreature* const creature = target->AsServerCreature();
        CServerExoApp* const server = GetServerExoApp();
        const CQVSModule* const module = server != nullptr ? server->GetModule() : nullptr;
        const CQVSArea* const area = module != nullptr ? module->GetCurrentArea() : nullptr;
        // A target without an area can be followed when it is a creature and the module has a
        // current area. Anything else has no place to walk to.
        if (creature == nullptr || area == nullptr) {
            return kActionFailed;
        }
        targetArea = area->GetId();
        point = creature->pendingAreaPosition;
    }
    // A target in another area counts as not reached before any distance is measured, so the move
    // is queued with the target's area as its goal.
    if (targetArea != GetAreaId() || IsWithinRange(targetId, 0, 0.0f) == 0) {
        QueueActionAtFront(kActionMoveToObject, entry.groupId, ActionEntry::Copy(entry));
        QueueMoveToPointAtFront(entry.groupId, Move(point, targetArea, targetId, ActionEntry::IntAt(entry, 1), range));
        QueueShortPause(entry.groupId);
    }
    // Done on every successful run, both when the walk starts and when it ends, so that the
    // creature does not keep watching an older target.
    SetAttentionTarget(kInvalidObjectId, 0);
    return kActionDone;
}

std::int32_t CQVSCreature::RunMoveToObjectInRangeAction(CQVSQueuedAction& entry)
{
    if (!ActionEntry::Match(entry, 7, {P::kObject, P::kInt, P::kFloat, P::kFloat, P::kInt, P::kInt, P::kInt}) ||
        !CanTakeActions()) {
        return kActionFailed;
    }
    const ObjectId targetId = ActionEntry::ObjectAt(entry, 0);
    CQVSObject* const target = FindServerObject(targetId);
    if (target == nullptr) {
        return kActionFailed;
    }
    Vector point;
    float approachRange = 0.0f;
    if (GetApproachPoint(targetId, point, approachRange, 0) == 0) {
        // Not in an area: the target has no position to go to.
        return kActionFailed;
    }
    // The approach range already covers part of the wanted distance, so just the rest is passed on
    // as extra. With 5.0 wanted and an approach range of 1.5, extra is 3.5; with 1.0 wanted it
    // would be negative and becomes 0.
    const float extra = std::max(0.0f, ActionEntry::FloatAt(entry, 3) - approachRange);
    const ObjectId targetArea = target->GetAreaId();
    if (targetArea == GetAreaId() && IsWithinRange(targetId, ActionEntry::IntAt(entry, 5), extra) != 0) {
        return kActionDone;
    }
    QueueActionAtFront(kActionMoveToObjectInRange, entry.groupId, ActionEntry::Copy(entry));
    // The move stops at the range in parameter 2, while arrival is judged above by parameter 3. If
    // the move's range were the larger, the creature could stop before the check is met and set
    // out again.
    MoveRequest move = Move(point, targetArea, targetId, ActionEntry::IntAt(entry, 1), ActionEntry::FloatAt(entry, 2));
    move.keepApproachPoint = 1;
    move.keepExactGoal = ActionEntry::IntAt(entry, 6);
    QueueMoveToPointAtFront(entry.groupId, move);
    QueueShortPause(entry.groupId);
    return kActionDone;
}

std::int32_t CQVSCreature::RunMoveToLocationAction(CQVSQueuedAction& entry)
{
    if (!ActionEntry::Match(entry, 6, {P::kFloat, P::kFloat, P::kFloat, P::kObject, P::kObject, P::kInt}) ||
        !CanTakeActions()) {
        return kActionFailed;
    }
    const ObjectId areaId = ActionEntry::ObjectAt(entry, 3);
    // A creature that can't walk fails at once. The ranged form below does not ask for that
    // ability.
    if ((movementAbility & kAbilityWalk) == 0 || FindServerArea(areaId) == nullptr) {
        return kActionFailed;
    }
    const Vector point = ReadPoint(entry, 0);
    // A creature in no area also passes, and its position is then compared as if it stood in the
    // wanted area.
    const bool inArea = GetAreaId() == areaId || GetAreaId() == kInvalidObjectId;
    // Arrival is judged in three dimensions and relative to the creature's size: a personal space
    // of 0.3 accepts anything nearer than 0.6. A different height at the same spot can therefore
    // count as not arrived.
    if (inArea && Distance(GetPosition(), point) < 2.0f * GetPathSearch().personalSpace) {
        return kActionDone;
    }
    QueueActionAtFront(kActionMoveToLocation, entry.groupId, ActionEntry::Copy(entry));
    QueueMoveToPointAtFront(entry.groupId, Move(point, areaId, ActionEntry::ObjectAt(entry, 4), ActionEntry::IntAt(entry, 5)));
    QueueShortPause(entry.groupId);
    return kActionDone;
}

std::int32_t CQVSCreature::RunMoveToLocationInRangeAction(CQVSQueuedAction& entry)
{
    if (!ActionEntry::Match(entry, 8,
                            {P::kFloat, P::kFloat, P::kFloat, P::kObject, P::kObject, P::kInt, P::kFloat, P::kInt}) ||
        !CanTakeActions()) {
        return kActionFailed;
    }
    const ObjectId areaId = ActionEntry::ObjectAt(entry, 3);
    if (FindServerArea(areaId) == nullptr) {
        return kActionFailed;
    }
    const Vector point = ReadPoint(entry, 0);
    const float range = ActionEntry::FloatAt(entry, 6);
    const bool inArea = GetAreaId() == areaId || GetAreaId() == kInvalidObjectId;
    // Heights are left out here: with a range of 3, a creature 3.01 away on the ground plane has
    // arrived, however far above or below the point it stands.
    if (inArea && DistanceXY(GetPosition(), point) <= range + kRangeSlack) {
        return kActionDone;
    }
    // The copy keeps the same parameters, so the next run tests the same point and range from the
    // new position.
    QueueActionAtFront(kActionMoveToLocationInRange, entry.groupId, ActionEntry::Copy(entry));
    MoveRequest move = Move(point, areaId, ActionEntry::ObjectAt(entry, 4), ActionEntry::IntAt(entry, 5), range);
    move.keepExactGoal = ActionEntry::IntAt(entry, 7);
    QueueMoveToPointAtFront(entry.groupId, move);
    QueueShortPause(entry.groupId);
    return kActionDone;
}

std::int32_t CQVSCreature::RunMoveNearLocationAction(CQVSQueuedAction& entry)
{
    using ActionEntry::kAnyType;
    if (!ActionEntry::Match(entry, 7,
                            {P::kFloat, P::kFloat, P::kFloat, P::kObject, kAnyType, kAnyType, P::kFloat}) ||
        !CanTakeActions()) {
        return kActionFailed;
    }
    // The area is the one thing looked up. No distance is measured and nothing is queued.
    if (FindServerArea(ActionEntry::ObjectAt(entry, 3)) == nullptr) {
        return kActionFailed;
    }
    // Near enough or not, the action ends: away from the point, a member of
    // the client's party formation would be told to catch up, and the
    // server keeps no formation of its own.
    return kActionDone;
}

// ---- Walking away ---------------------------------------------------------

std::int32_t CQVSCreature::RunMoveAwayFromObjectAction(CQVSQueuedAction& entry)
{
    if (!ActionEntry::Match(entry, 4, {P::kObject, P::kInt, P::kFloat, P::kInt}) || !CanTakeActions()) {
        return kActionFailed;
    }
    const ObjectId objectId = ActionEntry::ObjectAt(entry, 0);
    const CQVSObject* const object = FindServerObject(objectId);
    if (object == nullptr) {
        return kActionFailed;
    }
    // Another chain leaving the same object goes, whole.
    for (;;) {
        // The group id is copied out before the cancel, and the search starts again from the front
        // after each one, because cancelling removes entries from the queue being walked.
        std::uint16_t group = 0;
        bool found = false;
        for (const CQVSQueuedAction& queued : GetActionQueue()) {
            ObjectId other = kInvalidObjectId;
            if (queued.type == kActionMoveAwayFromObject && queued.GetObjectId(0, other) && other == objectId) {
                group = queued.groupId;
                found = true;
                break;
            }
        }
        // A result of 0 means that the group was not cancelled. Going on would find the same entry
        // again without end.
        if (!found || CancelActionGroup(group) == 0) {
            break;
        }
    }
    const float distance = ActionEntry::FloatAt(entry, 2);
    const std::int32_t attemptsLeft = ActionEntry::IntAt(entry, 3);
    CQVSArea* const area = LookUpArea();
    // All conditions must hold for another leg: both in one area, still within the distance, and
    // attempts left. Otherwise the action ends as done, not as failed, even when the creature did
    // not get away.
    if (area != nullptr && object->GetAreaId() == GetAreaId() &&
        Distance(GetPosition(), object->GetPosition()) <= distance && attemptsLeft > 0) {
        const Vector away = area->FindPointAwayFrom(GetPosition(), object->GetPosition(), &GetPathSearch(), distance);
        std::vector<CQVSActionParameter> copy = ActionEntry::Copy(entry);
        // The counter limits the chain. Starting with 2, the first run queues a copy with 1, the
        // next a copy with 0, and that one queues nothing more, even if the creature is still too
        // near.
        copy[3] = P::Int(attemptsLeft - 1);
        QueueActionAtFront(kActionMoveAwayFromObject, entry.groupId, std::move(copy));
        QueueMoveToPointAtFront(entry.groupId, Move(away, area->GetId(), kInvalidObjectId, ActionEntry::IntAt(entry, 1)));
        QueueShortPause(entry.groupId);
    }
    return kActionDone;
}

std::int32_t CQVSCreature::RunMoveAwayFromPointAction(CQVSQueuedAction& entry)
{
    if (!ActionEntry::Match(entry, 6, {P::kFloat, P::kFloat, P::kFloat, P::kInt, P::kFloat, P::kInt}) ||
        !CanTakeActions()) {
        return kActionFailed;
    }
    const Vector point = ReadPoint(entry, 0);
    const float distance = ActionEntry::FloatAt(entry, 4);
    CQVSArea* const area = LookUpArea();
    // Unlike the form for objects, this one keeps no count of attempts and cancels no other chain.
    // An unchanged copy looks again after every move until the creature is farther away than the
    // distance.
    if (area != nullptr && Distance(GetPosition(), point) <= distance) {
        const Vector away = area->FindPointAwayFrom(GetPosition(), point, &GetPathSearch(), distance);
        QueueActionAtFront(kActionMoveAwayFromPoint, entry.groupId, ActionEntry::Copy(entry));
        QueueMoveToPointAtFront(entry.groupId, Move(away, area->GetId(), kInvalidObjectId, ActionEntry::IntAt(entry, 3)));
        QueueShortPause(entry.groupId);
    }
    return kActionDone;
}

// ---- A route across areas ----------------------------------------------

std::int32_t CQVSCreature::RunFollowStoredPathAction(CQVSQueuedAction& entry)
{
    // Runs after a jump, queued by FinishJump, and takes the creature on to the next transition of
    // a route stored in its path search. It has no parameters; all its state lives in that search
    // object.
    if (!ActionEntry::Match(entry, 0, {}) || !CanTakeActions()) {
        return kActionFailed;
    }
    CQVSArea* const area = LookUpArea();
    if (area == nullptr) {
        // The creature is still between areas. The action waits at its place, so the route is not
        // shortened before the arrival.
        return kActionInProgress;
    }
    CQVSPathSearch& walker = GetPathSearch();
    // With one leg left there is no further transition to head for. Everything is reset together,
    // so that the count and the two lists do not disagree when the next route is stored.
    if (walker.routeLegCount < 2 || walker.routeAreaIds.empty() || walker.routeTransitionIds.empty()) {
        walker.routeLegCount = 0;
        walker.routeLegStarted = 0;
        walker.routeAreaIds.clear();
        walker.routeTransitionIds.clear();
    } else {
        // The first entry belongs to the leg just finished. With transitions A, B, C and a count
        // of 3, the lists now start at B, the count is 2, and the next move leads to B.
        walker.routeAreaIds.erase(walker.routeAreaIds.begin());
        walker.routeTransitionIds.erase(walker.routeTransitionIds.begin());
        --walker.routeLegCount;
        // The next leg heads for the use point of the next transition.
        CQVSObject* const transition =
            walker.routeTransitionIds.empty() ? nullptr : FindServerObject(walker.routeTransitionIds.front());
        if (transition != nullptr) {
            const CQVSDoor* const door = transition->AsServerDoor();
            // A door is approached at the use point nearest to the creature; any other transition
            // object by its own position.
            walker.goal = door != nullptr ? door->GetNearestUsePoint(GetPosition(), 1) : transition->GetPosition();
            walker.goalAreaId = transition->GetAreaId();
            QueueMoveToPointAtFront(entry.groupId, Move(walker.goal, walker.goalAreaId, kInvalidObjectId, 0));
            QueueShortPause(entry.groupId);
            walker.goal.x -= kRouteLegOffset;
            walker.routeLegStarted = 1;
        }
    }
    // Queued last and thus run first: the wait comes before the pause and the move of the next
    // leg. It is also queued when the route has ended or the transition can't be found.
    QueueActionAtFront(kActionWait, entry.groupId, ActionParameters(P::Float(kFollowLegWait)));
    return kActionDone;
}

// ---- Jumps ---------------------------------------------------------------

namespace {

// Where a jump lands and which way the creature then faces.
struct JumpTarget {
    Vector point;
    // Must name an existing area before FinishJump is called with it, or the jump fails.
    ObjectId areaId = kInvalidObjectId;
    // Flattened by FinishJump; a direction with almost no level part leaves the creature's facing
    // alone.
    Vector facing;
    std::int32_t nearest = 1;
    // How far from the wanted point a standing spot is searched.
    float limit = kJumpSearchLimit;
};

} // namespace

// The common end of both jumps: a standing spot near the destination, the
// move there (into another area when it lies elsewhere), the facing and the
// stored-path follow-up.
static std::int32_t FinishJump(CQVSCreature& creature, const JumpTarget& target, std::uint16_t group)
{
    CQVSArea* const area = FindServerArea(target.areaId);
    if (area == nullptr) {
        return kActionFailed;
    }
    CQVSPathSearch& walker = creature.GetPathSearch();
    // The walker is cleared and made the area's current one before the search for a spot, since
    // that search works with its data.
    walker.ClearSearch();
    area->SetCurrentWalker(&walker);
    Vector spot;
    // The search comes before any change to the creature. When no spot is found, it keeps its
    // position, its movement state and its queue, and the walker's path is cleared as it is on
    // success.
    if (area->FindStandingSpotNear(target.point, &walker, target.nearest, spot, target.limit) == 0) {
        walker.ClearPath();
        return kActionFailed;
    }
    walker.ClearPath();
    creature.moveState = CQVSCreature::kMovementStopped;
    if (creature.GetAreaId() == area->GetId()) {
        // Within one area the position is set first and the triggers follow, so that events see
        // the creature at its new place.
        creature.SetPosition(spot);
        creature.RefreshTriggerPresence(spot, area->GetId(), 1);
    } else if (creature.IsPlayerControlled()) {
        // The contacts are refreshed before the creature changes areas, with no area given, so
        // that it leaves the triggers of the old one. The other branch does the reverse: it places
        // the creature first and refreshes against the new area.
        creature.RefreshTriggerPresence(spot, kInvalidObjectId, 1);
        creature.PlaceInArea(area, 0, 0, spot.x, spot.y, spot.z);
        creature.QueueActionAtFront(kActionWaitForAreaEntry, group, {});
    } else {
        creature.PlaceInArea(area, 0, 0, spot.x, spot.y, spot.z);
        creature.RefreshTriggerPresence(spot, area->GetId(), 1);
    }
    Vector facing = target.facing;
    // Set after the placement, so that the wanted facing is the one that stays.
    facing.z = 0.0f;
    if (DotProduct(facing, facing) >= kFacingMinimumSquared) {
        creature.SetOrientation(facing.Normalized());
    }
    // Goes in front of the wait for area entry queued above and so runs before it. That works
    // because the action itself stays in progress while the creature has no area.
    creature.QueueActionAtFront(kActionFollowStoredPath, group, {});
    creature.jumped = 1;
    return kActionDone;
}

std::int32_t CQVSCreature::RunJumpToObjectAction(CQVSQueuedAction& entry)
{
    if (!ActionEntry::Match(entry, 1, {P::kObject, P::kInt}) || !CanTakeActions()) {
        return kActionFailed;
    }
    CQVSObject* const object = FindServerObject(ActionEntry::ObjectAt(entry, 0));
    if (object == nullptr) {
        return kActionFailed;
    }
    // Starts from the object's own place and the creature's present facing; the cases below then
    // replace what a waypoint, a door or a creature between areas needs differently.
    JumpTarget target;
    target.nearest = ActionEntry::IntAt(entry, 1, 1);
    target.point = object->GetPosition();
    target.areaId = object->GetAreaId();
    // Anything but a waypoint or a door: the creature keeps facing its way.
    target.facing = GetOrientation();
    if (object->GetObjectType() == kObjectTypeWaypoint) {
        target.facing = object->GetOrientation();
    } else if (const CQVSDoor* const door = object->AsServerDoor()) {
        // The use point on the door's near side, a body's width further back.
        const Vector behind = door->GetPosition() - door->GetOrientation();
        target.point = door->GetNearestUsePoint(behind, 1) -
                       door->GetOrientation() * (2.0f * GetPathSearch().creaturePersonalSpace);
        // Points from the door to the landing spot, so the creature arrives with its back to the
        // door. With the door at (10, 0) facing (1, 0), a use point at (9, 0) and a personal space
        // of 0.5, it lands at (8, 0) facing (-2, 0).
        target.facing = target.point - door->GetPosition();
    }
    // A creature on its way between areas is met at its destination. Area and point are replaced
    // together, since the old position means nothing in the new area. Other objects without an
    // area make the jump fail.
    if (target.areaId == kInvalidObjectId) {
        const CQVSCreature* const creature = object->AsServerCreature();
        if (creature == nullptr) {
            return kActionFailed;
        }
        target.areaId = creature->pendingAreaId;
        target.point = creature->pendingAreaPosition;
    }
    return FinishJump(*this, target, entry.groupId);
}

std::int32_t CQVSCreature::RunJumpToPointAction(CQVSQueuedAction& entry)
{
    if (!ActionEntry::Match(entry, 4,
                            {P::kFloat, P::kFloat, P::kFloat, P::kObject, P::kInt, P::kFloat, P::kFloat, P::kFloat}) ||
        !CanTakeActions()) {
        return kActionFailed;
    }
    CServerExoApp* const server = GetServerExoApp();
    if (GetAreaId() == kInvalidObjectId && server != nullptr && server->GetModule() != nullptr) {
        // Comes before the placement, so that the creature is not held in limbo and in an area at
        // the same time.
        server->GetModule()->RemoveFromLimbo(GetId());
    }
    JumpTarget target;
    target.point = ReadPoint(entry, 0);
    target.areaId = ActionEntry::ObjectAt(entry, 3);
    target.nearest = ActionEntry::IntAt(entry, 4, 1);
    target.limit = ActionEntry::FloatAt(entry, 5, kJumpSearchLimit);
    // Falls back to the present orientation for each part, so a jump that gives no facing does not
    // turn the creature.
    target.facing = Vector{ActionEntry::FloatAt(entry, 6, GetOrientation().x), ActionEntry::FloatAt(entry, 7, GetOrientation().y), 0.0f};
    return FinishJump(*this, target, entry.groupId);
}

// Collects the ids of all volumes the creature now stands in, compares them with its former
// contacts and hands the difference to DiffTriggerContacts. With no area the list holds at most
// the carried effects, which makes the creature leave everything else.
bool CQVSCreature::RefreshTriggerPresence(const Vector& point, ObjectId areaId, std::int32_t postEvents)
{
    std::vector<ObjectId> inside;
    bool fromArea = false;
    CQVSArea* const area = FindServerArea(areaId);
    if (area != nullptr) {
        fromArea = area->CollectVolumesContainingPoint(point, inside);
    }
    // The areas of effect the creature carries jump with it, at once rather
    // than on their next tick. A copy: following may change the list.
    const std::vector<ObjectId> carried(areaOfEffectIds.begin(), areaOfEffectIds.end());
    for (const ObjectId id : carried) {
        CQVSObject* const object = FindServerObject(id);
        CQVSAreaOfEffectObject* const effectArea = object != nullptr ? object->AsServerAreaOfEffect() : nullptr;
        // An id in the list may belong to an effect that is gone by now; it is skipped and not
        // removed here.
        if (effectArea == nullptr) {
            continue;
        }
        effectArea->FollowLinkedCreature(area, point);
        // The area may already have reported this effect. A second copy of the id would count as a
        // second contact.
        if (std::find(inside.begin(), inside.end(), id) == inside.end()) {
            inside.push_back(id);
        }
    }
    // Nothing found in the area and no former contacts: there is nothing to enter or leave.
    // Carried effects alone do not lead past this point, though they have already followed the
    // creature.
    if (!fromArea && triggerContacts.empty()) {
        return false;
    }
    // Taken before DiffTriggerContacts, which works on the stored contacts. The comparison
    // includes the order: the same ids in another order count as a change.
    const bool changed = inside != triggerContacts;
    DiffTriggerContacts(inside, postEvents, 1);
    return changed;
}

// ---- Waiting ---------------------------------------------------------------

std::int32_t CQVSCreature::RunWaitForAreaEntryAction(CQVSQueuedAction& entry)
{
    // Meant for player characters, whose arrival in the new area comes later than the jump. Any
    // other creature fails at once and does not block its queue.
    if (!ActionEntry::Match(entry, 0, {}) || !IsPlayerCharacter()) {
        return kActionFailed;
    }
    return GetAreaId() != kInvalidObjectId ? kActionDone : kActionInProgress;
}

std::int32_t CQVSCreature::RunHoldForPlayerCreatureAction(CQVSQueuedAction& entry)
{
    CServerExoApp* const server = GetServerExoApp();
    if (server == nullptr) {
        return kActionFailed;
    }
    const ObjectId playerCreature = server->GetPlayerCreatureId();
    if (playerCreature == kInvalidObjectId) {
        // Tested before the checks below, so the action keeps waiting while there is no player
        // creature, even if the rest of its conditions do not hold yet.
        return kActionInProgress;
    }
    if (!ActionEntry::Match(entry, 0, {}) || !IsPlayerControlled() || GetFollowInfo() == nullptr ||
        !CanTakeActions() || (movementAbility & kAbilityWalk) == 0) {
        return kActionFailed;
    }
    if (GetAreaId() == kInvalidObjectId) {
        return kActionInProgress;
    }
    // The player's own creature can't follow itself.
    if (playerCreature == GetId()) {
        return kActionFailed;
    }
    // The action does not finish by itself. It sets the movement state again on each run and holds
    // its place until a check fails or it is cancelled.
    moveState = kMoveFollowing;
    return kActionInProgress;
}

// ---- Random walk -------------------------------------------------------------

std::int32_t CQVSCreature::RunRandomWalkAction(CQVSQueuedAction& entry)
{
    if (!ActionEntry::Match(entry, 4, {P::kFloat, P::kFloat, P::kFloat, P::kObject})) {
        return kActionFailed;
    }
    CQVSArea* const area = FindServerArea(ActionEntry::ObjectAt(entry, 3));
    if (area == nullptr) {
        return kActionFailed;
    }
    const Vector centre = ReadPoint(entry, 0);
    // Copied before the queue is emptied, because these parameters go into the next round of the
    // walk.
    std::vector<CQVSActionParameter> copy = ActionEntry::Copy(entry);
    RemoveAllActions();
    const bool idle = aiLevel <= 0;
    QueueActionAtFront(kActionRandomWalk, entry.groupId, std::move(copy));
    // Queued in front of the copy, and the move later in front of both: the creature walks, waits
    // and then chooses again. At an aiLevel of 0 or less there is no move, just the longer wait.
    QueueActionAtFront(kActionWait, entry.groupId,
                       ActionParameters(P::Float(idle ? kRandomWalkIdleWait : kRandomWalkWait)));
    if (idle) {
        return kActionDone;
    }
    // Measured from the stored centre, not from where the creature stands, so repeated walks do
    // not drift away. With the centre at x = 100, goals lie between 93 and 107 in whole steps from
    // it.
    Vector goal{centre.x + static_cast<float>(Zel::rand() % kRandomWalkSpread - kRandomWalkHalfSpread),
                centre.y + static_cast<float>(Zel::rand() % kRandomWalkSpread - kRandomWalkHalfSpread), 0.0f};
    goal.z = area->GetHeightAt(goal, 1);
    CQVSPathSearch& walker = GetPathSearch();
    area->SetCurrentWalker(&walker);
    const Vector start = GetPosition();
    Vector direction = goal - start;
    direction.z = 0.0f;
    const float firstLength = LengthXY(direction);
    // Too short to be worth a walk. The wait and the copy are already queued, so a new goal is
    // drawn next time.
    if (firstLength < kRandomWalkShortest) {
        return kActionDone;
    }
    direction = direction.Normalized();
    // Blocked targets are tried again nearer along the same direction.
    float length = firstLength;
    // Each blocked attempt cuts the length to three quarters. From 10 it goes 7.5, 5.6 and so on
    // down to about 1.001 on the ninth attempt; the next would be 0.75, below the shortest walk,
    // and the loop ends without a move.
    for (int attempt = 0; attempt <= kRandomWalkTries; ++attempt) {
        if (length < kRandomWalkShortest) {
            return kActionDone;
        }
        Vector target = start + direction * length;
        // The height is read again for every target, because the ground nearer to the start may
        // lie higher or lower than at the goal.
        target.z = area->GetHeightAt(target, 1);
        if (area->CheckStraightWalk(start, target, &walker.personalSpace, 0, nullptr, walker.height) ==
            CQVSArea::kWalkReached) {
            QueueMoveToPointAtFront(entry.groupId, Move(target, area->GetId(), kInvalidObjectId, 0));
            return kActionDone;
        }
        length *= kRandomWalkShrink;
    }
    return kActionDone;
}

// ---- Party formation -----------------------------------------------------------

std::int32_t CQVSCreature::RunStartFollowingAction(CQVSQueuedAction& entry)
{
    if (!ActionEntry::Match(entry, 4, {P::kObject, P::kInt, P::kFloat, P::kFloat})) {
        return kActionFailed;
    }
    // Stays in the queue behind the following action. When that one ends, for instance because the
    // leader has no area, this copy is next and starts it afresh.
    QueueActionAtFront(kActionStartFollowing, kNewGroup, ActionEntry::Copy(entry));
    // Starts unsettled, with the creature's own position as the former formation place.
    QueueActionAtFront(kActionFollowPartyLeader, kNewGroup,
                       ActionParameters(P::Object(ActionEntry::ObjectAt(entry, 0)), P::Int(ActionEntry::IntAt(entry, 1)),
                                        P::Float(ActionEntry::FloatAt(entry, 2)), P::Float(ActionEntry::FloatAt(entry, 3)), P::Int(0),
                                        P::Float(GetPosition().x), P::Float(GetPosition().y)));
    return kActionDone;
}

// Works out the member's place beside the leader, queues a move there and behind it a copy of
// itself that remembers this place. Parameter 4 tells whether the place had come to rest, and
// parameters 5 and 6 hold it from the run before.
std::int32_t CQVSCreature::RunFollowPartyLeaderAction(CQVSQueuedAction& entry)
{
    if (!ActionEntry::Match(entry, 7, {P::kObject, P::kInt, P::kFloat, P::kFloat, P::kInt, P::kFloat, P::kFloat}) ||
        !CanTakeActions()) {
        return kActionFailed;
    }
    const CQVSObject* const leader = FindServerObject(ActionEntry::ObjectAt(entry, 0));
    if (leader == nullptr || leader->GetAreaId() == kInvalidObjectId) {
        return kActionFailed;
    }
    // The formation stands round the leader, turned with the leader's
    // heading: x of the offset along it, y across it.
    Vector heading = leader->GetOrientation();
    heading.z = 0.0f;
    heading = heading.Normalized();
    const float offsetX = ActionEntry::FloatAt(entry, 2);
    const float offsetY = ActionEntry::FloatAt(entry, 3);
    Vector formation = leader->GetPosition();
    // A rotation of the offset by the heading. With the leader at (10, 10) heading (0, 1) and an
    // offset of (-2, 1), the place is (9, 8): two behind the leader and one to the left.
    formation.x += heading.x * offsetX - heading.y * offsetY;
    formation.y += heading.y * offsetX + heading.x * offsetY;
    const Vector previous{ActionEntry::FloatAt(entry, 5), ActionEntry::FloatAt(entry, 6), 0.0f};
    // Measures how far the formation place has moved since the last run, not how far the creature
    // is from it. The exception is the first run, where the former place is the creature's own
    // position.
    const float distanceSquared = DistanceSquaredXY(previous, formation);
    std::int32_t settled = ActionEntry::IntAt(entry, 4);
    if (settled != 0) {
        if (distanceSquared < kFormationFollowDistance * kFormationFollowDistance) {
            // The entry stays as it is, with the old place in it. Small steps of the leader
            // therefore add up until they reach the follow distance, and the member does not
            // shuffle along with each one.
            return kActionInProgress;
        }
        settled = 0;
    } else {
        // When the leader stops, the next run finds the place unmoved and sets this to 1. One last
        // move to the exact place is still queued, and the run after that waits.
        settled = distanceSquared <= kSettledSquared ? 1 : 0;
    }
    const std::int32_t run = ActionEntry::IntAt(entry, 1);
    // The copy opens a new group, while the wait and the move stay in the running one. The order
    // of running is move, wait, copy.
    QueueActionAtFront(kActionFollowPartyLeader, kNewGroup,
                       ActionParameters(P::Object(leader->GetId()), P::Int(run), P::Float(offsetX),
                                        P::Float(offsetY), P::Int(settled), P::Float(formation.x),
                                        P::Float(formation.y)));
    // A creature under player control looks again after a tenth of the usual wait.
    QueueActionAtFront(kActionWait, entry.groupId,
                       ActionParameters(P::Float(IsPlayerControlled() ? kFollowWaitControlled : kFollowWait)));
    QueueMoveToPointAtFront(entry.groupId, Move(formation, leader->GetAreaId(), leader->GetId(), run));
    return kActionDone;
}

// Sends the creature to a place round an object, taken from a row of the formation table, and then
// turns it the way the object faces. Returns 0 with nothing queued when the table, the object or
// one of the two cells is missing.
std::int32_t CQVSCreature::QueueMoveToPointAroundObject(ObjectId objectId, std::int32_t row, std::int32_t index)
{
    const C2DA* const table = GetRulesTable(CQVRulesTableSet::Formations);
    const CQVSObject* const object = FindServerObject(objectId);
    if (table == nullptr || object == nullptr) {
        return 0;
    }
    char angleColumn[32];
    char distanceColumn[32];
    // The index selects a pair of columns: 2 reads ANGLE_2 and DISTANCE_2. The longest possible
    // name needs 21 bytes, so 32 are enough for any index.
    std::snprintf(angleColumn, sizeof(angleColumn), "ANGLE_%d", index);
    std::snprintf(distanceColumn, sizeof(distanceColumn), "DISTANCE_%d", index);
    std::int32_t angle = 0;
    std::int32_t distance = 0;
    if (!table->GetInt(row, CExoText(angleColumn), angle) || !table->GetInt(row, CExoText(distanceColumn), distance)) {
        return 0;
    }
    const Vector& facing = object->GetOrientation();
    // The table's angle, in degrees, is added to the object's own heading. For an object facing
    // (0, 1), which is 90 degrees, an angle of 90 and a distance of 3 give 180 degrees, a place 3
    // units along negative x.
    const float turn = std::atan2(facing.y, facing.x) + static_cast<float>(angle) * kDegreesToRadians;
    Vector point = object->GetPosition();
    point.x += static_cast<float>(distance) * std::cos(turn);
    point.y += static_cast<float>(distance) * std::sin(turn);
    MoveRequest move = Move(point, object->GetAreaId(), kInvalidObjectId, 1);
    // Appended to the queue, unlike the moves above that go to its front: actions already waiting
    // run first.
    QueueMoveToPoint(kNewGroup, move);
    // The point to face is the destination plus the object's facing, so a creature standing at the
    // destination looks in parallel with the object. It has to follow the move, as the direction
    // is worked out from where the creature then stands.
    QueueAction(kActionFacePoint, kCurrentGroup,
                ActionParameters(P::Float(point.x + facing.x), P::Float(point.y + facing.y),
                                 P::Float(point.z + facing.z)));
    return 1;
}

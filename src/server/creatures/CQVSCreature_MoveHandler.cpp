// The move requests of a creature and the handler of the move-to-point
// action: it checks the request, turns a goal object into a point to walk
// to, asks the module for a path and starts the walk.
#include <algorithm>
#include <cmath>

#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSEvent.h"
#include "server/app/CQVSModule.h"
#include "server/app/CQVWorldClock.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSActionNode.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSDoor.h"
#include "server/world/CQVSPathSearch.h"
#include "server/world/CQVSPlaceable.h"
#include "server/world/CQVSTrigger.h"

namespace {

// Movement flags of a move action.
constexpr std::int32_t kFlagRun = 0x1;
constexpr std::int32_t kFlagNoPartialPath = 0x2;
constexpr std::int32_t kFlagTimeout = 0x4;
constexpr std::int32_t kFlagApproachStraight = 0x8;
// Two small numbers are packed between the single-bit flags: passThroughLow in bits 4 to 6 (0 to
// 7) and passThroughHigh in bits 7 and 8 (0 to 3). Values 5 and 2 give 0x50 and 0x100, together
// 0x150, and the next single flag starts at 0x200.
constexpr std::int32_t kFlagLowShift = 4;
constexpr std::int32_t kFlagLowMask = 0x7;
constexpr std::int32_t kFlagHighShift = 7;
constexpr std::int32_t kFlagHighMask = 0x3;
constexpr std::int32_t kFlagKeepApproachPoint = 0x200;
constexpr std::int32_t kFlagKeepExactGoal = 0x400;

// The parameters of a move action and their types, in order. The first four
// (the goal and its area) must be there; the others have defaults.
constexpr std::uint32_t kMoveParameterTypes[] = {
    CQVSActionParameter::kFloat,  CQVSActionParameter::kFloat,  CQVSActionParameter::kFloat,
    CQVSActionParameter::kObject, CQVSActionParameter::kObject, CQVSActionParameter::kInt,
    CQVSActionParameter::kFloat,  CQVSActionParameter::kInt,    CQVSActionParameter::kFloat,
    CQVSActionParameter::kFloat,  CQVSActionParameter::kFloat,  CQVSActionParameter::kInt,
    CQVSActionParameter::kInt,
};
constexpr std::uint32_t kRequiredMoveParameters = 4;
// A position in the list above, counted from zero, so the goal object is the fifth parameter and
// the first that may be absent.
constexpr std::uint32_t kGoalObjectParameter = 4;

// The longest time-out a move takes: a day of real seconds is far beyond
// any walk, and keeps the deadline arithmetic in range.
constexpr float kLongestTimeoutSeconds = 86400.0f;
constexpr std::uint32_t kPathBudgetMicroseconds = 1000;
// Compared with a squared distance, so the creature counts as there within 0.1 units.
constexpr float kAlreadyThereSquared = 0.01f;
constexpr float kGoalChangedDistance = 0.1f;
// Also a squared distance: the goal has to be within 5 units.
constexpr float kGridSearchRangeSquared = 25.0f;
// A goal creature farther than this from the goal point (or a fraction of
// the walker's distance to it) has the goal moved next to it.
constexpr float kMinFollowSlack = 2.0f;
constexpr float kFollowSlackDivisor = 2.5f;
constexpr float kFollowSearchSize = 20.0f;
constexpr float kPendingAreaSlackSquared = 4.0f;
// Squared as well, which makes the tolerance about 0.03 units.
constexpr float kSameSpotSquared = 0.001f;
constexpr float kTrapApproachGap = 0.5f;
constexpr std::int32_t kAnimationPause = 10000;
constexpr std::int32_t kAnimationReady = 10001;
constexpr std::int32_t kAnimationWalk = 10002;
constexpr std::int32_t kAnimationRun = 10004;
constexpr std::uint16_t kScriptEventClicked = 30;
constexpr float kShortPauseSeconds = 0.3f;
constexpr float kShortPauseControlledSeconds = 0.1f;

} // namespace

// A day and time that are both zero mean the move has no deadline, so such a move never times out.
// The exact moment of the deadline already counts as reached.
bool CQVSCreature::DeadlineReached(std::uint32_t day, std::uint32_t time)
{
    CServerExoApp* const server = GetServerExoApp();
    if (server == nullptr || (day == 0 && time == 0)) {
        return false;
    }
    std::uint32_t nowDay = 0;
    std::uint32_t nowTime = 0;
    const CQVWorldClock& clock = *server->GetMainClock();
    clock.CurrentDayAndTime(nowDay, nowTime);
    return clock.OrderDayTimes(nowDay, nowTime, day, time) >= 0;
}

namespace {

// The order here has to match both kMoveParameterTypes and the indices ReadMoveRequest uses; a
// parameter moved in one place alone would be refused for its type or read into the wrong field.
// The deadline's unsigned values travel as signed integers and are cast back on reading.
std::vector<CQVSActionParameter> MoveParameters(const CQVSCreature::MoveRequest& request)
{
    std::int32_t flags = 0;
    flags |= request.run != 0 ? kFlagRun : 0;
    flags |= request.noPartialPath != 0 ? kFlagNoPartialPath : 0;
    flags |= request.timeout != 0.0f ? kFlagTimeout : 0;
    flags |= request.approachStraight != 0 ? kFlagApproachStraight : 0;
    // The mask keeps a value that is too large from spilling into the neighbouring flags: 9 is
    // stored as 1.
    flags |= (request.passThroughLow & kFlagLowMask) << kFlagLowShift;
    flags |= (request.passThroughHigh & kFlagHighMask) << kFlagHighShift;
    flags |= request.keepApproachPoint != 0 ? kFlagKeepApproachPoint : 0;
    flags |= request.keepExactGoal != 0 ? kFlagKeepExactGoal : 0;
    using P = CQVSActionParameter;
    return ActionParameters(P::Float(request.point.x), P::Float(request.point.y), P::Float(request.point.z),
                            P::Object(request.areaId), P::Object(request.goalObject), P::Int(flags),
                            P::Float(request.range), P::Int(request.requestCount), P::Float(request.timeout),
                            P::Float(request.offsetX), P::Float(request.offsetY),
                            P::Int(static_cast<std::int32_t>(request.deadlineDay)),
                            P::Int(static_cast<std::int32_t>(request.deadlineTime)));
}

// Reads a move action back into a request; false when a parameter it holds
// has another type than a move's, or the goal is missing (a damaged save).
bool ReadMoveRequest(const CQVSQueuedAction& action, CQVSCreature::MoveRequest& request, std::int32_t& flags)
{
    // The upper bound also keeps the loop below inside the type table. A count between the two
    // bounds is accepted, and just the parameters that are present have their types checked.
    if (action.parameterCount < kRequiredMoveParameters || action.parameterCount > std::size(kMoveParameterTypes)) {
        return false;
    }
    for (std::uint32_t index = 0; index < action.parameterCount; ++index) {
        if (action.GetParameter(index).type != kMoveParameterTypes[index]) {
            return false;
        }
    }
    std::int32_t requestCount = 0;
    std::int32_t day = 0;
    std::int32_t time = 0;
    flags = 0;
    action.GetFloat(0, request.point.x);
    action.GetFloat(1, request.point.y);
    action.GetFloat(2, request.point.z);
    action.GetObjectId(3, request.areaId);
    action.GetObjectId(4, request.goalObject);
    action.GetInt(5, flags);
    action.GetFloat(6, request.range);
    action.GetInt(7, requestCount);
    action.GetFloat(8, request.timeout);
    action.GetFloat(9, request.offsetX);
    action.GetFloat(10, request.offsetY);
    action.GetInt(11, day);
    action.GetInt(12, time);
    request.run = flags & kFlagRun;
    request.noPartialPath = (flags & kFlagNoPartialPath) != 0 ? 1 : 0;
    request.approachStraight = (flags & kFlagApproachStraight) != 0 ? 1 : 0;
    request.passThroughLow = (flags >> kFlagLowShift) & kFlagLowMask;
    request.passThroughHigh = (flags >> kFlagHighShift) & kFlagHighMask;
    request.keepApproachPoint = (flags & kFlagKeepApproachPoint) != 0 ? 1 : 0;
    request.keepExactGoal = (flags & kFlagKeepExactGoal) != 0 ? 1 : 0;
    request.requestCount = requestCount;
    // The time-out counts only with its flag set and a value above zero. Written as a negated
    // comparison, the test also turns a NaN into no time-out, which the cap below would not do
    // reliably.
    if ((flags & kFlagTimeout) == 0 || !(request.timeout > 0.0f)) {
        request.timeout = 0.0f;
    }
    request.timeout = std::min(request.timeout, kLongestTimeoutSeconds);
    request.deadlineDay = static_cast<std::uint32_t>(day);
    request.deadlineTime = static_cast<std::uint32_t>(time);
    // A time of day past the day's end would make every comparison with
    // the clock fail; it counts as the day's last moment.
    CServerExoApp* const server = GetServerExoApp();
    if (server != nullptr && request.deadlineTime >= server->GetMainClock()->GetMsPerDay()) {
        request.deadlineTime = server->GetMainClock()->GetMsPerDay() - 1;
    }
    return true;
}

} // namespace

// Besides queueing, this clears the forced-move deadline left in the path search by an earlier
// move, so that the old deadline cannot act on the new walk. StartWalk fills it again when the new
// request has a deadline of its own.
std::int32_t CQVSCreature::QueueMoveToPoint(std::uint16_t group, const MoveRequest& request)
{
    QueueAction(kActionMoveToPoint, group, MoveParameters(request));
    moveState = kMoveSearching;
    GetPathSearch().forcedMoveValues = {};
    SetAttentionTarget(kInvalidObjectId, 0);
    return 1;
}

// The same preparation as QueueMoveToPoint, but the move goes ahead of what is already queued. The
// handler uses this to replace the move it is working on with a corrected copy.
std::int32_t CQVSCreature::QueueMoveToPointAtFront(std::uint16_t group, const MoveRequest& request)
{
    QueueActionAtFront(kActionMoveToPoint, group, MoveParameters(request));
    moveState = kMoveSearching;
    GetPathSearch().forcedMoveValues = {};
    SetAttentionTarget(kInvalidObjectId, 0);
    return 1;
}

std::int32_t CQVSCreature::QueueShortPause(std::uint16_t group)
{
    const float seconds = IsPlayerControlled() ? kShortPauseControlledSeconds : kShortPauseSeconds;
    QueueActionAtFront(kActionWait, group, ActionParameters(CQVSActionParameter::Float(seconds)));
    return 1;
}

// Swaps the running move for one with a new aim: the copy goes to the head of the queue and
// kActionDone ends the present action, so the copy is handled next. Flags, offsets and deadline
// carry over from the request; the area does too, so a caller aiming into another area must change
// it in the request first.
std::int32_t CQVSCreature::RequeueToward(const MoveRequest& request, const Vector& point, ObjectId goalObject,
                                         float range)
{
    MoveRequest copy = request;
    copy.point = point;
    copy.goalObject = goalObject;
    copy.range = range;
    QueueMoveToPointAtFront(CQVSObject::kCurrentGroup, copy);
    return kActionDone;
}

// The order of the checks matters. A passed deadline is settled before anything is planned, a
// time-out is turned into a deadline before the goal is aimed at, and the aim may replace or
// finish the move before a path is asked for. StartWalk therefore receives a request whose point
// is ready to walk to and whose time-out is zero.
std::int32_t CQVSCreature::HandleMoveToPoint(CQVSQueuedAction& action)
{
    MoveRequest request;
    std::int32_t flags = 0;
    if (!ReadMoveRequest(action, request, flags)) {
        return kActionFailed;
    }
    if (IsDead() != 0 || IsDownedPartyMember(this) != 0) {
        return kActionFailed;
    }
    // A walk under way in the player's sight is left alone; going on from here would aim and plan
    // again in the middle of it.
    if (GetVisibleToPlayer() != 0 && (moveState == kMoveWalking || (moveState >= kMovementFirstWalking &&
                                                               moveState <= kMovementLastWalking))) {
        return kActionInProgress;
    }
    // An unseen creature does not stop at the check above: it passes through the whole handler on
    // each call, and StartWalk moves it with the coarse update.
    if (GetVisibleToPlayer() == 0) {
        moveState = kMoveReplan;
    }
    CQVSPathSearch& walker = GetPathSearch();
    walker.keepExactGoal = request.keepExactGoal;
    // The creature's walkOnly setting overrides a request to run, and the value is brought down to
    // 0 or 1.
    request.run = request.run != 0 && walkOnly != 1 ? 1 : 0;

    // A range the creature is already within counts only in sight of the
    // goal: behind a wall it must walk round to the point itself.
    CQVSArea* const area = LookUpArea();
    if (request.range > 0.0f && DistanceXY(GetPosition(), request.point) < request.range) {
        // Without an area there is no sight test, which counts as out of sight. With a range of 5
        // and a wall between the creature and a point 3 units away, the range becomes 0 and the
        // walk goes on to the point.
        const bool inSight = area != nullptr && area->TestLineOfSight(GetPosition(), request.point, nullptr, nullptr,
                                                                      kInvalidObjectId, kInvalidObjectId, 0, 0) == 1;
        if (!inSight) {
            request.range = 0.0f;
        }
    }
    if (DeadlineReached(request.deadlineDay, request.deadlineTime)) {
        walker.Report(0, 0, "Force Timeout, executing a forced move to point.");
        moveState = kMovementStopped;
        RunForcedMove(MakeForcedMove(action.groupId, request.point, request.areaId, request.goalObject));
        return kActionDone;
    }
    if (request.timeout > 0.0f) {
        // The copy at the head carries a deadline instead of the time-out.
        CQVWorldClock& clock = *GetServerExoApp()->GetMainClock();
        std::uint32_t day = 0;
        std::uint32_t time = 0;
        clock.CurrentDayAndTime(day, time);
        MoveRequest copy = request;
        // Clearing the time-out keeps the copy from entering this branch again, which would push
        // the deadline back at every pass. A time-out of 30 seconds thus becomes a fixed moment 30
        // seconds from now, and the copy is measured against that.
        copy.timeout = 0.0f;
        clock.OffsetDayTime(day, time, clock.SecondsToDays(request.timeout), clock.SecondsToDayMs(request.timeout),
                            copy.deadlineDay, copy.deadlineTime);
        QueueMoveToPointAtFront(action.groupId, copy);
        walker.forcedMoveValues = {};
        // Set after the queueing call, which itself leaves the state at kMoveSearching.
        moveState = kMovementStopped;
        // Should the walk not come round to its deadline (held behind other
        // actions), the forced-action event jumps the creature then, unless
        // the walk's group is gone by that time.
        GetServerExoApp()->GetAIMaster()->AddEvent(
            copy.deadlineDay, copy.deadlineTime, GetId(), GetId(), kEventForcedAction,
            new CQVSActionNode(MakeForcedMove(action.groupId, request.point, request.areaId, request.goalObject)));
        return kActionDone;
    }
    // AimAtGoalObject answers in two parts: when walk comes back false its result is the handler's
    // own, and when it comes back true the result is ignored and the request stands as it is.
    bool walk = true;
    const std::int32_t aimed = AimAtGoalObject(request, walk);
    if (!walk) {
        return aimed;
    }
    // Asked after the aim, so a creature that cannot walk can still finish a move whose goal it
    // has already reached.
    if ((movementAbility & kAbilityWalk) == 0) {
        walker.Report(0, 0, "I have no legs! I can't feel my legs!!!!");
        return kActionFailed;
    }
    // The areas have to match first, since equal coordinates in another area are a different
    // place. Within the tolerance the creature is put exactly on the point if it can stand there;
    // otherwise it stays where it is, and the move is done in both cases.
    if (area != nullptr && request.areaId == area->GetId() &&
        DistanceSquaredXY(GetPosition(), request.point) <= kAlreadyThereSquared) {
        if (area->CanStandAt(request.point, &walker) == 1) {
            SetPosition(request.point);
        } else {
            walker.Report(0, 0, "Bailed the desired position is unsafe.");
        }
        ChangeAnimation(kAnimationReady);
        return kActionDone;
    }
    return StartWalk(action, request);
}

// Decides whether the request's point still suits its goal object. Without such an object the
// point is taken as given. Otherwise walk is false until a branch finds the point good enough; the
// other outcomes are a requeued move with a better point, or a finished action.
std::int32_t CQVSCreature::AimAtGoalObject(const MoveRequest& request, bool& walk)
{
    walk = true;
    CServerExoApp* const server = GetServerExoApp();
    CQVSObject* const goal = server != nullptr ? server->FindServerObject(request.goalObject) : nullptr;
    if (goal == nullptr) {
        return kActionInProgress;
    }
    CQVSPathSearch& walker = GetPathSearch();
    RememberGoalObjectPosition(goal->GetPosition());
    walk = false;
    if (CQVSCreature* const creature = goal->AsServerCreature()) {
        CQVSArea* const aimArea = creature->LookUpArea();
        if (aimArea == nullptr) {
            // The goal creature is changing area: aim at where it is going.
            if (request.areaId == creature->pendingAreaId &&
                DistanceSquaredXY(request.point, creature->pendingAreaPosition) <= kPendingAreaSlackSquared) {
                // The request already aims within 2 units of the place where the goal creature
                // will appear. Requeueing once more would replace the move over and over without a
                // step being taken.
                walk = true;
                return kActionInProgress;
            }
            MoveRequest copy = request;
            copy.areaId = creature->pendingAreaId;
            return RequeueToward(copy, creature->pendingAreaPosition, request.goalObject, request.range);
        }
        const bool hasOffset = request.offsetX != 0.0f || request.offsetY != 0.0f;
        Vector aim = creature->GetPosition();
        if (hasOffset) {
            // The formation point: the offset turned by the goal creature's
            // facing.
            const Vector& facing = creature->GetOrientation();
            // With facing (0, 1) the offset is added unchanged, so (1, -2) is one unit to the
            // right and two behind. With facing (1, 0) the same offset becomes (-2, -1), which is
            // again behind and to the right.
            aim.x += request.offsetX * facing.y + request.offsetY * facing.x;
            aim.y += -request.offsetX * facing.x + request.offsetY * facing.y;
        }
        const float distance = DistanceXY(GetPosition(), aim);
        const bool sameArea = aimArea->GetId() == request.areaId;
        // The tolerance grows with distance, so a far walker is not sent to plan again for each
        // small step of its goal. At 20 units the goal may be 8 units off; at 5 units or less the
        // allowance stays at 2.
        const float slack = std::max(distance / kFollowSlackDivisor, kMinFollowSlack);
        if (!sameArea || DistanceXY(request.point, aim) > slack) {
            Vector spot = aim;
            // A new spot is taken only if it lies nearer to the goal creature than the present
            // point. Without that condition, a creature with no better standing place around it
            // could cause one requeue after another; as it is, the old point is kept.
            if (aimArea->FindStandingSpotNear(aim, &walker, 0, spot, kFollowSearchSize) != 0 &&
                DistanceSquaredXY(spot, creature->GetPosition()) <
                    DistanceSquaredXY(request.point, creature->GetPosition())) {
                MoveRequest copy = request;
                copy.areaId = aimArea->GetId();
                // With an offset the new move no longer names the goal creature, so it becomes a
                // walk to a fixed spot. Without one the creature stays the goal and is aimed at
                // again on later passes.
                return RequeueToward(copy, spot, hasOffset ? kInvalidObjectId : request.goalObject,
                                     request.range);
            }
        }
        bool arrived = false;
        if (!hasOffset) {
            Vector point;
            float reach = 0.0f;
            GetApproachPoint(request.goalObject, point, reach, 0);
            // The reach that comes with the approach point is taken off the requested range first:
            // a range of 3 with a reach of 1 leaves 2 for the test.
            arrived = IsWithinRange(request.goalObject, 0, request.range - reach) != 0;
        } else {
            arrived = DistanceSquaredXY(GetPosition(), aim) < kSameSpotSquared;
        }
        if (arrived) {
            walker.ClearWalk();
            ChangeAnimation(kAnimationPause);
            moveState = kMovementStopped;
            return kActionDone;
        }
        walk = true;
        return kActionInProgress;
    }
    if (CQVSTrigger* const trigger = goal->AsServerTrigger()) {
        // A trigger that is no trap is clicked by reaching it: the event is posted once the
        // creature is within range zero of it, and until then the walk goes on to the request's
        // point.
        if (trigger->isTrap == 0) {
            if (IsWithinRange(request.goalObject, 0, 0.0f) != 0) {
                PostOwnScriptEvent(GetId(), trigger->GetId(), kScriptEventClicked);
                return kActionDone;
            }
            walk = true;
            return kActionInProgress;
        }
        Vector nearest;
        trigger->GetNearestEdgePoint(GetPosition(), nearest);
        Vector away = GetPosition() - nearest;
        const float length = DistanceXY(GetPosition(), nearest);
        // The aim lies half a unit from the trap's nearest edge, on the creature's side. From 2
        // units away the vector is scaled by 0.25. A creature right on the edge gives length zero,
        // and the edge point is then used without dividing.
        const Vector aim = length > 0.0f ? nearest + away * (kTrapApproachGap / length) : nearest;
        // The goal object is dropped, so the next pass sees a plain point and does not work out
        // the trap's edge again.
        return RequeueToward(request, aim, kInvalidObjectId, request.range);
    }
    if (goal->AsServerPlaceable() != nullptr || goal->AsServerDoor() != nullptr) {
        if (request.keepApproachPoint != 0) {
            walk = true;
            return kActionInProgress;
        }
        Vector point;
        float reach = 0.0f;
        GetApproachPoint(request.goalObject, point, reach, 0);
        // The range is compared exactly because RequeueToward stores this same reach in the copy.
        // A first pass usually differs and requeues with the approach point and its reach; a later
        // pass that finds both unchanged lets the walk begin.
        if (request.range == reach && DistanceSquaredXY(request.point, point) < kSameSpotSquared) {
            walk = true;
            return kActionInProgress;
        }
        moveState = kMovementStopped;
        return RequeueToward(request, point, request.goalObject, reach);
    }
    walk = true;
    return kActionInProgress;
}

// Can be entered several times for one move. While the search is unfinished it returns
// kActionInProgress, and the next call carries on with the same goal, since pathComplete is still
// zero. Once a path is ready, the walk is started here and handed to the fine update in the
// player's sight or to the coarse one out of it.
std::int32_t CQVSCreature::StartWalk(CQVSQueuedAction& action, const MoveRequest& request)
{
    CQVSPathSearch& walker = GetPathSearch();
    CQVSArea* const area = LookUpArea();
    const ObjectId areaId = area != nullptr ? area->GetId() : kInvalidObjectId;
    walker.noPartialPath = static_cast<std::uint32_t>(request.noPartialPath);
    walker.ownerId = GetId();
    walker.targetId = request.goalObject;
    steeringActive = 0;
    // When the path's points are stored in reverse, the place the creature is heading for is held
    // in start, so the comparison below has to read that end.
    const Vector& currentGoal = walker.pointsReversed != 0 ? walker.start : walker.goal;
    const ObjectId currentGoalArea = walker.pointsReversed != 0 ? walker.startAreaId : walker.goalAreaId;
    // A goal that moved by less than 0.1 in the same area keeps the path or search it has. A shift
    // of 0.05 changes nothing, while 0.1 or more, or another area, starts afresh from the
    // creature's present position.
    if (currentGoalArea != request.areaId || DistanceXY(currentGoal, request.point) >= kGoalChangedDistance) {
        walker.goal = request.point;
        walker.goalAreaId = request.areaId;
        walker.arrivalDistance = request.range;
        walker.UpdateStepCount();
        walker.start = GetPosition();
        walker.startAreaId = areaId;
        walker.newRequest = 1;
        walker.pathComplete = 0;
    }
    // The fine update moves the creature there by force once a deadline
    // passes.
    if (request.deadlineDay != 0 && request.deadlineTime != 0) {
        walker.forcedMoveValues = {1, request.deadlineDay, request.deadlineTime};
    }
    const bool run = request.run != 0;
    const auto startMoving = [&]() {
        PlayAnimation(run ? kAnimationRun : kAnimationWalk);
        runRequested = run ? 1 : 0;
        InterruptActivities(kInterruptWalk);
    };
    if (walker.pathComplete == 0) {
        walker.approachStraight = static_cast<std::uint32_t>(request.approachStraight);
        walker.bumpCount = 0;
        // The grid search is chosen when the third combat target is set and the goal is close, at
        // most 5 units away.
        if (combatTargetIds[2] != kInvalidObjectId &&
            DistanceSquaredXY(GetPosition(), request.point) <= kGridSearchRangeSquared) {
            walker.useGridSearch = 1;
        }
        // An unseen creature keeps the kMoveReplan state the handler gave it.
        if (GetVisibleToPlayer() != 0) {
            moveState = kMoveSearching;
        }
        CServerExoApp* const server = GetServerExoApp();
        CQVSModule* const module = server != nullptr ? server->GetModule() : nullptr;
        // The search works on the walker itself and may settle on another target, so the old one
        // is kept for comparison.
        const ObjectId targetBefore = walker.targetId;
        // Having no module is treated like a failed search, so it takes the failure path below.
        const std::int32_t found = module != nullptr ? module->FindPath(&walker, kPathBudgetMicroseconds)
                                                     : CQVSModule::kPathFailed;
        // The setting holds for this one search call. An unfinished search gets it again from the
        // request on the next pass.
        walker.approachStraight = 0;
        if (found == CQVSModule::kPathSearching) {
            return kActionInProgress;
        }
        // Only the low byte of the count is kept: 258 becomes 2.
        walker.requestCallCount = static_cast<std::uint32_t>(request.requestCount) & 0xFF;
        if (found != CQVSModule::kPathReady) {
            walker.Report(0, 0, "The Path find has Failed... Why?");
            if (GetVisibleToPlayer() != 0) {
                moveState = kMoveSearching;
            }
            ChangeAnimation(kAnimationPause);
            // The goal is set back to where the creature stands, so the walker no longer holds the
            // point it found no way to.
            walker.goal = GetPosition();
            walker.goalAreaId = areaId;
            // A move with a deadline is meant to arrive in any case, so a failed search puts the
            // creature on the point at once and counts as done. Without a deadline the action
            // fails and the creature stays where it is.
            if (request.deadlineDay != 0 && request.deadlineTime != 0) {
                SetPosition(request.point);
                return kActionDone;
            }
            return kActionFailed;
        }
        combatTargetIds[1] = walker.targetId;
        walker.lastBlockerId = kInvalidObjectId;
        walker.lastBlockerPosition = Vector{};
        if (walker.targetId != targetBefore) {
            // The action keeps its own copy of the goal object, and later passes read the request
            // from there. Without this they would aim at the old target again.
            action.SetParameter(kGoalObjectParameter, CQVSActionParameter::Object(walker.targetId));
        }
        // The walk begins at the first point of the new path; a cursor left from an earlier path
        // would start it partway along.
        walker.pathCursor = 0;
        startMoving();
        if (GetVisibleToPlayer() == 0) {
            return UpdateWalkCoarse();
        }
        TakeWalkStamp();
        // Set before the update runs, so that a state the update leaves behind is not overwritten
        // here.
        moveState = kMoveWalking;
        return UpdateWalkFine(1);
    }
    // The path is already complete and its goal unchanged, so it is walked without a new search
    // and its cursor stays where it was. In sight of the player no step is taken in this call.
    startMoving();
    TakeWalkStamp();
    moveState = kMoveWalking;
    return GetVisibleToPlayer() == 0 ? UpdateWalkCoarse() : kActionInProgress;
}

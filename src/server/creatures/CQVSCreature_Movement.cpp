// A creature walking along its found path: the fine update the AI master
// runs every frame for creatures the player sees, the coarse update of the
// move handler for the others, the step along the path with its obstacle
// tests and bumps, the trigger contacts a walk keeps, and pushed slides.
#include <algorithm>
#include <bit>
#include <cmath>

#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSEvent.h"
#include "server/app/CQVWorldClock.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVSCombatRound.h"
#include "server/commands/CScriptEventData.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSActionNode.h"
#include "server/world/CQVCollisionMesh.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSDetour.h"
#include "server/world/CQVSDoor.h"
#include "server/world/CQVSPathSearch.h"
#include "server/world/CQVSTrigger.h"

namespace {

constexpr std::int32_t kAnimationPause = 10000;
constexpr std::int32_t kAnimationReady = 10001;
constexpr std::int32_t kAnimationWalk = 10002;
constexpr std::int32_t kAnimationBackwards = 10003;
constexpr std::int32_t kAnimationRun = 10004;
constexpr std::int32_t kAnimationDoorBlocked = 10022;
// The count is compared before it goes up, so from a count of zero five bumps are handled and the
// sixth ends the walk.
constexpr std::int32_t kMaxBumps = 5;
// A step whose height differs from its start by less than this counts as level ground and isn't
// walked a second time.
constexpr float kHeightChange = 0.001f;
// The root is about 0.003, so a blocker that moved more than some three millimetres counts as
// standing somewhere new.
constexpr float kMovedBlockerSquared = 0.00001f;
// Two metres on the flat: a goal creature has to get that far from its remembered spot before a
// new path is asked for.
constexpr float kGoalCreatureMovedSquared = 4.0f;
// A step back within this (squared) that turns the creature round by more
// than 135 degrees is walked backwards.
constexpr float kBackwardsRangeSquared = 4.0f;
// The cosine of 135 degrees, which holds as a limit only while both directions compared are unit
// vectors.
constexpr float kBackwardsDot = -0.707f;
constexpr float kEyeHeight = 1.5f;
constexpr float kSightBand = 0.01f;
constexpr float kObjectBandMargin = 0.1f;
// The floor of the speed factor. Without it a walk close to its end could slow to nothing and
// never cover the last stretch.
constexpr float kRampMinimum = 0.1f;
constexpr float kRampNearEnd = 0.01f;
constexpr float kSlideSpeed = 25.0f;
constexpr float kSlideSegmentSeconds = 0.33f;
constexpr float kReachSlack = 0.1f;
constexpr std::uint16_t kScriptEventEntered = 12;
constexpr std::uint16_t kScriptEventExited = 13;
constexpr std::uint16_t kScriptEventClicked = 30;
constexpr std::uint16_t kScriptEventBlocked = 31;
// The deadline record of a forced move: a flag and a world (day, time).
constexpr std::size_t kForcedFlag = 0;
constexpr std::size_t kForcedDay = 1;
constexpr std::size_t kForcedTime = 2;

// The animations of a creature on the move.
bool IsWalkAnimation(std::int32_t animation)
{
    return animation == kAnimationWalk || animation == kAnimationBackwards || animation == kAnimationRun;
}

bool Listed(const std::vector<ObjectId>& ids, ObjectId id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

} // namespace

// Clock and bookkeeping -------------------------------------------------------

void CQVSCreature::TakeWalkStamp()
{
    CServerExoApp* const server = GetServerExoApp();
    // Without a server the stamp is zero. Each caller renews it itself once it has used the
    // elapsed time.
    m_walkStampMicroseconds = server != nullptr ? server->GetClockForObject(this)->ClockMicroseconds() : 0;
}

std::int32_t CQVSCreature::MillisecondsSinceWalkStamp(bool first)
{
    CServerExoApp* const server = GetServerExoApp();
    // The first update of a walk only sets the stamp and reports zero, so time that passed before
    // the walk is not turned into a step.
    if (first || server == nullptr) {
        TakeWalkStamp();
        return 0;
    }
    const std::uint64_t now = server->GetClockForObject(this)->ClockMicroseconds();
    // The stamp is compared first because the difference is unsigned: a clock behind the stamp
    // would give a huge value. Parts of a millisecond are cut off, so 16,700 microseconds give 16.
    const std::uint64_t elapsed = now > m_walkStampMicroseconds ? (now - m_walkStampMicroseconds) / 1000 : 0;
    return static_cast<std::int32_t>(std::min<std::uint64_t>(elapsed, INT32_MAX));
}

void CQVSCreature::PlayAnimation(std::int32_t animation)
{
    // The walk asks for its animation every frame; the client hears of a
    // change only.
    if (GetAnimation() != animation) {
        ChangeAnimation(animation);
    }
}

std::int32_t CQVSCreature::IdleAnimation() const
{
    return inCombat != 0 ? kAnimationReady : kAnimationPause;
}

void CQVSCreature::RememberGoalObjectPosition(const Vector& position)
{
    // The three floats are kept bit for bit in integer slots, so they come back unchanged through
    // GetGoalObjectLastPosition. Anything else written to bumpValues would overwrite the
    // remembered position.
    GetPathSearch().bumpValues = {std::bit_cast<std::uint32_t>(position.x), std::bit_cast<std::uint32_t>(position.y),
                                  std::bit_cast<std::uint32_t>(position.z)};
}

Vector CQVSCreature::GetGoalObjectLastPosition() const
{
    const auto& values = GetPathSearch().bumpValues;
    return Vector{std::bit_cast<float>(values[0]), std::bit_cast<float>(values[1]), std::bit_cast<float>(values[2])};
}

void CQVSCreature::PostOwnScriptEvent(ObjectId from, ObjectId to, std::int32_t eventType)
{
    auto* const event = new CScriptEventData();
    event->eventType = static_cast<std::uint16_t>(eventType);
    // Slot 0 names this creature whichever end of the event it is on. The blocked event, for one,
    // goes from the door to the creature and still carries the creature here.
    event->SetObjectId(0, GetId());
    PostScriptEvent(from, to, event);
}

std::int32_t CQVSCreature::HasQueuedAction(std::int32_t type) const
{
    return FindQueuedAction(type) != nullptr ? 1 : 0;
}

// Speeds and lengths -----------------------------------------------------------

float CQVSCreature::GetRemainingPathLength() const
{
    // The path is a flat list of x, y pairs and pathCursor is the index of the next point's x.
    // From (0, 0) on level ground with (3, 4) and (3, 10) ahead, the result is 5 + 6 = 11.
    const CQVSPathSearch& walker = GetPathSearch();
    const std::vector<float>& path = walker.smoothedPath;
    float length = 0.0f;
    Vector from = GetPosition();
    bool first = true;
    for (std::size_t index = walker.pathCursor; index + 1 < path.size(); index += 2) {
        Vector point{path[index], path[index + 1], from.z};
        if (first) {
            // Only the leg being walked is measured with its slope. Later legs are flat lengths,
            // which saves a height lookup for each point.
            const CQVSArea* const area = LookUpArea();
            point.z = area != nullptr ? area->GetHeightAt(point, 1) : from.z;
            const Vector leg = point - from;
            length += std::sqrt(leg.x * leg.x + leg.y * leg.y + leg.z * leg.z);
            first = false;
        } else {
            length += LengthXY(point - from);
        }
        from = point;
    }
    return length;
}

float CQVSCreature::ComputeSpeedRamp(float speed, std::int32_t elapsedMs)
{
    // The creature slows down over the distance it covers in half a second
    // and speeds up over the first second of a walk.
    const float elapsedSeconds = static_cast<float>(elapsedMs) / 1000.0f;
    const float remaining = GetRemainingPathLength();
    // Speeds are in millimetres per second and distances in metres, so this is speed / 2000: a
    // speed of 4000 brakes over the last 2 m. A speed of zero gives zero here, and the test below
    // then keeps it out of the division.
    const float brakingDistance = speed * 1000.0f / 2000000.0f;
    float factor = 1.0f;
    if (brakingDistance > 0.0f && remaining <= brakingDistance) {
        const float share = remaining / brakingDistance;
        // The root makes the speed fall as under even braking. With a 2 m braking distance, 0.5 m
        // left and a 50 ms frame, the share is 0.25, its root 0.5 and the factor 0.45.
        factor = (share < kRampNearEnd ? kRampMinimum : std::sqrt(share)) - elapsedSeconds;
    }
    // The factor may grow by no more than the elapsed seconds: from 0.1 a 50 ms frame allows 0.15.
    // A stored factor above 1 lifts this limit for one step, after which the stored value is at
    // most 1 again.
    if (m_previousRampFactor <= 1.0f) {
        factor = std::min(factor, m_previousRampFactor + elapsedSeconds);
    }
    return std::max(factor, kRampMinimum);
}

float CQVSCreature::NextStep(float speed, std::int32_t elapsedMs)
{
    const float factor = ComputeSpeedRamp(speed, elapsedMs);
    // The mean of the old and new factor is used, as speed changes during the step. At speed 2000
    // over 50 ms with factors 0.40 and 0.45 the step is 0.0425 m.
    const float step = speed * static_cast<float>(elapsedMs) * (factor + m_previousRampFactor) * 0.5f / 1000000.0f;
    // Storing the factor makes this a call for once per step: a second call for the same frame
    // would speed the creature up twice.
    m_previousRampFactor = factor;
    return step;
}

// The fine and coarse updates --------------------------------------------------

std::int32_t CQVSCreature::UpdateWalkFine(std::int32_t first)
{
    // Path, cursor and moveState stay as they are here, so the answer ends the fine update without
    // clearing the walk itself.
    if (GetVisibleToPlayer() == 0 || moveState == kMovementStopped || IsDead() != 0 || IsDownedPartyMember(this) != 0) {
        return kWalkEnded;
    }
    const std::int32_t elapsed = MillisecondsSinceWalkStamp(first != 0);
    // Slides and party following are dealt with before the deadline, the animations and the goal
    // tests, none of which apply to them.
    if (moveState >= kMovementFirstWalking && moveState <= kMovementLastWalking) {
        const std::int32_t result = UpdateSlide(elapsed);
        TakeWalkStamp();
        return result;
    }
    if (moveState == kMoveFollowing) {
        // A follower that stops for the frame still follows: the walk goes
        // on until a re-plan hands it to an ordinary move.
        UpdatePartyFollow(elapsed);
        TakeWalkStamp();
        return kActionInProgress;
    }
    CQVSPathSearch& walker = GetPathSearch();
    // The deadline is looked at only while its flag is set. Once it has passed, the creature is
    // put at its goal by a jump instead of walking on.
    if (walker.forcedMoveValues[kForcedFlag] != 0 &&
        DeadlineReached(walker.forcedMoveValues[kForcedDay], walker.forcedMoveValues[kForcedTime])) {
        walker.Report(0, 0, "Force Timeout, executing a forced move to point.");
        moveState = kMovementStopped;
        // The group has to be read before DropHeadMove, which may take the very action it comes
        // from off the queue.
        const auto& queue = GetActionQueue();
        const std::uint16_t group = queue.empty() ? GetCurrentGroupId() : queue.front().groupId;
        const CQVSActionNode jump = MakeForcedMove(group, walker.goal, walker.goalAreaId, walker.targetId);
        DropHeadMove();
        RunForcedMove(jump);
        PlayAnimation(IdleAnimation());
        // Clearing the record takes the flag away too, so the same deadline can't set off a second
        // jump.
        walker.forcedMoveValues = {};
        return kWalkEnded;
    }
    // The stamp is left alone here so that very short frames add up. With frames of 0.4 ms the
    // third one sees 1.2 ms and walks for 1 ms.
    if (elapsed == 0) {
        return kActionInProgress;
    }
    TakeWalkStamp();
    const bool canAnimate = (movementAbility & kAbilityWalk) != 0;
    float speed = 0.0f;
    // Stealth comes before the run request, so a sneaking creature moves at walking speed even if
    // asked to run, and its animation is not touched here.
    if (HasActivityFlag(kActivityStealth)) {
        speed = GetWalkSpeed();
    } else if (runRequested != 0) {
        speed = GetRunSpeed();
        if (canAnimate) {
            PlayAnimation(kAnimationRun);
        }
    } else {
        speed = GetWalkSpeed();
        if (canAnimate) {
            PlayAnimation(kAnimationWalk);
        }
    }
    // The stamp has been renewed by now, so time spent at zero speed is not made up by one long
    // step later.
    if (speed == 0.0f) {
        return kActionInProgress;
    }
    const bool ended = WalkStep(speed, elapsed);
    // This runs after the step because it judges the new position. Its answer goes before the end
    // of the path, so a goal creature that moved away leads to a new plan even when the old path
    // has just run out.
    const std::int32_t followUp = FollowGoalObject();
    if (followUp != 0) {
        return followUp;
    }
    // A path that ends while a search is under way leaves the walk in progress and its action on
    // the queue.
    if (ended && moveState != kMoveSearching) {
        walker.ClearWalk();
        moveState = kMovementStopped;
        DropHeadMove();
        PlayAnimation(IdleAnimation());
        return kWalkEnded;
    }
    return kActionInProgress;
}

std::int32_t CQVSCreature::UpdateWalkCoarse()
{
    CServerExoApp* const server = GetServerExoApp();
    if (server == nullptr) {
        return kActionInProgress;
    }
    // The AI tick's elapsed world time: since the queue last ran.
    const CQVWorldClock& clock = *server->GetClockForObject(this);
    std::uint32_t day = 0;
    std::uint32_t time = 0;
    std::uint32_t lastDay = 0;
    std::uint32_t lastTime = 0;
    clock.CurrentDayAndTime(day, time);
    GetLastActionTime(lastDay, lastTime);
    std::uint32_t days = 0;
    std::uint32_t ms = 0;
    // With no usable time difference there is nothing to walk, and a step of zero is not even
    // tried.
    if (clock.DiffDayTimes(day, time, lastDay, lastTime, days, ms) == CQVWorldClock::kRefused ||
        (days == 0 && ms == 0)) {
        return kActionInProgress;
    }
    // Days and milliseconds are added in 64 bits and capped before the cast, so a long gap can't
    // wrap into a negative time.
    const std::int32_t elapsed =
        static_cast<std::int32_t>(std::min<std::uint64_t>(std::uint64_t{days} * clock.GetMsPerDay() + ms, INT32_MAX));
    float speed = 0.0f;
    // The speed follows the animation being played, not the run request. Any other animation gives
    // a speed of zero: the creature stays put, but the arrival, trigger and transition tests still
    // run.
    const std::int32_t animation = GetAnimation();
    if (animation == kAnimationWalk || animation == kAnimationBackwards) {
        speed = GetWalkSpeed();
    } else if (animation == kAnimationRun) {
        speed = GetRunSpeed();
    }
    const bool ended = WalkStep(speed, elapsed);
    // Only transition goals are followed here. The check for a goal creature that has moved
    // belongs to the fine update.
    const std::int32_t followUp = FollowTransitionGoal();
    if (followUp != 0) {
        return followUp;
    }
    // Unlike the fine update, this neither sets moveState nor drops the head action; the return
    // value tells the caller that the walk is over.
    if (ended) {
        GetPathSearch().ClearWalk();
        PlayAnimation(kAnimationPause);
        return kWalkEnded;
    }
    return kActionInProgress;
}

bool CQVSCreature::WalkStep(float speed, std::int32_t elapsedMs)
{
    Vector position;
    Vector direction;
    std::vector<ObjectId> crossed;
    bool ended = false;
    // The step is worked out in locals first. GetPosition must still give the starting point while
    // this runs, and StepTo then applies the result.
    AdvanceWithHeight(NextStep(speed, elapsedMs), position, direction, crossed, ended);
    StepTo(GetPosition(), position, direction, crossed);
    return ended;
}

void CQVSCreature::AdvanceWithHeight(float step, Vector& position, Vector& direction,
                                     std::vector<ObjectId>& contacts, bool& ended)
{
    CQVSPathSearch& walker = GetPathSearch();
    const std::uint32_t cursor = walker.pathCursor;
    position = GetPosition();
    direction = GetOrientation();
    ended = AdvanceAlongPath(step, position, direction, contacts);
    // The first pass walks the full step on the flat just to learn the climb. For a step of 0.3
    // and a climb of 0.4 the factor is 0.3 / 0.5 = 0.6, so the second pass goes 0.18 on the flat.
    const float climb = position.z - GetPosition().z;
    if (std::abs(climb) >= kHeightChange) {
        // On a slope the step covers the same distance along the ground.
        const float horizontal = step / std::sqrt(step * step + climb * climb);
        // The first pass moved the cursor and gathered volumes. Without this rewind the second
        // pass would skip path points already passed and list crossed volumes twice.
        walker.pathCursor = cursor;
        contacts.clear();
        position = GetPosition();
        direction = GetOrientation();
        ended = AdvanceAlongPath(step * horizontal, position, direction, contacts);
    }
}

void CQVSCreature::StepTo(const Vector& from, const Vector& to, const Vector& direction,
                          const std::vector<ObjectId>& crossed)
{
    UpdateTriggerContacts(from, to, 1, &crossed, 1);
    SetPosition(to);
    const Vector flat = FlatXY(direction);
    const float length = LengthXY(flat);
    // A direction without length leaves the facing as it was and avoids a division by zero.
    if (length > 0.0f) {
        SetOrientation(flat * (1.0f / length));
    }
}

void CQVSCreature::DropHeadMove()
{
    const auto& queue = GetActionQueue();
    // A walk can also serve another kind of action. That one stays at the head of the queue when
    // the walk ends.
    if (!queue.empty() && queue.front().type == kActionMoveToPoint) {
        DropHeadActionIfCancellable();
    }
}

std::int32_t CQVSCreature::FollowGoalObject()
{
    CQVSPathSearch& walker = GetPathSearch();
    CQVSObject* const goal = FindServerObject(walker.targetId);
    if (goal == nullptr) {
        return 0;
    }
    if (goal->AsServerCreature() != nullptr) {
        // A goal creature 1.5 m from its remembered spot gives 2.25 and the path is kept; at 2 m
        // the limit of 4 is reached and a new path is due. The spot is then remembered afresh, so
        // the next plan needs another 2 m.
        if (DistanceSquaredXY(goal->GetPosition(), GetGoalObjectLastPosition()) >= kGoalCreatureMovedSquared) {
            moveState = kMoveReplan;
            RememberGoalObjectPosition(goal->GetPosition());
            return kActionInProgress;
        }
        return 0;
    }
    const std::int32_t result = FollowTransitionGoal();
    if (result == kWalkEnded) {
        DropHeadMove();
        moveState = kMovementStopped;
    }
    return result;
}

std::int32_t CQVSCreature::FollowTransitionGoal()
{
    CQVSObject* const goal = FindServerObject(GetPathSearch().targetId);
    const CQVSTrigger* const trigger = goal != nullptr ? goal->AsServerTrigger() : nullptr;
    // Traps are never set off as a goal this way. For a transition the range test means standing
    // inside it; for other triggers it means being near the approach point with a clear view.
    if (trigger == nullptr || trigger->isTrap != 0 || IsWithinRange(trigger->GetId(), 0, 0.0f) == 0) {
        return 0;
    }
    PostOwnScriptEvent(GetId(), trigger->GetId(), kScriptEventClicked);
    PlayAnimation(kAnimationPause);
    return kWalkEnded;
}

// Along the path ---------------------------------------------------------------

bool CQVSCreature::StopsInSightOfGoal(const Vector& position)
{
    CQVSPathSearch& walker = GetPathSearch();
    // The area is used without a test, so a caller has to make sure there is one, as
    // AdvanceAlongPath does before it calls.
    CQVSArea* const area = LookUpArea();
    const float range = walker.arrivalDistance;
    // The target must already be raised to eye height, since only the creature's own end is raised
    // in here. Both the line of sight and a line against objects have to be clear.
    const auto clearTo = [&](const Vector& target) {
        const Vector eye = position + Vector{0.0f, 0.0f, kEyeHeight};
        if (area->TestLineOfSight(eye, target, nullptr, nullptr, GetId(), walker.targetId, 0, 0) != 1) {
            return false;
        }
        // Objects are tested in a thin slice around the middle height of the line: from 1.5 to 2.5
        // the band is 1.99 to 2.01.
        const float band = (eye.z + target.z) * 0.5f;
        ObjectId blocker = kInvalidObjectId;
        return area->TestLineAgainstObjects(eye, target, &blocker, nullptr, 0, band - kSightBand, band + kSightBand,
                                            walker.personalSpace, nullptr, 0) == 1;
    };
    if (walker.targetId != kInvalidObjectId) {
        Vector point;
        float reach = 0.0f;
        // A reach as large as the arrival distance needs no test here, because AdvanceAlongPath
        // has by then checked that reach and found the creature outside it.
        if (GetApproachPoint(walker.targetId, point, reach, 0) != 0 && reach < range &&
            DistanceSquaredXY(position, point) <= range * range &&
            clearTo(point + Vector{0.0f, 0.0f, kEyeHeight})) {
            return true;
        }
    }
    const std::vector<float>& path = walker.smoothedPath;
    // At least two points are needed. The end of the path is the fallback when the goal object
    // gives no reason to stop.
    if (path.size() > 2) {
        Vector last{path[path.size() - 2], path[path.size() - 1], 0.0f};
        if (DistanceSquaredXY(position, last) <= range * range) {
            last.z = area->GetHeightAt(last, 1) + kEyeHeight;
            return clearTo(last);
        }
    }
    return false;
}

bool CQVSCreature::AdvanceAlongPath(float distance, Vector& position, Vector& direction,
                                    std::vector<ObjectId>& contacts)
{
    // The result is true when the walk is over, by arrival or by a block, and false while it goes
    // on. The creature itself isn't moved: position and direction are handed back and pathCursor
    // moves past each point reached.
    CQVSArea* const area = LookUpArea();
    if (area == nullptr) {
        return false;
    }
    CQVSPathSearch& walker = GetPathSearch();
    const Vector facing = GetOrientation();
    direction = facing;
    position = GetPosition();
    if (walker.targetId != kInvalidObjectId) {
        Vector point;
        float reach = 0.0f;
        if (GetApproachPoint(walker.targetId, point, reach, 0) != 0 &&
            DistanceSquaredXY(position, point) <= reach * reach) {
            PlayAnimation(IdleAnimation());
            return true;
        }
    }
    // A non-zero keepExactGoal is what switches on stopping short of the goal, at arrivalDistance
    // and in plain sight of it.
    if (walker.keepExactGoal != 0 && StopsInSightOfGoal(position)) {
        PlayAnimation(IdleAnimation());
        return true;
    }
    std::vector<float>& path = walker.smoothedPath;
    const bool singleSegment = path.size() == 4;
    // This needs direction to hold the direction of travel already. Facing (1, 0) with the end 1 m
    // behind, the dot product is -1, so direction is turned back to (1, 0) and the creature steps
    // back without turning.
    const auto walkBackwardsIfTurning = [&](const Vector& end) {
        if (singleSegment && IsWalkAnimation(GetAnimation()) &&
            DistanceSquaredXY(position, end) <= kBackwardsRangeSquared &&
            direction.x * facing.x + direction.y * facing.y < kBackwardsDot) {
            direction = direction * -1.0f;
            PlayAnimation(kAnimationBackwards);
        }
    };
    float remaining = distance;
    while (walker.pathCursor + 1 < path.size()) {
        Vector point{path[walker.pathCursor], path[walker.pathCursor + 1], 0.0f};
        const Vector leg = FlatXY(point - position);
        const float legLength = LengthXY(leg);
        // Only the part of the leg this step covers is tested for obstacles, so something further
        // along doesn't stop the creature yet.
        const float d = remaining <= legLength || legLength == 0.0f ? remaining : legLength;
        const Vector unit = legLength > 0.0f ? leg * (1.0f / legLength) : Vector{};
        if (legLength > 0.0f && d > 0.0f) {
            Vector from = position;
            from.z = area->GetHeightAt(from, 1);
            Vector to = position + unit * d;
            to.z = area->GetHeightAt(to, 1);
            Vector hit;
            ObjectId blocker = kInvalidObjectId;
            if (!IsSegmentClear(from, to, hit, blocker)) {
                // The bump rules may clear or replace the path, so the loop must not go on with
                // it. A planned detour gives false and is walked from the next update; position
                // keeps the last point reached in this step.
                return ApplyBumpRules(blocker) != 0;
            }
        }
        // A step that lands exactly on the point ends here with the cursor unmoved. The next step
        // then meets a leg of zero length and moves the cursor past it.
        if (remaining <= legLength) {
            if (legLength == 0.0f) {
                break;
            }
            Vector next = position + unit * remaining;
            next.z = area->GetHeightAt(next, 1);
            area->CollectVolumesCrossedBySegment(position, next, contacts);
            direction = unit;
            walkBackwardsIfTurning(point);
            position = next;
            return false;
        }
        point.z = area->GetHeightAt(point, 1);
        area->CollectVolumesCrossedBySegment(position, point, contacts);
        walker.pathCursor += 2;
        if (walker.pathCursor + 1 >= path.size()) {
            if (legLength > 0.0f) {
                direction = unit;
                walkBackwardsIfTurning(point);
            }
            position = point;
            return true;
        }
        position = point;
        // What is left of the step goes into the next leg: a step of 1.0 over legs of 0.4 and 2.0
        // ends 0.6 along the second.
        remaining -= legLength;
    }
    return false;
}

std::int32_t CQVSCreature::ApplyBumpRules(ObjectId blocker)
{
    // The result is 1 when the walk has to stop and 0 when a detour has been planned and the walk
    // goes on.
    CQVSPathSearch& walker = GetPathSearch();
    const auto stopWalking = [&](const char* note) {
        PlayAnimation(IdleAnimation());
        if (note != nullptr) {
            walker.Report(0, 0, note);
        }
        return 1;
    };
    if (walker.bumpCount++ >= kMaxBumps) {
        walker.smoothedPath.clear();
        return stopWalking("aborted walking, Maximum number of bumps happened");
    }
    // Bumping into the goal itself counts as arrival, so the path is dropped and nothing is
    // reported.
    if (blocker != kInvalidObjectId && blocker == walker.targetId) {
        walker.smoothedPath.clear();
        return stopWalking(nullptr);
    }
    CQVSObject* const object = FindServerObject(blocker);
    CQVSCreature* const creature = object != nullptr ? object->AsServerCreature() : nullptr;
    // A detour is tried for a creature not met last time or one that has moved since. The same
    // creature on the same spot, like any blocker that is not a creature, falls through to the
    // stop at the end.
    if (creature != nullptr &&
        (blocker != walker.lastBlockerId ||
         DistanceSquaredXY(creature->GetPosition(), walker.lastBlockerPosition) > kMovedBlockerSquared)) {
        walker.lastBlockerId = blocker;
        walker.lastBlockerPosition = creature->GetPosition();
        CQVSDetour detour;
        detour.turnSide = walker.detourTurn;
        const std::int32_t planned = detour.GoAroundCreature(*this, *creature);
        if (planned == CQVSDetour::kNoDetour) {
            // Forgetting the blocker lets a later walk try a detour around it again, even if it
            // hasn't moved.
            walker.lastBlockerId = kInvalidObjectId;
            walker.lastBlockerPosition = Vector{};
            return stopWalking("aborted walking, we are totaly blocked. can't get around this creature at all.");
        }
        walker.detourTurn = detour.turnSide;
        // Two creatures meeting head on step aside to the same hand.
        const Vector& mine = GetOrientation();
        const Vector& theirs = creature->GetOrientation();
        const bool sameWay = mine.x * theirs.x + mine.y * theirs.y >= 0.0f;
        // This writes into the other creature's path search, so its own next detour starts from
        // this side. With sides 0 and 1, taking 1 from the side swaps them.
        creature->GetPathSearch().detourTurn = sameWay ? 1 - detour.turnSide : detour.turnSide;
        if (planned == CQVSDetour::kGoalInside) {
            return stopWalking(nullptr);
        }
        return 0;
    }
    return stopWalking("aborted walking, Bumped into this creature at this position already.");
}

bool CQVSCreature::IsSegmentClear(const Vector& from, const Vector& to, Vector& hit, ObjectId& blocker)
{
    CQVSArea* const area = LookUpArea();
    blocker = kInvalidObjectId;
    if (area == nullptr) {
        return true;
    }
    CQVSPathSearch& walker = GetPathSearch();
    const ObjectId target = walker.targetId;
    // The goal is hidden while the tests run, because the walker is handed to the clearance test
    // and a goal creature must count as a blocker too. It has to be put back before returning,
    // since ApplyBumpRules compares the blocker with it.
    walker.targetId = kInvalidObjectId;
    CQVSArea::IgnoreList ignore;
    if (walker.ignoredObjectId != kInvalidObjectId) {
        if (CQVSObject* const ignored = FindServerObject(walker.ignoredObjectId)) {
            ignore.Add(ignored);
        }
    }
    // The band runs from just below the lower end to just above the creature's head at the higher
    // one. With ends at 1.0 and 1.2 and a height of 1.8 it is 0.9 to 3.1.
    const float bandLow = std::min(from.z, to.z) - kObjectBandMargin;
    const float bandHigh = std::max(from.z, to.z) + walker.height + kObjectBandMargin;
    CQVMoveContact contact;
    ObjectId objectBlocker = kInvalidObjectId;
    const bool objectsClear = area->TestLineAgainstObjects(from, to, &objectBlocker, &ignore, 0, bandLow, bandHigh,
                                                           walker.personalSpace, &contact, 0) == 1;
    bool clear = false;
    // Creatures are tested only once the objects are clear, so an object in the way is the one
    // reported.
    if (objectsClear) {
        ObjectId creatureBlocker = kInvalidObjectId;
        clear = area->CheckCreatureClearance(from, to, &walker, 0, 0, &creatureBlocker, 1, &contact) == 1;
        if (!clear) {
            CQVSObject* const object = FindServerObject(creatureBlocker);
            CQVSCreature* const creature = object != nullptr ? object->AsServerCreature() : nullptr;
            if (creature != nullptr && BumpCreature(*creature, from, to) != 0) {
                creatureBlocker = kInvalidObjectId;
                // After a successful bump the way is tested again, and this second answer decides.
                // The blocker it names, or none, replaces the first.
                clear = area->CheckCreatureClearance(from, to, &walker, 0, 0, &creatureBlocker, 0, &contact) == 1;
            }
            blocker = creatureBlocker;
        }
    } else {
        blocker = objectBlocker;
        CQVSObject* const object = FindServerObject(objectBlocker);
        // Only a door in this animation sends the blocked event, with the door as its sender.
        // Other objects block without one.
        if (object != nullptr && object->AsServerDoor() != nullptr && object->GetAnimation() == kAnimationDoorBlocked) {
            PostOwnScriptEvent(objectBlocker, GetId(), kScriptEventBlocked);
        }
    }
    walker.targetId = target;
    // The hit point is written only for a blocked segment, so a caller can't rely on it after a
    // clear one.
    if (!clear) {
        hit = contact.stopPoint;
    }
    return clear;
}

// Trigger contacts -------------------------------------------------------------

void CQVSCreature::UpdateTriggerContacts(const Vector& from, const Vector& to, std::int32_t postEvents,
                                         const std::vector<ObjectId>* crossed, std::int32_t transitionsSpecial)
{
    CQVSArea* const area = LookUpArea();
    if (area == nullptr) {
        return;
    }
    std::vector<ObjectId> inside;
    area->CollectVolumesContainingPoint(to, inside);
    if (triggerContacts.empty() && inside.empty() && (crossed == nullptr || crossed->empty())) {
        return;
    }
    // A volume the step crossed in and out again gets both events.
    if (crossed != nullptr && postEvents != 0 && !(from == to)) {
        for (const ObjectId id : *crossed) {
            if (!Listed(inside, id) && !Listed(triggerContacts, id)) {
                // Each added volume becomes a contact in its own call, and the final comparison
                // takes it away again. In A, crossing B and C and ending in A: {A, B} enters B,
                // {A, B, C} enters C, and the last {A} exits both. An id listed twice enters once.
                std::vector<ObjectId> passing = triggerContacts;
                passing.push_back(id);
                DiffTriggerContacts(passing, postEvents, transitionsSpecial);
            }
        }
    }
    DiffTriggerContacts(inside, postEvents, transitionsSpecial);
}

void CQVSCreature::RefreshTriggerPresence(std::int32_t transitionsSpecial)
{
    std::vector<ObjectId> inside;
    // Without an area the list stays empty, so the creature leaves all its contacts and their exit
    // events are posted.
    if (CQVSArea* const area = LookUpArea()) {
        area->CollectVolumesContainingPoint(GetPosition(), inside);
    }
    DiffTriggerContacts(inside, 1, transitionsSpecial);
}

// An area of effect keeps the creatures inside in their stands-in lists,
// also as it moves: a step's enter or exit event goes only where the list
// changes, so the two never tell it twice. Other volumes always hear.
bool CQVSCreature::EnterAreaEffect(const CQVSObject& object)
{
    if (object.GetObjectType() != kObjectTypeAreaOfEffect) {
        return true;
    }
    if (std::find(standingInAreaEffects.begin(), standingInAreaEffects.end(), object.GetId()) !=
        standingInAreaEffects.end()) {
        return false;
    }
    standingInAreaEffects.push_back(object.GetId());
    return true;
}

bool CQVSCreature::LeaveAreaEffect(const CQVSObject& object)
{
    if (object.GetObjectType() != kObjectTypeAreaOfEffect) {
        return true;
    }
    const auto found = std::find(standingInAreaEffects.begin(), standingInAreaEffects.end(), object.GetId());
    if (found == standingInAreaEffects.end()) {
        return false;
    }
    standingInAreaEffects.erase(found);
    return true;
}

void CQVSCreature::DiffTriggerContacts(const std::vector<ObjectId>& contacts, std::int32_t postEvents,
                                       std::int32_t transitionsSpecial)
{
    if (postEvents != 0) {
        // Exits go out before entries. Both loops compare with the old contacts, so that list may
        // be replaced only after them. With postEvents at zero it is replaced silently.
        for (const ObjectId id : triggerContacts) {
            CQVSObject* const object = Listed(contacts, id) ? nullptr : FindServerObject(id);
            // LeaveAreaEffect also changes the list it tests, so it has to come last, when the
            // object is known to exist and not to be a door.
            if (object != nullptr && object->AsServerDoor() == nullptr && LeaveAreaEffect(*object)) {
                PostOwnScriptEvent(GetId(), id, kScriptEventExited);
            }
        }
        CServerExoApp* const server = GetServerExoApp();
        const bool leader = server != nullptr && server->GetPlayerCreatureId() == GetId();
        for (const ObjectId id : contacts) {
            CQVSObject* const object = Listed(triggerContacts, id) ? nullptr : FindServerObject(id);
            if (object == nullptr || object->AsServerDoor() != nullptr) {
                continue;
            }
            const CQVSTrigger* const trigger = object->AsServerTrigger();
            // Transitions get no enter event here. A creature no player controls posts event 0,
            // the player's current creature posts a click, and other player-controlled creatures
            // post nothing.
            if (transitionsSpecial != 0 && trigger != nullptr && trigger->isTransition != 0) {
                if (!IsPlayerControlled()) {
                    PostOwnScriptEvent(GetId(), id, 0);
                } else if (leader) {
                    PostOwnScriptEvent(GetId(), id, kScriptEventClicked);
                }
                continue;
            }
            if (EnterAreaEffect(*object)) {
                PostOwnScriptEvent(GetId(), id, kScriptEventEntered);
            }
        }
    }
    if (contacts != triggerContacts) {
        triggerContacts = contacts;
    }
}

// Slides ----------------------------------------------------------------------

std::int32_t CQVSCreature::UpdateSlide(std::int32_t elapsedMs)
{
    const CQVSPathSearch& walker = GetPathSearch();
    float speed = kSlideSpeed;
    // One slide state moves at a fixed speed; the others take theirs from the distance left to the
    // next point.
    if (moveState != kMovementFirstWalking) {
        const std::vector<float>& path = walker.smoothedPath;
        float legLength = 0.0f;
        if (walker.pathCursor + 1 < path.size()) {
            legLength = LengthXY(Vector{path[walker.pathCursor], path[walker.pathCursor + 1], 0.0f} - GetPosition());
        }
        // The distance is measured anew each update, so the slide eases out: 3.3 m left gives 10 m
        // per second, 1.65 m left gives 5.
        speed = legLength / kSlideSegmentSeconds;
    }
    // Slide speeds are in metres per second, unlike walking speeds, and no ramp is applied. The
    // direction worked out below is not used, so a slide doesn't turn the creature.
    const float step = speed * static_cast<float>(elapsedMs) / 1000.0f;
    Vector position;
    Vector direction;
    std::vector<ObjectId> crossed;
    const bool ended = AdvanceAlongPath(step, position, direction, crossed);
    if (!ended) {
        UpdateTriggerContacts(GetPosition(), position, 1, &crossed, 1);
        SetPosition(position);
        slideDistance += step;
        return kActionInProgress;
    }
    SetPosition(position);
    slideDistance = 0.0f;
    return kWalkEnded;
}

void CQVSCreature::StartForcedMove(std::int32_t)
{
    // A slide nobody sees is not stepped frame by frame: it runs to its
    // end at once, in steps short enough for the bump and trigger tests.
    constexpr std::int32_t kUnseenStepMs = 50;
    constexpr std::int32_t kUnseenSteps = 2000;
    // The slide starts at the first path point, and the fresh stamp keeps earlier time out of its
    // first step. Path and moveState must be set before the call, as UpdateSlide takes its speed
    // from them.
    GetPathSearch().pathCursor = 0;
    slideDistance = 0.0f;
    TakeWalkStamp();
    if (GetVisibleToPlayer() != 0) {
        return;
    }
    // The count bounds the loop at 2000 steps of 50 ms, or 100 seconds of sliding, so a path that
    // never reports its end can't hang the server. The creature is marked as stopped either way.
    for (std::int32_t step = 0; step < kUnseenSteps; ++step) {
        if (UpdateSlide(kUnseenStepMs) == kWalkEnded) {
            break;
        }
    }
    moveState = kMovementStopped;
}

// What the walk asks of the rest of the creature -------------------------------

void CQVSCreature::ResetWalkState()
{
    CQVSPathSearch& walker = GetPathSearch();
    walker.progressMarked = 1;
    walker.progressWord = 0;
    ++walker.progressMarkCount;
    const std::size_t length = walker.smoothedPath.size();
    // Two floats make a point: with 10 floats and the cursor at 4, three points remain. The
    // comparison keeps the unsigned subtraction from wrapping when the cursor is past the end.
    walker.progressRemainingPoints =
        static_cast<std::uint32_t>(length > walker.pathCursor ? (length - walker.pathCursor) / 2 : 0);
    walker.progressPosition = GetPosition();
    walker.progressFacing = GetOrientation();
}

CQVSActionNode CQVSCreature::MakeForcedMove(std::uint16_t group, const Vector& point, ObjectId areaId,
                                            ObjectId object)
{
    CQVSActionNode node;
    node.actionId = kActionMoveToPoint;
    node.groupId = group;
    node.targetArea = areaId;
    node.targetLocation = point;
    node.targetObject = object;
    return node;
}

std::int32_t CQVSCreature::RunForcedMove(const CQVSActionNode& node)
{
    // The search limit and facing of the jump to a point: the goal itself
    // or a spot within 1 m of it.
    constexpr float kForcedJumpLimit = 1.0f;
    constexpr float kForcedJumpFacingX = 0.0f;
    ResetWalkState();
    CQVSQueuedAction jump;
    jump.groupId = static_cast<std::uint16_t>(node.groupId);
    // A goal object takes precedence and the point in the node is then ignored. Either jump runs
    // at once instead of being queued.
    if (node.targetObject != kInvalidObjectId) {
        jump.type = kActionJumpToObject;
        jump.SetParameters(ActionParameters(CQVSActionParameter::Object(node.targetObject), CQVSActionParameter::Int(1)));
        return RunJumpToObjectAction(jump);
    }
    jump.type = kActionJumpToPoint;
    // The parameters are matched by position, so their order has to stay: x, y, z, area, a flag,
    // the search limit and the facing.
    jump.SetParameters(ActionParameters(
        CQVSActionParameter::Float(node.targetLocation.x), CQVSActionParameter::Float(node.targetLocation.y),
        CQVSActionParameter::Float(node.targetLocation.z), CQVSActionParameter::Object(node.targetArea),
        CQVSActionParameter::Int(1), CQVSActionParameter::Float(kForcedJumpLimit),
        CQVSActionParameter::Float(kForcedJumpFacingX)));
    return RunJumpToPointAction(jump);
}

std::int32_t CQVSCreature::IsWithinRange(ObjectId target, std::int32_t sightMode, float extra)
{
    CQVSObject* const object = FindServerObject(target);
    CQVSArea* const area = LookUpArea();
    // Positions in different areas can't be compared, so an object elsewhere is out of range
    // however close the numbers are.
    if (object == nullptr || area == nullptr || object->LookUpArea() != area) {
        return 0;
    }
    // For a transition only standing inside it counts; sightMode and extra have no effect.
    if (const CQVSTrigger* const trigger = object->AsServerTrigger(); trigger != nullptr && trigger->isTransition != 0) {
        return trigger->ContainsPoint(GetPosition());
    }
    Vector point;
    float range = 0.0f;
    if (GetApproachPoint(target, point, range, 0) == 0) {
        return 0;
    }
    const Vector eye{0.0f, 0.0f, kEyeHeight};
    if (area->TestLineOfSight(GetPosition() + eye, point + eye, nullptr, nullptr, GetId(), target, sightMode, 0) != 1) {
        return 0;
    }
    // The slack makes up for a walk that stops a little short. With extra 0 and a range of 1.5 the
    // limit is 1.6, compared on the flat as 2.56 squared.
    const float limit = extra + kReachSlack + range;
    return DistanceSquaredXY(GetPosition(), point) <= limit * limit ? 1 : 0;
}

// Direct steering: the player steers the controlled creature with a heading
// and movement bits instead of asking for a path. A new command turns the
// creature and works out a short goal the walkmesh allows, sliding along
// walls when the straight line is blocked; every tick then moves a frame's
// worth toward that goal.
#include <algorithm>
#include <array>
#include <cmath>

#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerExoApp.h"
#include "server/commands/CScriptEventData.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSDoor.h"
#include "server/world/CQVSPathSearch.h"
#include "server/world/FixedObjectEvents.h"

namespace {

using P = CQVSActionParameter;

// Forward and backward together do not cancel out: the pair 0x3 is the code for running forward,
// and either bit alone means walking that way.
constexpr std::int32_t kBitForward = 0x1;
constexpr std::int32_t kBitBackward = 0x2;
constexpr std::int32_t kBitStrafeLeft = 0x4;
constexpr std::int32_t kBitStrafeRight = 0x8;
constexpr std::int32_t kBitTurnLeft = 0x10;
constexpr std::int32_t kBitTurnRight = 0x20;

constexpr float kTurnRadians = 30.0f * kDegreesToRadians;
constexpr float kStrafeStep = 0.8f;
// A step covers 400 ms at the movement rate.
constexpr float kStepMilliseconds = 400.0f;
// Used twice: as the gap beyond which the client's position is considered, and as the search
// radius around it.
constexpr float kResyncDistance = 0.5f;
constexpr float kLineSearchEnd = 0.005f;
constexpr std::int32_t kSideRounds = 15;
constexpr float kLeastSideFactor = 0.25f;
// The speed of the plain strafes: one step above 1600.
constexpr float kStrafeSpeed = 1600.0001f;
// How far the client's idea of the creature's place may be from the
// server's before the server's is kept.
constexpr float kClientPositionTrustSquared = 2.0f * 2.0f;

constexpr std::int32_t kAnimationIdle = 10000;
constexpr std::int32_t kAnimationStrafeLeftStill = 10078;
constexpr std::int32_t kAnimationStrafeRightStill = 10079;

// RunMoveInDirectionAction returns a final step result unchanged as its action result, so these
// numbers reach the action's caller and cannot be renumbered freely.
enum StepResult : std::int32_t { kStepMoving = 1, kStepReached = 2, kStepStopped = 3 };

std::int32_t SteeringAnimation(std::int32_t bits)
{
    const bool forward = (bits & kBitForward) != 0;
    const bool backward = (bits & kBitBackward) != 0;
    // Left wins when both strafe bits are set, as it does where the move direction is built.
    const int side = (bits & kBitStrafeLeft) != 0 ? 1 : (bits & kBitStrafeRight) != 0 ? 2 : 0;
    // Walking backward has one animation, so a strafe bit set with it does not change the choice.
    if (backward && !forward) {
        return 10003;
    }
    if (forward && !backward) {
        return std::array<std::int32_t, 3>{10002, 10084, 10085}[static_cast<std::size_t>(side)];
    }
    if (forward && backward) {
        return std::array<std::int32_t, 3>{10004, 10086, 10087}[static_cast<std::size_t>(side)];
    }
    return std::array<std::int32_t, 3>{10004, kAnimationStrafeLeftStill,
                                       kAnimationStrafeRightStill}[static_cast<std::size_t>(side)];
}

Vector TurnAboutZ(const Vector& v, float radians)
{
    // A positive angle turns left, seen from above: (1, 0) turned by 90 degrees becomes (0, 1).
    // The height is left alone.
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

Vector NormalizedFlat(const Vector& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // The height counts in the length and is scaled too. A zero vector comes back as it is, which
    // avoids a division by zero when no movement bit is set.
    return length > 0.0f ? v * (1.0f / length) : v;
}

} // namespace

bool CQVSCreature::WalksStraightTo(CQVSArea& area, const Vector& from, const Vector& to)
{
    CQVSPathSearch& walker = GetPathSearch();
    // The area's current walker is set before each check, so the helper does not depend on who
    // used the area last. Any result other than kWalkReached counts as blocked.
    area.SetCurrentWalker(&walker);
    return area.CheckStraightWalk(from, to, &walker.personalSpace, 0, nullptr, walker.height) ==
           CQVSArea::kWalkReached;
}

// Tries the full step, then a shorter one on the same line, then a slide to one side. On success
// goal and factor describe the step to take. On failure they still hold the last attempt, so the
// caller must not use them.
bool CQVSCreature::FindSteeringGoal(CQVSArea& area, const Vector& position, const Vector& move, float step,
                                    std::int32_t& repeat, Vector& goal, float& factor)
{
    const auto at = [&](const Vector& direction, float length) {
        Vector point = position + direction * length;
        point.z = area.GetHeightAt(point, 1);
        return point;
    };
    goal = at(move, step);
    factor = 1.0f;
    if (WalksStraightTo(area, position, goal)) {
        return true;
    }
    // Along the line by halving: a free probe moves the fraction out, a
    // blocked one back.
    float fraction = 0.5f;
    float adjustment = 0.25f;
    bool found = false;
    Vector lastFree;
    // Six probes, since the adjustment drops from 0.25 to about 0.0039 in six halvings. If all are
    // free they run 0.5, 0.75, 0.875 and on to 0.984; if all are blocked they shrink to 1/64 of
    // the step. A later free probe always lies beyond an earlier one, so the last free one is the
    // farthest.
    while (true) {
        const Vector probe = at(move, step * fraction);
        if (WalksStraightTo(area, position, probe)) {
            found = true;
            lastFree = probe;
            fraction += adjustment;
        } else {
            fraction -= adjustment;
        }
        adjustment *= 0.5f;
        if (adjustment <= kLineSearchEnd) {
            break;
        }
    }
    if (found) {
        goal = lastFree;
        // A shortened step uses up one extra repeat, but the count is not taken below 1 here. The
        // factor stays 1, so the creature keeps its full speed on the shorter line.
        if (repeat > 1) {
            --repeat;
        }
        return true;
    }
    // Sideways on both sides at once: each side narrows a blocked and a
    // free direction toward the wall's run.
    struct Side {
        Vector blocked;
        Vector free;
        bool active = true;
    };
    // The move turned a quarter to the right: (1, 0) gives (0, -1). This direction and its
    // opposite start out as free without having been probed, so the chosen goal still needs the
    // check at the end.
    const Vector right = NormalizedFlat({move.y, -move.x, 0.0f});
    std::array<Side, 2> sides{Side{move, right}, Side{move, right * -1.0f}};
    for (std::int32_t round = 0; round < kSideRounds && (sides[0].active || sides[1].active); ++round) {
        std::array<bool, 2> blocked{false, false};
        std::array<Vector, 2> bisector{};
        // Both sides are probed before either is updated, because a blocked side also needs the
        // other's result from the same round. The first bisector lies 45 degrees off the move; a
        // free one is followed by 22.5, a blocked one by 67.5.
        for (std::size_t s = 0; s < 2; ++s) {
            if (sides[s].active) {
                bisector[s] = NormalizedFlat(sides[s].blocked + sides[s].free);
                blocked[s] = !WalksStraightTo(area, position, position + bisector[s] * step);
            }
        }
        for (std::size_t s = 0; s < 2; ++s) {
            if (!sides[s].active) {
                continue;
            }
            if (!blocked[s]) {
                sides[s].free = bisector[s];
            } else {
                sides[s].blocked = bisector[s];
                const std::size_t other = 1 - s;
                // A blocked side stays in only while the other is active and blocked as well. Once
                // one side is alone, its first blocked probe drops it too and ends the loop.
                sides[s].active = sides[other].active && blocked[other];
            }
        }
    }
    // A side that alone is still active wins. If both or neither are, the one whose free direction
    // lies closer to the wanted move is taken, and a tie goes to the right.
    const Side& taken = sides[0].active == sides[1].active
                            ? (DotProduct(sides[1].free, move) > DotProduct(sides[0].free, move) ? sides[1] : sides[0])
                            : (sides[0].active ? sides[0] : sides[1]);
    // The factor is the cosine of the angle between slide and move. At 60 degrees it is 0.5, so a
    // step of 0.8 becomes 0.4; near a right angle it is held at 0.25. The caller also slows the
    // creature by it.
    factor = std::max(DotProduct(taken.free, move), kLeastSideFactor);
    goal = at(taken.free, step * factor);
    return WalksStraightTo(area, position, goal);
}

void CQVSCreature::ResetSentSteeringRecord(std::int32_t stamp)
{
    CQVSPlayer* const player = FindPlayerControlling(GetId());
    CQVSLastUpdateObject* const record = player != nullptr ? player->FindSentObjectState(GetId()) : nullptr;
    if (record != nullptr) {
        record->moveWord = 0;
        record->moveStep = 0;
        record->moveMask = 0xFFFF;
        // One below the current stamp, so that the record does not already hold the stamp being
        // handled.
        record->lastMoveStamp = stamp - 1;
    }
}

std::int32_t CQVSCreature::QueueDirectMove(std::uint16_t group, float x, float y, std::int32_t heading,
                                          std::int32_t stamp, std::int32_t flags, std::int32_t repeat)
{
    if (LookUpArea() == nullptr) {
        return 0;
    }
    // For a creature that may only walk, dropping the backward bit turns the running pair 0x3 into
    // plain forward, 0x1.
    if (walkOnly != 0) {
        flags &= ~kBitBackward;
    }
    QueueAction(kActionMoveInDirection, group,
                ActionParameters(P::Float(x), P::Float(y), P::Int(heading), P::Int(stamp), P::Int(flags),
                                 P::Int(repeat), P::Int(1)));
    return 1;
}

std::int32_t CQVSCreature::RunMoveInDirectionAction(CQVSQueuedAction& entry)
{
    float clientX = 0.0f;
    float clientY = 0.0f;
    std::int32_t heading = 0;
    std::int32_t stamp = 0;
    std::int32_t bits = 0;
    std::int32_t repeat = 0;
    std::int32_t fresh = 0;
    // All seven parameters are read before anything changes, so a malformed entry fails without
    // touching the creature. Their order must match the two places that queue this action.
    if (!entry.GetFloat(0, clientX) || !entry.GetFloat(1, clientY) || !entry.GetInt(2, heading) ||
        !entry.GetInt(3, stamp) || !entry.GetInt(4, bits) || !entry.GetInt(5, repeat) || !entry.GetInt(6, fresh)) {
        return kActionFailed;
    }
    if (!CanTakeActions()) {
        return kActionFailed;
    }
    CQVSArea* const area = LookUpArea();
    if (area == nullptr) {
        return kActionFailed;
    }
    steeringActive = 1;
    // Asked again at run time, because walkOnly may have changed since the entry was queued.
    if (walkOnly != 0 && (bits & (kBitForward | kBitBackward)) == (kBitForward | kBitBackward)) {
        bits &= ~kBitBackward;
    }
    const bool run = (bits & (kBitForward | kBitBackward)) == (kBitForward | kBitBackward);
    CQVSPathSearch& walker = GetPathSearch();
    // Only the first pass of an entry turns the creature and picks a goal. The flag is then
    // cleared in the entry, and later passes go straight to AdvanceSteering with the stored goal
    // and factor.
    if (fresh != 0) {
        baseMovementRateFactor = 1.0f;
        // The heading is in tenths of a degree: 900 is 90 degrees and gives a facing of (0, 1).
        const float angle = static_cast<float>(heading) / 10.0f * kDegreesToRadians;
        Vector facing{std::cos(angle), std::sin(angle), 0.0f};
        Vector move;
        float step = 0.0f;
        if ((bits & kBitStrafeLeft) != 0) {
            move = move + Vector{-std::sin(angle), std::cos(angle), 0.0f};
            step = kStrafeStep;
        } else if ((bits & kBitStrafeRight) != 0) {
            move = move + Vector{std::sin(angle), -std::cos(angle), 0.0f};
            step = kStrafeStep;
        }
        if ((bits & (kBitForward | kBitBackward)) != 0) {
            const bool backOnly = (bits & (kBitForward | kBitBackward)) == kBitBackward;
            move = backOnly ? move - facing : move + facing;
            // Replaces the strafe step when both kinds of bit are set. The rate is in thousandths
            // of a unit per second: 2000 over 400 ms gives 0.8.
            step = (run ? GetRunSpeed() : GetWalkSpeed()) * kStepMilliseconds / 1000000.0f;
        }
        if ((bits & kBitTurnLeft) != 0) {
            move = TurnAboutZ(move, kTurnRadians);
            facing = TurnAboutZ(facing, kTurnRadians);
        } else if ((bits & kBitTurnRight) != 0) {
            move = TurnAboutZ(move, -kTurnRadians);
            facing = TurnAboutZ(facing, -kTurnRadians);
        }
        SetOrientation(NormalizedFlat(facing));
        // Without this a forward strafe would be about 1.41 times as long as a straight step.
        move = NormalizedFlat(move);

        // The client's idea of where the creature stands is taken when it
        // is near the server's: a client far off would otherwise move the
        // creature to any spot it could stand on.
        Vector position = GetPosition();
        const Vector reported{clientX, clientY, 0.0f};
        const Vector offset = position - reported;
        const float flatSquared = offset.x * offset.x + offset.y * offset.y;
        Vector spot;
        // A client 1.0 away on the ground may move the creature to a standing spot near its
        // report. One 3.0 away gives 9, above the limit of 4, and the server's position stays.
        if (DotProduct(offset, offset) > kResyncDistance * kResyncDistance && flatSquared <= kClientPositionTrustSquared) {
            area->SetCurrentWalker(&walker);
            if (area->FindStandingSpotNear(reported, &walker, 0, spot, kResyncDistance) != 0) {
                SetPosition(spot);
                position = spot;
            }
        }
        Vector goal = position + move * step;
        goal.z = area->GetHeightAt(goal, 1);
        ObjectId blocker = kInvalidObjectId;
        if (area->CheckCreatureClearance(position, goal, &walker, 0, 0, &blocker, 0, nullptr) == 0) {
            // A creature in the way is bumped before the goal is searched. The search runs in any
            // case, so a blocker that does not yield only leads to a shorter step or a slide.
            if (CQVSCreature* const other = GetServerExoApp() != nullptr
                                                ? GetServerExoApp()->FindCreature(blocker)
                                                : nullptr) {
                BumpCreature(*other, position, goal);
            }
        }
        float factor = 1.0f;
        if (!FindSteeringGoal(*area, position, move, step, repeat, goal, factor)) {
            walker.progressWord = static_cast<std::uint32_t>(stamp);
            ResetSentSteeringRecord(stamp);
            steeringActive = 0;
            PlayAnimation(kAnimationIdle);
            return kActionFailed;
        }
        // Setting a parameter sets the count to just past it: the repeat
        // count goes first, then the spent new-command flag.
        entry.SetParameter(5, P::Int(repeat));
        entry.SetParameter(6, P::Int(0));
        baseMovementRateFactor = factor;
        // The old path is cleared before the single goal point goes in. AdvanceSteering reads its
        // x and y as the first two floats and stops if they are not there.
        walker.ClearPath();
        walker.smoothedPath = {goal.x, goal.y};
        walker.pathCursor = 0;
        walker.ownerId = GetId();
        walker.targetId = kInvalidObjectId;
        walker.goalAreaId = area->GetId();
        walker.goal = goal;
        walker.start = position;
        walker.progressWord = static_cast<std::uint32_t>(stamp);
        // Restarts the walk clock, so time that passed before this command does not count as
        // movement toward the new goal.
        TakeWalkStamp();
    }
    // Must come before AdvanceSteering, which reads the creature's animation to choose the speed.
    PlayAnimation(SteeringAnimation(bits));
    const std::int32_t result = AdvanceSteering(run ? 1 : 0);
    if (result == kStepMoving) {
        return kActionInProgress;
    }
    // The rest of the repeats goes on as a fresh entry from the place reached: a count of 3 queues
    // 2, then 1, and then stops. steeringActive and the animation are left on, so the creature
    // does not fall idle in between.
    if (result == kStepReached && repeat > 1) {
        const Vector& facing = GetOrientation();
        float degrees = std::atan2(facing.y, facing.x) * kRadiansToDegrees;
        // atan2 gives -180 to 180, so -90 becomes 270. The heading must not be negative when it is
        // cast to an unsigned type.
        if (degrees < 0.0f) {
            degrees += 360.0f;
        }
        // The fraction is dropped before the scaling: 123.7 degrees is sent on as 1230, not 1237.
        const auto tenths = static_cast<std::uint16_t>(static_cast<std::int32_t>(degrees) * 10);
        const Vector& position = GetPosition();
        QueueAction(kActionMoveInDirection, entry.groupId,
                    ActionParameters(P::Float(position.x), P::Float(position.y), P::Int(tenths), P::Int(stamp),
                                     P::Int(bits), P::Int(repeat - 1), P::Int(1)));
        return kActionDone;
    }
    steeringActive = 0;
    PlayAnimation(kAnimationIdle);
    return result;
}

std::int32_t CQVSCreature::AdvanceSteering(std::int32_t run)
{
    const std::int32_t elapsed = MillisecondsSinceWalkStamp(false);
    // With no time passed the stamp is left alone and the step counts as still moving.
    if (elapsed == 0) {
        return kStepMoving;
    }
    TakeWalkStamp();
    CQVSPathSearch& walker = GetPathSearch();
    CQVSArea* const area = LookUpArea();
    if (walker.smoothedPath.size() < 2 || area == nullptr) {
        return kStepStopped;
    }
    const std::int32_t animation = GetAnimation();
    const float speed = animation == kAnimationStrafeLeftStill || animation == kAnimationStrafeRightStill
                            ? kStrafeSpeed
                            : (run != 0 ? GetRunSpeed() : GetWalkSpeed());
    // With a factor of 0.5, a speed of 2000 and 100 ms, the creature covers 0.1.
    const float distance = baseMovementRateFactor * speed * static_cast<float>(elapsed) / 1000000.0f;
    Vector goal{walker.smoothedPath[0], walker.smoothedPath[1], 0.0f};
    goal.z = area->GetHeightAt(goal, 1);
    const Vector from = GetPosition();
    const Vector toGoal = goal - from;
    Vector to = goal;
    std::int32_t result = kStepReached;
    // Within reach the step ends exactly on the goal, so a long tick cannot carry the creature
    // past it.
    if (DotProduct(toGoal, toGoal) > distance * distance) {
        to = from + NormalizedFlat(toGoal) * distance;
        result = kStepMoving;
    }
    ObjectId blocker = kInvalidObjectId;
    // A blocked step leaves the creature where it was, and the stopped result also ends any
    // repeats.
    if (area->CheckCreatureClearance(from, to, &walker, 0, 0, &blocker, 0, nullptr) == 0) {
        return kStepStopped;
    }
    UpdateTriggerContacts(from, to, 1, nullptr, 1);
    const ObjectId doorId = area->FindDoorCrossedBySegment(from, to);
    CServerExoApp* const server = GetServerExoApp();
    CQVSDoor* const door = server != nullptr && doorId != kInvalidObjectId ? server->FindDoor(doorId) : nullptr;
    // Only an area transition door stops the step. It is sent a click naming this creature, which
    // stays on its side of the door; crossing any other door goes on as a normal step.
    if (door != nullptr && door->IsAreaTransition() != 0) {
        auto* clicked = new CScriptEventData();
        clicked->eventType = ScriptEventType::kClicked;
        clicked->SetObjectId(0, GetId());
        PostScriptEvent(GetId(), doorId, clicked);
        return kStepStopped;
    }
    // The point was interpolated between two heights, so it is put on the ground before the
    // creature is moved there.
    to.z = area->GetHeightAt(to, 1);
    SetPosition(to);
    return result;
}

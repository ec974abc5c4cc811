// A party follower walks the leader's trail. The client's formation keeps
// the trail and each member's follow record; every frame the follower's
// speed is worked out from how far behind it is, its follow modes spend the
// frame's distance along the trail or straight toward its formation point,
// and the creature is placed and turned.
#include <algorithm>
#include <cmath>

#include "server/app/CServerClientLink.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSPathSearch.h"

namespace {

using P = CQVSActionParameter;
using Record = CQVParty::FormationRecord;

// Follow modes of a member's record.
constexpr std::int32_t kModeRestart = -1;
// Hands the walk to queued move actions when neither the formation point nor the anchor can be
// reached straight.
constexpr std::int32_t kModeReplan = 0;
// Normal following: the anchor runs along the trail and the member keeps its offset from it.
constexpr std::int32_t kModeTrail = 1;
constexpr std::int32_t kModeToAnchor = 2;
constexpr std::int32_t kModeLookAhead = 3;
constexpr std::int32_t kModeToFormation = 4;
constexpr std::int32_t kModeResume = 5;
// The waiting modes must stay consecutive from here, since the distance from this value is the
// index into kModeAfterWait.
constexpr std::int32_t kModeWaitStandable = 6;
constexpr std::int32_t kModeWaitLast = 9;
constexpr std::int32_t kModeSkipBlocked = 10;
// What each waiting mode (6-9) goes on with once the trail reaches its
// target.
constexpr std::int32_t kModeAfterWait[] = {kModeTrail, kModeLookAhead, kModeToFormation, kModeToAnchor};
constexpr std::int32_t kModeWaitSpot = 7;

// Speed rules: a target that jumped 4 or more, or lies 10 or more ahead,
// makes the follower run.
constexpr float kTargetJumpSquared = 16.0f;
// Squared like the other limits with that ending, because the code compares squared distances and
// saves the root.
constexpr float kFarBehindSquared = 100.0f;
constexpr float kLeaderMovingSpeed = 0.1f;
constexpr float kWalkShare = 0.9f;
constexpr float kIdleRunShare = 0.6f;
constexpr float kTargetStillSquared = 0.001f;
// The frame's speed grows with how far the target moved.
constexpr float kNearScaleSquared = 1.0f;
// 15 squared.
constexpr float kMiddleScaleSquared = 225.0f;
constexpr float kNearScale = 0.9f;
constexpr float kMiddleScale = 1.2f;
constexpr float kFarScale = 1.5f;
// Follow speeds are kept in thousandths of a metre per second, while the leader's speed comes in
// metres.
constexpr float kSpeedUnitsPerMetre = 1000.0f;
// Thousandths of a metre per second times milliseconds gives millionths of a metre, hence this
// divisor.
constexpr float kMicrosecondsPerSecond = 1000000.0f;
// Below this smoothed speed the follower stands.
constexpr float kStandingSpeed = 10.0f;
// At or below this the old speed is not averaged in, so a member that did not move drops to 0 at
// once.
constexpr float kSmoothingFloor = 0.0001f;

// Straight heads for a point use this share of the distance.
constexpr float kStraightShare = 0.7f;
constexpr float kPlacementShare = 0.5f;
// About 0.03 apart.
constexpr float kSamePointSquared = 0.001f;
constexpr float kLookAheadDistance = 5.0f;
constexpr float kLookAheadStep = 1.0f;
// Time the member must have spent in mode 3 before it may leave the trail for its formation point.
constexpr std::int32_t kLookAheadSettleMs = 3000;
// Mode 5 starts over from the trail only once it holds a few points.
constexpr std::int32_t kResumeTrailPoints = 4;
// A re-planned follower waits while the leader stays this close (squared)
// to where it stood at the re-plan.
constexpr float kLeaderStillSquared = 49.0f;
constexpr float kReplanSearch = 3.0f;
constexpr float kReplanNearRange = 0.5f;
constexpr float kReplanTimeout = 30.0f;
constexpr std::uint16_t kScriptEventBlocked = 31;

// Answers of a follower's straight walk test.
namespace FollowWalk {
constexpr std::int32_t kClear = 0;
constexpr std::int32_t kPartyMember = 1;
constexpr std::int32_t kBlocked = 2;
} // namespace FollowWalk

// The trail point's heading as a facing, blended toward the next point's.
Vector BlendedFacing(const CQVParty& party, std::int32_t position, float share)
{
    const Vector from = CQVParty::FacingOfHeading(party.GetTrailPoint(position).heading);
    const Vector to = CQVParty::FacingOfHeading(party.GetTrailPoint(position + 1).heading);
    const Vector blend = from * (1.0f - share) + to * share;
    // Opposite headings cancel out halfway, leaving a blend with no direction, so the first
    // heading is used.
    return LengthXY(blend) < kMinDirectionLength ? from : blend;
}

} // namespace

// One frame's view of the follower: its party, record, area and leader.
struct CQVSCreature::FollowContext {
    CQVParty& party;
    Record& record;
    CQVSArea& area;
    // May be null when the server cannot find the leader; users must check.
    CQVSCreature* leader;
    // The member's index in the formation.
    std::int32_t slot;
    // Describes the latest TestFollowWalk alone, as each test clears it first. Read it before
    // testing again.
    ObjectId blocker = kInvalidObjectId;

    void SetMode(std::int32_t mode) { party.SetFollowMode(slot, mode); }

    // The member goes on from the anchor moved ahead, at the point.
    void TakeAnchor(const Record& ahead, const Vector& point)
    {
        // The anchor moved ahead is a copy of the whole record, so just the fields that the move
        // changed are taken over.
        record.pathPosition = ahead.pathPosition;
        record.anchorPoint = ahead.anchorPoint;
        record.position = point;
    }

    // How far a straight head for the target gets with the distance: the
    // step point and the whole way's length.
    Vector StepToward(const Vector& target, float distance, float& length) const
    {
        const Vector toTarget = target - record.position;
        length = std::sqrt(DotProduct(toTarget, toTarget));
        const float reach = kStraightShare * distance;
        // With distance 2 and a target 10 away the reach is 1.4 and the step covers 14 percent of
        // the way. A length of 0 counts as reached, which also keeps it out of the division.
        return length <= reach ? target : record.position + toTarget * (reach / length);
    }

    // The record's anchor moved forward along the trail by up to the
    // distance, never past the head; the distance left over.
    float Advance(Record& anchor, float distance) const
    {
        // At the head the loop ends with distance unspent; callers use that remainder. With 3 to
        // go and legs of 1 and 4, it passes the first point, goes 2 into the second leg and
        // returns 0.
        while (distance > 0.0f && party.StepsBehindHead(anchor.pathPosition) > 0) {
            // The trail is a ring, so the index after the last slot is 0.
            const std::int32_t next = (anchor.pathPosition + 1) % CQVParty::kTrailPoints;
            const Vector target = party.GetTrailPoint(next).position;
            const Vector leg = target - anchor.anchorPoint;
            const float length = std::sqrt(DotProduct(leg, leg));
            // Taking equality here also passes over legs of length 0, so the division below has a
            // length greater than 0.
            if (length <= distance) {
                anchor.anchorPoint = target;
                anchor.pathPosition = next;
                distance -= length;
            } else {
                anchor.anchorPoint = anchor.anchorPoint + leg * (distance / length);
                distance = 0.0f;
            }
        }
        return distance;
    }

    // The anchor shifted by the member's offset, turned by the heading
    // between the anchor's trail point and the next, at ground height.
    Vector OffsetPoint(const Record& anchor) const
    {
        const Vector start = party.GetTrailPoint(anchor.pathPosition).position;
        const Vector leg = party.GetTrailPoint(anchor.pathPosition + 1).position - start;
        const float legSquared = DotProduct(leg, leg);
        const Vector done = anchor.anchorPoint - start;
        // The part of the leg already walked: 1 along a leg of 4 gives 0.25. Two trail points at
        // the same place would divide by 0, so they give 0.
        const float share =
            legSquared > 0.0f ? std::clamp(std::sqrt(DotProduct(done, done) / legSquared), 0.0f, 1.0f) : 0.0f;
        Vector point = anchor.anchorPoint +
                       CQVParty::TurnOffset(record.offset, BlendedFacing(party, anchor.pathPosition, share));
        point.z = area.GetHeightAt(point, 1);
        return point;
    }

    // The trail point at the anchor plus the offset turned by its heading.
    Vector FormationPoint() const
    {
        // Starts from the trail point and its own heading, with no blending, so the anchor's
        // progress along the leg does not matter.
        const CQVParty::TrailPoint trail = party.GetTrailPoint(record.pathPosition);
        Vector point = trail.position + CQVParty::TurnOffset(record.offset, CQVParty::FacingOfHeading(trail.heading));
        point.z = area.GetHeightAt(point, 1);
        return point;
    }
};

// Tells the follow modes whether a straight walk is clear, and on the way stores in the context
// who is in the way. Party members get an answer of their own, because several modes wait for them
// or pass where others would make them change course.
std::int32_t CQVSCreature::TestFollowWalk(FollowContext& follow, const Vector& from, const Vector& to)
{
    CQVSPathSearch& walker = GetPathSearch();
    CQVSArea& area = follow.area;
    area.SetCurrentWalker(&walker);
    // Cleared first, or a clear walk would leave the previous test's blocker to be read.
    follow.blocker = kInvalidObjectId;
    const std::int32_t result = area.CheckStraightWalk(from, to, &walker.personalSpace, 0, nullptr, walker.height);
    if (result == CQVSArea::kWalkReached) {
        return FollowWalk::kClear;
    }
    if (result == CQVSArea::kWalkCreature) {
        ObjectId blocker = kInvalidObjectId;
        // The straight walk tells just that a creature is in the way; this second query finds
        // which one.
        area.CheckCreatureClearance(from, to, &walker, 0, 0, &blocker, 0, nullptr);
        follow.blocker = blocker;
        CServerExoApp* const server = GetServerExoApp();
        if (server != nullptr && server->IsPartyMember(blocker)) {
            return FollowWalk::kPartyMember;
        }
    } else if (result == CQVSArea::kWalkObject) {
        CQVSArea::IgnoreList ignore;
        ObjectId blocker = kInvalidObjectId;
        // The line test covers the height from the lower end of the way up to the walker's top at
        // the higher end.
        area.TestLineAgainstObjects(from, to, &blocker, &ignore, 0, std::min(from.z, to.z),
                                    std::max(from.z, to.z) + walker.height, walker.personalSpace, nullptr, 0);
        follow.blocker = blocker;
    }
    // Any other obstacle ends here with no blocker named, which is why callers check the blocker
    // before posting an event to it.
    return FollowWalk::kBlocked;
}

// Picks a base speed from the first case that fits, then scales it by how far the formation target
// moved this frame. For a leader at 4.0, a target that moved 0.5 and a member 3 behind it, the
// result is 4000 times 0.9, or 3600.
float CQVSCreature::ComputeFollowSpeed(const Record& record, float leaderSpeed) const
{
    const float moved = DistanceSquared(record.formationTarget, record.previousTarget);
    const float behind = DistanceSquared(record.formationTarget, record.position);
    const float run = GetRunSpeed();
    // A leader speed that is not a finite number counts as standing, so it cannot spread into the
    // follower's speed.
    const bool leaderMoving = std::isfinite(leaderSpeed) && leaderSpeed > kLeaderMovingSpeed;
    float speed = 0.0f;
    // Tested first so that a member left behind runs even when the leader walks or stands; a
    // leader faster than that run sets the speed instead.
    if (moved >= kTargetJumpSquared || behind >= kFarBehindSquared) {
        speed = leaderMoving ? std::max(run, leaderSpeed * kSpeedUnitsPerMetre) : run;
    } else if (leaderMoving) {
        speed = leaderSpeed * kSpeedUnitsPerMetre;
    } else if (moved >= kTargetStillSquared) {
        // The target can move while the leader's reported speed is low; the member then keeps its
        // own speed, but at least most of a walk.
        speed = std::max(record.speed, kWalkShare * GetWalkSpeed());
    } else {
        speed = kIdleRunShare * run;
    }
    const float scale = moved <= kNearScaleSquared ? kNearScale : moved <= kMiddleScaleSquared ? kMiddleScale : kFarScale;
    return speed * scale;
}

// One frame of following. It renews the formation target, works out the frame's distance, lets the
// modes move the record's position, then brings the creature itself toward that position. The
// record and the creature can therefore stand at different points between frames.
std::int32_t CQVSCreature::UpdatePartyFollow(std::int32_t elapsedMs)
{
    CServerClientLink* const link = GetServerClientLink();
    CQVParty* const party = link != nullptr ? link->GetClientParty() : nullptr;
    if (party == nullptr) {
        return kFollowRunning;
    }
    // The party keeps client ids, so this creature's server id is converted first; the leader's is
    // converted back below.
    const std::int32_t slot = party->IndexOfMember(ServerToClientObjectId(GetId()));
    // Slot 0 is the leader, who has no one to follow.
    if (slot == 0) {
        return kFollowStopped;
    }
    Record* const record = party->GetFollowRecord(slot);
    CQVSArea* const area = LookUpArea();
    if (record == nullptr || area == nullptr) {
        return kFollowRunning;
    }
    // A reset or unusable record position is seeded from where the creature really stands, before
    // the modes measure from it.
    if (record->reset != 0 || !record->position.IsFinite()) {
        record->position = GetPosition();
        record->reset = 0;
    }
    // PlaceFollower divides by the elapsed time, so a frame without any must not get that far.
    if (elapsedMs <= 0) {
        return kFollowRunning;
    }
    CServerExoApp* const server = GetServerExoApp();
    CQVSCreature* const leader =
        server != nullptr ? server->FindCreature(ClientToServerObjectId(party->GetMemberId(0))) : nullptr;
    FollowContext follow{*party, *record, *area, leader, slot};

    // The formation target follows the trail's head.
    record->previousTarget = record->formationTarget;
    const CQVParty::TrailPoint newest = party->GetTrailPoint(party->GetTrailHead());
    record->formationTarget = newest.position +
                              CQVParty::TurnOffset(record->offset, CQVParty::FacingOfHeading(newest.heading));
    // Without an earlier target the current one is used, so the first frame measures a movement of
    // 0 and not a jump.
    if (!record->previousTarget.IsFinite()) {
        record->previousTarget = record->formationTarget;
    }
    // The time counts up in this mode alone; FollowToAnchor sets it to 0 when it enters the mode.
    if (party->GetFollowMode(slot) == kModeLookAhead) {
        record->timeInModeMs += elapsedMs;
    }

    const float frameSpeed = ComputeFollowSpeed(*record, party->GetLeaderSpeed());
    // A speed of 4000 over 50 ms gives 0.2 metres.
    float distance = frameSpeed * static_cast<float>(elapsedMs) / kMicrosecondsPerSecond;
    GetPathSearch().targetId = kInvalidObjectId;
    record->speedWeight = 1.0f;

    std::int32_t result = kFollowRunning;
    // A mode that answers running has usually switched modes, and the next one spends what
    // distance is left within the same frame. A distance of exactly 0 still lets the new mode run.
    while (distance >= 0.0f) {
        // Bounds modes that keep handing over to each other; past the limit the member restarts
        // from its real position.
        if (++record->loopCounter > kMaxFollowModeSteps) {
            party->SetFollowMode(slot, kModeRestart);
            record->loopCounter = 0;
            break;
        }
        result = RunFollowMode(follow, distance);
        if (result != kFollowRunning) {
            record->loopCounter = 0;
            break;
        }
    }
    // FollowReplan changes the move state, and from then on the queued move actions carry the
    // creature, so it must not be placed here too.
    if (moveState == kMoveFollowing) {
        PlaceFollower(follow, frameSpeed, elapsedMs);
    }
    return result;
}

// Runs one step of the member's current mode. Running means call again with the remaining
// distance; stopped means this frame's stepping is done. On an open way a member entering at mode
// 2 goes to 3, then 4, then 1, and drops back to 2 when the trail is blocked.
std::int32_t CQVSCreature::RunFollowMode(FollowContext& follow, float& distance)
{
    CQVParty& party = follow.party;
    const std::int32_t mode = party.GetFollowMode(follow.slot);
    switch (mode) {
    case kModeRestart:
        // Discards the stepped position for the real one before mode 5 looks for a way back to the
        // trail.
        follow.record.position = GetPosition();
        follow.SetMode(kModeResume);
        return kFollowRunning;
    case kModeReplan:
        return FollowReplan(follow, distance);
    case kModeTrail:
        return FollowTrail(follow, distance);
    case kModeToAnchor:
        return FollowToAnchor(follow, distance);
    case kModeLookAhead:
        return FollowLookAhead(follow, distance);
    case kModeToFormation:
        return FollowToFormation(follow, distance);
    case kModeResume:
        return FollowResume(follow, distance);
    case kModeSkipBlocked:
        return FollowSkipBlocked(follow, distance);
    default:
        if (mode >= kModeWaitStandable && mode <= kModeWaitLast) {
            return FollowWaitForTrail(follow, distance);
        }
        // A mode no handler knows starts the member over.
        follow.SetMode(kModeRestart);
        // Stops for this frame, so the restart takes effect on the next one.
        return kFollowStopped;
    }
}

// Gives up straight steps and queues ordinary moves to the formation point, then leaves the member
// in a waiting mode until the trail allows it to go on.
std::int32_t CQVSCreature::FollowReplan(FollowContext& follow, float&)
{
    CQVParty& party = follow.party;
    Record& record = follow.record;
    CQVSPathSearch& walker = GetPathSearch();
    Vector point = follow.FormationPoint();
    std::int32_t nextMode = kModeWaitStandable;
    // A point the walker can stand at leads on to the trail mode afterwards. Otherwise a free spot
    // within 3.0 replaces it, if one is found, and mode 7 leads on to looking ahead.
    if (follow.area.CanStandAt(point, &walker) == 0) {
        Vector spot;
        if (follow.area.FindStandingSpotNear(point, &walker, 0, spot, kReplanSearch) != 0) {
            point = spot;
        }
        nextMode = kModeWaitSpot;
    }
    // When a hold action is already queued, both moves join its group.
    const CQVSQueuedAction* const hold = FindQueuedAction(kActionHoldForPlayerCreature);
    const std::uint16_t group = hold != nullptr ? hold->groupId : kNewGroup;
    QueueActionAtFront(kActionMoveNearLocation, group,
                       ActionParameters(P::Float(point.x), P::Float(point.y), P::Float(point.z),
                                        P::Object(follow.area.GetId()), P::Object(kInvalidObjectId), P::Int(1),
                                        P::Float(kReplanNearRange)));
    MoveRequest request;
    request.point = point;
    request.areaId = follow.area.GetId();
    request.run = 1;
    request.range = 0.0f;
    request.timeout = kReplanTimeout;
    // Queued second but also at the front, so this move comes ahead of the one above. Without a
    // hold action it joins the group which that one has just opened.
    QueueMoveToPointAtFront(hold != nullptr ? group : kCurrentGroup, request);
    follow.SetMode(nextMode);
    moveState = kMoveReplan;
    // FollowWaitForTrail measures against the head as it is now, and FollowResume against the
    // leader's present place.
    record.targetIndex = party.GetTrailHead();
    record.leaderAtReplan = follow.leader != nullptr ? follow.leader->GetPosition() : record.formationTarget;
    record.replanned = 1;
    return kFollowStopped;
}

std::int32_t CQVSCreature::FollowTrail(FollowContext& follow, float& distance)
{
    Record& record = follow.record;
    // The anchor is moved on a copy, so a blocked way leaves the record where it was.
    Record ahead = record;
    distance = follow.Advance(ahead, distance);
    const Vector point = follow.OffsetPoint(ahead);
    const std::int32_t toPoint = TestFollowWalk(follow, record.position, point);
    // The offset point must also connect back to the trail, or a member could be led along the far
    // side of a wall. A party member in the way does not stop this mode.
    const std::int32_t toTrail = toPoint == FollowWalk::kBlocked ? FollowWalk::kBlocked
                                                                : TestFollowWalk(follow, point, ahead.anchorPoint);
    if (toPoint != FollowWalk::kBlocked && toTrail != FollowWalk::kBlocked) {
        follow.TakeAnchor(ahead, point);
        return kFollowStopped;
    }
    // Only the distance that Advance left over passes on to mode 2, which is 0 unless the trail's
    // head was reached.
    follow.SetMode(kModeToAnchor);
    return kFollowRunning;
}

std::int32_t CQVSCreature::FollowToAnchor(FollowContext& follow, float& distance)
{
    Record& record = follow.record;
    float length = 0.0f;
    const Vector step = follow.StepToward(record.anchorPoint, distance, length);
    if (length <= kStraightShare * distance) {
        record.position = record.anchorPoint;
        record.stepPoint = record.anchorPoint;
        // The settling time of mode 3 starts here.
        record.timeInModeMs = 0;
        follow.SetMode(kModeLookAhead);
        // Charges the way at the same 0.7 share: with distance 2, a way of 0.7 costs 1.0 and
        // leaves 1.0.
        distance -= length / kStraightShare;
        return kFollowRunning;
    }
    const std::int32_t walk = TestFollowWalk(follow, record.position, step);
    if (walk == FollowWalk::kClear) {
        record.stepPoint = step;
        record.position = step;
        return kFollowStopped;
    }
    // Keeps the mode and stands for this frame, so the step is tried again on the next.
    if (walk == FollowWalk::kPartyMember) {
        return kFollowStopped;
    }
    if (follow.blocker != kInvalidObjectId) {
        PostOwnScriptEvent(follow.blocker, GetId(), kScriptEventBlocked);
    }
    follow.SetMode(kModeSkipBlocked);
    return kFollowRunning;
}

// Follows the trail like mode 1 but also probes the way in front, and after enough time with a
// clear probe cuts across to the formation point.
std::int32_t CQVSCreature::FollowLookAhead(FollowContext& follow, float& distance)
{
    Record& record = follow.record;
    Record ahead = record;
    distance = follow.Advance(ahead, distance);
    const Vector point = follow.OffsetPoint(ahead);
    const std::int32_t walk = TestFollowWalk(follow, record.position, point);
    if (walk == FollowWalk::kPartyMember) {
        return kFollowStopped;
    }
    // A blocked way from the member is accepted if the point can be reached from the old anchor.
    // This second test replaces the blocker, so the event below goes to the one it found.
    if (walk == FollowWalk::kBlocked && TestFollowWalk(follow, record.anchorPoint, point) != FollowWalk::kClear) {
        if (follow.blocker != kInvalidObjectId) {
            PostOwnScriptEvent(follow.blocker, GetId(), kScriptEventBlocked);
        }
        // The loop still runs the next mode at distance 0, so the skip happens in this same frame.
        distance = 0.0f;
        follow.SetMode(kModeSkipBlocked);
        return kFollowRunning;
    }
    follow.TakeAnchor(ahead, point);
    // The whole way ahead clear for long enough: head for the formation
    // point instead of tracing the leader's steps.
    Record look = ahead;
    Vector from = point;
    bool clear = true;
    // Up to five probes of 1.0 each, every one starting where the last ended. A party member in
    // the way also ends the clear stretch.
    for (float looked = 0.0f; clear && looked < kLookAheadDistance; looked += kLookAheadStep) {
        // A whole step handed back means the probe already stood at the head; there is nothing
        // more to test and the way still counts as clear.
        if (follow.Advance(look, kLookAheadStep) >= kLookAheadStep) {
            break;
        }
        const Vector next = follow.OffsetPoint(look);
        clear = TestFollowWalk(follow, from, next) == FollowWalk::kClear;
        from = next;
    }
    if (clear && record.timeInModeMs >= kLookAheadSettleMs) {
        follow.SetMode(kModeToFormation);
        distance = 0.0f;
        return kFollowRunning;
    }
    return kFollowStopped;
}

// Heads straight for the moving formation target and leaves the trail aside until it gets there.
std::int32_t CQVSCreature::FollowToFormation(FollowContext& follow, float& distance)
{
    Record& record = follow.record;
    float length = 0.0f;
    const Vector step = follow.StepToward(record.formationTarget, distance, length);
    if (length <= kStraightShare * distance) {
        // At the formation point the member stands level with the head of
        // the trail and goes on along it from there.
        record.position = record.formationTarget;
        record.pathPosition = follow.party.GetTrailHead();
        record.anchorPoint = follow.party.GetTrailPoint(record.pathPosition).position;
        follow.SetMode(kModeTrail);
        // What is left of the distance is spent on the trail in the same frame.
        distance -= length / kStraightShare;
        return kFollowRunning;
    }
    const std::int32_t walk = TestFollowWalk(follow, record.position, step);
    if (walk == FollowWalk::kClear) {
        record.stepPoint = step;
        record.position = step;
        return kFollowStopped;
    }
    // Tried before waiting on a party member, so a blocked member returns to the trail if it can.
    // The first test's answer stays in walk for the check below.
    if (TestFollowWalk(follow, record.position, record.anchorPoint) == FollowWalk::kClear) {
        follow.SetMode(kModeToAnchor);
        return kFollowRunning;
    }
    if (walk == FollowWalk::kPartyMember) {
        return kFollowStopped;
    }
    follow.SetMode(kModeSkipBlocked);
    return kFollowRunning;
}

std::int32_t CQVSCreature::FollowResume(FollowContext& follow, float&)
{
    Record& record = follow.record;
    CQVParty& party = follow.party;
    // A short trail gives too little to rejoin, so the member stands until more than four points
    // are held.
    if (party.GetTrailCount() <= kResumeTrailPoints) {
        return kFollowStopped;
    }
    // The old anchor's index may no longer fit the trail, so the nearest point to the old anchor
    // becomes the new one.
    record.pathPosition = party.FindNearestTrailPosition(record.anchorPoint);
    record.anchorPoint = party.GetTrailPoint(record.pathPosition).position;
    // After a re-plan the member stays put until the leader is at least 7 from its place at that
    // time, so it does not plan again for a leader standing still.
    if (record.replanned != 0 && follow.leader != nullptr &&
        DistanceSquared(follow.leader->GetPosition(), record.leaderAtReplan) < kLeaderStillSquared) {
        return kFollowStopped;
    }
    record.replanned = 0;
    // Tried from best to worst: the formation point, then the anchor, then a new plan. A party
    // member in the way counts as not clear here.
    if (TestFollowWalk(follow, record.position, follow.FormationPoint()) == FollowWalk::kClear) {
        follow.SetMode(kModeToFormation);
    } else if (TestFollowWalk(follow, record.position, record.anchorPoint) == FollowWalk::kClear) {
        follow.SetMode(kModeToAnchor);
    } else {
        follow.SetMode(kModeReplan);
    }
    return kFollowRunning;
}

std::int32_t CQVSCreature::FollowWaitForTrail(FollowContext& follow, float&)
{
    Record& record = follow.record;
    CQVParty& party = follow.party;
    const std::int32_t mode = party.GetFollowMode(follow.slot);
    // The target lies between the member's index and the head.
    const std::int32_t toHead = party.StepsBehindHead(record.pathPosition);
    // Adding the ring's size keeps the remainder from going negative: from the last slot to slot 2
    // is 3 steps.
    const std::int32_t toTarget =
        (record.targetIndex - record.pathPosition + CQVParty::kTrailPoints) % CQVParty::kTrailPoints;
    // A target beyond the head, counted forward from the member, is not on the stretch it has yet
    // to walk, so the wait goes on.
    bool go = toTarget > 0 && toTarget <= toHead;
    if (toTarget == 0) {
        const Vector there = party.GetTrailPoint(record.targetIndex).position;
        // Standing at the target's own index, the member goes on once this frame's formation
        // target lies farther from that point than the last one did, a sign that the leader is
        // moving away.
        go = DistanceSquared(there, record.formationTarget) > DistanceSquared(there, record.previousTarget);
    }
    if (!go) {
        return kFollowStopped;
    }
    // Mode 7 gives index 1, which is mode 3.
    follow.SetMode(kModeAfterWait[mode - kModeWaitStandable]);
    return kFollowRunning;
}

std::int32_t CQVSCreature::FollowSkipBlocked(FollowContext& follow, float& distance)
{
    Record& record = follow.record;
    CQVParty& party = follow.party;
    CQVSPathSearch& walker = GetPathSearch();
    std::int32_t position = record.pathPosition;
    // Starts with the point after the current one, so the blocked place itself is not chosen
    // again.
    while (party.StepsBehindHead(position) > 0) {
        position = (position + 1) % CQVParty::kTrailPoints;
        const Vector point = party.GetTrailPoint(position).position;
        if (follow.area.CanStandAt(point, &walker) != 0) {
            record.pathPosition = position;
            record.anchorPoint = point;
            // Moves the record past the obstacle without a walk test; PlaceFollower then decides
            // whether and how the creature gets there.
            record.position = point;
            distance = 0.0f;
            follow.SetMode(kModeToAnchor);
            return kFollowStopped;
        }
    }
    // With no standable point up to the head, the mode stays and the search repeats next frame on
    // what may be a longer trail.
    return kFollowStopped;
}

// Brings the creature toward the record's position, turns it the way it moved and stores the speed
// it reached for ComputeFollowSpeed to use next frame.
void CQVSCreature::PlaceFollower(FollowContext& follow, float frameSpeed, std::int32_t elapsedMs)
{
    Record& record = follow.record;
    const Vector start = GetPosition();
    const Vector toMember = record.position - start;
    if (DotProduct(toMember, toMember) >= kSamePointSquared) {
        if (TestFollowWalk(follow, start, record.position) == FollowWalk::kClear) {
            // Covers half the gap each frame, which evens out jumps of the record: a gap of 0.4
            // becomes 0.2. Ground height is read again, as the middle of a slope need not lie on
            // the line.
            Vector halfway = start + toMember * kPlacementShare;
            halfway.z = follow.area.GetHeightAt(halfway, 1);
            SetPosition(halfway);
        } else if (follow.area.CanStandAt(record.position, &GetPathSearch()) != 0) {
            // With no clear walk the creature is put straight at the point, provided it can stand
            // there.
            SetPosition(record.position);
        } else {
            ++record.loopCounter;
        }
    } else if (TestFollowWalk(follow, start, record.position) == FollowWalk::kClear) {
        // A gap this small is closed at once, since halving it would never quite end.
        SetPosition(record.position);
    }
    const Vector moved = GetPosition() - start;
    const Vector flat{moved.x, moved.y, 0.0f};
    // A creature that did not move sideways keeps its facing, and a vector of length 0 is not
    // normalized.
    if (LengthXY(flat) > 0.0f) {
        const Vector facing = flat.Normalized();
        SetOrientation(facing);
        record.heading = facing;
        record.loopCounter = 0;
    }
    // The smoothed speed never runs ahead of the frame's.
    const float speed = std::sqrt(DotProduct(moved, moved)) * kMicrosecondsPerSecond / static_cast<float>(elapsedMs);
    // A stored 3000 and a measured 4000 give 3500, so changes of pace show gradually.
    float smoothed = speed <= kSmoothingFloor ? speed : (record.speed + speed) * 0.5f;
    if (smoothed < kStandingSpeed) {
        smoothed = 0.0f;
    }
    record.speed = std::min(smoothed, frameSpeed);
}

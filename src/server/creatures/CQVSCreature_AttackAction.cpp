// The attack action (action 12) and the combat step. The action checks that
// the attack can be made, closes in on the target by putting moves in front
// of a copy of itself, pairs the rounds of two creatures that fight each
// other, starts the round, pauses it for the attack animation and resolves
// the round's attacks (CQVSCreature_AttackRoll.cpp).
#include <cmath>
#include <memory>

#include "resources/C2DA.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerClientLink.h"
#include "server/app/CServerExoApp.h"
#include "server/app/CQVSPartyState.h"
#include "server/combat/CQVSCombatRound.h"
#include "server/combat/CQVSItem.h"
#include "server/commands/CQVMessageData.h"
#include "server/creatures/ActionParameterChecks.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CGameEffectData.h"
#include "server/rules/CQVRulesTableSet.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/rules/WeaponRows.h"
#include "server/world/CQVInventory.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSDoor.h"
#include "server/world/CQVSPathSearch.h"
#include "server/world/CQVSPlaceable.h"

namespace {

using P = CQVSActionParameter;

// Carries one attack from its queued entry to the call that resolves it, over as many runs as that
// takes. RunAttackAction reads the entry afresh on each run, so a walk, a pause or the partner's
// turn can come in between, and it hands over to StartAttacks once the round has started. The
// combat round holds the pause that covers the animation; StartAttacks and CombatStep release it
// when no attack or step can follow. A change of target goes through RetargetAttack, which keeps
// the entry, the round and the creature's own fields in agreement.
constexpr std::int32_t kAnimationIdle = 10000;
constexpr std::int32_t kAnimationReady = 10001;
constexpr std::int32_t kAnimationAttack = 10009;
constexpr std::int32_t kAnimationDuel = 10109;
constexpr std::uint16_t kPermissionStep = 0x02;
// Both bits are required: a mask with 0x04 but not 0x80 fails the test in RunAttackAction.
constexpr std::uint16_t kPermissionsAttack = 0x04 | 0x80;
constexpr std::int32_t kHudAttacking = 48208;
constexpr std::int32_t kHudWalkingToAttack = 42477;
constexpr std::int32_t kFeedbackNoLineOfSight = 218;
constexpr std::int32_t kSpecialAttackAction = 11;
constexpr float kEyeHeight = 1.51f;
constexpr float kTargetHeight = 1.49f;
constexpr float kTooCloseSlack = 0.2f;
constexpr float kHudWalkSquared = 0.25f;
// A leap needs 10 m.
constexpr float kLeapLeastSquared = 100.0f;
constexpr std::uint16_t kEffectLeap = 102;
constexpr std::uint16_t kFeatLeap = 101;
constexpr std::uint16_t kFeatLeapImproved = 102;
constexpr std::uint16_t kFeatLeapMaster = 103;
constexpr std::uint32_t kSlotOnHand = CQVInventory::kSlotRightHand;
constexpr std::uint32_t kSlotOffHand = CQVInventory::kSlotLeftHand;
constexpr float kStepLength = 0.8f;
// Half the chord of a sideways step; the full chord is 0.8, the same as kStepLength.
constexpr float kStepSide = 0.4f;
constexpr float kTwoPi = 6.2831853f;

// The action's ten parameters.
struct AttackParameters {
    std::int32_t scripted = 0;
    ObjectId target = kInvalidObjectId;
    std::int32_t actionType = 1;
    std::int32_t animation = kAnimationAttack;
    std::int32_t animationTime = 0;
    std::int32_t attacks = 1;
    std::int32_t specialAttack = 0;
    // Passed to StartAttacks as the forced discharge, result and damage, in that order. When
    // scripted is 0 these defaults stay, whatever the entry holds.
    std::int32_t forced[3] = {0, 4, 0};
};

AttackParameters ReadParameters(const CQVSQueuedAction& entry)
{
    AttackParameters read;
    read.scripted = ActionEntry::IntAt(entry, 0, 0);
    entry.GetObjectId(1, read.target);
    read.actionType = ActionEntry::IntAt(entry, 2, 1);
    read.animation = ActionEntry::IntAt(entry, 3, kAnimationAttack);
    read.animationTime = ActionEntry::IntAt(entry, 4, 0);
    read.attacks = ActionEntry::IntAt(entry, 5, 1);
    // Cut to 16 bits, the width of the attackType it may be stored in later; -1 becomes 65535.
    read.specialAttack = ActionEntry::IntAt(entry, 6, 0) & 0xFFFF;
    if (read.scripted != 0) {
        read.forced[0] = ActionEntry::IntAt(entry, 7, 0);
        read.forced[1] = ActionEntry::IntAt(entry, 8, 4);
        read.forced[2] = ActionEntry::IntAt(entry, 9, 0);
    }
    return read;
}

bool IsGlowblade(const CQVSItem* item)
{
    return item != nullptr && item->InBaseItemRange8To10();
}

// A straight walk on the walkmesh reaches the point; the creature walked
// toward (the invalid id for none) does not stand in its own way.
bool IsDirectWalk(CQVSCreature& creature, const Vector& to, ObjectId toward)
{
    CQVSArea* const area = creature.LookUpArea();
    if (area == nullptr) {
        return false;
    }
    CQVSPathSearch& walker = creature.GetPathSearch();
    // The walker belongs to the creature and is shared with its other path work, so its target is
    // swapped in for this one test and put back whether or not the walk succeeds.
    const ObjectId keptTarget = walker.targetId;
    walker.targetId = toward;
    area->SetCurrentWalker(&walker);
    const bool direct = area->CheckStraightWalk(creature.GetPosition(), to, &walker.personalSpace, 0, nullptr,
                                                walker.height) == CQVSArea::kWalkReached;
    walker.targetId = keptTarget;
    return direct;
}

} // namespace

// Drops the attention target, the combat mode and the round's pending attacks, but leaves
// currentAttackTarget and the queue alone. The caller still has to end the action through its
// return value.
void CQVSCreature::AbandonAttack()
{
    SetAttentionTarget(kInvalidObjectId, 0);
    ChangeAnimation(kAnimationIdle);
    ChangeCombatMode(0, 0);
    GetCombatRound().ClearPendingAttacks();
}

// Writing the target into parameter 1 matters because RunAttackAction takes its target from there
// on the next run. A null entry skips that step. The marker set at the end makes an out-of-range
// attack fail instead of starting a new walk.
void CQVSCreature::RetargetAttack(CQVSQueuedAction* entry, ObjectId target)
{
    if (entry != nullptr) {
        entry->SetParameter(1, P::Object(target));
    }
    SetAttentionTarget(target, 0);
    currentAttackTarget = target;
    attackTarget = target;
    GetCombatRound().RetargetScheduledAttacks(target);
    targetChangedMarker = 1;
}

// Returns kActionInProgress to wait with the entry unchanged or retargeted, and kActionDone when
// the attack was made, the target is gone or dead, or a copy was queued behind a walk. An attacker
// that is unable to fight, or that targets itself, gets kActionFailed after AbandonAttack.
std::int32_t CQVSCreature::RunAttackAction(CQVSQueuedAction& entry)
{
    using ActionEntry::kAnyType;
    if (!ActionEntry::Match(entry, 2, {P::kInt, P::kObject, P::kInt, P::kInt, P::kInt, P::kInt, P::kInt, P::kInt,
                                       P::kInt, P::kInt})) {
        return kActionFailed;
    }
    // Cleared on each run so that values from an earlier approach cannot linger; they are set
    // again below when the creature walks toward another creature.
    approachRange = 0.0f;
    approachTargetId = kInvalidObjectId;
    AttackParameters parameters = ReadParameters(entry);
    CServerExoApp* const server = GetServerExoApp();
    CServerClientLink* const link = GetServerClientLink();
    if (link != nullptr && IsPlayerControlled()) {
        link->SetPartyMemberStatusStrRef(ServerToClientObjectId(GetId()), kHudAttacking);
    }

    // 1. Who attacks, and what.
    if (IsDead() != 0 || IsDownedPartyMember(this) != 0 ||
        (actionMask & kPermissionsAttack) != kPermissionsAttack || parameters.target == GetId()) {
        AbandonAttack();
        return kActionFailed;
    }
    CQVSObject* const target = server != nullptr ? server->FindServerObject(parameters.target) : nullptr;
    if (target == nullptr) {
        return kActionDone;
    }
    CQVSCreature* const victim = target->AsServerCreature();
    if (victim != nullptr && (victim->IsDead() != 0 || IsDownedPartyMember(victim) != 0)) {
        return kActionDone;
    }
    const bool doorOrPlaceable = target->AsServerDoor() != nullptr || target->AsServerPlaceable() != nullptr;
    // Player-controlled creatures skip this test, as do attacks on doors and placeables. Others
    // need a perception entry with bit 0x01 set and 0x10 clear, and 0x04 must not be set without
    // 0x08: flags 0x01 and 0x0D pass, 0x05 and 0x11 end the action.
    if (!doorOrPlaceable && !IsPlayerControlled()) {
        const CQVSPerceptionEntry* const perceived = FindPerceptionEntry(parameters.target);
        if (perceived == nullptr || (perceived->flags & 0x0C) == 0x04 || (perceived->flags & 0x11) != 0x01) {
            return kActionDone;
        }
    }

    // 2. Where it stands.
    Vector approachPoint = target->GetPosition();
    if (doorOrPlaceable) {
        float range = 0.0f;
        GetApproachPoint(parameters.target, approachPoint, range, 1);
    }
    const float attackRange = GetAttackRange(parameters.target, 0, 0);
    float reach = GetReachTo(parameters.target, 0);
    // This choice lasts only if the two creatures engage; the branch for an unengaged round below
    // sets kAnimationAttack again.
    if (GetCombatRound().BothWieldMeleeWeapons(parameters.target) != 0) {
        parameters.animation = kAnimationDuel;
    }
    // Squared, so the range and reach it is compared with are squared as well.
    const float distance = DistanceSquaredXY(GetPosition(), approachPoint);
    CQVSArea* const area = LookUpArea();
    // Stays true when the creature has no area. A first blocked run stores the position and goes
    // on to the approach. If a later run is blocked at the very same position, walking did not
    // help, and a player character or party member then looks for another enemy or gives up. Other
    // creatures keep trying to approach.
    bool clearSight = true;
    if (area != nullptr) {
        const Vector eye{GetPosition().x, GetPosition().y, GetPosition().z + kEyeHeight};
        const Vector aim{approachPoint.x, approachPoint.y, approachPoint.z + kTargetHeight};
        clearSight = area->TestLineOfSight(eye, aim, nullptr, nullptr, GetId(), parameters.target, 0, 0) != 0;
        if (clearSight) {
            lastBlockedPosition = Vector{};
        } else if (lastBlockedPosition == GetPosition() &&
                   (IsPlayerCharacter() || server->GetPartyState().IsNPCPartyMember(GetId()))) {
            NotifyFeedback(kFeedbackNoLineOfSight, nullptr);
            lastBlockedPosition = Vector{};
            currentAttackTarget = kInvalidObjectId;
            const ObjectId other =
                GetNearestSeenEnemy(parameters.target, kInvalidObjectId, GetAttackSearchRange(parameters.target, 0, 0));
            // The search may find nothing, or an id that is not a creature; either way the attack
            // is abandoned below.
            if (other != kInvalidObjectId && server->FindCreature(other) != nullptr) {
                RetargetAttack(&entry, other);
                return kActionInProgress;
            }
            AbandonAttack();
            return kActionDone;
        } else {
            lastBlockedPosition = GetPosition();
        }
    }

    // 3. Too close: a point at the reach on the creature's side.
    const bool tooClose = distance < reach * reach - kTooCloseSlack;
    Vector backOff = GetPosition();
    if (tooClose) {
        const Vector away = GetPosition() - approachPoint;
        const float length = std::sqrt(away.x * away.x + away.y * away.y);
        // Standing exactly on the approach point gives a length of 0, so a fixed direction avoids
        // dividing by it. With the point at (5, 5), the creature at (6, 5) and a reach of 2, the
        // direction is (1, 0) and backOff is (7, 5).
        const Vector direction = length > 0.0f ? Vector{away.x / length, away.y / length, 0.0f} : Vector{1, 0, 0};
        backOff = approachPoint + direction * reach;
    }
    // Being too close does not count against a player-controlled creature, so it attacks from
    // where it stands. A blocked line of sight forces an approach even at a short distance.
    const bool inRange = target->GetAreaId() == GetAreaId() && distance <= attackRange * attackRange &&
                         clearSight && (!tooClose || IsPlayerControlled());

    std::int32_t leapAttack = 0;
    if (!inRange) {
        if (targetChangedMarker != 0) {
            AbandonAttack();
            return kActionFailed;
        }
        std::int32_t special = parameters.specialAttack;
        // A leap replaces the walk: nothing is queued and the attack goes on in this same run,
        // with the leap feat as its special attack.
        if (clearSight && TryCombatLeap(parameters.target, special) != 0) {
            leapAttack = 1;
            parameters.specialAttack = special;
        } else {
            if (target->GetAreaId() == kInvalidObjectId || FindServerArea(target->GetAreaId()) == nullptr) {
                AbandonAttack();
                return kActionFailed;
            }
            // Each entry goes in front of the one before, so they run in reverse order of
            // queueing: move to the point, face the target, move into range, then attack. The
            // attack must therefore be queued first. It is a copy because this entry ends with
            // kActionDone.
            QueueActionAtFront(kActionAttackObject, entry.groupId, ActionEntry::Copy(entry));
            const bool ranged = WeaponRows::IsRanged(GetInventory().GetEquippedItem(kSlotOnHand));
            // A ranged attacker can stop at its full attack range, while a melee attacker has to
            // come in to its reach.
            const float stop = ranged ? attackRange : reach;
            MoveRequest move;
            move.areaId = GetAreaId();
            move.run = 1;
            // Backing off needs a single move to the computed point; the target is not passed as a
            // goal, since the aim is to get away from it.
            if (tooClose) {
                move.point = backOff;
                QueueMoveToPointAtFront(entry.groupId, move);
            } else {
                QueueActionAtFront(kActionMoveToObjectInRange, entry.groupId,
                                   ActionParameters(P::Object(parameters.target), P::Int(1), P::Float(stop),
                                                    P::Float(attackRange), P::Int(1), P::Int(0),
                                                    P::Int(ranged ? 1 : 0)));
                QueueActionAtFront(kActionFaceObject, entry.groupId, ActionParameters(P::Object(parameters.target)));
                if (victim != nullptr) {
                    approachRange = stop - victim->GetPathSearch().creaturePersonalSpace;
                    approachTargetId = parameters.target;
                }
                move.point = approachPoint;
                move.goalObject = parameters.target;
                move.range = stop;
                QueueMoveToPointAtFront(entry.groupId, move);
            }
            // Replaces the attacking text set at the start of the run, unless the distance is half
            // a metre or less.
            if (distance > kHudWalkSquared && IsPlayerControlled() && link != nullptr) {
                link->SetPartyMemberStatusStrRef(ServerToClientObjectId(GetId()), kHudWalkingToAttack);
            }
            return kActionDone;
        }
    }

    // 4. The attack.
    CQVSCombatRound& round = GetCombatRound();
    // Tested before any round is set up, so a paused game or round leaves the pairing and the
    // round untouched until a later run.
    if ((server != nullptr && server->IsPaused(CServerAppCore::kPlayerPause)) || round.roundPaused != 0) {
        return kActionInProgress;
    }
    const std::int32_t engaged = round.ShouldEngage(parameters.target);
    const std::int32_t leads = round.ShouldLeadPair(parameters.target, engaged);
    if (engaged != 0) {
        if (HasLargeOrSmallModel() != 0 || (victim != nullptr && victim->HasLargeOrSmallModel() != 0)) {
            parameters.animation = kAnimationDuel;
        }
        // The leader starts both rounds, the victim's with a role of 0 and no special attack. A
        // follower starts nothing here and relies on the round its leader began for it.
        if (leads != 0) {
            round.InitializeNewRound(parameters.target, 1, 1, parameters.specialAttack, parameters.scripted);
            if (victim != nullptr) {
                victim->GetCombatRound().InitializeNewRound(GetId(), 1, 0, 0, parameters.scripted);
                victim->engagedMarker = 1;
            }
        }
    } else {
        parameters.animation = kAnimationAttack;
        round.InitializeNewRound(parameters.target, 0, leads, parameters.specialAttack, parameters.scripted);
    }
    // A follower whose leader has not begun the pair's round waits here and tries again on a later
    // run.
    if (round.roundStarted == 0) {
        return kActionInProgress;
    }
    // The feat is recorded only with an item in the right hand and no toggled mode feat, so an
    // active mode is not overwritten by the leap or special attack.
    if ((leapAttack != 0 || parameters.actionType == kSpecialAttackAction) && toggledModeFeat == 0 &&
        GetInventory().GetEquippedItem(kSlotOnHand) != nullptr) {
        round.GetCurrentAttackRecord().attackType = static_cast<std::uint16_t>(parameters.specialAttack);
    }
    ChangeAnimation(parameters.animation);
    attackTarget = parameters.target;
    // The pause is set before StartAttacks, which may have to release it again.
    round.SetPaused(1, GetId());
    round.AddPauseTime(parameters.animationTime, 0);
    round.actionsThisRound += 1;
    // The partner is paused for the same animation time, so that neither round runs ahead of the
    // other. The leader reaches its partner through the target, the follower through masterId.
    if (engaged != 0) {
        if (leads != 0) {
            if (victim != nullptr) {
                CQVSCombatRound& slave = victim->GetCombatRound();
                slave.SetPaused(1, slave.masterId);
                slave.AddPauseTime(parameters.animationTime, 1);
            }
        } else if (CQVSCreature* const leader = server->FindCreature(round.masterId)) {
            CQVSCombatRound& master = leader->GetCombatRound();
            master.SetPaused(1, master.slaveId);
            master.AddPauseTime(parameters.animationTime, 0);
        }
    }
    // The round may name another target. It is taken over before the attacks are resolved, then
    // reset so that it applies once.
    if (round.newAttackTarget != kInvalidObjectId) {
        parameters.target = round.newAttackTarget;
        RetargetAttack(&entry, round.newAttackTarget);
        round.newAttackTarget = kInvalidObjectId;
    }
    SetAttentionTarget(parameters.target, 0);
    StartAttacks(parameters.target, parameters.attacks, parameters.animationTime, parameters.scripted,
                 parameters.forced[0], parameters.forced[1], parameters.forced[2]);
    return kActionDone;
}

// Resolves the attacks against a creature, door or placeable. For anything else, or an object that
// no longer exists, it takes back the pause set by RunAttackAction, since no attack will fill that
// time.
void CQVSCreature::StartAttacks(ObjectId target, std::int32_t attacks, std::int32_t animationTime,
                                std::int32_t scripted, std::int32_t forcedDischarge, std::int32_t forcedResult,
                                std::int32_t forcedDamage)
{
    CServerExoApp* const server = GetServerExoApp();
    CQVSObject* const object = server != nullptr ? server->FindServerObject(target) : nullptr;
    const bool attackable = object != nullptr && (object->AsServerCreature() != nullptr ||
                                                  object->AsServerDoor() != nullptr ||
                                                  object->AsServerPlaceable() != nullptr);
    CQVSCombatRound& round = GetCombatRound();
    if (!attackable) {
        round.SetPaused(0, kInvalidObjectId);
        round.AddPauseTime(0, 0);
        ChangeAnimation(kAnimationReady);
        return;
    }
    currentAttackTarget = target;
    InterruptActivities(kInterruptConversation);
    // The right-hand item alone decides between the two paths. The ranged one is not given the
    // number of attacks.
    if (WeaponRows::IsRanged(GetInventory().GetEquippedItem(kSlotOnHand))) {
        ResolveRangedAttack(target, animationTime, scripted, forcedDischarge, forcedResult, forcedDamage);
    } else {
        ResolveMeleeAttack(target, attacks, animationTime, scripted, forcedDischarge, forcedResult, forcedDamage);
    }
    // A running countdown is set to -1 once the player character or the leading party member has
    // been attacked; one at 0 or below is left as it is.
    if (const CQVSCreature* const victim = object->AsServerCreature();
        victim != nullptr && engagementCountdown > 0 &&
        (victim->IsPlayerCharacter() || server->GetPartyState().IsLeaderNPC(target))) {
        engagementCountdown = -1;
    }
}

// Needs a creature as target, the first leap feat, a matching item in either hand and no special
// attack chosen yet. The specialAttack argument is both input and output: it must be 0 on entry,
// receives the feat on success and is unchanged when the method returns 0.
std::int32_t CQVSCreature::TryCombatLeap(ObjectId target, std::int32_t& specialAttack)
{
    CServerExoApp* const server = GetServerExoApp();
    CQVSCreature* const victim = server != nullptr ? server->FindCreature(target) : nullptr;
    const CQVSCreatureStatistics& statistics = GetStatistics();
    if (victim == nullptr || specialAttack != 0 || !statistics.HasFeat(kFeatLeap) ||
        !(IsGlowblade(GetInventory().GetEquippedItem(kSlotOnHand)) ||
          IsGlowblade(GetInventory().GetEquippedItem(kSlotOffHand)))) {
        return 0;
    }
    const Vector between = victim->GetPosition() - GetPosition();
    // Height counts here, unlike in the range test of RunAttackAction. Offsets of 6, 8 and 0 give
    // exactly 100, which is enough for a leap.
    if (between.x * between.x + between.y * between.y + between.z * between.z < kLeapLeastSquared) {
        return 0;
    }
    // Set before the straight-walk test, so the test runs with the leap target in place;
    // CombatStep clears the same field for its own test.
    leapTarget = target;
    if (!IsDirectWalk(*this, victim->GetPosition(), target)) {
        return 0;
    }
    auto leap = std::make_unique<CGameEffectData>(1);
    leap->type = kEffectLeap;
    leap->creatorId = GetId();
    leap->SetInt(0, 0);
    leap->SetObjectId(0, target);
    // The release ends the local ownership, so the effect must not be touched after this call.
    ApplyGameEffect(leap.release(), 0, 0);
    // The highest feat owned wins, so the best one must be tested first: a creature with 101 and
    // 103 gets 103.
    specialAttack = statistics.HasFeat(kFeatLeapMaster)     ? kFeatLeapMaster
                    : statistics.HasFeat(kFeatLeapImproved) ? kFeatLeapImproved
                                                            : kFeatLeap;
    return 1;
}

// Judges by the first letter of the appearance row's model type, in either case. A missing table
// or cell gives 0, and so does an empty text, which must be ruled out before its first character
// is read.
std::int32_t CQVSCreature::HasLargeOrSmallModel() const
{
    const C2DA* const table = GetRulesTable(CQVRulesTableSet::Appearance);
    CExoText modelType;
    if (table == nullptr ||
        !table->GetStringAt(GetStatistics().Appearance_Type, GetRulesColumn(RulesColumn::Appearance_MODELTYPE),
                            modelType) ||
        modelType.Length() == 0) {
        return 0;
    }
    const char first = modelType.GetChars()[0];
    return first == 'L' || first == 'S' || first == 'l' || first == 's' ? 1 : 0;
}

// Kind 2 steps toward the target, 3 steps away, and 4 and 5 circle it in opposite directions. A
// step that succeeds leaves the round's pause alone; any other outcome releases it and returns to
// the ready animation.
void CQVSCreature::CombatStep(std::int32_t kind, std::int32_t /*pauseLength*/, ObjectId targetId)
{
    CQVSCombatRound& round = GetCombatRound();
    const CQVSObject* const target = FindServerObject(targetId);
    CQVSArea* const area = LookUpArea();
    bool moved = false;
    if (target != nullptr && area != nullptr && (actionMask & kPermissionStep) != 0 && kind >= 2 &&
        kind <= 5) {
        const Vector from = GetPosition();
        const Vector between = from - target->GetPosition();
        const float length =
            std::sqrt(between.x * between.x + between.y * between.y + between.z * between.z);
        // Two creatures at the same point give no direction to step in, and dividing by that
        // length would spoil the destination.
        if (length > 0.0f && std::isfinite(length)) {
            const Vector unit = between * (1.0f / length);
            Vector destination = from;
            // The unit vector points from the target to this creature, so subtracting it closes
            // the distance.
            if (kind == 2) {
                destination = from - unit * kStepLength;
            } else if (kind == 3) {
                destination = from + unit * kStepLength;
            } else {
                // The angle whose chord is 0.8 on a circle around the target. At a length of 2 it
                // is 2 * asin(0.2), about 0.4 radians or 23 degrees. Below 0.4 the ratio would
                // exceed 1, outside the domain of asin, so it is capped and the turn becomes half
                // a circle.
                const float turn = 2.0f * std::asin(std::min(1.0f, kStepSide / length));
                float angle = std::atan2(unit.y, unit.x) + (kind == 4 ? -turn : turn);
                angle = std::fmod(angle, kTwoPi);
                // fmod keeps the sign of its input, so a negative angle is moved up into the range
                // from 0 to a full turn.
                if (angle < 0.0f) {
                    angle += kTwoPi;
                }
                destination = Vector{target->GetPosition().x + length * std::cos(angle),
                                     target->GetPosition().y + length * std::sin(angle),
                                     target->GetPosition().z + length * unit.z};
            }
            // These fields belong to an attack that may still be approaching or leaping. They are
            // blanked so that the walk test is made without them, then restored before anything
            // else can read them.
            const ObjectId savedApproach = approachTargetId;
            const float savedRange = approachRange;
            const ObjectId savedLeap = leapTarget;
            approachTargetId = kInvalidObjectId;
            approachRange = 0.0f;
            leapTarget = kInvalidObjectId;
            const bool walks = IsDirectWalk(*this, destination, kInvalidObjectId);
            approachTargetId = savedApproach;
            approachRange = savedRange;
            leapTarget = savedLeap;
            // The walk must end on the area's walkmesh, which lies at
            // positive coordinates.
            if (walks && destination.x >= 0.0f && destination.y >= 0.0f) {
                // Takes both ends of the step, and runs while the creature still stands at the old
                // position.
                UpdateTriggerContacts(from, destination, 1, nullptr, 0);
                SetPosition(destination, 1, 1);
                moved = true;
            }
        }
    }
    // Reached for an unknown kind, a missing target or area, a lacking permission bit or a blocked
    // path. Without the release the round would stay paused for a step that did not happen.
    if (!moved) {
        round.SetPaused(0, kInvalidObjectId);
        round.AddPauseTime(0, 0);
        ChangeAnimation(kAnimationReady);
    }
}

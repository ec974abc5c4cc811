// The spell-casting action: the creature turns to its target, starts or
// joins a combat round, conjures for the spell's conjure time, pays the
// spell (force points, a ready special ability or a daily feat use), casts
// while the spell is released, and catches. A projectile-only cast skips
// the conjuring and the payment and just launches the spell's projectile.
#include <cmath>

#include "server/app/CQVWorldClock.h"
#include "server/app/CServerClientLink.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVSCombatRound.h"
#include "server/combat/CQVSRoundAction.h"
#include "server/commands/CQVMessageData.h"
#include "server/creatures/ActionParameterChecks.h"
#include "server/creatures/CQVSActionHandlerTable.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/rules/CQVSpellEntry.h"
#include "server/rules/CQVSpellTable.h"
#include "server/world/CQVSArea.h"

namespace {

using P = CQVSActionParameter;

// Flags of the cast (parameter 9).
constexpr std::uint32_t kFlagProjectileKindByte = 0xFF;
constexpr std::uint32_t kFlagQuickCast = 1u << 30;
constexpr std::uint32_t kFlagProjectileOnly = 1u << 31;
constexpr std::int32_t kNoClassSlot = 255;
constexpr std::int32_t kOtherSpellPool = 254;
constexpr std::int32_t kNoFeat = -1;
// The queue entry's own slot past the action's parameters: set once the
// cast has passed its conjure time.
constexpr std::uint32_t kPastConjureSlot = 12;

constexpr std::uint16_t kTypeSpellBlocked = 18;
constexpr std::int32_t kFeedbackSpellBlocked = 65;
constexpr std::int32_t kAnimationSpellBlocked = 10001;
constexpr std::int32_t kAnimationCatch = 10161;
constexpr std::int32_t kAnimationQuickCast = 10009;
constexpr std::int32_t kQuickCastPauseMs = 1500;
constexpr std::int32_t kQuickCastAttacks = 1;
constexpr std::uint8_t kRoundActionSpell = 28;
constexpr std::int32_t kCombatTimerMs = 3000;
constexpr std::uint8_t kProjectileKindSpell = 6;
constexpr std::uint8_t kProjectileKindExplicitPath = 7;
// The HUD status a player's party member shows while it casts or uses an
// item.
constexpr std::int32_t kHudBusyStrRef = 48208;
// The rules' range row within which creatures witness a cast.
constexpr int kWitnessRangeRow = 4;
// A spell that only its user sees: this "UserType" without an "AltMessage".
constexpr std::uint8_t kUserTypeSelfOnly = 1;

std::int32_t ConjureAnimation(std::uint16_t kind)
{
    switch (kind) {
    case 2:
        return 10016;
    case 3:
        return 11000;
    case 7:
        return 10162;
    default:
        return 10015;
    }
}

// -1 when the kind plays no cast animation.
std::int32_t CastAnimation(std::uint16_t kind)
{
    switch (kind) {
    case 1:
        return 10017;
    case 2:
        return 10018;
    case 3:
        return 10019;
    case 4:
        return 10020;
    case 8:
    case 9:
        return -1;
    default:
        return 10061;
    }
}

} // namespace

void CQVSCreature::ShowHudBusyStatus() const
{
    CServerClientLink* const link = GetServerClientLink();
    if (IsPlayerControlled() && link != nullptr) {
        link->SetPartyMemberStatusStrRef(ServerToClientObjectId(GetId()), kHudBusyStrRef);
    }
}

void CQVSCreature::CollectSpellWitnesses(std::int32_t spellId, ObjectId)
{
    CQVSArea* const area = LookUpArea();
    if (area == nullptr) {
        return;
    }
    spellWitnesses.clear();
    spellWitnesses.shrink_to_fit();
    const CQVRules* const rules = GetRules();
    const CQVSpellEntry* const spell =
        rules != nullptr && rules->GetSpellTable() != nullptr ? rules->GetSpellTable()->GetEntry(spellId) : nullptr;
    if (spell != nullptr && spell->UserType == kUserTypeSelfOnly && spell->AltMessage == 0) {
        return;
    }
    const float range = rules != nullptr ? rules->GetPrimaryRange(kWitnessRangeRow) : 0.0f;
    CServerExoApp* const server = GetServerExoApp();
    for (const ObjectId id : area->GetObjectIds()) {
        const CQVSCreature* const creature = server != nullptr ? server->FindCreature(id) : nullptr;
        if (creature != nullptr && DistanceSquared(creature->GetPosition(), GetPosition()) <= range * range) {
            spellWitnesses.push_back(id);
        }
    }
}

void CQVSCreature::ClosePendingRoundAction()
{
    CQVSCombatRound& round = GetCombatRound();
    if (round.HasDueRoundAction() != 0) {
        round.scheduledActions.pop_front();
    }
}

std::int32_t CQVSCreature::PaySpellFromSlot(std::int32_t spellId, std::int32_t slot)
{
    CQVSCreatureStatistics& statistics = GetStatistics();
    if (slot == kOtherSpellPool) {
        for (CQVSSpecialAbility& ability : statistics.SpecialAbilities) {
            if (ability.spellId == static_cast<std::uint32_t>(spellId) && ability.ready == 1) {
                ability.ready = 0;
                return 1;
            }
        }
        return 0;
    }
    if (!statistics.HasPointsForSpell(spellId, slot)) {
        return 0;
    }
    return statistics.SpendForcePoints(spellId) ? 1 : 0;
}

std::int32_t CQVSCreature::RunCastSpellAction(CQVSQueuedAction& entry)
{
    if (!ActionEntry::Match(entry, 12,
                            {P::kInt, P::kInt, P::kInt, P::kInt, P::kInt, P::kObject, P::kFloat, P::kFloat, P::kFloat,
                             P::kInt, P::kInt, P::kInt, P::kInt})) {
        return kActionFailed;
    }
    ShowHudBusyStatus();
    combatTimer = kCombatTimerMs;
    const auto fail = [this]() {
        ClosePendingRoundAction();
        return kActionFailed;
    };
    if (!CanTakeActions()) {
        return fail();
    }
    const std::int32_t spellId = ActionEntry::IntAt(entry, 0);
    const std::int32_t classSlot = ActionEntry::IntAt(entry, 1);
    const std::int32_t noPayment = ActionEntry::IntAt(entry, 4);
    ObjectId targetId = kInvalidObjectId;
    entry.GetObjectId(5, targetId);
    Vector point;
    entry.GetFloat(6, point.x);
    entry.GetFloat(7, point.y);
    entry.GetFloat(8, point.z);
    const auto flags = static_cast<std::uint32_t>(ActionEntry::IntAt(entry, 9));
    const std::int32_t featId = ActionEntry::IntAt(entry, 10, kNoFeat);
    const bool projectileOnly = (flags & kFlagProjectileOnly) != 0;

    CServerExoApp* const server = GetServerExoApp();
    CQVSObject* const target = server != nullptr ? server->FindServerObject(targetId) : nullptr;

    // Facing.
    if (targetId == kInvalidObjectId) {
        const Vector toward{point.x - GetPosition().x, point.y - GetPosition().y, 0.0f};
        const float length = std::sqrt(toward.x * toward.x + toward.y * toward.y);
        if (length > 0.0f) {
            SetOrientation(Vector{toward.x / length, toward.y / length, 0.0f});
        }
    } else {
        SetAttentionTarget(targetId, 0);
    }

    // What the cast needs.
    const CQVRules* const rules = GetRules();
    const CQVSpellEntry* const spell =
        rules != nullptr && rules->GetSpellTable() != nullptr ? rules->GetSpellTable()->GetEntry(spellId) : nullptr;
    if (spell == nullptr) {
        return fail();
    }
    const std::uint32_t worn = GetWornItemTypeFlags();
    if ((worn & spell->ForbidItemMask) != 0 || (worn & spell->RequireItemMask) != spell->RequireItemMask) {
        return fail();
    }
    if (featId != kNoFeat && GetStatistics().GetRemainingFeatUses(static_cast<std::uint16_t>(featId)) == 0) {
        return fail();
    }
    actionTargetOrArea = targetId != kInvalidObjectId ? targetId : GetAreaId();
    if (targetId != kInvalidObjectId) {
        if (target == nullptr) {
            return fail();
        }
        if (const CQVSCreature* const victim = target->AsServerCreature();
            victim != nullptr && (victim->IsDead() != 0 || IsDownedPartyMember(victim) != 0)) {
            return fail();
        }
    }
    if (!projectileOnly) {
        InterruptActivities(kInterruptAll);
    }

    CQVSCombatRound& round = GetCombatRound();
    if ((flags & kFlagQuickCast) != 0) {
        if (round.roundStarted == 0) {
            round.InitializeNewRound(targetId, 0, 0, 0, 0);
        }
        round.SetPaused(1, kInvalidObjectId);
        round.AddPauseTime(kQuickCastPauseMs, 0);
        ChangeAnimation(kAnimationQuickCast);
        round.SetCurrentActionType(kRoundActionSpell);
        StartAttacks(targetId, kQuickCastAttacks, kQuickCastPauseMs, 0, 0, 4, 0);
        castClass = static_cast<std::uint8_t>(classSlot);
        castImpactScheduled = 0;
        ScheduleSpellImpact(spellId, targetId, point, kInvalidObjectId, flags);
        return kActionDone;
    }

    const std::uint32_t conjureTime = spell->ConjTime;
    const std::uint32_t castTime = spell->CastTime;
    const std::uint32_t catchTime = spell->CatchTime;

    // The round: started for the cast, or joined when it is idle.
    if (round.roundStarted == 0) {
        round.InitializeNewRound(targetId, 0, 0, 0, 0);
        round.StartSpellCastRound(spellId, projectileOnly ? 1 : 0);
        round.SetPaused(1, GetId());
        CQVSCreature* const victim = target != nullptr ? target->AsServerCreature() : nullptr;
        if (victim != nullptr && victim != this && !projectileOnly && victim->GetCombatRound().roundStarted == 0) {
            victim->GetCombatRound().InitializeNewRound(GetId(), 0, 0, 0, 0);
        }
        if (!projectileOnly) {
            CollectSpellWitnesses(spellId, targetId);
        }
    } else if (!round.activeRoundAction && round.actionsThisRound == 0) {
        round.StartSpellCastRound(spellId, projectileOnly ? 1 : 0);
        round.SetPaused(1, GetId());
    }

    // How long the action has run, in world time.
    std::uint32_t startDay = 0;
    std::uint32_t startTime = 0;
    GetActionStartTime(startDay, startTime);
    std::uint64_t elapsed = 0;
    if (CQVWorldClock* const clock = server != nullptr ? server->GetClockForObject(this) : nullptr) {
        std::uint32_t day = 0;
        std::uint32_t time = 0;
        std::uint32_t days = 0;
        std::uint32_t ms = 0;
        clock->CurrentDayAndTime(day, time);
        if (clock->DiffDayTimes(day, time, startDay, startTime, days, ms) == 0) {
            elapsed = static_cast<std::uint64_t>(days) * clock->GetMsPerDay() + ms;
        }
    }
    if (elapsed == 0) {
        SetCastSpellId(spellId);
        castMetaMagic = static_cast<std::uint8_t>(ActionEntry::IntAt(entry, 2));
        castTargetId = targetId;
        castTargetLocation = point;
        castImpactScheduled = 0;
        spellApplied = 0;
    }
    if (elapsed < conjureTime) {
        ChangeAnimation(ConjureAnimation(spell->ConjAnimation));
        return kActionInProgress;
    }

    if (ActionEntry::IntAt(entry, kPastConjureSlot) == 0) {
        entry.SetParameter(kPastConjureSlot, P::Int(1));
        if (!projectileOnly) {
            if (LookUpArea() == nullptr) {
                return fail();
            }
            if (classSlot != kNoClassSlot && castPhase == 0) {
                if (noPayment == 0 && PaySpellFromSlot(spellId, classSlot) == 0) {
                    return fail();
                }
                castPhase = 1;
            }
            if (HasEffectOfType(kTypeSpellBlocked)) {
                ChangeAnimation(kAnimationSpellBlocked);
                SetAttentionTargetId(kInvalidObjectId);
                castPhase = 0;
                NotifyFeedback(kFeedbackSpellBlocked, nullptr);
                return fail();
            }
            castClass = static_cast<std::uint8_t>(classSlot);
            ComputeSpellImpactDelay((flags & kFlagProjectileKindByte) != 0 ? kProjectileKindExplicitPath : 0);
        }
    }

    if (elapsed >= conjureTime + castTime && spellApplied != 0) {
        // Released: the cast is over once caught. A catch time shows the
        // catch animation; either way the feat's use is spent now, as the
        // spell has gone.
        const bool catching = elapsed < static_cast<std::uint64_t>(conjureTime) + castTime + catchTime;
        if (!catching) {
            ChangeAnimation(GetReadyAnimation());
        } else if (spell->CatchAnimation == 0) {
            ChangeAnimation(kAnimationCatch);
        }
        if (!catching) {
            SetAttentionTargetId(kInvalidObjectId);
        }
        castPhase = 0;
        if (featId != kNoFeat) {
            GetStatistics().UseFeat(static_cast<std::uint16_t>(featId));
        }
        ClosePendingRoundAction();
        return kActionDone;
    }

    if (const std::int32_t animation = CastAnimation(spell->CastAnimation); animation >= 0) {
        ChangeAnimation(animation);
    }
    if (spellApplied == 0) {
        if (projectileOnly) {
            const Vector end = target != nullptr ? target->GetPosition() : castTargetLocation;
            const std::uint8_t kind = (flags & kFlagProjectileKindByte) != 0 ? kProjectileKindExplicitPath
                                                                            : kProjectileKindSpell;
            BroadcastSpellProjectile(GetPosition(), targetId, end, kind, spellId, flags);
        } else {
            ++round.actionsThisRound;
            ScheduleSpellImpact(spellId, targetId, castTargetLocation, kInvalidObjectId,
                                flags & (kFlagQuickCast | kFlagProjectileOnly | kFlagProjectileKindByte));
        }
        spellApplied = 1;
    }
    return kActionInProgress;
}

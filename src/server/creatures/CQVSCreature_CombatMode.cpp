// A creature's fighting stance and what builds on it: the combat mode
// checked against the weapon in hand, each mode switching its own activity
// bit; the approach that walks up to a creature and holds a stance facing
// it; and standing down, which ends the fighting of the creature and of
// its enemies near it and makes it neutral.
#include <cmath>

#include "server/app/CServerExoApp.h"
#include "server/combat/CQVSCombatRound.h"
#include "server/commands/CQVMessageData.h"
#include "server/creatures/ActionParameterChecks.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVRules.h"
#include "server/world/CQVInventory.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSFactionRegistry.h"

namespace {

using P = CQVSActionParameter;

constexpr std::uint8_t kModeFirst = 1;
constexpr std::uint8_t kModeLastMelee = 3;
constexpr std::uint8_t kModeStance = 4;
constexpr std::uint8_t kModeUnarmed = 5;
constexpr std::uint8_t kModeRanged = 6;
// The activity bit of modes 1 to 6.
constexpr std::uint32_t kModeBits[] = {0x400, 0x100, 0x200, 0x800, 0x1000, 0x2000};
// The row of "Ranges" whose primary range an approach keeps.
constexpr int kApproachRangeRow = 4;
// Standing down reaches the hostile creatures within this distance.
constexpr float kStandDownReach = 250.0f;

bool IsModeWithBit(std::uint8_t mode)
{
    return mode >= kModeFirst && mode <= kModeRanged;
}

} // namespace

bool CQVSCreature::RefusesCombatMode(std::uint8_t mode, bool testMelee) const
{
    const bool ranged = IsWieldingRangedWeapon() != 0;
    if (testMelee && mode >= kModeFirst && mode <= kModeLastMelee && ranged) {
        return true;
    }
    if (mode == kModeRanged && !ranged) {
        return true;
    }
    return mode == kModeUnarmed && GetInventory().GetEquippedItem(CQVInventory::kSlotRightHand) != nullptr;
}

void CQVSCreature::SwitchCombatModeBits(std::uint8_t oldMode, std::uint8_t newMode)
{
    // The new mode's bit goes on (which clears the rest of its group) and
    // the old mode's goes off; a locked bit stays as it is.
    if (IsModeWithBit(oldMode) && oldMode != newMode) {
        ChangeActivityFlags(kModeBits[oldMode - 1], 0, 0);
    }
    if (IsModeWithBit(newMode)) {
        ChangeActivityFlags(kModeBits[newMode - 1], 1, 0);
    }
}

void CQVSCreature::ChangeCombatMode(std::uint8_t mode, std::int32_t immediate)
{
    const std::uint8_t oldMode = combatMode;
    if (immediate == 1) {
        if (RefusesCombatMode(mode, true)) {
            NotifyFeedback(kFeedbackCombatModeRefused, nullptr);
            return;
        }
    } else if (mode == kModeStance && combatMode != kModeStance) {
        // The weaponless stance needs no test.
    } else if (mode == combatMode) {
        return;
    } else if (GetCombatRound().roundStarted != 0) {
        pendingCombatMode = mode;
        return;
    } else if (RefusesCombatMode(mode, false)) {
        NotifyFeedback(kFeedbackCombatModeRefused, nullptr);
        return;
    }
    combatMode = mode;
    SwitchCombatModeBits(oldMode, mode);
}

std::int32_t CQVSCreature::RunApproachCreatureAction(CQVSQueuedAction& entry)
{
    if (!ActionEntry::Match(entry, 1, {P::kObject}) || !CanTakeActions()) {
        return kActionFailed;
    }
    InterruptActivities(kInterruptConversation);
    CServerExoApp* const server = GetServerExoApp();
    ObjectId targetId = kInvalidObjectId;
    entry.GetObjectId(0, targetId);
    CQVSCreature* const target = server != nullptr ? server->FindCreature(targetId) : nullptr;
    if (target == nullptr || target->IsDead() != 0 || IsDownedPartyMember(target) != 0) {
        return kActionFailed;
    }
    if (target->GetAreaId() == kInvalidObjectId) {
        return kActionInProgress;
    }
    const CQVRules* const rules = GetRules();
    const float range = rules != nullptr ? rules->GetPrimaryRange(kApproachRangeRow) : 0.0f;
    const Vector offset = target->GetPosition() - GetPosition();
    const float distance = std::sqrt(DotProduct(offset, offset));
    if (target->GetAreaId() == GetAreaId() && distance <= range) {
        UpdateHostility(targetId);
        aiDriven = IsPlayerControlled() ? 0 : 1;
        if (combatMode != kModeStance) {
            const std::uint8_t oldMode = combatMode;
            combatMode = kModeStance;
            SwitchCombatModeBits(oldMode, kModeStance);
        }
        approachTargetId = targetId;
        if (GetAttentionTargetId() != targetId) {
            SetAttentionTarget(targetId, 0);
        }
        return kActionInProgress;
    }
    if ((movementAbility & kAbilityWalk) == 0) {
        NotifyFeedback(kFeedbackCannotMove, nullptr);
        return kActionFailed;
    }
    QueueActionAtFront(kActionApproachCreature, entry.groupId, ActionEntry::Copy(entry));
    QueueActionAtFront(kActionMoveToObjectInRange, entry.groupId,
                       ActionParameters(P::Object(targetId), P::Int(1), P::Float(range), P::Float(range), P::Int(1),
                                        P::Int(0), P::Int(0)));
    MoveRequest move;
    move.point = target->GetPosition();
    move.areaId = target->GetAreaId();
    move.goalObject = targetId;
    move.run = 1;
    move.range = range;
    QueueMoveToPointAtFront(entry.groupId, move);
    QueueShortPause(entry.groupId);
    return kActionDone;
}

std::int32_t CQVSCreature::RunResetCreatureStateAction(CQVSQueuedAction&)
{
    if (IsPlayerCharacter()) {
        return kActionFailed;
    }
    StandDown(0);
    return kActionDone;
}

void CQVSCreature::EndCombatAndStrip(std::int32_t strip)
{
    ClearActionQueue(1);
    // Leaving combat also ends a running round.
    SetCombatState(0, 0);
    StripEffects(strip);
}

void CQVSCreature::CancelCombat(std::int32_t runEndActions)
{
    StopAllCombat(runEndActions);
    attackTarget = kInvalidObjectId;
    currentAttackTarget = kInvalidObjectId;
    GetCombatRound().roundTarget = kInvalidObjectId;
}

void CQVSCreature::StandDown(std::int32_t strip)
{
    // Reputations of 10 or less are hostile.
    constexpr std::int32_t kHostileReputation = 10;
    EndCombatAndStrip(strip);
    CServerExoApp* const server = GetServerExoApp();
    if (server == nullptr) {
        return;
    }
    if (CQVSArea* const area = LookUpArea()) {
        std::int32_t index = 0;
        area->FindObjectIndexByX(index, GetPosition().x - kStandDownReach);
        // The list may change as creatures end their combat: copy it.
        const std::vector<ObjectId> ids = area->GetObjectIds();
        for (std::size_t at = static_cast<std::size_t>(index); at < ids.size(); ++at) {
            CQVSCreature* const other = server->FindCreature(ids[at]);
            if (other == nullptr) {
                continue;
            }
            if (other->GetPosition().x > GetPosition().x + kStandDownReach) {
                break;
            }
            const Vector offset = other->GetPosition() - GetPosition();
            if (other == this || DotProduct(offset, offset) > kStandDownReach * kStandDownReach ||
                GetReputationToward(other->GetId()) > kHostileReputation) {
                continue;
            }
            other->EndCombatAndStrip(strip);
        }
    }
    CQVSFactionRegistry* const registry = server->GetFactionRegistry();
    if (CQVSFaction* const neutral =
            registry != nullptr ? registry->GetStandardFaction(CQVSFactionRegistry::kNeutral) : nullptr) {
        neutral->EnrollMember(GetId(), 0);
    }
}

std::int32_t CQVSCreature::HasLiveAttackPair() const
{
    // A scheduled round action names its two objects in its target and its
    // target object, and carries the request's flag last.
    CServerExoApp* const server = GetServerExoApp();
    if (server == nullptr) {
        return 0;
    }
    const auto live = [server](ObjectId id) {
        CQVSObject* const object = server->FindServerObject(id);
        return object != nullptr && (object->AsServerCreature() == nullptr || object->IsDead() == 0);
    };
    for (const auto& action : GetCombatRound().scheduledActions) {
        if (live(action->target) && live(action->targetObject) && action->requestFlag != 0) {
            return 1;
        }
    }
    return 0;
}

// The combat round's dealings with its creature and the world: the attack
// counts, the targets a round starts and ends with, the end-of-round script.
#include "server/combat/CQVSCombatRound.h"

#include <algorithm>

#include "script/CScriptVirtualMachine.h"
#include "server/app/CServerClientLink.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVSItem.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVBaseItemEntry.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSDoor.h"
#include "server/world/CQVSPlaceable.h"
#include "server/world/CQVInventory.h"
#include "server/world/CQVSQueuedAction.h"

namespace {

// The owner's stance at the end of a round: the ready stance of its combat
// mode.
constexpr std::int32_t kReadyAnimation = 10001;
// Combat action kinds of a creature.
constexpr std::int32_t kCombatActionAttack = 3;
constexpr std::int32_t kCombatActionSpell = 4;
// Queued action types the round looks at.
constexpr std::int32_t kQueuedAttack = 1;
constexpr std::int32_t kQueuedSpellCast = 15;

bool IsDeadOrDown(const CQVSCreature& creature)
{
    return creature.IsDead() != 0 || CQVSCreature::IsDownedPartyMember(&creature) != 0;
}

// A remembered target that is gone or dead is forgotten.
void ForgetIfGone(ObjectId& id)
{
    const CQVSObject* object = FindServerObject(id);
    if (object == nullptr || object->IsDead() != 0) {
        id = kInvalidObjectId;
    }
}

std::int32_t FirstQueuedActionType(const CQVSObject& object)
{
    const auto& queue = object.GetActionQueue();
    return queue.empty() ? -1 : queue.front().type;
}

// The round's creature is the one the player steers.
bool IsPlayerLed(const CQVSCreature& creature)
{
    const CServerAppCore* core = GetServerAppCore();
    return core != nullptr && core->GetPlayerCreatureId() != kInvalidObjectId &&
           core->GetPlayerCreatureId() == creature.GetId();
}

} // namespace

CQVSCombatRound* CQVSCombatRound::RoundOf(ObjectId creature)
{
    CQVSCreature* found = FindServerCreature(creature);
    return found != nullptr ? &found->GetCombatRound() : nullptr;
}

bool CQVSCombatRound::ObjectExists(ObjectId id)
{
    return FindServerObject(id) != nullptr;
}

ObjectId CQVSCombatRound::OwnerId() const
{
    return owner != nullptr ? owner->GetId() : kInvalidObjectId;
}

const char* CQVSCombatRound::OwnerTag() const
{
    return owner != nullptr ? owner->tag.GetChars() : "";
}

std::int32_t CQVSCombatRound::OwnerBaseAttacks() const
{
    // This rule set gives every creature one base attack a round.
    return 1;
}

void CQVSCombatRound::ComputeOffHandAttacks()
{
    // Off-hand attacks come from what the creature wields: a main-hand
    // weapon too large for the creature gives one only when wielded in both
    // hands (wield class 3); otherwise a weapon in the off hand gives one. A
    // creature with nothing in its main hand has none.
    offHandAttacks = 0;
    if (owner == nullptr) {
        return;
    }
    const CQVSItem* const main = owner->GetInventory().GetEquippedItem(CQVInventory::kSlotRightHand);
    const CQVBaseItemEntry* const mainRow = main != nullptr ? main->GetBaseItemRow() : nullptr;
    if (mainRow == nullptr) {
        return;
    }
    if (owner->creatureSize < mainRow->WeaponSize) {
        offHandAttacks = mainRow->WeaponWield == 3 ? 1 : 0;
        return;
    }
    const CQVSItem* const off = owner->GetInventory().GetEquippedItem(CQVInventory::kSlotLeftHand);
    const CQVBaseItemEntry* const offRow = off != nullptr ? off->GetBaseItemRow() : nullptr;
    offHandAttacks = offRow != nullptr && offRow->WeaponType != 0 && offRow->WeaponWield != 0 ? 1 : 0;
}

void CQVSCombatRound::StartOwnerRound(ObjectId target)
{
    if (owner == nullptr) {
        return;
    }
    owner->SetAttentionTargetId(target);
    owner->combatActionKind = kCombatActionAttack;
}

void CQVSCombatRound::MarkOwnerSpellRound(std::int32_t spellId)
{
    if (owner == nullptr) {
        return;
    }
    owner->combatActionKind = kCombatActionSpell;
    owner->combatSpellId = spellId;
}

bool CQVSCombatRound::OwnerIsCasting() const
{
    return owner != nullptr && FirstQueuedActionType(*owner) == kQueuedSpellCast;
}

void CQVSCombatRound::ClearRoundTargetIfGone()
{
    m_targetWentDown = false;
    m_candidateTarget = kInvalidObjectId;
    if (roundTarget == kInvalidObjectId) {
        return;
    }
    CQVSObject* target = FindServerObject(roundTarget);
    if (target == nullptr) {
        roundTarget = kInvalidObjectId;
        return;
    }
    if (const CQVSCreature* creature = target->AsServerCreature()) {
        if (IsDeadOrDown(*creature)) {
            roundTarget = kInvalidObjectId;
            m_targetWentDown = true;
            if (owner != nullptr) {
                m_candidateTarget = spellCastRound != 0 ? owner->spellTarget : owner->attackTarget;
            }
        }
        return;
    }
    // A door or container that stands open is no longer fought.
    const CQVSDoor* const door = target->AsServerDoor();
    const CQVSPlaceable* const placeable = target->AsServerPlaceable();
    if ((door != nullptr && door->GetOpenState() != 0) || (placeable != nullptr && placeable->open != 0)) {
        roundTarget = kInvalidObjectId;
    }
}

void CQVSCombatRound::RefillOwnerForcePoints()
{
    if (owner == nullptr || owner->forcePointsMarker == 0) {
        return;
    }
    // A refill-force effect fills the creature's force points to the
    // maximum its levels and effects give as they stand.
    const std::int32_t maximum = owner->ComputeMaxForcePoints();
    owner->GetStatistics().CurrentForce = static_cast<std::int16_t>(std::clamp<std::int32_t>(maximum, 0, INT16_MAX));
}

void CQVSCombatRound::AutoPauseForPlayer() const
{
    CServerClientLink* const link = GetServerClientLink();
    if (link == nullptr || link->IsGamePaused() || !link->IsAutoPauseOptionOn(CServerClientLink::kAutoPauseEndOfRound) ||
        !link->IsPartyLeaderInCombat()) {
        return;
    }
    link->AutoPauseGame(CServerClientLink::kAutoPauseReasonEndOfRound);
}

void CQVSCombatRound::FinishOwnerRound(std::int32_t runEndActions)
{
    if (owner == nullptr) {
        return;
    }
    CQVSCreature& creature = *owner;
    creature.ChangeAnimation(kReadyAnimation);
    ForgetIfGone(creature.attackTarget);
    ForgetIfGone(creature.spellTarget);
    ForgetIfGone(creature.currentAttackTarget);
    ForgetIfGone(creature.usedItemTarget);
    ObjectId lastAttacker = creature.GetLastAttacker();
    ForgetIfGone(lastAttacker);
    if (lastAttacker == kInvalidObjectId) {
        creature.RecordLastAttacker(kInvalidObjectId, 1);
    }
    creature.FreeAttackerList();

    const bool playerLed = IsPlayerLed(creature);
    if (!playerLed) {
        creature.combatMode = 0;
    }
    if (runEndActions != 0 && FirstQueuedActionType(creature) != kQueuedAttack && spellCastFlag == 0 &&
        scriptedAttackRound == 0 && !playerLed && !IsDeadOrDown(creature) && !creature.scriptEndRound.IsEmpty()) {
        if (CScriptVirtualMachine* machine = GetScriptVirtualMachine()) {
            machine->RunNamedScript(creature.scriptEndRound, creature.GetId(), 1);
        }
    }

    if (runEndActions != 0 && playerLed) {
        AutoPauseForPlayer();
        if (scriptedAttackRound == 0) {
            creature.ContinueAfterRound(m_targetWentDown ? 1 : 0, spellCastRound, m_candidateTarget);
        }
    }

    creature.lastAttackTarget = creature.currentAttackTarget;
    creature.lastCombatActionKind = creature.combatActionKind;
    if (spellCastRound != 0) {
        creature.lastCombatSpellId = creature.combatSpellId;
        creature.pendingCastMarker = 0;
        spellCastRound = 0;
    }
    if (creature.lastSpecialAttack != 0) {
        creature.previousSpecialAttack = creature.lastSpecialAttack;
    }
}

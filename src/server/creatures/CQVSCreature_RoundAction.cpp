// The round action (action 63): while a creature fights, the requests it
// scheduled in its combat round wait there, and this one action of its
// queue takes the next due one, at most one per round, and carries it out,
// mostly by asking for the same thing again in its immediate form.
#include <memory>

#include "resources/C2DA.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVSCombatRound.h"
#include "server/combat/CQVSItem.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVRulesTableSet.h"
#include "server/rules/CQVSpellEntry.h"
#include "server/rules/CQVSpellTable.h"
#include "server/world/CQVSArea.h"

namespace {

using P = CQVSActionParameter;

// The walk aims for 0.1 while the ranged step queued behind it asks for 0.2, so a walk that ends
// where it aimed already satisfies that step.
constexpr float kMoveDistance = 0.2f;
constexpr float kMoveNearDistance = 0.1f;

// "FORCEHOSTILE" of the spell's row of the spells table; 0 when missing.
std::int32_t ForceHostile(std::int32_t spellId)
{
    const C2DA* const table = GetRulesTable(CQVRulesTableSet::Spells);
    std::int32_t value = 0;
    // Set back to 0 so that a missing cell counts as 0 whatever GetInt left in the value.
    if (table != nullptr && !table->GetInt(spellId, CExoText("FORCEHOSTILE"), value)) {
        value = 0;
    }
    return value;
}

Vector PointOf(const CQVSRoundAction& action)
{
    return Vector{action.targetPoint[0], action.targetPoint[1], action.targetPoint[2]};
}

} // namespace

// The result steers the queue: in progress keeps this action waiting, requeue is returned after
// handing the work to actions put in front of it, and done ends it once the round is over. Since
// the requests are made with direct 1, they act at once instead of landing in the schedule again.
std::int32_t CQVSCreature::RunRoundAction(CQVSQueuedAction& entry)
{
    CQVSCombatRound& round = GetCombatRound();
    CServerExoApp* const server = GetServerExoApp();
    // A paused round or game returns before anything is taken, so the schedule stays whole.
    if (round.roundPaused != 0 || (server != nullptr && server->IsPaused(CServerAppCore::kPlayerPause))) {
        return kActionInProgress;
    }
    // Attacks, pauses and equipment changes leave their action held after they are carried out; it
    // is released here on the next run.
    round.activeRoundAction.reset();
    // With one action already taken and the round still running, this waits; with roundStarted 0
    // and nothing to take, it ends.
    if (round.HasDueRoundAction() == 0 || round.actionsThisRound >= 1) {
        return round.roundStarted != 0 ? kActionInProgress : kActionDone;
    }
    // QueueCombatStepOnce queues this action with a 1 in place 0; it becomes 0 as soon as a due
    // action is about to be taken.
    if (entry.parameterCount > 0) {
        entry.SetParameter(0, P::Int(0));
    }
    round.activeRoundAction = round.PopDueRoundAction();
    if (round.activeRoundAction == nullptr) {
        return kActionInProgress;
    }
    // A reference into activeRoundAction, so the branches that reset the pointer do so only after
    // their last use of it.
    const CQVSRoundAction& action = *round.activeRoundAction;
    round.SetCurrentActionType(action.actionType);

    // Talents go ahead of the stealth change below because they give up stealth only for a hostile
    // spell; the other types give it up in every case.
    if (action.actionType == CQVSRoundAction::kUseTalent) {
        return PerformScheduledTalentUse();
    }
    ChangeActivityFlags(kActivityStealth, 0, 0);
    switch (action.actionType) {
    case CQVSRoundAction::kAttack:
    case CQVSRoundAction::kSpecialAttack: {
        const bool scripted = action.scriptedAttack != 0;
        // These become RequestAttack's further values. A plain attack sends 0, type, animation,
        // time, count, 0, 4, 0; a scripted one starts with 1 and ends with its three script
        // parameters.
        const std::array<std::int32_t, 8> parameters{
            scripted ? 1 : 0,
            action.actionType,
            action.animation,
            action.animationTime,
            action.numAttacks,
            scripted ? action.scriptedParameters[0] : 0,
            scripted ? action.scriptedParameters[1] : 4,
            scripted ? action.scriptedParameters[2] : 0,
        };
        // The queue is not cleared, because this round action is itself in it, and the attack goes
        // to the front so that it runs first. The answer is not looked at, so a refused attack has
        // still used up its scheduled entry.
        RequestAttack(action.target, scripted ? 0 : action.specialAttack, 0, 0, 0, 1, 1, parameters);
        return kActionRequeue;
    }
    case CQVSRoundAction::kPause:
        round.SetPaused(1, GetId());
        round.AddPauseTime(action.animationTime, 0);
        return kActionInProgress;
    case CQVSRoundAction::kEquip:
        // The pause is set before the item changes hands, and the check at the top then holds back
        // the next action while roundPaused is set.
        round.SetPaused(1, GetId());
        round.AddPauseTime(action.animationTime, 0);
        EquipItemNow(server != nullptr ? server->FindItem(action.target) : nullptr, action.inventorySlot,
                     action.requestArgument);
        return kActionInProgress;
    case CQVSRoundAction::kUnequip:
        round.SetPaused(1, GetId());
        round.AddPauseTime(action.animationTime, 0);
        UnequipItemNow(server != nullptr ? server->FindItem(action.target) : nullptr, action.targetRepository, 1,
                       nullptr, action.requestArgument);
        return kActionInProgress;
    case CQVSRoundAction::kCastSpell: {
        SpellRequest request;
        request.spell = action.spellArguments[0];
        // The slot and the two bytes travel through the schedule as ints and are narrowed again
        // here; the special slots 254 and 255 survive that unchanged.
        request.classSlot = static_cast<std::uint8_t>(action.spellArguments[1]);
        request.firstByte = static_cast<std::uint8_t>(action.spellArguments[2]);
        request.secondByte = static_cast<std::uint8_t>(action.spellArguments[3]);
        request.value = action.spellArguments[4];
        request.target = action.targetObject;
        request.point = PointOf(action);
        // The round's fields are shared between action types: castArgument holds the flags for a
        // spell, but for a talent PerformScheduledTalentUse passes it as the asLocation choice.
        request.flags = static_cast<std::uint32_t>(action.castArgument);
        request.asLocation = action.castArgumentPair;
        request.mode = action.castArgumentByte;
        request.noChecks = action.requestArgument;
        request.first = action.specialAttack;
        request.second = action.castArgumentLast;
        request.atFront = 1;
        // With 0 here the cast would be scheduled again instead of being queued, and would never
        // come to be carried out.
        request.direct = 1;
        RequestCastSpell(request);
        round.activeRoundAction.reset();
        return kActionRequeue;
    }
    case CQVSRoundAction::kMove:
        PerformScheduledMove(action);
        round.activeRoundAction.reset();
        return kActionRequeue;
    default:
        return kActionInProgress;
    }
}

std::int32_t CQVSCreature::PerformScheduledTalentUse()
{
    CQVSCombatRound& round = GetCombatRound();
    CServerExoApp* const server = GetServerExoApp();
    // A copy, so its values last beyond the release of activeRoundAction at the end.
    const CQVSRoundAction action = *round.activeRoundAction;
    ObjectId target = action.targetObject;
    if (const CQVSCreature* const victim = server != nullptr ? server->FindCreature(target) : nullptr;
        victim != nullptr && victim->IsDead() != 0) {
        return kActionInProgress;
    }
    CQVSItem* const item = server != nullptr ? server->FindItem(action.item) : nullptr;
    const CQVItemPropertyEntry* const power = item != nullptr ? item->GetUseProperty(action.talentIndex) : nullptr;
    // Without an item or power no stealth is given up; the request below is still made and turns
    // itself down.
    if (power != nullptr) {
        const std::int32_t forceHostile = ForceHostile(power->subtype);
        const CQVSpellEntry* const spell = FindSpellEntry(power->subtype);
        if (spell != nullptr && spell->HostileSetting != 0) {
            ChangeActivityFlags(kActivityStealth, 0, 0);
        }
        if (forceHostile <= 0 && target != GetId()) {
            target = kInvalidObjectId;
        }
    }
    RequestUseItemPower(action.item, action.talentIndex, action.talentArgument, target, action.requestFlag, 0, 1,
                        PointOf(action), action.castArgument, 1);
    round.activeRoundAction.reset();
    return kActionRequeue;
}

// A target that still exists is followed to where it stands now; otherwise the point stored with
// the request is used, in the present area.
void CQVSCreature::PerformScheduledMove(const CQVSRoundAction& action)
{
    const CQVSObject* const object = FindServerObject(action.target);
    const Vector point = object != nullptr ? object->GetPosition() : PointOf(action);
    if (object != nullptr) {
        // The ranged step opens the group and the walk is put in front of it at the end, so the
        // walk runs first and cancelling one cancels both.
        QueueActionAtFront(kActionMoveToObjectInRange, kNewGroup,
                           ActionParameters(P::Object(action.target), P::Int(action.requestArgument),
                                            P::Float(kMoveDistance), P::Float(kMoveDistance), P::Int(1), P::Int(0),
                                            P::Int(0)));
    } else {
        QueueActionAtFront(kActionMoveToLocationInRange, kNewGroup,
                           ActionParameters(P::Float(point.x), P::Float(point.y), P::Float(point.z),
                                            P::Object(GetAreaId()), P::Object(kInvalidObjectId),
                                            P::Int(action.requestArgument), P::Float(kMoveDistance), P::Int(0)));
    }
    MoveRequest move;
    move.point = point;
    move.areaId = GetAreaId();
    // Naming the object, and not just its position, ties the walk to the target; a move to a bare
    // point carries an invalid id.
    move.goalObject = object != nullptr ? action.target : kInvalidObjectId;
    move.run = action.requestArgument;
    move.range = kMoveNearDistance;
    QueueMoveToPointAtFront(kCurrentGroup, move);
}

// What the creature shows of itself and of its queue: its stance, injured
// and stealth forms of the ready and movement animations, the side effects
// a dropped action takes back, the ten action slots of the player's display,
// the player's mode toggles and the equipment changes its combat round
// scheduled.
#include <algorithm>
#include <iterator>

#include "exobase/FloatConversions.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CQVSModule.h"
#include "server/commands/CQVMessageData.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerClientLink.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVSCombatRound.h"
#include "server/combat/CQVItemPropertyEntry.h"
#include "server/combat/CQVSItem.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/combat/CQVSRoundAction.h"
#include "server/commands/CScriptEventData.h"
#include "server/world/CQVInventory.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSPathSearch.h"
#include "server/world/CQVSPlaceable.h"

namespace {

constexpr std::int32_t kAnimationReady = 10000;
constexpr std::int32_t kAnimationCombatReady = 10001;
constexpr std::int32_t kAnimationWalk = 10002;
constexpr std::int32_t kAnimationRun = 10004;
constexpr std::int32_t kAnimationInjuredWalk = 10093;
constexpr std::int32_t kAnimationInjuredRun = 10094;
constexpr std::int32_t kAnimationInjuredReady = 10092;
constexpr std::int32_t kAnimationStealthMove = 10133;
// The only poses a dead or downed creature takes.
constexpr std::int32_t kDeadPoses[] = {10006, 10156, 10008};

// The stance each ambient state gives the ready animations (states 2-14).
constexpr std::int32_t kStanceAnimations[] = {10058, 10008, 10006, 10150, 10117, 10124, 10118,
                                              10400, 10401, 10137, 10138, 10402, 10156};
// Subtracted from the ambient state to index kStanceAnimations: state 2 reads entry 0 (10058) and
// state 14 reads entry 12 (10156). A new stance must go at the end of the table, or every later
// state shows a different pose.
constexpr std::uint8_t kFirstStanceState = 2;

constexpr std::uint8_t kFreeLookCamera = 5;
// Scheduled round actions of this kind go when a cast is dropped.
constexpr std::uint8_t kScheduledKindTwo = 2;

// Move actions whose flag byte reaches this have no place on the display.
constexpr std::int32_t kHiddenMoveFlag = 64;

// Mode kinds of the player's input.
constexpr std::int32_t kModeStealth = 1;
constexpr std::int32_t kModeFirstCombat = 2;
constexpr std::int32_t kModeLastCombat = 7;
constexpr std::uint8_t kSkillStealth = 2;
constexpr std::int32_t kFeedbackNoStealthInCombat = 60;
constexpr std::int32_t kFeedbackRestInterrupted = 20;

// The rest activity bit and the player's rest script event.
constexpr std::uint32_t kActivityResting = 0x8;
constexpr std::uint16_t kScriptEventPlayerRest = 35;
constexpr std::int32_t kRestCancelled = 3;

// Item actions whose drop the player's client is told of, with the minor
// of the item-action family.
struct DroppedItemAction {
    std::int32_t type;
    std::uint8_t minor;
};
constexpr DroppedItemAction kDroppedItemActions[] = {
    {kActionPickUpItem, 6}, {kActionEquipItem, 2}, {kActionDropItem, 4}, {kActionUnequipItem, 8}};

CServerClientLink* ClientLink()
{
    return GetServerClientLink();
}

// Gives null while the server or its core is absent, so each caller tests the result before
// sending anything.
CQVSMessage* MessageObject()
{
    CServerExoApp* const server = GetServerExoApp();
    return server != nullptr && server->GetCore() != nullptr ? server->GetCore()->GetMessageObject() : nullptr;
}

// The injured forms show unless the player steers this creature in free
// look as the party's leader.
bool ShowsInjuredForms(const CQVSCreature& creature)
{
    if (creature.IsInjured() == 0) {
        return false;
    }
    const CServerClientLink* const link = ClientLink();
    // Without a client link, or in another camera mode, an injured creature shows the injured
    // forms whoever leads the party.
    if (link == nullptr || link->GetCameraMode() != kFreeLookCamera) {
        return true;
    }
    const std::vector<ObjectId> party = link->GetPartyMemberIds();
    // GetPartyMemberIds puts the leader first for this test. In free look an empty party also
    // gives false, so the ordinary forms show.
    return !party.empty() && party.front() != creature.GetId();
}

bool IsDeadOrDowned(const CQVSCreature& creature)
{
    return creature.IsDead() != 0 || CQVSCreature::IsDownedPartyMember(&creature) != 0;
}

} // namespace

// Turns the requested animation into the one shown, in steps that build on each other: the ready
// forms go through the stance table, walking and running take their injured or stealth form, a
// dead creature refuses what is not a dead pose, and a loop that already plays is left alone. What
// remains goes to the object base.
void CQVSCreature::ChangeAnimation(std::int32_t animation)
{
    std::int32_t shown = animation;
    if (animation == kAnimationReady || animation == kAnimationCombatReady) {
        // States 2 to 14 have a stance of their own, which also wins over combat: state 4 reads
        // entry 2 and shows 10006 even when inCombat is 1. States 0, 1 and those from 15 up fall
        // through to the combat test, so the index stays inside the table.
        if (ambientAnimState >= kFirstStanceState &&
            ambientAnimState < kFirstStanceState + std::size(kStanceAnimations)) {
            shown = kStanceAnimations[ambientAnimState - kFirstStanceState];
        } else {
            shown = inCombat == 1 ? kAnimationCombatReady : kAnimationReady;
        }
    } else if (animation == -1) {
        // A request of -1 gives the plain ready form directly, without the stance table or the
        // combat form.
        shown = kAnimationReady;
    }
    // Injury is tested before stealth, so an injured creature that sneaks shows the injured walk
    // or run. Stealth has one form for both speeds: walking and running become 10133 alike.
    if (shown == kAnimationWalk || shown == kAnimationRun) {
        if (ShowsInjuredForms(*this)) {
            shown = shown == kAnimationWalk ? kAnimationInjuredWalk : kAnimationInjuredRun;
        } else if ((activityFlags & kActivityStealth) != 0) {
            shown = kAnimationStealthMove;
        }
    }
    // This test looks at the resolved animation, not at the requested one. A ready request in
    // state 3, 4 or 14 has become 10008, 10006 or 10156 by now and passes, while a walk is dropped
    // and the current pose stays.
    if (IsDeadOrDowned(*this) && std::find(std::begin(kDeadPoses), std::end(kDeadPoses), shown) == std::end(kDeadPoses)) {
        return;
    }
    const CServerClientLink* const link = ClientLink();
    // Changing to a loop that already plays would start nothing new, so the call ends here. Both
    // the client link and the creature's own animation must agree; without a client object the
    // change goes through every time.
    if (GetClientObject() != nullptr && link != nullptr && link->IsLoopingAnimation(GetId(), shown) &&
        GetAnimation() == shown) {
        return;
    }
    CQVSObject::ChangeAnimation(shown);
}

// Works out the ambient state first and then asks for the ready animation, because ChangeAnimation
// reads ambientAnimState to pick the pose. In the opposite order the creature would show the
// stance of its former state.
void CQVSCreature::UpdateAmbientAnimState()
{
    constexpr std::uint8_t kStatesLying[] = {3, 4, 14};
    constexpr std::int32_t kPosesOfState14[] = {10117, 10400, 10139};
    if (IsDeadOrDowned(*this)) {
        // A dead creature that already has a lying state keeps it, so repeated updates do not
        // switch its pose. All three states lead to poses that ChangeAnimation accepts for the
        // dead.
        if (std::find(std::begin(kStatesLying), std::end(kStatesLying), ambientAnimState) == std::end(kStatesLying)) {
            // The pose at the moment of the update decides how the creature lies: state 9 with
            // animation 10400 becomes state 14 and then shows 10156, while one caught walking
            // becomes state 4 and shows 10006. It has to be read before ChangeAnimation replaces
            // it.
            const bool pose14 = std::find(std::begin(kPosesOfState14), std::end(kPosesOfState14), GetAnimation()) !=
                                std::end(kPosesOfState14);
            ambientAnimState = pose14 ? 14 : 4;
        }
    } else {
        ambientAnimState = GetConditionStance();
    }
    ChangeAnimation(kAnimationReady);
}

// Chooses from combat and injury and does not look at the ambient state. Combat comes first, so an
// injured fighter gets the combat form. The injured ready form is not one that ChangeAnimation
// maps through the stance table.
std::int32_t CQVSCreature::GetReadyAnimation() const
{
    if (inCombat == 1) {
        return kAnimationCombatReady;
    }
    // The client's copy stands injured while the creature's health is low.
    if (GetClientObject() != nullptr && ShowsInjuredForms(*this)) {
        return kAnimationInjuredReady;
    }
    return kAnimationReady;
}

// Undoes what a queued action has started, in this order: the player's client is told, the state
// kept for that action type is reset, and the parts common to all types follow before the object
// base has its turn. isHead is 1 for the entry at the front. An entry that may not be cancelled
// gives 0 and changes nothing.
std::int32_t CQVSCreature::CancelQueuedAction(CQVSQueuedAction& entry, std::int32_t isHead)
{
    if (entry.cancellable == 0) {
        return 0;
    }
    CQVSMessage* const messages = MessageObject();
    if (CQVSPlayer* const player = FindPlayerControlling(GetId()); player != nullptr && messages != nullptr) {
        for (const DroppedItemAction& dropped : kDroppedItemActions) {
            ObjectId item = kInvalidObjectId;
            // Parameter 0 must hold an object id for the notice to go out. The result of reading
            // parameter 1 is not tested, so slot starts from a defined 0.
            if (dropped.type == entry.type && entry.GetObjectId(0, item)) {
                std::int32_t slot = 0;
                entry.GetInt(1, slot);
                messages->SendInventoryResult(player->GetPlayerId(), dropped.minor, item,
                                                static_cast<std::uint32_t>(slot));
            }
        }
    }
    switch (entry.type) {
    case kActionMoveToPoint:
        // The dropped walk forgets its goal objects.
        GetPathSearch().targetId = kInvalidObjectId;
        GetPathSearch().auxObjectId = kInvalidObjectId;
        moveState = kMovementStopped;
        break;
    case kActionPickUpItem:
        pickUpPhase = 0;
        ChangeAnimation(kAnimationReady);
        break;
    case kActionDropItem:
        dropPhase = 0;
        ChangeAnimation(kAnimationReady);
        break;
    case kActionUseItemOnCreature:
        useOnCreaturePhase = 0;
        ChangeAnimation(kAnimationReady);
        break;
    case kActionOpenDoor:
    case kActionAlwaysFail54:
        ChangeAnimation(kAnimationReady);
        break;
    case kActionAttackObject:
        attackTarget = kInvalidObjectId;
        currentAttackTarget = kInvalidObjectId;
        ChangeAnimation(kAnimationReady);
        // With the attack gone, equipment changes that the combat round had scheduled are carried
        // out now if the first of them is due.
        ApplyScheduledEquipChanges();
        break;
    case kActionCastSpell:
    case kActionUseItemOrTalent:
        spellTarget = kInvalidObjectId;
        spellTargetId = kInvalidObjectId;
        // These entries go before ApplyScheduledEquipChanges below looks at the list. That method
        // tests the timer of the first entry, so a leftover of the dropped cast at the front could
        // hold back the equipment changes behind it.
        GetCombatRound().scheduledActions.remove_if(
            [](const auto& action) { return action->actionType == kScheduledKindTwo; });
        (entry.type == kActionCastSpell ? castPhase : useItemPhase) = 0;
        ChangeAnimation(kAnimationReady);
        ApplyScheduledEquipChanges();
        break;
    case kActionUsePlaceable: {
        // A placeable this creature was opening stops half way: it shows
        // closed and its animation runs at normal speed again.
        ObjectId objectId = kInvalidObjectId;
        entry.GetObjectId(0, objectId);
        CServerExoApp* const server = GetServerExoApp();
        CGameObject* const object = server != nullptr ? server->FindGameObject(objectId) : nullptr;
        CQVSPlaceable* const placeable = object != nullptr ? object->AsServerPlaceable() : nullptr;
        // A placeable that is not half way through opening is left alone, as is an object that no
        // longer exists or is of another kind.
        if (placeable != nullptr && placeable->opening != 0) {
            placeable->opening = 0;
            if (placeable->GetAnimation() == CQVSPlaceable::kAnimationOpen) {
                placeable->ChangeAnimation(CQVSPlaceable::kAnimationClosed);
            }
            placeable->animationParameter = 1.0f;
        }
        break;
    }
    case kActionDisarmTrap:
    case kActionRecoverTrap:
    case kActionFlagTrap:
    case kActionExamineTrap:
    case kActionSetTrap:
        ChangeAnimation(kAnimationReady);
        ClearTimedPlayerEffect();
        trapActionPhase = 0;
        break;
    case kActionOpenLock:
    case kActionLockObject:
        ChangeAnimation(kAnimationReady);
        (entry.type == kActionOpenLock ? lockPhase : lockObjectPhase) = 0;
        ClearTimedPlayerEffect();
        break;
    case kActionAlwaysSucceed42:
        // CancelRest does the whole undoing here: animation, feedback, the activity bit and, for a
        // player character, the script event.
        CancelRest(kFeedbackRestInterrupted);
        break;
    case kActionApproachCreature:
        ChangeCombatMode(0, 1);
        break;
    case kActionHoldForPlayerCreature:
        // The formation stops waiting for this member.
        if (IsPlayerControlled()) {
            if (CServerClientLink* const link = ClientLink()) {
                link->ResetPartyMemberFollowState(ServerToClientObjectId(GetId()));
            }
        }
        break;
    default:
        break;
    }
    // Dropping a move further back in the queue must not change the pose, since another action may
    // be running in front of it. For that reason the move type is handled here, with the isHead
    // test, and not in the switch.
    if (messages != nullptr && isHead == 1 && entry.type == kActionMoveToPoint) {
        ChangeAnimation(kAnimationReady);
    }
    if (GetAttentionTargetId() != kInvalidObjectId) {
        SetAttentionTarget(kInvalidObjectId, 0);
    }
    // The action that was running is gone: the next one starts its own
    // clock.
    if (isHead == 1) {
        ClearActionStartTime();
    }
    // The object base takes back its own pending states (a paused
    // conversation, a conversation the client was told of).
    return CQVSObject::CancelQueuedAction(entry, isHead);
}

// Ends a rest in two parts. The pose, the feedback and the activity bit concern any creature; the
// script event and the timed effect on the client concern player characters, so others leave half
// way through.
void CQVSCreature::CancelRest(std::int32_t feedbackId)
{
    ChangeAnimation(kAnimationReady);
    NotifyFeedback(feedbackId, nullptr);
    // A locked activity bit keeps its value here, the same rule ToggleMode follows for the stealth
    // bit.
    if ((activityLocks & kActivityResting) == 0) {
        activityFlags &= ~kActivityResting;
    }
    if (!IsPlayerCharacter()) {
        return;
    }
    CServerExoApp* const server = GetServerExoApp();
    const CQVSModule* const module = server != nullptr ? server->GetModule() : nullptr;
    // Without a module there is nobody to receive the event, but the timed effect on the client is
    // still cleared below.
    if (module != nullptr) {
        auto* event = new CScriptEventData();
        event->eventType = kScriptEventPlayerRest;
        event->SetInt(0, kRestCancelled);
        PostScriptEvent(GetId(), module->GetId(), event);
    }
    ClearTimedPlayerEffect();
}

// Carries out the equip and unequip entries of the combat round and takes them off its list.
// CancelQueuedAction calls it after an attack, a cast or an item use is dropped. Entries of other
// kinds stay where they are.
void CQVSCreature::ApplyScheduledEquipChanges()
{
    CQVSCombatRound& round = GetCombatRound();
    auto& scheduled = round.scheduledActions;
    // The first entry's timer decides for the whole list. With the round at 1000, a first entry at
    // 1500 stops everything; at 1000 or less, all equipment entries are carried out, whatever
    // their own timers say.
    if (scheduled.empty() || scheduled.front()->actionTimer > round.timer) {
        return;
    }
    CServerExoApp* const server = GetServerExoApp();
    // Runs from the last entry to the first, stepping back before each use. After an erase the
    // iterator stands behind the removed entry, so the next step back reaches its predecessor: in
    // A, B, C, erasing C gives the end and the step leads to B.
    for (auto entry = scheduled.end(); entry != scheduled.begin();) {
        --entry;
        const CQVSRoundAction& action = **entry;
        // An entry whose item can't be found is neither performed nor erased and stays in the
        // round's list.
        const bool exists = server != nullptr && server->FindItem(action.target) != nullptr;
        bool performed = false;
        if (exists && action.actionType == CQVSRoundAction::kUnequip) {
            RequestUnequipItem(action.target, action.targetRepository, 1, 1, action.requestArgument);
            performed = true;
        } else if (exists && action.actionType == CQVSRoundAction::kEquip) {
            RequestEquipItem(action.target, action.inventorySlot, 1, 1, action.requestArgument, action.requestFlag, 0);
            performed = true;
        }
        if (performed) {
            // The erase comes last because action refers to the entry being removed.
            entry = scheduled.erase(entry);
        }
    }
}

// Sends the client a timed effect of all zeros. Creatures that are not player characters, or have
// no player at the moment, are passed over silently, so callers need no test of their own.
void CQVSCreature::ClearTimedPlayerEffect()
{
    CQVSMessage* const messages = MessageObject();
    CQVSPlayer* const player = FindPlayerControlling(GetId());
    if (IsPlayerCharacter() && messages != nullptr && player != nullptr) {
        messages->SendTimedEffect(player->GetPlayerId(), 0, 0, 0);
    }
}

// Rebuilds the display from nothing: it goes through the queue's action groups, takes the first
// entry in each that the display can show, and copies its parameters into the next free slot. It
// stops when the slots or the groups run out.
void CQVSCreature::RefreshActionSlots()
{
    actionSummary.fill(ActionSummarySlot{});
    // Counted apart from group, so that a group with nothing to show leaves no gap. If group 1 of
    // 0, 1, 2 has no such entry, groups 0 and 2 take slots 0 and 1.
    std::size_t slot = 0;
    for (std::int32_t group = 0; slot < actionSummary.size(); ++group) {
        const CQVSQueuedAction* const start = GetActionGroupStart(group);
        if (start == nullptr) {
            break;
        }
        const CQVSQueuedAction* shown = nullptr;
        bool inGroup = false;
        for (const CQVSQueuedAction& entry : GetActionQueue()) {
            // Compared by address, so start must point into this same queue; an equal copy would
            // not be found.
            if (&entry == start) {
                inGroup = true;
            }
            if (!inGroup) {
                continue;
            }
            // A group is a run of neighbouring entries with one id. The first different id ends
            // the search, even if the same id came up again further back.
            if (entry.groupId != start->groupId) {
                break;
            }
            if (IsSummaryActionType(entry.type) != 0) {
                shown = &entry;
                break;
            }
        }
        if (shown == nullptr) {
            continue;
        }
        ActionSummarySlot filled;
        // A script or a save may give an action's place any float: its whole
        // metres saturate.
        std::int32_t values[3] = {0, 0, 0};
        ObjectId target = kInvalidObjectId;
        switch (shown->type) {
        case kActionMoveToPoint: {
            std::int32_t flags = 0;
            shown->GetInt(4, flags);
            // A plain comparison of the whole number, not a test of one bit: 63 shows its place
            // and 64 or 130 does not. A hidden move still takes a slot, with zero coordinates and
            // no target.
            if (flags < kHiddenMoveFlag) {
                float point[3] = {0.0f, 0.0f, 0.0f};
                for (std::uint32_t index = 0; index < 3; ++index) {
                    shown->GetFloat(index, point[index]);
                    values[index] = SaturatingInt32(point[index]);
                }
                shown->GetObjectId(3, target);
            }
            break;
        }
        case kActionDropItem:
            for (std::uint32_t index = 0; index < 3; ++index) {
                shown->GetInt(index + 1, values[index]);
            }
            break;
        case kActionCastSpell:
        case kActionSetTrap:
            // Both kinds keep their target in parameter 1 and three whole numbers in 2 to 4. The
            // cast also gives parameter 0 as the slot's second value, which a trap leaves at its
            // default.
            if (shown->type == kActionCastSpell) {
                shown->GetInt(0, filled.secondValue);
            }
            shown->GetObjectId(1, target);
            for (std::uint32_t index = 0; index < 3; ++index) {
                shown->GetInt(index + 2, values[index]);
            }
            break;
        case kActionUseItemOrTalent: {
            // The slot shows the item's use property: the group gives no
            // slot when the item or that property is gone.
            ObjectId itemId = kInvalidObjectId;
            std::int32_t propertyIndex = -1;
            shown->GetObjectId(0, itemId);
            shown->GetInt(1, propertyIndex);
            CServerExoApp* const server = GetServerExoApp();
            CQVSItem* const item = server != nullptr ? server->FindItem(itemId) : nullptr;
            const CQVItemPropertyEntry* const property =
                item != nullptr ? item->GetUseProperty(propertyIndex) : nullptr;
            if (property == nullptr) {
                // Continues the loop over the groups, not the switch: the next group is tried and
                // the slot stays free for it.
                continue;
            }
            filled.secondValue = property->subtype;
            shown->GetObjectId(3, target);
            for (std::uint32_t index = 0; index < 3; ++index) {
                float coordinate = 0.0f;
                shown->GetFloat(index + 4, coordinate);
                values[index] = SaturatingInt32(coordinate);
            }
            break;
        }
        default:
            shown->GetObjectId(0, target);
            break;
        }
        for (std::size_t index = 0; index < 3; ++index) {
            // The sign survives as a bit pattern: -3 is stored as 4294967293, and a reader gets it
            // back by converting to a signed number.
            filled.parameters[index] = static_cast<std::uint32_t>(values[index]);
        }
        filled.target = target;
        filled.groupId = shown->groupId;
        filled.kind = GetActionSummaryCode(shown->type, 0);
        actionSummary[slot++] = filled;
    }
}

// Switches a mode on, or off when it is already on. The result is 0 for a creature that is dead,
// incapacitated or downed, and 1 otherwise, also when the kind is unknown or the change was
// refused; a caller can't learn from it whether a mode changed.
std::int32_t CQVSCreature::ToggleMode(std::int32_t kind)
{
    if (IsDead() != 0 || IsIncapacitatedStub() != 0 || IsDownedPartyMember(this) != 0) {
        return 0;
    }
    if (kind == kModeStealth) {
        if (GetStatistics().CanUseSkill(kSkillStealth) == 0) {
            return 1;
        }
        // Leaving stealth is tried before the combat test, so a creature can drop stealth during a
        // fight but not enter it.
        if (stealthMode == 1) {
            if ((activityLocks & kActivityStealth) == 0) {
                const bool wasSet = (activityFlags & kActivityStealth) != 0;
                activityFlags &= ~kActivityStealth;
                // SetStealthMode is called when the bit really changed. A bit that was already
                // clear leads to no second call.
                if (wasSet) {
                    SetStealthMode(0, 0);
                }
            }
        } else if (inCombat == 1) {
            NotifyFeedback(kFeedbackNoStealthInCombat, nullptr);
        } else if ((activityLocks & kActivityStealth) == 0) {
            const bool wasSet = (activityFlags & kActivityStealth) != 0;
            activityFlags |= kActivityStealth;
            if (!wasSet) {
                // The bit has just been set, and a conversation or another blocking activity takes
                // it back at once. The mode itself is then not entered and the caller still gets
                // 1.
                if ((activityFlags & (kActivityConversation | kActivityBlocksStealth)) != 0) {
                    activityFlags &= ~kActivityStealth;
                } else {
                    SetStealthMode(1, 0);
                }
            }
        }
        return 1;
    }
    if (kind >= kModeFirstCombat && kind <= kModeLastCombat) {
        // Kinds 2-7 name combat modes 1 and 2-6.
        const std::uint8_t mode = static_cast<std::uint8_t>(kind == kModeFirstCombat ? 1 : kind - 1);
        // Choosing the mode that is already active goes back to mode 0; choosing another one
        // replaces it directly, without passing through 0.
        if (combatMode == mode) {
            ChangeCombatMode(0, 1);
        } else {
            ChangeCombatMode(mode, 0);
        }
    }
    return 1;
}


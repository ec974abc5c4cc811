// Doors, placeables and locks as queued actions: a creature opens a door,
// uses a door or placeable, picks or locks a lock, and uses a placeable
// (opening its inventory or running its use script). A creature walks to
// the object first: the handler queues its own entry again at the front
// with the walk steps in front of it and answers done, so the walk runs
// next. Traps on what the creature touches go off; locks without a key the
// creature carries stay shut.
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "resources/C2DA.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSEvent.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerClientLink.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVSItem.h"
#include "server/commands/CQVMessageData.h"
#include "server/creatures/CQVSActionHandlerTable.h"
#include "server/creatures/CQVSCreature.h"
#include "server/creatures/CQVSObject_ActionSupport.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVRulesTableSet.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSDoor.h"
#include "server/world/CQVSLockRecord.h"
#include "server/world/CQVSObject.h"
#include "server/world/CQVSPlaceable.h"
#include "server/world/CQVSTrapRecord.h"
#include "server/world/FixedObjectEvents.h"

namespace ObjectActions {

namespace {

constexpr std::int32_t kInterruptForAction = 2;
constexpr float kSettleSeconds = 0.5f;

// Feedback numbers.
constexpr std::int32_t kFeedbackLocked = 13;
constexpr std::int32_t kFeedbackNotLocked = 14;
constexpr std::int32_t kFeedbackKeyOnly = 15;

// Lock work: the skill, the animations at a door and at a placeable, how
// long they play, the progress kinds shown to the player, and the sound-set
// cues of starting, succeeding and failing.
constexpr std::uint8_t kLockSkill = 6;
constexpr std::int32_t kAnimationLockDoor = 10128;
constexpr std::int32_t kAnimationLockPlaceable = 10131;
constexpr float kLockAnimationSeconds = 1.5f;
constexpr std::uint32_t kLockProgressMs = 1500;
constexpr std::uint8_t kProgressOpenLock = 7;
constexpr std::uint8_t kProgressLockObject = 8;
constexpr std::uint8_t kCueLockStart = 23;
constexpr std::uint8_t kCueLockFailed = 24;
constexpr std::uint8_t kCueLockDone = 25;
// The roll feedback of lock work names the security skill.
constexpr std::int32_t kSecurityString = 329;
// Roll outcomes.
constexpr std::int32_t kOutcomeFailed = 0;
constexpr std::int32_t kOutcomeSuccess = 1;
constexpr std::int32_t kOutcomeFailedTaking20 = 3;
constexpr std::int32_t kOutcomeOutOfReach = 5;
// Taking 20 cannot reach a difficulty from here on.
constexpr std::int32_t kOutOfReachDC = 60;
// Lock action parameters.
constexpr std::uint32_t kLockTarget = 0;
constexpr std::uint32_t kLockTool = 1;
constexpr std::uint32_t kLockToolProperty = 2;

// Using a placeable: the animation of its opening and the client animation
// whose length the opening waits for.
constexpr std::int32_t kClientOpenAnimation = 312;
constexpr std::int32_t kPlacedSoundGroup = 22;
constexpr float kNoClientAnimationMs = 500.0f;

std::vector<CQVSActionParameter> Wait(float seconds)
{
    return ActionParameters(CQVSActionParameter::Float(seconds));
}

// The faction an object's trap spares besides its friends.
std::int32_t FactionOf(CQVSObject& object)
{
    if (const CQVSDoor* const door = object.AsServerDoor()) {
        return static_cast<std::int32_t>(door->faction);
    }
    if (const CQVSPlaceable* const placeable = object.AsServerPlaceable()) {
        return static_cast<std::int32_t>(placeable->faction);
    }
    return -1;
}

// Whether the object's live trap goes off for the creature that touches
// it: neither a friend of the object nor of its faction.
bool TrapCatches(CQVSObject& object, const CQVSCreature& creature)
{
    const CQVSTrapRecord* const trap = FixedObjectEvents::TrapOf(&object);
    return trap != nullptr && trap->trapFlag != 0 &&
           !FixedObjectEvents::TrapSpares(object, FactionOf(object), creature.GetId());
}

// The creature walks to the target's approach point: the move goes in
// front of whatever the handler queued.
void QueueWalkTo(CQVSCreature& creature, ObjectId target, std::uint16_t group, std::int32_t run)
{
    Vector point = creature.GetPosition();
    float range = 0.0f;
    if (CQVSObject* const object = FindServerObject(target)) {
        point = object->GetPosition();
    }
    creature.GetApproachPoint(target, point, range, 0);
    creature.QueueMoveToPointAtFront(group, MoveTo(creature, point, target, run, range));
}

// Whether the creature stands where it can work the object.
bool IsAt(CQVSCreature& creature, const CQVSObject& object)
{
    return creature.GetAreaId() == object.GetAreaId() && creature.IsWithinRange(object.GetId(), 0, 0.0f) != 0;
}

bool IsPartyMember(ObjectId id)
{
    const CServerClientLink* const link = GetServerClientLink();
    if (link == nullptr) {
        return false;
    }
    const std::vector<ObjectId> members = link->GetPartyMemberIds();
    return std::find(members.begin(), members.end(), id) != members.end();
}

void NotifyAboutObject(CQVSCreature& creature, std::int32_t feedback, ObjectId object)
{
    auto data = std::make_unique<CQVMessageData>();
    data->SetObjectId(0, object);
    creature.NotifyFeedback(feedback, std::move(data));
}

// The creature changed the lock: the object's lock or unlock script hears
// of it; an opened door swings away from the creature, and an opened
// placeable is used next (after a roll only by a creature that may loot it:
// a player character or a member of the party).
void AfterLockChanged(CQVSCreature& creature, CQVSObject& target, bool opened, bool rolled)
{
    if (opened) {
        if (CQVSDoor* const door = target.AsServerDoor()) {
            door->OpenToward(creature.GetId());
        } else if (target.AsServerPlaceable() != nullptr &&
                   (!rolled || creature.IsPlayerCharacter() || IsPartyMember(creature.GetId()))) {
            creature.QueueActionAtFront(kActionUsePlaceable, CQVSObject::kNewGroup,
                                        ActionParameters(CQVSActionParameter::Object(target.GetId())));
        }
    }
    PostScriptEventOfType(creature.GetId(), target.GetId(), opened ? ScriptEventType::kUnlocked : ScriptEventType::kLocked);
}

// The lock roll's record for the creature's player.
void SendLockRoll(CQVSCreature& creature, std::int32_t roll, std::int32_t skill, std::int32_t dc, bool took20,
                  std::int32_t outcome)
{
    auto data = std::make_unique<CQVMessageData>();
    data->SetObjectId(0, creature.GetId());
    data->SetInt(0, kSecurityString);
    data->SetInt(1, roll);
    data->SetInt(2, skill);
    data->SetInt(3, dc);
    data->SetInt(4, took20 ? 1 : 0);
    data->SetInt(5, outcome);
    data->SetInt(6, kSecurityString);
    creature.SendRollFeedback(std::move(data));
}

// The lock work of the creature ends: no progress shown, its phases clear.
std::int32_t EndLockWork(CQVSCreature* creature, std::int32_t result)
{
    if (creature != nullptr) {
        creature->StopActionProgress();
        creature->lockPhase = 0;
        creature->lockObjectPhase = 0;
        // The drop phase doubles as the lock approach's.
        creature->dropPhase = 0;
    }
    return result;
}

// The bonus the tool gives the creature's lock roll: the value of its
// property of the index, when the creature carries the tool and that
// property counts on it.
std::int32_t ToolBonus(CQVSCreature& creature, CQVSItem* tool, std::int32_t propertyIndex)
{
    if (tool == nullptr || !creature.CarriesItem(*tool) || propertyIndex < 0 ||
        propertyIndex >= tool->GetStaticPropertyCount()) {
        return 0;
    }
    const CQVItemPropertyEntry* const property = tool->GetStaticProperty(propertyIndex);
    return property != nullptr && tool->IsPropertyActive(*property) ? property->costValue : 0;
}

// The "Opened" sound of the placeable's appearance: its "Placeables" row's
// "SoundAppType" row of "placeableobjsnds"; empty when a cell is missing.
CExoText OpenedSound(const CQVSPlaceable& placeable)
{
    const C2DA* const placeables = GetRulesTable(CQVRulesTableSet::Placeables);
    const C2DA* const sounds = GetRulesTable(CQVRulesTableSet::placeableobjsnds);
    std::int32_t soundRow = 0;
    CExoText sound;
    if (placeables != nullptr && sounds != nullptr &&
        placeables->GetInt(placeable.appearance, CExoText("SoundAppType"), soundRow)) {
        sounds->GetString(soundRow, CExoText("Opened"), sound);
    }
    return sound;
}

// Plays the placeable's opening sound where it stands; its length in ms.
std::int32_t PlayOpenedSound(const CQVSPlaceable& placeable)
{
    const CExoText sound = OpenedSound(placeable);
    CServerClientLink* const link = GetServerClientLink();
    if (sound.IsEmpty() || link == nullptr) {
        return 0;
    }
    return link->PlaySoundOneShot3D(sound, kPlacedSoundGroup, placeable.GetPosition());
}

// A container item used by the actor: its contents go to the actor when
// the actor's player has it open; otherwise it opens for that player.
void UseContainerItem(CQVSObject& actor, CQVSItem& container)
{
    CQVSPlayer* const player = FindPlayerControlling(actor.GetId());
    CQVSCreature* const creature = actor.AsServerCreature();
    if (player != nullptr && player->openInventoryId == container.GetId()) {
        CQVItemRepository* const held = container.GetContainer();
        for (std::int32_t index = held->GetCount() - 1; creature != nullptr && index >= 0; --index) {
            CQVSItem* item = held->GetItemAt(index);
            if (item != nullptr) {
                creature->ReceiveItem(item, container.GetId(), kInvalidObjectId, 1);
            }
        }
        return;
    }
    if (player != nullptr) {
        player->openInventoryId = container.GetId();
        if (CQVSMessage* const messages = GetServerAppCore()->GetMessageObject()) {
            messages->SendGuiContainerOpen(player->GetPlayerId(), container.GetId(),
                                        container.GetContainer()->GetCount() > 0);
        }
    }
}

} // namespace

std::int32_t OpenDoor(CQVSObject& object, CQVSQueuedAction& entry)
{
    CQVSCreature* const creature = object.AsServerCreature();
    ObjectId doorId = kInvalidObjectId;
    std::int32_t run = 1;
    if (creature == nullptr || !IsAlive(object) || !entry.GetObjectId(0, doorId)) {
        return kActionFailed;
    }
    entry.GetInt(1, run);
    creature->InterruptActivities(kInterruptForAction);
    CQVSObject* const target = FindServerObject(doorId);
    CQVSDoor* const door = target != nullptr ? target->AsServerDoor() : nullptr;
    if (door == nullptr) {
        creature->openingDoor = 0;
        return kActionFailed;
    }
    if (door->GetAnimation() != CQVSDoor::kAnimationClosed) {
        return kActionDone;
    }
    if (!IsAt(*creature, *door)) {
        Requeue(object, entry, CQVSObject::kNewGroup);
        if (door->preciseUse != 0 && door->lock.locked != 0) {
            object.QueueActionAtFront(kActionWait, CQVSObject::kCurrentGroup, Wait(kSettleSeconds));
            object.QueueActionAtFront(kActionFaceObject, CQVSObject::kCurrentGroup,
                                      ActionParameters(CQVSActionParameter::Object(doorId)));
        }
        QueueWalkTo(*creature, doorId, CQVSObject::kCurrentGroup, run);
        creature->openingDoor = 1;
        return kActionDone;
    }
    if (TrapCatches(*door, *creature)) {
        PostScriptEventOfType(creature->GetId(), doorId, ScriptEventType::kTrapTriggered);
        return kActionFailed;
    }
    if (door->lock.locked != 0 && creature->SetLockWithKey(door, 0) == 0) {
        PostScriptEventOfType(creature->GetId(), doorId, ScriptEventType::kFailedToOpen);
        creature->openingDoor = 0;
        return kActionFailed;
    }
    if (creature->openingDoor == 0) {
        Requeue(object, entry, CQVSObject::kNewGroup);
        creature->openingDoor = 1;
        return kActionDone;
    }
    creature->openingDoor = 0;
    GetServerExoApp()->GetAIMaster()->ScheduleEventAfter(0, 0, creature->GetId(), doorId, kEventOpenObject, nullptr);
    object.QueueActionAtFront(kActionWait, entry.groupId, Wait(kSettleSeconds));
    return kActionDone;
}

std::int32_t UseObject(CQVSObject& object, CQVSQueuedAction& entry)
{
    ObjectId targetId = kInvalidObjectId;
    if (!IsAlive(object) || !entry.GetObjectId(0, targetId)) {
        return kActionFailed;
    }
    CQVSCreature* const creature = object.AsServerCreature();
    if (creature != nullptr) {
        creature->InterruptActivities(kInterruptForAction);
    }
    CQVSObject* const target = FindServerObject(targetId);
    if (target == nullptr || (target->AsServerDoor() == nullptr && target->AsServerPlaceable() == nullptr)) {
        return kActionFailed;
    }
    if (creature != nullptr && !IsAt(*creature, *target)) {
        std::int32_t run = 0;
        entry.GetInt(1, run);
        Requeue(object, entry, CQVSObject::kNewGroup);
        QueueWalkTo(*creature, targetId, entry.groupId, run);
        return kActionDone;
    }
    GetServerExoApp()->GetAIMaster()->ScheduleEventAfter(0, 0, object.GetId(), targetId, kEventCloseObject, nullptr);
    object.QueueActionAtFront(kActionWait, entry.groupId, Wait(kSettleSeconds));
    return kActionDone;
}

namespace {

// Action 38 (open lock) and 39 (lock object).
std::int32_t WorkLock(CQVSObject& object, CQVSQueuedAction& entry, bool opening)
{
    ObjectId targetId = kInvalidObjectId;
    if (!IsAlive(object) || !entry.GetObjectId(kLockTarget, targetId)) {
        return kActionFailed;
    }
    CQVSCreature* const creature = object.AsServerCreature();
    if (creature != nullptr) {
        creature->InterruptActivities(kInterruptForAction);
    }
    CQVSObject* const target = FindServerObject(targetId);
    CQVSLockRecord* const lock = FixedObjectEvents::LockOf(target);
    if (lock == nullptr) {
        return EndLockWork(creature, kActionFailed);
    }
    const std::int32_t wanted = opening ? 0 : 1;
    if (creature == nullptr) {
        // A door or placeable working its own lock does so at once.
        if (target != &object) {
            return kActionFailed;
        }
        lock->locked = wanted;
        return kActionDone;
    }
    const bool door = target->AsServerDoor() != nullptr;
    const std::uint16_t group = entry.groupId;
    const auto queueFacing = [&]() {
        object.QueueActionAtFront(kActionFaceObject, group, ActionParameters(CQVSActionParameter::Object(targetId)));
    };
    if (!IsAt(*creature, *target)) {
        Requeue(object, entry, group);
        queueFacing();
        QueueWalkTo(*creature, targetId, group, 1);
        return kActionDone;
    }
    if (opening && creature->dropPhase == 0) {
        creature->dropPhase = 1;
        Requeue(object, entry, group);
        queueFacing();
        creature->PlaySoundCueNearby(kCueLockStart);
        return kActionDone;
    }
    std::int32_t& animated = opening ? creature->lockPhase : creature->lockObjectPhase;
    if (animated == 0) {
        animated = 1;
        Requeue(object, entry, group);
        object.QueueActionAtFront(
            kActionPlayAnimation, group,
            ActionParameters(CQVSActionParameter::Int(door ? kAnimationLockDoor : kAnimationLockPlaceable),
                             CQVSActionParameter::Float(1.0f), CQVSActionParameter::Float(kLockAnimationSeconds),
                             CQVSActionParameter::Int(1), CQVSActionParameter::Int(0), CQVSActionParameter::Int(0)));
        creature->StartActionProgress(kLockProgressMs, opening ? kProgressOpenLock : kProgressLockObject);
        return kActionDone;
    }

    // A key opens (or locks) without a roll.
    if (lock->locked != wanted && creature->SetLockWithKey(target, wanted) != 0) {
        AfterLockChanged(*creature, *target, opening, false);
        return EndLockWork(creature, kActionDone);
    }
    if (opening && door && TrapCatches(*target, *creature)) {
        PostScriptEventOfType(creature->GetId(), targetId, ScriptEventType::kTrapTriggered);
    }
    if (lock->locked == wanted) {
        if (opening) {
            creature->NotifyFeedback(kFeedbackNotLocked, nullptr);
        } else {
            NotifyAboutObject(*creature, kFeedbackLocked, targetId);
        }
        return EndLockWork(creature, kActionFailed);
    }
    if (lock->keyRequired != 0) {
        PostScriptEventOfType(creature->GetId(), targetId, ScriptEventType::kFailedToOpen);
        creature->NotifyFeedback(kFeedbackKeyOnly, nullptr);
        if (opening) {
            SendLockRoll(*creature, 0, 0, lock->openLockDC, false, kOutcomeOutOfReach);
            creature->PlaySoundCueNearby(kCueLockFailed);
        }
        return EndLockWork(creature, kActionFailed);
    }

    const bool rolled = creature->inCombat != 0;
    const std::int32_t roll = rolled ? CQVRules::RollDice(1, 20) : 20;
    std::int32_t bonus = 0;
    CQVSItem* tool = nullptr;
    if (opening) {
        ObjectId toolId = kInvalidObjectId;
        std::int32_t property = -1;
        entry.GetObjectId(kLockTool, toolId);
        entry.GetInt(kLockToolProperty, property);
        tool = GetServerExoApp()->FindItem(toolId);
        bonus = ToolBonus(*creature, tool, property);
    }
    const std::int32_t skill = creature->GetStatistics().GetSkillRank(kLockSkill, target, 0) + bonus;
    const std::int32_t dc = std::max<std::int32_t>(opening ? lock->openLockDC : lock->closeLockDC, 1);
    const bool success = roll + skill >= dc;
    if (success) {
        lock->locked = wanted;
        AfterLockChanged(*creature, *target, opening, true);
        if (opening) {
            GetServerExoApp()->GetAIMaster()->ScheduleEventAfter(0, 0, creature->GetId(), targetId, kEventUnlockObject,
                                                        nullptr);
        }
    }
    std::int32_t outcome = kOutcomeSuccess;
    if (!success) {
        outcome = rolled ? kOutcomeFailed : (dc < kOutOfReachDC ? kOutcomeFailedTaking20 : kOutcomeOutOfReach);
    }
    creature->PlaySoundCueNearby(success ? kCueLockDone : kCueLockFailed);
    SendLockRoll(*creature, roll, skill, dc, !rolled, outcome);
    creature->ConsumeItem(tool);
    return EndLockWork(creature, kActionDone);
}

} // namespace

std::int32_t OpenLock(CQVSObject& object, CQVSQueuedAction& entry)
{
    return WorkLock(object, entry, true);
}

std::int32_t LockObject(CQVSObject& object, CQVSQueuedAction& entry)
{
    return WorkLock(object, entry, false);
}

std::int32_t UsePlaceable(CQVSObject& object, CQVSQueuedAction& entry)
{
    ObjectId targetId = kInvalidObjectId;
    if (!IsAlive(object) || !entry.GetObjectId(0, targetId)) {
        return kActionFailed;
    }
    CQVSCreature* const creature = object.AsServerCreature();
    const CServerClientLink* const link = GetServerClientLink();
    if (creature != nullptr && creature->IsPlayerControlled() && link != nullptr && link->IsBlocking()) {
        return kActionFailed;
    }
    CQVSObject* const target = FindServerObject(targetId);
    if (target == nullptr || target->IsDead() != 0) {
        return kActionFailed;
    }
    if (creature != nullptr) {
        creature->InterruptActivities(kInterruptForAction);
        creature->ChangeActivityFlags(CQVSCreature::kActivityConversation, 0, 0);
        if (!IsAt(*creature, *target)) {
            Vector point = target->GetPosition();
            float range = 0.0f;
            creature->GetApproachPoint(targetId, point, range, 0);
            Requeue(object, entry, entry.groupId);
            object.QueueActionAtFront(kActionWait, CQVSObject::kCurrentGroup, Wait(kSettleSeconds));
            object.QueueActionAtFront(kActionFaceObject, CQVSObject::kCurrentGroup,
                                      ActionParameters(CQVSActionParameter::Object(targetId)));
            object.QueueActionAtFront(kActionMoveToObjectInRange, entry.groupId,
                                      ActionParameters(CQVSActionParameter::Object(targetId),
                                                       CQVSActionParameter::Int(1), CQVSActionParameter::Float(range)));
            creature->QueueMoveToPointAtFront(entry.groupId, MoveTo(*creature, point, targetId, 1, range));
            return kActionDone;
        }
    }
    if (CQVSItem* const item = target->AsServerItem()) {
        if (item->IsContainer()) {
            UseContainerItem(object, *item);
        }
        return kActionDone;
    }
    CQVSPlaceable* const placeable = target->AsServerPlaceable();
    if (placeable == nullptr) {
        return kActionDone;
    }
    if (placeable->useable == 0) {
        return kActionFailed;
    }
    if (creature != nullptr && TrapCatches(*placeable, *creature)) {
        PostScriptEventOfType(object.GetId(), targetId, ScriptEventType::kTrapTriggered);
        return kActionFailed;
    }
    if (placeable->hasInventory == 0) {
        PostScriptEventOfType(object.GetId(), targetId, ScriptEventType::kUsed);
        return kActionDone;
    }
    if (placeable->lock.locked != 0 && creature != nullptr && creature->SetLockWithKey(placeable, 0) == 0) {
        NotifyAboutObject(*creature, kFeedbackLocked, targetId);
        PostScriptEventOfType(object.GetId(), targetId, ScriptEventType::kUsed);
        return kActionDone;
    }
    if (FindPlayerControlling(object.GetId()) != nullptr) {
        if (placeable->open == 1) {
            return kActionDone;
        }
        if (placeable->opening != 0) {
            placeable->OpenInventory(object.GetId(), 1);
            placeable->opening = 0;
            placeable->animationParameter = 1.0f;
            PostScriptEventOfType(object.GetId(), targetId, ScriptEventType::kUsed);
            return kActionDone;
        }
        Requeue(object, entry, entry.groupId);
        const float soundMs = static_cast<float>(PlayOpenedSound(*placeable));
        float animationMs = kNoClientAnimationMs;
        if (placeable->GetClientPlaceable() != nullptr && link != nullptr) {
            animationMs = link->GetAnimationLength(targetId, kClientOpenAnimation);
        }
        object.QueueActionAtFront(kActionWait, entry.groupId, Wait(std::max(soundMs, animationMs) / 1000.0f));
        placeable->ChangeAnimation(CQVSPlaceable::kAnimationOpen);
        placeable->opening = 1;
        return kActionDone;
    }
    placeable->opening = 0;
    placeable->ChangeAnimation(CQVSPlaceable::kAnimationOpen);
    PlayOpenedSound(*placeable);
    PostScriptEventOfType(object.GetId(), targetId, ScriptEventType::kUsed);
    return kActionDone;
}

} // namespace ObjectActions

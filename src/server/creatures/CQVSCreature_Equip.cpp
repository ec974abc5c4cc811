// Equipping and unequipping: the requests that queue the change or schedule
// it inside the combat round, the immediate forms the equip and unequip
// actions run, and the primitives that fill and empty a slot.
#include <memory>

#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSEvent.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CQVSModule.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVSCombatRound.h"
#include "server/combat/CQVSItem.h"
#include "server/commands/CQVMessageData.h"
#include "server/commands/CScriptEventData.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVBaseItemEntry.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVInventory.h"
#include "server/world/CQVSQueuedAction.h"

namespace {

// Result messages of the item actions (major 12).
constexpr std::uint8_t kEquipFailed = 2;
constexpr std::uint8_t kUnequipDone = 7;
constexpr std::uint8_t kUnequipFailed = 8;
// The script event of an equipped item.
constexpr std::uint16_t kScriptEventEquipped = 38;
// A hand item the carried items cannot take is set down this much above the
// creature.
constexpr float kSetDownHeight = 0.2f;
// "ItemType" of stealth generators.
constexpr std::uint8_t kStealthGenerator = 44;
// Combat modes the right hand's item decides.
constexpr std::uint8_t kModeRanged = 6;
constexpr std::uint8_t kModeUnarmed = 5;
// Modes 1 up to this one form a range that EquipItemNow tests as a whole. Mode 4 falls outside all
// of its tests and is never reset there.
constexpr std::uint8_t kModeLastMelee = 3;

// RequestEquipItem turns down an already equipped item for these slots. A weapon in the right hand
// therefore can't be asked into the left one while it is still worn.
bool IsLockedSlot(std::uint32_t slot)
{
    return slot == CQVInventory::kSlotHead || slot == CQVInventory::kSlotBody ||
           slot == CQVInventory::kSlotRightHand || slot == CQVInventory::kSlotLeftHand;
}

} // namespace

// Reports to the player controlling this creature and does nothing when there is none, so callers
// need no check for creatures run by the AI. The last field isn't always a slot: equip refusals
// put the wanted slot there, unequip refusals put 0, and finished unequips put a 0 or 1 hand flag.
void CQVSCreature::SendItemResult(std::uint8_t minor, ObjectId item, std::uint32_t slot) const
{
    CServerExoApp* const server = GetServerExoApp();
    CServerAppCore* const core = server != nullptr ? server->GetCore() : nullptr;
    CQVSMessage* const messages = core != nullptr ? core->GetMessageObject() : nullptr;
    const CQVSPlayer* const player = FindPlayerControlling(GetId());
    if (messages != nullptr && player != nullptr) {
        messages->SendInventoryResult(player->GetPlayerId(), minor, item, slot);
    }
}

// Index 0 belongs to the left hand and index 1 to the right. Other slots are ignored, which lets
// EquipItemNow pass whatever slot it has just filled.
void CQVSCreature::SetHandValue(std::uint32_t slot, std::int32_t value)
{
    if (slot == CQVInventory::kSlotLeftHand) {
        handValues[0] = value;
    } else if (slot == CQVInventory::kSlotRightHand) {
        handValues[1] = value;
    }
}

// Runs the refusals first, then tries to rewrite a change that is already waiting, then picks the
// combat round or the action queue. Nothing is equipped here. The result is 1 once the change is
// waiting somewhere and 0 when it was refused.
std::int32_t CQVSCreature::RequestEquipItem(ObjectId itemId, std::uint32_t slot, std::int32_t atFront,
                                            std::int32_t skipRound, std::int32_t value, std::int32_t handValue,
                                            std::int32_t noRetarget)
{
    CQVSItem* const item = FindServerItem(itemId);
    // This refusal sends no message, unlike the two below it.
    if (IsLockedSlot(slot) && GetInventory().HasItemEquipped(item) != 0) {
        return 0;
    }
    if (commandable == 0) {
        SendItemResult(kEquipFailed, itemId, slot);
        return 0;
    }
    // Body armour can't be changed in direct combat. The test stands before the pending update, so
    // a waiting equip can't be redirected to the body slot during a fight either.
    if (slot == CQVInventory::kSlotBody && IsInDirectCombat()) {
        SendItemResult(kEquipFailed, itemId, CQVInventory::kSlotBody);
        NotifyFeedback(kFeedbackArmourInCombat, nullptr);
        return 0;
    }
    // Without this step, quick changes of mind would pile up. If item A is waiting for the right
    // hand and B is then asked for the same slot, the waiting action is turned to B and no second
    // one is added. A nonzero noRetarget forces a separate action.
    if (noRetarget == 0 && UpdatePendingEquip(itemId, slot, value, skipRound) != 0) {
        return 1;
    }
    // In a fight the change takes its place in the combat round. A nonzero skipRound sends it to
    // the ordinary queue even then.
    if (IsInDirectCombat() && skipRound == 0) {
        GetCombatRound().ScheduleEquip(itemId, slot, value, handValue);
        return 1;
    }
    // The order is item, slot, value. UpdatePendingEquip reads and rewrites these parameters by
    // position, so both places must change together.
    auto parameters = ActionParameters(CQVSActionParameter::Object(itemId),
                                       CQVSActionParameter::Int(static_cast<std::int32_t>(slot)),
                                       CQVSActionParameter::Int(value));
    if (atFront != 0) {
        QueueActionAtFront(kActionEquipItem, kNewGroup, std::move(parameters));
    } else {
        QueueAction(kActionEquipItem, kNewGroup, std::move(parameters));
    }
    return 1;
}

// Looks for the first waiting equip that shares either the slot or the item and points it at the
// new pair. Round actions are searched before the queue, and the search stops at the first match.
// A result of 0 tells the caller to add a new action.
std::int32_t CQVSCreature::UpdatePendingEquip(ObjectId item, std::uint32_t slot, std::int32_t value,
                                              std::int32_t skipRound)
{
    if (skipRound == 0) {
        for (const auto& action : GetCombatRound().scheduledActions) {
            if (action->actionType == CQVSRoundAction::kEquip &&
                (action->inventorySlot == slot || action->target == item)) {
                action->target = item;
                action->inventorySlot = slot;
                return 1;
            }
        }
    }
    for (CQVSQueuedAction& entry : EditActionQueue()) {
        ObjectId queuedItem = kInvalidObjectId;
        std::int32_t queuedSlot = 0;
        // GetObjectId and GetInt fill the locals only for equip actions, and an entry that lacks
        // either parameter is passed over, so the comparison below never sees the placeholder
        // values.
        if (entry.type != kActionEquipItem || !entry.GetObjectId(0, queuedItem) || !entry.GetInt(1, queuedSlot)) {
            continue;
        }
        // The slot is stored as a signed parameter and cast back here. The round trip keeps the
        // same bits, so high slot values still compare equal.
        if (static_cast<std::uint32_t>(queuedSlot) == slot || queuedItem == item) {
            entry.SetParameter(0, CQVSActionParameter::Object(item));
            entry.SetParameter(1, CQVSActionParameter::Int(static_cast<std::int32_t>(slot)));
            entry.SetParameter(2, CQVSActionParameter::Int(value));
            return 1;
        }
    }
    return 0;
}

// Follows the same path as RequestEquipItem: refusals, then a waiting action, then round or queue.
// An id that names no item only skips the armour test and is still scheduled; UnequipItemNow turns
// down a null item when it runs.
std::int32_t CQVSCreature::RequestUnequipItem(ObjectId itemId, ObjectId container, std::int32_t atFront,
                                              std::int32_t skipRound, std::int32_t value)
{
    if (commandable == 0) {
        return 0;
    }
    CQVSItem* const item = FindServerItem(itemId);
    if (item != nullptr && GetInventory().FindSlotOfItem(item) == CQVInventory::kSlotBody && IsInDirectCombat()) {
        SendItemResult(kUnequipFailed, itemId, 0);
        NotifyFeedback(kFeedbackArmourOffInCombat, nullptr);
        return 0;
    }
    if (UpdatePendingUnequip(itemId, container, skipRound) != 0) {
        return 1;
    }
    if (IsInDirectCombat() && skipRound == 0) {
        GetCombatRound().ScheduleUnequip(itemId, container, value);
        return 1;
    }
    // UpdatePendingUnequip relies on this order as well: item at 0, container at 1.
    auto parameters = ActionParameters(CQVSActionParameter::Object(itemId), CQVSActionParameter::Object(container),
                                       CQVSActionParameter::Int(value));
    if (atFront != 0) {
        QueueActionAtFront(kActionUnequipItem, kNewGroup, std::move(parameters));
    } else {
        QueueAction(kActionUnequipItem, kNewGroup, std::move(parameters));
    }
    return 1;
}

// Matches on the item alone, since an unequip action names no slot. Only the destination changes,
// so asking twice for the same item leaves one action that uses the latest container.
std::int32_t CQVSCreature::UpdatePendingUnequip(ObjectId item, ObjectId container, std::int32_t skipRound)
{
    if (skipRound == 0) {
        for (const auto& action : GetCombatRound().scheduledActions) {
            if (action->actionType == CQVSRoundAction::kUnequip && action->target == item) {
                action->targetRepository = container;
                return 1;
            }
        }
    }
    for (CQVSQueuedAction& entry : EditActionQueue()) {
        ObjectId queuedItem = kInvalidObjectId;
        if (entry.type == kActionUnequipItem && entry.GetObjectId(0, queuedItem) && queuedItem == item) {
            entry.SetParameter(1, CQVSActionParameter::Object(container));
            return 1;
        }
    }
    return 0;
}

// Works in a fixed order: find the store the item comes from, ask CanEquipItem, clear what is in
// the way, take the item or one unit of it out of its store, fill the slot, then correct the
// combat mode. Returns 1 when the item is equipped and 0 after a failure message.
std::int32_t CQVSCreature::EquipItemNow(CQVSItem* item, std::uint32_t slot, std::int32_t handValue)
{
    const ObjectId itemId = item != nullptr ? item->GetId() : kInvalidObjectId;
    // The store the item comes from: the carried items, or a container among
    // them.
    CQVItemRepository& carried = GetItemRepository(1);
    // Stays null unless this creature really carries the item. A container counts only if the
    // creature possesses it or has it among the carried items, and only if it actually holds the
    // item. An item on the ground or in someone else's bag is thus refused.
    CQVItemRepository* store = nullptr;
    if (item != nullptr && carried.ContainsItem(item, 0) != 0) {
        store = &carried;
    } else if (CQVSItem* const container = item != nullptr ? FindServerItem(item->possessor) : nullptr;
               container != nullptr && container->GetContainer() != nullptr &&
               (container->possessor == GetId() || carried.ContainsItem(container, 0) != 0) &&
               container->GetContainer()->ContainsItem(item, 0) != 0) {
        store = container->GetContainer();
    }
    if (store == nullptr) {
        SendItemResult(kEquipFailed, itemId, slot);
        return 0;
    }
    // The answer also says what must be cleared: 0 refuses, 2 empties the wanted slot, 3 empties
    // both hands, and other values clear nothing.
    const std::int32_t fit = CanEquipItem(item, slot, IsPlayerControlled() ? 1 : 0, 0, 1);
    if (fit == 0) {
        SendItemResult(kEquipFailed, itemId, slot);
        return 0;
    }
    // What the hands or the slot hold goes back among the carried items.
    auto putBack = [this, &carried](std::uint32_t from) {
        // Uses the plain UnequipItem and not UnequipItemNow, so clearing the right hand doesn't
        // move a left weapon over into the slot that is about to be filled.
        CQVSItem* held = GetInventory().GetEquippedItem(from);
        if (held == nullptr) {
            return;
        }
        UnequipItem(held);
        if (carried.StoreItem(held, 1, 0, 0) == 0 && held != nullptr) {
            held->ChangePossessor(kInvalidObjectId, 1, 1);
            Vector spot = GetPosition();
            spot.z += kSetDownHeight;
            held->PlaceInArea(LookUpArea(), 1, spot);
        }
    };
    if (fit == 2) {
        const CQVSItem* const held = GetInventory().GetEquippedItem(slot);
        const CQVBaseItemEntry* const row = item->GetBaseItemRow();
        // The slot already holds an item this one would stack with, so the swap would only trade
        // it for its like. It is refused before anything is taken off.
        if (held != nullptr && row != nullptr && row->Stacking >= 2 && item->IsStackableWith(*held) != 0) {
            SendItemResult(kEquipFailed, itemId, slot);
            return 0;
        }
    }
    if (fit == 3) {
        putBack(CQVInventory::kSlotRightHand);
        putBack(CQVInventory::kSlotLeftHand);
    } else if (fit == 2) {
        putBack(slot);
    }
    // One unit of a stack is equipped; the rest stays where it was.
    CQVSItem* equipped = item;
    if (item->stackSize > 1) {
        std::unique_ptr<CQVSItem> unit = item->SplitStack(1);
        if (unit == nullptr) {
            SendItemResult(kEquipFailed, itemId, slot);
            return 0;
        }
        // Ownership leaves the unique_ptr here; from now on the unit is held through its inventory
        // slot.
        equipped = unit.release();
    } else {
        // A single item must leave its store, or it would be listed both there and in the slot.
        store->ExtractItem(item);
    }
    // UnequipItemNow refuses an item whose possessor is not this creature, so the field has to be
    // right for an item from a container or a freshly split unit.
    if (equipped->possessor != GetId()) {
        equipped->possessor = GetId();
    }
    EquipItem(slot, equipped, 1, 0, 0);
    SetHandValue(slot, handValue);
    // Read after the slot is filled, so the mode tests see the new hands. It is null for an empty
    // right hand and also for an item without a base row; both count as not ranged.
    const CQVBaseItemEntry* const rightRow = [this]() -> const CQVBaseItemEntry* {
        const CQVSItem* const right = GetInventory().GetEquippedItem(CQVInventory::kSlotRightHand);
        return right != nullptr ? right->GetBaseItemRow() : nullptr;
    }();
    const bool anyHand = GetInventory().GetEquippedItem(CQVInventory::kSlotRightHand) != nullptr ||
                         GetInventory().GetEquippedItem(CQVInventory::kSlotLeftHand) != nullptr;
    const bool rangedRight = rightRow != nullptr && rightRow->RangedWeapon != 0;
    // Drops a mode the new hands no longer support. Mode 6 with a sword in the right hand goes to
    // 0, as does mode 5 with anything in either hand, or mode 2 with a ranged weapon on the right.
    // Mode 6 with a ranged weapon stays.
    if ((combatMode == kModeRanged && !rangedRight) || (combatMode == kModeUnarmed && anyHand) ||
        (combatMode >= 1 && combatMode <= kModeLastMelee && rangedRight)) {
        ChangeCombatMode(0, 0);
    }
    return 1;
}

// Fills the slot and updates what depends on it. It neither checks whether the item fits nor
// removes it from a repository; the caller must have done both.
std::int32_t CQVSCreature::EquipItem(std::uint32_t slot, CQVSItem* item, std::int32_t runProperties,
                                     std::int32_t loading, std::int32_t quietB)
{
    if (item == nullptr) {
        return 0;
    }
    // Covers an item moving from one slot to another. Left in place, it would stand in two slots
    // and its weight would be added a second time below.
    if (GetInventory().HasItemEquipped(item) != 0) {
        UnequipItem(item);
    }
    if (runProperties != 0) {
        item->ApplyStaticProperties(this, static_cast<std::int32_t>(slot), loading);
    }
    GetInventory().SetEquippedItem(slot, *item);
    const CQVSItem* const armour = GetInventory().GetEquippedItem(CQVInventory::kSlotBody);
    // Worked out again whichever slot changed, with 0 for an empty body slot, so the value can't
    // lag behind the inventory.
    GetStatistics().ArmorBaseAC = static_cast<std::uint8_t>(armour != nullptr ? armour->GetBaseArmourClass() : 0);
    statsDirty = 1;
    // Only a change of hand item touches the combat state, and either flag suppresses it.
    // UnequipItemNow sets both when it moves the left weapon over.
    if (loading == 0 && quietB == 0 &&
        (slot == CQVInventory::kSlotRightHand || slot == CQVInventory::kSlotLeftHand)) {
        SetCombatState(1, 2);
    }
    equippedWeight += static_cast<std::int32_t>(item->GetTotalWeight());
    CServerExoApp* const server = GetServerExoApp();
    const CQVSModule* const module = server != nullptr ? server->GetModule() : nullptr;
    if (module != nullptr) {
        // Handed over as a raw pointer and not touched again here. Without a module no event is
        // posted, yet the item counts as equipped.
        auto* const event = new CScriptEventData();
        event->eventType = kScriptEventEquipped;
        event->SetObjectId(0, item->GetId());
        PostScriptEvent(GetId(), module->GetId(), event);
    }
    return 1;
}

// Leaves the item in no slot and no repository. The caller must store it, set it down or equip it
// again, as putBack, UnequipItemNow and EquipItem do.
std::int32_t CQVSCreature::UnequipItem(CQVSItem* item)
{
    if (item == nullptr) {
        return 0;
    }
    // Must be read before RemoveItem, because the properties are taken off by slot and the item
    // has none afterwards.
    const std::uint32_t slot = GetInventory().FindSlotOfItem(item);
    item->RemoveStaticProperties(this, static_cast<std::int32_t>(slot));
    RemoveEffectsByCreator(item->GetId());
    GetInventory().RemoveItem(item);
    // Read after the removal, so taking off the body armour itself gives 0.
    const CQVSItem* const armour = GetInventory().GetEquippedItem(CQVInventory::kSlotBody);
    GetStatistics().ArmorBaseAC = static_cast<std::uint8_t>(armour != nullptr ? armour->GetBaseArmourClass() : 0);
    statsDirty = 1;
    ReduceCarriedWeight(item->GetTotalWeight());
    const CQVBaseItemEntry* const row = item->GetBaseItemRow();
    if (row != nullptr && row->ItemType == kStealthGenerator && stealthMode == 1) {
        SetStealthMode(1, 0);
    }
    return 1;
}

// Only answers a question and changes nothing: 2 when the item is in the right hand and the left
// holds something whose WeaponType isn't 0, otherwise 1. With a left item of WeaponType 0 the
// answer is 1 and that item stays put.
std::int32_t CQVSCreature::ReleaseRangedPair(const CQVSItem* item)
{
    const CQVSItem* const right = GetInventory().GetEquippedItem(CQVInventory::kSlotRightHand);
    const CQVSItem* const left = GetInventory().GetEquippedItem(CQVInventory::kSlotLeftHand);
    const CQVBaseItemEntry* const leftRow = left != nullptr ? left->GetBaseItemRow() : nullptr;
    if (right != nullptr && left != nullptr && right == item && leftRow != nullptr && leftRow->WeaponType != 0) {
        return 2;
    }
    return 1;
}

// Takes the item off into the carried items or a container, and sets it down in the area if the
// store won't take it. When ReleaseRangedPair answers 2, the left weapon then moves to the right
// hand.
std::int32_t CQVSCreature::UnequipItemNow(CQVSItem* item, ObjectId containerId, std::int32_t merge, CQVSItem** out,
                                          std::int32_t handValue)
{
    const ObjectId itemId = item != nullptr ? item->GetId() : kInvalidObjectId;
    CQVItemRepository* destination = nullptr;
    if (containerId == kInvalidObjectId) {
        destination = &GetItemRepository(1);
    } else if (CQVSItem* const container = FindServerItem(containerId);
               container != nullptr && container != item && container->GetContainer() != nullptr &&
               (container->possessor == GetId() || GetItemRepository(1).ContainsItem(container, 0) != 0)) {
        destination = container->GetContainer();
    }
    if (item == nullptr || item->possessor != GetId() || GetInventory().HasItemEquipped(item) == 0 ||
        destination == nullptr) {
        SendItemResult(kUnequipFailed, itemId, 0);
        return 0;
    }
    // Slot, pair and left weapon are all read before UnequipItem empties the slot they depend on.
    const std::uint32_t slot = GetInventory().FindSlotOfItem(item);
    const std::int32_t pair = ReleaseRangedPair(item);
    CQVSItem* const left = pair == 2 ? GetInventory().GetEquippedItem(CQVInventory::kSlotLeftHand) : nullptr;
    if (pair == 2) {
        // With a pair the slot is the right hand, so this writes handValues[1], the value the last
        // message below turns into its flag.
        SetHandValue(slot, handValue);
    }
    UnequipItem(item);
    CQVSItem* stored = item;
    const ObjectId owner = containerId != kInvalidObjectId ? containerId : GetId();
    // The pointer may come back changed, which is why the failure branch works through item and
    // then resets stored.
    if (destination->StoreItem(stored, merge, 0, 0) == 0) {
        item->ChangePossessor(kInvalidObjectId, 1, 1);
        Vector spot = GetPosition();
        spot.z += kSetDownHeight;
        item->PlaceInArea(LookUpArea(), 1, spot);
        stored = item;
    } else if (stored != nullptr && !destination->IsParty()) {
        stored->possessor = owner;
    }
    // The client hears of the left weapon moving over first, then of the
    // item taken off, each with its hand's flag.
    if (left != nullptr) {
        // The weapon is still in the left slot, so EquipItem takes it out of there first.
        EquipItem(CQVInventory::kSlotRightHand, left, 0, 1, 1);
        SendItemResult(kUnequipDone, left->GetId(), static_cast<std::uint32_t>(handValues[0] != 0 ? 1 : 0));
    }
    // Items from slots other than the hands report 0.
    const std::int32_t flag = slot == CQVInventory::kSlotRightHand  ? handValues[1]
                              : slot == CQVInventory::kSlotLeftHand ? handValues[0]
                                                                    : 0;
    SendItemResult(kUnequipDone, itemId, flag != 0 ? 1 : 0);
    if (out != nullptr) {
        *out = stored;
    }
    return 1;
}

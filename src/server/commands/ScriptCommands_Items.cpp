// Engine commands that look at items and what objects carry: who holds an
// item, whether an owner carries one of a tag, what a creature wears in a
// slot, how much gold an owner has, and an item's base type, stack, value,
// armour value and properties. An id that names no object of the needed
// kind gives the command's default answer.
#include <algorithm>
#include <cstdint>

#include "exobase/CExoText.h"
#include "script/CScriptVirtualMachine.h"
#include "script/ScriptConstants.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVItemRepository.h"
#include "server/combat/CQVSItem.h"
#include "server/commands/CQVVirtualMachineCommands.h"
#include "server/commands/ScriptArguments.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVBaseItemEntry.h"
#include "server/world/CQVInventory.h"
#include "server/world/CQVSPlaceable.h"

using namespace ScriptVm;

namespace {

constexpr std::int32_t kGetItemPossessor = 29;
constexpr std::int32_t kGetItemPossessedBy = 30;
constexpr std::int32_t kGetNumStackedItems = 138;
constexpr std::int32_t kGetItemInSlot = 155;
constexpr std::int32_t kGetGoldPieceValue = 311;
constexpr std::int32_t kGetBaseItemType = 397;
constexpr std::int32_t kGetItemHasItemProperty = 398;
constexpr std::int32_t kGetItemACValue = 401;
constexpr std::int32_t kGetGold = 418;
constexpr std::int32_t kGetHasInventory = 570;

// The base type a script reads for an id that names no item.
constexpr std::int32_t kNoBaseItem = 256;
// Static properties of this kind add their cost value to the armour class.
constexpr std::uint16_t kPropertyArmorClass = 1;
// Base items of this "ItemType" are credits.
constexpr std::uint8_t kItemTypeGold = 23;

std::int32_t PushIntResult(CScriptVirtualMachine& machine, std::int32_t value)
{
    return machine.PushInt(value) != 0 ? 0 : kCommandResultFailed;
}

std::int32_t PushObjectResult(CScriptVirtualMachine& machine, ObjectId value)
{
    return machine.PushObjectId(value) != 0 ? 0 : kCommandResultFailed;
}

// The first item a creature wears, slots 0 to 17 in order, whose tag is the
// one asked for.
ObjectId FindEquippedItemByTag(const CQVSCreature& creature, const CExoText& tag)
{
    for (std::int32_t slot = 0; slot < CQVInventory::kSlotCount; ++slot) {
        const CQVSItem* const item = creature.GetInventory().GetEquippedItem(1u << slot);
        if (item != nullptr && item->tag == tag) {
            return item->GetId();
        }
    }
    return kInvalidObjectId;
}

ObjectId FindItemPossessedBy(CQVSObject& owner, const CExoText& tag)
{
    if (CQVSCreature* const creature = owner.AsServerCreature()) {
        // A party member carries the party's items.
        const ObjectId carried = creature->GetItemRepository(1).FindItemIdByTag(tag);
        return carried != kInvalidObjectId ? carried : FindEquippedItemByTag(*creature, tag);
    }
    if (CQVSPlaceable* const placeable = owner.AsServerPlaceable()) {
        return placeable->hasInventory != 0 ? placeable->GetItemRepository().FindItemIdByTag(tag) : kInvalidObjectId;
    }
    if (const CQVSItem* const container = owner.AsServerItem(); container != nullptr && container->IsContainer()) {
        return container->GetContainer()->FindItemIdByTag(tag);
    }
    return kInvalidObjectId;
}

// The stack of a placeable's first item that is credits.
std::int32_t PlaceableGold(CQVSPlaceable& placeable)
{
    CQVItemRepository& items = placeable.GetItemRepository();
    for (std::int32_t position = 0; CQVSItem* const item = items.GetItemAt(position); ++position) {
        const CQVBaseItemEntry* const row = item->GetBaseItemRow();
        if (row != nullptr && row->ItemType == kItemTypeGold) {
            return item->stackSize;
        }
    }
    return 0;
}

bool HasActiveProperty(const CQVSItem& item, std::int32_t kind)
{
    for (const CQVItemPropertyEntry& entry : item.useProperties) {
        if (entry.kind == kind && item.IsPropertyActive(entry)) {
            return true;
        }
    }
    for (const CQVItemPropertyEntry& entry : item.staticProperties) {
        if (entry.kind == kind) {
            return true;
        }
    }
    return false;
}

std::int32_t ArmorClassValue(const CQVSItem& item)
{
    auto value = static_cast<std::int32_t>(item.GetBaseArmourClass());
    for (const CQVItemPropertyEntry& entry : item.staticProperties) {
        if (entry.kind == kPropertyArmorClass) {
            value += entry.costValue;
        }
    }
    return value;
}

} // namespace

void CQVVirtualMachineCommands::RegisterItemCommands()
{
    Register(kGetItemPossessor, &CQVVirtualMachineCommands::ExecuteCommandGetItemPossessor);
    Register(kGetItemPossessedBy, &CQVVirtualMachineCommands::ExecuteCommandGetItemPossessedBy);
    Register(kGetNumStackedItems, &CQVVirtualMachineCommands::ExecuteCommandGetItemValue);
    Register(kGetItemInSlot, &CQVVirtualMachineCommands::ExecuteCommandGetItemInSlot);
    Register(kGetGoldPieceValue, &CQVVirtualMachineCommands::ExecuteCommandGetItemValue);
    Register(kGetBaseItemType, &CQVVirtualMachineCommands::ExecuteCommandGetItemValue);
    Register(kGetItemHasItemProperty, &CQVVirtualMachineCommands::ExecuteCommandGetItemHasItemProperty);
    Register(kGetItemACValue, &CQVVirtualMachineCommands::ExecuteCommandGetItemValue);
    Register(kGetGold, &CQVVirtualMachineCommands::ExecuteCommandGetGold);
    Register(kGetHasInventory, &CQVVirtualMachineCommands::ExecuteCommandGetHasInventory);
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandGetItemPossessor(std::int32_t, std::int32_t)
{
    ObjectId itemId = kInvalidObjectId;
    if (!Machine().PopObjectId(itemId)) {
        return kCommandArgumentFailed;
    }
    ObjectId possessor = kInvalidObjectId;
    if (const CQVSItem* const item = FindServerItem(itemId)) {
        possessor = item->possessor;
        // An item in a bag belongs to whoever holds the bag: one step only.
        if (const CQVSItem* const container = FindServerItem(possessor)) {
            possessor = container->possessor;
        }
    }
    return PushObjectResult(Machine(), possessor);
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandGetItemPossessedBy(std::int32_t, std::int32_t argumentCount)
{
    ScriptArguments arguments;
    if (!PopScriptArguments(Machine(), "os", 2, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    CQVSObject* const owner = FindServerObject(arguments[0].object);
    const ObjectId found = owner != nullptr ? FindItemPossessedBy(*owner, arguments[1].text.ToLower()) : kInvalidObjectId;
    return PushObjectResult(Machine(), found);
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandGetItemValue(std::int32_t command, std::int32_t)
{
    ObjectId itemId = kInvalidObjectId;
    if (!Machine().PopObjectId(itemId)) {
        return kCommandArgumentFailed;
    }
    const CQVSItem* const item = FindServerItem(itemId);
    std::int32_t value = 0;
    switch (command) {
    case kGetNumStackedItems:
        value = item != nullptr ? item->stackSize : 0;
        break;
    case kGetGoldPieceValue:
        // A cost beyond the script's int reads as the largest one, never
        // as a negative price.
        value = item != nullptr ? static_cast<std::int32_t>(std::min<std::uint32_t>(item->ComputeCost(), INT32_MAX))
                                : 0;
        break;
    case kGetBaseItemType:
        value = item != nullptr ? item->baseItem : kNoBaseItem;
        break;
    default:
        value = item != nullptr ? ArmorClassValue(*item) : 0;
        break;
    }
    return PushIntResult(Machine(), value);
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandGetItemInSlot(std::int32_t, std::int32_t argumentCount)
{
    ScriptArguments arguments;
    if (!PopScriptArguments(Machine(), "io", 2, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    // The slot bit is built by an integer shift, so a slot outside the
    // eighteen names none rather than an undefined power of two.
    const std::int32_t slot = arguments[0].integer;
    const CQVSCreature* const creature = FindServerCreature(arguments[1].object);
    const CQVSItem* const item = creature != nullptr && slot >= 0 && slot < CQVInventory::kSlotCount
                                     ? creature->GetInventory().GetEquippedItem(1u << slot)
                                     : nullptr;
    return PushObjectResult(Machine(), item != nullptr ? item->GetId() : kInvalidObjectId);
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandGetItemHasItemProperty(std::int32_t, std::int32_t argumentCount)
{
    ScriptArguments arguments;
    if (!PopScriptArguments(Machine(), "oi", 2, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    const CQVSItem* const item = FindServerItem(arguments[0].object);
    return PushIntResult(Machine(), item != nullptr && HasActiveProperty(*item, arguments[1].integer) ? 1 : 0);
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandGetGold(std::int32_t, std::int32_t)
{
    ObjectId ownerId = kInvalidObjectId;
    if (!Machine().PopObjectId(ownerId)) {
        return kCommandArgumentFailed;
    }
    std::int32_t gold = 0;
    if (CQVSObject* const owner = FindServerObject(ownerId)) {
        if (const CQVSCreature* const creature = owner->AsServerCreature()) {
            gold = creature->GetGoldHeld();
        } else if (CQVSPlaceable* const placeable = owner->AsServerPlaceable()) {
            gold = PlaceableGold(*placeable);
        }
    }
    return PushIntResult(Machine(), gold);
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandGetHasInventory(std::int32_t, std::int32_t)
{
    ObjectId targetId = kInvalidObjectId;
    if (!Machine().PopObjectId(targetId)) {
        return kCommandArgumentFailed;
    }
    std::int32_t has = 0;
    if (CQVSObject* const target = FindServerObject(targetId)) {
        if (target->AsServerCreature() != nullptr || target->AsServerStore() != nullptr) {
            has = 1;
        } else if (const CQVSPlaceable* const placeable = target->AsServerPlaceable()) {
            has = placeable->hasInventory;
        } else if (const CQVSItem* const item = target->AsServerItem()) {
            has = item->IsContainer() ? 1 : 0;
        }
    }
    return PushIntResult(Machine(), has);
}

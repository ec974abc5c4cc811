// The player's own records of an update pass: the character record (in
// CQVSMessage_PlayerCharacter.cpp), then, while the inventory screen is
// open, the equipment slots of the creature shown and the item lists of the
// player and of an open container, each compared with what the player's
// item state says was last sent, so that only the changes go.
#include <list>
#include <vector>

#include "server/app/CQVSLastUpdate.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CQVSPartyState.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CQVServerInfo.h"
#include "server/app/CServerClientLink.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVItemRepository.h"
#include "server/combat/CQVSItem.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVInventory.h"
#include "server/world/CQVSPlaceable.h"

namespace {

constexpr std::int8_t kRecordInventory = 'G';
constexpr std::int8_t kInventoryEquipment = 'I';
constexpr std::int8_t kInventoryOwnList = 'R';
constexpr std::int8_t kInventoryContainerList = 'C';
constexpr std::int8_t kChangeAdded = 'A';
constexpr std::int8_t kChangeUpdated = 'U';
constexpr std::int8_t kChangeRemoved = 'D';
// The stored stack size of an empty slot.
constexpr std::int32_t kEmptySlotStack = -1;
// The repository of a party member is the party's.
constexpr std::int32_t kPartyRepository = 1;

std::uint32_t SlotBit(std::int32_t slot)
{
    return 1u << static_cast<std::uint32_t>(slot);
}

// The repository an open container's list comes from: a container item's
// own, a placeable's; none for any other object.
CQVItemRepository* OpenContainerRepository(ObjectId container)
{
    CServerExoApp* const server = GetServerExoApp();
    if (server == nullptr) {
        return nullptr;
    }
    if (CQVSItem* const item = server->FindItem(container)) {
        return item->GetContainer();
    }
    if (CQVSPlaceable* const placeable = server->FindPlaceable(container)) {
        return &placeable->GetItemRepository();
    }
    return nullptr;
}

// The creature whose equipment the inventory screen shows: the party
// member on the equipment panel when the module lets the panel show any
// member and the party table has that member's creature, else the
// controlled creature.
CQVSCreature& ShownEquipmentCreature(CQVSCreature& controlled)
{
    CServerExoApp* const server = GetServerExoApp();
    const CQVServerInfo* const options = server != nullptr ? server->GetServerOptions() : nullptr;
    const CServerClientLink* const client = GetServerClientLink();
    if (options == nullptr || (options->moduleFlags & CQVServerInfo::kModuleShowsPartyMembers) == 0 ||
        client == nullptr) {
        return controlled;
    }
    const std::int32_t member = client->GetShownPartyMember();
    if (member < 0) {
        return controlled;
    }
    CQVSCreature* const shown = FindServerCreature(server->GetPartyState().FetchNPCCreature(member, 0, 1));
    return shown != nullptr ? *shown : controlled;
}

} // namespace

bool IsEquipmentSlotChanged(CQVSPlayer& player, const CQVSCreature& creature, std::int32_t slot)
{
    const CQVSLastUpdateItems& sent = player.GetLastUpdateItems();
    const auto index = static_cast<std::size_t>(slot);
    const CQVSItem* const item = creature.GetInventory().GetEquippedItem(SlotBit(slot));
    if (item == nullptr) {
        return sent.equippedItem[index] != kInvalidObjectId;
    }
    return item->GetId() != sent.equippedItem[index] || item->stackSize != sent.equippedCount[index];
}

void StoreEquipmentSlot(CQVSPlayer& player, const CQVSCreature& creature, std::int32_t slot)
{
    CQVSLastUpdateItems& sent = player.GetLastUpdateItems();
    const auto index = static_cast<std::size_t>(slot);
    const CQVSItem* const item = creature.GetInventory().GetEquippedItem(SlotBit(slot));
    sent.equippedItem[index] = item != nullptr ? item->GetId() : kInvalidObjectId;
    sent.equippedCount[index] = item != nullptr ? item->stackSize : kEmptySlotStack;
}

void CQVSMessage::WritePlayerRecords(CQVSPlayer& player)
{
    WriteCharacterRecord(player);
    CQVSCreature* const creature = FindServerCreature(player.GetControlledObject());
    if (creature == nullptr || player.GetInventoryFlag() != 1) {
        return;
    }
    if (player.openInventoryId == kInvalidObjectId) {
        WriteEquipmentChanges(player, ShownEquipmentCreature(*creature));
    } else if (CQVItemRepository* const container = OpenContainerRepository(player.openInventoryId)) {
        WriteItemListChanges(creature, *container, player.GetLastUpdateItems(), CQVSLastUpdateItems::kContainerList,
                             kInventoryContainerList);
    }
    WriteItemListChanges(creature, creature->GetItemRepository(kPartyRepository), player.GetLastUpdateItems(),
                         CQVSLastUpdateItems::kInventoryList, kInventoryOwnList);
}

void CQVSMessage::WriteEquipmentChanges(CQVSPlayer& player, CQVSCreature& creature)
{
    std::vector<std::int32_t> filled;
    for (std::int32_t slot = 0; slot < CQVSLastUpdateItems::kEquipmentSlots; ++slot) {
        if (!IsEquipmentSlotChanged(player, creature, slot)) {
            continue;
        }
        StoreEquipmentSlot(player, creature, slot);
        if (creature.GetInventory().GetEquippedItem(SlotBit(slot)) == nullptr) {
            WriteInt8(kRecordInventory, 8);
            WriteInt8(kInventoryEquipment, 8);
            WriteInt8(kChangeRemoved, 8);
            WriteUInt32(SlotBit(slot), 32);
        } else {
            filled.push_back(slot);
        }
    }
    for (const std::int32_t slot : filled) {
        const CQVSItem& item = *creature.GetInventory().GetEquippedItem(SlotBit(slot));
        WriteInt8(kRecordInventory, 8);
        WriteInt8(kInventoryEquipment, 8);
        WriteInt8(kChangeAdded, 8);
        WriteUInt32(SlotBit(slot), 32);
        WriteObjectId(item.GetId());
        WriteItemHead(item);
        WriteItemDetail(item, &creature);
    }
}

void CQVSMessage::WriteItemListChanges(CQVSCreature* creature, const CQVItemRepository& repository,
                                       CQVSLastUpdateItems& state, std::int32_t list, std::int8_t subLetter)
{
    CQVSLastUpdateItems::List* const stored = state.ListOf(list);
    if (stored == nullptr) {
        return;
    }
    const auto writeHeader = [this, subLetter](std::int8_t change, ObjectId id) {
        WriteInt8(kRecordInventory, 8);
        WriteInt8(subLetter, 8);
        WriteInt8(change, 8);
        WriteObjectId(id);
    };
    // The repository is walked from its last item down and the stored list
    // from its tail up, in step; after the walk the list equals the
    // repository. The cursor stands just after the entry being compared.
    auto cursor = stored->end();
    std::int32_t index = repository.GetCount() - 1;
    while (index >= 0 || cursor != stored->begin()) {
        const CQVSItem* const item = index >= 0 ? repository.GetItemAt(index) : nullptr;
        if (index >= 0 && item == nullptr) {
            --index;
            continue;
        }
        if (cursor == stored->begin()) {
            writeHeader(kChangeAdded, item->GetId());
            WriteItemHead(*item);
            WriteItemDetail(*item, creature);
            stored->push_front({item->GetId(), item->stackSize, static_cast<std::int32_t>(item->ComputeCost())});
            cursor = stored->begin();
            --index;
            continue;
        }
        CQVSLastUpdateItems::Entry& entry = *std::prev(cursor);
        if (item != nullptr && item->GetId() == entry.item) {
            const auto cost = static_cast<std::int32_t>(item->ComputeCost());
            if (item->stackSize != entry.stackSize || cost != entry.cost) {
                writeHeader(kChangeUpdated, entry.item);
                WriteUInt32(static_cast<std::uint32_t>(item->stackSize), 32);
                WriteUInt32(static_cast<std::uint32_t>(cost), 32);
                entry.stackSize = item->stackSize;
                entry.cost = cost;
            }
            --cursor;
            --index;
            continue;
        }
        writeHeader(kChangeRemoved, entry.item);
        cursor = stored->erase(std::prev(cursor));
    }
}

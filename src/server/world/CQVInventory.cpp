/*
 * Maps single-bit slot values to indices into an array of item ids and searches that array by id.
 * Lookups and stores by slot value go through ItemSlotIndex, which refuses values that carry no
 * item, and items themselves are fetched from the server by id.
 */
#include "server/world/CQVInventory.h"

#include <bit>

#include "server/app/CServerExoApp.h"
#include "server/combat/CQVSItem.h"

namespace {

// Slots 0x800 to 0x2000 hold nothing.
constexpr std::uint32_t kEmptySlots = 0x3800;


} // namespace

std::int32_t CQVInventory::ItemSlotIndex(std::uint32_t slot)
{
    // Zero and values with several bits set fail the single-bit test, so the bit count below gives
    // a definite index.
    if (!std::has_single_bit(slot) || (slot & kEmptySlots) != 0) {
        return -1;
    }
    // Slot 0x10 gives index 4; 0x40000 gives 18, which is past the last slot and becomes -1.
    const std::int32_t index = std::countr_zero(slot);
    return index < kSlotCount ? index : -1;
}

CQVSItem* CQVInventory::GetEquippedItem(std::uint32_t slot) const
{
    const std::int32_t index = ItemSlotIndex(slot);
    CServerExoApp* const server = GetServerExoApp();
    return index >= 0 && server != nullptr ? server->FindItem(m_slots[index]) : nullptr;
}

void CQVInventory::SetEquippedItem(std::uint32_t slot, const CQVSItem& item)
{
    const std::int32_t index = ItemSlotIndex(slot);
    if (index >= 0) {
        m_slots[index] = item.GetId();
    }
}

std::int32_t CQVInventory::RemoveItem(const CQVSItem* item)
{
    // Empty slots hold the invalid id, so a null item (or one that carries
    // the invalid id) is never equipped.
    if (item == nullptr || item->GetId() == kInvalidObjectId) {
        return 0;
    }
    const ObjectId id = item->GetId();
    for (ObjectId& entry : m_slots) {
        if (entry == id) {
            entry = kInvalidObjectId;
            return 1;
        }
    }
    return 0;
}

std::int32_t CQVInventory::HasItemEquipped(const CQVSItem* item) const
{
    return FindSlotOfItem(item) != 0 ? 1 : 0;
}

std::uint32_t CQVInventory::FindSlotOfItem(const CQVSItem* item) const
{
    if (item == nullptr || item->GetId() == kInvalidObjectId) {
        return 0;
    }
    const ObjectId id = item->GetId();
    for (std::int32_t index = 0; index < kSlotCount; ++index) {
        // Ids are compared, not pointers, so another object with the same id matches too. A hit at
        // index 4 returns 0x10, which GetEquippedItem accepts again.
        if (m_slots[index] == id) {
            return 1u << index;
        }
    }
    return 0;
}

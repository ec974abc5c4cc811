#include <bit>

#include "client/CQVCCreature.h"
#include "client/CQVCItem.h"

namespace {

// The slot's index, or -1 for a value that is not one slot's bit.
int SlotIndex(std::uint32_t slot)
{
    if (!std::has_single_bit(slot)) {
        return -1;
    }
    const int index = std::countr_zero(slot);
    return index < CQVCCreature::kEquipmentSlots ? index : -1;
}

} // namespace

void CQVCCreature::SetEquippedItem(std::uint32_t slot, CQVCItem* item)
{
    const int index = SlotIndex(slot);
    if (index < 0) {
        return;
    }
    m_equippedItems[static_cast<std::size_t>(index)] = item != nullptr ? item->GetId() : kInvalidObjectId;
    if (item != nullptr) {
        item->SetPossessor(this);
    }
}

ObjectId CQVCCreature::GetEquippedItemId(std::uint32_t slot) const
{
    const int index = SlotIndex(slot);
    return index < 0 ? kInvalidObjectId : m_equippedItems[static_cast<std::size_t>(index)];
}

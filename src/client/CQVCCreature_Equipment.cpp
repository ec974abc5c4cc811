/*
 * Keeps an object id and a flag for each equipment slot of a creature. Callers name a slot by a
 * single bit, which SlotIndex turns into the index both arrays share; for a bad slot the setters
 * do nothing and the getters return false, null or the invalid id. Because ids are stored and not
 * pointers, GetEquippedItem looks the item up in the object table on each call.
 */
#include <bit>

#include "client/CQVCAnimBase.h"
#include "client/CQVCCreature.h"
#include "client/CQVCItem.h"
#include "game/CGameObjectTable.h"

namespace {

// The slot's index, or -1 for a value that is not one slot's bit.
int SlotIndex(std::uint32_t slot)
{
    // Zero and combinations of slots such as 0x3 are refused here.
    if (!std::has_single_bit(slot)) {
        return -1;
    }
    // For example, 0x10 has four zero bits below its set bit and gives index 4.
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
    if (slot == kSlotRightHand || slot == kSlotLeftHand) {
        RefreshWieldedModels();
    }
}

void CQVCCreature::SetSlotFlag(std::uint32_t slot, bool flag)
{
    if (const int index = SlotIndex(slot); index >= 0)
        m_slotFlags[static_cast<std::size_t>(index)] = flag;
}

bool CQVCCreature::GetSlotFlag(std::uint32_t slot) const
{
    const int index = SlotIndex(slot);
    return index >= 0 && m_slotFlags[static_cast<std::size_t>(index)];
}

CQVCItem* CQVCCreature::GetEquippedItem(std::uint32_t slot) const
{
    const CGameObjectTable* const table = GetObjectTable();
    const ObjectId id = GetEquippedItemId(slot);
    CGameObject* found = nullptr;
    if (table == nullptr || id == kInvalidObjectId) {
        return nullptr;
    }
    table->GetObject(id, found);
    return found != nullptr ? found->AsClientItem() : nullptr;
}

void CQVCCreature::ReleaseEquippedItems()
{
    // The items are reached through the object table, so this has to run while the table can still
    // find them.
    for (const std::uint32_t slot : {0x1u, 0x2u, 0x4u, 0x8u, 0x10u, 0x20u, 0x40u}) {
        if (CQVCItem* const item = GetEquippedItem(slot)) {
            item->SetPossessor(nullptr);
        }
    }
    if (CQVCAnimBase* const driver = GetAnimationDriver()) {
        for (int hand = 0; hand < CQVCAnimBase::kHands; ++hand) {
            driver->AttachWieldedModel(kInvalidObjectId, "", hand, 1.0f);
        }
    }
}

ObjectId CQVCCreature::GetEquippedItemId(std::uint32_t slot) const
{
    const int index = SlotIndex(slot);
    return index < 0 ? kInvalidObjectId : m_equippedItems[static_cast<std::size_t>(index)];
}

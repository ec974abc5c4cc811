// The player's stack requests on the creature's items: joining one stack
// onto another and splitting one in two.
#include <memory>

#include "server/combat/CQVSItem.h"
#include "server/creatures/CQVSCreature.h"
#include "server/app/CServerExoApp.h"
#include "server/rules/CQVBaseItemEntry.h"
#include "server/world/CQVInventory.h"

void CQVSCreature::MergeItemIntoStack(CQVSItem* stack, CQVSItem* dropped)
{
    const CQVBaseItemEntry* const row = stack != nullptr ? stack->GetBaseItemRow() : nullptr;
    if (row == nullptr || dropped == nullptr || stack == dropped || row->Stacking <= 1) {
        return;
    }
    if (stack->MergeStack(*dropped) != 0) {
        // The whole of it went in: it leaves the creature and goes.
        ReleaseItem(dropped, 0, 0, nullptr);
        delete dropped;
        return;
    }
    // What did not fit takes the worn stack's place.
    if (GetInventory().HasItemEquipped(stack) == 0) {
        return;
    }
    for (std::int32_t index = 0; index < CQVInventory::kSlotCount; ++index) {
        const std::uint32_t slot = 1u << index;
        if (GetInventory().GetEquippedItem(slot) == stack) {
            RequestEquipItem(dropped->GetId(), slot, 0, 0, 0, 0, 0);
            return;
        }
    }
}

void CQVSCreature::SplitItemStack(CQVSItem* item, std::int32_t count)
{
    if (item == nullptr) {
        return;
    }
    CQVItemRepository* target = &GetItemRepository(1);
    if (item->possessor != GetId()) {
        // Only a stack in a container the creature carries.
        CServerExoApp* const server = GetServerExoApp();
        CQVSItem* const container = server != nullptr ? server->FindItem(item->possessor) : nullptr;
        if (container == nullptr) {
            return;
        }
        if (container->possessor == GetId() && container->GetContainer() != nullptr) {
            target = container->GetContainer();
        }
    }
    std::unique_ptr<CQVSItem> part = item->SplitStack(count);
    if (part == nullptr) {
        return;
    }
    CQVSItem* stored = part.get();
    if (target->StoreItem(stored, 0, 1, 0) != 0) {
        part.release();
    } else {
        // Nowhere to put it: the stack stays whole.
        item->stackSize += part->stackSize;
    }
}

/*
 * Decides whether the creature may use an item, which takes both a use left and the server
 * creature's consent.
 */
#include "client/CQVCCreature.h"

#include "server/combat/CQVSItem.h"
#include "server/creatures/CQVSCreature.h"

std::int32_t CQVCCreature::CanUseItem(const CQVSItem* item, std::int32_t unused, std::uint32_t flags) const
{
    (void)unused;
    (void)flags;
    CQVSCreature* const creature = GetServerCreature();
    if (item == nullptr || creature == nullptr)
        return 0;
    bool usesLeft = false;
    // One property with a use left is enough; an item without use properties is refused.
    for (std::int32_t index = 0; index < item->GetUsePropertyCount() && !usesLeft; ++index)
        usesLeft = item->GetUsesLeft(index) > 0;
    return usesLeft && creature->IsItemUsable(item) != 0 ? 1 : 0;
}

// Goods a script puts into a store's stock.
#include "server/combat/CQVSItem.h"
#include "server/world/CQVSStore.h"

std::int32_t CQVSStore::AddItem(CQVSItem* item)
{
    // Unlike a purchase, nothing merges: the script keeps the id it made.
    if (item == nullptr || InsertItemSorted(item) == 0) {
        return 0;
    }
    item->ChangePossessor(GetId(), 0, 0);
    return 1;
}

/*
 * Keeps the held ids in order and looks their items up anew at each use, so an id whose item is
 * gone is skipped. StoreItem is the central path: it first tries to turn the item into credits or
 * cards, then to merge it into held stacks, and only then inserts its id, at a place that depends
 * on whether this is the party's list. The count of new items has to change together with their
 * marks. Container items hold repositories of their own, so several searches recurse into them.
 */
#include "server/combat/CQVItemRepository.h"

#include <algorithm>

#include "server/app/CQVSPlayer.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerClientLink.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVSItem.h"
#include "server/combat/ItemWorld.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVBaseItemEntry.h"

namespace {

// The item's name in the client's language, for the party's order.
CExoText SortName(const CQVSItem& item)
{
    const CServerClientLink* const link = GetServerClientLink();
    CExoText text;
    item.name.GetStringNoCache(static_cast<int>(link == nullptr ? 0 : link->GetLanguage()), text, 0);
    return text;
}

// An item without a base item row counts as unstackable, with a limit of 1.
std::uint16_t StackLimit(const CQVSItem& item)
{
    const CQVBaseItemEntry* const row = item.GetBaseItemRow();
    return row == nullptr ? 1 : row->Stacking;
}

// The first held item that matches; a held container's contents are
// searched right after the container itself.
template <typename Match>
ObjectId FindFirstHeld(const std::vector<ObjectId>& ids, const Match& match)
{
    for (const ObjectId id : ids) {
        const CQVSItem* const held = FindServerItem(id);
        if (held == nullptr) {
            continue;
        }
        if (match(*held)) {
            return id;
        }
        // The search goes depth first: a match inside this container wins over a later item of the
        // outer list.
        if (held->GetContainer() != nullptr) {
            const ObjectId inside = FindFirstHeld(held->GetContainer()->GetIds(), match);
            if (inside != kInvalidObjectId) {
                return inside;
            }
        }
    }
    return kInvalidObjectId;
}

} // namespace

CQVItemRepository::CQVItemRepository(ObjectId owner, std::int32_t party)
    : m_owner(owner), m_flags(party != 0 ? kFlagParty : 0)
{
}

CQVItemRepository::~CQVItemRepository() = default;

// A creature that owns the repository is the answer itself. An owning item counts only when its
// base item row says it is a container, and the creature is then looked up by that item's
// possessor. Any other owner gives null.
CQVSCreature* CQVItemRepository::FindReceiver() const
{
    CServerExoApp* const server = GetServerExoApp();
    CGameObject* const owner = server == nullptr ? nullptr : server->FindGameObject(m_owner);
    if (owner == nullptr) {
        return nullptr;
    }
    if (CQVSCreature* const creature = owner->AsServerCreature()) {
        return creature;
    }
    const CQVSItem* const container = owner->AsServerItem();
    const CQVBaseItemEntry* const row = container == nullptr ? nullptr : container->GetBaseItemRow();
    if (row == nullptr || row->Container != 1) {
        return nullptr;
    }
    return server->FindCreature(container->possessor);
}

// A creature owner is told under its own id, while for an owning item the message goes to that
// item's possessor. Other owners send nothing.
void CQVItemRepository::TellOwnerItemDestroyed(ObjectId item) const
{
    CServerExoApp* const server = GetServerExoApp();
    if (server == nullptr) {
        return;
    }
    if (server->FindCreature(m_owner) != nullptr) {
        ItemWorld::SendDestroyItem(m_owner, item);
    } else if (const CQVSItem* const container = server->FindItem(m_owner)) {
        ItemWorld::SendDestroyItem(container->possessor, item);
    }
}

// The object passed in may be deleted here, so the caller must go on with the pointer as it comes
// back: the held stack after a whole merge, null after a turn into credits or cards, otherwise the
// same item, perhaps with a smaller stack.
std::int32_t CQVItemRepository::StoreItem(CQVSItem*& item, std::int32_t merge, std::int32_t events,
                                          std::int32_t markNew)
{
    if (item == nullptr) {
        return 1;
    }
    // Credits and cards become the receiver's.
    const CQVBaseItemEntry* const incomingRow = item->GetBaseItemRow();
    const std::uint8_t itemType = incomingRow == nullptr ? 0 : incomingRow->ItemType;
    if (itemType == CQVSItem::kItemTypeCredits || itemType == CQVSItem::kItemTypeCard) {
        // Without a receiver, credits and cards fall through and are stored like an ordinary item.
        if (CQVSCreature* const receiver = FindReceiver()) {
            if (itemType == CQVSItem::kItemTypeCredits) {
                receiver->AddGold(item->stackSize, 1);
            } else {
                receiver->AddCardsToCollection(*item);
            }
            delete item;
            item = nullptr;
            return 1;
        }
    }

    // Names matter only for the order of the party's list, so other owners skip the lookup.
    const CExoText incomingName = IsParty() ? SortName(*item) : CExoText();
    std::int32_t position = -1;
    if (merge != 0) {
        for (std::int32_t index = 0; index < GetCount(); ++index) {
            CQVSItem* const held = GetItemAt(index);
            if (held == nullptr) {
                continue;
            }
            // The item's place is before the first held one that sorts after it, by base item and
            // then by name. With held base items 3, 5, 5, 9 and an incoming 5 whose name sorts
            // last, that is index 3. The scan goes on past this place because a stack to merge
            // with may still follow.
            if (IsParty() && position < 0) {
                // Compared as unsigned, a negative base item sorts behind the non-negative ones.
                const auto heldBase = static_cast<std::uint32_t>(held->baseItem);
                const auto incomingBase = static_cast<std::uint32_t>(item->baseItem);
                if (heldBase > incomingBase || (heldBase == incomingBase && incomingName < SortName(*held))) {
                    position = index;
                }
            }
            if (held->baseItem != item->baseItem || held->modelVariation != item->modelVariation ||
                held->IsStackableWith(*item) == 0) {
                continue;
            }
            const std::int32_t limit = StackLimit(*held);
            // There is room for the whole stack: with a limit of 10, a held 6 and an incoming 3
            // become 9.
            if (held->stackSize + item->stackSize <= limit) {
                held->stackSize += item->stackSize;
                // This comes before the delete because the id is read from the item.
                TellOwnerItemDestroyed(item->GetId());
                delete item;
                item = held;
                held->ChangePossessor(held->possessor, events, events);
                // The count is of held items that carry the mark: a stack
                // marked before is counted already.
                if (markNew != 0 && !held->HasFlag(CQVSItem::kFlagNew)) {
                    held->SetFlag(CQVSItem::kFlagNew, true);
                    ++m_newCount;
                }
                return 1;
            }
            // A partial merge fills the held stack and carries the rest on to the next: with a
            // limit of 10, a held 8 and an incoming 5 become 10 and 3. The floor of 0 keeps a held
            // stack already above its limit from being cut down.
            const std::int32_t moved = std::max(0, limit - held->stackSize);
            held->stackSize += moved;
            item->stackSize -= moved;
        }
    } else if (IsParty()) {
        for (std::int32_t index = 0; index < GetCount() && position < 0; ++index) {
            if (const CQVSItem* const held = GetItemAt(index); held != nullptr && incomingName < SortName(*held)) {
                position = index;
            }
        }
    }

    if (IsParty()) {
        CServerAppCore* const core = GetServerAppCore();
        // A party item belongs to whatever object player 0 controls at this moment. Without a
        // server core or that player, the item keeps the possessor it had.
        if (const CQVSPlayer* const player = core == nullptr ? nullptr : core->FindPlayer(0)) {
            item->ChangePossessor(player->GetControlledObject(), events, events);
        }
        // The position is still -1 when no held item sorts after this one, and Insert then appends
        // it.
        Insert(item->GetId(), position);
    } else {
        // Outside the party's list the latest item goes to the front.
        Insert(item->GetId(), 0);
    }
    if (markNew != 0) {
        item->SetFlag(CQVSItem::kFlagNew, true);
    }
    // Tests the flag rather than markNew, so an item that arrives already marked is counted too.
    if (item->HasFlag(CQVSItem::kFlagNew)) {
        ++m_newCount;
    }
    return 1;
}

void CQVItemRepository::Insert(ObjectId id, std::int32_t position)
{
    // A position equal to the count also lands here, which is the same as inserting at the end.
    // Position 0 of an empty list takes this path.
    if (position < 0 || position >= GetCount()) {
        m_ids.push_back(id);
    } else {
        m_ids.insert(m_ids.begin() + position, id);
    }
}

std::int32_t CQVItemRepository::ExtractItem(CQVSItem* item)
{
    if (item == nullptr) {
        return 0;
    }
    const auto found = std::find(m_ids.begin(), m_ids.end(), item->GetId());
    if (found == m_ids.end()) {
        return 0;
    }
    m_ids.erase(found);
    // The mark is taken off as the item leaves, so that storing it elsewhere does not count it as
    // new unless that call asks for it.
    if (item->HasFlag(CQVSItem::kFlagNew)) {
        item->SetFlag(CQVSItem::kFlagNew, false);
        m_newCount = std::max(0, m_newCount - 1);
    }
    return 1;
}

std::int32_t CQVItemRepository::ContainsItem(const CQVSItem* item, std::int32_t deep) const
{
    if (item == nullptr) {
        return 0;
    }
    for (const ObjectId id : m_ids) {
        if (id == item->GetId()) {
            return 1;
        }
    }
    if (deep == 0) {
        return 0;
    }
    // Containers are opened only after the ids of this level have all been compared, and the
    // search inside them is deep again.
    for (const ObjectId id : m_ids) {
        const CQVSItem* const held = FindServerItem(id);
        if (held != nullptr && held->GetContainer() != nullptr && held->GetContainer()->ContainsItem(item, 1)) {
            return 1;
        }
    }
    return 0;
}

CQVSItem* CQVItemRepository::GetItemAt(std::int32_t position) const
{
    const ObjectId id = GetItemIdAt(position);
    return id == kInvalidObjectId ? nullptr : FindServerItem(id);
}

ObjectId CQVItemRepository::GetItemIdAt(std::int32_t position) const
{
    return position < 0 || position >= GetCount() ? kInvalidObjectId : m_ids[static_cast<std::size_t>(position)];
}

void CQVItemRepository::InsertItemAt(CQVSItem* item, std::int32_t position)
{
    if (item == nullptr || IsParty()) {
        return;
    }
    Insert(item->GetId(), position);
}

ObjectId CQVItemRepository::FindItemIdByTag(const CExoText& tag) const
{
    return FindFirstHeld(m_ids, [&tag](const CQVSItem& held) { return held.tag == tag; });
}

ObjectId CQVItemRepository::FindItemIdByBaseItem(std::int32_t baseItem) const
{
    return FindFirstHeld(m_ids, [baseItem](const CQVSItem& held) { return held.baseItem == baseItem; });
}

ObjectId CQVItemRepository::FindNthItemOfItemType(std::uint8_t itemType, std::int32_t n) const
{
    std::int32_t count = 0;
    for (const ObjectId id : m_ids) {
        const CQVSItem* const held = FindServerItem(id);
        if (held == nullptr) {
            continue;
        }
        // A container's contents are tried before the container itself, the reverse of the order
        // in the tag search.
        if (held->GetContainer() != nullptr) {
            const ObjectId inside = held->GetContainer()->FindNthItemOfItemType(itemType, n);
            if (inside != kInvalidObjectId) {
                return inside;
            }
        }
        const CQVBaseItemEntry* const row = held->GetBaseItemRow();
        if (row != nullptr && row->ItemType == itemType) {
            // The count starts at 0, so n = 1 passes over the first match of this list and returns
            // the second.
            if (count == n) {
                return id;
            }
            ++count;
        }
    }
    return kInvalidObjectId;
}

void CQVItemRepository::ClearNewMarks(std::vector<ObjectId>& ids)
{
    // Walks backwards so that an erased entry does not shift the ones still to be visited.
    for (std::size_t index = ids.size(); index-- > 0;) {
        CQVSItem* const item = FindServerItem(ids[index]);
        if (item == nullptr) {
            continue;
        }
        item->SetFlag(CQVSItem::kFlagNew, false);
        --m_newCount;
        ids.erase(ids.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

void CQVItemRepository::Clear()
{
    m_ids.clear();
    m_newCount = 0;
}

void CQVItemRepository::SetOwner(ObjectId owner)
{
    m_owner = owner;
    for (const ObjectId id : m_ids) {
        if (CQVSItem* const item = FindServerItem(id)) {
            item->ChangePossessor(owner, 0, 0);
        }
    }
}

std::uint32_t CQVItemRepository::GetTotalWeight() const
{
    std::uint32_t total = 0;
    for (const ObjectId id : m_ids) {
        if (const CQVSItem* const item = FindServerItem(id)) {
            total += item->GetTotalWeight();
        }
    }
    return total;
}

void CQVItemRepository::DeleteHeldItems()
{
    // The ids are moved out before the first delete, so a call back into this repository while an
    // item is destroyed cannot disturb the loop.
    std::vector<ObjectId> ids;
    ids.swap(m_ids);
    m_newCount = 0;
    for (const ObjectId id : ids) {
        // An id that names no item gives null here, and deleting null does nothing.
        delete FindServerItem(id);
    }
}

void CQVItemRepository::DropMissingItems()
{
    // The remaining ids keep their order, which the party's sorted list depends on.
    std::erase_if(m_ids, [](ObjectId id) { return FindServerItem(id) == nullptr; });
}

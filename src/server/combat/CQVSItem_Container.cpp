// Container items: their repository, the open and close protocol with the
// player's inventory screen, and moving an item into a container.
#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVItemRepository.h"
#include "server/combat/CQVSItem.h"
#include "server/combat/ItemWorld.h"
#include "server/commands/CScriptEventData.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVBaseItemEntry.h"
#include "server/world/CQVSPlaceable.h"

// Starts from an empty repository each time: one already there goes with its contents, so this has
// to run before items are put in. The repository is created with this item's id, which must be
// settled by then.
void CQVSItem::MakeContainerForBaseItem()
{
    m_container.reset();
    const CQVBaseItemEntry* const row = GetBaseItemRow();
    if (row != nullptr && row->Container != 0) {
        m_container.reset(new CQVItemRepository(GetId(), 0));
    }
}

// While the open flag is set, further openers get neither the screen message nor a script event.
// An opener without a player, such as a creature the game controls, still triggers the event and
// sets the flag.
void CQVSItem::OpenContainer(ObjectId opener)
{
    if (HasFlag(kFlagOpen) || m_container == nullptr) {
        return;
    }
    CQVSPlayer* const player = FindPlayerControlling(opener);
    CQVSMessage* const messages = GetServerMessages();
    if (player != nullptr && messages != nullptr) {
        messages->SendGuiContainerOpen(player->GetPlayerId(), GetId(), m_container->GetCount() > 0);
    }
    PostScriptEventOfType(opener, GetId(), kScriptEventOpened);
    SetFlag(kFlagOpen, true);
}

void CQVSItem::CloseContainer(ObjectId closer, std::int32_t moveContents)
{
    if (!HasFlag(kFlagOpen)) {
        return;
    }
    // Every id moved must name an item: ones that name nothing go.
    m_container->DropMissingItems();
    CServerExoApp* const server = GetServerExoApp();
    // Contents move only when asked for and when a player controls the closer; otherwise they stay
    // in the container and it simply closes.
    CQVSCreature* const creature =
        moveContents != 0 && server != nullptr && FindPlayerControlling(closer) != nullptr
            ? server->FindCreature(closer)
            : nullptr;
    if (creature != nullptr) {
        CQVItemRepository& target = creature->GetItemRepository(1);
        // Takes from the end until nothing is left. The count falls only when an extract succeeds,
        // so the break on failure prevents an endless loop.
        while (m_container->GetCount() > 0) {
            CQVSItem* item = m_container->GetItemAt(m_container->GetCount() - 1);
            if (m_container->ExtractItem(item) == 0) {
                break;
            }
            target.StoreItem(item, 1, 0, 1);
            // StoreItem takes the pointer by reference and it can come back changed after a merge,
            // hence the null check. For a party repository the possessor is not changed here.
            if (item != nullptr && !target.IsParty()) {
                item->ChangePossessor(creature->GetId(), 0, 0);
            }
        }
    }
    PostScriptEventOfType(closer, GetId(), kScriptEventClosed);
    SetFlag(kFlagOpen, false);
}

// Destroy relies on this to hand the contents over before the container goes. The first matching
// player whose controlled object still exists receives them; CloseContainer clears the open flag,
// so later matches do nothing.
void CQVSItem::CloseForViewers()
{
    CServerAppCore* const core = GetServerAppCore();
    if (core == nullptr) {
        return;
    }
    for (const auto& player : core->GetPlayers()) {
        const ObjectId controlled = player->GetControlledObject();
        if (player->openInventoryId == GetId() && core->GetObjectTable() != nullptr &&
            GetServerExoApp()->FindGameObject(controlled) != nullptr) {
            CloseContainer(controlled, 1);
        }
    }
}

// The item is passed by reference because storing it may merge it into a stack already here; the
// caller must use the pointer as it stands afterwards, not a copy taken before.
std::int32_t CQVSItem::TakeItemIntoContainer(CQVSItem*& item, ObjectId expectedHolder, std::int32_t feedback)
{
    // Refusing an item that contains this one also keeps the chain of possessors free of loops,
    // which IsInside needs in order to end.
    if (item == nullptr || item == this || m_container == nullptr || IsInside(*item)) {
        return 0;
    }
    CServerExoApp* const server = GetServerExoApp();
    ObjectId holderId = expectedHolder;
    // The item may also sit one level down, in a container the expected holder carries. That
    // container then becomes the holder to take it from; anything nested deeper is refused.
    if (item->possessor != expectedHolder) {
        const CQVSItem* const carrier = server == nullptr ? nullptr : server->FindItem(item->possessor);
        if (carrier == nullptr || carrier->GetContainer() == nullptr || carrier->possessor != expectedHolder) {
            return 0;
        }
        holderId = carrier->GetId();
    }
    CGameObject* const holder = server == nullptr ? nullptr : server->FindGameObject(holderId);
    // The old holder lets go before the item is stored, so two repositories never list it at once.
    // An id that names no object means the item lies on the ground.
    if (holder != nullptr) {
        if (CQVSPlaceable* const placeable = holder->AsServerPlaceable()) {
            placeable->DetachItem(item);
        } else if (CQVSItem* const container = holder->AsServerItem()) {
            if (container->GetContainer() != nullptr) {
                container->GetContainer()->ExtractItem(item);
            }
        } else if (CQVSCreature* const creature = holder->AsServerCreature()) {
            creature->ReleaseItem(item, 1, feedback, nullptr);
        }
        m_container->StoreItem(item, 1, 0, 1);
    } else {
        // Remembers the pointer so that a merge, which changes it, can be told from a plain store.
        CQVSItem* const moving = item;
        m_container->StoreItem(item, 1, 0, 1);
        // Off the ground: the item no longer lies where it did (merged
        // items are gone already).
        if (item == moving) {
            item->RemoveFromArea();
        }
    }
    if (item != nullptr) {
        item->ChangePossessor(GetId(), 1, feedback);
    }
    return 1;
}

// Climbs from possessor to possessor and stops at the first one that is not an item, such as a
// creature. For a gem in a pouch in a chest, it is true for both pouch and chest. An item does not
// count as inside itself.
bool CQVSItem::IsInside(const CQVSItem& container) const
{
    CServerExoApp* const server = GetServerExoApp();
    for (const CQVSItem* holder = server == nullptr ? nullptr : server->FindItem(possessor); holder != nullptr;
         holder = server->FindItem(holder->possessor)) {
        if (holder == &container) {
            return true;
        }
    }
    return false;
}

// The party's shared inventory and what a load restores: the inventory
// file "INVENTORY" in the game-in-progress folder, companions' and the
// player's items merged into it, the members spawned again after a load
// and placed round the player.
#include "server/app/CQVSPartyState.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "resources/CResGFF.h"
#include "resources/CResGFFLabel.h"
#include "resources/CResGFFList.h"
#include "resources/CResGFFStruct.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerClientLink.h"
#include "server/app/CServerExoApp.h"
#include "server/app/ServerLog.h"
#include "server/combat/CQVItemRepository.h"
#include "server/combat/CQVSItem.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVSCreatureStatistics.h"

namespace {

// SavePartyInventory and RestorePartyAfterLoad share this label, so the list is read back under
// the name it was written with.
constinit const CResGFFLabel kItemListLabel{"ItemList"};

ObjectId LocalPlayerCreatureId()
{
    CServerExoApp* const server = GetServerExoApp();
    return server != nullptr ? server->GetPlayerCreatureId() : kInvalidObjectId;
}

} // namespace

// Creates the repository on first use, with the player's id as it stands at that moment. Until
// then m_inventory is null, which SavePartyInventory takes as nothing to write.
CQVItemRepository& CQVSPartyState::GetPartyInventory()
{
    if (m_inventory == nullptr) {
        m_inventory = std::make_unique<CQVItemRepository>(LocalPlayerCreatureId(), 1);
    }
    return *m_inventory;
}

void CQVSPartyState::MergeCreatureInventory(CQVSCreature& creature)
{
    // With the player-controlled flag down the creature answers with its
    // own gold and repository, not the party's.
    const std::int32_t controlled = creature.playerControlled;
    // The flag is down only for the two reads below and then gets its old value back. The
    // reference to the creature's own repository, taken meanwhile, is used for the rest of the
    // method.
    creature.playerControlled = 0;
    const std::int32_t gold = creature.GetGoldHeld();
    CQVItemRepository& own = creature.GetItemRepository(0);
    creature.playerControlled = controlled;

    // Negative gold counts as 0, and the 64-bit sum is capped, not wrapped: 4294967290 plus 10
    // gives 4294967295.
    const std::uint64_t total = static_cast<std::uint64_t>(m_gold) + static_cast<std::uint32_t>(std::max(gold, 0));
    m_gold = total > UINT32_MAX ? UINT32_MAX : static_cast<std::uint32_t>(total);
    CQVItemRepository& party = GetPartyInventory();
    CServerExoApp* const server = GetServerExoApp();
    // Loops over a copy of the ids, so changes to the creature's repository while items move
    // cannot disturb the iteration.
    const std::vector<ObjectId> ids = own.GetIds();
    for (const ObjectId id : ids) {
        CQVSItem* item = server != nullptr ? server->FindItem(id) : nullptr;
        if (item == nullptr) {
            continue;
        }
        item->ChangePossessor(kPartyPossessor, 0, 0);
        party.StoreItem(item, 1, 0, 0);
    }
    // Emptied only after the items are stored with the party, so they are not listed in both
    // repositories.
    own.Clear();
}

bool CQVSPartyState::SavePartyInventory(std::int32_t clear)
{
    if (m_inventory == nullptr) {
        return true;
    }
    CResGFF file;
    CResGFFStruct root;
    CResGFFList list;
    // The list is written before any item, so an existing but empty inventory still produces a
    // file with an empty list.
    bool written = file.CreateEmpty(root, CExoText(kInventoryType)) && file.WriteList(list, root, kItemListLabel);
    CServerExoApp* const server = GetServerExoApp();
    for (const ObjectId id : m_inventory->GetIds()) {
        const CQVSItem* const item = server != nullptr ? server->FindItem(id) : nullptr;
        // An id without an item is left out and does not count as a failure. After a real failure
        // the remaining items are passed over.
        if (item == nullptr || !written) {
            continue;
        }
        CResGFFStruct element;
        written = file.AppendListItem(element, list, 0) && item->SaveToGff(file, element) != 0;
    }
    // Reached with written still true only if every item found was added, so a partly filled file
    // never replaces the earlier one.
    written = written && file.SaveToFile(CExoText(kGameInProgress) + CExoText(kInventoryName), kInventoryResourceType);
    if (clear != 0) {
        m_inventory->Clear();
    }
    return written;
}

void CQVSPartyState::ClearPartyInventory()
{
    if (m_inventory != nullptr) {
        m_inventory->Clear();
    }
    // Lowering the flag lets the next RestorePartyAfterLoad do its work again.
    m_partyRestored = 0;
}

// Runs once until ClearPartyInventory lowers m_partyRestored. The order matters: members are
// spawned first, then the inventory is emptied and refilled from its file, and only then are the
// creatures' own items merged in. Merging earlier would lose those items to the Clear.
void CQVSPartyState::RestorePartyAfterLoad()
{
    if (m_partyRestored != 0) {
        return;
    }
    CServerExoApp* const server = GetServerExoApp();
    const ObjectId playerId = LocalPlayerCreatureId();
    OpenGameInProgressSource();

    // At -1 the player controls no companion, and the members are spawned. Otherwise the player's
    // creature is itself the companion, so its slot is pointed at the player's id and nobody is
    // spawned.
    if (m_controlledNpc == -1) {
        const std::int32_t revive = server != nullptr && server->GetPlayerPlacementFlag() == 0 ? 1 : 0;
        for (std::int32_t index = 0; index < m_memberCount; ++index) {
            const ObjectId id = SpawnPartyMember(m_members[index], 0, Vector{}, Vector{}, revive);
            CQVSCreature* const member = FindServerCreature(id);
            // A member that could not be spawned is passed over here but keeps its place in
            // m_members.
            if (member == nullptr) {
                continue;
            }
            if (CServerClientLink* const client = GetServerClientLink()) {
                client->SetPartyMember(ServerToClientObjectId(id), 1);
            }
            member->SetPlayerControlled(1, 1);
        }
    } else {
        m_npcCreatures[m_controlledNpc] = playerId;
    }

    CResGFF file(kInventoryResourceType, CExoText(kInventoryType), CResName(kInventoryName));
    CResGFFStruct root;
    CResGFFList list;
    // If the file is missing or has no root, the inventory is left as it was, since Clear comes
    // after this test.
    if (file.IsLoaded() && file.GetRootStruct(root)) {
        CQVItemRepository& inventory = GetPartyInventory();
        inventory.Clear();
        if (file.ReadList(list, root, kItemListLabel)) {
            for (std::uint32_t index = 0; index < file.GetListSize(list); ++index) {
                CResGFFStruct element;
                auto item = std::make_unique<CQVSItem>();
                // One bad entry costs only itself: the unique_ptr frees the item, a warning is
                // logged and the loop goes on.
                if (!file.GetListItem(element, list, index) || item->ReadFromItemListEntry(file, element) == 0) {
                    CExoText text;
                    text.Format("CQVSPartyState: item %u of the party inventory could not be read", index);
                    ReportServerWarning(__LINE__, __FILE__, text);
                    continue;
                }
                // Ownership is given up before the item is stored, and the pointer is tested again
                // after StoreItem before it is used.
                CQVSItem* stored = item.release();
                inventory.StoreItem(stored, 1, 0, 0);
                if (stored != nullptr) {
                    stored->possessor = playerId;
                }
            }
        }
    }
    CloseGameInProgressSource();

    std::vector<CQVSCreature*> creatures{FindServerCreature(playerId)};
    // Covers every companion slot, not just the active members. Ids without a creature add null
    // pointers, which both loops below skip.
    for (const ObjectId id : m_npcCreatures) {
        creatures.push_back(FindServerCreature(id));
    }
    for (CQVSCreature* const creature : creatures) {
        if (creature != nullptr) {
            MergeCreatureInventory(*creature);
        }
    }
    // A second pass, so that all items are merged before any creature is given default clothing;
    // AddPartyMember keeps the same order.
    for (CQVSCreature* const creature : creatures) {
        if (creature != nullptr) {
            creature->EnsureDefaultClothing();
        }
    }
    m_partyRestored = 1;
}

void CQVSPartyState::PlacePartyAroundPlayer()
{
    CServerExoApp* const server = GetServerExoApp();
    const CQVSCreature* const player = FindServerCreature(LocalPlayerCreatureId());
    CServerClientLink* const client = GetServerClientLink();
    if (player != nullptr && client != nullptr) {
        client->RestartPartyFollowing(player->GetPosition(), player->GetOrientation());
    }
    // m_keepLoadedPositions works for one call: it skips the placement, stealth and solo mode
    // changes here, and is lowered at the end so that the next call places the party.
    if (m_keepLoadedPositions == 0 && player != nullptr && server != nullptr) {
        for (std::int32_t index = 0; index < m_memberCount; ++index) {
            CQVSCreature* const member = FindServerCreature(m_npcCreatures[m_members[index]]);
            // Starts at the player's position, which is the point used when there is no client.
            // With a client, a member without a follow point stays where it is.
            Vector point = player->GetPosition();
            if (member == nullptr || (client != nullptr && !client->GetFormationFollowPoint(member->GetId(), point))) {
                continue;
            }
            Vector spot;
            if (!server->FindPlacementNear(spot, member->GetId(), 0, point, kPlacementRadius)) {
                continue;
            }
            member->SetPosition(spot);
            if (client != nullptr) {
                client->SetFormationSpot(ServerToClientObjectId(member->GetId()), spot);
            }
            member->SetOrientation(player->GetOrientation());
        }
        ClearPartyStealth(0);
        m_soloMode = 0;
    }
    m_keepLoadedPositions = 0;
}

// Levels up each member that can, without asking IsAutoLevelUpOn as AwardPartyExperience does.
void CQVSPartyState::AutoLevelUpMembers()
{
    for (std::int32_t index = 0; index < m_memberCount; ++index) {
        CQVSCreature* const member = FindServerCreature(m_npcCreatures[m_members[index]]);
        if (member != nullptr && member->GetStatistics().CanLevelUp()) {
            member->GetStatistics().AutoLevelUp(1);
        }
    }
}

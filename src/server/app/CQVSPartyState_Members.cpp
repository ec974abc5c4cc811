// The active party: companions joining and leaving it.
#include "server/app/CQVSPartyState.h"

#include "server/app/CServerClientLink.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"

// All refusals come before the first change, so a return of 0 leaves the party as it was.
std::int32_t CQVSPartyState::AddPartyMember(std::int32_t slot, ObjectId id)
{
    if (m_controlledNpc != -1 || SlotIndex(slot) < 0 || m_memberCount >= kMaxMembers ||
        m_npcAvailable[slot] == 0 || IsSlotInParty(slot)) {
        return 0;
    }
    CQVSCreature* const creature = FindServerCreature(id);
    if (creature == nullptr) {
        return 0;
    }
    const std::int32_t owner = GetNPCSlotOfCreature(id);
    // A creature already held by another slot is refused; one held by no slot, or by this one, may
    // join.
    if (owner >= 0 && owner != slot) {
        return 0;
    }

    m_members[m_memberCount] = slot;
    m_npcCreatures[slot] = id;
    if (CServerClientLink* const client = GetServerClientLink()) {
        client->SetPartyMember(ServerToClientObjectId(id), 1);
    }
    creature->SetPlayerControlled(1, 1);
    MergeCreatureInventory(*creature);
    creature->EnsureDefaultClothing();

    // The first companion to join a sneaking player keeps the party apart.
    if (m_memberCount == 0) {
        // The count is raised only at the end, so 0 here still means that this companion is the
        // first.
        CServerExoApp* const server = GetServerExoApp();
        const CQVSCreature* const player = FindServerCreature(server->GetPlayerCreatureId());
        if (player != nullptr && player->stealthMode == 1) {
            m_soloMode = 1;
        }
    }
    ++m_memberCount;
    return 1;
}

// The slot keeps its entry in m_npcCreatures, so the creature can still be found. DespawnNPC
// refuses a slot that is in the party, so this has to come first.
std::int32_t CQVSPartyState::RemovePartyMember(std::int32_t slot)
{
    if (m_controlledNpc != -1 || SlotIndex(slot) < 0 || m_memberCount < 1 || m_npcAvailable[slot] == 0) {
        return 0;
    }
    if (CQVSCreature* const creature = FindServerCreature(m_npcCreatures[slot])) {
        creature->StripEffects(0);
    }
    std::int32_t index = 0;
    while (index < m_memberCount && m_members[index] != slot) {
        ++index;
    }
    if (index == m_memberCount) {
        return 0;
    }
    // Closes the gap and keeps the order: removing 5 from 2, 5, 7 gives 2, 7, 7, and the last
    // entry then becomes -1.
    for (; index + 1 < m_memberCount; ++index) {
        m_members[index] = m_members[index + 1];
    }
    m_members[--m_memberCount] = -1;
    if (m_memberCount == 0 && m_soloMode != 0) {
        m_soloMode = 0;
    }
    return 1;
}

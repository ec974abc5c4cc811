// Companions entering the world: a member spawned at a point of the
// module's current area, and the player switching between the own
// character and a companion.
#include "server/app/CQVSPartyState.h"

#include "server/combat/CQVItemRepository.h"
#include "server/combat/CQVSItem.h"

#include "server/app/CQVSModule.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerClientLink.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSArea.h"

namespace {

// How far from the wanted point a spawned companion may stand.
constexpr float kSpawnSearchLimit = 20.0f;

void SetPlayerCharacterMarks(CQVSCreature& creature, std::int32_t on)
{
    creature.GetStatistics().IsPC = on;
    creature.SetPlayerCharacter(on);
}

} // namespace

ObjectId CQVSPartyState::SpawnPartyMember(std::int32_t slot, std::int32_t usePoint, const Vector& point,
                                          const Vector& facing, std::int32_t reviveIfDead)
{
    CQVSCreature* const creature = FindServerCreature(FetchNPCCreature(slot, 1, reviveIfDead));
    if (creature == nullptr) {
        return kInvalidObjectId;
    }
    const std::int32_t commandable = creature->commandable;
    creature->commandable = 1;
    creature->ClearActionQueue(0);
    creature->commandable = commandable;

    const Vector wanted = usePoint != 0 ? point : creature->GetPosition();
    const Vector heading = usePoint != 0 ? facing : creature->GetOrientation();
    CQVSModule* const module = GetServerExoApp()->GetModule();
    if (CQVSArea* const area = module != nullptr ? module->GetCurrentArea() : nullptr) {
        Vector spot{0.0f, 0.0f, 0.0f};
        if (area->FindRoomUnder(wanted, nullptr) != nullptr &&
            area->FindStandingSpotNear(wanted, &creature->GetPathSearch(), 1, spot, kSpawnSearchLimit) == 0) {
            spot = wanted;
        }
        creature->PlaceInArea(area, 0, 0, spot.x, spot.y, spot.z);
        creature->SetOrientation(heading);
    }
    // A companion away from the party catches up with its share of the
    // experience the party earned meanwhile.
    const double fraction = GetExperienceFraction(slot);
    CQVSCreatureStatistics& stats = creature->GetStatistics();
    const std::int64_t earned = static_cast<std::int64_t>(stats.Experience) - creature->joiningXP;
    if (earned < static_cast<std::int64_t>(fraction * m_xpPool)) {
        creature->GiveExperience(static_cast<std::int32_t>(m_xpPool - static_cast<std::int64_t>(earned / fraction)));
        CServerClientLink* const client = GetServerClientLink();
        if (client != nullptr && client->IsAutoLevelUpOn() && stats.CanLevelUp()) {
            stats.AutoLevelUp(1);
        }
    }
    return creature->GetId();
}

std::int32_t CQVSPartyState::SwitchPlayerCharacter(std::int32_t slot)
{
    CServerAppCore* const core = GetServerAppCore();
    CQVSPlayer* const player = core != nullptr && !core->GetPlayers().empty() ? core->GetPlayers().front().get() : nullptr;
    CQVSCreature* const current = player != nullptr ? FindServerCreature(player->GetControlledObject()) : nullptr;
    if (current == nullptr || (slot != -1 && GetNPCAvailability(slot) == 0)) {
        return 0;
    }
    if (slot == m_controlledNpc) {
        return 1;
    }
    const ObjectId areaId = current->GetAreaId();
    const Vector position = current->GetPosition();
    const Vector orientation = current->GetOrientation();

    // The character the player leaves is written back to its file first.
    if (m_controlledNpc == -1) {
        if (!WriteCreatureFile(*current, CExoText(kPlayerCharacterFile))) {
            return 0;
        }
    } else {
        SetPlayerCharacterMarks(*current, 0);
        SaveNPCCreature(m_controlledNpc, 0);
    }

    // The character the player takes; made before the old one goes, so that
    // a file that cannot be read leaves the player where it was.
    CQVSCreature* next = nullptr;
    bool moved = false;
    if (slot == -1) {
        next = new CQVSCreature();
        OpenGameInProgressSource();
        const std::int32_t loaded = next->ReadTemplate(CResName(kPlayerCharacterFile), 0);
        CloseGameInProgressSource();
        if (loaded == 0) {
            delete next;
            return 0;
        }
        moved = true;
    } else {
        next = FindServerCreature(m_npcCreatures[slot]);
        if (next == nullptr) {
            next = FindServerCreature(FetchNPCCreature(slot, 1, 1));
            moved = true;
        }
        if (next == nullptr) {
            return 0;
        }
    }

    if (m_controlledNpc == -1) {
        if (CServerClientLink* const client = GetServerClientLink()) {
            client->WithdrawClientObject(ServerToClientObjectId(current->GetId()));
        }
        delete current;
    } else {
        DespawnNPC(m_controlledNpc, 1);
    }

    if (CServerClientLink* const client = GetServerClientLink()) {
        client->ClearParty();
    }
    next->SetPlayerControlled(1, 1);
    SetPlayerCharacterMarks(*next, 1);
    if (moved) {
        if (CQVSArea* const area = GetServerExoApp()->FindArea(areaId)) {
            next->PlaceInArea(area, 0, 0, position.x, position.y, position.z);
        }
        next->SetOrientation(orientation);
    }
    if (m_inventory != nullptr) {
        for (const ObjectId id : m_inventory->GetIds()) {
            if (CQVSItem* const item = GetServerExoApp()->FindItem(id)) {
                item->possessor = next->GetId();
            }
        }
    }
    player->SetControlledCreature(next->GetId());
    // The members leave, last first; the companion the player now steers
    // only leaves the party, as its creature is the player's now.
    for (std::int32_t index = m_memberCount - 1; index >= 0; --index) {
        const std::int32_t member = m_members[index];
        RemovePartyMember(member);
        if (member != slot) {
            DespawnNPC(member, 1);
        }
    }
    m_controlledNpc = slot;
    return 1;
}

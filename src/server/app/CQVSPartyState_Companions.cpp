// The companions' creatures: recruiting a companion into its NPC slot,
// fetching its creature from its file in the game-in-progress folder,
// despawning it, and writing the files ("AVAILNPC%d") saves copy.
#include "server/app/CQVSPartyState.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "resources/CResGFF.h"
#include "resources/CResName.h"
#include "server/app/CServerClientLink.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVSItem.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CGameEffectData.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVInventory.h"
#include "server/world/CQVSFaction.h"

namespace {

// The instant resurrection that revives a companion fetched dead.
constexpr std::uint16_t kEffectResurrection = 4;

CExoText CompanionFileName(std::int32_t slot)
{
    char name[16];
    std::snprintf(name, sizeof(name), "AVAILNPC%d", slot);
    return CExoText(name);
}

} // namespace

bool CQVSPartyState::WriteCreatureFile(CQVSCreature& creature, const CExoText& name)
{
    CResGFF file;
    CResGFFStruct root;
    return file.CreateEmpty(root, CExoText(CQVSCreature::kTemplateFileType)) && creature.SaveToGff(file, root) &&
           file.SaveToFile(CExoText(kGameInProgress) + name, kCreatureResourceType);
}

std::int32_t CQVSPartyState::MakeNPCAvailable(std::int32_t slot, CQVSCreature* creature)
{
    if (SlotIndex(slot) < 0 || creature == nullptr || m_npcAvailable[slot] != 0) {
        return 0;
    }
    m_npcAvailable[slot] = 1;
    MergeCreatureInventory(*creature);
    // The experience of the creature's level beyond the companion's share of
    // the pool is its offset: it catches up only past it.
    const double fraction = GetExperienceFraction(slot);
    const auto target = static_cast<std::int64_t>(fraction * m_xpPool);
    const std::int64_t level = creature->GetStatistics().GetTotalLevel(0);
    const std::int64_t levelXp = 1000 * (level - 1) * level / 2;
    creature->joiningXP = levelXp > target ? static_cast<std::int32_t>(std::min<std::int64_t>(levelXp - target, INT32_MAX)) : 0;
    // The companion joins the faction of the player's creature.
    CServerExoApp* const server = GetServerExoApp();
    const CQVSCreature* const player = server != nullptr ? FindServerCreature(server->GetPlayerCreatureId()) : nullptr;
    if (CQVSFaction* const faction = player != nullptr ? player->LookUpFaction() : nullptr) {
        faction->EnrollMember(creature->GetId(), 0);
    }
    creature->GetStatistics().SetMovementRate(0);
    return WriteCreatureFile(*creature, CompanionFileName(slot)) ? 1 : 0;
}

std::int32_t CQVSPartyState::MakeNPCAvailableFromTemplate(std::int32_t slot, const CResName& templateName)
{
    if (SlotIndex(slot) < 0 || m_npcAvailable[slot] != 0) {
        return 0;
    }
    CQVSCreature creature;
    if (creature.ReadTemplate(templateName, 1) == 0) {
        return 0;
    }
    const std::int32_t made = MakeNPCAvailable(slot, &creature);
    // What the stand-in wears is in the companion's file now; the items
    // themselves go with it.
    for (std::int32_t index = 0; index < CQVInventory::kSlotCount; ++index) {
        if (CQVSItem* const item = creature.GetInventory().GetEquippedItem(1u << index)) {
            creature.GetInventory().RemoveItem(item);
            delete item;
        }
    }
    return made;
}

ObjectId CQVSPartyState::FetchNPCCreature(std::int32_t slot, std::int32_t load, std::int32_t reviveIfDead)
{
    if (GetNPCAvailability(slot) == 0) {
        return kInvalidObjectId;
    }
    if (m_npcCreatures[slot] != kInvalidObjectId || load == 0) {
        return m_npcCreatures[slot];
    }
    // The creature belongs to the server's object table once made; a
    // failed load deletes it again.
    auto* const creature = new CQVSCreature();
    OpenGameInProgressSource();
    const std::int32_t loaded = creature->ReadTemplate(CResName(CompanionFileName(slot).GetChars()), 0);
    CloseGameInProgressSource();
    if (loaded == 0) {
        delete creature;
        return kInvalidObjectId;
    }
    // The resurrection only raises a creature that may be raised.
    if (reviveIfDead != 0 && creature->GetHitPointsLeft(0) < 1) {
        creature->raisable = 1;
        auto* const resurrection = new CGameEffectData(1);
        resurrection->type = kEffectResurrection;
        resurrection->SetDurationType(kDurationInstant);
        creature->ApplyGameEffect(resurrection, 0, 0);
    }
    m_npcCreatures[slot] = creature->GetId();
    return m_npcCreatures[slot];
}

std::int32_t CQVSPartyState::DespawnNPC(std::int32_t slot, std::int32_t fadeOut)
{
    if (SlotIndex(slot) < 0 || IsSlotInParty(slot)) {
        return 0;
    }
    const ObjectId id = m_npcCreatures[slot];
    m_npcCreatures[slot] = kInvalidObjectId;
    CQVSCreature* const creature = FindServerCreature(id);
    if (creature == nullptr) {
        return 0;
    }
    if (fadeOut != 0) {
        if (CServerClientLink* const client = GetServerClientLink()) {
            client->WithdrawClientObject(ServerToClientObjectId(id));
        }
    }
    delete creature;
    return 1;
}

bool CQVSPartyState::SaveNPCCreature(std::int32_t slot, std::int32_t clearActions)
{
    CQVSCreature* const creature = FindServerCreature(GetNPCCreatureId(slot));
    if (creature == nullptr) {
        return true;
    }
    if (clearActions != 0) {
        creature->ClearActionQueue(0);
    }
    return WriteCreatureFile(*creature, CompanionFileName(slot));
}

bool CQVSPartyState::SaveAvailableNPCs(std::int32_t clearActions)
{
    bool written = true;
    for (std::int32_t slot = 0; slot < kNpcSlotCount; ++slot) {
        written = SaveNPCCreature(slot, clearActions) && written;
    }
    return written;
}

bool CQVSPartyState::SaveParty(const CExoText& folder, std::int32_t withCreatures)
{
    bool written = true;
    if (withCreatures != 0) {
        written = SaveAvailableNPCs(0);
        written = SavePartyInventory(0) && written;
    }
    return WritePartyTable(folder) && written;
}

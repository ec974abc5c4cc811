// What a creature's damage and death do beyond the effects themselves: the
// spawning encounter told of a creature gone, the container its player had
// open closed, and the damage shields that strike back.
#include "server/app/CQVSMessage.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVSItem.h"
#include "server/commands/CQVMessageData.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSEncounter.h"
#include "server/world/CQVSFaction.h"
#include "server/world/CQVSPlaceable.h"

void CQVSCreature::NotifySpawningEncounter()
{
    CServerExoApp* const server = GetServerExoApp();
    CQVSEncounter* const encounter = server != nullptr ? server->FindEncounter(encounterId) : nullptr;
    if (encounterNotified != 0 || encounter == nullptr) {
        return;
    }
    encounter->OnSpawnedCreatureGone(0, GetStatistics().ChallengeRating);
    encounterNotified = 1;
}

void CQVSCreature::CloseOpenContainer()
{
    CServerExoApp* const server = GetServerExoApp();
    CQVSPlayer* const player = server != nullptr ? server->FindPlayerByObjectId(GetId()) : nullptr;
    if (player == nullptr || player->openInventoryId == kInvalidObjectId) {
        return;
    }
    if (CQVSItem* const item = server->FindItem(player->openInventoryId)) {
        item->CloseContainer(GetId(), 1);
    } else if (CQVSPlaceable* const placeable = server->FindPlaceable(player->openInventoryId)) {
        placeable->CloseInventory(GetId(), 1);
    }
}


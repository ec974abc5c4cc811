// The player in the running game: the client's report that it built the
// area it was sent, the pause mirrored into the client, and the small
// families the client sends: money given or dropped, a conversation's reply,
// the death of the player's creature.
#include <vector>

#include "exobase/Vector.h"
#include "net/MessageMajor.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSDialog.h"
#include "server/app/CQVSEvent.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CQVSModule.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerClientLink.h"
#include "server/app/CServerExoApp.h"
#include "server/commands/CScriptEventData.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSObject.h"

namespace {

// The module's event of a player's creature whose death its client reports.
constexpr std::uint16_t kScriptEventPlayerDeath = 33;
// A player's way into the game, and the server's state of a running module.
constexpr std::uint8_t kPlayerEntering = 1;
constexpr std::uint8_t kPlayerInGame = 2;
constexpr std::int32_t kSessionRunning = 2;

CQVSCreature* ControlledCreature(const CQVSPlayer& player)
{
    CServerExoApp* const server = GetServerExoApp();
    return server != nullptr ? server->FindCreature(player.GetControlledObject()) : nullptr;
}

} // namespace

bool CQVSMessage::HandleArea(CQVSPlayer& player, std::uint8_t minor)
{
    if (minor != kAreaLoaded || IsReadPastEnd()) {
        return false;
    }
    if (player.playerState == kPlayerEntering) {
        player.playerState = kPlayerInGame;
    }
    CServerExoApp* const server = GetServerExoApp();
    if (server == nullptr || server->GetSessionState() != kSessionRunning) {
        return true;
    }
    CServerAppCore& core = *server->GetCore();
    core.PlacePlayer(player);
    const bool added = SendPlayerListAdd(PLAYERID_ALL_PLAYERS, player);
    const bool whole = SendWholePlayerList(player.GetPlayerId());
    for (const std::uint8_t bit : {CServerAppCore::kEffectPause, CServerAppCore::kPlayerPause}) {
        if (core.IsPaused(bit)) {
            NotifyClientPause(bit, true);
        }
    }
    return added && whole;
}

bool CQVSMessage::NotifyClientPause(std::uint8_t bit, bool on)
{
    CServerClientLink* const link = GetServerClientLink();
    CServerExoApp* const server = GetServerExoApp();
    if (link == nullptr || server == nullptr) {
        return true;
    }
    std::vector<ObjectId> clientIds;
    if (const std::vector<ObjectId>* exempt = server->GetCore()->GetActivePauseExemptList()) {
        for (const ObjectId id : *exempt) {
            clientIds.push_back(ServerToClientObjectId(id));
        }
    }
    link->ChangePauseBit(bit, on, clientIds);
    return true;
}

void CQVSMessage::HandleGold(CQVSPlayer& player, std::uint8_t minor)
{
    if (minor != kGoldGive) {
        return;
    }
    const ObjectId receiver = ReadObjectId();
    const std::int32_t amount = ReadInt32(32);
    // Money dropped on the ground says where.
    Vector place;
    if (receiver == kInvalidObjectId) {
        place = ReadVector();
    }
    if (IsReadPastEnd() || HasUnreadData() || amount <= 0 || !place.IsFinite()) {
        return;
    }
    if (CQVSCreature* const giver = ControlledCreature(player)) {
        giver->GiveCredits(receiver, place, amount);
    }
}

bool CQVSMessage::HandleDialog(CQVSPlayer& player, std::uint8_t minor)
{
    if (minor != kDialogReply) {
        return false;
    }
    const ObjectId owner = ReadObjectId();
    const std::uint32_t reply = ReadUInt32(32);
    const std::uint8_t flag = ReadUInt8(8);
    const std::uint32_t value = ReadUInt32(32);
    if (IsReadPastEnd() || HasUnreadData()) {
        return false;
    }
    CServerExoApp* const server = GetServerExoApp();
    CQVSObject* const object = server != nullptr ? server->FindServerObject(owner) : nullptr;
    if (object == nullptr) {
        return false;
    }
    // A reply the entry shown does not offer is no choice at all: it would
    // end the conversation as the empty reply does.
    const CQVSDialog* const dialog = object->GetDialog();
    if (dialog == nullptr || dialog->currentEntry >= dialog->entries.size() ||
        reply >= dialog->entries[dialog->currentEntry].links.size()) {
        return false;
    }
    return object->SelectConversationReply(static_cast<std::int32_t>(player.GetPlayerId()),
                                           static_cast<std::int32_t>(reply), flag != 0 ? 1 : 0,
                                           static_cast<std::int32_t>(value), 0) != 0;
}

void CQVSMessage::HandleDeath(CQVSPlayer& player, std::uint8_t minor)
{
    if (minor != kDeathReported) {
        return;
    }
    CServerExoApp* const server = GetServerExoApp();
    const CQVSModule* const module = server != nullptr ? server->GetModule() : nullptr;
    const CQVSCreature* const creature = ControlledCreature(player);
    // Only a creature that is dead, or a party member down, has a death to
    // tell the module of.
    if (module == nullptr || creature == nullptr ||
        (creature->IsDead() == 0 && CQVSCreature::IsDownedPartyMember(creature) == 0)) {
        return;
    }
    auto* const event = new CScriptEventData();
    event->eventType = kScriptEventPlayerDeath;
    server->GetAIMaster()->ScheduleEventAfter(0, 0, creature->GetId(), module->GetId(), kEventSignalEvent, event);
}

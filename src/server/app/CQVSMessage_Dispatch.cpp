// The server's dispatcher of the client's game messages ('p' records), and
// the small families it handles itself: which creature's sheet the player
// watches, and whether its inventory panel is open.
#include "net/MessageMajor.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerExoApp.h"
#include "server/app/CharacterSheetWatch.h"
#include "server/combat/CQVSItem.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSPlaceable.h"

namespace {

// Takes one client record apart: the header bytes choose a handler, and BeginRead points the
// message's single reader at the rest, so it has to run before a handler reads its first field.
// The handlers written out below share one shape: test the minor, read the fields in wire order,
// refuse a payload that is too short or too long, and only then change state. Nothing is touched
// before that check, so a refused record leaves the player and the world as they were.
constexpr std::uint8_t kServerStatusRequest = 0;

} // namespace

// Answers false for a null or short record, a wrong kind or an unknown major; otherwise the
// family's handler decides the result, except where a case below fixes it.
bool CQVSMessage::HandleClientMessage(std::uint32_t playerId, const std::uint8_t* record, std::uint32_t length)
{
    // Nothing shorter than the header is ever sent; it is not read at all.
    if (record == nullptr || length < kHeaderSize) {
        return false;
    }
    // The length test above has to come first, as these bytes are taken straight from the record
    // and not through the reader.
    const std::uint8_t kind = record[0];
    const std::uint8_t major = record[1];
    const std::uint8_t minor = record[2];
    // Length is unsigned, so the subtraction relies on the size check above. A record of just the
    // header gives a payload of 0 bytes.
    BeginRead(record + kHeaderSize, length - kHeaderSize, static_cast<std::int32_t>(playerId), 0);
    if (kind != kClientToServer) {
        return false;
    }
    CServerExoApp* const server = GetServerExoApp();
    // With no server the player is null as well, so both end in the drop below and the switch can
    // use the server pointer without a test of its own.
    CQVSPlayer* const player = server != nullptr ? server->GetCore()->FindPlayer(playerId) : nullptr;
    // A message of no known player is dropped unread.
    if (player == nullptr) {
        return true;
    }
    namespace M = MessageMajor;
    switch (major) {
    case M::ServerStatus:
        // The status goes out only for this one minor; for another, the && stops before the send
        // and the answer is false.
        return minor == kServerStatusRequest && SendServerStatus(playerId, server->GetSessionState());
    case M::Login:
        return HandleLogin(*player, minor);
    case M::Module:
        return HandleModule(*player, minor);
    case M::Character_Download:
        return HandleCharacterDownloadRequest(*player, minor);
    case M::ShutDownServer:
        return HandleShutDownRequest(minor);
    case M::PlayModuleCharacterList:
        return HandleCharacterListRequest(*player, minor);
    case M::Input:
        return HandleInput(*player, minor);
    case M::GameObjUpdate:
        return HandleGameObjUpdate(*player, minor);
    case M::GuiInventory:
        return HandleGuiInventory(*player, minor);
    case M::GuiContainer:
        return HandleGuiContainer(*player, minor);
    case M::Inventory:
        return HandleInventory(*player, minor);
    case M::Journal:
        return HandleJournal(*player, minor);
    case M::LevelUp:
        return HandleLevelUp(*player, minor);
    case M::GUICharacterSheet:
        return HandleGuiCharacterSheet(*player, minor);
    case M::CharList:
        // This family also needs the payload's size, counted without the header.
        return HandleCharList(*player, minor, length - kHeaderSize);
    case M::Area:
        return HandleArea(*player, minor);
    case M::Gold:
        // What the gold handler did is not passed on: the answer is false either way.
        HandleGold(*player, minor);
        return false;
    case M::Dialog:
        return HandleDialog(*player, minor);
    case M::Chat:
        return HandleChat(*player, minor);
    case M::QuickChat:
        return HandleQuickChat(*player, minor);
    case M::Death:
        HandleDeath(*player, minor);
        return true;
    case M::Party:
        return HandleParty(*player, minor);
    case M::MapPin:
        return HandleMapPin(*player, minor);
    case M::Cheat:
        return HandleCheat(*player, minor);
    // Accepted with the payload left unread.
    case M::ChatReserved:
    case M::GuiQuickbar:
        return true;
    default:
        return false;
    }
}

bool CQVSMessage::HandleGuiInventory(CQVSPlayer& player, std::uint8_t minor)
{
    if (minor != kGuiSelect) {
        return true;
    }
    const std::uint8_t open = ReadUInt8(8);
    // The payload must be exactly the one byte.
    if (IsReadPastEnd() || HasUnreadData()) {
        return false;
    }
    // Stored as 0 or 1 whatever the client sent: a byte of 7 becomes 1.
    player.SetInventoryFlag(open != 0 ? 1 : 0);
    return true;
}

bool CQVSMessage::HandleGuiContainer(CQVSPlayer& player, std::uint8_t minor)
{
    if (minor != kContainerClose) {
        return false;
    }
    const ObjectId container = ReadObjectId();
    const bool takeAll = ReadBool();
    if (IsReadPastEnd() || HasUnreadData()) {
        return false;
    }
    CServerExoApp* const server = GetServerExoApp();
    const ObjectId closer = player.GetControlledObject();
    if (CQVSPlaceable* const placeable = server->FindPlaceable(container)) {
        // A placeable other than the one this player has open is left alone, yet the message still
        // counts as handled.
        if (player.openInventoryId == container) {
            placeable->CloseInventory(closer, takeAll ? 1 : 0);
        }
        return true;
    }
    // A container item closes only for the creature that carries it.
    CQVSCreature* const creature = FindServerCreature(closer);
    if (CQVSItem* const item = server->FindItem(container);
        item != nullptr && item->IsContainer() && creature != nullptr && creature->CarriesItem(*item)) {
        item->CloseContainer(closer, takeAll ? 1 : 0);
    }
    return true;
}

bool CQVSMessage::HandleGuiCharacterSheet(CQVSPlayer& player, std::uint8_t minor)
{
    if (minor != kGuiSelect) {
        return true;
    }
    // Read signed and kept unsigned, so -1 becomes 255.
    std::uint8_t page = static_cast<std::uint8_t>(ReadInt8(8));
    ObjectId creatureId = ReadObjectId();
    if (IsReadPastEnd() || HasUnreadData()) {
        return false;
    }
    // A player views the sheet of the creature it controls only; any other
    // asks for no sheet at all.
    if (creatureId != player.GetControlledObject() || FindServerCreature(creatureId) == nullptr) {
        // A refusal does not return: it goes on with no page and no creature, so the sheet watched
        // until now is still let go below.
        SendCharacterSheetRefused(player.GetPlayerId(), creatureId);
        page = CharacterSheetWatch::kNoPage;
        creatureId = kInvalidObjectId;
    }
    CharacterSheetWatch& watch = player.sheetWatch;
    // The old creature loses its viewer before the new one gains it. Asking again for the same
    // sheet takes its count from 1 to 0 and back to 1, and the test above 0 keeps the count from
    // wrapping.
    if (CQVSCreature* const previous = FindServerCreature(watch.watchedCreature);
        previous != nullptr && previous->characterSheetViewers > 0) {
        --previous->characterSheetViewers;
    }
    if (CQVSCreature* const viewed = FindServerCreature(creatureId)) {
        ++viewed->characterSheetViewers;
    }
    // Stored after the counts are settled, because the previous creature is found through this
    // same watch.
    CQVSPlayer::SetSheetWatchTarget(watch, creatureId);
    watch.page = page;
    return true;
}

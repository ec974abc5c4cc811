// The server's side of a game start: the client's login with its character,
// its module built and its saves and loads, the character handed back, the
// summaries of the players' creatures, and the player list.
#include <vector>

#include "exobase/CExoArray.h"
#include "exobase/CExoSystem.h"
#include "net/CNetLayer.h"
#include "net/MessageMajor.h"
#include "resources/CExoResourceManager.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVSCreatureStatistics.h"

namespace {

// Handles the client messages that bring a player into the game and keep its character, saves and
// lists in step. The handlers read their fields, demand that the body ends where the fields do,
// and then pass the work to the server core, so a false result stands for a malformed, refused or
// failed request. Once a client reports its module loaded, the player enters the area and the
// player list goes out. The senders build a body and send it, or use SendEmpty when the message is
// nothing but its header.
constexpr std::uint8_t kLoginCharacter = 1;
constexpr std::uint8_t kLoginNamedCharacter = 2;
constexpr std::uint8_t kLoginAdmit = 11;
constexpr std::uint8_t kLoginListedCharacter = 14;
constexpr std::uint8_t kLoginRejoin = 15;
constexpr std::uint8_t kLoginNoStoredCharacter = 16;
constexpr std::uint8_t kLoginOwnVaultCharacter = 17;
constexpr std::uint8_t kLoginCharacterAlternative = 19;

constexpr std::uint8_t kModuleLoaded = 2;
constexpr std::uint8_t kModuleSaveGame = 4;
constexpr std::uint8_t kModuleLoadGame = 5;
constexpr std::uint8_t kModuleLoadGameStarted = 6;
constexpr std::uint8_t kModuleRun = 7;
constexpr std::uint8_t kModuleCharacterToLocalVault = 10;

constexpr std::uint8_t kCharacterDownloadRequest = 1;
constexpr std::uint8_t kCharacterVaultSave = 3;
constexpr std::uint8_t kSummariesSubscribe = 1;
constexpr std::uint8_t kSummariesUnsubscribe = 2;
constexpr std::uint8_t kPlayerListWhole = 1;
constexpr std::uint8_t kPlayerListAdd = 2;

// A save number that leaves the folder name alone to name the save.
constexpr std::uint32_t kSaveByFolderName = 0xFFFFFFFF;
constexpr const char* kSavesFolder = "SAVES:";
// Past the numbered portraits a portrait goes by its name.
constexpr std::uint16_t kLastNumberedPortrait = 0xFFFD;
// The player list counts its records in a byte.
constexpr std::size_t kMaxListedPlayers = 0xFF;

// Null while there is no server object, so callers test the result before use.
CServerAppCore* ServerCore()
{
    CServerExoApp* const server = GetServerExoApp();
    return server != nullptr ? server->GetCore() : nullptr;
}

// The creature the player plays, when it is one.
CQVSCreature* ControlledCreature(const CQVSPlayer& player)
{
    return FindServerCreature(player.GetControlledObject());
}

} // namespace

// Each case reads and checks its own body, because the layouts differ by minor. The minor is also
// passed on to ReceiveCharacter, which serves all the ways of bringing a character.
bool CQVSMessage::HandleLogin(CQVSPlayer& player, std::uint8_t minor)
{
    CServerAppCore* const core = ServerCore();
    if (core == nullptr) {
        return false;
    }
    switch (minor) {
    case kLoginCharacter:
    case kLoginCharacterAlternative: {
        // The length is the client's word. The bytes are not handed on until the check below shows
        // that the body held that many and nothing after them.
        const std::uint32_t count = ReadUInt32(32);
        const std::uint8_t* const bytes = ReadBytes(count);
        if (IsReadPastEnd() || HasUnreadData()) {
            return false;
        }
        // A character that cannot be kept ends the login there (the client
        // is told its load failed); the message is taken all the same.
        core->ReceiveCharacter(minor, player, CExoText(), bytes, count);
        return true;
    }
    case kLoginNamedCharacter:
    case kLoginListedCharacter:
    case kLoginOwnVaultCharacter: {
        // These three minors carry a name instead of a character file, so ReceiveCharacter is
        // given a null byte pointer and a length of 0.
        const CResName name = ReadResName(16);
        const CExoText text = name.GetText();
        if (IsReadPastEnd() || HasUnreadData()) {
            return false;
        }
        // The name becomes part of a file name: a plain resource name only.
        if (minor != kLoginListedCharacter && !CServerAppCore::IsPlainModuleName(text)) {
            return false;
        }
        return core->ReceiveCharacter(minor, player, text, nullptr, 0);
    }
    case kLoginAdmit: {
        const bool rebuild = ReadBool();
        if (IsReadPastEnd() || HasUnreadData()) {
            return false;
        }
        core->EnterPlayerIntoGame(player, rebuild ? 1 : 0);
        return true;
    }
    case kLoginRejoin:
        if (IsReadPastEnd() || HasUnreadData()) {
            return false;
        }
        // A negative list index means there is no stored character to rejoin with. The client is
        // told so, and the result is then whether that answer could be sent.
        if (player.playerListIndex < 0) {
            return SendNoStoredCharacter(player.GetPlayerId());
        }
        return core->ReceiveCharacter(minor, player, CExoText(), nullptr, 0);
    default:
        return false;
    }
}

bool CQVSMessage::HandleModule(CQVSPlayer& player, std::uint8_t minor)
{
    CServerAppCore* const core = ServerCore();
    if (core == nullptr) {
        return false;
    }
    switch (minor) {
    case kModuleLoaded: {
        if (IsReadPastEnd() || HasUnreadData()) {
            return false;
        }
        // A report that arrives in any other state is taken as handled but has no effect, so a
        // repeated one does not enter the player again while the state differs.
        if (player.playerState != 1 || core->gameState != 2) {
            return true;
        }
        // The player enters before the lists are written, because WritePlayerRecord reads the
        // controlled object and SendWholePlayerList leaves out players who have none.
        core->EnterArea(player);
        // Both sends run before their results are joined. Written as one && expression, a failed
        // announcement to everyone would also keep the whole list from the newcomer.
        const bool added = SendPlayerListAdd(PLAYERID_ALL_PLAYERS, player);
        const bool whole = SendWholePlayerList(player.GetPlayerId());
        return added && whole;
    }
    case kModuleSaveGame:
    case kModuleLoadGame: {
        // Saving and loading share one layout: number, folder, name. All three are read before the
        // minor is looked at again.
        const std::uint32_t number = ReadUInt32(32);
        const CExoText folder = ReadText(32);
        const CExoText name = ReadText(32);
        if (IsReadPastEnd()) {
            return false;
        }
        // SaveGame is passed the number and the folder but not the name, so the name is put on the
        // core here, ahead of that call.
        if (minor == kModuleSaveGame) {
            core->saveGameName = name;
        }
        // A request already active on the core turns down a new save or load.
        if (HasUnreadData() || core->IsRequestActive() || !IsSafeSaveRequest(number, folder)) {
            return false;
        }
        // A save needs the player's creature; a load replaces the game, and
        // the player of a fresh server has none yet.
        if (minor == kModuleSaveGame) {
            return player.GetControlledObject() != kInvalidObjectId && core->SaveGame(number, folder, &player);
        }
        if (!CServerAppCore::IsPlainModuleName(name)) {
            return false;
        }
        // The notice goes out before LoadGame runs, so the client hears of the load before the
        // server starts on it. Its own result is not used; LoadGame's decides the return value.
        SendLoadGameStarted(player.GetPlayerId());
        // The cast turns the folder-only number 0xFFFFFFFF into -1.
        return core->LoadGame(static_cast<std::int32_t>(number), folder, name, &player);
    }
    case kModuleRun:
        if (IsReadPastEnd() || HasUnreadData()) {
            return false;
        }
        return core->RunModule();
    default:
        return false;
    }
}

// The folder name must pass the core's name test in every case. A real number is then enough, with
// no look at the disk; number 0xFFFFFFFF also requires the folder to exist, for saves as well as
// loads, so it cannot start a new save folder.
bool CQVSMessage::IsSafeSaveRequest(std::uint32_t number, const CExoText& folder) const
{
    if (!CServerAppCore::IsSafeGameName(folder)) {
        return false;
    }
    if (number != kSaveByFolderName) {
        return true;
    }
    // The folder name alone names a save only when that save is there.
    const CExoSystem* const system = GetExoSystem();
    CExoArray<CExoText> folders;
    // A listing that fails counts as the save not being there.
    if (system == nullptr || !system->GetDirectoryContents(folders, CExoText(kSavesFolder), kResourceTypeNone, true,
                                                           kDirectoryOrderFound)) {
        return false;
    }
    // Both sides are lowered, so a request for Game1 finds a folder listed as GAME1.
    const CExoText wanted = folder.ToLower();
    for (int index = 0; index < folders.GetCount(); ++index) {
        if (folders[index].ToLower() == wanted) {
            return true;
        }
    }
    return false;
}

// Two outcomes, by where the character came from: an uploaded one is sent back as a file, while
// any other is saved on the server and the client is only told the file name.
bool CQVSMessage::HandleCharacterDownloadRequest(CQVSPlayer& player, std::uint8_t minor)
{
    if (minor != kCharacterDownloadRequest || IsReadPastEnd() || HasUnreadData()) {
        return false;
    }
    if (player.characterKind == CQVSPlayer::kCharacterUploaded) {
        return player.SendCharacterFile(true);
    }
    // The save has to succeed before the client is told of it, and it is not tried without a
    // creature to save.
    if (ControlledCreature(player) == nullptr || !player.SaveCharacter()) {
        return false;
    }
    return SendCharacterVaultSave(player.GetPlayerId(), player.characterFileName.GetText(),
                                  player.characterKind == CQVSPlayer::kCharacterOwnVault);
}

bool CQVSMessage::HandleShutDownRequest(std::uint8_t)
{
    // The flag on the wire asks for quiet, while StartShutdown takes the opposite sense, hence the
    // negation below.
    const bool quiet = ReadBool();
    CServerAppCore* const core = ServerCore();
    if (IsReadPastEnd() || HasUnreadData() || core == nullptr) {
        return false;
    }
    core->StartShutdown(!quiet, true);
    return true;
}

bool CQVSMessage::HandleCharacterListRequest(CQVSPlayer& player, std::uint8_t minor)
{
    CServerAppCore* const core = ServerCore();
    if (core == nullptr || IsReadPastEnd() || HasUnreadData()) {
        return false;
    }
    if (minor == kSummariesUnsubscribe) {
        player.wantsCharacterList = 0;
        return true;
    }
    if (minor != kSummariesSubscribe) {
        return false;
    }
    // The present state is sent first and the subscription is noted afterwards. The asking player
    // is not left out of the loop, and a summary that cannot be sent does not stop the others.
    for (const auto& other : core->GetPlayers()) {
        const ObjectId id = other->GetControlledObject();
        // A creature that is gone is not told of.
        if (const CQVSCreature* const creature = id != kInvalidObjectId ? FindServerCreature(id) : nullptr) {
            SendCharacterSummary(player.GetPlayerId(), id, creature);
        }
    }
    player.wantsCharacterList = 1;
    return true;
}

bool CQVSMessage::SendNoStoredCharacter(std::uint32_t playerId)
{
    return SendEmpty(playerId, MessageMajor::Login, kLoginNoStoredCharacter);
}

bool CQVSMessage::SendLoadGameStarted(std::uint32_t playerId)
{
    return SendEmpty(playerId, MessageMajor::Module, kModuleLoadGameStarted);
}

bool CQVSMessage::SendCharacterVaultSave(std::uint32_t playerId, const CExoText& fileName, bool ownFolder)
{
    BeginWrite(static_cast<std::int32_t>(fileName.Length()) + 8, static_cast<std::int32_t>(playerId), 0);
    WriteText(fileName, 32);
    WriteBool(ownFolder ? 1 : 0);
    return Send(playerId, MessageMajor::Character_Download, kCharacterVaultSave);
}

bool CQVSMessage::SendCharacterToLocalVault(std::uint32_t playerId, const CExoLocText& firstName,
                                            const CExoLocText& lastName, const std::vector<std::uint8_t>& file)
{
    return SendNamedCharacterFile(playerId, MessageMajor::Module, kModuleCharacterToLocalVault, firstName, lastName,
                                  file);
}

// Writes one entry of the player list, used by the whole list and by a single addition, so both
// share one layout. The flag after the name tells the reader whether the creature's details
// follow; without it the entry ends there.
void CQVSMessage::WritePlayerRecord(const CQVSPlayer& player)
{
    const ObjectId controlled = player.GetControlledObject();
    const CQVSCreature* const creature = FindServerCreature(controlled);
    const bool details = creature != nullptr && creature->GetStatistics().IsPC != 0;
    WriteUInt32(player.GetPlayerId(), 32);
    WriteObjectId(controlled);
    WriteText(player.GetCommunityName(), 32);
    WriteBool(details ? 1 : 0);
    if (!details) {
        return;
    }
    const CQVSCreatureStatistics& statistics = creature->GetStatistics();
    WriteObjectId(creature->GetId());
    WriteLocStringForPlayer(statistics.FirstName, 0);
    WriteLocStringForPlayer(statistics.LastName, 0);
    const std::uint16_t portrait = creature->GetPortraitId();
    WriteUInt16(portrait, 16);
    // Ids 0xFFFE and 0xFFFF are followed by the portrait's name; 0xFFFD and below stand alone. The
    // reader has to draw the line at the same value.
    if (portrait > kLastNumberedPortrait) {
        WriteResName(statistics.Portrait, 16);
    }
}

// The players are gathered before anything is written, because their count goes ahead of the
// records. With nobody to list, no message is sent and the result is false, which HandleModule
// passes on.
bool CQVSMessage::SendWholePlayerList(std::uint32_t playerId)
{
    CServerAppCore* const core = ServerCore();
    if (core == nullptr) {
        return false;
    }
    std::vector<const CQVSPlayer*> listed;
    for (const auto& player : core->GetPlayers()) {
        // Players without a controlled object are skipped and do not use up a place. With 300
        // eligible players the first 255 are listed and the count byte still fits.
        if (player->GetControlledObject() != kInvalidObjectId && listed.size() < kMaxListedPlayers) {
            listed.push_back(player.get());
        }
    }
    if (listed.empty()) {
        return false;
    }
    BeginWrite(64, static_cast<std::int32_t>(playerId), 0);
    WriteUInt8(static_cast<std::uint8_t>(listed.size()), 8);
    for (const CQVSPlayer* const player : listed) {
        WritePlayerRecord(*player);
    }
    return Send(playerId, MessageMajor::PlayerList, kPlayerListWhole);
}

// A single record without a count in front, told apart from the whole list by its minor.
bool CQVSMessage::SendPlayerListAdd(std::uint32_t playerId, const CQVSPlayer& player)
{
    BeginWrite(64, static_cast<std::int32_t>(playerId), 0);
    WritePlayerRecord(player);
    return Send(playerId, MessageMajor::PlayerList, kPlayerListAdd);
}

// Sends just the three header bytes, going straight to the net layer without BeginWrite or Send.
// Only a result of 1 counts as sent, and a missing net layer gives false.
bool CQVSMessage::SendEmpty(std::uint32_t playerId, std::uint8_t major, std::uint8_t minor)
{
    const std::uint8_t header[kHeaderSize] = {kServerToClient, major, minor};
    return m_netLayer != nullptr && m_netLayer->SendMessageToPlayer(playerId, header, kHeaderSize) == 1;
}


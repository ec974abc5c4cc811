/*
 * Builds the server's long-lived objects, wires them to each other and to the program's global
 * pointers, and takes them down again, while keeping the records of connected players and
 * administrators. The constructor makes what must exist before start-up; StartUp adds the rest and
 * opens the session, and TearDown releases both groups. Transport events enter through
 * HandlePlayerConnection, which adds and removes records in two lists, and the look-ups and the
 * player walk read those lists. The walk's cursor and the kept area are shared state, so removing
 * a player or an area has to bring them up to date.
 */
#include "server/app/CServerAppCore.h"

#include <algorithm>
#include <string>

#include "exobase/CExoLog.h"
#include "exobase/CExoPathAliases.h"
#include "exobase/CExoSystem.h"
#include "game/CGameObjectTable.h"
#include "net/CBaseExoApp.h"
#include "net/CNetLayer.h"
#include "platform/WinRuntime.h"
#include "resources/CExoResourceManager.h"
#include "resources/CQVTlkTable.h"
#include "script/CScriptVirtualMachine.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CQVSModule.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CQVSSysAdmin.h"
#include "server/app/CQVServerInfo.h"
#include "server/app/CQVWorldClock.h"
#include "server/app/ServerLog.h"
#include "server/app/ServerTime.h"
#include "server/commands/CQVVirtualMachineCommands.h"
#include "server/world/CQVSFactionRegistry.h"

#include <filesystem>

namespace {

// Does not own the core. The constructor sets it and the destructor clears it, so between two
// games it is null and callers have to test for that.
CServerAppCore* g_core = nullptr;

// The folders a game keeps its working files in; tear-down removes them.
constexpr const char* kTempFolder = "TEMP:";
constexpr const char* kGameInProgressFolder = "GAMEINPROGRESS:";
constexpr const char* kCurrentGameFolder = "CURRENTGAME:";
// A plain file of this name would stand where the temporary folder goes.
constexpr const char* kStrayTempFile = "HD0:TEMP";
constexpr const char* kTalkTableFile = "HD0:dialog";
constexpr const char* kSessionName = "Server";
constexpr std::int32_t kMaxPlayers = 16;
constexpr std::int32_t kDefaultDifficulty = 2;

// The folder an alias names, or the empty text (with a warning) when the
// alias resolves to nothing: such a name is never made or deleted.
CExoText ResolveFolder(const char* aliased)
{
    const CExoSystem* system = GetExoSystem();
    CExoText path = system ? system->GetPathAliases().ResolveFileName(CExoText(aliased), kResourceTypeNone)
                           : CExoText();
    if (path.IsEmpty()) {
        CExoText warning;
        warning.Format("CServerAppCore: the folder %s resolves to nothing; left alone", aliased);
        ReportServerWarning(__LINE__, __FILE__, warning);
    }
    return path;
}

// Deletes the file at the aliased name when it is a plain file; a folder or
// a link is left alone.
void DeleteStrayFile(const char* aliased)
{
    const CExoText path = ResolveFolder(aliased);
    char device[Zel::kMaxPathBuffer];
    if (path.IsEmpty() || !Zel::TranslateWindowsPathChecked(path.GetChars(), device, sizeof(device))) {
        return;
    }
    std::error_code error;
    // The status is that of the name itself, not of what a link points to, so a link never counts
    // as a regular file. A missing file has another type as well and falls through. Both calls
    // take the error code, so a failure here throws nothing.
    if (std::filesystem::symlink_status(device, error).type() == std::filesystem::file_type::regular) {
        std::filesystem::remove(device, error);
    }
}

} // namespace

CServerAppCore* GetServerAppCore()
{
    return g_core;
}

CQVSPlayer* FindPlayerControlling(ObjectId object)
{
    return g_core != nullptr ? g_core->FindPlayerByObjectId(object) : nullptr;
}

CServerAppCore::CServerAppCore()
    : aiMaster(std::make_unique<CQVSAIMaster>()),
      mainClock(std::make_unique<CQVWorldClock>()),
      objectTable(std::make_unique<CGameObjectTable>(1))
{
    aiMaster->SetServerCore(this);
    // The core made last becomes the registered one, replacing an earlier pointer without deleting
    // that core.
    g_core = this;
}

CServerAppCore::~CServerAppCore()
{
    // The module files itself in the table, so it goes first; then the
    // objects still in the table, while the master and the clock they reach
    // exist.
    module.reset();
    objectTable.reset();
    DeleteUnfiledObjects();
    m_players.clear();
    m_admins.clear();
    // A core deleted without its tear-down leaves no process-wide pointer
    // to the talk table or machine it made.
    if (m_talkTable && GetTlkTable() == m_talkTable.get()) {
        SetTlkTable(nullptr);
    }
    if (m_machine && GetScriptVirtualMachine() == m_machine.get()) {
        SetScriptVirtualMachine(nullptr);
    }
    // A core that another has replaced in the meantime must not clear the newer one's
    // registration.
    if (g_core == this) {
        g_core = nullptr;
    }
}

void CServerAppCore::MakeGameFolders()
{
    // Has to come before the folders are made, since a directory cannot be created where a file of
    // the same name stands.
    DeleteStrayFile(kStrayTempFile);
    CExoResourceManager* manager = GetExoResourceManager();
    for (const char* folder : {kTempFolder, kGameInProgressFolder}) {
        if (manager && !ResolveFolder(folder).IsEmpty()) {
            manager->MakeDirectory(CExoText(folder));
        }
    }
}

void CServerAppCore::DeleteGameFolders()
{
    CExoResourceManager* manager = GetExoResourceManager();
    // The list is longer than the one in MakeGameFolders: the current-game folder is not made
    // there but is still removed here.
    for (const char* folder : {kTempFolder, kCurrentGameFolder, kGameInProgressFolder}) {
        if (manager && !ResolveFolder(folder).IsEmpty()) {
            manager->DeleteDirectory(CExoText(folder), true, true);
        }
    }
}

// Relies on the AI master the constructor made, and makes the transport before the message object,
// which is given its raw pointer. The session is started only after the receiver is attached, and
// StartServerSession uses the transport and the server information without testing them.
void CServerAppCore::StartUp(CBaseExoApp* receiver)
{
    m_factions = std::make_unique<CQVSFactionRegistry>();
    m_clock2 = std::make_unique<CQVWorldClock>();
    m_clock3 = std::make_unique<CQVWorldClock>();
    m_netLayer = std::make_unique<CNetLayer>();
    // Server information that already exists is kept, though StartServerSession below still
    // overwrites its session options.
    if (!m_serverInfo) {
        m_serverInfo = std::make_unique<CQVServerInfo>();
    }
    m_messageObject = std::make_unique<CQVSMessage>(m_netLayer.get());
    MakeGameFolders();

    // A table that is already registered stays in use and m_talkTable stays empty; tear-down reads
    // that as a table it does not own.
    if (GetTlkTable() == nullptr) {
        m_talkTable = std::make_unique<CQVTlkTable>();
        m_talkTable->Open(CExoText(kTalkTableFile));
        SetTlkTable(m_talkTable.get());
    }

    // The command implementer fills the machine's command table when the
    // machine takes it; the machine is the program's one from here on.
    m_machine = std::make_unique<CScriptVirtualMachine>();
    m_commandSet = std::make_unique<CQVVirtualMachineCommands>(aiMaster.get());
    m_machine->SetCommandImplementer(m_commandSet.get());
    SetScriptVirtualMachine(m_machine.get());
    if (CExoSystem* const system = GetExoSystem()) {
        system->GetLog().OpenLog(CExoText("qvserver"));
    }

    shutdownDelay = kShutdownDelay;
    m_netLayer->Attach(receiver);
    StartServerSession();
    // Microseconds become milliseconds, so 5,000,000 is stored as 5,000. Only the low 32 bits are
    // kept, and the value wraps to 0 after about 49.7 days.
    recoveryLastMs = static_cast<std::uint32_t>(ServerMicroseconds() / 1000);
    hostileScanMs = 0;
    reviveMs = 0;
    autoSaveElapsedMs = 0;
    autoSaveDue = 0;
}

void CServerAppCore::StartServerSession()
{
    m_netLayer->StartServerSession(CExoText(kSessionName));
    m_serverInfo->maxPlayers = kMaxPlayers;
    m_serverInfo->SetDifficultyLevel(kDefaultDifficulty);
    m_serverInfo->pauseAndPlay = 1;
    m_serverInfo->autoSaveAtIntervals = 0;
    m_serverInfo->autoSaveInterval = 0;
    m_serverInfo->shutdownNotice = 1;
    m_serverInfo->sessionFlag = 1;
    autoSaveElapsedMs = 0;
}

std::int32_t CServerAppCore::LoadGlobalsCatalogue()
{
    globals.LoadCatalogue(CResName(CQVScriptGlobals::kCatalogueName));
    return 1;
}

// Users go before what they use: the module before the object table, the message object before the
// transport, the machine before its command set. The constructor's objects are released too and
// StartUp does not make them again, so a new game needs a new core.
void CServerAppCore::TearDown()
{
    StartShutdown(false, false);
    module.reset();
    objectTable.reset();
    aiMaster.reset();
    m_messageObject.reset();
    m_serverInfo.reset();
    if (m_netLayer) {
        m_netLayer->StopServerSession();
        m_netLayer.reset();
    }
    // The global pointer is cleared while the machine still exists, so it never points at a
    // deleted one.
    if (GetScriptVirtualMachine() == m_machine.get()) {
        SetScriptVirtualMachine(nullptr);
    }
    m_machine.reset();
    m_commandSet.reset();
    if (m_talkTable && GetTlkTable() == m_talkTable.get()) {
        SetTlkTable(nullptr);
    }
    m_talkTable.reset();
    DeleteGameFolders();
    mainClock.reset();
    m_clock2.reset();
    m_clock3.reset();
    m_factions.reset();
}

// Whether a record is added or removed depends on the privilege flags of the transport's current
// status, not on the id alone. Without a status both flags are false and neither list changes.
// Event 0 is a connection leaving; events other than that and the join are ignored.
void CServerAppCore::HandlePlayerConnection(std::uint32_t playerId, std::int32_t event)
{
    const CNetLayer::PlayerStatus* const status = m_netLayer ? m_netLayer->GetPlayerStatus() : nullptr;
    const bool admin = status != nullptr && status->serverAdminFlag != 0;
    const bool player = status != nullptr && status->playerFlag != 0;
    if (event == CBaseExoApp::kPlayerJoined) {
        // One record per privilege; a connection with both has two.
        if (admin && FindClientByPlayerId(playerId, kSysAdminsOnlySelector) == nullptr) {
            m_admins.push_back(std::make_unique<CQVSSysAdmin>(playerId));
        }
        if (player && FindPlayer(playerId) == nullptr) {
            // The game's first player is its primary one: the game ends
            // when it leaves.
            const bool first = m_players.empty();
            m_players.push_back(std::make_unique<CQVSPlayer>(playerId));
            m_players.back()->primaryPlayer = first ? 1 : 0;
            // Joining while a resumed save's module loads: the player comes
            // back as the save's next player.
            if (transitionNoticePending == 1) {
                GiveCarriedEntry(*m_players.back());
            }
        }
        if (m_messageObject) {
            const CExoText text = GetStatusText();
            for (const auto& record : m_admins) {
                m_messageObject->SendPlayerList(record->GetPlayerId(), text);
            }
        }
        return;
    }
    if (event != 0) {
        return;
    }
    if (admin) {
        m_admins.remove_if([playerId](const auto& record) { return record->GetPlayerId() == playerId; });
    }
    if (player) {
        for (auto found = m_players.begin(); found != m_players.end(); ++found) {
            if ((*found)->GetPlayerId() != playerId) {
                continue;
            }
            // Erasing makes iterators to that record invalid, so a cursor standing on it moves on
            // first. With players A, B and C and the cursor on B, B's leaving makes the walk
            // continue with C.
            if (m_playerCursor == found) {
                ++m_playerCursor;
            }
            // Copied out because the erase below destroys the record.
            const bool primary = (*found)->primaryPlayer != 0;
            m_players.erase(found);
            // Sent after the erase, so the message goes to the remaining players and not to the
            // one who left.
            SendToPlayers(
                [playerId](CQVSMessage& message, std::uint32_t id) { message.SendPlayerListRemove(id, playerId); });
            // The primary player's leaving ends the game, unless a shutdown
            // already counts down.
            if (primary && shutdownRemaining == 0) {
                StartShutdown(true, false);
            }
            break;
        }
    }
    const auto notified = std::find(m_shutdownNotified.begin(), m_shutdownNotified.end(), playerId);
    if (notified != m_shutdownNotified.end()) {
        m_shutdownNotified.erase(notified);
        // The last player told of the shutdown is gone: stop at the next
        // tick.
        if (m_shutdownNotified.empty()) {
            // One and not zero, because zero means that no countdown is running.
            shutdownRemaining = 1;
        }
    }
}

// A connection with both privileges is found as a player first, unless the selector asks for
// administrators only. The join code uses that selector, since otherwise the player record would
// hide that the administrator record is still to be made.
CQVSClient* CServerAppCore::FindClientByPlayerId(std::uint32_t playerId, std::int32_t selector) const
{
    if (selector != kSysAdminsOnlySelector) {
        if (CQVSPlayer* const player = FindPlayer(playerId)) {
            return player;
        }
    }
    if (selector != kPlayersOnlySelector) {
        for (const auto& record : m_admins) {
            if (record->GetPlayerId() == playerId) {
                return record.get();
            }
        }
    }
    return nullptr;
}

CQVSPlayer* CServerAppCore::FindPlayerByObjectId(ObjectId id) const
{
    // Without this test the invalid id would match a player whose controlled object is itself the
    // invalid id.
    if (id == kInvalidObjectId) {
        return nullptr;
    }
    for (const auto& player : m_players) {
        if (player->GetControlledObject() == id) {
            return player.get();
        }
    }
    return nullptr;
}

std::int32_t CServerAppCore::GetPlayerLanguage(std::uint32_t playerId) const
{
    const CQVSPlayer* const player = FindPlayer(playerId);
    return player != nullptr ? player->GetLanguage() : 0;
}

// This walk and the character walk share one cursor, so starting either inside the other, or
// inside itself, moves the outer loop's place.
ObjectId CServerAppCore::GetFirstPlayerObjectId()
{
    m_playerCursor = m_players.begin();
    return GetNextPlayerObjectId();
}

ObjectId CServerAppCore::GetNextPlayerObjectId()
{
    const CQVSPlayer* const player = StepPlayerCursor();
    return player != nullptr ? player->GetControlledObject() : kInvalidObjectId;
}

ObjectId CServerAppCore::GetFirstPlayerCharacter()
{
    m_playerCursor = m_players.begin();
    return GetNextPlayerCharacter();
}

ObjectId CServerAppCore::GetNextPlayerCharacter()
{
    const CQVSPlayer* const player = StepPlayerCursor();
    return player != nullptr ? player->playerCreature : kInvalidObjectId;
}

const CQVSPlayer* CServerAppCore::StepPlayerCursor()
{
    // A player who joins is added at the back of the list. A walk that has already reached the end
    // stays there, while one still standing on a record will reach the newcomer.
    if (m_playerCursor == m_players.end()) {
        return nullptr;
    }
    const CQVSPlayer* const player = m_playerCursor->get();
    ++m_playerCursor;
    return player;
}

bool CServerAppCore::AddWaitingPlayer(std::uint32_t playerId)
{
    // Here false covers three cases: no player record for the id, no message object, or a list
    // that could not be sent. The waiting branch below does not check that the id belongs to a
    // player and returns true even for an id already kept.
    if (gameState == kModuleLoaded || gameState == kModuleRunning) {
        const CQVSPlayer* const player = FindPlayer(playerId);
        return player != nullptr && m_messageObject && m_messageObject->SendCharacterList(*player);
    }
    if (std::find(m_waitingPlayers.begin(), m_waitingPlayers.end(), playerId) == m_waitingPlayers.end()) {
        m_waitingPlayers.push_back(playerId);
    }
    return true;
}

CExoText CServerAppCore::GetStatusText() const
{
    // The transport knows one connection; its name stands for each record.
    const CExoText name =
        m_netLayer ? m_netLayer->GetPlayerStatus()->playerName : CExoText();
    std::string text = "ServerAdmins: " + std::to_string(m_admins.size());
    for (std::size_t index = 0; index < m_admins.size(); ++index) {
        text += "\n";
        text += name.GetChars();
        text += " [ServerAdmin]";
    }
    text += "\nPlayers: " + std::to_string(m_players.size());
    for (std::size_t index = 0; index < m_players.size(); ++index) {
        text += "\n";
        text += name.GetChars();
        text += " [Player]";
    }
    // Counts records, not connections: one connection that is both administrator and player
    // appears once in each section and gives a total of 2.
    text += "\nTotal: " + std::to_string(m_admins.size() + m_players.size());
    return CExoText(text.c_str());
}

CQVSArea* CServerAppCore::FindArea(ObjectId id)
{
    // The kept id and pointer change together: the id is invalid exactly when the pointer is null.
    // Asking for the invalid id with nothing kept therefore returns null here without a table
    // look-up.
    if (id == m_cachedAreaId) {
        return m_cachedArea;
    }
    // Emptied before the look-up so that an id naming no area returns null and not the area found
    // last. A miss is not remembered, and the same id is looked up again next time.
    ResetAreaCache();
    CGameObject* object = nullptr;
    if (objectTable) {
        objectTable->GetObject(id, object);
    }
    if (object != nullptr && object->GetObjectType() == kObjectTypeArea) {
        m_cachedArea = object->AsServerArea();
        m_cachedAreaId = m_cachedArea != nullptr ? id : kInvalidObjectId;
    }
    return m_cachedArea;
}

// The kept pointer does not own the area, so it would dangle if an area were deleted while kept
// and this were not called.
void CServerAppCore::ResetAreaCache()
{
    m_cachedAreaId = kInvalidObjectId;
    m_cachedArea = nullptr;
}

CQVSPlayer* CServerAppCore::FindPlayer(std::uint32_t playerId) const
{
    for (const auto& player : m_players) {
        if (player->GetPlayerId() == playerId) {
            return player.get();
        }
    }
    return nullptr;
}

ObjectId CServerAppCore::GetPlayerCreatureId() const
{
    // The local player is player 0, wherever its record stands.
    const CQVSPlayer* const local = FindPlayer(0);
    return local != nullptr ? local->GetControlledObject() : kInvalidObjectId;
}

CQVSPlayer* CServerAppCore::FindLocalPlayer() const
{
    // Goes from player 0 to its controlled object and back to the first player controlling that
    // object. The answer is therefore null when player 0 has a record but controls nothing.
    return FindPlayerByObjectId(GetPlayerCreatureId());
}

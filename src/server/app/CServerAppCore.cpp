#include "server/app/CServerAppCore.h"

#include <algorithm>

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
#include "server/app/CQVServerInfo.h"
#include "server/app/CQVWorldClock.h"
#include "server/app/ServerLog.h"
#include "server/app/ServerTime.h"
#include "server/commands/CQVVirtualMachineCommands.h"
#include "server/world/CQVSFactionTable.h"

#include <filesystem>

namespace {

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
    if (std::filesystem::symlink_status(device, error).type() == std::filesystem::file_type::regular) {
        std::filesystem::remove(device, error);
    }
}

} // namespace

CServerAppCore* GetServerAppCore()
{
    return g_core;
}

CServerAppCore::CServerAppCore()
    : aiMaster(std::make_unique<CQVSAIMaster>()),
      mainClock(std::make_unique<CQVWorldClock>()),
      objectTable(std::make_unique<CGameObjectTable>(1))
{
    aiMaster->SetServerCore(this);
    g_core = this;
}

CServerAppCore::~CServerAppCore()
{
    // Objects still in the table are deleted first, while the master and the
    // clock they reach exist.
    objectTable.reset();
    m_players.clear();
    if (g_core == this) {
        g_core = nullptr;
    }
}

void CServerAppCore::MakeGameFolders()
{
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
    for (const char* folder : {kTempFolder, kCurrentGameFolder, kGameInProgressFolder}) {
        if (manager && !ResolveFolder(folder).IsEmpty()) {
            manager->DeleteDirectory(CExoText(folder), true, true);
        }
    }
}

void CServerAppCore::StartUp(CBaseExoApp* receiver)
{
    m_factions = std::make_unique<CQVSFactionTable>();
    m_clock2 = std::make_unique<CQVWorldClock>();
    m_clock3 = std::make_unique<CQVWorldClock>();
    m_netLayer = std::make_unique<CNetLayer>();
    if (!m_serverInfo) {
        m_serverInfo = std::make_unique<CQVServerInfo>();
    }
    m_messageObject = std::make_unique<CQVSMessage>(m_netLayer.get());
    MakeGameFolders();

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

    shutdownDelay = kShutdownDelay;
    m_netLayer->Attach(receiver);
    StartServerSession();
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

void CServerAppCore::TearDown()
{
    StartShutdown(false, false);
    objectTable.reset();
    aiMaster.reset();
    m_messageObject.reset();
    m_serverInfo.reset();
    if (m_netLayer) {
        m_netLayer->StopServerSession();
        m_netLayer.reset();
    }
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

void CServerAppCore::HandlePlayerConnection(std::uint32_t playerId, std::int32_t event)
{
    if (event == CBaseExoApp::kPlayerJoined) {
        if (FindPlayer(playerId) == nullptr) {
            m_players.push_back(std::make_unique<CQVSPlayer>(playerId));
        }
        return;
    }
    m_players.remove_if([playerId](const auto& player) { return player->GetPlayerId() == playerId; });
    const auto notified = std::find(m_shutdownNotified.begin(), m_shutdownNotified.end(), playerId);
    if (notified != m_shutdownNotified.end()) {
        m_shutdownNotified.erase(notified);
        // The last player told of the shutdown is gone: stop at the next
        // tick.
        if (m_shutdownNotified.empty()) {
            shutdownRemaining = 1;
        }
    }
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
    return m_players.empty() ? kInvalidObjectId : m_players.front()->GetControlledObject();
}

CQVSPlayer* CServerAppCore::FindLocalPlayer() const
{
    const ObjectId creature = GetPlayerCreatureId();
    if (creature == kInvalidObjectId) {
        return nullptr;
    }
    for (const auto& player : m_players) {
        if (player->GetControlledObject() == creature) {
            return player.get();
        }
    }
    return nullptr;
}

// The module's life on the server: finding a module and raising the load
// request, the load's stages over the following ticks, running the loaded
// module and unloading it; and the records of the transport, whose
// administration text goes to the parser of CServerAppCore_Admin.cpp.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "exobase/CExoPathAliases.h"
#include "exobase/CExoSystem.h"
#include "game/CGameObjectTable.h"
#include "net/CNetLayer.h"
#include "platform/WinRuntime.h"
#include "resources/C2DA.h"
#include "resources/CExoResourceManager.h"
#include "resources/CTlkTable.h"
#include "server/app/CAppLoadRequest.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CQVSModule.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CQVSSysAdmin.h"
#include "server/app/CQVServerInfo.h"
#include "server/app/CQVWorldClock.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerClientLink.h"
#include "server/app/ServerLog.h"
#include "server/rules/CQVRulesTableSet.h"
#include "server/world/CQVSFactionRegistry.h"

namespace {

constexpr const char* kCurrentGameFolder = "CURRENTGAME:";
constexpr const char* kGameInProgressFolder = "GAMEINPROGRESS:";
constexpr const char* kZbmFolder = "ZBMFILES:";
constexpr const char* kModulesFolder = "MODULES:";
constexpr const char* kModuleSaveTable = "modulesave";
constexpr std::uint16_t kTypeMod = 2011;
constexpr std::uint16_t kTypeSav = 2057;
constexpr std::uint16_t kTypeZbm = 2062;
constexpr std::uint16_t kTypeRim = 3002;
constexpr std::uint16_t kTypeRsv = 3009;
constexpr std::int32_t kContentSlots = 6;
constexpr std::size_t kCopyChunk = 1024;
constexpr std::size_t kMaxModuleName = 16;
// Refusals the "SaveLoad" message tells: the load, and its reasons.
constexpr std::uint8_t kOperationLoad = 1;
constexpr std::uint32_t kReasonNoDiskSpace = 1;
constexpr std::uint32_t kReasonNotFound = 3;
// Load failure: the module archive could not be copied.
constexpr std::int32_t kLoadCopyFailed = 5;

void Warn(int line, const char* format, const char* argument)
{
    CExoText warning;
    warning.Format(format, argument);
    ReportServerWarning(line, __FILE__, warning);
}

// Whether the directory source holds the resource; the source is added for
// the look-up and removed again.
bool FolderHolds(CExoResourceManager& manager, const CExoText& folder, const CExoText& name, std::uint16_t type)
{
    if (!manager.AddDirectorySource(folder)) {
        return false;
    }
    const bool found = manager.HasResource(CResName(name), type);
    manager.DeleteDirectorySource(folder);
    return found;
}

// The platform path of an aliased file name; empty when it has none.
std::string DevicePath(const CExoText& windowsPath)
{
    char device[Zel::kMaxPathBuffer];
    if (windowsPath.IsEmpty() || !Zel::TranslateWindowsPathChecked(windowsPath.GetChars(), device, sizeof(device))) {
        return std::string();
    }
    return device;
}

} // namespace

bool CServerAppCore::CopyFile(const CExoText& from, const CExoText& to)
{
    const std::string source = DevicePath(from);
    const std::string target = DevicePath(to);
    if (source.empty() || target.empty()) {
        return false;
    }
    std::unique_ptr<FILE, int (*)(FILE*)> input(std::fopen(source.c_str(), "rb"), &std::fclose);
    if (!input) {
        return false;
    }
    std::unique_ptr<FILE, int (*)(FILE*)> output(std::fopen(target.c_str(), "wb"), &std::fclose);
    if (!output) {
        return false;
    }
    std::error_code error;
    const std::uintmax_t expected = std::filesystem::file_size(source, error);
    if (error) {
        return false;
    }
    char chunk[kCopyChunk];
    std::size_t read = 0;
    std::uintmax_t copied = 0;
    while ((read = std::fread(chunk, 1, sizeof(chunk), input.get())) != 0) {
        if (std::fwrite(chunk, 1, read, output.get()) != read) {
            return false;
        }
        copied += read;
    }
    // A short read that is not the end, a copy of other than the file's
    // size, or a write the close loses, is a failed copy rather than a
    // module cut short.
    return std::ferror(input.get()) == 0 && copied == expected && std::fclose(output.release()) == 0;
}

bool CServerAppCore::IsPlainModuleName(const CExoText& name)
{
    const std::string text = name.GetChars();
    if (text.empty() || text.size() > kMaxModuleName) {
        return false;
    }
    for (const unsigned char c : text) {
        if (std::isalnum(c) == 0 && c != '_' && c != '-') {
            return false;
        }
    }
    return true;
}

bool CServerAppCore::IsModuleIncludedInSave(const CExoText& name) const
{
    C2DA table(CResName(kModuleSaveTable), false);
    if (!table.LoadTable()) {
        return true;
    }
    std::int32_t value = 0;
    if (!table.GetIntByLabels(name, CExoText("IncludeInSave"), value)) {
        return true;
    }
    return value != 0;
}

CExoText CServerAppCore::GetModuleName() const
{
    return module && m_serverInfo ? m_serverInfo->moduleName : CExoText();
}

std::uint16_t CServerAppCore::FindModuleArchive(const CExoText& name, CExoText& archive) const
{
    CExoResourceManager* const manager = GetExoResourceManager();
    const CExoSystem* const system = GetExoSystem();
    archive = CExoText();
    if (manager == nullptr || system == nullptr || !IsPlainModuleName(name)) {
        return 0;
    }
    // The module's own saved state first, then a single-file module, then
    // the modules folder, then the content slots' modules folders.
    std::uint16_t type = 0;
    const auto look = [&](const CExoText& folder, std::uint16_t candidate, const CExoText& prefix) {
        if (type == 0 && FolderHolds(*manager, folder, name, candidate)) {
            archive = prefix + name;
            type = candidate;
        }
    };
    if (IsModuleIncludedInSave(name)) {
        for (const std::uint16_t candidate : {kTypeRsv, kTypeSav}) {
            look(CExoText(kGameInProgressFolder), candidate, CExoText(kGameInProgressFolder));
        }
    }
    look(CExoText(kZbmFolder), kTypeZbm, CExoText(kZbmFolder));
    for (const std::uint16_t candidate : {kTypeMod, kTypeRim}) {
        look(CExoText(kModulesFolder), candidate, CExoText(kModulesFolder));
    }
    for (std::int32_t slot = 1; slot <= kContentSlots && type == 0; ++slot) {
        CExoText alias;
        alias.Format("LIVE%d:", slot);
        if (system->GetPathAliases().ResolveFileName(alias + "x", kResourceTypeNone).IsEmpty()) {
            continue;
        }
        CExoText folder;
        folder.Format("LIVE%d:MODULES", slot);
        for (const std::uint16_t candidate : {kTypeMod, kTypeRim}) {
            look(folder, candidate, folder + "\\");
        }
    }
    return type;
}

std::int32_t CServerAppCore::LookUpModuleFile(const CExoText& name) const
{
    CExoText archive;
    return name.IsEmpty() || FindModuleArchive(name, archive) != 0 ? 1 : 0;
}

bool CServerAppCore::LoadModule(const CExoText& name, CQVSPlayer* player)
{
    loadingFlag = 1;
    if (module) {
        UnloadModule();
    }
    // A load refused here leaves no load running, so later saves and module
    // changes are taken again.
    const auto refuse = [this, player](std::uint32_t reason) {
        if (player != nullptr && m_messageObject && reason != 0) {
            m_messageObject->SendSaveLoadError(player->GetPlayerId(), kOperationLoad, reason);
        }
        loadingFlag = 0;
        return false;
    };
    CExoResourceManager* const manager = GetExoResourceManager();
    const CExoSystem* const system = GetExoSystem();
    if (manager == nullptr || system == nullptr || !IsPlainModuleName(name)) {
        Warn(__LINE__, "CServerAppCore: no module \"%s\" can be loaded", name.GetChars());
        return refuse(kReasonNotFound);
    }
    if (!manager->MakeDirectory(CExoText(kCurrentGameFolder))) {
        manager->EmptyDirectory(CExoText(kCurrentGameFolder), true, true);
    }
    manager->EmptyDirectory(CExoText(kCurrentGameFolder), true, true);

    CExoText archive;
    const std::uint16_t type = FindModuleArchive(name, archive);
    if (type == 0) {
        Warn(__LINE__, "CServerAppCore: the module \"%s\" was not found", name.GetChars());
        return refuse(kReasonNotFound);
    }
    EstimateSaveSize(type);

    const CExoPathAliases& aliases = system->GetPathAliases();
    const CExoText archivePath = aliases.ResolveFileName(archive, type);
    const CExoText targetPath = aliases.ResolveFileName(CExoText(kCurrentGameFolder) + name, type);
    std::uint64_t freeSpace = 0;
    std::error_code error;
    const std::string device = DevicePath(archivePath);
    const std::uintmax_t size = device.empty() ? 0 : std::filesystem::file_size(device, error);
    if (!error && manager->QueryFreeDiskSpace(CExoText(kCurrentGameFolder), freeSpace) && freeSpace < size) {
        Warn(__LINE__, "CServerAppCore: no room to copy the module \"%s\"", name.GetChars());
        return refuse(kReasonNoDiskSpace);
    }

    CAppLoadRequest* const request = GetAppLoadRequest();
    if (request == nullptr) {
        return refuse(0);
    }
    request->name = name;
    request->archivePath = archivePath;
    request->currentGamePath = targetPath;
    request->resourceType = type;
    request->active = 1;
    request->started = 1;
    request->finished = 0;
    request->result = 0;
    request->kind = type == kTypeRsv || type == kTypeSav ? CAppLoadRequest::kLoadSavedModule : CAppLoadRequest::kLoadModule;
    request->stepsDone = 0;
    request->stepsTotal = 0;
    const std::uint32_t kind = static_cast<std::uint32_t>(request->kind);
    SendToPlayers([kind](CQVSMessage& message, std::uint32_t id) { message.SendLoadBarStart(id, kind); });
    return true;
}

void CServerAppCore::RunLoadStage(CAppLoadRequest& request)
{
    if (request.result != 0 || request.finished == 1) {
        return;
    }
    if (request.kind != CAppLoadRequest::kLoadModule && request.kind != CAppLoadRequest::kLoadSavedModule) {
        return;
    }
    if (request.stepsTotal == 0) {
        if (!CopyFile(request.archivePath, request.currentGamePath)) {
            FailLoad(request, kLoadCopyFailed);
            return;
        }
        module = std::make_unique<CQVSModule>(request.name, 0);
        // The module's factions come from the game in progress's faction
        // file, else from the rules' default reputations.
        if (m_factions) {
            m_factions->LoadForModule();
        }
        if (request.resourceType == kTypeRsv) {
            module->SetZBMFile(request.name);
        }
        const std::int32_t result = module->LoadModuleInfo(request.name, newGameLoad == 1 ? 1 : 0);
        if (result != CQVSModule::kLoadOk) {
            FailLoad(request, result);
            return;
        }
        SendLoadProgress(request);
        return;
    }
    if (request.stepsDone != request.stepsTotal) {
        const std::int32_t result = module ? module->LoadArea(request.stepsDone) : CQVSModule::kLoadNoArea;
        if (result != CQVSModule::kLoadOk) {
            FailLoad(request, result);
            return;
        }
        SendLoadProgress(request);
        return;
    }
    if (module) {
        module->FinishLoad();
    }
    request.finished = 1;
    // Until the client's load screen ends the request, the server does.
    request.active = 0;
    // So too with the clocks a module change froze: they run on from the
    // moment of the change, which the module has taken as its own.
    if (mainClock) {
        mainClock->Advance();
        mainClock->Thaw();
    }
    if (CServerClientLink* const link = GetServerClientLink()) {
        link->ResumeAfterModuleLoad();
    }
    gameState = kModuleLoaded;
    loadingFlag = 0;
    SendToPlayers([](CQVSMessage& message, std::uint32_t id) {
        message.SendLoadBarEnd(id, CAppLoadRequest::kLoadModule, 0);
    });
    // Each client learns the module is loaded and asks to run it.
    SendToPlayers([this](CQVSMessage& message, std::uint32_t id) { message.SendServerStatus(id, gameState); });
    SendStatusToAdmins();
    // The players who asked for their characters while no module was there
    // hear them now.
    for (const std::uint32_t id : m_waitingPlayers) {
        AddWaitingPlayer(id);
    }
    m_waitingPlayers.clear();
}

void CServerAppCore::SendLoadProgress(const CAppLoadRequest& request)
{
    const auto step = static_cast<std::uint32_t>(request.stepsDone);
    const auto total = static_cast<std::uint32_t>(request.stepsTotal);
    SendToPlayers([step, total](CQVSMessage& message, std::uint32_t id) {
        message.SendLoadBarProgress(id, step, total);
    });
}

void CServerAppCore::FailLoad(CAppLoadRequest& request, std::int32_t code)
{
    CExoText warning;
    warning.Format("CServerAppCore: loading the module \"%s\" failed with code %d", request.name.GetChars(), code);
    ReportServerWarning(__LINE__, __FILE__, warning);
    UnloadModule();
    carriedEntries = 0;
    nextCarriedEntry = 0;
    request.result = code;
    request.finished = 1;
    request.active = 0;
    gameState = kNoModule;
    loadingFlag = 0;
    const std::uint32_t result = static_cast<std::uint32_t>(code);
    SendToPlayers([result](CQVSMessage& message, std::uint32_t id) {
        message.SendLoadBarEnd(id, CAppLoadRequest::kLoadModule, result);
    });
}

void CServerAppCore::SendStatusToAdmins()
{
    if (!m_messageObject) {
        return;
    }
    const CExoText name = GetModuleName();
    for (const auto& record : m_admins) {
        m_messageObject->SendServerStatus(record->GetPlayerId(), gameState, name);
    }
}

bool CServerAppCore::ResumeModuleChange(const CExoText& name)
{
    SendToPlayers([](CQVSMessage& message, std::uint32_t id) { message.SendModuleChangeStarted(id); });
    CServerClientLink* const link = GetServerClientLink();
    if (link != nullptr) {
        link->ResetForModuleChange();
    }
    // The world's clock stands still while the next module loads, which
    // goes on at the moment of the change rather than at its own start date.
    if (mainClock) {
        mainClock->Freeze();
        mainClock->Advance();
    }
    newGameLoad = 0;
    return LoadModule(name, nullptr);
}

std::int32_t CServerAppCore::UnloadModule()
{
    ChangePauseBit(kPlayerPause, false);
    ChangePauseBit(kEffectPause, false);
    m_pause2Exempt.clear();
    m_pause1Exempt.clear();
    for (const auto& player : m_players) {
        if (m_messageObject) {
            m_messageObject->SendModuleUnloaded(player->GetPlayerId());
        }
        player->SetControlledCreature(kInvalidObjectId);
        // The next module's objects may take the ids of this one's: nothing
        // the client was sent of them stands.
        player->ResetLastUpdateRecords();
        // Out of the game until the player enters the next module.
        player->playerState = 0;
        player->enteredArea = 0;
        // The client lets go of the creature it steered: the next module
        // announces its own.
        player->announcedObject = kInvalidObjectId;
        if (m_messageObject) {
            m_messageObject->SendControlledObject(player->GetPlayerId(), kInvalidObjectId);
        }
    }
    if (CServerClientLink* const link = GetServerClientLink()) {
        link->ClearParty();
    }
    // The party's items and companions go with the module's objects; the
    // game in progress keeps them for the next one.
    m_party.ClearPartyInventory();
    m_party.ClearNPCCreatureIds();
    if (CTlkTable* const talkTable = GetTlkTable()) {
        talkTable->ClearCustomTokens();
    }
    module.reset();
    ResetAreaCache();
    m_factions = std::make_unique<CQVSFactionRegistry>();
    // The old table deletes every object still in it; the objects find the
    // new, empty table as they go.
    objectTable = std::make_unique<CGameObjectTable>(1);
    DeleteUnfiledObjects();
    if (aiMaster) {
        aiMaster->ClearEventQueue();
    }
    if (CExoResourceManager* const manager = GetExoResourceManager()) {
        manager->DeleteDirectory(CExoText(kCurrentGameFolder), true, true);
    }
    return 1;
}

void CServerAppCore::KeepUnfiledObject(CGameObject* object)
{
    m_unfiledObjects.push_back(object);
}

void CServerAppCore::ForgetUnfiledObject(const CGameObject* object)
{
    const auto found = std::find(m_unfiledObjects.begin(), m_unfiledObjects.end(), object);
    if (found != m_unfiledObjects.end()) {
        m_unfiledObjects.erase(found);
    }
}

void CServerAppCore::DeleteUnfiledObjects()
{
    // One at a time: any other an object deletes on its way forgets itself.
    while (!m_unfiledObjects.empty()) {
        CGameObject* const last = m_unfiledObjects.back();
        m_unfiledObjects.pop_back();
        delete last;
    }
}

bool CServerAppCore::RunModule()
{
    if (gameState != kModuleLoaded) {
        return false;
    }
    gameState = kModuleRunning;
    SendToPlayers([this](CQVSMessage& message, std::uint32_t id) { message.SendServerStatus(id, gameState); });
    SendStatusToAdmins();
    for (const auto& player : m_players) {
        if (player->playerState != 0) {
            PlacePlayer(*player);
        }
    }
    // A saved module: its first player takes the first entry of the saved
    // player list no other player holds and comes back as that entry holds
    // it; then the party does.
    if (transitionNoticePending != 1 && module && module->IsSaveGame() != 0) {
        if (!m_players.empty()) {
            CQVSPlayer& first = *m_players.front();
            std::vector<std::int32_t> held;
            for (const auto& player : m_players) {
                if (player.get() != &first && player->savedListIndex >= 0) {
                    held.push_back(player->savedListIndex);
                }
            }
            first.savedListIndex = module->FindFreeSavedEntry(held);
            if (first.savedListIndex >= 0) {
                EnterPlayerIntoGame(first, 1);
            }
        }
        m_party.RestorePartyAfterLoad();
    }
    // A module change is complete once its module runs: the players' clients
    // rejoin with the characters carried over, and the party comes back with
    // them.
    if (transitionNoticePending == 1) {
        SendToPlayers([](CQVSMessage& message, std::uint32_t id) { message.SendModuleRunning(id); });
    }
    transitionNoticePending = 0;
    carriedEntries = 0;
    nextCarriedEntry = 0;
    return true;
}

std::int32_t CServerAppCore::HandleNetMessage(std::uint32_t playerId, const std::uint8_t* record,
                                              std::uint32_t length, std::int32_t ignore)
{
    if (ignore != 0) {
        return 0;
    }
    if (record == nullptr || length == 0 || !m_netLayer) {
        return 1;
    }
    const CNetLayer::PlayerStatus* const status = m_netLayer->GetPlayerStatus();
    if (record[0] == 's' && status->serverAdminFlag == 1) {
        ParseAdminCommand(playerId, reinterpret_cast<const char*>(record + 1), length - 1);
    }
    if (record[0] == 'p' && status->playerFlag == 1 && m_messageObject) {
        m_messageObject->HandleClientMessage(playerId, record, length);
    }
    return 1;
}

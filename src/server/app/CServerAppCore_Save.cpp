// Saving a game and changing module as the server's tick performs them: the
// save folder and the request a save raises, the save's one tick (the
// party, the global variables, the save information and the archive of the
// game in progress), the players' creatures taken to the next module, and
// the players' characters written at a script's request.
#include <algorithm>
#include <cstdio>
#include <string>

#include "exobase/CExoPathAliases.h"
#include "exobase/CExoSystem.h"
#include "exobase/FileUtilities.h"
#include "game/CGameObjectTable.h"
#include "platform/EntryState.h"
#include "resources/C2DA.h"
#include "resources/CExoEncapsulatedFileWriter.h"
#include "resources/CExoResourceManager.h"
#include "resources/CResGFF.h"
#include "resources/CTlkTable.h"
#include "script/CScriptVirtualMachine.h"
#include "server/app/CAppLoadRequest.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CQVSModule.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CQVServerInfo.h"
#include "server/app/CQVWorldClock.h"
#include "server/app/CServerClientLink.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerHostLink.h"
#include "server/app/ServerLog.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/LoadScreenTable.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSFactionRegistry.h"

namespace {

constexpr const char* kSavesFolder = "SAVES:";
constexpr const char* kGameInProgressFolder = "GAMEINPROGRESS:";
constexpr const char* kModulesFolder = "MODULES:";
constexpr const char* kPlayerInfoFile = "TEMP:pifo";
constexpr const char* kTempFolder = "TEMP:";
constexpr const char* kPlayerInfoName = "pifo";
constexpr const char* kSaveInfoName = "savenfo";
constexpr const char* kSaveArchiveName = "SAVEGAME";
constexpr const char* kSaveInfoType = "NFO ";
constexpr const char* kPlayerInfoType = "IFO ";
constexpr const char* kModuleSaveTable = "modulesave";
constexpr std::uint16_t kTypeRes = 0;
constexpr std::uint16_t kTypeIfo = 2014;
constexpr std::uint16_t kTypeMod = 2011;
constexpr std::uint16_t kTypeSav = 2057;
constexpr std::uint16_t kTypeRim = 3002;
constexpr std::uint16_t kTypeRsv = 3009;
constexpr std::uint32_t kPlayerListStructId = 0xBEAD;
// A player list holds no more entries than a game has players.
constexpr std::uint32_t kMaxCarriedEntries = 255;
constexpr const char* kStagingPrefix = "~new ";
constexpr const char* kAsidePrefix = "~old ";
constexpr const char* kAutoSaveName = "AUTOSAVE";
constexpr std::uint32_t kAutoSaveNumber = 1;
constexpr std::size_t kMaxGameName = 64;
constexpr std::int32_t kContentSlots = 6;
// The picture a save takes of the game view, beside its other files.
constexpr const char* kScreenshotName = "Screen";
// Every frame a save draws while it holds the frame loop counts as a
// thirtieth of a second.
constexpr float kSaveFrameSeconds = 1.0f / 30.0f;
// The load screen a save shows: no fade, its music, the saving caption; a
// gameplay hint; the bar turns the hints while it is below 80.
constexpr std::int32_t kLoadScreenFade = 0;
constexpr std::int32_t kLoadScreenMusic = 1;
constexpr std::int32_t kLoadScreenSaving = 1;
constexpr std::int32_t kGameplayHint = 0;
constexpr std::int32_t kLoadBarTurnsHints = 1;
// The ordinary save's load bar: each stage's position, and the archive's
// files from 30 over 60 points.
constexpr std::int32_t kBarModuleSaved = 5;
constexpr std::int32_t kBarPartySaved = 10;
constexpr std::int32_t kBarGlobalsSaved = 15;
constexpr std::int32_t kBarInfoBegun = 20;
constexpr std::int32_t kBarInfoSaved = 25;
constexpr std::int32_t kBarArchiveBase = 30;
constexpr std::int32_t kBarArchiveSpan = 60;
constexpr std::int32_t kBarDone = 100;
// What a save needs when the game in progress holds nothing, and what a
// file of it that cannot be read counts.
constexpr std::uint64_t kEmptySaveSpace = 3750000;
constexpr std::uint64_t kUnreadableFileSize = 2500000;
// Sound modes: everything but certain sounds pauses while saving; 0 pops.
constexpr std::int32_t kSoundModeSaving = 3;
constexpr std::int32_t kSoundModePop = 0;
// Refusals the "SaveLoad" message tells: the operation and the reason.
constexpr std::uint8_t kOperationSave = 2;
constexpr std::uint32_t kReasonNoDiskSpace = 1;
// A save that wrote only part of its files ends with this result.
constexpr std::int32_t kSaveFailed = 1;
// Character kinds of a player record: an uploaded character, and the two
// kept by the server.
constexpr std::uint8_t kUploadedCharacter = 1;
constexpr std::uint8_t kServerCharacter = 3;
constexpr std::uint8_t kVaultCharacter = 4;

void Warn(int line, const CExoText& text)
{
    ReportServerWarning(line, __FILE__, text);
}

CExoText SaveFolderName(std::int32_t number, const CExoText& name)
{
    return CExoText(kSavesFolder) + CServerAppCore::SaveFolderOf(number, name);
}

// A save is written into a staging folder beside its own; the old folder
// goes aside while the new one takes its name. Neither name can be a save's
// own, since a save's name starts with its number.
CExoText StagingFolderOf(const CExoText& folder)
{
    return CExoText(kSavesFolder) + CExoText(kStagingPrefix) + AfterFirstColon(folder);
}

CExoText AsideFolderOf(const CExoText& folder)
{
    return CExoText(kSavesFolder) + CExoText(kAsidePrefix) + AfterFirstColon(folder);
}

// A new, empty folder in place of anything left at the name.
bool MakeEmptyFolder(const CExoResourceManager& manager, const CExoText& folder)
{
    manager.DeleteDirectory(folder, true, true);
    return manager.MakeDirectory(folder);
}

// Puts the whole new save in place of the old one: the old folder is
// renamed aside, the new one in, and the old one deleted; when the new one
// cannot go in, the old one comes back.
bool InstallSaveFolder(const CExoText& staging, const CExoText& folder)
{
    const CExoResourceManager* const manager = GetExoResourceManager();
    if (manager == nullptr) {
        return false;
    }
    const CExoText aside = AsideFolderOf(folder);
    manager->DeleteDirectory(aside, true, true);
    const bool hadOld = RenameAliasedDirectory(folder, aside);
    if (!RenameAliasedDirectory(staging, folder)) {
        if (hadOld) {
            RenameAliasedDirectory(aside, folder);
        }
        return false;
    }
    if (hadOld) {
        manager->DeleteDirectory(aside, true, true);
    }
    return true;
}

// Whether the folder of the alias holds a file.
bool FolderHasFiles(const CExoText& alias)
{
    const CExoSystem* const system = GetExoSystem();
    CExoArray<CExoText> files;
    return system != nullptr &&
           system->GetDirectoryContents(files, alias, kResourceTypeNone, false, kDirectoryOrderFound) &&
           files.GetCount() > 0;
}

void DrawSaveGui()
{
    if (CServerHostLink* const host = GetServerHostLink()) {
        host->DrawGui(kSaveFrameSeconds);
    }
}

void PumpSaveFrame()
{
    if (CServerHostLink* const host = GetServerHostLink()) {
        host->PumpLoadingFrame(kSaveFrameSeconds);
    }
}

// A step of the save's load bar: the position, then a frame that shows it.
// True, so that the steps chain with the writes they follow.
bool ShowSaveLoadBar(std::int32_t position)
{
    if (CServerClientLink* const link = GetServerClientLink()) {
        link->SetLoadBarPosition(position, kLoadBarTurnsHints);
    }
    PumpSaveFrame();
    return true;
}

// The load screen of the module being saved or entered, with the next hint
// and the bar at 0, drawn once before the save goes on.
void ShowSaveLoadScreen(const CExoText& module)
{
    if (CServerClientLink* const link = GetServerClientLink()) {
        link->SetLoadScreenImage(module);
        link->SetLoadScreenHint(link->GetNextLoadScreenHint(module, kGameplayHint));
        link->ShowLoadScreen(kLoadScreenFade, kLoadScreenMusic, kLoadScreenSaving);
        link->SetLoadBarPosition(0, kLoadBarTurnsHints);
    }
    DrawSaveGui();
    PumpSaveFrame();
}

// The picture of the game view goes into the save's staging folder, so it
// takes its place with the rest of the save. Only while screenshots are on:
// the background quick save turns them off.
void TakeSaveScreenshot(const CExoText& staging)
{
    const CExoSystem* const system = GetExoSystem();
    CServerHostLink* const host = GetServerHostLink();
    if (system == nullptr || host == nullptr || !Zel::GetEntryState().snapshotSwitch) {
        return;
    }
    const CExoText& saves = system->GetPathAliases().GetAliasPath(CExoText("SAVES"), 0);
    if (!saves.IsEmpty()) {
        if (CServerClientLink* const link = GetServerClientLink()) {
            link->UpdateFollowCamera();
        }
        host->SaveScreenshot(saves + AfterFirstColon(staging) + CExoText("\\") + CExoText(kScreenshotName));
    }
}

void SetClientSoundMode(std::int32_t mode)
{
    if (CServerClientLink* const link = GetServerClientLink()) {
        link->SetSoundMode(mode);
    }
}

} // namespace

CExoText CServerAppCore::SaveFolderOf(std::int32_t number, const CExoText& name)
{
    if (number == -1) {
        return name;
    }
    CExoText folder;
    folder.Format("%06d - %s", number, name.GetChars());
    return folder;
}

bool CServerAppCore::IsSafeGameName(const CExoText& name)
{
    const std::string text = name.GetChars();
    if (text.empty() || text.size() > kMaxGameName || text.find("..") != std::string::npos) {
        return false;
    }
    for (const unsigned char c : text) {
        if (c < 0x20 || c == 0x7F || c == '\\' || c == '/' || c == ':') {
            return false;
        }
    }
    return true;
}

void CServerAppCore::EstimateSaveSize(std::uint16_t resourceType)
{
    const CExoSystem* const system = GetExoSystem();
    CExoArray<CExoText> files;
    if (system == nullptr || !system->GetDirectoryContents(files, CExoText(kGameInProgressFolder), kResourceTypeNone,
                                                           false, kDirectoryOrderFound) ||
        files.GetCount() == 0) {
        saveSpaceNeeded = kEmptySaveSpace;
        return;
    }
    std::uint64_t total = 0;
    for (int index = 0; index < files.GetCount(); ++index) {
        std::uint64_t size = 0;
        total += GetAliasedFileSize(CExoText(kGameInProgressFolder) + files[index], size) ? size : kUnreadableFileSize;
    }
    // The archive being loaded is already part of the game in progress;
    // any other load adds one module's state to it.
    if (resourceType != kTypeSav && resourceType != kTypeRsv) {
        total += kUnreadableFileSize;
    }
    saveSpaceNeeded = total * 10 / 9;
}

void CServerAppCore::SendToPlayers(const std::function<void(CQVSMessage&, std::uint32_t)>& send) const
{
    if (!m_messageObject) {
        return;
    }
    for (const auto& player : m_players) {
        send(*m_messageObject, player->GetPlayerId());
    }
}

bool CServerAppCore::SaveGame(std::uint32_t number, const CExoText& name, CQVSPlayer* player)
{
    CExoResourceManager* const manager = GetExoResourceManager();
    CAppLoadRequest* const request = GetAppLoadRequest();
    if (manager == nullptr || request == nullptr || !IsSafeGameName(name)) {
        Warn(__LINE__, CExoText("CServerAppCore: the save name \"") + name + CExoText("\" is refused"));
        return false;
    }
    ScheduleSaveReminders();
    // Everything but certain sounds pauses while the game saves; a save
    // refused here lets them go on at once.
    SetClientSoundMode(kSoundModeSaving);
    manager->MakeDirectory(CExoText(kSavesFolder));
    const CExoText folder = SaveFolderName(static_cast<std::int32_t>(number), name);
    std::uint64_t freeSpace = 0;
    const CExoSystem* const system = GetExoSystem();
    const std::uint64_t kept = system != nullptr ? system->GetDirectorySize(folder) : 0;
    if (manager->QueryFreeDiskSpace(CExoText(kSavesFolder), freeSpace) && freeSpace + kept < saveSpaceNeeded) {
        if (player != nullptr && m_messageObject) {
            m_messageObject->SendSaveLoadError(player->GetPlayerId(), kOperationSave, kReasonNoDiskSpace);
        }
        SetClientSoundMode(kSoundModePop);
        return false;
    }
    // The save is built in a folder of its own and takes the place of the
    // old one only once it is whole.
    const CExoText staging = StagingFolderOf(folder);
    if (!MakeEmptyFolder(*manager, staging)) {
        Warn(__LINE__, CExoText("CServerAppCore: the save folder ") + staging + CExoText(" cannot be made"));
        SetClientSoundMode(kSoundModePop);
        return false;
    }
    request->active = 1;
    request->kind = CAppLoadRequest::kSaveGame;
    request->started = 1;
    request->finished = 0;
    request->result = 0;
    request->name = folder;
    request->archivePath = staging + CExoText("\\") + CExoText(kSaveArchiveName);
    request->stepsDone = 0;
    request->stepsTotal = 0;
    SendToPlayers([](CQVSMessage& message, std::uint32_t id) {
        message.SendLoadBarStart(id, CAppLoadRequest::kSaveGame);
    });
    TakeSaveScreenshot(staging);
    // The client shows that the game is saving before the next tick saves;
    // the quick save runs its tick at once.
    if (number != 0) {
        DrawSaveGui();
        PumpSaveFrame();
    }
    autoSaveElapsedMs = 0;
    autoSaveDue = 0;
    return true;
}

std::int32_t CServerAppCore::SaveModuleState()
{
    if (!module) {
        return 1;
    }
    const CExoText name = AfterFirstColon(module->GetPath());
    if (!IsModuleIncludedInSave(name)) {
        // The module keeps no state, but the factions' file still goes with
        // the game in progress.
        return module->SaveFactions() ? 1 : 0;
    }
    if (!module->SaveModuleArchive(CExoText(kGameInProgressFolder), CExoText(kGameInProgressFolder) + name)) {
        return 0;
    }
    module->SaveAreaState();
    return module->FinishModuleArchive(CExoText(kGameInProgressFolder)) ? 1 : 0;
}

std::vector<ObjectId> CServerAppCore::GetPartyPortraitCreatures() const
{
    if (const CServerClientLink* const link = GetServerClientLink()) {
        std::vector<ObjectId> members = link->GetPartyMemberIds();
        if (!members.empty()) {
            return members;
        }
    }
    // Without the client's formation: the player's creature, then the
    // companions in joining order.
    std::vector<ObjectId> members{GetPlayerCreatureId()};
    for (std::int32_t index = 0; index < m_party.GetMemberCount(); ++index) {
        members.push_back(m_party.GetNPCCreatureId(m_party.GetMemberSlot(index)));
    }
    return members;
}

bool CServerAppCore::WriteSaveInfo(const CExoText& folder, const CExoText& areaName, const CExoText& lastModule,
                                   const CQVAutoSaveParams* resume, std::int32_t stageShare)
{
    CResGFF info;
    CResGFFStruct root;
    if (!info.CreateEmpty(root, CExoText(kSaveInfoType))) {
        return false;
    }
    const CServerClientLink* const link = GetServerClientLink();
    bool fields = info.WriteText(root, areaName, "AREANAME");
    fields = info.WriteText(root, lastModule, "LASTMODULE") && fields;
    fields = info.WriteUInt32(root, static_cast<std::uint32_t>(m_party.GetPlayedSeconds()), "TIMEPLAYED") && fields;
    fields = info.WriteUInt8(root, static_cast<std::uint8_t>(m_party.GetCheatUsed()), "CHEATUSED") && fields;
    if (resume == nullptr) {
        fields = info.WriteText(root, saveGameName, "SAVEGAMENAME") && fields;
    } else {
        fields = info.WriteUInt8(root, 1, "PCAUTOSAVE") && fields;
    }
    fields = info.WriteText(root, GetLoadScreenImageName(lastModule), "SCREENSHOT") && fields;
    fields = info.WriteUInt8(root, link != nullptr ? link->GetGameplayHintIndex() : 0, "GAMEPLAYHINT") && fields;
    fields = info.WriteUInt8(root, link != nullptr ? link->GetStoryHintIndex() : 0, "STORYHINT") && fields;
    if (resume != nullptr) {
        fields = resume->WriteGff(info, root) && fields;
        ShowSaveLoadBar(stageShare / 5);
    } else {
        // The content slots in slot order; bit i-1 of "LIVECONTENT" marks
        // slot i's folder as holding something.
        std::uint8_t content = 0;
        for (std::int32_t slot = 1; slot <= kContentSlots; ++slot) {
            CExoText label;
            label.Format("LIVE%d", slot);
            fields = info.WriteText(root, link != nullptr ? link->GetContentSlotName(slot) : CExoText(),
                                    label.GetChars()) &&
                     fields;
            if (FolderHasFiles(label + CExoText(":"))) {
                content = static_cast<std::uint8_t>(content | (1u << (slot - 1)));
            }
        }
        fields = info.WriteUInt8(root, content, "LIVECONTENT") && fields;
    }
    const std::vector<ObjectId> members = GetPartyPortraitCreatures();
    for (std::size_t index = 0; index < members.size(); ++index) {
        CGameObject* object = nullptr;
        objectTable->GetObject(members[index], object);
        const CQVSCreature* const creature = object != nullptr ? object->AsServerCreature() : nullptr;
        if (creature == nullptr) {
            continue;
        }
        CExoText label;
        label.Format("%s%d", "PORTRAIT", static_cast<int>(index));
        fields = info.WriteResName(root, creature->GetPortraitResName(), label.GetChars()) && fields;
    }
    if (resume != nullptr) {
        ShowSaveLoadBar(stageShare / 4);
    }
    return fields && info.SaveToFile(folder + CExoText("\\") + CExoText(kSaveInfoName), kTypeRes);
}

bool CServerAppCore::PackGameInProgress(const CExoText& archivePath, std::int32_t base, std::int32_t span)
{
    CExoEncapsulatedFileWriter archive;
    archive.SetFileType("MOD V1.0");
    return archive.OpenForWriting(archivePath) && archive.WriteHeader() && archive.WriteLocalizedStrings() &&
           ShowSaveLoadBar(base) &&
           archive.PackDirectory(CExoText(kGameInProgressFolder), &SaveProgressCallback, &base, &span) &&
           archive.Close();
}

void SaveProgressCallback(int index, int count, void* base, void* span)
{
    if (base == nullptr || span == nullptr) {
        return;
    }
    // The writer reports index 0 of 0 for an empty folder: all of it done.
    const float done = count > 0 && index >= 0 && index <= count
                           ? static_cast<float>(index) / static_cast<float>(count)
                           : 1.0f;
    ShowSaveLoadBar(*static_cast<const std::int32_t*>(base) +
                    static_cast<std::int32_t>(done * static_cast<float>(*static_cast<const std::int32_t*>(span))));
}

void CServerAppCore::PerformSave(CAppLoadRequest& request)
{
    const CExoText lastModule = AfterFirstColon(GetModuleName());
    ShowSaveLoadScreen(lastModule);
    const CExoText folder = request.name;
    const CExoText staging = StagingFolderOf(folder);
    SendToPlayers([](CQVSMessage& message, std::uint32_t id) { message.SendSaveProgress(id, 0); });

    CExoText areaName;
    const CQVSCreature* const creature = FindLocalPlayerCreature();
    if (CQVSArea* const area = creature != nullptr ? FindArea(creature->GetAreaId()) : nullptr) {
        CExoLocText name = area->GetName();
        name.GetString(FindLocalPlayer()->GetLanguage(), areaName, 0);
    }
    // Each step stops the save at its first failure; the old save stays as
    // it was.
    const bool written = SaveModuleState() == 1 && ShowSaveLoadBar(kBarModuleSaved) &&
                         m_party.SaveParty(staging, 1) && ShowSaveLoadBar(kBarPartySaved) && globals.Save(staging) &&
                         ShowSaveLoadBar(kBarGlobalsSaved) && ShowSaveLoadBar(kBarInfoBegun) &&
                         WriteSaveInfo(staging, areaName, lastModule, nullptr) && ShowSaveLoadBar(kBarInfoSaved) &&
                         PackGameInProgress(request.archivePath, kBarArchiveBase, kBarArchiveSpan) &&
                         InstallSaveFolder(staging, folder);
    ShowSaveLoadBar(kBarDone);
    if (!written) {
        Warn(__LINE__, CExoText("CServerAppCore: the save ") + folder + CExoText(" could not be written"));
        if (CExoResourceManager* const manager = GetExoResourceManager()) {
            manager->DeleteDirectory(staging, true, true);
        }
        request.result = kSaveFailed;
    }
    SetClientSoundMode(kSoundModePop);
    if (CServerClientLink* const link = GetServerClientLink()) {
        link->HideLoadScreen(0, 0);
        link->GiveControlBack(true);
    }
    if (request.finished != 1) {
        request.finished = 1;
        const std::uint32_t result = static_cast<std::uint32_t>(request.result);
        SendToPlayers([result](CQVSMessage& message, std::uint32_t id) {
            message.SendSaveProgress(id, 1);
            message.SendLoadBarEnd(id, CAppLoadRequest::kSaveGame, result);
        });
    }
    // Until the client's save screen ends the request, the server does.
    request.active = 0;
}

bool CServerAppCore::AutoSaveOnModuleEntry(const CExoText& newModule, const C2DA* table)
{
    CExoResourceManager* const manager = GetExoResourceManager();
    if (manager == nullptr) {
        return false;
    }
    ShowSaveLoadScreen(newModule);
    manager->MakeDirectory(CExoText(kSavesFolder));
    const CExoText folder = SaveFolderName(kAutoSaveNumber, CExoText(kAutoSaveName));
    const CExoText staging = StagingFolderOf(folder);

    CExoText areaName;
    std::int32_t areaNameRef = 0;
    CTlkTable* const talkTable = GetTlkTable();
    if (table != nullptr && talkTable != nullptr && table->GetIntByLabels(newModule, CExoText("AreaName"), areaNameRef)) {
        areaName = talkTable->GetText(static_cast<std::uint32_t>(areaNameRef));
    }
    const CQVAutoSaveParams resume = MakeAutoSaveParams(newModule);
    // The autosave fills only the first stage's share of the load bar; the
    // module load that follows fills the rest.
    const CServerClientLink* const link = GetServerClientLink();
    const std::int32_t share =
        link != nullptr ? link->GetLoadBarStageShare(0) : CServerClientLink::kDefaultLoadBarStageShare;
    const bool written = MakeEmptyFolder(*manager, staging) && ShowSaveLoadBar(share / 20) &&
                         m_party.WritePartyTable(staging) && ShowSaveLoadBar(share / 10) && globals.Save(staging) &&
                         ShowSaveLoadBar(share * 15 / 100) &&
                         WriteSaveInfo(staging, areaName, newModule, &resume, share) &&
                         PackGameInProgress(staging + CExoText("\\") + CExoText(kSaveArchiveName), share * 30 / 100,
                                            share * 60 / 100) &&
                         manager->CopyAliasedFile(CExoText(kPlayerInfoFile), staging + CExoText("\\pifo"), kTypeIfo,
                                                  kTypeIfo) &&
                         InstallSaveFolder(staging, folder);
    ShowSaveLoadBar(share);
    if (!written) {
        Warn(__LINE__, CExoText("CServerAppCore: the autosave on entering ") + newModule +
                           CExoText(" could not be written"));
        manager->DeleteDirectory(staging, true, true);
        SendToPlayers([](CQVSMessage& message, std::uint32_t id) {
            message.SendLoadBarEnd(id, CAppLoadRequest::kSaveGame, static_cast<std::uint32_t>(kSaveFailed));
        });
    }
    return written;
}

CQVAutoSaveParams CServerAppCore::MakeAutoSaveParams(const CExoText& newModule) const
{
    CQVAutoSaveParams resume;
    const CServerClientLink* const link = GetServerClientLink();
    if (link != nullptr) {
        resume.loadMusic = link->GetLoadScreenMusic(newModule);
        const std::vector<CExoText> movies = link->GetQueuedMovies();
        for (std::size_t slot = 0; slot < resume.movies.size() && slot < movies.size(); ++slot) {
            resume.movies[slot] = movies[slot];
        }
        resume.statusSummary = link->GetStatusSummary();
    }
    // The tick's module change took the moment the next module goes on
    // from.
    resume.startWaypoint = nextModuleWaypoint;
    resume.date = nextModuleDate;
    resume.pauseDay = nextModuleDay;
    resume.pauseTime = nextModuleTimeOfDay;
    return resume;
}

void CServerAppCore::DeleteSaveGroup(const CExoText& name, const C2DA* table)
{
    CExoResourceManager* const manager = GetExoResourceManager();
    std::int32_t group = 0;
    if (manager == nullptr || table == nullptr ||
        !table->GetIntByLabels(name, CExoText("DeleteSaveGroupOnEnter"), group)) {
        return;
    }
    for (std::int32_t row = 0; row < table->GetRowCount(); ++row) {
        std::int32_t rowGroup = 0;
        CExoText member;
        // A cell names a file of the game in progress, so only a plain
        // module name is taken.
        if (table->GetInt(row, CExoText("SaveGroup"), rowGroup) && rowGroup == group &&
            table->GetString(row, CExoText("ModuleName"), member) && IsPlainModuleName(member)) {
            manager->DeleteAliasedFile(CExoText(kGameInProgressFolder) + member, kTypeSav);
        }
    }
}

bool CServerAppCore::ShouldAutoSaveOnEnter(const CExoText& name, const C2DA* table)
{
    CExoText value;
    bool save = true;
    if (table != nullptr && table->GetStringByLabels(name, CExoText("AutoSaveOnEnter"), value)) {
        const std::string mode = value.ToLower().GetChars();
        const CServerClientLink* const link = GetServerClientLink();
        if (mode == "no") {
            save = false;
        } else if (mode == "yes") {
            save = autoSaveDue != 0 && link != nullptr && link->IsAutoSaveOptionOn();
        } else if (mode != "force") {
            save = autoSaveDue != 0;
        }
    }
    if (save) {
        autoSaveElapsedMs = 0;
        autoSaveDue = 0;
    }
    return save;
}

bool CServerAppCore::ChangeModule(const CExoText& name)
{
    if (loadingFlag == 1) {
        Warn(__LINE__, CExoText("CServerAppCore: the change to module ") + name +
                           CExoText(" is refused while a module loads"));
        return false;
    }
    if (CServerClientLink* const link = GetServerClientLink()) {
        link->PrepareModuleChange(name);
    }
    CExoResourceManager* const manager = GetExoResourceManager();
    if (manager == nullptr || !IsPlainModuleName(name) || !manager->AddDirectorySource(CExoText(kModulesFolder))) {
        return false;
    }
    const CResName resName(name);
    const bool found = manager->HasResource(resName, kTypeMod) || manager->HasResource(resName, kTypeRim);
    manager->DeleteDirectorySource(CExoText(kModulesFolder));
    if (!found) {
        Warn(__LINE__, CExoText("CServerAppCore: no module ") + name + CExoText(" to change to"));
        return false;
    }
    loadingFlag = 1;
    transitionNoticePending = 1;
    // A saved game resumed: the game left goes no further, and the save's
    // own creatures, game in progress and calendar are the ones to go on
    // with.
    const bool resumed = loadingFromSave != 0;
    loadingFromSave = 0;
    if (resumed) {
        if (!TakeCarriedPlayerCreatures()) {
            Warn(__LINE__, CExoText("CServerAppCore: the saved game's players for module ") + name +
                               CExoText(" cannot be read from TEMP:pifo"));
            transitionNoticePending = 0;
            loadingFlag = 0;
            return false;
        }
        autoSaveElapsedMs = 0;
        autoSaveDue = 0;
        return ResumeModuleChange(name);
    }
    RunAreaExitScripts();
    if (!SavePlayerCreatures()) {
        transitionNoticePending = 0;
        // Nothing to carry: the change stops here, and later ones may run.
        loadingFlag = 0;
        return false;
    }
    if (SaveModuleState() != 1) {
        // The module's state could not be kept: leaving it now would lose it.
        Warn(__LINE__, CExoText("CServerAppCore: the change to module ") + name +
                           CExoText(" is refused: the current module's state was not saved"));
        transitionNoticePending = 0;
        loadingFlag = 0;
        return false;
    }
    C2DA table(CResName(kModuleSaveTable), false);
    const C2DA* const saves = table.LoadTable() ? &table : nullptr;
    DeleteSaveGroup(name, saves);
    if (module && (saves == nullptr || ShouldAutoSaveOnEnter(name, saves))) {
        AutoSaveOnModuleEntry(name, saves);
    }
    return ResumeModuleChange(name);
}

void CServerAppCore::RunAreaExitScripts()
{
    for (const auto& player : m_players) {
        CGameObject* object = nullptr;
        objectTable->GetObject(player->GetControlledObject(), object);
        const CQVSCreature* const creature = object != nullptr ? object->AsServerCreature() : nullptr;
        CQVSArea* const area = creature != nullptr ? FindArea(creature->GetAreaId()) : nullptr;
        if (area == nullptr) {
            continue;
        }
        area->SetExitingObject(creature->GetId());
        CScriptVirtualMachine* const machine = GetScriptVirtualMachine();
        if (machine != nullptr && !area->GetExitScript().IsEmpty()) {
            machine->RunNamedScript(area->GetExitScript(), area->GetId(), 1);
        }
    }
}

bool CServerAppCore::SavePlayerCreatures()
{
    CResGFF file;
    CResGFFStruct root;
    CResGFFList list;
    bool ready = file.CreateEmpty(root, CExoText(kPlayerInfoType)) && file.WriteList(list, root, "Mod_PlayerList");
    std::int32_t written = 0;
    for (const auto& player : m_players) {
        player->playerListIndex = -1;
        CGameObject* object = nullptr;
        objectTable->GetObject(player->GetControlledObject(), object);
        CQVSCreature* const creature = object != nullptr ? object->AsServerCreature() : nullptr;
        CResGFFStruct element;
        if (!ready || creature == nullptr || !file.AppendListItem(element, list, kPlayerListStructId)) {
            continue;
        }
        creature->ClearActionQueue(1);
        if (creature->SaveToGff(file, element)) {
            player->playerListIndex = written++;
        } else {
            ready = false;
        }
    }
    const bool saved = ready && written > 0 && file.SaveToFile(CExoText(kPlayerInfoFile), kTypeIfo);
    // The companions and the party's items wait in the game in progress.
    m_party.SaveAvailableNPCs(1);
    m_party.SavePartyInventory(1);
    return saved;
}

bool CServerAppCore::TakeCarriedPlayerCreatures()
{
    carriedEntries = 0;
    nextCarriedEntry = 0;
    CExoResourceManager* const manager = GetExoResourceManager();
    if (manager == nullptr || !manager->AddDirectorySource(CExoText(kTempFolder))) {
        return false;
    }
    {
        CResGFF file(kTypeIfo, CExoText(kPlayerInfoType), CResName(kPlayerInfoName));
        CResGFFStruct root;
        CResGFFList list;
        if (file.IsLoaded() && file.GetRootStruct(root) && file.ReadList(list, root, "Mod_PlayerList")) {
            carriedEntries = static_cast<std::int32_t>(std::min<std::uint32_t>(file.GetListSize(list), kMaxCarriedEntries));
        }
    }
    manager->DeleteDirectorySource(CExoText(kTempFolder));
    for (const auto& player : m_players) {
        player->playerListIndex = -1;
        GiveCarriedEntry(*player);
    }
    return carriedEntries > 0;
}

void CServerAppCore::GiveCarriedEntry(CQVSPlayer& player)
{
    if (nextCarriedEntry < carriedEntries) {
        player.playerListIndex = nextCarriedEntry++;
    }
}

std::int32_t CServerAppCore::SavePlayerCharacters()
{
    for (const auto& player : m_players) {
        switch (player->characterKind) {
        case kServerCharacter:
        case kVaultCharacter:
            player->SaveCharacter();
            break;
        case kUploadedCharacter:
            player->SendCharacterFile(false);
            break;
        default:
            break;
        }
    }
    return 1;
}

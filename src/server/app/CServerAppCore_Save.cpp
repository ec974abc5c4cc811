// Saving a game and changing module as the server's tick performs them: the
// save folder and the request a save raises, the save's one tick (the
// party, the global variables, the save information and the archive of the
// game in progress), the players' creatures taken to the next module, and
// the players' characters written at a script's request.
#include <cstdio>
#include <string>

#include "exobase/CExoPathAliases.h"
#include "exobase/CExoSystem.h"
#include "game/CGameObjectTable.h"
#include "resources/C2DA.h"
#include "resources/CExoEncapsulatedFileWriter.h"
#include "resources/CExoResourceManager.h"
#include "resources/CResGFF.h"
#include "script/CScriptVirtualMachine.h"
#include "server/app/CAppLoadRequest.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CQVSModule.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CQVServerInfo.h"
#include "server/app/CQVWorldClock.h"
#include "server/app/CServerAppCore.h"
#include "server/app/ServerLog.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSFactionTable.h"

namespace {

constexpr const char* kSavesFolder = "SAVES:";
constexpr const char* kGameInProgressFolder = "GAMEINPROGRESS:";
constexpr const char* kModulesFolder = "MODULES:";
constexpr const char* kPlayerInfoFile = "TEMP:pifo";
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
constexpr std::uint32_t kPlayerListStructId = 0xBEAD;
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

} // namespace

bool CServerAppCore::SaveGame(std::uint32_t number, const CExoText& name, CQVSPlayer*)
{
    CExoResourceManager* const manager = GetExoResourceManager();
    CAppLoadRequest* const request = GetAppLoadRequest();
    if (manager == nullptr || request == nullptr || name.IsEmpty()) {
        return false;
    }
    manager->MakeDirectory(CExoText(kSavesFolder));
    CExoText folder;
    folder.Format("%s%06u - %s", kSavesFolder, number, name.GetChars());
    // An existing folder of the save number keeps its subfolders and loses
    // its files.
    if (!manager->MakeDirectory(folder) && !manager->EmptyDirectory(folder, false, false)) {
        Warn(__LINE__, CExoText("CServerAppCore: the save folder ") + folder + CExoText(" cannot be made"));
        return false;
    }
    request->active = 1;
    request->kind = CAppLoadRequest::kSaveGame;
    request->started = 1;
    request->finished = 0;
    request->result = 0;
    request->name = folder;
    request->archivePath = folder + CExoText("\\") + CExoText(kSaveArchiveName);
    request->stepsDone = 0;
    request->stepsTotal = 0;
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

void CServerAppCore::PerformSave(CAppLoadRequest& request)
{
    const CExoText folder = request.name;
    bool written = SaveModuleState() == 1;
    written = m_party.SaveParty(folder, 1) && written;
    written = globals.Save(folder) && written;

    // The save information the save and load screens list.
    CResGFF info;
    CResGFFStruct root;
    if (info.CreateEmpty(root, CExoText(kSaveInfoType))) {
        CExoText areaName;
        const CQVSPlayer* const local = FindLocalPlayer();
        CGameObject* object = nullptr;
        if (local != nullptr && objectTable) {
            objectTable->GetObject(local->GetControlledObject(), object);
        }
        const CQVSCreature* const creature = object != nullptr ? object->AsServerCreature() : nullptr;
        if (CQVSArea* const area = creature != nullptr ? FindArea(creature->GetAreaId()) : nullptr) {
            CExoLocText name = area->GetName();
            name.GetString(local->GetLanguage(), areaName, 0);
        }
        bool fields = info.WriteText(root, areaName, "AREANAME");
        fields = info.WriteText(root, AfterFirstColon(GetModuleName()), "LASTMODULE") && fields;
        fields = info.WriteUInt32(root, static_cast<std::uint32_t>(m_party.GetPlayedSeconds()), "TIMEPLAYED") &&
                 fields;
        fields = info.WriteUInt8(root, static_cast<std::uint8_t>(m_party.GetCheatUsed()), "CHEATUSED") && fields;
        fields = info.WriteText(root, saveGameName, "SAVEGAMENAME") && fields;
        written = fields && info.SaveToFile(folder + CExoText("\\") + CExoText(kSaveInfoName), kTypeRes) && written;
    } else {
        written = false;
    }

    // Every file of the game in progress goes into the save's archive.
    CExoEncapsulatedFileWriter archive;
    archive.SetFileType("MOD V1.0");
    written = archive.OpenForWriting(request.archivePath) && archive.WriteHeader() &&
              archive.WriteLocalizedStrings() &&
              archive.PackDirectory(CExoText(kGameInProgressFolder), nullptr, nullptr, nullptr) && archive.Close() &&
              written;

    if (!written) {
        Warn(__LINE__, CExoText("CServerAppCore: the save ") + folder + CExoText(" was not written whole"));
        request.result = kSaveFailed;
    }
    request.finished = 1;
    // Until the client's save screen ends the request, the server does.
    request.active = 0;
}

bool CServerAppCore::ChangeModule(const CExoText& name)
{
    if (loadingFlag == 1) {
        Warn(__LINE__, CExoText("CServerAppCore: the change to module ") + name +
                           CExoText(" is refused while a module loads"));
        return false;
    }
    CExoResourceManager* const manager = GetExoResourceManager();
    if (manager == nullptr || !manager->AddDirectorySource(CExoText(kModulesFolder))) {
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
    // The saved state of the modules of the save group the entered module
    // clears.
    C2DA table(CResName(kModuleSaveTable), false);
    if (table.LoadTable()) {
        std::int32_t group = 0;
        if (table.GetIntByLabels(name, CExoText("DeleteSaveGroupOnEnter"), group)) {
            for (std::int32_t row = 0; row < table.GetRowCount(); ++row) {
                std::int32_t rowGroup = 0;
                CExoText module;
                if (table.GetInt(row, CExoText("SaveGroup"), rowGroup) && rowGroup == group &&
                    table.GetString(row, CExoText("ModuleName"), module)) {
                    manager->DeleteAliasedFile(CExoText(kGameInProgressFolder) + module, kTypeSav);
                }
            }
        }
    }
    return ResumeModuleChange(name);
}

bool CServerAppCore::ResumeModuleChange(const CExoText& name)
{
    // The world's clock stands still while the next module loads.
    if (mainClock) {
        mainClock->Freeze();
        mainClock->Advance();
    }
    return LoadModule(name, nullptr);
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

std::int32_t CServerAppCore::SavePlayerCharacters()
{
    for (const auto& player : m_players) {
        switch (player->characterKind) {
        case kServerCharacter:
        case kVaultCharacter:
            player->SaveCharacter();
            break;
        case kUploadedCharacter:
            player->SendCharacterFile();
            break;
        default:
            break;
        }
    }
    return 1;
}

// The quick load and the unpacking of a save: the save numbered 0 is found
// among the save folders, its archive unpacked into the folder of the game
// in progress and the server asked to load it.
#include "gui/CQVGuiInGameDirector.h"

#include "audio/CExoSoundSystem.h"
#include "client/CClientExoApp.h"
#include "exobase/CExoLog.h"
#include "exobase/CExoSystem.h"
#include "exobase/FileUtilities.h"
#include "gui/CQVGuiDirector.h"
#include "gui/frontend/CQVGuiSaveLoad.h"
#include "gui/ingame/CQVGuiMessageBox.h"
#include "resources/CExoEncapsulatedFileWriter.h"
#include "resources/CExoResourceManager.h"
#include "resources/CTlkTable.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerExoApp.h"
#include "server/app/CServerHostLink.h"
#include "server/app/PlayTimer.h"

namespace {

constexpr const char* kSavesFolder = "SAVES:";
constexpr const char* kSaveArchiveName = "SAVEGAME";
constexpr const char* kFutureGameFolder = "FUTUREGAME:";
constexpr const char* kGameInProgressFolder = "GAMEINPROGRESS:";
constexpr const char* kTempFolder = "TEMP:";
constexpr std::int32_t kQuickSaveNumber = 0;
// The message for a save that needs content not installed; its token 0 is
// the content's name.
constexpr std::uint32_t kMissingContentStrRef = 0;
constexpr std::int32_t kMissingContentToken = 0;
// The load screen's hint of a loaded save is a story hint.
constexpr std::int32_t kStoryHintKind = 2;
// The load bar's stage the unpacking moves over.
constexpr std::int32_t kExtractStage = 0;
// The GUI sound of a load that cannot go on.
constexpr std::int32_t kRefusedOpenSound = 2;

// After each entry of the archive: the bar over stage 0's share, then a
// loading frame.
void OnExtractProgress(int index, int count, void* first, void*)
{
    auto* const client = static_cast<CClientExoApp*>(first);
    CQVGuiSaveLoad::OnExtractProgress(index, count, 0, client != nullptr ? client->GetLoadBarStageShare(kExtractStage) : 0);
}

// A warning naming the save's folder.
void Warn(int line, const char* format, std::int32_t number, const CExoText& name)
{
    CExoText comment;
    comment.Format(format, CServerAppCore::SaveFolderOf(number, name).GetChars());
    ReportExoWarning(line, __FILE_NAME__, comment.GetChars());
}

CClientExoApp* GuiClient()
{
    CQVGuiDirector* const director = GetGlobalGuiDirector();
    return director != nullptr ? director->GetClient() : nullptr;
}

} // namespace

bool CQVGuiInGameDirector::ExtractSaveArchive(std::int32_t number, const CExoText& name)
{
    CExoResourceManager* const manager = GetExoResourceManager();
    // The name comes from a folder on disk or from a save list that may
    // come from elsewhere: it never leaves the saves folder.
    if (manager == nullptr || !CServerAppCore::IsSafeGameName(name))
        return false;
    const CExoText archive = CExoText(kSavesFolder) + CServerAppCore::SaveFolderOf(number, name) + CExoText("\\") +
                             CExoText(kSaveArchiveName);
    const CExoText future(kFutureGameFolder);
    if (!manager->MakeDirectory(future))
        manager->EmptyDirectory(future, false, false);
    CExoEncapsulatedFileWriter reader;
    // A missing archive reads as an empty one: it is no save.
    const bool whole = reader.LoadExistingHeader(archive) && reader.LoadExistingTables(archive) &&
                       !reader.GetKeys().empty() &&
                       reader.ExtractAll(archive, future, 0, &OnExtractProgress, GuiClient(), nullptr);
    if (!whole) {
        manager->EmptyDirectory(future, false, false);
        Warn(__LINE__, "The save \"%s\" could not be unpacked", number, name);
    }
    return whole;
}

bool CQVGuiInGameDirector::ExtractSaveToGameInProgress(std::int32_t number, const CExoText& name)
{
    CExoResourceManager* const manager = GetExoResourceManager();
    if (manager == nullptr)
        return false;
    if (!ExtractSaveArchive(number, name)) {
        manager->DeleteDirectory(CExoText(kFutureGameFolder), true, true);
        return false;
    }
    // The game in progress is only ever the old one or the whole save.
    if (!ReplaceAliasedDirectory(CExoText(kFutureGameFolder), CExoText(kGameInProgressFolder))) {
        Warn(__LINE__, "The save \"%s\" could not replace the game in progress, which stays as it was", number,
             name);
        manager->DeleteDirectory(CExoText(kFutureGameFolder), true, true);
        return false;
    }
    return true;
}

void CQVGuiInGameDirector::QuickLoad()
{
    CQVGuiDirector* const director = GetGlobalGuiDirector();
    CClientExoApp* const client = director != nullptr ? director->GetClient() : nullptr;
    const CExoSystem* const system = GetExoSystem();
    CExoResourceManager* const manager = GetExoResourceManager();
    if (client == nullptr || system == nullptr || manager == nullptr)
        return;
    CExoArray<CExoText> folders;
    system->GetDirectoryContents(folders, CExoText(kSavesFolder), kResourceTypeNone, true, kDirectoryOrderByName);
    const CExoText temp(kTempFolder);
    if (!manager->MakeDirectory(temp))
        manager->EmptyDirectory(temp, false, false);

    // The first save numbered 0 in name order; another is never looked at.
    CQVGuiSaveLoadEntry save;
    bool found = false;
    for (int index = 0; index < folders.GetCount() && !found; ++index)
        found = save.ReadFromFolder(folders[index]) && save.GetNumber() == kQuickSaveNumber;
    if (!found) {
        manager->DeleteDirectorySource(temp);
        return;
    }
    if (save.HasEntryFlag(CQVGuiSaveLoadEntry::kCorrupt)) {
        // A save marked corrupt is never loaded.
        director->PlayGuiSound(kRefusedOpenSound);
        return;
    }
    if (save.NeedsMissingContent()) {
        // Nothing loads and the sounds play on as they were.
        if (CTlkTable* const table = GetTlkTable())
            table->StoreCustomToken(kMissingContentToken, save.GetMissingContent());
        CQVGuiMessageBox& box = director->GetMessageBox();
        box.SetAllowCancel(false);
        box.SetCallback<CQVGuiMessageBox>(nullptr, nullptr, nullptr);
        box.SetMessageText(director->GetTalkTableText(kMissingContentStrRef));
        director->AddPanel(&box, CQVGuiDirector::kAddModal, true);
        return;
    }
    if (CExoSoundSystem* const sound = GetSoundSystem()) {
        // Every sound fades out; the fade's mode goes again at once. The
        // mode an open menu holds the sounds in is given back as the menu
        // closes below, and no other is taken.
        sound->SetSoundMode(kSoundModeFadeAll);
        sound->SetSoundMode(0);
    }
    ResetPlayTimeStart();
    AdjustBusyCount(1);
    client->SetLoadScreenImage(save.GetLastModule());
    client->ShowLoadScreen(0, 0, 0);
    client->SetLoadScreenHintRows(save.GetGameplayHint(), save.GetStoryHint());
    client->SetLoadScreenHint(client->GetNextLoadScreenHint(CExoText(), kStoryHintKind));
    client->ResetLoadScreenHintTime();
    if (!ExtractSaveToGameInProgress(kQuickSaveNumber, save.GetTitle())) {
        // The game goes on as it was.
        client->HideLoadScreen(0, 0);
        LowerBusyCount();
        director->PlayGuiSound(kRefusedOpenSound);
        return;
    }
    while (director->GetTopModalPanel() != nullptr)
        director->PopModalPanel();
    CloseInGameMenu(1);
    if (CServerExoApp* const server = GetServerExoApp())
        server->SetPlayerPlacementFlag(1);
    client->SendLoadGameRequest(static_cast<std::uint32_t>(kQuickSaveNumber), save.GetTitle(), save.GetLastModule());
}

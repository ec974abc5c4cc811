// The save screen's folder side: a save folder read into an entry of the
// list, its caption, and a save unpacked and installed as the game in
// progress.
#include "gui/frontend/CQVGuiSaveLoad.h"

#include <cerrno>
#include <cstdlib>
#include <string>

#include "client/CClientExoApp.h"
#include "client/CQVCMessage.h"
#include "exobase/CExoDiskFile.h"
#include "exobase/CExoPathAliases.h"
#include "exobase/CExoSystem.h"
#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiInGameDirector.h"
#include "resources/CExoResourceManager.h"
#include "resources/CResGFF.h"
#include "resources/CTlkTable.h"
#include "server/app/CQVSPartyState.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerExoApp.h"
#include "server/app/CServerHostLink.h"

namespace {

constexpr const char* kSavesFolder = "SAVES:";
constexpr const char* kSaveNameSeparator = " - ";
constexpr const char* kSaveInfoName = "savenfo";
constexpr const char* kSaveInfoType = "NFO ";
constexpr const char* kCorruptMarker = "CORRUPT";
constexpr std::uint16_t kTypeRes = 0;
constexpr std::int32_t kContentSlots = 6;
constexpr std::int32_t kPortraits = 3;
constexpr std::int32_t kQuickSaveNumber = 0;
// Numbers 0 and 1 are reserved for the quick save and the autosave. BuildCaption therefore treats
// a number above 1 as a numbered save and shows it less one.
constexpr std::int32_t kAutosaveNumber = 1;
constexpr std::uint32_t kSecondsAnHour = 3600;
constexpr std::uint32_t kSecondsAMinute = 60;
constexpr const char* kOldSaveName = "Old Save Game";
constexpr const char* kCloudCaption = "CLOUD SAVE";
constexpr float kLoadingFrameSeconds = 0.0f;

bool FileOpens(const CExoText& aliasedName)
{
    // The file object is a temporary, so it exists only for this test and no handle is kept for
    // the caller.
    return CExoDiskFile(aliasedName, kTypeRes, "rb").IsOpen();
}

// The number before " - ": an optional minus and digits, in range.
bool ParseSaveNumber(const std::string& text, std::int32_t& number)
{
    // Eleven characters are enough for the longest 32-bit value, "-2147483648". This cap also
    // keeps strtoll far from its own overflow.
    if (text.empty() || text.size() > 11)
        return false;
    const std::size_t first = text[0] == '-' ? 1 : 0;
    // A lone minus has no digits and is refused here; otherwise the loop below would run zero
    // times and let it through.
    if (first == text.size())
        return false;
    for (std::size_t at = first; at < text.size(); ++at) {
        if (text[at] < '0' || text[at] > '9')
            return false;
    }
    // strtoll reports a range error only through errno and never clears it, so a value left by an
    // earlier call would make a good number look bad.
    errno = 0;
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (errno != 0 || value < INT32_MIN || value > INT32_MAX)
        return false;
    // The caller's number is written only on success; each failure above leaves it untouched.
    number = static_cast<std::int32_t>(value);
    return true;
}

} // namespace

// Splits at the first dash. "Alpha - North Gate" has its dash at index 6, so the planet is the
// first 5 characters, "Alpha", and the place starts at index 8, "North Gate". A name without a
// dash goes whole into the planet and leaves the place empty.
void CQVGuiSaveLoadEntry::SplitAreaName(const CExoText& area, CExoText& planet, CExoText& place)
{
    const std::string name = area.GetChars() != nullptr ? area.GetChars() : "";
    const std::size_t dash = name.find('-');
    if (dash == std::string::npos) {
        planet = area;
        place = CExoText();
        return;
    }
    // One character on each side of the dash is dropped; a dash at either
    // end leaves that side empty.
    const std::size_t before = dash > 0 ? dash - 1 : 0;
    // substr throws when its start is past the end, so the test on afterStart below must stay; a
    // dash among the last characters gives an empty place instead.
    const std::size_t afterStart = dash + 2;
    planet = CExoText(name.substr(0, before).c_str());
    place = afterStart < name.size() ? CExoText(name.substr(afterStart).c_str()) : CExoText();
}

// Checks that the extra content the save was made with is present. Bit slot - 1 of LIVECONTENT
// stands for slot 1 to 6, so a value of 5 asks for LIVE1 and LIVE3. The first wanted slot without
// a path alias marks the entry, records its name and ends the search with false.
bool CQVGuiSaveLoadEntry::ReadLiveContent(CResGFF& info, const CResGFFStruct& root)
{
    bool found = false;
    const std::uint8_t content = info.ReadUInt8(root, "LIVECONTENT", found, 0);
    const CExoSystem* const system = GetExoSystem();
    for (std::int32_t slot = 1; slot <= kContentSlots && content != 0; ++slot) {
        CExoText alias;
        alias.Format("LIVE%d", slot);
        // The alias itself is the default, so a save that stores no name for the slot still
        // reports something such as "LIVE3".
        const CExoText name = info.ReadText(root, alias.GetChars(), found, alias);
        // Without a system object no alias counts as defined, so any slot the save asks for is
        // reported missing.
        const bool defined = system != nullptr && !system->GetPathAliases().GetAliasPath(alias, 0).IsEmpty();
        if ((content & (1u << (slot - 1))) != 0 && !defined) {
            m_entryFlags = static_cast<std::uint8_t>(m_entryFlags | kFromFolder | kMissingContent);
            m_missingContent = name;
            return false;
        }
    }
    return true;
}

// Fills the entry from one save folder. False means that the name is not that of a save and the
// entry is unchanged; true means that it belongs in the list, even when it is marked corrupt or
// lacks content.
bool CQVGuiSaveLoadEntry::ReadFromFolder(const CExoText& folder)
{
    const std::string name = folder.GetChars() != nullptr ? folder.GetChars() : "";
    // The first separator ends the number, so a title may hold one too: "3 - A - B" gives number 3
    // and title "A - B".
    const std::size_t separator = name.find(kSaveNameSeparator);
    std::int32_t number = 0;
    if (separator == std::string::npos || !ParseSaveNumber(name.substr(0, separator), number))
        return false;
    const CExoText title(name.substr(separator + std::string(kSaveNameSeparator).size()).c_str());
    // The folder name is rebuilt from the parsed parts and must match exactly. Another spelling of
    // the same number would otherwise be listed under a number and title that lead to a different
    // folder.
    if (!CServerAppCore::IsSafeGameName(title) || CServerAppCore::SaveFolderOf(number, title) != folder)
        return false;
    m_number = number;
    m_title = title;
    m_folder = folder;

    CExoResourceManager* const manager = GetExoResourceManager();
    const CExoText source = CExoText(kSavesFolder) + folder;
    const CExoText inFolder = source + CExoText("\\");
    // The marker is tested before anything is read from the folder. Such an entry keeps its
    // number, title and folder, but its other details are not filled in.
    if (FileOpens(inFolder + CExoText(kCorruptMarker))) {
        m_entryFlags = static_cast<std::uint8_t>(m_entryFlags | kFromFolder | kCorrupt);
        return true;
    }
    // The folder just added is searched first; the save screen lists with
    // no other save folder among the sources, so a folder without its own
    // information is never lent another's.
    bool found = false;
    if (manager != nullptr && manager->AddDirectorySource(source)) {
        bool complete = true;
        {
            CResGFF info(kTypeRes, CExoText(kSaveInfoType), CResName(kSaveInfoName));
            CResGFFStruct root;
            if (info.GetRootStruct(root)) {
                m_areaName = info.ReadText(root, "AREANAME", found, CExoText());
                m_lastModule = info.ReadText(root, "LASTMODULE", found, CExoText());
                m_timePlayed = info.ReadUInt32(root, "TIMEPLAYED", found, 0);
                // The fallback name serves three cases: information without this field,
                // information that cannot be read, and a folder that cannot be added as a source.
                m_saveName = info.ReadText(root, "SAVEGAMENAME", found, CExoText(kOldSaveName));
                const std::uint8_t cheat = info.ReadUInt8(root, "CHEATUSED", found, 0);
                const std::uint8_t reboot = info.ReadUInt8(root, "REBOOTAUTOSAVE", found, 0);
                const std::uint8_t autosave = info.ReadUInt8(root, "PCAUTOSAVE", found, 0);
                // The three flags are cleared before being set again, so a reread entry keeps no
                // stale ones. Only the lowest bit of each byte counts: cheat 1, reboot 0 and
                // autosave 1 give 0x80 | 0x10 = 0x90.
                m_entryFlags = static_cast<std::uint8_t>((m_entryFlags & ~(kCheatUsed | kRebootAutosave | kPcAutosave)) |
                                                         ((cheat & 1) << 7) | ((reboot & 1) << 3) |
                                                         ((autosave & 1) << 4));
                m_screenshot = info.ReadText(root, "SCREENSHOT", found, CExoText());
                // The current value is the default for both hints, so a save without these fields
                // leaves them as they were.
                m_gameplayHint = info.ReadUInt8(root, "GAMEPLAYHINT", found, m_gameplayHint);
                m_storyHint = info.ReadUInt8(root, "STORYHINT", found, m_storyHint);
                // A false result also skips the portraits, as the loop tests complete before its
                // first pass.
                complete = ReadLiveContent(info, root);
                for (std::int32_t index = 0; index < kPortraits && complete; ++index) {
                    CExoText label;
                    label.Format("PORTRAIT%d", index);
                    m_portraits[index] = info.ReadResName(root, label.GetChars(), found, CResName());
                }
            } else {
                m_saveName = CExoText(kOldSaveName);
            }
        }
        // The source is removed before the result is looked at, so it does not stay behind for the
        // next folder when content is missing.
        manager->DeleteDirectorySource(source);
        // Returning here keeps the kMissingContent flag and the name set by ReadLiveContent, both
        // of which the end of the method clears.
        if (!complete)
            return true;
    } else {
        m_saveName = CExoText(kOldSaveName);
    }
    m_entryFlags = static_cast<std::uint8_t>((m_entryFlags & ~(kCorrupt | kMissingContent)) | kFromFolder);
    m_missingContent = CExoText();
    return true;
}

// Builds the text shown in the list. Custom tokens are stored first, then the string that uses
// them is fetched and expanded, so ExpandTokens must stay after both branches. Without a string
// table the fetched texts are empty and nothing is expanded.
void CQVGuiSaveLoadEntry::BuildCaption(const CExoText& folder)
{
    m_folder = folder;
    CTlkTable* const table = GetTlkTable();
    const auto text = [table](std::uint32_t stringRef) {
        return table != nullptr ? table->GetText(stringRef) : CExoText();
    };
    const auto token = [table](std::int32_t number, const CExoText& value) {
        if (table != nullptr)
            table->StoreCustomToken(number, value);
    };
    const auto number = [](std::uint32_t value) {
        CExoText formatted;
        formatted.Format("%u", value);
        return formatted;
    };
    CExoText caption = m_number == kQuickSaveNumber   ? text(CQVGuiSaveLoad::kQuickSaveStrRef)
                       : m_number == kAutosaveNumber ? text(CQVGuiSaveLoad::kAutosaveStrRef)
                                                     : folder;
    const std::uint32_t hours = m_timePlayed / kSecondsAnHour;
    // The same 60 turns seconds into minutes and then drops the full hours: 7384 seconds are 2
    // hours and 123 % 60 = 3 minutes.
    const std::uint32_t minutes = (m_timePlayed / kSecondsAMinute) % kSecondsAMinute;
    // The unsigned comparison sends negative numbers into this branch as well as those from 2 up;
    // their caption is replaced at the end.
    if (static_cast<std::uint32_t>(m_number) > static_cast<std::uint32_t>(kAutosaveNumber)) {
        CExoText shown;
        // Save number 2 is shown as 1, because the first two numbers belong to the quick save and
        // the autosave.
        shown.Format("%d", m_number - 1);
        token(0, shown);
        token(1, number(hours));
        token(2, number(minutes));
        // The player's name is a token's value: it is shown as typed, never
        // read for tokens of its own.
        token(3, m_saveName);
        caption = text(CQVGuiSaveLoad::kNumberedSaveStrRef);
    } else {
        // Here hours and minutes are tokens 0 and 1, while the numbered form uses 1 and 2 for
        // them. The two strings are not interchangeable without renumbering the tokens.
        token(0, number(hours));
        token(1, number(minutes));
        caption = caption + text(CQVGuiSaveLoad::kTimePlayedStrRef);
    }
    if (table != nullptr)
        table->ExpandTokens(caption);
    // This must come after the expansion, since it overrides whatever either branch built for a
    // negative number.
    if (m_number < 0)
        caption = CExoText(kCloudCaption);
    m_caption.GetStyle().SetText(caption);
}

// Walks from the director to the client to the in-game director; a missing link in that chain
// gives false, the same answer as a failed extraction.
bool CQVGuiSaveLoad::ExtractSave(std::int32_t number, const CExoText& title)
{
    CQVGuiDirector* const director = GetGlobalGuiDirector();
    CClientExoApp* const client = director != nullptr ? director->GetClient() : nullptr;
    CQVGuiInGameDirector* const inGame = client != nullptr ? client->GetInGameGuiDirector() : nullptr;
    return inGame != nullptr && inGame->ExtractSaveArchive(number, title);
}

bool CQVGuiSaveLoad::InstallSaveAsGameInProgress(std::int32_t number, const CExoText& title)
{
    CQVGuiDirector* const director = GetGlobalGuiDirector();
    CClientExoApp* const client = director != nullptr ? director->GetClient() : nullptr;
    CQVGuiInGameDirector* const inGame = client != nullptr ? client->GetInGameGuiDirector() : nullptr;
    return inGame != nullptr && inGame->ExtractSaveToGameInProgress(number, title);
}

// Maps the extraction's progress onto part of the load bar: base + index / count * range, cut to a
// whole number. Index 3 of 4 with base 10 and range 20 gives 10 + 15 = 25.
void CQVGuiSaveLoad::OnExtractProgress(std::int32_t index, std::int32_t count, std::int32_t base, std::int32_t range)
{
    CQVGuiDirector* const director = GetGlobalGuiDirector();
    CClientExoApp* const client = director != nullptr ? director->GetClient() : nullptr;
    // A count of zero would divide by zero, so the bar is left alone then; the loading frame below
    // is still pumped.
    if (client != nullptr && count > 0) {
        // The conversion to float comes before the division, as integer division would give 0
        // until index reached count.
        const float share = static_cast<float>(index) / static_cast<float>(count) * static_cast<float>(range);
        client->SetLoadBarPosition(base + static_cast<std::int32_t>(share), 1);
    }
    if (CServerHostLink* const host = GetServerHostLink())
        host->PumpLoadingFrame(kLoadingFrameSeconds);
}

namespace {

constexpr const char* kAutosaveTitle = "AUTOSAVE";
constexpr const char* kTempFolder = "TEMP:";
constexpr const char* kPlayerInfoName = "pifo";
constexpr const char* kNoWaypoint = "*";
constexpr std::uint16_t kTypeIfo = 2014;
// The load bar's stage shares of the module load that follows.
constexpr std::int32_t kResumeStageShares[] = {10, 20, 23, 23, 23};

// The load bar at the position, then a loading frame.
void StepLoadBar(CClientExoApp& client, std::int32_t position, bool frame = true)
{
    client.SetLoadBarPosition(position, 1);
    // With frame set to false only the bar's position changes; the next step that pumps a frame
    // comes later.
    if (CServerHostLink* const host = GetServerHostLink(); host != nullptr && frame)
        host->PumpLoadingFrame(kLoadingFrameSeconds);
}

} // namespace

// Turns the autosave into the running game: installs it, prepares the temporary folder, restores
// party, globals and saved parameters, then changes to the module. The caller puts the load screen
// up beforehand and takes it down again when this returns false.
bool CQVGuiSaveLoad::ResumeAutosave(const CExoText& module)
{
    CClientExoApp* const client = Client();
    CExoResourceManager* const manager = GetExoResourceManager();
    if (client == nullptr || manager == nullptr)
        return false;
    const CExoText folder = CExoText(kSavesFolder) + CServerAppCore::SaveFolderOf(kAutosaveNumber, CExoText(kAutosaveTitle));
    StepLoadBar(*client, 5, false);
    StepLoadBar(*client, 10);
    // The autosave takes the game in progress's place in one step: one that
    // cannot be unpacked leaves the game as it was.
    if (!InstallSaveAsGameInProgress(kAutosaveNumber, CExoText(kAutosaveTitle)))
        return false;
    // A folder that cannot be made is taken to exist already and is emptied. This has to precede
    // the copy below, which puts the player's information into it.
    if (!manager->MakeDirectory(CExoText(kTempFolder)))
        manager->EmptyDirectory(CExoText(kTempFolder), false, false);
    manager->CopyAliasedFile(folder + CExoText("\\") + CExoText(kPlayerInfoName),
                             CExoText(kTempFolder) + CExoText(kPlayerInfoName), kTypeIfo, kTypeIfo);
    client->SetSkipCharacterUpload(true);
    StepLoadBar(*client, 25);

    CServerExoApp* const server = GetServerExoApp();
    if (server == nullptr)
        return false;
    // If the folder or its parameters cannot be read, the values of this fresh object are what the
    // server and client receive below.
    CQVAutoSaveParams resume;
    // The folder is a resource source only while the party table, the global variables and the
    // save information are read. It is removed again before the module change.
    if (manager->AddDirectorySource(folder)) {
        server->GetPartyState().ReadPartyTable();
        StepLoadBar(*client, 30);
        server->LoadGlobalVariables();
        StepLoadBar(*client, 35);
        // Only the folder's own save information: another source's lends
        // none.
        if (FileOpens(folder + CExoText("\\") + CExoText(kSaveInfoName))) {
            CResGFF info(kTypeRes, CExoText(kSaveInfoType), CResName(kSaveInfoName));
            StepLoadBar(*client, 40);
            CResGFFStruct root;
            CResGFFStruct params;
            if (info.GetRootStruct(root) && info.ReadStruct(params, root, "AUTOSAVEPARAMS"))
                resume.Read(info, params);
        }
        StepLoadBar(*client, 45);
        manager->DeleteDirectorySource(folder);
    }
    // A stored "*" means no waypoint and is passed on as empty text.
    server->SetNextModuleWaypoint(resume.startWaypoint == kNoWaypoint ? CExoText() : resume.startWaypoint);
    server->SetSavedCalendar(resume.date.year, resume.date.month, resume.date.day, resume.date.hour,
                             resume.date.minute, resume.date.second, resume.date.millisecond);
    server->SetSavedPauseTime(resume.pauseTime);
    server->SetSavedPauseDay(resume.pauseDay);
    // Movies are queued in their saved order, and empty slots are skipped.
    for (const CExoText& movie : resume.movies) {
        if (!movie.IsEmpty())
            client->QueueMovie(movie);
    }
    if (CQVGuiInGameDirector* const inGame = client->GetInGameGuiDirector())
        inGame->SetStatusSummaryState(resume.statusSummary);
    client->SetLoadScreenMusic(resume.loadMusic);
    StepLoadBar(*client, 50);
    Close();
    // The bar drops from 50 back to 10 without a frame, and the shares set next divide the module
    // load that follows into five stages.
    StepLoadBar(*client, 10, false);
    for (std::int32_t stage = 0; stage < static_cast<std::int32_t>(std::size(kResumeStageShares)); ++stage)
        client->SetLoadBarStageShare(stage, kResumeStageShares[stage]);
    // The saved module comes back by a module change: the player's
    // creature is the one the autosave carried over.
    server->SetLoadingFromSave(1);
    // The loading flag is already set when the change begins, and the result of the change decides
    // what the caller does with the load screen.
    return server->ChangeModule(module);
}

// Resumes an autosave from the list behind its module's load screen. From the main menu a server
// must be started and the local player connected first; within a game the running server is used.
// Each failure takes the load screen down and tells the player.
void CQVGuiSaveLoad::ResumeAutosaveEntry(const CQVGuiSaveLoadEntry& entry)
{
    CClientExoApp* const client = Client();
    CQVGuiInGameDirector* const inGame = client->GetInGameGuiDirector();
    client->SetLoadScreenImage(entry.GetLastModule());
    client->ShowLoadScreen(1, 1, 0);
    StepLoadBar(*client, 0);
    if (IsFromMainMenu()) {
        // A new server first: the old one's shutdown takes the game folders
        // with it.
        client->StartServer();
        client->FreezeWorldClocks();
        if (client->ConnectLocalPlayer()) {
            if (CQVCMessage* const message = client->GetMessage())
                message->SendServerStatusRequest();
            client->SetInputMode(0, 1);
            // Input dispatch stays off when the resume succeeds, since that path returns at once.
            // The failure path below turns it on again.
            client->DisableInputDispatch();
            if (ResumeAutosave(entry.GetLastModule()))
                return;
        }
        // Reached both when the connection fails and when the resume fails, so it also runs when
        // dispatch was never turned off.
        client->EnableInputDispatch();
        client->HideLoadScreen(0, 0);
        if (inGame != nullptr)
            inGame->LowerBusyCount();
        Close();
        // The main menu is brought back before the notice is given, as the save screen has just
        // been closed.
        client->ShowMainMenu();
        Tell(CExoText(kLoadFailedText));
        return;
    }
    if (ResumeAutosave(entry.GetLastModule())) {
        // The loop removes the modal panels one after another until none is on top; only then is
        // the in-game menu closed.
        while (m_director != nullptr && m_director->GetTopModalPanel() != nullptr)
            m_director->PopModalPanel();
        if (inGame != nullptr)
            inGame->CloseInGameMenu(0);
        return;
    }
    client->HideLoadScreen(0, 0);
    if (inGame != nullptr)
        inGame->LowerBusyCount();
    Tell(CExoText(kLoadFailedText));
}

// The save and load screen: lists the save folders under "SAVES:", shows
// the chosen save's planet, area, party portraits, screenshot and cheat
// mark, and loads, saves (through the save name panel), deletes or copies
// the chosen save to the cloud. The main menu opens it in load mode (its
// continue button loads the newest save through it at once); the in-game
// options page in load or save mode. Its folder side (reading a folder into
// an entry, unpacking a save, resuming the autosave) is in
// CQVGuiSaveLoad_Folders.cpp.
#pragma once

#include <cstdint>

#include "exobase/CExoText.h"
#include "gui/CQVGuiButton.h"
#include "gui/CQVGuiLabel.h"
#include "gui/CQVGuiListBox.h"
#include "gui/CQVGuiPanel.h"
#include "gui/CQVGuiRadioButton.h"
#include "gui/hud/IosFloatingButtonIcon.h"
#include "resources/CResName.h"

class CClientExoApp;
class CQVGuiMessageBox;
class CResGFF;
struct CResGFFStruct;

// One row of the list: a radio button carrying what was read from one save
// folder, its name "%06d - %s" (number, title) and its "savenfo".
class CQVGuiSaveLoadEntry : public CQVGuiRadioButton {
public:
    // Flag bits.
    static constexpr std::uint8_t kFromFolder = 0x01;
    static constexpr std::uint8_t kCorrupt = 0x02;
    static constexpr std::uint8_t kNewSave = 0x04;
    static constexpr std::uint8_t kRebootAutosave = 0x08;
    static constexpr std::uint8_t kPcAutosave = 0x10;
    static constexpr std::uint8_t kMissingContent = 0x20;
    static constexpr std::uint8_t kNewSaveMark = 0x40;
    static constexpr std::uint8_t kCheatUsed = 0x80;

    // Fills the entry from the folder. False, with nothing read, for a name
    // that is no save's: no " - ", a number that is not one, a title a save
    // could not have (a separator, "..", ':' or a control code), or a name
    // that the number and title do not give back as they are; such a folder
    // is never listed, so every folder the screen reads, shows, loads or
    // deletes is one the listing gave. A "CORRUPT" marker gives an entry
    // with empty details; a folder without "savenfo" reads as "Old Save
    // Game".
    bool ReadFromFolder(const CExoText& folder);
    // The caption: "CLOUD SAVE", the quick save or autosave with the time
    // played, or a numbered save with its number less one, the time played
    // and the player's name for it.
    void BuildCaption(const CExoText& folder);

    // The area name as the screen splits it: before and after its first
    // "-", a character dropped on each side; without one, all of it before.
    static void SplitAreaName(const CExoText& area, CExoText& planet, CExoText& place);

    std::uint8_t GetEntryFlags() const { return m_entryFlags; }
    void SetEntryFlags(std::uint8_t flags) { m_entryFlags = flags; }
    bool HasEntryFlag(std::uint8_t flag) const { return (m_entryFlags & flag) != 0; }
    std::int32_t GetNumber() const { return m_number; }
    void SetNumber(std::int32_t number) { m_number = number; }
    std::uint32_t GetTimePlayed() const { return m_timePlayed; }
    std::int32_t GetMissingSpace() const { return m_missingSpace; }
    void SetMissingSpace(std::int32_t units) { m_missingSpace = units; }
    std::uint8_t GetGameplayHint() const { return m_gameplayHint; }
    std::uint8_t GetStoryHint() const { return m_storyHint; }
    const CExoText& GetSaveName() const { return m_saveName; }
    // The title after " - ".
    const CExoText& GetTitle() const { return m_title; }
    const CExoText& GetAreaName() const { return m_areaName; }
    const CExoText& GetLastModule() const { return m_lastModule; }
    // The whole folder name.
    const CExoText& GetFolder() const { return m_folder; }
    const CExoText& GetScreenshot() const { return m_screenshot; }
    bool NeedsMissingContent() const { return HasEntryFlag(kMissingContent); }
    const CExoText& GetMissingContent() const { return m_missingContent; }
    const CResName& GetPortrait(std::int32_t index) const { return m_portraits[static_cast<std::size_t>(index)]; }

private:
    // False, with the content's name, when a slot the save needs has no
    // folder alias on this device.
    bool ReadLiveContent(CResGFF& info, const CResGFFStruct& root);

    std::uint8_t m_entryFlags = 0;
    std::int32_t m_number = 0;
    std::uint32_t m_timePlayed = 0;
    std::int32_t m_missingSpace = 0;
    std::uint8_t m_gameplayHint = 0;
    std::uint8_t m_storyHint = 0;
    CExoText m_saveName{"Bad"};
    CExoText m_title;
    CExoText m_areaName;
    CExoText m_lastModule;
    CExoText m_folder;
    CExoText m_screenshot;
    CExoText m_missingContent;
    CResName m_portraits[3];
};

class CQVGuiSaveLoad : public CQVGuiPanel {
public:
    // Mode bits.
    static constexpr std::uint8_t kSaveMode = 0x01;
    static constexpr std::uint8_t kFromMainMenu = 0x02;

    // Talk-table strings.
    static constexpr std::uint32_t kLoadTitleStrRef = 1585;
    static constexpr std::uint32_t kSaveButtonStrRef = 1587;
    static constexpr std::uint32_t kSaveTitleStrRef = 1588;
    static constexpr std::uint32_t kLoadButtonStrRef = 1589;
    static constexpr std::uint32_t kNewSaveStrRef = 1590;
    static constexpr std::uint32_t kOverwriteStrRef = 1591;
    static constexpr std::uint32_t kDeleteStrRef = 1592;
    static constexpr std::uint32_t kAutosaveStrRef = 1593;
    static constexpr std::uint32_t kLoadQuestionStrRef = 32155;
    static constexpr std::uint32_t kNoFreeNumberStrRef = 42490;
    static constexpr std::uint32_t kNoSavesStrRef = 42491;
    static constexpr std::uint32_t kNoRoomStrRef = 47989;
    static constexpr std::uint32_t kQuickSaveStrRef = 47991;
    static constexpr std::uint32_t kTimePlayedStrRef = 48205;
    static constexpr std::uint32_t kNumberedSaveStrRef = 48519;
    static constexpr std::uint32_t kMissingContentStrRef = 0;
    // The notice of a save that could not be put in place of the game.
    static constexpr const char* kLoadFailedText = "The save could not be loaded; the game goes on as it was.";

    // The first and the last number of a manual save.
    static constexpr std::int32_t kFirstManualNumber = 2;
    static constexpr std::int32_t kLastManualNumber = 999;

    // The main menu passes (false, true); the in-game options page
    // (false or true, false).
    CQVGuiSaveLoad(CQVGuiDirector* director, bool saveMode, bool fromMainMenu);
    ~CQVGuiSaveLoad() override;

    // A change the cloud reported rebuilds the list.
    void Update(float timeStep) override;
    // Back, and events 40, 45 and 46, leave the screen: from the main menu
    // the menu comes back.
    void HandleInputEvent(std::int32_t event, bool pressed) override;

    // Lists the folders; in save mode the new-save entry first and neither
    // the quick save, the autosave nor the cloud save; in load mode with no
    // save the screen closes with string 42491.
    void BuildSaveList();
    // The details of the entry the list highlights.
    void ShowEntryDetails(CQVGuiControl* control);

    // Loads the entry's save. From the main menu at once: the save installed
    // as the game in progress, a new server, the local player connected and
    // the save asked for. In game after the load question. A save that
    // cannot be installed loads nothing: the game goes on and the player is
    // told.
    void LoadGame(const CQVGuiSaveLoadEntry* entry);
    // The name panel's answer: the save request for the selected entry, and
    // the screen closes.
    void SaveWithName(const CExoText& name);

    // The save's archive unpacked into "FUTUREGAME:"; false, with that
    // folder emptied, when it could not be unpacked whole.
    static bool ExtractSave(std::int32_t number, const CExoText& title);
    // The save unpacked and put in place of "GAMEINPROGRESS:" in one step;
    // false, with the game in progress as it was, when either failed.
    static bool InstallSaveAsGameInProgress(std::int32_t number, const CExoText& title);
    // The load bar over the stage's share after each unpacked entry, then a
    // loading frame.
    static void OnExtractProgress(std::int32_t index, std::int32_t count, std::int32_t base, std::int32_t range);
    // The autosave unpacked in place of the game in progress, its party
    // table, globals and resume parameters restored and the server changed
    // to the module. False, with the game as it was, when the autosave
    // could not be unpacked.
    bool ResumeAutosave(const CExoText& module);

    bool IsSaveMode() const { return (m_modeFlags & kSaveMode) != 0; }
    bool IsFromMainMenu() const { return (m_modeFlags & kFromMainMenu) != 0; }
    std::int32_t GetNextFreeNumber() const { return m_nextFreeNumber; }
    CQVGuiListBox& GetGamesList() { return m_gamesList; }
    CQVGuiSaveLoadEntry* GetEntry(std::int32_t index) const;
    CQVGuiSaveLoadEntry* GetSelectedEntry() const;
    CQVGuiButton& GetSaveLoadButton() { return m_saveLoadButton; }
    CQVGuiButton& GetBackButton() { return m_backButton; }
    CQVGuiButton& GetDeleteButton() { return m_deleteButton; }
    CQVGuiButton& GetCloudButton() { return m_cloudButton; }
    CQVGuiLabel& GetPanelNameLabel() { return m_panelNameLabel; }
    CQVGuiLabel& GetScreenshotLabel() { return m_screenshotLabel; }
    CQVGuiLabel& GetPlanetLabel() { return m_planetLabel; }
    CQVGuiLabel& GetAreaLabel() { return m_areaLabel; }
    CQVGuiLabel& GetPartyLabel(std::int32_t index) { return m_partyLabels[static_cast<std::size_t>(index)]; }

private:
    CClientExoApp* Client() const;
    void Close();
    // Leaving the screen: closed, and from the main menu the menu again,
    // else the modal stack popped once.
    void Leave();
    // The shared message box: asking offers Cancel and calls back; telling
    // does neither.
    void Ask(std::uint32_t stringRef, void (CQVGuiSaveLoad::*callback)(CQVGuiMessageBox&, void*), void* user);
    void Ask(const CExoText& text, void (CQVGuiSaveLoad::*callback)(CQVGuiMessageBox&, void*), void* user);
    void Tell(const CExoText& text);
    CExoText TalkText(std::uint32_t stringRef) const;
    void ShowScreenshot(const CQVGuiSaveLoadEntry& entry);
    void RemoveScreenshotSource();
    // The list rebuilt with the selection kept where it stood, or on the new
    // last entry.
    void RebuildKeepingSelection();
    bool LoadFromMainMenu(const CQVGuiSaveLoadEntry& entry);
    bool LoadInGame(const CQVGuiSaveLoadEntry& entry);
    void ResumeAutosaveEntry(const CQVGuiSaveLoadEntry& entry);

    void OnLoadChosen(CQVGuiControl* control);
    void OnSaveChosen(CQVGuiControl* control);
    void OnDeleteChosen(CQVGuiControl* control);
    void OnCloudChosen(CQVGuiControl* control);
    void OnLoadConfirmed(CQVGuiMessageBox& box, void* user);
    void OnOverwriteConfirmed(CQVGuiMessageBox& box, void* user);
    void OnDeleteConfirmed(CQVGuiMessageBox& box, void* user);
    void OnCloudConfirmed(CQVGuiMessageBox& box, void* user);
    void OpenSaveNamePanel(const CQVGuiSaveLoadEntry& entry);

    IosFloatingButtonIcon m_gamepadIcon;
    CExoText m_screenshotFolder;
    CQVGuiLabel m_panelNameLabel;
    CQVGuiLabel m_screenshotLabel;
    CQVGuiLabel m_planetLabel;
    CQVGuiLabel m_areaLabel;
    CQVGuiLabel m_partyLabels[3];
    CQVGuiListBox m_gamesList;
    CQVGuiButton m_saveLoadButton;
    CQVGuiButton m_backButton;
    CQVGuiButton m_deleteButton;
    CQVGuiButton m_cloudButton;
    std::uint8_t m_modeFlags = 0;
    std::int32_t m_nextFreeNumber = kFirstManualNumber;
    bool m_tempSourceAdded = false;
};

/*
 * Lists the saved games and lets the player load, save, delete or copy one to the cloud.
 * BuildSaveList turns the folders under SAVES: into list entries, and highlighting an entry fills
 * the details beside the list. The actions work on the list's selected entry and look it up again
 * after a question, because a rebuild replaces the entry objects. Questions and notices share the
 * director's one message box. A rebuild in load mode that finds no saves closes the screen, so
 * code that runs after one must first test kDeletePending.
 */
#include "gui/frontend/CQVGuiSaveLoad.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "audio/CExoSoundSystem.h"
#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCMessage.h"
#include "exobase/CExoArray.h"
#include "exobase/CExoDiskFile.h"
#include "exobase/CExoSystem.h"
#include "exobase/FileUtilities.h"
#include "gui/CQVGuiControl.h"
#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiInGameDirector.h"
#include "gui/frontend/CQVGuiSaveNamePanel.h"
#include "gui/hud/MiscTextLines.h"
#include "gui/ingame/CQVGuiMessageBox.h"
#include "platform/CloudSaves.h"
#include "platform/DisplayMetrics.h"
#include "platform/UsageReports.h"
#include "platform/WinRuntime.h"
#include "resources/CExoResourceManager.h"
#include "resources/CTlkTable.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerExoApp.h"
#include "server/app/PlayTimer.h"

namespace {

constexpr const char* kLayoutName = "saveload";
constexpr const char* kSavesFolder = "SAVES:";
constexpr const char* kTempFolder = "TEMP:";
constexpr const char* kOptionsFolder = "OPTIONS:";
constexpr const char* kOptionsFile = "OPTIONS:OPT";
constexpr const char* kScreenshotResource = "screen";
constexpr const char* kCheatUsedText = "Cheat Used";
constexpr const char* kPendingCharacter = "test";
constexpr std::uint16_t kTypeTga = 3;
constexpr std::int32_t kEntryHeight = 42;
constexpr std::int32_t kScreenEntryHeight = 50;
constexpr std::int32_t kCloudButtonWidth = 117;
constexpr std::int32_t kCloudButtonHeight = 77;
constexpr std::int32_t kGamepadIconOffset = -7;
// The room a save needs, in units of 16,384 bytes: a little more without
// the options file.
constexpr std::uint64_t kSpaceUnit = 16384;
// In bytes, 1600 units are 26,214,400 and 1602 units are 26,247,168.
constexpr std::int32_t kSpaceNeeded = 1600;
constexpr std::int32_t kSpaceNeededWithoutOptions = 1602;
constexpr std::int32_t kStoryHintKind = 2;
constexpr std::int32_t kCloseSound = 0;
constexpr std::int32_t kRefusedSound = 2;
// The line of "data/misc.txt" that asks before a copy to the cloud.
constexpr std::int32_t kCloudQuestionRow = 1;
constexpr std::int32_t kGameInputMode = 0;

const Vector kNormalCaption{0.0f, 0.66f, 0.98f};
const Vector kDimCaption{0.0f, 0.33f, 0.49f};
const Vector kHighlightWhite{1.0f, 1.0f, 1.0f};
const Vector kHighlightGrey{0.35f, 0.35f, 0.35f};
const Vector kMarkColour{0.98f, 1.0f, 0.0f};

// This changes the look alone: a dimmed button can still be pressed, and it is LoadGame that turns
// down a save that cannot be loaded.
void SetCaptionColours(CQVGuiButton& button, bool normal)
{
    button.GetCaption().GetStyle().SetColor(normal ? kNormalCaption : kDimCaption);
    button.GetHilightBorder().GetStyle().SetColour(normal ? kHighlightWhite : kHighlightGrey);
}

// A typed name as a save keeps it: its text without control codes.
CExoText PlainName(const CExoText& name)
{
    // A null text counts as empty. Taking each character as unsigned keeps bytes from 0x80 up,
    // which as negative values would fall below 0x20 and be dropped. For example "A", a tab, "B"
    // and 0x7F become "AB".
    std::string text = name.GetChars() != nullptr ? name.GetChars() : "";
    text.erase(std::remove_if(text.begin(), text.end(), [](unsigned char c) { return c < 0x20 || c == 0x7F; }),
               text.end());
    return CExoText(text.c_str());
}

} // namespace

CQVGuiSaveLoad::CQVGuiSaveLoad(CQVGuiDirector* director, bool saveMode, bool fromMainMenu) : CQVGuiPanel(director)
{
    LoadLayout(CExoText(kLayoutName));
    BindControl(&m_panelNameLabel, CExoText("LBL_PANELNAME"), true);
    BindControl(&m_screenshotLabel, CExoText("LBL_SCREENSHOT"), true);
    BindControl(&m_planetLabel, CExoText("LBL_PLANETNAME"), true);
    BindControl(&m_areaLabel, CExoText("LBL_AREANAME"), true);
    BindControl(&m_partyLabels[0], CExoText("LBL_PM1"), true);
    BindControl(&m_partyLabels[1], CExoText("LBL_PM2"), true);
    BindControl(&m_partyLabels[2], CExoText("LBL_PM3"), true);
    BindControl(&m_gamesList, CExoText("LB_GAMES"), true);
    BindControl(&m_saveLoadButton, CExoText("BTN_SAVELOAD"), true);
    BindControl(&m_backButton, CExoText("BTN_BACK"), true);
    BindControl(&m_deleteButton, CExoText("BTN_DELETE"), true);
    ReleaseLayout();
    for (CQVGuiButton* button : {&m_saveLoadButton, &m_backButton, &m_deleteButton})
        button->SetFocusable(false);
    m_backButton.SetEventHandler(GuiEvent::kAccept, static_cast<CQVGuiPanel*>(this), &CQVGuiPanel::HandleControlCancel);
    m_deleteButton.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiSaveLoad::OnDeleteChosen);

    const CQVGuiExtent shot = m_screenshotLabel.GetExtent();
    // The button sits in the screenshot's top right corner: a shot at left 100 and 200 wide puts
    // it at 100 + 200 - 117 = 183.
    m_cloudButton.SetExtent(
        CQVGuiExtent{shot.left + shot.width - kCloudButtonWidth, shot.top, kCloudButtonWidth, kCloudButtonHeight});
    m_cloudButton.GetBorder().GetStyle().SetFill(CResName("ipho_cloud"), true);
    m_cloudButton.GetHilightBorder().GetStyle().SetFill(CResName("ipho_cloud2"), true);
    AddControl(&m_cloudButton);
    m_cloudButton.SetFocusable(false);
    m_cloudButton.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiSaveLoad::OnCloudChosen);

    // A tap on the entry already selected does not load it: BTN_SAVELOAD or
    // an accept does.
    m_gamesList.SetSelectOnly(1);
    // The prototype gets its colours before BuildSaveList runs, because the entries copy their
    // style from it.
    if (CQVGuiControl* const prototype = m_gamesList.GetPrototype()) {
        if (CQVGuiButton* const item = prototype->AsButton()) {
            item->GetCaption().GetStyle().SetColor(kNormalCaption);
            item->GetHilightBorder().GetStyle().SetColour(kMarkColour);
            item->GetHilightBorder().GetStyle().SetPulsing(true, true, false);
        }
    }

    // The flags must be set before BuildSaveList, which reads the save mode and may call Leave,
    // which reads where the screen was opened from.
    m_modeFlags = static_cast<std::uint8_t>((saveMode ? kSaveMode : 0) | (fromMainMenu ? kFromMainMenu : 0));
    m_nextFreeNumber = kFirstManualNumber;
    m_panelNameLabel.GetText().GetStyle().SetStrRef(
        static_cast<std::int32_t>(saveMode ? kSaveTitleStrRef : kLoadTitleStrRef));
    m_saveLoadButton.GetCaption().GetStyle().SetStrRef(
        static_cast<std::int32_t>(saveMode ? kSaveButtonStrRef : kLoadButtonStrRef));
    // The button and the list entries share one handler for the mode, so both ways of accepting
    // behave alike.
    m_saveLoadButton.SetEventHandler(GuiEvent::kAccept, this,
                                     saveMode ? &CQVGuiSaveLoad::OnSaveChosen : &CQVGuiSaveLoad::OnLoadChosen);

    // With no saves in load mode this already closes the panel and shows a notice. Deletion is
    // deferred, so the rest of the constructor still works on a live object.
    BuildSaveList();
    // The source is added after BuildSaveList has made or emptied the folder. The result is kept
    // so that the destructor removes the source only if it was added here.
    if (CExoResourceManager* const manager = GetExoResourceManager())
        m_tempSourceAdded = manager->AddDirectorySource(CExoText(kTempFolder));
    SetFocusedControl(&m_gamesList, false);

    int screenWidth = 0;
    int screenHeight = 0;
    // The proportions are compared by cross-multiplying whole numbers, which avoids rounding. For
    // a 200 by 150 shot on a 1920 by 1080 screen, 216,000 differs from 288,000, so the height
    // becomes 112 and the top moves down by (150 - 112) / 2 = 19.
    if (Zel::GetGameScreenSize(&screenWidth, &screenHeight) == 1 && screenHeight > 0 && shot.height > 0 &&
        shot.width * screenHeight != shot.height * screenWidth) {
        // The screenshot keeps the screen's proportions within its width.
        CQVGuiExtent fitted = shot;
        fitted.height = static_cast<std::int32_t>(static_cast<float>(shot.width) /
                                                  (static_cast<float>(screenWidth) / static_cast<float>(screenHeight)));
        fitted.top += (shot.height - fitted.height) / 2;
        m_screenshotLabel.SetExtent(fitted);
        // The cloud button was placed against the unfitted shot, so it follows the new top edge.
        CQVGuiExtent cloud = m_cloudButton.GetExtent();
        cloud.top = fitted.top;
        m_cloudButton.SetExtent(cloud);
    }
    AddGamepadGlyphToCaption(m_deleteButton, 'x');
    // The extent is read again here because the fitting above may have moved the button.
    const CQVGuiExtent cloud = m_cloudButton.GetExtent();
    m_gamepadIcon.AttachTo(*this, 'y', cloud.left, cloud.top, kGamepadIconOffset, kGamepadIconOffset);
    const bool cloudShown = IosCloudIsAvailable() != 0;
    m_cloudButton.SetVisible(cloudShown);
    m_gamepadIcon.SetVisible(cloudShown);
}

CQVGuiSaveLoad::~CQVGuiSaveLoad()
{
    // The manager is tested because it may be gone by now. Both folder sources this screen may
    // have added are taken back, so none outlives it.
    CExoResourceManager* const manager = GetExoResourceManager();
    if (manager != nullptr && m_tempSourceAdded)
        manager->DeleteDirectorySource(CExoText(kTempFolder));
    RemoveScreenshotSource();
    m_gamesList.ClearItems();
}

CClientExoApp* CQVGuiSaveLoad::Client() const
{
    return m_director != nullptr ? m_director->GetClient() : nullptr;
}

CExoText CQVGuiSaveLoad::TalkText(std::uint32_t stringRef) const
{
    // Without a director the global lookup is used, so the texts do not depend on having one.
    return m_director != nullptr ? m_director->GetTalkTableText(stringRef) : GetTalkTableText(stringRef);
}

CQVGuiSaveLoadEntry* CQVGuiSaveLoad::GetEntry(std::int32_t index) const
{
    // The cast gives null both for an index without an item and for an item of another type;
    // callers test for null.
    return dynamic_cast<CQVGuiSaveLoadEntry*>(m_gamesList.GetItem(index));
}

CQVGuiSaveLoadEntry* CQVGuiSaveLoad::GetSelectedEntry() const
{
    return dynamic_cast<CQVGuiSaveLoadEntry*>(m_gamesList.GetSelectedItem());
}

void CQVGuiSaveLoad::Close()
{
    // Deletion is deferred, so a handler of this panel can call Close and go on using the panel
    // and its entries until it returns.
    DeleteLater();
}

void CQVGuiSaveLoad::Leave()
{
    // Coming from the main menu, the menu is shown again. In a game the panel is popped only when
    // it is on top, so that no other modal panel is removed in its place.
    Close();
    CClientExoApp* const client = Client();
    if (IsFromMainMenu()) {
        if (client != nullptr)
            client->ShowMainMenu();
    } else if (m_director != nullptr && m_director->GetTopModalPanel() == this) {
        m_director->PopModalPanel();
    }
}

void CQVGuiSaveLoad::Ask(std::uint32_t stringRef, void (CQVGuiSaveLoad::*callback)(CQVGuiMessageBox&, void*),
                         void* user)
{
    Ask(TalkText(stringRef), callback, user);
}

void CQVGuiSaveLoad::Ask(const CExoText& text, void (CQVGuiSaveLoad::*callback)(CQVGuiMessageBox&, void*),
                         void* user)
{
    // Without a director no question appears and the callback does not run, so the action asked
    // about does not happen.
    if (m_director == nullptr)
        return;
    CQVGuiMessageBox& box = m_director->GetMessageBox();
    // The box is shared, so its cancel setting, text and callback are all set anew before it is
    // shown.
    box.SetAllowCancel(true);
    box.SetMessageText(text);
    box.SetCallback(this, callback, user);
    m_director->AddPanel(&box, CQVGuiDirector::kAddModal, true);
}

void CQVGuiSaveLoad::Tell(const CExoText& text)
{
    if (m_director == nullptr)
        return;
    CQVGuiMessageBox& box = m_director->GetMessageBox();
    box.SetAllowCancel(false);
    // The callback of an earlier question is cleared; otherwise closing this notice could run that
    // question's action again.
    box.SetCallback<CQVGuiMessageBox>(nullptr, nullptr, nullptr);
    box.SetMessageText(text);
    m_director->AddPanel(&box, CQVGuiDirector::kAddModal, true);
}

void CQVGuiSaveLoad::BuildSaveList()
{
    // No other save folder is a source while the folders are read.
    RemoveScreenshotSource();
    m_screenshotLabel.GetBorder().GetStyle().SetFill(CResName(), true);
    const CExoSystem* const system = GetExoSystem();
    CExoResourceManager* const manager = GetExoResourceManager();
    CExoArray<CExoText> folders;
    if (system != nullptr)
        system->GetDirectoryContents(folders, CExoText(kSavesFolder), kResourceTypeNone, true, kDirectoryOrderByName);
    // When the folder cannot be made it is taken to exist already, and is emptied instead.
    if (manager != nullptr && !manager->MakeDirectory(CExoText(kTempFolder)))
        manager->EmptyDirectory(CExoText(kTempFolder), false, false);

    const CQVGuiControl* const prototypeControl = m_gamesList.GetPrototype();
    const CQVGuiButton* const prototype = prototypeControl != nullptr
                                              ? const_cast<CQVGuiControl*>(prototypeControl)->AsButton()
                                              : nullptr;
    // The padding counts on both sides: 300 inside with a padding of 5 leaves 290 for an entry.
    const std::int32_t width = m_gamesList.GetInnerExtent().width - 2 * m_gamesList.GetPadding();
    int screenWidth = 0;
    int screenHeight = 0;
    const bool screenKnown = Zel::GetGameScreenSize(&screenWidth, &screenHeight) == 1;
    const auto styled = [&](CQVGuiSaveLoadEntry& entry) {
        if (prototype != nullptr)
            entry.CopyStyleFrom(CQVGuiExtent{0, 0, width, kEntryHeight}, *prototype);
        // The taller entry height replaces the one given with the copied style, so this must come
        // after CopyStyleFrom.
        if (screenKnown) {
            CQVGuiExtent extent = entry.GetExtent();
            extent.height = kScreenEntryHeight;
            entry.SetExtent(extent);
        }
    };

    const bool saveMode = IsSaveMode();
    std::vector<CQVGuiSaveLoadEntry*> entries;
    CQVGuiSaveLoadEntry* cloudEntry = nullptr;
    for (int index = 0; index < folders.GetCount(); ++index) {
        auto* const entry = new CQVGuiSaveLoadEntry();
        styled(*entry);
        // A folder that does not read as a save is dropped, and its entry must be freed here
        // because nothing else holds it yet.
        if (!entry->ReadFromFolder(folders[index])) {
            delete entry;
            continue;
        }
        entry->BuildCaption(folders[index]);
        // A negative number marks the cloud save. In save mode it is kept out of the list but held
        // until the comparison below; in load mode it is listed like the others.
        if (entry->GetNumber() < 0) {
            // Only one cloud save counts; in save mode it is not listed.
            if (cloudEntry != nullptr && cloudEntry != entry && saveMode)
                delete cloudEntry;
            cloudEntry = entry;
            if (saveMode)
                continue;
        }
        // Saves numbered 0 and 1 are left out in save mode, so the player cannot choose to
        // overwrite them.
        if (saveMode && (entry->GetNumber() == 0 || entry->GetNumber() == 1)) {
            delete entry;
            continue;
        }
        entry->SetEventHandler(GuiEvent::kAccept, this,
                               saveMode ? &CQVGuiSaveLoad::OnSaveChosen : &CQVGuiSaveLoad::OnLoadChosen);
        entry->SetEventHandler(GuiEvent::kEvent41, this, &CQVGuiSaveLoad::OnDeleteChosen);
        entry->SetEventHandler(GuiEvent::kHighlight, this, &CQVGuiSaveLoad::ShowEntryDetails);
        if (IosCloudIsAvailable() != 0)
            entry->SetEventHandler(GuiEvent::kEvent42, this, &CQVGuiSaveLoad::OnCloudChosen);
        entries.push_back(entry);
    }

    if (saveMode) {
        // The loop finds the lowest unused number and the highest used one, and relies on entries
        // coming in ascending number order. If F is the first manual number and F, F+1 and F+3 are
        // taken, free ends at F+2 and top at F+3, so the new entry gets F+4. SaveWithName falls
        // back on free when that number is too high.
        std::int32_t free = kFirstManualNumber;
        std::int32_t top = 0;
        for (const CQVGuiSaveLoadEntry* entry : entries) {
            if (entry->GetNumber() == free)
                ++free;
            top = std::max(top, entry->GetNumber());
        }
        auto* const fresh = new CQVGuiSaveLoadEntry();
        styled(*fresh);
        fresh->GetCaption().GetStyle().SetText(TalkText(kNewSaveStrRef));
        // With no saves listed top is 0, and the lower bound lifts the number to the first manual
        // one.
        fresh->SetNumber(std::max(top + 1, kFirstManualNumber));
        fresh->SetEntryFlags(CQVGuiSaveLoadEntry::kNewSave | CQVGuiSaveLoadEntry::kNewSaveMark);
        fresh->SetEventHandler(GuiEvent::kAccept, this, &CQVGuiSaveLoad::OnSaveChosen);
        fresh->SetEventHandler(GuiEvent::kHighlight, this, &CQVGuiSaveLoad::ShowEntryDetails);
        // The new entry goes in front only after the count, so its own number plays no part in
        // finding the free one.
        entries.insert(entries.begin(), fresh);
        m_nextFreeNumber = free;
    } else if (entries.empty()) {
        delete cloudEntry;
        m_gamesList.ClearItems();
        // Leave comes before the notice: it pops this panel only while it is on top, and a message
        // box added earlier would be on top instead.
        Leave();
        Tell(TalkText(kNoSavesStrRef));
        return;
    } else {
        m_nextFreeNumber = kFirstManualNumber;
    }

    m_gamesList.SetItems(std::vector<CQVGuiControl*>(entries.begin(), entries.end()), true, false, false);

    if (cloudEntry != nullptr) {
        // A local save with the same time played and last module as the cloud save is taken as its
        // copy and gets the cloud picture as its background, in both the normal and the
        // highlighted state.
        for (CQVGuiSaveLoadEntry* entry : entries) {
            if (entry == cloudEntry || entry->GetTimePlayed() != cloudEntry->GetTimePlayed() ||
                entry->GetLastModule() != cloudEntry->GetLastModule())
                continue;
            for (CQVGuiBorder* border : {&entry->GetBorder(), &entry->GetHilightBorder()}) {
                border->GetStyle().SetFill(CResName("ipho_mcloud"), true);
                border->GetStyle().SetFillStyle(1);
            }
        }
        // In save mode the cloud entry never entered the list, so it is freed here, once the
        // comparison no longer needs it.
        if (saveMode)
            delete cloudEntry;
    }
}

void CQVGuiSaveLoad::RemoveScreenshotSource()
{
    CExoResourceManager* const manager = GetExoResourceManager();
    // A non-empty m_screenshotFolder means that folder is registered as a source. Emptying it
    // afterwards makes a second call do nothing.
    if (manager != nullptr && !m_screenshotFolder.IsEmpty())
        manager->DeleteDirectorySource(m_screenshotFolder);
    m_screenshotFolder = CExoText();
}

void CQVGuiSaveLoad::ShowScreenshot(const CQVGuiSaveLoadEntry& entry)
{
    CQVGuiBorderInfo& fill = m_screenshotLabel.GetBorder().GetStyle();
    // These saves show the picture named in their entry and need no folder source.
    if (entry.HasEntryFlag(CQVGuiSaveLoadEntry::kRebootAutosave) || entry.HasEntryFlag(CQVGuiSaveLoadEntry::kPcAutosave) ||
        entry.GetNumber() == 0) {
        fill.SetFill(CResName(entry.GetScreenshot()), true);
        return;
    }
    // Save folders use the same resource name, "screen", for their picture. The old fill and the
    // old source must therefore go before the next folder is added, or the name could still give
    // the previous save's picture.
    fill.SetFill(CResName(), true);
    RemoveScreenshotSource();
    CExoResourceManager* const manager = GetExoResourceManager();
    const CExoText folder = CExoText(kSavesFolder) + entry.GetFolder();
    if (manager != nullptr && manager->AddDirectorySource(folder)) {
        m_screenshotFolder = folder;
        // When the folder has no screenshot, or cannot be added as a source, the picture named in
        // the entry is used.
        if (manager->HasResource(CResName(kScreenshotResource), kTypeTga))
            fill.SetFill(CResName(kScreenshotResource), true);
        else
            fill.SetFill(CResName(entry.GetScreenshot()), true);
    } else {
        fill.SetFill(CResName(entry.GetScreenshot()), true);
    }
}

void CQVGuiSaveLoad::ShowEntryDetails(CQVGuiControl* control)
{
    auto* const entry = dynamic_cast<CQVGuiSaveLoadEntry*>(control);
    if (entry == nullptr || !control->GetLastPressed())
        return;
    // The new-save entry has nothing to copy, and a negative number is the cloud save itself, so
    // neither offers the cloud button.
    const bool cloudShown = IosCloudIsAvailable() != 0 && !entry->HasEntryFlag(CQVGuiSaveLoadEntry::kNewSave) &&
                            entry->GetNumber() >= 0;
    m_cloudButton.SetVisible(cloudShown);
    m_gamepadIcon.SetVisible(cloudShown);

    const bool fromFolder = entry->HasEntryFlag(CQVGuiSaveLoadEntry::kFromFolder);
    const bool corrupt = entry->HasEntryFlag(CQVGuiSaveLoadEntry::kCorrupt);
    // The text is cleared first because an earlier entry may have left the cheat mark on the
    // picture.
    m_screenshotLabel.GetText().GetStyle().SetText(CExoText());
    if (fromFolder && !corrupt) {
        CExoText planet;
        CExoText place;
        CQVGuiSaveLoadEntry::SplitAreaName(entry->GetAreaName(), planet, place);
        m_planetLabel.GetText().GetStyle().SetText(planet);
        m_areaLabel.GetText().GetStyle().SetText(place);
        for (std::int32_t index = 0; index < 3; ++index)
            m_partyLabels[index].GetBorder().GetStyle().SetFill(entry->GetPortrait(index), true);
        ShowScreenshot(*entry);
        if (entry->HasEntryFlag(CQVGuiSaveLoadEntry::kCheatUsed)) {
            m_screenshotLabel.GetText().GetStyle().SetText(CExoText(kCheatUsedText));
            m_screenshotLabel.GetText().GetStyle().SetColor(kMarkColour);
            m_screenshotLabel.SetVisible(true);
        }
    } else {
        m_planetLabel.GetText().GetStyle().SetText(CExoText());
        m_areaLabel.GetText().GetStyle().SetText(CExoText());
        for (CQVGuiLabel& label : m_partyLabels)
            label.GetBorder().GetStyle().SetFill(CResName(), true);
        m_screenshotLabel.GetBorder().GetStyle().SetFill(CResName(), true);
        m_screenshotLabel.GetText().GetStyle().SetText(TalkText(kNewSaveStrRef));
    }
    // A corrupt save can be deleted, but not loaded.
    m_deleteButton.SetEnabled(fromFolder);
    // This affects the load look alone. In save mode the button stays bright for a damaged save
    // too, since that save may be overwritten.
    const bool loadable = !entry->HasEntryFlag(CQVGuiSaveLoadEntry::kMissingContent) && !corrupt;
    SetCaptionColours(m_saveLoadButton, IsSaveMode() || loadable);
    SetCaptionColours(m_deleteButton, fromFolder);
}

void CQVGuiSaveLoad::OnLoadChosen(CQVGuiControl* control)
{
    // The selected entry counts, not the control passed in, because the control may be the button
    // beside the list.
    CQVGuiSaveLoadEntry* const entry = GetSelectedEntry();
    if (control == nullptr || !control->GetLastPressed() || entry == nullptr)
        return;
    // From the main menu no running game would be lost, so loading starts at once; in a game the
    // player is asked first.
    if (IsFromMainMenu())
        LoadGame(entry);
    else
        Ask(kLoadQuestionStrRef, &CQVGuiSaveLoad::OnLoadConfirmed, nullptr);
}

void CQVGuiSaveLoad::OnLoadConfirmed(CQVGuiMessageBox& box, void*)
{
    // The entry is fetched again after the answer. LoadGame ignores a null one, which covers a
    // selection that has gone in the meantime.
    if (box.IsConfirmed())
        LoadGame(GetSelectedEntry());
}

void CQVGuiSaveLoad::LoadGame(const CQVGuiSaveLoadEntry* entry)
{
    CClientExoApp* const client = Client();
    if (entry == nullptr || client == nullptr)
        return;
    // Damaged saves and entries without a folder are refused with a sound before anything has
    // changed.
    if (entry->HasEntryFlag(CQVGuiSaveLoadEntry::kCorrupt) || !entry->HasEntryFlag(CQVGuiSaveLoadEntry::kFromFolder)) {
        if (m_director != nullptr)
            m_director->PlayGuiSound(kRefusedSound);
        return;
    }
    LogAnalyticsEvent("Load Game");
    if (CExoSoundSystem* const sound = GetSoundSystem()) {
        if (!IsFromMainMenu())
            sound->SetSoundMode(kSoundModeFadeAll);
        sound->SetSoundMode(0);
    }
    // This check comes before the play time and the busy count are touched, so returning needs no
    // clean-up. The names go into token 0 first, because ExpandTokens puts them into the text.
    if (entry->NeedsMissingContent()) {
        if (CTlkTable* const table = GetTlkTable())
            table->StoreCustomToken(0, entry->GetMissingContent());
        CExoText text = TalkText(kMissingContentStrRef);
        if (CTlkTable* const table = GetTlkTable())
            table->ExpandTokens(text);
        Tell(text);
        return;
    }
    ResetPlayTimeStart();
    CQVGuiInGameDirector* const inGame = client->GetInGameGuiDirector();
    // The busy count raised here is lowered again by LoadInGame and LoadFromMainMenu when they
    // fail.
    if (inGame != nullptr)
        inGame->AdjustBusyCount(1);
    if (entry->HasEntryFlag(CQVGuiSaveLoadEntry::kRebootAutosave))
        return;
    if (entry->HasEntryFlag(CQVGuiSaveLoadEntry::kPcAutosave)) {
        ResumeAutosaveEntry(*entry);
        return;
    }
    if (IsFromMainMenu())
        LoadFromMainMenu(*entry);
    else
        LoadInGame(*entry);
}

bool CQVGuiSaveLoad::LoadInGame(const CQVGuiSaveLoadEntry& entry)
{
    // LoadGame has already checked that the client exists, so it is used here without a test.
    CClientExoApp* const client = Client();
    CQVGuiInGameDirector* const inGame = client->GetInGameGuiDirector();
    client->SetLoadScreenImage(entry.GetLastModule());
    client->ShowLoadScreen(0, 1, 0);
    client->SetLoadScreenHintRows(entry.GetGameplayHint(), entry.GetStoryHint());
    client->SetLoadScreenHint(client->GetNextLoadScreenHint(CExoText(), kStoryHintKind));
    client->ResetLoadScreenHintTime();
    // The save is installed before any panel closes, so a failure can hide the load screen, lower
    // the busy count and leave this screen open for another choice.
    if (!InstallSaveAsGameInProgress(entry.GetNumber(), entry.GetTitle())) {
        // The game goes on as it was.
        client->HideLoadScreen(0, 0);
        if (inGame != nullptr)
            inGame->LowerBusyCount();
        Tell(CExoText(kLoadFailedText));
        return false;
    }
    // The entry belongs to this panel's list, yet it stays usable for the request below because
    // closing only schedules the deletion.
    Close();
    // All modal panels are popped, this one among them, until none is left above the game.
    while (m_director != nullptr && m_director->GetTopModalPanel() != nullptr)
        m_director->PopModalPanel();
    if (inGame != nullptr)
        inGame->CloseInGameMenu(1);
    if (CServerExoApp* const server = GetServerExoApp())
        server->SetPlayerPlacementFlag(1);
    client->SendLoadGameRequest(static_cast<std::uint32_t>(entry.GetNumber()), entry.GetTitle(),
                                entry.GetLastModule());
    return true;
}

bool CQVGuiSaveLoad::LoadFromMainMenu(const CQVGuiSaveLoadEntry& entry)
{
    CClientExoApp* const client = Client();
    client->SetLoadScreenImage(entry.GetLastModule());
    client->ShowLoadScreen(0, 1, 0);
    client->SetLoadScreenHintRows(entry.GetGameplayHint(), entry.GetStoryHint());
    client->SetLoadScreenHint(client->GetNextLoadScreenHint(CExoText(), kStoryHintKind));
    client->ResetLoadScreenHintTime();
    // Unlike LoadInGame, this closes the panel before the save is installed; a failure goes to the
    // main menu rather than back to the list.
    Close();
    // The new server comes first: the old one's shutdown takes the game
    // folders with it, the game in progress among them.
    client->StartServer();
    client->FreezeWorldClocks();
    // If the player cannot connect, the save is not installed at all. Either failure takes the
    // same way back, and the notice comes after the main menu so that it is added on top of it.
    if (!client->ConnectLocalPlayer() || !InstallSaveAsGameInProgress(entry.GetNumber(), entry.GetTitle())) {
        client->HideLoadScreen(0, 0);
        if (CQVGuiInGameDirector* const inGame = client->GetInGameGuiDirector())
            inGame->LowerBusyCount();
        client->ShowMainMenu();
        Tell(CExoText(kLoadFailedText));
        return false;
    }
    // The status request, the pending character and the input settings all go ahead of the load
    // request, which is the last step.
    if (CQVCMessage* const message = client->GetMessage())
        message->SendServerStatusRequest();
    client->SetPendingCharacter(CExoText(kPendingCharacter));
    client->SetInputMode(kGameInputMode, 1);
    client->DisableInputDispatch();
    if (CServerExoApp* const server = GetServerExoApp())
        server->SetPlayerPlacementFlag(1);
    client->SendLoadGameRequest(static_cast<std::uint32_t>(entry.GetNumber()), entry.GetTitle(),
                                entry.GetLastModule());
    return true;
}

void CQVGuiSaveLoad::OnSaveChosen(CQVGuiControl* control)
{
    CQVGuiSaveLoadEntry* const entry = GetSelectedEntry();
    if (control == nullptr || !control->GetLastPressed() || entry == nullptr)
        return;
    // The larger need applies unless the options file opens and has content.
    std::int32_t need = kSpaceNeededWithoutOptions;
    if (CExoResourceManager* const manager = GetExoResourceManager()) {
        manager->AddDirectorySource(CExoText(kOptionsFolder));
        CExoDiskFile options(CExoText(kOptionsFile), 0, "r");
        if (options.IsOpen() && options.GetSize() != 0)
            need = kSpaceNeeded;
    }
    // Overwriting asks first and returns, so the room computed above matters only for a new save.
    if (entry->HasEntryFlag(CQVGuiSaveLoadEntry::kFromFolder)) {
        Ask(kOverwriteStrRef, &CQVGuiSaveLoad::OnOverwriteConfirmed, nullptr);
        return;
    }
    std::uint64_t freeSpace = 0;
    CExoResourceManager* const manager = GetExoResourceManager();
    // If the free space cannot be queried, saving goes on. Free bytes are rounded down to whole
    // units: with 1500 units free and 1600 needed, 100 are missing, which is 1,638,400 bytes and
    // shows as 1.638.
    if (manager != nullptr && manager->QueryFreeDiskSpace(CExoText(kSavesFolder), freeSpace) &&
        freeSpace / kSpaceUnit < static_cast<std::uint64_t>(need)) {
        entry->SetMissingSpace(need - static_cast<std::int32_t>(freeSpace / kSpaceUnit));
        char megabytes[32];
        std::snprintf(megabytes, sizeof megabytes, "%2.3f",
                      static_cast<double>(static_cast<float>(entry->GetMissingSpace()) *
                                          static_cast<float>(kSpaceUnit) * 0.000001f));
        if (CTlkTable* const table = GetTlkTable())
            table->StoreCustomToken(0, CExoText(megabytes));
        CExoText text = TalkText(kNoRoomStrRef);
        if (CTlkTable* const table = GetTlkTable())
            table->ExpandTokens(text);
        Tell(text);
        return;
    }
    OpenSaveNamePanel(*entry);
}

void CQVGuiSaveLoad::OnOverwriteConfirmed(CQVGuiMessageBox& box, void*)
{
    CQVGuiSaveLoadEntry* const entry = GetSelectedEntry();
    // A refusal, or a selection that no longer exists, leaves the save untouched.
    if (box.IsConfirmed() && entry != nullptr)
        OpenSaveNamePanel(*entry);
}

void CQVGuiSaveLoad::OpenSaveNamePanel(const CQVGuiSaveLoadEntry& entry)
{
    if (m_director == nullptr)
        return;
    auto* const panel = new CQVGuiSaveNamePanel(m_director);
    panel->AddFlags(CQVGuiPanelFlags::kOwnedByDirector);
    panel->SetOwner(this);
    // An overwritten save offers its old name for editing; a new one starts with an empty box.
    panel->GetNameBox().GetText().SetText(entry.HasEntryFlag(CQVGuiSaveLoadEntry::kFromFolder) ? entry.GetSaveName()
                                                                                              : CExoText());
    m_director->AddPanel(panel, CQVGuiDirector::kAddModal, true);
}

void CQVGuiSaveLoad::SaveWithName(const CExoText& name)
{
    CQVGuiSaveLoadEntry* const entry = GetSelectedEntry();
    CClientExoApp* const client = Client();
    if (entry == nullptr || client == nullptr)
        return;
    std::int32_t number = entry->GetNumber();
    // The new entry's number is one above the highest, which can pass the last manual number while
    // lower ones are unused. The lowest gap found by BuildSaveList is taken then; if that is too
    // high as well, no number is left and the save is refused.
    if (number > kLastManualNumber) {
        if (m_nextFreeNumber > kLastManualNumber) {
            CExoText text = TalkText(kNoFreeNumberStrRef);
            if (CTlkTable* const table = GetTlkTable())
                table->ExpandTokens(text);
            Tell(text);
            return;
        }
        number = m_nextFreeNumber;
        entry->SetNumber(number);
    }
    CExoText title;
    // The title counts one lower than the save number: number 7 gives "Game6". The typed name
    // travels separately, without control codes.
    title.Format("Game%d", number - 1);
    client->SendSaveGameRequest(static_cast<std::uint32_t>(number), title, PlainName(name));
    Close();
    if (m_director != nullptr && m_director->GetTopModalPanel() == this)
        m_director->PopModalPanel();
}

void CQVGuiSaveLoad::OnDeleteChosen(CQVGuiControl* control)
{
    const CQVGuiSaveLoadEntry* const entry = GetSelectedEntry();
    // The new-save entry has no folder, so there is nothing to delete and no question appears.
    if (control == nullptr || !control->GetLastPressed() || entry == nullptr ||
        !entry->HasEntryFlag(CQVGuiSaveLoadEntry::kFromFolder))
        return;
    Ask(kDeleteStrRef, &CQVGuiSaveLoad::OnDeleteConfirmed, nullptr);
}

void CQVGuiSaveLoad::RebuildKeepingSelection()
{
    // The index is remembered rather than the entry, since the rebuild replaces the entries.
    const std::int32_t selected = m_gamesList.GetSelectedIndex();
    BuildSaveList();
    if (HasFlags(CQVGuiPanelFlags::kDeletePending))
        return;
    const std::int32_t count = m_gamesList.GetItemCount();
    // The old index is brought into the new range: after deleting the last of five, index 4
    // becomes 3, and no selection, -1, becomes 0.
    if (count > 0)
        m_gamesList.SetSelectedIndex(std::min(std::max(selected, 0), count - 1), false);
}

void CQVGuiSaveLoad::OnDeleteConfirmed(CQVGuiMessageBox& box, void*)
{
    const CQVGuiSaveLoadEntry* const entry = GetSelectedEntry();
    CExoResourceManager* const manager = GetExoResourceManager();
    if (!box.IsConfirmed() || entry == nullptr || manager == nullptr ||
        !entry->HasEntryFlag(CQVGuiSaveLoadEntry::kFromFolder))
        return;
    // For the cloud save the copy in the cloud is deleted as well as the local folder.
    if (entry->GetNumber() < 0)
        IosCloudDelete();
    const CExoText folder = CExoText(kSavesFolder) + entry->GetFolder();
    // The folder may be the current screenshot source, so it is taken out of the resource manager
    // before it is deleted.
    if (folder == m_screenshotFolder)
        RemoveScreenshotSource();
    manager->DeleteDirectory(folder, true, true);
    // The rebuild replaces the entries, so the entry pointer must not be used after this.
    RebuildKeepingSelection();
    if (HasFlags(CQVGuiPanelFlags::kDeletePending))
        return;
    // Dropping the focus first makes the next call a real change of focus instead of a repeat on
    // the same list.
    SetFocusedControl(nullptr, false);
    SetFocusedControl(&m_gamesList, false);
}

void CQVGuiSaveLoad::OnCloudChosen(CQVGuiControl* control)
{
    if (control == nullptr || !control->GetLastPressed())
        return;
    Ask(CExoText(GetMiscText(kCloudQuestionRow).c_str()), &CQVGuiSaveLoad::OnCloudConfirmed, nullptr);
}

void CQVGuiSaveLoad::OnCloudConfirmed(CQVGuiMessageBox& box, void*)
{
    // The pointer moves to the corner whatever the answer was, since this stands before the test
    // of it.
    if (m_director != nullptr)
        m_director->WarpPointer(0, 0);
    const CQVGuiSaveLoadEntry* const entry = GetSelectedEntry();
    CClientExoApp* const client = Client();
    if (!box.IsConfirmed() || entry == nullptr || entry->HasEntryFlag(CQVGuiSaveLoadEntry::kNewSave) ||
        client == nullptr)
        return;
    const CExoText path = ResolveAliasedFileName(CExoText(kSavesFolder) + entry->GetFolder(), 0xFFFF);
    char folder[Zel::kMaxPathBuffer];
    // The aliased name is resolved and then converted to a path for the platform. If either fails,
    // the method ends before the load screen is up, so nothing has to be undone.
    if (path.IsEmpty() || !Zel::TranslateWindowsPathChecked(path.GetChars(), folder, sizeof folder))
        return;
    client->SetLoadScreenImage(CExoText("default"));
    client->ShowLoadScreen(0, 0, 1);
    client->SetLoadScreenHint(client->GetNextLoadScreenHint(CExoText(), kStoryHintKind));
    client->ResetLoadScreenHintTime();
    // The upload runs between showing and hiding the load screen, so the player sees that screen
    // while it works.
    IosCloudUpload(folder);
    client->HideLoadScreen(0, 1);
    if (CExoSoundSystem* const sound = GetSoundSystem())
        sound->SetSoundMode(0);
}

void CQVGuiSaveLoad::Update(float timeStep)
{
    CQVGuiPanel::Update(timeStep);
    // A change in the cloud saves rebuilds the list, keeping the selected position. A panel
    // already waiting for deletion is left alone.
    if (IosCloudTakeChanged() != 0 && !HasFlags(CQVGuiPanelFlags::kDeletePending))
        RebuildKeepingSelection();
}

void CQVGuiSaveLoad::HandleInputEvent(std::int32_t event, bool pressed)
{
    if (pressed && (event == GuiEvent::kCancel || event == GuiEvent::kSecondAccept || event == GuiEvent::kBack)) {
        if (m_director != nullptr)
            m_director->PlayGuiSound(kCloseSound);
        Leave();
        // Leave has closed the panel, so the base class must not handle the same event again.
        return;
    }
    CQVGuiPanel::HandleInputEvent(event, pressed);
}

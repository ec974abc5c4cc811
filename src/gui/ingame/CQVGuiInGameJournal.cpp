/*
 * Runs the quest page of the in-game menu, showing one of the client journal's two lists.
 * RefreshEntries makes one row per quest, and highlighting a row calls ShowEntryDescription, which
 * shows the text and notes the position in m_viewed. Those positions only mean something for the
 * list shown at the time, so ClearViewedMarks has to run before the lists are swapped. Button
 * presses and keys meet in HandleInputEvent, which sorts, swaps, scrolls, closes the page or opens
 * the quest items. Draw rebuilds the rows when the journal reports a change.
 */
#include "gui/ingame/CQVGuiInGameJournal.h"

#include <algorithm>

#include "client/CClientExoApp.h"
#include "client/CQVCJournal.h"
#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiInGameDirector.h"
#include "gui/hud/IosFloatingButtonIcon.h"
#include "gui/ingame/CQVGuiInGameItemEntry.h"
#include "gui/ingame/CQVGuiMessageBox.h"
#include "gui/ingame/CQVGuiQuestItem.h"
#include "gui/ingame/DescriptionList.h"
#include "platform/DisplayMetrics.h"
#include "render/gui/CVorGUIString.h"
#include "resources/C2DA.h"
#include "server/app/CQVJournalEntry.h"
#include "server/rules/CQVRulesTableSet.h"

namespace {

constexpr const char* kLayoutName = "journal";
// Has to equal the number of entries in JournalSortModeNames, which is indexed with values clamped
// to this range.
constexpr std::int32_t kSortModes = 4;
// A quest with this planetId gets no planet line, and the planet table is not asked.
constexpr std::int32_t kNoPlanet = -1;
constexpr const char* kPlanetNameColumn = "Name";
// GUI sounds and events.
constexpr std::int32_t kClickSound = 0;
constexpr std::int32_t kSortSound = 1;
constexpr std::int32_t kGameInputMode = 0;
constexpr std::int32_t kEventPageUp = 47;
constexpr std::int32_t kEventPageDown = 48;
constexpr std::int32_t kEventCloseMenu = 223;
// A page press is sent to the description list as this many single line steps.
constexpr std::int32_t kDescriptionPageLines = 10;
// A quest changed since the player looked.
const Vector kChangedColour{0.95f, 0.0f, 0.85f};
constexpr float kChangedBorderAlpha = 0.5f;

// Clamps before stepping, so an order out of range still gives a valid one: 1 gives 2, 3 wraps to
// 0, -1 counts as 0 and gives 1, and 9 counts as 3 and gives 0.
std::int32_t NextMode(std::int32_t mode)
{
    return (std::clamp(mode, 0, kSortModes - 1) + 1) % kSortModes;
}

} // namespace

CQVGuiInGameJournal::CQVGuiInGameJournal(CQVGuiDirector* director)
    : CQVGuiPanel(director), m_questItemPanel(std::make_unique<CQVGuiQuestItem>(director))
{
    LoadLayout(CExoText(kLayoutName));
    BindControl(&m_title, "LBL_TITLE", true);
    BindControl(&m_items, "LB_ITEMS", true);
    BindControl(&m_descriptionList, "LBL_ITEM_DESCRIPTION", true);
    BindControl(&m_questItems, "BTN_QUESTITEMS", true);
    BindControl(&m_swap, "BTN_SWAPTEXT", true);
    BindControl(&m_sort, "BTN_SORT", true);
    BindControl(&m_exit, "BTN_EXIT", true);
    ReleaseLayout();
    // m_description is not added here, because it is shown through m_descriptionList.
    for (CQVGuiControl* control : std::initializer_list<CQVGuiControl*>{
             &m_title, &m_items, &m_descriptionList, &m_questItems, &m_swap, &m_sort, &m_exit})
        AddControl(control);
    StyleDescriptionLabel(m_description, m_descriptionList);
    // The prototype is coloured before any row exists, since RefreshEntries copies its style into
    // each new row. Without a button prototype the rows keep their default look.
    if (CQVGuiControl* const prototype = m_items.GetPrototype()) {
        if (CQVGuiButton* const row = prototype->AsButton()) {
            row->GetBorder().GetStyle().SetColour(ItemEntryColours::kNormal);
            row->GetHilightBorder().GetStyle().SetColour(ItemEntryColours::kHighlight);
            row->GetHilightBorder().GetStyle().SetPulsing(true, true, false);
        }
    }
    m_items.SetListFlag(CQVGuiListBox::kDrawScrollBar, true);
    m_items.SetListFlag(CQVGuiListBox::kSelectOnly, true);
    // The buttons go to the base panel's handlers, which are named after events that
    // HandleInputEvent treats, and they stay out of the focus order so that the focus remains with
    // the quest list.
    const auto forward = [this](CQVGuiButton& button, void (CQVGuiPanel::*handler)(CQVGuiControl*)) {
        button.SetFocusable(false);
        button.SetEventHandler(GuiEvent::kAccept, static_cast<CQVGuiPanel*>(this), handler);
    };
    forward(m_questItems, &CQVGuiPanel::HandleControlEvent41);
    forward(m_swap, &CQVGuiPanel::HandleControlEvent42);
    forward(m_sort, &CQVGuiPanel::HandleControlEvent43);
    forward(m_exit, &CQVGuiPanel::HandleControlCancel);
    SelectChild(&m_items, false);
    SetSortCaptions(JournalShownSortMode);
    SetSwapCaption();
    m_description.GetText().GetStyle().SetText(CExoText());
    AddGamepadGlyphToCaption(m_questItems, 'x');
}

// Members are destroyed in reverse order of declaration, so m_description goes before
// m_descriptionList. Both lists are emptied here, while everything they may show still exists.
CQVGuiInGameJournal::~CQVGuiInGameJournal()
{
    m_items.ClearItems();
    m_descriptionList.ClearItems();
}

CQVCJournal* CQVGuiInGameJournal::Journal() const
{
    CClientExoApp* const client = m_director != nullptr ? m_director->GetClient() : nullptr;
    return client != nullptr ? client->GetJournal() : nullptr;
}

CExoText CQVGuiInGameJournal::TalkText(std::uint32_t stringRef) const
{
    return m_director != nullptr ? m_director->GetTalkTableText(stringRef) : CExoText();
}

// Without a director, client or in-game director this is false, so the page falls back to the
// active quests.
bool CQVGuiInGameJournal::IsShowingDone() const
{
    CClientExoApp* const client = m_director != nullptr ? m_director->GetClient() : nullptr;
    const CQVGuiInGameDirector* const inGame = client != nullptr ? client->GetInGameGuiDirector() : nullptr;
    return inGame != nullptr && inGame->IsJournalShowingDone();
}

// The index counts within the list shown now, in its present order. The same index means another
// quest after a swap or a new sort. RefreshEntries relies on the null past the end to stop.
CQVJournalEntry* CQVGuiInGameJournal::GetEntry(std::int32_t index)
{
    CQVCJournal* const journal = Journal();
    if (journal == nullptr)
        return nullptr;
    return IsShowingDone() ? journal->GetDoneEntry(index) : journal->GetActiveEntry(index);
}

std::int32_t CQVGuiInGameJournal::GetShownListSortMode() const
{
    const CQVCJournal* const journal = Journal();
    if (journal == nullptr)
        return 0;
    return IsShowingDone() ? journal->GetDoneSortBy() : journal->GetActiveSortBy();
}

void CQVGuiInGameJournal::SetShownListSortMode(std::int32_t mode)
{
    if (CQVCJournal* const journal = Journal()) {
        if (IsShowingDone())
            journal->SetDoneSortBy(mode);
        else
            journal->SetActiveSortBy(mode);
    }
}

// The title names the order in use and the button the one a press would bring. For mode 2 the
// title uses string 32175 and the button 32176; for mode 3 the button wraps round to 32173.
void CQVGuiInGameJournal::SetSortCaptions(std::int32_t mode)
{
    const std::int32_t shown = std::clamp(mode, 0, kSortModes - 1);
    m_sort.GetCaption().GetStyle().SetText(TalkText(kSortByStrRef) + " " +
                                           TalkText(JournalSortModeNames[NextMode(shown)]));
    // Setting a text replaces the whole caption, so the glyph has to be added again after each
    // change.
    AddGamepadGlyphToCaption(m_sort, 'a');
    m_title.GetText().GetStyle().SetText(TalkText(IsShowingDone() ? kDoneListStrRef : kActiveListStrRef) + " - " +
                                         TalkText(JournalSortModeNames[shown]));
}

// The button names the list that is not shown, the one a press leads to, while the title names the
// one that is.
void CQVGuiInGameJournal::SetSwapCaption()
{
    m_swap.GetCaption().GetStyle().SetText(TalkText(IsShowingDone() ? kActiveListStrRef : kDoneListStrRef));
    AddGamepadGlyphToCaption(m_swap, 'y');
}

void CQVGuiInGameJournal::OnActivate()
{
    std::int32_t mode = JournalShownSortMode;
    // The reset request is used up by one activation: it is cleared here and the page opens in
    // order 0.
    if (JournalSortResetPending != 0) {
        JournalSortResetPending = 0;
        mode = 0;
    }
    // The order goes to the journal before RefreshEntries reads the quests, so that the rows come
    // out in the order the captions name.
    SetShownListSortMode(mode);
    SetSortCaptions(mode);
    SetSwapCaption();
    RefreshEntries();
    m_exit.OnHover(false);
    CQVGuiPanel::OnActivate();
}

void CQVGuiInGameJournal::OnDeactivate()
{
    // Has to happen while the shown list is still the one the positions were taken from.
    ClearViewedMarks();
    CQVGuiPanel::OnDeactivate();
}

void CQVGuiInGameJournal::ClearViewedMarks()
{
    // A position past the end of the list gives a null entry and is passed over.
    for (const std::int32_t index : m_viewed) {
        if (CQVJournalEntry* const entry = GetEntry(index))
            entry->updated = 0;
    }
    m_viewed.clear();
}

void CQVGuiInGameJournal::Draw(float timeStep)
{
    const CQVCJournal* const journal = Journal();
    // RefreshEntries clears the flag tested here, so a change costs one rebuild and not one per
    // frame.
    if (journal != nullptr && (IsShowingDone() ? journal->GetDoneHasChanged() : journal->GetActiveHasChanged()))
        RefreshEntries();
    CQVGuiPanel::Draw(timeStep);
}

void CQVGuiInGameJournal::RefreshEntries()
{
    CClientExoApp* const client = m_director != nullptr ? m_director->GetClient() : nullptr;
    const auto language = static_cast<int>(client != nullptr ? client->GetLanguage() : 0);
    const CQVGuiButton* const prototype = m_items.GetPrototype() != nullptr ? m_items.GetPrototype()->AsButton() : nullptr;
    std::vector<CQVGuiControl*> rows;
    // Walks the list until GetEntry returns null. Each row keeps its index, by which
    // ShowEntryDescription finds the quest again.
    for (std::int32_t index = 0;; ++index) {
        CQVJournalEntry* const quest = GetEntry(index);
        if (quest == nullptr)
            break;
        auto* const row = new CQVGuiJournalItemEntry(index);
        if (prototype != nullptr) {
            CQVGuiExtent extent = prototype->GetExtent();
            // The row fills the list between its paddings: an inner width of 300 with a padding of
            // 4 gives 292.
            extent.width = m_items.GetInnerExtent().width - 2 * m_items.GetPadding();
            row->CopyStyleFrom(extent, *prototype);
        }
        row->SetEventHandler(GuiEvent::kHighlight, this, &CQVGuiInGameJournal::ShowEntryDescription);
        CExoText name;
        quest->name.GetString(language, name, 0);
        row->GetCaption().GetStyle().SetText(name);
        if (Zel::IsPhoneSizeScreen()) {
            if (CVorGUIString* const string = row->GetCaption().GetString())
                string->SetScale(1.0f);
        }
        // Marks a changed quest by colouring both borders and making only the normal one
        // translucent. This follows CopyStyleFrom, which would otherwise overwrite the colours.
        if (quest->updated != 0 && (row->GetEntryFlags() & CQVGuiJournalItemEntry::kChangedColours) == 0) {
            row->SetEntryFlags(row->GetEntryFlags() | CQVGuiJournalItemEntry::kChangedColours);
            row->GetBorder().GetStyle().SetColour(kChangedColour);
            row->GetBorder().GetStyle().SetAlpha(kChangedBorderAlpha);
            row->GetHilightBorder().GetStyle().SetColour(kChangedColour);
        }
        rows.push_back(row);
    }
    m_items.SetItems(rows, true, true, false);
    // With no quests nothing can be highlighted, so the old description is emptied by hand. The
    // call with null then lays out that empty text.
    if (rows.empty()) {
        m_items.SetSelectedIndex(-1, false);
        m_description.GetText().GetStyle().SetText(CExoText());
        ShowEntryDescription(nullptr);
    } else {
        m_items.SetSelectedIndex(0, false);
    }
    // Cleared only for the list just read. The other list keeps its flag until it is shown and
    // read itself.
    if (CQVCJournal* const journal = Journal()) {
        if (IsShowingDone())
            journal->ClearDoneHasChanged();
        else
            journal->ClearActiveHasChanged();
    }
}

void CQVGuiInGameJournal::ShowEntryDescription(CQVGuiControl* control)
{
    // Starts from the text already in the label, so a null control, or one that is not a journal
    // row, lays out the same text again.
    CExoText text = m_description.GetText().GetStyle().GetText();
    if (const auto* const row = dynamic_cast<const CQVGuiJournalItemEntry*>(control)) {
        m_descriptionList.ClearItems();
        if (CQVJournalEntry* const quest = GetEntry(row->GetIndex())) {
            // A row can be highlighted many times in a visit, so its position is looked for first
            // and stored once.
            if (std::find(m_viewed.begin(), m_viewed.end(), row->GetIndex()) == m_viewed.end())
                m_viewed.push_back(row->GetIndex());
            CClientExoApp* const client = m_director != nullptr ? m_director->GetClient() : nullptr;
            text = CExoText();
            quest->text.GetString(static_cast<int>(client != nullptr ? client->GetLanguage() : 0), text, 0);
            // A planet the table does not list gives no planet line.
            const C2DA* const planets = GetRulesTable(CQVRulesTableSet::Slot::Planetary);
            std::int32_t name = 0;
            // The table's cell holds a string reference. It is tested for being negative before
            // the cast, which would turn -1 into a huge unsigned reference. The planet's name, a
            // colon and a line break then go before the quest text.
            if (quest->planetId != kNoPlanet && planets != nullptr &&
                planets->GetInt(quest->planetId, CExoText(kPlanetNameColumn), name) && name >= 0)
                text = TalkText(static_cast<std::uint32_t>(name)) + ":\n" + text;
        }
    }
    ShowInDescriptionList(m_descriptionList, m_description, text);
}

void CQVGuiInGameJournal::NextSortMode()
{
    // Steps from the order the journal holds for the shown list, so the two lists can be in
    // different orders.
    const std::int32_t mode = NextMode(GetShownListSortMode());
    JournalShownSortMode = mode;
    // The rows are not rebuilt here; Draw does that once the journal reports the list as changed.
    SetShownListSortMode(mode);
    SetSortCaptions(mode);
    if (m_director != nullptr)
        m_director->PlayGuiSound(kSortSound);
}

void CQVGuiInGameJournal::SwapLists()
{
    // Comes before the flag is turned, because GetEntry would otherwise look the positions up in
    // the other list and clear the marks of the wrong quests.
    ClearViewedMarks();
    CClientExoApp* const client = m_director != nullptr ? m_director->GetClient() : nullptr;
    if (CQVGuiInGameDirector* const inGame = client != nullptr ? client->GetInGameGuiDirector() : nullptr)
        inGame->SetJournalShowingDone(!inGame->IsJournalShowingDone());
    RefreshEntries();
    SetSwapCaption();
    // The list now shown keeps its own order, which the title names and the
    // next sort press starts from.
    const std::int32_t mode = GetShownListSortMode();
    JournalShownSortMode = mode;
    SetSortCaptions(mode);
    if (m_director != nullptr)
        m_director->PlayGuiSound(kClickSound);
}

void CQVGuiInGameJournal::CloseMenu()
{
    CClientExoApp* const client = m_director != nullptr ? m_director->GetClient() : nullptr;
    // A client can only have come from a director, so m_director needs no test of its own. The
    // input mode changes only when the menu reports that it closed.
    if (client != nullptr && m_director->CloseInGameMenu(0) != 0)
        client->SetInputMode(kGameInputMode, 1);
}

void CQVGuiInGameJournal::HandleInputEvent(std::int32_t event, bool pressed)
{
    if (pressed) {
        // Repeats a single line step on the description list, so a page and a line differ only in
        // the count.
        const auto scroll = [this](std::int32_t scrollEvent, std::int32_t times) {
            for (std::int32_t step = 0; step < times; ++step)
                m_descriptionList.HandleInputEvent(scrollEvent, true);
        };
        switch (event) {
        case GuiEvent::kAccept:
        case GuiEvent::kEvent43:
            NextSortMode();
            break;
        case GuiEvent::kCancel:
        case GuiEvent::kSecondAccept:
        case GuiEvent::kBack:
        case kEventCloseMenu:
            CloseMenu();
            break;
        case GuiEvent::kEvent41:
            if (m_director != nullptr) {
                m_director->PlayGuiSound(kClickSound);
                // The director gets a plain pointer, and the page keeps ownership through
                // m_questItemPanel.
                m_director->AddPanel(m_questItemPanel.get(), CQVGuiDirector::kAddModal | CQVGuiDirector::kAddFullScreen,
                                     true);
            }
            break;
        case GuiEvent::kEvent42:
            SwapLists();
            break;
        case kEventPageUp:
            scroll(GuiEvent::kUp, kDescriptionPageLines);
            break;
        case kEventPageDown:
            scroll(GuiEvent::kDown, kDescriptionPageLines);
            break;
        case GuiEvent::kTextUp:
            scroll(GuiEvent::kUp, 1);
            break;
        case GuiEvent::kTextDown:
            scroll(GuiEvent::kDown, 1);
            break;
        default:
            break;
        }
    }
    // Presses and releases alike go on to the base panel, including those already acted on above.
    CQVGuiPanel::HandleInputEvent(event, pressed);
}

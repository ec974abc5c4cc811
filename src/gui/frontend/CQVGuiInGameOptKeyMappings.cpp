/*
 * Lets the player rebind keys on a set of rows and applies the result only on accept. The rows are
 * built once and owned by m_entries for the panel's life; the list merely points at those of the
 * current page. StartCapture makes one row wait for a key, Update polls the input until the row
 * takes one or escape is pressed, and EndCapture returns to normal. The list's select-only flag,
 * m_capturing and the input's key capture must change together, which StartCapture and
 * StopCapturing see to.
 */
#include "gui/frontend/CQVGuiInGameOptKeyMappings.h"

#include <algorithm>

#include "exobase/CExoInput.h"
#include "exobase/CExoSettingsFile.h"
#include "exobase/InputControls.h"
#include "gui/CQVGuiDirector.h"
#include "gui/ingame/CQVGuiMessageBox.h"
#include "resources/C2DA.h"
#include "server/rules/CQVRulesTableSet.h"

namespace {

constexpr const char* kLayoutName = "OPTKeyMapping";
constexpr const char* kBindableColumn = "Bindable";
constexpr std::int32_t kFirstSingleAction = 200;
constexpr std::int32_t kLastSingleAction = 265;
constexpr std::int32_t kFirstPairAction = 280;
constexpr std::int32_t kLastPairAction = 286;
constexpr std::int32_t kCloseSound = 0;

const Vector kCurrentFilterColour{0.98f, 1.0f, 0.0f};
const Vector kOtherFilterColour{0.0f, 0.64f, 0.96f};

// Sets the base colour along with the current one, so the two agree.
void SetCaptionColour(CQVGuiButton& button, const Vector& colour)
{
    CQVGuiTextInfo& caption = button.GetCaption().GetStyle();
    caption.SetBaseColor(colour);
    caption.SetColor(colour);
}

} // namespace

CQVGuiInGameOptKeyMappings::CQVGuiInGameOptKeyMappings(CQVGuiDirector* director) : CQVGuiPanel(director)
{
    if (CExoInput* const input = GetExoInput())
        input->SetKeyCapture(false);
    LoadLayout(CExoText(kLayoutName));
    BindControl(&m_title, CExoText("LBL_Title"), true);
    BindControl(&m_defaultButton, CExoText("BTN_Default"), true);
    BindControl(&m_acceptButton, CExoText("BTN_Accept"), true);
    BindControl(&m_cancelButton, CExoText("BTN_Cancel"), true);
    BindControl(&m_moveFilter, CExoText("BTN_Filter_Move"), true);
    BindControl(&m_gameFilter, CExoText("BTN_Filter_Game"), true);
    BindControl(&m_miniFilter, CExoText("BTN_Filter_Mini"), true);
    BindControl(&m_eventList, CExoText("LST_EventList"), true);
    ReleaseLayout();
    SetCaptionColour(m_moveFilter, kCurrentFilterColour);

    // The rows must exist before ShowPage, which picks from m_entries.
    BuildEntries();
    ShowPage(kPageMovement);

    m_defaultButton.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiInGameOptKeyMappings::OnDefaultButton);
    m_acceptButton.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiInGameOptKeyMappings::OnAcceptButton);
    // The cast makes the object match the handler, which is a member of the base class.
    m_cancelButton.SetEventHandler(GuiEvent::kAccept, static_cast<CQVGuiPanel*>(this),
                                   &CQVGuiPanel::HandleControlCancel);
    for (std::int32_t page = 0; page < kPageCount; ++page) {
        // The page is captured by value below, because the loop variable is gone by the time a
        // filter is pressed.
        CQVGuiButton& filter = *m_filters[static_cast<std::size_t>(page)];
        filter.SetEventHandler(GuiEvent::kAccept, this,
                               [this, page](CQVGuiControl* control) { OnFilter(page, control); });
        filter.SetEventHandler(GuiEvent::kUnhighlight, this,
                               [this](CQVGuiControl* control) {
                                   // Puts the current filter's colour back once the highlight
                                   // leaves; the other filters are not touched.
                                   if (control->GetLastPressed())
                                       ColourFilters(true);
                               });
        filter.SetFocusable(false);
    }
    SetFocusedControl(&m_eventList, false);
}

CQVGuiInGameOptKeyMappings::~CQVGuiInGameOptKeyMappings()
{
    // The list goes first because it points at rows that m_entries owns; clearing the entries
    // before it would leave the list with dangling pointers.
    m_eventList.ClearItems();
    m_captureEntry = nullptr;
    m_entries.clear();
}

const C2DA* CQVGuiInGameOptKeyMappings::GetKeymapTable()
{
    return GetRulesTable(CQVRulesTableSet::keymap);
}

// Both ranges include their last action: 280 to 286 gives 7 actions with two rows each, 200 to 265
// gives 66 with one, so at most 80 rows. The order matters, as ShowPage keeps it between rows of
// equal position.
void CQVGuiInGameOptKeyMappings::BuildEntries()
{
    for (std::int32_t action = kFirstPairAction; action <= kLastPairAction; ++action) {
        AddEntry(action, CQVGuiKeyMapButton::kRowA);
        AddEntry(action, CQVGuiKeyMapButton::kRowB);
    }
    for (std::int32_t action = kFirstSingleAction; action <= kLastSingleAction; ++action)
        AddEntry(action, CQVGuiKeyMapButton::kSingleRow);
}

// An action for which no row is created is skipped, so m_entries holds no null and the loops over
// it need no test.
void CQVGuiInGameOptKeyMappings::AddEntry(std::int32_t action, std::int32_t rowKind)
{
    if (std::unique_ptr<CQVGuiKeyMapButton> entry = CQVGuiKeyMapButton::CreateForRow(*this, action, rowKind))
        m_entries.push_back(std::move(entry));
}

// Action and row kind are both compared because a pair action has two rows under one number. The
// pointer stays owned by m_entries; null means there is no such row.
CQVGuiKeyMapButton* CQVGuiInGameOptKeyMappings::FindEntry(std::int32_t action, std::int32_t rowKind) const
{
    for (const std::unique_ptr<CQVGuiKeyMapButton>& entry : m_entries) {
        if (entry->GetAction() == action && entry->GetRowKind() == rowKind)
            return entry.get();
    }
    return nullptr;
}

void CQVGuiInGameOptKeyMappings::ShowPage(std::int32_t page)
{
    // Two parallel vectors: sortPositions[i] belongs to shown[i]. Rows at positions 3, 1, 3 are
    // placed at index 0, 0 and 2, giving 1, 3, 3 with the first 3 still ahead of the second.
    std::vector<CQVGuiControl*> shown;
    std::vector<std::int32_t> sortPositions;
    for (const std::unique_ptr<CQVGuiKeyMapButton>& entry : m_entries) {
        if (entry->GetPage() != page)
            continue;
        // Before the first entry placed further on, so that equal positions
        // keep the order the entries were made in.
        const auto later = std::upper_bound(sortPositions.begin(), sortPositions.end(), entry->GetSortPos());
        // Taken as an index before the insert below, which invalidates the iterator.
        const auto index = later - sortPositions.begin();
        sortPositions.insert(later, entry->GetSortPos());
        shown.insert(shown.begin() + index, entry.get());
    }
    m_eventList.ClearItems();
    m_eventList.SetItems(shown, false, true, false);
    m_eventList.SetListFlag(CQVGuiListBox::kLooping, false);
}

// A page change passes false so that the filter left behind loses its mark; true repaints the
// current one alone.
void CQVGuiInGameOptKeyMappings::ColourFilters(bool currentOnly)
{
    for (std::int32_t page = 0; page < kPageCount; ++page) {
        if (page == m_page)
            SetCaptionColour(*m_filters[static_cast<std::size_t>(page)], kCurrentFilterColour);
        else if (!currentOnly)
            SetCaptionColour(*m_filters[static_cast<std::size_t>(page)], kOtherFilterColour);
    }
}

void CQVGuiInGameOptKeyMappings::OnFilter(std::int32_t page, CQVGuiControl* control)
{
    if (!control->GetLastPressed())
        return;
    // Set before ColourFilters, which reads it. ShowPage does not set it.
    m_page = page;
    ColourFilters(false);
    ShowPage(page);
}

// Can run with no capture under way, as it does from Close. It leaves m_captureEntry pointing at
// the last row, so m_capturing is what tells whether a key is awaited.
void CQVGuiInGameOptKeyMappings::StopCapturing()
{
    m_eventList.SetListFlag(CQVGuiListBox::kSelectOnly, false);
    m_capturing = 0;
    if (CExoInput* const input = GetExoInput())
        input->SetKeyCapture(false);
}

void CQVGuiInGameOptKeyMappings::EndCapture()
{
    if (m_captureEntry == nullptr)
        return;
    m_captureEntry->ShowChangeColour();
    StopCapturing();
}

void CQVGuiInGameOptKeyMappings::StartCapture(CQVGuiKeyMapButton* entry)
{
    // Another row is ended before the pointer moves on, since EndCapture repaints whichever row
    // m_captureEntry names.
    if (m_captureEntry != nullptr && m_captureEntry != entry)
        EndCapture();
    m_captureEntry = entry;
    entry->ShowAwaitingKey();
    m_eventList.SetListFlag(CQVGuiListBox::kSelectOnly, true);
    m_capturing = 1;
    if (CExoInput* const input = GetExoInput())
        input->SetKeyCapture(true);
}

void CQVGuiInGameOptKeyMappings::Update(float timeStep)
{
    CQVGuiPanel::Update(timeStep);
    if (m_capturing != 1)
        return;
    CExoInput* const input = GetExoInput();
    // 0 means no key yet, and also stands in for a missing input object; the wait then goes on at
    // the next update.
    const std::int32_t key = input != nullptr ? input->GetCapturedKey() : 0;
    if (key == 0 || m_captureEntry == nullptr)
        return;
    // Escape skips AssignKey, so the row keeps its key and the capture ends. For other keys a
    // nonzero answer is a refusal, and the row goes on waiting.
    if (key != kEscapeKey && m_captureEntry->AssignKey(key) != 0)
        return;
    if (CQVGuiDirector* const director = GetDirector())
        director->PlayGuiSound(kCloseSound);
    EndCapture();
}

// Returns 0 for a usable key and 2 for a refused one. It is more than a test: a usable key is
// taken from the rows it clashes with, so call it only when the key is about to be assigned.
std::int32_t CQVGuiInGameOptKeyMappings::CheckKey(std::int32_t action, std::int32_t rowKind, std::int32_t key,
                                                  std::uint32_t classBits)
{
    // Only keyboard keys have a "BindableKeys" row: anything else would
    // name another table row, or none.
    if (key < kFirstKeyboardControl || key > kLastKeyboardControl || key == kCapsLockKey ||
        key == kLeftControlKey)
        return 2;
    const C2DA* const bindable = GetRulesTable(CQVRulesTableSet::BindableKeys);
    CExoText row;
    // Rows are labelled by distance from the first keyboard control: that control itself is KEY0,
    // the one five further on KEY5.
    row.Format("KEY%d", static_cast<int>(key - kFirstKeyboardControl));
    std::int32_t allowed = 0;
    if (bindable == nullptr || !bindable->GetIntByLabels(row, CExoText(kBindableColumn), allowed) || allowed == 0)
        return 2;
    // Comes last so that a refused key leaves the other rows alone.
    UnbindConflicts(key, action, rowKind, classBits);
    return 0;
}

void CQVGuiInGameOptKeyMappings::UnbindConflicts(std::int32_t key, std::int32_t action, std::int32_t rowKind,
                                                 std::uint32_t classBits)
{
    // A row loses the key only if it is a different row, holds the same key and shares a class
    // bit. Class bits 3 and 2 overlap (3 & 2 = 2), so they clash; 3 and 4 do not, and both rows
    // may keep the key.
    for (const std::unique_ptr<CQVGuiKeyMapButton>& entry : m_entries) {
        if ((entry->GetAction() == action && entry->GetRowKind() == rowKind) ||
            (entry->GetClassBits() & classBits) == 0 || entry->GetKey() != key)
            continue;
        entry->Unbind();
    }
}

// Resets the rows on all pages, not just the one shown. Locked rows are left out, and nothing is
// written to the settings file here.
void CQVGuiInGameOptKeyMappings::OnDefaultButton(CQVGuiControl* control)
{
    if (!control->GetLastPressed())
        return;
    for (const std::unique_ptr<CQVGuiKeyMapButton>& entry : m_entries) {
        if (!entry->IsLocked())
            entry->ResetToDefault();
    }
}

void CQVGuiInGameOptKeyMappings::OnAcceptButton(CQVGuiControl* control)
{
    if (!control->GetLastPressed())
        return;
    // The changed rows add their entries here so that the file is written once. With no change it
    // is not touched, but the panel closes all the same.
    std::vector<CExoSettingsEntry> changes;
    for (const std::unique_ptr<CQVGuiKeyMapButton>& entry : m_entries) {
        if (!entry->IsLocked() && entry->IsChanged())
            entry->ApplyAndStore(changes);
    }
    // The events have their keys already: a settings file that cannot be
    // written keeps them for this run.
    if (!changes.empty())
        CExoSettingsFile().WriteEntries(CExoText(kSettingsFileName), changes);
    Close();
}

void CQVGuiInGameOptKeyMappings::Close()
{
    // Done first, so that the input is not left capturing keys for a panel that is gone.
    StopCapturing();
    CQVGuiDirector* const director = GetDirector();
    if (director != nullptr) {
        director->PlayGuiSound(kCloseSound);
        // Pops only when this panel is on top; otherwise the pop would remove some other panel.
        if (director->GetTopModalPanel() == this)
            director->PopModalPanel();
    }
    // Deferred because Close runs inside this panel's own event handlers, which still have to
    // return.
    DeleteLater();
}

void CQVGuiInGameOptKeyMappings::HandleInputEvent(std::int32_t event, bool pressed)
{
    if (pressed && (event == GuiEvent::kCancel || event == GuiEvent::kBack)) {
        // A press that closes the panel stops here and does not reach the focused control; its
        // release still goes to the base class.
        Close();
        return;
    }
    CQVGuiPanel::HandleInputEvent(event, pressed);
}

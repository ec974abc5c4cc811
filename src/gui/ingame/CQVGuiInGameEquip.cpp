// The equipment page's construction, its two modes, its keys and its life
// on screen.
#include "gui/ingame/CQVGuiInGameEquip.h"

#include "client/CClientExoApp.h"
#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiInGameDirector.h"
#include "gui/ingame/CQVGuiInGameItemEntry.h"
#include "gui/ingame/DescriptionList.h"
#include "platform/DisplayMetrics.h"
#include "server/combat/CQVSItem.h"

namespace {

constexpr const char* kLayoutName = "equip";
// The number of updates after OnActivate during which Update forces the focus back to the body
// slot.
constexpr std::int32_t kFocusFrames = 3;
// On phone-sized screens the description is narrower, with more padding.
constexpr std::int32_t kPhoneDescriptionNarrowing = 5;
constexpr std::int32_t kPhoneDescriptionPadding = 10;
// The glyph sits up and left of the first portrait button.
constexpr std::int32_t kGlyphOffset = -30;
// The shared caption colours.
const Vector kNormalCaption{0.0f, 0.66f, 0.98f};
// Events the page reads besides the control events.
constexpr std::int32_t kEventSecondAccept = 45;
constexpr std::int32_t kEventClose = 46;
constexpr std::int32_t kEventMenuBack = 223;
constexpr std::int32_t kEventScrollUp = 57;
constexpr std::int32_t kEventScrollDown = 58;

// Only the return value matters here; the width and height are there because the call takes them.
bool IsPhoneScreen()
{
    int width = 0;
    int height = 0;
    return Zel::GetGameScreenSize(&width, &height) == 1;
}

} // namespace

// A row's index is also the index into m_slotButtons, m_slotLabels and m_slotItemIds and the
// buttons' user value, so rows can't be moved without keeping kBodyIndex on the body row. The
// first value is the slot's bit, as held in m_currentSlot. The second completes the layout names:
// "INV_BODY" gives "LBL_INV_BODY" and "BTN_INV_BODY".
const std::array<CQVGuiInGameEquip::Slot, CQVGuiInGameEquip::kSlotCount> CQVGuiInGameEquip::kSlots = {{
    {0x20, "INV_WEAP_L", "weap_l", 31378, 31378},
    {0x10, "INV_WEAP_R", "weap_r", 31379, 31379},
    {0x1, "INV_HEAD", "head", 31375, 41810},
    {0x80, "INV_ARM_L", "forearm_l", 31376, 41814},
    {0x100, "INV_ARM_R", "forearm_r", 31377, 41814},
    {0x2, "INV_BODY", "armor", 31380, 41813},
    {0x8, "INV_HANDS", "hands", 31383, 41811},
    {0x200, "INV_IMPLANT", "implant", 31388, 41811},
    {0x400, "INV_BELT", "belt", 31382, 41812},
}};

// Binds the controls from the layout first, then sets handlers and styles, and only at the end
// calls SetSelectionMode, which already works on the bound controls. The page starts in slot mode
// with the body slot as the current one.
CQVGuiInGameEquip::CQVGuiInGameEquip(CQVGuiDirector* director) : CQVGuiPanel(director)
{
    m_slotItemIds.fill(kInvalidObjectId);
    LoadLayout(kLayoutName);
    for (std::size_t index = 0; index < kSlotCount; ++index) {
        BindControl(&m_slotLabels[index], CExoText("LBL_") + kSlots[index].suffix, true);
        CQVGuiButton& button = m_slotButtons[index];
        BindControl(&button, CExoText("BTN_") + kSlots[index].suffix, true);
        // All slot buttons share the same two handlers; the index stored here tells them which
        // slot was meant.
        button.SetUserValue(static_cast<std::int64_t>(index));
        button.GetHilightBorder().GetStyle().SetPulsing(true, false, true);
        button.SetEventHandler(GuiEvent::kHighlight, this, &CQVGuiInGameEquip::OnSlotHighlighted);
        button.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiInGameEquip::OnSlotAccepted);
    }
    BindControl(&m_items, "LB_ITEMS", true);
    BindControl(&m_description, "LB_DESC", true);
    BindControl(&m_portrait, "LBL_PORTRAIT", true);
    BindControl(&m_portraitFrame, "LBL_PORT_BORD", true);
    BindControl(&m_textBar, "LBL_TXTBAR", true);
    BindControl(&m_slotName, "LBL_SLOTNAME", true);
    BindControl(&m_title, "LBL_TITLE", true);
    BindControl(&m_selectTitle, "LBL_SELECTTITLE", true);
    // The order is that of m_figures, so a name moved here binds another figure's label.
    const char* const figures[kFigureCount] = {"LBL_ATKL", "LBL_TOHITL", "LBL_ATKR",
                                               "LBL_TOHITR", "LBL_DEF", "LBL_VITALITY"};
    for (std::size_t index = 0; index < kFigureCount; ++index)
        BindControl(&m_figures[index], figures[index], true);
    const char* const captions[] = {"LBL_ATTACK_INFO", "LBL_DEF_INFO", "LBL_TOHIT", "LBL_DAMAGE"};
    for (std::size_t index = 0; index < m_captions.size(); ++index)
        BindControl(&m_captions[index], captions[index], true);
    BindControl(&m_cantEquip, "LBL_CANTEQUIP", true);
    BindControl(&m_equip, "BTN_EQUIP", true);
    BindControl(&m_back, "BTN_BACK", true);
    BindControl(&m_change1, "BTN_CHANGE1", true);
    BindControl(&m_change2, "BTN_CHANGE2", true);
    BindControl(&m_charLeft, "BTN_CHARLEFT", true);
    BindControl(&m_charRight, "BTN_CHARRIGHT", true);
    ReleaseLayout();

    // These buttons never take the focus, which is left to the slot buttons and the item list.
    for (CQVGuiButton* const button : {&m_equip, &m_back, &m_change1, &m_change2, &m_charLeft, &m_charRight})
        button->SetFocusable(false);
    m_equip.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiInGameEquip::OnCommit);
    // The cast is needed because the handler is a method of the base class, and the object's type
    // has to match it.
    m_back.SetEventHandler(GuiEvent::kAccept, static_cast<CQVGuiPanel*>(this), &CQVGuiPanel::HandleControlCancel);
    for (CQVGuiButton* const button : {&m_change1, &m_change2}) {
        button->SetHelpStrRef(kChangeHelpStrRef);
        button->SetUserValue(kMemberNone);
        button->SetEventHandler(GuiEvent::kAccept, this, &CQVGuiInGameEquip::OnChangePressed);
    }
    // The same code is a case of HandleInputEvent, which switches the member outside selection and
    // scrolls the description within it.
    m_change1.SetKeyAction(kNextLeaderAction);
    m_charLeft.SetUserValue(kMemberNone);
    m_charRight.SetUserValue(kMemberNone);
    m_charLeft.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiInGameEquip::OnArrowLeft);
    m_charRight.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiInGameEquip::OnArrowRight);
    // One arrow picture serves both: the right one is turned round.
    m_charRight.GetBorder().GetStyle().SetFillRotation(180.0f);
    // The highlight border has its own fill, so it is turned as well; otherwise the arrow would
    // point the other way while highlighted.
    m_charRight.GetHilightBorder().GetStyle().SetFillRotation(180.0f);

    if (IsPhoneScreen()) {
        CQVGuiExtent extent = m_description.GetExtent();
        // Only the width shrinks; the left edge stays where the layout put it.
        extent.width -= kPhoneDescriptionNarrowing;
        m_description.SetExtent(extent);
        m_description.SetPadding(kPhoneDescriptionPadding);
    }
    StyleDescriptionLabel(m_descriptionLabel, m_description);
    for (CQVGuiLabel& figure : m_figures)
        figure.GetText().GetStyle().SetText(CExoText());
    const CQVGuiExtent change = m_change1.GetExtent();
    m_leaderGlyph.AttachTo(*this, 'y', change.left, change.top, kGlyphOffset, kGlyphOffset);
    SetSelectionMode(false);
    // The list can be used only during item selection: EnterItemSelection enables it and
    // LeaveItemSelection disables it again.
    m_items.SetEnabled(false);
    m_cantEquip.SetVisible(false);
    SetFocusedControl(&m_slotButtons[kBodyIndex], false);
    // Holds the slot's bit, 0x2 for the body, and not its index 5; IndexOfSlot turns one into the
    // other.
    m_currentSlot = kSlots[kBodyIndex].bit;
}

CQVGuiInGameEquip::~CQVGuiInGameEquip()
{
    // The list only borrows the rows.
    m_items.ClearItems();
    // SetDescription works with a label that is a member of this page, so the list is emptied
    // while that label still exists.
    m_description.ClearItems();
}

// The figures are read again before each draw, so a change of equipment shows without anyone
// telling the page.
void CQVGuiInGameEquip::Draw(float timeStep)
{
    RefreshStatistics();
    CQVGuiPanel::Draw(timeStep);
}

// After the countdown has run out this is just the base class's update. Until then each call puts
// the focus on the body slot again and rebuilds its item list, overriding whatever took the focus
// in between.
void CQVGuiInGameEquip::Update(float timeStep)
{
    CQVGuiPanel::Update(timeStep);
    if (m_focusCountdown <= 0)
        return;
    --m_focusCountdown;
    // The pointer moves off the page's controls (as a move of the player's
    // pointer would reach the director), so that a hover does not take the
    // focus from the body slot while the page comes up.
    if (CQVGuiDirector* const director = GetDirector())
        director->HandleMouseMove(0, 0);
    // Dropping the focus first makes the next call a real change of focus even if the body button
    // already had it.
    SetFocusedControl(nullptr, false);
    SetFocusedControl(&m_slotButtons[kBodyIndex], false);
    RebuildItemList(kBodyIndex);
}

// The same key can mean two things, depending on m_selecting: within selection it acts on the
// choice or the description, outside it on the whole page. Releases skip the switch but still
// reach the base class. Without a director there is no client, and the closing keys then do
// nothing here.
void CQVGuiInGameEquip::HandleInputEvent(std::int32_t event, bool pressed)
{
    if (pressed) {
        CQVGuiDirector* const director = GetDirector();
        CClientExoApp* const client = director != nullptr ? director->GetClient() : nullptr;
        switch (event) {
        case GuiEvent::kCancel:
        case kEventClose:
        case kEventMenuBack:
            // Leaving takes two presses from within selection: the first calls Revert and keeps
            // the menu open, and only a press outside selection closes it.
            if (m_selecting)
                Revert();
            else if (client != nullptr)
                client->CloseInGameMenuToGame();
            break;
        case kEventSecondAccept:
            // Ignored by this switch while selecting, so it can't close the menu in the middle of
            // a choice.
            if (!m_selecting && client != nullptr)
                client->CloseInGameMenuToGame();
            break;
        case GuiEvent::kEvent42:
        case kNextLeaderAction:
            // Within selection the shown member must not change, so the event scrolls the
            // description down instead.
            if (m_selecting)
                m_description.HandleInputEvent(GuiEvent::kDown, true);
            else
                SwitchToNextMember();
            break;
        case kEventScrollUp:
            if (m_selecting)
                m_description.HandleInputEvent(GuiEvent::kUp, true);
            break;
        case kEventScrollDown:
            if (m_selecting)
                m_description.HandleInputEvent(GuiEvent::kDown, true);
            break;
        default:
            break;
        }
    }
    // Runs for each event, including those handled above, so the base class also sees the key that
    // closed the menu.
    CQVGuiPanel::HandleInputEvent(event, pressed);
}

void CQVGuiInGameEquip::OnActivate()
{
    // The switcher is reset before the leader is shown and the buttons are refreshed, so that a
    // member browsed to on an earlier visit does not carry over.
    m_switcher.Reset();
    ShowLeader();
    m_switcher.Refresh(true);
    RebuildListForFocus();
    CQVGuiPanel::OnActivate();
    // Starts the countdown in Update, which then sets the focus and the list three more times.
    m_focusCountdown = kFocusFrames;
}

// Selection is left first, because LeaveItemSelection rebuilds the item list; done after the
// clearing below, it would fill the list again on a closed page.
void CQVGuiInGameEquip::OnDeactivate()
{
    // Closing while selecting keeps what was tried on last.
    if (m_selecting)
        LeaveItemSelection();
    // The list is emptied before m_entries, which owns the rows, is cleared; in the other order it
    // would be left with pointers to deleted entries.
    m_items.ClearItems();
    m_rows.clear();
    m_entries.clear();
    m_pendingSlot = 0;
    m_pendingItem = kInvalidObjectId;
    ForgetHeldItems();
    CQVGuiPanel::OnDeactivate();
}

// Only changes what is visible. The callers set m_selecting, the focus and whether the list is
// enabled, so the method can also be used by the constructor to set up the first state.
void CQVGuiInGameEquip::SetSelectionMode(bool on)
{
    // Clears a refusal left from the last item, so each mode starts with the figures visible and
    // the equip button enabled.
    ShowCannotEquip(false, 0);
    m_description.SetVisible(on);
    m_back.GetCaption().GetStyle().SetStrRef(static_cast<std::int32_t>(on ? kBackInSelectionStrRef : kBackStrRef));
    for (std::size_t index = 0; index < kSlotCount; ++index) {
        m_slotButtons[index].SetVisible(!on);
        m_slotLabels[index].SetVisible(!on);
    }
    for (CQVGuiLabel* const label : {&m_textBar, &m_portraitFrame, &m_portrait, &m_slotName})
        label->SetVisible(!on);
    m_equip.SetVisible(on);
    // The rows stay in the list in both modes, but their borders are transparent outside
    // selection. This reaches only the entries existing now; rows built later need their own
    // alpha.
    for (const std::unique_ptr<CQVGuiInGameItemEntry>& entry : m_entries)
        entry->GetBorder().GetStyle().SetAlpha(on ? 1.0f : 0.0f);
    if (on)
        m_switcher.Refresh(false);
    else
        m_switcher.Refresh(true);
}

void CQVGuiInGameEquip::EnterItemSelection()
{
    SetSelectionMode(true);
    SetFocusedControl(&m_items, false);
    // The second row is preselected only if the slot holds an item; for an empty slot the list's
    // own selection is kept. The bit in m_currentSlot has to be turned into an index first, such
    // as 0x2 into 5.
    if (m_slotItemIds[IndexOfSlot(m_currentSlot)] != kInvalidObjectId)
        m_items.SetSelectedIndex(1, false);
    m_selecting = true;
    m_selectTitle.GetText().GetStyle().SetStrRef(static_cast<std::int32_t>(kSelectTitleStrRef));
    CQVGuiDirector* const director = GetDirector();
    if (CClientExoApp* const client = director != nullptr ? director->GetClient() : nullptr)
        client->ShowTutorialPopup(kEquipTutorial);
    m_items.SetEnabled(true);
}

void CQVGuiInGameEquip::LeaveItemSelection()
{
    SetSelectionMode(false);
    m_selecting = false;
    // The focus goes back to the slot button that opened the selection. It has to move before
    // RebuildListForFocus, which would otherwise work from the item list's focus.
    SetFocusedControl(m_pressedSlotButton, false);
    RebuildListForFocus();
    m_selectTitle.GetText().GetStyle().SetText(CExoText());
    m_items.SetEnabled(false);
}

// The message and the figures exclude each other: showing one hides the other. With show false the
// string reference is not used, so callers may pass 0.
void CQVGuiInGameEquip::ShowCannotEquip(bool show, std::uint32_t stringRef)
{
    for (CQVGuiLabel& figure : m_figures)
        figure.SetVisible(!show);
    for (CQVGuiLabel& caption : m_captions)
        caption.SetVisible(!show);
    m_cantEquip.SetVisible(show);
    if (show)
        m_cantEquip.GetText().GetStyle().SetStrRef(static_cast<std::int32_t>(stringRef));
    m_equip.SetEnabled(!show);
    // The caption's colour is set along with the enabled state, so both have to change together
    // for the button to look the way it behaves.
    m_equip.GetCaption().GetStyle().SetColor(show ? GetGuiDisabledTextColour() : kNormalCaption);
}

// The same label, styled once in the constructor, is used again for each text.
void CQVGuiInGameEquip::SetDescription(const CExoText& text)
{
    ShowInDescriptionList(m_description, m_descriptionLabel, text);
}

/*
 * Runs a modal question or notice: a wrapped message, an OK button, an optional Cancel and an
 * optional icon. Setting the text triggers Relayout, which sizes the box from rectangles saved in
 * the constructor, so flags changed afterwards alter what is visible but not the size until the
 * next text. Button presses and input events meet in HandleInputEvent, which stores the answer in
 * m_state and calls Close. Close resets the box for its next user and then runs the callback with
 * the answer still set. OnActivate and OnDeactivate take over and give back the input mode and the
 * pointer.
 */
#include "gui/ingame/CQVGuiMessageBox.h"

#include <algorithm>

#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "gui/CQVGuiDirector.h"
#include "platform/CursorPreference.h"
#include "platform/DisplayMetrics.h"
#include "resources/CTlkTable.h"

namespace {

constexpr const char* kLayoutName = "confirm";
constexpr std::int8_t kQuestionOpenSound = 15;
constexpr std::int8_t kNoticeOpenSound = 2;
constexpr std::int8_t kListSound = 1;
constexpr std::int32_t kCloseSound = 0;
constexpr std::int32_t kGuiInputMode = 2;
constexpr std::int32_t kNoSavedMode = -1;

constexpr std::int32_t kIconSize = 32;
constexpr std::int32_t kIconTop = 10;
constexpr std::int32_t kMeasureBarWidth = 16;
constexpr std::int32_t kPhoneListTrim = 3;
constexpr std::int32_t kButtonStartWidth = 100;
constexpr std::int32_t kButtonWidthStep = 10;
constexpr std::int32_t kButtonGap = 2;
constexpr std::int32_t kListToButtonGap = 4;
// The box widens in these steps while it is taller than the least height,
// and grows no further than the largest size.
constexpr std::int32_t kWidenStep = 40;
constexpr std::int32_t kWidenFromHeight = 160;
constexpr std::int32_t kLargestWidth = 440;
constexpr std::int32_t kLargestHeight = 280;

} // namespace

CQVGuiMessageBox::CQVGuiMessageBox(CQVGuiDirector* director) : CQVGuiPanel(director)
{
    SetOpenSound(kQuestionOpenSound);
    // The left edge of 0 is provisional; Relayout centres the icon once the width of the box is
    // known.
    m_icon.SetExtent({0, kIconTop, kIconSize, kIconSize});
    m_icon.SetVisible(false);
    AddControl(&m_icon);
    LoadLayout(CExoText(kLayoutName));
    // The controls are bound by name while the layout is loaded, so this has to stay between
    // LoadLayout and ReleaseLayout.
    BindControl(&m_ok, "BTN_OK", true);
    BindControl(&m_cancel, "BTN_CANCEL", true);
    BindControl(&m_list, "LB_MESSAGE", true);
    ReleaseLayout();
    AddControl(&m_ok);
    AddControl(&m_cancel);
    AddControl(&m_list);
    m_list.SetListSound(kListSound);
    m_ok.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiMessageBox::OnOkButton);
    m_cancel.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiMessageBox::OnCancelButton);
    // The message is a label of the box's own, not one made by the list, so it borrows the look of
    // the list's prototype row.
    if (CQVGuiControl* prototype = m_list.GetPrototype()) {
        if (CQVGuiLabel* label = prototype->AsLabel())
            m_message.CopyStyleFrom(label->GetExtent(), *label, 1.0f);
    }
    CenterOnScreen();
    // Relayout starts from these two rectangles each time. Starting from the current extents would
    // let the box keep the growth of every earlier text.
    m_layoutPanel = m_extent;
    m_layoutList = m_list.GetExtent();
}

CQVGuiMessageBox::~CQVGuiMessageBox()
{
    // The list was given a pointer to m_message, a member of this box, so it lets go of it before
    // the members are destroyed.
    m_list.ClearItems();
}

void CQVGuiMessageBox::OnOkButton(CQVGuiControl* button)
{
    // A click takes the same path as the matching input event. The pressed state is passed along
    // because HandleInputEvent closes the box on a press only.
    HandleInputEvent(GuiEvent::kMessageOk, button->GetLastPressed());
}

void CQVGuiMessageBox::OnCancelButton(CQVGuiControl* button)
{
    HandleInputEvent(GuiEvent::kMessageCancel, button->GetLastPressed());
}

void CQVGuiMessageBox::RefreshVisibility()
{
    // kButtonsHidden is not consulted here, so HideButtons has to come after SetAllowCancel and
    // SetIcon if the buttons are to stay hidden.
    SetOpenSound((m_state & kCancelOffered) != 0 ? kQuestionOpenSound : kNoticeOpenSound);
    m_ok.SetVisible(true);
    m_cancel.SetVisible((m_state & kCancelOffered) != 0);
    m_icon.SetVisible((m_state & kIconShown) != 0);
}

void CQVGuiMessageBox::SetAllowCancel(bool allow)
{
    m_state = static_cast<std::uint8_t>(allow ? (m_state | kCancelOffered) : (m_state & ~kCancelOffered));
    RefreshVisibility();
}

void CQVGuiMessageBox::SetIcon(const CResName& image)
{
    // An unset name changes nothing, and in particular does not remove an icon set before; Close
    // does that.
    if (!image.IsSet())
        return;
    m_state |= kIconShown;
    m_icon.GetBorder().GetStyle().SetFill(image, false);
    m_icon.GetBorder().SetExtent(m_icon.GetBorder().GetExtent());
    RefreshVisibility();
}

void CQVGuiMessageBox::SetMessageText(const CExoText& text)
{
    // Tokens are expanded in a copy, so the caller's text stays untouched.
    CExoText expanded = text;
    if (CTlkTable* table = GetTlkTable())
        table->ExpandTokens(expanded);
    m_message.GetText().GetStyle().SetText(expanded);
    m_message.RefreshFont();
    // Must come last, since it measures the message with the new text and font.
    Relayout();
}

void CQVGuiMessageBox::SetMessageStrRef(std::uint32_t stringRef)
{
    SetMessageText(m_director != nullptr ? m_director->GetTalkTableText(stringRef) : CExoText());
}

void CQVGuiMessageBox::SetOkButtonStrRef(std::uint32_t stringRef)
{
    m_ok.GetCaption().GetStyle().SetStrRef(static_cast<std::int32_t>(stringRef));
}

void CQVGuiMessageBox::SetCancelButtonStrRef(std::uint32_t stringRef)
{
    m_cancel.GetCaption().GetStyle().SetStrRef(static_cast<std::int32_t>(stringRef));
}

void CQVGuiMessageBox::HideButtons()
{
    // Hiding the controls is not enough: Relayout reads this flag to take the button's height out
    // of the box.
    m_state |= kButtonsHidden;
    m_ok.SetVisible(false);
    m_cancel.SetVisible(false);
}

void CQVGuiMessageBox::RestoreDefaultButtons()
{
    // Cancel is shown whatever kCancelOffered says. Close, which calls this, sets that flag just
    // before.
    m_ok.SetVisible(true);
    m_cancel.SetVisible(true);
    m_state = static_cast<std::uint8_t>(m_state & ~kButtonsHidden);
    SetOkButtonStrRef(kOkStrRef);
    SetCancelButtonStrRef(kCancelStrRef);
}

void CQVGuiMessageBox::PlaceMessage()
{
    const std::int32_t width = m_list.GetInnerExtent().width - 2 * m_list.GetPadding();
    // Wrapped at the width first, then as tall as its lines.
    m_message.SetExtent({0, 0, width, m_message.GetExtent().height});
    const CQVGuiText& text = m_message.GetText();
    // An empty text still gets the height of one line, so the list never holds a row without
    // height.
    const std::int32_t height = text.GetStyle().GetText().IsEmpty() ? text.GetLineHeight() : text.GetHeight();
    m_message.SetExtent({0, 0, width, height});
    CQVGuiControl* items[] = {&m_message};
    m_list.SetItems(items, 1, false, false, false);
    m_list.SetSelectedIndex(0, false);
}

std::int32_t CQVGuiMessageBox::FitButton(CQVGuiButton& button)
{
    const std::int32_t screenWidth = m_director != nullptr ? m_director->GetScreenWidth() : 0;
    CQVGuiExtent extent = button.GetExtent();
    // Every fit begins at 100 again, so a button widened for a long caption shrinks back for a
    // short one.
    extent.width = kButtonStartWidth;
    button.SetExtent(extent);
    // No wider than the screen: a caption that never fits two lines stops
    // there.
    while (button.GetCaption().GetHeight() > 2 * button.GetCaption().GetLineHeight() &&
           extent.width + kButtonWidthStep <= std::max(screenWidth, kButtonStartWidth)) {
        extent.width += kButtonWidthStep;
        button.SetExtent(extent);
    }
    // The border's inner offset is added on both sides after fitting: an offset of 4 turns 120
    // into 128.
    extent.width += 2 * button.GetBorder().GetStyle().GetInnerOffset();
    button.SetExtent(extent);
    return extent.width;
}

void CQVGuiMessageBox::Relayout()
{
    // These are copies; the saved layout itself is never changed here.
    auto [px, py, pw, ph] = m_layoutPanel;
    auto [lx, ly, lw, lh] = m_layoutList;
    // The icon takes 32 from the top: the box grows by that much, the list moves down by it, and
    // the box moves up by half to stay centred.
    if ((m_state & kIconShown) != 0) {
        ph += kIconSize;
        ly += kIconSize;
        py -= kIconSize / 2;
    }
    if ((m_state & kButtonsHidden) != 0) {
        ph -= m_ok.GetExtent().height;
        py += m_ok.GetExtent().height / 2;
    } else if ((m_state & kCancelOffered) == 0) {
        // Without Cancel its row goes: a button 25 high plus the gap of 2 makes the box 27 lower
        // and moves it down by 13.
        const std::int32_t row = m_cancel.GetExtent().height + kButtonGap;
        ph -= row;
        py += row / 2;
    }
    for (CQVGuiButton* button : {&m_ok, &m_cancel}) {
        // A hidden button must not widen the box. The width never falls below that of the layout.
        if (button->IsVisible())
            pw = std::max(pw, FitButton(*button) - 2);
    }
    // The list gains what the panel gained: with a layout 240 wide and a button of 302, pw becomes
    // 300 and the list grows by 60.
    lw += pw - m_layoutPanel.width;
    if (Zel::IsPhoneSizeScreen())
        lw -= kPhoneListTrim;
    // Both extents are set before measuring, because PlaceMessage wraps the text to the list's
    // inner width.
    SetExtent({px, py, pw, ph});
    m_list.SetExtent({lx, ly, lw, lh});

    m_list.SetScrollBarWidth(kMeasureBarWidth, true);
    PlaceMessage();
    // The width the bar really takes is read back and kept for the end. Until then the bar is 0
    // wide, so the text is fitted to the full width.
    const std::int32_t barWidth = m_list.GetScrollBar().GetExtent().width;
    m_list.SetScrollBarWidth(0, true);
    PlaceMessage();
    // Goes on while the message is too tall for the list. From 400 x 200 with lines of 16, the
    // first round widens to 440 and, if that is not enough, adds a line for 216; later rounds add
    // only lines. A box of height 160 or less grows in height alone.
    while (m_list.IsTallItemMode()) {
        if (pw >= kLargestWidth && ph >= kLargestHeight)
            break;
        bool grown = false;
        if (ph > kWidenFromHeight && pw < kLargestWidth) {
            lw += kWidenStep;
            pw += kWidenStep;
            px -= kWidenStep / 2;
            m_list.SetExtent({lx, ly, lw, lh});
            PlaceMessage();
            grown = true;
            if (!m_list.IsTallItemMode())
                break;
        }
        if (ph < kLargestHeight) {
            // A text without lines cannot grow the box by them.
            const std::int32_t line = m_message.GetText().GetLineHeight();
            if (line <= 0)
                break;
            lh += line;
            ph += line;
            py -= line / 2;
            m_list.SetExtent({lx, ly, lw, lh});
            PlaceMessage();
            grown = true;
        }
        if (!grown)
            break;
    }
    SetExtent({px, py, pw, ph});
    // Still too tall at the largest size: the bar comes back and narrows the text, which therefore
    // has to be wrapped again.
    if (m_list.IsTallItemMode()) {
        m_list.SetScrollBarWidth(barWidth, true);
        PlaceMessage();
    }
    m_icon.SetExtent({(pw - kIconSize) / 2, kIconTop, kIconSize, kIconSize});
    CQVGuiExtent ok = m_ok.GetExtent();
    ok.left = (pw - ok.width) / 2;
    // The buttons are stacked under the list's final place, so this has to follow the growing
    // above.
    ok.top = ly + lh + kListToButtonGap;
    m_ok.SetExtent(ok);
    CQVGuiExtent cancel = m_cancel.GetExtent();
    cancel.left = (pw - cancel.width) / 2;
    cancel.top = ok.top + ok.height + kButtonGap;
    m_cancel.SetExtent(cancel);
    CenterOnScreen();
}

void CQVGuiMessageBox::HandleInputEvent(std::int32_t event, bool pressed)
{
    if (pressed) {
        switch (event) {
        case GuiEvent::kMessageOk:
            m_state |= kConfirmed;
            Close();
            break;
        case GuiEvent::kMessageCancel:
        case GuiEvent::kCancel:
        case GuiEvent::kBack:
            // With no Cancel offered, backing out of a notice counts as accepting it, so the
            // callback sees it confirmed.
            if ((m_state & kCancelOffered) != 0)
                m_state = static_cast<std::uint8_t>(m_state & ~kConfirmed);
            else
                m_state |= kConfirmed;
            Close();
            break;
        case GuiEvent::kTextUp:
            m_list.HandleInputEvent(GuiEvent::kUp, true);
            break;
        case GuiEvent::kTextDown:
            m_list.HandleInputEvent(GuiEvent::kDown, true);
            break;
        default:
            break;
        }
    }
    // Reached after Close as well, when the callback has already run, so a callback must not
    // destroy the box.
    CQVGuiPanel::HandleInputEvent(event, pressed);
}

void CQVGuiMessageBox::Close()
{
    // The next user starts with Cancel offered and no icon.
    m_state = static_cast<std::uint8_t>((m_state & (kConfirmed | kButtonsHidden)) | kCancelOffered);
    RestoreDefaultButtons();
    RemoveLater();
    if (m_director != nullptr) {
        m_director->PopModalPanel();
        m_director->PlayGuiSound(kCloseSound);
    }
    // Comes last, so a callback that opens the box again finds it already reset. Close does not
    // clear the callback, so each user has to set its own.
    if (m_callback) {
        // A copy: the callback may set another.
        const Callback callback = m_callback;
        callback(*this, m_callbackUser);
    }
}

void CQVGuiMessageBox::OnActivate()
{
    CQVGuiPanel::OnActivate();
    CClientExoApp* client = m_director != nullptr ? m_director->GetClient() : nullptr;
    // Cleared first: a box opened while the GUI mode is already on saves nothing, and so leaves
    // the mode alone when it closes.
    m_savedInputMode = kNoSavedMode;
    if (client != nullptr) {
        const std::int32_t mode = client->GetInputMode();
        if (mode != kGuiInputMode) {
            m_savedInputMode = mode;
            client->SetInputMode(kGuiInputMode, 0);
        }
    }
    SetFocusedControl(nullptr, false);
    SelectChild(&m_ok, false);
    if (DontMoveCursor || m_director == nullptr)
        return;
    m_director->SavePointerPosition();
    // The pointer goes to Cancel when it is offered, although OK is the selected control.
    const CQVGuiButton& target = (m_state & kCancelOffered) != 0 ? m_cancel : m_ok;
    const CQVGuiExtent screen = GetScreenRect();
    const CQVGuiExtent& button = target.GetExtent();
    // The button's extent is relative to the panel: a panel at 100 with a button at 50 and 100
    // wide puts the pointer at 200.
    m_director->WarpPointer(screen.left + button.left + button.width / 2, screen.top + button.top + button.height / 2);
}

void CQVGuiMessageBox::OnDeactivate()
{
    CQVGuiPanel::OnDeactivate();
    if (m_director == nullptr)
        return;
    // The box gives back the input mode of the game it covered, unless that
    // game has ended meanwhile and the main menu, which keeps the input, is
    // up (the game-over notice's OK).
    if (m_savedInputMode != kNoSavedMode) {
        CClientExoApp* const client = m_director->GetClient();
        const CQVGuiPanel* const menu = client != nullptr ? client->GetCore()->mainMenu : nullptr;
        if (client != nullptr && (menu == nullptr || m_director->HasPanel(menu) == 0))
            client->SetInputMode(m_savedInputMode, 0);
    }
    m_director->RestorePointerPosition();
}

void CQVGuiMessageBox::ShowGameOver()
{
    // Withdrawn before the text is set, because the layout that follows the text drops the Cancel
    // row. Close offers Cancel again, so this is needed at every showing.
    SetAllowCancel(false);
    SetMessageStrRef(kGameOverStrRef);
    SetCallback(this, &CQVGuiMessageBox::OnGameOverClosed, nullptr);
    if (m_director != nullptr)
        m_director->AddPanel(this, CQVGuiDirector::kAddModal, true);
}

void CQVGuiMessageBox::OnGameOverClosed(CQVGuiMessageBox& box, void* user)
{
    (void)box;
    (void)user;
    // The answer is not looked at: without Cancel, every way of closing the notice confirms it.
    if (CClientExoApp* client = m_director != nullptr ? m_director->GetClient() : nullptr)
        client->RequestReturnToMainMenu(1, 1, 0.0f);
}

/*
 * Runs a text box from tap to typed character to drawing. OnPress goes through SetFocus, which
 * makes the box the director's active one and starts the input layer's text entry; typed
 * characters then reach HandleKey, which edits the text, sends accept or cancel to the panel, or
 * moves the focus. Losing the focus undoes the shared state only if this box still holds it. Draw
 * asks for the keyboard lift each time and picks the plain or the raised drawing.
 */
#include "gui/CQVGuiEditbox.h"

#include "exobase/CExoInput.h"
#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiLabel.h"
#include "gui/CQVGuiPanel.h"
#include "platform/DeviceServices.h"
#include "platform/DisplayMetrics.h"

namespace {

constexpr float kUnscaled = 1.0f;

// The characters the director passes on, as the window makes them.
constexpr std::int32_t kBackspace = 8;
constexpr std::int32_t kLineFeed = 10;
constexpr std::int32_t kReturn = 13;
constexpr std::int32_t kEscape = 27;
// The four arrow codes must stay consecutive and in this order, because HandleKey subtracts
// kArrowLeft to index its table of directions.
constexpr std::int32_t kArrowLeft = 28;
constexpr std::int32_t kArrowUp = 29;
constexpr std::int32_t kArrowRight = 30;
constexpr std::int32_t kArrowDown = 31;
constexpr std::int32_t kFirstPrintable = 32;
constexpr std::int32_t kDelete = 127;
// The fonts hold 256 glyphs: a wider code has none.
constexpr std::int32_t kLastFontCharacter = 255;

// Characters a box never takes: a slash would make folders of a name that
// becomes a file's, and the underscore is the cursor's mark.
bool IsRefused(std::int32_t character)
{
    return character == '/' || character == '\\' || character == '_';
}

} // namespace

CQVGuiEditbox::CQVGuiEditbox()
{
    SetFocusable(true);
}

CQVGuiEditbox::~CQVGuiEditbox()
{
    // Clears the director's pointer to this box before the box is gone. In a destructor the call
    // runs this class's SetFocus, even when a derived box is being destroyed.
    if (IsActiveEditbox())
        SetFocus(false);
}

bool CQVGuiEditbox::IsActiveEditbox() const
{
    const CQVGuiDirector* director = GetGlobalGuiDirector();
    return director != nullptr && director->GetActiveEditbox() == this;
}

void CQVGuiEditbox::SetExtent(const CQVGuiExtent& extent)
{
    CQVGuiNavigable::SetExtent(extent);
    // The border must take the extent before the text is placed, since the inner rectangle is
    // asked of the border.
    m_border.SetExtent(extent);
    m_text.SetExtent(m_border.GetInnerExtent());
}

void CQVGuiEditbox::OnPress()
{
    if (!IsEnabled())
        return;
    HandleInputEvent(GuiEvent::kHighlight, true);
    SetFocus(true);
    Zel::ShowOnScreenKeyboard();
    if (CQVGuiDirector* director = GetGlobalGuiDirector())
        director->SetCapture(this, CQVGuiDirector::kCapturePrimary);
}

void CQVGuiEditbox::OnRelease()
{
    // Gives back only the pointer capture taken in OnPress; the box keeps the typing after the tap
    // ends.
    if (CQVGuiDirector* director = GetGlobalGuiDirector())
        director->ReleaseCapture(this);
}

void CQVGuiEditbox::SetFocus(bool focused)
{
    CQVGuiDirector* director = GetGlobalGuiDirector();
    CExoInput* input = GetExoInput();
    if (!focused) {
        // Another box's typing goes on.
        if (IsActiveEditbox()) {
            if (input != nullptr)
                input->EndTextEntry();
            // The director cannot be null here: IsActiveEditbox is true only when there is one.
            director->SetActiveEditbox(nullptr);
        }
        m_text.SetCursorShown(false);
        return;
    }
    if (director != nullptr) {
        // The previous box lets go first. Its EndTextEntry has to come before the BeginTextEntry
        // below, or it would end the entry this box has just started.
        if (CQVGuiEditbox* previous = director->GetActiveEditbox(); previous != nullptr && previous != this)
            previous->SetFocus(false);
        director->SetActiveEditbox(this);
    }
    if (input != nullptr)
        input->BeginTextEntry();
    m_text.SetCursorShown(true);
    CQVGuiNavigable::SetFocus(true);
}

void CQVGuiEditbox::SetEnabled(bool enabled)
{
    CQVGuiNavigable::SetEnabled(enabled);
    if (enabled)
        m_text.GetStyle().RestoreColor();
    else
        m_text.GetStyle().SetColor(GetGuiDisabledTextColour());
}

void CQVGuiEditbox::RefreshFont()
{
    m_text.GetStyle().RefreshFont();
}

void CQVGuiEditbox::LoadFromLayout(const CResGFF& layout, const CResGFFStruct& controlStruct)
{
    m_text.LoadFromLayout(layout, controlStruct, "TEXT");
    m_border.LoadFromLayout(layout, controlStruct, "BORDER");
    // Naming CQVGuiControl passes over the direct base CQVGuiNavigable, so nothing that class
    // would load itself is read here.
    CQVGuiControl::LoadFromLayout(layout, controlStruct);
}

void CQVGuiEditbox::SetStyle(const CQVGuiExtent& extent, const CQVGuiTextInfo& textStyle,
                             const CQVGuiBorderInfo& borderStyle)
{
    CQVGuiNavigable::SetExtent(extent);
    m_border.SetStyle(extent, borderStyle);
    m_text.SetStyle(m_border.GetInnerExtent(), textStyle, kUnscaled);
}

void CQVGuiEditbox::HandleKey(std::int32_t character)
{
    CQVGuiPanel* panel = GetOwnerPanel();
    switch (character) {
    case kBackspace:
    case kDelete:
        // Both keys take the last character, as the text has no cursor position inside it.
        m_text.Backspace();
        return;
    case kLineFeed:
    case kReturn:
        if (panel != nullptr)
            panel->HandleInputEvent(GuiEvent::kAccept, true);
        return;
    case kEscape:
        if (panel != nullptr)
            panel->HandleInputEvent(GuiEvent::kCancel, true);
        return;
    case kArrowLeft:
    case kArrowUp:
    case kArrowRight:
    case kArrowDown: {
        static constexpr std::int32_t kDirections[] = {GuiEvent::kLeft, GuiEvent::kUp, GuiEvent::kRight,
                                                       GuiEvent::kDown};
        // kArrowRight is 30, so 30 - 28 picks entry 2, GuiEvent::kRight.
        HandleInputEvent(kDirections[character - kArrowLeft], true);
        // The focus went along a neighbour link: the typing goes no further
        // here.
        if (panel != nullptr && panel->GetFocusedControl() != this && IsActiveEditbox())
            SetFocus(false);
        return;
    }
    default:
        break;
    }
    if (character < kFirstPrintable || character > kLastFontCharacter || IsRefused(character))
        return;
    // Codes 128 to 255 also get here and become a single byte. AppendText drops the character when
    // the box is full.
    const char typed[] = {static_cast<char>(character), '\0'};
    m_text.AppendText(CExoText(typed));
}

std::int32_t CQVGuiEditbox::GetKeyboardLift() const
{
    if (!Zel::IsOnScreenKeyboardShown())
        return kInPlace;
    int width = 0;
    int height = 0;
    if (Zel::GetGameScreenSize(&width, &height) != 1 || width > kKeyboardLiftMaxWidth)
        return kInPlace;
    const CQVGuiExtent& border = m_border.GetExtent();
    if (border.height < 0)
        return kInPlace;
    // With a top of 400 and a height of 40 the lift is 400 + 40 - 350 = 90, and the box is drawn
    // from 310 to 350. A bottom of exactly 350 gives 0, which is not kInPlace: the box stays at
    // its height but is drawn on the keyboard's backing. The 64-bit sum keeps extreme layout
    // values from overflowing.
    const std::int64_t lift = static_cast<std::int64_t>(border.top) + border.height - kKeyboardTop;
    return lift >= 0 && lift <= INT32_MAX ? static_cast<std::int32_t>(lift) : kInPlace;
}

void CQVGuiEditbox::Draw(float timeStep)
{
    const std::int32_t lift = GetKeyboardLift();
    if (lift != kInPlace) {
        DrawLifted(timeStep, lift);
        return;
    }
    m_border.Draw(timeStep);
    m_text.Draw(timeStep);
}

void CQVGuiEditbox::DrawLifted(float timeStep, std::int32_t lift)
{
    CQVGuiExtent raised = m_border.GetExtent();
    raised.top -= lift;
    if (m_keyboardBorder == nullptr || !m_keyboardBorder->GetStyle().HasFrameOf(m_border.GetStyle())) {
        m_keyboardBorder = std::make_unique<CQVGuiBorder>();
        // The style goes on first and the fill after it, since the copied style brings the fill of
        // the normal border.
        m_keyboardBorder->SetStyle(raised, m_border.GetStyle());
        // The keyboard's opaque backing, so the box reads over whatever is
        // drawn at its new height.
        m_keyboardBorder->GetStyle().SetFill(CResName(kKeyboardFill), false);
    }
    // Set on every lifted draw, because a border kept from an earlier frame may have been made for
    // another place.
    m_keyboardBorder->SetExtent(raised);
    m_keyboardBorder->Draw(timeStep);
    const CQVGuiExtent textPlace = m_text.GetExtent();
    CQVGuiExtent textRaised = textPlace;
    textRaised.top -= lift;
    m_text.SetExtent(textRaised);
    m_text.Draw(timeStep);
    // The text goes back to its own place after drawing. Otherwise the next frame would start from
    // the raised one, and a lift of 90 would move it up 90 pixels more each time.
    m_text.SetExtent(textPlace);
}

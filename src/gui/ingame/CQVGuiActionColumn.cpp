/*
 * Treats a frame, an icon and two expanders as one column of actions. Bind comes first: it ties
 * the four buttons to the HUD, places them and sets their handlers. After that ShowEntry and
 * SetEmpty change the content, and AdvanceFlash fades the icon for as long as FlashCount is above
 * zero. The icon's fill doubles as the record of the action on show, so comparing it tells whether
 * a running flash still belongs there.
 */
#include "gui/ingame/CQVGuiActionColumn.h"

#include <array>
#include <cstdio>

#include "client/CQVCCreatureStats.h"
#include "gui/ingame/CQVGuiMainInterface.h"
#include "platform/DisplayMetrics.h"
#include "platform/EntryState.h"

namespace {

// The help texts of the expanders and of the icons of columns 0-6 (own 0-3,
// target 0-2), each with the key action whose key it names.
struct HelpText {
    std::uint32_t stringRef;
    std::int32_t keyAction;
};
constexpr HelpText kUpHelp{48465, 248};
constexpr HelpText kDownHelp{48466, 249};
constexpr std::array<HelpText, 7> kIconHelp{
    {{48486, 232}, {48291, 234}, {48299, 238}, {48295, 236}, {48303, 226}, {48307, 228}, {48311, 230}}};

// Where the expanders stand against the frame.
constexpr std::int32_t kUpExpanderRise = 48;
constexpr std::int32_t kExpanderHeight = 64;
constexpr std::int32_t kDownExpanderOverlap = 16;
constexpr float kTurnedDegrees = 180.0f;

// The own columns' fills, and the frame of a column picked with the gamepad.
const char* const kOwnFrame = "ios_self_box";
const char* const kMarkedFrame = "ios_self_box2";
const char* const kOwnExpander = "ios_self_expand";

constexpr float kEmptyFrameAlpha = 0.5f;

// A phone screen wider than 1025 and higher than 640: the own columns keep
// to the right edge and the middle of the display.
constexpr std::int32_t kLargePhoneMinWidth = 1025;
constexpr std::int32_t kLargePhoneMinHeight = 640;
constexpr std::int32_t kLargePhoneColumnInset = 1136;
constexpr std::int32_t kLargePhoneDisplayBase = 660;

// Writes the width whatever the answer is. Both limits are exclusive, so a screen exactly 1025
// wide does not count.
bool IsLargePhone(std::int32_t& width)
{
    int w = 0;
    int h = 0;
    const bool phone = Zel::GetGameScreenSize(&w, &h) == 1;
    width = w;
    return phone && w > kLargePhoneMinWidth && h > kLargePhoneMinHeight;
}

void MoveBy(CQVGuiControl& control, std::int32_t dx, std::int32_t dy)
{
    CQVGuiExtent extent = control.GetExtent();
    extent.left += dx;
    extent.top += dy;
    control.SetExtent(extent);
}

void SetHelp(CQVGuiControl& control, const HelpText& help)
{
    control.SetHelpStrRef(help.stringRef);
    control.SetKeyAction(help.keyAction);
}

} // namespace

CQVGuiActionColumn::CQVGuiActionColumn() = default;

void CQVGuiActionColumn::Bind(CQVGuiMainInterface& hud, std::int32_t index, bool isTarget)
{
    IsTarget = isTarget ? 1 : 0;
    const char* const kind = isTarget ? "TARGET" : "ACTION";
    char tag[32];
    // Own column 2 binds BTN_ACTION2, LBL_ACTION2, BTN_ACTIONUP2 and BTN_ACTIONDOWN2; a target
    // column has TARGET in place of ACTION.
    const auto bind = [&](CQVGuiButton& button, const char* format) {
        std::snprintf(tag, sizeof(tag), format, kind, index);
        hud.BindControl(&button, CExoText(tag), !isTarget);
    };
    bind(m_main, "BTN_%s%d");
    bind(m_icon, "LBL_%s%d");
    bind(m_up, "BTN_%sUP%d");
    bind(m_down, "BTN_%sDOWN%d");

    std::int32_t width = 0;
    if (!isTarget && IsLargePhone(width)) {
        // A width of 1336 and a display height of 760 shift the column by 200 and 50. A width
        // below 1136 gives a negative dx and shifts it left.
        const std::int32_t dx = width - kLargePhoneColumnInset;
        const std::int32_t dy = (Zel::GetEntryState().screenHeight - kLargePhoneDisplayBase) / 2;
        Move(dx, dy);
    }

    // Numbers the own and target columns in one range. All four buttons carry the number, so
    // whichever one raises an event identifies the column, and it also picks the icon's help text.
    const std::int64_t value = isTarget ? index + kFirstTargetColumn : index;
    if (isTarget) {
        m_main.AddChild(&m_icon);
        m_main.AddChild(&m_up);
        m_main.AddChild(&m_down);
    }
    for (CQVGuiButton* const button : {&m_main, &m_icon, &m_up, &m_down}) {
        button->SetUserValue(value);
        button->SetFocusable(false);
        button->SetEventHandler(GuiEvent::kHighlight, &hud, &CQVGuiMainInterface::OnColumnHighlight);
        button->SetEventHandler(GuiEvent::kWheelAway, &hud, &CQVGuiMainInterface::OnColumnMenuRequest);
        button->SetEventHandler(GuiEvent::kWheelToward, &hud, &CQVGuiMainInterface::OnColumnMenuRequest);
    }
    // Accept depends on the part, unlike the wheel: the icon has its own handler, the expanders
    // ask for the menu, and the frame is given none here.
    m_icon.SetEventHandler(GuiEvent::kAccept, &hud, &CQVGuiMainInterface::OnColumnIconAccept);
    m_up.SetEventHandler(GuiEvent::kAccept, &hud, &CQVGuiMainInterface::OnColumnMenuRequest);
    m_down.SetEventHandler(GuiEvent::kAccept, &hud, &CQVGuiMainInterface::OnColumnMenuRequest);

    // Read after the binding and the shift, so the expanders follow the frame's final place. A
    // target column's expander hangs below, starting 16 pixels inside the frame; an own column's
    // starts 48 above and, being 64 tall, also overlaps by 16. The other expander gets an empty
    // extent, so making both visible later still shows one.
    const CQVGuiExtent main = m_main.GetExtent();
    if (isTarget) {
        m_down.SetExtent({main.left, main.top + main.height - kDownExpanderOverlap, main.width, kExpanderHeight});
        m_up.SetExtent({});
    } else {
        m_up.SetExtent({main.left, main.top - kUpExpanderRise, main.width, kExpanderHeight});
        m_down.SetExtent({});
        m_down.GetBorder().GetStyle().SetFillRotation(kTurnedDegrees);
        m_down.GetHilightBorder().GetStyle().SetFillRotation(kTurnedDegrees);
        CQVGuiBorderInfo& frame = m_main.GetBorder().GetStyle();
        SetFrameFill(CResName(kOwnFrame));
        frame.SetColour(Vector{1.0f, 1.0f, 1.0f});
        frame.SetAlpha(1.0f);
        m_up.GetBorder().GetStyle().SetFill(CResName(kOwnExpander), false);
        m_up.GetHilightBorder().GetStyle().SetFill(CResName(kOwnExpander), false);
    }

    SetHelp(m_up, kUpHelp);
    SetHelp(m_down, kDownHelp);
    // A column number outside the table leaves the icon without help instead of reading past its
    // end.
    if (value >= 0 && static_cast<std::size_t>(value) < kIconHelp.size())
        SetHelp(m_icon, kIconHelp[static_cast<std::size_t>(value)]);
}

void CQVGuiActionColumn::SetEmpty(bool empty, bool showArrows)
{
    // The pointer's highlight stays on a column that shows an action: the
    // action's description reads it.
    if (empty) {
        for (CQVGuiButton* const button : {&m_main, &m_icon, &m_up, &m_down})
            button->SetHighlighted(false);
    }
    // Runs only when the column has just lost its action; a flash left running would go on fading
    // an icon that is gone.
    if (empty && m_icon.GetBorder().GetStyle().GetFill().IsSet()) {
        SetIconFill(CResName());
        FlashCount = 0;
    }
    // A flash still in progress loses nothing, as the next AdvanceFlash sets the icon's alpha
    // again.
    SetIconAlpha(1.0f);
    SetFrameAlpha(empty ? kEmptyFrameAlpha : 1.0f);
    m_up.SetVisible(showArrows);
    m_down.SetVisible(showArrows);
    Empty = empty ? 1 : 0;
}

void CQVGuiActionColumn::ShowEntry(const CQVCActionMenuEntry& entry, std::size_t count, bool usable)
{
    // Has to come before the alpha below, because SetEmpty puts the icon back to full. The arrows
    // need at least two entries, as one leaves nothing to choose.
    SetEmpty(false, count > 1);
    // The same icon keeps its running flash, so this can be called repeatedly for an unchanged
    // entry; a different icon cancels it.
    if (entry.icon != m_icon.GetBorder().GetStyle().GetFill()) {
        SetIconFill(entry.icon);
        FlashCount = 0;
    }
    SetIconAlpha(usable ? 1.0f : 0.25f);
}

void CQVGuiActionColumn::Flash()
{
    FlashCount = kFlashHalves;
    FlashSeconds = kFlashHalfSeconds;
}

// FlashCount is the number of halves left. With three quarters of a half still to run f is 0.25,
// so the icon stands at 0.75 on the way out and at 0.25 on the way back in.
void CQVGuiActionColumn::AdvanceFlash(float timeStep)
{
    if (FlashCount == 0)
        return;
    FlashSeconds -= timeStep;
    if (FlashSeconds > 0.0f) {
        // Out over the first half, back in over the second.
        const float f = (kFlashHalfSeconds - FlashSeconds) / kFlashHalfSeconds;
        SetIconAlpha(FlashCount == 1 ? f : 1.0f - f);
        return;
    }
    // Sets the exact end value, since the step may have jumped past it. Time left over is dropped,
    // so one long frame finishes at most one half.
    SetIconAlpha(FlashCount == 1 ? 1.0f : 0.0f);
    --FlashCount;
    FlashSeconds = kFlashHalfSeconds;
}

void CQVGuiActionColumn::SetMarked(bool marked)
{
    Marked = marked ? 1 : 0;
    m_main.GetBorder().GetStyle().SetFill(marked ? CResName(kMarkedFrame) : m_frameFill, false);
}

void CQVGuiActionColumn::SetFrameFill(const CResName& fill)
{
    // Remembered even while the column is marked, so that SetMarked(false) brings back the latest
    // fill and not the one from before the marking.
    m_frameFill = fill;
    if (Marked == 0)
        m_main.GetBorder().GetStyle().SetFill(fill, false);
}

bool CQVGuiActionColumn::IsHighlighted() const
{
    return m_main.IsHighlighted() || m_icon.IsHighlighted() || m_up.IsHighlighted() || m_down.IsHighlighted();
}

bool CQVGuiActionColumn::Holds(const CQVGuiControl* control) const
{
    return control != nullptr && (control == &m_main || control == &m_icon || control == &m_up || control == &m_down);
}

void CQVGuiActionColumn::Draw(float timeStep)
{
    // The icon comes last and so lies over the frame and the expanders.
    for (CQVGuiButton* const button : {&m_main, &m_up, &m_down, &m_icon}) {
        if (button->IsVisible())
            button->Draw(timeStep);
    }
}

CQVGuiControl* CQVGuiActionColumn::HitTest(std::int32_t x, std::int32_t y)
{
    // The expanders are asked before the frame, so a point in their 16 pixel overlap goes to them.
    // The frame comes last, as it would otherwise take points meant for the icon.
    for (CQVGuiButton* const button : {&m_up, &m_down, &m_icon, &m_main}) {
        if (CQVGuiControl* const hit = button->HitTest(x, y))
            return hit;
    }
    return nullptr;
}

void CQVGuiActionColumn::Move(std::int32_t dx, std::int32_t dy)
{
    for (CQVGuiButton* const button : {&m_main, &m_icon, &m_up, &m_down})
        MoveBy(*button, dx, dy);
}

// Sets both borders, so the icon does not change its opacity when the highlight comes or goes.
void CQVGuiActionColumn::SetIconAlpha(float alpha)
{
    m_icon.GetBorder().GetStyle().SetAlpha(alpha);
    m_icon.GetHilightBorder().GetStyle().SetAlpha(alpha);
}

void CQVGuiActionColumn::SetFrameAlpha(float alpha)
{
    m_main.GetBorder().GetStyle().SetAlpha(alpha);
    m_main.GetHilightBorder().GetStyle().SetAlpha(alpha);
}

void CQVGuiActionColumn::SetIconFill(const CResName& icon)
{
    m_icon.GetBorder().GetStyle().SetFill(icon, false);
    m_icon.GetHilightBorder().GetStyle().SetFill(icon, false);
}

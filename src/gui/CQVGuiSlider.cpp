/*
 * Turns presses, drags and direction or wheel events into a value along a track and places the
 * thumb to match. A change of value, maximum, style or extent ends in SetExtent, which derives the
 * thumb's rectangle from the current state, so the thumb is not moved separately. OnPress reads
 * the pointer, may send a wheel event through HandleInputEvent and Step, then sets the value from
 * the point itself. Draw lays out again when the thumb picture's size differs from the one last
 * used.
 */
#include "gui/CQVGuiSlider.h"

#include <algorithm>
#include <array>

#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiPanel.h"
#include "gui/GuiLayout.h"
#include "gui/GuiValueRange.h"

namespace {

// A press maps the first and last 4.5 % of the track to the ends.
constexpr float kPressScale = 1.1f;
constexpr float kPressOffset = 0.05f;

// The far edges of a rectangle, in 64 bits.
std::int64_t RightOf(const CQVGuiExtent& extent)
{
    // Widened before adding, since the sum of two large 32-bit values could overflow.
    return static_cast<std::int64_t>(extent.left) + extent.width;
}

std::int64_t BottomOf(const CQVGuiExtent& extent)
{
    return static_cast<std::int64_t>(extent.top) + extent.height;
}

// The thumb along one axis of the control: its own length placed by the
// value when shorter than the control, else the control's span.
void PlaceThumb(std::int32_t start, std::int32_t length, std::int32_t picture, std::int32_t value,
                std::int32_t maximum, std::int32_t& thumbStart, std::int32_t& thumbLength)
{
    // A thumb of 20 on a track of 100 leaves 80 for the value to move it through. A picture as
    // long as the track or longer leaves no travel, so the value has no effect on its place.
    if (picture < length) {
        thumbLength = picture;
        thumbStart = start + ScaledOffset(length - picture, value, maximum);
    } else {
        thumbStart = start;
        thumbLength = length;
    }
}

} // namespace

CQVGuiSlider::CQVGuiSlider() = default;

CQVGuiSlider::~CQVGuiSlider() = default;

// The base class comes first because IsVertical reads m_extent, not the parameter. The picture
// size used here is kept so that Draw can tell when this placement is out of date.
void CQVGuiSlider::SetExtent(const CQVGuiExtent& extent)
{
    CQVGuiNavigable::SetExtent(extent);
    m_border.SetExtent(extent);
    m_hilight.SetExtent(extent);
    std::int32_t pictureWidth = 0;
    std::int32_t pictureHeight = 0;
    m_thumb.GetPictureSize(pictureWidth, pictureHeight);
    m_placedPictureSize = {pictureWidth, pictureHeight};
    const bool vertical = IsVertical();
    CQVGuiExtent thumb = extent;
    // With no range there is nothing to scale the value by: the thumb stays at the track's start,
    // at its picture's length if that is shorter than the track.
    if (m_maxValue <= 0) {
        if (!vertical && pictureWidth < extent.width)
            thumb.width = pictureWidth;
        if (vertical && pictureHeight < extent.height)
            thumb.height = pictureHeight;
    } else if (vertical) {
        PlaceThumb(extent.top, extent.height, pictureHeight, m_value, m_maxValue, thumb.top, thumb.height);
    } else {
        PlaceThumb(extent.left, extent.width, pictureWidth, m_value, m_maxValue, thumb.left, thumb.width);
    }
    m_thumb.SetExtent(thumb);
}

// The thumb's edges count as part of it, while the inner track's edges do not: a thumb at left 10
// with width 8 is hit from 10 to 18. The thumb is tested without regard to the inner track, so a
// part of it lying over the border still counts.
std::int32_t CQVGuiSlider::GetZoneAt(std::int32_t x, std::int32_t y) const
{
    const CQVGuiExtent inner = m_border.GetInnerExtent();
    const CQVGuiExtent& thumb = m_thumb.GetExtent();
    const std::int64_t px = x;
    const std::int64_t py = y;
    const bool insideAcross = IsVertical() ? px > inner.left && px < RightOf(inner)
                                           : py > inner.top && py < BottomOf(inner);
    const bool onThumb = px >= thumb.left && py >= thumb.top && px <= RightOf(thumb) && py <= BottomOf(thumb);
    if (IsVertical()) {
        if (py < thumb.top)
            return insideAcross && py > inner.top ? kZoneBefore : kZoneNone;
        if (onThumb)
            return kZoneThumb;
        return py > BottomOf(thumb) && insideAcross && py < BottomOf(inner) ? kZoneAfter : kZoneNone;
    }
    if (px < thumb.left)
        return insideAcross && px > inner.left ? kZoneBefore : kZoneNone;
    if (onThumb)
        return kZoneThumb;
    return px > RightOf(thumb) && insideAcross && px < RightOf(inner) ? kZoneAfter : kZoneNone;
}

void CQVGuiSlider::OnPress()
{
    if (!IsEnabled())
        return;
    std::int32_t x = 0;
    std::int32_t y = 0;
    if (const CQVGuiPanel* panel = GetOwnerPanel())
        panel->GetPointerPosition(x, y);
    // The zone is taken before any step, because a step lays the slider out again and moves the
    // thumb the point is compared with.
    m_pressZone = GetZoneAt(x, y);
    if (m_pressZone == kZoneAfter)
        HandleInputEvent(GuiEvent::kWheelAway, true);
    else if (m_pressZone == kZoneBefore)
        HandleInputEvent(GuiEvent::kWheelToward, true);

    // Inside the track the point decides the final value and replaces what the step set; the step
    // still contributes its sound and event. On the border the value stays as it was.
    const CQVGuiExtent inner = m_border.GetInnerExtent();
    const bool inside = x > inner.left && x < RightOf(inner) && y > inner.top && y < BottomOf(inner);
    if (inside) {
        float fraction = IsVertical()
                             ? static_cast<float>(y - inner.top) / static_cast<float>(inner.height)
                             : static_cast<float>(x - inner.left) / static_cast<float>(inner.width);
        if (fraction > 0.0f) {
            // A quarter of the way along gives 0.25 * 1.1 - 0.05 = 0.225, and the middle stays
            // 0.5. Near the ends the result leaves 0..1, at 0.02 for instance -0.028, and the
            // clamp makes it 0.
            fraction = std::clamp(fraction * kPressScale - kPressOffset, 0.0f, 1.0f);
            m_value = ClampToRange(ShareOfLength(fraction, m_maxValue), m_maxValue);
            Relayout();
        }
    }
    if (CQVGuiDirector* director = GetGlobalGuiDirector())
        director->SetCapture(this, CQVGuiDirector::kCapturePrimary);
}

std::int32_t CQVGuiSlider::OnDrag(std::int32_t x, std::int32_t y)
{
    (void)x;
    (void)y;
    // The position is read again from the panel, so the arguments are not needed. The call is
    // virtual: a read-only slider's empty OnPress makes its drags do nothing too.
    OnPress();
    return 1;
}

void CQVGuiSlider::Draw(float timeStep)
{
    // A thumb placed before its picture had loaded took no room: it is
    // placed again once the picture's size is known.
    std::array<std::int32_t, 2> pictureSize{};
    m_thumb.GetPictureSize(pictureSize[0], pictureSize[1]);
    if (pictureSize != m_placedPictureSize)
        Relayout();
    (IsHighlighted() && IsEnabled() ? m_hilight : m_border).Draw(timeStep);
    m_thumb.Draw(timeStep);
}

// Moves the value by one and keeps it in range, even if it started outside: with a maximum of 4, a
// value of 8 becomes 4 in either direction, and -5 becomes 0.
void CQVGuiSlider::Step(bool up)
{
    const std::int32_t old = m_value;
    if (up)
        m_value = old < -1 ? 0 : std::min(m_maxValue, old + 1);
    else
        m_value = old < 1 ? 0 : std::min(m_maxValue, old - 1);
    Relayout();
    // The old value is compared, so the step that reaches an end still sounds and a further one
    // against that end is silent.
    if (old == (up ? m_maxValue : 0))
        return;
    if (CQVGuiDirector* director = GetDirector())
        director->PlayGuiSound(m_changeSound);
}

void CQVGuiSlider::HandleInputEvent(std::int32_t event, bool pressed)
{
    if (!IsEnabled())
        return;
    if (pressed) {
        const bool vertical = IsVertical();
        // The up key lowers a vertical slider's value because it grows downwards. The wheel events
        // mean the same on both axes.
        const bool down = event == GuiEvent::kWheelToward ||
                          (vertical ? event == GuiEvent::kUp || event == GuiEvent::kStickUp
                                    : event == GuiEvent::kLeft || event == GuiEvent::kStickLeft);
        const bool up = event == GuiEvent::kWheelAway ||
                        (vertical ? event == GuiEvent::kDown || event == GuiEvent::kStickDown
                                  : event == GuiEvent::kRight || event == GuiEvent::kStickRight);
        if (down || up)
            Step(up);
    }
    // Releases and keys of the other axis go on to the base class as well; after a step, the value
    // has already changed by then.
    CQVGuiNavigable::HandleInputEvent(event, pressed);
}

void CQVGuiSlider::LoadFromLayout(const CResGFF& layout, const CResGFFStruct& controlStruct)
{
    m_border.LoadFromLayout(layout, controlStruct, "BORDER");
    m_hilight.LoadFromLayout(layout, controlStruct, "HILIGHT");
    m_thumb.LoadFromLayout(layout, controlStruct, "THUMB");
    ReadLayoutRange(layout, controlStruct, m_maxValue, m_value);
    Relayout();
    CQVGuiNavigable::LoadFromLayout(layout, controlStruct);
}

void CQVGuiSlider::SetStyle(const CQVGuiExtent& extent, const CQVGuiBorderInfo& borderStyle,
                            const CQVGuiBorderInfo& hilightStyle, const CResName& thumbImage)
{
    // The base class's version stores the extent without placing the parts; Relayout does that
    // once the new thumb picture is set and its size can count.
    CQVGuiNavigable::SetExtent(extent);
    m_border.SetStyle(extent, borderStyle);
    m_hilight.SetStyle(extent, hilightStyle);
    SetPlainPicture(m_thumb, m_thumb.GetExtent(), thumbImage);
    Relayout();
}

void CQVGuiSlider::CopyStyleFrom(const CQVGuiExtent& extent, const CQVGuiSlider& other)
{
    // Just the look is taken over: the value, maximum and change sound stay this slider's own.
    SetStyle(extent, other.m_border.GetStyle(), other.m_hilight.GetStyle(), other.m_thumb.GetStyle().GetPicture());
}

void CQVGuiSlider::SetValue(std::int32_t value)
{
    m_value = ClampToRange(value, m_maxValue);
    Relayout();
}

void CQVGuiSlider::SetMaxValue(std::int32_t maximum)
{
    if (maximum < 0 || maximum == m_maxValue)
        return;
    m_maxValue = maximum;
    Relayout();
}

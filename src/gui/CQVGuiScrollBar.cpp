#include "gui/CQVGuiScrollBar.h"

#include <algorithm>

#include "gui/GuiValueRange.h"

namespace {

// The end spaces are this square, whatever the arrow picture's size; a bar
// no longer than this limit gives each end half its length.
constexpr std::int32_t kDirectionSize = 8;
constexpr std::int32_t kShortBarLimit = 15;
constexpr std::int32_t kMinThumbLength = 4;
constexpr float kThumbAlpha = 0.5f;

// The thumb's length along a track: the visible share of the content, at
// least the least length.
std::int32_t ThumbLength(std::int32_t visible, std::int32_t maximum, std::int32_t track)
{
    const float share =
        static_cast<float>(visible) / (static_cast<float>(visible) + static_cast<float>(maximum));
    return std::max(ShareOfLength(share, track), kMinThumbLength);
}

// An end space: along the bar, half a short bar's length; across it, the
// arrow's square centred on a wide bar, else the bar's whole breadth.
void PlaceEnd(std::int32_t length, std::int32_t acrossStart, std::int32_t breadth, std::int32_t& endLength,
              std::int32_t& endAcrossStart, std::int32_t& endBreadth)
{
    if (length <= kShortBarLimit)
        endLength = length / 2;
    if (breadth > kDirectionSize)
        endAcrossStart = acrossStart + (breadth - kDirectionSize) / 2;
    else
        endBreadth = breadth;
}

} // namespace

CQVGuiScrollBar::CQVGuiScrollBar() = default;

CQVGuiScrollBar::~CQVGuiScrollBar() = default;

void CQVGuiScrollBar::SetExtent(const CQVGuiExtent& extent)
{
    CQVGuiControl::SetExtent(extent);
    const auto [x, y, w, h] = extent;
    CQVGuiExtent direction{x, y, kDirectionSize, kDirectionSize};
    const bool vertical = IsVertical();
    if (vertical) {
        PlaceEnd(h, x, w, direction.height, direction.left, direction.width);
        m_frame.SetExtent({x, y + direction.height, w, h - 2 * direction.height});
    } else {
        PlaceEnd(w, y, h, direction.width, direction.top, direction.height);
        m_frame.SetExtent({x + direction.width, y, w - 2 * direction.width, h});
    }
    m_direction.SetExtent(direction);

    const CQVGuiExtent inner = m_frame.GetInnerExtent();
    CQVGuiExtent thumb = inner;
    if (vertical) {
        // Values 0..maximum - 1 run the thumb from the top to the bottom.
        if (m_maxValue >= 2) {
            thumb.height = ThumbLength(m_visibleValue, m_maxValue, inner.height);
            thumb.top = inner.top + ScaledOffset(inner.height - thumb.height, m_value, m_maxValue - 1);
        }
    } else if (m_maxValue != 0) {
        // Values 0..maximum run it from the left to the right.
        thumb.width = ThumbLength(m_visibleValue, m_maxValue, inner.width);
        thumb.left = inner.left + ScaledOffset(inner.width - thumb.width, m_value, m_maxValue);
    }
    m_thumb.SetExtent(thumb);
}

void CQVGuiScrollBar::Draw(float timeStep)
{
    if (m_drawMode)
        return;
    m_thumb.GetStyle().SetAlpha(kThumbAlpha);
    m_frame.Draw(timeStep);
    m_thumb.Draw(timeStep);
}

void CQVGuiScrollBar::LoadFromLayout(const CResGFF& layout, const CResGFFStruct& controlStruct)
{
    m_frame.LoadFromLayout(layout, controlStruct, "BORDER");
    m_direction.LoadFromLayout(layout, controlStruct, "DIR");
    m_thumb.LoadFromLayout(layout, controlStruct, "THUMB");
    ReadLayoutRange(layout, controlStruct, m_maxValue, m_value);
    const std::int32_t visible = ReadLayoutInt32(layout, controlStruct, "VISIBLEVALUE", 0);
    // Only a new amount is substituted: a fresh bar keeps 0 visible.
    if (visible != m_visibleValue)
        m_visibleValue = visible < 0 || (visible == 0 && m_maxValue != 0) ? 1 : visible;
    m_drawMode = (ReadLayoutUInt8(layout, controlStruct, "DRAWMODE", 0) & 1) != 0;
    Relayout();
    CQVGuiControl::LoadFromLayout(layout, controlStruct);
}

void CQVGuiScrollBar::SetStyle(const CQVGuiExtent& extent, const CQVGuiBorderInfo& frameStyle,
                               const CResName& directionImage, const CResName& thumbImage)
{
    CQVGuiControl::SetExtent(extent);
    m_frame.SetStyle(extent, frameStyle);
    SetPlainPicture(m_direction, m_direction.GetExtent(), directionImage);
    SetPlainPicture(m_thumb, m_thumb.GetExtent(), thumbImage);
    Relayout();
}

void CQVGuiScrollBar::CopyStyleFrom(const CQVGuiExtent& extent, const CQVGuiScrollBar& other)
{
    SetStyle(extent, other.m_frame.GetStyle(), other.m_direction.GetStyle().GetPicture(),
             other.m_thumb.GetStyle().GetPicture());
}

void CQVGuiScrollBar::SetCurrentValue(std::int32_t value)
{
    m_value = ClampToRange(value, m_maxValue);
    Relayout();
}

void CQVGuiScrollBar::SetValues(std::int32_t maximum, std::int32_t value, std::int32_t visible)
{
    m_maxValue = maximum;
    m_value = value;
    m_visibleValue = visible;
    Relayout();
}

/*
 * Lays out and draws a bar from two borders, a frame and a fill cut to the value's share of the
 * frame's inner area. SetExtent does all the geometry; the setters store their state and run it
 * again through Relayout. Draw only paints rectangles already computed.
 */
#include "gui/CQVGuiProgressBar.h"

#include <algorithm>

#include "gui/GuiLayout.h"
#include "gui/GuiValueRange.h"

CQVGuiProgressBar::CQVGuiProgressBar()
{
    SetFocusable(false);
}

CQVGuiProgressBar::~CQVGuiProgressBar() = default;

void CQVGuiProgressBar::SetExtent(const CQVGuiExtent& extent)
{
    CQVGuiControl::SetExtent(extent);
    m_frame.SetExtent(extent);
    // The inner area is the frame's, so the frame needs its new extent first.
    const CQVGuiExtent inner = m_frame.GetInnerExtent();
    if (m_maxValue <= 0) {
        m_fill.SetExtent(inner);
        return;
    }
    // A maximum lowered under the value leaves a share above 1 until the
    // value is set again; the fill still stays inside the frame.
    const bool vertical = IsVertical();
    const std::int32_t length = vertical ? inner.height : inner.width;
    const float share = static_cast<float>(m_value) / static_cast<float>(m_maxValue);
    // The std::max keeps the upper bound from falling below 0 for a negative length, which
    // std::clamp does not allow.
    const std::int32_t fill = std::clamp(ShareOfLength(share, length), 0, std::max(length, 0));
    CQVGuiExtent rectangle = inner;
    if (vertical) {
        rectangle.height = fill;
        if (!m_startFromLeft)
            rectangle.top = inner.top + inner.height - fill;
    } else {
        rectangle.width = fill;
        // Inner left 10, width 200 and fill 80 give left 130, so the fill ends at 210, the inner
        // right edge.
        if (!m_startFromLeft)
            rectangle.left = inner.left + inner.width - fill;
    }
    m_fill.SetExtent(rectangle);
}

void CQVGuiProgressBar::Draw(float timeStep)
{
    m_frame.Draw(timeStep);
    m_fill.Draw(timeStep);
}

void CQVGuiProgressBar::LoadFromLayout(const CResGFF& layout, const CResGFFStruct& controlStruct)
{
    m_frame.LoadFromLayout(layout, controlStruct, "BORDER");
    m_fill.LoadFromLayout(layout, controlStruct, "PROGRESS");
    ReadLayoutRange(layout, controlStruct, m_maxValue, m_value);
    // Only the lowest bit counts, so 2 reads as clear; a missing field means set.
    m_startFromLeft = (ReadLayoutUInt8(layout, controlStruct, "STARTFROMLEFT", 1) & 1) != 0;
    Relayout();
    CQVGuiControl::LoadFromLayout(layout, controlStruct);
}

void CQVGuiProgressBar::SetStyle(const CQVGuiExtent& extent, const CQVGuiBorderInfo& frameStyle,
                                 const CQVGuiBorderInfo& fillStyle)
{
    // The base version is called because the override would lay out with the old styles; Relayout
    // cuts the fill to its share afterwards.
    CQVGuiControl::SetExtent(extent);
    m_frame.SetStyle(extent, frameStyle);
    m_fill.SetStyle(extent, fillStyle);
    Relayout();
}

void CQVGuiProgressBar::CopyStyleFrom(const CQVGuiExtent& extent, const CQVGuiProgressBar& other)
{
    SetStyle(extent, other.m_frame.GetStyle(), other.m_fill.GetStyle());
}

void CQVGuiProgressBar::SetMaxValue(std::int32_t maximum)
{
    if (maximum < 0 || maximum == m_maxValue)
        return;
    m_maxValue = maximum;
    Relayout();
}

void CQVGuiProgressBar::SetCurrentValue(std::int32_t value)
{
    const std::int32_t clamped = ClampToRange(value, m_maxValue);
    if (clamped == m_value)
        return;
    m_value = clamped;
    Relayout();
}

void CQVGuiProgressBar::SetStartFromLeft(bool fromLeft)
{
    m_startFromLeft = fromLeft;
    Relayout();
}

/*
 * Keeps two borders at one extent and picks between them on each draw, so a change of highlight
 * needs no new layout. The text is placed inside both, so it does not shift when the border
 * changes.
 */
#include "gui/CQVGuiLabelHilight.h"

namespace {

constexpr float kUnscaled = 1.0f;

} // namespace

void CQVGuiLabelHilight::SetExtent(const CQVGuiExtent& extent)
{
    CQVGuiControl::SetExtent(extent);
    m_border.SetExtent(extent);
    m_hilight.SetExtent(extent);
    // If the normal border leaves 10 to 110 across and the highlight 14 to 106, the text gets 14
    // to 106.
    m_text.SetExtent(IntersectExtents(m_border.GetInnerExtent(), m_hilight.GetInnerExtent()));
}

void CQVGuiLabelHilight::Draw(float timeStep)
{
    (IsHighlighted() ? m_hilight : m_border).Draw(timeStep);
    m_text.Draw(timeStep);
}

void CQVGuiLabelHilight::LoadFromLayout(const CResGFF& layout, const CResGFFStruct& controlStruct)
{
    m_hilight.LoadFromLayout(layout, controlStruct, "HILIGHT");
    CQVGuiLabel::LoadFromLayout(layout, controlStruct);
}

void CQVGuiLabelHilight::SetStyle(const CQVGuiExtent& extent, const CQVGuiTextInfo& textStyle,
                                  const CQVGuiBorderInfo& borderStyle, const CQVGuiBorderInfo& hilightStyle)
{
    CQVGuiControl::SetExtent(extent);
    m_border.SetStyle(extent, borderStyle);
    m_hilight.SetStyle(extent, hilightStyle);
    m_text.SetStyle(IntersectExtents(m_border.GetInnerExtent(), m_hilight.GetInnerExtent()), textStyle,
                    kUnscaled);
}

void CQVGuiLabelHilight::CopyStyleFrom(const CQVGuiExtent& extent, const CQVGuiLabelHilight& other)
{
    SetStyle(extent, other.m_text.GetStyle(), other.m_border.GetStyle(), other.m_hilight.GetStyle());
}

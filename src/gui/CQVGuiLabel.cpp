/*
 * Draws a text inside a border and keeps the two in step: each change of extent or style goes to
 * the border first, and the text then takes the rectangle the border leaves inside. Disabling
 * swaps the text's colour for a shared one, and enabling puts back the one its style holds.
 */
#include "gui/CQVGuiLabel.h"

namespace {

constexpr Vector kDisabledTextColour{0.0f, 0.33f, 0.49f};
constexpr Vector kHighlightTextColour{0.98f, 1.0f, 0.0f};

} // namespace

const Vector& GetGuiDisabledTextColour()
{
    return kDisabledTextColour;
}

const Vector& GetGuiHighlightTextColour()
{
    return kHighlightTextColour;
}

CQVGuiLabel::CQVGuiLabel()
{
    SetFocusable(false);
}

void CQVGuiLabel::SetExtent(const CQVGuiExtent& extent)
{
    CQVGuiControl::SetExtent(extent);
    m_border.SetExtent(extent);
    m_text.SetExtent(m_border.GetInnerExtent());
}

void CQVGuiLabel::Draw(float timeStep)
{
    m_border.Draw(timeStep);
    m_text.Draw(timeStep);
}

void CQVGuiLabel::SetEnabled(bool enabled)
{
    CQVGuiControl::SetEnabled(enabled);
    if (enabled) {
        m_text.GetStyle().RestoreColor();
    } else {
        m_text.GetStyle().SetColor(kDisabledTextColour);
    }
}

void CQVGuiLabel::RefreshFont()
{
    m_text.GetStyle().RefreshFont();
}

void CQVGuiLabel::LoadFromLayout(const CResGFF& layout, const CResGFFStruct& controlStruct)
{
    m_text.LoadFromLayout(layout, controlStruct, "TEXT");
    m_border.LoadFromLayout(layout, controlStruct, "BORDER");
    // Comes last because these fields apply the extent, which the border and text need to have
    // their styles for.
    CQVGuiControl::LoadFromLayout(layout, controlStruct);
}

void CQVGuiLabel::SetStyle(const CQVGuiExtent& extent, const CQVGuiTextInfo& textStyle,
                           const CQVGuiBorderInfo& borderStyle, float fontScale)
{
    // The base version is enough here, as both SetStyle calls below pass on the rectangle.
    CQVGuiControl::SetExtent(extent);
    m_border.SetStyle(extent, borderStyle);
    m_text.SetStyle(m_border.GetInnerExtent(), textStyle, fontScale);
}

void CQVGuiLabel::CopyStyleFrom(const CQVGuiExtent& extent, const CQVGuiLabel& other, float fontScale)
{
    SetStyle(extent, other.m_text.GetStyle(), other.m_border.GetStyle(), fontScale);
}

/*
 * Combines two borders and a caption into one control and keeps them in step with its extent,
 * highlight and enabled state. The borders must have their extent and style before the caption is
 * placed, because its rectangle is the overlap of their inner ones. Highlighting and enabling both
 * recolour the caption, so the order of those calls decides which colour remains.
 */
#include "gui/CQVGuiButton.h"

#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiLabel.h"

namespace {

constexpr float kUnscaled = 1.0f;

} // namespace

CQVGuiButton::CQVGuiButton() = default;

CQVGuiButton::~CQVGuiButton() = default;

void CQVGuiButton::SetExtent(const CQVGuiExtent& extent)
{
    CQVGuiNavigable::SetExtent(extent);
    m_border.SetExtent(extent);
    m_hilight.SetExtent(extent);
    // Overlapping both inner rectangles keeps the caption still when the highlight swaps borders.
    m_caption.SetExtent(IntersectExtents(m_border.GetInnerExtent(), m_hilight.GetInnerExtent()));
}

void CQVGuiButton::Draw(float timeStep)
{
    (IsHighlighted() ? m_hilight : m_border).Draw(timeStep);
    m_caption.Draw(timeStep);
}

void CQVGuiButton::HandleInputEvent(std::int32_t event, bool pressed)
{
    // The sound comes before the base handling, whose bound handler may destroy this button.
    if (event == GuiEvent::kAccept && pressed) {
        if (CQVGuiDirector* director = GetDirector()) {
            director->PlayGuiSound(GetClickSound());
        }
    }
    CQVGuiNavigable::HandleInputEvent(event, pressed);
}

void CQVGuiButton::SetHighlighted(bool highlighted)
{
    CQVGuiNavigable::SetHighlighted(highlighted);
    CQVGuiTextInfo& caption = m_caption.GetStyle();
    caption.SetPulsing(highlighted);
    if (highlighted) {
        caption.SetColor(GetGuiHighlightTextColour());
    } else {
        caption.RestoreColor();
    }
}

void CQVGuiButton::SetEnabled(bool enabled)
{
    CQVGuiNavigable::SetEnabled(enabled);
    if (enabled) {
        m_caption.GetStyle().RestoreColor();
        return;
    }
    // Must come before the disabled colour is set, because clearing the highlight restores the
    // caption's normal colour.
    SetHighlighted(false);
    m_caption.GetStyle().SetColor(GetGuiDisabledTextColour());
}

void CQVGuiButton::RefreshFont()
{
    m_caption.GetStyle().RefreshFont();
}

void CQVGuiButton::LoadFromLayout(const CResGFF& layout, const CResGFFStruct& controlStruct)
{
    m_border.LoadFromLayout(layout, controlStruct, "BORDER");
    m_hilight.LoadFromLayout(layout, controlStruct, "HILIGHT");
    m_caption.LoadFromLayout(layout, controlStruct, "TEXT");
    // Goes last: it calls the virtual SetExtent, which places the caption using the frame sizes
    // just loaded.
    CQVGuiNavigable::LoadFromLayout(layout, controlStruct);
}

void CQVGuiButton::SetStyle(const CQVGuiExtent& extent, const CQVGuiTextInfo& textStyle,
                            const CQVGuiBorderInfo& borderStyle, const CQVGuiBorderInfo& hilightStyle)
{
    // Skips the button's own SetExtent, since the borders receive the extent with their styles and
    // the caption must wait for both.
    CQVGuiNavigable::SetExtent(extent);
    m_border.SetStyle(extent, borderStyle);
    m_hilight.SetStyle(extent, hilightStyle);
    m_caption.SetStyle(IntersectExtents(m_border.GetInnerExtent(), m_hilight.GetInnerExtent()), textStyle,
                       kUnscaled);
}

void CQVGuiButton::CopyStyleFrom(const CQVGuiExtent& extent, const CQVGuiButton& other)
{
    SetStyle(extent, other.m_caption.GetStyle(), other.m_border.GetStyle(), other.m_hilight.GetStyle());
}

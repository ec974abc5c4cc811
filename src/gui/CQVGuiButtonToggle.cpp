/*
 * Adds a selected state and two more borders to the button, and picks the border to draw from
 * selected and highlighted together. The caption's rectangle depends on the four borders, so they
 * are given their extents and styles first. An input event may flip the state here before it goes
 * on to the button for the sound and the bound handler.
 */
#include "gui/CQVGuiButtonToggle.h"

#include "gui/GuiLayout.h"

namespace {

constexpr std::int8_t kToggleClickSound = 3;
constexpr float kUnscaled = 1.0f;

} // namespace

CQVGuiButtonToggle::CQVGuiButtonToggle()
{
    SetClickSound(kToggleClickSound);
}

CQVGuiButtonToggle::~CQVGuiButtonToggle() = default;

// The overlap of the four inner rectangles, so the caption stays put whichever border is drawn.
CQVGuiExtent CQVGuiButtonToggle::CaptionExtent() const
{
    return IntersectExtents(IntersectExtents(m_border.GetInnerExtent(), m_hilight.GetInnerExtent()),
                            IntersectExtents(m_selectedBorder.GetInnerExtent(),
                                             m_hilightSelectedBorder.GetInnerExtent()));
}

void CQVGuiButtonToggle::SetExtent(const CQVGuiExtent& extent)
{
    // Bypasses the button's version, which would fit the caption to just two of the borders.
    CQVGuiNavigable::SetExtent(extent);
    m_border.SetExtent(extent);
    m_hilight.SetExtent(extent);
    m_selectedBorder.SetExtent(extent);
    m_hilightSelectedBorder.SetExtent(extent);
    m_caption.SetExtent(CaptionExtent());
}

void CQVGuiButtonToggle::Draw(float timeStep)
{
    if (m_selected)
        (IsHighlighted() ? m_hilightSelectedBorder : m_selectedBorder).Draw(timeStep);
    else
        (IsHighlighted() ? m_hilight : m_border).Draw(timeStep);
    m_caption.Draw(timeStep);
}

void CQVGuiButtonToggle::HandleInputEvent(std::int32_t event, bool pressed)
{
    // The flip does not ask whether the toggle is enabled: the pointer sends
    // no accept to a disabled one.
    if (pressed && event == m_toggleEvent)
        m_selected = !m_selected;
    // The click sound depends on accept, not on m_toggleEvent, so a toggle bound to another event
    // flips without it.
    CQVGuiButton::HandleInputEvent(event, pressed);
}

void CQVGuiButtonToggle::LoadFromLayout(const CResGFF& layout, const CResGFFStruct& controlStruct)
{
    m_selectedBorder.LoadFromLayout(layout, controlStruct, "SELECTED");
    m_hilightSelectedBorder.LoadFromLayout(layout, controlStruct, "HILIGHTSELECTED");
    // Bit 0 alone decides: 1 and 3 mean selected, 2 does not.
    m_selected = (ReadLayoutUInt8(layout, controlStruct, "ISSELECTED", 0) & 1) != 0;
    // Loaded after the added borders because it ends in SetExtent, which needs their frame sizes
    // for the caption.
    CQVGuiButton::LoadFromLayout(layout, controlStruct);
}

void CQVGuiButtonToggle::SetToggleStyle(const CQVGuiExtent& extent, const CQVGuiTextInfo& textStyle,
                                        const CQVGuiBorderInfo& borderStyle, const CQVGuiBorderInfo& hilightStyle,
                                        const CQVGuiBorderInfo& selectedStyle,
                                        const CQVGuiBorderInfo& hilightSelectedStyle)
{
    CQVGuiNavigable::SetExtent(extent);
    m_border.SetStyle(extent, borderStyle);
    m_hilight.SetStyle(extent, hilightStyle);
    m_selectedBorder.SetStyle(extent, selectedStyle);
    m_hilightSelectedBorder.SetStyle(extent, hilightSelectedStyle);
    m_caption.SetStyle(CaptionExtent(), textStyle, kUnscaled);
}

void CQVGuiButtonToggle::CopyToggleStyleFrom(const CQVGuiExtent& extent, const CQVGuiButtonToggle& other)
{
    // Copies looks; the selected state and the toggle event stay as they are here.
    SetToggleStyle(extent, other.m_caption.GetStyle(), other.m_border.GetStyle(), other.m_hilight.GetStyle(),
                   other.m_selectedBorder.GetStyle(), other.m_hilightSelectedBorder.GetStyle());
}

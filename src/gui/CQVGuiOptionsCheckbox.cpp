/*
 * Lays a check box out as a square with a caption beside it and colours both. The border colours
 * are set once, at loading, while the caption's follows the state at each Draw.
 */
#include "gui/CQVGuiOptionsCheckbox.h"

void CQVGuiOptionsCheckbox::SetExtent(const CQVGuiExtent& extent)
{
    // Signed division: a box lower than the square rounds toward zero.
    const std::int32_t top = extent.top + (extent.height - kSquareSize) / 2 + 2;
    // A box at top 100 and 40 high puts the square at 100 + 7 + 2 = 109.
    const CQVGuiExtent square{extent.left, top, kSquareSize, kSquareSize};
    for (CQVGuiBorder* border : {&m_border, &m_hilight, &GetSelectedBorder(), &GetHilightSelectedBorder()})
        border->SetExtent(square);
    m_caption.SetExtent({extent.left + kCaptionOffset, extent.top, extent.width - kCaptionOffset, extent.height});
    // Names the navigable's version, so no SetExtent of a class in between runs after the square
    // is placed.
    CQVGuiNavigable::SetExtent(extent);
}

void CQVGuiOptionsCheckbox::Draw(float timeStep)
{
    CQVGuiTextInfo& caption = m_caption.GetStyle();
    if (IsHighlighted()) {
        caption.SetColor(kHighlightColour);
        caption.SetPulsing(true);
    } else if (IsEnabled()) {
        caption.SetColor(kNormalColour);
        caption.SetPulsing(false);
    } else {
        caption.SetColor(kDisabledColour);
    }
    CQVGuiButtonToggle::Draw(timeStep);
}

void CQVGuiOptionsCheckbox::LoadFromLayout(const CResGFF& layout, const CResGFFStruct& controlStruct)
{
    CQVGuiButtonToggle::LoadFromLayout(layout, controlStruct);
    // Must follow the toggle's loading, so that these colours replace the layout's.
    m_border.GetStyle().SetColour(kNormalColour);
    GetSelectedBorder().GetStyle().SetColour(kNormalColour);
    m_hilight.GetStyle().SetColour(kHighlightColour);
    GetHilightSelectedBorder().GetStyle().SetColour(kHighlightColour);
}

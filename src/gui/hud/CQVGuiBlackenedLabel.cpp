/*
 * Draw borrows the label's own text for the black passes, so its colour and place must be put back
 * before the base class draws the label itself.
 */
#include "gui/hud/CQVGuiBlackenedLabel.h"

void CQVGuiBlackenedLabel::Draw(float timeStep)
{
    constexpr std::int32_t kOffsets[4][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
    CQVGuiTextInfo& style = m_text.GetStyle();
    // Held by value, since the loop overwrites the originals.
    const Vector colour = style.GetColor();
    const CQVGuiExtent place = m_text.GetExtent();
    style.SetColor(Vector{0.0f, 0.0f, 0.0f});
    for (const auto& offset : kOffsets) {
        m_text.SetExtent({place.left + offset[0], place.top + offset[1], place.width, place.height});
        m_text.Draw(timeStep);
    }
    style.SetColor(colour);
    m_text.SetExtent(place);
    CQVGuiLabel::Draw(timeStep);
}

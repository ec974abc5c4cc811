/*
 * Keeps one fading text placed relative to a point on the screen. PlaceOver sets the starting
 * position and, for a creature, stores the point; Update then moves the text by the change from
 * that stored point, so PlaceOver must come first. Moving by differences keeps the shifts that
 * MoveUp has made.
 */
#include "gui/hud/CQVGuiFloatyText.h"

#include <algorithm>

namespace {

// Screen points far off the screen are held where the arithmetic stays
// sound.
std::int16_t Clamped(std::int32_t value)
{
    return static_cast<std::int16_t>(std::clamp(value, -32000, 32000));
}

} // namespace

CQVGuiFloatyText::CQVGuiFloatyText(::ObjectId object, const CExoText& text, const Vector& colour, float seconds)
    : SecondsLeft(seconds), Duration(seconds), ObjectId(object)
{
    // A label made here has no drawn string until it is styled.
    CQVGuiTextInfo style;
    style.SetFontName(kFont);
    style.SetAlignment(kAlignment);
    style.SetText(text);
    style.SetBaseColor(colour);
    style.SetColor(colour);
    style.SetAlpha(1.0f);
    m_text.SetStyle(CQVGuiExtent{}, style, 1.0f);
    SetPointerTransparent(true);
    SetExtent({0, 0, kWidth, LineHeight()});
}

std::int32_t CQVGuiFloatyText::LineHeight() const
{
    const std::int32_t height = m_text.GetLineHeight();
    return height > 0 ? height : kNominalLineHeight;
}

void CQVGuiFloatyText::PlaceOver(const Sight& sight)
{
    if (!sight.known)
        return;
    const std::int32_t height = LineHeight();
    // Centred on x, with its lower edge kRise above y: a point of (400, 300) and a line height of
    // 16 give left 300 and top 252.
    SetExtent({sight.x - kWidth / 2, sight.y - kRise - height, kWidth, height});
    if (sight.creature) {
        LastScreenX = Clamped(sight.x);
        LastScreenY = Clamped(sight.y);
    }
}

void CQVGuiFloatyText::MoveUp(std::int32_t pixels)
{
    CQVGuiExtent extent = GetExtent();
    extent.top -= pixels;
    SetExtent(extent);
}

bool CQVGuiFloatyText::Update(float timeStep, const Sight& sight)
{
    SecondsLeft -= timeStep;
    // Written as a negation so that a time that is not a number also ends the text.
    if (!(SecondsLeft > 0.0f))
        return false;
    if (sight.known && sight.creature) {
        if (sight.inFront) {
            const std::int16_t x = Clamped(sight.x);
            const std::int16_t y = Clamped(sight.y);
            CQVGuiExtent extent = GetExtent();
            extent.left += x - LastScreenX;
            extent.top += y - LastScreenY;
            SetExtent(extent);
            LastScreenX = x;
            LastScreenY = y;
            SetVisible(true);
        } else {
            SetVisible(false);
        }
    }
    // Fades in a straight line: 1.5 of 3 seconds left gives 0.5. The test avoids a division by
    // zero.
    m_text.GetStyle().SetAlpha(Duration > 0.0f ? SecondsLeft / Duration : 0.0f);
    return true;
}

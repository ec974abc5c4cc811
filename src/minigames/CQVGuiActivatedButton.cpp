/*
 * Runs a countdown that colours a button's caption. StartPulse sets the time and colour, Draw
 * spends the time frame by frame and writes the blended colour, and SetEnabled leaves the caption
 * alone until the time is below zero, which is the idle state.
 */
#include "minigames/CQVGuiActivatedButton.h"

#include <cmath>
#include <numbers>

namespace {

// Three full swings over the pulse.
constexpr float kSwings = 3.0f;

} // namespace

const Vector& CQVGuiActivatedButton::EnabledColour()
{
    static const Vector colour{0.0f, 0.66f, 0.98f};
    return colour;
}

const Vector& CQVGuiActivatedButton::DisabledColour()
{
    static const Vector colour{0.0f, 0.33f, 0.49f};
    return colour;
}

void CQVGuiActivatedButton::StartPulse(const Vector& colour)
{
    m_pulseTime = kPulseSeconds;
    m_pulseColour = colour;
}

void CQVGuiActivatedButton::Draw(float timeStep)
{
    if (!(m_pulseTime < 0.0f)) {
        const Vector& base = DisabledColour();
        // A NaN step would make the time NaN, which never compares below zero, so the pulse would
        // not end; such a step counts as 0.
        m_pulseTime -= std::isfinite(timeStep) ? timeStep : 0.0f;
        if (m_pulseTime < 0.0f) {
            m_caption.GetStyle().SetColor(IsEnabled() ? EnabledColour() : base);
        } else {
            // p runs from 0, the base colour, to 1, the pulse colour. It is 0.5 with 0.8 s left,
            // falls to 0 at about 0.73 s and first reaches 1 at 0.6 s.
            const float p =
                (std::sin(m_pulseTime / kPulseSeconds * 2.0f * std::numbers::pi_v<float> * kSwings) + 1.0f) / 2.0f;
            m_caption.GetStyle().SetColor(Vector{m_pulseColour.x * p + base.x * (1.0f - p),
                                                 m_pulseColour.y * p + base.y * (1.0f - p),
                                                 m_pulseColour.z * p + base.z * (1.0f - p)});
        }
    }
    CQVGuiButton::Draw(timeStep);
}

void CQVGuiActivatedButton::SetEnabled(bool enabled)
{
    CQVGuiNavigable::SetEnabled(enabled);
    if (m_pulseTime < 0.0f)
        m_caption.GetStyle().SetColor(enabled ? EnabledColour() : DisabledColour());
    CQVGuiNavigable::SetHighlighted(enabled && IsUnderPointer());
}

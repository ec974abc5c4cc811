/*
 * Keeps one shared alpha that UpdateGuiPulse moves in a straight line, down and then up, with a
 * countdown that restarts at each turn; the getter just reads it, so whatever is drawn between two
 * updates gets the same alpha.
 */
#include "gui/GuiPulse.h"

#include <cmath>

namespace {

// Half the period: the time from full to lowest alpha.
constexpr float kPulseHalfPeriod = 0.75f;
constexpr float kPulseLowest = 0.4f;
constexpr float kPulseRange = 1.0f - kPulseLowest;

struct Pulse {
    float timer = kPulseHalfPeriod;
    float alpha = 1.0f;
    bool falling = true;
};

Pulse g_pulse;

} // namespace

void UpdateGuiPulse(float timeStep)
{
    // A NaN step would stay in the timer for good, since NaN <= 0 is false and the restart would
    // not be reached.
    if (!std::isfinite(timeStep)) {
        return;
    }
    g_pulse.timer -= timeStep;
    // Time past the turn is dropped, and one call turns at most once however long the step.
    if (g_pulse.timer <= 0.0f) {
        g_pulse.falling = !g_pulse.falling;
        g_pulse.timer = kPulseHalfPeriod;
    }
    // Progress runs from 0 to 1 within a half period: 0.375 s into the fall it is 0.5, which gives
    // an alpha of 0.7.
    const float progress = (kPulseHalfPeriod - g_pulse.timer) / kPulseHalfPeriod;
    g_pulse.alpha = g_pulse.falling ? 1.0f - kPulseRange * progress : kPulseLowest + kPulseRange * progress;
}

float GetGuiPulseAlpha()
{
    return g_pulse.alpha;
}

void ResetGuiPulse()
{
    g_pulse = Pulse{};
}

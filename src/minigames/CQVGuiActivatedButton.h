// A button of the card-game screens whose caption pulses when its action is
// taken: for 0.8 s the caption swings three times between the pulse colour
// and the base colour, then settles on the enabled or disabled colour. The
// card table pulses End Turn and Stand in one colour for the player's own
// actions and another for the opponent's.
#pragma once

#include "exobase/Vector.h"
#include "gui/CQVGuiButton.h"

class CQVGuiActivatedButton : public CQVGuiButton {
public:
    static constexpr float kPulseSeconds = 0.8f;
    static constexpr float kNoPulse = -1.0f;

    static const Vector& EnabledColour();
    static const Vector& DisabledColour();

    void Draw(float timeStep) override;
    // The button's own enabling; without a pulse the caption takes the
    // enabled or disabled colour and the highlight follows the pointer.
    void SetEnabled(bool enabled) override;

    void StartPulse(const Vector& colour);
    bool IsPulsing() const { return !(m_pulseTime < 0.0f); }
    float GetPulseTime() const { return m_pulseTime; }
    const Vector& GetCaptionColour() const { return m_caption.GetStyle().GetColor(); }

private:
    float m_pulseTime = kNoPulse;
    Vector m_pulseColour;
};

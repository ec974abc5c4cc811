#include "gui/CQVGuiSpeedButton.h"

#include <cmath>

#include "gui/CQVGuiDirector.h"

void CQVGuiSpeedButton::OnPress()
{
    m_flags2 |= kPrimaryPress;
    CQVGuiButton::OnPress();
    m_countdown = m_initialDelay;
    HandleInputEvent(GuiEvent::kSpeedPress, true);
}

void CQVGuiSpeedButton::OnAltPress()
{
    m_flags2 &= ~kPrimaryPress;
    CQVGuiButton::OnAltPress();
    m_countdown = m_initialDelay;
    HandleInputEvent(GuiEvent::kSpeedAltPress, true);
}

void CQVGuiSpeedButton::Draw(float timeStep)
{
    CQVGuiButton::Draw(timeStep);
    if (IsCaptured())
        SendRepeats(timeStep);
}

bool CQVGuiSpeedButton::IsCaptured() const
{
    const CQVGuiDirector* director = GetGlobalGuiDirector();
    return director != nullptr && director->GetCapturedControl() == this;
}

void CQVGuiSpeedButton::SendRepeats(float timeStep)
{
    if (!std::isfinite(timeStep) || timeStep <= 0.0f)
        return;
    m_countdown -= timeStep;
    if (!(m_countdown < 0.0f))
        return;
    // An interval that is no positive number would never lift the countdown
    // back over 0: one repeat a frame, then.
    if (!std::isfinite(m_repeatInterval) || m_repeatInterval <= 0.0f) {
        m_countdown = 0.0f;
        HandleInputEvent(HeldEvent(), true);
        return;
    }
    for (std::int32_t sent = 0; m_countdown < 0.0f; ++sent) {
        if (sent == kMaxRepeatsPerFrame) {
            m_countdown = m_repeatInterval;
            return;
        }
        m_countdown += m_repeatInterval;
        HandleInputEvent(HeldEvent(), true);
        // A handler may take the button off its panel: a released capture
        // ends the repeats.
        if (!IsCaptured())
            return;
    }
}

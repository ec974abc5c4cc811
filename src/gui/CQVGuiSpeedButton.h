// A button that repeats while it is held: a press sends its own handlers
// event 90710 (90711 for the alternate button), and while the button stays
// captured the same event follows every repeat interval once the initial
// delay has run. The character sheet's turning preview and the card game's
// wager steps use it; it lives with the controls so that both reach it.
#pragma once

#include <cstdint>

#include "gui/CQVGuiButton.h"

namespace GuiEvent {
inline constexpr std::int32_t kSpeedPress = 90710;
inline constexpr std::int32_t kSpeedAltPress = 90711;
} // namespace GuiEvent

class CQVGuiSpeedButton : public CQVGuiButton {
public:
    static constexpr float kDefaultRepeatInterval = 0.2f;
    static constexpr float kDefaultInitialDelay = 0.5f;
    // A frame long enough to owe more repeats than this (a stall, a load)
    // sends this many and starts the interval afresh.
    static constexpr std::int32_t kMaxRepeatsPerFrame = 16;

    void OnPress() override;
    void OnAltPress() override;
    void Draw(float timeStep) override;

    float GetRepeatInterval() const { return m_repeatInterval; }
    void SetRepeatInterval(float seconds) { m_repeatInterval = seconds; }
    float GetInitialDelay() const { return m_initialDelay; }
    void SetInitialDelay(float seconds) { m_initialDelay = seconds; }

private:
    static constexpr std::uint32_t kPrimaryPress = 0x1;

    std::int32_t HeldEvent() const
    {
        return (m_flags2 & kPrimaryPress) != 0 ? GuiEvent::kSpeedPress : GuiEvent::kSpeedAltPress;
    }
    bool IsCaptured() const;
    void SendRepeats(float timeStep);

    float m_repeatInterval = kDefaultRepeatInterval;
    float m_initialDelay = kDefaultInitialDelay;
    float m_countdown = 0.0f;
    std::uint32_t m_flags2 = 0;
};

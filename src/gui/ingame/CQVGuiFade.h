// The screen fade: one colour laid over the whole screen whose opacity moves
// from opaque to clear (a fade from the colour) or from clear to opaque (a
// fade to it) after a delay and over a duration. The in-game director owns
// the one fade, adds it as an overlay when a fade starts and takes it off
// when the fade is reset; while it is clear it lets every tap through.
#pragma once

#include <cstdint>

#include "exobase/Vector.h"
#include "gui/CQVGuiLabel.h"
#include "gui/CQVGuiPanel.h"

class CQVWorldClock;

class CQVGuiFade : public CQVGuiPanel {
public:
    static constexpr std::int32_t kToColour = 0;
    static constexpr std::int32_t kFromColour = 1;
    // A gap between two frames this long (a load) does not move the fade.
    static constexpr float kMaxFrameGapSeconds = 5.0f;
    // The opacity below which the fade lets taps through and the on-screen
    // pause button is shown again.
    static constexpr float kClearAlpha = 0.001f;
    static constexpr float kPauseButtonAlpha = 0.1f;
    // A running fade starts its elapsed time here, so that 0 means none.
    static constexpr float kRunningStartSeconds = 0.1f;

    // The clock is the client's frame timer, read in milliseconds; without
    // one the fade stands still.
    CQVGuiFade(CQVGuiDirector* director, const CQVWorldClock* clock);
    ~CQVGuiFade() override;

    void Draw(float timeStep) override;
    // Nothing while the fade is clear or held.
    CQVGuiControl* HitTest(std::int32_t x, std::int32_t y) override;

    // Direction 1 fades from the colour (opaque first), 0 to it. A duration
    // at or below 0, or a delay or duration that is no number, ends the
    // fade at once at its last opacity.
    void Start(std::int32_t direction, const Vector& colour, float delay, float duration);
    // No fade runs, or the running one has passed its delay and duration.
    bool IsDone() const;
    void Reset();
    // 0 empties the message; another reference shows that string.
    void SetMessage(std::uint32_t stringRef);

    void SetClock(const CQVWorldClock* clock);
    float GetDelay() const { return m_delay; }
    float GetDuration() const { return m_duration; }
    float GetElapsed() const { return m_elapsed; }
    std::int32_t GetDirection() const { return m_direction; }
    CQVGuiLabel& GetMessageLabel() { return m_message; }

private:
    std::uint32_t NowMilliseconds() const;
    void FitScreen();
    // A full-screen in-game page is up: the fade neither moves nor draws.
    bool IsHeld() const;
    // Moves the fade on by the time since the last draw; false while a
    // full-screen in-game panel holds it.
    bool Advance();

    CQVGuiLabel m_message;
    const CQVWorldClock* m_clock = nullptr;
    float m_delay = 0.0f;
    float m_duration = 0.0f;
    float m_elapsed = 0.0f;
    std::int32_t m_direction = kToColour;
    std::uint32_t m_lastTime = 0;
};

// A letterbox panel of a cinematic conversation: the black bar that slides
// down over the top of the screen or up over its bottom in about half a
// second, or the cover over the whole screen that fades a colour in or out.
// The in-game director makes three (top bar, bottom bar, fade cover) with
// the in-game panels and owns them.
#pragma once

#include <cstdint>

#include "exobase/Vector.h"
#include "gui/CQVGuiPanel.h"

class CQVGuiDialogLetterbox : public CQVGuiPanel {
public:
    static constexpr std::int32_t kModeNone = 0;
    static constexpr std::int32_t kModeTopBar = 1;
    static constexpr std::int32_t kModeBottomBar = 2;
    static constexpr std::int32_t kModeFadeCover = 3;
    // The fade clock's first value; 0 means no fade runs.
    static constexpr float kFadeClockStart = 0.1f;
    // Frame times from this on do not advance a fade; a slide takes at
    // most this much of one.
    static constexpr float kMaxFadeStep = 5.0f;
    static constexpr float kMaxSlideStep = 0.5f;

    explicit CQVGuiDialogLetterbox(CQVGuiDirector* director);

    // The bottom bar reaches the screen's bottom edge, the top bar its top.
    void SetExtent(const CQVGuiExtent& extent) override;
    void Draw(float timeStep) override;

    void StartTopBar();
    void StartBottomBar();
    void StartFadeCover();
    // Delays and durations that are not finite count as 0.
    void StartFade(bool fadeOut, const Vector& colour, float delay, float duration);
    bool IsFadeFinished() const;
    void ResetFade();

    // The bar's height: int((H - int(W / 2.333333)) x 0.5) of the GUI
    // director's screen.
    std::int32_t GetBarHeight() const;
    std::int32_t GetMode() const { return m_mode; }
    bool IsDone() const { return m_done; }
    const CQVGuiExtent& GetTarget() const { return m_target; }
    void SetTarget(const CQVGuiExtent& target) { m_target = target; }
    float GetFadeClock() const { return m_fadeClock; }

private:
    // Takes the client's GUI director when the panel was made without one.
    void TakeDirector();
    void StepFade(float timeStep);
    void StepSlide(float timeStep);

    CQVGuiExtent m_target;
    CQVGuiExtent m_start;
    std::int32_t m_mode = kModeNone;
    bool m_done = false;
    float m_fadeDelay = 0.0f;
    float m_fadeDuration = 0.0f;
    float m_fadeClock = 0.0f;
    bool m_fadeOut = false;
    // The slide's position in float, so that steps below a pixel add up at
    // any frame rate.
    float m_slidePosition = 0.0f;
};

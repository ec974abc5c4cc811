/*
 * Animates a panel in one of three modes, set by StartTopBar, StartBottomBar or StartFadeCover.
 * Draw advances time: it steps the fade and the slide, each of which returns at once in a mode
 * that is not its own, so a panel that is not drawn stands still. StartFade does not set the mode,
 * so its fade runs only after StartFadeCover. The bottom bar's arrival also tells the in-game
 * director to show its text.
 */
#include "gui/hud/CQVGuiDialogLetterbox.h"

#include <algorithm>
#include <cmath>

#include "client/CClientExoApp.h"
#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiInGameDirector.h"

namespace {

constexpr double kPictureAspect = 2.333333;
// A slide covers its range in half a second.
constexpr float kSlideSpeed = 2.0f;

// A NaN delay or duration would keep the comparison in IsFadeFinished false for good.
float Finite(float value)
{
    return std::isfinite(value) ? value : 0.0f;
}

} // namespace

CQVGuiDialogLetterbox::CQVGuiDialogLetterbox(CQVGuiDirector* director) : CQVGuiPanel(director)
{
    SetColour(Vector{0.0f, 0.0f, 0.0f});
    SetAlpha(1.0f);
    AddFlags(CQVGuiPanelFlags::kPositioned);
}

void CQVGuiDialogLetterbox::TakeDirector()
{
    if (m_director == nullptr)
        m_director = GetGlobalGuiDirector();
}

std::int32_t CQVGuiDialogLetterbox::GetBarHeight() const
{
    if (m_director == nullptr)
        return 0;
    const double width = m_director->GetScreenWidth();
    const double height = m_director->GetScreenHeight();
    // On a 1024 by 768 screen the picture is int(438.857) = 438 high, which leaves (768 - 438) x
    // 0.5 = 165 for each bar.
    return static_cast<std::int32_t>((height - static_cast<std::int32_t>(width / kPictureAspect)) * 0.5);
}

void CQVGuiDialogLetterbox::SetExtent(const CQVGuiExtent& extent)
{
    CQVGuiExtent placed = extent;
    // The height follows from the top, whatever the caller passed: top 603 on a screen 768 high
    // gives 165, and top 768 gives 0. The Start methods set m_mode before they call this, since
    // the result depends on it.
    if (m_mode == kModeBottomBar && m_director != nullptr)
        placed.height = m_director->GetScreenHeight() - placed.top;
    else if (m_mode == kModeTopBar)
        placed.top = 0;
    CQVGuiPanel::SetExtent(placed);
}

void CQVGuiDialogLetterbox::StartTopBar()
{
    TakeDirector();
    const std::int32_t width = m_director != nullptr ? m_director->GetScreenWidth() : 0;
    m_mode = kModeTopBar;
    m_done = false;
    m_start = {0, 0, width, 0};
    m_target = {0, 0, width, GetBarHeight()};
    m_slidePosition = 0.0f;
    SetExtent(m_start);
}

void CQVGuiDialogLetterbox::StartBottomBar()
{
    TakeDirector();
    const std::int32_t width = m_director != nullptr ? m_director->GetScreenWidth() : 0;
    const std::int32_t height = m_director != nullptr ? m_director->GetScreenHeight() : 0;
    const std::int32_t bar = GetBarHeight();
    m_mode = kModeBottomBar;
    m_done = false;
    m_start = {0, height, width, bar};
    m_target = {0, height - bar, width, bar};
    // This bar tracks its top edge, falling from the screen's height, while the top bar tracks its
    // height, rising from 0.
    m_slidePosition = static_cast<float>(height);
    SetExtent(m_start);
}

void CQVGuiDialogLetterbox::StartFadeCover()
{
    TakeDirector();
    m_mode = kModeFadeCover;
    SetAlpha(0.0f);
    m_fadeDelay = 0.0f;
    m_fadeDuration = 0.0f;
    m_fadeClock = 0.0f;
    m_fadeOut = false;
    if (m_director != nullptr)
        SetExtent({0, 0, m_director->GetScreenWidth(), m_director->GetScreenHeight()});
}

void CQVGuiDialogLetterbox::StartFade(bool fadeOut, const Vector& colour, float delay, float duration)
{
    TakeDirector();
    SetColour(colour);
    // Fading out means that the colour itself goes away, so the cover starts opaque and ends
    // clear.
    SetAlpha(fadeOut ? 1.0f : 0.0f);
    m_fadeDelay = Finite(delay);
    m_fadeDuration = Finite(duration);
    m_fadeOut = fadeOut;
    m_fadeClock = kFadeClockStart;
}

bool CQVGuiDialogLetterbox::IsFadeFinished() const
{
    // A clock of exactly 0 means that no fade was started or that it was reset. StepFade lets the
    // clock run on past the end, which is what makes the second test true.
    return m_fadeClock == 0.0f || m_fadeClock > m_fadeDelay + m_fadeDuration;
}

void CQVGuiDialogLetterbox::ResetFade()
{
    SetAlpha(m_mode == kModeFadeCover ? 0.0f : 1.0f);
    m_fadeDelay = 0.0f;
    m_fadeDuration = 0.0f;
    m_fadeClock = 0.0f;
    m_fadeOut = false;
}

void CQVGuiDialogLetterbox::StepFade(float timeStep)
{
    if (m_mode != kModeFadeCover || m_fadeClock <= 0.0f)
        return;
    if (std::isfinite(timeStep) && timeStep >= 0.0f && timeStep < kMaxFadeStep)
        m_fadeClock += timeStep;
    if (m_fadeClock <= m_fadeDelay)
        return;
    // A fade that takes no time is at its end at once.
    const float progress = m_fadeDuration > 0.0f ? (m_fadeClock - m_fadeDelay) / m_fadeDuration : 1.0f;
    // With a delay of 0.5 and a duration of 1, a clock of 1.0 is a progress of 0.5.
    const float alpha = m_fadeOut ? std::max(1.0f - progress, 0.0f) : std::min(progress, 1.0f);
    SetAlpha(std::clamp(alpha, 0.0f, 1.0f));
}

void CQVGuiDialogLetterbox::StepSlide(float timeStep)
{
    if (m_done || (m_mode != kModeTopBar && m_mode != kModeBottomBar))
        return;
    const float step = std::clamp(std::isfinite(timeStep) ? timeStep : 0.0f, 0.0f, kMaxSlideStep);
    CQVGuiExtent extent = m_extent;
    if (m_mode == kModeTopBar) {
        if (extent.height < m_target.height) {
            // For a bar of 165, a frame of 1/60 second adds about 5.5, so the height shown is 5
            // and then about 11.
            m_slidePosition += step * kSlideSpeed * static_cast<float>(m_target.height - m_start.height);
            extent.height = std::min(static_cast<std::int32_t>(m_slidePosition), m_target.height);
        }
        m_done = extent.height >= m_target.height;
        SetExtent(extent);
        return;
    }
    if (m_target.top < extent.top) {
        m_slidePosition -= step * kSlideSpeed * static_cast<float>(m_start.top - m_target.top);
        // Rounding up mirrors the truncation of the top bar: 762.5 becomes 763 on a screen 768
        // high, so 5 rows show there as well.
        extent.top = std::max(static_cast<std::int32_t>(std::ceil(m_slidePosition)), m_target.top);
    }
    if (extent.top > m_target.top) {
        SetExtent(extent);
        return;
    }
    // Set before ShowLetterboxText, so that IsDone is already true for whatever that call runs,
    // and the notice goes out once per slide.
    m_done = true;
    SetExtent(m_target);
    const CClientExoApp* const client = m_director != nullptr ? m_director->GetClient() : nullptr;
    if (CQVGuiInGameDirector* const inGame = client != nullptr ? client->GetInGameGuiDirector() : nullptr)
        inGame->ShowLetterboxText();
}

void CQVGuiDialogLetterbox::Draw(float timeStep)
{
    StepFade(timeStep);
    StepSlide(timeStep);
    CQVGuiPanel::Draw(timeStep);
}

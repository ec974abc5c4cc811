/*
 * Works out the opacity of a screen-wide colour from a millisecond clock. Start sets the colour,
 * the timing and the first opacity. Draw then calls Advance, which adds the time since the last
 * draw to m_elapsed and turns that into an alpha, so a fade that is not drawn does not progress
 * and IsDone does not change either. An elapsed time of 0 stands for no running fade.
 */
#include "gui/ingame/CQVGuiFade.h"

#include <algorithm>
#include <cmath>

#include "client/CClientExoApp.h"
#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiInGameDirector.h"
#include "platform/PauseButton.h"
#include "server/app/CQVWorldClock.h"

CQVGuiFade::CQVGuiFade(CQVGuiDirector* director, const CQVWorldClock* clock)
    : CQVGuiPanel(director != nullptr ? director : GetGlobalGuiDirector()), m_clock(clock)
{
    LoadLayout("fade");
    BindControl(&m_message, "LBL_MSG", true);
    ReleaseLayout();
    FitScreen();
    SetAlpha(0.0f);
    SetColour(Vector{0.0f, 0.0f, 0.0f});
    m_message.GetText().GetStyle().SetText(CExoText());
    m_lastTime = NowMilliseconds();
}

CQVGuiFade::~CQVGuiFade() = default;

std::uint32_t CQVGuiFade::NowMilliseconds() const
{
    // Without a clock the last time is returned, so the gap in Advance comes out as 0. The cast
    // wraps after about 49.7 days; the unsigned subtraction in Advance still gives the right gap
    // across the wrap.
    return m_clock != nullptr ? static_cast<std::uint32_t>(m_clock->ClockMicroseconds() / 1000u) : m_lastTime;
}

void CQVGuiFade::SetClock(const CQVWorldClock* clock)
{
    m_clock = clock;
    // Reading the new clock at once keeps the difference between two clocks from counting as a
    // frame gap.
    m_lastTime = NowMilliseconds();
}

void CQVGuiFade::FitScreen()
{
    if (m_director == nullptr)
        return;
    // Screen pixels, the message over the whole of it.
    AddFlags(CQVGuiPanelFlags::kPositioned);
    SetExtent({0, 0, m_director->GetScreenWidth(), m_director->GetScreenHeight()});
    m_message.SetExtent({0, 0, m_director->GetScreenWidth(), m_director->GetScreenHeight()});
}

void CQVGuiFade::Start(std::int32_t direction, const Vector& colour, float delay, float duration)
{
    SetColour(colour);
    FitScreen();
    m_direction = direction;
    m_lastTime = NowMilliseconds();
    if (!std::isfinite(delay) || !std::isfinite(duration) || duration <= 0.0f) {
        // Nothing to move through: the fade stands at its end.
        SetAlpha(direction == kFromColour ? 0.0f : 1.0f);
        m_delay = 0.0f;
        m_duration = 0.0f;
        m_elapsed = 0.0f;
        return;
    }
    SetAlpha(direction == kFromColour ? 1.0f : 0.0f);
    m_delay = delay;
    m_duration = duration;
    // The head start counts towards the delay: with a delay of 1 and a duration of 2 the opacity
    // starts to move after 0.9 seconds and the fade is done after 2.9.
    m_elapsed = kRunningStartSeconds;
}

bool CQVGuiFade::IsDone() const
{
    return m_elapsed == 0.0f || m_elapsed > m_delay + m_duration;
}

void CQVGuiFade::Reset()
{
    SetAlpha(0.0f);
    SetColour(Vector{0.0f, 0.0f, 0.0f});
    SetMessage(0);
    m_delay = 0.0f;
    m_duration = 0.0f;
    m_elapsed = 0.0f;
    m_direction = kToColour;
    m_lastTime = NowMilliseconds();
}

void CQVGuiFade::SetMessage(std::uint32_t stringRef)
{
    CExoText text;
    if (stringRef != 0 && m_director != nullptr)
        text = m_director->GetTalkTableText(stringRef);
    m_message.GetText().GetStyle().SetText(text);
}

bool CQVGuiFade::IsHeld() const
{
    CClientExoApp* const client = m_director != nullptr ? m_director->GetClient() : nullptr;
    const CQVGuiInGameDirector* const inGame = client != nullptr ? client->GetInGameGuiDirector() : nullptr;
    return inGame != nullptr && inGame->IsFullScreenPanelUp() != 0;
}

CQVGuiControl* CQVGuiFade::HitTest(std::int32_t x, std::int32_t y)
{
    // Neither a clear fade nor one that a full-screen page keeps off the
    // screen takes the page's taps.
    return GetAlpha() > kClearAlpha && !IsHeld() ? CQVGuiPanel::HitTest(x, y) : nullptr;
}

bool CQVGuiFade::Advance()
{
    const std::uint32_t now = NowMilliseconds();
    const float gap = static_cast<float>(now - m_lastTime) / 1000.0f;
    // The time is taken before the held test, so time spent under a full-screen page is dropped
    // and the fade does not jump when the page goes.
    m_lastTime = now;
    if (IsHeld())
        return false;
    if (m_elapsed <= 0.0f)
        return true;
    if (gap < kMaxFrameGapSeconds)
        m_elapsed += gap;
    if (m_elapsed > m_delay) {
        // The duration is above 0 here, because Start leaves m_elapsed at 0 otherwise and the
        // return above catches that. With delay 1, duration 2 and elapsed 2.5 the share is 0.75,
        // which gives alpha 0.25 from the colour and 0.75 to it.
        float share = (m_elapsed - m_delay) / m_duration;
        share = m_direction == kFromColour ? std::max(1.0f - share, 0.0f) : std::min(share, 1.0f);
        SetAlpha(std::clamp(share, 0.0f, 1.0f));
        if (share <= kPauseButtonAlpha)
            SetPauseButtonHidden(0);
    }
    return true;
}

void CQVGuiFade::Draw(float timeStep)
{
    if (Advance())
        CQVGuiPanel::Draw(timeStep);
}

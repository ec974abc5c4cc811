// The screen fade: its opacity over time in both directions, the taps it
// lets by once clear, the long gaps and full-screen pages that hold it, the
// fades that end at once, and the in-game director's start, query and
// reset of its one fade.
#include <gtest/gtest.h>

#include <limits>

#include "datatools/GuiMessageBoxData.h"
#include "gui/GuiFixture.h"
#include "gui/CQVGuiInGameDirector.h"
#include "gui/CQVGuiInGamePanels.h"
#include "gui/ingame/CQVGuiFade.h"
#include "server/app/CQVWorldClock.h"

namespace Zel::Test {
namespace {

class CQVGuiFadeTest : public GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        AddLayout("fade", DataTools::FadeLayout());
        m_clock.AdvanceTo(0);
        m_start = m_clock.ClockMicroseconds();
    }
    // The clock at the seconds since the test began, then a draw.
    void DrawAt(CQVGuiFade& fade, double seconds)
    {
        m_clock.AdvanceTo(static_cast<std::uint64_t>(seconds * 1000000.0));
        fade.Draw(0.0f);
    }

    CQVWorldClock m_clock;
    std::uint64_t m_start = 0;
};

TEST_F(CQVGuiFadeTest, AFadeFromBlackClearsOverItsDurationAndThenLetsTapsBy)
{
    CQVGuiFade fade(m_director.get(), &m_clock);
    EXPECT_TRUE(fade.IsDone()) << "none runs yet";
    EXPECT_EQ(fade.GetExtent().width, 1024);
    fade.Start(CQVGuiFade::kFromColour, Vector{0.0f, 0.0f, 0.0f}, 0.0f, 1.0f);
    EXPECT_FLOAT_EQ(fade.GetAlpha(), 1.0f);
    EXPECT_FALSE(fade.IsDone());
    EXPECT_NE(fade.HitTest(600, 500), nullptr) << "opaque: the fade takes the tap";
    // A running fade counts from 0.1 s.
    DrawAt(fade, 0.5);
    EXPECT_NEAR(fade.GetAlpha(), 0.4f, 1e-4f);
    DrawAt(fade, 0.9);
    EXPECT_FLOAT_EQ(fade.GetAlpha(), 0.0f);
    DrawAt(fade, 1.2);
    EXPECT_TRUE(fade.IsDone());
    EXPECT_EQ(fade.HitTest(600, 500), nullptr);
}

TEST_F(CQVGuiFadeTest, AFadeToBlackWaitsOutItsDelayAndALongGapDoesNotMoveIt)
{
    CQVGuiFade fade(m_director.get(), &m_clock);
    fade.Start(CQVGuiFade::kToColour, Vector{0.2f, 0.0f, 0.0f}, 2.0f, 1.0f);
    EXPECT_FLOAT_EQ(fade.GetAlpha(), 0.0f);
    DrawAt(fade, 1.5);
    EXPECT_FLOAT_EQ(fade.GetAlpha(), 0.0f) << "inside the delay";
    DrawAt(fade, 2.4);
    EXPECT_NEAR(fade.GetAlpha(), 0.5f, 1e-4f);
    DrawAt(fade, 8.4);
    EXPECT_NEAR(fade.GetAlpha(), 0.5f, 1e-4f) << "a six-second gap is a load";
    DrawAt(fade, 9.0);
    EXPECT_FLOAT_EQ(fade.GetAlpha(), 1.0f);
    EXPECT_TRUE(fade.IsDone());
    EXPECT_FLOAT_EQ(fade.GetColour().x, 0.2f);

    fade.Reset();
    EXPECT_TRUE(fade.IsDone());
    EXPECT_FLOAT_EQ(fade.GetAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(fade.GetColour().x, 0.0f);
}

// Durations at or below 0 and times that are no numbers would divide by
// nothing: such a fade stands at its end at once.
TEST_F(CQVGuiFadeTest, AFadeWithoutASaneDurationEndsAtOnce)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        std::int32_t direction;
        float delay;
        float duration;
        float alpha;
    };
    const Case cases[] = {
        {CQVGuiFade::kToColour, 0.0f, 0.0f, 1.0f},   {CQVGuiFade::kFromColour, 0.0f, 0.0f, 0.0f},
        {CQVGuiFade::kToColour, 0.0f, -2.0f, 1.0f},  {CQVGuiFade::kFromColour, nan, 1.0f, 0.0f},
        {CQVGuiFade::kToColour, 1.0f, inf, 1.0f},    {CQVGuiFade::kFromColour, inf, 1.0f, 0.0f},
    };
    CQVGuiFade fade(m_director.get(), &m_clock);
    for (const Case& c : cases) {
        fade.Start(c.direction, Vector{0.0f, 0.0f, 0.0f}, c.delay, c.duration);
        EXPECT_TRUE(fade.IsDone()) << c.delay << " " << c.duration;
        DrawAt(fade, 0.5);
        EXPECT_FLOAT_EQ(fade.GetAlpha(), c.alpha) << c.delay << " " << c.duration;
    }
}

// The in-game director starts its one fade as an overlay, reports it
// running until it has passed, holds it under the in-game menu and takes it
// off on a reset.
TEST_F(CQVGuiFadeTest, TheDirectorsFadeRunsAsAnOverlayAndStandsStillUnderAFullScreenPage)
{
    m_client.GetCore()->guiDirector = m_director.get();
    m_client.GetCore()->StartInGameGuiDirector();
    CQVGuiInGameDirector& inGame = *m_client.GetInGameGuiDirector();
    inGame.CreateMessageBoxes(m_director.get());
    inGame.SetFadeClock(&m_clock);
    CQVGuiFade& fade = *inGame.GetFadePanel();
    EXPECT_FALSE(inGame.IsFading());

    inGame.StartFade(1, Vector{0.0f, 0.0f, 0.0f}, 0.0f, 1.0f);
    EXPECT_TRUE(inGame.IsFading());
    ASSERT_NE(m_director->HasPanel(&fade), 0);
    EXPECT_TRUE(fade.HasFlags(CQVGuiPanelFlags::kOverlay | CQVGuiPanelFlags::kShown));
    DrawAt(fade, 0.5);
    EXPECT_NEAR(fade.GetAlpha(), 0.4f, 1e-4f);

    ASSERT_EQ(m_client.CreateInGamePanels(), 1);
    CQVGuiPanel& menu = *inGame.GetPanels()->menuBar;
    m_director->AddPanel(&menu, CQVGuiDirector::kAddFullScreen, false);
    menu.SetShown(true);
    ASSERT_EQ(inGame.IsFullScreenPanelUp(), 1);
    DrawAt(fade, 0.8);
    EXPECT_NEAR(fade.GetAlpha(), 0.4f, 1e-4f) << "held under the menu";
    EXPECT_EQ(fade.HitTest(600, 500), nullptr) << "the menu's taps are its own";
    m_director->RemovePanel(&menu);
    DrawAt(fade, 1.0);
    EXPECT_NEAR(fade.GetAlpha(), 0.2f, 1e-4f) << "on from where it stood";

    inGame.ResetFade();
    EXPECT_FALSE(inGame.IsFading());
    EXPECT_EQ(m_director->HasPanel(&fade), 0);
    m_client.GetCore()->DeleteInGameGuiDirector();
    m_client.GetCore()->guiDirector = nullptr;
}

} // namespace
} // namespace Zel::Test

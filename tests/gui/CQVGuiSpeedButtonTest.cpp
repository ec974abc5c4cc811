// The speed button: a press sends its event at once, a held button repeats
// it after the initial delay every interval (several in a slow frame), the
// alternate button sends the other event, the release ends the repeats, and
// intervals or frames that are no sane numbers cannot hang the frame.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "gui/CQVGuiSpeedButton.h"
#include "GuiFixture.h"

namespace {

using namespace Zel::Test;

// Presses a speed button, passes time through Draw and counts the events that reach the panel's
// recorder. The director's capture is what keeps the button held: OnPress or OnAltPress takes it,
// Draw sends repeats while it lasts, and ReleaseCapture ends them. Time carries over from one Draw
// to the next, so the expected counts depend on the order of the calls.
class SpeedButtonTest : public ListedPanelFixture {
protected:
    void SetUp() override
    {
        ListedPanelFixture::SetUp();
        m_button = &Place<CQVGuiSpeedButton>(m_controls, *m_panel, {10, 10, 60, 30});
        m_button->SetEventHandler(GuiEvent::kSpeedPress, m_panel.get(), &RecordingPanel::OnControlEvent);
        m_button->SetEventHandler(GuiEvent::kSpeedAltPress, m_panel.get(), &RecordingPanel::OnControlEvent);
    }
    std::size_t Count(std::int32_t event) const
    {
        std::size_t count = 0;
        for (const RecordingPanel::Handled& handled : m_panel->handled)
            count += handled.event == event && handled.pressed ? 1 : 0;
        return count;
    }

    CQVGuiSpeedButton* m_button = nullptr;
};

TEST_F(SpeedButtonTest, AHeldPressRepeatsAfterTheDelayEveryIntervalUntilReleased)
{
    EXPECT_FLOAT_EQ(m_button->GetRepeatInterval(), 0.2f);
    EXPECT_FLOAT_EQ(m_button->GetInitialDelay(), 0.5f);
    m_button->OnPress();
    ASSERT_EQ(m_director->GetCapturedControl(), m_button);
    EXPECT_EQ(Count(GuiEvent::kSpeedPress), 1u);

    m_button->Draw(0.4f);
    EXPECT_EQ(Count(GuiEvent::kSpeedPress), 1u) << "inside the initial delay";
    // 0.4 + 0.15 = 0.55 passes the 0.5 delay and leaves 0.05; two frames of 0.1 then bring that to
    // 0.25, past one interval of 0.2.
    m_button->Draw(0.15f);
    EXPECT_EQ(Count(GuiEvent::kSpeedPress), 2u);
    m_button->Draw(0.1f);
    EXPECT_EQ(Count(GuiEvent::kSpeedPress), 2u);
    m_button->Draw(0.1f);
    EXPECT_EQ(Count(GuiEvent::kSpeedPress), 3u);
    // The 0.05 left over plus 0.65 is 0.7, which holds three intervals of 0.2.
    m_button->Draw(0.65f);
    EXPECT_EQ(Count(GuiEvent::kSpeedPress), 6u) << "a slow frame sends the repeats it owes";

    m_director->ReleaseCapture(m_button);
    // Still held, the button would owe about 25 repeats for these five seconds.
    m_button->Draw(5.0f);
    EXPECT_EQ(Count(GuiEvent::kSpeedPress), 6u);
    EXPECT_EQ(Count(GuiEvent::kSpeedAltPress), 0u);
}

TEST_F(SpeedButtonTest, TheAlternatePressSendsAndRepeatsItsOwnEvent)
{
    m_button->SetInitialDelay(0.1f);
    m_button->SetRepeatInterval(1.0f / 15.0f);
    m_button->OnAltPress();
    ASSERT_EQ(m_director->GetCapturedControl(), m_button);
    // 0.15 passes the 0.1 delay once, and the 0.05 over falls short of 1/15, so the press and one
    // repeat make two.
    m_button->Draw(0.15f);
    EXPECT_EQ(Count(GuiEvent::kSpeedAltPress), 2u);
    EXPECT_EQ(Count(GuiEvent::kSpeedPress), 0u);
}

TEST_F(SpeedButtonTest, NoSaneIntervalOrFrameCannotHangTheFrame)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float interval;
        float frame;
        std::size_t repeats;
    };
    // The delay keeps its default 0.5, so a one-second frame passes it, and an interval that is
    // zero, negative or no number then gives a single repeat. A huge finite frame stops at the
    // cap; an infinite, negative or NaN frame gives none.
    const Case cases[] = {
        {0.0f, 1.0f, 1},   {-1.0f, 1.0f, 1},  {nan, 1.0f, 1},
        {0.2f, 1e9f, static_cast<std::size_t>(CQVGuiSpeedButton::kMaxRepeatsPerFrame)},
        {0.2f, inf, 0},    {0.2f, nan, 0},    {0.2f, -3.0f, 0},
    };
    for (const Case& c : cases) {
        m_panel->handled.clear();
        m_button->SetRepeatInterval(c.interval);
        m_button->OnPress();
        m_button->Draw(c.frame);
        EXPECT_EQ(Count(GuiEvent::kSpeedPress), 1u + c.repeats) << c.interval << " " << c.frame;
        m_director->ReleaseCapture(m_button);
    }
}

} // namespace

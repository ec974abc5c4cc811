// Sliders set by presses, drags and key steps, and progress bars filling
// their frames from a layout's values.
#include "gui/CQVGuiSlider.h"

#include <gtest/gtest.h>

#include <optional>

#include "gui/CQVGuiProgressBar.h"
#include "gui/GuiFixture.h"

namespace Zel::Test {
namespace {

using DataTools::GffField;
using DataTools::GuiControlLayout;
using DataTools::GuiExtent;
using DataTools::GuiPanelLayout;

// Drives sliders by pointer, drag and input event, then fills progress bars from layout values.
// The pointer tests go through the director, which finds the slider on the panel and captures it
// until the release, while the step tests call the slider's event method directly. Both kinds of
// control turn a value and a maximum into a pixel extent, so the tables cover the ends, points
// between them and a missing range. A press has to be paired with a release, or its capture would
// carry over into later steps.
class CQVGuiSliderTest : public ListedPanelFixture {
protected:
    // The slider goes into the fixture's control list, so the reference is good until that list is
    // cleared.
    CQVGuiSlider& PlaceSlider(const CQVGuiExtent& extent, std::int32_t maximum, std::int32_t value)
    {
        auto& slider = Place<CQVGuiSlider>(m_controls, *m_panel, extent);
        slider.SetMaxValue(maximum);
        slider.SetValue(value);
        return slider;
    }
    // A press at the point in the panel's coordinates.
    void Press(std::int32_t x, std::int32_t y)
    {
        // A press carries no position, so the move before it decides where it lands. The 100 added
        // to each coordinate is the panel's origin.
        m_director->HandleMouseMove(100 + x, 100 + y);
        m_director->HandlePointerPress(false);
    }
    void Release() { m_director->HandlePointerRelease(); }

};

TEST_F(CQVGuiSliderTest, APressJumpsToThePointWithTheEndsWidened)
{
    struct Case {
        const char* name;
        CQVGuiExtent extent;
        std::int32_t x, y;
        std::int32_t value;
    };
    // The value runs over the track less 4.5 % at each end, here 9 of 200 pixels. Three quarters
    // is 150 pixels in, and (150 - 9) / 182 of 100 gives 77, while the middle, (100 - 9) / 182,
    // gives exactly 50.
    const Case cases[] = {
        // 200 pixels across from x 10: within 4.5 % of either end reads the end.
        {"first 4.5 %", {10, 10, 200, 20}, 18, 20, 0},
        {"last 4.5 %", {10, 10, 200, 20}, 201, 20, 100},
        {"middle", {10, 10, 200, 20}, 110, 20, 50},
        {"three quarters", {10, 10, 200, 20}, 160, 20, 77},
        // The track's first pixel is no jump; just inside it is.
        {"first pixel", {10, 10, 200, 20}, 10, 20, 40},
        {"second pixel", {10, 10, 200, 20}, 11, 20, 0},
        // Vertical: the value grows downwards.
        {"bottom", {10, 10, 20, 200}, 20, 205, 100},
        {"top", {10, 10, 20, 200}, 20, 14, 0},
    };
    for (const Case& test : cases) {
        // The start value 40 is none of the jump results, so a row that still reads 40 was
        // captured without a jump.
        CQVGuiSlider& slider = PlaceSlider(test.extent, 100, 40);
        Press(test.x, test.y);
        EXPECT_EQ(slider.GetValue(), test.value) << test.name;
        EXPECT_EQ(m_director->GetCapturedControl(), &slider) << test.name;
        // The capture is let go before the list is cleared, so it does not outlast the slider, and
        // the next press meets a single slider.
        Release();
        m_controls.clear();
    }
}

TEST_F(CQVGuiSliderTest, TheThumbFollowsADragAndTheZonesStepFirst)
{
    CQVGuiSlider& slider = PlaceSlider({10, 10, 200, 20}, 100, 50);
    // Without a picture the thumb is a line at (10 + 200 x value / 100).
    EXPECT_EQ(slider.GetThumb().GetExtent(), (CQVGuiExtent{110, 10, 0, 20}));
    // Zones are judged against the thumb at x 110. The last point is on the track's top row, y 10,
    // which counts as outside.
    EXPECT_EQ(slider.GetZoneAt(60, 20), CQVGuiSlider::kZoneBefore);
    EXPECT_EQ(slider.GetZoneAt(110, 20), CQVGuiSlider::kZoneThumb);
    EXPECT_EQ(slider.GetZoneAt(150, 20), CQVGuiSlider::kZoneAfter);
    EXPECT_EQ(slider.GetZoneAt(150, 10), CQVGuiSlider::kZoneNone);

    Press(110, 20);
    m_director->HandleMouseMove(100 + 201, 100 + 20);
    EXPECT_EQ(slider.GetValue(), 100);
    // The zone is the one found against the thumb before it moved: x 201 lies after 110, though it
    // lies before the thumb's new place at 210.
    EXPECT_EQ(slider.GetPressZone(), CQVGuiSlider::kZoneAfter);
    m_director->HandleMouseMove(100 + 110, 100 + 20);
    EXPECT_EQ(slider.GetValue(), 50);
    Release();
    m_director->HandleMouseMove(100 + 201, 100 + 20);
    EXPECT_EQ(slider.GetValue(), 50);

    // The read-only slider neither jumps nor captures; keys still step it.
    CQVGuiSliderReadOnly& readOnly = Place<CQVGuiSliderReadOnly>(m_controls, *m_panel, {10, 100, 200, 20});
    readOnly.SetMaxValue(10);
    // On a plain slider this press, 140 pixels into 200, would read about 7 of 10, so the 0 shows
    // that it was ignored.
    Press(150, 110);
    EXPECT_EQ(readOnly.GetValue(), 0);
    EXPECT_EQ(m_director->GetCapturedControl(), nullptr);
    Release();
    readOnly.HandleInputEvent(GuiEvent::kRight, true);
    EXPECT_EQ(readOnly.GetValue(), 1);
}

TEST_F(CQVGuiSliderTest, StepsFollowTheAxisAndStopAtTheEnds)
{
    struct Case {
        const char* name;
        CQVGuiExtent extent;
        std::int32_t maximum, value, event;
        bool pressed;
        std::int32_t expected;
    };
    // A slider wider than high answers left and right but not down; an upright one answers up and
    // down but not right. Steps are of 1, and the released row keeps 5, so a press and its release
    // step once, not twice.
    const Case cases[] = {
        {"right", {0, 0, 100, 10}, 10, 5, GuiEvent::kRight, true, 6},
        {"stick right", {0, 0, 100, 10}, 10, 5, GuiEvent::kStickRight, true, 6},
        {"track after", {0, 0, 100, 10}, 10, 5, GuiEvent::kWheelAway, true, 6},
        {"left", {0, 0, 100, 10}, 10, 5, GuiEvent::kLeft, true, 4},
        {"track before", {0, 0, 100, 10}, 10, 5, GuiEvent::kWheelToward, true, 4},
        {"down across", {0, 0, 100, 10}, 10, 5, GuiEvent::kDown, true, 5},
        {"down", {0, 0, 10, 100}, 10, 5, GuiEvent::kDown, true, 6},
        {"stick up", {0, 0, 10, 100}, 10, 5, GuiEvent::kStickUp, true, 4},
        {"right upright", {0, 0, 10, 100}, 10, 5, GuiEvent::kRight, true, 5},
        {"released", {0, 0, 100, 10}, 10, 5, GuiEvent::kRight, false, 5},
        {"at the maximum", {0, 0, 100, 10}, 10, 10, GuiEvent::kWheelAway, true, 10},
        {"at 0", {0, 0, 100, 10}, 10, 0, GuiEvent::kWheelToward, true, 0},
        {"no range", {0, 0, 100, 10}, 0, 0, GuiEvent::kWheelAway, true, 0},
    };
    for (const Case& test : cases) {
        CQVGuiSlider slider;
        slider.SetExtent(test.extent);
        slider.SetMaxValue(test.maximum);
        slider.SetValue(test.value);
        slider.HandleInputEvent(test.event, test.pressed);
        EXPECT_EQ(slider.GetValue(), test.expected) << test.name;
    }
}

TEST_F(CQVGuiSliderTest, ADisabledSliderIgnoresEveryEventAndPress)
{
    CQVGuiSlider& slider = PlaceSlider({10, 10, 200, 20}, 100, 50);
    slider.SetEventHandler(GuiEvent::kWheelAway, m_panel.get(), &RecordingPanel::OnControlEvent);
    slider.SetEventHandler(GuiEvent::kRight, m_panel.get(), &RecordingPanel::OnControlEvent);
    // One event does two things: it reaches the handler registered for the panel, and it steps the
    // value from 50 to 51.
    slider.HandleInputEvent(GuiEvent::kWheelAway, true);
    EXPECT_EQ(m_panel->handled.size(), 1u);
    EXPECT_EQ(slider.GetValue(), 51);

    slider.SetEnabled(false);
    slider.HandleInputEvent(GuiEvent::kWheelAway, true);
    slider.HandleInputEvent(GuiEvent::kRight, true);
    // Enabled, the slider would jump to about 88 and be captured. The two events above do not pass
    // through the director, so the slider itself has to check its state.
    Press(180, 20);
    EXPECT_EQ(slider.GetValue(), 51);
    EXPECT_EQ(m_panel->handled.size(), 1u);
    EXPECT_EQ(m_director->GetCapturedControl(), nullptr);
    Release();

    // A slider without a range keeps 0 whatever is pressed.
    CQVGuiSlider& empty = PlaceSlider({10, 100, 200, 20}, 0, 0);
    // A maximum of 0 cannot be divided by, so the thumb has to stay at the track's start, x 10.
    Press(190, 110);
    EXPECT_EQ(empty.GetValue(), 0);
    EXPECT_EQ(empty.GetThumb().GetExtent(), (CQVGuiExtent{10, 100, 0, 20}));
    Release();
}

TEST_F(CQVGuiSliderTest, ATrackLongerThan32BitProductsStillPlacesTheThumb)
{
    CQVGuiSlider slider;
    slider.SetExtent({0, 0, 200000, 10});
    slider.SetMaxValue(150000);
    slider.SetValue(150000);
    // 200000 x 150000 is 30,000,000,000, well over the 2,147,483,647 a signed 32-bit number holds,
    // so the product needs a wider type before the division.
    EXPECT_EQ(slider.GetThumb().GetExtent().left, 200000);
    slider.SetValue(75000);
    EXPECT_EQ(slider.GetThumb().GetExtent().left, 100000);
}

TEST_F(CQVGuiSliderTest, ProgressBarsFillTheirShareFromEitherEnd)
{
    struct Case {
        const char* name;
        GuiExtent extent;
        std::int32_t maximum, value;
        std::optional<std::uint8_t> fromLeft;
        CQVGuiExtent fill;
    };
    // A value outside 0..maximum fills as the nearer end would, and a maximum of 0 fills the whole
    // frame. From the far end the fill keeps its size and shifts: 1 of 4 in 100 pixels is 25 high
    // and starts at 14 + 75 = 89. Without STARTFROMLEFT the fill starts from the left.
    const Case cases[] = {
        // The frame's 4-pixel edge leaves a 100 x 20 inner area at (14, 14).
        {"half from the left", {10, 10, 108, 28}, 10, 5, {}, {14, 14, 50, 20}},
        {"half from the right", {10, 10, 108, 28}, 10, 5, 0, {64, 14, 50, 20}},
        {"below zero", {10, 10, 108, 28}, 10, -5, 1, {14, 14, 0, 20}},
        {"above the maximum", {10, 10, 108, 28}, 10, 50, 1, {14, 14, 100, 20}},
        {"no maximum", {10, 10, 108, 28}, 0, 3, 1, {14, 14, 100, 20}},
        {"upright from the top", {10, 10, 28, 108}, 4, 1, 1, {14, 14, 20, 25}},
        {"upright from the bottom", {10, 10, 28, 108}, 4, 1, 0, {14, 89, 20, 25}},
    };
    for (const Case& test : cases) {
        std::vector<GffField> fields{DataTools::GuiBorderField("BORDER", {"", "", "pb_frame", 0, 4}),
                                     DataTools::GuiBorderField("PROGRESS", {"", "", "pb_fill"}),
                                     GffField::Int32("MAXVALUE", test.maximum),
                                     GffField::Int32("CURVALUE", test.value)};
        if (test.fromLeft)
            fields.push_back(GffField::UInt8("STARTFROMLEFT", *test.fromLeft));
        AddLayout("tidegauge", GuiPanelLayout{GuiExtent{0, 0, 300, 200},
                                              {},
                                              {GuiControlLayout{"PB_TIDE", test.extent, 2, {}, {}, fields}}});
        CQVGuiPanel panel(m_director.get());
        CQVGuiProgressBar bar;
        panel.LoadLayout("tidegauge");
        panel.BindControl(&bar, "PB_TIDE", true);
        EXPECT_EQ(bar.GetFill().GetExtent(), test.fill) << test.name;
        EXPECT_FALSE(bar.IsFocusable());
    }
}

TEST_F(CQVGuiSliderTest, ALoweredMaximumKeepsTheFillInsideTheFrame)
{
    CQVGuiProgressBar bar;
    bar.SetExtent({0, 0, 100, 10});
    bar.SetMaxValue(100);
    bar.SetCurrentValue(100);
    bar.SetMaxValue(-1);
    EXPECT_EQ(bar.GetMaxValue(), 100);
    // The value stays above the new maximum until it is set again.
    bar.SetMaxValue(25);
    EXPECT_EQ(bar.GetCurrentValue(), 100);
    // 100 of 25 would be 400 pixels wide, so the share is held at the whole 100. From the right it
    // would otherwise start at -300.
    EXPECT_EQ(bar.GetFill().GetExtent(), (CQVGuiExtent{0, 0, 100, 10}));
    bar.SetStartFromLeft(false);
    EXPECT_EQ(bar.GetFill().GetExtent(), (CQVGuiExtent{0, 0, 100, 10}));
    bar.SetCurrentValue(5);
    EXPECT_EQ(bar.GetFill().GetExtent(), (CQVGuiExtent{80, 0, 20, 10}));
}

} // namespace
} // namespace Zel::Test

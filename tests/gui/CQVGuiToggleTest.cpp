// Toggles flipping on accepts and starting from their layout's state, and
// radio buttons that a tap selects and a double tap accepts.
#include "gui/CQVGuiButtonToggle.h"

#include <gtest/gtest.h>

#include <optional>

#include "gui/CQVGuiRadioButton.h"
#include "gui/GuiFixture.h"

namespace Zel::Test {
namespace {

using DataTools::GffField;
using DataTools::GuiControlLayout;
using DataTools::GuiExtent;
using DataTools::GuiPanelLayout;
using Handled = RecordingPanel::Handled;

class CQVGuiToggleTest : public ListedPanelFixture {
protected:
    void Tap(std::int32_t x, std::int32_t y, bool doublePress, std::int32_t releaseX, std::int32_t releaseY)
    {
        m_director->HandleMouseMove(x, y);
        m_director->HandlePointerPress(doublePress);
        m_director->HandleMouseMove(releaseX, releaseY);
        m_director->HandlePointerRelease();
    }

    std::vector<std::int32_t> HandledEvents() const
    {
        std::vector<std::int32_t> events;
        for (const Handled& handled : m_panel->handled)
            events.push_back(handled.event);
        return events;
    }

};

TEST_F(CQVGuiToggleTest, TheLayoutsFirstBitGivesTheStartingState)
{
    struct Case {
        std::optional<std::uint8_t> isSelected;
        bool selected;
    };
    for (const Case& test : {Case{{}, false}, Case{3, true}, Case{2, false}, Case{1, true}}) {
        std::vector<GffField> fields{DataTools::GuiBorderField("SELECTED", {"", "", "ts_on", 0, 4}),
                                     DataTools::GuiBorderField("HILIGHTSELECTED", {"", "", "ts_onlit", 0, 6})};
        if (test.isSelected)
            fields.push_back(GffField::UInt8("ISSELECTED", *test.isSelected));
        AddLayout("nightwatch", GuiPanelLayout{GuiExtent{0, 0, 300, 200},
                                               {},
                                               {GuiControlLayout{"CB_LANTERN", GuiExtent{10, 10, 100, 30}, 1, {}, {},
                                                                 fields}}});
        CQVGuiPanel panel(m_director.get());
        CQVGuiButtonToggle toggle;
        panel.LoadLayout("nightwatch");
        panel.BindControl(&toggle, "CB_LANTERN", true);
        EXPECT_EQ(toggle.IsSelected(), test.selected);
        EXPECT_EQ(toggle.GetSelectedBorder().GetStyle().GetFill(), CResName("ts_on"));
        // The caption keeps clear of the widest of the four frames.
        EXPECT_EQ(toggle.GetCaption().GetExtent(), (CQVGuiExtent{16, 16, 88, 18}));
        EXPECT_EQ(toggle.GetClickSound(), 3);
        EXPECT_NE(toggle.AsButton(), nullptr);
    }
}

TEST_F(CQVGuiToggleTest, APressedAcceptFlipsOnceBeforeTheHandlerRuns)
{
    auto& toggle = Place<CQVGuiButtonToggle>(m_controls, *m_panel, {10, 10, 40, 20});
    std::vector<bool> seen;
    toggle.SetEventHandler(GuiEvent::kAccept, &toggle,
                           [&seen, &toggle](CQVGuiControl*) { seen.push_back(toggle.IsSelected()); });
    toggle.HandleInputEvent(GuiEvent::kAccept, true);
    EXPECT_TRUE(toggle.IsSelected());
    toggle.HandleInputEvent(GuiEvent::kAccept, false);
    EXPECT_TRUE(toggle.IsSelected());
    EXPECT_EQ(seen, (std::vector<bool>{true, true}));

    // A tap and the focused toggle's accept key take the same path.
    Tap(120, 120, false, 120, 120);
    EXPECT_FALSE(toggle.IsSelected());
    m_panel->SetFocusedControl(&toggle, false);
    m_director->HandleInputEvent(181, 1);
    EXPECT_TRUE(toggle.IsSelected());

    // Another toggle event flips on that event only.
    toggle.SetToggleEvent(GuiEvent::kAltClick);
    toggle.HandleInputEvent(GuiEvent::kAccept, true);
    toggle.HandleInputEvent(GuiEvent::kAltClick, true);
    EXPECT_FALSE(toggle.IsSelected());
}

TEST_F(CQVGuiToggleTest, ARadioButtonAcceptsOnlyADoubleTapReleasedOverIt)
{
    auto& radio = Place<CQVGuiRadioButton>(m_controls, *m_panel, {10, 10, 40, 20});
    // Where a release lands away from the radio button.
    Place<CQVGuiButton>(m_controls, *m_panel, {100, 10, 40, 20});
    for (std::int32_t event : {GuiEvent::kAccept, GuiEvent::kDoublePress})
        radio.SetEventHandler(event, m_panel.get(), &RecordingPanel::OnControlEvent);

    // Hovering does not highlight it; the first tap selects.
    m_director->HandleMouseMove(120, 120);
    EXPECT_FALSE(radio.IsHighlighted());
    Tap(120, 120, false, 120, 120);
    EXPECT_TRUE(radio.IsHighlighted());
    EXPECT_EQ(m_panel->GetFocusedControl(), &radio);
    EXPECT_TRUE(m_panel->handled.empty());
    EXPECT_EQ(m_director->GetCapturedControl(), nullptr);

    Tap(120, 120, true, 120, 120);
    EXPECT_EQ(HandledEvents(), (std::vector<std::int32_t>{GuiEvent::kAccept, GuiEvent::kDoublePress}));

    // Released away, a double tap fires nothing and still ends the capture.
    m_panel->handled.clear();
    Tap(120, 120, true, 220, 120);
    EXPECT_TRUE(m_panel->handled.empty());
    EXPECT_EQ(m_director->GetCapturedControl(), nullptr);

    // Disabled, a press does not capture.
    radio.SetEnabled(false);
    m_director->HandleMouseMove(120, 120);
    m_director->HandlePointerPress(true);
    EXPECT_EQ(m_director->GetCapturedControl(), nullptr);
    m_director->HandlePointerRelease();
    EXPECT_TRUE(m_panel->handled.empty());
}

} // namespace
} // namespace Zel::Test

// The control base and navigable controls: event handlers, highlighting,
// focus moving between neighbours, and which controls take input.
#include <gtest/gtest.h>

#include "gui/GuiFixture.h"

namespace Zel::Test {
namespace {

using Handled = RecordingPanel::Handled;

class CQVGuiControlTest : public GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        m_panel = MakePanel({0, 0, 400, 100});
        for (int index = 0; index < 4; ++index)
            m_ring.push_back(&Place<CQVGuiNavigable>(m_controls, *m_panel, {index * 100, 0, 90, 90}));
        // A ring of four, left to right and back round.
        for (std::size_t index = 0; index < m_ring.size(); ++index) {
            m_ring[index]->SetNeighbor(CQVGuiNavigable::kRight, m_ring[(index + 1) % m_ring.size()]);
            m_ring[index]->SetNeighbor(CQVGuiNavigable::kLeft, m_ring[(index + 3) % m_ring.size()]);
        }
        m_panel->SetFocusedControl(m_ring[0], false);
    }

    void TearDown() override
    {
        m_controls.clear();
        m_panel.reset();
        GuiFixture::TearDown();
    }

    std::vector<std::unique_ptr<CQVGuiControl>> m_controls;
    std::unique_ptr<RecordingPanel> m_panel;
    std::vector<CQVGuiNavigable*> m_ring;
};

TEST_F(CQVGuiControlTest, ABindingIsReplacedByTheNextAndRemovedByANullOne)
{
    CQVGuiControl& control = *m_ring[0];
    RecordingPanel other(m_director.get());
    control.SetEventHandler(39, m_panel.get(), &RecordingPanel::OnControlEvent);
    control.SetEventHandler(39, &other, &RecordingPanel::OnControlEvent);
    control.HandleInputEvent(39, false);
    EXPECT_TRUE(m_panel->handled.empty());
    EXPECT_EQ(other.handled, (std::vector<Handled>{{&control, 39, false}}));
    EXPECT_EQ(control.GetLastEvent(), 39u);
    EXPECT_FALSE(control.GetLastPressed());

    control.SetEventHandler<RecordingPanel>(39, &other, nullptr);
    EXPECT_FALSE(control.HasEventHandler(39));
    control.HandleInputEvent(39, true);
    EXPECT_EQ(other.handled.size(), 1u);
}

TEST_F(CQVGuiControlTest, EventsZeroAndOneHighlightAndUnhighlight)
{
    CQVGuiControl& control = *m_ring[1];
    control.HandleInputEvent(GuiEvent::kHighlight, true);
    EXPECT_TRUE(control.IsHighlighted());
    // Only presses change it.
    control.HandleInputEvent(GuiEvent::kUnhighlight, false);
    EXPECT_TRUE(control.IsHighlighted());
    control.HandleInputEvent(GuiEvent::kUnhighlight, true);
    EXPECT_FALSE(control.IsHighlighted());
}

TEST_F(CQVGuiControlTest, FocusMovesToTheNextEnabledNeighbour)
{
    struct Case {
        std::vector<int> disabled;
        std::int32_t event;
        int focused;
    };
    const Case cases[] = {
        {{}, GuiEvent::kRight, 1},
        {{}, GuiEvent::kStickRight, 1},
        {{}, GuiEvent::kLeft, 3},
        {{1}, GuiEvent::kRight, 2},
        {{1, 2}, GuiEvent::kStickRight, 3},
        // Every other control disabled: the walk comes back and focus stays.
        {{1, 2, 3}, GuiEvent::kRight, 0},
        // No neighbour upward.
        {{}, GuiEvent::kUp, 0},
    };
    for (const Case& test : cases) {
        for (CQVGuiNavigable* control : m_ring)
            control->SetEnabled(true);
        for (int index : test.disabled)
            m_ring[static_cast<std::size_t>(index)]->SetEnabled(false);
        m_panel->SetFocusedControl(m_ring[0], false);
        m_panel->HandleInputEvent(test.event, true);
        EXPECT_EQ(m_panel->GetFocusedControl(), m_ring[static_cast<std::size_t>(test.focused)]) << test.event;
        EXPECT_EQ(m_ring[0]->IsHighlighted(), test.focused == 0);
    }
    // A release moves nothing.
    m_panel->SetFocusedControl(m_ring[0], false);
    m_panel->HandleInputEvent(GuiEvent::kRight, false);
    EXPECT_EQ(m_panel->GetFocusedControl(), m_ring[0]);
}

TEST_F(CQVGuiControlTest, ADisabledRingThatDoesNotLeadBackEndsTheWalk)
{
    // 0 leads into the ring 1 -> 2 -> 3 -> 1, all disabled.
    m_ring[3]->SetNeighbor(CQVGuiNavigable::kRight, m_ring[1]);
    for (std::size_t index = 1; index < m_ring.size(); ++index)
        m_ring[index]->SetEnabled(false);
    m_panel->HandleInputEvent(GuiEvent::kRight, true);
    EXPECT_EQ(m_panel->GetFocusedControl(), m_ring[0]);
}

TEST_F(CQVGuiControlTest, OnlyEnabledNavigableControlsTakeInput)
{
    CQVGuiControl& label = Place<CQVGuiControl>(m_controls, *m_panel, {0, 0, 5, 5});
    EXPECT_FALSE(label.AcceptsInput());
    EXPECT_FALSE(label.IsFocusable());
    EXPECT_TRUE(m_ring[0]->AcceptsInput());
    EXPECT_EQ(m_ring[0]->GetFlags(), 0x0E | CQVGuiControl::kHighlighted);
    m_ring[0]->SetEnabled(false);
    EXPECT_FALSE(m_ring[0]->AcceptsInput());

    label.SetParent(m_ring[0]);
    EXPECT_EQ(label.GetAcceptingAncestor(), nullptr);
    m_ring[0]->SetEnabled(true);
    EXPECT_EQ(label.GetAcceptingAncestor(), m_ring[0]);
}

TEST_F(CQVGuiControlTest, HitTestsTakeVisibleControlsThatTheEdgesInclude)
{
    CQVGuiControl& control = *m_ring[1];
    EXPECT_EQ(control.HitTest(100, 0), &control);
    EXPECT_EQ(control.HitTest(190, 90), &control);
    EXPECT_EQ(control.HitTest(191, 90), nullptr);
    control.SetPointerTransparent(true);
    EXPECT_EQ(control.HitTest(150, 50), nullptr);
    control.SetPointerTransparent(false);
    control.SetVisible(false);
    EXPECT_EQ(control.HitTest(150, 50), nullptr);
}

} // namespace
} // namespace Zel::Test

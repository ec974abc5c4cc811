// How the director routes key actions, the pointer and the wheel to panels
// and controls, and when it shows a control's help.
#include <gtest/gtest.h>

#include "gui/CQVGuiButton.h"
#include "gui/CQVGuiDirector.h"
#include "gui/GuiFixture.h"
#include "resources/ImageSourceRelease.h"

namespace Zel::Test {
namespace {

using Event = RecordingPanel::Event;
using Handled = RecordingPanel::Handled;

// Drives the director with key actions, pointer moves, presses and wheel deltas, and reads the
// result back from one recording panel. Events given to the panel itself land in its events list,
// while events a control passes to its handler land in handled, so a test can tell the two paths
// apart. The pointer tests depend on order: a move sets the hovered control, a press captures it
// or an ancestor, and the release sends the accept. Pointer positions are screen points, while
// control extents are relative to their panel.
class CQVGuiDirectorInputTest : public GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        m_panel = MakePanel({100, 100, 200, 100});
        // The panel starts at 100,100, so this button covers x 110 to 150 and y 110 to 130 on the
        // screen. The tests' usual point 120,120 lies inside it.
        m_button = &Place<CQVGuiNavigable>(m_controls, *m_panel, {10, 10, 40, 20});
        for (std::int32_t event : {GuiEvent::kAccept, GuiEvent::kDoublePress, GuiEvent::kAltClick,
                                   GuiEvent::kWheelAway, GuiEvent::kWheelToward})
            m_button->SetEventHandler(event, m_panel.get(), &RecordingPanel::OnControlEvent);
        m_director->AddPanel(m_panel.get(), 0, false);
    }

    void TearDown() override
    {
        // Destroys the button, so m_button dangles from here on; the panel follows, and the base
        // fixture goes last, in the reverse of SetUp.
        m_controls.clear();
        m_panel.reset();
        GuiFixture::TearDown();
    }

    // A press and release at the point, the pointer moving to the release
    // point in between.
    void Click(std::int32_t x, std::int32_t y, std::int32_t releaseX, std::int32_t releaseY, bool doublePress = false)
    {
        m_director->HandleMouseMove(x, y);
        m_director->HandlePointerPress(doublePress);
        m_director->HandleMouseMove(releaseX, releaseY);
        m_director->HandlePointerRelease();
    }

    // Narrows the handled list to accepts, so a test can ignore other events the button sends,
    // such as a double press.
    std::vector<Handled> Accepted() const
    {
        std::vector<Handled> accepted;
        for (const Handled& handled : m_panel->handled) {
            if (handled.event == GuiEvent::kAccept)
                accepted.push_back(handled);
        }
        return accepted;
    }

    std::vector<std::unique_ptr<CQVGuiControl>> m_controls;
    std::unique_ptr<RecordingPanel> m_panel;
    CQVGuiNavigable* m_button = nullptr;
};

TEST_F(CQVGuiDirectorInputTest, KeyActionsReachThePanelsAsGuiEvents)
{
    struct Case {
        std::int32_t keyAction;
        std::int32_t state;
        Event expected;
    };
    // A press and a release may translate differently: 181 gives 39 both ways, while 180 gives 40
    // when pressed but keeps its own number when released. Actions 51, 52, 55 and 56 pick their
    // event by the sign: 51 gives 62 for 1 and 61 for -1. A state of 2 matches neither, so 51
    // arrives as 51, still marked pressed.
    const Case cases[] = {
        {181, 1, {39, true}},  {181, 0, {39, false}}, {187, 1, {39, true}},  {180, 1, {40, true}},
        {180, 0, {180, false}}, {223, 1, {40, true}}, {223, 0, {223, false}}, {51, 1, {62, true}},
        {51, -1, {61, true}},  {51, 2, {51, true}},  {51, 0, {51, false}},   {52, 1, {64, true}},
        {52, -1, {63, true}},  {55, 1, {58, true}},  {55, -1, {57, true}},   {56, 1, {60, true}},
        {56, -1, {59, true}},  {182, 1, {61, true}}, {185, 0, {64, false}},  {45, 1, {45, true}},
    };
    for (const Case& test : cases) {
        // Cleared for each row, so the comparison below proves that one input makes exactly one
        // event.
        m_panel->events.clear();
        m_director->HandleInputEvent(test.keyAction, test.state);
        EXPECT_EQ(m_panel->events, std::vector<Event>{test.expected}) << test.keyAction << " " << test.state;
        EXPECT_EQ(m_director->GetLastInputEvent(), static_cast<std::uint32_t>(test.keyAction));
    }
}

TEST_F(CQVGuiDirectorInputTest, AKeyLetsGoOfTheImagesItsScreenLeft)
{
    SetMainMenuReleasePending(true);
    SetCharGenReleasePending(true);
    m_director->HandleInputEvent(181, 1);
    EXPECT_FALSE(IsMainMenuReleasePending());
    EXPECT_FALSE(IsCharGenReleasePending());
}

TEST_F(CQVGuiDirectorInputTest, ADirectionOnTheOtherAxisSoonAfterTheLastIsDropped)
{
    m_director->HandleInputEvent(49, 1);
    // The press of 49 starts the guard. After 100 ms the press of 47 is dropped, and after 150 ms
    // it passes, so the window ends somewhere between. The dropped press does not restart it, or
    // only 50 ms would have gone by at the second try.
    m_time.milliseconds += 100;
    m_director->HandleInputEvent(47, 1);
    // Releases pass unguarded.
    m_director->HandleInputEvent(47, 0);
    m_time.milliseconds += 50;
    m_director->HandleInputEvent(47, 1);
    // The same axis is never guarded.
    m_director->HandleInputEvent(48, 1);
    EXPECT_EQ(m_panel->events, (std::vector<Event>{{49, true}, {47, false}, {47, true}, {48, true}}));
}

TEST_F(CQVGuiDirectorInputTest, AModalPanelAloneTakesKeysAndPointer)
{
    auto other = MakePanel({0, 0, 1024, 768});
    m_director->AddPanel(other.get(), 0, false);
    m_director->HandleInputEvent(181, 1);
    EXPECT_EQ(m_panel->events.size(), 1u);
    EXPECT_EQ(other->events.size(), 1u);

    auto dialog = MakePanel({600, 600, 100, 100});
    m_director->AddPanel(dialog.get(), CQVGuiDirector::kAddModal, false);
    m_director->HandleInputEvent(181, 1);
    EXPECT_EQ(m_panel->events.size(), 1u);
    EXPECT_EQ(other->events.size(), 1u);
    EXPECT_EQ(dialog->events.size(), 1u);
    Click(120, 120, 120, 120);
    EXPECT_TRUE(Accepted().empty());

    // Both panels have to go: the dialog shuts out the rest while it is modal, and the other one
    // lies over the button's point.
    m_director->RemovePanel(dialog.get());
    m_director->RemovePanel(other.get());
    Click(120, 120, 120, 120);
    EXPECT_EQ(Accepted(), (std::vector<Handled>{{m_button, 39, true}}));
}

TEST_F(CQVGuiDirectorInputTest, InConversationModeEveryPressFirstTellsEveryPanelOfADoublePress)
{
    auto other = MakePanel({0, 0, 10, 10});
    m_director->AddPanel(other.get(), 0, false);
    m_client.GetCore()->inputMode = 3;
    // Outside both panels, so the press hits nothing and returns 0, yet both still get 505
    // although the press was not a double one.
    m_director->HandleMouseMove(500, 500);
    EXPECT_EQ(m_director->HandlePointerPress(false), 0);
    EXPECT_EQ(m_panel->events, (std::vector<Event>{{505, true}}));
    EXPECT_EQ(other->events, (std::vector<Event>{{505, true}}));
}

TEST_F(CQVGuiDirectorInputTest, AReleaseOverThePressedButtonAcceptsItOnce)
{
    Click(120, 120, 125, 125);
    EXPECT_EQ(m_panel->handled, (std::vector<Handled>{{m_button, 39, true}}));
    EXPECT_EQ(m_director->GetCapturedControl(), nullptr);

    // Sliding off before the release fires nothing, but the release still
    // ends the capture.
    m_panel->handled.clear();
    Click(120, 120, 400, 400);
    EXPECT_TRUE(m_panel->handled.empty());
    EXPECT_EQ(m_director->GetCapturedControl(), nullptr);

    // A double press sends 505 before 39.
    Click(120, 120, 120, 120, true);
    EXPECT_EQ(m_panel->handled, (std::vector<Handled>{{m_button, 505, true}, {m_button, 39, true}}));

    // A disabled button sends nothing.
    m_panel->handled.clear();
    m_button->SetEnabled(false);
    Click(120, 120, 120, 120);
    EXPECT_TRUE(m_panel->handled.empty());
    EXPECT_EQ(m_director->HandlePointerRelease(), 0);
}

TEST_F(CQVGuiDirectorInputTest, APressedLabelCapturesItsNearestNavigableAncestor)
{
    CQVGuiControl& label = Place<CQVGuiControl>(m_controls, *m_panel, {12, 12, 10, 10});
    // The parent link is what a press climbs: the second half of the test clears only that link,
    // and the label then captures itself.
    label.SetParent(m_button);
    m_button->AddChild(&label);
    m_director->HandleMouseMove(115, 115);
    ASSERT_EQ(m_director->GetHoveredControl(), &label);
    EXPECT_EQ(m_director->HandlePointerPress(false), 1);
    EXPECT_EQ(m_director->GetCapturedControl(), m_button);
    EXPECT_EQ(m_director->HandlePointerRelease(), 1);
    EXPECT_EQ(Accepted(), (std::vector<Handled>{{m_button, 39, true}}));

    // Without a navigable ancestor the label captures itself.
    label.SetParent(nullptr);
    m_director->HandleMouseMove(115, 115);
    m_director->HandlePointerPress(false);
    EXPECT_EQ(m_director->GetCapturedControl(), &label);
}

TEST_F(CQVGuiDirectorInputTest, ReleasingTheCaptureUnlightsTheControlAndItsParent)
{
    EXPECT_EQ(m_director->ReleaseCapture(), nullptr) << "nothing is captured";
    // Covers x and y from 112 to 122 on the screen, inside the button, so 115,115 hits this
    // control and 140,125 further down hits only the button.
    CQVGuiNavigable& inner = Place<CQVGuiNavigable>(m_controls, *m_panel, {12, 12, 10, 10});
    inner.SetParent(m_button);
    m_button->AddChild(&inner);
    m_director->HandleMouseMove(115, 115);
    ASSERT_EQ(m_director->HandlePointerPress(false), 1);
    ASSERT_EQ(m_director->GetCapturedControl(), &inner);
    m_button->SetHighlighted(true);
    ASSERT_TRUE(inner.IsHighlighted());

    // Gives back the captured control's parent, not the control itself. Both lose their highlight,
    // which is why the button was lit by hand above.
    EXPECT_EQ(m_director->ReleaseCapture(), m_button);
    EXPECT_EQ(m_director->GetCapturedControl(), nullptr);
    EXPECT_EQ(m_director->GetCaptureCode(), CQVGuiDirector::kCaptureNone);
    EXPECT_FALSE(inner.IsHighlighted());
    EXPECT_FALSE(m_button->IsHighlighted());
    // The release that follows finds no capture to accept.
    EXPECT_EQ(m_director->HandlePointerRelease(), 0);
    EXPECT_TRUE(Accepted().empty());

    // A captured control without a parent gives none.
    m_director->HandleMouseMove(140, 125);
    ASSERT_EQ(m_director->HandlePointerPress(false), 1);
    ASSERT_EQ(m_director->GetCapturedControl(), m_button);
    EXPECT_EQ(m_director->ReleaseCapture(), nullptr);
    EXPECT_EQ(m_director->GetCapturedControl(), nullptr);
}

TEST_F(CQVGuiDirectorInputTest, ReleasingTheHighlightLeavesTheHoveredControl)
{
    m_director->ReleaseHighlight();
    m_director->HandleMouseMove(120, 120);
    ASSERT_EQ(m_director->GetHoveredControl(), m_button);
    ASSERT_TRUE(m_button->IsHighlighted());
    // Clears the hovered control as well as the light, so a move of a single point lights the
    // button again although the pointer never left it.
    m_director->ReleaseHighlight();
    EXPECT_FALSE(m_button->IsHighlighted());
    EXPECT_EQ(m_director->GetHoveredControl(), nullptr);
    // The next move over it lights it again.
    m_director->HandleMouseMove(121, 120);
    EXPECT_TRUE(m_button->IsHighlighted());
}

TEST_F(CQVGuiDirectorInputTest, TheAlternateButtonSendsItsOwnClick)
{
    m_director->HandleMouseMove(120, 120);
    EXPECT_EQ(m_director->HandleAltPress(), 1);
    EXPECT_EQ(m_director->GetCaptureCode(), CQVGuiDirector::kCaptureAlternate);
    // The main button's release does not match the alternate capture, so it returns 0 and leaves
    // the capture for HandleAltRelease to finish.
    EXPECT_EQ(m_director->HandlePointerRelease(), 0);
    EXPECT_EQ(m_director->HandleAltRelease(), 1);
    EXPECT_EQ(m_panel->handled, (std::vector<Handled>{{m_button, 68, true}}));
}

TEST_F(CQVGuiDirectorInputTest, TheWheelStepsAButtonOnceWhateverTheDelta)
{
    CQVGuiButton& wheel = Place<CQVGuiButton>(m_controls, *m_panel, {60, 40, 40, 20});
    for (std::int32_t event : {GuiEvent::kWheelAway, GuiEvent::kWheelToward})
        wheel.SetEventHandler(event, m_panel.get(), &RecordingPanel::OnControlEvent);
    m_director->HandleMouseMove(170, 150);
    ASSERT_EQ(m_director->GetHoveredControl(), &wheel);
    EXPECT_EQ(m_director->HandleWheel(2147483647), 1);
    EXPECT_EQ(m_director->HandleWheel(-120), 1);
    // The sign alone picks the event: the largest 32-bit value gives one 500 and -120 gives one
    // 501. Zero sends nothing but still returns 1, as the pointer is over a control.
    EXPECT_EQ(m_director->HandleWheel(0), 1);
    EXPECT_EQ(m_panel->handled, (std::vector<Handled>{{&wheel, 500, true}, {&wheel, 501, true}}));
    // A navigable that is not a button takes no wheel steps.
    m_director->HandleMouseMove(120, 120);
    // A result of 1 does not mean that a step was sent: m_button has wheel handlers, yet the list
    // stays at two entries. With the pointer off the panel the result is 0.
    EXPECT_EQ(m_director->HandleWheel(120), 1);
    EXPECT_EQ(m_panel->handled.size(), 2u);
    m_director->HandleMouseMove(900, 700);
    EXPECT_EQ(m_director->HandleWheel(120), 0);
}

TEST_F(CQVGuiDirectorInputTest, ARestingPointerShowsTheHelpOnceTheDelayHasPassed)
{
    m_button->SetHelpText("Opens the harbour gate");
    EnableTooltips();
    m_director->HandleMouseMove(120, 120);
    // Hover time adds up over the frames: 0.6 s is too short and 1.2 s is enough. Once the help
    // shows, the timer reads -1.
    m_director->Render(0.6f);
    EXPECT_EQ(m_director->GetStateBits() & CQVGuiDirector::kTooltipShownBit, 0);
    m_director->Render(0.6f);
    EXPECT_NE(m_director->GetStateBits() & CQVGuiDirector::kTooltipShownBit, 0);
    EXPECT_EQ(TooltipText(), CExoText("Opens the harbour gate"));
    EXPECT_EQ(m_director->GetTooltipControl(), m_button);
    EXPECT_TRUE(m_button->IsTooltipShown());
    EXPECT_FLOAT_EQ(m_director->GetHoverTimer(), -1.0f);

    // Leaving the control hides it.
    m_director->HandleMouseMove(900, 700);
    EXPECT_EQ(m_director->GetStateBits() & CQVGuiDirector::kTooltipShownBit, 0);
    EXPECT_FALSE(m_button->IsTooltipShown());
}

TEST_F(CQVGuiDirectorInputTest, WithTooltipsOffTheHelpNeverShows)
{
    m_button->SetHelpText("Opens the harbour gate");
    m_director->HandleMouseMove(120, 120);
    // Five seconds in all, well past the delay in the test above, so only the option can be
    // holding the help back.
    for (int frame = 0; frame < 10; ++frame)
        m_director->Render(0.5f);
    EXPECT_EQ(m_director->GetStateBits() & CQVGuiDirector::kTooltipShownBit, 0);
}

TEST_F(CQVGuiDirectorInputTest, HelpWithoutTextDefersToTheParent)
{
    EnableTooltips();
    CQVGuiControl& label = Place<CQVGuiControl>(m_controls, *m_panel, {60, 10, 10, 10});
    // There is no text and no parent to ask, so nothing is shown and the result is 0.
    EXPECT_EQ(label.ShowHelp(), 0);
    label.SetParent(m_button);
    m_button->SetHelpText("Rings the bell");
    // The parent supplies the text and takes the shown mark, so the label stays unmarked although
    // the call was made on it.
    EXPECT_EQ(label.ShowHelp(), 1);
    EXPECT_EQ(TooltipText(), CExoText("Rings the bell"));
    EXPECT_TRUE(m_button->IsTooltipShown());
    EXPECT_FALSE(label.IsTooltipShown());
}

} // namespace
} // namespace Zel::Test

// The card game's small controls: a card's value text and face, its drag
// (past 12 pixels, a drop sent even over nothing), the wager panel's held
// steps and bounds, and the paged hint box stepping back to its first page.
#include <gtest/gtest.h>

#include "CardGameFixture.h"
#include "minigames/CQVGuiActivatedButton.h"
#include "minigames/CQVGuiTutorial.h"
#include "minigames/CQVGuiVossicCard.h"
#include "minigames/CQVGuiVossicStart.h"
#include "minigames/CQVGuiWagerPopup.h"

namespace {

using namespace Zel::Test;

TEST(VossicCardTest, ACardShowsItsValueAndFace)
{
    struct Case {
        CQVVossicCardValue value;
        const char* text;
        const char* face;
    };
    // The rows sample both ends of a range where they can: 0 and 5 give +1 and +6, 18 and 27 give
    // 1 and 10. The second number is the flip, which turns card 14 from +3 into -3 and changes its
    // face. An empty place, -1, has no face at all, while -2 and 28, one past the last plain card,
    // show the back without a number.
    const Case cases[] = {
        {{0, 0}, "+1", "lbl_cardmpos"},   {{5, 0}, "+6", "lbl_cardmpos"},   {{7, 0}, "-2", "lbl_cardmneg"},
        {{14, 1}, "-3", "lbl_cardraref"}, {{14, 0}, "+3", "lbl_cardrarem"}, {{18, 0}, "1", "lbl_cardstand"},
        {{27, 0}, "10", "lbl_cardstand"}, {{-1, 0}, "", ""},                {{-2, 0}, "", "lbl_cardback"},
        {{28, 0}, "", "lbl_cardback"},
    };
    for (const Case& c : cases) {
        // A new card for each row, so a text or face left from the row before cannot hide a
        // failure.
        CQVGuiVossicCard card;
        card.SetCard(c.value);
        EXPECT_EQ(card.GetValueLabel().GetText().GetStyle().GetText(), CExoText(c.text)) << c.value.card;
        EXPECT_EQ(card.GetFace(), CResName(c.face)) << c.value.card;
    }
}

class VossicControlsTest : public CardGameFixture {};

TEST_F(VossicControlsTest, ADragBeginsPastTwelvePixelsAndItsReleaseSendsTheDropEvenOverNothing)
{
    auto panel = MakePanel({0, 0, 1024, 768});
    m_director->AddPanel(panel.get(), 0, false);
    CQVGuiVossicCard card;
    CQVGuiVossicCard blank;
    card.SetExtent({100, 100, 60, 80});
    blank.SetExtent({300, 100, 60, 80});
    // Both cards report to the same recording panel and only for kDrop, so the size of
    // panel->handled counts the drops sent by either.
    for (CQVGuiVossicCard* each : {&card, &blank}) {
        panel->AddControl(each);
        each->SetEventHandler(GuiEvent::kDrop, panel.get(), &RecordingPanel::OnControlEvent);
    }
    // The other card is left without a value, and that alone is what keeps it from being dragged
    // below.
    card.SetCard({3, 0});

    PointAt(*panel, card);
    m_director->HandlePointerPress(false);
    PointAt(*panel, card, 12, 0);
    EXPECT_EQ(m_director->GetDraggedControl(), nullptr) << "12 pixels is no drag yet";
    // The cards start at y 100 and are 80 high, so 400 pixels further down the pointer is over
    // neither of them and the release has no target.
    PointAt(*panel, card, 12, 400);
    EXPECT_EQ(m_director->GetDraggedControl(), &card);
    m_director->HandlePointerRelease();
    EXPECT_EQ(m_director->GetDraggedControl(), nullptr);
    EXPECT_EQ(m_director->GetCapturedControl(), nullptr);
    ASSERT_EQ(panel->handled.size(), 1u);
    EXPECT_EQ(panel->handled[0].control, &card);
    EXPECT_EQ(panel->handled[0].event, GuiEvent::kDrop);

    // A place without a face is never picked up.
    PointAt(*panel, blank);
    m_director->HandlePointerPress(false);
    // Well past the 12-pixel threshold, so distance cannot be the reason that no drag begins.
    PointAt(*panel, blank, 40, 40);
    EXPECT_EQ(m_director->GetDraggedControl(), nullptr);
    m_director->HandlePointerRelease();
    EXPECT_EQ(panel->handled.size(), 1u);
    // The director was given a bare pointer to the panel, so the panel is taken out before it and
    // the cards go out of scope.
    m_director->RemovePanel(panel.get());
}

// Time passes only through the argument of Draw, so each wager below follows from the seconds
// handed in. The bounds are tested with more steps than the range has values.
TEST_F(VossicControlsTest, AHeldStepRepeatsAfterHalfASecondEveryFifteenthWithinOneAndTheMaximum)
{
    Own({});
    auto start = std::make_unique<CQVGuiVossicStart>(m_director.get(), 40, 0, false, kInvalidObjectId);
    CQVGuiWagerPopup& wager = *start->GetWagerPopup();
    EXPECT_EQ(wager.GetWager(), 40) << "the stake starts at the maximum";
    // The panel's stake and the match's are separate: the match stays at 1 through all the
    // stepping and takes the 40 only when the wager is confirmed.
    EXPECT_EQ(start->GetMatch()->wager, 1u);

    wager.GetLessButton().OnPress();
    EXPECT_EQ(wager.GetWager(), 39) << "at once";
    wager.GetLessButton().Draw(0.45f);
    EXPECT_EQ(wager.GetWager(), 39);
    // 0.45 and 0.06 make 0.51 seconds, just past the half second, so exactly one repeat is due.
    wager.GetLessButton().Draw(0.06f);
    EXPECT_EQ(wager.GetWager(), 38);
    wager.GetLessButton().Draw(1.0f / 15.0f);
    EXPECT_EQ(wager.GetWager(), 37);
    // At fifteen steps a second, half a second is worth 7.5; seven whole steps are taken and 37
    // becomes 30.
    wager.GetLessButton().Draw(0.5f);
    EXPECT_EQ(wager.GetWager(), 30) << "seven more in a slow frame";
    // Four seconds would be 60 steps where 29 reach the bottom, so the lower bound is what stops
    // the wager at 1.
    for (int frame = 0; frame < 4; ++frame)
        wager.GetLessButton().Draw(1.0f);
    EXPECT_EQ(wager.GetWager(), 1) << "never below 1";
    // No pointer release is played here, so the capture is given up by hand before the other
    // button is pressed.
    m_director->ReleaseCapture(&wager.GetLessButton());
    EXPECT_EQ(wager.GetWagerLabel().GetText().GetStyle().GetText(), CExoText("1"));

    wager.GetMoreButton().OnPress();
    for (int frame = 0; frame < 4; ++frame)
        wager.GetMoreButton().Draw(1.0f);
    EXPECT_EQ(wager.GetWager(), 40) << "never above the maximum";
    m_director->ReleaseCapture(&wager.GetMoreButton());

    // Wagering gives the match the stake.
    wager.HandleInputEvent(GuiEvent::kSecondAccept, true);
    EXPECT_EQ(start->GetMatch()->wager, 40u);

    // With a maximum of 1 both bounds meet, so none of the four directions may move the stake.
    auto single = std::make_unique<CQVGuiVossicStart>(m_director.get(), 1, 0, false, kInvalidObjectId);
    for (const std::int32_t event : {GuiEvent::kLeft, GuiEvent::kRight, GuiEvent::kStickUp, GuiEvent::kStickDown}) {
        single->GetWagerPopup()->HandleInputEvent(event, true);
        EXPECT_EQ(single->GetWagerPopup()->GetWager(), 1) << event;
    }
}

// Ok steps forward and Cancel steps back, so Cancel is offered only where there is a page to go
// back to. The offer is a bit in the panel's state and has to be cleared again on the return to
// page one.
TEST_F(VossicControlsTest, GoingBackToTheFirstHintPageHidesCancelAgain)
{
    CQVGuiTutorial tutorial(m_director.get(), true);
    tutorial.ShowPages({38627, 38628, 38629});
    ASSERT_EQ(m_director->IsTopPanel(&tutorial), 1);
    EXPECT_EQ(tutorial.GetState() & CQVGuiMessageBox::kCancelOffered, 0) << "the first page has no Cancel";
    tutorial.HandleInputEvent(GuiEvent::kMessageOk, true);
    EXPECT_EQ(tutorial.GetCurrentPageStrRef(), 38628u);
    EXPECT_NE(tutorial.GetState() & CQVGuiMessageBox::kCancelOffered, 0);
    tutorial.HandleInputEvent(GuiEvent::kMessageCancel, true);
    EXPECT_EQ(tutorial.GetCurrentPageStrRef(), 38627u);
    EXPECT_EQ(tutorial.GetState() & CQVGuiMessageBox::kCancelOffered, 0);
    EXPECT_EQ(m_director->IsTopPanel(&tutorial), 1) << "still up";
    // From the first page, two presses reach the third and the last one closes the box; the page
    // number stays on the last page instead of running past it.
    for (int page = 0; page < 3; ++page)
        tutorial.HandleInputEvent(GuiEvent::kMessageOk, true);
    EXPECT_TRUE(tutorial.IsConfirmed());
    EXPECT_EQ(tutorial.GetCurrentPageStrRef(), 38629u) << "closed on the last page";
    Frame();
    EXPECT_EQ(m_director->HasPanel(&tutorial), 0);

    CQVGuiTutorial disabled(m_director.get(), false);
    // A tutorial made with false drops the request entirely: no panel is added and no page is
    // kept.
    disabled.ShowPages({38627, 38628});
    EXPECT_EQ(m_director->HasPanel(&disabled), 0);
    EXPECT_EQ(disabled.GetPageCount(), 0u);
}

TEST_F(VossicControlsTest, AnActionsPulseSwingsTheCaptionThenSettlesOnTheEnabledColour)
{
    CQVGuiActivatedButton button;
    button.SetEnabled(false);
    EXPECT_EQ(button.GetCaptionColour(), CQVGuiActivatedButton::DisabledColour());
    button.StartPulse(Vector{0.4f, 1.0f, 1.0f});
    button.SetEnabled(true);
    EXPECT_EQ(button.GetCaptionColour(), CQVGuiActivatedButton::DisabledColour()) << "a pulse keeps its colour";
    // A quarter swing on: p = (sin(-pi/2) + 1) / 2 = 0, the base colour.
    button.Draw(0.8f / 12.0f);
    EXPECT_NEAR(button.GetCaptionColour().y, 0.33f, 1e-3f);
    // Two quarter steps more, 0.2 seconds in all, where the sine is 1 and p = (1 + 1) / 2 = 1.
    button.Draw(0.8f / 6.0f);
    EXPECT_NEAR(button.GetCaptionColour().y, 1.0f, 1e-3f) << "half a swing later, the pulse colour";
    // One more second outlasts the pulse, and only now does the colour set by SetEnabled show.
    button.Draw(1.0f);
    EXPECT_FALSE(button.IsPulsing());
    EXPECT_EQ(button.GetCaptionColour(), CQVGuiActivatedButton::EnabledColour());
}

} // namespace

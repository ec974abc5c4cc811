// The card game's two screens. The side deck: a party with fewer than ten
// cards never completes it and leaves for nothing, drops move, swap and
// return cards, a full deck refuses more, a saved deck keeps only what is
// owned, and a confirmed play saves it and deals the table. The table: a
// total of exactly 20 or a ninth card stands, equal totals tie, cancelling
// the next set or quitting loses, and a tap plays a hand card once.
#include <gtest/gtest.h>

#include "CardGameFixture.h"
#include "gui/ingame/CQVGuiMessageBox.h"
#include "minigames/CQVGuiVossicGame.h"
#include "minigames/CQVGuiVossicStart.h"
#include "minigames/CQVGuiWagerPopup.h"

namespace {

using namespace Zel::Test;

// Card types and not values: type 27 counts 10 on the table and type 18 counts 1, the value plus
// 17 in both cases.
constexpr std::int32_t kTen = 27;
constexpr std::int32_t kOne = 18;

// Both helpers put a screen straight on the director and give it away with kOwnedByDirector, so a
// test must not delete the reference it gets back. A screen that closes is first marked
// kDeletePending and goes in a later frame, which is why the tests read its state before their
// last Frame().
class VossicScreensTest : public CardGameFixture {
protected:
    // A side-deck screen the director owns, added as the client adds it.
    CQVGuiVossicStart& OpenStart(std::int32_t maximum, bool tutorial = false)
    {
        auto* start = new CQVGuiVossicStart(m_director.get(), maximum, 0, tutorial, kInvalidObjectId);
        start->AddFlags(CQVGuiPanelFlags::kOwnedByDirector);
        m_director->AddPanel(start, CQVGuiDirector::kAddModal | CQVGuiDirector::kAddFullScreen, false);
        return *start;
    }
    // A table over a match whose main deck deals the cards in order, the
    // player's hand and the stake as given.
    CQVGuiVossicGame& OpenTable(std::vector<std::int32_t> deals, std::array<std::int32_t, 4> hand = {-1, -1, -1, -1},
                                bool tutorial = false)
    {
        auto match = std::make_unique<CQVVossicGameState>();
        // An unusual stake, so that a lost match shows up in the result as exactly 7.
        match->wager = 7;
        // The deck is dealt from deckTop downwards, so the cards are written in reverse. Deals of
        // {27, 18, 18} put 27 at index 2 with deckTop 2, and 27 is drawn first.
        for (std::size_t index = 0; index < deals.size(); ++index)
            match->mainDeck[deals.size() - 1 - index].card = deals[index];
        match->deckTop = static_cast<std::int32_t>(deals.size()) - 1;
        // A -1 leaves the slot empty, so the default hand has no card to play.
        for (std::size_t slot = 0; slot < hand.size(); ++slot)
            match->playerSide.hand[slot].card = hand[slot];
        // The match now belongs to the table; a test changes it through GetMatch() from here on.
        auto* table = new CQVGuiVossicGame(m_director.get(), std::move(match), tutorial, kInvalidObjectId);
        table->AddFlags(CQVGuiPanelFlags::kOwnedByDirector);
        m_director->AddPanel(table, CQVGuiDirector::kAddModal | CQVGuiDirector::kAddFullScreen, false);
        return *table;
    }
    // Frames until the table's state is the one, at most a hundred.
    void RunTo(CQVGuiVossicGame& table, std::int32_t state)
    {
        // A table that never reaches the state ends the loop after a hundred frames without a
        // failure of its own, so the caller has to check the state or something that depends on
        // it.
        for (int frame = 0; frame < 100 && table.GetState() != state; ++frame)
            Frame(0.1f);
    }
    // Answers the director's one shared message box. Panels with a box of their own, such as the
    // Play confirmation or the set result, have to be answered directly.
    void AnswerSharedBox(bool ok)
    {
        m_director->GetMessageBox().HandleInputEvent(ok ? GuiEvent::kMessageOk : GuiEvent::kMessageCancel, true);
    }
};

// The party owns three cards of type 0 and five of type 1, eight in all, so the ten slots cannot
// be filled.
TEST_F(VossicScreensTest, FewerThanTenCardsNeverCompleteTheDeckAndLeavingLosesNothing)
{
    Own({{0, 3}, {1, 5}});
    CQVGuiVossicStart& start = OpenStart(0);
    EXPECT_EQ(start.GetWagerPopup(), nullptr) << "no stake, no wager panel";
    EXPECT_EQ(start.GetMatch()->wager, 0u);
    EXPECT_EQ(start.GetFocusedControl(), &start.GetAvailableCard(0));
    // One click more than is owned on each type; the surplus click has to do nothing. Type 0 ends
    // up in slots 0 to 2 and type 1 in slots 3 to 7, which leaves slot 8 empty.
    for (const std::int32_t type : {0, 0, 0, 0, 1, 1, 1, 1, 1, 1})
        Click(start, start.GetAvailableCard(type));
    EXPECT_EQ(start.GetChosenType(7), 1);
    EXPECT_EQ(start.GetChosenType(8), -1);
    // A type that is used up counts 0, which is not the same as kNotOwned for a type the party
    // never had.
    EXPECT_EQ(start.GetOwnedCount(0), 0);
    EXPECT_FALSE(start.IsDeckComplete());
    EXPECT_FALSE(start.GetPlayButton().IsEnabled());
    EXPECT_EQ(start.GetCountLabel(1).GetText().GetStyle().GetText(), CExoText("0"));

    // The button is disabled but still answers a press, with an explanation in place of the game.
    start.GetPlayButton().HandleInputEvent(GuiEvent::kAccept, true);
    EXPECT_TRUE(m_director->IsMessageBoxShown()) << "the deck needs ten cards";
    AnswerSharedBox(true);

    start.HandleInputEvent(GuiEvent::kCancel, true);
    ASSERT_TRUE(m_director->IsMessageBoxShown());
    AnswerSharedBox(true);
    // The second number is the stake, 0 here because the screen was opened without one.
    EXPECT_EQ(CardGameResult(), std::make_pair(0, 0));
    EXPECT_TRUE(start.HasFlags(CQVGuiPanelFlags::kDeletePending));
    Frame();
}

TEST_F(VossicScreensTest, DropsMoveSwapAndReturnCardsAndAFullDeckTakesNoMore)
{
    Own({{0, 9}, {2, 3}, {5, 2}});
    // The saved deck names a type the party no longer owns in slot 1.
    for (const auto& [slot, type] : {std::pair{0, 0}, {1, 9}, {2, 2}})
        Party().SetSideDeckCard(slot, type);
    // Loading the saved deck takes its cards out of the pool, so type 0 stands at 8 with one card
    // in slot 0. GetOwnedCount counts what is left to choose from, not what the party has.
    CQVGuiVossicStart& start = OpenStart(0);
    EXPECT_EQ(start.GetChosenType(0), 0);
    EXPECT_EQ(start.GetChosenType(1), -1) << "an unowned type leaves its slot empty";
    EXPECT_EQ(start.GetChosenType(2), 2);
    EXPECT_EQ(start.GetOwnedCount(9), CQVGuiVossicStart::kNotOwned);
    EXPECT_EQ(start.GetAvailableCard(9).GetFace(), CResName(""));

    const auto drag = [&](CQVGuiVossicCard& from, CQVGuiControl& to) {
        PointAt(start, from);
        m_director->HandlePointerPress(false);
        // A move of 20 pixels each way passes the 12-pixel threshold, so the drag has begun before
        // the pointer goes to the target.
        PointAt(start, from, 20, 20);
        PointAt(start, to);
        m_director->HandlePointerRelease();
    };
    drag(start.GetChosenCard(0), start.GetChosenCard(0));
    EXPECT_EQ(start.GetChosenType(0), 0) << "dropped on its own slot, it stays";
    drag(start.GetChosenCard(0), start.GetChosenCard(2));
    EXPECT_EQ(start.GetChosenType(0), 2) << "two slots swap";
    EXPECT_EQ(start.GetChosenType(2), 0);
    // Slot 2 holds the type 0 card after the swap, so it is type 0 that goes back to the pool,
    // from 8 to 9, while type 5 drops from 2 to 1.
    drag(start.GetAvailableCard(5), start.GetChosenCard(2));
    EXPECT_EQ(start.GetChosenType(2), 5) << "a pool card on a full slot";
    EXPECT_EQ(start.GetOwnedCount(0), 9) << "the old card went back first";
    EXPECT_EQ(start.GetOwnedCount(5), 1);
    // The target is the pool card of another type, yet the dropped card returns to its own type's
    // count.
    drag(start.GetChosenCard(2), start.GetAvailableCard(0));
    EXPECT_EQ(start.GetChosenType(2), -1) << "dropped on the pool, it goes back";
    EXPECT_EQ(start.GetOwnedCount(5), 2);

    // Slot 0 still holds type 2 and the other nine are empty, so the nine type 0 cards in the pool
    // complete the deck exactly.
    for (int click = 0; click < 9; ++click)
        Click(start, start.GetAvailableCard(0));
    ASSERT_TRUE(start.IsDeckComplete());
    EXPECT_EQ(start.GetFocusedControl(), &start.GetPlayButton()) << "a full deck moves on to Play";
    // The focus is moved by hand, so that its staying on this card proves a refused click does not
    // send it back to Play.
    start.SetFocusedControl(&start.GetAvailableCard(5), false);
    start.GetAvailableCard(5).HandleInputEvent(GuiEvent::kAccept, true);
    EXPECT_EQ(start.GetOwnedCount(5), 2) << "a full deck takes no more";
    EXPECT_EQ(start.GetFocusedControl(), &start.GetAvailableCard(5));

    // Play, confirmed: the deck is saved and the table deals four of it.
    start.GetPlayButton().HandleInputEvent(GuiEvent::kAccept, true);
    // The question is a panel of its own and not the shared box, so it is picked up as the top
    // modal panel and answered there.
    CQVGuiPanel* const confirm = m_director->GetTopModalPanel();
    ASSERT_NE(confirm, nullptr);
    ASSERT_NE(confirm, &m_director->GetMessageBox());
    confirm->HandleInputEvent(GuiEvent::kMessageOk, true);
    // The start screen is closing but still exists until the next frame, so its slots can be
    // compared with what was saved.
    for (std::int32_t slot = 0; slot < CQVSPartyState::kSideDeckSize; ++slot)
        EXPECT_EQ(Party().GetSideDeckCard(slot), start.GetChosenType(slot)) << slot;
    auto* table = dynamic_cast<CQVGuiVossicGame*>(m_director->GetTopModalPanel());
    ASSERT_NE(table, nullptr);
    for (std::int32_t slot = 0; slot < 4; ++slot)
        EXPECT_FALSE(table->GetMatch().playerSide.hand[static_cast<std::size_t>(slot)].IsEmpty()) << slot;
    EXPECT_TRUE(start.HasFlags(CQVGuiPanelFlags::kDeletePending));
    Frame();
}

TEST_F(VossicScreensTest, TwentyOrANinthCardStandsPulsesStandAndWaits)
{
    struct Case {
        const char* name;
        std::vector<std::int32_t> laid;
        std::int32_t drawn;
    };
    // Each row has one cause only. Two tens make 20 with just two cards, while nine ones make a
    // total of 9, far from 20, so only the number of cards can force the stand.
    const Case cases[] = {
        {"twenty exactly", {kTen}, kTen},
        {"a ninth card", {kOne, kOne, kOne, kOne, kOne, kOne, kOne, kOne}, kOne},
    };
    for (const Case& c : cases) {
        // The player draws first and gets the card under test; the two ones behind it are there
        // for later draws.
        CQVGuiVossicGame& table = OpenTable({c.drawn, kOne, kOne});
        // The cards are laid by hand before the first draw, so the set must not have moved past
        // its beginning.
        ASSERT_EQ(table.GetState(), CQVGuiVossicGame::kSetBegins) << c.name;
        for (std::size_t slot = 0; slot < c.laid.size(); ++slot)
            table.GetMatch().playerSide.table[slot].card = c.laid[slot];
        RunTo(table, CQVGuiVossicGame::kPlayerActing);
        EXPECT_NE(table.GetMatch().playerSide.standing, 0u) << c.name;
        EXPECT_TRUE(table.GetStandButton().IsPulsing()) << c.name;
        EXPECT_FLOAT_EQ(table.GetWaitTimer(), 0.4f) << c.name;
        EXPECT_FALSE(table.GetEndTurnButton().IsEnabled()) << c.name;
        // Half a second runs out the 0.4 second wait, and the short frame after it lets the state
        // move on.
        Frame(0.5f);
        Frame(0.1f);
        // The comparison relies on the order of the state constants: the turn may have gone
        // further than its end by now.
        EXPECT_GE(table.GetState(), CQVGuiVossicGame::kPlayerTurnEnds) << c.name << ": the turn ends by itself";
        // Quits and confirms, so the next row starts without this table on the director.
        table.HandleInputEvent(GuiEvent::kCancel, true);
        AnswerSharedBox(true);
        Frame();
    }
}

// Each side has a ten laid and draws another, so both reach 20 in the same round and neither may
// be given the set.
TEST_F(VossicScreensTest, EqualTotalsTieWithoutASet)
{
    CQVGuiVossicGame& table = OpenTable({kTen, kTen});
    table.GetMatch().playerSide.table[0].card = kTen;
    table.GetMatch().opponentSide.table[0].card = kTen;
    RunTo(table, CQVGuiVossicGame::kResultShown);
    ASSERT_EQ(table.GetState(), CQVGuiVossicGame::kResultShown);
    EXPECT_EQ(table.GetMatch().playerSide.setsWon, 0u);
    EXPECT_EQ(table.GetMatch().opponentSide.setsWon, 0u);
    EXPECT_EQ(m_director->GetTopModalPanel(), &table.GetSetResultBox());
    EXPECT_EQ(table.GetPlayerTotalLabel().GetText().GetStyle().GetText(), CExoText("20"));
    EXPECT_EQ(table.GetOpponentTotalLabel().GetText().GetStyle().GetText(), CExoText("20"));
    // Closing the result starts the next set on a clear table.
    table.GetSetResultBox().HandleInputEvent(GuiEvent::kMessageOk, true);
    // The table is checked a frame after the box was answered, when the new set has been prepared.
    Frame();
    EXPECT_TRUE(table.GetMatch().playerSide.table[0].IsEmpty());
    EXPECT_EQ(table.GetMatch().playerSide.standing, 0u);
}

// The table is opened with its tutorial on, because the offer that can be cancelled is a tutorial
// page. At one set each the match is not a draw: leaving it costs the full stake of 7.
TEST_F(VossicScreensTest, CancellingTheNextSetEndsTheMatchAndOneAllIsLost)
{
    CQVGuiVossicGame& table = OpenTable({kTen, kTen}, {-1, -1, -1, -1}, true);
    // The introduction's two pages.
    table.GetTutorial().HandleInputEvent(GuiEvent::kMessageOk, true);
    table.GetTutorial().HandleInputEvent(GuiEvent::kMessageOk, true);
    // One set each is written in directly and the result box's handler called by hand, which
    // reaches the question between sets without playing two of them.
    table.GetMatch().playerSide.setsWon = 1;
    table.GetMatch().opponentSide.setsWon = 1;
    table.OnSetResultClosed(table.GetSetResultBox(), nullptr);
    EXPECT_EQ(table.GetTutorial().GetCurrentPageStrRef(), 38648u);
    table.GetTutorial().HandleInputEvent(GuiEvent::kMessageCancel, true);
    EXPECT_EQ(table.GetState(), CQVGuiVossicGame::kMatchOver);
    Frame();
    EXPECT_EQ(CardGameResult(), std::make_pair(0, 7));
}

TEST_F(VossicScreensTest, QuittingTheTableLosesTheStake)
{
    CQVGuiVossicGame& table = OpenTable({kOne});
    // The player is two sets ahead, so the loss can only come from quitting and not from the
    // score.
    table.GetMatch().playerSide.setsWon = 2;
    table.HandleInputEvent(GuiEvent::kCancel, true);
    ASSERT_TRUE(m_director->IsMessageBoxShown());
    AnswerSharedBox(true);
    EXPECT_EQ(CardGameResult(), std::make_pair(0, 7));
    EXPECT_TRUE(table.HasFlags(CQVGuiPanelFlags::kDeletePending));
    Frame();
}

// The hand holds types 3, 14 and 7 with slot 2 empty: a +4, a flippable 3 and a -2.
TEST_F(VossicScreensTest, ATapPlaysAHandCardOnceAndFocusesEndTurn)
{
    CQVGuiVossicGame& table = OpenTable({kOne, kOne}, {3, 14, -1, 7});
    RunTo(table, CQVGuiVossicGame::kPlayerActing);
    // Runs out the wait after the draw, so that the buttons and the hand are open to the player.
    Frame(0.5f);
    EXPECT_TRUE(table.GetFlipButton(1).IsVisible()) << "a +/- card can be flipped";
    EXPECT_FALSE(table.GetFlipButton(0).IsVisible());
    EXPECT_TRUE(table.GetFlipLegend().IsVisible());
    EXPECT_TRUE(table.GetEndTurnButton().IsEnabled());

    CQVGuiVossicCard& card = table.GetPlayerHandCard(0);
    // A quick tap can arrive as both events. If each played the card, the total would be 9 or the
    // second would fail on an empty slot; the drawn 1 and the +4 have to make 5.
    card.HandleInputEvent(GuiEvent::kDoublePress, true);
    card.HandleInputEvent(GuiEvent::kAccept, true);
    EXPECT_EQ(table.GetState(), CQVGuiVossicGame::kSideCardPlayed);
    EXPECT_EQ(table.GetMatch().playerSide.GetTableTotal(), 1 + 4) << "played once";
    EXPECT_TRUE(table.GetMatch().playerSide.hand[0].IsEmpty());
    EXPECT_EQ(table.GetFocusedControl(), &table.GetEndTurnButton());
    EXPECT_EQ(card.GetFace(), CResName("")) << "a blank slot";
    // With slot 0 played and slot 2 empty, only 1 and 3 are left, so each way round from 1 leads
    // to 3.
    EXPECT_EQ(table.GetPlayerHandCard(1).GetNeighbor(CQVGuiNavigable::kLeft), &table.GetPlayerHandCard(3))
        << "the ring skips the played and the empty slots";
    EXPECT_EQ(table.GetPlayerHandCard(1).GetNeighbor(CQVGuiNavigable::kRight), &table.GetPlayerHandCard(3));
    // A second card this turn is refused.
    table.GetPlayerHandCard(3).HandleInputEvent(GuiEvent::kAccept, true);
    EXPECT_FALSE(table.GetMatch().playerSide.hand[3].IsEmpty());

    // The flip turns the +/- card's sign and its face.
    table.GetFlipButton(1).HandleInputEvent(GuiEvent::kAccept, true);
    EXPECT_EQ(table.GetMatch().playerSide.hand[1].flipped, 1u);
    // The same face the card test expects for type 14 with its flip set, here reached through the
    // button.
    EXPECT_EQ(table.GetPlayerHandCard(1).GetFace(), CResName("lbl_cardraref"));
    table.HandleInputEvent(GuiEvent::kCancel, true);
    AnswerSharedBox(true);
    Frame();
}

} // namespace

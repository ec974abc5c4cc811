// The card game's rules: totals, laying cards, deciding a set, the main
// deck, dealing, the opponent's play and the opponent decks.
#include "server/rules/CQVVossicGameState.h"

#include <gtest/gtest.h>

#include <map>

#include "RulesFixture.h"
#include "platform/WinRuntime.h"

namespace {

// Card numbers by kind: plus cards 0-5, minus 6-11, plus/minus 12-17, main
// deck 18-27.
constexpr std::int32_t Plus(int value)
{
    // Takes 1 to 6, as do the minus and plus/minus helpers; nothing checks the range, so Plus(7)
    // would name the minus 1 card.
    return value - 1;
}
constexpr std::int32_t Minus(int value)
{
    return value + 5;
}
constexpr std::int32_t PlusMinus(int value)
{
    return value + 11;
}
constexpr std::int32_t Main(int value)
{
    // Takes 1 to 10, so Main(10) is 27, the last valid card number.
    return value + 17;
}

CQVVossicCardEntry Card(std::int32_t card, std::uint32_t flipped = 0)
{
    // With flipped at 1 a plus/minus card counts as negative; the default is its plain, positive
    // side.
    return CQVVossicCardEntry{card, flipped};
}

void Lay(CQVVossicSide& side, std::initializer_list<CQVVossicCardEntry> cards)
{
    // Goes through AddToTable rather than writing the places, so a total of exactly 20 or a ninth
    // card makes the side stand here too.
    for (const CQVVossicCardEntry& card : cards) {
        side.AddToTable(card);
    }
}

TEST(CQVVossicSideTest, TotalsAndLayingCards)
{
    CQVVossicSide side;
    // 10 + 6 - 3 = 13; turning the last card over below makes it 10 + 6 + 3 = 19.
    Lay(side, {Card(Main(10)), Card(Main(6)), Card(PlusMinus(3), 1)});
    EXPECT_EQ(side.GetTableTotal(), 13);
    side.table[2].flipped = 0;
    EXPECT_EQ(side.GetTableTotal(), 19);
    EXPECT_EQ(side.standing, 0u);
    // Exactly 20 stands at once.
    side.AddToTable(Card(Plus(1)));
    EXPECT_EQ(side.standing, 1u);

    // Nine cards: the ninth stands whatever the total; a tenth is dropped.
    CQVVossicSide full;
    // Eight cards of 1 total 8, well below 20, so only the number of cards can make the side stand
    // next.
    for (int card = 0; card < 8; ++card) {
        full.AddToTable(Card(Plus(1)));
    }
    EXPECT_EQ(full.standing, 0u);
    full.AddToTable(Card(Minus(2)));
    EXPECT_EQ(full.standing, 1u);
    EXPECT_EQ(full.GetTableTotal(), 6);
    full.AddToTable(Card(Main(9)));
    EXPECT_EQ(full.GetTableTotal(), 6);

    // Numbers outside the 28 cards count nothing.
    CQVVossicSide odd;
    // 28 is the first number past the last card and -7 lies below the first; only the 5 counts.
    Lay(odd, {Card(Main(5)), Card(28), Card(-7)});
    EXPECT_EQ(odd.GetTableTotal(), 5);
}

TEST(CQVVossicSideTest, ASearchLeavesOnlyItsChosenCardFlipped)
{
    CQVVossicSide side;
    // The table holds 15, to which each search adds one hand card. The search writes the flipped
    // flags of the hand as it goes, so the order of the calls below matters.
    Lay(side, {Card(Main(10)), Card(Main(5))});
    side.hand[0] = Card(PlusMinus(2));
    side.hand[1] = Card(Plus(3));
    side.hand[2] = Card(PlusMinus(4), 1);
    std::int32_t lowIndex = -1;
    EXPECT_EQ(side.FindBestHandCard(lowIndex, true), 11);
    EXPECT_EQ(lowIndex, 2);
    EXPECT_EQ(side.hand[2].flipped, 1u);
    EXPECT_EQ(side.hand[0].flipped, 0u);
    // The highest is the plus 3: the plus/minus card the lowest search
    // flipped goes back to its plain side.
    std::int32_t highIndex = -1;
    // The plus/minus 4 on its plain side gives 15 + 4 = 19, ahead of the 18 from the plus 3, so
    // both searches choose index 2 with opposite sides up.
    EXPECT_EQ(side.FindBestHandCard(highIndex, false), 19);
    EXPECT_EQ(highIndex, 2);
    EXPECT_EQ(side.hand[2].flipped, 0u);
    // With that place empty the lowest is 15 - 2 = 13, from the first card flipped, and the
    // highest is 15 + 3 = 18, from the plus 3. The second search must turn the first card back
    // even though it chooses another.
    side.hand[2] = Card(-1);
    EXPECT_EQ(side.FindBestHandCard(lowIndex, true), 13);
    EXPECT_EQ(side.hand[0].flipped, 1u);
    EXPECT_EQ(side.FindBestHandCard(highIndex, false), 18);
    EXPECT_EQ(highIndex, 1);
    EXPECT_EQ(side.hand[0].flipped, 0u);
}

TEST(CQVVossicSideTest, DealingAHand)
{
    CQVVossicGameState::SideDeck deck;
    for (int index = 0; index < CQVVossicSide::kSideDeckSize; ++index) {
        // Ten different numbers, so that a lost or repeated card can be told from the rest.
        deck[index] = Card(index);
    }
    Zel::srand(5);
    CQVVossicSide side;
    side.DrawHand(deck);
    std::map<std::int32_t, int> seen;
    for (const CQVVossicCardEntry& card : side.hand) {
        ++seen[card.card];
    }
    for (int index = 0; index < 6; ++index) {
        ++seen[deck[index].card];
    }
    // Four hand cards and the six left at the front of the deck give ten different numbers only if
    // no card appears twice.
    EXPECT_EQ(seen.size(), 10u);
    for (int index = 6; index < CQVVossicSide::kSideDeckSize; ++index) {
        EXPECT_TRUE(deck[index].IsEmpty());
    }
}

TEST(CQVVossicGameStateTest, DecidingASet)
{
    CQVVossicGameState state;
    Lay(state.playerSide, {Card(Main(10)), Card(Main(8))});
    Lay(state.opponentSide, {Card(Main(10)), Card(Main(9))});
    EXPECT_EQ(state.EvaluateSet(), CQVVossicGameState::kSetGoesOn);

    // The player stands on 18, the opponent holds 19: its next step stands.
    state.playerSide.standing = 1;
    EXPECT_EQ(state.EvaluateSet(), CQVVossicGameState::kSetGoesOn);
    // The last argument is the step the opponent took before. Having drawn, with no hand cards and
    // 19 against a player standing on 18, it stands.
    EXPECT_EQ(
        state.TakeOpponentStep(state.opponentSide, state.playerSide, CQVVossicGameState::kDrewCard),
        CQVVossicGameState::kStands);
    EXPECT_EQ(state.EvaluateSet(), CQVVossicGameState::kOpponentWins);

    // Both bust: both stand and the set is a tie.
    state.ClearTables();
    EXPECT_EQ(state.playerSide.standing, 0u);
    // 22 against 25: the amounts above 20 are not compared. Evaluating the set also changes the
    // state, as the opponent's standing flag shows.
    Lay(state.playerSide, {Card(Main(10)), Card(Main(10)), Card(Main(2))});
    Lay(state.opponentSide, {Card(Main(10)), Card(Main(10)), Card(Main(5))});
    EXPECT_EQ(state.EvaluateSet(), CQVVossicGameState::kTie);
    EXPECT_EQ(state.opponentSide.standing, 1u);

    // One bust: the other side wins.
    state.ClearTables();
    // The player wins with 13 although it has not stood, because the opponent's 21 ends the set at
    // once.
    Lay(state.playerSide, {Card(Main(10)), Card(Main(3))});
    Lay(state.opponentSide, {Card(Main(10)), Card(Main(10)), Card(Main(1))});
    EXPECT_EQ(state.EvaluateSet(), CQVVossicGameState::kPlayerWins);
}

TEST(CQVVossicGameStateTest, OpponentSteps)
{
    // The hand holds card numbers, with -1 for an empty place. A result of 2 goes with a card
    // played from the hand; 3 and 4 leave the total as it was.
    struct Case {
        const char* name;
        std::initializer_list<CQVVossicCardEntry> table;
        std::array<std::int32_t, 4> hand;
        std::uint32_t result;
        std::int32_t total;
    };
    const Case cases[] = {
        // At 15 with only a minus 2 card (lowest reachable 13): nothing
        // played, the turn ends without standing.
        {"minus card at 15", {Card(Main(10)), Card(Main(5))}, {Minus(2), -1, -1, -1}, 4, 15},
        // At 17 with plus 4, 5 and 6: each busts, the lowest total is 17.
        {"plus cards at 17",
         {Card(Main(10)), Card(Main(7))},
         {Plus(4), Plus(5), Plus(6), -1},
         3,
         17},
        // At 16 a plus 4 reaches 20.
        {"plus 4 at 16", {Card(Main(10)), Card(Main(6))}, {Plus(4), Plus(1), -1, -1}, 2, 20},
        // Bust at 23: a plus/minus 3 played flipped brings it back to 20.
        {"bust at 23",
         {Card(Main(10)), Card(Main(10)), Card(Main(3))},
         {PlusMinus(3), -1, -1, -1},
         2,
         20},
    };
    for (const Case& c : cases) {
        CQVVossicGameState state;
        Lay(state.opponentSide, c.table);
        for (int index = 0; index < 4; ++index) {
            state.opponentSide.hand[index] = Card(c.hand[index]);
        }
        // The player has 12 and is not standing, so the opponent is not yet answering a final
        // total.
        Lay(state.playerSide, {Card(Main(10)), Card(Main(2))});
        EXPECT_EQ(state.TakeOpponentStep(state.opponentSide, state.playerSide,
                                         CQVVossicGameState::kDrewCard),
                  c.result)
            << c.name;
        EXPECT_EQ(state.opponentSide.GetTableTotal(), c.total) << c.name;
    }

    // Draw, then the turn's end; a standing opponent draws nothing.
    CQVVossicGameState state;
    Zel::srand(1);
    EXPECT_EQ(state.TakeOpponentStep(state.opponentSide, state.playerSide, 0),
              CQVVossicGameState::kDrewCard);
    EXPECT_FALSE(state.opponentSide.table[0].IsEmpty());
    // Passing back 3 or 4, the results that end a turn, gives 0: there is nothing more to do. A
    // step it does not know, such as 9, ends the turn with 4.
    EXPECT_EQ(state.TakeOpponentStep(state.opponentSide, state.playerSide, 3), 0u);
    EXPECT_EQ(state.TakeOpponentStep(state.opponentSide, state.playerSide, 4), 0u);
    EXPECT_EQ(state.TakeOpponentStep(state.opponentSide, state.playerSide, 9), 4u);
    state.opponentSide.standing = 1;
    EXPECT_EQ(state.TakeOpponentStep(state.opponentSide, state.playerSide, 0), 0u);
    EXPECT_TRUE(state.opponentSide.table[1].IsEmpty());
}

TEST(CQVVossicGameStateTest, MainDeckAndPlayerHand)
{
    CQVVossicGameState state;
    Zel::srand(11);
    std::map<std::int32_t, int> counts;
    for (int draw = 0; draw < CQVVossicGameState::kMainDeckSize; ++draw) {
        ++counts[state.DrawMainDeckCard().card];
    }
    // Four of each value; the deck is used up.
    ASSERT_EQ(counts.size(), 10u);
    for (const auto& [card, count] : counts) {
        EXPECT_EQ(count, 4) << card;
    }
    // deckTop is the index of the next card to draw, so -1 means none are left. After the
    // reshuffle one of 40 cards is gone and the top index is 38.
    EXPECT_EQ(state.deckTop, -1);
    // The 41st draw shuffles again.
    state.DrawMainDeckCard();
    EXPECT_EQ(state.deckTop, CQVVossicGameState::kMainDeckSize - 2);

    state.playerSide.hand[1] = Card(PlusMinus(2), 1);
    // A hand place is available only if its index is 0 to 3 and it holds a card; playing any other
    // returns 0.
    EXPECT_FALSE(state.IsPlayerHandCardAvailable(0));
    EXPECT_TRUE(state.IsPlayerHandCardAvailable(1));
    EXPECT_FALSE(state.IsPlayerHandCardAvailable(-1));
    EXPECT_FALSE(state.IsPlayerHandCardAvailable(4));
    EXPECT_EQ(state.PlayPlayerHandCard(4), 0);
    EXPECT_EQ(state.PlayPlayerHandCard(0), 0);
    EXPECT_EQ(state.PlayPlayerHandCard(1), 1);
    // The card keeps its flipped side when it moves to the table, so the plus/minus 2 counts as
    // -2.
    EXPECT_EQ(state.playerSide.GetTableTotal(), -2);
    EXPECT_TRUE(state.playerSide.hand[1].IsEmpty());
}

class CQVVossicDecksTest : public RulesFixture {};

TEST_F(CQVVossicDecksTest, OpponentDecksFromTheTable)
{
    DataTools::TwoDATable& decks = Table("vossicdecks");
    // The sign picks the kind and the digit the value: "*4" is plus/minus 4, card 15, and "-2" is
    // card 7. Cells that name no card, the empty one included, leave an empty place. The cells
    // must be set before the rules are loaded.
    decks.rows[0].cells = {"*4", "-2", "+6", "+1", "zz", "x", "", "*6", "-6", "+1"};
    LoadRules();
    CQVVossicGameState::SideDeck deck;
    CQVVossicGameState::LoadOpponentSideDeck(0, deck);
    const std::int32_t expected[] = {15, 7, 5, 0, -1, -1, -1, 17, 11, 0};
    for (int index = 0; index < CQVVossicSide::kSideDeckSize; ++index) {
        EXPECT_EQ(deck[index].card, expected[index]) << index;
        EXPECT_EQ(deck[index].flipped, 0u);
    }

    // A negative row picks one of the three at random.
    Zel::srand(4);
    // Foretells the row by drawing the same number from the same seed. This holds only while the
    // loader picks its row with its first draw, modulo 3.
    const int pick = Zel::rand() % 3;
    Zel::srand(4);
    CQVVossicGameState::LoadOpponentSideDeck(-1, deck);
    CQVVossicGameState::SideDeck row;
    CQVVossicGameState::LoadOpponentSideDeck(pick, row);
    for (int index = 0; index < CQVVossicSide::kSideDeckSize; ++index) {
        EXPECT_EQ(deck[index].card, row[index].card);
    }
}

TEST_F(CQVVossicDecksTest, AnEmptyTableLeavesTheDeck)
{
    Table("vossicdecks").rows.clear();
    LoadRules();
    CQVVossicGameState::SideDeck deck;
    // A known card in each place, so that any write by the loader would show.
    deck.fill(Card(Plus(3)));
    Zel::srand(8);
    const int next = Zel::rand();
    Zel::srand(8);
    CQVVossicGameState::LoadOpponentSideDeck(-1, deck);
    // The generator still gives its first number after the seed, so the loader drew none when
    // there was no row to pick.
    EXPECT_EQ(Zel::rand(), next);
    EXPECT_EQ(deck[9].card, Plus(3));
}

} // namespace

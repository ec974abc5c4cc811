// The rules of Vossic, the card game the player can play against a computer
// opponent: each side lays cards on its table to come as close to 20 as it
// can without going over, and the closer side wins the set. The state holds
// both sides, the shared 40-card main deck and where the opponent's turn
// goes on; the card-game panels own it, drive the turns, count won sets and
// end the match.
#pragma once

#include <array>
#include <cstdint>

#include "server/rules/CQVVossicSide.h"

class CQVVossicGameState {
public:
    static constexpr int kMainDeckSize = 40;
    static constexpr std::uint32_t kNoOpponent = 0x7F000000;

    // EvaluateSet's answers.
    static constexpr std::int32_t kSetGoesOn = 0;
    static constexpr std::int32_t kPlayerWins = 1;
    static constexpr std::int32_t kOpponentWins = 2;
    static constexpr std::int32_t kTie = 3;

    // The opponent's steps and TakeOpponentStep's results: 0 the turn is
    // over (or starts), 1 a card was drawn, 2 a side card was played, 3 the
    // opponent stands, 4 it ends its play for this turn without standing.
    static constexpr std::uint32_t kTurnOver = 0;
    static constexpr std::uint32_t kDrewCard = 1;
    static constexpr std::uint32_t kPlayedSideCard = 2;
    static constexpr std::uint32_t kStands = 3;
    static constexpr std::uint32_t kEndsPlay = 4;

    using SideDeck = std::array<CQVVossicCardEntry, CQVVossicSide::kSideDeckSize>;

    // Fills a side deck from a row of "VossicDecks" (a negative row picks
    // one at random). A missing or empty table leaves the deck as it was; a
    // cell that names no card gives an empty entry.
    static void LoadOpponentSideDeck(std::int32_t row, SideDeck& sideDeck);

    // Starts a new set: both tables empty, neither side standing.
    void ClearTables();
    // The main deck anew, four cards of each value in random order.
    void ShuffleMainDeck();
    // The next main-deck card; an empty deck is shuffled first.
    CQVVossicCardEntry DrawMainDeckCard();

    // Hand indices outside 0-3 name no card.
    bool IsPlayerHandCardAvailable(std::int32_t index) const;
    // Lays the player's hand card, as the player flipped it; 1 when played.
    std::int32_t PlayPlayerHandCard(std::int32_t index);

    // kSetGoesOn while the set goes on, else who won it.
    std::int32_t EvaluateSet();
    // Carries out one step of the opponent's turn; the panels keep the
    // result as the next step.
    std::uint32_t TakeOpponentStep(CQVVossicSide& opponent, CQVVossicSide& player,
                                   std::uint32_t step);

    std::uint32_t wager = 0;
    std::uint32_t opponentId = kNoOpponent;
    CQVVossicSide playerSide;
    CQVVossicSide opponentSide;
    std::array<CQVVossicCardEntry, kMainDeckSize> mainDeck{};
    std::int32_t deckTop = -1;
    std::uint32_t opponentStep = kTurnOver;

private:
    std::uint32_t DecideToStand(CQVVossicSide& opponent, const CQVVossicSide& player,
                                std::int32_t playerTotal);
};

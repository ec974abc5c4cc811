// One side of a Vossic card game: the side cards it can still play, the
// cards laid on its table in this set, whether it stands and the sets it has
// won. The game state holds the player's side and the computer opponent's;
// the card-game panels show them.
#pragma once

#include <array>
#include <cstdint>

// A card of a hand, a table or a deck. Cards 0-5 are plus cards (+1 to +6),
// 6-11 minus cards (-1 to -6), 12-17 plus/minus cards (1 to 6, minus when
// flipped) and 18-27 the main deck's cards (1 to 10).
struct CQVVossicCardEntry {
    static constexpr std::int32_t kEmpty = -1;

    bool IsEmpty() const { return card == kEmpty; }
    // The card's value as it counts, a flipped plus/minus card negated; 0
    // for an empty entry or a number that is not a card.
    std::int32_t GetValue() const;

    std::int32_t card = kEmpty;
    std::uint32_t flipped = 0;
};

class CQVVossicSide {
public:
    static constexpr int kHandSize = 4;
    static constexpr int kTableSize = 9;
    static constexpr int kSideDeckSize = 10;
    // A total above this is a bust.
    static constexpr std::int32_t kTarget = 20;
    // Where totals are compared, a bust counts as this.
    static constexpr std::int32_t kBust = -1000000;

    // Deals 4 different random cards of a 10-card side deck into the hand;
    // the side deck keeps the other 6 in its first six entries.
    void DrawHand(std::array<CQVVossicCardEntry, kSideDeckSize>& sideDeck);
    // Lays a card in the first free table slot; reaching 20 makes the side
    // stand, and so does taking the ninth slot whatever the total. A card
    // that finds all nine slots taken is dropped.
    void AddToTable(const CQVVossicCardEntry& card);
    // The table's total, a bust as it is (above 20).
    std::int32_t GetTableTotal() const;
    // The total with a bust counted as kBust.
    std::int32_t GetComparableTotal() const;
    // The opponent's card search: the best total one hand card reaches (the
    // highest not above 20, or with lowest the lowest), trying each
    // plus/minus card flipped and unflipped. Writes the chosen card's index
    // and sets its flipped flag; index is left as it was when no card helps.
    std::int32_t FindBestHandCard(std::int32_t& index, bool lowest);

    std::array<CQVVossicCardEntry, kHandSize> hand{};
    std::array<CQVVossicCardEntry, kTableSize> table{};
    std::uint32_t standing = 0;
    std::uint32_t setsWon = 0;
};

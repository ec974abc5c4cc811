#include "server/rules/CQVVossicSide.h"

#include "platform/WinRuntime.h"

namespace {

constexpr int kCardCount = 28;
constexpr int kFirstPlusMinusCard = 12;
constexpr int kFirstMainDeckCard = 18;

// The values of cards 0-27.
constexpr std::int32_t kCardValues[kCardCount] = {1, 2, 3, 4, 5, 6, -1, -2, -3, -4, -5, -6, 1, 2,
                                                  3, 4, 5, 6, 1, 2, 3,  4,  5,  6,  7,  8,  9, 10};

bool IsPlusMinusCard(std::int32_t card)
{
    return card >= kFirstPlusMinusCard && card < kFirstMainDeckCard;
}

} // namespace

std::int32_t CQVVossicCardEntry::GetValue() const
{
    // Card numbers come from the "VossicDecks" table: anything outside the
    // 28 cards counts nothing.
    if (card < 0 || card >= kCardCount) {
        return 0;
    }
    const std::int32_t value = kCardValues[card];
    return IsPlusMinusCard(card) && flipped != 0 ? -value : value;
}

void CQVVossicSide::DrawHand(std::array<CQVVossicCardEntry, kSideDeckSize>& sideDeck)
{
    int next = 0;
    for (int remaining = kSideDeckSize; remaining > kSideDeckSize - kHandSize; --remaining) {
        const int pick = Zel::rand() % remaining;
        hand[next++] = sideDeck[pick];
        sideDeck[pick] = sideDeck[remaining - 1];
        sideDeck[remaining - 1] = CQVVossicCardEntry{};
    }
}

void CQVVossicSide::AddToTable(const CQVVossicCardEntry& card)
{
    // The first eight slots fill in order and standing waits for exactly 20;
    // the ninth card ends the side's play whatever its total.
    for (int slot = 0; slot < kTableSize - 1; ++slot) {
        if (table[slot].IsEmpty()) {
            table[slot] = card;
            if (GetTableTotal() == kTarget) {
                standing = 1;
            }
            return;
        }
    }
    CQVVossicCardEntry& last = table[kTableSize - 1];
    if (last.IsEmpty()) {
        last = card;
    }
    standing = 1;
}

std::int32_t CQVVossicSide::GetTableTotal() const
{
    std::int32_t total = 0;
    for (const CQVVossicCardEntry& entry : table) {
        if (entry.IsEmpty()) {
            break;
        }
        total += entry.GetValue();
    }
    return total;
}

std::int32_t CQVVossicSide::GetComparableTotal() const
{
    const std::int32_t total = GetTableTotal();
    return total > kTarget ? kBust : total;
}

std::int32_t CQVVossicSide::FindBestHandCard(std::int32_t& index, bool lowest)
{
    const std::int32_t total = GetTableTotal();
    std::int32_t best = total > kTarget ? kBust : total;
    int chosen = -1;
    std::uint32_t chosenFlip = 0;
    bool bestWithPlusMinus = false;
    for (int slot = 0; slot < kHandSize; ++slot) {
        const CQVVossicCardEntry& card = hand[slot];
        const bool plusMinus = IsPlusMinusCard(card.card);
        // A plus/minus card is tried flipped first, then unflipped.
        for (int way = 0; way < (plusMinus ? 2 : 1); ++way) {
            const std::uint32_t flip = plusMinus && way == 0 ? 1 : 0;
            const CQVVossicCardEntry tried{card.card, flip};
            const std::int32_t reached = total + tried.GetValue();
            const std::int32_t candidate = reached > kTarget ? kBust : reached;
            const bool better =
                lowest ? (candidate < best && candidate != kBust) : candidate > best;
            // Another card reaching what a plus/minus card reached is
            // preferred, so plus/minus cards are kept for later.
            if (better || (bestWithPlusMinus && candidate == best)) {
                best = candidate;
                chosen = slot;
                chosenFlip = flip;
                bestWithPlusMinus = plusMinus;
            }
        }
    }
    // Only the chosen card keeps a sign: a plus/minus card an earlier search
    // flipped is unflipped again.
    for (int slot = 0; slot < kHandSize; ++slot) {
        if (slot != chosen && IsPlusMinusCard(hand[slot].card)) {
            hand[slot].flipped = 0;
        }
    }
    if (chosen >= 0) {
        index = chosen;
        hand[chosen].flipped = chosenFlip;
    }
    return best;
}

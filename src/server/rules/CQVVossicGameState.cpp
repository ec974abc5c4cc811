/*
 * Runs the card game between the player and a computer opponent: it deals from the main deck,
 * plays hand cards, steps the opponent through its turn and scores the set. Cards are plain
 * numbers, 0 to 17 for side cards and 18 to 27 for the main deck. TakeOpponentStep is a state
 * machine whose caller passes back the step it last returned. The two sides' tables and standing
 * flags are the shared state: the steps change them, and EvaluateSet reads them to tell whether
 * the set is over.
 */
#include "server/rules/CQVVossicGameState.h"

#include "platform/WinRuntime.h"
#include "resources/C2DA.h"

namespace {

constexpr int kFirstMainDeckCard = 18;
constexpr int kMainDeckValues = 10;
constexpr int kLastCard = 27;

// A "VossicDecks" cell: a sign and a digit N from 1 to 6. A plus sign (or any
// other first character) gives plus card N - 1, "-" minus card N + 5 and "*"
// plus/minus card N + 11; anything that names no card gives an empty entry.
CQVVossicCardEntry CardOfCell(const CExoText& cell)
{
    const char sign = cell.GetChar(0);
    // This is a character code, and '1' is 49, so the offsets below subtract it and add the
    // group's first card: "+3" gives 51 - 49 = 2, "-3" gives 51 - 43 = 8 and "*3" gives 51 - 37 =
    // 14.
    const int digit = cell.GetChar(1);
    int card = 0;
    if (sign == '-') {
        card = digit - 43;
    } else if (sign == '*') {
        card = digit - 37;
    } else {
        card = digit - 49;
    }
    if (card < 0 || card > kLastCard) {
        return CQVVossicCardEntry{};
    }
    return CQVVossicCardEntry{card, 0};
}

// Makes the opponent play the hand card its search chose.
void PlayHandCard(CQVVossicSide& side, std::int32_t index)
{
    // Both sides use this, and the index is not checked here, so callers must pass a slot that
    // holds a card. The slot is emptied only after its card is on the table.
    side.AddToTable(side.hand[index]);
    side.hand[index] = CQVVossicCardEntry{};
}

} // namespace

void CQVVossicGameState::LoadOpponentSideDeck(std::int32_t row, SideDeck& sideDeck)
{
    C2DA decks(CResName("VossicDecks"), false);
    if (!decks.LoadTable()) {
        // The caller's deck keeps its contents when the table cannot be loaded.
        return;
    }
    if (row < 0) {
        // An empty table has no row to pick.
        if (decks.GetRowCount() <= 0) {
            return;
        }
        row = Zel::rand() % decks.GetRowCount();
    }
    for (int column = 0; column < CQVVossicSide::kSideDeckSize; ++column) {
        CExoText cell;
        decks.GetStringAt(row, column, cell);
        sideDeck[column] = CardOfCell(cell);
    }
}

void CQVVossicGameState::ClearTables()
{
    // Hands, won sets and the main deck are left alone, so cards played from a hand stay spent.
    for (CQVVossicSide* side : {&playerSide, &opponentSide}) {
        side->table.fill(CQVVossicCardEntry{});
        side->standing = 0;
    }
}

void CQVVossicGameState::ShuffleMainDeck()
{
    std::array<CQVVossicCardEntry, kMainDeckSize> built{};
    for (int index = 0; index < kMainDeckSize; ++index) {
        // The ten card numbers repeat in turn: index 13 gives 18 + 3 = 21.
        built[index] = CQVVossicCardEntry{kFirstMainDeckCard + index % kMainDeckValues, 0};
    }
    for (int index = 0; index < kMainDeckSize; ++index) {
        const int remaining = kMainDeckSize - index;
        const int pick = Zel::rand() % remaining;
        mainDeck[index] = built[pick];
        // The last undealt card fills the gap, so the undealt cards stay together at the front and
        // the next pick, from a range one smaller, cannot hit an empty slot.
        built[pick] = built[remaining - 1];
        built[remaining - 1] = CQVVossicCardEntry{};
    }
    deckTop = kMainDeckSize - 1;
}

CQVVossicCardEntry CQVVossicGameState::DrawMainDeckCard()
{
    // The rebuilt deck is a full one, including cards that still lie on the tables.
    if (deckTop < 0) {
        ShuffleMainDeck();
    }
    return mainDeck[deckTop--];
}

bool CQVVossicGameState::IsPlayerHandCardAvailable(std::int32_t index) const
{
    return index >= 0 && index < CQVVossicSide::kHandSize && !playerSide.hand[index].IsEmpty();
}

std::int32_t CQVVossicGameState::PlayPlayerHandCard(std::int32_t index)
{
    if (!IsPlayerHandCardAvailable(index)) {
        return 0;
    }
    PlayHandCard(playerSide, index);
    return 1;
}

std::int32_t CQVVossicGameState::EvaluateSet()
{
    const std::int32_t player = playerSide.GetTableTotal();
    const std::int32_t opponent = opponentSide.GetTableTotal();
    const bool bust = player > CQVVossicSide::kTarget || opponent > CQVVossicSide::kTarget;
    // Without a bust the set goes on until both sides stand. A bust on either side ends it at once
    // by making both stand, which also carries it past the opponent's test below.
    if (!bust && playerSide.standing == 0) {
        return kSetGoesOn;
    }
    if (bust) {
        playerSide.standing = 1;
        opponentSide.standing = 1;
    }
    if (opponentSide.standing == 0) {
        return kSetGoesOn;
    }
    const std::int32_t playerScore = playerSide.GetComparableTotal();
    const std::int32_t opponentScore = opponentSide.GetComparableTotal();
    if (playerScore > opponentScore) {
        return kPlayerWins;
    }
    return playerScore < opponentScore ? kOpponentWins : kTie;
}

std::uint32_t CQVVossicGameState::DecideToStand(CQVVossicSide& opponent,
                                                const CQVVossicSide& player,
                                                std::int32_t playerTotal)
{
    const std::int32_t total = opponent.GetComparableTotal();
    // Standing below a player who already stands would lose, so the opponent only ends its play
    // and can draw again: 17 against a standing 19 goes on.
    if (player.standing != 0 && total < playerTotal) {
        return kEndsPlay;
    }
    std::int32_t ignored = -1;
    // Only the value of the search counts here; the card is not played, and the hand is not
    // searched at 18 or more.
    if (total >= 18 || opponent.FindBestHandCard(ignored, true) >= 16) {
        opponent.standing = 1;
        return kStands;
    }
    return kEndsPlay;
}

std::uint32_t CQVVossicGameState::TakeOpponentStep(CQVVossicSide& opponent, CQVVossicSide& player,
                                                   std::uint32_t step)
{
    std::int32_t playerTotal = player.GetTableTotal();
    // A bust player is marked as standing and its total replaced, so the tests below compare with
    // kBust and not with the raw total.
    if (playerTotal > CQVVossicSide::kTarget) {
        player.standing = 1;
        playerTotal = CQVVossicSide::kBust;
    }
    switch (step) {
    case kTurnOver:
        if (opponent.standing != 0) {
            return kTurnOver;
        }
        opponent.AddToTable(DrawMainDeckCard());
        return kDrewCard;
    case kDrewCard: {
        const std::int32_t total = opponent.GetTableTotal();
        // The opponent is already ahead of a player who can no longer draw, so it stands before
        // spending a hand card.
        if (player.standing != 0 && playerTotal < total && total <= CQVVossicSide::kTarget) {
            opponent.standing = 1;
            return kStands;
        }
        std::int32_t lowIndex = -1;
        const std::int32_t lowest = opponent.FindBestHandCard(lowIndex, true);
        std::int32_t card = -1;
        const std::int32_t highest = opponent.FindBestHandCard(card, false);
        const bool found = card >= 0;
        // The lower the best result, the better the lowest one must be: 20 is enough alone, 19
        // needs a lowest of at least 12, and 18 one of at least 14. A result below the player's
        // total is not played here.
        if (found && highest > 17 && highest >= playerTotal &&
            (highest == 20 || (highest == 19 && lowest > 11) || lowest > 13)) {
            PlayHandCard(opponent, card);
            return kPlayedSideCard;
        }
        if (total > CQVVossicSide::kTarget) {
            // Behind a strong player who has not yet won two sets, the
            // opponent takes the bust and keeps its cards.
            if (playerTotal > 17 && player.setsWon < 2 && highest < playerTotal) {
                return kEndsPlay;
            }
            // Any other bust spends the card even when its result is weak: with the player at 15
            // and a best result of 12, it is played.
            if (found) {
                PlayHandCard(opponent, card);
                return kPlayedSideCard;
            }
        }
        return DecideToStand(opponent, player, playerTotal);
    }
    // No path from here leads to another hand card before the turn is over, so the opponent plays
    // at most one per turn.
    case kPlayedSideCard:
        return DecideToStand(opponent, player, playerTotal);
    case kStands:
    case kEndsPlay:
        return kTurnOver;
    default:
        return kEndsPlay;
    }
}

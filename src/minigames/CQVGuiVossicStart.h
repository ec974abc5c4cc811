// The card game's first screen: the player wagers (when the game is played
// for credits) and builds a side deck of exactly ten cards from the side
// cards the party owns, by clicks, drags or the pad, then plays; the deck
// is saved with the party and four of its cards are dealt into the
// player's hand before the card table takes the match over.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "game/CGameObject.h"
#include "gui/CQVGuiLabel.h"
#include "gui/CQVGuiPanel.h"
#include "gui/ingame/CQVGuiMessageBox.h"
#include "minigames/CQVGuiActivatedButton.h"
#include "minigames/CQVGuiTutorial.h"
#include "minigames/CQVGuiVossicCard.h"
#include "server/rules/CQVVossicGameState.h"

class CQVGuiWagerPopup;

class CQVGuiVossicStart : public CQVGuiPanel {
public:
    static constexpr std::int32_t kCardTypes = 18;
    static constexpr std::int32_t kDeckSize = 10;
    static constexpr std::int32_t kNotOwned = -1;
    static constexpr float kDimmed = 0.667f;
    static constexpr std::uint32_t kPlayStrRef = 32322;
    static constexpr std::uint32_t kIncompleteStrRef = 38630;
    static constexpr std::uint32_t kQuitStrRef = 42424;
    static constexpr std::uint32_t kIntroductionPages[] = {38627, 38628, 38629};

    CQVGuiVossicStart(CQVGuiDirector* director, std::int32_t maximum, std::int32_t deckRow, bool tutorial,
                      ObjectId opponent);
    ~CQVGuiVossicStart() override;

    void OnActivate() override;
    void HandleInputEvent(std::int32_t event, bool pressed) override;

    // 1 when a card of the type went into the slot (-1: the first empty).
    std::int32_t AddChosenCard(std::int32_t type, std::int32_t slot);
    // 1 when the slot held a card, which goes back to the pool.
    std::int32_t RemoveChosenCard(std::int32_t slot);
    void RefreshButtons();

    void OnCardHighlighted(CQVGuiControl* control);
    void OnChosenCardDropped(CQVGuiControl* control);
    void OnAvailableCardDropped(CQVGuiControl* control);
    void OnCardAccepted(CQVGuiControl* control);
    void OnPlayButton(CQVGuiControl* control);
    void OnPlayConfirmed(CQVGuiMessageBox& box, void* user);
    void OnQuitAnswered(CQVGuiMessageBox& box, void* user);

    // The wager panel's answers: the stake chosen, or the question whether
    // to leave the game.
    void OnWagerChosen(std::int32_t wager);
    void AskToQuit();

    CQVGuiVossicCard& GetAvailableCard(std::int32_t type) { return m_available[static_cast<std::size_t>(type)]; }
    CQVGuiLabel& GetCountLabel(std::int32_t type) { return m_counts[static_cast<std::size_t>(type)]; }
    CQVGuiVossicCard& GetChosenCard(std::int32_t slot) { return m_chosen[static_cast<std::size_t>(slot)]; }
    CQVGuiActivatedButton& GetPlayButton() { return m_play; }
    CQVGuiWagerPopup* GetWagerPopup() const { return m_wager.get(); }
    CQVGuiTutorial& GetTutorial() { return m_tutorial; }
    CQVVossicGameState* GetMatch() const { return m_match.get(); }
    std::int32_t GetOwnedCount(std::int32_t type) const { return m_owned[static_cast<std::size_t>(type)]; }
    std::int32_t GetChosenType(std::int32_t slot) const { return m_chosenTypes[static_cast<std::size_t>(slot)]; }
    bool IsDeckComplete() const { return m_deckComplete != 0; }

private:
    // The slot or type of a card of this screen; -1 for other controls.
    std::int32_t ChosenSlotOf(const CQVGuiControl* control) const;
    std::int32_t AvailableTypeOf(const CQVGuiControl* control) const;
    // A card accepted: a deck card goes back, a pool card into the deck.
    void AcceptCard(CQVGuiControl* control);
    void ShowCount(std::int32_t type);
    void SetAvailableDimmed(std::int32_t type, bool dimmed);
    void UpdateDeckComplete();
    void LinkNeighbours();
    // The screen goes at the end of the director's frame.
    void Close();

    CQVGuiLabel m_title;
    std::array<CQVGuiVossicCard, kCardTypes> m_available;
    std::array<CQVGuiLabel, kCardTypes> m_counts;
    std::array<CQVGuiVossicCard, kDeckSize> m_chosen;
    CQVGuiActivatedButton m_play;
    CQVGuiLabel m_leftText;
    CQVGuiLabel m_rightText;
    std::array<std::int32_t, kCardTypes> m_owned{};
    std::array<std::int32_t, kDeckSize> m_chosenTypes{};
    std::unique_ptr<CQVGuiWagerPopup> m_wager;
    std::int32_t m_lastChosen = 0;
    std::int32_t m_lastAvailable = 0;
    std::int32_t m_deckComplete = 0;
    std::unique_ptr<CQVVossicGameState> m_match;
    CQVGuiMessageBox m_confirm;
    CQVGuiTutorial m_tutorial;
    bool m_tutorialEnabled = false;
};

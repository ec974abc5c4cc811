// The card table: one match of the card game between the player and a
// computer opponent, to three won sets. Both sides' tables and hands, their
// totals, turn markers and won sets show; the player plays a hand card by a
// tap, a click, a drag onto the table or the pad, flips a plus/minus card,
// ends the turn or stands; the opponent takes its steps through the rules.
// A step machine run from the draw pass paces it all with a wait timer and
// stops while a box or a hint covers the table. At the end the client
// settles the wager and runs the game's end script.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "game/CGameObject.h"
#include "gui/CQVGuiButton.h"
#include "gui/CQVGuiLabel.h"
#include "gui/CQVGuiPanel.h"
#include "gui/ingame/CQVGuiMessageBox.h"
#include "minigames/CQVGuiActivatedButton.h"
#include "minigames/CQVGuiTutorial.h"
#include "minigames/CQVGuiVossicCard.h"
#include "server/rules/CQVVossicGameState.h"

class CQVGuiVossicGame : public CQVGuiPanel {
public:
    // The step machine's states.
    enum State : std::int32_t {
        kSetBegins = 0,
        kPlayerTurnStarts = 1,
        kPlayerDraws = 2,
        kPlayerActing = 3,
        kSideCardPlayed = 4,
        kPlayerTurnEnds = 5,
        kOpponentTurnStarts = 6,
        kOpponentActing = 7,
        kSetCheck = 8,
        kShowSetResult = 9,
        kResultShown = 10,
        kNextSet = 11,
        kMatchOver = 12,
    };
    // Flag bits.
    static constexpr std::uint32_t kFirstDrawShown = 0x2;
    static constexpr std::uint32_t kOpponentTurnShown = 0x4;
    static constexpr std::uint32_t kIntroductionShown = 0x8;
    static constexpr std::uint32_t kTwentyShown = 0x10;

    static constexpr std::int32_t kTableCards = CQVVossicSide::kTableSize;
    static constexpr std::int32_t kHandCards = CQVVossicSide::kHandSize;
    static constexpr std::int32_t kSetsToWin = 3;
    static constexpr float kStepWait = 0.4f;
    static constexpr float kOpponentWait = 0.8f;
    static constexpr float kDone = 0.667f;
    static constexpr std::uint32_t kQuitStrRef = 42425;

    CQVGuiVossicGame(CQVGuiDirector* director, std::unique_ptr<CQVVossicGameState> match, bool tutorial,
                     ObjectId opponent);
    ~CQVGuiVossicGame() override;

    void OnActivate() override;
    void Draw(float timeStep) override;
    void HandleInputEvent(std::int32_t event, bool pressed) override;

    // One step of the machine; 1 when the next may run in the same frame.
    std::int32_t Step();
    void RefreshTable();
    void ResetActionButtons();
    void LinkHandNavigation();
    void PlayHandCard(std::int32_t slot);

    void OnHandCardAccepted(CQVGuiControl* control);
    void OnHandCardDropped(CQVGuiControl* control);
    void OnHandCardTapped(CQVGuiControl* control);
    void OnHandCardAltReleased(CQVGuiControl* control);
    void OnFlipButton(CQVGuiControl* control);
    void OnEndTurnButton(CQVGuiControl* control);
    void OnStandButton(CQVGuiControl* control);
    void OnTutorialClosed(CQVGuiMessageBox& box, void* user);
    void OnSetResultClosed(CQVGuiMessageBox& box, void* user);
    void OnQuitAnswered(CQVGuiMessageBox& box, void* user);

    std::int32_t GetState() const { return m_state; }
    float GetWaitTimer() const { return m_wait; }
    std::uint32_t GetFlags2() const { return m_flags2; }
    CQVVossicGameState& GetMatch() { return *m_match; }
    CQVGuiVossicCard& GetPlayerTableCard(std::int32_t slot) { return m_playerTable[static_cast<std::size_t>(slot)]; }
    CQVGuiVossicCard& GetPlayerHandCard(std::int32_t slot) { return m_playerHand[static_cast<std::size_t>(slot)]; }
    CQVGuiVossicCard& GetOpponentTableCard(std::int32_t slot)
    {
        return m_opponentTable[static_cast<std::size_t>(slot)];
    }
    CQVGuiVossicCard& GetOpponentHandCard(std::int32_t slot) { return m_opponentHand[static_cast<std::size_t>(slot)]; }
    CQVGuiButton& GetFlipButton(std::int32_t slot) { return m_flip[static_cast<std::size_t>(slot)]; }
    CQVGuiActivatedButton& GetEndTurnButton() { return m_endTurn; }
    CQVGuiActivatedButton& GetStandButton() { return m_stand; }
    CQVGuiLabel& GetPlayerTotalLabel() { return m_playerTotal; }
    CQVGuiLabel& GetOpponentTotalLabel() { return m_opponentTotal; }
    CQVGuiLabel& GetPlayerScore(std::int32_t set) { return m_playerScore[static_cast<std::size_t>(set)]; }
    CQVGuiLabel& GetFlipLegend() { return m_flipLegend; }
    CQVGuiMessageBox& GetSetResultBox() { return m_setResult; }
    CQVGuiTutorial& GetTutorial() { return m_tutorial; }

private:
    void OpponentActs(std::uint32_t result);
    void ShowIntroduction();
    void PlaySound(const char* name) const;
    void FocusEndTurn();
    // The table goes at the end of the director's frame and the client
    // hears of the result, once.
    void EndMatch(bool won);
    bool CanAct() const;
    bool IsPlayerTableCard(const CQVGuiControl* control) const;

    CQVGuiLabel m_playerName;
    CQVGuiLabel m_opponentName;
    CQVGuiLabel m_playerTotal;
    CQVGuiLabel m_opponentTotal;
    CQVGuiLabel m_playerDeckCaption;
    CQVGuiLabel m_opponentDeckCaption;
    CQVGuiLabel m_playerTurn;
    CQVGuiLabel m_opponentTurn;
    std::array<CQVGuiLabel, kSetsToWin> m_playerScore;
    std::array<CQVGuiLabel, kSetsToWin> m_opponentScore;
    std::array<CQVGuiVossicCard, kTableCards> m_playerTable;
    std::array<CQVGuiVossicCard, kHandCards> m_playerHand;
    std::array<CQVGuiVossicCard, kTableCards> m_opponentTable;
    std::array<CQVGuiVossicCard, kHandCards> m_opponentHand;
    std::array<CQVGuiButton, kHandCards> m_flip;
    CQVGuiLabel m_flipIcon;
    CQVGuiLabel m_flipLegend;
    CQVGuiActivatedButton m_endTurn;
    CQVGuiActivatedButton m_stand;
    CQVGuiMessageBox m_setResult;
    CQVGuiTutorial m_tutorial;
    const char* m_pendingSound = nullptr;
    std::unique_ptr<CQVVossicGameState> m_match;
    std::int32_t m_state = kSetBegins;
    float m_wait = -1.0f;
    std::uint32_t m_flags2 = 0;
    std::int32_t m_pendingSlot = -1;
    bool m_reported = false;
};

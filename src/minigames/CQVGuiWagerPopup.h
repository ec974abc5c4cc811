// The card game's wager: a small panel over the side-deck screen on which
// the player raises or lowers the stake between 1 and the maximum (held
// buttons repeat) and wagers it or quits the game.
#pragma once

#include <cstdint>

#include "gui/CQVGuiButton.h"
#include "gui/CQVGuiLabel.h"
#include "gui/CQVGuiPanel.h"
#include "gui/CQVGuiSpeedButton.h"

class CQVGuiVossicStart;

class CQVGuiWagerPopup : public CQVGuiPanel {
public:
    // About 0.067, against the 0.5 of kInitialDelay, so a held button waits longer before its
    // first repeat than between the later ones.
    static constexpr float kRepeatInterval = 1.0f / 15.0f;
    static constexpr float kInitialDelay = 0.5f;
    static constexpr std::uint32_t kMaximumStrRef = 32321;
    static constexpr std::uint32_t kCreditsStrRef = 38600;
    static constexpr std::uint32_t kQuitStrRef = 42424;

    CQVGuiWagerPopup(CQVGuiDirector* director, CQVGuiVossicStart* start, std::int32_t maximum);

    void HandleInputEvent(std::int32_t event, bool pressed) override;
    // Adds nothing to the panel's drawing, so whatever the popup shows comes out of the base
    // class's Draw.
    void Draw(float timeStep) override { CQVGuiPanel::Draw(timeStep); }

    void HandleButtonLess(CQVGuiControl* control);
    void HandleButtonMore(CQVGuiControl* control);
    void HandleButtonWager(CQVGuiControl* control);
    void HandleButtonQuit(CQVGuiControl* control);

    std::int32_t GetWager() const { return m_wager; }
    std::int32_t GetMaximum() const { return m_maximum; }
    // The controls are members held by value, so the references these getters return must not be
    // kept beyond the popup's own life.
    CQVGuiSpeedButton& GetLessButton() { return m_less; }
    CQVGuiSpeedButton& GetMoreButton() { return m_more; }
    CQVGuiButton& GetWagerButton() { return m_wagerButton; }
    CQVGuiButton& GetQuitButton() { return m_quit; }
    CQVGuiLabel& GetWagerLabel() { return m_value; }
    CQVGuiLabel& GetMaximumLabel() { return m_maximumLabel; }

private:
    void ShowWager();

    CQVGuiLabel m_title;
    CQVGuiLabel m_maximumLabel;
    CQVGuiLabel m_value;
    CQVGuiSpeedButton m_less;
    CQVGuiSpeedButton m_more;
    CQVGuiButton m_wagerButton;
    CQVGuiButton m_quit;
    CQVGuiLabel m_background;
    // Zero lies below the lowest stake of 1, so it stands for no wager set yet.
    std::int32_t m_wager = 0;
    std::int32_t m_maximum = 0;
    // Held but not owned: the class declares no destructor, and the implicit one leaves a raw
    // pointer's object alone.
    CQVGuiVossicStart* m_start = nullptr;
};

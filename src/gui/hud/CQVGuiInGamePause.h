// The pause panel: tells the player the game is paused, and why, at the top
// right of the heads-up display (centred over a mini-game). The whole box is
// one button: a tap on it lifts the pause. The in-game director makes it
// with the in-game panels, owns it and gives it the reason of each pause.
#pragma once

#include <cstdint>

#include "gui/CQVGuiButton.h"
#include "gui/CQVGuiLabel.h"
#include "gui/CQVGuiPanel.h"

class CQVGuiInGamePause : public CQVGuiPanel {
public:
    static constexpr const char* kLayoutName = "pause";
    // The line for a reason the table does not list.
    static constexpr std::uint32_t kPausedStrRef = 1508;
    // The reason the unpause asks the game's pause with.
    static constexpr std::int32_t kUnpauseReason = 4;
    // Space below the box's last line, and between the two lines.
    static constexpr std::int32_t kBottomMargin = 5;
    static constexpr std::int32_t kLineGap = 2;
    static constexpr std::int32_t kPhoneLinePadding = 4;

    explicit CQVGuiInGamePause(CQVGuiDirector* director);
    ~CQVGuiInGamePause() override;

    void OnActivate() override;

    // The line of the reason (the sightings of an enemy, 1, and of a mine,
    // 11, show no press line below it); the box fits the lines shown.
    void SetReason(std::int32_t reason);
    // The string reference a reason shows, and whether the press line goes
    // with it.
    static std::uint32_t ReasonStrRef(std::int32_t reason);
    static bool ShowsPressLine(std::int32_t reason);

    CQVGuiLabel& GetReasonLabel() { return m_reason; }
    CQVGuiLabel& GetPressLabel() { return m_press; }
    CQVGuiButton& GetUnpauseButton() { return m_unpause; }

private:
    void OnUnpause(CQVGuiControl* control);

    CQVGuiLabel m_reason;
    CQVGuiLabel m_press;
    CQVGuiButton m_unpause;
};

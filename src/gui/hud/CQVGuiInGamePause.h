// The pause panel: tells the player the game is paused, and why. The in-game
// director makes it with the in-game panels and owns it.
#pragma once

#include "gui/CQVGuiPanel.h"

class CQVGuiInGamePause : public CQVGuiPanel {
public:
    explicit CQVGuiInGamePause(CQVGuiDirector* director) : CQVGuiPanel(director) {}
};

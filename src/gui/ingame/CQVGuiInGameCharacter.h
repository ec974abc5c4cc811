// The character page of the in-game menu (page 2): a party member's
// statistics and its level-up. The in-game director makes it with the in-game
// panels and owns it.
#pragma once

#include "gui/CQVGuiPanel.h"

class CQVGuiInGameCharacter : public CQVGuiPanel {
public:
    explicit CQVGuiInGameCharacter(CQVGuiDirector* director) : CQVGuiPanel(director) {}
};

// The abilities page of the in-game menu (page 3): powers, feats and skills.
// The in-game director makes it with the in-game panels and owns it.
#pragma once

#include "gui/CQVGuiPanel.h"

class CQVGuiInGameAbilities : public CQVGuiPanel {
public:
    explicit CQVGuiInGameAbilities(CQVGuiDirector* director) : CQVGuiPanel(director) {}
};

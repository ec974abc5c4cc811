// The store panel: buying from and selling to a merchant. The in-game
// director makes it with the in-game panels and owns it.
#pragma once

#include "gui/CQVGuiPanel.h"

class CQVGuiStore : public CQVGuiPanel {
public:
    explicit CQVGuiStore(CQVGuiDirector* director) : CQVGuiPanel(director) {}
};

// The options page of the in-game menu (page 7). The in-game director makes
// it with the in-game panels and owns it.
#pragma once

#include "gui/CQVGuiPanel.h"

class CQVGuiInGameOptions : public CQVGuiPanel {
public:
    explicit CQVGuiInGameOptions(CQVGuiDirector* director) : CQVGuiPanel(director) {}
};

// The in-game menu bar: the tabs of the eight pages over the page shown. The
// in-game director makes it with the in-game panels and owns it.
#pragma once

#include "gui/CQVGuiPanel.h"

class CQVGuiInGameMenu : public CQVGuiPanel {
public:
    explicit CQVGuiInGameMenu(CQVGuiDirector* director) : CQVGuiPanel(director) {}
};

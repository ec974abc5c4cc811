// The galaxy map: where the party travels next. The in-game director makes it
// with the in-game panels and owns it.
#pragma once

#include "gui/CQVGuiPanel.h"

class CQVGuiInGameGalaxyMap : public CQVGuiPanel {
public:
    explicit CQVGuiInGameGalaxyMap(CQVGuiDirector* director) : CQVGuiPanel(director) {}
};

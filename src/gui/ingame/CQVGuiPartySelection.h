// The party-selection panel: which companions go with the leader. The in-game
// director makes it with the in-game panels and owns it.
#pragma once

#include "gui/CQVGuiPanel.h"

class CQVGuiPartySelection : public CQVGuiPanel {
public:
    explicit CQVGuiPartySelection(CQVGuiDirector* director) : CQVGuiPanel(director) {}
};

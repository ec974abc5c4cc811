// The map page of the in-game menu (page 6): the area map and its notes. The
// in-game director makes it with the in-game panels and owns it.
#pragma once

#include "gui/CQVGuiPanel.h"

class CQVGuiInGameMap : public CQVGuiPanel {
public:
    explicit CQVGuiInGameMap(CQVGuiDirector* director) : CQVGuiPanel(director) {}

    // The question whether to go back to the ship; the page's travel is not
    // made yet, so nothing is asked.
    void ConfirmReturn() {}
};

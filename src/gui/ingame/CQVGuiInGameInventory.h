// The inventory page of the in-game menu (page 1): the party's items. The
// in-game director makes it with the in-game panels and owns it.
#pragma once

#include "gui/CQVGuiPanel.h"

class CQVGuiInGameInventory : public CQVGuiPanel {
public:
    explicit CQVGuiInGameInventory(CQVGuiDirector* director) : CQVGuiPanel(director) {}
};

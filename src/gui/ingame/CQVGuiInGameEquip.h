// The equipment page of the in-game menu (page 0): what a party member wears
// and wields. The in-game director makes it with the in-game panels and owns
// it.
#pragma once

#include "gui/CQVGuiPanel.h"

class CQVGuiInGameEquip : public CQVGuiPanel {
public:
    explicit CQVGuiInGameEquip(CQVGuiDirector* director) : CQVGuiPanel(director) {}
};

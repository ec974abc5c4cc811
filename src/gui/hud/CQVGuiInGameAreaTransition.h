// The area-transition panel: the offer to travel to the area a door or
// trigger leads to. The in-game director makes it with the in-game panels and
// owns it.
#pragma once

#include "gui/CQVGuiPanel.h"

class CQVGuiInGameAreaTransition : public CQVGuiPanel {
public:
    explicit CQVGuiInGameAreaTransition(CQVGuiDirector* director) : CQVGuiPanel(director) {}
};

// The container panel: what a placeable or a body holds, to take from. The
// in-game director makes it with the in-game panels and owns it.
#pragma once

#include "gui/CQVGuiPanel.h"

class CQVGuiContainer : public CQVGuiPanel {
public:
    explicit CQVGuiContainer(CQVGuiDirector* director) : CQVGuiPanel(director) {}
};

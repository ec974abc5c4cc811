// The screen fade: a colour laid over the game that fades in or out. The
// in-game director makes it with the in-game panels and owns it.
#pragma once

#include "gui/CQVGuiPanel.h"

class CQVGuiFade : public CQVGuiPanel {
public:
    explicit CQVGuiFade(CQVGuiDirector* director) : CQVGuiPanel(director) {}
};

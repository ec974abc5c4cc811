// The bark bubble: a short line an object says, shown over the game without a
// conversation. The in-game director makes it with the in-game panels and
// owns it.
#pragma once

#include "gui/CQVGuiPanel.h"

class CQVGuiBarkBubble : public CQVGuiPanel {
public:
    explicit CQVGuiBarkBubble(CQVGuiDirector* director) : CQVGuiPanel(director) {}
};

// The messages page of the in-game menu (page 4): the feedback and
// conversation logs. The in-game director makes it with the in-game panels
// and owns it.
#pragma once

#include "gui/CQVGuiPanel.h"

class CQVGuiInGameMessages : public CQVGuiPanel {
public:
    explicit CQVGuiInGameMessages(CQVGuiDirector* director) : CQVGuiPanel(director) {}
};

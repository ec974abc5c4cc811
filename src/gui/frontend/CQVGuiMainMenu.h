// The title screen's menu: the panel the client shows while no game runs
// (CClientAppCore::ShowMainMenu makes it for the GUI director and adds it
// over the whole screen). Its buttons and their layout are not made yet:
// the panel holds the screen for the title and takes the GUI's input.
#pragma once

#include "gui/CQVGuiPanel.h"

class CQVGuiMainMenu : public CQVGuiPanel {
public:
    explicit CQVGuiMainMenu(CQVGuiDirector* director);
};

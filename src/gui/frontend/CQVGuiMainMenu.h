// The title screen's menu: the panel the client shows while no game runs
// (CClientAppCore::ShowMainMenu makes it for the GUI director and adds it
// over the whole screen). Its buttons are not made yet: the panel holds the
// screen for the title, laid out for the game's drawing area, and takes the
// GUI's input.
#pragma once

#include "gui/CQVGuiPanel.h"

class CQVGuiMainMenu : public CQVGuiPanel {
public:
    explicit CQVGuiMainMenu(CQVGuiDirector* director);

    // Lays the menu out again from its layout "mainmenu": the layout's
    // rectangle, as wide as the game's drawing area when that is wider than
    // the layout's 1024. The construction runs it; the client runs it again
    // when the display mode changes while the director holds the menu.
    void ApplyLayout();
};

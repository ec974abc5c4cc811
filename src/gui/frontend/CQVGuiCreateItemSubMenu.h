// The item-creation menu's second level: the items of one category. The
// in-game director makes it with the in-game panels and owns it.
#pragma once

#include "gui/CQVGuiPanel.h"

class CQVGuiCreateItemSubMenu : public CQVGuiPanel {
public:
    explicit CQVGuiCreateItemSubMenu(CQVGuiDirector* director) : CQVGuiPanel(director) {}
};

// The item-creation debug menu: makes an item of a chosen base type for the
// party leader. The in-game director makes it with the in-game panels and
// owns it.
#pragma once

#include "gui/CQVGuiPanel.h"

class CQVGuiCreateItemMenu : public CQVGuiPanel {
public:
    explicit CQVGuiCreateItemMenu(CQVGuiDirector* director) : CQVGuiPanel(director) {}
};

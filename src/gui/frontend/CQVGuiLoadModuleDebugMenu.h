// The module-loading debug menu: loads a module of the game by name. The
// in-game director makes it with the in-game panels and owns it.
#pragma once

#include "gui/CQVGuiPanel.h"

class CQVGuiLoadModuleDebugMenu : public CQVGuiPanel {
public:
    explicit CQVGuiLoadModuleDebugMenu(CQVGuiDirector* director) : CQVGuiPanel(director) {}
};

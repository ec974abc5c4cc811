// The debug menu that grants the party leader powers, feats and skills. The
// in-game director makes it with the in-game panels and owns it.
#pragma once

#include "gui/CQVGuiPanel.h"

class CQVGuiPowersFeatsSkillsDebugMenu : public CQVGuiPanel {
public:
    explicit CQVGuiPowersFeatsSkillsDebugMenu(CQVGuiDirector* director) : CQVGuiPanel(director) {}
};

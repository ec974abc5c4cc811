// The skill-information box: what a skill does, with its rank. The in-game
// director makes it with the in-game panels and owns it.
#pragma once

#include "gui/CQVGuiPanel.h"

class CQVGuiSkillInfoBox : public CQVGuiPanel {
public:
    explicit CQVGuiSkillInfoBox(CQVGuiDirector* director) : CQVGuiPanel(director) {}
};

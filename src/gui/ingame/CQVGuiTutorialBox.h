// The tutorial box: a tutorial's text, which the in-game director shows once
// a game. The in-game director makes it with the in-game panels and owns it.
#pragma once

#include "gui/CQVGuiPanel.h"

class CQVGuiTutorialBox : public CQVGuiPanel {
public:
    explicit CQVGuiTutorialBox(CQVGuiDirector* director) : CQVGuiPanel(director) {}
};

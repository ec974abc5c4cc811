// The computer-terminal conversation panel. The in-game director makes it
// with the in-game panels and owns it.
#pragma once

#include "gui/CQVGuiPanel.h"

class CQVGuiDialogComputer : public CQVGuiPanel {
public:
    explicit CQVGuiDialogComputer(CQVGuiDirector* director) : CQVGuiPanel(director) {}
};

// The computer terminal's camera view: the remote camera a terminal looks
// through. The in-game director makes it with the in-game panels and owns it.
#pragma once

#include "gui/CQVGuiPanel.h"

class CQVGuiDialogComputerCamera : public CQVGuiPanel {
public:
    explicit CQVGuiDialogComputerCamera(CQVGuiDirector* director) : CQVGuiPanel(director) {}
};

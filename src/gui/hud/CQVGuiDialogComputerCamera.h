// The computer terminal's camera view: the remote camera a terminal looks
// through. The in-game director makes it with the in-game panels and owns it.
#pragma once

#include "gui/hud/CQVGuiDialog.h"

class CQVGuiDialogComputerCamera : public CQVGuiDialog {
public:
    explicit CQVGuiDialogComputerCamera(CQVGuiDirector* director) : CQVGuiDialog(director) {}
};

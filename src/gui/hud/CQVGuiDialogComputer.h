// The computer-terminal conversation panel. The in-game director makes it
// with the in-game panels and owns it.
#pragma once

#include "gui/hud/CQVGuiDialog.h"

class CQVGuiDialogComputer : public CQVGuiDialog {
public:
    explicit CQVGuiDialogComputer(CQVGuiDirector* director) : CQVGuiDialog(director) {}
};

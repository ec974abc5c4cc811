// The examine box: an object's description, on the confirmation box's layout.
// The in-game director makes it with the in-game panels and owns it.
#pragma once

#include "gui/ingame/CQVGuiMessageBox.h"

class CQVGuiExamine : public CQVGuiMessageBox {
public:
    explicit CQVGuiExamine(CQVGuiDirector* director) : CQVGuiMessageBox(director) {}
};

// The cinematic conversation panel: the spoken line and the replies over the
// letterboxed game. The in-game director makes it with the in-game panels and
// owns it.
#pragma once

#include "gui/CQVGuiPanel.h"

class CQVGuiDialogCinematic : public CQVGuiPanel {
public:
    explicit CQVGuiDialogCinematic(CQVGuiDirector* director) : CQVGuiPanel(director) {}
};

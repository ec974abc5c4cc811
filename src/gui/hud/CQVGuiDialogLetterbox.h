// A letterbox bar: the black bar a conversation slides over the top or bottom
// of the screen. The in-game director makes it with the in-game panels and
// owns it.
#pragma once

#include "gui/CQVGuiPanel.h"

class CQVGuiDialogLetterbox : public CQVGuiPanel {
public:
    explicit CQVGuiDialogLetterbox(CQVGuiDirector* director) : CQVGuiPanel(director) {}
};

// The title movies screen the main menu opens over itself: the list of the
// game's movies to watch again. Its list comes with its layout; so far the
// screen holds the menu's place and cancel takes it away again, the menu
// staying below.
#pragma once

#include "gui/CQVGuiPanel.h"

class CQVGuiTitleMovies : public CQVGuiPanel {
public:
    explicit CQVGuiTitleMovies(CQVGuiDirector* director);

    // Cancel (events 40 and 46) closes the screen.
    void HandleInputEvent(std::int32_t event, bool pressed) override;
};

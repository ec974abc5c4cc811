// The options screen the main menu opens over itself: the way into the
// game, graphics, sound and key options. Its pages come with its layout; so
// far the screen holds the menu's place and cancel takes it away again, the
// menu staying below.
#pragma once

#include "gui/CQVGuiPanel.h"

class CQVGuiOptionsMain : public CQVGuiPanel {
public:
    explicit CQVGuiOptionsMain(CQVGuiDirector* director);

    // Cancel (events 40 and 46) closes the screen.
    void HandleInputEvent(std::int32_t event, bool pressed) override;
};

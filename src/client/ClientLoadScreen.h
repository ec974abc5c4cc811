// What the client's load screen holds: the picture chosen for it, whether it
// is up and with which caption, the hint it shows and its hint clock, the
// progress bar's position, and the next rows of the hint table. The
// load-screen panel of the GUI (CQVGuiLoadScreen) shows it as the client
// passes it on through the GUI director.
#pragma once

#include <cstdint>

#include "exobase/CExoText.h"

struct ClientLoadScreen {
    // The picture's resource name; empty for none. Chosen once any module's
    // picture has been looked up.
    CExoText image;
    bool imageChosen = false;
    bool shown = false;
    // The caption's string reference: "saving" or "loading".
    std::uint32_t caption = 0;
    // The string reference of the hint shown; 0 for none.
    std::uint32_t hint = 0;
    // Milliseconds counted toward the next hint, and the clock's time at
    // the last count.
    std::uint32_t hintElapsed = 0;
    std::uint32_t hintClock = 0;
    std::int32_t barPosition = 0;
    // The next rows of the "GamePlayHint" and "StoryHint" columns.
    std::uint8_t gameplayHintIndex = 0;
    std::uint8_t storyHintIndex = 0;
};

// Process-wide state of the Windows-style entry that layers below the entry
// read or set: the display globals and the display-change request (set by the
// client), the snapshot switch (read by the server's save), and the
// background bookkeeping (read by the server's play-time accounting and the
// input layer). The entry's behaviour lives in platform/entry; only its state
// lives here so that lower layers can reach it without calling upwards.
#pragma once

#include <cstdint>

namespace Zel {

struct EntryState {
    // Display globals: 800 x 600 at 60 Hz and 32 bits until the client's
    // start-up reads the settings file.
    std::int32_t screenWidth = 800;
    std::int32_t screenHeight = 600;
    std::int32_t refreshRate = 60;
    std::uint8_t colourDepth = 32;
    // The settings' "AllowWindowedMode": a display may be a window; and
    // their "Stretched".
    std::int32_t windowedModeAllowed = 1;
    std::int32_t stretched = 0;

    // 0 none; 1 or 2 asks the frame loop to re-create the display (2 = full
    // screen). Served at the top of the next frame.
    std::int32_t displayChangeRequest = 0;

    // On at program start; the background quick save turns it off around its
    // save call.
    bool snapshotSwitch = true;

    // Background bookkeeping (Windows file times: 100 ns units since 1601).
    std::int32_t clientWasPaused = 0;
    std::uint64_t backgroundStartTime = 0;
    std::uint64_t accumulatedBackgroundTime = 0;
    bool pausedByBackground = false;
    // Makes the keyboard deliver one Escape press; the latch lets only the
    // first background of a mini-game run raise it.
    std::int32_t miniGamePauseRequest = 0;
    bool miniGamePauseLatch = false;

    // Called by the scene's long-load steps while they work; the entry points
    // it at its message pump.
    void (*idleCallback)() = nullptr;
};

EntryState& GetEntryState();

} // namespace Zel

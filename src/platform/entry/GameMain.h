// The game's own main and what sits beside it: the start-up that hands the
// game to the runner, the watch that pauses and resumes around the
// application's background transitions, and the hooks that see every SDL
// event first and turn focus changes into pause and resume and touch fingers
// into the touch camera and movement axes. The client's input dispatch reads
// the axes and the GUI reads the pause-button value and "DontMoveCursor".
#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/CursorPreference.h"
#include "platform/DisplayMetrics.h"
#include "platform/GamepadSticks.h"
#include "platform/PauseButton.h"
#include "platform/PlatformCore.h"
#include "platform/TouchDrag.h"

// Reads the preferences, registers the game's string table, starts the
// device services, installs the lifecycle watch and hands over to the runner,
// which ends the process.
extern "C" int SDL_main(int argc, char* argv[]);

// The preference, string-table and device-service steps of SDL_main.
void StartGameServices();

// SDL event watch for the application's background transitions; returns 0.
int AppLifecycleEventWatch(void* userData, SDL_Event* event);

// The hooks object SDL_main gives the runner.
Zel::AppHooks& GetGameHooks();

// What the touch hooks read of the rest of the program: the pixel size of
// display 0 (false when unknown) and the kind of the running mini-game (0 for
// none). A null member reads SDL's current display mode or GetMiniGameKind.
struct TouchHookInputs {
    bool (*displaySize)(int& width, int& height) = nullptr;
    std::int32_t (*miniGameKind)() = nullptr;
};
void SetTouchHookInputs(const TouchHookInputs& inputs);


// The notch tests live with the display metrics, below the GUI that lays
// out around the notch.
using Zel::IsNotchedIPhone;
using Zel::IsNotchedScreen;


// The render window's procedure and the application's activation: what the
// frame loop's dispatched messages do, and the console line the loop shows
// and executes.
#pragma once

#include <string>

#include "platform/WinTypes.h"

LRESULT RenderWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Pause the game when the application loses activation, and resume it when it
// comes back, without clearing a pause the player made.
void DeactivateApp();
void ActivateApp();
bool IsAppActive();

namespace Zel {

// The console line of the render window. Open only with cheats enabled; the
// loop runs the line when the execute flag is set.
struct ConsoleLine {
    bool open = false;
    bool execute = false;
    std::string text;
    int cursor = 0;
};

ConsoleLine& GetConsoleLine();

} // namespace Zel

// The translation of platform (SDL) events into window messages: keys, text
// input, the quit request and window events here, mouse events through the
// mouse emulation. It is the first route of the platform event pump. Also
// the application-inactive flag that focus changes set and DirectInput's
// foreground rule reads.
#pragma once

#include <SDL.h>

namespace Zel {

// Posts the messages an event makes to the owner thread of the window on the
// event's SDL window, as input messages; events for no window are dropped.
// A window's close box closes that window (WM_CLOSE); the system's quit
// request ends every window's message loop (WM_QUIT, exit code 0), and the
// program at once when there is no window.
void TranslatePlatformEvent(const SDL_Event& event);

// True while no window of the emulation has the keyboard focus.
bool IsApplicationInactive();

} // namespace Zel

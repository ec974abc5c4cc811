// The DirectInput emulation's feed from the platform event pump: the mouse
// and keyboard devices, while they exist, see every SDL event after the Win32
// message translation and before the controller manager.
#pragma once

#include <SDL.h>

void FeedDirectInputEvent(const SDL_Event& event);

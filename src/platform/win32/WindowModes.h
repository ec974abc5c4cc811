// Window modes: switching a window between windowed and full screen on a
// display while it keeps the engine's fixed client size, and the scale,
// letterbox offsets and GL viewport that fit that client into whatever size
// the SDL window has. Window creation, SetWindowPos, the display-settings
// calls and the GL layer change modes here; the mouse maps its coordinates
// with the scale and offsets.
#pragma once

#include <SDL.h>

struct HWND_Mac;

namespace Zel {

// The display argument that means the SDL window's current display.
constexpr int kCurrentDisplay = -1;

// Sets the window's full-screen state, client size (a width or height of 0
// or less keeps the current one) and display, then recomputes its scale and
// viewport; a switch into or out of full screen, or to another display,
// resets the cursor clip to the whole desktop. Nothing happens when nothing
// changes. The first call on a window takes the SDL window's size as the
// client size. A window without an SDL window is left alone.
void ApplyWindowMode(HWND_Mac& window, bool fullScreen, int width, int height, int display);
// Scale and letterbox offsets from the client size and the SDL window's size.
void UpdateWindowScale(HWND_Mac& window);
// The letterboxed viewport, recorded and, when the SDL window is the current
// GL window, given to the GL layer as the place of the client's pixels, the
// GL viewport then covering the whole client; zero otherwise.
void UpdateWindowViewport(HWND_Mac& window);

// In either full-screen mode.
bool IsFullScreenWindow(SDL_Window* sdlWindow);
// Pixel positions and sizes round half away from zero, here and in the
// mouse's coordinate conversions.
int RoundToPixel(double value);

} // namespace Zel

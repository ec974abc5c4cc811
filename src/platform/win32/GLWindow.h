// The GL context of the process's window: an OpenGL ES 2.0 context with the
// fixed-function emulation object made for it.
#pragma once

#include <SDL.h>

namespace Zel {

// Creates the context on the window (8-bit colour channels, the given depth
// and stencil sizes), makes it current and creates the fixed-function
// emulation for it. Null on failure.
SDL_GLContext CreateGLWindowContext(SDL_Window* window, int depthBits, int stencilBits);
// Deletes the emulation object and the context.
void DestroyGLWindowContext(SDL_GLContext context);

} // namespace Zel

// The GL context of the benchmarks that draw: a hidden 16 x 16 window of
// SDL's offscreen driver with an OpenGL ES 2.0 context, the fixed-function
// emulation and the render device set up on it, made once per program.
#pragma once

#include <SDL.h>

#include "render/device/GLRender.h"
#include "render/gles1/GLEntryPoints.h"

namespace Bench {

// False when this machine cannot make the context.
inline bool EnsureGLContext()
{
    static const bool made = [] {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return false;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_Window* window = SDL_CreateWindow("bench", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
        if (context == nullptr)
            return false;
        SDL_GL_MakeCurrent(window, context);
        CreateGLESContext();
        GLRender::SetupDevice();
        return true;
    }();
    return made;
}

// The context with a viewport of the size and texturing on; without a
// context the benchmark is skipped with an error, and false.
template <typename State>
bool StartDrawing(State& state, int width, int height)
{
    if (!EnsureGLContext()) {
        state.SkipWithError("no OpenGL ES 2.0 context");
        return false;
    }
    glViewport(0, 0, width, height);
    glEnable(GL_TEXTURE_2D);
    return true;
}

} // namespace Bench

/*
 * Pairs an SDL context with the fixed-function emulation built on it: creation makes the context
 * first and the emulation second, and destruction takes them down in reverse.
 */
#include "platform/win32/GLWindow.h"

#include "render/gles1/GLEntryPoints.h"

namespace Zel {

SDL_GLContext CreateGLWindowContext(SDL_Window* window, int depthBits, int stencilBits)
{
    if (!window)
        return nullptr;
    // SDL reads these attributes while creating a context, so they must be set before
    // SDL_GL_CreateContext.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, stencilBits);
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context)
        return nullptr;
    // GL calls act on the thread's current context, so this comes before the emulation is created.
    SDL_GL_MakeCurrent(window, context);
    CreateGLESContext();
    return context;
}

void DestroyGLWindowContext(SDL_GLContext context)
{
    // The emulation's programs go before the context that holds them.
    DestroyGLESContext();
    if (context)
        SDL_GL_DeleteContext(context);
}

} // namespace Zel

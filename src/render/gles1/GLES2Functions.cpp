#include "render/gles1/GLES2Functions.h"

#include <SDL.h>

namespace OpenGLES {

namespace {

template <typename Pointer>
bool LoadOne(Pointer& pointer, const char* name)
{
    pointer = reinterpret_cast<Pointer>(SDL_GL_GetProcAddress(name));
    return pointer != nullptr;
}

} // namespace

bool GLES2Functions::Load()
{
    bool loaded = true;
    loaded &= LoadOne(Clear, "glClear");
    loaded &= LoadOne(ClearColor, "glClearColor");
    loaded &= LoadOne(Viewport, "glViewport");
    loaded &= LoadOne(Enable, "glEnable");
    loaded &= LoadOne(Disable, "glDisable");
    loaded &= LoadOne(BlendFunc, "glBlendFunc");
    loaded &= LoadOne(ReadPixels, "glReadPixels");
    loaded &= LoadOne(GetString, "glGetString");
    loaded &= LoadOne(Finish, "glFinish");
    return loaded;
}

} // namespace OpenGLES

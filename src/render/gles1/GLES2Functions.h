// The real OpenGL ES 2.0 functions, reached through pointers that SDL loads
// from the driver. The engine's own gl entry points carry the desktop names
// and serve the fixed-function emulation, so the driver's functions are never
// linked by name.
#pragma once

#define GL_GLES_PROTOTYPES 0
#include <GLES2/gl2.h>

namespace OpenGLES {

struct GLES2Functions {
    PFNGLCLEARPROC Clear = nullptr;
    PFNGLCLEARCOLORPROC ClearColor = nullptr;
    PFNGLVIEWPORTPROC Viewport = nullptr;
    PFNGLENABLEPROC Enable = nullptr;
    PFNGLDISABLEPROC Disable = nullptr;
    PFNGLBLENDFUNCPROC BlendFunc = nullptr;
    PFNGLREADPIXELSPROC ReadPixels = nullptr;
    PFNGLGETSTRINGPROC GetString = nullptr;
    PFNGLFINISHPROC Finish = nullptr;

    // Loads every pointer from the current context's driver; false when one
    // is missing (no context, or not an OpenGL ES 2.0 driver).
    bool Load();
};

} // namespace OpenGLES

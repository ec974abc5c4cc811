// The WGL calls through which the engine manages GL contexts, pixel formats
// and off-screen pbuffers, on SDL's GL contexts and the emulated device
// contexts. A context is an SDL GL context; a pbuffer is a second device
// context on the same window with its creation attributes. Pixel formats
// asked for through wglChoosePixelFormatARB are kept per device context as
// attribute maps with negative numbers; two pbuffer formats are built in.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>

#include "platform/WinTypes.h"

#define WGL_DRAW_TO_WINDOW_ARB 0x2001
#define WGL_ACCELERATION_ARB 0x2003
#define WGL_DRAW_TO_PBUFFER_ARB 0x202D
#define WGL_DOUBLE_BUFFER_ARB 0x2011
#define WGL_COLOR_BITS_ARB 0x2014
#define WGL_RED_BITS_ARB 0x2015
#define WGL_GREEN_BITS_ARB 0x2017
#define WGL_BLUE_BITS_ARB 0x2019
#define WGL_ALPHA_BITS_ARB 0x201B
#define WGL_DEPTH_BITS_ARB 0x2022
#define WGL_STENCIL_BITS_ARB 0x2023
#define WGL_FULL_ACCELERATION_ARB 0x2027
#define WGL_BIND_TO_TEXTURE_RGBA_ARB 0x2071
#define WGL_SAMPLE_BUFFERS_ARB 0x2041
#define WGL_SAMPLES_ARB 0x2042
#define WGL_BIND_TO_TEXTURE_DEPTH_NV 0x20A3

// The built-in pbuffer formats of every device context.
constexpr int kColourTexturePixelFormat = -1;
constexpr int kDepthTexturePixelFormat = -2;

struct HGLRC_Mac {
    SDL_GLContext context = nullptr;
    SDL_Window* window = nullptr;
    // The context that was current when a pbuffer-format context was made
    // beside it; none otherwise.
    SDL_GLContext createdBeside = nullptr;
};
using HGLRC = HGLRC_Mac*;

struct HPBUFFERARB_Mac {
    HDC deviceContext = nullptr;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::map<std::int32_t, std::int32_t> attributes;
};
using HPBUFFERARB = HPBUFFERARB_Mac*;

BOOL wglMakeCurrent(HDC deviceContext, HGLRC context);
BOOL wglMakeContextCurrentARB(HDC drawDC, HDC readDC, HGLRC context);
HDC wglGetCurrentDC();
HGLRC wglGetCurrentContext();
HGLRC wglCreateContext(HDC deviceContext);
BOOL wglShareLists(HGLRC first, HGLRC second);
// Deleting the current context empties the current binding.
BOOL wglDeleteContext(HGLRC context);
BOOL wglSwapIntervalEXT(int interval);
BOOL wglChoosePixelFormatARB(HDC deviceContext, const int* intAttributes, const float* floatAttributes,
                             UINT maxFormats, int* formats, UINT* count);
HPBUFFERARB wglCreatePbufferARB(HDC deviceContext, int format, int width, int height, const int* attributes);
HDC wglGetPbufferDCARB(HPBUFFERARB pbuffer);
int wglReleasePbufferDCARB(HPBUFFERARB pbuffer, HDC deviceContext);
BOOL wglDestroyPbufferARB(HPBUFFERARB pbuffer);
BOOL wglBindTexImageARB(HPBUFFERARB pbuffer, int buffer);

namespace Zel {

// The registered formats of a device context (built-ins included); empty
// when it has no entry.
std::size_t GetWGLFormatCount(HDC deviceContext);
// Empties the format registry (program exit, tests).
void ClearWGLRegistry();

} // namespace Zel

/*
 * Carries the WGL calls for contexts, pixel formats and pbuffers over to SDL windows and GL
 * contexts. A format is chosen for a device context, set on it, and read back when a context is
 * created to find the depth and stencil sizes. Negative format numbers index a list kept for each
 * device context, while positive ones are looked up through DescribePixelFormat. The current pair
 * is remembered here, so that calls which must switch contexts for a moment can put it back.
 */
#include "render/device/WGL.h"

#include <vector>

#include "platform/win32/GDI.h"
#include "platform/win32/GLWindow.h"
#include "platform/win32/WindowModes.h"
#include "platform/win32/Windows.h"
#include "render/gles1/GLEntryPoints.h"

namespace {

using AttributeMap = std::map<std::int32_t, std::int32_t>;

// The pair last made current through wglMakeCurrent; both are null when nothing is. It owns
// neither.
struct Binding {
    HDC deviceContext = nullptr;
    HGLRC context = nullptr;
};

Binding g_current;
// The context the fixed-function emulation was made for: every creation
// makes a new emulation.
SDL_GLContext g_emulationContext = nullptr;
// A format number is a position in its list, -1 being the first entry, so entries must not be
// reordered or removed singly while numbers are in use.
std::map<HDC, std::vector<AttributeMap>> g_formats;

const std::vector<AttributeMap>& BuiltInFormats()
{
    static const std::vector<AttributeMap> formats = {
        {{WGL_DRAW_TO_PBUFFER_ARB, 1},
         {WGL_BIND_TO_TEXTURE_RGBA_ARB, 1},
         {WGL_COLOR_BITS_ARB, 32},
         {WGL_RED_BITS_ARB, 8},
         {WGL_GREEN_BITS_ARB, 8},
         {WGL_BLUE_BITS_ARB, 8},
         {WGL_ALPHA_BITS_ARB, 8}},
        {{WGL_DRAW_TO_PBUFFER_ARB, 1},
         {WGL_BIND_TO_TEXTURE_DEPTH_NV, 1},
         {WGL_DEPTH_BITS_ARB, 24},
         {WGL_STENCIL_BITS_ARB, 8}},
    };
    return formats;
}

// The lists start out with the two built-in formats on first use, so the first format added by a
// request is number -3.
std::vector<AttributeMap>& FormatsOf(HDC deviceContext)
{
    std::vector<AttributeMap>& formats = g_formats[deviceContext];
    if (formats.empty())
        formats = BuiltInFormats();
    return formats;
}

// Pairs up to attribute 0; a later pair overrides an earlier one.
AttributeMap ReadAttributes(const int* attributes)
{
    AttributeMap map;
    if (!attributes)
        return map;
    // Steps by pairs, so a value of 0 does not end the list; only a 0 in the attribute's place
    // does.
    for (; attributes[0] != 0; attributes += 2)
        map[attributes[0]] = attributes[1];
    return map;
}

// An attribute that is absent reads the same as one set to 0.
std::int32_t ValueOf(const AttributeMap& map, std::int32_t attribute)
{
    const auto found = map.find(attribute);
    return found == map.end() ? 0 : found->second;
}

SDL_Window* SdlWindowOf(HDC deviceContext)
{
    if (!deviceContext)
        return nullptr;
    HWND_Mac* window = Zel::FindWindowRecord(deviceContext->window);
    return window ? window->sdlWindow : nullptr;
}

void RestoreBinding(const Binding& binding)
{
    if (binding.context && binding.deviceContext)
        SDL_GL_MakeCurrent(SdlWindowOf(binding.deviceContext), binding.context->context);
    else
        SDL_GL_MakeCurrent(nullptr, nullptr);
}

} // namespace

BOOL wglMakeCurrent(HDC deviceContext, HGLRC context)
{
    // Must come before the switch, as glFlush acts on the context that is current at the time.
    if (g_current.context && g_current.context != context)
        glFlush();
    if (!context) {
        SDL_GL_MakeCurrent(nullptr, nullptr);
        g_current = {};
        return 1;
    }
    // Refused without touching the remembered pair, which stays current.
    if (!deviceContext)
        return 0;
    SDL_GL_MakeCurrent(SdlWindowOf(deviceContext), context->context);
    g_current = {deviceContext, context};
    return 1;
}

BOOL wglMakeContextCurrentARB(HDC drawDC, HDC, HGLRC context)
{
    // A context without a device context changes nothing, yet answers 1. The separate read device
    // context is ignored.
    if (!drawDC && context)
        return 1;
    wglMakeCurrent(drawDC, context);
    return 1;
}

HDC wglGetCurrentDC()
{
    return g_current.deviceContext;
}

HGLRC wglGetCurrentContext()
{
    return g_current.context;
}

// The answer is a record the caller ends with wglDeleteContext. The new context is not left
// current: the earlier binding is put back on success and failure alike, so wglMakeCurrent must
// follow.
HGLRC wglCreateContext(HDC deviceContext)
{
    if (!deviceContext)
        return nullptr;
    const int format = GetPixelFormat(deviceContext);
    int depthBits = 0;
    int stencilBits = 0;
    SDL_GLContext beside = nullptr;
    if (format == kColourTexturePixelFormat || format == kDepthTexturePixelFormat) {
        // Texture formats note the context current at this moment, which wglShareLists compares
        // later; their depth and stencil sizes stay 0.
        beside = g_current.context ? g_current.context->context : nullptr;
    } else if (format < 0) {
        const std::vector<AttributeMap>& formats = FormatsOf(deviceContext);
        // Format -3 gives entry 2, the third of the list. Widening before the negation keeps the
        // smallest int from overflowing.
        const std::size_t entry = static_cast<std::size_t>(-static_cast<std::int64_t>(format)) - 1;
        if (entry >= formats.size())
            return nullptr;
        depthBits = ValueOf(formats[entry], WGL_DEPTH_BITS_ARB);
        stencilBits = ValueOf(formats[entry], WGL_STENCIL_BITS_ARB);
    } else if (format > 0) {
        PIXELFORMATDESCRIPTOR descriptor{};
        if (DescribePixelFormat(deviceContext, format, sizeof(descriptor), &descriptor) == 0)
            return nullptr;
        depthBits = descriptor.cDepthBits;
        stencilBits = descriptor.cStencilBits;
    } else {
        return nullptr;
    }
    SDL_Window* window = SdlWindowOf(deviceContext);
    SDL_GLContext created = Zel::CreateGLWindowContext(window, depthBits, stencilBits);
    if (!created) {
        RestoreBinding(g_current);
        return nullptr;
    }
    g_emulationContext = created;
    auto* record = new HGLRC_Mac{created, window, beside};
    // Runs while the new context is still current, before the binding is put back.
    if (window && Zel::IsFullScreenWindow(window)) {
        if (HWND_Mac* windowRecord = Zel::FindWindowRecord(deviceContext->window)) {
            Zel::UpdateWindowScale(*windowRecord);
            Zel::UpdateWindowViewport(*windowRecord);
        }
    }
    // Creating a context made it current.
    RestoreBinding(g_current);
    return record;
}

// Shares nothing itself; it answers whether second was created with a texture format while first
// was current.
BOOL wglShareLists(HGLRC first, HGLRC second)
{
    return first && second && second->createdBeside && second->createdBeside == first->context ? 1 : 0;
}

BOOL wglDeleteContext(HGLRC context)
{
    if (!context)
        return 0;
    // The remembered pair is cleared first, so the restore further down cannot bring back the
    // context being deleted.
    if (g_current.context == context) {
        SDL_GL_MakeCurrent(nullptr, nullptr);
        g_current = {};
    }
    // Only the context created last can match; deleting an older one leaves the emulation alone.
    if (context->context == g_emulationContext) {
        // The emulation's programs go, in their own context, before the
        // context that holds them.
        SDL_GL_MakeCurrent(context->window, context->context);
        DestroyGLESContext();
        g_emulationContext = nullptr;
        RestoreBinding(g_current);
    }
    SDL_GL_DeleteContext(context->context);
    delete context;
    return 1;
}

BOOL wglSwapIntervalEXT(int interval)
{
    // Every interval other than 0 becomes 1, so 2 also waits for one refresh. SDL's 0 for success
    // is turned into 1.
    return SDL_GL_SetSwapInterval(interval != 0 ? 1 : 0) == 0 ? 1 : 0;
}

// Matches nothing against existing formats: a request for a window is stored as a new format even
// when an equal one is there, and pbuffer requests with a texture attribute get one of two fixed
// numbers. At most one format is written, whatever maxFormats allows.
BOOL wglChoosePixelFormatARB(HDC deviceContext, const int* intAttributes, const float*, UINT maxFormats,
                             int* formats, UINT* count)
{
    std::vector<AttributeMap>& list = FormatsOf(deviceContext);
    if (!intAttributes)
        return 0;
    AttributeMap request = ReadAttributes(intAttributes);
    int format = 0;
    if (ValueOf(request, WGL_DRAW_TO_PBUFFER_ARB) != 0) {
        if (ValueOf(request, WGL_BIND_TO_TEXTURE_RGBA_ARB) != 0)
            format = kColourTexturePixelFormat;
        else if (ValueOf(request, WGL_BIND_TO_TEXTURE_DEPTH_NV) != 0)
            format = kDepthTexturePixelFormat;
    } else {
        list.push_back(std::move(request));
        // Taken after the push, so the number names the entry just added.
        format = -static_cast<int>(list.size());
    }
    if (maxFormats != 0 && formats)
        *formats = format;
    if (count)
        *count = 1;
    return 1;
}

HPBUFFERARB wglCreatePbufferARB(HDC deviceContext, int format, int width, int height, const int* attributes)
{
    if (!deviceContext)
        return nullptr;
    auto* pbuffer = new HPBUFFERARB_Mac;
    pbuffer->attributes = ReadAttributes(attributes);
    pbuffer->width = width;
    pbuffer->height = height;
    pbuffer->deviceContext = Zel::CreateWindowDC(deviceContext->window);
    const std::vector<AttributeMap> copy = FormatsOf(deviceContext);
    // The pbuffer's device context is a new key. Without the copy, format -3 would find only the
    // two built-in entries there and wglCreateContext would answer null. Later additions to either
    // list are not seen by the other.
    g_formats[pbuffer->deviceContext] = copy;
    SetPixelFormat(pbuffer->deviceContext, format, nullptr);
    return pbuffer;
}

HDC wglGetPbufferDCARB(HPBUFFERARB pbuffer)
{
    return pbuffer ? pbuffer->deviceContext : nullptr;
}

// The format list goes with the device context, so a later one at the same address does not
// inherit it. Clearing the pointer makes a second release answer 0.
int wglReleasePbufferDCARB(HPBUFFERARB pbuffer, HDC)
{
    if (!pbuffer || !pbuffer->deviceContext)
        return 0;
    g_formats.erase(pbuffer->deviceContext);
    Zel::ReleaseDeviceContext(pbuffer->deviceContext);
    pbuffer->deviceContext = nullptr;
    return 1;
}

BOOL wglDestroyPbufferARB(HPBUFFERARB pbuffer)
{
    if (!pbuffer)
        return 0;
    // Release the device context first: wglReleasePbufferDCARB reads it from this record.
    delete pbuffer;
    return 1;
}

BOOL wglBindTexImageARB(HPBUFFERARB pbuffer, int)
{
    if (!pbuffer)
        return 1;
    // The detach below bypasses wglMakeCurrent, so the remembered pair still holds and can be
    // bound again.
    const Binding remembered = g_current;
    if (g_current.context)
        glFlush();
    SDL_GL_MakeCurrent(nullptr, nullptr);
    OpenGLES::GLES2().BindFramebuffer(GL_FRAMEBUFFER, 0);
    RestoreBinding(remembered);
    return 1;
}

namespace Zel {

std::size_t GetWGLFormatCount(HDC deviceContext)
{
    // Uses find so that asking does not create a list: a device context not used yet counts 0, not
    // 2.
    const auto found = g_formats.find(deviceContext);
    return found == g_formats.end() ? 0 : found->second.size();
}

void ClearWGLRegistry()
{
    // Lists begin again from the built-in formats, so numbers from -3 down given out earlier no
    // longer name their entries. The current binding is not touched.
    g_formats.clear();
}

} // namespace Zel

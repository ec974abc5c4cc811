/*
 * Implements the gl functions the engine calls, with their desktop names and habits, on top of
 * OpenGL ES 2.0. State, matrix, lighting and texture calls go to the current OpenGLES20Context,
 * and without one they are dropped or get a default answer; shader, uniform and several buffer
 * calls go straight through the GLES2() table, which must be loaded first. On the way, BGRA,
 * 16-bit and DXT texels become RGBA bytes, and viewport, scissor and read-back rectangles are
 * moved to the client's place in the window. The state kept here (viewport, placement, texture
 * layouts, light 0) has to stay in step with the context, so CreateGLESContext resets what
 * belonged to the old one.
 */
#include "render/gles1/GLEntryPoints.h"

#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/DisplayMetrics.h"
#include "render/gles1/DXTDecoding.h"
#include "render/gles1/MipmapBuilder.h"
#include "render/gles1/OpenGLES20Context.h"
#include "render/gles1/PixelConversion.h"

using OpenGLES::GLES2;
using OpenGLES::OpenGLES2::GetCurrentContext;
using OpenGLES::OpenGLES2::OpenGLES20Context;

namespace {

// The frame every screen is laid out for.
constexpr GLsizei kFrameWidth = 1024;
constexpr GLsizei kFrameHeight = 768;
// The engine sets up its stencil shadows for an 8-bit stencil buffer.
constexpr GLint kReportedStencilBits = 8;
// Size of one texel or pixel in the converted images and read-back buffers, which hold one byte
// per channel.
constexpr int kRGBABytes = 4;
constexpr int kRGBBytes = 3;
// The four PVRTC formats have consecutive values, 0x8C00 to 0x8C03, so a first and a last value
// are enough for a range test.
constexpr GLenum kFirstPVRTCFormat = GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG;
constexpr GLenum kLastPVRTCFormat = GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG;
// The desktop extensions the emulation stands in for, in the order the
// engine's capability set-up expects them after the driver's own.
constexpr const char* kEmulatedExtensions =
    " GL_EXT_bgra GL_ARB_texture_cube_map GL_ARB_vertex_program GL_ARB_fragment_program GL_ARB_multitexture"
    " GL_NV_register_combiners GL_NV_texture_shader GL_ARB_depth_texture GL_ARB_vertex_buffer_object";

// The viewport as the engine asked for it, before the phone shift and the window placement.
// glGetIntegerv answers from this record, so a caller that saves the viewport and sets it again
// does not have the shift applied twice.
struct ViewportRecord {
    GLint x = 0;
    GLint y = 0;
    GLsizei width = kFrameWidth;
    GLsizei height = kFrameHeight;
};

// The client area's place in the window's pixels (SetWindowPlacement).
struct WindowPlacement {
    GLint x = 0;
    GLint y = 0;
    // A size of zero means that no placement is set, which is what an empty initialiser gives.
    GLsizei width = 0;
    GLsizei height = 0;
    // The client size is the coordinate space the engine draws in; width and height are the window
    // pixels that this space covers. A 1024-wide client placed over 1536 pixels is scaled by 1.5.
    GLsizei clientWidth = 0;
    GLsizei clientHeight = 0;
};

// The pixel layout a texture's level 0 was defined with, so that updates
// can keep it.
struct TextureFormat {
    // glTexSubImage2D compares its own format with this one, because OpenGL ES 2.0 wants an update
    // to match the layout the level was defined with.
    GLenum format;
    GLenum type;
    // GL_RGB5 or GL_RGB5_A1 when the level was made from 16-bit texels
    // converted to RGBA bytes, else 0.
    GLint convertedFrom = 0;
};

// Owned here from CreateGLESContext to DestroyGLESContext. Not a static
// owner: one destroyed at exit would call into a driver already unloaded.
OpenGLES20Context* g_context = nullptr;
// Counts glLightfv calls over the whole run; creating a context does not set it back.
std::uint32_t g_lightfvCalls = 0;
ViewportRecord g_viewport;
WindowPlacement g_placement;
// Owns the text that glGetString returns for GL_EXTENSIONS, so it has to outlive that call. The
// next such query rebuilds it and may invalidate the earlier pointer.
std::string g_extensions;
// Keyed by texture name. Entries must go when a name is deleted or the context is replaced, since
// GL may hand out the same number again.
std::unordered_map<GLuint, TextureFormat> g_textureFormats;
// Whether GL light 0 is known to be off; unknown for a new context.
// GL light 0: -1 unknown (after a new context), 0 off, 1 on.
std::int32_t g_light0State = -1;

// Asks for the current context on each call instead of using g_context. The answer can be null, so
// callers test it before use.
OpenGLES20Context* Context()
{
    return GetCurrentContext();
}

// The texture bound to GL_TEXTURE_2D on the active unit.
GLuint BoundTexture2D(OpenGLES20Context& context)
{
    // Starting from 0 makes a query that writes nothing read as texture 0.
    GLint bound = 0;
    context.glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    return static_cast<GLuint>(bound);
}

// The test for a positive size comes first, so zero and negative sizes are refused without being
// rounded. 64 is its own nearest power and passes; 100 is not and fails.
bool IsPowerOfTwo(GLsizei size)
{
    return size > 0 && OpenGLES::NearestPowerOfTwo(size) == size;
}

// Expands DXT blocks to RGBA bytes. An empty result means there is nothing to upload, and the
// caller then leaves the texture level as it was.
std::vector<std::uint8_t> DecodeCompressed(GLenum format, const void* data, GLsizei imageSize, GLsizei width,
                                           GLsizei height)
{
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    // A negative size would turn into a huge unsigned one, so it is taken as 0 bytes.
    const std::size_t size = imageSize > 0 ? static_cast<std::size_t>(imageSize) : 0;
    switch (format) {
    // Both DXT1 variants share one decoder; the caller uploads the result as GL_RGBA either way.
    case GL_COMPRESSED_RGB_S3TC_DXT1_EXT:
    case GL_COMPRESSED_RGBA_S3TC_DXT1_EXT:
        return OpenGLES::DecodeDXT1(bytes, size, width, height, 0);
    case GL_COMPRESSED_RGBA_S3TC_DXT3_EXT:
        return OpenGLES::DecodeDXT3(bytes, size, width, height, 0);
    case GL_COMPRESSED_RGBA_S3TC_DXT5_EXT:
        return OpenGLES::DecodeDXT5(bytes, size, width, height, 0);
    default:
        return {};
    }
}

// The four S3TC formats are consecutive, 0x83F0 to 0x83F3, so the range covers exactly DXT1
// without and with alpha, DXT3 and DXT5.
bool IsDXTFormat(GLenum format)
{
    return format >= GL_COMPRESSED_RGB_S3TC_DXT1_EXT && format <= GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
}

// These five are the internal formats that core OpenGL ES 2.0 accepts. The parameter is signed
// because glTexImage2D passes its internal format as a GLint.
bool IsBaseFormat(GLint format)
{
    switch (format) {
    case GL_ALPHA:
    case GL_RGB:
    case GL_RGBA:
    case GL_LUMINANCE:
    case GL_LUMINANCE_ALPHA:
        return true;
    default:
        return false;
    }
}

// Marks the bound texture's level as made from 16-bit texels of the given
// internal format, so that its updates are converted alike.
void RememberConversion(GLenum target, GLint sourceFormat)
{
    // Call this after the level has been defined: ContextTexImage2D replaces the whole record and
    // so clears an earlier mark. Only GL_TEXTURE_2D is tracked, so cube map faces are passed over.
    OpenGLES20Context* const context = Context();
    if (context && target == GL_TEXTURE_2D)
        g_textureFormats[BoundTexture2D(*context)].convertedFrom = sourceFormat;
}

} // namespace

namespace OpenGLES {

// Turns a desktop internal format into one OpenGL ES 2.0 accepts, where it must equal the pixel
// format. For example, 4 and GL_RGBA8 give GL_RGBA, and GL_RGB8 gives GL_RGBA or GL_RGB depending
// on the pixels supplied. The pixel format itself is not changed, so the caller has to settle that
// first.
GLint MapInternalFormatForES(GLenum format, GLint internalFormat)
{
    switch (internalFormat) {
    // The values 1 to 4 are the old desktop way of naming an internal format by its number of
    // components.
    case 1:
        return GL_LUMINANCE;
    case 2:
        return GL_LUMINANCE_ALPHA;
    case 3:
    case GL_RGB5:
        return GL_RGB;
    case 4:
    case GL_RGBA8:
        return GL_RGBA;
    case GL_RGB8:
        if (format == GL_RGBA)
            return GL_RGBA;
        break;
    default:
        break;
    }
    // OpenGL ES 2.0 takes only the base formats, equal to the pixel format.
    if (!IsBaseFormat(internalFormat) && IsBaseFormat(static_cast<GLint>(format)))
        return static_cast<GLint>(format);
    // Reached by base formats, which need no mapping, and by pairs where neither value is a base
    // format; those go to the driver unchanged.
    return internalFormat;
}

// Moves the origin back by half of what the game screen lacks against the 1024 x 768 frame, which
// keeps the middle of the frame in view. A 960 x 640 screen gives dx = 64 and dy = 128, so x drops
// by 32 and y by 64.
void ShiftViewportForPhoneScreen(GLint& x, GLint& y, int gameWidth, int gameHeight)
{
    // On a screen larger than the frame the difference is negative and that axis is not shifted.
    const int dy = kFrameHeight - gameHeight;
    const int dx = kFrameWidth - gameWidth;
    if (dy > 0)
        y -= dy / 2;
    // The halving is a whole-number division: a difference of 1 passes the test but shifts by 0.
    if (dx >= 1)
        x -= dx / 2;
}

} // namespace OpenGLES

namespace {

// Whether client pixels differ from the pixels drawn to: only while the
// window's own framebuffer is bound (a render target has its own pixels).
bool IsClientPlaced()
{
    // Sizes that are not positive mean no placement. This test also protects PlaceCoordinate,
    // which divides by the client size.
    const WindowPlacement& placement = g_placement;
    if (placement.clientWidth <= 0 || placement.clientHeight <= 0 || placement.width <= 0 || placement.height <= 0)
        return false;
    // A placement that maps each pixel to itself counts as none, which saves the framebuffer query
    // and, for reads, the resampling.
    if (placement.x == 0 && placement.y == 0 && placement.width == placement.clientWidth &&
        placement.height == placement.clientHeight)
        return false;
    // Framebuffer 0 stands for the window. Any other binding is a render target, whose rectangles
    // must not be scaled. The driver is asked each time because the binding can change between
    // calls.
    GLint framebuffer = 0;
    GLES2().GetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    return framebuffer == 0;
}

// A client coordinate in window pixels, rounded to the nearest.
GLint PlaceCoordinate(GLint value, GLint origin, GLsizei placed, GLsizei client)
{
    // The product of two 32-bit values can exceed 32 bits, so it is formed in 64.
    const std::int64_t scaled = std::int64_t{value} * placed;
    // Integer division cuts toward zero, so half the divisor is added away from zero first. With
    // 1024 client pixels over 1536, the value 101 gives 155136, plus 512 makes 155648, and the
    // division yields 152 for the exact 151.5; -101 gives -152.
    const std::int64_t rounded = (scaled >= 0 ? scaled + client / 2 : scaled - client / 2) / client;
    return static_cast<GLint>(origin + rounded);
}

// The client rectangle in window pixels; its edges are placed, so rectangles
// that share an edge in the client share it in the window.
void PlaceRectangle(GLint& x, GLint& y, GLsizei& width, GLsizei& height)
{
    const WindowPlacement& placement = g_placement;
    // Scaling the width by itself could leave gaps or overlaps. At 1.5 times, client columns 0 and
    // 1, each 1 wide, have edges at 0, 2 and 3, so they become 2 and 1 pixels wide and still meet.
    const GLint left = PlaceCoordinate(x, placement.x, placement.width, placement.clientWidth);
    const GLint right = PlaceCoordinate(x + width, placement.x, placement.width, placement.clientWidth);
    const GLint bottom = PlaceCoordinate(y, placement.y, placement.height, placement.clientHeight);
    const GLint top = PlaceCoordinate(y + height, placement.y, placement.height, placement.clientHeight);
    // The parameters are both input and output, so they are overwritten only after all four edges
    // have been worked out from the client values.
    x = left;
    y = bottom;
    width = right - left;
    height = top - bottom;
}

// Last step for both viewport routes. The parameters are local copies, so placing them does not
// touch the remembered g_viewport.
void SetContextViewport(GLint x, GLint y, GLsizei width, GLsizei height)
{
    OpenGLES20Context* context = Context();
    if (!context)
        return;
    if (IsClientPlaced())
        PlaceRectangle(x, y, width, height);
    context->glViewport(x, y, width, height);
}

// Reads width x height client pixels as RGBA bytes: the window's pixels of
// a placed client are sampled at the centre of each client pixel.
void ReadClientPixels(GLint x, GLint y, GLsizei width, GLsizei height, void* pixels)
{
    // Without a placement, client pixels are framebuffer pixels and can be read straight into the
    // caller's memory.
    if (!IsClientPlaced()) {
        ContextReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        return;
    }
    // The placed rectangle is kept apart, because the loops below still need the client width and
    // height to size and index the output.
    GLint placedX = x;
    GLint placedY = y;
    GLsizei placedWidth = width;
    GLsizei placedHeight = height;
    PlaceRectangle(placedX, placedY, placedWidth, placedHeight);
    auto* out = static_cast<std::uint8_t*>(pixels);
    // Rounding can shrink a small rectangle to nothing: with 1024 client pixels over 512, the
    // column at x = 1 has both edges at 1. The output is then filled with zeros, so the caller
    // does not get uninitialised memory.
    if (placedWidth <= 0 || placedHeight <= 0) {
        std::memset(out, 0, static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * kRGBABytes);
        return;
    }
    std::vector<std::uint8_t> placed(static_cast<std::size_t>(placedWidth) * static_cast<std::size_t>(placedHeight) *
                                     kRGBABytes);
    ContextReadPixels(placedX, placedY, placedWidth, placedHeight, GL_RGBA, GL_UNSIGNED_BYTE, placed.data());
    for (GLsizei row = 0; row < height; ++row) {
        // Takes the centre of the client row, (row + 0.5) / height, and scales it in whole
        // numbers. Two rows over 3 placed rows give 1 * 3 / 4 = 0 and 3 * 3 / 4 = 2. The largest
        // numerator factor is 2 * height - 1, so the result stays below placedHeight.
        const std::int64_t sourceRow = (std::int64_t{2} * row + 1) * placedHeight / (std::int64_t{2} * height);
        for (GLsizei column = 0; column < width; ++column) {
            const std::int64_t sourceColumn =
                (std::int64_t{2} * column + 1) * placedWidth / (std::int64_t{2} * width);
            // Both buffers are tightly packed with 4 bytes per pixel, so a pixel's offset is (row
            // * width + column) * 4, each with its own width.
            std::memcpy(out + (static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
                               static_cast<std::size_t>(column)) * kRGBABytes,
                        placed.data() + (static_cast<std::size_t>(sourceRow) * static_cast<std::size_t>(placedWidth) +
                                         static_cast<std::size_t>(sourceColumn)) * kRGBABytes,
                        kRGBABytes);
        }
    }
}

} // namespace

// Only stores the values. A viewport or scissor already sent to the context keeps its old place
// until it is set again.
void SetWindowPlacement(GLint x, GLint y, GLsizei width, GLsizei height, GLsizei clientWidth,
                        GLsizei clientHeight)
{
    g_placement = {x, y, width, height, clientWidth, clientHeight};
}

// Builds the context and brings the bookkeeping back to what holds for a fresh one. Calling it
// again replaces the old context.
void CreateGLESContext()
{
    // The old context goes before the new one is built, so the two never exist together; on the
    // first call the pointer is null and delete does nothing.
    delete g_context;
    g_context = new OpenGLES20Context();
    // A new context draws unplaced until the window modes place it.
    g_placement = {};
    // Texture names belong to the old context. A record left behind would make updates of a new
    // texture with the same number be converted wrongly.
    g_textureFormats.clear();
    // Unknown makes the next EnableLight0 or DisableLight0 reach GL instead of being skipped on
    // the strength of the old context's state.
    g_light0State = -1;
    // A new context has no array buffer bound, so the noted binding has to say 0 as well.
    OpenGLES::NoteArrayBufferBinding(0);
    OpenGLES::ResetImmediateBuffers();
    OpenGLES::ResetStateFrontEnd();
}

// May be called without a context or twice over, since the pointer is cleared after the delete.
void DestroyGLESContext()
{
    delete g_context;
    g_context = nullptr;
    g_textureFormats.clear();
}

void ContextColor4f(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha)
{
    if (OpenGLES20Context* context = Context())
        context->glColor4f(red, green, blue, alpha);
}

void ContextTexImage2D(GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height, GLint border,
                       GLenum format, GLenum type, const void* pixels)
{
    OpenGLES20Context* const context = Context();
    if (!context)
        return;
    // Stores a fresh record whatever the level, with convertedFrom back at 0. Code that converts
    // 16-bit texels must therefore mark the texture after this call, not before.
    if (target == GL_TEXTURE_2D)
        g_textureFormats[BoundTexture2D(*context)] = {format, type};
    context->glTexImage2D(target, level, internalformat, width, height, border, format, type, pixels);
}

// Takes framebuffer pixels and applies no window placement; ReadClientPixels does that before it
// calls here.
void ContextReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, void* pixels)
{
    if (OpenGLES20Context* context = Context())
        context->glReadPixels(x, y, width, height, format, type, pixels);
}

// Leaves out the phone screen shift that glViewport applies, but the window placement still takes
// effect.
void SetViewportUnshifted(GLint x, GLint y, GLsizei width, GLsizei height)
{
    g_viewport = {x, y, width, height};
    SetContextViewport(x, y, width, height);
}

// Changes only what glGetIntegerv reports for GL_VIEWPORT and sends nothing to the context.
// Fractions are cut off, so 767.9 is remembered as 767.
void SetRememberedViewport(float width, float height)
{
    g_viewport = {0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height)};
}

// Skips the GL call when light 0 is known to be off already; from the unknown state the call is
// made.
void DisableLight0()
{
    if (g_light0State == 0)
        return;
    // The call comes before the record, and the record holds only while light 0 is switched
    // through this pair of functions.
    glDisable(GL_LIGHT0);
    g_light0State = 0;
}

void EnableLight0()
{
    if (g_light0State == 1)
        return;
    glEnable(GL_LIGHT0);
    g_light0State = 1;
}

std::int32_t GetLight0State()
{
    return g_light0State;
}

// For use after light 0 may have been switched by another route: the next enable or disable is
// then sent whatever was recorded before.
void ForgetLight0State()
{
    g_light0State = -1;
}

// Two readings that differ show that glLightfv was called in between; the count says nothing about
// which light or parameter was set.
std::uint32_t GetLightfvCallCount()
{
    return g_lightfvCalls;
}

extern "C" {

// The forwarding functions from here on share one pattern: fetch the current context and drop the
// call when there is none.
void glActiveTexture(GLenum texture)
{
    if (OpenGLES20Context* context = Context())
        context->glActiveTexture(texture);
}

void glActiveTextureARB(GLenum texture)
{
    glActiveTexture(texture);
}

void glClientActiveTextureARB(GLenum texture)
{
    if (OpenGLES20Context* context = Context())
        context->glClientActiveTexture(texture);
}

// The array buffer binding is also noted for the immediate-mode code, and before the context test,
// so the note is made even without a context. Other targets are not noted.
void glBindBuffer(GLenum target, GLuint buffer)
{
    if (target == GL_ARRAY_BUFFER)
        OpenGLES::NoteArrayBufferBinding(buffer);
    if (OpenGLES20Context* context = Context())
        context->glBindBuffer(target, buffer);
}

void glBufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage)
{
    if (OpenGLES20Context* context = Context())
        context->glBufferData(target, size, data, usage);
}

void glBufferDataARB(GLenum target, GLsizeiptr size, const void* data, GLenum usage)
{
    glBufferData(target, size, data, usage);
}

void glDeleteBuffers(GLsizei n, const GLuint* buffers)
{
    if (OpenGLES20Context* context = Context())
        context->glDeleteBuffers(n, buffers);
}

void glGenBuffers(GLsizei n, GLuint* buffers)
{
    if (OpenGLES20Context* context = Context())
        context->glGenBuffers(n, buffers);
}

void glGetBufferParameterivARB(GLenum target, GLenum pname, GLint* params)
{
    if (OpenGLES20Context* context = Context())
        context->glGetBufferParameteriv(target, pname, params);
}

void glBlendFunc(GLenum sfactor, GLenum dfactor)
{
    if (OpenGLES20Context* context = Context())
        context->glBlendFunc(sfactor, dfactor);
}

void glClear(GLbitfield mask)
{
    if (OpenGLES20Context* context = Context())
        context->glClear(mask);
}

void glClearColor(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha)
{
    if (OpenGLES20Context* context = Context())
        context->glClearColor(red, green, blue, alpha);
}

void glClearStencil(GLint s)
{
    if (OpenGLES20Context* context = Context())
        context->glClearStencil(s);
}

void glColorMask(GLboolean red, GLboolean green, GLboolean blue, GLboolean alpha)
{
    if (OpenGLES20Context* context = Context())
        context->glColorMask(red, green, blue, alpha);
}

void glDepthFunc(GLenum func)
{
    if (OpenGLES20Context* context = Context())
        context->glDepthFunc(func);
}

void glDepthMask(GLboolean flag)
{
    if (OpenGLES20Context* context = Context())
        context->glDepthMask(flag);
}

void glFlush()
{
    if (OpenGLES20Context* context = Context())
        context->glFlush();
}

void glFrontFace(GLenum mode)
{
    if (OpenGLES20Context* context = Context())
        context->glFrontFace(mode);
}

void glLineWidth(GLfloat width)
{
    if (OpenGLES20Context* context = Context())
        context->glLineWidth(width);
}

void glPixelStorei(GLenum pname, GLint param)
{
    if (OpenGLES20Context* context = Context())
        context->glPixelStorei(pname, param);
}

void glPointSize(GLfloat size)
{
    if (OpenGLES20Context* context = Context())
        context->glPointSize(size);
}

// The scissor box gets the same placement as the viewport, so that clipping lines up with what is
// drawn; the phone screen shift is not applied to it.
void glScissor(GLint x, GLint y, GLsizei width, GLsizei height)
{
    OpenGLES20Context* context = Context();
    if (!context)
        return;
    if (IsClientPlaced())
        PlaceRectangle(x, y, width, height);
    context->glScissor(x, y, width, height);
}

void glStencilFunc(GLenum func, GLint ref, GLuint mask)
{
    if (OpenGLES20Context* context = Context())
        context->glStencilFunc(func, ref, mask);
}

void glStencilMask(GLuint mask)
{
    if (OpenGLES20Context* context = Context())
        context->glStencilMask(mask);
}

void glStencilOp(GLenum fail, GLenum zfail, GLenum zpass)
{
    if (OpenGLES20Context* context = Context())
        context->glStencilOp(fail, zfail, zpass);
}

// OpenGL ES has only the float form of this call, so the double is narrowed.
void glClearDepth(double depth)
{
    if (OpenGLES20Context* context = Context())
        context->glClearDepthf(static_cast<GLfloat>(depth));
}

void glCopyTexImage2D(GLenum target, GLint level, GLenum internalformat, GLint x, GLint y, GLsizei width,
                      GLsizei height, GLint border)
{
    if (OpenGLES20Context* context = Context())
        context->glCopyTexImage2D(target, level, internalformat, x, y, width, height, border);
}

void glCopyTexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLint x, GLint y, GLsizei width,
                         GLsizei height)
{
    if (OpenGLES20Context* context = Context())
        context->glCopyTexSubImage2D(target, level, xoffset, yoffset, x, y, width, height);
}

// Drops the layout records first, so that a name GL gives out again does not start with an old
// texture's layout. Names without a record are simply passed over.
void glDeleteTextures(GLsizei n, const GLuint* textures)
{
    OpenGLES20Context* const context = Context();
    if (!context)
        return;
    for (GLsizei i = 0; i < n; ++i)
        g_textureFormats.erase(textures[i]);
    context->glDeleteTextures(n, textures);
}

void glGenTextures(GLsizei n, GLuint* textures)
{
    if (OpenGLES20Context* context = Context())
        context->glGenTextures(n, textures);
}

GLboolean glIsTexture(GLuint texture)
{
    OpenGLES20Context* const context = Context();
    return context ? context->glIsTexture(texture) : GL_FALSE;
}

void glTexEnvi(GLenum target, GLenum pname, GLint param)
{
    if (OpenGLES20Context* context = Context())
        context->glTexEnvi(target, pname, param);
}

// Brings an update into the layout its level was stored with. BGRA bytes are reordered first; then
// the record of the bound texture decides whether 16-bit texels are expanded or the type is
// replaced.
void glTexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width, GLsizei height,
                     GLenum format, GLenum type, const void* pixels)
{
    OpenGLES20Context* const context = Context();
    if (!context)
        return;
    // Declared outside the branches because pixels may point into it until the upload at the end.
    std::vector<std::uint8_t> converted;
    if (format == GL_BGRA && type == GL_UNSIGNED_BYTE && pixels) {
        converted = OpenGLES::ReorderBGRAToRGBA(pixels, width, height);
        pixels = converted.data();
        format = GL_RGBA;
    }
    if (target == GL_TEXTURE_2D) {
        // Uses find, not the index operator, so that a texture defined by another route does not
        // gain an empty record.
        const auto known = g_textureFormats.find(BoundTexture2D(*context));
        if (known != g_textureFormats.end() && known->second.convertedFrom != 0) {
            // 16-bit texels of a level kept as RGBA bytes are converted the
            // same way; taken as bytes they would be read past their end.
            if (type != GL_UNSIGNED_BYTE && pixels) {
                // The flag tells the converter whether the level came from the variant with an
                // alpha bit. A 4 x 4 update holds 32 bytes of 16-bit texels and grows to 64 bytes
                // of RGBA. Reordered BGRA data does not get here, because its type is
                // GL_UNSIGNED_BYTE.
                converted = OpenGLES::ConvertRGB5ToRGBA(pixels, width, height,
                                                        known->second.convertedFrom == GL_RGB5_A1);
                pixels = converted.data();
                format = GL_RGBA;
                type = GL_UNSIGNED_BYTE;
            }
        } else if (known != g_textureFormats.end() && known->second.format == format) {
            // With the same format, the type recorded for the level replaces the caller's, since
            // OpenGL ES 2.0 expects both to match the definition.
            type = known->second.type;
        }
    }
    context->glTexSubImage2D(target, level, xoffset, yoffset, width, height, format, type, pixels);
}

void glGetFloatv(GLenum pname, GLfloat* data)
{
    if (OpenGLES20Context* context = Context())
        context->glGetFloatv(pname, data);
}

GLboolean glIsEnabled(GLenum cap)
{
    OpenGLES20Context* const context = Context();
    return context ? context->glIsEnabled(cap) : GL_FALSE;
}

void glLightfv(GLenum light, GLenum pname, const GLfloat* params)
{
    // Counted before the context test, so calls that are then dropped count too.
    ++g_lightfvCalls;
    if (OpenGLES20Context* context = Context())
        context->glLightfv(light, pname, params);
}

void glLightModelfv(GLenum pname, const GLfloat* params)
{
    if (OpenGLES20Context* context = Context())
        context->glLightModelfv(pname, params);
}

void glMaterialfv(GLenum face, GLenum pname, const GLfloat* params)
{
    if (OpenGLES20Context* context = Context())
        context->glMaterialfv(face, pname, params);
}

void glLoadIdentity()
{
    if (OpenGLES20Context* context = Context())
        context->glLoadIdentity();
}

void glMatrixMode(GLenum mode)
{
    if (OpenGLES20Context* context = Context())
        context->glMatrixMode(mode);
}

void glMultMatrixf(const GLfloat* m)
{
    if (OpenGLES20Context* context = Context())
        context->glMultMatrixf(m);
}

void glPopMatrix()
{
    if (OpenGLES20Context* context = Context())
        context->glPopMatrix();
}

void glPushMatrix()
{
    if (OpenGLES20Context* context = Context())
        context->glPushMatrix();
}

void glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z)
{
    if (OpenGLES20Context* context = Context())
        context->glRotatef(angle, x, y, z);
}

void glScalef(GLfloat x, GLfloat y, GLfloat z)
{
    if (OpenGLES20Context* context = Context())
        context->glScalef(x, y, z);
}

void glTranslatef(GLfloat x, GLfloat y, GLfloat z)
{
    if (OpenGLES20Context* context = Context())
        context->glTranslatef(x, y, z);
}

void glUseProgram(GLuint program)
{
    if (OpenGLES20Context* context = Context())
        context->glUseProgram(program);
}

void glBindAttribLocation(GLuint program, GLuint index, const GLchar* name)
{
    if (OpenGLES20Context* context = Context())
        context->glBindAttribLocation(program, index, name);
}

GLboolean glIsProgramARB(GLuint program)
{
    OpenGLES20Context* const context = Context();
    return context ? context->glIsProgram(program) : GL_FALSE;
}

// While a buffer is bound to GL_ARRAY_BUFFER, GL reads pointer as a byte offset into that buffer,
// not as an address.
void glVertexAttribPointer(GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride,
                           const void* pointer)
{
    if (OpenGLES20Context* context = Context())
        context->glVertexAttribPointer(index, size, type, normalized, stride, pointer);
}

void glEnableVertexAttribArray(GLuint index)
{
    if (OpenGLES20Context* context = Context())
        context->glEnableVertexAttribArray(index);
}

void glDisableVertexAttribArray(GLuint index)
{
    if (OpenGLES20Context* context = Context())
        context->glDisableVertexAttribArray(index);
}

void glVertexAttrib1f(GLuint index, GLfloat x)
{
    if (OpenGLES20Context* context = Context())
        context->glVertexAttrib1f(index, x);
}

void glVertexAttrib2f(GLuint index, GLfloat x, GLfloat y)
{
    if (OpenGLES20Context* context = Context())
        context->glVertexAttrib2f(index, x, y);
}

void glVertexAttrib3f(GLuint index, GLfloat x, GLfloat y, GLfloat z)
{
    if (OpenGLES20Context* context = Context())
        context->glVertexAttrib3f(index, x, y, z);
}

void glVertexAttrib4f(GLuint index, GLfloat x, GLfloat y, GLfloat z, GLfloat w)
{
    if (OpenGLES20Context* context = Context())
        context->glVertexAttrib4f(index, x, y, z, w);
}

void glGenerateMipmap(GLenum target)
{
    if (OpenGLES20Context* context = Context())
        context->glGenerateMipmap(target);
}

// Notes the array buffer binding as glBindBuffer does, then binds through the driver table without
// asking for a context.
void glBindBufferARB(GLenum target, GLuint buffer)
{
    if (target == GL_ARRAY_BUFFER)
        OpenGLES::NoteArrayBufferBinding(buffer);
    GLES2().BindBuffer(target, buffer);
}

// This function and those down to glGetAttribLocation call the driver through GLES2() with no
// context test, so the table must have been loaded before any of them is used.
void glDeleteBuffersARB(GLsizei n, const GLuint* buffers)
{
    GLES2().DeleteBuffers(n, buffers);
}

void glGenBuffersARB(GLsizei n, GLuint* buffers)
{
    GLES2().GenBuffers(n, buffers);
}

void glBufferSubDataARB(GLenum target, GLintptr offset, GLsizeiptr size, const void* data)
{
    GLES2().BufferSubData(target, offset, size, data);
}

void glBindRenderbuffer(GLenum target, GLuint renderbuffer)
{
    GLES2().BindRenderbuffer(target, renderbuffer);
}

void glDeleteRenderbuffers(GLsizei n, const GLuint* renderbuffers)
{
    GLES2().DeleteRenderbuffers(n, renderbuffers);
}

void glUniform1f(GLint location, GLfloat v0)
{
    GLES2().Uniform1f(location, v0);
}

void glUniform1i(GLint location, GLint v0)
{
    GLES2().Uniform1i(location, v0);
}

void glUniform3fv(GLint location, GLsizei count, const GLfloat* value)
{
    GLES2().Uniform3fv(location, count, value);
}

void glUniform4f(GLint location, GLfloat v0, GLfloat v1, GLfloat v2, GLfloat v3)
{
    GLES2().Uniform4f(location, v0, v1, v2, v3);
}

void glUniform4fv(GLint location, GLsizei count, const GLfloat* value)
{
    GLES2().Uniform4fv(location, count, value);
}

// OpenGL ES 2.0 accepts only GL_FALSE for transpose, so matrices have to arrive in column-major
// order.
void glUniformMatrix4fv(GLint location, GLsizei count, GLboolean transpose, const GLfloat* value)
{
    GLES2().UniformMatrix4fv(location, count, transpose, value);
}

GLuint glCreateProgram()
{
    return GLES2().CreateProgram();
}

void glDeleteProgram(GLuint program)
{
    GLES2().DeleteProgram(program);
}

GLuint glCreateShader(GLenum type)
{
    return GLES2().CreateShader(type);
}

void glDeleteShader(GLuint shader)
{
    GLES2().DeleteShader(shader);
}

// A null length array means that each string ends with a zero byte.
void glShaderSource(GLuint shader, GLsizei count, const GLchar* const* string, const GLint* length)
{
    GLES2().ShaderSource(shader, count, string, length);
}

void glCompileShader(GLuint shader)
{
    GLES2().CompileShader(shader);
}

void glAttachShader(GLuint program, GLuint shader)
{
    GLES2().AttachShader(program, shader);
}

void glLinkProgram(GLuint program)
{
    GLES2().LinkProgram(program);
}

void glGetShaderiv(GLuint shader, GLenum pname, GLint* params)
{
    GLES2().GetShaderiv(shader, pname, params);
}

void glGetProgramiv(GLuint program, GLenum pname, GLint* params)
{
    GLES2().GetProgramiv(program, pname, params);
}

void glGetShaderInfoLog(GLuint shader, GLsizei bufSize, GLsizei* length, GLchar* infoLog)
{
    GLES2().GetShaderInfoLog(shader, bufSize, length, infoLog);
}

void glGetProgramInfoLog(GLuint program, GLsizei bufSize, GLsizei* length, GLchar* infoLog)
{
    GLES2().GetProgramInfoLog(program, bufSize, length, infoLog);
}

// GL answers -1 for a name that is not an active uniform, and the glUniform calls silently ignore
// that location.
GLint glGetUniformLocation(GLuint program, const GLchar* name)
{
    return GLES2().GetUniformLocation(program, name);
}

GLint glGetAttribLocation(GLuint program, const GLchar* name)
{
    return GLES2().GetAttribLocation(program, name);
}

// This and the next three are desktop calls that are accepted and ignored, so code that makes them
// needs no special case.
void glActiveStencilFaceEXT(GLenum) {}

void glColorMaterial(GLenum, GLenum) {}

void glDrawBuffer(GLenum) {}

void glTexGeni(GLenum, GLenum, GLint) {}

// Reports success without consulting the driver, so a loop that drains errors ends at once. Errors
// raised by the driver stay queued there.
GLenum glGetError()
{
    return GL_NO_ERROR;
}

void glBindTexture(GLenum target, GLuint texture)
{
    // Core OpenGL ES 2.0 has no 3D textures. The call is dropped and the previous bindings stay in
    // force.
    if (target == GL_TEXTURE_3D)
        return;
    if (OpenGLES20Context* context = Context())
        context->glBindTexture(target, texture);
}

void glTexParameteri(GLenum target, GLenum pname, GLint param)
{
    // The third wrap direction matters only for 3D textures, whose binds are dropped as well.
    if (pname == GL_TEXTURE_WRAP_R)
        return;
    // OpenGL ES has no GL_CLAMP; clamping to the edge is the nearest mode it offers.
    if (param == GL_CLAMP)
        param = GL_CLAMP_TO_EDGE;
    if (OpenGLES20Context* context = Context())
        context->glTexParameteri(target, pname, param);
}

void glGetIntegerv(GLenum pname, GLint* data)
{
    // Answered from the record, without a context, and in the engine's own coordinates. The driver
    // would return the shifted and placed rectangle. data needs room for four values.
    if (pname == GL_VIEWPORT) {
        data[0] = g_viewport.x;
        data[1] = g_viewport.y;
        data[2] = g_viewport.width;
        data[3] = g_viewport.height;
        return;
    }
    // A fixed answer, whatever the framebuffer really has.
    if (pname == GL_STENCIL_BITS) {
        data[0] = kReportedStencilBits;
        return;
    }
    if (OpenGLES20Context* context = Context())
        context->glGetIntegerv(pname, data);
}

const GLubyte* glGetString(GLenum name)
{
    // Returned in place of null, so callers can search or copy the result without testing it.
    static const GLubyte kEmpty[] = "";
    OpenGLES20Context* const context = Context();
    if (!context)
        return kEmpty;
    const GLubyte* answer = context->glGetString(name);
    if (name != GL_EXTENSIONS)
        return answer ? answer : kEmpty;
    // Rebuilt from the driver's answer on each query, so the emulated names are not appended
    // twice. They begin with a space, which keeps the first one apart from the driver's last.
    g_extensions = answer ? reinterpret_cast<const char*>(answer) : "";
    g_extensions += kEmulatedExtensions;
    return reinterpret_cast<const GLubyte*>(g_extensions.c_str());
}

// Works in three steps whose order matters: remember the values as given, shift them for the phone
// screen, then place them in the window. On a 960 x 640 screen, an origin of 0, 0 is remembered as
// such but goes on as -32, -64.
void glViewport(GLint x, GLint y, GLsizei width, GLsizei height)
{
    g_viewport = {x, y, width, height};
    int gameWidth = 0;
    int gameHeight = 0;
    // When the screen size is not available, the viewport goes on unshifted.
    if (Zel::GetGameScreenSize(&gameWidth, &gameHeight))
        OpenGLES::ShiftViewportForPhoneScreen(x, y, gameWidth, gameHeight);
    SetContextViewport(x, y, width, height);
}

// Takes desktop texture definitions by two routes: 16-bit internal formats are stored as RGBA
// bytes and marked for later updates, and the rest is uploaded after BGRA reordering and format
// mapping.
void glTexImage2D(GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height, GLint border,
                  GLenum format, GLenum type, const void* pixels)
{
    if (internalformat == GL_RGB5_A1 || internalformat == GL_RGB5) {
        // Without pixels the level is only reserved, but it is marked all the same, so that the
        // glTexSubImage2D calls that fill it later convert their texels.
        if (!pixels) {
            ContextTexImage2D(target, level, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            RememberConversion(target, internalformat);
            return;
        }
        const std::vector<std::uint8_t> image =
            OpenGLES::ConvertRGB5ToRGBA(pixels, width, height, internalformat == GL_RGB5_A1);
        ContextTexImage2D(target, level, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.data());
        // Only level 0 sets off the mipmap building; the other levels are uploaded just as they
        // come.
        if (level == 0)
            OpenGLES::Build2DMipmaps(target, GL_RGBA, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.data());
        // Must stay after the upload, which writes a new record without the mark.
        RememberConversion(target, internalformat);
        return;
    }
    // Lives until the end of the function, because pixels may point into it during the upload.
    std::vector<std::uint8_t> reordered;
    if (format == GL_BGRA && type == GL_UNSIGNED_BYTE) {
        if (pixels) {
            reordered = OpenGLES::ReorderBGRAToRGBA(pixels, width, height);
            pixels = reordered.data();
        }
        // The format changes even when there are no pixels, since the level has to be reserved in
        // the layout that later updates will use.
        format = GL_RGBA;
    }
    // The mapping sees the format after the BGRA change: GL_RGB8 with GL_BGRA bytes arrives here
    // as GL_RGB8 with GL_RGBA and becomes GL_RGBA.
    ContextTexImage2D(target, level, OpenGLES::MapInternalFormatForES(format, internalformat), width, height, border,
                      format, type, pixels);
}

// A 1D texture is stored as a 2D texture one row high. The given target is ignored, so the texture
// has to be bound to GL_TEXTURE_2D.
void glTexImage1D(GLenum, GLint level, GLint internalformat, GLsizei width, GLint border, GLenum format, GLenum type,
                  const void* pixels)
{
    glTexImage2D(GL_TEXTURE_2D, level, internalformat, width, 1, border, format, type, pixels);
}

// PVRTC data goes to the driver still compressed, while DXT data is decoded here and uploaded as
// RGBA bytes, so the driver need not support S3TC.
void glCompressedTexImage2D(GLenum target, GLint level, GLenum internalformat, GLsizei width, GLsizei height,
                            GLint border, GLsizei imageSize, const void* data)
{
    OpenGLES20Context* const context = Context();
    if (!context)
        return;
    if (internalformat >= kFirstPVRTCFormat && internalformat <= kLastPVRTCFormat) {
        context->glCompressedTexImage2D(target, level, internalformat, width, height, border, imageSize, data);
        return;
    }
    const bool powersOfTwo = IsPowerOfTwo(width) && IsPowerOfTwo(height);
    if (!IsDXTFormat(internalformat)) {
        // An unknown format defines an empty level where the size allows.
        if (powersOfTwo)
            ContextTexImage2D(target, level, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        return;
    }
    const std::vector<std::uint8_t> image = DecodeCompressed(internalformat, data, imageSize, width, height);
    // Nothing could be decoded, so the level keeps what it had.
    if (image.empty())
        return;
    // Sizes that are powers of two are uploaded at their own level, and level 0 also builds the
    // smaller ones.
    if (powersOfTwo) {
        ContextTexImage2D(target, level, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.data());
        if (level == 0)
            OpenGLES::Build2DMipmaps(target, GL_RGBA, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.data());
    } else if (level == 0) {
        // For other sizes the whole job is left to Build2DMipmaps, from level 0 alone; their
        // smaller levels are not uploaded.
        OpenGLES::Build2DMipmaps(target, GL_RGBA, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.data());
    }
}

void glCompressedTexImage2DARB(GLenum target, GLint level, GLenum internalformat, GLsizei width, GLsizei height,
                               GLint border, GLsizei imageSize, const void* data)
{
    glCompressedTexImage2D(target, level, internalformat, width, height, border, imageSize, data);
}

// The type is ignored and the result is always made of bytes. Sizes that are not positive return
// early, before they can be turned into buffer lengths.
void glReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum, void* pixels)
{
    if (width <= 0 || height <= 0)
        return;
    // RGBA needs no repacking, so it is read straight into the caller's memory.
    if (format == GL_RGBA) {
        ReadClientPixels(x, y, width, height, pixels);
        return;
    }
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::vector<std::uint8_t> rgba(count * kRGBABytes);
    ReadClientPixels(x, y, width, height, rgba.data());
    // For a format other than GL_RGBA and GL_RGB, the caller's memory is left untouched.
    if (format != GL_RGB)
        return;
    auto* out = static_cast<std::uint8_t*>(pixels);
    // Drops each alpha byte and packs the rest without row padding: pixel 2 is copied from byte 8
    // to byte 6.
    for (std::size_t i = 0; i < count; ++i)
        std::memcpy(out + kRGBBytes * i, rgba.data() + kRGBABytes * i, kRGBBytes);
}

void glOrtho(double left, double right, double bottom, double top, double zNear, double zFar)
{
    const auto l = static_cast<float>(left);
    const auto r = static_cast<float>(right);
    const auto b = static_cast<float>(bottom);
    const auto t = static_cast<float>(top);
    const auto n = static_cast<float>(zNear);
    const auto f = static_cast<float>(zFar);
    // Tested after the narrowing to float, since two doubles that differ slightly can become the
    // same float and lead to a division by zero. The current matrix is then left as it was.
    if (r - l == 0 || t - b == 0 || f - n == 0)
        return;
    // Column-major, with the offsets in the last four entries. For left 0 and right 1024 the scale
    // is 2 / 1024 and the offset -1, so x = 0 maps to -1 and x = 1024 to 1.
    const GLfloat matrix[16] = {
        2 / (r - l),
        0,
        0,
        0,
        0,
        2 / (t - b),
        0,
        0,
        0,
        0,
        -2 / (f - n),
        0,
        -(r + l) / (r - l),
        -(t + b) / (t - b),
        -(f + n) / (f - n),
        1,
    };
    // Multiplies onto the current matrix and does not replace it, so callers normally load the
    // identity first.
    glMultMatrixf(matrix);
}

void gluPerspective(double fovy, double aspect, double zNear, double zFar)
{
    // π / 360: half the angle, in radians.
    constexpr double kHalfDegreeInRadians = 0.008726646259971648;
    const double halfAngle = fovy * kHalfDegreeInRadians;
    const double sine = std::sin(halfAngle);
    const double depth = zFar - zNear;
    // Each of these values is a divisor below. When one is zero, the current matrix stays
    // unchanged.
    if (aspect == 0 || sine == 0 || depth == 0)
        return;
    // The cotangent of half the vertical angle: 90 degrees gives about 1, and a narrower angle
    // gives a larger scale.
    const double f = std::cos(halfAngle) / sine;
    GLfloat matrix[16] = {};
    matrix[0] = static_cast<GLfloat>(f / aspect);
    matrix[5] = static_cast<GLfloat>(f);
    matrix[10] = static_cast<GLfloat>(-(zFar + zNear) / depth);
    // Column-major, laid out as the frustum: the -1 is in row 3 of column 2,
    // so that w becomes -z, and the depth offset in row 2 of column 3.
    matrix[11] = -1.0f;
    // With zNear 1 and zFar 101, entry 10 is -1.02 and this one -2.02. A point at z = -1 gets
    // depth -1 with w = 1, and one at z = -101 gets 101 with w = 101, so the range maps to -1
    // through 1.
    matrix[14] = static_cast<GLfloat>(-2 * zNear * zFar / depth);
    glMultMatrixf(matrix);
}

} // extern "C"

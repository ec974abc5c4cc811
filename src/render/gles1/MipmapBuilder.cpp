/*
 * Turns an image into a complete mipmap chain and uploads it. Build2DMipmaps checks its input,
 * reorders BGRA, scales towards power-of-two sides within the driver's limit, then alternates
 * between uploading a level and halving it. Scale does both the first resize and the halvings,
 * with Footprint choosing the source texels per axis. The unpack alignment is changed for the
 * uploads and put back afterwards.
 */
#include "render/gles1/MipmapBuilder.h"

#include <algorithm>
#include <vector>

#include "render/gles1/GLEntryPoints.h"
#include "render/gles1/OpenGLES20Context.h"
#include "render/gles1/PixelConversion.h"

namespace OpenGLES {

namespace {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> texels;
};

// The source texels [first, last) that fall on destination texel index of
// count over a source length.
void Footprint(int index, int count, int length, int& first, int& last)
{
    // The start rounds down and the end rounds up, so no source texel is missed and neighbours can
    // share one: 5 texels onto 4 give [0, 2), [1, 3), [2, 4) and [3, 5). The 64-bit products keep
    // large sizes from overflowing.
    first = static_cast<int>(static_cast<long long>(index) * length / count);
    last = static_cast<int>((static_cast<long long>(index + 1) * length + count - 1) / count);
    last = std::clamp(last, first + 1, length);
}

// Each destination texel is the average of the source texels under it (the
// nearest one when the image grows).
Image Scale(const std::uint8_t* source, int width, int height, int newWidth, int newHeight, int bytesPerTexel)
{
    Image result{newWidth, newHeight,
                 std::vector<std::uint8_t>(static_cast<std::size_t>(newWidth) * static_cast<std::size_t>(newHeight) *
                                           bytesPerTexel)};
    for (int y = 0; y < newHeight; ++y) {
        int y0 = 0;
        int y1 = 0;
        Footprint(y, newHeight, height, y0, y1);
        for (int x = 0; x < newWidth; ++x) {
            int x0 = 0;
            int x1 = 0;
            Footprint(x, newWidth, width, x0, x1);
            unsigned sums[4] = {};
            for (int sy = y0; sy < y1; ++sy) {
                for (int sx = x0; sx < x1; ++sx) {
                    const std::uint8_t* texel =
                        source + (static_cast<std::size_t>(sy) * static_cast<std::size_t>(width) +
                                  static_cast<std::size_t>(sx)) *
                                     bytesPerTexel;
                    for (int channel = 0; channel < bytesPerTexel; ++channel)
                        sums[channel] += texel[channel];
                }
            }
            // Footprint yields at least one texel per axis, so count is never 0. Adding half of it
            // rounds to nearest: 0, 0, 0 and 255 give (255 + 2) / 4 = 64, not 63.
            const unsigned count = static_cast<unsigned>((y1 - y0) * (x1 - x0));
            std::uint8_t* out =
                result.texels.data() +
                (static_cast<std::size_t>(y) * static_cast<std::size_t>(newWidth) + static_cast<std::size_t>(x)) *
                    bytesPerTexel;
            for (int channel = 0; channel < bytesPerTexel; ++channel)
                out[channel] = static_cast<std::uint8_t>((sums[channel] + count / 2) / count);
        }
    }
    return result;
}

int ComponentCount(GLenum format)
{
    switch (format) {
    case GL_ALPHA:
    case GL_LUMINANCE:
        return 1;
    case GL_LUMINANCE_ALPHA:
        return 2;
    case GL_RGB:
        return 3;
    case GL_RGBA:
    case GL_BGRA:
        return 4;
    default:
        return 0;
    }
}

} // namespace

int NearestPowerOfTwo(int value)
{
    if (value <= 0)
        return -1;
    // The largest power of two an int holds; sizes nearer the next one (from
    // texture files) get this one instead of an overflow.
    constexpr int kLargestPower = 1 << 30;
    unsigned remaining = static_cast<unsigned>(value);
    int power = 1;
    // Halving until 1 or 3 remains exposes the two leading bits. 12 goes to 6 and 3 with power 4
    // and returns 16; 11 goes to 5, 2 and 1 with power 8 and returns 8.
    while (remaining != 1) {
        if (remaining == 3)
            return power >= kLargestPower / 4 ? kLargestPower : power * 4;
        remaining >>= 1;
        power *= 2;
    }
    return power;
}

bool Build2DMipmaps(GLenum target, GLint, GLsizei width, GLsizei height, GLenum format, GLenum type, const void* pixels)
{
    OpenGLES2::OpenGLES20Context* const context = OpenGLES2::GetCurrentContext();
    const int components = ComponentCount(format);
    if (!context || !pixels || width <= 0 || height <= 0 || type != GL_UNSIGNED_BYTE || components == 0)
        return false;
    const auto* bytes = static_cast<const std::uint8_t*>(pixels);
    std::vector<std::uint8_t> reordered;
    if (format == GL_BGRA) {
        // The reordered copy must live until Scale has read it; from here on the upload names the
        // new format.
        reordered = ReorderBGRAToRGBA(bytes, width, height);
        bytes = reordered.data();
        format = GL_RGBA;
    }
    int maximum = context->implementation().textureSize();
    if (maximum <= 0)
        maximum = std::max(width, height);
    Image level = Scale(bytes, width, height, std::min(NearestPowerOfTwo(width), maximum),
                        std::min(NearestPowerOfTwo(height), maximum), components);
    // The levels are packed rows; narrow RGB rows are not 4-byte aligned.
    GLint alignment = 4;
    // The caller's alignment is kept for the end. At 4, a 2-texel RGB row of 6 bytes would be read
    // as 8.
    context->glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    context->glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (GLint number = 0;; ++number) {
        ContextTexImage2D(target, number, static_cast<GLint>(format), level.width, level.height, 0, format,
                          GL_UNSIGNED_BYTE, level.texels.data());
        if (level.width == 1 && level.height == 1)
            break;
        // Scale finishes the new image before the assignment releases the old texels it reads. A
        // side already at 1 stays there, so 8 by 2 goes on as 4 by 1, 2 by 1 and 1 by 1.
        level = Scale(level.texels.data(), level.width, level.height, std::max(level.width / 2, 1),
                      std::max(level.height / 2, 1), components);
    }
    context->glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    return true;
}

} // namespace OpenGLES

/*
 * Turns texel data into freshly allocated RGBA byte images, tightly packed at four bytes a texel.
 * A zero or negative width or height gives a texel count of 0 and so an empty image.
 */
#include "render/gles1/PixelConversion.h"

#include <cstring>
#include <utility>

namespace OpenGLES {

namespace {

constexpr std::size_t kRGBABytes = 4;
constexpr std::uint16_t kAlphaBit = 0x8000;

std::size_t TexelCount(int width, int height)
{
    return width > 0 && height > 0 ? static_cast<std::size_t>(width) * static_cast<std::size_t>(height) : 0;
}

} // namespace

std::vector<std::uint8_t> ConvertRGB5ToRGBA(const void* pixels, int width, int height, bool keepAlpha)
{
    const std::size_t count = TexelCount(width, height);
    std::vector<std::uint8_t> image(count * kRGBABytes);
    const auto* source = static_cast<const std::uint8_t*>(pixels);
    for (std::size_t i = 0; i < count; ++i) {
        std::uint16_t v = 0;
        // Copied bytewise, so the source needs no 16-bit alignment.
        std::memcpy(&v, source + sizeof v * i, sizeof v);
        std::uint8_t* texel = image.data() + kRGBABytes * i;
        // Narrowing to a byte drops everything above the low five bits, which become red. The
        // masks do the same for green (bits 5 to 9) and blue (bits 10 to 14): 0x801F gives F8, 00,
        // 00 and alpha FF.
        texel[0] = static_cast<std::uint8_t>(v * 8);
        texel[1] = static_cast<std::uint8_t>((v / 4) & 0xF8);
        texel[2] = static_cast<std::uint8_t>((v / 128) & 0xF8);
        texel[3] = (!keepAlpha || (v & kAlphaBit)) ? 0xFF : 0x00;
    }
    return image;
}

std::vector<std::uint8_t> ReorderBGRAToRGBA(const void* pixels, int width, int height)
{
    const auto* source = static_cast<const std::uint8_t*>(pixels);
    std::vector<std::uint8_t> image(source, source + TexelCount(width, height) * kRGBABytes);
    for (std::size_t i = 0; i < image.size(); i += kRGBABytes)
        std::swap(image[i], image[i + 2]);
    return image;
}

} // namespace OpenGLES

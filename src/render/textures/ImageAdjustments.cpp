/*
 * Works on 8-bit pixel buffers held in memory: flipping, gamma, mean alpha, flattening onto a
 * colour and expanding palette indices to RGBA. The editing functions change the caller's buffer
 * in place, while the expansion answers a new one. Sizes go through PixelCount, whose 0 for an
 * unusable width or height leaves nothing to process.
 */
#include "render/textures/ImageAdjustments.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace {

constexpr std::uint8_t kOpaque = 255;
constexpr std::size_t kRgbaBytes = 4;

// Both sides are widened before multiplying, so the product is not limited to the range of int.
std::size_t PixelCount(int width, int height)
{
    return width > 0 && height > 0 ? static_cast<std::size_t>(width) * static_cast<std::size_t>(height)
                                   : 0;
}

} // namespace

void FlipImageRows(std::uint8_t* pixels, int width, int height, int bytesPerPixel)
{
    if (pixels == nullptr || bytesPerPixel <= 0 || PixelCount(width, height) == 0) {
        return;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(width) * bytesPerPixel;
    // The two rows move towards each other and stop when they meet: of five rows, 0 swaps with 4
    // and 1 with 3, and row 2 stays.
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(pixels + top * rowBytes, pixels + (top + 1) * rowBytes,
                         pixels + bottom * rowBytes);
    }
}

void ApplyGamma(int width, int height, int bytesPerPixel, std::uint8_t* pixels, float gamma)
{
    const std::size_t bytes = PixelCount(width, height) * static_cast<std::size_t>(std::max(bytesPerPixel, 0));
    if (gamma == 1.0f || !std::isfinite(gamma) || gamma <= 0.0f || bytes == 0 || pixels == nullptr) {
        return;
    }
    std::array<std::uint8_t, 256> table;
    for (int value = 0; value < 256; ++value) {
        // Results are cut down, not rounded: with gamma 2, value 64 becomes 127.7 and is stored as
        // 127. The table is applied to every byte of a pixel, alpha included.
        table[value] = static_cast<std::uint8_t>(255.0 * std::pow(value / 255.0, 1.0 / gamma));
    }
    for (std::size_t i = 0; i < bytes; ++i) {
        pixels[i] = table[pixels[i]];
    }
}

float GetMeanAlpha(const std::uint8_t* pixels, int width, int height, int bytesPerPixel)
{
    const std::size_t count = PixelCount(width, height);
    // Pixels without a fourth byte, and empty images, count as fully opaque.
    if (bytesPerPixel < 4 || count == 0 || pixels == nullptr) {
        return 1.0f;
    }
    // A 32-bit sum would overflow after about 16.8 million opaque pixels.
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < count; ++i) {
        sum += pixels[i * bytesPerPixel + 3];
    }
    return static_cast<float>(static_cast<double>(sum) / 255.0 / static_cast<double>(count));
}

void FlattenAlphaOnColour(std::uint8_t* pixels, int width, int height, int bytesPerPixel,
                          const Vector& colour)
{
    if (bytesPerPixel != 4 || pixels == nullptr) {
        return;
    }
    const float background[3] = {colour.x, colour.y, colour.z};
    const std::size_t count = PixelCount(width, height);
    for (std::size_t i = 0; i < count; ++i) {
        std::uint8_t* const pixel = pixels + i * kRgbaBytes;
        const float alpha = pixel[3] / 255.0f;
        for (int k = 0; k < 3; ++k) {
            // Colour components run from 0 to 1. A channel of 200 with alpha 51 over 0.5 gives
            // about 40 + 102 = 142. The clamp covers components outside that range, whose cast to
            // a byte would otherwise be undefined.
            const float blended = 255.0f * (pixel[k] / 255.0f * alpha + background[k] * (1.0f - alpha));
            pixel[k] = static_cast<std::uint8_t>(std::clamp(blended, 0.0f, 255.0f));
        }
        pixel[3] = kOpaque;
    }
}

std::vector<std::uint8_t> ExpandLayeredTexture(const std::uint8_t* pltPixels, int width, int height,
                                               const std::uint8_t* palette, int paletteRows,
                                               const int* layerRows, int layerCount)
{
    const std::size_t count = PixelCount(width, height);
    // Every layer starts without a row: opaque white.
    static constexpr std::uint8_t kWhite[kRgbaBytes] = {kOpaque, kOpaque, kOpaque, kOpaque};
    std::array<const std::uint8_t*, kMaxPaletteLayers> rows{};
    // Layers past the limit are ignored, and a row number outside the palette leaves its layer
    // white. The palette must really hold paletteRows rows, as only the number is checked.
    for (int layer = 0; layer < std::min(layerCount, kMaxPaletteLayers); ++layer) {
        if (palette != nullptr && layerRows != nullptr && layerRows[layer] >= 0 &&
            layerRows[layer] < paletteRows) {
            rows[layer] = palette + static_cast<std::size_t>(layerRows[layer]) * kPaletteRowBytes;
        }
    }
    // The buffer starts zeroed, so null pltPixels give a full-size image of transparent black.
    std::vector<std::uint8_t> rgba(count * kRgbaBytes);
    for (std::size_t i = 0; pltPixels != nullptr && i < count; ++i) {
        // Source pixels are two bytes, a colour index and then a layer. Index 10 picks the four
        // bytes at offset 40 of that layer's row.
        const std::uint8_t index = pltPixels[i * 2];
        const std::uint8_t layer = pltPixels[i * 2 + 1];
        const std::uint8_t* const entry =
            layer < kMaxPaletteLayers && rows[layer] != nullptr ? rows[layer] + index * kRgbaBytes : kWhite;
        std::memcpy(rgba.data() + i * kRgbaBytes, entry, kRgbaBytes);
    }
    return rgba;
}

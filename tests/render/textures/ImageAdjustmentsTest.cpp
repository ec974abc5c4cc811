/*
 * Runs the in-place pixel adjustments (gamma, row flip, alpha flattening) and the layered texture
 * expansion on images of a few bytes, small enough to work out each expected byte by hand.
 */
#include "render/textures/ImageAdjustments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(ImageAdjustmentsTest, GammaMapsEveryByte)
{
    Bytes pixels = {0, 64, 255, 64};
    ApplyGamma(1, 1, 4, pixels.data(), 1.0f);
    EXPECT_EQ(pixels, (Bytes{0, 64, 255, 64}));
    ApplyGamma(1, 1, 4, pixels.data(), 2.0f);
    // 255 * sqrt(64 / 255) is 127.75, cut down to 127; 0 and 255 map to themselves.
    EXPECT_EQ(pixels, (Bytes{0, 127, 255, 127}));
    // A negative gamma leaves the pixels as they are.
    ApplyGamma(1, 1, 4, pixels.data(), -1.0f);
    EXPECT_EQ(pixels, (Bytes{0, 127, 255, 127}));
}

TEST(ImageAdjustmentsTest, RowsFlipAndAlphaMeans)
{
    Bytes pixels = {1, 2, 3, 4, 5, 6};
    // Three rows of two bytes: the outer rows change places and the middle one stays.
    FlipImageRows(pixels.data(), 1, 3, 2);
    EXPECT_EQ(pixels, (Bytes{5, 6, 3, 4, 1, 2}));

    const Bytes rgb = {1, 2, 3};
    // Without an alpha channel the image counts as opaque.
    EXPECT_EQ(GetMeanAlpha(rgb.data(), 1, 1, 3), 1.0f);
    const Bytes rgba = {0, 0, 0, 255, 0, 0, 0, 0};
    EXPECT_FLOAT_EQ(GetMeanAlpha(rgba.data(), 2, 1, 4), 0.5f);
}

TEST(ImageAdjustmentsTest, AlphaFlattensOntoTheColour)
{
    Bytes pixels = {255, 0, 0, 255, 255, 0, 0, 0, 200, 100, 0, 51};
    FlattenAlphaOnColour(pixels.data(), 3, 1, 4, {0.0f, 0.0f, 1.0f});
    // The third pixel has alpha 51 / 255 = 0.2: red 200 * 0.2 = 40, green 100 * 0.2 = 20, blue 255
    // * 0.8 = 204. The result is opaque.
    EXPECT_EQ(pixels, (Bytes{255, 0, 0, 255, 0, 0, 255, 255, 40, 20, 204, 255}));
    Bytes rgb = {1, 2, 3};
    FlattenAlphaOnColour(rgb.data(), 1, 1, 3, {1, 1, 1});
    EXPECT_EQ(rgb, (Bytes{1, 2, 3}));
}

TEST(ImageAdjustmentsTest, LayeredPixelsTakeTheirPaletteRow)
{
    // Two palette rows: row 0 entry 1 is (1, 2, 3, 4), row 1 entry 1 is
    // (5, 6, 7, 8).
    Bytes palette(2 * kPaletteRowBytes, 0);
    const Bytes first = {1, 2, 3, 4};
    const Bytes second = {5, 6, 7, 8};
    std::copy(first.begin(), first.end(), palette.begin() + 4);
    std::copy(second.begin(), second.end(), palette.begin() + kPaletteRowBytes + 4);
    const int layerRows[] = {1, 0, 9};
    // (index, layer): layer 0 uses row 1, layer 1 row 0, layer 2 a row past
    // the palette, layer 3 none at all.
    const Bytes plt = {1, 0, 1, 1, 1, 2, 1, 3};
    // Only three layer rows are passed, so layer 3 has none; it and the row past the palette both
    // give opaque white.
    const Bytes rgba = ExpandLayeredTexture(plt.data(), 2, 2, palette.data(), 2, layerRows, 3);
    EXPECT_EQ(rgba, (Bytes{5, 6, 7, 8, 1, 2, 3, 4, 255, 255, 255, 255, 255, 255, 255, 255}));
}

} // namespace

/*
 * Checks the image operations on byte arrays: cutting a rectangle, resampling, quarter turns,
 * turning a height map into a normal map, and reducing a normal map. Each returns a new byte
 * vector, and an empty one stands for refused arguments, which is why the failure cases test for
 * emptiness.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "render/textures/ImageOperations.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(ImageOperationsTest, CopyImageRectCutsInsideTheSourceOnly)
{
    // 4 x 3 pixels of 2 bytes: pixel (row r, column c) holds r, c.
    Bytes image;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column)
            image.insert(image.end(), {static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(column)});
    // The rectangle starts at column 1, row 1, and keeps whole two-byte pixels in row order.
    EXPECT_EQ(CopyImageRect(image.data(), 4, 3, 2, 1, 1, 2, 2), (Bytes{1, 1, 1, 2, 2, 1, 2, 2}));

    struct Case {
        int x, y, width, height;
        const char* what;
    };
    // A rectangle that reaches outside is refused as a whole, not clipped: the first case asks for
    // rows 2 and 3 of an image whose last row is 2.
    for (const Case& c : {Case{0, 2, 1, 2, "past the source height"}, Case{3, 0, 2, 1, "past the width"},
                          Case{-1, 0, 1, 1, "left of the image"}, Case{0, 0, 0, 1, "empty"}})
        EXPECT_TRUE(CopyImageRect(image.data(), 4, 3, 2, c.x, c.y, c.width, c.height).empty()) << c.what;
}

TEST(ImageOperationsTest, ResampleImageAveragesAreasRoundingHalfUp)
{
    const Bytes pair = {10, 21};
    // (10 + 21) / 2 is 15.5, which rounds up to 16.
    EXPECT_EQ(ResampleImage(pair.data(), 2, 1, 1, 1, 1), Bytes{16});
    // Three pixels to two: each new pixel covers one and a half old ones.
    const Bytes three = {0, 90, 180};
    // The first pixel is (0 + 90 / 2) / 1.5 = 30 and the second (90 / 2 + 180) / 1.5 = 150.
    EXPECT_EQ(ResampleImage(three.data(), 3, 1, 1, 2, 1), (Bytes{30, 150}));
    EXPECT_EQ(ResampleImage(three.data(), 1, 3, 1, 1, 2), (Bytes{30, 150})) << "rows alike";
    // Enlarging repeats what one pixel covers.
    const Bytes one = {7, 9, 11};
    EXPECT_EQ(ResampleImage(one.data(), 1, 1, 3, 2, 1), (Bytes{7, 9, 11, 7, 9, 11}));
    EXPECT_TRUE(ResampleImage(one.data(), 1, 1, 3, 0, 4).empty());
}

TEST(ImageOperationsTest, RotateImageTurnsByQuarters)
{
    const Bytes square = {1, 2, 3, 4};
    struct Case {
        int turns;
        Bytes expected;
    };
    // One turn takes the rows 1 2 / 3 4 to 3 1 / 4 2, clockwise with the first row on top. Turns
    // count modulo four, so -1 acts as 3 and 5 as 1.
    for (const Case& c : {Case{0, {1, 2, 3, 4}}, Case{1, {3, 1, 4, 2}}, Case{2, {4, 3, 2, 1}}, Case{3, {2, 4, 1, 3}},
                          Case{-1, {2, 4, 1, 3}}, Case{5, {3, 1, 4, 2}}})
        EXPECT_EQ(RotateImage(square.data(), 2, 2, 1, c.turns), c.expected) << c.turns;
    const Bytes wide = {1, 2};
    // A half turn keeps width and height, so it works on an image that is not square.
    EXPECT_EQ(RotateImage(wide.data(), 2, 1, 1, 2), (Bytes{2, 1}));
    EXPECT_TRUE(RotateImage(wide.data(), 2, 1, 1, 1).empty()) << "a quarter turn needs a square";
    EXPECT_TRUE(RotateImage(wide.data(), 2, 1, 1, 3).empty());
}

TEST(ImageOperationsTest, HeightMapToNormalMapReadsTheNextRowAndColumn)
{
    const Bytes flat(4, 77);
    // Equal heights give an upright normal: its main component is stored first as 127 + 128 = 255,
    // and the two slopes rest at 128.
    EXPECT_EQ(HeightMapToNormalMap(flat.data(), flat.size(), 2, 2, 2, 2, 1.0f),
              (Bytes{255, 128, 128, 255, 255, 128, 128, 255, 255, 128, 128, 255, 255, 128, 128, 255}));
    // High first row, low second: the slope towards the next row tilts the
    // normal; the second row wraps to the first.
    const Bytes ramp = {255, 255, 0, 0};
    const Bytes normals = HeightMapToNormalMap(ramp.data(), ramp.size(), 2, 2, 2, 2, 1.0f);
    ASSERT_EQ(normals.size(), 16u);
    // A drop of the full 255 at scale 1 is a slope of 1, so the normal is (1, 1) / sqrt(2) in the
    // two components involved: 89.8 + 128, cut to 217.
    const int tilted = static_cast<int>(127.0f / std::sqrt(2.0f) + 128.0f);
    EXPECT_EQ(normals[0], tilted);
    EXPECT_EQ(normals[1], 128);
    EXPECT_EQ(normals[2], tilted);
    EXPECT_EQ(normals[8], tilted);
    // Byte 8 starts the second row. Its next row is the high first one, so the slope has the
    // opposite sign and is stored as 38.
    EXPECT_EQ(normals[10], static_cast<int>(128.0f - 127.0f / std::sqrt(2.0f)));

    // A 3 x 3 map read as 2 x 2 with its third row and column as neighbours.
    const Bytes edge = {0, 0, 0, 0, 0, 0, 0, 255, 0};
    // The 255 lies in row 2, column 1, outside the 2 x 2 result but directly below its last texel,
    // whose bytes start at 12.
    const Bytes cut = HeightMapToNormalMap(edge.data(), edge.size(), 2, 2, 3, 3, 1.0f);
    ASSERT_EQ(cut.size(), 16u);
    EXPECT_NE(cut[12], 255) << "the last texel sees the extra row";

    struct Case {
        std::size_t length;
        int stride, wrapRows;
        float scale;
        const char* what;
    };
    // The first case needs 3 * 3 = 9 bytes and has 8. The others have enough data and break one
    // rule each.
    for (const Case& c : {Case{8, 3, 3, 1.0f, "stride x wrap rows past the data"},
                          Case{9, 1, 3, 1.0f, "stride below width"},
                          Case{9, 3, 1, 1.0f, "wrap rows below height"}, Case{9, 3, 3, NAN, "no finite scale"}})
        EXPECT_TRUE(HeightMapToNormalMap(edge.data(), c.length, 2, 2, c.stride, c.wrapRows, c.scale).empty()) << c.what;
}

TEST(ImageOperationsTest, ReduceNormalMapNormalisesWeightedBlocks)
{
    Bytes flat;
    for (int texel = 0; texel < 64; ++texel)
        flat.insert(flat.end(), {255, 128, 128, 255});
    const Bytes four = ReduceNormalMap(flat.data(), 8, 8, 4, 4);
    ASSERT_EQ(four.size(), 64u);
    EXPECT_EQ((Bytes(four.begin(), four.begin() + 4)), (Bytes{254, 128, 128, 255}));
    // A 2 x 2 level points straight along the normal, its weight a quarter.
    const Bytes two = ReduceNormalMap(four.data(), 4, 4, 2, 2);
    // A quarter of 255 is 63.75, stored as 63.
    EXPECT_EQ((Bytes(two.begin(), two.begin() + 4)), (Bytes{255, 128, 128, 63}));
    Bytes tilted;
    for (int texel = 0; texel < 16; ++texel)
        tilted.insert(tilted.end(), {200, 30, 220, 255});
    const Bytes straight = ReduceNormalMap(tilted.data(), 4, 4, 2, 2);
    // All sixteen texels lean the same way, yet the 2 x 2 level comes out upright; the weight byte
    // is left out of the comparison.
    EXPECT_EQ((Bytes(straight.begin(), straight.begin() + 3)), (Bytes{255, 128, 128})) << "whatever the slopes";

    // Texels of weight 0 count for nothing: the sum is empty and points along
    // the normal.
    Bytes weightless(8 * 8 * 4, 0);
    const Bytes empty = ReduceNormalMap(weightless.data(), 8, 8, 4, 4);
    EXPECT_EQ((Bytes(empty.begin(), empty.begin() + 4)), (Bytes{255, 128, 128, 0}));

    // Blocks of 2 x 2 texels make at most 4 columns out of 8.
    EXPECT_TRUE(ReduceNormalMap(flat.data(), 8, 8, 5, 4).empty()) << "wider than the blocks";
    EXPECT_TRUE(ReduceNormalMap(flat.data(), 8, 8, 0, 4).empty());
}

} // namespace

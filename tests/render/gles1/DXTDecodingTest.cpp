/*
 * Feeds hand-built DXT1, DXT3 and DXT5 blocks to the decoders and compares single texels of the
 * RGBA image that comes back. ColourBlock builds the eight colour bytes, which are a whole DXT1
 * block; for DXT3 and DXT5 the tests put eight alpha bytes in front of them. TexelAt then picks a
 * texel out of the decoded image. Data that cannot cover the requested size must give an empty
 * image.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include "render/gles1/DXTDecoding.h"

namespace {

using Texel = std::array<int, 4>;
using Block = std::vector<std::uint8_t>;

Texel TexelAt(const std::vector<std::uint8_t>& image, int width, int x, int y)
{
    // Rows are tightly packed, four bytes to a texel: in an image 2 wide, texel (1, 1) starts at
    // (1 * 2 + 1) * 4 = 12.
    const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 4;
    return {image[at], image[at + 1], image[at + 2], image[at + 3]};
}

// A colour block: two 5:6:5 colours, then one byte of 2-bit indices per row.
Block ColourBlock(std::uint16_t c0, std::uint16_t c1, std::uint8_t rowIndices)
{
    // Each colour is stored low byte first: 0xF800 becomes 0x00, 0xF8.
    return {static_cast<std::uint8_t>(c0),
            static_cast<std::uint8_t>(c0 >> 8),
            static_cast<std::uint8_t>(c1),
            static_cast<std::uint8_t>(c1 >> 8),
            rowIndices,
            rowIndices,
            rowIndices,
            rowIndices};
}

// Row indices 0, 1, 2, 3 from left to right.
constexpr std::uint8_t kEachIndex = 0b11100100;

TEST(DXTDecodingTest, DXT1PalettesFollowTheOrderOfTheStoredColours)
{
    struct Case {
        const char* name;
        std::uint16_t c0;
        std::uint16_t c1;
        std::array<Texel, 4> expected;
    };
    // Channels widen by shifting, with the low bits left zero: 31 becomes 31 * 8 = 248 and 63
    // becomes 63 * 4 = 252. Thirds round down: 2 * 248 / 3 is 165 and 248 / 3 is 82.
    const Case cases[] = {
        {"four colours when c0 > c1",
         0xFFFF,
         0x0000,
         {{{248, 252, 248, 255}, {0, 0, 0, 255}, {165, 168, 165, 255}, {82, 84, 82, 255}}}},
        {"three colours and transparent when equal",
         0xF800,
         0xF800,
         {{{248, 0, 0, 255}, {248, 0, 0, 255}, {248, 0, 0, 255}, {40, 96, 40, 0}}}},
        {"midpoint when c0 < c1",
         0x0000,
         0x001F,
         {{{0, 0, 0, 255}, {0, 0, 248, 255}, {0, 0, 124, 255}, {40, 96, 40, 0}}}},
    };
    for (const Case& c : cases) {
        const Block block = ColourBlock(c.c0, c.c1, kEachIndex);
        const auto image = OpenGLES::DecodeDXT1(block.data(), block.size(), 4, 4, 0);
        ASSERT_EQ(image.size(), 64u) << c.name;
        for (int index = 0; index < 4; ++index)
            EXPECT_EQ(TexelAt(image, 4, index, 2), c.expected[index]) << c.name << ", index " << index;
    }
}

TEST(DXTDecodingTest, DXT3AndDXT5UseFourColoursWhateverTheOrder)
{
    Block dxt3(8, 0xFF);
    const Block colours = ColourBlock(0x0000, 0x001F, kEachIndex);
    dxt3.insert(dxt3.end(), colours.begin(), colours.end());
    // With c0 < c1, DXT1 would make index 2 the midpoint and index 3 transparent. Here index 2
    // stays a third of the way to blue, 248 / 3 = 82, and index 3 two thirds, 165.
    for (const auto& image : {OpenGLES::DecodeDXT3(dxt3.data(), dxt3.size(), 4, 4, 0),
                              OpenGLES::DecodeDXT5(dxt3.data(), dxt3.size(), 4, 4, 0)}) {
        ASSERT_EQ(image.size(), 64u);
        EXPECT_EQ(TexelAt(image, 4, 2, 0)[2], 82);
        EXPECT_EQ(TexelAt(image, 4, 3, 0)[2], 165);
    }
}

TEST(DXTDecodingTest, DXT3AlphaRepeatsTheNibble)
{
    // Row 0: texel 0 nibble 0xF, texel 1 nibble 0x8, the rest 0.
    Block block = {0x8F, 0x00, 0, 0, 0, 0, 0, 0};
    const Block colours = ColourBlock(0xFFFF, 0, 0);
    block.insert(block.end(), colours.begin(), colours.end());
    const auto image = OpenGLES::DecodeDXT3(block.data(), block.size(), 4, 4, 0);
    ASSERT_EQ(image.size(), 64u);
    EXPECT_EQ(TexelAt(image, 4, 0, 0)[3], 255);
    // The low nibble of a byte belongs to the left texel. Repeating 0x8 gives 0x88, which is 136.
    EXPECT_EQ(TexelAt(image, 4, 1, 0)[3], 136);
    EXPECT_EQ(TexelAt(image, 4, 2, 0)[3], 0);
    EXPECT_EQ(TexelAt(image, 4, 0, 0)[0], 248);
}

TEST(DXTDecodingTest, DXT5AlphaCodes)
{
    struct Case {
        std::uint8_t a0;
        std::uint8_t a1;
        int code;
        int expected;
    };
    // With a0 > a1 the codes 2 to 7 step by sevenths: code 2 is 6 * 255 / 7 = 218 and code 7 is
    // 255 / 7 = 36. Otherwise codes 2 to 5 step by fifths, so code 2 is 255 / 5 = 51, and codes 6
    // and 7 are fixed at 0 and 255.
    const Case cases[] = {
        {255, 0, 0, 255}, {255, 0, 2, 218}, {255, 0, 7, 36}, {0, 255, 2, 51}, {0, 255, 6, 0}, {0, 255, 7, 255},
    };
    for (const Case& c : cases) {
        // Texel 0 takes the code; the other texels code 0.
        Block block = {c.a0, c.a1, static_cast<std::uint8_t>(c.code), 0, 0, 0, 0, 0};
        const Block colours = ColourBlock(0x0000, 0xFFFF, 0);
        block.insert(block.end(), colours.begin(), colours.end());
        const auto image = OpenGLES::DecodeDXT5(block.data(), block.size(), 4, 4, 0);
        ASSERT_EQ(image.size(), 64u);
        EXPECT_EQ(TexelAt(image, 4, 0, 0)[3], c.expected) << int(c.a0) << "/" << int(c.a1) << " code " << c.code;
        // The colour pass is kept.
        EXPECT_EQ(TexelAt(image, 4, 0, 0)[0], 0);
    }
}

TEST(DXTDecodingTest, SmallLevelsTakeTheTopLeftOfTheirBlock)
{
    // In each row texel 0 has index 0, white, and texel 1 has index 1, black. Even a 1 by 1 level
    // takes a full eight-byte block.
    const Block block = ColourBlock(0xFFFF, 0x0000, 0b00000100);
    for (const int size : {1, 2}) {
        const auto image = OpenGLES::DecodeDXT1(block.data(), block.size(), size, size, 0);
        ASSERT_EQ(image.size(), static_cast<std::size_t>(size * size * 4));
        EXPECT_EQ(TexelAt(image, size, 0, 0), (Texel{248, 252, 248, 255}));
        if (size == 2)
            EXPECT_EQ(TexelAt(image, size, 1, 1), (Texel{0, 0, 0, 255}));
    }
}

TEST(DXTDecodingTest, BlocksFollowEachOtherInRowsAndPartialBlocksAreDecoded)
{
    // 6 by 4 texels: two blocks in the row, the second only half used.
    Block data = ColourBlock(0xF800, 0x0000, 0);
    const Block second = ColourBlock(0x001F, 0x0000, 0);
    data.insert(data.end(), second.begin(), second.end());
    const auto image = OpenGLES::DecodeDXT1(data.data(), data.size(), 6, 4, 0);
    ASSERT_EQ(image.size(), 6u * 4u * 4u);
    EXPECT_EQ(TexelAt(image, 6, 3, 3), (Texel{248, 0, 0, 255}));
    // Column 5 is column 1 of the second block; columns 6 and 7 of that block fall outside the
    // image and are dropped.
    EXPECT_EQ(TexelAt(image, 6, 5, 3), (Texel{0, 0, 248, 255}));
}

TEST(DXTDecodingTest, DataShorterThanItsBlocksDecodesNothing)
{
    struct Case {
        const char* name;
        int width;
        int height;
        std::size_t size;
        int rowStride;
    };
    // 8 by 8 texels are four blocks of 8 bytes, so 31 bytes are one too few. A stride of 64 puts
    // the second block row beyond 16 bytes of data, and a stride of 8 cannot hold the two blocks
    // of a row 8 wide. At the largest sizes, rounding up to whole blocks in int would overflow.
    const Case cases[] = {
        {"one byte short", 8, 8, 4 * 8 - 1, 0},
        {"stride past the data", 4, 8, 2 * 8, 64},
        {"stride shorter than a row", 8, 4, 64, 8},
        {"no texels", 0, 4, 64, 0},
        {"largest width", std::numeric_limits<int>::max(), 4, 64, 0},
        {"largest height", 4, std::numeric_limits<int>::max(), 64, 0},
    };
    const Block data(64, 0xAB);
    for (const Case& c : cases)
        EXPECT_TRUE(OpenGLES::DecodeDXT1(data.data(), c.size, c.width, c.height, c.rowStride).empty()) << c.name;
    // The exact 32 bytes do decode, which pins the limit from the other side.
    EXPECT_EQ(OpenGLES::DecodeDXT1(data.data(), 4 * 8, 8, 8, 0).size(), 8u * 8u * 4u);
}

} // namespace

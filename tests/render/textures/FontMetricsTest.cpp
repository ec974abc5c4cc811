/*
 * Reads font keywords from TXI text into a metrics record and looks glyphs up in it, once with
 * text from the bitmap font builder and once with hand-written coordinate lists.
 */
#include "render/textures/FontMetrics.h"

#include <gtest/gtest.h>

#include "FontTestSupport.h"
#include "datatools/TextureFileBuilder.h"

namespace {

TEST(FontMetricsTest, TxiFontKeywordsFillTheRecord)
{
    const FontMetrics font = FontTest::ReadFontMetrics(
        DataTools::BuildBitmapFont({16, 8, 16, 0.02f, 0.01f}).txi);
    EXPECT_EQ(font.numChars, 128);
    EXPECT_FLOAT_EQ(font.fontHeight, 0.16f);
    // Width and height share one scale: 0.16 / 2.56 is 1/16, the height of one cell in the
    // texture.
    EXPECT_FLOAT_EQ(font.textureWidth, 2.56f);
    EXPECT_FLOAT_EQ(font.spacingR, 0.02f);
    EXPECT_FLOAT_EQ(font.spacingB, 0.01f);
    ASSERT_EQ(font.upperLeft.size(), 128u);
    ASSERT_EQ(font.lowerRight.size(), 128u);
    Vector upperLeft;
    Vector lowerRight;
    ASSERT_TRUE(font.GetGlyph('A', upperLeft, lowerRight));
    // 'A' is 65: the second cell of the fifth row.
    EXPECT_FLOAT_EQ(upperLeft.x, 1 / 16.0f);
    // Coordinates run upwards from the bottom, so four rows down from the top is 0.75.
    EXPECT_FLOAT_EQ(upperLeft.y, 1 - 4 / 16.0f);
    EXPECT_FLOAT_EQ(lowerRight.x - upperLeft.x, 8 / 256.0f);
}

TEST(FontMetricsTest, CoordinateListsAndGlyphLookUp)
{
    // One list gives its count and the other ends at endlist; mixed case and CRLF line ends are
    // accepted too.
    FontMetrics font = FontTest::ReadFontMetrics(
        "numchars 3\r\n"
        "upperleftcoords 3\r\n0 1 0\r\n0.5 1 0\r\n0.25 0.5 0\r\n"
        "LowerRightCoords\r\n0.5 0.5 0\r\n1 0.5 0\r\nendlist\r\n");
    EXPECT_EQ(font.upperLeft.size(), 3u);
    EXPECT_EQ(font.lowerRight.size(), 2u);
    Vector upperLeft{9, 9, 9};
    Vector lowerRight{9, 9, 9};
    EXPECT_TRUE(font.GetGlyph(1, upperLeft, lowerRight));
    EXPECT_EQ(lowerRight.x, 1.0f);
    // Past the lower-right list, past numchars, and a code above 127 read as
    // unsigned: each a glyph of no width.
    for (unsigned code : {2u, 3u, 200u}) {
        EXPECT_FALSE(font.GetGlyph(code, upperLeft, lowerRight)) << code;
        EXPECT_EQ(upperLeft.x, 0.0f);
        EXPECT_EQ(lowerRight.x, 0.0f);
    }
    // Both lists still hold entry 0, so the refusal comes from the negative count alone.
    font.numChars = -5;
    EXPECT_FALSE(font.GetGlyph(0, upperLeft, lowerRight));
}

} // namespace

// GUI text: lines broken to fit a box, their height, and the glyphs drawn
// for them with a font of solid glyph boxes (8 x 16 pixels, 2 pixels apart).
#include "render/gui/GUITextLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "datatools/TextureFileBuilder.h"
#include "render/gles1/GLEntryPoints.h"
#include "render/gui/GUIDraw.h"
#include "../device/DeviceTestSupport.h"
#include "GUITextTestSupport.h"
#include "../textures/FontTestSupport.h"

namespace {

using Lengths = std::vector<std::int32_t>;

const DataTools::BitmapFont kFontSpec{16, 8, 16, 0.02f, 0.0f};

const FontMetrics& TestFont()
{
    static const FontMetrics font = FontTest::ReadFontMetrics(DataTools::BuildBitmapFont(kFontSpec).txi);
    return font;
}

GUITextLines Layout(const std::string& text, int boxWidth, float scale = 1.0f)
{
    GUITextLines lines;
    LayoutGUIText(text, TestFont(), scale, {10, 0, boxWidth, 100}, -1, lines);
    return lines;
}

TEST(GUITextLayoutTest, LinesBreakAtNewlinesSpacesHyphensAndInsideWords)
{
    struct Case {
        std::string text;
        int boxWidth;
        Lengths lengths;
    };
    const Case cases[] = {
        {"abc\n\ndef", 200, {3, 0, 3}},
        {"one two three", 75, {7, 5}},
        {"well-known", 55, {5, 5}},
        {"abcdefghijklmnop", 50, {-4, -4, -4, 4}},
        // Two characters need twice the width of "o" (13 pixels).
        {"ab", 25, {}},
        {"ab", 200, {2}},
        {"", 200, {}},
        {"abc\n", 200, {3}},
        {"\n\n", 200, {0, 0, 0}},
        // Not even one character fits a line: one a line, never stuck.
        {"abc", 5, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Layout(c.text, c.boxWidth).lengths, c.lengths) << c.text;
    }
    EXPECT_EQ(Layout("abc\n\ndef", 200).widths, (Lengths{28, 0, 28}));
    // The space's spaced width truncates 9.99... pixels to 9.
    EXPECT_EQ(Layout("one two three", 75).widths, (Lengths{69, 48}));
    EXPECT_EQ(Layout(std::string(5000, 'x'), 30).lengths.size(), 1001u);
    EXPECT_EQ(Layout(std::string(990, 'x') + std::string(5000, '\n'), 30).lengths.size(), 1001u);
}

TEST(GUITextLayoutTest, NarrowBoxResetsTheScaleAndHeightsCountLines)
{
    float scale = 2.0f;
    GUITextLines lines;
    LayoutGUIText("abc", TestFont(), scale, {0, 0, 29, 100}, -1, lines);
    EXPECT_EQ(scale, 1.0f);
    scale = 2.0f;
    LayoutGUIText("abc", TestFont(), scale, {0, 0, 30, 100}, -1, lines);
    EXPECT_EQ(scale, 2.0f);

    // A box without position and width leaves the lines alone.
    lines.lengths = {7};
    scale = 1.0f;
    LayoutGUIText("abc", TestFont(), scale, {0, 0, 0, 0}, -1, lines);
    EXPECT_EQ(lines.lengths, (Lengths{7}));

    const GUITextBox box{0, 0, 200, 100};
    lines = Layout("abc\n\ndef", 200);
    EXPECT_EQ(MeasureGUITextHeight("abc\n\ndef", TestFont(), scale, box, -1, lines), 48);
    EXPECT_EQ(MeasureGUITextHeight("abcdefghijklmnop", TestFont(), scale, box, 50, lines), 64);
    EXPECT_EQ(lines.lengths, (Lengths{3, 0, 3}));
}

// A damaged font's sizes make glyphs of two billion pixels: the sums stay
// numbers and the estimate of text never laid out stays in range.
TEST(GUITextLayoutTest, AbsurdFontSizesKeepTheArithmeticInRange)
{
    FontMetrics font = TestFont();
    font.textureWidth = 1e12f;
    font.fontHeight = 1e12f;
    const std::string text(72, 'a');
    float scale = 1.0f;
    GUITextLines lines;
    LayoutGUIText(text, font, scale, {0, 0, 5000, 100}, 2000000000, lines);
    EXPECT_EQ(lines.lengths.size(), 72u);
    EXPECT_EQ(MeasureGUITextHeight(text, font, scale, {0, 0, 5000, 100}, 2000000000, lines), INT32_MAX);
    GUITextLines never;
    never.lengths = {72};
    BuildGUITextQuads(text, font, 1.0f, {0, 0, 5000, 100}, kGUIAlignLeft | kGUIAlignTop, {1, 1, 1}, 1.0f,
                      {640, 480, 1.0f, false}, never);
    EXPECT_EQ(never.widths.size(), 1u);
}

std::vector<GUIGlyphQuad> Quads(const std::string& text, int boxWidth, const GUITextFrame& frame,
                                std::uint8_t alignment = kGUIAlignLeft | kGUIAlignTop)
{
    GUITextLines lines = Layout(text, boxWidth);
    return BuildGUITextQuads(text, TestFont(), 1.0f, {10, 0, boxWidth, 200}, alignment, {0, 1, 0}, 1.0f,
                             frame, lines);
}

int CountGlyphs(const std::vector<GUIGlyphQuad>& quads, char c)
{
    Vector upperLeft;
    Vector lowerRight;
    TestFont().GetGlyph(static_cast<unsigned char>(c), upperLeft, lowerRight);
    return static_cast<int>(std::count_if(quads.begin(), quads.end(), [&](const GUIGlyphQuad& quad) {
        return quad.u0 == upperLeft.x - 0.0001f && quad.v0 == upperLeft.y - 0.0001f;
    }));
}

TEST(GUITextLayoutTest, BrokenWordsDrawHyphensAndHiddenButtonsAdvance)
{
    const GUITextFrame frame{100, 400, 1.0f, false};
    const auto broken = Quads("abcdefghijklmnop", 50, frame);
    EXPECT_EQ(broken.size(), 19u);
    EXPECT_EQ(CountGlyphs(broken, '-'), 3);
    const auto hyphenated = Quads("well-known", 55, frame);
    EXPECT_EQ(hyphenated.size(), 10u);
    EXPECT_EQ(CountGlyphs(hyphenated, '-'), 1);

    // Without a controller glyph 17 draws nothing and moves the pen.
    const auto hidden = Quads("a\x11" "b", 200, frame);
    ASSERT_EQ(hidden.size(), 2u);
    const auto plain = Quads("ab", 200, frame);
    EXPECT_NEAR(hidden[1].left - plain[1].left, 0.01125f, 1e-6);
    // With one it draws in white among a line's first eight characters.
    const GUITextFrame withController{100, 400, 1.0f, true};
    const auto shown = Quads("a\x11" "b", 200, withController);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[1].colour[0], 255);
    EXPECT_EQ(shown[2].colour[0], 0);
    EXPECT_EQ(Quads("abcdefgh\x11", 200, withController).size(), 8u);
}

TEST(GUITextLayoutTest, AlignmentAndAlpha)
{
    const GUITextFrame faded{100, 400, 0.25f, false};
    const auto quads = Quads("ab", 200, faded);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].colour[3], 63);
    EXPECT_EQ(quads[0].colour[1], 255);
    EXPECT_FLOAT_EQ(quads[0].left, 0.1f);
    EXPECT_FLOAT_EQ(quads[0].top, 1.0f);
    // Right alignment moves the line by the box width less its 18 pixels.
    const auto right = Quads("ab", 200, faded, kGUIAlignRight | kGUIAlignTop);
    EXPECT_FLOAT_EQ(right[0].left, 0.1f + 182 / 100.0f);
    // Bottom alignment of two lines in a box 20 high keeps the last line, 4
    // pixels down.
    GUITextLines lines = Layout("ab\ncd", 200);
    const auto bottom = BuildGUITextQuads("ab\ncd", TestFont(), 1.0f, {10, 0, 200, 20},
                                          kGUIAlignLeft | kGUIAlignBottom, {0, 1, 0}, 1.0f, faded, lines);
    ASSERT_EQ(bottom.size(), 2u);
    EXPECT_EQ(CountGlyphs(bottom, 'c'), 1);
    EXPECT_FLOAT_EQ(bottom[0].top, 1 - 4 / 400.0f);
}

class GUITextDrawTest : public DeviceTest::DeviceFixture {};

TEST_F(GUITextDrawTest, GreenTextFillsItsGlyphBoxes)
{
    const DataTools::BitmapFontFiles files = DataTools::BuildBitmapFont(kFontSpec);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // White and transparent pixels read the same in either channel order.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 256, 256, 0, GL_RGBA, GL_UNSIGNED_BYTE, files.tga.data() + 18);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glEnable(GL_TEXTURE_2D);
    BeginGUIDraw();
    GUITextLines lines;
    float scale = 1.0f;
    const GUITextBox box{0, 0, 64, 64};
    LayoutGUIText("AA", TestFont(), scale, box, -1, lines);
    DrawGUIGlyphQuads(BuildGUITextQuads("AA", TestFont(), scale, box, kGUIAlignLeft | kGUIAlignTop, {0, 1, 0},
                                        1.0f, {GetGUIClipWidth(), GetGUIClipHeight(), GetGUIAlphaProduct(), false},
                                        lines));
    EndGUIDraw();
    GUITextTest::ExpectGreenGlyphBoxesOfAA();
    glDeleteTextures(1, &texture);
}

} // namespace

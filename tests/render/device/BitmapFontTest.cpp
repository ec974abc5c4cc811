// Bitmap fonts drawn, measured and hit-tested with a font of solid glyph
// boxes (8 by 16 pixels, one font unit to 100 pixels) the texture cache
// serves; glyphs are read back from the offscreen window.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "datatools/TextureFileBuilder.h"
#include "render/device/BitmapFont.h"
#include "render/textures/FontMetrics.h"
#include "render/textures/Texture.h"
#include "render/textures/TextureLoading.h"
#include "../textures/ServedTextureFolder.h"
#include "DeviceTestSupport.h"

namespace {

// Eight pixels at 100 pixels to the font unit. The widths and caret positions expected below are
// multiples of it: two glyphs measure 0.16, five 0.40.
constexpr float kGlyphWidth = 0.08f;

class BitmapFontTest : public DeviceTest::DeviceFixture {
protected:
    // The base fixture and the device come first, then the textures are written and published, so
    // a test can construct a font by name straight away.
    void SetUp() override
    {
        DeviceTest::DeviceFixture::SetUp();
        GLRender::SetupDevice();
        m_served = std::make_unique<TextureTest::ServedTextureFolder>("{kApplicationSupportFolderType}\\fonttex");
        const DataTools::BitmapFontFiles font = DataTools::BuildBitmapFont({16, 8, 16, 0.0f, 0.0f});
        for (const char* name : {"bf_first", "bf_second", "bf_third"}) {
            m_served->Write(std::string(name) + ".tga", font.tga);
            // The two filter settings are appended to the font's own text, so one .txi carries
            // both the glyph metrics and these.
            m_served->Write(std::string(name) + ".txi", font.txi + DataTools::BuildTxi({"filter 0", "mipmap 0"}));
        }
        // This one gets no .txi, which leaves the font without glyph metrics; the registry test
        // relies on it to see a font refused.
        m_served->Write("bf_plain.tga", font.tga);
        // Upper-left corners without lower-right ones: no glyph can be drawn.
        m_served->Write("bf_blank.tga", font.tga);
        m_served->Write("bf_blank.txi", DataTools::BuildTxi({"numchars 128", "fontheight 0.16",
                                                             "texturewidth 2.56", "upperleftcoords 1",
                                                             "0 1 0"}));
        m_served->Publish();
        SetFontTextColour(1, 1, 1, 1);
    }
    // Undoes SetUp in reverse: fonts go while the served folder and the device still stand, then
    // the folder, then the base fixture.
    void TearDown() override
    {
        ReleaseAllFonts();
        m_served.reset();
        DeviceTest::DeviceFixture::TearDown();
    }

    // One font unit to 100 pixels, the pen at the bottom-left corner.
    static void FontUnitsToPixels()
    {
        // glOrtho multiplies the matrix that is current, so the plain state is laid down first for
        // each draw. With 0.64 units across the view, glyph n covers pixel columns 8n to 8n + 7,
        // and the tests probe near the middles: 4, 12, 20 and so on up to 60.
        DeviceTest::PlainDrawingState();
        glOrtho(0.0, 0.64, 0.0, 0.64, -1.0, 1.0);
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    // Services the texture cache before binding, then draws from the left edge. The result is
    // DrawText's count of characters consumed, tags included, not of glyphs drawn. Nothing is
    // cleared here, so a test that looks for black after an earlier draw clears the window itself.
    static std::int32_t Draw(BitmapFont& font, std::string_view text)
    {
        ServiceTextureCache();
        FontUnitsToPixels();
        font.GetTexture()->Bind();
        return font.DrawText(text);
    }
    static testing::AssertionResult ColourAt(int x, int y, int red, int green, int blue)
    {
        return DeviceTest::ColourNear(x, y, red, green, blue, 8);
    }

    // Held by pointer so that it can be made after the base fixture's SetUp and destroyed before
    // its TearDown.
    std::unique_ptr<TextureTest::ServedTextureFolder> m_served;
};

// A font drawn from Debian's DejaVu Sans Mono by the data tools, as the
// demo's console font is: its "L" drawn through the font is the letter's
// shape, a tall stem at the left standing on a foot, the box's top right
// left empty.
TEST_F(BitmapFontTest, AFontDrawnFromAFaceShowsItsLettersShapes)
{
    DataTools::BitmapFontFiles face;
    std::string error;
    ASSERT_TRUE(DataTools::BuildFaceBitmapFont({16, 8, 16, 0.0f, 0.0f},
                                               "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", face, error))
        << error;
    m_served->Write("bf_face.tga", face.tga);
    m_served->Write("bf_face.txi", face.txi + DataTools::BuildTxi({"filter 0", "mipmap 0"}));
    // SetUp published the folder before these two files were written, so it is published again.
    m_served->Publish();
    // Registered fonts are not deleted by the tests that make them; the registry holds them until
    // ReleaseAllFonts in TearDown.
    BitmapFont& font = *new BitmapFont("bf_face");
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(Draw(font, "L"), 1);
    std::vector<GLubyte> pixels(8 * 16 * 4);
    glReadPixels(0, 0, 8, 16, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // Only the red byte is looked at, enough for white on black. glReadPixels returns the bottom
    // row first, so y counts up from the baseline: pixel (3, 2) starts at byte (2 * 8 + 3) * 4 =
    // 76.
    const auto lit = [&](int x, int y) { return pixels[static_cast<std::size_t>((y * 8 + x) * 4)] > 128; };
    int tallestColumn = 0;
    int tallestAt = -1;
    int foot = -1;
    for (int x = 0; x < 8; ++x) {
        int count = 0;
        for (int y = 0; y < 16; ++y)
            count += lit(x, y) ? 1 : 0;
        // The strict comparison keeps the leftmost of equally tall columns, which is what the
        // check for a stem at the left wants.
        if (count > tallestColumn) {
            tallestColumn = count;
            tallestAt = x;
        }
    }
    // The outer condition ends the search at the lowest row with a lit pixel. An empty box leaves
    // foot at -1, which the assertion below catches before foot is used as a row.
    for (int y = 0; y < 16 && foot < 0; ++y)
        for (int x = 0; x < 8; ++x)
            if (lit(x, y))
                foot = y;
    ASSERT_GE(foot, 0) << "the letter is drawn";
    int footWidth = 0;
    for (int x = 0; x < 8; ++x)
        footWidth += lit(x, foot) ? 1 : 0;
    EXPECT_GE(tallestColumn, 7) << "the stem";
    EXPECT_LT(tallestAt, 4) << "at the left";
    EXPECT_GE(footWidth, 4) << "the foot, the letter's lowest row";
    // Starting three rows above the foot's lowest row lets the foot be up to three pixels thick
    // without failing the check.
    for (int y = foot + 3; y < 16; ++y)
        for (int x = 5; x < 8; ++x)
            EXPECT_FALSE(lit(x, y)) << "nothing at the top right: " << x << ", " << y;

    // A face file that cannot be found must give false and an error naming its path.
    DataTools::BitmapFontFiles none;
    EXPECT_FALSE(DataTools::BuildFaceBitmapFont({16, 8, 16, 0.0f, 0.0f}, "/nowhere/face.ttf", none, error));
    EXPECT_NE(error.find("/nowhere/face.ttf"), std::string::npos) << error;
}

TEST_F(BitmapFontTest, FontsRegisterByPositionAndRenumberWhenOneGoes)
{
    // A font without metrics stays out of the registry, so the test deletes it itself and the next
    // font still gets index 0.
    auto* plain = new BitmapFont("bf_plain");
    EXPECT_EQ(plain->GetIndex(), -1) << "no glyph metrics";
    delete plain;
    auto* first = new BitmapFont("bf_first");
    auto* second = new BitmapFont("bf_second");
    auto* third = new BitmapFont("bf_third");
    EXPECT_EQ(first->GetIndex(), 0);
    EXPECT_EQ(third->GetIndex(), 2);
    // Indices are positions, not lasting identities: with the first gone, the second moves from 1
    // to 0 and the third from 2 to 1. A font number kept across a deletion may name another font.
    delete first;
    EXPECT_EQ(second->GetIndex(), 0);
    EXPECT_EQ(third->GetIndex(), 1);
    EXPECT_EQ(BitmapFont::GetFont(1), third) << "a switch to font 1 names what was font 2";
    EXPECT_EQ(BitmapFont::GetFontCount(), 2);
    ReleaseAllFonts();
    EXPECT_EQ(BitmapFont::GetFontCount(), 0);

    // The name is cut to its first 15 characters.
    auto* longName = new BitmapFont("bf_first_with_a_long_name");
    EXPECT_STREQ(longName->GetName(), "bf_first_with_a");
    delete longName;
}

TEST_F(BitmapFontTest, ColourTagsColourTheGlyphsThatFollow)
{
    BitmapFont& font = *new BitmapFont("bf_first");
    // The length is given because the tag's zero bytes would end a C string. The eight characters
    // are a, the six of the tag (less-than sign, c, three colour bytes, x) and b; all eight are
    // counted but only a and b take up room.
    EXPECT_EQ(Draw(font, std::string("a<c\xff\x00\x00xb", 8)), 8);
    EXPECT_EQ(GetFontPen(), 0.0f) << "the pen starts again after a string";
    EXPECT_TRUE(ColourAt(4, 8, 255, 255, 255));
    EXPECT_TRUE(ColourAt(12, 8, 255, 0, 0));
    EXPECT_TRUE(ColourAt(20, 8, 0, 0, 0)) << "two glyphs, twelve vertices";
    EXPECT_TRUE(ColourAt(4, 18, 0, 0, 0)) << "glyphs stand on the baseline, one font height tall";

    // A less-than sign that starts no tag is a glyph and resets the colour;
    // a colour end and a tag cut short by the length likewise.
    glClear(GL_COLOR_BUFFER_BIT);
    // The 18 characters leave eight glyphs: the opening tag takes six and the colour end four. The
    // last byte, 0xff, belongs to the unfinished tag and is drawn as a glyph in the eighth cell.
    EXPECT_EQ(Draw(font, std::string("<c\x00\xff\x00xa<xb</cxc<c\xff", 18)), 18);
    EXPECT_TRUE(ColourAt(4, 8, 0, 255, 0));
    for (int x = 12; x < 64; x += 8)
        EXPECT_TRUE(ColourAt(x, 8, 255, 255, 255)) << "a, then <, x, b, c, <, c and the last glyph: " << x;
}

TEST_F(BitmapFontTest, FontSwitchesDrawTheirRunsAndEndsStopThem)
{
    BitmapFont& first = *new BitmapFont("bf_first");
    // Needed only for its place in the registry: as font 1 it makes the switch to 1 valid, while 9
    // stays past the end.
    new BitmapFont("bf_second");
    // A switch to font 1, its run, its end, and this font again; a switch
    // past the registry is text.
    EXPECT_EQ(Draw(first, "a<f1xb</fxc<f9xd"), 16);
    EXPECT_TRUE(ColourAt(4, 8, 255, 255, 255));
    EXPECT_TRUE(ColourAt(12, 8, 255, 255, 255)) << "b in font 1 goes on at the pen";
    EXPECT_TRUE(ColourAt(20, 8, 255, 255, 255));
    EXPECT_TRUE(ColourAt(60, 8, 255, 255, 255)) << "<, f, 9, x, d: eight glyphs in all";

    // A font end at the top answers the characters up to it.
    EXPECT_EQ(Draw(first, "ab</fxcd"), 6);

    // Switches back and forth nest no deeper than the limit.
    std::string nested;
    // Even steps switch to font 1 and odd ones back to font 0, with no ends between. However deep
    // the drawing goes, all the text must be consumed: 40 switches of 4 characters and the z make
    // 161.
    for (int depth = 0; depth < 40; ++depth)
        nested += depth % 2 == 0 ? "<f1x" : "<f0x";
    EXPECT_EQ(Draw(first, nested + "z"), static_cast<std::int32_t>(nested.size()) + 1);
}

TEST_F(BitmapFontTest, CodesPastTheGlyphsDrawTheLastAndEmptyListsDrawNothing)
{
    BitmapFont& font = *new BitmapFont("bf_first");
    EXPECT_EQ(Draw(font, "\xe9"), 1);
    EXPECT_TRUE(ColourAt(4, 8, 255, 255, 255));
    FontCaret caret;
    // The position asked for lies far beyond the text, so the caret ends after both glyphs, at
    // 0.16. A code taken as negative would not find the last glyph's width.
    EXPECT_FLOAT_EQ(font.HitPosition(caret, "\xe9\xe9", false, 1.0f), 2 * kGlyphWidth) << "read unsigned";

    glClear(GL_COLOR_BUFFER_BIT);
    // Unlike the font with no .txi, this one has metrics and so registers, as font 1. Its text is
    // still consumed character by character, though nothing appears and the measured width is 0.
    BitmapFont& blank = *new BitmapFont("bf_blank");
    ASSERT_EQ(blank.GetIndex(), 1);
    EXPECT_EQ(Draw(blank, "ab"), 2);
    EXPECT_TRUE(ColourAt(4, 8, 0, 0, 0));
    FontTextLayout layout{"ab"};
    blank.FitText(layout, false, 0.0f);
    EXPECT_EQ(layout.width, 0.0f);
}

TEST_F(BitmapFontTest, FittingBreaksAtLineFeedsAndWrapsAtTheLastBlank)
{
    BitmapFont& font = *new BitmapFont("bf_first");
    // A maxWidth of 0 sets no limit. A limit of 0.3 holds three glyphs (0.24) but not four (0.32):
    // without wrapping "ab cd" gives 3, with wrapping it goes back to the blank and gives 2, and a
    // blank at the very start is no place to break, so " abcd" gives 3. A whole colour tag adds to
    // count but not to width; a cut one is measured as glyphs.
    struct Case {
        std::string_view text;
        bool wrap;
        float maxWidth;
        std::int32_t count;
        float width;
    } cases[] = {
        {"ab cd ef gh ij", true, 0.0f, 14, 14 * kGlyphWidth},
        {"ab cd\nef", true, 0.0f, 5, 5 * kGlyphWidth},
        {"ab cd", true, 0.3f, 2, 2 * kGlyphWidth},
        {"ab cd", false, 0.3f, 3, 3 * kGlyphWidth},
        {" abcd", true, 0.3f, 3, 3 * kGlyphWidth},
        {"ab<c\xff", false, 0.0f, 5, 5 * kGlyphWidth},
        {std::string_view("a<c\xff\x00\x00xb", 8), false, 0.0f, 8, 2 * kGlyphWidth},
    };
    for (const Case& c : cases) {
        FontTextLayout layout{c.text};
        font.FitText(layout, c.wrap, c.maxWidth);
        EXPECT_EQ(layout.count, c.count) << c.text;
        EXPECT_NEAR(layout.width, c.width, 1e-5f) << c.text;
        // One glyph height, 16 pixels, whatever the text and wherever it breaks.
        EXPECT_FLOAT_EQ(layout.baselineOffset, 0.16f);
        EXPECT_FLOAT_EQ(layout.lineHeight, 0.16f);
    }
}

TEST_F(BitmapFontTest, HitPositionsStopAtGlyphMiddlesLineFeedsAndTheStopIndex)
{
    BitmapFont& font = *new BitmapFont("bf_first");
    // The caret passes a glyph once x is beyond its middle: 0.03 is short of 0.04 and gives 0,
    // while 0.13 is past 0.12 but short of 0.20 and gives 2. A stop index of -1 means none. In
    // multi-line text the line feed is passed like a glyph and takes a glyph's width, so index 4
    // lies at 0.32.
    struct Case {
        const char* text;
        bool multiLine;
        std::int32_t stopIndex;
        float x;
        std::int32_t index;
    } cases[] = {
        {"abc", false, -1, 0.03f, 0}, {"abc", false, -1, 0.13f, 2}, {"abc", false, -1, 5.0f, 3},
        {"a\nbc", false, -1, 5.0f, 1}, {"a\nbc", true, -1, 5.0f, 4}, {"abc", false, 1, 5.0f, 1},
    };
    for (const Case& c : cases) {
        FontCaret caret{c.stopIndex};
        const float x = font.HitPosition(caret, c.text, c.multiLine, c.x);
        EXPECT_EQ(caret.index, c.index) << c.text << " " << c.x;
        EXPECT_FLOAT_EQ(caret.x, c.index * kGlyphWidth) << c.text;
        EXPECT_EQ(x, caret.x);
    }
}

TEST_F(BitmapFontTest, MaskedCopyShowsOneGlyphAndLeavesItsSourceAlone)
{
    BitmapFont& font = *new BitmapFont("bf_first");
    // A copy, not a reference, so that the last comparison would show a change made to the
    // source's own metrics by the masked font.
    const FontMetrics before = *font.GetMetrics();
    // Built from the font at registry index 0: it shares that font's texture but has its own
    // metrics, in which codes 32 to 127 all carry the corners of the star.
    BitmapFont& masked = *new BitmapFont(0, '*');
    EXPECT_EQ(masked.GetIndex(), 1);
    EXPECT_EQ(masked.GetTexture(), font.GetTexture());
    EXPECT_EQ(masked.GetMetrics()->upperLeft['a'].x, before.upperLeft['*'].x);
    EXPECT_EQ(masked.GetMetrics()->lowerRight['~'].y, before.lowerRight['*'].y);
    EXPECT_EQ(masked.GetMetrics()->upperLeft[10].x, before.upperLeft[10].x) << "only 32 to 127";
    EXPECT_EQ(font.GetMetrics()->upperLeft['a'].x, before.upperLeft['a'].x);
    EXPECT_EQ(BitmapFont(7, '*').GetIndex(), -1) << "no such source";
}

} // namespace

/*
 * Checks overlay text at three levels: conversion of Windows-1252 bytes to UTF-8, layout into
 * lines at a point size, and the pixels that reach the window. The layout tests need a test font,
 * which their fixture sets before each test and takes back afterwards; without the font they are
 * skipped. The drawing tests also need the GL window of their base fixture, and judge the result
 * by scanning the window for lit pixels. The encoding tests use neither fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "MovieTestSupport.h"
#include "platform/movie/OverlayText.h"

namespace Zel::Test {
namespace {

constexpr int kSubtitleSize = 26;
const char* const kLongText =
    "A line of dialogue long enough that it needs several lines at the subtitle size in a narrow box";

class OverlayTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip in SetUp keeps the test body from running, but TearDown still runs.
        if (TestFontFile().empty())
            GTEST_SKIP() << "the test font " << kOverlayFallbackFontFile << " is not installed";
        SetOverlayFontFile(TestFontFile());
    }
    void TearDown() override { SetOverlayFontFile(""); }
};

TEST(OverlayTextEncodingTest, Windows1252BecomesUtf8)
{
    struct Case {
        const char* name;
        std::string text;
        std::string utf8;
    };
    // In the dashes row the literal is split after \x96 because a hex escape takes every hex digit
    // that follows, and "b" is one. In the last row the byte value itself is the code point: 0xE9
    // becomes U+00E9, stored as C3 A9, and 0x8A becomes U+008A, stored as C2 8A.
    const Case cases[] = {
        {"ASCII stays", "Hello, 1!", "Hello, 1!"},
        {"typographic double quotes", "\x93x\x94", "\xE2\x80\x9Cx\xE2\x80\x9D"},
        {"dashes become hyphens", "a\x96" "b\x97", "a-b-"},
        {"euro, ellipsis and trade mark", "\x80\x85\x99", "\xE2\x82\xAC\xE2\x80\xA6\xE2\x84\xA2"},
        {"other high bytes are Latin-1", "\xE9\x8A", "\xC3\xA9\xC2\x8A"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(std::string(Cp1252ToUtf8(false, c.text.data(), c.text.size())), c.utf8) << c.name;
        // With true the input counts as UTF-8 already, so the same bytes must come back even where
        // they are not valid UTF-8.
        EXPECT_EQ(std::string(Cp1252ToUtf8(true, c.text.data(), c.text.size())), c.text) << c.name;
    }
}

TEST(OverlayTextEncodingTest, CharactersAreCountedByTheirLeadBytes)
{
    struct Case {
        std::string text;
        int characters;
    };
    // Continuation bytes (0x80 to 0xBF) add nothing to the count: C3 A9 74 C3 A9 is five bytes but
    // has three bytes that start a character.
    const Case cases[] = {
        {"", 0},
        {"abc", 3},
        {"\xC3\xA9t\xC3\xA9", 3},
        {"\xE2\x82\xAC!", 2},
        {"\xF0\x9F\x98\x80", 1},
        // A lead byte whose sequence is cut short still counts once.
        {"a\xE2\x82", 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CountUtf8Characters(c.text), c.characters) << c.text;
}

TEST_F(OverlayTextTest, ShortTextFitsAtItsSizeOnOneLine)
{
    const OverlayLayout layout = LayOutOverlayText("Hello there", kOverlayTextUtf8, kSubtitleSize, 1024, 100, 2);
    EXPECT_EQ(layout.pointSize, kSubtitleSize);
    ASSERT_EQ(layout.lines.size(), 1u);
    EXPECT_EQ(layout.lines[0].text, "Hello there");
}

TEST_F(OverlayTextTest, SizesBeyondTheFontTableUseItsLargest)
{
    // The box is far larger than the text, so the size drops from 400 only because the table ends
    // at kOverlayFontSizes - 1.
    EXPECT_EQ(LayOutOverlayText("Hi", kOverlayTextUtf8, 400, 4096, 4096, 1).pointSize, kOverlayFontSizes - 1);
}

TEST_F(OverlayTextTest, LineFeedAlwaysEndsALine)
{
    // Both words would fit side by side in 1024, so only the line feed can cause the break; it
    // appears in neither line.
    const OverlayLayout layout = LayOutOverlayText("Hi\nthere", kOverlayTextUtf8, kSubtitleSize, 1024, 100, 2);
    ASSERT_EQ(layout.lines.size(), 2u);
    EXPECT_EQ(layout.lines[0].text, "Hi");
    EXPECT_EQ(layout.lines[1].text, "there");
}

TEST_F(OverlayTextTest, TextThatNeedsTooManyLinesShrinksUntilItFits)
{
    constexpr float kWrapWidth = 400;
    // Room for ten lines keeps the text at the asked size. This proves that it needs more than two
    // lines there, without which the shrinking below would show nothing.
    const OverlayLayout wrapped = LayOutOverlayText(kLongText, kOverlayTextUtf8, kSubtitleSize, kWrapWidth, 1000, 10);
    ASSERT_EQ(wrapped.pointSize, kSubtitleSize);
    ASSERT_GT(wrapped.lines.size(), 2u);
    for (const OverlayLine& line : wrapped.lines)
        EXPECT_LE(line.advance, kWrapWidth) << line.text;

    const OverlayLayout shrunk = LayOutOverlayText(kLongText, kOverlayTextUtf8, kSubtitleSize, kWrapWidth, 100, 2);
    EXPECT_LT(shrunk.pointSize, kSubtitleSize);
    // Smaller sizes are tried in fixed steps down from the asked one, so the difference must be a
    // whole number of steps.
    EXPECT_EQ((kSubtitleSize - shrunk.pointSize) % kOverlayShrinkStep, 0);
    EXPECT_LE(shrunk.lines.size(), 2u);
    // Two points larger it did not fit.
    EXPECT_GT(LayOutOverlayText(kLongText, kOverlayTextUtf8, shrunk.pointSize + kOverlayShrinkStep, kWrapWidth,
                                1000, 10)
                  .lines.size(),
              2u);

    // A point size of 0 is the answer when no size fits, here because the box is only 40 wide.
    EXPECT_EQ(LayOutOverlayText(kLongText, kOverlayTextUtf8, kSubtitleSize, 40, 100, 2).pointSize, 0)
        << "nothing fits at any size from 4 up";
}

// The font reads as many bytes as a lead byte claims: a character cut short
// at the end of a line would make it read past the line, so it is dropped
// from the text the font gets.
TEST_F(OverlayTextTest, CharacterCutShortAtALineEndIsDropped)
{
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> lines;
    };
    const std::string words = "Subtitle text from a data file";
    // F0 announces four bytes but only two are there. E2 announces three, and in the second row
    // the third would be the space, which is itself trimmed from the line's end. E2 80 9D is
    // complete and must survive.
    const Case cases[] = {
        {"cut at the end of the text", words + "\xF0\x9F", {words}},
        {"cut by the line's trailing space", words + "\xE2\x80 ", {words}},
        {"whole characters stay", words + "\xE2\x80\x9D", {words + "\xE2\x80\x9D"}},
    };
    for (const Case& c : cases) {
        const OverlayLayout layout = LayOutOverlayText(c.text.c_str(), kOverlayTextUtf8, kSubtitleSize, 4096, 1000, 4);
        std::vector<std::string> lines;
        for (const OverlayLine& line : layout.lines)
            lines.push_back(line.text);
        EXPECT_EQ(lines, c.lines) << c.name;
    }
}

TEST_F(OverlayTextTest, Windows1252TextIsMeasuredAsItsUtf8)
{
    // Flags of 0, without kOverlayTextUtf8, mark the text as Windows-1252; each one-byte quote
    // comes out as three bytes.
    const OverlayLayout layout = LayOutOverlayText("\x93Quoted\x94", 0, kSubtitleSize, 1024, 100, 2);
    ASSERT_EQ(layout.lines.size(), 1u);
    EXPECT_EQ(layout.lines[0].text, "\xE2\x80\x9CQuoted\xE2\x80\x9D");
}

class OverlayTextDrawTest : public MovieGLTest {
protected:
    void SetUp() override
    {
        MovieGLTest::SetUp();
        // A skip inside the base SetUp only returns from that function, so it has to be checked
        // here before going on.
        if (IsSkipped())
            return;
        if (TestFontFile().empty())
            GTEST_SKIP() << "the test font " << kOverlayFallbackFontFile << " is not installed";
        SetOverlayFontFile(TestFontFile());
    }
    void TearDown() override
    {
        SetOverlayFontFile("");
        MovieGLTest::TearDown();
    }

    // The lit columns' range and the colour of the brightest pixel.
    struct Ink {
        // The range starts inside out, so the first lit pixel sets both ends. If nothing is lit,
        // right stays -1, which the tests use to tell an empty window.
        int left = kWindowWidth;
        int right = -1;
        Pixel brightest{};
    };
    static Ink FindInk()
    {
        Ink ink;
        const std::vector<Pixel> pixels = ReadWindow(kWindowWidth, kWindowHeight);
        for (int y = 0; y < kWindowHeight; ++y) {
            for (int x = 0; x < kWindowWidth; ++x) {
                const Pixel& pixel = pixels[static_cast<std::size_t>(y * kWindowWidth + x)];
                // Blue is the channel to look at because the overlay colour has it at 255 and has
                // no red at all.
                if (pixel[2] == 0)
                    continue;
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                // Pixels at a glyph's edge can be only partly covered and so darker; the one with
                // the most blue comes closest to the pure text colour.
                if (pixel[2] > ink.brightest[2])
                    ink.brightest = pixel;
            }
        }
        return ink;
    }
};

TEST_F(OverlayTextDrawTest, CentredTextIsDrawnInTheOverlayColourAroundTheMiddle)
{
    DrawOverlayText("Wm", kOverlayTextUtf8, 20, kWindowWidth, kWindowHeight, 0, 20, kWindowWidth,
                    OverlayBoxAndLines(60, 2), true);
    const Ink ink = FindInk();
    ASSERT_GE(ink.right, 0) << "nothing drawn";
    EXPECT_TRUE(PixelNear(ink.brightest, {0, 178, 255, 255}, 3));
    // The middle of the lit range is compared, not its ends, so the width of the glyphs does not
    // matter: columns 300 to 339 would give 319.5.
    EXPECT_NEAR((ink.left + ink.right) / 2.0, kWindowWidth / 2.0, 3);
}

TEST_F(OverlayTextDrawTest, UncentredTextStartsAtTheOffset)
{
    DrawOverlayText("Wm", kOverlayTextUtf8, 20, kWindowWidth, kWindowHeight, 40, 20, kWindowWidth,
                    OverlayBoxAndLines(60, 2), false);
    const Ink ink = FindInk();
    ASSERT_GE(ink.right, 0) << "nothing drawn";
    // The tolerance leaves room for the small gap a glyph may have before its first lit column.
    EXPECT_NEAR(ink.left, 40, 3);
}

TEST_F(OverlayTextDrawTest, TextBelowTheSmallestSizeIsNotDrawn)
{
    DrawOverlayText("Wm", kOverlayTextUtf8, kMinOverlayPointSize - 1, kWindowWidth, kWindowHeight, 0, 20,
                    kWindowWidth, OverlayBoxAndLines(60, 2), true);
    EXPECT_LT(FindInk().right, 0);
}

} // namespace
} // namespace Zel::Test

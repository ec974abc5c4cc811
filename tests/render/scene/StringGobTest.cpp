// Text boxes in the scene: wrapping to the box, the visible window, the line
// limit, the cursor across aligned lines, capped colour and line indices,
// and the glyphs and cursor read back from the offscreen window. The font's
// glyphs are solid boxes 8 by 16 pixels (0.08 by 0.16 units).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "datatools/TextureFileBuilder.h"
#include "render/device/BitmapFont.h"
#include "render/device/DeviceTestSupport.h"
#include "render/models/ModelTestSupport.h"
#include "render/scene/Behavior.h"
#include "render/scene/StringGob.h"
#include "render/textures/TextureLoading.h"
#include "../textures/ServedTextureFolder.h"

namespace {

// Lays short texts out in boxes of known size and compares the lines, cursor and pixels with
// values worked out by hand. The fixture serves a small font texture, and Box() gives most tests a
// box holding that font at a width of five glyphs. Texts then go in whole, line by line or by
// typing at the cursor, and the tests read back the line count, line texts and cursor position.
// The last test draws a box and samples pixel colours. Fonts are shared by every box in the
// process, so the fixture lets go of them after each test.
constexpr float kGlyph = 0.08f;
constexpr float kLineHeight = 0.16f;

class StringGobTest : public DeviceTest::DeviceFixture {
protected:
    void SetUp() override
    {
        DeviceTest::DeviceFixture::SetUp();
        GLRender::SetupDevice();
        // The folder must be written and published before a box asks for the font, because SetFont
        // looks it up by name.
        m_served = std::make_unique<TextureTest::ServedTextureFolder>("{kApplicationSupportFolderType}\\stringtex");
        const DataTools::BitmapFontFiles font = DataTools::BuildBitmapFont({16, 8, 16, 0.0f, 0.0f});
        m_served->Write("zt_textfont.tga", font.tga);
        m_served->Write("zt_textfont.txi", font.txi + DataTools::BuildTxi({"filter 0", "mipmap 0"}));
        m_served->Publish();
    }
    void TearDown() override
    {
        // Fonts go first, while the folder they came from and the base fixture's device are still
        // there.
        ReleaseAllFonts();
        m_served.reset();
        DeviceTest::DeviceFixture::TearDown();
    }

    // A text box in the test font, five glyphs wide.
    static std::unique_ptr<StringGob> Box(std::int32_t lineLimit = -1, std::int32_t noWordWrap = 0)
    {
        auto box = std::make_unique<StringGob>(lineLimit, noWordWrap);
        EXPECT_GE(box->SetFont("zt_textfont"), 0);
        // Five glyphs of 0.08 make the box 0.4 units wide, so a sixth visible glyph no longer
        // fits.
        box->SetBoxWidth(5 * kGlyph);
        return box;
    }
    static std::vector<std::string> Lines(const StringGob& box)
    {
        std::vector<std::string> lines;
        // Each text is copied into a string, so the result can be compared after the box has
        // changed or gone.
        for (int i = 0; i < box.GetLineCount(); ++i)
            lines.emplace_back(box.GetLineText(i));
        return lines;
    }

    std::unique_ptr<TextureTest::ServedTextureFolder> m_served;
};

TEST(StringGobNameTest, TextBoxesAreNamedInTheOrderMade)
{
    // A fresh process, so that this test's boxes are the first made.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child process reports through its exit code. The inner scope destroys both boxes before
    // std::exit, which would not run the destructors of locals.
    EXPECT_EXIT(
        {
            bool named = false;
            {
                StringGob first;
                StringGob second;
                named = std::strcmp(first.GetName(), "string0") == 0 && std::strcmp(second.GetName(), "string1") == 0;
            }
            std::exit(named ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(StringGobTest, BoxesShareAFontByNameUntilTheLastLetsGo)
{
    auto first = Box();
    auto second = Box();
    EXPECT_EQ(BitmapFont::GetFontCount(), 1);
    EXPECT_EQ(first->GetFont(), second->GetFont());
    EXPECT_STREQ(first->GetFontName(), "zt_textfont");
    EXPECT_EQ(first->GetFontId(), 0);
    // ReleaseFont returns true only when it drops the last reference, so the first of two sharers
    // gets false.
    EXPECT_FALSE(first->ReleaseFont());
    EXPECT_TRUE(second->ReleaseFont()) << "the last reference deletes it";
    EXPECT_EQ(BitmapFont::GetFontCount(), 0);
    EXPECT_EQ(first->SetFont("zt_no_such_font"), -1);
    EXPECT_EQ(BitmapFont::GetFontCount(), 0) << "a texture without glyphs makes no font";

    // The sized variant is made once and shared.
    EXPECT_EQ(first->SetFontBySize("zt_textfont", '*'), 1);
    EXPECT_EQ(second->SetFontBySize("zt_textfont", '*'), 1);
    EXPECT_EQ(BitmapFont::GetFontCount(), 2);
    EXPECT_EQ(first->GetFont(), second->GetFont());
    second->ReleaseFont();
    EXPECT_TRUE(first->ReleaseFont());

    // A box that outlives the renderer's fonts lets go of nothing.
    EXPECT_GE(first->SetFont("zt_textfont"), 0);
    // The font is deleted under the box here, and the box's destructor must cope with that without
    // releasing it again.
    ReleaseAllFonts();
    first.reset();
}

TEST_F(StringGobTest, LinesWrapAtSpacesAndAnOverlongWordStopsItsLine)
{
    // The expected lines keep their trailing space or line feed, while the visible length leaves
    // it out. In "ab abcdefgh ij" the first line is "ab " with visible length 2, although three
    // glyphs would fit. A word wider than the box is not broken: "abcdefgh ij" stays one line, of
    // which 5 glyphs show.
    struct Case {
        const char* text;
        std::int32_t noWordWrap;
        std::vector<std::string> lines;
        std::int32_t firstVisibleLength;
    };
    const Case cases[] = {
        {"ab cd ef", 0, {"ab cd ", "ef"}, 5},
        {"abcdefgh ij", 0, {"abcdefgh ij"}, 5},
        {"ab abcdefgh ij", 0, {"ab ", "abcdefgh ij"}, 2},
        {"one\ntwo", 0, {"one\n", "two"}, 3},
        {"ab cd ef", 1, {"ab cd ef"}, 5},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<StringGob> box = Box(-1, c.noWordWrap);
        box->SetText(c.text);
        EXPECT_EQ(Lines(*box), c.lines) << c.text;
        EXPECT_EQ(box->GetLines()[0]->visibleLength, c.firstVisibleLength) << c.text;
    }
}

TEST_F(StringGobTest, TypingWrapsOrIsCutToTheBoxAndStopsAtTheLineLimit)
{
    std::unique_ptr<StringGob> box = Box();
    box->AddLine("");
    box->InsertAtCursor("ab cd ef");
    EXPECT_EQ(Lines(*box), (std::vector<std::string>{"ab cd ", "ef"}));
    EXPECT_EQ(box->GetCursorLine(), 1);
    EXPECT_EQ(box->GetCursorColumn(), 2);

    box = Box(-1, 1);
    box->AddLine("");
    // Typing differs from SetText here: without wrapping, SetText keeps the whole text and only
    // limits what is visible, while typing drops the "fgh" that does not fit.
    box->InsertAtCursor("abcdefgh");
    EXPECT_EQ(Lines(*box), std::vector<std::string>{"abcde"}) << "without wrapping typing is cut to the box";
    EXPECT_EQ(box->GetCursorColumn(), 5);

    // Two lines allowed: wrapping makes no third, and the cursor cannot
    // open one.
    box = Box(2);
    box->SetText("one\ntwo\n");
    ASSERT_EQ(box->GetLineCount(), 2);
    box->SetCursorLine(2);
    EXPECT_EQ(box->GetCursorLine(), 0) << "no line after the last at the limit";
    box->SetCursorLine(1);
    // Column 3 is just before the line feed of "two\n". The typed text makes the line far wider
    // than five glyphs, which would wrap if a third line were allowed.
    box->SetCursorColumn(3);
    box->InsertAtCursor(" and more");
    EXPECT_EQ(box->GetLineCount(), 2);
    EXPECT_EQ(box->AddLine("three"), -1);
    EXPECT_EQ(box->InsertLine(0, "zero"), -1);

    box = Box(3);
    box->SetText("one\ntwo\n");
    box->SetCursorLine(2);
    ASSERT_EQ(box->GetCursorLine(), 2) << "below a finished paragraph under the limit";
    box->InsertAtCursor("x");
    EXPECT_EQ(Lines(*box), (std::vector<std::string>{"one\n", "two\n", "x"}));
    EXPECT_EQ(box->GetCursorColumn(), 1);
}

TEST_F(StringGobTest, TheBoxHeightSetsTheVisibleWindow)
{
    const std::unique_ptr<StringGob> box = Box();
    for (int i = 0; i < 10; ++i)
        box->AddLine("line");
    int first = -1;
    int count = -1;
    box->GetVisibleWindow(first, count);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(count, 10) << "the default height -1e-5 shows every line";
    // Line height is in pixels, whereas the box height set below is in world units.
    EXPECT_FLOAT_EQ(box->GetLineHeight(0), 16.0f);

    // Two lines of 0.16 make 0.32 units. The layout is redone before the window is read again.
    box->SetBoxHeight(2 * kLineHeight);
    box->Relayout();
    box->GetVisibleWindow(first, count);
    EXPECT_EQ(count, 2);
    box->SetFirstVisibleLine(3);
    box->GetVisibleWindow(first, count);
    EXPECT_EQ(first, 3);
    EXPECT_EQ(count, 2);
    // Scrolling by pixels cuts into the first line and shows one more.
    box->ScrollToOffset(24.0f);
    box->GetVisibleWindow(first, count);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(count, 3);
    box->SetCursorLine(9);
    box->GetVisibleWindow(first, count);
    // Only the last visible line is checked, since how many lines the window shows depends on
    // whether its top cuts through one.
    EXPECT_EQ(first + count - 1, 9) << "the window follows the cursor";
}

TEST_F(StringGobTest, TheCursorKeepsItsPlaceAcrossAlignedLines)
{
    struct Case {
        float alignment;
        int column;
    };
    // Eight glyphs over four: centred, the shorter line starts two glyphs
    // further right, so column 5 lands on column 3.
    for (const Case c : {Case{0.5f, 3}, Case{0.0f, 4}}) {
        const std::unique_ptr<StringGob> box = Box();
        box->SetBoxWidth(8 * kGlyph);
        box->SetHorizontalAlignment(c.alignment);
        box->SetText("abcdefgh\nabcd");
        box->SetCursorLine(0);
        box->SetCursorColumn(5);
        // Column 5 lies 0.4 units from the left edge, and this distance, not the column number, is
        // carried to the next line.
        EXPECT_NEAR(box->GetCursorX(), 5 * kGlyph, 1e-5f);
        box->SetCursorLine(1);
        EXPECT_EQ(box->GetCursorLine(), 1);
        // Centred, the short line starts at 0.16, giving (0.4 - 0.16) / 0.08 = 3. Left aligned,
        // the position lies past the end of "abcd", so the column stops at 4.
        EXPECT_EQ(box->GetCursorColumn(), c.column) << c.alignment;
        box->SetCursorLine(0);
        // Going back starts from where the cursor now stands. Centred, column 3 is still at 0.4
        // and returns to 5; left aligned, the cut to column 4 has moved it to 0.32, so it returns
        // to 4.
        EXPECT_EQ(box->GetCursorColumn(), c.alignment > 0.0f ? 5 : 4) << c.alignment;
    }
}

TEST_F(StringGobTest, DeletingPullsTheNextLineUpAndPointsPlaceTheCursor)
{
    const std::unique_ptr<StringGob> box = Box();
    box->SetText("ab cd ef");
    box->SetCursorLine(0);
    box->SetCursorColumn(0);
    // Removing "ab " leaves "cd " on the first line, and "ef" now fits behind it: five glyphs in a
    // box of five.
    box->DeleteAtCursor(3);
    EXPECT_EQ(Lines(*box), std::vector<std::string>{"cd ef"});
    // A count longer than the text is allowed and deletes what there is.
    box->DeleteAtCursor(100);
    EXPECT_EQ(box->GetLineCount(), 0) << "deleting a whole line removes it";

    // A negative column steps back to the end of the line before, short of
    // its line feed.
    box->SetText("one\ntwo");
    box->SetCursorLine(1);
    box->SetCursorColumn(-1);
    EXPECT_EQ(box->GetCursorLine(), 0);
    EXPECT_EQ(box->GetCursorColumn(), 3);

    // Points in the world: the box hangs down from its gob's position.
    box->SetPosition(1.0f, 2.0f, 0.0f);
    box->SetText("abcd\nefgh");
    // The point is 0.2 below the box's top, inside the second line (0.16 to 0.32), and 0.17 from
    // its left edge, which is 2.125 glyphs and so column 2.
    EXPECT_EQ(box->PlaceCursorAt(1.17f, 1.8f, 0.0f), 1);
    EXPECT_EQ(box->GetCursorLine(), 1);
    EXPECT_EQ(box->GetCursorColumn(), 2);
    EXPECT_EQ(box->PlaceCursorAt(1.1f, 2.1f, 0.0f), 1) << "above the lines: the first";
    EXPECT_EQ(box->GetCursorLine(), 0);
    // The point is 0.5 below the top and the two lines end at 0.32. The cursor is still moved, but
    // the return value is 0.
    EXPECT_EQ(box->PlaceCursorAt(1.1f, 1.5f, 0.0f), 0) << "below the lines: the end of the last";
    EXPECT_EQ(box->GetCursorLine(), 1);
    EXPECT_EQ(box->GetCursorColumn(), 4);
}

TEST_F(StringGobTest, ABoxFittedBetweenTwoNodesTakesTheirSpanAndHangsOnTheFirst)
{
    DataTools::ModelSpec screen;
    screen.name = "zt_screen";
    screen.nodes.resize(3);
    screen.nodes[0].name = "zt_screen";
    screen.nodes[0].children = {1, 2};
    screen.nodes[1].name = "zt_screen_tl";
    screen.nodes[1].position = {0.0f, 0.0f, 1.0f};
    screen.nodes[2].name = "zt_screen_br";
    // The second corner is right of and below the first, so the height must come out as the
    // positive 0.32 although y falls.
    screen.nodes[2].position = {0.4f, -0.32f, 1.0f};
    Model* model = ModelTest::Load(DataTools::WriteBinaryModel(screen));
    ASSERT_NE(model, nullptr);
    auto* terminal = CreateModelGob("zt_screen", nullptr, nullptr, nullptr);
    ASSERT_NE(terminal, nullptr);
    {
        // The inner scope ends the box before the gob it is attached to is deleted; the model goes
        // last, after the gob made from it.
        const std::unique_ptr<StringGob> box = Box();
        box->FitBetweenNodes(terminal, "zt_screen_tl", "zt_screen_br");
        EXPECT_NEAR(box->GetBoxWidth(), 0.4f, 1e-5f);
        EXPECT_NEAR(box->GetBoxHeight(), 0.32f, 1e-5f);
        ASSERT_NE(box->GetBehavior(CVorBehaviorAttach::kTypeId), nullptr);
        EXPECT_EQ(box->SetFollowOffset(1, 2, 3), 0) << "a plain attachment has no offsets";
        // Attaching with the translate kind puts a different behaviour on the box, one that stores
        // an offset, so the same call now succeeds.
        box->AttachToPart(terminal, "zt_screen_tl", Gob::kAttachTranslate);
        EXPECT_EQ(box->SetFollowOffset(1, 2, 3), 1);
        const auto* follow =
            static_cast<CVorBehaviorAttachTranslate*>(box->GetBehavior(CVorBehaviorAttachTranslate::kTypeId));
        ASSERT_NE(follow, nullptr);
        EXPECT_EQ(follow->translation.z, 3.0f);
    }
    delete terminal;
    ModelTest::Release(FindCachedModel("zt_screen"));
}

TEST_F(StringGobTest, ColourAndLineIndicesAreCapped)
{
    const std::unique_ptr<StringGob> box = Box();
    box->SetColor(100000, 1, 0, 0, 1);
    box->SetColor(-5, 1, 0, 0, 1);
    EXPECT_EQ(box->GetColorCount(), 1) << "an index past the cap grows nothing";
    // Setting entry 3 grows the table to entries 0 to 3, filling the gap between.
    box->SetColor(3, 0, 1, 0, 1);
    EXPECT_EQ(box->GetColorCount(), 4);
    box->SetColor(-1, 0, 0, 0, 0);
    EXPECT_EQ(box->GetColorCount(), 0) << "-1 empties the table";

    box->AddLine("a");
    box->SetLineColorIndex(0, 40000);
    // Unlike SetColor, which ignores an index past the cap, a line's colour index is lowered to
    // the cap. The table itself need not hold that entry.
    EXPECT_EQ(box->GetLineColorIndex(0), StringGob::kMaxColorIndex);
    box->SetLineColorIndex(7, 1);
    EXPECT_EQ(box->GetLineColorIndex(7), -1);
    EXPECT_EQ(box->GetLineText(7), nullptr);
    EXPECT_EQ(box->SetLine(-1, "x"), -1);
    EXPECT_EQ(box->SetLine(StringGob::kUnlimitedLines, "x"), -1) << "no line past the limit";
    // Setting a line past the end creates the ones between as empty lines and returns the index
    // set.
    EXPECT_EQ(box->SetLine(3, "x"), 3);
    EXPECT_EQ(Lines(*box), (std::vector<std::string>{"a", "", "", "x"}));
    box->RemoveLine(99);
    EXPECT_EQ(box->GetLineCount(), 4);
}

TEST_F(StringGobTest, GlyphsDrawInTheirLineColourAndTheCursorInItsOwn)
{
    const std::unique_ptr<StringGob> box = Box();
    // Entry 0 colours the first line, which is never given an index of its own.
    box->SetColor0(1, 0, 0, 1);
    box->SetColor(1, 0, 1, 0, 1);
    box->AddLine("ab");
    box->AddLine("cd");
    box->AddLine("e");
    box->SetLineColorIndex(1, 1);
    // A colour the table does not hold draws white.
    box->SetLineColorIndex(2, 9);
    box->SetCursorLine(1);
    box->SetCursorColumn(1);
    box->SetCursorShown(true);

    ServiceTextureCache();
    DeviceTest::PlainDrawingState();
    // One pixel to 0.01 units, the box's top-left corner at the window's.
    glOrtho(0.0, 0.64, -0.64, 0.0, -1.0, 1.0);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    box->Render(0);

    const auto rowOfLine = [](int line) { return GLTest::kWindowSize - 8 - 16 * line; };
    EXPECT_TRUE(DeviceTest::ColourNear(4, rowOfLine(0), 255, 0, 0, 8));
    EXPECT_TRUE(DeviceTest::ColourNear(12, rowOfLine(0), 255, 0, 0, 8));
    EXPECT_TRUE(DeviceTest::ColourNear(4, rowOfLine(1), 0, 255, 0, 8));
    EXPECT_TRUE(DeviceTest::ColourNear(12, rowOfLine(1), 255, 230, 51, 8)) << "the cursor over the second glyph";
    // Just past the end of "cd": black shows that neither the text nor the cursor reaches the
    // third cell.
    EXPECT_TRUE(DeviceTest::ColourNear(20, rowOfLine(1), 0, 0, 0, 8));
    EXPECT_TRUE(DeviceTest::ColourNear(4, rowOfLine(2), 255, 255, 255, 8));
    EXPECT_TRUE(DeviceTest::ColourNear(4, rowOfLine(3), 0, 0, 0, 8));
}

} // namespace

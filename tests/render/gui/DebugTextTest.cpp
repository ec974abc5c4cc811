// On-screen debug text drawn with the console font of the demo data (solid
// glyph boxes 8 by 14 pixels, a pixel apart) and read back from the
// offscreen window. The viewport is moved so that the cell a case looks at
// falls inside the small window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "datatools/TextureFileBuilder.h"
#include "exobase/ConsoleCommand.h"
#include "exobase/ConsoleCommands.h"
#include "render/device/BitmapFont.h"
#include "render/gui/DebugText.h"
#include "render/scene/Scene.h"
#include "../device/DeviceTestSupport.h"
#include "../textures/ServedTextureFolder.h"

namespace {

// A 640 x 140 viewport has 64 columns and 10 rows of 10 x 14 pixel cells.
constexpr GLsizei kGridWidth = 640;
constexpr GLsizei kGridHeight = 140;
// Where the looked-at cell lands in the window, and a pixel inside its glyph.
constexpr int kCellX = 40;
constexpr int kCellY = 20;
constexpr int kProbeY = kCellY + 7;

// Serves a console font from a folder of its own and draws it in white at 0.1 seconds a frame.
// Debug lines, fonts, the overlay switch and the time step are global, so they are reset around
// each test.
class DebugTextTest : public DeviceTest::DeviceFixture {
protected:
    void SetUp() override
    {
        DeviceTest::DeviceFixture::SetUp();
        GLRender::SetupDevice();
        m_served = std::make_unique<TextureTest::ServedTextureFolder>("{kApplicationSupportFolderType}\\debugtex");
        const DataTools::BitmapFontFiles font = DataTools::BuildBitmapFont({16, 8, 14, 0.01f, 0.0f});
        m_served->Write("fnt_console.tga", font.tga);
        m_served->Write("fnt_console.txi", font.txi + DataTools::BuildTxi({"filter 0", "mipmap 0"}));
        m_served->Publish();
        ReleaseDebugConsole();
        SetFontTextColour(1, 1, 1, 1);
        m_savedTimeStep = GetFrameTimeStep();
        SetFrameTimeStep(0.1f);
        glEnable(GL_TEXTURE_2D);
    }
    void TearDown() override
    {
        SetDebugTextOverlay(true);
        SetFrameTimeStep(m_savedTimeStep);
        ReleaseDebugConsole();
        // The fonts go while their served files and the GL context still exist, which is why the
        // base's TearDown comes last.
        ReleaseAllFonts();
        m_served.reset();
        DeviceTest::DeviceFixture::TearDown();
    }

    // Puts the grid's cell (column, line counted from the bottom) at the
    // window's probe place.
    static void LookAtCell(int column, int line)
    {
        glViewport(kCellX - column * 10, kCellY - line * 14, kGridWidth, kGridHeight);
    }
    // Whether the glyph of the cell columns further right of the looked-at
    // one is drawn.
    static bool Lit(int columns = 0)
    {
        return GLTest::ReadPixel(kCellX + 5 + columns * 10, kProbeY)[0] > 128;
    }
    static std::vector<std::string> Texts()
    {
        std::vector<std::string> texts;
        for (const auto& line : GetDebugTextLines())
            texts.emplace_back(line->text);
        return texts;
    }

    std::unique_ptr<TextureTest::ServedTextureFolder> m_served;
    float m_savedTimeStep = 0.0f;
};

TEST_F(DebugTextTest, TextLandsOnItsCellCountedFromTheEdges)
{
    struct Case {
        const char* text;
        std::int32_t column, row;
        // The cell of the text's last character, line 0 the bottom one.
        int lastColumn, line;
    };
    const Case cases[] = {
        {"ab", 0, 0, 1, 9},
        {"ab", -1, 3, 63, 6},   // right-aligned: the last character in the last column
        {"abc", 62, 2, 63, 7},  // past the right edge: moved back to end there
        {"a", 0, 50, 0, 0},     // below the grid: the bottom row
        {"a", 0, -1, 0, 0},     // counted from the bottom
        {"a", 0, -30, 0, 9},    // above the grid: the top row
        {"a", -70, 4, 0, 5},    // left of the grid: the first column
        {"ab", std::numeric_limits<std::int32_t>::max(), 1, 63, 8},
    };
    for (const Case& c : cases) {
        glClear(GL_COLOR_BUFFER_BIT);
        LookAtCell(c.lastColumn, c.line);
        DrawDebugTextAt(c.text, c.column, c.row);
        const int length = static_cast<int>(std::strlen(c.text));
        // For "abc" the four checks read the last letter, the first letter at -2, and the dark
        // cells at -3 and +1 on either side, so both the place and the extent of the text are
        // covered.
        EXPECT_TRUE(Lit()) << c.text << " at " << c.column << ", " << c.row;
        EXPECT_TRUE(Lit(1 - length)) << c.text << " at " << c.column << ", " << c.row;
        EXPECT_FALSE(Lit(-length)) << c.text << " at " << c.column << ", " << c.row;
        EXPECT_FALSE(Lit(1)) << c.text << " at " << c.column << ", " << c.row;
    }
}

TEST_F(DebugTextTest, SmallViewportsDrawNothingWhileLinesAge)
{
    struct Case {
        GLsizei width, height;
        bool overlay;
        bool drawn;
    };
    // 299 and 99 are each one pixel short of the smallest size that draws, the 300 by 100 of the
    // last case. The third case is large enough but has the overlay off.
    for (const Case& c : {Case{299, 140, true, false}, Case{640, 99, true, false}, Case{640, 140, false, false},
                          Case{300, 100, true, true}}) {
        glClear(GL_COLOR_BUFFER_BIT);
        SetDebugTextOverlay(c.overlay);
        // The top row's glyph bottom at the probe place.
        const int rows = c.height / 14;
        // With height 100 there are 7 rows and the top one starts at 6 * 100 / 7 = 85 in integers,
        // so a viewport y of 20 - 85 = -65 puts its bottom at 20.
        glViewport(0, kCellY - (rows - 1) * c.height / rows, c.width, c.height);
        AddTimedDebugText("a", 0, 0, 0.25f);
        AddTimedDebugText("b", 5, 1, 0.0f);
        DrawDebugText();
        EXPECT_EQ(GLTest::ReadPixel(5, kProbeY)[0] > 128, c.drawn) << c.width << " x " << c.height;
        // A frame takes 0.1 from 0.25 whether or not anything was drawn. After three frames "a"
        // stands at -0.05 and is dropped.
        EXPECT_FLOAT_EQ(GetDebugTextLines()[0]->remaining, 0.15f);
        DrawDebugText();
        DrawDebugText();
        EXPECT_EQ(Texts(), std::vector<std::string>{"b"}) << "a line of 0 seconds never expires";
        EXPECT_FLOAT_EQ(GetDebugTextLines()[0]->remaining, -0.3f);
        ClearDebugText();
    }
}

TEST_F(DebugTextTest, ALineReplacesTheLinesItOverlapsOnItsRow)
{
    AddTimedDebugText("abc", 0, 0, 5.0f);
    AddTimedDebugText("de", 3, 0, 5.0f);
    AddTimedDebugText("fg", 10, 0, 5.0f);
    AddTimedDebugText("h", 0, 1, 5.0f);
    // Column 2 is the last of the columns 0 to 2 that "abc" covers, so that whole line goes; "de"
    // on 3 and 4 and "h" on another row stay. The new line joins the end of the list.
    AddTimedDebugText("x", 2, 0, 5.0f);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"de", "fg", "h", "x"})) << "abc covers column 2, de starts after it";
    AddTimedDebugText("", 11, 0, 5.0f);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"de", "h", "x", ""})) << "an empty text takes its first cell";
    // The end of a text placed at the largest column does not fit in 32 bits; the second "yz" must
    // still be found to overlap the first.
    const std::int32_t farRight = std::numeric_limits<std::int32_t>::max();
    AddTimedDebugText("yz", farRight, 1, 5.0f);
    AddTimedDebugText("yz", farRight, 1, 5.0f);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"de", "h", "x", "", "yz"}));

    // On the top row nothing of "abc" is left in columns 0 and 1, while "x" fills column 2 and the
    // "d" of "de" column 3.
    LookAtCell(2, 9);
    DrawDebugText();
    EXPECT_FALSE(Lit(-2));
    EXPECT_FALSE(Lit(-1));
    EXPECT_TRUE(Lit(0));
    EXPECT_TRUE(Lit(1));
}

TEST_F(DebugTextTest, ColourFadesOverTheLifetimeAndTheFontColourComesBack)
{
    SetFontTextColour(0.2f, 0.3f, 0.4f, 1.0f);
    DebugTextLine* line = AddTimedDebugText("a", 0, 0, 1.0f);
    const float red[4] = {1, 0, 0, 1};
    const float blue[4] = {0, 0, 1, 1};
    std::copy(std::begin(red), std::end(red), line->startColour);
    std::copy(std::begin(blue), std::end(blue), line->endColour);
    SetFrameTimeStep(0.5f);
    LookAtCell(0, 9);
    // A frame draws first and ages the line afterwards: the first shows pure red at full life, the
    // second has 0.5 of its 1 second left and shows the even mix of red and blue.
    DrawDebugText();
    EXPECT_TRUE(DeviceTest::ColourNear(kCellX + 5, kProbeY, 255, 0, 0, 8));
    glClear(GL_COLOR_BUFFER_BIT);
    DrawDebugText();
    EXPECT_TRUE(DeviceTest::ColourNear(kCellX + 5, kProbeY, 128, 0, 128, 8)) << "half its life gone";
    float colour[4];
    GetFontTextColour(colour);
    EXPECT_EQ(std::vector<float>(colour, colour + 4), (std::vector<float>{0.2f, 0.3f, 0.4f, 1.0f}));
}

TEST_F(DebugTextTest, PrintfLinesTakeTheNextOfFortyRowsAndTextsAreCut)
{
    std::vector<std::int32_t> rows;
    for (int n = 0; n < 41; ++n) {
        DebugPrintf("trace %d", n);
        rows.push_back(GetDebugTextLines().back()->row);
    }
    // The rows are checked relative to the first one, so the test does not depend on where the row
    // counter stands when it begins.
    const std::int32_t first = rows[0];
    for (std::size_t n = 1; n < rows.size(); ++n)
        EXPECT_EQ(rows[n], (first + static_cast<std::int32_t>(n)) % 40);
    const auto zero = std::find(rows.begin(), rows.end(), 0);
    // The element before the 0 is read next, so the 0 must not be the first row.
    ASSERT_NE(zero, rows.begin());
    EXPECT_EQ(*(zero - 1), 39) << "39 is followed by 0";
    EXPECT_EQ(GetDebugTextLines().size(), 40u) << "the 41st line replaced the first";
    const DebugTextLine& last = *GetDebugTextLines().back();
    EXPECT_STREQ(last.text, "trace 40");
    EXPECT_EQ(last.column, 0);
    EXPECT_EQ(last.total, 10.0f);
    EXPECT_EQ(std::vector<float>(last.startColour, last.startColour + 4),
              (std::vector<float>{0.92f, 0.91f, 0.9f, 0.75f}));
    EXPECT_EQ(std::vector<float>(last.endColour, last.endColour + 4), (std::vector<float>{0.35f, 0.3f, 0.4f, 0.3f}));

    const std::string longText(2000, 'x');
    DebugPrintf("%s", longText.c_str());
    EXPECT_EQ(GetDebugTextLines().back()->length, 1027);
    const DebugTextLine* added = AddTimedDebugText(longText.c_str(), 0, 0, 1.0f);
    EXPECT_EQ(added->length, 1027);
    // Both ways of adding a line cut 2000 characters to 1027, and the text is terminated there, or
    // the string built from it would be longer.
    EXPECT_EQ(std::string(added->text), longText.substr(0, 1027));
}

int g_countedRuns = 0;
void CountRun()
{
    ++g_countedRuns;
}
const ConsoleCommand g_countCommand("dtcountrun", &CountRun);

TEST_F(DebugTextTest, TraceCommandsRunEachFrameOnTheBottomRows)
{
    g_countedRuns = 0;
    SetConsoleHistoryRecording(true);
    ExecuteCommandLine("trace dtcountrun");
    // Counted after the trace line above has been executed, so that line cannot disturb the
    // comparison made after the two frames.
    const int history = GetConsoleHistoryCount();
    AddTraceCommand("dtcountrun");
    AddTraceCommand("dtmissing 1");
    EXPECT_EQ(GetTraceCommands(), (std::vector<std::string>{"dtcountrun", "dtmissing 1"})) << "each once";

    DrawDebugText();
    DrawDebugText();
    EXPECT_EQ(g_countedRuns, 2);
    // Two frames still leave only two lines, as those of the second take the place of the first's.
    // A command's output follows its name and a colon; CountRun prints nothing, so nothing
    // follows.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"dtcountrun: ", "dtmissing 1: Function dtmissing not found"}));
    EXPECT_EQ(GetDebugTextLines()[0]->row, -1);
    EXPECT_EQ(GetDebugTextLines()[1]->row, -2);
    EXPECT_TRUE(IsConsoleHistoryRecording());
    EXPECT_EQ(GetConsoleHistoryCount(), history) << "the runs stay out of the history";
    SetConsoleHistoryRecording(false);

    // "dtc" matches dtcountrun but not dtmissing 1, so one command goes, and the result is
    // reported as a debug line.
    ExecuteCommandLine("untrace dtc");
    EXPECT_EQ(GetTraceCommands(), std::vector<std::string>{"dtmissing 1"});
    EXPECT_STREQ(GetDebugTextLines().back()->text, "deleted 1 trace commands");
    AddTraceCommand("dtcountrun");
    EXPECT_STREQ(DeleteTraceCommands(""), "deleted 2 trace commands");
    EXPECT_TRUE(GetTraceCommands().empty());
}

TEST_F(DebugTextTest, TheConsoleFontIsSharedAndLetGoWithItsLastUser)
{
    InitDebugText();
    InitDebugText();
    ASSERT_EQ(BitmapFont::GetFontCount(), 1);
    // The second InitDebugText took no further reference, so a single shutdown is enough to let
    // the font go.
    EXPECT_EQ(BitmapFont::GetFont(0)->referenceCount, 1);
    ShutdownDebugText();
    EXPECT_EQ(BitmapFont::GetFontCount(), 0);

    // A font of the same name that already exists is reused with one more reference, 2 in all. The
    // shutdown gives back only its own, and ReleaseAllFonts in TearDown deals with the font that
    // remains.
    auto* shared = new BitmapFont("fnt_console");
    ++shared->referenceCount;
    InitDebugText();
    EXPECT_EQ(BitmapFont::GetFontCount(), 1);
    EXPECT_EQ(shared->referenceCount, 2);
    ShutdownDebugText();
    EXPECT_EQ(BitmapFont::GetFont(0), shared);
}

} // namespace

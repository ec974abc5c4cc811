// The credits on their layout and the "credits" rows: pages that fade in and
// out, the last row scrolling up to its end, the panel closing itself, on a
// tap or key, and the client putting up one panel at a time and the end
// credits once per game.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "gui/GuiFixture.h"
#include "client/CClientAppCore.h"
#include "client/ClientServerLink.h"
#include "datatools/GuiScreensData.h"
#include "datatools/TlkBuilder.h"
#include "datatools/TwoDABuilder.h"
#include "gui/ingame/CQVGuiInGameCredits.h"
#include "resources/CTlkTable.h"

namespace Zel::Test {
namespace {

// Prepare writes these references as the Name cells of the "credits" rows and files the two texts
// below under them in the talk table, so a row turns into text through both files.
constexpr std::uint32_t kPageRef = 700;
constexpr std::uint32_t kScrollRef = 701;
constexpr const char* kPageText = "The Lantern Quay";
// The panel may put line breaks in front of this text when it scrolls, so the tests compare the
// end of the shown text and not the whole.
constexpr const char* kScrollText = "Charts\nAda Fenwick\n\nTides\nBram Holloway";
constexpr std::int32_t kCancel = 46;

class CreditsTest : public GuiFixture {
protected:
    void SetUp() override { GuiFixture::SetUp(); }
    // The "credits" table with the rows (none for a negative count), every
    // row but the last a page, the last the scrolling text.
    void Prepare(std::int32_t rows)
    {
        std::string error;
        // A negative count leaves the table out altogether, while 0 writes one that has its Name
        // column and no rows. The panel has to cope with both.
        if (rows >= 0) {
            DataTools::TwoDATable table{{"Name"}, {}, {}};
            // With three rows, rows 0 and 1 hold 700 and row 2 holds 701. With one row, that row
            // is also the last, so it holds 701 and there is no page.
            for (std::int32_t row = 0; row < rows; ++row)
                table.rows.push_back({std::to_string(row), {std::to_string(row + 1 == rows ? kScrollRef : kPageRef)}});
            ASSERT_TRUE(DataTools::WriteDataFile(m_folder / "credits.2da", DataTools::BuildTextTwoDA(table), &error))
                << error;
        }
        DataTools::TlkFileSpec talk;
        DataTools::SetTlkString(talk, kPageRef, kPageText);
        DataTools::SetTlkString(talk, kScrollRef, kScrollText);
        ASSERT_TRUE(DataTools::WriteDataFile(m_folder / "creditstalk.tlk", DataTools::BuildTlk(talk), &error))
            << error;
        AddLayout("credits", DataTools::CreditsLayout());
        // The talk file has to be on disk before it is opened. The table is installed by pointer
        // and belongs to the fixture, so TearDown uninstalls it while it still exists.
        ASSERT_TRUE(m_talk.OpenFile(CExoText(kAlias) + CExoText(":creditstalk"), 0));
        SetTlkTable(&m_talk);
        // ShowCredits on the client puts its panel into the director set here, which is the one
        // that Shown and ShownCount search.
        m_client.GetCore()->guiDirector = m_director.get();
    }
    void TearDown() override
    {
        // A panel still up is the test's to delete.
        while (CQVGuiInGameCredits* const credits = Shown()) {
            // The panel leaves the director before it is deleted, because the next pass of the
            // loop walks the director's list again and must not meet a freed pointer.
            m_director->RemovePanel(credits);
            delete credits;
        }
        // Both pointers are cleared before the base fixture takes its own parts down, so neither
        // outlives what it points to.
        m_client.GetCore()->guiDirector = nullptr;
        SetTlkTable(nullptr);
        GuiFixture::TearDown();
    }

    CQVGuiInGameCredits* Shown() const
    {
        for (CQVGuiPanel* panel : m_director->GetPanels())
            if (auto* const credits = dynamic_cast<CQVGuiInGameCredits*>(panel))
                return credits;
        return nullptr;
    }
    // Shown stops at the first credits panel and would hide a second one. This counts them all,
    // which is what the one-panel tests need.
    std::size_t ShownCount() const
    {
        const auto& panels = m_director->GetPanels();
        return static_cast<std::size_t>(std::count_if(panels.begin(), panels.end(), [](CQVGuiPanel* panel) {
            return dynamic_cast<CQVGuiInGameCredits*>(panel) != nullptr;
        }));
    }
    // Returning a std::string copies the characters, so the result compares by content and does
    // not depend on the panel afterwards.
    static std::string Text(const CQVGuiInGameCredits& credits)
    {
        return credits.GetTextLabel().GetText().GetStyle().GetText().GetChars();
    }
    static float Alpha(const CQVGuiInGameCredits& credits)
    {
        return credits.GetTextLabel().GetText().GetStyle().GetAlpha();
    }
    static std::int32_t Alignment(const CQVGuiInGameCredits& credits)
    {
        return credits.GetTextLabel().GetText().GetStyle().GetAlignment();
    }

    CTlkTable m_talk;
};

// One expected outcome per row count: rows as Prepare takes it, pages for page mode at the start,
// and textShown for whether the list holds the text label as its single item.
struct RowsCase {
    std::int32_t rows;
    bool pages;
    bool textShown;
};

class CreditsRowsTest : public CreditsTest, public testing::WithParamInterface<RowsCase> {};

TEST_P(CreditsRowsTest, TheRowCountChoosesPagesOrTheScroll)
{
    const RowsCase& row = GetParam();
    Prepare(row.rows);
    CQVGuiInGameCredits credits(m_director.get(), CExoText("harbour_song"));
    // The count of -1 is expected to read as 0 here: an absent table counts as one without rows.
    EXPECT_EQ(credits.GetRowCount(), static_cast<std::uint32_t>(std::max(row.rows, 0)));
    EXPECT_EQ(credits.IsPageMode(), row.pages);
    EXPECT_EQ(credits.GetList().GetItemCount(), row.textShown ? 1 : 0);
    // The current row counts from one. It is 1 at the start even when there are no rows, and
    // becomes 2 when the second row takes over.
    EXPECT_EQ(credits.GetCurrentRow(), 1u);
    EXPECT_EQ(credits.GetTextLabel().GetText().GetStyle().GetFontName(), std::string("fnt_credits"));
    const CQVGuiExtent& tap = credits.GetTapCatcher().GetExtent();
    EXPECT_EQ(tap.width, 1024);
    EXPECT_EQ(tap.height, 768);
    if (row.rows == 1) {
        // The one row scrolls at once, from below the label's top.
        EXPECT_EQ(Alignment(credits), CQVGuiInGameCredits::kScrollAlignment);
        EXPECT_FLOAT_EQ(Alpha(credits), 1.0f);
        EXPECT_EQ(Text(credits).front(), '\n');
        EXPECT_TRUE(Text(credits).ends_with(kScrollText));
        EXPECT_GT(credits.GetTextLabel().GetExtent().height, 0);
        // The period shrinks as the text grows: a label twice as tall gets half the period between
        // steps.
        EXPECT_FLOAT_EQ(credits.GetStepPeriod(),
                        CQVGuiInGameCredits::kScrollPace /
                            static_cast<float>(credits.GetTextLabel().GetExtent().height));
    } else if (row.pages) {
        EXPECT_EQ(Alignment(credits), CQVGuiInGameCredits::kPageAlignment);
        EXPECT_FLOAT_EQ(Alpha(credits), 0.0f) << "the first page fades in";
    } else {
        EXPECT_TRUE(credits.HasScrolledToEnd()) << "nothing to show is a finished scroll";
    }
}

// The first two cases expect the same from an absent and an empty table. One row is the boundary
// where the text scrolls without a page before it, and two rows are the fewest that start in page
// mode.
INSTANTIATE_TEST_SUITE_P(Rows, CreditsRowsTest,
                         testing::Values(RowsCase{-1, false, false}, RowsCase{0, false, false},
                                         RowsCase{1, false, true}, RowsCase{2, true, true},
                                         RowsCase{3, true, true}));

TEST_F(CreditsTest, APageFadesInStaysFadesOutThenTheLastRowScrollsAndItsEndClosesThePanel)
{
    Prepare(2);
    CQVGuiInGameCredits credits(m_director.get(), CExoText("harbour_song"));
    // Each pair is a time step and the alpha expected after it. Added up, the page is half in at
    // 0.5 seconds, full at 1.5, still full at 3.0, half out at 3.5 and gone at 4.5. The longer
    // steps also show that alpha stops at 1 and at 0 and does not overshoot.
    const std::pair<float, float> steps[] = {{0.5f, 0.5f}, {1.0f, 1.0f}, {1.5f, 1.0f}, {0.5f, 0.5f}, {1.0f, 0.0f}};
    for (const auto& [step, alpha] : steps) {
        credits.AdvanceFade(step);
        EXPECT_FLOAT_EQ(Alpha(credits), alpha);
        EXPECT_TRUE(credits.IsPageMode());
    }
    // At 4.5 seconds the page is invisible but still the current one. It takes the half second
    // below to move on to the next row.
    EXPECT_FALSE(credits.IsFadingIn());
    credits.AdvanceFade(0.5f);
    // Five seconds: the last row scrolls, at full alpha.
    EXPECT_FALSE(credits.IsPageMode());
    EXPECT_EQ(credits.GetCurrentRow(), 2u);
    EXPECT_EQ(Alignment(credits), CQVGuiInGameCredits::kScrollAlignment);
    EXPECT_FLOAT_EQ(Alpha(credits), 1.0f);
    EXPECT_TRUE(Text(credits).ends_with(kScrollText));
    ASSERT_GT(credits.GetStepPeriod(), 0.0f);

    // Without a font the text has no height: its scroll is over at once, and
    // without music the next frame closes the panel.
    for (int frame = 0; frame < 100 && (credits.GetFlags() & CQVGuiPanelFlags::kDeletePending) == 0; ++frame)
        credits.Draw(CQVGuiInGameCredits::kScrollPace);
    // Closing marks the panel and deletes nothing at once. That matters here, since this panel
    // lives on the stack and the test never runs the director's Update.
    EXPECT_NE(credits.GetFlags() & CQVGuiPanelFlags::kDeletePending, 0);
    EXPECT_TRUE(credits.HasScrolledToEnd());
}

TEST_F(CreditsTest, TwoShowCreditsGiveOnePanelThatACancelClosesAndItsCloseAllowsAnother)
{
    Prepare(1);
    m_client.ShowCredits(CExoText("harbour_song"));
    m_client.ShowCredits(CExoText("harbour_song"));
    ASSERT_EQ(ShownCount(), 1u);
    // The value marks that a panel is up and does not count calls: it stays 1 after two
    // ShowCredits and is back at 0 once the panel has gone.
    EXPECT_EQ(m_client.GetCore()->creditsShown, 1);
    EXPECT_TRUE(m_director->IsModal(Shown()));
    EXPECT_NE(Shown()->GetFlags() & CQVGuiPanelFlags::kFullScreen, 0);
    EXPECT_EQ(m_client.GetInputMode(), 2) << "the credits take the input";

    // The second argument tells a press (true) from a release (false).
    Shown()->HandleInputEvent(kCancel, false);
    m_director->Update(0.0f);
    ASSERT_EQ(ShownCount(), 1u) << "a release does nothing";
    Shown()->HandleInputEvent(kCancel, true);
    // The press only asks for the close. The panel leaves the director's list in this update, so
    // the count is read after it.
    m_director->Update(0.0f);
    EXPECT_EQ(ShownCount(), 0u);
    EXPECT_EQ(m_client.GetCore()->creditsShown, 0);
    m_client.ShowCredits(CExoText("harbour_song"));
    EXPECT_EQ(ShownCount(), 1u);
}

TEST_F(CreditsTest, TheEndCreditsRollOncePerGameAndALoadLetsThemRollAgain)
{
    Prepare(2);
    ClientServerLink link(m_client);
    EXPECT_EQ(link.GetEndGameStarted(), 0);
    link.ShowEndGameCredits(1, CExoText("harbour_song"));
    link.ShowEndGameCredits(1, CExoText("harbour_song"));
    ASSERT_EQ(ShownCount(), 1u);
    EXPECT_EQ(link.GetEndGameStarted(), 1);
    Shown()->HandleInputEvent(kCancel, true);
    m_director->Update(0.0f);
    // The panel has gone by now, so the one-panel rule cannot be what stops this call. What holds
    // it back is the end-game state, which stays 1 after the close.
    link.ShowEndGameCredits(0, CExoText("harbour_song"));
    EXPECT_EQ(ShownCount(), 0u) << "once per game";
    EXPECT_EQ(link.GetEndGameStarted(), 1);

    // The request goes to the client, yet the state it resets is the link's, so the link has to be
    // there already when the load is asked for.
    m_client.SendLoadGameRequest(1, CExoText("slot"), CExoText("quay"));
    EXPECT_EQ(link.GetEndGameStarted(), 0);
    link.ShowEndGameCredits(1, CExoText("harbour_song"));
    EXPECT_EQ(ShownCount(), 1u);
}

} // namespace
} // namespace Zel::Test

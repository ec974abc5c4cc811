// The title's movie theatre over a movies folder of the test's own: which
// movies it lists (always shown, or seen among the table's first 88 rows;
// plain names only) and in which order, after the credits.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../GuiFixture.h"
#include "datatools/GuiKeysMoviesData.h"
#include "datatools/TlkBuilder.h"
#include "exobase/CExoPathAliases.h"
#include "gui/frontend/CQVGuiTitleMovies.h"
#include "resources/CTlkTable.h"
#include "support/ScopedRules.h"

namespace {

using namespace Zel::Test;

// Runs the movie theatre over a movies folder, a talk table and a "Movies" rule table made for
// each test. A test adds its movie files and sets which rows count as seen, then calls Open, which
// writes the table, loads the rules and builds the screen. The list is filled during that
// construction, so files and options have to be ready before it. Listed and Caption then read back
// the rows' names and texts.
constexpr std::uint32_t kCaptionStrRef = 47000;

class CQVGuiTitleMoviesTest : public GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        std::filesystem::create_directories(m_folder / "movies");
        m_system.GetPathAliases().AddAlias(CExoText("MOVIES"), CExoText(kFolderName) + CExoText("\\movies"));
        AddLayout("titlemovie", DataTools::TitleMoviesLayout());
        DataTools::TlkFileSpec talk;
        // The credits' string is the last entry, so kCaptionStrRef has to be lower for the
        // assignment below to stay in range.
        talk.entries.resize(CQVGuiTitleMovies::kCreditsStrRef + 1, DataTools::TlkEntry{.absent = true});
        talk.entries[CQVGuiTitleMovies::kCreditsStrRef] = {.text = "Credits"};
        talk.entries[kCaptionStrRef] = {.text = "The lighthouse"};
        std::string error;
        ASSERT_TRUE(DataTools::WriteDataFile(m_folder / "movietalk.tlk", DataTools::BuildTlk(talk), &error)) << error;
        ASSERT_TRUE(m_talk.OpenFile(CExoText(kAlias) + CExoText(":movietalk"), 0));
        SetTlkTable(&m_talk);
        // The core and the talk table setter get plain pointers to the fixture's own objects,
        // which is why TearDown has to clear both.
        m_client.GetCore()->guiDirector = m_director.get();
    }

    void TearDown() override
    {
        // The screen goes before the rules it was built on, and the pointers are cleared before
        // the base fixture is torn down.
        m_panel.reset();
        m_rules.reset();
        m_client.GetCore()->guiDirector = nullptr;
        SetTlkTable(nullptr);
        GuiFixture::TearDown();
    }

    // The "Movies" rows (label, AlwaysShow, StrrefName, Order), 90 rows in
    // all so that row 88 exists, then the rules and the screen.
    void Open(const std::vector<std::array<std::string, 4>>& rows)
    {
        DataTools::RuleTableSet set = DataTools::BuildRuleTableSet();
        DataTools::TwoDATable& movies = set.tables["movies"].table;
        movies.columns = {"AlwaysShow", "StrrefName", "Order"};
        movies.rows.clear();
        for (const auto& [label, always, caption, order] : rows)
            movies.rows.push_back({label, {always, caption, order}});
        // The filler rows have no movie file and are not always shown, so they add nothing to the
        // list.
        while (movies.rows.size() < 90)
            movies.rows.push_back({"filler" + std::to_string(movies.rows.size()), {"0", "0", "0"}});
        // The order matters: the tables are on disk and their folder is a source before the rules
        // load, and the screen comes last.
        WriteRuleTables(m_folder, set);
        ASSERT_TRUE(m_resources->AddDirectorySource(CExoText(kAlias) + CExoText(":")));
        m_rules = std::make_unique<ScopedRules>();
        m_panel = std::make_unique<CQVGuiTitleMovies>(m_director.get());
    }

    // A single zero byte is enough, because the list depends on the file's name and not its
    // contents.
    void AddMovie(const std::string& name) { std::ofstream(m_folder / "movies" / (name + ".bik")).put('\0'); }

    // The movie files in the order the folder gives them.
    std::vector<std::string> FolderOrder() const
    {
        CExoArray<CExoText> names;
        // Asks for the order as found, which depends on the file system, so the test has to look
        // it up rather than assume it.
        m_system.GetDirectoryContents(names, CExoText("MOVIES:"), 2063, false, kDirectoryOrderFound);
        std::vector<std::string> order;
        for (int index = 0; index < names.GetCount(); ++index) {
            const std::string name = names[index].GetChars();
            // Cuts the four characters of ".bik", so "first.bik" becomes "first".
            order.push_back(name.substr(0, name.size() - 4));
        }
        return order;
    }

    std::vector<std::string> Listed() const
    {
        std::vector<std::string> names;
        for (const CExoText& name : m_panel->GetRowNames())
            names.emplace_back(name.GetChars());
        return names;
    }
    std::string Caption(std::int32_t row)
    {
        CQVGuiButton* const button = m_panel->GetMovieList().GetItem(row)->AsButton();
        return button->GetCaption().GetStyle().GetText().GetChars();
    }

    CTlkTable m_talk;
    std::unique_ptr<ScopedRules> m_rules;
    std::unique_ptr<CQVGuiTitleMovies> m_panel;
};

TEST_F(CQVGuiTitleMoviesTest, WithoutMovieFilesOnlyTheCreditsAreListed)
{
    // The row is always shown, yet without a file in the folder it is not listed.
    Open({{"harbour", "1", "0", "0"}});
    EXPECT_EQ(Listed(), std::vector<std::string>{"credits"});
    ASSERT_EQ(m_panel->GetMovieList().GetItemCount(), 1);
    EXPECT_FALSE(m_panel->GetBackButton().IsFocusable());
}

TEST_F(CQVGuiTitleMoviesTest, MoviesAlwaysShownOrSeenAreListedByOrderAfterTheCredits)
{
    for (const char* name : {"first", "second", "third", "unseen", "seen", "late", "a..b"})
        AddMovie(name);
    // Orders 5, 1, 5 in the folder's order of the first three.
    const std::vector<std::string> folder = FolderOrder();
    std::vector<std::string> shown;
    for (const std::string& name : folder) {
        if (name == "first" || name == "second" || name == "third")
            shown.push_back(name);
    }
    ASSERT_EQ(shown.size(), 3u);
    // A row's position here is also its bit in moviesShown: "unseen" is row 3, "seen" row 4 and
    // "a..b" row 5.
    std::vector<std::array<std::string, 4>> rows = {
        {shown[0], "1", "0", "5"}, {shown[1], "1", std::to_string(kCaptionStrRef), "1"}, {shown[2], "1", "0", "5"},
        {"unseen", "0", "0", "0"}, {"seen", "0", "0", "9"}, {"a..b", "1", "0", "0"}};
    // Fills up to row 87, so that "late" lands on row 88, the first one past the limit.
    while (rows.size() < 88)
        rows.push_back({"gap" + std::to_string(rows.size()), "0", "0", "0"});
    rows.push_back({"late", "0", "0", "0"});
    Options().moviesShown.fill(0xFF);
    // 0x10 is bit 4 alone, so rows 0 to 3 count as unseen; the first three are listed because they
    // are always shown.
    Options().moviesShown[0] = 0x10; // row 4, "seen"
    Open(rows);
    // The orders run 1, 5, 5, 9, and the two fives keep the folder's order, shown[0] before
    // shown[2].
    const std::vector<std::string> expected = {"credits", shown[1], shown[0], shown[2], "seen"};
    EXPECT_EQ(Listed(), expected) << "never seen, row 88 on, and a name with \"..\" are not listed";
    EXPECT_EQ(Caption(0), "Credits");
    EXPECT_EQ(Caption(1), "The lighthouse") << "\"StrrefName\" names the row";
    EXPECT_EQ(Caption(2), shown[0]) << "without one the row shows the movie's name";
}

} // namespace

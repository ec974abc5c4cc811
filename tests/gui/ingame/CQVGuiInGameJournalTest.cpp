// The journal page on its layout: its four sort orders and their captions,
// the order after a journal notice, the changed marks of the quests opened,
// the planet line of a quest's text, the swap between the active and the
// completed quests, and the quest items it opens.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PartyPanelFixture.h"
#include "client/CClientExoApp.h"
#include "client/CQVCJournal.h"
#include "gui/ingame/CQVGuiInGameJournal.h"
#include "gui/ingame/CQVGuiQuestItem.h"
#include "server/app/CQVJournalEntry.h"

namespace Zel::Test {
namespace {

namespace Strings = DataTools::ItemPanelStrings;

constexpr std::uint32_t kHomePort = 5000;
constexpr std::uint32_t kFarShore = 5002;

class JournalPageTest : public PartyPanelFixture {
protected:
    void SetUp() override
    {
        JournalShownSortMode = 0;
        JournalSortResetPending = 0;
        PartyPanelFixture::SetUp();
    }
    void TearDownWorld() override
    {
        m_client.GetJournal()->Clear();
        JournalShownSortMode = 0;
        JournalSortResetPending = 0;
    }
    void AddRuleTables(DataTools::RuleTableSet& set) override
    {
        DataTools::TwoDATable planets{{"Label", "Name"}, {}, {}};
        planets.rows.push_back({"0", {"home", std::to_string(kHomePort)}});
        planets.rows.push_back({"1", {"isle", "****"}});
        planets.rows.push_back({"2", {"shore", std::to_string(kFarShore)}});
        set.tables["planetary"].table = planets;
    }
    void AddStrings(DataTools::TlkFileSpec& talk) override
    {
        talk.entries.resize(kFarShore + 1, DataTools::TlkEntry{.absent = true});
        talk.entries[kHomePort] = DataTools::TlkEntry{.text = "Tidewater"};
        talk.entries[kFarShore] = DataTools::TlkEntry{.text = "Far Shore"};
    }

    CQVGuiInGameJournal& Page()
    {
        return *dynamic_cast<CQVGuiInGameJournal*>(InGame().GetMenuPage(CQVGuiInGameDirector::kJournalPage));
    }
    // A quest of the journal: its name and text, planet, and whether it is
    // done; new quests come marked as changed.
    void AddQuest(const char* name, const char* text, std::int32_t planet, bool done = false)
    {
        CQVJournalEntry entry;
        entry.tag = CExoText(name);
        entry.name.SetString(0, CExoText(name), 0);
        entry.text.SetString(0, CExoText(text), 0);
        entry.planetId = planet;
        entry.end = done ? 1 : 0;
        entry.updated = 1;
        m_client.GetJournal()->UpdateEntry(entry, kJournalNew);
    }
    void OpenPage() { ASSERT_EQ(InGame().ShowInGameMenu(CQVGuiInGameDirector::kJournalPage), 1); }
    void ClosePage() { ASSERT_NE(InGame().CloseInGameMenu(0), 0); }
    void Press(std::int32_t event) { Page().HandleInputEvent(event, true); }
    CExoText Title(std::uint32_t list, std::uint32_t mode) { return Talk(list) + " - " + Talk(mode); }
    CExoText SortCaption() { return CaptionOf(Page().GetSortButton()); }
    static CExoText CaptionOf(CQVGuiButton& button) { return button.GetCaption().GetStyle().GetText(); }
    static bool CaptionNames(CQVGuiButton& button, const CExoText& name)
    {
        return std::string(CaptionOf(button).GetChars()).find(name.GetChars()) != std::string::npos;
    }
    const CQVJournalEntry& ActiveQuest(std::int32_t position)
    {
        return *m_client.GetJournal()->GetActiveEntry(position);
    }
};

// Four sort presses come back to the first order; from order 3 the next is
// 0, and the sort button then names order 1. After a journal notice the
// page opens newest first, and the next press moves to order 1.
TEST_F(JournalPageTest, SortPressesCycleAndANoticeResetsTheOrder)
{
    AddQuest("Mend the nets", "Find cord.", -1);
    OpenPage();
    CQVGuiInGameJournal& page = Page();
    EXPECT_EQ(TextOf(page.GetTitle()), Title(Strings::kActiveQuests, Strings::kSortNewest));
    EXPECT_TRUE(CaptionNames(page.GetSortButton(), Talk(Strings::kSortName)));
    EXPECT_TRUE(CaptionNames(page.GetSwapButton(), Talk(Strings::kDoneQuests)));
    const std::uint32_t names[] = {Strings::kSortNewest, Strings::kSortName, Strings::kSortPriority,
                                   Strings::kSortPlanet};
    for (int press = 1; press <= 4; ++press) {
        Press(GuiEvent::kEvent43);
        const std::int32_t mode = press % 4;
        EXPECT_EQ(m_client.GetJournal()->GetActiveSortBy(), mode);
        EXPECT_EQ(JournalShownSortMode, mode);
        EXPECT_EQ(TextOf(page.GetTitle()), Title(Strings::kActiveQuests, names[mode]));
        EXPECT_TRUE(CaptionNames(page.GetSortButton(), Talk(names[(mode + 1) % 4]))) << press;
    }
    Press(GuiEvent::kEvent43);
    Press(GuiEvent::kEvent43);
    Press(GuiEvent::kEvent43);
    ClosePage();
    ASSERT_EQ(JournalShownSortMode, 3);

    // A quest update's notice asks the page to open newest first.
    m_client.ShowJournalNotice(false, false, CExoText("Mend the nets"));
    EXPECT_EQ(JournalSortResetPending, 1);
    OpenPage();
    EXPECT_EQ(JournalSortResetPending, 0);
    EXPECT_EQ(m_client.GetJournal()->GetActiveSortBy(), 0);
    EXPECT_EQ(TextOf(page.GetTitle()), Title(Strings::kActiveQuests, Strings::kSortNewest));
    Press(GuiEvent::kEvent43);
    EXPECT_EQ(m_client.GetJournal()->GetActiveSortBy(), 1);
}

// A quest's text follows its planet's name and ":\n"; no planet (-1), a
// planet without a name and one past the table give no planet line. An
// empty list shows one empty line and selects nothing.
TEST_F(JournalPageTest, AQuestsTextFollowsItsPlanetsName)
{
    OpenPage();
    CQVGuiInGameJournal& page = Page();
    EXPECT_EQ(page.GetItemList().GetSelectedIndex(), -1);
    EXPECT_EQ(TextOf(page.GetDescription()), CExoText());
    EXPECT_EQ(page.GetDescriptionList().GetItem(0), &page.GetDescription());
    ClosePage();

    struct Case {
        std::int32_t planet;
        const char* shown;
    };
    const Case cases[] = {
        {-1, "Find cord."}, {0, "Tidewater:\nFind cord."}, {2, "Far Shore:\nFind cord."},
        {1, "Find cord."},  {40, "Find cord."},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.planet);
        m_client.GetJournal()->Clear();
        AddQuest("Mend the nets", "Find cord.", test.planet);
        OpenPage();
        ASSERT_EQ(page.GetItemList().GetItemCount(), 1);
        EXPECT_EQ(page.GetItemList().GetSelectedIndex(), 0);
        EXPECT_EQ(TextOf(page.GetDescription()), CExoText(test.shown));
        ClosePage();
    }
}

// A quest opened while the page is up keeps its changed mark (and the menu
// bar its pulse) until the page closes; a swap clears the marks of the
// quests opened too, and the title then names the order of the list now
// shown.
TEST_F(JournalPageTest, OpenedQuestsLoseTheirMarksAsThePageClosesOrTheListsSwap)
{
    AddQuest("Mend the nets", "Find cord.", -1);
    AddQuest("Ring the bell", "At dusk.", -1);
    AddQuest("Pay the toll", "Done with.", -1, true);
    OpenPage();
    CQVGuiInGameJournal& page = Page();
    ASSERT_EQ(page.GetItemList().GetItemCount(), 2);
    EXPECT_NE(ActiveQuest(0).updated, 0u) << "opened, still marked while the page is up";
    EXPECT_TRUE(m_client.GetJournal()->HasUpdatedActiveEntry());
    ClosePage();
    EXPECT_EQ(ActiveQuest(0).updated, 0u);
    EXPECT_NE(ActiveQuest(1).updated, 0u) << "never opened";

    // The completed list keeps its own order, which the title names after
    // the swap.
    m_client.GetJournal()->SetDoneSortBy(2);
    OpenPage();
    page.GetItemList().SetSelectedIndex(1, false);
    EXPECT_NE(ActiveQuest(1).updated, 0u);
    Press(GuiEvent::kEvent42);
    EXPECT_EQ(ActiveQuest(1).updated, 0u) << "the swap cleared the opened quest's mark";
    EXPECT_TRUE(page.IsShowingDone());
    EXPECT_EQ(Rows(page.GetItemList()), std::vector<CExoText>{CExoText("Pay the toll")});
    EXPECT_EQ(TextOf(page.GetTitle()), Title(Strings::kDoneQuests, Strings::kSortPriority));
    EXPECT_EQ(CaptionNames(page.GetSwapButton(), Talk(Strings::kActiveQuests)), true);
    Press(GuiEvent::kEvent43);
    EXPECT_EQ(m_client.GetJournal()->GetDoneSortBy(), 3) << "the next press starts from the list's own order";
    ClosePage();
    EXPECT_TRUE(InGame().IsJournalShowingDone()) << "the choice outlives the page's visit";
}

// The quest items list the party's plot items only, in the party's order;
// one gone from the server reads "Error: Invalid item"; opening the panel
// again lists them again with the entries it made before.
TEST_F(JournalPageTest, TheQuestItemsListThePartysPlotItems)
{
    PartyGoods("Rope", kOdds, 10);
    CQVSItem& key = PartyGoods("Strongbox Key", kOdds, 1);
    key.plot = 1;
    PartyGoods("Charter", kOdds, 1).plot = 1;
    OpenPage();
    Press(GuiEvent::kEvent41);
    CQVGuiQuestItem& items = Page().GetQuestItemPanel();
    ASSERT_EQ(m_director->GetTopModalPanel(), &items);
    const std::vector<CExoText> listed = Rows(items.GetItemList());
    EXPECT_EQ(listed.size(), 2u);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), CExoText("Rope")), 0);
    EXPECT_EQ(items.GetItemList().GetSelectedIndex(), 0);
    EXPECT_EQ(items.GetDescriptionList().GetItem(0), &items.GetDescription());
    const std::size_t made = items.GetEntryCount();

    items.HandleInputEvent(GuiEvent::kCancel, true);
    m_director->Update(0.0f);
    EXPECT_NE(m_director->GetTopModalPanel(), &items);
    Press(GuiEvent::kEvent41);
    EXPECT_EQ(Rows(items.GetItemList()), listed);
    EXPECT_EQ(items.GetEntryCount(), made) << "the entries are made once";

    // The key goes while the list shows it.
    const std::int32_t keyRow = listed[0] == CExoText("Strongbox Key") ? 0 : 1;
    m_server->GetPartyState().GetPartyInventory().ExtractItem(&key);
    delete &key;
    items.GetItemList().SetSelectedIndex(1 - keyRow, false);
    items.GetItemList().SetSelectedIndex(keyRow, false);
    EXPECT_EQ(TextOf(items.GetDescription()), CExoText(CQVGuiQuestItem::kInvalidItemText));
}

} // namespace
} // namespace Zel::Test

// The abilities page on the "abilities" layout over a running server: the
// skill rows and records with their bonus colours, a power's cost and its
// adjustment by the creature's alignment, the feat and power chains, and the
// tabs, whose choice the in-game director keeps for the next opening.
#include <gtest/gtest.h>

#include <memory>

#include "client/CQVCCreature.h"
#include "datatools/AbilityChainsData.h"
#include "datatools/GuiCharacterData.h"
#include "datatools/RuleTableSet.h"
#include "game/CGameObjectTable.h"
#include "gui/CQVGuiInGameDirector.h"
#include "gui/ingame/CQVGuiInGameAbilities.h"
#include "gui/ingame/CQVGuiSkillInfoBox.h"
#include "resources/CTlkTable.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSArea.h"
#include "support/ScopedRules.h"
#include "../GuiFixture.h"

namespace {

using Page = CQVGuiInGameAbilities;
namespace Power = DataTools::PowerChain;
namespace Feat = DataTools::FeatChain;

// The colours tell good from bad, not plus from minus. A skill bonus of +2 is green and -1 is red,
// but for a power's cost -5 is green and +1 is red.
const Vector kNormal{0.0f, 0.66f, 0.98f};
const Vector kGreen{0.28f, 0.92f, 0.11f};
const Vector kRed{0.74f, 0.11f, 0.0f};

// The fixture joins a server creature to a client copy of it, because the page draws on both:
// skill ranks, known powers, feats and alignment are set on the server creature, while the class
// that decides on the powers tab is changed on the copy.
class AbilitiesPageTest : public Zel::Test::GuiFixture {
protected:
    // The order matters. The tables, texts and layouts are written first, then the talk table is
    // opened and the rules are made, then the server and the two creatures, and the page comes
    // last because it is built on all of them.
    void SetUp() override
    {
        GuiFixture::SetUp();
        DataTools::RuleTableSet set = DataTools::BuildRuleTableSet();
        DataTools::AddPowerChains(set);
        DataTools::AddFeatChains(set);
        // Rows 8 to 11 bring the skills to twelve, two more than the page has rows, so that a test
        // can tell the records from the rows shown.
        for (std::size_t row = 8; row < 12; ++row)
            DataTools::SetCells(set.tables.at("skills").table, row,
                                {{"Label", "extra" + std::to_string(row)}, {"Name", "1"}, {"KeyAbility", "WIS"},
                                 {"Untrained", "1"}});
        // Row 8 serves alignments in the eighties. A factor of 0.5 gives round numbers: a good
        // power that costs 10 costs 5 at alignment 85.
        DataTools::SetCells(set.tables.at("forceadjust").table, 8, {{"GoodCost", "0.5"}});
        Zel::Test::WriteRuleTables(m_folder, set);
        DataTools::TlkFileSpec talk = DataTools::RuleTableTexts(set);
        for (const auto& [reference, text] : {std::pair<std::uint32_t, const char*>{Page::kLightSideStrRef, "Light"},
                                              {Page::kDarkSideStrRef, "Dark"},
                                              {Page::kAdjustmentStrRef, "adjustment"}})
            DataTools::SetTlkString(talk, reference, text);
        std::string error;
        ASSERT_TRUE(DataTools::WriteDataFile(m_folder / "pagetalk.tlk", DataTools::BuildTlk(talk), &error)) << error;
        AddLayout("skillinfo", DataTools::SkillInfoLayout());
        AddLayout("abilities", DataTools::InGameAbilitiesLayout());
        ASSERT_TRUE(m_talk.OpenFile("GUITEST:pagetalk", 0));
        SetTlkTable(&m_talk);
        m_rules = std::make_unique<Zel::Test::ScopedRules>();

        m_server = std::make_unique<CServerExoApp>();
        m_server->StartUp();
        m_area = std::make_unique<CQVSArea>(kInvalidObjectId);
        m_hero = std::make_unique<CQVSCreature>();
        m_hero->AssignArea(m_area.get());
        CQVSCreatureStatistics& statistics = m_hero->GetStatistics();
        statistics.Classes[0].ClassId = 3;
        statistics.Classes[0].ClassLevel = 1;
        statistics.CurrentForce = 20;
        // The copy's id is derived from the server creature's id, and the same value is then used
        // for the object table, the player creature and the party.
        ObjectId id = CClientExoApp::ServerToClientObjectId(m_hero->GetId());
        // The copy is registered in the client's object table, and the fixture keeps a plain
        // pointer that it does not delete.
        m_copy = new CQVCCreature();
        m_copy->SetObjectId(id);
        ASSERT_EQ(m_client.GetObjectTable()->AddObjectWithId(id, m_copy), CGameObjectTable::kResultOk);
        m_copy->SetServerObject(m_hero.get());
        m_copy->GetStats().Classes[0].ClassId = 3;
        m_copy->GetStats().Classes[0].ClassLevel = 1;
        m_client.SetPlayerCreatureId(id);
        Core().party.AddMember(id);
        Core().StartInGameGuiDirector();
        m_page = std::make_unique<Page>(m_director.get());
    }
    // The teardown runs roughly backwards. The page goes before what it reads, and the copy's link
    // is cut before the server creature is destroyed, or the copy would be left pointing at freed
    // memory. The global talk table pointer is cleared while m_talk, a member of the fixture,
    // still exists.
    void TearDown() override
    {
        m_page.reset();
        m_copy->SetServerObject(nullptr);
        Core().DeleteInGameGuiDirector();
        Core().party.Clear();
        m_client.SetPlayerCreatureId(kInvalidObjectId);
        m_hero.reset();
        m_area.reset();
        m_server.reset();
        m_rules.reset();
        SetTlkTable(nullptr);
        GuiFixture::TearDown();
    }

    CClientAppCore& Core() { return *m_client.GetCore(); }
    static CExoText Text(CQVGuiLabel& label) { return label.GetText().GetStyle().GetText(); }
    static Vector Colour(CQVGuiLabel& label) { return label.GetText().GetStyle().GetColor(); }

    CTlkTable m_talk;
    std::unique_ptr<Zel::Test::ScopedRules> m_rules;
    std::unique_ptr<CServerExoApp> m_server;
    std::unique_ptr<CQVSArea> m_area;
    std::unique_ptr<CQVSCreature> m_hero;
    CQVCCreature* m_copy = nullptr;
    std::unique_ptr<Page> m_page;
};

TEST_F(AbilitiesPageTest, TwelveSkillsShowTenRowsAndTheirBonusesInTheirColours)
{
    CQVSCreatureStatistics& statistics = m_hero->GetStatistics();
    // Insight keys on Wisdom, Tinkering on Intelligence, Persuasion on
    // Charisma.
    statistics.SetSkillRank(0, 3);
    // The three skills get the same rank, so the different totals can come only from the
    // modifiers: 3 + 0, 3 + 2 and 3 - 1. The modifiers are written directly, without going through
    // ability scores.
    statistics.SetSkillRank(1, 3);
    statistics.SetSkillRank(4, 3);
    statistics.WisMod = 0;
    statistics.IntMod = 2;
    statistics.ChaMod = -1;
    m_page->OnActivate();
    // All twelve skills get a record, but the list holds just ten row controls.
    ASSERT_EQ(m_page->GetSkillRecords().size(), 12u);
    EXPECT_EQ(m_page->GetAbilityList().GetItemCount(), Page::kSkillRows);
    struct Case {
        std::int32_t skill;
        const char* bonus;
        Vector colour;
        const char* total;
    };
    for (const Case& test : {Case{0, "0", kNormal, "3"}, Case{1, "+2", kGreen, "5"}, Case{4, "-1", kRed, "2"}}) {
        // Highlighting a row is what fills the detail labels, with no accept needed. The name
        // checked after the loop is therefore that of the last row highlighted, skill 4.
        m_page->GetSkillRow(test.skill).HandleInputEvent(GuiEvent::kHighlight, true);
        SCOPED_TRACE(test.skill);
        EXPECT_EQ(Text(m_page->GetRankValue()), CExoText("3"));
        EXPECT_EQ(Text(m_page->GetBonusValue()), CExoText(test.bonus));
        EXPECT_EQ(Colour(m_page->GetBonusValue()), test.colour);
        EXPECT_EQ(Text(m_page->GetTotalValue()), CExoText(test.total));
    }
    EXPECT_EQ(Text(m_page->GetNameLabel()), CExoText("Persuasion"));
    EXPECT_EQ(m_page->GetSkillRow(4).GetIcon().GetStyle().GetFill(), CResName("isk_4"));
}

TEST_F(AbilitiesPageTest, AGoodPowersCostFallsForAGoodCreatureAndNeutralOnesShowNoSide)
{
    m_hero->GetStatistics().AddKnownSpell(0, Power::kMend);
    m_hero->GetStatistics().GoodEvil = 85;
    m_page->OnActivate();
    // The mode is set first and shown second. With a single known power there is one row, and its
    // details are already on display without a highlight event.
    m_page->SetMode(Page::kPowers);
    m_page->ShowMode();
    ASSERT_EQ(m_page->GetPowerRows().GetRowCount(), 1u);
    EXPECT_EQ(Text(m_page->GetRankValue()), CExoText("10"));
    EXPECT_EQ(Text(m_page->GetBonusValue()), CExoText("-5"));
    EXPECT_EQ(Colour(m_page->GetBonusValue()), kGreen);
    EXPECT_EQ(Text(m_page->GetTotalValue()), CExoText("5"));
    // The caption is put together from the side's word and the adjustment text. At alignment 50
    // the side's word is left out, which the second half of the test checks.
    EXPECT_EQ(Text(m_page->GetBonusCaption()), CExoText("Light adjustment"));
    EXPECT_EQ(Text(m_page->GetNameLabel()), CExoText("Mend Wounds"));

    // At 50 no side; an evil power costs row 5's factor (1.125) more.
    m_hero->GetStatistics().GoodEvil = 50;
    // ShowPower takes the power's id directly, so this works although the creature was never given
    // the power.
    m_page->ShowPower(Power::kStun);
    EXPECT_EQ(Text(m_page->GetBonusCaption()), CExoText("adjustment"));
    EXPECT_EQ(Text(m_page->GetBonusValue()), CExoText("+1"));
    EXPECT_EQ(Colour(m_page->GetBonusValue()), kRed);
    EXPECT_EQ(Page::GetCostAdjustment('N', 10, 50), 0);
    // Alignment is divided by ten to find the row, as 50 leads to row 5 and 85 to row 8. A value
    // of 250 would ask for row 25, so it is held to the row that 100 uses.
    EXPECT_EQ(Page::GetCostAdjustment('G', 10, 250), Page::GetCostAdjustment('G', 10, 100)) << "the row clamps";
}

TEST_F(AbilitiesPageTest, TheTabsChooseTheListAndTheChoiceOutlastsThePage)
{
    m_hero->GetStatistics().AddKnownSpell(0, Power::kMend);
    m_hero->GetStatistics().AddFeat(Feat::kGuard);
    m_page->OnActivate();
    // Accepting a tab switches the mode and refills the list at once: the one feat replaces the
    // skills, and its name is shown without a further event.
    m_page->GetTab(Page::kFeats).HandleInputEvent(GuiEvent::kAccept, true);
    EXPECT_EQ(m_page->GetMode(), Page::kFeats);
    EXPECT_EQ(m_page->GetAbilityList().GetItemCount(), 1);
    EXPECT_EQ(Text(m_page->GetNameLabel()), CExoText("Guard Stance"));
    EXPECT_EQ(m_page->GetTab(Page::kFeats).GetCaption().GetStyle().GetColor(), (Vector{0.98f, 1.0f, 0.0f}));
    m_page->OnDeactivate();
    m_page->OnActivate();
    EXPECT_EQ(m_page->GetMode(), Page::kFeats) << "reopened in its mode";
    // Event 41 goes on: feats to skills, skills to powers.
    m_page->HandleInputEvent(GuiEvent::kEvent41, true);
    EXPECT_EQ(m_page->GetMode(), Page::kSkills);
    m_page->HandleInputEvent(GuiEvent::kEvent41, true);
    EXPECT_EQ(m_page->GetMode(), Page::kPowers);

    // No force user: the powers tab goes, powers mode shows the skills, and
    // event 41 from the skills goes to the feats.
    m_copy->GetStats().Classes[0].ClassId = 0;
    m_page->OnDeactivate();
    // The page was closed in powers mode, which this creature can no longer use, so it falls back
    // to skills instead of opening an empty list.
    m_page->OnActivate();
    EXPECT_FALSE(m_page->GetTab(Page::kPowers).IsVisible());
    EXPECT_EQ(m_page->GetMode(), Page::kSkills);
    m_page->HandleInputEvent(GuiEvent::kEvent41, true);
    EXPECT_EQ(m_page->GetMode(), Page::kFeats);
}

TEST_F(AbilitiesPageTest, TheSkillInfoBoxListsTenAndClosesOnceWithOk)
{
    CQVGuiSkillInfoBox box(m_director.get());
    std::vector<std::int32_t> ids;
    // The twelve ids include repeats, 0 to 7 and then 0 to 3. Ten entries show that the list is
    // cut at ten and that repeats are not merged, which would have left eight.
    for (std::int32_t id = 0; id < 12; ++id)
        ids.push_back(id % 8);
    box.SetAbilities(ids, CQVGuiInGameSkillEntry::kSkill);
    EXPECT_EQ(box.GetList().GetItemCount(), 10);
    // A second call replaces the first list. An id with no feat behind it, such as 999, still gets
    // an entry and takes the icon inone.
    box.SetAbilities({Feat::kGuard, 999}, CQVGuiInGameSkillEntry::kFeat);
    EXPECT_EQ(box.GetEntry(0).GetIcon().GetStyle().GetFill(), CResName("if_guardstance"));
    EXPECT_EQ(box.GetEntry(1).GetIcon().GetStyle().GetFill(), CResName("inone"));
    m_director->AddPanel(&box, CQVGuiDirector::kAddModal, true);
    // Two closing events arrive before the director's next update. The second must do no harm, and
    // after the update the box has to be gone from the director, since it is a local object that
    // is destroyed when the test ends.
    box.GetOkButton().HandleInputEvent(GuiEvent::kAccept, true);
    box.HandleInputEvent(GuiEvent::kCancel, true);
    m_director->Update(0.0f);
    EXPECT_EQ(m_director->HasPanel(&box), 0);
}

} // namespace

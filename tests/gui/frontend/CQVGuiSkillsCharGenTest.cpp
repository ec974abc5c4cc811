// The skills screen through its own buttons: ranks bought and sold through
// the statistics, the refusals with their notices (too few points, the
// maximum rank with the maximum in the text, skills a companion or a
// creature of race 5 may not raise), the recommended spending, the question
// when points are left, and a skill table shorter than the screen's rows.
#include "gui/frontend/CQVGuiSkillsCharGen.h"

#include <gtest/gtest.h>

#include <vector>

#include "CharGenStatsFixture.h"
#include "gui/frontend/CQVGuiCustomPanel.h"
#include "server/rules/CQVSkillEntry.h"

namespace {

using DataTools::SetCells;
using Screen = CQVGuiSkillsCharGen;
namespace Strings = DataTools::CharGenStatsStrings;

class CQVGuiSkillsCharGenTest : public Zel::Test::CharGenStatsFixture {
protected:
    static void Select(Screen& screen, std::int32_t skill)
    {
        screen.SetFocusedControl(&screen.GetRow(skill).points, false);
    }
    // Presses a plus (or minus) button that many times; the buttons act on
    // the highlighted skill, so any row's will do.
    static void Step(Screen& screen, bool up, int presses)
    {
        for (int press = 0; press < presses; ++press)
            Press(up ? screen.GetRow(7).plus : screen.GetRow(7).minus);
    }
    // The rank bought, without the key ability's modifier.
    std::int32_t Rank(std::int32_t skill) const
    {
        return m_creature->GetStats().SkillRanks.at(static_cast<std::size_t>(skill));
    }
    CExoText Expanded(std::uint32_t stringRef, const char* maximum)
    {
        CExoText text = Text(stringRef);
        m_talk.StoreCustomToken(0, CExoText(maximum));
        m_talk.ExpandTokens(text);
        return text;
    }
};

TEST_F(CQVGuiSkillsCharGenTest, RanksCostOneOrTwoUpToTheLevelsMaximum)
{
    // The soldier trains the even skills; the odd ones are cross-class.
    // Intelligence 8 gives a new soldier 4 points, 14 gives 8.
    struct Buy {
        std::int32_t skill;
        int presses;
    };
    struct Case {
        const char* name;
        std::uint8_t intelligence;
        std::vector<Buy> buys;
        std::int32_t skill;
        std::int32_t rank;
        std::int32_t remaining;
        CExoText notice;
    };
    LoadRules(8);
    const Case cases[] = {
        {"a class rank costs 1", 8, {{0, 3}}, 0, 3, 1, {}},
        {"1 point left is short of a cross-class rank", 8, {{0, 3}, {1, 1}}, 1, 0, 1,
         Text(Strings::kNotEnoughSkillPoints)},
        {"a class skill stops at 4 ranks", 14, {{0, 5}}, 0, 4, 4,
         Expanded(Strings::kClassSkillAtMaximum, "4")},
        {"a cross-class skill at 2, for 2 points each", 14, {{1, 3}}, 1, 2, 4,
         Expanded(Strings::kCrossClassSkillAtMaximum, "2")},
    };
    for (const Case& test : cases) {
        m_creature->GetStats().SetBaseIntelligence(test.intelligence);
        Screen& screen = Open<Screen>(false);
        for (const Buy& buy : test.buys) {
            Select(screen, buy.skill);
            Step(screen, true, buy.presses);
        }
        EXPECT_EQ(Rank(test.skill), test.rank) << test.name;
        EXPECT_EQ(Caption(screen.GetRow(test.skill).points), CharGenNumberText(test.rank)) << test.name;
        EXPECT_EQ(screen.GetPointsRemaining(), test.remaining) << test.name;
        EXPECT_EQ(TextOf(screen.GetPage().GetRemaining()), CharGenNumberText(test.remaining)) << test.name;
        EXPECT_EQ(screen.GetRow(test.skill).minus.IsVisible(), test.rank != 0) << test.name;
        EXPECT_EQ(screen.GetRow(test.skill).plus.IsVisible(), test.rank < screen.GetMaxRank(test.skill)) << test.name;
        EXPECT_EQ(Notice(), test.notice) << test.name;
        if (!test.notice.IsEmpty())
            AnswerNotice(true);
        // Selling the ranks gives the points back, down to none.
        Step(screen, false, 6);
        EXPECT_EQ(Rank(test.skill), 0) << test.name;
        m_director->RemovePanel(&screen);
    }
}

TEST_F(CQVGuiSkillsCharGenTest, TheHighlightedSkillShowsItsKindCostAndDescription)
{
    LoadRules(8);
    Screen& screen = Open<Screen>(false);
    struct Case {
        std::int32_t skill;
        std::uint32_t kind;
        const char* cost;
    };
    const Case cases[] = {{0, Strings::kClassSkill, "1"}, {1, Strings::kCrossClassSkill, "2"}};
    for (const Case& test : cases) {
        Select(screen, test.skill);
        EXPECT_EQ(screen.GetSelectedSkill(), test.skill);
        EXPECT_EQ(screen.GetClassSkillLabel().GetText().GetStyle().GetStrRef(), static_cast<std::int32_t>(test.kind));
        EXPECT_EQ(TextOf(screen.GetPage().GetCost()), CExoText(test.cost));
        EXPECT_EQ(TextOf(screen.GetPage().GetDescriptionItem()),
                  FindSkillEntry(static_cast<std::uint32_t>(test.skill))->GetDescriptionText());
        EXPECT_TRUE(screen.GetRow(test.skill).points.GetCaption().GetStyle().IsPulsing());
    }
    EXPECT_FALSE(screen.GetRow(0).points.GetCaption().GetStyle().IsPulsing());
    // The gamepad's Y starts recommended's caption; its X stands inside the
    // description's bottom-right corner.
    EXPECT_EQ(screen.GetPage().GetRecommended().GetCaption().GetStyle().GetText(),
              PrefixGamepadGlyph(CExoText("Recommended"), 'y'));
    const CQVGuiExtent& list = screen.GetPage().GetDescriptionList().GetExtent();
    EXPECT_EQ(screen.GetXButtonIcon().GetExtent().left, list.left + list.width - 30);
    EXPECT_EQ(screen.GetXButtonIcon().GetExtent().top, list.top + list.height - 30);
}

TEST_F(CQVGuiSkillsCharGenTest, CompanionsAndRaceFiveMayNotRaiseSomeSkills)
{
    // Awareness (3) has no "NPCCanUse", field medicine (5) no
    // "TinnikCanUse".
    SetCells(Table("skills"), 3, {{"NPCCanUse", "0"}});
    SetCells(Table("skills"), 5, {{"TinnikCanUse", "0"}});
    LoadRules(14);
    struct Case {
        const char* name;
        bool companion;
        std::uint16_t race;
        std::int32_t skill;
        std::uint32_t notice;
        bool greyed;
    };
    // A level-up screen with no server creature behind it is a companion's.
    const Case cases[] = {
        {"a companion cannot persuade", true, 0, Screen::kPersuade, Strings::kOnlyYouPersuade, false},
        {"a companion greys skills without NPCCanUse", true, 0, 3, 0, true},
        {"race 5 cannot sneak", false, 5, Screen::kStealth, Strings::kRaceCannotUseSkill, false},
        {"race 5 cannot treat injuries", false, 5, Screen::kTreatInjury, Strings::kRaceCannotUseSkill, false},
        {"race 5 greys skills without TinnikCanUse", false, 5, 5, 0, true},
        {"the player's own persuades", false, 0, Screen::kPersuade, 0, false},
    };
    for (const Case& test : cases) {
        m_creature->GetStats().SetRace(test.race);
        Screen& screen = Open<Screen>(test.companion);
        Select(screen, test.skill);
        const std::int32_t before = screen.GetPointsRemaining();
        screen.HandleInputEvent(GuiEvent::kRight, true);
        const bool raised = Rank(test.skill) == 1;
        EXPECT_EQ(Notice(), test.notice != 0 ? Text(test.notice) : CExoText()) << test.name;
        if (test.notice != 0) {
            AnswerNotice(true);
            EXPECT_FALSE(raised) << test.name;
            EXPECT_EQ(screen.GetPointsRemaining(), before) << test.name;
        }
        const CQVGuiCharGenPointsRow& row = screen.GetRow(test.skill);
        EXPECT_EQ(row.name.GetText().GetStyle().GetColor() == CQVGuiCharGenPointsPage::kUnusableColour, test.greyed)
            << test.name;
        if (test.greyed)
            EXPECT_FALSE(row.plus.IsVisible()) << test.name;
        EXPECT_EQ(screen.IsUsable(test.skill), !test.greyed) << test.name;
        // Whatever was bought goes back, so that the next case starts anew.
        screen.HandleInputEvent(GuiEvent::kLeft, true);
        m_director->RemovePanel(&screen);
        m_creature->GetStats().SkillPoints = 0;
    }
}

TEST_F(CQVGuiSkillsCharGenTest, RecommendedSpendsThePoolInTheClassesOrderFromNoRanks)
{
    LoadRules(14);
    Screen& screen = Open<Screen>(false);
    Select(screen, 1);
    Step(screen, true, 1);
    ASSERT_EQ(screen.GetPointsRemaining(), 6);
    // The soldier recommends skills 0 and 2, both class skills: 4 ranks
    // each take the 8 points, and the cross-class rank bought before goes.
    Press(screen.GetPage().GetRecommended());
    EXPECT_EQ(Rank(0), 4);
    EXPECT_EQ(Rank(2), 4);
    EXPECT_EQ(Rank(1), 0);
    EXPECT_EQ(screen.GetPointsRemaining(), 0);
    EXPECT_EQ(Caption(screen.GetRow(2).points), CExoText("4"));
    EXPECT_TRUE(screen.GetRow(2).minus.IsVisible());
    EXPECT_FALSE(screen.GetRow(2).plus.IsVisible());
    EXPECT_FALSE(screen.GetRow(1).minus.IsVisible());
    // The recommended ranks can be sold again.
    Select(screen, 2);
    Step(screen, false, 1);
    EXPECT_EQ(Rank(2), 3);
    EXPECT_EQ(screen.GetPointsRemaining(), 1);
}

TEST_F(CQVGuiSkillsCharGenTest, AcceptingWithPointsLeftAsksFirstAndTheNextOpeningStartsAgain)
{
    LoadRules(8);
    Screen& screen = Open<Screen>(false);
    Select(screen, 0);
    Step(screen, true, 2);
    Press(screen.GetPage().GetAccept());
    EXPECT_EQ(Notice(), Text(Strings::kUnspentSkillPoints));
    EXPECT_TRUE(m_director->GetMessageBox().GetCancelButton().IsVisible());
    AnswerNotice(false);
    EXPECT_FALSE(IsGoing(screen));
    EXPECT_EQ(Rank(0), 2);

    Press(screen.GetPage().GetAccept());
    AnswerNotice(true);
    EXPECT_TRUE(IsGoing(screen));
    // The points left stay with the statistics.
    EXPECT_EQ(m_creature->GetStats().SkillPoints, 2);
    Frame();

    // Opened again, the step starts from no ranks and the whole pool.
    Screen& again = Open<Screen>(false);
    EXPECT_EQ(Rank(0), 0);
    EXPECT_EQ(again.GetPointsRemaining(), 4);
    // With every point spent, accept asks nothing.
    Select(again, 0);
    Step(again, true, 4);
    Press(again.GetPage().GetAccept());
    EXPECT_EQ(Notice(), CExoText());
    EXPECT_TRUE(IsGoing(again));
}

TEST_F(CQVGuiSkillsCharGenTest, RowsPastAShortSkillTableStayEmpty)
{
    Table("skills").rows.resize(6);
    LoadRules(14);
    CQVCLevelUpStats& stats = m_creature->GetStats();
    ASSERT_EQ(stats.SkillRanks.size(), 6U);
    Screen& screen = Open<Screen>(false);
    for (std::int32_t skill : {6, 7}) {
        Select(screen, skill);
        EXPECT_FALSE(screen.GetRow(skill).plus.IsVisible()) << skill;
        EXPECT_EQ(TextOf(screen.GetPage().GetCost()), CExoText("0")) << skill;
        EXPECT_EQ(TextOf(screen.GetPage().GetDescriptionItem()), CExoText()) << skill;
        screen.HandleInputEvent(GuiEvent::kRight, true);
        screen.HandleInputEvent(GuiEvent::kLeft, true);
        EXPECT_EQ(Caption(screen.GetRow(skill).points), CExoText("0")) << skill;
        EXPECT_FALSE(screen.GetRow(skill).minus.IsVisible()) << skill;
    }
    EXPECT_EQ(screen.GetPointsRemaining(), 8);
    // Recommended spends only on the table's skills.
    Press(screen.GetPage().GetRecommended());
    EXPECT_EQ(Rank(0), 4);
}

TEST_F(CQVGuiSkillsCharGenTest, TheCustomStepsHearOfBackAndAccept)
{
    LoadRules(14);
    CQVGuiCustomPanel custom(m_director.get(), m_creature.get());
    m_director->AddPanel(&custom, CQVGuiDirector::kAddModal, false);
    custom.SetStep(2);

    // Backing out wipes the ranks bought and the points.
    Screen& backed = Open<Screen>(false);
    backed.SetOwner(&custom);
    Select(backed, 0);
    Step(backed, true, 2);
    Press(backed.GetPage().GetBack());
    EXPECT_TRUE(IsGoing(backed));
    EXPECT_EQ(Rank(0), 0);
    EXPECT_EQ(m_creature->GetStats().SkillPoints, 0);
    EXPECT_EQ(custom.GetStep(), 2);

    // Accepting with every point spent completes the step; the ranks stay.
    Screen& accepted = Open<Screen>(false);
    accepted.SetOwner(&custom);
    Press(accepted.GetPage().GetRecommended());
    Press(accepted.GetPage().GetAccept());
    EXPECT_TRUE(IsGoing(accepted));
    EXPECT_EQ(Rank(0), 4);
    EXPECT_EQ(custom.GetStep(), 3);
    EXPECT_EQ(m_director->GetTopModalPanel(), &custom);
    Frame();
    m_director->RemovePanel(&custom);
}

} // namespace

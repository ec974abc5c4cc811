// The abilities screen through its own buttons: the point-buy costs and
// refunds from 8 to 18, the notices at the ends and with points left, the
// class's recommended scores, what accepting writes, and level-up's single
// point every fourth level.
#include "gui/frontend/CQVGuiAbilitiesCharGen.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "CharGenStatsFixture.h"
#include "gui/frontend/CQVGuiCustomPanel.h"
#include "gui/frontend/CQVGuiLevelUpPanel.h"

namespace {

using Screen = CQVGuiAbilitiesCharGen;

// A level-up step panel that keeps what the screen hands it.
class AbilitiesRecord : public CQVGuiLevelUpPanel {
public:
    using CQVGuiLevelUpPanel::CQVGuiLevelUpPanel;
    // The override only records its arguments and does not call the base, so nothing the base
    // would do with the scores affects the test. The argument order, Strength, Charisma,
    // Intelligence, Wisdom, Constitution, Dexterity, differs from the order of the screen's rows.
    void SetAbilities(std::uint8_t strength, std::uint8_t charisma, std::uint8_t intelligence, std::uint8_t wisdom,
                      std::uint8_t constitution, std::uint8_t dexterity, std::int32_t pointsLeft) override
    {
        abilities = {strength, charisma, intelligence, wisdom, constitution, dexterity};
        abilityPointsLeft = pointsLeft;
    }
    std::array<std::uint8_t, 6> abilities{};
    // Starts at -1, which no test expects, so a recorded 0 proves that the screen really made the
    // call.
    std::int32_t abilityPointsLeft = -1;
};
namespace Strings = DataTools::CharGenStatsStrings;

// Rows are numbered 0 to 5 as Strength, Dexterity, Constitution, Wisdom, Intelligence, Charisma.
// The score arrays below follow that order unless they say otherwise.
class CQVGuiAbilitiesCharGenTest : public Zel::Test::CharGenStatsFixture {
protected:
    // Highlights the row's points button, as the pointer or the focus does.
    static void Select(Screen& screen, std::int32_t row)
    {
        // Call this before Step, since the highlighted row is the one that Step changes.
        screen.SetFocusedControl(&screen.GetRow(row).points, false);
    }
    // Presses the plus (or minus) button of row "at" that many times: they
    // act on the highlighted row, whichever row they stand in.
    static void Step(Screen& screen, bool up, int presses, std::int32_t at = 5)
    {
        // The default row 5 stays at 8 in the tests that raise other rows, so its plus does not
        // disappear when the highlighted row reaches 18 and hides its own.
        for (int press = 0; press < presses; ++press)
            Press(up ? screen.GetRow(at).plus : screen.GetRow(at).minus);
    }
};

TEST_F(CQVGuiAbilitiesCharGenTest, PointsBuyScoresAtARisingCostAndComeBackAsTheyCost)
{
    LoadRules();
    // One run of presses on one row. The runs of a case are applied in order to the same screen,
    // so a later run goes on from the scores and points the earlier ones left.
    struct Buy {
        std::int32_t row;
        bool up;
        int presses;
    };
    // The scores are listed by row, and a notice of 0 means that no notice may be showing at the
    // end.
    struct Case {
        const char* name;
        std::vector<Buy> buys;
        std::vector<std::int32_t> scores;
        std::int32_t remaining;
        std::uint32_t notice;
    };
    // Each raise up to 14 costs 1, those to 15 and 16 cost 2, and those to 17 and 18 cost 3. So 8
    // to 18 costs 6 + 4 + 6 = 16 and leaves 14 of 30. With a second row at 16, costing 10 more, 4
    // are left; its raise to 17 takes 3, and the last raise needs 3 with only 1 there, so it stays
    // at 17.
    const Case cases[] = {
        {"8 to 18 costs 16", {{0, true, 10}}, {18, 8, 8, 8, 8, 8}, 14, 0},
        {"a raise past 18 is refused", {{0, true, 11}}, {18, 8, 8, 8, 8, 8}, 14, Strings::kAbilityAtMaximum},
        {"an 18 and a 16 fit", {{0, true, 10}, {1, true, 8}}, {18, 16, 8, 8, 8, 8}, 4, 0},
        {"two 18s do not", {{0, true, 10}, {1, true, 10}}, {18, 17, 8, 8, 8, 8}, 1, 0},
        {"with 2 left a 16 stays", {{0, true, 10}, {1, true, 8}, {2, true, 2}, {1, true, 1}},
         {18, 16, 10, 8, 8, 8}, 2, 0},
        {"13 costs 1 and 14 costs 2", {{3, true, 5}, {3, true, 1}, {3, true, 1}}, {8, 8, 8, 15, 8, 8}, 22, 0},
        {"lowering 15 gives 2, 14 gives 1", {{3, true, 7}, {3, false, 1}}, {8, 8, 8, 14, 8, 8}, 24, 0},
        {"and 14 gives 1", {{3, true, 7}, {3, false, 2}}, {8, 8, 8, 13, 8, 8}, 25, 0},
        {"a lowering below 8 is refused", {{4, false, 1}}, {8, 8, 8, 8, 8, 8}, 30, Strings::kAbilityAtMinimum},
    };
    for (const Case& test : cases) {
        // The cases share one creature, so the points are set again before each screen opens.
        m_creature->GetStats().AbilityPoints = CQVCLevelUpStats::kStartingAbilityPoints;
        Screen& screen = Open<Screen>(false);
        for (const Buy& buy : test.buys) {
            Select(screen, buy.row);
            Step(screen, buy.up, buy.presses);
        }
        for (std::int32_t row = 0; row < Screen::kRowCount; ++row) {
            EXPECT_EQ(screen.GetScore(row), test.scores[static_cast<std::size_t>(row)]) << test.name << " " << row;
            EXPECT_EQ(Caption(screen.GetRow(row).points), CharGenNumberText(test.scores[static_cast<std::size_t>(row)]))
                << test.name;
            // Minus depends only on the score being above the starting 8.
            EXPECT_EQ(screen.GetRow(row).minus.IsVisible(), test.scores[static_cast<std::size_t>(row)] != 8)
                << test.name << " " << row;
            // Plus disappears at 18 but not for want of points: in the "two 18s" case the row at
            // 17 keeps it with 1 point left, though the next raise costs 3.
            EXPECT_EQ(screen.GetRow(row).plus.IsVisible(), test.scores[static_cast<std::size_t>(row)] != 18)
                << test.name << " " << row;
        }
        EXPECT_EQ(screen.GetPointsRemaining(), test.remaining) << test.name;
        EXPECT_EQ(TextOf(screen.GetPage().GetRemaining()), CharGenNumberText(test.remaining)) << test.name;
        // A raise that the points cannot pay for is refused silently; only the ends of the range,
        // 8 and 18, bring up a notice.
        EXPECT_EQ(Notice(), test.notice != 0 ? Text(test.notice) : CExoText()) << test.name;
        // Answered here so that it is not still showing when a later case expects no notice.
        if (test.notice != 0)
            AnswerNotice(true);
        // Nothing reaches the statistics before the screen is accepted.
        EXPECT_EQ(m_creature->GetStats().Str, 8) << test.name;
        EXPECT_EQ(m_creature->GetStats().AbilityPoints, CQVCLevelUpStats::kStartingAbilityPoints) << test.name;
        screen.HandleInputEvent(GuiEvent::kCancel, true);
        m_director->RemovePanel(&screen);
    }
}

TEST_F(CQVGuiAbilitiesCharGenTest, TheHighlightedRowShowsItsCostModifierAndDescription)
{
    LoadRules();
    Screen& screen = Open<Screen>(false);
    EXPECT_EQ(screen.GetSelectedRow(), 0);
    EXPECT_EQ(TextOf(screen.GetPage().GetDescriptionItem()), Text(Strings::kFirstAbilityDescription));
    // The step keys move the highlight down the rows.
    screen.HandleInputEvent(GuiEvent::kDown, true);
    screen.HandleInputEvent(GuiEvent::kDown, true);
    screen.HandleInputEvent(GuiEvent::kDown, true);
    EXPECT_EQ(screen.GetSelectedRow(), 3);
    // The descriptions are consecutive strings, one per row, so row 3 uses the first one plus 3.
    EXPECT_EQ(TextOf(screen.GetPage().GetDescriptionItem()), Text(Strings::kFirstAbilityDescription + 3));
    // Moving the highlight replaces the description; after three moves the list still holds a
    // single entry.
    EXPECT_EQ(screen.GetPage().GetDescriptionList().GetItemCount(), 1);
    EXPECT_TRUE(screen.GetRow(3).name.GetText().GetStyle().IsPulsing());
    EXPECT_FALSE(screen.GetRow(0).name.GetText().GetStyle().IsPulsing());
    EXPECT_EQ(screen.GetRow(3).name.GetText().GetStyle().GetColor(), CQVGuiCharGenPointsPage::kSelectedColour);
    EXPECT_EQ(screen.GetRow(0).name.GetText().GetStyle().GetColor(), CQVGuiCharGenPointsPage::kNormalColour);
    struct Case {
        std::int32_t score;
        const char* cost;
        const char* modifier;
    };
    // From 8: raise with the step key (event 48) up to each score.
    const Case cases[] = {{9, "1", "-1"}, {10, "1", "-"}, {12, "1", "+1"}, {14, "2", "+2"}, {16, "3", "+3"}};
    EXPECT_EQ(TextOf(screen.GetModifier()), CExoText("-1"));
    for (const Case& test : cases) {
        // The loop ends only if every raise succeeds, so the screen must open with at least the 10
        // points that 8 to 16 costs.
        while (screen.GetScore(3) < test.score)
            screen.HandleInputEvent(GuiEvent::kRight, true);
        EXPECT_EQ(TextOf(screen.GetPage().GetCost()), CExoText(test.cost)) << test.score;
        EXPECT_EQ(TextOf(screen.GetModifier()), CExoText(test.modifier)) << test.score;
    }
    // The step keys did not move the highlight sideways.
    EXPECT_EQ(screen.GetSelectedRow(), 3);
}

TEST_F(CQVGuiAbilitiesCharGenTest, AcceptWantsEveryPointSpentAndRecommendedSpendsThemOnTheClassScores)
{
    LoadRules();
    Screen& screen = Open<Screen>(false);
    Select(screen, 0);
    Step(screen, true, 2);
    Press(screen.GetPage().GetAccept());
    EXPECT_EQ(Notice(), Text(Strings::kUnspentAbilityPoints));
    AnswerNotice(true);
    // Answering the notice returns to the screen and does not accept it with points left over.
    EXPECT_FALSE(IsGoing(screen));

    // The soldier's columns, whatever they cost: Str 14, Dex 14, Con 12,
    // Int 12, Wis 10, Cha 10, in the rows' order.
    Press(screen.GetPage().GetRecommended());
    // Row 3 is Wisdom and row 4 Intelligence, so the 10 comes before the 12.
    const std::int32_t recommended[] = {14, 14, 12, 10, 12, 10};
    for (std::int32_t row = 0; row < Screen::kRowCount; ++row)
        EXPECT_EQ(screen.GetScore(row), recommended[row]) << row;
    // At point-buy prices these scores come to 6 + 6 + 4 + 2 + 4 + 2 = 24, yet the count goes to 0
    // and not to 6.
    EXPECT_EQ(screen.GetPointsRemaining(), 0);
    // The recommended scores step on as any others.
    Select(screen, 1);
    // Dexterity goes from 14 to 13 and gives back 1, which the raise below spends again, leaving 0
    // for the accept.
    Step(screen, false, 1);
    EXPECT_EQ(screen.GetPointsRemaining(), 1);
    Step(screen, true, 1);
    EXPECT_EQ(screen.GetScore(1), 14);

    Press(screen.GetPage().GetAccept());
    EXPECT_EQ(Notice(), CExoText());
    const CQVCLevelUpStats& stats = m_creature->GetStats();
    EXPECT_EQ(stats.Str, 14);
    EXPECT_EQ(stats.Dex, 14);
    EXPECT_EQ(stats.Con, 12);
    EXPECT_EQ(stats.Int, 12);
    EXPECT_EQ(stats.Wis, 10);
    EXPECT_EQ(stats.Cha, 10);
    EXPECT_EQ(stats.AbilityPoints, 0);
    EXPECT_TRUE(IsGoing(screen));
    // The panel is looked up in the director only after a frame has run; before that, the test
    // checks just that the screen is going.
    Frame();
    EXPECT_EQ(m_director->HasPanel(&screen), 0);
}

TEST_F(CQVGuiAbilitiesCharGenTest, LevelUpOffersOnePointEveryFourthLevelWithNoTop)
{
    LoadRules();
    struct Case {
        std::uint8_t level;
        std::int32_t points;
    };
    // Levels 8 and 12 divide by four and give a point; 9 does not.
    const Case cases[] = {{8, 1}, {9, 0}, {12, 1}};
    for (const Case& test : cases) {
        CQVCLevelUpStats& stats = m_creature->GetStats();
        stats.ChangeClassLevel(0, test.level);
        // Starting at 18, where the point-buy stops, shows that level-up has no such top. It is
        // set again for each case.
        stats.SetBaseStrength(18);
        Screen& screen = Open<Screen>(true);
        EXPECT_EQ(TextOf(screen.GetPage().GetRemainingCaption()), CExoText("Points Remaining")) << int{test.level};
        EXPECT_EQ(screen.GetPage().GetTitle().GetText().GetStyle().GetStrRef(),
                  static_cast<std::int32_t>(Strings::kLevelUpTitle));
        EXPECT_EQ(screen.GetPointsRemaining(), test.points) << int{test.level};
        for (std::int32_t row = 0; row < Screen::kRowCount; ++row)
            EXPECT_FALSE(screen.GetRow(row).minus.IsVisible()) << int{test.level} << " " << row;
        // The 18 rises when a point is there, and at most by it.
        Select(screen, 0);
        // At level 8 the first press spends the point and gives 19, and the second finds none
        // left. At level 9 neither press changes the 18.
        Step(screen, true, 2);
        EXPECT_EQ(screen.GetScore(0), 18 + test.points) << int{test.level};
        // Level-up charges a flat 1, even at 18 or above, where the point-buy's rising prices do
        // not apply.
        EXPECT_EQ(TextOf(screen.GetPage().GetCost()), CExoText("1"));
        EXPECT_EQ(screen.GetRow(0).minus.IsVisible(), test.points != 0) << int{test.level};
        // Lowering stops at the score the screen opened with.
        Step(screen, false, 2);
        EXPECT_EQ(screen.GetScore(0), 18) << int{test.level};
        EXPECT_EQ(screen.GetPointsRemaining(), test.points) << int{test.level};
        // Neither the raise without points nor the lowering at the opening score brings up a
        // notice, unlike lowering at 8 in the point-buy.
        EXPECT_EQ(Notice(), CExoText()) << int{test.level};
        EXPECT_FALSE(screen.GetRow(0).minus.IsVisible());
        m_director->RemovePanel(&screen);
    }
}

TEST_F(CQVGuiAbilitiesCharGenTest, LevelUpsRecommendationRaisesThePrimaryAbilityForTheLevelUpPanel)
{
    LoadRules();
    // A scholar reaching level 4: Intelligence (row 4) is the class's own.
    constexpr std::uint8_t kScholar = 2;
    CQVCLevelUpStats& stats = m_creature->GetStats();
    stats.ChangeClass(0, kScholar);
    stats.ChangeClassLevel(0, 4);
    // A Dexterity unlike the other scores shows that it lands in the last place of the recorded
    // array; with 8s throughout, a mix-up with another ability would go unnoticed.
    stats.SetBaseDexterity(13, 0);
    AbilitiesRecord levelUp(m_director.get(), kInvalidObjectId);
    m_director->AddPanel(&levelUp, CQVGuiDirector::kAddModal, false);
    Screen& screen = Open<Screen>(true);
    // The owner must be set before the accept, because it is what receives the scores.
    screen.SetOwner(&levelUp);
    Press(screen.GetPage().GetRecommended());
    EXPECT_EQ(screen.GetScore(4), 9);
    EXPECT_EQ(screen.GetPointsRemaining(), 0);
    EXPECT_TRUE(screen.GetRow(4).minus.IsVisible());
    Press(screen.GetPage().GetAccept());
    EXPECT_TRUE(IsGoing(screen));
    // Strength, Charisma, Intelligence, Wisdom, Constitution, Dexterity;
    // the creature's own scores wait for the level-up panel.
    const std::array<std::uint8_t, 6> chosen = {8, 8, 9, 8, 8, 13};
    EXPECT_EQ(levelUp.abilities, chosen);
    EXPECT_EQ(levelUp.abilityPointsLeft, 0);
    // With an owner in level-up mode, the chosen 9 goes to the panel and the creature keeps its 8.
    EXPECT_EQ(stats.Int, 8);
    EXPECT_EQ(m_director->GetTopModalPanel(), &levelUp);
    Frame();
    // The panel is a local whose address the director holds, so it is taken off before the test
    // returns.
    m_director->RemovePanel(&levelUp);
}

TEST_F(CQVGuiAbilitiesCharGenTest, TheCustomStepsHearOfBackAndAccept)
{
    LoadRules();
    CQVGuiCustomPanel custom(m_director.get(), m_creature.get());
    m_director->AddPanel(&custom, CQVGuiDirector::kAddModal, false);
    custom.SetStep(1);

    // Backing out stores nothing and gives the point-buy its 30 again.
    m_creature->GetStats().AbilityPoints = 12;
    Screen& backed = Open<Screen>(false);
    backed.SetOwner(&custom);
    Select(backed, 0);
    Step(backed, true, 3);
    Press(backed.GetPage().GetBack());
    EXPECT_TRUE(IsGoing(backed));
    EXPECT_EQ(m_creature->GetStats().Str, 8);
    EXPECT_EQ(m_creature->GetStats().AbilityPoints, CQVCLevelUpStats::kStartingAbilityPoints);
    // Backing out leaves the step at 1, so the same step can be opened again below.
    EXPECT_EQ(custom.GetStep(), 1);
    EXPECT_EQ(m_director->GetTopModalPanel(), &custom);

    // Accepting stores the scores and completes the step.
    Screen& accepted = Open<Screen>(false);
    accepted.SetOwner(&custom);
    Press(accepted.GetPage().GetRecommended());
    Press(accepted.GetPage().GetAccept());
    EXPECT_TRUE(IsGoing(accepted));
    // Outside level-up the accept writes straight to the creature's statistics, and the owner only
    // moves on from step 1 to 2.
    EXPECT_EQ(m_creature->GetStats().Str, 14);
    EXPECT_EQ(custom.GetStep(), 2);
    EXPECT_EQ(m_director->GetTopModalPanel(), &custom);
    Frame();
    m_director->RemovePanel(&custom);
}

} // namespace

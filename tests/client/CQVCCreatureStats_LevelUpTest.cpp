// The rules of character generation and level-up on the client: skill
// points and ranks, the feats a level grants, feat and power choices and
// the recommended picks.
#include "client/CQVCLevelUpStats.h"

#include <gtest/gtest.h>

#include <vector>

#include "datatools/RuleTableSet.h"
#include "server/rules/CQVSpellTable.h"
#include "server/rules/RulesFixture.h"

namespace {

using DataTools::SetCells;
using Feats = std::vector<std::uint16_t>;
using Powers = std::vector<std::int32_t>;

constexpr std::uint8_t kSoldier = 0;
constexpr std::uint8_t kScout = 1;
constexpr std::uint8_t kScholar = 2;
constexpr std::uint8_t kWarden = 3;
constexpr std::uint16_t kAndroid = 1;

class CQVCLevelUpStatsTest : public RulesFixture {
protected:
    void SetUp() override
    {
        RulesFixture::SetUp();
        // Skill point bases: the scout 2, the scholar 4.
        SetCells(Table("classes"), kScout, {{"SkillPointBase", "2"}});
        SetCells(Table("classes"), kScholar, {{"SkillPointBase", "4"}});
        // For the soldier: feat 1 an ordinary choice, feat 2 a bonus
        // choice, feat 5 either, feat 4 granted at level 3.
        SetCells(Table("feat"), 2, {{"SOLD_List", "2"}, {"SOLD_Recom", "2"}});
        SetCells(Table("feat"), 4, {{"SOLD_List", "3"}, {"SOLD_Granted", "3"}, {"PrereqFeat1", ""}});
        SetCells(Table("feat"), 5, {{"SOLD_List", "1"}, {"REQSKILL", ""}});
        SetCells(Table("feat"), 3, {{"Name", ""}, {"SOLD_List", "4"}});
    }

    // A character of the class and level with base Intelligence int.
    static void Build(CQVCLevelUpStats& stats, std::uint8_t classId, std::uint8_t level, std::uint8_t intelligence)
    {
        stats.Race = 0;
        stats.ChangeClass(0, classId);
        stats.ChangeClassLevel(0, level);
        stats.SetBaseIntelligence(intelligence);
    }
};

TEST_F(CQVCLevelUpStatsTest, SkillPointsOfANewCharacterAndOfALevel)
{
    LoadRules();
    struct Case {
        std::uint8_t classId;
        std::uint8_t level;
        std::uint8_t intelligence;
        std::uint16_t points;
    };
    const Case cases[] = {
        {kScout, 1, 8, 4},    // max(1, -1 + 1) x 4
        {kScholar, 1, 16, 20}, // (3 + 2) x 4
        {kScholar, 2, 12, 2},  // (4 + 1) / 2
        {kScout, 2, 8, 1},     // (2 - 1) / 2 is 0, at least 1
    };
    for (const Case& c : cases) {
        CQVCLevelUpStats stats;
        Build(stats, c.classId, c.level, c.intelligence);
        stats.RecomputeSkillPoints();
        EXPECT_EQ(stats.SkillPoints, c.points) << int{c.classId} << "/" << int{c.level} << "/" << int{c.intelligence};
    }
    // A level adds to the points left; a new character starts again.
    CQVCLevelUpStats stats;
    Build(stats, kScholar, 2, 12);
    stats.SkillPoints = 3;
    stats.RecomputeSkillPoints();
    EXPECT_EQ(stats.SkillPoints, 5);
}

TEST_F(CQVCLevelUpStatsTest, RanksAreCappedByTheLevelAndCostMoreAcrossClasses)
{
    LoadRules();
    CQVCLevelUpStats stats;
    Build(stats, kSoldier, 2, 10);
    stats.SkillPoints = 20;
    // The soldier trains skill 0, not skill 1.
    EXPECT_EQ(stats.GetSkillCost(0, 1), 1);
    EXPECT_EQ(stats.GetSkillCost(1, 1), 2);
    EXPECT_EQ(stats.GetSkillCost(1, 0), -2);
    EXPECT_EQ(stats.GetSkillCost(99, 1), 0);
    int bought = 0;
    while (stats.IncreaseSkillRank(0)) {
        ++bought;
    }
    EXPECT_EQ(bought, 5) << "total level 2 + 3";
    bought = 0;
    while (stats.IncreaseSkillRank(1)) {
        ++bought;
    }
    EXPECT_EQ(bought, 2) << "(2 + 3) / 2";
    EXPECT_EQ(stats.SkillPoints, 20 - 5 - 4);
    EXPECT_FALSE(stats.IncreaseSkillRank(99));

    stats.SkillPoints = 1;
    stats.SkillRanks[3] = 0;
    EXPECT_FALSE(stats.IncreaseSkillRank(3)) << "a cross-class rank costs two";
    EXPECT_EQ(stats.SkillPoints, 1);

    // A rank of this level comes back; the ranks held before do not.
    stats.DecreaseSkillRank(1, 1);
    EXPECT_EQ(stats.SkillRanks[1], 1);
    EXPECT_EQ(stats.SkillPoints, 3);
    stats.DecreaseSkillRank(1, 1);
    EXPECT_EQ(stats.SkillRanks[1], 1);
    EXPECT_EQ(stats.SkillPoints, 3);
}

TEST_F(CQVCLevelUpStatsTest, RecommendedSkillsTakeThePoints)
{
    LoadRules();
    CQVCLevelUpStats stats;
    Build(stats, kSoldier, 1, 10);
    stats.SkillPoints = 9;
    // The soldier recommends skills 0 and 2, both class skills: four ranks
    // each at level 1, then one point is left for nothing.
    stats.AutoAssignSkills(kSoldier, 0);
    EXPECT_EQ(stats.SkillRanks[0], 4);
    EXPECT_EQ(stats.SkillRanks[2], 4);
    EXPECT_EQ(stats.SkillPoints, 1);
}

TEST_F(CQVCLevelUpStatsTest, TheRaceGrantsItsFeatsToANewCharacterEvenWhenHeld)
{
    LoadRules();
    CQVCLevelUpStats stats;
    Build(stats, kSoldier, 1, 10);
    stats.Race = kAndroid;
    stats.FeatList = {5};
    std::vector<std::int32_t> granted;
    stats.GrantLevelFeats(&granted);
    // Feat 0 is the soldier's at class level 1.
    EXPECT_EQ(granted, (std::vector<std::int32_t>{0, 2, 5}));
    EXPECT_EQ(stats.FeatList, (Feats{5, 0, 2}));

    // Later levels take the class's feats of the class level.
    stats.ChangeClassLevel(0, 3);
    stats.NotNewCharacter = 1;
    granted.clear();
    stats.GrantLevelFeats(&granted);
    EXPECT_EQ(granted, (std::vector<std::int32_t>{4}));
}

TEST_F(CQVCLevelUpStatsTest, FeatChoicesOfALevel)
{
    LoadRules();
    CQVCLevelUpStats stats;
    Build(stats, kSoldier, 2, 10);
    stats.Dex = 14;
    std::int32_t ordinary = 0;
    std::int32_t bonus = 0;
    stats.GetFeatsGainedThisLevel(ordinary, bonus);
    EXPECT_EQ(ordinary, 1);
    EXPECT_EQ(bonus, 1);

    struct Case {
        std::uint16_t feat;
        std::int32_t ordinary;
        std::int32_t bonus;
        Feats pending;
        bool allowed;
    };
    const Case cases[] = {
        {1, 0, 0, {}, false},
        {5, 1, 0, {1}, false} /* the ordinary choice is taken */,
        {2, 1, 0, {1}, false} /* no bonus choice */,
        {1, 1, 1, {5}, true} /* the pending either-kind feat takes the bonus */,
        {2, 1, 1, {5}, true},
        {5, 1, 1, {1, 2}, false},
        {1, 1, 1, {1}, false},
        {4, 1, 1, {}, false} /* granted at level 3, not before */,
        {3, 1, 1, {}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stats.CanSelectFeat(c.feat, c.ordinary, c.bonus, &c.pending), c.allowed)
            << c.feat << " " << c.ordinary << "/" << c.bonus << " after " << c.pending.size();
    }
    stats.Dex = 12;
    EXPECT_FALSE(stats.MeetsFeatPrerequisites(1, nullptr)) << "Dexterity 13 is needed";

    stats.Dex = 14;
    Feats picks;
    EXPECT_EQ(stats.AutoSelectFeats(kSoldier, picks, 1, 1), 0);
    EXPECT_EQ(picks, (Feats{1, 2}));
}

TEST_F(CQVCLevelUpStatsTest, FeatsWithAlternativePrerequisitesNeedOneOfThem)
{
    SetCells(Table("feat"), 1, {{"OrReqFeat0", "0"}, {"OrReqFeat2", "2"}, {"MinDEX", ""}});
    LoadRules();
    CQVCLevelUpStats stats;
    Build(stats, kSoldier, 2, 10);
    EXPECT_FALSE(stats.MeetsFeatPrerequisites(1, nullptr));
    const Feats pending = {2};
    EXPECT_TRUE(stats.MeetsFeatPrerequisites(1, &pending));
    stats.BonusFeatList = {0};
    EXPECT_TRUE(stats.MeetsFeatPrerequisites(1, nullptr));
    EXPECT_TRUE(stats.MeetsFeatPrerequisites(2, nullptr)) << "no alternatives set";
}

TEST_F(CQVCLevelUpStatsTest, PowersOfALevel)
{
    LoadRules();
    CQVCLevelUpStats stats;
    Build(stats, kWarden, 2, 10);
    stats.GoodEvil = 50;
    EXPECT_EQ(stats.GetPowersGainedThisLevel(), 2);
    // Power 3 needs powers 0 and 2.
    EXPECT_FALSE(stats.CanSelectPower(3, 3, nullptr));
    const Powers pending = {0, 2};
    EXPECT_TRUE(stats.CanSelectPower(3, 3, &pending));
    EXPECT_FALSE(stats.CanSelectPower(3, 2, &pending)) << "as many as allowed are pending";
    EXPECT_FALSE(stats.CanSelectPower(0, 3, &pending)) << "pending already";
    stats.AddKnownSpell(0, 2);
    EXPECT_FALSE(stats.CanSelectPower(2, 3, nullptr)) << "known already";
    EXPECT_FALSE(stats.CanSelectPower(1, 3, nullptr)) << "no warden level for it";

    // Good side: power 0, then power 3 with 2 known.
    Powers picks;
    EXPECT_EQ(stats.AutoSelectPowers(picks), 2);
    EXPECT_EQ(picks, (Powers{0, 3}));

    CQVCLevelUpStats soldier;
    Build(soldier, kSoldier, 2, 10);
    EXPECT_EQ(soldier.GetPowersGainedThisLevel(), 0);
}

TEST_F(CQVCLevelUpStatsTest, ResettingForgetsTheChoicesAndWithoutAClassNothingIsChosen)
{
    LoadRules();
    CQVCLevelUpStats stats;
    Build(stats, kWarden, 1, 10);
    stats.Race = kAndroid;
    stats.SkillPoints = 4;
    stats.SetSkillRank(0, 3);
    stats.FeatList = {1};
    stats.AddKnownSpell(0, 0);
    stats.ResetChoices();
    EXPECT_EQ(stats.SkillPoints, 0);
    EXPECT_EQ(stats.SkillRanks[0], 0);
    EXPECT_EQ(stats.GetSkillRank(0), -1) << "an untrained skill shows its key ability";
    EXPECT_EQ(stats.FeatList, (Feats{2, 5})) << "the race's feats again, the warden has none of its own";
    EXPECT_EQ(stats.GetKnownSpellCount(0, 0), 0);

    stats.ClassCount = 0;
    EXPECT_FALSE(stats.CanSelectFeat(1, 1, 1, nullptr));
    EXPECT_FALSE(stats.MeetsFeatPrerequisites(1, nullptr));
    EXPECT_FALSE(stats.CanSelectPower(0, 2, nullptr));
    std::int32_t ordinary = 5;
    std::int32_t bonus = 5;
    stats.GetFeatsGainedThisLevel(ordinary, bonus);
    EXPECT_EQ(ordinary + bonus, 0);
}

} // namespace

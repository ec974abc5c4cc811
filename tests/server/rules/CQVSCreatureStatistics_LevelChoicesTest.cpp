// The automatic level-up's choices and the rules they follow: skill ranks
// up to the class level's caps, feats spread over regular and bonus
// choices, powers with their prerequisites, and the level shown over the
// creature.
#include "server/rules/CQVSCreatureStatistics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "datatools/RuleTableSet.h"
#include "server/creatures/CreatureEffectsFixture.h"
#include "server/rules/CQVFeatEntry.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVSLevelStats.h"
#include "server/rules/CQVSpellTable.h"
#include "server/app/CServerClientLink.h"

namespace {

using DataTools::SetCells;

constexpr std::uint8_t kWarden = 3;

class CQVSCreatureStatisticsLevelChoicesTest : public CreatureEffectsFixture {
protected:
    void SetUp() override
    {
        CreatureEffectsFixture::SetUp();
        SetServerClientLink(&m_floating);
        // Entry n is what level n needs for level n + 1: 1000, 3000, 6000...
        for (int level = 0; level <= 20; ++level) {
            SetCells(Table("exptable"), static_cast<std::size_t>(level),
                     {{"XP", std::to_string(500 * level * (level + 1))}});
        }
        // The soldier recommends skills 0, 2 (class skills) and 1 (not).
        SetCells(Table("skills"), 1, {{"SOLD_Reco", "3"}});
        // Feat 1 is a regular choice, feat 2 a bonus choice, feat 5 either;
        // feat 4 is granted at level 6.
        SetCells(Table("feat"), 2, {{"SOLD_List", "2"}, {"SOLD_Recom", "2"}});
        SetCells(Table("feat"), 4, {{"SOLD_List", "3"}, {"SOLD_Granted", "6"}, {"PrereqFeat1", ""}});
        SetCells(Table("feat"), 5, {{"SOLD_List", "1"}, {"REQSKILL", ""}});
        SetCells(Table("feat"), 3, {{"Name", ""}, {"SOLD_List", "4"}});
        SetCells(Table("spells"), 2, {{"Light_Recom", "3"}});
    }

    void TearDown() override
    {
        SetServerClientLink(&m_party);
        CreatureEffectsFixture::TearDown();
    }

    // A creature no player builds, of the class at the level, with every
    // ability 14.
    CQVSCreature& Make(std::uint8_t classId, std::uint8_t level)
    {
        CQVSCreature& creature = MakeCreature();
        CQVSCreatureStatistics& stats = creature.GetStatistics();
        stats.Classes[0].ClassId = classId;
        stats.Classes[0].ClassLevel = level;
        stats.Str = stats.Dex = stats.Con = stats.Int = stats.Wis = stats.Cha = 14;
        stats.IsPC = 0;
        stats.GoodEvil = 50;
        creature.maxHitPoints = 10;
        creature.hitPoints = 10;
        return creature;
    }

    static std::uint32_t ExperienceFor(std::uint32_t level) { return 500 * level * (level + 1); }

    FloatingPartyLink m_floating;
};

TEST_F(CQVSCreatureStatisticsLevelChoicesTest, RanksGoToTheRecommendedSkillsUpToTheLevelsCaps)
{
    LoadRules();
    for (const std::int32_t isPC : {0, 1}) {
        CQVSCreature& creature = Make(0, 3);
        CQVSCreatureStatistics& stats = creature.GetStatistics();
        stats.IsPC = isPC;
        stats.SkillRanks[0] = 2;
        stats.SkillPoints = 30;
        stats.SetExperience(ExperienceFor(3), 0);
        stats.AutoLevelUp(0);
        ASSERT_EQ(stats.GetTotalLevel(0), 4) << isPC;
        const CQVSLevelStats& record = *stats.LevelStats.back();
        // Class level 4: class skills reach 7 ranks, others 3.
        EXPECT_EQ(record.GetSkillRank(0), 5) << "two ranks held already";
        EXPECT_EQ(record.GetSkillRank(2), 7);
        EXPECT_EQ(record.GetSkillRank(1), 3) << "three ranks cost six points";
        // 1 point of the level and the 30 unspent, less 5 + 7 + 6.
        EXPECT_EQ(record.skillPoints, 13);
        EXPECT_EQ(stats.SkillRanks[2], 7);
        EXPECT_EQ(stats.SkillPoints, 13);
    }
}

TEST_F(CQVSCreatureStatisticsLevelChoicesTest, OnlyThePlayersOwnCharacterTakesSkillsOthersDoNotUse)
{
    SetCells(Table("skills"), 2, {{"NPCCanUse", "0"}});
    LoadRules();
    struct Case {
        std::int32_t isPC;
        std::int8_t rank;
    };
    for (const Case& c : {Case{0, 0}, Case{1, 7}}) {
        CQVSCreature& creature = Make(0, 3);
        CQVSCreatureStatistics& stats = creature.GetStatistics();
        stats.IsPC = c.isPC;
        stats.SkillPoints = 30;
        stats.SetExperience(ExperienceFor(3), 0);
        stats.AutoLevelUp(0);
        EXPECT_EQ(stats.LevelStats.back()->GetSkillRank(2), c.rank) << c.isPC;
    }
}

TEST_F(CQVSCreatureStatisticsLevelChoicesTest, FeatChoicesSpreadOverRegularAndBonusChoices)
{
    LoadRules();
    CQVSCreature& creature = Make(0, 3);
    const CQVSCreatureStatistics& stats = creature.GetStatistics();
    using Feats = std::vector<std::uint16_t>;
    struct Case {
        std::uint16_t feat;
        std::int32_t regular;
        std::int32_t bonus;
        Feats chosen;
        bool allowed;
    };
    const Case cases[] = {
        {1, 0, 0, {}, false},  {1, 1, 0, {}, true},   {2, 1, 0, {}, false} /* no bonus choice */,
        {2, 0, 1, {}, true},   {5, 0, 1, {}, true},   {1, 1, 0, {5}, false} /* either-kind needs one too */,
        {1, 1, 1, {5}, true} /* the either-kind feat takes the bonus */,
        {5, 1, 0, {1}, false}, {5, 2, 0, {1}, true},  {1, 1, 0, {1}, false} /* already chosen */,
        {4, 1, 1, {}, false} /* granted, not offered */, {3, 1, 1, {}, false} /* unknown */,
        {2, 1, 1, {2}, false} /* the bonus choice is taken */,
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stats.CanChooseFeat(c.feat, c.regular, c.bonus, c.chosen), c.allowed)
            << c.feat << " " << c.regular << "/" << c.bonus << " after " << c.chosen.size();
    }
}

TEST_F(CQVSCreatureStatisticsLevelChoicesTest, FeatRequirementsCountTheFeatsChosenAtTheLevel)
{
    SetCells(Table("feat"), 5, {{"PrereqFeat1", "1"}, {"MinSTR", "15"}});
    SetCells(Table("feat"), 2, {{"OrReqFeat0", "0"}, {"OrReqFeat1", "1"}});
    LoadRules();
    CQVSCreature& creature = Make(0, 5);
    CQVSCreatureStatistics& stats = creature.GetStatistics();
    const std::vector<std::uint16_t> steadyAim = {1};
    EXPECT_FALSE(stats.MeetsFeatRequirements(5, &steadyAim)) << "Strength 14";
    stats.Str = 15;
    EXPECT_FALSE(stats.MeetsFeatRequirements(5, nullptr));
    EXPECT_TRUE(stats.MeetsFeatRequirements(5, &steadyAim));
    EXPECT_FALSE(stats.MeetsFeatRequirements(2, nullptr)) << "one alternative is needed";
    EXPECT_TRUE(stats.MeetsFeatRequirements(2, &steadyAim));
    stats.BonusFeatList = {0};
    EXPECT_TRUE(stats.MeetsFeatRequirements(2, nullptr));

    // A feat the class grants at level 6 waits for total level 6, and comes
    // with that level, not as a choice.
    EXPECT_FALSE(stats.MeetsFeatRequirements(4, nullptr));
    stats.SetExperience(ExperienceFor(5), 0);
    stats.AutoLevelUp(0);
    ASSERT_EQ(stats.GetTotalLevel(0), 6);
    EXPECT_TRUE(stats.HasFeat(4));
    const std::vector<std::uint16_t>& chosen = stats.LevelStats.back()->feats;
    EXPECT_EQ(std::count(chosen.begin(), chosen.end(), 4), 0);
    EXPECT_TRUE(stats.MeetsFeatRequirements(4, nullptr));
}

TEST_F(CQVSCreatureStatisticsLevelChoicesTest, TheAutomaticLevelUpChoosesTheRecommendedFeats)
{
    LoadRules();
    CQVSCreature& creature = Make(0, 1);
    CQVSCreatureStatistics& stats = creature.GetStatistics();
    stats.SetExperience(ExperienceFor(1), 0);
    stats.AutoLevelUp(0);
    ASSERT_EQ(stats.GetTotalLevel(0), 2);
    // Class level 2 gives one regular and one bonus choice: the recommended
    // regular feat 1 and bonus feat 2.
    EXPECT_EQ(stats.LevelStats.back()->feats, (std::vector<std::uint16_t>{1, 2}));
    EXPECT_TRUE(stats.HasFeat(1));
    EXPECT_TRUE(stats.HasFeat(2));
}

TEST_F(CQVSCreatureStatisticsLevelChoicesTest, PowersNeedTheirPrerequisitesAndAreChosenOnce)
{
    LoadRules();
    CQVSCreature& creature = Make(kWarden, 2);
    CQVSCreatureStatistics& stats = creature.GetStatistics();
    using Powers = std::vector<std::uint32_t>;
    // Power 3 needs powers 0 and 2, with 0 its master.
    EXPECT_FALSE(stats.CanChoosePower(3, 3, {}));
    EXPECT_TRUE(stats.CanChoosePower(3, 3, Powers{0, 2}));
    EXPECT_FALSE(stats.CanChoosePower(3, 2, Powers{0, 2})) << "two powers are chosen already";
    EXPECT_FALSE(stats.CanChoosePower(0, 2, Powers{0})) << "chosen at this level";
    EXPECT_FALSE(stats.CanChoosePower(0, 0, {}));
    EXPECT_FALSE(stats.CanChoosePower(1, 2, {})) << "no warden level for it";
    EXPECT_FALSE(stats.CanChoosePower(99, 2, {}));

    // A known master power counts only while the warden can pay for it.
    stats.AddKnownSpell(0, 0);
    stats.AddKnownSpell(0, 2);
    EXPECT_FALSE(stats.CanChoosePower(0, 2, {})) << "already known";
    EXPECT_FALSE(stats.CanChoosePower(3, 2, {}));
    stats.CurrentForce = 30;
    EXPECT_TRUE(stats.CanChoosePower(3, 2, {}));
    // Enough for power 2 (4 points) but not for the master (10).
    stats.CurrentForce = 5;
    EXPECT_FALSE(stats.CanChoosePower(3, 2, {}));
    EXPECT_TRUE(stats.CanChoosePower(3, 2, Powers{0}));
}

TEST_F(CQVSCreatureStatisticsLevelChoicesTest, TheLevelUpToClassLevelTwoLearnsTwoRecommendedPowers)
{
    LoadRules();
    CQVSCreature& creature = Make(kWarden, 1);
    CQVSCreatureStatistics& stats = creature.GetStatistics();
    stats.SetExperience(ExperienceFor(1), 0);
    stats.AutoLevelUp(0);
    ASSERT_EQ(stats.GetTotalLevel(0), 2);
    // Good side: power 0, then power 3 (refused: power 2 is neither known
    // nor chosen yet), then power 2.
    EXPECT_EQ(stats.LevelStats.back()->knownSpellsAdded, (std::vector<std::uint32_t>{0, 2}));
    EXPECT_EQ(stats.GetKnownSpellCount(0, 0), 2);

    // Power 3 needs its known prerequisites affordable.
    stats.CurrentForce = 40;
    stats.SetExperience(ExperienceFor(2), 0);
    stats.AutoLevelUp(0);
    EXPECT_EQ(stats.LevelStats.back()->knownSpellsAdded, (std::vector<std::uint32_t>{3})) << "one power a level";
}

TEST_F(CQVSCreatureStatisticsLevelChoicesTest, TheShowFlagShowsTheTotalLevel)
{
    LoadRules();
    CQVSCreature& creature = Make(0, 2);
    CQVSCreatureStatistics& stats = creature.GetStatistics();
    stats.AutoLevelUp(1);
    ASSERT_EQ(m_floating.shown.size(), 1u) << "shown even without a level gained";
    EXPECT_EQ(m_floating.shown[0].kind, 4);
    EXPECT_EQ(m_floating.shown[0].number, 2);
    EXPECT_EQ(m_floating.shown[0].clientId, ServerToClientObjectId(creature.GetId()));
    stats.SetExperience(ExperienceFor(3), 0);
    stats.AutoLevelUp(1);
    EXPECT_EQ(m_floating.shown.back().number, 4) << "after two levels";
    stats.AutoLevelUp(0);
    EXPECT_EQ(m_floating.shown.size(), 2u);
}

TEST_F(CQVSCreatureStatisticsLevelChoicesTest, WithoutAUsedClassSlotNothingCanBeChosen)
{
    LoadRules();
    CQVSCreature& creature = Make(0, 1);
    CQVSCreatureStatistics& stats = creature.GetStatistics();
    stats.ClassCount = 0;
    stats.SetExperience(ExperienceFor(5), 0);
    EXPECT_FALSE(stats.CanChooseFeat(1, 1, 1, {}));
    EXPECT_FALSE(stats.MeetsFeatRequirements(1, nullptr));
    EXPECT_FALSE(stats.CanChoosePower(0, 2, {}));
    const CQVSpellEntry* const power = GetRules()->GetSpellTable()->GetEntry(0);
    ASSERT_NE(power, nullptr);
    EXPECT_FALSE(stats.MeetsPowerRequirements(*power, {}));
    stats.AutoLevelUp(0);
    EXPECT_EQ(stats.LevelStats.size(), 1u);
}

} // namespace

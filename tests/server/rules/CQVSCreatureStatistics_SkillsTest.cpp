// The skill figure of skill checks and the daily uses of feats.
#include "server/rules/CQVSCreatureStatistics.h"

#include <gtest/gtest.h>

#include "datatools/RuleTableSet.h"
#include "server/creatures/CreatureEffectsFixture.h"

namespace {

using DataTools::SetCells;

// Skills of the rule-table builder: 3 is keyed to Wisdom, 7 to Intelligence.
constexpr std::uint8_t kAwareness = 3;
constexpr std::uint8_t kSalvage = 7;

// Adds no setup of its own, so each test calls LoadRules itself, after any table changes it needs.
class CQVSCreatureStatisticsSkillsTest : public CreatureEffectsFixture {};

TEST_F(CQVSCreatureStatisticsSkillsTest, RankAbilityAndFeatChain)
{
    // With untrained use off, a rank of 0 gives 0 and the Intelligence modifier of 2 is not
    // counted.
    SetCells(Table("skills"), kSalvage, {{"Untrained", "0"}});
    DataTools::AddFeatRows(m_tables, {10, 122});
    LoadRules();
    CQVSCreatureStatistics& stats = MakeCreature().GetStatistics();
    stats.IntMod = 2;
    stats.WisMod = -1;
    EXPECT_EQ(stats.GetSkillRank(kSalvage, nullptr, 0), 0) << "needs training";
    EXPECT_EQ(stats.GetSkillRank(kAwareness, nullptr, 0), -1) << "untrained: the ability alone";
    stats.SkillRanks[kSalvage] = 1;
    // One rank plus the modifier of 2.
    EXPECT_EQ(stats.GetSkillRank(kSalvage, nullptr, 0), 3);
    EXPECT_EQ(stats.GetSkillRank(kSalvage, nullptr, 1), 1) << "the stored rank alone";
    stats.AddFeat(10);
    EXPECT_EQ(stats.GetSkillRank(kSalvage, nullptr, 0), 4);
    stats.AddFeat(122);
    // Feat 10 adds 1 and feat 122 adds 3 in its place: 1 + 2 + 3 = 6. Adding both bonuses would
    // give 7.
    EXPECT_EQ(stats.GetSkillRank(kSalvage, nullptr, 0), 6) << "the best of the chain";
    stats.SkillRanks[kSalvage] = 126;
    // 126 + 2 + 3 is 131, held at 127, the most a signed byte can carry.
    EXPECT_EQ(stats.GetSkillRank(kSalvage, nullptr, 0), 127);
    EXPECT_EQ(stats.GetSkillRank(200, nullptr, 0), 0) << "no such skill";
}

TEST_F(CQVSCreatureStatisticsSkillsTest, FeatUsesPerDay)
{
    LoadRules();
    CQVSCreatureStatistics& stats = MakeCreature().GetStatistics();
    EXPECT_EQ(stats.GetRemainingFeatUses(2), 0) << "not held";
    stats.AddFeat(2);
    // Feat 0 has no daily limit and gets no use record, which is why a single record is expected
    // below although two feats are held.
    stats.AddFeat(0);
    EXPECT_EQ(stats.GetRemainingFeatUses(2), 3);
    EXPECT_EQ(stats.GetRemainingFeatUses(0), 100) << "no daily limit";
    stats.UseFeat(2);
    EXPECT_EQ(stats.GetRemainingFeatUses(2), 2);
    // Adding a feat already held must not create a second record for it.
    stats.AddFeat(2);
    EXPECT_EQ(stats.FeatUses.size(), 1u) << "one record a feat";
    EXPECT_EQ(stats.GetRemainingFeatUses(300), 0) << "no such feat";
}

} // namespace

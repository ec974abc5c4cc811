// The statistics snapshot a player's client is sent: only the parts the
// mask asks for are filled, from the figures now in force.
#include "server/rules/CQVSCreatureStatistics.h"

#include <gtest/gtest.h>

#include "datatools/RuleTableSet.h"
#include "server/rules/CombatFiguresFixture.h"
#include "server/world/CQVSCreatureStatsUpdate.h"

namespace {

// The vest of the rule-table builder, body armour that caps Dexterity.
constexpr std::int32_t kVest = 2;
constexpr std::uint32_t kBodySlot = 0x2;

class CQVSCreatureStatisticsSnapshotTest : public CombatFiguresFixture {
protected:
    void SetUp() override
    {
        CombatFiguresFixture::SetUp();
        DataTools::SetCells(Table("baseitems"), kVest, {{"ModelType", "1"}, {"DEXBONUS", "1"}});
        LoadRules();
    }

    CQVSCreature& Soldier()
    {
        CQVSCreature& creature = MakeCreature();
        creature.creatureSize = kMedium;
        CQVSCreatureStatistics& stats = creature.GetStatistics();
        stats.Classes[0].ClassLevel = 3;
        stats.Str = 12;
        stats.Dex = 18;
        stats.DexMod = 4;
        stats.Experience = 4321;
        stats.FeatList = {0, 2};
        return creature;
    }
};

TEST_F(CQVSCreatureStatisticsSnapshotTest, AnEmptyMaskLeavesTheRecordAsItWas)
{
    CQVSCreature& creature = Soldier();
    CQVSCreatureStatsUpdate record;
    record.Experience = 7;
    record.FeatList = {9};
    creature.GetStatistics().WriteUpdateSnapshot(0, record);
    EXPECT_EQ(record.Abilities[0], CQVSCreatureStatsUpdate::kUnsent);
    EXPECT_EQ(record.Experience, 7u);
    EXPECT_EQ(record.FeatList, (std::vector<std::uint16_t>{9}));
    EXPECT_TRUE(record.SkillRanks.empty());
    EXPECT_EQ(record.CreatureId, kInvalidObjectId);

    // Bit 0x100 fills nothing either.
    creature.GetStatistics().WriteUpdateSnapshot(0x100, record);
    EXPECT_EQ(record.Experience, 7u);
}

TEST_F(CQVSCreatureStatisticsSnapshotTest, EachBitFillsItsPart)
{
    CQVSCreature& creature = Soldier();
    CQVSCreatureStatistics& stats = creature.GetStatistics();
    // An effect's feat goes to the second list.
    stats.BonusFeatList = {5};
    stats.SkillRanks[3] = 2;
    Equip(creature, kVest, kBodySlot);

    CQVSCreatureStatsUpdate record;
    stats.WriteUpdateSnapshot(0x01 | 0x10 | 0x20 | 0x80 | 0x200 | 0x400, record);
    EXPECT_EQ(record.BaseAbilities[CQVSCreatureStatistics::kDexterity], 18);
    EXPECT_EQ(record.Abilities[CQVSCreatureStatistics::kStrength], stats.GetStrength());
    EXPECT_EQ(record.AbilityEffectBonuses[CQVSCreatureStatistics::kDexterity], 0);
    EXPECT_EQ(record.DexterityCapPenalty, -3) << "the vest caps Dexterity 4 to 1";
    EXPECT_EQ(record.Experience, 4321u);
    EXPECT_EQ(record.BaseAttackBonus, 3);
    EXPECT_EQ(record.UnarmedStyleFlag, 0);
    ASSERT_EQ(record.SkillRanks.size(), 8u) << "one byte per skill of the rules";
    EXPECT_EQ(record.SkillRanks[3], stats.GetSkillRank(3, nullptr, 0));
    EXPECT_EQ(record.CreatureId, creature.GetId());
    EXPECT_EQ(record.FeatList, (std::vector<std::uint16_t>{0, 2}));
    EXPECT_EQ(record.BonusFeatList, (std::vector<std::uint16_t>{5}));
    EXPECT_EQ(record.ArmorClass, creature.ComputeArmorClass());
    EXPECT_EQ(record.FortitudeSave, 0) << "bit 0x02 was not asked for";

    // The saves and the combat information come with their own bits.
    stats.CombatInfo->numAttacks = 3;
    stats.WriteUpdateSnapshot(0x02 | 0x04 | 0x08 | 0x40, record);
    EXPECT_EQ(record.FortitudeSave, stats.GetFortitudeSave(0));
    EXPECT_EQ(record.WillSave, stats.GetWillSave(0));
    EXPECT_EQ(record.ReflexSave, stats.GetReflexSave(0));
    EXPECT_EQ(record.CombatInfo->numAttacks, 3);

    // A second snapshot replaces the feat arrays rather than adding to them.
    stats.FeatList = {1};
    stats.WriteUpdateSnapshot(0x200, record);
    EXPECT_EQ(record.FeatList, (std::vector<std::uint16_t>{1}));
}

} // namespace

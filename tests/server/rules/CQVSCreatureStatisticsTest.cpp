// A creature's statistics: what a new creature starts with, class levels,
// alignment, feats, level records and the plain accessors.
#include "server/rules/CQVSCreatureStatistics.h"

#include <gtest/gtest.h>

#include "server/creatures/CreatureEffectsFixture.h"
#include "server/rules/CQVCombatInfoData.h"
#include "server/rules/CQVSLevelStats.h"

namespace {

// Each test loads the rules, takes the statistics of a newly made creature, writes the public
// fields it needs and compares what the accessors return; the known-spell test works on a bare
// class slot instead. Rule-table rows are added before LoadRules, so that the loaded rules include
// them. The cases concentrate on edges: indices outside the used slots, sums that would leave
// their range, duplicates, and entries that are stored but must not be reported.
class CQVSCreatureStatisticsTest : public CreatureEffectsFixture {};

TEST_F(CQVSCreatureStatisticsTest, ANewCreatureIsALevelOnePlayerCharacterOfClassZero)
{
    LoadRules();
    const CQVSCreatureStatistics& stats = MakeCreature().GetStatistics();
    EXPECT_EQ(stats.ClassCount, 1);
    EXPECT_EQ(stats.GetClassId(0), 0);
    EXPECT_EQ(stats.GetClassLevel(0, 1), 1);
    // Only slot 0 is in use, so slot 1 answers with the no-class value and level 0 rather than
    // stale slot contents.
    EXPECT_EQ(stats.GetClassId(1), CQVSCreatureStatistics::kNoClass);
    EXPECT_EQ(stats.GetClassLevel(1, 0), 0);
    EXPECT_EQ(stats.GetTotalLevel(1), 1);
    EXPECT_EQ(stats.IsPC, 1);
    EXPECT_EQ(stats.Race, 6);
    EXPECT_EQ(stats.DuplicatingHead, 255);
    EXPECT_EQ(stats.FirstName.GetStringRef(), CExoLocText::kNoStringRef);
    EXPECT_EQ(stats.LevelStats.size(), 1u);
    EXPECT_EQ(stats.SkillRanks.size(), GetRules()->GetSkillCount());
    ASSERT_NE(stats.CombatInfo, nullptr);
    EXPECT_FALSE(stats.HasSpellcasterClass());
}

TEST_F(CQVSCreatureStatisticsTest, LevelsLessLostLevelsNeverGoBelowZero)
{
    LoadRules();
    CQVSCreatureStatistics& stats = MakeCreature().GetStatistics();
    stats.ClassCount = 2;
    stats.Classes[0] = CQVSClassSlot{.ClassId = 1, .ClassLevel = 3, .LostLevels = 5};
    stats.Classes[1] = CQVSClassSlot{.ClassId = 4, .ClassLevel = 250, .LostLevels = 1};
    // An argument of 1 subtracts the lost levels: 3 - 5 would be -2 and is held at 0. An argument
    // of 0 gives the plain 3.
    EXPECT_EQ(stats.GetClassLevel(0, 1), 0);
    EXPECT_EQ(stats.GetClassLevel(0, 0), 3);
    EXPECT_EQ(stats.GetLostLevels(0), 5);
    // Each slot is clamped before the sum: 0 from slot 0 plus 250 - 1 from slot 1 makes 249.
    // Clamping only the total would give 247.
    EXPECT_EQ(stats.GetTotalLevel(1), 249);
    EXPECT_EQ(stats.GetTotalLevel(0), 253 % 256) << "the sum wraps at 256";
    EXPECT_TRUE(stats.HasSpellcasterClass());
    // Slot 1 still holds its data, but lowering ClassCount hides it. The class of id 4 was what
    // made the creature a spellcaster, so that answer changes too.
    stats.ClassCount = 1;
    EXPECT_EQ(stats.GetLostLevels(1), 0) << "past the used slots";
    EXPECT_FALSE(stats.HasSpellcasterClass());
    EXPECT_EQ(stats.GetClassId(-1), CQVSCreatureStatistics::kNoClass);
    EXPECT_TRUE(stats.GetClassNameText(1).IsEmpty());
}

TEST_F(CQVSCreatureStatisticsTest, AlignmentIsClampedAndGrouped)
{
    LoadRules();
    CQVSCreatureStatistics& stats = MakeCreature().GetStatistics();
    struct Case {
        std::int16_t start;
        std::int32_t amount;
        std::int16_t expected;
        std::int32_t group;
    };
    // 90 + 30 stops at 100 and 10 - 30 stops at 0. The other cases pin the group borders: 40 and
    // below is group 3, 41 to 59 is group 1, and 60 and above is group 2.
    for (const Case& c : {Case{90, 30, 100, 2}, Case{10, -30, 0, 3}, Case{40, 0, 40, 3}, Case{41, 0, 41, 1},
                          Case{59, 0, 59, 1}, Case{50, 10, 60, 2}}) {
        stats.GoodEvil = c.start;
        stats.AdjustGoodEvil(c.amount);
        EXPECT_EQ(stats.GoodEvil, c.expected) << c.start << " + " << c.amount;
        EXPECT_EQ(stats.GetAlignmentGroup(), c.group) << c.expected;
    }
}

TEST_F(CQVSCreatureStatisticsTest, EffectGrantedFeatsAreHeldButNotListed)
{
    // Only feat 7 gets a row, which is why AddFeat takes 7 and refuses 8.
    DataTools::AddFeatRows(m_tables, {7});
    LoadRules();
    CQVSCreatureStatistics& stats = MakeCreature().GetStatistics();
    stats.AddFeat(7);
    stats.AddFeat(7);
    stats.AddFeat(8);
    EXPECT_FALSE(stats.HasFeat(8)) << "a feat the rules lack is refused";
    // Writing to the list directly bypasses AddFeat and its check against the rules, so 12 is held
    // without having a row. It must not show up in FeatList or GetFeatAt.
    stats.BonusFeatList.push_back(12);
    EXPECT_TRUE(stats.HasFeat(7));
    EXPECT_TRUE(stats.HasFeat(12));
    EXPECT_FALSE(stats.HasFeat(13));
    EXPECT_EQ(stats.FeatList.size(), 1u);
    EXPECT_EQ(stats.GetFeatAt(0), 7);
    for (std::int32_t index : {1, -1, 100}) {
        EXPECT_EQ(stats.GetFeatAt(index), CQVSCreatureStatistics::kNoFeat) << index;
    }
    EXPECT_EQ(stats.GetSecondaryFeatAt(0), 12);
    EXPECT_EQ(stats.GetSecondaryFeatAt(1), CQVSCreatureStatistics::kNoFeat);
}

TEST_F(CQVSCreatureStatisticsTest, KnownSpellsOnlyAtLevelZeroAndOnce)
{
    CQVSClassSlot slot;
    // The repeated insert of 4 leaves one entry, and the insert at spell level 1 is dropped
    // without an error.
    slot.InsertKnownSpell(0, 4);
    slot.InsertKnownSpell(0, 4);
    slot.InsertKnownSpell(1, 5);
    EXPECT_EQ(slot.KnownSpells[0], (std::vector<std::uint32_t>{4}));
    EXPECT_TRUE(slot.KnownSpells[1].empty());
    // Removing a spell that is not known must leave the list as it is, so this comes before the
    // removal that empties it.
    slot.RemoveKnownSpell(9);
    slot.RemoveKnownSpell(4);
    EXPECT_TRUE(slot.KnownSpells[0].empty());
}

TEST_F(CQVSCreatureStatisticsTest, LevelRecordsBelongToPlayerCharacters)
{
    LoadRules();
    CQVSCreatureStatistics& stats = MakeCreature().GetStatistics();
    EXPECT_EQ(stats.GetLevelStats(0), stats.LevelStats[0].get());
    EXPECT_EQ(stats.GetLevelStats(1), nullptr);
    EXPECT_EQ(stats.GetLevelStats(-1), nullptr);
    // Clearing IsPC hides the record from GetLevelStats but does not delete it, so the lines below
    // reach it through the vector itself.
    stats.IsPC = 0;
    EXPECT_EQ(stats.GetLevelStats(0), nullptr);

    CQVSLevelStats& record = *stats.LevelStats[0];
    EXPECT_EQ(record.ability, CQVSLevelStats::kNoAbility);
    record.SetSkillRank(1, 4);
    // The skill count is the first index out of range: the write is ignored and the read returns
    // 0.
    record.SetSkillRank(GetRules()->GetSkillCount(), 9);
    EXPECT_EQ(record.GetSkillRank(1), 4);
    EXPECT_EQ(record.GetSkillRank(GetRules()->GetSkillCount()), 0);
    record.AddFeat(3);
    record.AddFeat(3);
    EXPECT_EQ(record.feats.size(), 1u);
}

TEST_F(CQVSCreatureStatisticsTest, ForceResistanceIsNeverNegative)
{
    LoadRules();
    CQVSCreatureStatistics& stats = MakeCreature().GetStatistics();
    struct Case {
        std::uint8_t bonus;
        std::uint8_t penalty;
        std::int32_t expected;
    };
    // A penalty is a size however large: 128 and up lower as much as they
    // say.
    for (const Case& c : {Case{10, 4, 6}, Case{4, 10, 0}, Case{200, 0, 200}, Case{50, 128, 0}, Case{200, 128, 72},
                          Case{20, 250, 0}}) {
        stats.ForceResistanceBonus = c.bonus;
        stats.ForceResistancePenalty = c.penalty;
        EXPECT_EQ(stats.GetForceResistance(), c.expected) << int{c.bonus} << " - " << int{c.penalty};
    }
}

TEST_F(CQVSCreatureStatisticsTest, TheEffectIndexHoldsTheStartOfEachIndexedType)
{
    LoadRules();
    CQVSCreatureStatistics& stats = MakeCreature().GetStatistics();
    EXPECT_EQ(CQVSCreatureStatistics::GetEffectIndexEntry(15), 1);
    EXPECT_EQ(CQVSCreatureStatistics::GetEffectIndexEntry(29), 27);
    EXPECT_EQ(CQVSCreatureStatistics::GetEffectIndexEntry(38), 0);
    for (const std::int32_t outside : {-1, 77, 1000}) {
        EXPECT_EQ(CQVSCreatureStatistics::GetEffectIndexEntry(outside), 0) << outside;
    }
    stats.SetEffectListStart(22, 4);
    // Type 38 has entry 0, which marks a type without an index. Storing a start for it must be
    // ignored, and reading it back gives 0, not 9.
    stats.SetEffectListStart(38, 9);
    EXPECT_EQ(stats.GetEffectListStart(22), 4);
    EXPECT_EQ(stats.EffectIndex[25], 4);
    EXPECT_EQ(stats.GetEffectListStart(38), 0);
}

TEST_F(CQVSCreatureStatisticsTest, TheFullNameJoinsBothNames)
{
    LoadRules();
    CQVSCreatureStatistics& stats = MakeCreature().GetStatistics();
    // With no last name the result has no trailing space; the space appears only once both names
    // are set.
    stats.FirstName.SetString(0, "Orla", 0);
    EXPECT_STREQ(stats.GetFullName().GetChars(), "Orla");
    stats.LastName.SetString(0, "Vantree", 0);
    EXPECT_STREQ(stats.GetFullName().GetChars(), "Orla Vantree");
}

} // namespace

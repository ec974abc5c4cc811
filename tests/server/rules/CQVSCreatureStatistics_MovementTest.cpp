// Movement rates and what they allow, regeneration remainders, the values
// effects set and force uses per day.
#include "server/rules/CQVSCreatureStatistics.h"

#include <gtest/gtest.h>

#include <limits>

#include "server/creatures/CreatureEffectsFixture.h"
#include "datatools/RuleTableSet.h"

namespace {

using DataTools::SetCells;

// Supplies three speed rows and three appearance rows for the tests below, so every expected rate
// can be traced to a cell set here. The cells are written before LoadRules so that the loaded
// rules contain them.
class CQVSCreatureStatisticsMovementTest : public CreatureEffectsFixture {
protected:
    void SetUp() override
    {
        CreatureEffectsFixture::SetUp();
        SetCells(Table("creaturespeed"), 0, {{"Label", "Player"}, {"2DAName", "PLAYER"}, {"WALKRATE", "1.5"}, {"RUNRATE", "4.0"}});
        SetCells(Table("creaturespeed"), 1, {{"Label", "Still"}, {"2DAName", "STILL"}, {"WALKRATE", "0"}, {"RUNRATE", "0"}});
        // The name differs from the first appearance's "slow" only in case, so finding this row
        // through that appearance needs a lookup that ignores case.
        SetCells(Table("creaturespeed"), 2, {{"Label", "Slow"}, {"2DAName", "Slow"}, {"WALKRATE", "0.75"}, {"RUNRATE", "2.25"}});
        SetCells(Table("appearance"), 0, {{"LABEL", "Deckhand"}, {"MOVERATE", "slow"}});
        // HOVER names none of the speed rows and the next appearance's cell is empty; both end up
        // on row 0.
        SetCells(Table("appearance"), 1, {{"LABEL", "Drifter"}, {"MOVERATE", "HOVER"}});
        SetCells(Table("appearance"), 2, {{"LABEL", "Statue"}, {"MOVERATE", "****"}});
        LoadRules();
    }
};

TEST_F(CQVSCreatureStatisticsMovementTest, RowsGiveTheirSpeedsAndRowSevenTheAppearances)
{
    CQVSCreatureStatistics& stats = MakeCreature().GetStatistics();
    struct Case {
        std::uint16_t appearance;
        std::uint32_t row;
        std::uint32_t expectedRow;
        float walk;
        float run;
    };
    // MovementRate keeps the row that was resolved, not the 7 asked for: appearance 0 with row 7
    // stores 2 and walks at 0.75. The last case asks for row 0 outright, and the appearance's slow
    // row is then ignored. One creature runs through all the cases, so each call must replace both
    // rates of the one before.
    for (const Case& c : {Case{0, 2, 2, 0.75f, 2.25f}, Case{0, 7, 2, 0.75f, 2.25f}, Case{1, 7, 0, 1.5f, 4.0f},
                          Case{2, 7, 0, 1.5f, 4.0f}, Case{9, 7, 0, 1.5f, 4.0f}, Case{0, 0, 0, 1.5f, 4.0f}}) {
        stats.Appearance_Type = c.appearance;
        stats.SetMovementRate(c.row);
        EXPECT_EQ(stats.MovementRate, c.expectedRow) << "appearance " << c.appearance << ", row " << c.row;
        EXPECT_FLOAT_EQ(stats.WalkRate, c.walk) << c.row;
        EXPECT_FLOAT_EQ(stats.RunRate, c.run) << c.row;
    }
}

TEST_F(CQVSCreatureStatisticsMovementTest, RowOneTakesOnlyMovingAwayAndLeavingItGivesItBack)
{
    CQVSCreature& creature = MakeCreature();
    CQVSCreatureStatistics& stats = creature.GetStatistics();
    stats.SetMovementRate(1);
    // Moving is bit 0x2 of the mask: 0xFFFF without it is 0xFFFD.
    EXPECT_EQ(creature.actionMask, 0xFFFD);
    stats.SetMovementRate(2);
    EXPECT_EQ(creature.actionMask, 0xFFFF);

    // Bits 0x100 and 0x8 are already cleared here. Row 1 may clear only 0x2, giving 0xFEF5, and
    // leaving it may set only 0x2 again; restoring a full mask would hand back the other two.
    creature.actionMask = 0xFEF7;
    stats.SetMovementRate(1);
    EXPECT_EQ(creature.actionMask, 0xFEF5) << "bits effects took stay taken";
    stats.SetMovementRate(0);
    EXPECT_EQ(creature.actionMask, 0xFEF7);
    stats.SetMovementRate(0);
    EXPECT_EQ(creature.actionMask, 0xFEF7) << "only leaving row 1 gives moving back";

    // With every action gone, leaving row 1 must not set bit 0x2, or the mask would become 0x0002.
    creature.actionMask = 0;
    stats.SetMovementRate(1);
    stats.SetMovementRate(2);
    EXPECT_EQ(creature.actionMask, 0) << "the dead stay still";

    creature.actionMask = 0xFFFD;
    // The effect's own mask lacks bit 0x2, so the bit has a second holder. Leaving row 1 has to
    // look for such an effect before giving the bit back.
    Apply(creature, {Effect(23, {static_cast<std::int32_t>(0xFFFD)})});
    stats.SetMovementRate(1);
    stats.SetMovementRate(2);
    EXPECT_EQ(creature.actionMask, 0xFFFD) << "an action-mask effect holds moving";
}

TEST_F(CQVSCreatureStatisticsMovementTest, RegenerationKeepsTheFractionForLater)
{
    CQVSCreatureStatistics& stats = MakeCreature().GetStatistics();
    // 1.5 yields 1 and keeps 0.5; adding 0.75 makes 1.25, which yields 1 and keeps 0.25.
    EXPECT_EQ(stats.TakeWholeHitPointRegen(1.5f), 1);
    EXPECT_EQ(stats.TakeWholeHitPointRegen(0.75f), 1);
    EXPECT_NEAR(stats.HitPointRegenRemainder, 0.25f, 1e-6f);
    EXPECT_EQ(stats.TakeWholeForceRegen(0.5f), 0);
    EXPECT_EQ(stats.TakeWholeForceRegen(0.5f), 1);
    EXPECT_EQ(stats.HitPointRegenRemainder, 0.25f) << "the two remainders are apart";

    // A rate past any pool takes the most points, not a number none; no
    // remainder is kept from either.
    struct Case {
        float amount;
        std::int32_t taken;
    };
    // Converting a float outside the integer's range, or NaN, is undefined in C++, so the amount
    // has to be limited before the conversion. The 0.25 left from above must be dropped too, and a
    // stored NaN would spoil every later sum.
    for (const Case c : {Case{1.0e30f, 1000000000}, Case{std::numeric_limits<float>::infinity(), 1000000000},
                         Case{-1.0e30f, -1000000000}, Case{std::numeric_limits<float>::quiet_NaN(), 0}}) {
        EXPECT_EQ(stats.TakeWholeHitPointRegen(c.amount), c.taken) << c.amount;
        EXPECT_EQ(stats.HitPointRegenRemainder, 0.0f) << c.amount;
    }
}

TEST_F(CQVSCreatureStatisticsMovementTest, EffectSetValues)
{
    CQVSCreatureStatistics& stats = MakeCreature().GetStatistics();
    stats.SetForceResistanceBonus(12);
    stats.SetForceResistancePenalty(5);
    EXPECT_EQ(stats.GetForceResistance(), 7);
    stats.SetSpellFailure(40);
    EXPECT_EQ(stats.SpellFailure, 0u);
    // The stored byte is read as signed: 0xFE is 254 - 256 = -2.
    stats.NaturalAC = 0xFE;
    EXPECT_EQ(stats.GetNaturalAC(), -2);
}

// Without the movement rows: power gain is a class table.
class CQVSCreatureStatisticsPowersTest : public CreatureEffectsFixture {};

TEST_F(CQVSCreatureStatisticsPowersTest, PowersPerDayFollowTheClassAndDropWithIt)
{
    // Rows count from 0 and class levels from 1, so row 0 serves level 1 and the empty cell in row
    // 2 serves level 3.
    SetCells(Table("classpowergain"), 0, {{"WARD", "3"}});
    SetCells(Table("classpowergain"), 1, {{"WARD", "4"}});
    SetCells(Table("classpowergain"), 2, {{"WARD", "****"}});
    LoadRules();
    CQVSCreatureStatistics& stats = MakeCreature().GetStatistics();
    stats.ClassCount = 2;
    stats.Classes[0] = CQVSClassSlot{.SpellsPerDayMax = 7, .ClassId = 0, .ClassLevel = 2};
    CQVSClassSlot& warden = stats.Classes[1];
    warden = CQVSClassSlot{.SpellsPerDayLeft = 1, .SpellsPerDayMax = 5, .ClassId = 3, .ClassLevel = 1};
    struct Case {
        std::uint8_t level;
        std::uint8_t max;
        std::uint8_t left;
    };
    // 5 to 3 with 1 left leaves none; a rise gives no uses; no gain is 0.
    for (const Case& c : {Case{1, 3, 0}, Case{2, 4, 0}, Case{3, 0, 0}}) {
        warden.ClassLevel = c.level;
        stats.RecomputeSpellsPerDay();
        EXPECT_EQ(warden.SpellsPerDayMax, c.max) << int{c.level};
        EXPECT_EQ(warden.SpellsPerDayLeft, c.left) << int{c.level};
    }
    // Here the drop does not reach zero: the maximum goes from 4 to 3, so 4 uses become 3.
    warden = CQVSClassSlot{.SpellsPerDayLeft = 4, .SpellsPerDayMax = 4, .ClassId = 3, .ClassLevel = 1};
    stats.RecomputeSpellsPerDay();
    EXPECT_EQ(warden.SpellsPerDayLeft, 3);
    EXPECT_EQ(stats.Classes[0].SpellsPerDayMax, 7) << "a class without force is left alone";
}

} // namespace

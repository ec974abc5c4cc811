// The rules object: what it loads (ranges, experience, difficulty, the open
// table set with its cached columns, the item-property tables), what a
// missing or oversized table leaves, and its dice and difficulty rules.
#include "server/rules/CQVRules.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "RulesFixture.h"
#include "platform/WinRuntime.h"
#include "resources/C2DA.h"
#include "server/rules/CQVClass.h"
#include "server/rules/CQVFeatEntry.h"
#include "server/rules/CQVBaseItemTable.h"
#include "server/rules/CQVRace.h"
#include "server/rules/CQVRulesTableSet.h"
#include "server/rules/CQVSkillEntry.h"
#include "server/rules/CQVSpellTable.h"

namespace {

using Slot = CQVRulesTableSet::Slot;

class CQVRulesTest : public RulesFixture {};

TEST_F(CQVRulesTest, RangesExperienceAndDifficultyFromTheirTables)
{
    const CQVRules& rules = LoadRules();
    // Ranges 0-4 are rows 0-4, range 5 is row 19.
    const int rows[] = {0, 1, 2, 3, 4, 19};
    for (int index = 0; index < CQVRules::kRangeCount; ++index) {
        // Each cell grows with its row, so a wrong row shows up: range 5 must be 2.5 * 20 = 50
        // from row 19, while row 5 would give 15.
        EXPECT_FLOAT_EQ(rules.GetPrimaryRange(index), 2.5f * (rows[index] + 1)) << index;
        EXPECT_FLOAT_EQ(rules.GetSecondaryRange(index), 1.25f * (rows[index] + 1)) << index;
    }
    // Index 6 is one past the last range and answers 0.
    EXPECT_EQ(rules.GetPrimaryRange(6), 0.0f);
    for (int level = 0; level <= 20; ++level) {
        // The fixture's curve is 500 * level * (level - 1): 0 for levels 0 and 1, 1000 for level
        // 2, 3000 for level 3 and 190,000 for level 20. The conditional keeps the last factor from
        // going negative at level 0.
        EXPECT_EQ(rules.GetExperienceForLevel(level), 500u * level * (level > 0 ? level - 1 : 0));
    }
    EXPECT_EQ(rules.GetExperienceForLevel(21), 0u);
    // Element [level][row] is the cell of the row in column level + 1.
    for (int level = 0; level < CQVRules::kDifficultyLevels; ++level) {
        for (int row = 0; row < CQVRules::kDifficultyRows; ++row) {
            // The tens digit is the row and the ones digit the level, so swapped indexes are
            // caught: row 3 at level 2 must read 32, not 23.
            EXPECT_EQ(rules.GetDifficultySetting(row, level), 10 * row + level);
        }
    }
    // Levels come from options and saves: outside the table they answer 0.
    EXPECT_EQ(rules.GetDifficultySetting(6, 0), 0);
    EXPECT_EQ(rules.GetDifficultySetting(-1, 0), 0);
    EXPECT_EQ(rules.GetDifficultySetting(3, 5), 0);
    EXPECT_EQ(rules.GetDifficultySetting(3, -1), 0);
}

TEST_F(CQVRulesTest, ARangeThatCannotBeReadIsZero)
{
    // Row 19 is missing: the table's default does not stand in for it.
    DataTools::TwoDATable& ranges = Table("ranges");
    // Keeping 10 rows cuts off row 19, the source of range 5. The default text is set to 9 so that
    // a fallback to it would show as 9 instead of 0.
    ranges.rows.resize(10);
    ranges.defaultText = "9";
    SetCells(ranges, 2, {{"SecondaryRange", ""}});
    const CQVRules& rules = LoadRules();
    EXPECT_EQ(rules.GetPrimaryRange(5), 0.0f);
    EXPECT_EQ(rules.GetSecondaryRange(5), 0.0f);
    EXPECT_EQ(rules.GetSecondaryRange(2), 0.0f);
    // The empty cell of row 2 affects its own column alone; the primary range there is still 2.5 *
    // 3 = 7.5.
    EXPECT_FLOAT_EQ(rules.GetPrimaryRange(2), 7.5f);
}

TEST_F(CQVRulesTest, MissingTablesLeaveZerosAndNoEntries)
{
    // The tables have to be gone before LoadRules runs, and the load must still finish with each
    // of them missing.
    for (const char* name : {"ranges", "exptable", "diffsettings", "feat", "masterfeats", "skills",
                             "classes", "racialtypes", "baseitems", "spells"}) {
        Remove(name);
    }
    const CQVRules& rules = LoadRules();
    EXPECT_EQ(rules.GetPrimaryRange(0), 0.0f);
    EXPECT_EQ(rules.GetExperienceForLevel(20), 0u);
    EXPECT_EQ(rules.GetDifficultySetting(2, 2), 0);
    EXPECT_EQ(rules.GetFeatCount(), 0);
    EXPECT_EQ(rules.GetValidFeatCount(), 0);
    EXPECT_EQ(rules.GetFeat(0), nullptr);
    EXPECT_EQ(rules.GetMasterFeatCount(), 0);
    EXPECT_EQ(rules.GetSkillCount(), 0);
    EXPECT_EQ(rules.GetClass(0), nullptr);
    EXPECT_EQ(rules.GetRace(0), nullptr);
    // The base item and spell table objects exist even when their tables don't, so callers reach
    // them through the rules as usual and get null for each entry.
    EXPECT_EQ(rules.GetBaseItemTable()->GetEntry(0), nullptr);
    EXPECT_EQ(rules.GetSpellTable()->GetEntry(0), nullptr);
}

TEST_F(CQVRulesTest, EverySlotHoldsItsLoadedTableWithCachedColumns)
{
    // Same-named columns of two tables sit at different places, so each
    // table's variable must have its own value.
    Table("doortypes").columns = {"Label", "Extra", "SoundAppType"};
    // The new labels leave out "Rolling", which is why its cached column is expected to be -1
    // further down.
    Table("footstepsounds").columns = {"Label", "PitchOffset"};
    const CQVRules& rules = LoadRules();
    // A set whose every table reads loads true.
    ASSERT_TRUE(rules.GetTableSet()->Load());
    // The set has now been loaded twice, once by LoadRules and once by the assertion, so the
    // checks below also cover a repeated load.
    const CQVRulesTableSet& set = *rules.GetTableSet();
    for (int slot = 0; slot < CQVRulesTableSet::kSlotCount; ++slot) {
        const C2DA* const table = set.GetTable(static_cast<Slot>(slot));
        ASSERT_NE(table, nullptr) << CQVRulesTableSet::GetSlotName(static_cast<Slot>(slot));
        EXPECT_TRUE(table->IsLoaded()) << CQVRulesTableSet::GetSlotName(static_cast<Slot>(slot));
    }
    // The slot count is one past the last slot and must give null, not a read beyond the array.
    EXPECT_EQ(set.GetTable(CQVRulesTableSet::kSlotCount), nullptr);
    EXPECT_EQ(set.GetTable(Slot::Feat)->GetRowCount(), rules.GetFeatCount());
    EXPECT_EQ(rules.GetPlotTable(), set.GetTable(Slot::Plot)) << "one \"Plot\" table, the set's";

    struct Case {
        RulesColumn column;
        Slot slot;
        const char* label;
    };
    const Case cases[] = {
        {RulesColumn::Appearance_HEIGHT, Slot::Appearance, "HEIGHT"},
        {RulesColumn::Appearance_WALKDIST, Slot::Appearance, "WALKDIST"},
        {RulesColumn::DoorTypes_SoundAppType, Slot::DoorTypes, "SoundAppType"},
        {RulesColumn::GenericDoors_SoundAppType, Slot::GenericDoors, "SoundAppType"},
        {RulesColumn::Animations_Looping, Slot::Animations, "Looping"},
        {RulesColumn::DialogAnimations_Looping, Slot::DialogAnimations, "Looping"},
        {RulesColumn::ForceAdjust_GoodCost, Slot::ForceAdjust, "GoodCost"},
    };
    for (const Case& c : cases) {
        // The cached number is checked against a fresh search by label in the table the column
        // belongs to. The next check is needed because two failed searches would both give -1 and
        // pass as equal.
        EXPECT_EQ(GetRulesColumn(c.column), set.GetTable(c.slot)->FindColumn(c.label)) << c.label;
        EXPECT_GE(GetRulesColumn(c.column), 0) << c.label;
    }
    // One label sits at column 2 in one table and at column 1 in the other. A variable shared by
    // both would hold the wrong number for one of them.
    EXPECT_EQ(GetRulesColumn(RulesColumn::DoorTypes_SoundAppType), 2);
    EXPECT_EQ(GetRulesColumn(RulesColumn::GenericDoors_SoundAppType), 1);
    // A label the table lacks caches -1, and Count, which marks the end of the list and names no
    // column, answers the same.
    EXPECT_EQ(GetRulesColumn(RulesColumn::FootstepSounds_Rolling), -1);
    EXPECT_EQ(GetRulesColumn(RulesColumn::Count), -1);
}

TEST_F(CQVRulesTest, AFailedTableLeavesAnEmptyTableAndTheLoadGoesOn)
{
    Remove("traps");
    Remove("effecticon");
    Remove("movies");
    const CQVRules& rules = LoadRules();
    const CQVRulesTableSet& set = *rules.GetTableSet();
    // A failed slot still returns a table object, unloaded and with 0 rows, so code that asks for
    // its row count needs no null check.
    for (const Slot missing : {Slot::Traps, Slot::EffectIcon, Slot::Movies}) {
        const C2DA* const table = set.GetTable(missing);
        ASSERT_NE(table, nullptr) << CQVRulesTableSet::GetSlotName(missing);
        EXPECT_FALSE(table->IsLoaded());
        EXPECT_EQ(table->GetRowCount(), 0);
    }
    // Tables after a failed one in the load order still load.
    for (const Slot later :
         {Slot::poison, Slot::Animations, Slot::TexPacks, Slot::removefxondeath}) {
        EXPECT_TRUE(set.GetTable(later)->IsLoaded()) << CQVRulesTableSet::GetSlotName(later);
    }
    EXPECT_NE(rules.GetFeat(0), nullptr);
    EXPECT_NE(rules.GetClass(0), nullptr);
    // The fixture's value is 10 * row + level, so row 1 at level 1 gives 11.
    EXPECT_EQ(rules.GetDifficultySetting(1, 1), 11);

    // Load answers false when a table can't be read, although the checks above show that the
    // remaining tables are loaded all the same. The false result therefore doesn't mean an empty
    // set.
    CQVRulesTableSet fresh;
    EXPECT_FALSE(fresh.Load());
}

TEST_F(CQVRulesTest, CostAndParameterTablesByIndexRow)
{
    // The first cost table cannot be read: only its own entry is empty.
    Remove("iprp_base1");
    const CQVRules& rules = LoadRules();
    const CQVRulesTableSet& set = *rules.GetTableSet();
    // The rows up to the on-hit difficulty table (25) repeat the first.
    ASSERT_EQ(set.GetCostTableCount(), 26);
    EXPECT_EQ(set.GetCostTable(0), nullptr);
    EXPECT_NE(set.GetCostTable(25), nullptr);
    for (std::uint32_t index = 1; index < 4; ++index) {
        ASSERT_NE(set.GetCostTable(index), nullptr) << index;
        EXPECT_TRUE(set.GetCostTable(index)->IsLoaded());
    }
    // The count itself and -1 as an unsigned number are both past the end and give null.
    EXPECT_EQ(set.GetCostTable(set.GetCostTableCount()), nullptr);
    EXPECT_EQ(set.GetCostTable(0xFFFFFFFF), nullptr);
    ASSERT_EQ(set.GetParamTableCount(), 2);
    EXPECT_EQ(set.GetParamTable(0)->GetRowCount(), 2);
    EXPECT_EQ(set.GetParamTable(2), nullptr);

    // Unload empties the set but doesn't destroy it, so the reference taken above stays usable.
    // Cost tables are gone afterwards, while a slot still returns its table object, now unloaded.
    rules.GetTableSet()->Unload();
    EXPECT_EQ(set.GetCostTableCount(), 0);
    EXPECT_EQ(set.GetCostTable(1), nullptr);
    EXPECT_FALSE(set.GetTable(Slot::Appearance)->IsLoaded());
}

TEST_F(CQVRulesTest, TablesLongerThanTheirCountsLoadTheRowsThatFit)
{
    // Each row's name is its own number, which lets the checks below see exactly which rows were
    // kept.
    for (std::size_t row = 0; row < 300; ++row) {
        SetCells(Table("skills"), row, {{"Name", std::to_string(row)}});
    }
    for (std::size_t row = 0; row < 130; ++row) {
        SetCells(Table("masterfeats"), row, {{"STRREF", std::to_string(row)}});
    }
    const CQVRules& rules = LoadRules();
    // Of 300 skills the first 255 are loaded, the largest count 8 unsigned bits can hold, so the
    // last is 254. Master feats stop at 127, the largest signed 8-bit value, and the name
    // reference past them is -1.
    ASSERT_EQ(rules.GetSkillCount(), 255);
    EXPECT_EQ(rules.GetSkill(254)->name, 254);
    EXPECT_EQ(rules.GetSkill(255), nullptr);
    ASSERT_EQ(rules.GetMasterFeatCount(), 127);
    EXPECT_EQ(rules.GetMasterFeatName(126), 126);
    EXPECT_EQ(rules.GetMasterFeatName(127), -1);
}

// The dice functions are called on the class itself, so these tests need neither the fixture nor
// any loaded table.
TEST(CQVRulesDiceTest, SumsOfRolls)
{
    struct Case {
        std::uint32_t count;
        std::int32_t sides;
        std::uint16_t sum;
    };
    // One-sided dice make a sum exact: 3 dice give 3, and 70,000 dice give 65,535, the number
    // actually rolled. With 0 or negative sides the sum is 0, and no remainder by zero may be
    // taken.
    const Case cases[] = {
        {0, 6, 0},
        {3, 1, 3},
        {4, 0, 0},
        {4, -3, 0},
        // Counts come from data: a "-1" cell rolls nothing rather than four
        // billion dice, and a huge count stops at 65,535 dice.
        {0xFFFFFFFF, 6, 0},
        {70000, 1, 65535},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CQVRules::RollDice(c.count, c.sides), c.sum) << c.count << "d" << c.sides;
    }

    // With even dice, the chance that 200 rolls miss one of the faces is below one in a hundred
    // trillion. Comparing whole sets also rules out a 0 or a 7.
    std::set<std::uint16_t> faces;
    for (int roll = 0; roll < 200; ++roll) {
        faces.insert(CQVRules::RollDice(1, 6));
    }
    EXPECT_EQ(faces, (std::set<std::uint16_t>{1, 2, 3, 4, 5, 6}));

    // One draw of the platform's generator per die; the sum wraps at 16 bits.
    Zel::srand(77);
    const std::uint16_t wrapped = CQVRules::RollDice(40000, 6);
    // This is the draw that follows the 40,000 rolls. After the same seed and 40,000 draws by
    // hand, the last check must meet the same number, which shows that each die takes exactly one
    // draw.
    const int next = Zel::rand();
    Zel::srand(77);
    std::uint32_t sum = 0;
    for (int die = 0; die < 40000; ++die) {
        sum += static_cast<std::uint32_t>(Zel::rand() % 6 + 1);
    }
    // This guards the test itself: the comparison below says something about wrapping only if the
    // true sum, near 40,000 * 3.5 = 140,000, exceeds 16 bits.
    EXPECT_GT(sum, 65535u);
    EXPECT_EQ(wrapped, static_cast<std::uint16_t>(sum));
    EXPECT_EQ(Zel::rand(), next);
}

TEST(CQVRulesDiceTest, DifficultyAdjustment)
{
    struct Case {
        std::int32_t roll, maximum, raise, lower, percent, result;
    };
    // Raising at 100 percent gives the maximum, 8, and at 0 percent leaves the roll at 5. Lowering
    // at 50 percent gives 1 and at 100 percent leaves the roll alone. With a maximum of 0 a raised
    // 5 becomes 0, and with neither flag set the roll passes through.
    const Case cases[] = {
        {5, 8, 1, 0, 100, 8},
        {5, 8, 1, 0, 0, 5},
        {5, 8, 0, 1, 50, 1},
        {2, 8, 0, 1, 90, 2},
        {5, 8, 0, 1, 100, 5},
        {5, 0, 1, 0, 40, 0},
        {5, 8, 0, 0, 50, 5},
        // The raise flag is tested first.
        {5, 8, 1, 1, 100, 8},
    };
    for (const Case& c : cases) {
        Zel::srand(3);
        // The first number after the seed is noted and the seed set again, so the check at the end
        // of the loop finds that same number only if the call drew none.
        const int next = Zel::rand();
        Zel::srand(3);
        EXPECT_EQ(CQVRules::AdjustRollForDifficulty(c.roll, c.maximum, c.raise, c.lower, c.percent),
                  c.result)
            << c.roll << "/" << c.maximum << " " << c.raise << c.lower << " " << c.percent;
        // These paths draw no random number.
        EXPECT_EQ(Zel::rand(), next);
    }

    // The random paths, and products that need 64 bits.
    const auto expected = [](std::int64_t value) {
        // The formula is worked out in 64 bits and limited to the 32-bit range only at the end, so
        // the products can't overflow on the way.
        return static_cast<std::int32_t>(
            std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                     std::numeric_limits<std::int32_t>::max()));
    };
    Zel::srand(9);
    // The two draws are taken in the order in which the calls below use them, one each. Swapping
    // those calls would pair each formula with the wrong number.
    const std::int64_t r1 = Zel::rand();
    const std::int64_t r2 = Zel::rand();
    Zel::srand(9);
    // The drawn percentage lies between 50 and 99, which adds 4 to 7 to the roll of 2. The sum can
    // thus reach 9, and the maximum of 8 caps it.
    EXPECT_EQ(CQVRules::AdjustRollForDifficulty(2, 8, 1, 0, 50),
              expected(std::min<std::int64_t>(2 + (r1 % 50 + 50) * 8 / 100, 8)));
    // The product can reach 49 * 2,000,000,000 = 98,000,000,000, far past 32 bits, though after
    // the division the result is at most 980,000,010 and fits.
    EXPECT_EQ(CQVRules::AdjustRollForDifficulty(10, 2000000000, 0, 1, 150),
              expected(10 + (r2 % 50) * 2000000000LL / 100));
}

TEST(CQVRulesDiceTest, MetaMagicLevelCosts)
{
    // Each cost belongs to a single flag bit and costs aren't added up: 3 combines flags 1 and 2
    // but gives 0, not 2 + 1. No flag at all and the unlisted bit 64 also cost 0.
    const std::pair<std::uint32_t, std::uint8_t> cases[] = {
        {1, 2}, {2, 1}, {4, 3}, {8, 4}, {16, 1}, {32, 1}, {0, 0}, {3, 0}, {64, 0}};
    for (const auto& [flag, cost] : cases) {
        EXPECT_EQ(CQVRules::GetMetaMagicLevelCost(flag), cost) << flag;
    }
}

} // namespace

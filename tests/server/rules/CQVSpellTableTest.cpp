// The power table: rows of "SPELLS", their codes and lists, levels by class
// and force point costs.
#include "server/rules/CQVSpellTable.h"

#include <gtest/gtest.h>

#include <limits>

#include "RulesFixture.h"

namespace {

class CQVSpellTableTest : public RulesFixture {};

TEST_F(CQVSpellTableTest, EntriesCodesAndLevels)
{
    SetCells(Table("spells"), 0, {{"CastAnim", "Touch"}, {"Inate", ""}});
    SetCells(Table("spells"), 2,
             {{"CastAnim", "Area"},
              {"Proj", "0"},
              {"ProjModel", "vfx_x"},
              {"ProjType", "spiral"},
              {"ProjSound", "snd_x"}});
    const CQVRules& rules = LoadRules();
    const CQVSpellTable& spells = *rules.GetSpellTable();
    ASSERT_EQ(spells.GetCount(), 4);
    EXPECT_EQ(spells.GetEntry(-1), nullptr);
    EXPECT_EQ(spells.GetEntry(4), nullptr);

    const CQVSpellEntry& calm = *spells.GetEntry(0);
    EXPECT_STREQ(calm.GetNameText().GetChars(), "Calm Mind");
    EXPECT_STREQ(calm.Label.GetChars(), "CalmMind");
    EXPECT_STREQ(calm.Range.GetChars(), "S");
    EXPECT_STREQ(calm.ImpactScript.GetChars(), "pw_calmmind");
    EXPECT_EQ(calm.CastAnimation, 6);
    EXPECT_EQ(calm.ConjAnimation, 6);
    EXPECT_EQ(calm.ConjTime, 1500u);
    EXPECT_EQ(calm.GoodEvil, 'G');
    EXPECT_EQ(calm.Counter2, -1);
    // Class ids 0-2 have no level even where a column holds one; ids above
    // 5, and negative ones, read "Inate".
    EXPECT_EQ(calm.GetLevelForClass(2), CQVSpellEntry::kNoLevel);
    EXPECT_EQ(calm.GetLevelForClass(3), 1);
    EXPECT_EQ(calm.GetLevelForClass(5), CQVSpellEntry::kNoLevel);
    const CQVSpellEntry& grip = *spells.GetEntry(1);
    EXPECT_EQ(grip.GetLevelForClass(4), 2);
    EXPECT_EQ(grip.GetLevelForClass(200), 4);
    EXPECT_EQ(grip.GetLevelForClass(static_cast<std::uint32_t>(-1)), 4);

    // A hostile group 2 at priority 5 is code 1025; friendly group 4 at
    // priority 2 is 3042.
    ASSERT_EQ(grip.GetTalentCodeCount(), 1);
    EXPECT_EQ(grip.GetTalentCode(0), 1025);
    EXPECT_EQ(grip.GetTalentCode(1), -1);
    EXPECT_EQ(calm.GetTalentCode(0), 3042);
    EXPECT_EQ(spells.GetEntry(2)->GetTalentCode(0), 2010);

    // The projectile cells count only when "Proj" is set.
    EXPECT_EQ(grip.ProjModel, "vfx_grip");
    EXPECT_EQ(grip.ProjType, 1u);
    EXPECT_EQ(grip.ProjSpwnPoint, 1);
    EXPECT_EQ(grip.ProjOrientation, 2);
    EXPECT_EQ(grip.HostileSetting, 1u);
    const CQVSpellEntry& sense = *spells.GetEntry(2);
    EXPECT_EQ(sense.CastAnimation, 4);
    EXPECT_EQ(sense.ProjModel, "sp_sumfire");
    EXPECT_EQ(sense.ProjType, 1u);
    EXPECT_EQ(sense.ProjSound, "amb_e14");
}

TEST_F(CQVSpellTableTest, PrerequisiteAndMasterLists)
{
    struct Case {
        const char* cell;
        std::array<std::int32_t, 5> numbers;
    };
    const Case cases[] = {
        {"7", {7, -1, -1, -1, -1}},
        {"_7_9_", {7, 9, -1, -1, -1}},
        {"12:15", {12, 15, -1, -1, -1}},
        {"1_2_3_4_5_6", {1, 2, 3, 4, 5}},
        {"", {-1, -1, -1, -1, -1}},
        // Far too many digits wrap rather than overflow.
        {"99999999999", {static_cast<std::int32_t>(99999999999ULL & 0xFFFFFFFFu), -1, -1, -1, -1}},
    };
    for (std::size_t row = 0; row < std::size(cases); ++row) {
        SetCells(Table("spells"), row,
                 {{"Prerequisites", cases[row].cell}, {"MasterSpell", cases[row].cell}});
    }
    const CQVRules& rules = LoadRules();
    for (std::size_t row = 0; row < std::size(cases); ++row) {
        const CQVSpellEntry& entry =
            *rules.GetSpellTable()->GetEntry(static_cast<std::int32_t>(row));
        EXPECT_EQ(entry.prerequisiteSpells, cases[row].numbers) << cases[row].cell;
        EXPECT_EQ(entry.masterSpells, cases[row].numbers) << cases[row].cell;
    }
    EXPECT_STREQ(rules.GetSpellTable()->GetEntry(0)->Prerequisites.GetChars(), "_7_");
    EXPECT_STREQ(rules.GetSpellTable()->GetEntry(4)->MasterSpell.GetChars(), "_");
    EXPECT_STREQ(rules.GetSpellTable()->GetEntry(2)->Prerequisites.GetChars(), "_12:15_");
}

TEST_F(CQVSpellTableTest, ForcePointCosts)
{
    // Row 9 of "ForceAdjust": evil powers cost 1.625 times, good 0.625
    // times, truncated.
    SetCells(Table("forceadjust"), 10, {{"EvilCost", "1e30"}, {"GoodCost", "nan"}});
    const CQVRules& rules = LoadRules();
    const CQVSpellEntry& grip = *rules.GetSpellTable()->GetEntry(1);
    const CQVSpellEntry& calm = *rules.GetSpellTable()->GetEntry(0);
    const CQVSpellEntry& sense = *rules.GetSpellTable()->GetEntry(2);
    EXPECT_EQ(grip.GetForcePointCost(95, false), 10);
    EXPECT_EQ(grip.GetForcePointCost(95, true), 16);
    EXPECT_EQ(calm.GetForcePointCost(95, true), 6);
    EXPECT_EQ(sense.GetForcePointCost(95, true), 4);
    // Beyond the table the factor is the table's default, 0 here.
    EXPECT_EQ(grip.GetForcePointCost(250, true), 0);
    // Factors from data convert without undefined results.
    EXPECT_EQ(grip.GetForcePointCost(100, true), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(calm.GetForcePointCost(100, true), 0);
}

} // namespace

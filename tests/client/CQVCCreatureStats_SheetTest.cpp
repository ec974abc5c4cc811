// The client statistics of the character sheet: the values that follow a
// base ability, a class or a level, skill values, portraits, and ids from
// messages that the rules' tables do not hold.
#include "client/CQVCCreatureStats.h"

#include <gtest/gtest.h>

#include "client/CQVCLevelUpStats.h"
#include "datatools/RuleTableSet.h"
#include "server/rules/RulesFixture.h"

namespace {

using DataTools::SetCells;

// Race ids are also the rows the fixture fills in "appearance", so human reads size category 2 and
// android size category 4.
constexpr std::uint16_t kHuman = 0;
constexpr std::uint16_t kAndroid = 1;
// The racial type a new creature has.
constexpr std::uint16_t kDefault = 6;

// The fixture only edits table cells. Each test calls LoadRules itself, so that a test can add
// rows of its own first, as the racial adjustments below do.
class CQVCCreatureStatsSheetTest : public RulesFixture {
protected:
    void SetUp() override
    {
        RulesFixture::SetUp();
        // Androids are larger than humans and stronger.
        SetCells(Table("appearance"), 0, {{"LABEL", "human"}, {"SIZECATEGORY", "2"}});
        SetCells(Table("appearance"), 1, {{"LABEL", "android"}, {"SIZECATEGORY", "4"}});
        // The plain name is stored without the "po_" that SetPortraitId puts before it, while the
        // four alignment variants come back exactly as written here.
        SetCells(Table("portraits"), 3,
                 {{"BaseResRef", "ada_"}, {"BaseResRefE", "ada_e"}, {"BaseResRefVE", "ada_ve"},
                  {"BaseResRefVVE", "ada_vve"}, {"BaseResRefVVVE", "ada_vvve"}});
        // With Untrained at 0, a rank of 0 in skill 7 is worth 0 and the ability modifier is not
        // added.
        SetCells(Table("skills"), 7, {{"Untrained", "0"}});
    }
};

TEST_F(CQVCCreatureStatsSheetTest, ANewLevelUpObjectStartsEveryAbilityAtEight)
{
    // The row has to be the race a new object starts with, and has to be written before LoadRules.
    // Base 8 then gives an adjusted Dexterity of 8 + 2 = 10 and Constitution of 8 - 2 = 6.
    SetCells(Table("racialtypes"), kDefault, {{"Label", "Tall"}, {"DEXAdjust", "2"}, {"CONAdjust", "-2"}});
    LoadRules();
    CQVCLevelUpStats stats;
    EXPECT_EQ(stats.Race, 6);
    EXPECT_EQ(stats.AbilityPoints, 30);
    EXPECT_EQ(stats.Str, 8);
    EXPECT_EQ(stats.AdjustedDex, 10) << "the race's adjustment";
    EXPECT_EQ(stats.AdjustedCon, 6);
    EXPECT_EQ(stats.GetClassId(0), 0);
    EXPECT_EQ(stats.GetClassLevel(0), 1);
    // The modifier comes from the adjusted Dexterity: 10 gives 0 and so an armour class of 10,
    // where the base of 8 would have taken it to 9.
    EXPECT_EQ(stats.ArmorClass, 10) << "10 and the Dexterity modifier of 10";
    // An unused class slot reads as id 255 with level 0, because id 0 is a real class.
    EXPECT_EQ(stats.GetClassId(2), 255);
    EXPECT_EQ(stats.GetClassLevel(2), 0);
    EXPECT_EQ(stats.SkillRanks.size(), 8u);
}

TEST_F(CQVCCreatureStatsSheetTest, DexterityMovesTheArmourClassAndConstitutionTheFirstHitPoints)
{
    LoadRules();
    CQVCCreatureStats stats;
    stats.Race = kHuman;
    stats.ArmorClass = 13;
    stats.AdjustedDex = 10;
    // With 1 as the second argument the armour class moves by the change in modifier: 13 - 0 + 2 =
    // 15.
    stats.SetBaseDexterity(14, 1);
    EXPECT_EQ(stats.ArmorClass, 15) << "the 3 of other sources stay";
    EXPECT_EQ(stats.Reflex, 2);
    // Both fields are put back because the call above changed them. With 0 as the second argument
    // the old 13 is dropped and the value is built afresh: 10 + 2 = 12.
    stats.ArmorClass = 13;
    stats.AdjustedDex = 10;
    stats.SetBaseDexterity(14, 0);
    EXPECT_EQ(stats.ArmorClass, 12);

    // Constitution 6 has a modifier of -2, so the maximum is 6 - 2 = 4.
    stats.BaseHitPoints = 6;
    stats.SetBaseConstitution(6);
    EXPECT_EQ(stats.MaxHitPoints, 4);
    stats.SetBaseConstitution(1);
    EXPECT_EQ(stats.MaxHitPoints, 1) << "never below 1";
    EXPECT_EQ(stats.CurrentHitPoints, 1);
    // From here Constitution no longer touches the hit points, but the saving throw still follows
    // it: 16 adds its modifier of 3 to a base of 2.
    stats.NotNewCharacter = 1;
    stats.SetBaseConstitution(16);
    EXPECT_EQ(stats.MaxHitPoints, 1) << "only a new character";
    EXPECT_EQ(stats.Fortitude, 2 + 3);
}

TEST_F(CQVCCreatureStatsSheetTest, AttacksFollowTheAttackBonusAndUnarmedDiceTheSize)
{
    LoadRules();
    CQVCCreatureStats stats;
    stats.Race = kHuman;
    struct Case {
        std::uint8_t level;
        std::uint8_t attacks;
    };
    // The soldier's attack bonus is its level.
    for (const Case& c : {Case{0, 1}, Case{5, 1}, Case{6, 2}, Case{11, 3}}) {
        // Changing the level also refreshes CombatInfo. A second attack comes at a bonus of 6 and
        // a third at 11, and even a bonus of 0 leaves one.
        stats.ChangeClassLevel(0, c.level);
        EXPECT_EQ(stats.CombatInfo->numAttacks, c.attacks) << int{c.level};
    }
    stats.SetBaseStrength(16);
    EXPECT_EQ(stats.CombatInfo->onHandAttackMod, 3);
    EXPECT_EQ(stats.CombatInfo->unarmedDamDice, 1);
    EXPECT_EQ(stats.CombatInfo->unarmedDamDie, 2) << "a human's size category is 2";
    EXPECT_EQ(stats.CombatInfo->onHandCritRng, 1);
    // Race is written directly here, so UpdateCombatInfo has to be called for the dice to follow
    // the new size.
    stats.Race = kAndroid;
    stats.UpdateCombatInfo();
    EXPECT_EQ(stats.CombatInfo->unarmedDamDie, 1) << "size category 4";

    // The server's record replaces the one held.
    auto record = std::make_unique<CQVCombatInfoData>();
    record->numAttacks = 4;
    // Ownership passes to the statistics, so the local pointer must not be used after this line.
    stats.SetCombatInfo(std::move(record));
    EXPECT_EQ(stats.CombatInfo->numAttacks, 4);
    EXPECT_EQ(stats.CombatInfoReceived, 1);
}

TEST_F(CQVCCreatureStatsSheetTest, IdsOutsideTheTablesReadNothing)
{
    LoadRules();
    CQVCCreatureStats stats;
    stats.Race = 200;
    stats.SetBaseStrength(14);
    EXPECT_EQ(stats.AdjustedStr, 14) << "no race, no adjustment";
    EXPECT_STREQ(stats.GetRaceText().GetChars(), "");
    // An unknown class id is accepted but gives no attack bonus, hit die or name, and the slot can
    // still be changed to a valid class afterwards.
    stats.ChangeClass(0, 200);
    EXPECT_EQ(stats.GetTotalAttackBonus(), 0);
    EXPECT_EQ(stats.BaseHitPoints, 0);
    EXPECT_STREQ(stats.GetClassNameText(0).GetChars(), "");
    stats.ChangeClass(0, 1);
    EXPECT_EQ(stats.BaseHitPoints, 8) << "the scout's hit die";
}

TEST_F(CQVCCreatureStatsSheetTest, SkillValuesAndTheClassDescription)
{
    LoadRules();
    CQVCCreatureStats stats;
    stats.Race = kHuman;
    // The two modifiers differ on purpose: Dexterity gives 3 and Intelligence 4, so the results
    // below show which ability each skill reads.
    stats.SetBaseDexterity(16, 0);
    stats.SetBaseIntelligence(18);
    // Skill 7 needs training; skill 6 does not.
    stats.SetSkillRank(7, 0);
    EXPECT_EQ(stats.GetSkillRank(7), 0);
    stats.SetSkillRank(7, 1);
    EXPECT_EQ(stats.GetSkillRank(7), 1 + 4);
    stats.SetSkillRank(6, 0);
    EXPECT_EQ(stats.GetSkillRank(6), 3) << "the key ability's modifier";
    // The skills table ends at row 7, so this rank is dropped and reading it back gives 0.
    stats.SetSkillRank(99, 5);
    EXPECT_EQ(stats.GetSkillRank(99), 0);

    // The second slot counts in the description and the total level, 3 + 2 = 5. The separator
    // stands between classes only, not after the last.
    stats.ClassCount = 2;
    stats.SetClass(1, 1, 2);
    stats.ChangeClassLevel(0, 3);
    EXPECT_STREQ(stats.GetClassDescription('\n').GetChars(), "Soldier (3)\nScout (2)");
    EXPECT_EQ(stats.GetTotalLevel(), 5);
    stats.SetLastName("Vale");
    EXPECT_STREQ(stats.GetFullName().GetChars(), "Vale");
}

TEST_F(CQVCCreatureStatsSheetTest, PortraitsByIdAndByAlignment)
{
    // The file name has a size letter after "po_ada_". EnsurePortraitExists is given the name
    // without it and still finds the picture.
    Write("rules/po_ada_m.tga", "picture");
    LoadRules();
    CQVCCreatureStats stats;
    stats.SetPortraitId(3);
    EXPECT_EQ(stats.Portrait, CResName("po_ada_"));
    EXPECT_EQ(stats.PortraitId, 3);
    // An id without a row is still stored, but the picture keeps its last name. The valid id is
    // set again below so that the alignment cases start from a known state.
    stats.SetPortraitId(0xFFFE);
    EXPECT_EQ(stats.Portrait, CResName("po_ada_")) << "no portrait of that id";
    EXPECT_EQ(stats.PortraitId, 0xFFFE);
    stats.SetPortraitId(3);

    struct Case {
        std::int16_t goodEvil;
        const char* name;
    };
    // The pairs 10 and 11, and 40 and 41, sit on either side of a threshold: each lower value
    // still takes the darker picture. Above 40 the ordinary portrait is used.
    for (const Case& c : {Case{0, "ada_vvve"}, Case{10, "ada_vvve"}, Case{11, "ada_vve"}, Case{25, "ada_ve"},
                          Case{40, "ada_e"}, Case{41, "po_ada_"}}) {
        stats.GoodEvil = c.goodEvil;
        EXPECT_EQ(stats.GetPortraitResName(1), CResName(c.name)) << c.goodEvil;
    }
    stats.GoodEvil = 25;
    // With 0 the alignment is ignored, though 25 would pick "ada_ve".
    EXPECT_EQ(stats.GetPortraitResName(0), CResName("po_ada_"));

    CResName name = stats.Portrait;
    EXPECT_TRUE(CQVCCreatureStats::EnsurePortraitExists(name, 1));
    EXPECT_EQ(name, CResName("po_ada_"));
    // On failure the name is replaced in place with a stock portrait, so the caller has a usable
    // name even when the result is false.
    name = "po_missing_";
    EXPECT_FALSE(CQVCCreatureStats::EnsurePortraitExists(name, 1));
    EXPECT_EQ(name, CResName("po_hu_f_99_"));
}

} // namespace

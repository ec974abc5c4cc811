// Class entries: the progressions each class reads from the tables its row
// names, its feat and skill lists and the recommended picks.
#include "server/rules/CQVClass.h"

#include <gtest/gtest.h>

#include "RulesFixture.h"

namespace {

constexpr std::uint32_t kSoldier = 0;
constexpr std::uint32_t kScout = 1;
constexpr std::uint32_t kWarden = 3;

class CQVClassTest : public RulesFixture {};

TEST_F(CQVClassTest, ProgressionsByLevel)
{
    SetCells(Table("cls_atk_1"), 59, {{"BAB", "33"}});
    const CQVRules& rules = LoadRules();
    ASSERT_EQ(rules.GetClassCount(), 6);
    const CQVClass& soldier = *rules.GetClass(kSoldier);
    EXPECT_STREQ(soldier.GetNameText().GetChars(), "Soldier");
    EXPECT_STREQ(soldier.GetLowerNameText().GetChars(), "soldier");
    EXPECT_EQ(soldier.hitDie, 10);
    EXPECT_EQ(soldier.primaryAbility, 0);
    EXPECT_TRUE(soldier.playerClass);
    EXPECT_EQ(soldier.effectiveChallengeRating[19], 20);
    EXPECT_EQ(soldier.abilityValues[1], 14);

    EXPECT_EQ(soldier.GetAttackBonus(0), 0);
    EXPECT_EQ(soldier.GetAttackBonus(1), 1);
    EXPECT_EQ(soldier.GetAttackBonus(60), 33);
    EXPECT_EQ(soldier.GetAttackBonus(61), 0);
    EXPECT_EQ(soldier.GetFortitudeSave(4), 4);
    EXPECT_EQ(soldier.GetReflexSave(4), 1);
    EXPECT_EQ(soldier.GetWillSave(0), 0);
    EXPECT_EQ(soldier.regularFeats[2], 1);
    EXPECT_EQ(soldier.bonusFeats[3], 2);
    // Armour class levels run 0-20; levels from files may not.
    EXPECT_EQ(soldier.GetArmorClassBonus(20), 5);
    EXPECT_EQ(soldier.GetArmorClassBonus(21), 0);
    EXPECT_EQ(soldier.GetArmorClassBonus(-1), 0);
    EXPECT_EQ(rules.GetClass(kWarden)->GetArmorClassBonus(8), 0);

    // No power gain table: no spell levels at all.
    EXPECT_EQ(soldier.GetSpellGain(1, 0), CQVClass::kNoSpellGain);
    EXPECT_EQ(soldier.GetSpellsKnown(1, 0), 0);
    const CQVClass& warden = *rules.GetClass(kWarden);
    EXPECT_TRUE(warden.spellCaster);
    EXPECT_EQ(warden.GetSpellGain(1, 0), 1);
    EXPECT_EQ(warden.GetSpellGain(2, 0), 2);
    EXPECT_EQ(warden.GetSpellsKnown(2, 0), 3);
    // A spell level equal to the level's spell levels is past the row.
    EXPECT_EQ(warden.GetSpellGain(1, 1), CQVClass::kNoSpellGain);
    EXPECT_EQ(warden.GetSpellsKnown(1, 1), 0);
    EXPECT_EQ(warden.GetSpellsKnown(6, 1), 2);
    EXPECT_EQ(warden.GetSpellsKnown(21, 0), 0);
    EXPECT_EQ(warden.GetSpellGain(0, 0), CQVClass::kNoSpellGain);

    EXPECT_FALSE(IsSpellcasterClassId(2));
    EXPECT_TRUE(IsSpellcasterClassId(3));
    EXPECT_TRUE(IsSpellcasterClassId(5));
    EXPECT_FALSE(IsSpellcasterClassId(6));
}

TEST_F(CQVClassTest, MissingClassTablesLeaveZeros)
{
    Remove("cls_atk_1");
    Remove("acbonus");
    Remove("featgain");
    Remove("cls_st_1");
    SetCells(Table("classes"), kSoldier, {{"PrimaryAbil", "Wis"}});
    SetCells(Table("classes"), kScout, {{"PrimaryAbil", "WIS"}, {"PlayerClass", ""}});
    const CQVRules& rules = LoadRules();
    const CQVClass& soldier = *rules.GetClass(kSoldier);
    EXPECT_EQ(soldier.GetAttackBonus(10), 0);
    EXPECT_EQ(soldier.GetFortitudeSave(10), 0);
    EXPECT_EQ(soldier.regularFeats[5], 0);
    ASSERT_NE(soldier.armorClassBonus, nullptr);
    EXPECT_EQ(soldier.GetArmorClassBonus(20), 0);
    // Only the exact upper-case name sets the primary ability.
    EXPECT_EQ(soldier.primaryAbility, 0);
    EXPECT_EQ(rules.GetClass(kScout)->primaryAbility, 4);
    // An empty "PlayerClass" cell keeps the default.
    EXPECT_FALSE(rules.GetClass(kScout)->playerClass);
}

TEST_F(CQVClassTest, FeatListKinds)
{
    DataTools::TwoDATable& feats = Table("feat");
    SetCells(feats, 0, {{"SOLD_List", ""}});
    SetCells(feats, 1, {{"SOLD_List", "4"}});
    SetCells(feats, 2, {{"SOLD_List", "7"}, {"SOLD_Granted", "5"}});
    SetCells(feats, 4, {{"SOLD_List", "2"}});
    SetCells(feats, 5, {{"SOLD_List", "1"}});
    const CQVRules& rules = LoadRules();
    const CQVClass& soldier = *rules.GetClass(kSoldier);
    // Feat 1 is left out and feat 3's row is absent.
    EXPECT_EQ(soldier.GetClassFeatCount(), 4);
    EXPECT_FALSE(soldier.HasFeatInList(1));
    EXPECT_FALSE(soldier.HasFeatInList(3));
    EXPECT_TRUE(soldier.HasFeatInList(0));

    struct Case {
        std::uint32_t feat;
        bool normal;
        bool bonus;
        std::uint8_t grantedLevel;
    };
    const Case cases[] = {{0, true, false, 255},
                          {2, false, false, 5},
                          {4, false, true, 255},
                          {5, true, true, 255},
                          {1, false, false, 255}};
    for (const Case& c : cases) {
        EXPECT_EQ(soldier.IsNormalFeatChoice(c.feat), c.normal) << c.feat;
        EXPECT_EQ(soldier.IsBonusFeatChoice(c.feat), c.bonus) << c.feat;
        EXPECT_EQ(soldier.GetFeatGrantedLevel(c.feat), c.grantedLevel) << c.feat;
        std::uint8_t level = 0;
        EXPECT_EQ(soldier.FindGrantedFeat(c.feat, level), c.grantedLevel != 255) << c.feat;
        EXPECT_EQ(level, c.grantedLevel) << c.feat;
    }
}

TEST_F(CQVClassTest, RecommendedPicks)
{
    // Orders (0, 2, 0, 1) over the scout's feats 0, 1, 2 and 4.
    DataTools::TwoDATable& feats = Table("feat");
    SetCells(feats, 0, {{"SCOU_Recom", "0"}});
    SetCells(feats, 1, {{"SCOU_Recom", "2"}});
    SetCells(feats, 2, {{"SCOU_Recom", ""}});
    SetCells(feats, 4, {{"SCOU_Recom", "1"}});
    SetCells(feats, 5, {{"SCOU_List", "4"}, {"SCOU_Recom", "3"}});
    const CQVRules& rules = LoadRules();
    const CQVClass& scout = *rules.GetClass(kScout);
    const std::pair<std::int32_t, std::int32_t> featCases[] = {{1, 4}, {2, 1}, {3, 2}, {0, 0}};
    for (const auto& [n, feat] : featCases) {
        EXPECT_EQ(scout.GetRecommendedFeat(n), feat) << n;
    }

    // The soldier recommends skills 0 and 2 in places 1 and 2; no skill has
    // order 0.
    const CQVClass& soldier = *rules.GetClass(kSoldier);
    EXPECT_EQ(soldier.GetRecommendedSkill(1), 0);
    EXPECT_EQ(soldier.GetRecommendedSkill(2), 2);
    EXPECT_EQ(soldier.GetRecommendedSkill(3), -1);

    const CQVClass& warden = *rules.GetClass(kWarden);
    EXPECT_EQ(warden.GetRecommendedSpell(true, 1), 0);
    EXPECT_EQ(warden.GetRecommendedSpell(true, 2), 3);
    EXPECT_EQ(warden.GetRecommendedSpell(false, 1), 1);
}

TEST_F(CQVClassTest, ClassSkills)
{
    SetCells(Table("classes"), kWarden, {{"SkillsTable", ""}});
    const CQVRules& rules = LoadRules();
    const CQVClass& soldier = *rules.GetClass(kSoldier);
    const CQVClass& scout = *rules.GetClass(kScout);
    ASSERT_EQ(soldier.GetClassSkillCount(), rules.GetSkillCount());
    EXPECT_EQ(soldier.GetClassSkillValue(6), 1);
    EXPECT_EQ(scout.GetClassSkillValue(6), 0);
    // Every row of "skills" is an entry of each class's list, whatever its
    // class-skill value, so every skill of the table can be used.
    EXPECT_TRUE(soldier.CanUseSkill(6));
    EXPECT_TRUE(scout.CanUseSkill(6));
    // A class without a skill list uses only the skills open to every class.
    const CQVClass& warden = *rules.GetClass(kWarden);
    EXPECT_EQ(warden.GetClassSkillCount(), 0);
    EXPECT_TRUE(warden.CanUseSkill(0));
    EXPECT_FALSE(warden.CanUseSkill(6));
    EXPECT_FALSE(soldier.CanUseSkill(rules.GetSkillCount()));
    EXPECT_EQ(soldier.GetClassSkillValue(rules.GetSkillCount()), 0);
}

} // namespace

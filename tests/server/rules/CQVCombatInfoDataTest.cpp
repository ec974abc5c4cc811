/*
 * Checks how a combat record starts out, how it is saved to and loaded from a GFF structure, and
 * how copying and comparing treat its fields. Each test gets a new in-memory file with an empty
 * root, set up after the rules are loaded because a new modifier takes its race value from them.
 * Save writes the record beneath the root, Load fills another record from there, and Differs
 * answers 0 when the two match. Differs passes over the texts and damage dice, so the tests
 * compare those fields directly.
 */
#include "server/rules/CQVCombatInfoData.h"

#include <gtest/gtest.h>

#include <memory>

#include "resources/CResGFF.h"
#include "resources/CResGFFList.h"
#include "resources/CResGFFStruct.h"
#include "RulesFixture.h"

namespace {

class CQVCombatInfoDataTest : public RulesFixture {
protected:
    void SetUp() override
    {
        RulesFixture::SetUp();
        LoadRules();
        ASSERT_TRUE(file.CreateEmpty(root, "UTC "));
    }

    // The caller owns the result and hands it on to the record. The last two fields are the same
    // in all modifiers made here, so these differ only in amount and type.
    static std::unique_ptr<CQVCombatModifierData> Modifier(std::int8_t amount, std::uint8_t type)
    {
        auto modifier = std::make_unique<CQVCombatModifierData>();
        modifier->modifier = amount;
        modifier->modifierType = type;
        modifier->weaponWield = 6;
        modifier->versusGoodEvil = 2;
        return modifier;
    }

    CResGFF file;
    CResGFFStruct root;
};

TEST_F(CQVCombatInfoDataTest, FreshRecordAndMissingStruct)
{
    CQVCombatInfoData info;
    EXPECT_EQ(info.unarmedDamDice, 1);
    EXPECT_EQ(info.unarmedDamDie, 3);
    EXPECT_EQ(info.onHandCritMult, 2);
    EXPECT_EQ(info.offHandCritMult, 2);
    EXPECT_EQ(info.onHandCritRng, 0);
    EXPECT_EQ(info.rightEquip, kInvalidObjectId);
    EXPECT_EQ(info.leftEquip, kInvalidObjectId);
    // The racial type count is one past the last race index, so this default names no race of the
    // table.
    EXPECT_EQ(CQVCombatModifierData().versusRace, GetRules()->GetRacialTypeCount());

    info.numAttacks = 3;
    // The root holds no combat structure yet: Load answers 0 and leaves the 3 attacks set above in
    // place.
    EXPECT_EQ(info.Load(file, root), 0);
    EXPECT_EQ(info.numAttacks, 3);
}

TEST_F(CQVCombatInfoDataTest, SavedRecordLoadsEqual)
{
    CQVCombatInfoData info;
    info.numAttacks = 2;
    info.onHandAttackMod = -3;
    info.offHandWeaponEq = 1;
    info.rightEquip = 0x42;
    info.rightString = "tw_blade";
    info.damageDice = 2;
    info.damageDie = 6;
    info.AddAttackModifier(Modifier(2, 0));
    info.AddAttackModifier(Modifier(-1, 0));
    info.AddDamageModifier(Modifier(4, 3));
    EXPECT_EQ(info.Save(file, root), 1);

    CQVCombatInfoData loaded;
    ASSERT_EQ(loaded.Load(file, root), 1);
    // A result of 0 doesn't cover the text or the damage dice, hence the separate checks below.
    EXPECT_EQ(loaded.Differs(info), 0);
    EXPECT_EQ(loaded.rightString, CExoText("tw_blade"));
    EXPECT_EQ(loaded.damageDie, 6);
    ASSERT_EQ(loaded.GetDamageModifiers().size(), 1u);
    EXPECT_EQ(loaded.GetDamageModifiers()[0]->modifierType, 3);

    // The fixture has 2 races, so the loaded value is 2 and writing 1 is a real change. It sits in
    // the second modifier, so comparing just the first would miss it.
    loaded.GetAttackModifiers()[1]->versusRace = 1;
    EXPECT_EQ(loaded.Differs(info), 1);
}

TEST_F(CQVCombatInfoDataTest, AbsentFieldsKeepOrClear)
{
    CResGFFStruct info;
    ASSERT_TRUE(file.WriteStruct(info, root, "CombatInfo", 0xCAAA));
    file.WriteUInt8(info, 4, "NumAttacks");
    CResGFFList attacks;
    ASSERT_TRUE(file.WriteList(attacks, info, "AttackList"));
    CResGFFStruct element;
    ASSERT_TRUE(file.AppendListItem(element, attacks, 0xAAEE));
    file.WriteInt8(element, 5, "Modifier");

    CQVCombatInfoData loaded;
    // A value set before the load tells a cleared field from a kept one: the absent damage die
    // goes from 8 to 0, while the absent critical multiplier keeps its 2.
    loaded.damageDie = 8;
    ASSERT_EQ(loaded.Load(file, root), 1);
    EXPECT_EQ(loaded.numAttacks, 4);
    EXPECT_EQ(loaded.onHandCritMult, 2);
    EXPECT_EQ(loaded.damageDie, 0);
    ASSERT_EQ(loaded.GetAttackModifiers().size(), 1u);
    EXPECT_EQ(loaded.GetAttackModifiers()[0]->versusRace, GetRules()->GetRacialTypeCount());
}

TEST_F(CQVCombatInfoDataTest, CopyAndCompareSkipTextsAndDamageDice)
{
    CQVCombatInfoData a;
    CQVCombatInfoData b;
    b.rightString = "tw_other";
    b.damageDice = 5;
    EXPECT_EQ(a.Differs(b), 0);

    for (int i = 0; i < 3; ++i) {
        a.AddDamageModifier(Modifier(static_cast<std::int8_t>(i), 1));
    }
    // The target has five modifiers and the source three, so the copy must replace the list;
    // adding to it would give 8.
    for (int i = 0; i < 5; ++i) {
        b.AddDamageModifier(Modifier(9, 2));
    }
    a.numAttacks = 2;
    EXPECT_EQ(a.Differs(b), 1);
    b = a;
    EXPECT_EQ(b.Differs(a), 0);
    EXPECT_EQ(b.GetDamageModifiers().size(), 3u);
    // The fields that Differs skips are also left alone by assignment, so the target keeps its own
    // text and its 5 dice.
    EXPECT_EQ(b.rightString, CExoText("tw_other"));
    EXPECT_EQ(b.damageDice, 5);
    // Source and target are one object here. An assignment that emptied its list before copying
    // would end with 0 modifiers instead of 3.
    CQVCombatInfoData& same = b;
    b = same;
    EXPECT_EQ(b.GetDamageModifiers().size(), 3u);
}

} // namespace

// The combat information summary of the character sheet.
#include "server/rules/CQVSCreatureStatistics.h"

#include <gtest/gtest.h>

#include "server/rules/CQVCombatInfoData.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CombatFiguresFixture.h"

namespace {

// Fighters are equipped, UpdateCombatInformation is run, and the stored summary is compared with
// the expected hand, damage and conditional figures. The summary does not follow later changes by
// itself, so each change of size, Strength or equipment needs another update before the figures
// are read. Effects that hold only against certain targets are not folded into the plain modifiers
// but listed as separate entries.
constexpr std::uint16_t kPropertyKeen = 28;
constexpr std::uint16_t kPropertyMightyRanged = 30;
constexpr std::uint16_t kTypeAttackIncrease = 10;
constexpr std::uint16_t kTypeDamageIncrease = 13;

class CQVSCreatureStatisticsCombatInfoTest : public CombatFiguresFixture {
protected:
    void SetUp() override
    {
        // The base setup runs first, and the rules are loaded once here because no test in this
        // class edits a table.
        CombatFiguresFixture::SetUp();
        LoadRules();
    }

    static const CQVCombatInfoData& Info(CQVSCreature& creature)
    {
        // Updating on every call means a test can change the creature and simply call Info again.
        creature.GetStatistics().UpdateCombatInformation();
        return *creature.GetStatistics().CombatInfo;
    }
};

TEST_F(CQVSCreatureStatisticsCombatInfoTest, BareHands)
{
    CQVSCreature& creature = Fighter();
    const CQVCombatInfoData& info = Info(creature);
    // The range is the number of die results that threaten: 21 less the lowest one. A threat on 20
    // gives 1, and the keen sword below, which threatens from 17, gives 4.
    EXPECT_EQ(info.onHandCritRng, 1) << "a threat on 20 only";
    EXPECT_EQ(info.onHandCritMult, 2);
    EXPECT_EQ(info.offHandCritMult, 2);
    EXPECT_EQ(info.offHandWeaponEq, 0);
    EXPECT_EQ(info.rightEquip, kInvalidObjectId);
    EXPECT_EQ(info.leftEquip, kInvalidObjectId);
    EXPECT_EQ(info.unarmedDamDice, 1);
    EXPECT_EQ(info.unarmedDamDie, 1) << "medium";
    creature.creatureSize = 2;
    EXPECT_EQ(Info(creature).unarmedDamDie, 2) << "small: 1d2";
}

TEST_F(CQVSCreatureStatisticsCombatInfoTest, HandsAndWeapons)
{
    CQVSCreature& staffer = Fighter();
    const CQVSItem& staff = Equip(staffer, kStaff, kOnHand);
    const CQVCombatInfoData& double_ = Info(staffer);
    // The staff supplies off-hand figures such as the multiplier of 4, yet the off hand is not
    // reported as holding a weapon.
    EXPECT_EQ(double_.offHandWeaponEq, 0) << "a lone double weapon";
    EXPECT_EQ(double_.offHandCritMult, 4) << "its own multiplier for the off hand";
    EXPECT_EQ(double_.rightEquip, staff.GetId());

    CQVSCreature& guard = Fighter();
    Equip(guard, kLongsword, kOnHand);
    guard.GetStatistics().StrMod = 1;
    // Copied as a number before the shield is equipped, to serve as the baseline for the
    // comparison.
    const std::int32_t alone = Info(guard).onHandAttackMod;
    const CQVSItem& shield = Equip(guard, kShield, kOffHand);
    const CQVCombatInfoData& shielded = Info(guard);
    // The shield is reported as the item in the left hand, but it does not count as an off-hand
    // weapon and so brings no penalty.
    EXPECT_EQ(shielded.leftEquip, shield.GetId());
    EXPECT_EQ(shielded.offHandWeaponEq, 0);
    EXPECT_EQ(shielded.onHandAttackMod, alone) << "no two-weapon penalty for a shield";

    CQVSCreature& keen = Fighter();
    AddProperty(Equip(keen, kLongsword, kOnHand), kPropertyKeen, 0);
    EXPECT_EQ(keen.GetStatistics().GetCriticalThreatRoll(0), 17);
    EXPECT_EQ(Info(keen).onHandCritRng, 4);
    EXPECT_EQ(Info(keen).onHandCritMult, 3);
}

TEST_F(CQVSCreatureStatisticsCombatInfoTest, DamageModifiers)
{
    CQVSCreature& creature = Fighter();
    CQVSCreatureStatistics& stats = creature.GetStatistics();
    stats.StrMod = 3;
    Equip(creature, kGreataxe, kOnHand);
    Equip(creature, kDagger, kOffHand);
    const CQVCombatInfoData& info = Info(creature);
    // 3 * 1.5 = 4.5 becomes 4 for the two-handed axe, and 3 / 2 = 1.5 becomes 1 for the dagger.
    EXPECT_EQ(info.onHandDamageMod, 4) << "one and a half Strength, truncated";
    EXPECT_EQ(info.offHandWeaponEq, 1);
    EXPECT_EQ(info.offHandDamageMod, 1) << "half Strength, truncated";

    CQVSCreature& shooter = Fighter();
    CQVSCreatureStatistics& aim = shooter.GetStatistics();
    CQVSItem& rifle = Equip(shooter, kRifle, kOnHand);
    struct Case {
        std::int8_t strength;
        bool mighty;
        std::int32_t expected;
    };
    // Without the property a positive Strength adds nothing to a shot, though a negative one still
    // lowers it. With the property at 2, Strength counts up to that amount: 4 gives 2 and 1 gives
    // 1. The property is never removed from the rifle, so the cases without it must come first.
    for (const Case& c : {Case{4, false, 0}, Case{-1, false, -1}, Case{4, true, 2}, Case{1, true, 1}}) {
        aim.StrMod = c.strength;
        // The check for an empty list keeps the second mighty case from adding the property twice.
        if (c.mighty && rifle.staticProperties.empty()) {
            AddProperty(rifle, kPropertyMightyRanged, 2);
        }
        EXPECT_EQ(aim.GetRangedDamageModifier(), c.expected) << int{c.strength} << " " << c.mighty;
    }
    // The summary must agree with the last case, Strength 1 with the property still on the rifle.
    EXPECT_EQ(Info(shooter).onHandDamageMod, 1);
}

TEST_F(CQVSCreatureStatisticsCombatInfoTest, ConditionalModifiers)
{
    const std::int32_t anyRace = GetRules()->GetRacialTypeCount();
    CQVSCreature& creature = Fighter();
    // Attack effects carry the amount, the kind of attack and the race. Damage effects carry the
    // amount, a damage type flag, the race and, in the fifth place, the alignment group. The
    // second effect of each pair is meant to leave no entry.
    Apply(creature, {Effect(kTypeAttackIncrease, {2, 1, 4, 0, 0}), Effect(kTypeAttackIncrease, {3, 3, anyRace}),
                     Effect(kTypeDamageIncrease, {1, 4, anyRace, 0, 2, 0}),
                     Effect(kTypeDamageIncrease, {5, 0x8000, anyRace, 0, 0, 0})});
    const CQVCombatInfoData& info = Info(creature);
    // Asserted rather than expected, because the next line would dereference the front of an empty
    // list.
    ASSERT_EQ(info.GetAttackModifiers().size(), 1u) << "attack kind 3 makes none";
    const CQVCombatModifierData& attack = *info.GetAttackModifiers().front();
    EXPECT_EQ(attack.modifier, 2);
    EXPECT_EQ(attack.weaponWield, 1);
    EXPECT_EQ(attack.versusRace, 4);
    ASSERT_EQ(info.GetDamageModifiers().size(), 1u) << "no bucket past the damage types";
    const CQVCombatModifierData& damage = *info.GetDamageModifiers().front();
    EXPECT_EQ(damage.weaponWield, 6) << "any attack";
    // The entry holds the bit position and not the flag: 4 is bit 2. The flag 0x8000 is bit 15,
    // beyond the damage types, so its effect was left out.
    EXPECT_EQ(damage.modifierType, 2);
    EXPECT_EQ(damage.versusGoodEvil, 2);
    EXPECT_EQ(damage.versusRace, anyRace);
}

} // namespace

// The figures of one attack: armour class against an attacker, the attack
// modifier against a target, the damage of a hit and the skill figure.
#include "server/rules/CQVSCreatureStatistics.h"

#include <gtest/gtest.h>

#include <string>

#include "server/app/CServerExoApp.h"
#include "server/combat/CQVSCombatRound.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CombatFiguresFixture.h"
#include "server/world/CQVSPlaceable.h"

namespace {

using Details = CQVSStrikeDetails;

// Pairs of fighters are set up with perception, effects, equipment and positions, and one figure
// of an attack is computed at a time. The attacker's current attack record links the calculations:
// it supplies the attacking hand and whether the attack is ranged, and receives the separate terms
// and the debug text. Tests therefore fill in the record before they ask for an attack or damage
// figure, and then check both the total and the terms. Armour class is asked of the defender, yet
// its terms also land in the attacker's record.
constexpr std::uint16_t kTypeACIncrease = 48;
constexpr std::uint16_t kTypeConcealment = 47;
constexpr std::int32_t kVersusAnyDamage = 16391;

class CQVSCreatureStatisticsCombatTest : public CombatFiguresFixture {
protected:
    void SetUp() override
    {
        CombatFiguresFixture::SetUp();
        // AddFeat refuses feats the rules lack, so both rows must exist before the rules are
        // loaded.
        DataTools::AddFeatRows(m_tables, {9, 60});
        LoadRules();
        // The number of races is known only once the rules are loaded.
        m_anyRace = GetRules()->GetRacialTypeCount();
    }

    static CQVSAttackRecord& Record(CQVSCreature& creature)
    {
        return creature.GetCombatRound().GetCurrentAttackRecord();
    }

    // An armour-class effect of the kind and amount against a race and an
    // alignment group.
    CGameEffectData* ArmorEffect(std::int32_t kind, std::int32_t amount, std::int32_t race, std::int32_t group = 0)
    {
        // The amount comes second here, after the kind of bonus, unlike in the attack and damage
        // effects.
        return Effect(kTypeACIncrease, {kind, amount, race, 0, group, kVersusAnyDamage});
    }

    std::int32_t m_anyRace = 0;
};

TEST_F(CQVSCreatureStatisticsCombatTest, DexterityAndDodgeCountOnlyAgainstAnAttackerSeen)
{
    CQVSCreature& defender = Fighter();
    CQVSCreature& attacker = Fighter();
    CQVSCreatureStatistics& stats = defender.GetStatistics();
    stats.DexMod = 3;
    stats.ACDodgeBonus = 14;
    // Only the base of 10 is left: neither Dexterity 3 nor the dodge bonus counts.
    EXPECT_EQ(stats.ComputeArmorClass(&attacker, 0), 10) << "not perceived";
    // The first flag after the id is sight and the second is hearing.
    defender.AddPerceptionEntry(attacker.GetId(), 0, 1, 0, 0);
    EXPECT_EQ(stats.ComputeArmorClass(&attacker, 0), 10) << "heard only";
    stats.DexMod = -2;
    EXPECT_EQ(stats.ComputeArmorClass(&attacker, 0), 10) << "not even a clumsy defender's Dexterity";
    // The heard-only entry is removed so that the attacker has a single entry, now with sight.
    defender.RemovePerceptionEntries(attacker.GetId());
    defender.AddPerceptionEntry(attacker.GetId(), 1, 1, 0, 0);
    stats.DexMod = 3;
    // 10 + 3 + 10, since the dodge bonus of 14 is capped at 10. The record below holds the capped
    // value.
    EXPECT_EQ(stats.ComputeArmorClass(&attacker, 0), 23) << "Dexterity and dodge capped at 10";
    EXPECT_EQ(Record(attacker).strikeDetails.armourBreakdown[Details::kDefDexterityUsed], 3);
    EXPECT_EQ(Record(attacker).strikeDetails.armourBreakdown[Details::kDefDodgeAC], 10);

    Apply(attacker, {Effect(kTypeConcealment, {1, m_anyRace, 0, 0})});
    EXPECT_EQ(stats.ComputeArmorClass(&attacker, 0), 10) << "concealed: no dodge, no positive Dexterity";
    stats.DexMod = -2;
    // 10 - 2. Concealment differs from an attacker not perceived at all, where even the negative
    // modifier was left out above.
    EXPECT_EQ(stats.ComputeArmorClass(&attacker, 0), 8) << "a negative Dexterity still counts";
    // This vision flag cancels the concealment, so the capped dodge bonus of 10 comes back.
    defender.visionFlags = 0x1;
    EXPECT_EQ(stats.ComputeArmorClass(&attacker, 0), 8 + 10) << "seen through";
}

TEST_F(CQVSCreatureStatisticsCombatTest, EffectsAgainstTheAttackerAndTouch)
{
    CQVSCreature& defender = Fighter();
    CQVSCreature& attacker = Fighter();
    attacker.GetStatistics().Race = 1;
    attacker.GetStatistics().GoodEvil = 0;
    defender.AddPerceptionEntry(attacker.GetId(), 1, 1, 0, 0);
    CQVSCreatureStatistics& stats = defender.GetStatistics();
    stats.NaturalAC = 2;
    stats.ArmorBaseAC = 4;
    stats.ACArmorBonus = 3;
    stats.ACDodgeBonus = 14;
    // In order: dodge 14, armour 5 and deflection 6, all against race 1. The deflection also asks
    // for alignment group 2, which an attacker with a GoodEvil of 0 is not in, so it stays out at
    // first.
    Apply(defender, {ArmorEffect(0, 14, 1), ArmorEffect(2, 5, 1), ArmorEffect(4, 6, 1, 2)});
    // 10 + natural 2 + armour 4 and the strongest armour bonus 5, counted
    // once + dodge 10 + the dodge effect against this race 14.
    EXPECT_EQ(stats.ComputeArmorClass(&attacker, 0), 45);
    // 10 + 10 + 14: natural armour 2, armour 4 and the armour bonus 5 all drop out of the 45,
    // while both dodge terms stay. The dodge effect against a race is not held by the cap of 10.
    EXPECT_EQ(stats.ComputeArmorClass(&attacker, 1), 34) << "touch: nothing worn";
    attacker.GetStatistics().Race = 2;
    // No effect matches race 2, so armour falls back to 4 plus the generic bonus of 3.
    EXPECT_EQ(stats.ComputeArmorClass(&attacker, 0), 10 + 2 + 7 + 10) << "another race";
    stats.ACArmorBonus = 6;
    attacker.GetStatistics().Race = 1;
    // Armour bonuses do not stack. The generic 6 replaces the 5 against this race, making 4 + 6 =
    // 10 for armour.
    EXPECT_EQ(stats.ComputeArmorClass(&attacker, 0), 10 + 2 + 10 + 10 + 14) << "the generic bonus is stronger";
    // A GoodEvil of 100 puts the attacker in group 2, and the deflection effect now matches on
    // race and alignment.
    attacker.GetStatistics().GoodEvil = 100;
    EXPECT_EQ(stats.ComputeArmorClass(&attacker, 0), 10 + 2 + 10 + 10 + 14 + 6) << "deflection against the good";
}

TEST_F(CQVSCreatureStatisticsCombatTest, DisabledDefenderAndNoAttacker)
{
    CQVSCreature& defender = Fighter();
    CQVSCreature& attacker = Fighter();
    defender.AddPerceptionEntry(attacker.GetId(), 1, 1, 0, 0);
    CQVSCreatureStatistics& stats = defender.GetStatistics();
    stats.DexMod = 3;
    stats.ArmorBaseAC = 4;
    stats.ACArmorBonus = 3;
    // 10 + 3 + 4 + 3: with no attacker there is no perception to check, and Dexterity counts.
    EXPECT_EQ(stats.ComputeArmorClass(nullptr, 0), 20) << "the terms without an attacker";
    defender.stateScriptRow = 1;
    // 10 - 4 + 4 + 3. The Dexterity of 3 is replaced by 0 and not merely offset by the penalty.
    EXPECT_EQ(stats.ComputeArmorClass(&attacker, 0), 13) << "-4 and no positive Dexterity";
    const auto& terms = Record(attacker).strikeDetails.armourBreakdown;
    EXPECT_EQ(terms[Details::kDefDisabledPenalty], -4);
    EXPECT_EQ(terms[Details::kDefDexterityModifier], 0);
    EXPECT_EQ(terms[Details::kDefArmorAC], 7);
}

TEST_F(CQVSCreatureStatisticsCombatTest, BreakdownLinesOnlyWithTheDebugFlag)
{
    CQVSCreature& defender = Fighter();
    CQVSCreature& attacker = Fighter();
    defender.AddPerceptionEntry(attacker.GetId(), 1, 1, 0, 0);
    defender.GetStatistics().DexMod = 3;
    Equip(attacker, kLongsword, kOnHand);
    Record(attacker).weaponAttackType = 1;
    // All three calculations run with the flag off first, so that any text found later must come
    // from the second round.
    defender.GetStatistics().ComputeArmorClass(&attacker, 0);
    attacker.GetStatistics().GetAttackModifierVersus(&defender);
    attacker.GetStatistics().GetDamageRoll(&defender, 0, 0, 0, 0, 1);
    EXPECT_EQ(std::string(Record(attacker).attackDebugText.GetChars()), "");
    EXPECT_EQ(std::string(Record(attacker).damageDebugText.GetChars()), "");

    Server().SetDebugOptions(1);
    defender.GetStatistics().ComputeArmorClass(&attacker, 0);
    EXPECT_EQ(std::string(Record(attacker).attackDebugText.GetChars()), " + 3 (Dex Mod)") << "no line for a term of 0";
    attacker.GetStatistics().GetAttackModifierVersus(&defender);
    // The attack modifier appends to the text the armour class left in the same record, so the
    // order of these calls decides the order of the lines. The base attack bonus is written even
    // when it is 0.
    EXPECT_EQ(std::string(Record(attacker).attackDebugText.GetChars()), " + 3 (Dex Mod) + 0 (Base Attack Bonus)");
    attacker.GetStatistics().GetDamageRoll(&defender, 0, 1, 0, 0, 1);
    // The sword rolls one die of one side, so the critical's three dice always give 3 and the text
    // can be compared exactly.
    EXPECT_EQ(std::string(Record(attacker).damageDebugText.GetChars()), "Damage Roll: 3 (Critical x3)");
    Server().SetDebugOptions(0);
}

TEST_F(CQVSCreatureStatisticsCombatTest, TwoWeaponPenalties)
{
    CQVSCreature& creature = Fighter();
    CQVSCreatureStatistics& stats = creature.GetStatistics();
    stats.AddFeat(9);
    Equip(creature, kLongsword, kOnHand);
    CQVSItem& dagger = Equip(creature, kDagger, kOffHand);
    // 2 is the off hand and 1 the main hand; the value chooses which set of penalties applies.
    Record(creature).weaponAttackType = 2;
    EXPECT_EQ(stats.GetAttackModifierVersus(nullptr), -4) << "-10 + 6: a light weapon does not help the off hand";
    EXPECT_EQ(Record(creature).strikeDetails.modifiers[Details::kAtkTwoWeaponFeat], 9);
    // In the main hand both reliefs count: 2 for the feat and 2 for the light weapon in the other
    // hand.
    Record(creature).weaponAttackType = 1;
    EXPECT_EQ(stats.GetAttackModifierVersus(nullptr), -2) << "-6 + 2 + 2";
    // The dagger has to leave the off hand before the shield takes its place.
    creature.GetInventory().RemoveItem(&dagger);
    Equip(creature, kShield, kOffHand);
    EXPECT_EQ(stats.GetAttackModifierVersus(nullptr), 0) << "a shield is no weapon";
}

TEST_F(CQVSCreatureStatisticsCombatTest, RangeAndAbilityTerms)
{
    CQVSCreature& shooter = Fighter();
    CQVSCreature& target = Fighter();
    CQVSCreatureStatistics& stats = shooter.GetStatistics();
    Equip(shooter, kRifle, kOnHand);
    Record(shooter).weaponAttackType = 1;
    Record(shooter).rangedAttack = 1;
    stats.StrMod = 4;
    stats.DexMod = 1;
    target.SetPosition({4.0f, 0.0f, 0.0f}, 0);
    // Dexterity 1 plus 10 for close range. Strength is set to 4 so that using it by mistake would
    // show as 14. At a distance of 6 the bonus is gone and only the 1 remains.
    EXPECT_EQ(stats.GetAttackModifierVersus(&target), 11) << "close range, and Dexterity for a shot";
    target.SetPosition({6.0f, 0.0f, 0.0f}, 0);
    EXPECT_EQ(stats.GetAttackModifierVersus(&target), 1);

    CQVSCreature& fencer = Fighter();
    Equip(fencer, kRapier, kOnHand);
    Record(fencer).weaponAttackType = 1;
    CQVSCreatureStatistics& fencing = fencer.GetStatistics();
    fencing.StrMod = 2;
    fencing.DexMod = 2;
    // The shooter still holds the rifle, which gives the fencer 10 on top of the modifier of 2.
    // With equal modifiers the total cannot tell which was used, so the recorded term is checked
    // as well.
    EXPECT_EQ(fencing.GetAttackModifierVersus(&shooter), 12) << "a tie uses Strength; a gun in hand +10";
    EXPECT_EQ(Record(fencer).strikeDetails.modifiers[Details::kAtkStrengthModifier], 2);
    // Dexterity takes over only when it is strictly higher. The target holds no gun, so nothing is
    // added to the 3.
    fencing.DexMod = 3;
    EXPECT_EQ(fencing.GetAttackModifierVersus(&target), 3);
    EXPECT_EQ(Record(fencer).strikeDetails.modifiers[Details::kAtkDexterityModifier], 3);
}

TEST_F(CQVSCreatureStatisticsCombatTest, DamageRolls)
{
    CQVSCreature& creature = Fighter();
    CQVSCreatureStatistics& stats = creature.GetStatistics();
    Equip(creature, kLongsword, kOnHand);
    Record(creature).weaponAttackType = 1;
    stats.StrMod = -5;
    // 1 - 5 = -4 is raised to 1. The floor applies to the total; the recorded base roll is simply
    // the die's own 1.
    EXPECT_EQ(stats.GetDamageRoll(nullptr, 0, 0, 0, 0, 1), 1) << "a hit always hurts";
    EXPECT_EQ(Record(creature).strikeDetails.damageBreakdown[Details::kDmgBaseRoll], 1);

    stats.StrMod = 2;
    // This feat supplies the sneak attack die.
    stats.AddFeat(60);
    // The third argument makes the hit critical and the fourth makes it a sneak attack. The fifth,
    // used further down, maximises the dice.
    const std::int32_t damage = stats.GetDamageRoll(nullptr, 0, 1, 1, 0, 1);
    const auto& terms = Record(creature).strikeDetails.damageBreakdown;
    EXPECT_GE(terms[Details::kDmgSneakAttack], 1);
    EXPECT_LE(terms[Details::kDmgSneakAttack], 6) << "the sneak die once";
    // The sneak die is random, so it is checked by range and then subtracted. What is left is
    // exact: 3 * 1 for the weapon and 3 * 2 for Strength. The critical does not multiply the sneak
    // die.
    EXPECT_EQ(damage - terms[Details::kDmgSneakAttack], 3 + 6) << "three weapon dice, Strength three times";
    EXPECT_EQ(terms[Details::kDmgStrength], 6);

    Record(creature).rangedAttack = 1;
    EXPECT_EQ(stats.GetDamageRoll(nullptr, 0, 0, 0, 1, 1), 1) << "no Strength for a shot; maximised 1d1";
    // The reference still points into the record, so it now shows the terms of the shot, with the
    // Strength of the earlier hit replaced.
    EXPECT_EQ(terms[Details::kDmgStrength], 0);
}

TEST_F(CQVSCreatureStatisticsCombatTest, SkillRankOfABlindCreatureAndAPlaceablesBonus)
{
    constexpr std::uint8_t kSneaking = 2;
    constexpr std::uint8_t kInsight = 0;
    CQVSCreature& creature = Fighter();
    CQVSCreatureStatistics& stats = creature.GetStatistics();
    stats.DexMod = 2;
    stats.SkillRanks[kSneaking] = 5;
    EXPECT_EQ(stats.GetSkillRank(kSneaking, nullptr, 0), 7);
    // This flag blinds the creature, which costs 4 on this skill: 5 + 2 - 4 = 3. Once the creature
    // is also disabled, Dexterity drops out and 5 - 4 = 1 remains.
    creature.visionFlags = 0x10;
    EXPECT_EQ(stats.GetSkillRank(kSneaking, nullptr, 0), 3);
    creature.stateScriptRow = 1;
    EXPECT_EQ(stats.GetSkillRank(kSneaking, nullptr, 0), 1) << "and no positive Dexterity";

    stats.SkillRanks[kInsight] = 1;
    CQVSPlaceable terminal;
    terminal.skillBonus = 5;
    // The creature is still blind and disabled, but this skill suffers from neither. Before the
    // conversation the placeable has no influence.
    EXPECT_EQ(stats.GetSkillRank(kInsight, nullptr, 0), 1);
    // The placeable is found through its id, and its bonus then adds to the rank: 1 + 5 = 6.
    creature.conversationPartner = terminal.GetId();
    EXPECT_EQ(stats.GetSkillRank(kInsight, nullptr, 0), 6) << "while talking with the placeable";
}

} // namespace

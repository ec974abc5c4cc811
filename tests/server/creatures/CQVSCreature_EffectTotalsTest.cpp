/*
 * Checks how a creature adds up the bonuses and penalties of its effects for attack, damage,
 * saves, abilities and skills. Tests apply effects through the fixture and read the total from
 * SumEffectBonuses, whose first argument picks the kind; others read the list of effects shown on
 * the sheet or the net armour class. Attack totals also depend on the current attack record of the
 * combat round, and rolled damage is written back to such a record. Stacking depends on the
 * source: effects of one spell or item form a group, while those without a source add up.
 */
#include <gtest/gtest.h>

#include <vector>

#include "server/combat/CQVSCombatRound.h"
#include "server/combat/CQVSItem.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/rules/Log_Base2.h"
#include "server/creatures/CreatureEffectsFixture.h"

namespace {

constexpr std::uint16_t kAttackUp = 10;
constexpr std::uint16_t kAttackDown = 11;
constexpr std::uint16_t kDamageUp = 13;
constexpr std::uint16_t kDamageDown = 14;
constexpr std::uint16_t kSaveUp = 26;
constexpr std::uint16_t kAbilityUp = 36;
constexpr std::uint16_t kAbilityDown = 37;
constexpr std::uint16_t kSkillUp = 55;
constexpr std::int32_t kFire = 0x8;
// A row of the damage bonus table: 2d6.
constexpr std::int32_t kTwoDSix = 8;

class CQVSCreatureEffectTotalsTest : public CreatureEffectsFixture {
protected:
    void SetUp() override
    {
        CreatureEffectsFixture::SetUp();
        // Rank decides which of two damage bonuses the sheet shows, and the dice columns supply
        // the roll. The row has to be in place before LoadRules reads the table.
        DataTools::SetCells(Table("iprp_damagecost"), kTwoDSix, {{"Rank", "9"}, {"NumDice", "2"}, {"Die", "6"}});
        LoadRules();
        // The number of races is one past the last race, and effects use it to mean any race. It
        // is known only after the rules are loaded.
        m_anyRace = GetRules()->GetRacialTypeCount();
    }

    // The two 255s stand for no particular skill and no particular ability, and the final 0 asks
    // for the main hand.
    static std::int32_t Attack(CQVSCreature& creature, CQVSObject* versus = nullptr)
    {
        return creature.SumEffectBonuses(CQVSCreature::kBonusAttack, versus, nullptr, 0, 0, 0, 0, 255, 255, 0);
    }

    // An attack bonus of the amount for the attack kind, any race and
    // alignment.
    CGameEffectData* AttackBonus(std::int32_t amount, std::int32_t spellId = -1, std::int32_t attackKind = 0)
    {
        // The values are the amount, the attack kind, the race and two alignment restrictions,
        // where 0 means unrestricted. A spell id of -1 means that no spell is the source, so such
        // bonuses do not compete with each other.
        return Effect(kAttackUp, {amount, attackKind, m_anyRace, 0, 0}, spellId);
    }

    std::int32_t m_anyRace = 0;
};

TEST_F(CQVSCreatureEffectTotalsTest, AttackBonusesStackBySpellAndAttackKindAndAreCapped)
{
    struct Case {
        const char* what;
        std::vector<std::int32_t> amounts;
        std::int32_t spellId;
        std::int32_t attackKind;
        std::int32_t expected;
    };
    // Spell 17 gives 5 from 3 and 5, as only the strongest counts, but a bonus tied to attack kind
    // 1 skips that grouping, so 3 and 3 make 6. Twelve bonuses of 2 would make 24 and are held to
    // 20.
    const Case cases[] = {
        {"one spell keeps the strongest", {3, 5}, 17, 0, 5},
        {"no spell: they add up", {3, 5}, -1, 0, 8},
        {"one attack kind: they add up whatever the spell", {3, 3}, 17, 1, 6},
        {"capped at 20", std::vector<std::int32_t>(12, 2), -1, 0, 20},
        {"an off-hand bonus does not count on hand", {4}, -1, 2, 0},
    };
    for (const Case& c : cases) {
        // A new creature for each case keeps the effects of earlier cases out of the total.
        CQVSCreature& creature = MakeCreature();
        for (const std::int32_t amount : c.amounts) {
            Apply(creature, {AttackBonus(amount, c.spellId, c.attackKind)});
        }
        EXPECT_EQ(Attack(creature), c.expected) << c.what;
    }
}

TEST_F(CQVSCreatureEffectTotalsTest, ExtraAttacksTakeTheBonusesOfTheirWeapons)
{
    CQVSCreature& creature = MakeCreature();
    // The amounts 1, 2, 4 and 8 give a different sum for each combination, so a total shows
    // exactly which bonuses counted.
    Apply(creature, {AttackBonus(1, -1, 1), AttackBonus(2, -1, 3), AttackBonus(4, -1, 2), AttackBonus(8, -1, 7)});
    CQVSCombatRound& round = creature.GetCombatRound();
    CQVSAttackRecord& record = round.GetAttackRecord(round.currentAttack);
    struct Case {
        std::uint8_t attackKind;
        std::int32_t expected;
    };
    // Attack kind 6 takes the bonuses for kinds 1 and 3, kind 8 takes those for kind 7, and a
    // record without a kind falls back to the main hand's kind 1.
    for (const Case& c : {Case{6, 1 + 2}, Case{8, 8}, Case{2, 4}, Case{0, 1}}) {
        record.weaponAttackType = c.attackKind;
        EXPECT_EQ(Attack(creature), c.expected) << int{c.attackKind};
    }
    // The record still holds kind 0 from the last case, so the final argument decides, and 1
    // selects the off hand.
    EXPECT_EQ(creature.SumEffectBonuses(CQVSCreature::kBonusAttack, nullptr, nullptr, 0, 0, 0, 0, 255, 255, 1), 4)
        << "no attack kind on the record: the off hand's";
}

TEST_F(CQVSCreatureEffectTotalsTest, RaceAndAlignmentRestrictedBonusesNeedSuchAnOpponent)
{
    CQVSCreature& creature = MakeCreature();
    // The bonus is limited to race 1. The penalty applies to any race, but its last value, 3,
    // limits it to evil opponents.
    Apply(creature, {Effect(kAttackUp, {3, 0, 1, 0, 0}), Effect(kAttackDown, {1, 0, m_anyRace, 0, 3})});
    CQVSCreature& other = MakeCreature();
    other.GetStatistics().GoodEvil = 50;
    EXPECT_EQ(Attack(creature), 0) << "no opponent: neither counts";
    other.GetStatistics().Race = 1;
    // The race now matches, but 50 on the good and evil scale is not evil, so the bonus of 3
    // counts without the penalty.
    EXPECT_EQ(Attack(creature, &other), 3);
    other.GetStatistics().GoodEvil = 10;
    EXPECT_EQ(Attack(creature, &other), 2) << "an evil opponent";
    EXPECT_EQ(creature.GetEffectAttackBonus(&other), 2);
}

TEST_F(CQVSCreatureEffectTotalsTest, AbilityPenaltiesOfOneSourceAccumulateWhileBonusesKeepTheStrongest)
{
    CQVSItem item;
    CQVSCreature& creature = MakeCreature();
    CGameEffectData* fromItem[] = {Effect(kAbilityUp, {0, 4}), Effect(kAbilityUp, {0, 3})};
    for (CGameEffectData* effect : fromItem) {
        // A shared creator makes the two bonuses one source, so 4 and 3 give 4 and not 7.
        effect->creatorId = item.GetId();
    }
    // Both penalties come from spell 33 and still add up, to -7. Keeping only the strongest of a
    // group applies to bonuses.
    Apply(creature, {fromItem[0], fromItem[1], Effect(kAbilityUp, {1, 6}), Effect(kAbilityDown, {2, 4}, 33),
                     Effect(kAbilityDown, {2, 3}, 33)});
    auto ability = [&](std::uint8_t which) {
        return creature.SumEffectBonuses(CQVSCreature::kBonusAbility, nullptr, nullptr, 0, 0, 0, 0, 255, which, 0);
    };
    EXPECT_EQ(ability(0), 4) << "one item keeps its strongest";
    EXPECT_EQ(ability(1), 6);
    EXPECT_EQ(ability(2), -7) << "one spell's penalties add up";
    EXPECT_EQ(ability(3), 0);
}

TEST_F(CQVSCreatureEffectTotalsTest, AmountsBeyondAnIntAddUpToTheirCaps)
{
    // A save may hold any int as an amount: sums past an int's range are
    // held to it, then capped as ever.
    CQVSCreature& creature = MakeCreature();
    // Two amounts of INT32_MAX overflow an int when added, and INT32_MIN has no positive
    // counterpart when its sign is turned. The pairs cover the first case and the single penalty
    // on ability 3 the second.
    Apply(creature, {AttackBonus(INT32_MAX), AttackBonus(INT32_MAX), Effect(kAbilityDown, {2, INT32_MAX}, 33),
                     Effect(kAbilityDown, {2, INT32_MAX}, 33), Effect(kAbilityDown, {3, INT32_MIN}),
                     Effect(48, {0, INT32_MAX}), Effect(48, {0, INT32_MAX})});
    CQVSCreature& reference = MakeCreature();
    // A penalty of 1000 is far past the cap as well, so comparing with it checks the cap without
    // naming its value here.
    Apply(reference, {Effect(kAbilityDown, {2, 1000}, 33)});
    auto ability = [](CQVSCreature& of, std::uint8_t which) {
        return of.SumEffectBonuses(CQVSCreature::kBonusAbility, nullptr, nullptr, 0, 0, 0, 0, 255, which, 0);
    };
    EXPECT_EQ(Attack(creature), 20);
    EXPECT_EQ(ability(creature, 2), ability(reference, 2)) << "a penalty past its cap";
    EXPECT_GT(ability(creature, 3), 0) << "a penalty below any int counts as a bonus";
    // Net armour class has no smaller cap of its own in this sum; it stops at the end of the int
    // range.
    EXPECT_EQ(creature.GetNetArmorClassEffect(), INT32_MAX);
}

TEST_F(CQVSCreatureEffectTotalsTest, AnySkillAndAnySaveCountForEveryOne)
{
    CQVSCreature& creature = MakeCreature();
    // A skill of 255 means any skill and a save of 0 means any save. The skill effect names its
    // skill first and then the amount, while the save effect has the amount first.
    Apply(creature, {Effect(kSkillUp, {255, 2, m_anyRace}), Effect(kSkillUp, {4, 3, m_anyRace}),
                     Effect(kSaveUp, {1, 0, 0, m_anyRace}), Effect(kSaveUp, {5, 2, 0, m_anyRace})});
    auto skill = [&](std::uint8_t which) {
        return creature.SumEffectBonuses(CQVSCreature::kBonusSkill, nullptr, nullptr, 0, 0, 0, 0, which, 255, 0);
    };
    auto save = [&](std::int32_t type) {
        return creature.SumEffectBonuses(CQVSCreature::kBonusSavingThrow, nullptr, nullptr, 0, 0, type, 0, 255, 255,
                                         0);
    };
    EXPECT_EQ(skill(0), 2);
    // The general 2 and the 3 for skill 4 add up; skill 0 gets only the general 2.
    EXPECT_EQ(skill(4), 5);
    EXPECT_EQ(save(1), 1);
    EXPECT_EQ(save(2), 6);
    EXPECT_EQ(save(3), 1);
}

TEST_F(CQVSCreatureEffectTotalsTest, MaximisedDamageDiceGiveTheirMostAndTheSpread)
{
    CQVSCreature& creature = MakeCreature();
    Apply(creature, {Effect(kDamageUp, {kTwoDSix, kFire, m_anyRace, 0, 0, 1}),
                     Effect(kDamageUp, {3, 0x10, m_anyRace, 0, 0, 0}, 40)});
    const DamageList before = creature.GetCombatRound().GetAttackRecord(0).damage;
    // Starts at a value no result would give, so the check below proves that the call wrote it.
    std::int32_t spread = 99;
    // The 1 asks for the highest roll: 2d6 gives 12, and the flat 3 makes 15. The spread is the
    // lowest roll less the highest, 2 - 12, and the flat amount adds nothing to it.
    EXPECT_EQ(creature.SumEffectBonuses(CQVSCreature::kBonusDamage, nullptr, &spread, 0, 1, 0, 0, 255, 255, 0), 15);
    EXPECT_EQ(spread, -10);
    EXPECT_EQ(creature.GetCombatRound().GetAttackRecord(0).damage, before) << "an estimate records no damage";
}

TEST_F(CQVSCreatureEffectTotalsTest, RolledRestrictedDamageIsRecordedByType)
{
    CQVSCreature& creature = MakeCreature();
    Apply(creature, {Effect(kDamageUp, {4, kFire, m_anyRace, 0, 0, 1}), Effect(kDamageDown, {2, 0x10, m_anyRace, 0, 0, 1})});
    CQVSAttackRecord& record = creature.GetCombatRound().GetAttackRecord(0);
    // Filling the record with -1 tells a slot that was written as 0 from one that was left alone.
    record.damage.fill(-1);
    // A damage flag's bit number is its slot: 0x8 goes to slot 3 and 0x10 to slot 4. The penalty
    // of 2 has no damage of its own type to reduce, so slot 4 stops at 0, yet the total in slot 14
    // still loses it: 4 - 2 is 2.
    EXPECT_EQ(creature.SumEffectBonuses(CQVSCreature::kBonusDamage, nullptr, nullptr, 0, 0, 0, 0, 255, 255, 0), 2);
    EXPECT_EQ(record.damage[3], 4);
    EXPECT_EQ(record.damage[4], 0) << "a penalty leaves no negative damage";
    EXPECT_EQ(record.damage[14], 2) << "the total takes both";
}

TEST_F(CQVSCreatureEffectTotalsTest, DamageTypesOutsideTheTablesCountNothing)
{
    CQVSCreature& creature = MakeCreature();
    // Only the last effect counts, as 0x4000 is bit 14, the highest one accepted. 0x8000 lies one
    // bit beyond, -8 is negative and 0 names no type.
    Apply(creature, {Effect(kDamageUp, {5, 0x8000, m_anyRace, 0, 0, 1}), Effect(kDamageUp, {5, -8, m_anyRace, 0, 0, 1}),
                     Effect(kDamageUp, {5, 0, m_anyRace, 0, 0, 0}), Effect(kDamageUp, {2, 0x4000, m_anyRace, 0, 0, 1})});
    EXPECT_EQ(creature.SumEffectBonuses(CQVSCreature::kBonusDamage, nullptr, nullptr, 0, 0, 0, 0, 255, 255, 0), 2);

    struct Case {
        std::int32_t flag;
        std::int32_t bucket;
    };
    // A flag without a slot gives -1, which callers must check before using the result as an
    // index.
    for (const Case& c : {Case{1, 0}, Case{2, 1}, Case{8, 3}, Case{0x4000, 14}, Case{0x8000, -1}, Case{0, -1},
                          Case{-4, -1}, Case{0x40000000, -1}}) {
        EXPECT_EQ(Log_Base2(c.flag), c.bucket) << c.flag;
    }
}

TEST_F(CQVSCreatureEffectTotalsTest, UnknownKindsAndEmptyListsGiveNothing)
{
    CQVSCreature& creature = MakeCreature();
    std::int32_t spread = 5;
    // An unknown kind still resets the spread to 0, so a caller never reads its old value.
    EXPECT_EQ(creature.SumEffectBonuses(9, nullptr, &spread, 0, 0, 0, 0, 255, 255, 0), 0);
    EXPECT_EQ(spread, 0);
    // The loop relies on the kinds being consecutive numbers from attack to skill.
    for (std::int32_t kind = CQVSCreature::kBonusAttack; kind <= CQVSCreature::kBonusSkill; ++kind) {
        EXPECT_EQ(creature.SumEffectBonuses(kind, nullptr, nullptr, 0, 0, 0, 0, 0, 0, 0), 0) << kind;
    }
}

TEST_F(CQVSCreatureEffectTotalsTest, AWithdrawnBonusLeavesNoStaleStartForTheNextType)
{
    CQVSCreature& creature = MakeCreature();
    CGameEffectData* bonus = AttackBonus(3);
    CGameEffectData* resistances[] = {Effect(2, {}), Effect(2, {}), Effect(2, {})};
    Apply(creature, {resistances[0], resistances[1], resistances[2], bonus});
    // The attack bonus stood at position 3, behind three effects of type 2. After these removals
    // one effect is left, at position 0.
    for (CGameEffectData* gone : {bonus, resistances[0], resistances[1]}) {
        ASSERT_TRUE(creature.RemoveGameEffectById(gone->id));
    }
    // The penalty now lands at position 1 and the damage bonus at 2. If the start for attack
    // bonuses were still 3, the sum would begin past the penalty and give 0 instead of -2.
    Apply(creature, {Effect(kAttackDown, {2, 0, m_anyRace, 0, 0}), Effect(kDamageUp, {2, kFire, m_anyRace, 0, 0, 1})});
    EXPECT_EQ(Attack(creature), -2) << "the penalty right after the withdrawn bonus's place";
    EXPECT_EQ(creature.GetStatistics().GetEffectListStart(kAttackUp), 1);
    EXPECT_EQ(creature.GetStatistics().GetEffectListStart(kDamageUp), 2);
}

TEST_F(CQVSCreatureEffectTotalsTest, TheSheetListsOneEffectOfEachAlikeGroupAndTheNetArmourClass)
{
    CQVSCreature& creature = MakeCreature();
    CGameEffectData* strongest = AttackBonus(4, 8);
    Apply(creature, {AttackBonus(2, 8), strongest, AttackBonus(1, -1, 1), Effect(48, {0, 5}), Effect(49, {0, 2}),
                     Effect(48, {0, 1})});
    const std::vector<CGameEffectData*> attack = creature.CollectBonusEffects(CQVSCreature::kBonusAttack);
    // The two bonuses of spell 8 are shown as one, by the stronger. The third has its own attack
    // kind and no spell, so it forms a second group.
    ASSERT_EQ(attack.size(), 2u);
    EXPECT_EQ(attack[0], strongest);
    EXPECT_TRUE(creature.CollectBonusEffects(CQVSCreature::kBonusSkill).empty());

    CGameEffectData* dice = Effect(kDamageUp, {kTwoDSix, kFire, m_anyRace, 0, 0, 0});
    // Both are fire damage and so form one group. The dice come second in the list, so being first
    // is not what gets an effect chosen.
    Apply(creature, {Effect(kDamageUp, {5, kFire, m_anyRace, 0, 0, 0}), dice});
    const std::vector<CGameEffectData*> damage = creature.CollectBonusEffects(CQVSCreature::kBonusDamage);
    ASSERT_EQ(damage.size(), 1u);
    EXPECT_EQ(damage[0], dice) << "the higher rank";
    // Types 48 and 49 raise and lower armour class, and here the bonuses add up: 5 + 1 - 2 is 4.
    EXPECT_EQ(creature.GetNetArmorClassEffect(), 4);
}

} // namespace

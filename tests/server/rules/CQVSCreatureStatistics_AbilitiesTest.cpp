// Effective abilities, the armour-capped Dexterity modifier, saving throws,
// critical multipliers and the damage range of the character sheet.
#include "server/rules/CQVSCreatureStatistics.h"

#include <gtest/gtest.h>

#include <memory>

#include "server/creatures/CreatureEffectsFixture.h"
#include "datatools/RuleTableSet.h"
#include "server/combat/CQVSItem.h"
#include "server/world/CQVInventory.h"

namespace {

using DataTools::SetCells;

// Creatures are given raw scores, stored modifiers, effects and worn items, and the derived
// figures are compared with sums worked out by hand. Tests that need special races or items edit
// the table cells first and load the rules afterwards. Scores, modifiers and worn items feed one
// another in the code under test, so a test often writes a stored modifier such as DexMod directly
// to isolate the figure it checks. The slot values 0x2, 0x10 and 0x20 stand for the body, the main
// hand and the off hand.
constexpr std::uint16_t kAbilityIncrease = 36;
constexpr std::uint16_t kAbilityDecrease = 37;
constexpr std::uint16_t kSaveIncrease = 26;
// The vest of the rule-table builder.
constexpr std::int32_t kVest = 2;
constexpr std::int32_t kBaton = 0;

class CQVSCreatureStatisticsAbilitiesTest : public CreatureEffectsFixture {
protected:
    // An item of the base item, worn in the slot.
    CQVSItem& Wear(CQVSCreature& creature, std::int32_t baseItem, std::uint32_t slot)
    {
        // The inventory is handed a reference, so the item must keep its address. Holding it
        // through a unique_ptr does that even when a later Wear makes the vector grow.
        m_items.push_back(std::make_unique<CQVSItem>());
        CQVSItem& item = *m_items.back();
        item.baseItem = baseItem;
        creature.GetInventory().SetEquippedItem(slot, item);
        return item;
    }

    void TearDown() override
    {
        // Without this, the items would live on until the fixture object is destroyed, which is
        // after the base class has torn down its own state.
        m_items.clear();
        CreatureEffectsFixture::TearDown();
    }

    std::vector<std::unique_ptr<CQVSItem>> m_items;
};

TEST_F(CQVSCreatureStatisticsAbilitiesTest, EffectiveScoresAddEffectsAndTheRaceButStayAtLeastThree)
{
    SetCells(Table("racialtypes"), 1, {{"STRAdjust", "-2"}, {"DEXAdjust", "1"}});
    LoadRules();
    CQVSCreature& creature = MakeCreature();
    CQVSCreatureStatistics& stats = creature.GetStatistics();
    stats.Race = 1;
    // 3 with the race's -2 would be 1; the floor of 3 applies to the finished sum.
    stats.Str = 3;
    EXPECT_EQ(stats.GetStrength(), 3) << "3 with -2 stays 3";
    stats.Dex = 14;
    // The first integer selects the ability, here 1 for Dexterity, and the second is the amount.
    // Together the two effects give 4 - 2 = 2.
    Apply(creature, {Effect(kAbilityIncrease, {1, 4})});
    Apply(creature, {Effect(kAbilityDecrease, {1, 2})});
    EXPECT_EQ(stats.GetDexterityEffectBonus(), 2);
    // 14 from the score, 2 from the effects and 1 from the race make 17.
    EXPECT_EQ(stats.GetDexterity(), 17);
    // DexMod is a stored value and does not follow a direct write to Dex, so it has to be
    // refreshed before it is read: (17 - 10) / 2 gives 3.
    stats.RefreshAbilityModifier(CQVSCreatureStatistics::kDexterity);
    EXPECT_EQ(stats.DexMod, 3);
    stats.Race = 200;
    EXPECT_EQ(stats.GetDexterity(), 16) << "a race the table lacks adjusts nothing";
}

TEST_F(CQVSCreatureStatisticsAbilitiesTest, AbilityModifiersRoundDown)
{
    struct Case {
        std::uint8_t score;
        std::int8_t modifier;
    };
    // The odd scores below 10 matter: 7 gives -1.5 and must become -2, whereas C++ integer
    // division would truncate it to -1. At the top, 255 gives 122.5 and becomes 122, which still
    // fits the signed byte.
    for (const Case& c : {Case{0, -5}, Case{7, -2}, Case{8, -1}, Case{9, -1}, Case{10, 0}, Case{11, 0}, Case{12, 1},
                          Case{255, 122}}) {
        EXPECT_EQ(CQVSCreatureStatistics::GetAbilityModifier(c.score), c.modifier) << int{c.score};
    }
}

TEST_F(CQVSCreatureStatisticsAbilitiesTest, BodyArmourCapsDexterityAndDisablingDeniesIt)
{
    SetCells(Table("baseitems"), kVest, {{"ModelType", "1"}, {"DEXBONUS", "1"}});
    SetCells(Table("baseitems"), 4, {{"label", "robe"}, {"BaseAC", "2"}, {"ModelType", "0"}, {"DEXBONUS", "0"}});
    LoadRules();
    CQVSCreature& creature = MakeCreature();
    CQVSCreatureStatistics& stats = creature.GetStatistics();
    stats.DexMod = 4;
    Wear(creature, kVest, 0x2);
    // An argument of 1 applies the armour cap, so 4 drops to 1; an argument of 0 leaves the cap
    // out.
    EXPECT_EQ(stats.GetDexterityModifier(1), 1);
    EXPECT_EQ(stats.GetDexterityModifier(0), 4);
    // This row puts the creature in a disabled state. A positive modifier then counts as 0 whether
    // or not the cap is asked for.
    creature.stateScriptRow = 1;
    EXPECT_EQ(stats.GetDexterityModifier(1), 0);
    EXPECT_EQ(stats.GetDexterityModifier(0), 0);
    // Disabling takes away only a benefit: a negative modifier stays in force.
    stats.DexMod = -2;
    EXPECT_EQ(stats.GetDexterityModifier(1), -2);
    EXPECT_EQ(stats.GetDexterityModifier(0), -2);

    CQVSCreature& monk = MakeCreature();
    monk.GetStatistics().DexMod = 4;
    // The robe has a DEXBONUS of 0 and would cut the modifier from 4 to 0 if its model type were
    // ignored.
    Wear(monk, 4, 0x2);
    EXPECT_EQ(monk.GetStatistics().GetDexterityModifier(1), 4) << "only armour of model type 1 caps";
}

TEST_F(CQVSCreatureStatisticsAbilitiesTest, SavesAddTheirTermsAndWrapAtEightBits)
{
    LoadRules();
    CQVSCreature& creature = MakeCreature();
    CQVSCreatureStatistics& stats = creature.GetStatistics();
    // Class 0 at level 1 has Fortitude 2, Reflex and Will 0.
    stats.ConMod = 1;
    stats.fortbonus = 127;
    // Base 2, Constitution 1 and bonus 127 make 130, which as a signed byte is 130 - 256 = -126.
    EXPECT_EQ(stats.GetFortitudeSave(0), -126) << "a save of 130";

    stats.DexMod = 3;
    stats.refbonus = 2;
    // Amount 4 on save 2, which is Reflex. The racial type count lies one past the last race and
    // stands for any race.
    Apply(creature, {Effect(kSaveIncrease, {4, 2, 0, GetRules()->GetRacialTypeCount(), 0, 0})});
    // Base 0, Dexterity 3, bonus 2 and effect 4.
    EXPECT_EQ(stats.GetReflexSave(0), 9);
    EXPECT_EQ(stats.GetReflexSave(1), 5) << "base only leaves out the effect";
    creature.stateScriptRow = 1;
    EXPECT_EQ(stats.GetReflexSave(1), 2) << "a disabled creature's Dexterity counts for nothing";
    EXPECT_EQ(stats.GetWillSave(0), 0) << "a Reflex effect gives no Will";
}

TEST_F(CQVSCreatureStatisticsAbilitiesTest, DamageRangesOfWeaponsAndFists)
{
    SetCells(Table("baseitems"), kBaton, {{"NumDice", "2"}, {"DieToRoll", "6"}, {"SpecFeat", "0"}});
    LoadRules();
    CQVSCreature& creature = MakeCreature();
    creature.GetStatistics().StrMod = 2;
    CQVSItem& baton = Wear(creature, kBaton, 0x10);
    std::int32_t least = 0;
    std::int32_t greatest = 0;
    CQVSCreatureStatistics::GetDamageRange(&creature, &baton, least, greatest, 0, 0);
    // Two dice of six with Strength 2 run from 2 + 2 to 12 + 2.
    EXPECT_EQ(least, 4);
    EXPECT_EQ(greatest, 14);

    // At this size the fist does 1, so Strength -3 would give -2 at both ends; each end is raised
    // to 1 on its own.
    creature.creatureSize = 3;
    creature.GetStatistics().StrMod = -3;
    CQVSCreatureStatistics::GetDamageRange(&creature, nullptr, least, greatest, 0, 0);
    EXPECT_EQ(least, 1) << "never below 1";
    EXPECT_EQ(greatest, 1);
    // The baton is passed but plays no part without a creature: the range is 1 to 2, not that of
    // 2d6.
    CQVSCreatureStatistics::GetDamageRange(nullptr, &baton, least, greatest, 0, 0);
    EXPECT_EQ(least, 1) << "no creature: the small unarmed die";
    EXPECT_EQ(greatest, 2);
}

TEST_F(CQVSCreatureStatisticsAbilitiesTest, CriticalMultipliersComeFromTheHandsWeapon)
{
    SetCells(Table("baseitems"), 5, {{"label", "staff"}, {"WeaponWield", "3"}, {"CritHitMult", "4"}});
    LoadRules();
    CQVSCreature& creature = MakeCreature();
    CQVSCreatureStatistics& stats = creature.GetStatistics();
    EXPECT_EQ(stats.GetCriticalMultiplier(0), 2) << "no weapon";
    // Only the off hand is armed, so the main hand keeps the default of 2.
    Wear(creature, 1, 0x20);
    EXPECT_EQ(stats.GetCriticalMultiplier(1), 3) << "the carbine in the off hand";
    EXPECT_EQ(stats.GetCriticalMultiplier(0), 2);
    // The carbine stays in the off hand. The off-hand answer still changes from 3 to 4, since a
    // two-handed weapon in the main hand takes precedence.
    Wear(creature, 5, 0x10);
    EXPECT_EQ(stats.GetCriticalMultiplier(0), 4);
    EXPECT_EQ(stats.GetCriticalMultiplier(1), 4) << "a two-handed weapon strikes with both hands";
}

} // namespace

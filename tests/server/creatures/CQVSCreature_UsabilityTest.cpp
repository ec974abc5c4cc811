// Whether a creature may use and equip items: the use limitations, the race
// rules, weapon size and how hand items fit together.
#include <gtest/gtest.h>

#include "server/app/CQVServerInfo.h"
#include "server/combat/CQVSCombatRound.h"
#include "server/creatures/EquipFixture.h"

namespace {

// Gives the tests one hero to measure items against: a single class entry with id 2 at level 5,
// race 6 and a good/evil value of 80. The limitation subtypes further down match or miss these
// exact numbers, so changing one here flips expected results there. The base SetUp runs first, so
// the values written here are the ones that hold.
class UsabilityTest : public EquipFixture {
protected:
    void SetUp() override
    {
        EquipFixture::SetUp();
        Stats().ClassCount = 1;
        Stats().Classes[0].ClassId = 2;
        Stats().Classes[0].ClassLevel = 5;
        Stats().Race = 6;
        Stats().GoodEvil = 80;
    }
};

TEST_F(UsabilityTest, UseLimitationsByAlignmentClassRaceAndFeat)
{
    // One limitation tried on a fresh vest: kind and subtype make up the item property, mastery
    // says whether the hero also has the item mastery feat, and usable is the expected answer.
    struct Case {
        const char* name;
        std::uint16_t kind;
        std::uint16_t subtype;
        bool mastery;
        std::int32_t usable;
    };
    // The rows pair a matching and a missing subtype for a kind. For class limitations (44),
    // subtype 2 equals the hero's class id and passes, while 4 does not. The last four rows repeat
    // failing pairs with mastery, which turns 0 into 1 except for race.
    const Case cases[] = {
        {"own alignment group", 43, 2, false, 1},
        {"another alignment group", 43, 3, false, 0},
        {"own class", 44, 2, false, 1},
        {"another class", 44, 4, false, 0},
        {"own race", 45, 6, false, 1},
        {"another race", 45, 5, false, 0},
        {"a feat with uses left", 57, 2, false, 1},
        {"a feat not held", 57, 5, false, 0},
        {"mastery lifts the alignment rule", 43, 3, true, 1},
        {"mastery lifts the class rule", 44, 4, true, 1},
        {"mastery lifts the feat rule", 57, 5, true, 1},
        {"mastery leaves the race rule", 45, 5, true, 0},
    };
    // Feat 2 is given once and still counts after the list is cleared in the loop, so it is held
    // outside BonusFeatList.
    Stats().AddFeat(2);
    for (const Case& c : cases) {
        // Clearing first keeps mastery from leaking out of one row into the next, so the rows can
        // be reordered.
        Stats().BonusFeatList.clear();
        if (c.mastery) {
            Stats().BonusFeatList.push_back(CQVSCreature::kFeatItemMastery);
        }
        CQVSItem* item = NewItem(kVest);
        item->staticProperties.push_back(Limitation(c.kind, c.subtype));
        EXPECT_EQ(Hero().IsItemUsable(item), c.usable) << c.name;
    }
}

TEST_F(UsabilityTest, AFeatWhoseUsesAreSpentNoLongerPasses)
{
    Stats().AddFeat(2);
    CQVSItem* item = NewItem(kVest);
    item->staticProperties.push_back(Limitation(57, 2));
    EXPECT_EQ(Stats().GetRemainingFeatUses(2), 3);
    // The feat starts with three uses, so three calls bring the remainder to exactly 0 while the
    // feat itself is still held.
    for (int use = 0; use < 3; ++use) {
        Stats().UseFeat(2);
    }
    EXPECT_EQ(Stats().GetRemainingFeatUses(2), 0);
    EXPECT_EQ(Hero().PassesFeatRestriction(*item), 0);
    // Zero is also the answer for a feat that was not given, so the count alone cannot tell a
    // spent feat from a missing one.
    EXPECT_EQ(Stats().GetRemainingFeatUses(0), 0) << "not held";
}

TEST_F(UsabilityTest, AnUpgradeNotInstalledLimitsNothing)
{
    CQVSItem* item = NewItem(kVest);
    CQVItemPropertyEntry entry = Limitation(45, 5);
    // Subtype 5 would refuse a hero of race 6, but the entry belongs to upgrade slot 2 and counts
    // only once bit 2 of the item's upgrades (value 4) is set.
    entry.upgradeSlot = 2;
    item->staticProperties.push_back(entry);
    EXPECT_EQ(Hero().PassesRaceRestriction(*item), 1);
    item->upgrades = 1u << 2;
    EXPECT_EQ(Hero().PassesRaceRestriction(*item), 0);
}

TEST_F(UsabilityTest, TheHumanOnlyRuleAndItsExemption)
{
    CQVSItem* helmet = NewItem(kHumanHelmet);
    EXPECT_EQ(Hero().PassesRaceRestriction(*helmet), 0) << "race 6 refused";
    Stats().Race = 5;
    EXPECT_EQ(Hero().PassesRaceRestriction(*helmet), 1);
    // Back to the refused race, so that the added property alone explains why the helmet now
    // passes.
    Stats().Race = 6;
    helmet->staticProperties.push_back(Limitation(10, 129));
    EXPECT_EQ(Hero().PassesRaceRestriction(*helmet), 1);
}

TEST_F(UsabilityTest, WeaponSizeAgainstTheCreature)
{
    // With the creature at size 1, the sword is one step above it and allowed, and the greatsword
    // two steps above and refused.
    Hero().creatureSize = 1;
    EXPECT_EQ(Hero().IsItemUsable(NewItem(kSword)), 1) << "one size larger";
    EXPECT_EQ(Hero().IsItemUsable(NewItem(kGreatsword)), 0) << "two sizes larger";
    EXPECT_EQ(Hero().IsItemUsable(NewItem(kNoRow)), 0) << "no base item row";
    EXPECT_EQ(Hero().IsItemUsable(nullptr), 0);
}

TEST_F(UsabilityTest, ProficiencyNeedsEveryRequiredFeat)
{
    // The baton asks for feat 1; feat 93 stands for every proficiency.
    CQVSItem* baton = NewItem(0);
    EXPECT_EQ(Hero().HasItemProficiency(baton), 0);
    Stats().AddFeat(1);
    EXPECT_EQ(Hero().HasItemProficiency(baton), 1);
    EXPECT_EQ(Hero().HasItemProficiency(NewItem(kFlashGrenade)), 0) << "equips nowhere";
}

TEST_F(UsabilityTest, ThePlayersLevelAgainstTheItemsRequiredLevel)
{
    // An item worth more than the last value tier asks for level 4.
    CQVSItem* item = NewItem(kVest);
    item->addedCost = 5000;
    ASSERT_EQ(item->GetRequiredLevel(), 4);
    // Drops the hero from level 5 to 2, below the required 4; at level 5 the check could not fail.
    Stats().Classes[0].ClassLevel = 2;
    EXPECT_EQ(Hero().IsItemUsable(item), 1) << "the restriction is off";
    Core().GetServerInfo()->itemLevelRestriction = 1;
    EXPECT_EQ(Hero().IsItemUsable(item), 0);
    std::uint32_t slot = CQVInventory::kSlotBody;
    // The hero holds mastery when the equip below fails on level, so the feat does not lift the
    // level rule.
    Stats().AddFeat(CQVSCreature::kFeatItemMastery);
    EXPECT_EQ(Hero().CanEquipItem(item, slot, 1, 0, 1), 0);
    EXPECT_EQ(Feedback(), std::vector<std::uint16_t>{CQVSCreature::kFeedbackLevelTooLow});
    EXPECT_EQ(Hero().CanEquipItem(item, slot, 1, 1, 1), 1) << "the level check skipped";
}

TEST_F(UsabilityTest, TheFirstFailingRestrictionIsTold)
{
    Stats().AddFeat(CQVSCreature::kFeatItemMastery);
    CQVSItem* item = NewItem(kHumanHelmet);
    std::uint32_t slot = CQVInventory::kSlotHead;
    // The results used here are 0 for refused, 1 for a free slot and 2 for a slot whose item would
    // have to give way. The third argument marks a player's request and decides whether a reason
    // is sent.
    EXPECT_EQ(Hero().CanEquipItem(item, slot, 1, 0, 1), 0);
    EXPECT_EQ(Feedback(), std::vector<std::uint16_t>{CQVSCreature::kFeedbackRaceRestricted});
    EXPECT_EQ(Hero().CanEquipItem(item, slot, 0, 0, 1), 0);
    // The earlier message is gone by now, so Feedback() hands over what has gathered and empties
    // it.
    EXPECT_TRUE(Feedback().empty()) << "only a player's request is told";
    Stats().Race = 5;
    EXPECT_EQ(Hero().CanEquipItem(item, slot, 1, 0, 1), 1);
    Worn(kHumanHelmet, CQVInventory::kSlotHead);
    EXPECT_EQ(Hero().CanEquipItem(item, slot, 1, 0, 1), 2);
    EXPECT_EQ(Feedback(), std::vector<std::uint16_t>{CQVSCreature::kFeedbackSlotOccupied});
    std::uint32_t body = CQVInventory::kSlotBody;
    EXPECT_EQ(Hero().CanEquipItem(item, body, 1, 0, 1), 0) << "not a slot of the item";
    // The slot is still occupied, so the result falling from 2 to 0 shows that the flag outranks
    // the occupied slot.
    item->SetFlag(CQVSItem::kFlagNonEquippable, true);
    EXPECT_EQ(Hero().CanEquipItem(item, slot, 1, 0, 1), 0);
}

TEST_F(UsabilityTest, HowAHandItemFitsBesideWhatIsHeld)
{
    // A hand set to -1 stays empty. The wanted slot goes in and the slot field is what should come
    // back, since the call may move the item to the other hand. A fit of 0 means refused, 1 a free
    // hand and 2 one item replaced; 3 comes up for a two-handed weapon, or a pistol agreeing with
    // neither held sword.
    struct Case {
        const char* name;
        std::int32_t right;
        std::int32_t left;
        std::int32_t item;
        std::uint32_t wanted;
        std::int32_t fit;
        std::uint32_t slot;
    };
    constexpr std::uint32_t R = CQVInventory::kSlotRightHand;
    constexpr std::uint32_t L = CQVInventory::kSlotLeftHand;
    const Case cases[] = {
        {"empty hands: left becomes right", -1, -1, kPistol, L, 1, R},
        {"pistol beside a pistol", kPistol, -1, kPistol, L, 1, L},
        {"pistol over a pistol", kPistol, -1, kPistol, R, 2, R},
        {"pistol beside a sword goes right", kSword, -1, kPistol, L, 2, R},
        {"two hands over one", kPistol, -1, kGreatsword, L, 3, R},
        {"only the left hand held", -1, kPistol, kPistol, R, 0, R},
        {"both held, agreeing", kPistol, kPistol, kPistol, L, 2, L},
        {"both held, not agreeing", kSword, kSword, kPistol, L, 3, R},
        {"not a hand slot", -1, -1, kPistol, CQVInventory::kSlotHead, 0, CQVInventory::kSlotHead},
    };
    for (const Case& c : cases) {
        CQVInventory& slots = Hero().GetInventory();
        // The hero is shared by all rows, so both hands are emptied first. Removing from a hand
        // that is already empty has to be harmless, as the row after the first does just that.
        slots.RemoveItem(slots.GetEquippedItem(R));
        slots.RemoveItem(slots.GetEquippedItem(L));
        if (c.right >= 0) {
            Worn(c.right, R);
        }
        if (c.left >= 0) {
            Worn(c.left, L);
        }
        std::uint32_t slot = c.wanted;
        EXPECT_EQ(Hero().GetHandSlotFit(NewItem(c.item), slot), c.fit) << c.name;
        EXPECT_EQ(slot, c.slot) << c.name;
    }
}

TEST_F(UsabilityTest, RangedWeaponsAndOffHandAttacks)
{
    Hero().creatureSize = 2;
    EXPECT_EQ(Hero().IsWieldingRangedWeapon(), 0);
    CQVSCombatRound& round = Hero().GetCombatRound();
    // The count is stored in the round, not worked out on reading, so it has to be computed again
    // after each change of equipment.
    round.ComputeOffHandAttacks();
    EXPECT_EQ(round.offHandAttacks, 0) << "nothing in the main hand";
    Worn(kPistol, CQVInventory::kSlotRightHand);
    EXPECT_EQ(Hero().IsWieldingRangedWeapon(), 1);
    round.ComputeOffHandAttacks();
    EXPECT_EQ(round.offHandAttacks, 0);
    Worn(kSword, CQVInventory::kSlotLeftHand);
    round.ComputeOffHandAttacks();
    EXPECT_EQ(round.offHandAttacks, 1) << "a weapon in the off hand";
    // The pistol leaves the right hand before the greatsword goes in, while the sword stays in the
    // left and still earns the extra attack.
    Hero().GetInventory().RemoveItem(Hero().GetInventory().GetEquippedItem(CQVInventory::kSlotRightHand));
    Worn(kGreatsword, CQVInventory::kSlotRightHand);
    round.ComputeOffHandAttacks();
    EXPECT_EQ(round.offHandAttacks, 1) << "too large: wielded in both hands";
}

} // namespace

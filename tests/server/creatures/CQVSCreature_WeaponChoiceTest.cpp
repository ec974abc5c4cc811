// The creature's choice of melee weapon, ranged weapon and body armour,
// whether it can hurt a target, the end of all its fighting and the
// clearing of due kind-2 round actions.
#include <gtest/gtest.h>

#include <memory>

#include "server/combat/CQVSCombatRound.h"
#include "server/combat/CQVSRoundAction.h"
#include "server/creatures/EquipFixture.h"

namespace {

class WeaponChoiceTest : public EquipFixture {
protected:
    // These two armour rows and the dagger row are filled in by this fixture itself, while the
    // sword, greatsword and pistol rows only have their dice added.
    static constexpr std::int32_t kDagger = 15;
    static constexpr std::int32_t kLightArmour = 16;
    static constexpr std::int32_t kHeavyArmour = 17;
    static constexpr std::uint16_t kPropertyArmorClassBonus = 1;

    void AddRules(DataTools::RuleTableSet& set) override
    {
        // The base rules go in first, so that the dice and rows below are written on top of them
        // and are not overwritten.
        EquipFixture::AddRules(set);
        DataTools::TwoDATable& items = set.tables["baseitems"].table;
        // The dice leave no doubt about the order of the melee weapons: the greatsword averages 7,
        // the sword 4.5 and the dagger 2.5.
        DataTools::SetCells(items, kSword, {{"NumDice", "1"}, {"DieToRoll", "8"}});
        DataTools::SetCells(items, kGreatsword, {{"NumDice", "2"}, {"DieToRoll", "6"}});
        DataTools::SetCells(items, kPistol, {{"NumDice", "1"}, {"DieToRoll", "6"}});
        DataTools::SetCells(items, kDagger,
                            {{"label", "dagger"}, {"EquipableSlots", "0x30"}, {"WeaponWield", "1"},
                             {"WeaponType", "2"}, {"WeaponSize", "2"}, {"NumDice", "1"}, {"DieToRoll", "4"},
                             {"Stacking", "1"}, {"TenthLBS", "10"}, {"ItemType", "1"}});
        // The two armours differ only in BaseAC, 3 against 6, and in ItemType, so a choice between
        // them rests on those cells.
        for (const auto& [row, baseAC, itemType] : {std::tuple{kLightArmour, "3", "32"}, {kHeavyArmour, "6", "35"}}) {
            DataTools::SetCells(items, row,
                                {{"label", "armour"}, {"EquipableSlots", "0x2"}, {"ModelType", "1"},
                                 {"BaseAC", baseAC}, {"Stacking", "1"}, {"TenthLBS", "100"}, {"ItemType", itemType}});
        }
        // The armour class bonus amounts: cost value 2 gives 4.
        DataTools::TwoDATable& bonuses = set.tables["iprp_meleecost"].table;
        DataTools::SetCells(bonuses, 2, {{"Label", "plus4"}, {"Value", "4"}});
    }

    void SetUp() override
    {
        EquipFixture::SetUp();
        // Weapon sizes are measured against this one: the dagger of size 2 lies one size below the
        // hero.
        Hero().creatureSize = 3;
        Stats().IsPC = 0;
    }

    // The item of the first equip action queued for the hero, and its
    // slot; the invalid id when none is queued.
    ObjectId QueuedEquip(std::int32_t* slot = nullptr)
    {
        // The scan runs from the head and stops at the first equip entry whose parameter 0 is an
        // object. Parameter 1 is the slot. When no such entry exists, the caller's slot is left
        // untouched, so tests set it beforehand.
        for (const CQVSQueuedAction& entry : Hero().GetActionQueue()) {
            ObjectId item = kInvalidObjectId;
            if (entry.type == kActionEquipItem && entry.GetObjectId(0, item)) {
                if (slot != nullptr) {
                    entry.GetInt(1, *slot);
                }
                return item;
            }
        }
        return kInvalidObjectId;
    }

    // Each call makes another creature, so a test that needs the same target more than once keeps
    // the reference.
    CQVSCreature& Foe() { return Make<CQVSCreature>(2.0f); }
};

TEST_F(WeaponChoiceTest, TheMeleeChoiceTakesTheHardestHittingWeaponAndLeavesTheHandsAsTheyWere)
{
    CQVSItem* sword = Worn(kSword, CQVInventory::kSlotRightHand);
    CQVSItem* dagger = Worn(kDagger, CQVInventory::kSlotLeftHand);
    CQVSItem* greatsword = Carried(kGreatsword);
    Carried(kPistol);
    CQVSCreature& foe = Foe();
    EXPECT_EQ(Hero().EquipBestMeleeWeapon(foe.GetId(), 0, 0), 1);
    std::int32_t slot = 0;
    EXPECT_EQ(QueuedEquip(&slot), greatsword->GetId()) << "2d6 beats 1d8; the pistol is no melee weapon";
    EXPECT_EQ(slot, static_cast<std::int32_t>(CQVInventory::kSlotRightHand));
    // Choosing only queues a request: the equip action has not run yet, so both hands must still
    // hold what they held before the call.
    EXPECT_EQ(Hero().GetInventory().GetEquippedItem(CQVInventory::kSlotRightHand), sword);
    EXPECT_EQ(Hero().GetInventory().GetEquippedItem(CQVInventory::kSlotLeftHand), dagger);
    EXPECT_EQ(Hero().GetCombatRound().GetCurrentAttackRecord().weaponAttackType, 0) << "the record as it was";

    // Nothing better carried: nothing asked for, whatever the target.
    Hero().ClearActionQueue(1);
    Hero().GetItemRepository(1).ExtractItem(greatsword);
    // The result is 1 here as well, although nothing gets queued. It cannot tell whether a swap
    // was asked for, which is why the queue is checked too.
    EXPECT_EQ(Hero().EquipBestMeleeWeapon(foe.GetId(), 0, 0), 1);
    EXPECT_EQ(QueuedEquip(), kInvalidObjectId);
}

TEST_F(WeaponChoiceTest, TheOffHandTakesOnlyALightWeaponThatFitsBesideTheMainOne)
{
    Worn(kSword, CQVInventory::kSlotRightHand);
    Carried(kGreatsword);
    CQVSItem* dagger = Carried(kDagger);
    // The second argument, 1, asks for the off hand. The greatsword hits harder but is passed
    // over, and the dagger goes to the left slot.
    Hero().EquipBestMeleeWeapon(Foe().GetId(), 1, 0);
    std::int32_t slot = 0;
    EXPECT_EQ(QueuedEquip(&slot), dagger->GetId());
    EXPECT_EQ(slot, static_cast<std::int32_t>(CQVInventory::kSlotLeftHand));

    Hero().ClearActionQueue(1);
    // The same dagger in the same repository is now refused: its size 2 was one below the hero's 3
    // and is three below 5.
    Hero().creatureSize = 5;
    Hero().EquipBestMeleeWeapon(Foe().GetId(), 1, 0);
    EXPECT_EQ(QueuedEquip(), kInvalidObjectId) << "three sizes below the creature";
}

TEST_F(WeaponChoiceTest, TheRangedChoiceWantsARangedWeaponItDoesNotHold)
{
    CQVSCreature& foe = Foe();
    CQVSItem* sword = Worn(kSword, CQVInventory::kSlotRightHand);
    Carried(kGreatsword);
    // Unlike the melee choice, this one answers 0 when it queues nothing, and a carried greatsword
    // does not count as a candidate.
    EXPECT_EQ(Hero().EquipBestRangedWeapon(foe.GetId()), 0) << "no ranged weapon";
    CQVSItem* pistol = Carried(kPistol);
    EXPECT_EQ(Hero().EquipBestRangedWeapon(foe.GetId()), 1);
    EXPECT_EQ(QueuedEquip(), pistol->GetId());
    EXPECT_EQ(Hero().GetInventory().GetEquippedItem(CQVInventory::kSlotRightHand), sword);

    Hero().ClearActionQueue(1);
    // The pistol moves from the repository straight into the hand without an equip action, so the
    // queue stays empty and any entry found below would come from the choice itself.
    Hero().GetItemRepository(1).ExtractItem(pistol);
    Hero().GetInventory().SetEquippedItem(CQVInventory::kSlotRightHand, *pistol);
    EXPECT_EQ(Hero().EquipBestRangedWeapon(foe.GetId()), 0) << "it holds the best already";
    EXPECT_EQ(QueuedEquip(), kInvalidObjectId);
}

TEST_F(WeaponChoiceTest, TheArmourChoiceCountsBaseArmourClassAndBonusProperties)
{
    EXPECT_EQ(Hero().EquipBestArmor(), 0) << "nothing worn, nothing to wear";
    CQVSItem* light = Worn(kLightArmour, CQVInventory::kSlotBody);
    CQVSItem* heavy = Carried(kHeavyArmour);
    EXPECT_EQ(Hero().EquipBestArmor(), 1);
    EXPECT_EQ(QueuedEquip(), heavy->GetId()) << "6 beats 3";

    // The entry for the heavy armour has to go first, or QueuedEquip would find it again after the
    // second choice.
    Hero().ClearActionQueue(1);
    CQVItemPropertyEntry bonus = Limitation(kPropertyArmorClassBonus, 0);
    // Cost value 2 picks row 2 of the bonus table, which gives 4. The light armour then counts 3 +
    // 4 = 7 against the heavy one's 6.
    bonus.costValue = 2;
    light->staticProperties.push_back(bonus);
    // The result stays 1 with nothing queued, because the best armour is already worn. A 0 came
    // only when there was no armour at all.
    EXPECT_EQ(Hero().EquipBestArmor(), 1);
    EXPECT_EQ(QueuedEquip(), kInvalidObjectId) << "3 and 4 of the bonus beat 6";
}

TEST_F(WeaponChoiceTest, AHitCannotHurtAnInvulnerableOrImmuneTarget)
{
    const CQVSItem* sword = Worn(kSword, CQVInventory::kSlotRightHand);
    CQVSCreature& foe = Foe();
    EXPECT_EQ(Hero().CanDamage(foe.GetId(), 0), 1);
    foe.plot = 1;
    EXPECT_EQ(Hero().CanDamage(foe.GetId(), 0), 0);
    // The flag is taken back so that the next refusal can come from the immunity alone.
    foe.plot = 0;
    // The sword's kind of damage is stopped in full.
    foe.SetImmunityPercentForFlag(sword->GetDamageFlags(), 100);
    EXPECT_EQ(Hero().CanDamage(foe.GetId(), 0), 0);
}

TEST_F(WeaponChoiceTest, StoppingAllCombatEndsTheFightEverywhere)
{
    CQVSCreature& foe = Foe();
    // Every value checked below is first moved away from its cleared state, on the creature and on
    // its combat round alike, so that each check can fail. The attacker is kept in two ways, as a
    // field and through RecordLastAttacker, and both must be forgotten.
    Hero().inCombat = 1;
    Hero().lastAttackerId = foe.GetId();
    Hero().RecordLastAttacker(foe.GetId(), 1);
    Hero().QueueAction(kActionEquipItem, CQVSObject::kNewGroup, {});
    CQVSCombatRound& round = Hero().GetCombatRound();
    round.roundStarted = 1;
    round.newAttackTarget = foe.GetId();
    Hero().StopAllCombat(0);
    EXPECT_EQ(Hero().GetQueuedActionCount(), 0);
    EXPECT_EQ(Hero().inCombat, 0);
    EXPECT_EQ(Hero().lastAttackerId, kInvalidObjectId);
    EXPECT_EQ(Hero().GetLastAttacker(), kInvalidObjectId);
    EXPECT_EQ(round.roundStarted, 0);
    EXPECT_EQ(round.newAttackTarget, kInvalidObjectId);
}

TEST_F(WeaponChoiceTest, DueKindTwoActionsLeaveTheRoundTogether)
{
    CQVSCombatRound& round = Hero().GetCombatRound();
    for (const auto& [type, due] : {std::pair{2, 500}, std::pair{1, 0}, std::pair{2, 4000}}) {
        auto action = std::make_unique<CQVSRoundAction>();
        action->actionType = static_cast<std::uint8_t>(type);
        action->actionTimer = due;
        round.scheduledActions.push_back(std::move(action));
    }
    // At 100 the kind-1 action with timer 0 is long due, yet it stays, since only kind 2 is looked
    // at.
    round.timer = 100;
    Hero().ClearDueScheduledActions();
    EXPECT_EQ(round.scheduledActions.size(), 3u) << "none of kind 2 due yet";
    round.timer = 600;
    // At 600 only the kind-2 action of 500 is due, but the one of 4000 leaves with it: one due
    // action of the kind takes out all of that kind. The kind-1 action is the one left.
    Hero().ClearDueScheduledActions();
    ASSERT_EQ(round.scheduledActions.size(), 1u);
    EXPECT_EQ(round.scheduledActions.front()->actionType, 1);
}

} // namespace

// The creature's item actions: equipping and unequipping, picking up,
// dropping, using an item's power and a medical item, and the release and
// receipt of items they share.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "server/app/CQVSPartyState.h"
#include "server/combat/CQVSCombatRound.h"
#include "server/creatures/CreatureEffectsFixture.h"
#include "server/creatures/EquipFixture.h"
#include "server/rules/CGameEffectData.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSQueuedAction.h"

namespace {

// Adds hand-built queue entries, a queue runner and readers for queued actions and sent results.
// Picking up, dropping and treating a creature each take two runs: the first queues the lead-up,
// such as facing and an animation, and the second does the work. How far the creature has got is
// kept on the creature itself, so a test can run one entry twice through a Run...Action method,
// set the phase by hand to reach the second run at once, or make a request and let RunQueue carry
// out the steps.
class ItemActionsTest : public EquipFixture {
protected:
    // The appearance row that AddRules gives model type B. The thrown-grenade test puts it in the
    // hero's Appearance_Type to get the full-body throw.
    static constexpr std::int32_t kAppearanceFullBody = 3;

    // The base rows go in first, then these are added to the same tables. Disease row 1 is the one
    // the medpack test's effect names in its integer 0, and its Subs_Save of 18 comes back as the
    // difficulty in the skill-check message.
    void AddRules(DataTools::RuleTableSet& set) override
    {
        EquipFixture::AddRules(set);
        DataTools::SetCells(set.tables["appearance"].table, kAppearanceFullBody, {{"MODELTYPE", "B"}});
        DataTools::SetCells(set.tables["disease"].table, 1, {{"Label", "marsh_fever"}, {"Subs_Save", "18"}});
    }

    // Lists the types front first, so comparing with a literal list checks the order of the steps
    // and also that nothing else was queued.
    std::vector<std::int32_t> QueuedTypes() const
    {
        std::vector<std::int32_t> types;
        for (const CQVSQueuedAction& entry : m_hero->GetActionQueue()) {
            types.push_back(entry.type);
        }
        return types;
    }

    // The item result messages (major 12) the player received, by minor.
    std::vector<std::uint8_t> ItemResults()
    {
        std::vector<std::uint8_t> minors;
        // Take removes what it returns, so a later call sees only newer results. That is why some
        // tests call ItemResults and ignore the value: it clears out messages from the setup.
        for (const auto& message : m_client.Take(CQVSMessage::kMajorItemAction)) {
            minors.push_back(message.minor);
        }
        return minors;
    }

    // Builds the entry without queueing it. The tests pass it to RunPickUpItemAction themselves
    // and may pass the same one again for the second phase.
    std::unique_ptr<CQVSQueuedAction> PickUp(CQVSItem* item)
    {
        return Entry(kActionPickUpItem, ActionParameters(CQVSActionParameter::Object(item->GetId()),
                                                         CQVSActionParameter::Object(kInvalidObjectId),
                                                         CQVSActionParameter::Int(1)));
    }

    // A carried grenade whose one power has no uses left.
    CQVSItem* SpentGrenade()
    {
        CQVSItem* grenade = Carried(kFlashGrenade);
        CQVItemPropertyEntry power = UseProperty(1);
        power.subtype = 1;
        // The property's usable count and the item's charges both go to zero, which makes
        // GetUsesLeft(0) return 0. The item is still carried and still has its power at index 0,
        // so a use fails on the uses and not on a missing item or property.
        power.usable = 0;
        grenade->useProperties.push_back(power);
        grenade->charges = 0;
        return grenade;
    }

    // Runs the hero's queue every 100 ms of world time from the test's
    // start plus firstMs to lastMs, until the queue is empty.
    void RunQueue(std::uint32_t firstMs, std::uint32_t lastMs)
    {
        // Offsets count from kTime, not from where an earlier call stopped. To continue an action
        // already under way, start past the last offset used, as with 0 to 700 and then 800 to
        // 2000; starting at 0 again turns the clock back. Reaching lastMs with entries left is not
        // reported, so the caller has to check the outcome.
        for (std::uint32_t ms = firstMs; ms <= lastMs && Hero().GetQueuedActionCount() > 0; ms += 100) {
            SetWorldTime(kDay, kTime + ms);
            Hero().RunActionQueue(kDay, kTime + ms, 0);
        }
    }

    // The point fills parameters 1 to 3, so its height is parameter 3. The last parameter is 0 for
    // ordinary items in these tests and 1 for dropping credits.
    std::unique_ptr<CQVSQueuedAction> Drop(ObjectId item, const Vector& point, std::int32_t mode)
    {
        return Entry(kActionDropItem,
                     ActionParameters(CQVSActionParameter::Object(item), CQVSActionParameter::Float(point.x),
                                      CQVSActionParameter::Float(point.y), CQVSActionParameter::Float(point.z),
                                      CQVSActionParameter::Int(mode)));
    }
};

TEST_F(ItemActionsTest, EquippingFromTheCarriedItemsAndBack)
{
    CQVSItem* sword = Carried(kSword);
    sword->weight = 30;
    // Drops events from the setup, so the full comparison with ScriptEvents below holds exactly
    // the one that the equip posts.
    ClearEvents();
    // The left hand is asked for, but with both hands empty the sword goes to the right one. The
    // value 4 passed along is then found in handValues[1].
    EXPECT_EQ(Hero().EquipItemNow(sword, CQVInventory::kSlotLeftHand, 4), 1);
    EXPECT_EQ(Hero().GetInventory().GetEquippedItem(CQVInventory::kSlotRightHand), sword) << "empty hands";
    EXPECT_EQ(Hero().GetItemRepository(1).GetCount(), 0);
    EXPECT_EQ(Hero().handValues[1], 4);
    EXPECT_EQ(Hero().equippedWeight, 30);
    const std::vector<PostedEvent> equipped = {{Hero().GetId(), ModuleId(), 38, sword->GetId()}};
    EXPECT_EQ(ScriptEvents(), equipped);

    // A two-handed sword sends both hands' items back among the carried
    // items.
    Hero().creatureSize = 3;
    CQVSItem* pistol = Carried(kPistol);
    CQVSItem* other = Carried(kSword);
    EXPECT_EQ(Hero().EquipItemNow(other, CQVInventory::kSlotLeftHand, 0), 1);
    ASSERT_EQ(Hero().GetInventory().GetEquippedItem(CQVInventory::kSlotLeftHand), other);
    CQVSItem* great = Carried(kGreatsword);
    great->weight = 60;
    // The greatsword needs both hands, so equipping it first clears them. The equipped weight ends
    // at its 60 alone, with the first sword's 30 taken off again.
    EXPECT_EQ(Hero().EquipItemNow(great, CQVInventory::kSlotRightHand, 0), 1);
    EXPECT_EQ(Hero().GetInventory().GetEquippedItem(CQVInventory::kSlotRightHand), great);
    EXPECT_EQ(Hero().GetInventory().GetEquippedItem(CQVInventory::kSlotLeftHand), nullptr);
    for (const CQVSItem* back : {pistol, sword, other}) {
        EXPECT_EQ(Hero().GetItemRepository(1).ContainsItem(back, 0), 1);
    }
    // The three are the pistol, which was never worn, and the two swords that came off. The
    // greatsword has left the carried items for the hand.
    EXPECT_EQ(Hero().GetItemRepository(1).GetCount(), 3);
    EXPECT_EQ(Hero().equippedWeight, 60);

    CQVSItem* out = nullptr;
    // The invalid id as target means the creature's own carried items, and the item taken off
    // comes back through the out pointer.
    EXPECT_EQ(Hero().UnequipItemNow(great, kInvalidObjectId, 1, &out, 0), 1);
    EXPECT_EQ(out, great);
    EXPECT_EQ(Hero().GetInventory().HasItemEquipped(great), 0);
    EXPECT_EQ(Hero().GetItemRepository(1).ContainsItem(great, 0), 1);
    EXPECT_EQ(Hero().equippedWeight, 0);
    EXPECT_EQ(Hero().UnequipItemNow(great, kInvalidObjectId, 1, &out, 0), 0) << "no longer worn";
    // This is the first read of the results in the test, so it also shows that the successful
    // equips, and the swords they pushed out of the hands, sent no item result.
    EXPECT_EQ(ItemResults(), (std::vector<std::uint8_t>{7, 8})) << "taken off, then refused";
}

TEST_F(ItemActionsTest, OneOfAStackIsEquipped)
{
    CQVSItem* grenades = Carried(kGrenade, 3);
    // The item is carried, so only the slot check can refuse it. Minor 2 is the answer that
    // refused equip requests get as well.
    EXPECT_EQ(Hero().EquipItemNow(grenades, CQVInventory::kSlotRightHand, 0), 0) << "no slot takes grenades";
    EXPECT_EQ(ItemResults(), std::vector<std::uint8_t>{2});
    CQVSItem* rings = NewItem(kRing, 1);
    // The ring exists but belongs to nobody. EquipItemNow takes items from the creature's own
    // possession and does not pick up loose ones.
    EXPECT_EQ(Hero().EquipItemNow(rings, 0x4000, 0), 0) << "not carried";
}

TEST_F(ItemActionsTest, TheLeftWeaponTakesTheRightHandWhenTheRightGoes)
{
    Hero().creatureSize = 2;
    CQVSItem* right = Carried(kPistol);
    CQVSItem* left = Carried(kPistol);
    ASSERT_EQ(Hero().EquipItemNow(right, CQVInventory::kSlotRightHand, 0), 1);
    ASSERT_EQ(Hero().EquipItemNow(left, CQVInventory::kSlotLeftHand, 0), 1);
    ASSERT_EQ(Hero().GetInventory().GetEquippedItem(CQVInventory::kSlotLeftHand), left);
    EXPECT_EQ(Hero().ReleaseRangedPair(left), 1);
    // One unequip call does both steps: it empties the right hand and then moves the left weapon
    // across. The out pointer may be null when the caller has no use for the item.
    EXPECT_EQ(Hero().UnequipItemNow(right, kInvalidObjectId, 1, nullptr, 0), 1);
    EXPECT_EQ(Hero().GetInventory().GetEquippedItem(CQVInventory::kSlotRightHand), left);
    EXPECT_EQ(Hero().GetInventory().GetEquippedItem(CQVInventory::kSlotLeftHand), nullptr);
}

TEST_F(ItemActionsTest, EquipRequestsInCombatAndRetargeting)
{
    CQVSItem* vest = Carried(kVest);
    Hero().inCombat = 1;
    Hero().combatEngagement = 1;
    // Body armour is refused at the request itself when the hero is in combat with engagement 1.
    // The player gets both a feedback text and the minor 2 answer, and nothing is queued.
    EXPECT_EQ(Hero().RequestEquipItem(vest->GetId(), CQVInventory::kSlotBody, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(Feedback(), std::vector<std::uint16_t>{CQVSCreature::kFeedbackArmourInCombat});
    EXPECT_EQ(ItemResults(), std::vector<std::uint8_t>{2});

    // The hero is still in combat; only the engagement changes, and the same request is now
    // accepted. The single queued entry below also shows that the refused request left none
    // behind.
    Hero().combatEngagement = 2;
    EXPECT_EQ(Hero().RequestEquipItem(vest->GetId(), CQVInventory::kSlotBody, 0, 0, 0, 0, 0), 1);
    EXPECT_EQ(QueuedTypes(), std::vector<std::int32_t>{kActionEquipItem});
    CQVSItem* other = Carried(kVest);
    EXPECT_EQ(Hero().RequestEquipItem(other->GetId(), CQVInventory::kSlotBody, 0, 0, 0, 0, 0), 1);
    ASSERT_EQ(QueuedTypes(), std::vector<std::int32_t>{kActionEquipItem}) << "the waiting one is retargeted";
    ObjectId queued = kInvalidObjectId;
    // The second request did not add an entry but replaced the item in parameter 0 of the waiting
    // one, so the last vest asked for is the one that will be put on.
    Hero().GetActionQueue().front().GetObjectId(0, queued);
    EXPECT_EQ(queued, other->GetId());

    // In direct combat a hand item waits in the round.
    Hero().combatEngagement = 1;
    CQVSItem* sword = Carried(kSword);
    EXPECT_EQ(Hero().RequestEquipItem(sword->GetId(), CQVInventory::kSlotRightHand, 0, 0, 0, 0, 1), 1);
    ASSERT_EQ(Hero().GetCombatRound().scheduledActions.size(), 1u);
    EXPECT_EQ(Hero().GetCombatRound().scheduledActions.front()->actionType, CQVSRoundAction::kEquip);
}

TEST_F(ItemActionsTest, TheRoundTakesEquipmentChangesFirstAndShortensItself)
{
    // A round under way with four attacks waiting: the limit of the other
    // actions does not hold the equip back, and each change takes its
    // 1500 ms out of the round.
    CQVSCombatRound& round = Hero().GetCombatRound();
    round.roundStarted = 1;
    // Two changes of 1500 ms use this up exactly: the equip brings 3000 down to 1500, and the
    // unequip further down brings 1500 to 0.
    round.roundLength = 3000;
    for (int attack = 0; attack < 4; ++attack) {
        round.ScheduleAttack(Hero().GetId(), 0, 1, 1500, 1);
    }
    Hero().inCombat = 1;
    Hero().combatEngagement = 1;
    CQVSItem* sword = Carried(kSword);
    // The 7 and the 9 differ so that a mix-up between the two would show: 7 has to arrive as
    // requestArgument and 9 as requestFlag.
    EXPECT_EQ(Hero().RequestEquipItem(sword->GetId(), CQVInventory::kSlotRightHand, 0, 0, 7, 9, 1), 1);
    ASSERT_EQ(round.scheduledActions.size(), 5u);
    // Four attacks were scheduled earlier, yet the equip is at the front, so equipment changes are
    // inserted ahead of them and not appended.
    const CQVSRoundAction& equip = *round.scheduledActions.front();
    EXPECT_EQ(equip.actionType, CQVSRoundAction::kEquip);
    EXPECT_EQ(equip.target, sword->GetId());
    EXPECT_EQ(equip.inventorySlot, CQVInventory::kSlotRightHand);
    EXPECT_EQ(equip.animationTime, 1500);
    EXPECT_EQ(equip.requestArgument, 7) << "the flag";
    EXPECT_EQ(equip.requestFlag, 9) << "the request flag";
    EXPECT_EQ(round.roundLength, 1500);

    constexpr ObjectId kGone = 0x00ABCDEF;
    // ScheduleEquip looks the item up and schedules nothing when it is not found. ScheduleUnequip
    // makes no such check, so the same id is accepted there and the entry goes to the front,
    // before the equip.
    round.ScheduleEquip(kGone, CQVInventory::kSlotRightHand, 0, 0);
    EXPECT_EQ(round.scheduledActions.size(), 5u) << "no equip of a missing item";
    round.ScheduleUnequip(kGone, 0x00ABCDEE, 3);
    ASSERT_EQ(round.scheduledActions.size(), 6u) << "an unequip whatever became of its item";
    const CQVSRoundAction& unequip = *round.scheduledActions.front();
    EXPECT_EQ(unequip.actionType, CQVSRoundAction::kUnequip);
    EXPECT_EQ(unequip.target, kGone);
    EXPECT_EQ(unequip.targetRepository, 0x00ABCDEEu);
    EXPECT_EQ(unequip.requestArgument, 3);
    EXPECT_EQ(round.roundLength, 0);

    // Once due, the equip is carried out with its slot and values.
    round.scheduledActions.remove_if([](const auto& action) { return action->actionType != CQVSRoundAction::kEquip; });
    // With the attacks and the unequip removed, the equip is all that is left to apply. Applying
    // it does not equip anything yet: the change leaves the round and becomes an entry in the
    // action queue, with the slot in parameter 1 and the 7 in parameter 2.
    Hero().ApplyScheduledEquipChanges();
    EXPECT_TRUE(round.scheduledActions.empty());
    ASSERT_FALSE(Hero().GetActionQueue().empty());
    std::int32_t slot = 0;
    std::int32_t value = 0;
    Hero().GetActionQueue().front().GetInt(1, slot);
    Hero().GetActionQueue().front().GetInt(2, value);
    EXPECT_EQ(slot, static_cast<std::int32_t>(CQVInventory::kSlotRightHand));
    EXPECT_EQ(value, 7);
}

TEST_F(ItemActionsTest, TheEquipActionNeedsItsThreeParameters)
{
    CQVSItem* sword = Carried(kSword);
    auto shortEntry = Entry(kActionEquipItem, ActionParameters(CQVSActionParameter::Object(sword->GetId()),
                                                               CQVSActionParameter::Int(0x10)));
    // Two parameters in place of three make the action fail before it changes anything: the sword
    // is still carried, so the full entry after it can equip it.
    EXPECT_EQ(Hero().RunEquipItemAction(*shortEntry), kActionFailed);
    auto entry = Entry(kActionEquipItem,
                       ActionParameters(CQVSActionParameter::Object(sword->GetId()), CQVSActionParameter::Int(0x10),
                                        CQVSActionParameter::Int(0)));
    EXPECT_EQ(Hero().RunEquipItemAction(*entry), kActionDone);
    EXPECT_EQ(Hero().GetInventory().GetEquippedItem(CQVInventory::kSlotRightHand), sword);
    // Parameter 1 is the repository to put the item in. The invalid id stands for the creature's
    // own carried items, where the sword is found afterwards.
    auto unequip = Entry(kActionUnequipItem, ActionParameters(CQVSActionParameter::Object(sword->GetId()),
                                                              CQVSActionParameter::Object(kInvalidObjectId),
                                                              CQVSActionParameter::Int(0)));
    EXPECT_EQ(Hero().RunUnequipItemAction(*unequip), kActionDone);
    EXPECT_EQ(Hero().GetItemRepository(1).ContainsItem(sword, 0), 1);
}

TEST_F(ItemActionsTest, TheRunnerEquipsAndUnequipsThroughTheQueue)
{
    CQVSItem* sword = Carried(kSword);
    ASSERT_EQ(Hero().RequestEquipItem(sword->GetId(), CQVInventory::kSlotRightHand, 0, 0, 0, 0, 0), 1);
    // One pass is enough, with the clock unmoved: outside combat, a queued equip or unequip has no
    // lead-up and is finished in the run that starts it.
    Hero().RunActionQueue(kDay, kTime, 0);
    EXPECT_EQ(Hero().GetInventory().GetEquippedItem(CQVInventory::kSlotRightHand), sword);
    EXPECT_EQ(Hero().GetQueuedActionCount(), 0);
    ASSERT_EQ(Hero().RequestUnequipItem(sword->GetId(), kInvalidObjectId, 0, 0, 0), 1);
    Hero().RunActionQueue(kDay, kTime, 0);
    EXPECT_EQ(Hero().GetInventory().HasItemEquipped(sword), 0);
    EXPECT_EQ(Hero().GetItemRepository(1).ContainsItem(sword, 0), 1);
}

TEST_F(ItemActionsTest, APickUpWalksOnlyBeyondArmsReach)
{
    // The two distances sit on either side of the limit, which is inclusive: at 1.1 the item is
    // within reach, at 1.11 the creature has to walk. The 1.0 added to the position below is where
    // the hero stands.
    for (const float distance : {1.1f, 1.11f}) {
        Hero().ClearActionQueue(0);
        CQVSItem* item = NewItem(kMedpack);
        item->PlaceInArea(m_area.get(), 0, Vector{1.0f + distance, 0.0f, 0.0f});
        auto entry = PickUp(item);
        EXPECT_EQ(Hero().RunPickUpItemAction(*entry), kActionDone);
        if (distance <= 1.1f) {
            // The first run does not take the item. It queues the turn, the animation and a
            // pick-up again behind them, and sets pickUpPhase to 1.
            EXPECT_EQ(QueuedTypes(), (std::vector<std::int32_t>{kActionFaceObject, kActionPlayAnimation,
                                                                kActionPickUpItem}));
            EXPECT_EQ(QueuedAnimation(), 10059);
            // The phase belongs to the creature and not to the entry, which is why running the
            // same entry again takes the item and sets the phase back to 0.
            EXPECT_EQ(Hero().pickUpPhase, 1);
            // The second run takes it.
            EXPECT_EQ(Hero().RunPickUpItemAction(*entry), kActionDone);
            EXPECT_EQ(item->possessor, Hero().GetId());
            EXPECT_EQ(Hero().pickUpPhase, 0);
            EXPECT_EQ(ItemResults(), std::vector<std::uint8_t>{5});
        } else {
            // The walk replaces the animation here: the creature moves and turns first, and the
            // pick-up is queued again behind both. The steps carry one group id.
            EXPECT_EQ(QueuedTypes(),
                      (std::vector<std::int32_t>{kActionMoveToPoint, kActionFaceObject, kActionPickUpItem}));
            for (const CQVSQueuedAction& queued : Hero().GetActionQueue()) {
                EXPECT_EQ(queued.groupId, 7);
            }
        }
    }
    // An owned item fails without a message. (Clearing the queue took back
    // the pick-up still queued, with its message.)
    Hero().ClearActionQueue(0);
    ItemResults();
    CQVSItem* owned = Carried(kMedpack);
    EXPECT_EQ(Hero().RunPickUpItemAction(*PickUp(owned)), kActionFailed);
    EXPECT_EQ(ItemResults(), std::vector<std::uint8_t>{});
}

TEST_F(ItemActionsTest, ADropReachesHighOrLow)
{
    // The height of the drop point chooses the animation. 1.5 gives the high one, 10060; 1.0 gives
    // 10059, the same one that a pick-up within reach plays.
    for (const auto& [height, animation] : {std::pair{1.5f, 10060}, std::pair{1.0f, 10059}}) {
        Hero().ClearActionQueue(0);
        ItemResults();
        CQVSItem* item = Carried(kVest);
        auto entry = Drop(item->GetId(), Vector{1.5f, 0.0f, height}, 0);
        EXPECT_EQ(Hero().RunDropItemAction(*entry), kActionDone);
        EXPECT_EQ(QueuedAnimation(), animation) << height;
        // The second run does the drop. It clears the possessor, puts the item in the area and
        // takes it off the carried list, and the two runs together send one result, minor 3.
        EXPECT_EQ(Hero().RunDropItemAction(*entry), kActionDone);
        EXPECT_EQ(item->possessor, kInvalidObjectId);
        EXPECT_EQ(item->GetAreaId(), m_area->GetId());
        EXPECT_EQ(Hero().GetItemRepository(1).ContainsItem(item, 0), 0);
        EXPECT_EQ(ItemResults(), std::vector<std::uint8_t>{3});
    }
    // Far off, the creature walks there first; an item of someone else is
    // refused.
    CQVSItem* item = Carried(kMedpack);
    Hero().ClearActionQueue(0);
    ItemResults();
    // The point is 4 away from the hero at x 1.0, so this run only queues the walk, the turn
    // towards the point and the drop again. It counts as done and sends no result.
    EXPECT_EQ(Hero().RunDropItemAction(*Drop(item->GetId(), Vector{5.0f, 0.0f, 0.0f}, 0)), kActionDone);
    EXPECT_EQ(QueuedTypes(), (std::vector<std::int32_t>{kActionMoveToPoint, kActionFacePoint, kActionDropItem}));
    CQVSItem* loose = NewItem(kMedpack);
    EXPECT_EQ(Hero().RunDropItemAction(*Drop(loose->GetId(), Vector{1.0f, 0.0f, 0.0f}, 0)), kActionFailed);
    // The one result comes from the loose item. Unlike a refused pick-up of an owned item, which
    // is silent, a refused drop answers with minor 4.
    EXPECT_EQ(ItemResults(), std::vector<std::uint8_t>{4});
}

TEST_F(ItemActionsTest, DroppedCreditsComeOffThePartysCredits)
{
    // Credits made for the drop name the creature as their possessor.
    for (const auto& [held, left] : {std::pair{500u, 200u}, std::pair{200u, 0u}}) {
        Core().GetPartyState().SetGold(held);
        // Starts in the second phase, so a single run makes the drop without the turn and
        // animation.
        Hero().dropPhase = 1;
        CQVSItem* credits = NewItem(kCredits, 300);
        credits->possessor = Hero().GetId();
        EXPECT_EQ(Hero().RunDropItemAction(*Drop(credits->GetId(), Vector{1.0f, 0.0f, 0.0f}, 1)), kActionDone);
        // 500 less 300 leaves 200. With only 200 held the result stops at 0, where an unsigned
        // subtraction would have wrapped round to a huge sum. The dropped pile keeps its 300 in
        // both cases.
        EXPECT_EQ(Core().GetPartyState().GetGold(), left);
        EXPECT_EQ(credits->stackSize, 300);
    }
}

TEST_F(ItemActionsTest, OnlyCreditsOfTheCreaturesOwnAreDroppedAsCredits)
{
    CQVSCreature& other = Make<CQVSCreature>(1.5f);
    CQVSItem* pile = NewItem(kCredits, 300);
    pile->PlaceInArea(m_area.get(), 0, Vector{1.5f, 0.0f, 0.0f});
    CQVSItem* others = NewItem(kCredits, 300);
    others->possessor = other.GetId();
    CQVSItem* vest = Carried(kVest);
    // Each item breaks one condition: the pile has no possessor, the second credits belong to
    // another creature, and the vest is the hero's own but is not credits. The refusal has to come
    // before any change, so the party's 500 and the item's possessor must be as they were.
    for (CQVSItem* item : {pile, others, vest}) {
        Core().GetPartyState().SetGold(500);
        Hero().dropPhase = 1;
        ItemResults();
        const ObjectId holder = item->possessor;
        EXPECT_EQ(Hero().RunDropItemAction(*Drop(item->GetId(), Vector{1.0f, 0.0f, 0.0f}, 1)), kActionFailed);
        EXPECT_EQ(ItemResults(), std::vector<std::uint8_t>{4});
        EXPECT_EQ(Core().GetPartyState().GetGold(), 500u);
        EXPECT_EQ(item->possessor, holder);
    }
    EXPECT_EQ(Hero().GetItemRepository(1).ContainsItem(vest, 0), 1);
}

TEST_F(ItemActionsTest, ReleasingAndReceiving)
{
    CQVSItem* bag = Carried(kSatchel);
    CQVSItem* other = NewItem(kSatchel);
    EXPECT_EQ(Hero().ReceiveItem(other, kInvalidObjectId, bag->GetId(), 0), 0) << "a container into a container";
    EXPECT_EQ(other->possessor, kInvalidObjectId);
    CQVSItem* pack = NewItem(kMedpack);
    // The second argument names the giver. The pack has no possessor, so naming the hero as its
    // giver does not match and the receipt is refused.
    EXPECT_EQ(Hero().ReceiveItem(pack, Hero().GetId(), kInvalidObjectId, 0), 0) << "not the giver's";
    // With no giver named, a loose item is accepted. Its possessor becomes the bag and not the
    // hero, although the hero carries the bag.
    EXPECT_EQ(Hero().ReceiveItem(pack, kInvalidObjectId, bag->GetId(), 0), 1);
    EXPECT_EQ(pack->possessor, bag->GetId());
    // ReleaseItem also finds items inside containers the creature carries, so the pack counts as
    // the hero's through the bag. Once out, it has no possessor and a second release returns 0.
    EXPECT_EQ(Hero().ReleaseItem(pack, 0, 0, nullptr), 1) << "out of a carried container";
    EXPECT_EQ(pack->possessor, kInvalidObjectId);
    EXPECT_EQ(Hero().ReleaseItem(pack, 0, 0, nullptr), 0) << "no longer the creature's";

    CQVSItem* sword = Carried(kSword);
    ASSERT_EQ(Hero().EquipItemNow(sword, CQVInventory::kSlotRightHand, 0), 1);
    // Releasing a worn item needs no unequip beforehand: the slot is emptied and its weight taken
    // off as part of the release.
    EXPECT_EQ(Hero().ReleaseItem(sword, 0, 0, nullptr), 1);
    EXPECT_EQ(Hero().GetInventory().HasItemEquipped(sword), 0);
    EXPECT_EQ(Hero().equippedWeight, 0);
}

TEST_F(ItemActionsTest, AGrenadeThrownAtAPointFiresThenEnds)
{
    Hero().GetStatistics().Appearance_Type = kAppearanceFullBody;
    CQVSItem* grenade = Carried(kFlashGrenade, 2);
    CQVItemPropertyEntry power = UseProperty(7);
    power.subtype = 1;
    grenade->useProperties.push_back(power);
    auto entry = Entry(kActionUseItemOrTalent,
                       ActionParameters(CQVSActionParameter::Object(grenade->GetId()), CQVSActionParameter::Int(0),
                                        CQVSActionParameter::Int(0), CQVSActionParameter::Object(kInvalidObjectId),
                                        CQVSActionParameter::Float(10.9f), CQVSActionParameter::Float(0.0f),
                                        CQVSActionParameter::Float(0.0f), CQVSActionParameter::Int(0)));
    // Sets the clock and runs the same entry again, so each call continues one use. The offsets
    // are chosen around the effect time, with 699 just before it and 700 on it, and 1500 for the
    // end.
    auto at = [&](std::uint32_t ms) {
        SetWorldTime(kDay, kTime + ms);
        return Hero().RunUseItemAction(*entry);
    };
    EXPECT_EQ(at(0), kActionInProgress);
    // The entry was built with 8 parameters and the first run adds a ninth. Both lengths are
    // therefore valid, while the entry of 2 at the end of this test is not.
    EXPECT_EQ(entry->parameterCount, 9);
    // The hero stands at x 1.0 and the target at 10.9, so the throw covers 9.9, just under the 10
    // m limit.
    EXPECT_EQ(Hero().GetAnimation(), 10130) << "full body, nearer than 10 m";
    EXPECT_EQ(at(699), kActionInProgress);
    EXPECT_TRUE(EventKindsFor(Hero().GetId()).empty());
    EXPECT_EQ(at(700), kActionInProgress);
    EXPECT_EQ(EventKindsFor(Hero().GetId()), std::vector<std::uint32_t>{kEventSpellImpact});
    EXPECT_EQ(at(1000), kActionInProgress);
    EXPECT_EQ(EventKindsFor(Hero().GetId()).size(), 1u) << "fired once";
    EXPECT_EQ(at(1500), kActionDone);
    EXPECT_EQ(Hero().useItemFlag, 0);

    // An entry of another length fails.
    auto odd = Entry(kActionUseItemOrTalent, ActionParameters(CQVSActionParameter::Object(grenade->GetId()),
                                                              CQVSActionParameter::Int(0)));
    EXPECT_EQ(Hero().RunUseItemAction(*odd), kActionFailed);
}

TEST_F(ItemActionsTest, AnExhaustedPowerFailsBeforeTheSpell)
{
    CQVSItem* grenade = SpentGrenade();
    auto entry = Entry(kActionUseItemOrTalent,
                       ActionParameters(CQVSActionParameter::Object(grenade->GetId()), CQVSActionParameter::Int(0),
                                        CQVSActionParameter::Int(0), CQVSActionParameter::Object(kInvalidObjectId),
                                        CQVSActionParameter::Float(3.0f), CQVSActionParameter::Float(0.0f),
                                        CQVSActionParameter::Float(0.0f), CQVSActionParameter::Int(0)));
    ASSERT_EQ(grenade->GetUsesLeft(0), 0);
    // Set because the busy status checked at the end is shown for a party member that the player
    // controls.
    Hero().playerControlled = 1;
    EXPECT_EQ(Hero().RunUseItemAction(*entry), kActionFailed);
    EXPECT_EQ(Feedback(), std::vector<std::uint16_t>{CQVSCreature::kFeedbackNoUsesLeft});
    EXPECT_TRUE(EventKindsFor(Hero().GetId()).empty());
    EXPECT_EQ(m_itemLink.memberStatuses,
              (std::vector<std::pair<ObjectId, std::int32_t>>{{Hero().GetId() | kClientObjectIdBit, 48208}}))
        << "the player's party member shows it is busy";
}

TEST_F(ItemActionsTest, ARequestedItemPowerStartsAFreshUse)
{
    // Spent: the use fails on its uses before anything is cast.
    CQVSItem* spent = SpentGrenade();
    // The request is accepted although the grenade is spent. The uses are checked when the entry
    // runs, so the feedback appears only after RunQueue.
    ASSERT_EQ(Hero().RequestUseItemPower(spent->GetId(), 0, 0, kInvalidObjectId, 5, 6, 0, Vector{3.0f, 0.0f, 0.0f},
                                         1, 1),
              1);
    RunQueue(0, 2000);
    EXPECT_EQ(Feedback(), std::vector<std::uint16_t>{CQVSCreature::kFeedbackNoUsesLeft});
    EXPECT_TRUE(EventKindsFor(Hero().GetId()).empty()) << "nothing fired";

    // With uses left it fires once its effect time has passed, and not
    // before.
    CQVSItem* grenade = Carried(kFlashGrenade, 2);
    CQVItemPropertyEntry power = UseProperty(7);
    power.subtype = 1;
    grenade->useProperties.push_back(power);
    // The first half has moved the clock on, so it goes back to the start before the second use is
    // requested.
    SetWorldTime(kDay, kTime);
    ASSERT_EQ(Hero().RequestUseItemPower(grenade->GetId(), 0, 0, kInvalidObjectId, 5, 6, 0,
                                         Vector{3.0f, 0.0f, 0.0f}, 1, 1),
              1);
    RunQueue(0, 700);
    EXPECT_TRUE(EventKindsFor(Hero().GetId()).empty()) << "still winding up";
    // Continues at the next 100 ms step without turning the clock back. The impact comes once, and
    // the queue is empty by the end.
    RunQueue(800, 2000);
    EXPECT_EQ(EventKindsFor(Hero().GetId()), std::vector<std::uint32_t>{kEventSpellImpact});
    EXPECT_EQ(Hero().GetQueuedActionCount(), 0);
}

TEST_F(ItemActionsTest, PickUpAndDropRequestsRunThroughTheQueue)
{
    CQVSItem* rope = NewItem(kMedpack);
    rope->PlaceInArea(m_area.get(), 0, Vector{1.5f, 0.0f, 0.0f});
    EXPECT_EQ(Hero().RequestPickUpItem(0x7EFFFFF0, kInvalidObjectId, 1), 0) << "no such item";
    ASSERT_EQ(Hero().RequestPickUpItem(rope->GetId(), kInvalidObjectId, 1), 1);
    // Several passes are needed, since the request goes through the turn, the animation and both
    // phases of the pick-up before the item changes hands.
    RunQueue(0, 3000);
    EXPECT_EQ(rope->possessor, Hero().GetId());
    EXPECT_EQ(Hero().GetItemRepository(1).ContainsItem(rope, 0), 1);

    ItemResults();
    ASSERT_EQ(Hero().RequestDropItem(rope->GetId(), Vector{1.8f, 0.0f, 0.0f}, 0), 1);
    RunQueue(0, 3000);
    EXPECT_EQ(rope->possessor, kInvalidObjectId);
    EXPECT_EQ(rope->GetAreaId(), m_area->GetId());
    EXPECT_FLOAT_EQ(rope->GetPosition().x, 1.8f);
    EXPECT_EQ(ItemResults(), std::vector<std::uint8_t>{3});

    // Worn body armour stays on in combat; a creature that takes no
    // commands queues nothing.
    CQVSItem* plate = Worn(kArmour, CQVInventory::kSlotBody);
    Hero().inCombat = 1;
    Feedback();
    EXPECT_EQ(Hero().RequestDropItem(plate->GetId(), Vector{1.5f, 0.0f, 0.0f}, 0), 0);
    EXPECT_EQ(Feedback(), std::vector<std::uint16_t>{CQVSCreature::kFeedbackArmourOffInCombat});
    // Combat is switched off again so that the commandable flag is the one reason left for the two
    // refusals below.
    Hero().inCombat = 0;
    Hero().commandable = 0;
    EXPECT_EQ(Hero().RequestPickUpItem(rope->GetId(), kInvalidObjectId, 1), 0);
    EXPECT_EQ(Hero().RequestDropItem(plate->GetId(), Vector{1.5f, 0.0f, 0.0f}, 0), 0);
    // Covers the refused armour drop as well: none of the three refused requests left an entry
    // behind.
    EXPECT_EQ(Hero().GetQueuedActionCount(), 0);
}

TEST_F(ItemActionsTest, AMedpackRequestedForACreatureTreatsIt)
{
    AIMaster().SetEffectHandler(std::make_unique<KeepEveryEffect>());
    CQVSCreature& patient = Make<CQVSCreature>(1.5f);
    patient.GetStatistics().IsPC = 0;
    patient.maxHitPoints = 30;
    patient.hitPoints = 10;
    // With two in the stack the item remains after one is used, and its count can still be read.
    CQVSItem* medpack = Carried(kMedpack, 2);
    ASSERT_EQ(Hero().RequestUseItemOnCreature(medpack->GetId(), patient.GetId(), 0), 1);
    RunQueue(0, 3000);
    EXPECT_EQ(medpack->stackSize, 1) << "one used";
    // A treatment leaves two effects on the patient, the healing being the second. The next test
    // lists both with their values.
    ASSERT_EQ(patient.GetEffectCount(), 2);
    EXPECT_EQ(patient.GetEffect(1)->type, 39) << "healed";
}

TEST_F(ItemActionsTest, AMedpackCuresADiseaseAndHeals)
{
    AIMaster().SetEffectHandler(std::make_unique<KeepEveryEffect>());
    CQVSCreature& patient = Make<CQVSCreature>(1.5f);
    patient.maxHitPoints = 30;
    patient.hitPoints = 10;
    auto* disease = new CGameEffectData(1);
    // An effect of type 5 is the disease, and its integer 0 is the row in the disease table, here
    // the one that AddRules filled.
    disease->type = 5;
    disease->SetInt(0, 1);
    patient.ApplyGameEffect(disease, 0, 0);
    ASSERT_EQ(patient.GetEffectCount(), 1);
    CQVSItem* medpack = Carried(kMedpack, 2);
    // The entry takes the patient first and the medpack second, the reverse of the order in
    // RequestUseItemOnCreature.
    auto entry = Entry(kActionUseItemOnCreature,
                       ActionParameters(CQVSActionParameter::Object(patient.GetId()),
                                        CQVSActionParameter::Object(medpack->GetId()), CQVSActionParameter::Int(0),
                                        CQVSActionParameter::Int(0)));
    EXPECT_EQ(Hero().RunUseItemOnCreatureAction(*entry), kActionDone);
    EXPECT_EQ(QueuedAnimation(), 10017);
    // The first run only queued the animation. Clearing here leaves just the messages of the
    // second run, which makes the roll and applies the effects.
    m_client.received.clear();
    EXPECT_EQ(Hero().RunUseItemOnCreatureAction(*entry), kActionDone);

    std::vector<std::pair<std::uint16_t, std::int32_t>> effects;
    for (std::int32_t index = 0; index < patient.GetEffectCount(); ++index) {
        effects.emplace_back(patient.GetEffect(index)->type, patient.GetEffect(index)->GetInt(0));
    }
    EXPECT_EQ(effects, (std::vector<std::pair<std::uint16_t, std::int32_t>>{{30, 1001}, {39, 20}}))
        << "the disease is gone; healing 20";
    EXPECT_EQ(medpack->stackSize, 1);
    const auto rolls = m_client.Take(CQVSMessage::kMajorClientSideMessage);
    ASSERT_EQ(rolls.size(), 1u);
    EXPECT_EQ(rolls.front().minor, CQVSMessage::kFeedbackSkillCheck);
    BodyReader body(rolls.front());
    // The two 64-bit values ahead of the checked fields have to be read to move the reader on to
    // them.
    body->ReadUInt64();
    body->ReadUInt64();
    // Skill, roll, modifier, difficulty, taking-20 flag, outcome and the
    // second text, each in the width the client reads.
    EXPECT_EQ(body->ReadUInt32(32), 330u);
    EXPECT_EQ(body->ReadUInt8(8), 20);
    EXPECT_EQ(body->ReadInt8(8), 0);
    // The disease row's Subs_Save. A roll of 20 with modifier 0 reaches 18, so the outcome further
    // on is 1.
    EXPECT_EQ(body->ReadUInt8(8), 18);
    EXPECT_TRUE(body->ReadBool());
    EXPECT_EQ(body->ReadUInt8(8), 1);
    EXPECT_EQ(body->ReadUInt32(32), 330u);

    // Nothing to cure and nothing to heal.
    patient.hitPoints = 30;
    patient.StripEffects(0);
    // Puts the creature back in the second phase, so the run goes straight to the treatment. One
    // run then reports both reasons, the cure first and the healing after it.
    Hero().useOnCreaturePhase = 1;
    EXPECT_EQ(Hero().RunUseItemOnCreatureAction(*entry), kActionFailed);
    EXPECT_EQ(Feedback(), (std::vector<std::uint16_t>{CQVSCreature::kFeedbackNothingToCure,
                                                       CQVSCreature::kFeedbackAlreadyHealthy}));
}

} // namespace

// The client's inventory requests (major 12) for the player's creature.
class InventoryMessagesTest : public ItemActionsTest {
protected:
    // Passes a record to the server's message handler as if the player had sent it: three header
    // bytes, then the body. The result is whether the handler accepted it. Request minors are
    // numbered apart from the answers: 3 asks for a drop here, while in ItemResults 3 reports one
    // that was made.
    bool Send(std::uint8_t minor, const std::vector<std::uint8_t>& body)
    {
        std::vector<std::uint8_t> record{'p', CQVSMessage::kMajorItemAction, minor};
        record.insert(record.end(), body.begin(), body.end());
        return m_server->GetMessageObject()->HandleClientMessage(Player().GetPlayerId(), record.data(),
                                                                 static_cast<std::uint32_t>(record.size()));
    }
    // Writes the lowest byte first, so 0x11223344 goes out as 44 33 22 11.
    static void Put32(std::vector<std::uint8_t>& body, std::uint32_t value)
    {
        for (int shift = 0; shift < 32; shift += 8)
            body.push_back(static_cast<std::uint8_t>(value >> shift));
    }
    // An id takes 8 bytes in a message: the id in its client form as the low half, then a zero
    // high half.
    static void PutId(std::vector<std::uint8_t>& body, ObjectId id)
    {
        Put32(body, ServerToClientObjectId(id));
        Put32(body, 0);
    }
};

TEST_F(InventoryMessagesTest, EquipAndDropActOnTheCreaturesOwnItemsAndRefusalsAnswer)
{
    CQVSItem* const sword = Carried(kSword);
    ItemResults();
    std::vector<std::uint8_t> body;
    PutId(body, sword->GetId());
    Put32(body, CQVInventory::kSlotBody);
    EXPECT_FALSE(Send(1, body)) << "a slot the base item does not allow";
    const auto refused = m_client.Take(CQVSMessage::kMajorItemAction);
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].minor, 2);
    BodyReader reader(refused[0]);
    // The answer holds the id in its client form, and masking off the top bit gives the server's
    // id again. It also repeats the refused slot, so the client can tell which request failed.
    EXPECT_EQ(reader->ReadUInt64() & 0x7FFFFFFFu, sword->GetId());
    EXPECT_EQ(reader->ReadUInt32(32), CQVInventory::kSlotBody);

    // Someone else's item is refused as well.
    CQVSItem& loose = Make<CQVSItem>(2.0f);
    loose.baseItem = kSword;
    body.clear();
    PutId(body, loose.GetId());
    Put32(body, CQVInventory::kSlotRightHand);
    EXPECT_FALSE(Send(1, body));
    EXPECT_EQ(ItemResults(), std::vector<std::uint8_t>{2});

    body.clear();
    PutId(body, sword->GetId());
    Put32(body, CQVInventory::kSlotRightHand);
    // The length must match exactly. An equip body is 12 bytes, 8 for the id and 4 for the slot,
    // and one of 13 is refused even though its first 12 are valid.
    std::vector<std::uint8_t> over = body;
    over.push_back(0);
    EXPECT_FALSE(Send(1, over)) << "a byte over";
    EXPECT_TRUE(Send(1, body));
    EXPECT_FALSE(QueuedTypes().empty()) << "the equip is queued";
    // Takes the equip out again; otherwise it would be at the front of the queue when the drop is
    // read from there.
    Hero().ClearActionQueue(1);

    // A drop goes to the point raised by 0.1.
    body.clear();
    PutId(body, sword->GetId());
    for (const float axis : {1.0f, 2.0f, 3.0f}) {
        std::uint32_t bits = 0;
        // The body carries each coordinate as the raw bits of a float, and memcpy reads those bits
        // without breaking the aliasing rules.
        std::memcpy(&bits, &axis, sizeof bits);
        Put32(body, bits);
    }
    ASSERT_TRUE(Send(3, body));
    ASSERT_FALSE(m_hero->GetActionQueue().empty());
    float z = 0.0f;
    ASSERT_TRUE(m_hero->GetActionQueue().front().GetFloat(3, z));
    EXPECT_FLOAT_EQ(z, 3.1f);
}

TEST_F(InventoryMessagesTest, ARightHandUnequipAnswersForTheLeftWeaponFirst)
{
    CQVSItem* const sword = Carried(kSword);
    CQVSItem* const second = Carried(kSword);
    ASSERT_EQ(Hero().EquipItemNow(sword, CQVInventory::kSlotRightHand, 0), 1);
    ASSERT_EQ(Hero().EquipItemNow(second, CQVInventory::kSlotLeftHand, 0), 1);
    ASSERT_EQ(Hero().GetInventory().GetEquippedItem(CQVInventory::kSlotRightHand), sword);
    ItemResults();
    // Taking off the right weapon moves the left one across, and that move is reported as a
    // take-off of its own, before the answer for the weapon asked for. So there are two answers of
    // minor 7, the second sword's first.
    ASSERT_EQ(Hero().UnequipItemNow(sword, kInvalidObjectId, 1, nullptr, 0), 1);
    const auto answers = m_client.Take(CQVSMessage::kMajorItemAction);
    ASSERT_EQ(answers.size(), 2u);
    for (std::size_t index = 0; index < 2; ++index) {
        EXPECT_EQ(answers[index].minor, 7);
        BodyReader reader(answers[index]);
        EXPECT_EQ(reader->ReadUInt64() & 0x7FFFFFFFu, (index == 0 ? second : sword)->GetId());
        reader->ReadBool();
        // A bool is all that follows the id, so the reader must be at the end after it.
        EXPECT_FALSE(reader->HasUnreadData());
    }
    EXPECT_EQ(Hero().GetInventory().GetEquippedItem(CQVInventory::kSlotRightHand), second);
}

namespace {

TEST_F(InventoryMessagesTest, AWeaponPairInItsHandsComesOffAndGoesBackOn)
{
    CQVSItem* const right = Carried(kSword);
    CQVSItem* const left = Carried(kSword);
    ASSERT_EQ(Hero().EquipItemNow(right, CQVInventory::kSlotRightHand, 0), 1);
    ASSERT_EQ(Hero().EquipItemNow(left, CQVInventory::kSlotLeftHand, 0), 1);
    std::vector<std::uint8_t> pair;
    PutId(pair, right->GetId());
    Put32(pair, 1);
    PutId(pair, left->GetId());
    // The same message works both ways. With the pair in the hands it takes both weapons off; sent
    // again while they are carried, it puts each back in the hand it came from.
    ASSERT_TRUE(Send(11, pair));
    RunQueue(0, 2000);
    EXPECT_EQ(Hero().GetInventory().GetEquippedItem(CQVInventory::kSlotRightHand), nullptr);
    EXPECT_EQ(Hero().GetInventory().GetEquippedItem(CQVInventory::kSlotLeftHand), nullptr);
    ASSERT_TRUE(Send(11, pair));
    // Starts after the first call's 2000, so the clock keeps moving forward between the two
    // changes.
    RunQueue(2100, 4000);
    EXPECT_EQ(Hero().GetInventory().GetEquippedItem(CQVInventory::kSlotRightHand), right);
    EXPECT_EQ(Hero().GetInventory().GetEquippedItem(CQVInventory::kSlotLeftHand), left);
    // A full body is 20 bytes: two ids of 8 and the 4-byte value between them. One byte less is
    // refused.
    pair.pop_back();
    EXPECT_FALSE(Send(11, pair)) << "cut short";
}

} // namespace

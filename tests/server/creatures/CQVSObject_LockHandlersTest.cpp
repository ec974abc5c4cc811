// Doors, placeables and locks as queued actions: opening doors, using
// objects and placeables, picking and locking locks, and keys.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/WinRuntime.h"
#include "server/app/CQVSMessage.h"
#include "server/creatures/ActionParameterChecks.h"
#include "server/creatures/CQVSActionHandlerTable.h"
#include "server/combat/CQVSItem.h"
#include "server/creatures/ObjectActionFixture.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVInventory.h"
#include "server/world/CQVSDoor.h"
#include "server/world/CQVSTrigger.h"

namespace {

using P = CQVSActionParameter;

// What the player was told of a lock roll.
struct LockRoll {
    // The number the message carries for the skill. It is not the index passed to GetSkillRank:
    // the picking tests ask for rank 6 and read 329 here.
    std::uint32_t skill = 0;
    std::int32_t roll = 0;
    std::int32_t modifier = 0;
    std::int32_t dc = 0;
    bool took20 = false;
    // Stays -1 until a message is read. In these tests 1 is a reached lock, 0 a miss in combat and
    // 3 a miss with a twenty taken below difficulty 60. 5 is such a miss at 60, and also the
    // answer of a lock that requires its key.
    std::int32_t outcome = -1;
};

// Each test queues an action, runs its handler with Step, then reads what is left behind: the
// queue, the posted events and the client's messages. Events stay pending until RunDueEvents, so a
// test can see that a door was asked to open before it has opened.
class LockHandlersTest : public ObjectActionFixture {
protected:
    void SetUp() override
    {
        ObjectActionFixture::SetUp();
        // Every faction is indifferent to every other: traps catch anyone
        // not of their own faction.
        for (std::int32_t source = 0; source < 4; ++source) {
            for (std::int32_t target = 0; target < 4; ++target) {
                // Pairs of a faction with itself are set too. Ids 0 to 3 cover the ones used here:
                // the hero has 1, doors and the trigger 2, the trapped lever 3.
                m_server->GetFactionRegistry()->SetReputation(source, target, 50);
            }
        }
    }

    void TearDown() override
    {
        // The doors were added to the fixture's area, so they go before the base class takes its
        // world down.
        m_doors.clear();
        ObjectActionFixture::TearDown();
    }

    // A closed door of the area at the position; without a walkmesh its use
    // point is the origin, where the hero stands.
    CQVSDoor& Door(const Vector& position = {2.0f, 0.0f, 0.0f})
    {
        auto door = std::make_unique<CQVSDoor>();
        door->LoadWalkmeshes();
        door->AddToArea(m_area.get(), position, 0);
        // Differs from the faction 1 that AtOrigin gives the hero, so a trap on this door catches
        // the hero unless a test changes the faction.
        door->faction = 2;
        // The reference is taken before the pointer is moved away. It stays good when m_doors
        // grows, because only the pointers move, not the doors.
        CQVSDoor& made = *door;
        m_doors.push_back(std::move(door));
        return made;
    }

    // The player's creature at the origin, in reach of what the tests use.
    CQVSCreature& AtOrigin()
    {
        CQVSCreature& hero = Hero();
        hero.GetStatistics().FactionID = 1;
        hero.SetPosition(Vector{0.0f, 0.0f, 0.0f}, 0, 1);
        return hero;
    }

    // Puts the key straight into the holder's repository and sets the possessor by hand, without
    // going through ReceiveItem. Locks look for the tag, so a plain vest serves as a key, and the
    // same kind of item can be worn in the body slot.
    CQVSItem* Key(CQVSCreature& holder, const char* tag)
    {
        CQVSItem* key = NewItem(kVest);
        key->tag = CExoText(tag);
        holder.GetItemRepository(1).StoreItem(key, 0, 0, 0);
        key->possessor = holder.GetId();
        return key;
    }

    // Runs the head entry's handler once; its result.
    std::int32_t Step(CQVSObject& actor)
    {
        // The queue must hold an entry. This refers into the queue and is gone once TakeHead has
        // dropped the head, so the handler is looked up by type first.
        const auto& entry = actor.GetActionQueue().front();
        const CQVSActionHandlerTable::Entry& handler = GetActionHandlerTable().Get(entry.type);
        // The entry leaves the queue before its handler runs. An action that shows up in Types
        // afterwards was therefore queued by the handler, and one that needs another step has to
        // queue itself again.
        std::unique_ptr<CQVSQueuedAction> taken = TakeHead(actor);
        return handler.handler(actor, *taken);
    }

    static std::unique_ptr<CQVSQueuedAction> TakeHead(CQVSObject& actor)
    {
        const CQVSQueuedAction& head = actor.GetActionQueue().front();
        auto copy = std::make_unique<CQVSQueuedAction>();
        copy->type = head.type;
        copy->groupId = head.groupId;
        // The parameters are copied before DropHeadAction, which ends the life of the entry they
        // come from.
        copy->SetParameters(ActionEntry::Copy(head));
        actor.DropHeadAction();
        return copy;
    }

    // Feedback numbers and lock rolls the player received since the last
    // call.
    void TakeMessages(std::vector<std::uint16_t>& feedback, std::vector<LockRoll>& rolls)
    {
        for (const auto& message : m_client.Take(CQVSMessage::kMajorClientSideMessage)) {
            BodyReader body(message);
            // Any other minor of this major is read as feedback, whose body starts with a 16-bit
            // number. A test that causes a different kind of message here would get a meaningless
            // number in the list.
            if (message.minor != CQVSMessage::kFeedbackSkillCheck) {
                feedback.push_back(body->ReadUInt16(16));
                continue;
            }
            // Two 64-bit values come before the numbers and are skipped. The reads must keep this
            // order and these widths, or each later field is wrong; the modifier is the one signed
            // byte, so it can be negative.
            body->ReadUInt64();
            body->ReadUInt64();
            LockRoll roll;
            roll.skill = body->ReadUInt32(32);
            roll.roll = body->ReadUInt8(8);
            roll.modifier = body->ReadInt8(8);
            roll.dc = body->ReadUInt8(8);
            roll.took20 = body->ReadBool();
            roll.outcome = body->ReadUInt8(8);
            rolls.push_back(roll);
        }
    }

    // Takes the lock rolls off the client as well and drops them. A test that needs both from the
    // same step must call TakeMessages, since a later call to Rolls would find nothing.
    std::vector<std::uint16_t> FeedbackOnly()
    {
        std::vector<std::uint16_t> feedback;
        std::vector<LockRoll> rolls;
        TakeMessages(feedback, rolls);
        return feedback;
    }

    // The counterpart of FeedbackOnly: feedback numbers that arrived with the rolls are lost. It
    // also serves to discard old rolls before a new series.
    std::vector<LockRoll> Rolls()
    {
        std::vector<std::uint16_t> feedback;
        std::vector<LockRoll> rolls;
        TakeMessages(feedback, rolls);
        return rolls;
    }

    // The lock-pick entry queued again after its approach and animation
    // steps: the roll is next.
    void ReadyToPick(CQVSCreature& hero)
    {
        // Has to be called before each try, because a finished try sets dropPhase and lockPhase
        // back to 0. The test of lock states calls it ahead of kActionLockObject too, not just for
        // picking.
        hero.dropPhase = 1;
        hero.lockPhase = 1;
        hero.lockObjectPhase = 1;
    }

    // Owns the doors; the references that Door hands out are valid until TearDown clears this.
    std::vector<std::unique_ptr<CQVSDoor>> m_doors;
};

TEST_F(LockHandlersTest, OpeningADoorWalksToItThenOpensItOnTheSecondStep)
{
    CQVSCreature& hero = Hero();
    hero.SetPosition(Vector{6.0f, 0.0f, 0.0f}, 0, 1);
    CQVSDoor& door = Door();
    door.preciseUse = 1;
    door.lock.locked = 1;
    hero.QueueOpenDoorAction(door.GetId(), 1);
    // Done means that this step is finished, not that the door is open: the handler has queued the
    // walk and then itself again.
    EXPECT_EQ(Step(hero), kActionDone);
    EXPECT_EQ(Types(hero), (std::vector<std::int32_t>{kActionMoveToPoint, kActionFaceObject, kActionWait,
                                                      kActionOpenDoor}))
        << "a precise door that is locked is faced and waited at";
    // The flag lives on the creature, not in the queue entry, so it outlasts the RemoveAllActions
    // below and saves the next opening a step.
    EXPECT_EQ(hero.openingDoor, 1);

    // At the door, with the key: the lock opens, then the door.
    hero.RemoveAllActions();
    // The origin is the door's use point, so no walk is queued this time.
    hero.SetPosition(Vector{0.0f, 0.0f, 0.0f}, 0, 1);
    door.lock.keyName = CExoText("tw_gate_key");
    Key(hero, "tw_gate_key");
    hero.QueueOpenDoorAction(door.GetId(), 1);
    EXPECT_EQ(Step(hero), kActionDone);
    EXPECT_EQ(door.lock.locked, 0);
    EXPECT_EQ(FeedbackOnly(), std::vector<std::uint16_t>{CQVSCreature::kFeedbackKeyUsed});
    EXPECT_EQ(EventKindsFor(door.GetId()), std::vector<std::uint32_t>{kEventOpenObject})
        << "the walk had set the flag: the door opens at once";
    EXPECT_EQ(Types(hero), std::vector<std::int32_t>{kActionWait});
    EXPECT_EQ(hero.openingDoor, 0);

    // A fresh opening at the door takes one step more.
    hero.RemoveAllActions();
    ClearEvents();
    // The door is still closed here: the earlier opening was only a posted event, and ClearEvents
    // dropped it before it ran. With openingDoor back at 0, the first step just queues the action
    // again and the second posts the event.
    hero.QueueOpenDoorAction(door.GetId(), 1);
    EXPECT_EQ(Step(hero), kActionDone);
    EXPECT_EQ(Types(hero), std::vector<std::int32_t>{kActionOpenDoor});
    EXPECT_EQ(Step(hero), kActionDone);
    EXPECT_EQ(EventKindsFor(door.GetId()), std::vector<std::uint32_t>{kEventOpenObject});
    // The door's animation changes when the posted event is handled, not when the action's handler
    // returns.
    RunDueEvents();
    EXPECT_NE(door.GetAnimation(), CQVSDoor::kAnimationClosed) << "the door swung open";

    // An open door is done at once.
    hero.RemoveAllActions();
    hero.QueueOpenDoorAction(door.GetId(), 1);
    EXPECT_EQ(Step(hero), kActionDone);
    EXPECT_TRUE(Types(hero).empty());
}

TEST_F(LockHandlersTest, ADoorsTrapOrLockStopsTheOpening)
{
    CQVSCreature& hero = AtOrigin();
    CQVSDoor& door = Door();
    door.trap.trapFlag = 1;
    // Stands in for the first step at the door, so that a single Step reaches the check under
    // test.
    hero.openingDoor = 1;
    hero.QueueOpenDoorAction(door.GetId(), 1);
    EXPECT_EQ(Step(hero), kActionFailed);
    // An entry gives the creature, the object and the event type. The same type 26 is posted for
    // the trapped lever further down, and 34 for a lock that refuses.
    EXPECT_EQ(ScriptEvents(), (std::vector<PostedEvent>{{hero.GetId(), door.GetId(), 26}}));

    // A trap of the hero's own faction spares it.
    ClearEvents();
    door.faction = static_cast<std::uint32_t>(hero.GetFactionId());
    hero.QueueOpenDoorAction(door.GetId(), 1);
    // This asks only that the step is done and that no script event is posted. The trap flag is
    // still set, so the matching faction alone makes the difference.
    EXPECT_EQ(Step(hero), kActionDone);
    EXPECT_TRUE(ScriptEvents().empty());

    // Locked, and no key: the door hears of it and tells the creature.
    hero.RemoveAllActions();
    ClearEvents();
    door.trap.trapFlag = 0;
    door.lock.locked = 1;
    door.lock.keyName = CExoText("tw_gate_key");
    hero.openingDoor = 1;
    hero.QueueOpenDoorAction(door.GetId(), 1);
    EXPECT_EQ(Step(hero), kActionFailed);
    // A refusal by the lock ends the attempt, so the next one starts again without the flag.
    EXPECT_EQ(hero.openingDoor, 0);
    EXPECT_EQ(ScriptEvents(), (std::vector<PostedEvent>{{hero.GetId(), door.GetId(), 34}}));
    RunDueEvents();
    // The number arrives only after RunDueEvents: the creature is told when the door handles the
    // event, not by the action itself.
    EXPECT_EQ(FeedbackOnly(), std::vector<std::uint16_t>{13});
    EXPECT_EQ(door.lock.locked, 1);
}

TEST_F(LockHandlersTest, KeysAreSoughtInTheCarriedItemsThenTheEquipment)
{
    CQVSCreature& hero = AtOrigin();
    CQVSDoor& door = Door();
    door.lock.locked = 1;
    // The second argument is the state wanted, 1 for locked and 0 for unlocked, and the result is
    // 1 when the lock ends up in that state.
    EXPECT_EQ(hero.SetLockWithKey(&door, 1), 1) << "already locked: no key needed";
    EXPECT_TRUE(FeedbackOnly().empty());
    EXPECT_EQ(hero.SetLockWithKey(&door, 0), 0) << "no key name";

    door.lock.keyName = CExoText("tw_gate_key");
    CQVSItem* worn = NewItem(kVest);
    worn->tag = CExoText("tw_gate_key");
    // The key is worn and not stored in the repository, so only the search of the equipment can
    // find it.
    hero.GetInventory().SetEquippedItem(CQVInventory::kSlotBody, *worn);
    door.lock.autoRemoveKey = 1;
    EXPECT_EQ(hero.SetLockWithKey(&door, 0), 1);
    EXPECT_EQ(door.lock.locked, 0);
    // The key is not destroyed on the spot. Its use is a posted event that has not run yet, which
    // is why the pointer can still be used to take the item off below.
    EXPECT_EQ(EventKindsFor(worn->GetId()), std::vector<std::uint32_t>{kEventDecrementStackSize})
        << "a lock that keeps its key uses it up";
    hero.GetInventory().RemoveItem(worn);

    CQVSPlaceable& chest = Make<CQVSPlaceable>(0.0f);
    chest.lock.keyName = CExoText("tw_chest_key");
    // The chest starts unlocked, so this asks to lock it. A key is needed in that direction as
    // well, and without one the result is 0.
    EXPECT_EQ(hero.SetLockWithKey(&chest, 1), 0);
    Key(hero, "tw_chest_key");
    EXPECT_EQ(hero.SetLockWithKey(&chest, 1), 1);
    EXPECT_EQ(chest.lock.locked, 1);
    EXPECT_EQ(hero.SetLockWithKey(&hero, 1), 0) << "creatures have no lock";
}

TEST_F(LockHandlersTest, AKeyNameInAnyCaseFindsItsKey)
{
    // Item tags are read lower-cased; lock key names keep their case.
    CQVSCreature& hero = AtOrigin();
    CQVSDoor& door = Door();
    door.lock.locked = 1;
    door.lock.keyName = CExoText("TW_Gate_Key");
    Key(hero, "tw_gate_key");
    EXPECT_EQ(hero.SetLockWithKey(&door, 0), 1);
    EXPECT_EQ(door.lock.locked, 0);

    CQVSPlaceable& chest = Make<CQVSPlaceable>(0.0f);
    chest.lock.keyName = CExoText("Tw_Chest_KEY");
    CQVSItem* worn = NewItem(kVest);
    worn->tag = CExoText("tw_chest_key");
    hero.GetInventory().SetEquippedItem(CQVInventory::kSlotBody, *worn);
    EXPECT_EQ(hero.SetLockWithKey(&chest, 1), 1) << "an equipped key too";
    hero.GetInventory().RemoveItem(worn);
}

TEST_F(LockHandlersTest, ATrapsKeyTakenFromABagLeavesTheBag)
{
    CQVSCreature& hero = AtOrigin();
    CQVSItem* bag = NewItem(kSatchel);
    ASSERT_EQ(hero.ReceiveItem(bag, kInvalidObjectId, kInvalidObjectId, 0), 1);
    CQVSItem* key = NewItem(kVest);
    key->tag = CExoText("tw_trap_key");
    // The third argument names the container. With the bag's id the key lands inside the bag, so
    // the trap has to look within carried containers to find it.
    ASSERT_EQ(hero.ReceiveItem(key, kInvalidObjectId, bag->GetId(), 0), 1);
    // Kept because the key no longer exists after FireTrap; asking the pointer for its id then
    // would read a destroyed object.
    const ObjectId keyId = key->GetId();
    auto trap = std::make_unique<CQVSTrigger>();
    trap->isTrap = 1;
    trap->faction = 2;
    trap->keyName = "TW_Trap_Key";
    trap->autoRemoveKey = 1;
    trap->AddToArea(m_area.get(), 0, 3.0f, 3.0f, 0.0f);
    // FireTrap is not handed a creature, so the one whose keys are searched has to be set here
    // first.
    trap->lastEnteredBy = hero.GetId();
    trap->FireTrap(1);
    EXPECT_EQ(trap->lastDisarmedBy, hero.GetId()) << "the key in the bag disarms it, its name in any case";
    EXPECT_EQ(m_server->FindItem(keyId), nullptr) << "the key is taken";
    EXPECT_EQ(bag->GetContainer()->GetCount(), 0) << "and the bag no longer lists it";
    // Ownership moves only after the last use of the trigger. It then lives on with the fixture's
    // objects instead of ending with the test body, while the area is still there.
    m_objects.push_back(std::move(trap));
}

TEST_F(LockHandlersTest, PickingALockWalksFacesAnnouncesAndAnimatesFirst)
{
    CQVSCreature& hero = Hero();
    hero.SetPosition(Vector{6.0f, 0.0f, 0.0f}, 0, 1);
    CQVSDoor& door = Door();
    door.lock.locked = 1;
    // The parameters are the lock's object, the tool and the index of the tool's property. An
    // invalid tool id means bare hands, and the index then plays no part.
    hero.QueueAction(kActionOpenLock, CQVSObject::kNewGroup,
                     ActionParameters(P::Object(door.GetId()), P::Object(kInvalidObjectId), P::Int(0)));
    EXPECT_EQ(Step(hero), kActionDone);
    EXPECT_EQ(Types(hero), (std::vector<std::int32_t>{kActionMoveToPoint, kActionFaceObject, kActionOpenLock}));

    hero.RemoveAllActions();
    hero.SetPosition(Vector{0.0f, 0.0f, 0.0f}, 0, 1);
    hero.QueueAction(kActionOpenLock, CQVSObject::kNewGroup,
                     ActionParameters(P::Object(door.GetId()), P::Object(kInvalidObjectId), P::Int(0)));
    EXPECT_EQ(Step(hero), kActionDone);
    EXPECT_EQ(Types(hero), (std::vector<std::int32_t>{kActionFaceObject, kActionOpenLock}));
    EXPECT_EQ(hero.dropPhase, 1);
    // Drops the facing entry as if it had run, so that the queued kActionOpenLock is at the head
    // for the next Step.
    hero.DropHeadAction();
    EXPECT_EQ(Step(hero), kActionDone);
    EXPECT_EQ(Types(hero), (std::vector<std::int32_t>{kActionPlayAnimation, kActionOpenLock}));
    std::int32_t animation = 0;
    hero.GetActionQueue().front().GetInt(0, animation);
    EXPECT_EQ(animation, 10128);
    EXPECT_EQ(hero.lockPhase, 1);
    // Progress is announced once, in the same step that queues the animation.
    EXPECT_EQ(m_client.Take(CQVSMessage::kMajorActionProgress).size(), 1u);
}

TEST_F(LockHandlersTest, PickingALockTakesTwentyOutOfCombatAndRollsInIt)
{
    CQVSCreature& hero = AtOrigin();
    CQVSDoor& door = Door();
    const std::int32_t rank = hero.GetStatistics().GetSkillRank(6, &door, 0);
    struct Case {
        const char* what;
        std::int32_t dc;
        std::int32_t outcome;
        std::int32_t locked;
    };
    // With a twenty taken the total is 20 + rank, and meeting the difficulty is enough. At rank 4
    // a lock of 24 opens, 25 is missed with outcome 3 and 60 with outcome 5. The rows hold for
    // ranks up to 38; from 39 on, 21 + rank is no longer below 60.
    const Case cases[] = {
        {"reached", 20 + rank, 1, 0},
        {"missed below 60", 21 + rank, 3, 1},
        {"missed from 60", 60, 5, 1},
    };
    for (const Case& c : cases) {
        // The first case unlocks the door, so the lock is set again for each round; an unlocked
        // one would be refused without a roll.
        door.lock.locked = 1;
        door.lock.openLockDC = static_cast<std::uint8_t>(c.dc);
        ReadyToPick(hero);
        ClearEvents();
        hero.QueueAction(kActionOpenLock, CQVSObject::kNewGroup,
                         ActionParameters(P::Object(door.GetId()), P::Object(kInvalidObjectId), P::Int(0)));
        EXPECT_EQ(Step(hero), kActionDone) << c.what;
        EXPECT_EQ(door.lock.locked, c.locked) << c.what;
        const std::vector<LockRoll> rolls = Rolls();
        ASSERT_EQ(rolls.size(), 1u) << c.what;
        EXPECT_EQ(rolls[0].skill, 329u);
        EXPECT_EQ(rolls[0].roll, 20) << c.what;
        EXPECT_TRUE(rolls[0].took20) << c.what;
        EXPECT_EQ(rolls[0].dc, c.dc) << c.what;
        EXPECT_EQ(rolls[0].outcome, c.outcome) << c.what;
        EXPECT_EQ(hero.lockPhase + hero.dropPhase, 0) << "the work is over: " << c.what;
    }

    // The reached lock was heard of, and the door swung open.
    door.lock.locked = 1;
    door.lock.openLockDC = 1;
    // The reached case above has already worked on this door. Closing it again makes the pending
    // state checked below the result of this pick.
    door.SetOpenState(CQVSDoor::kStateClosed, 0);
    ReadyToPick(hero);
    ClearEvents();
    hero.QueueAction(kActionOpenLock, CQVSObject::kNewGroup,
                     ActionParameters(P::Object(door.GetId()), P::Object(kInvalidObjectId), P::Int(0)));
    Step(hero);
    EXPECT_EQ(EventKindsFor(door.GetId()), (std::vector<std::uint32_t>{kEventSignalEvent, kEventUnlockObject}));
    EXPECT_NE(door.GetPendingOpenState(), CQVSDoor::kStateClosed);

    // In combat the d20 is rolled.
    Rolls();
    hero.inCombat = 1;
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        // The seeds make the rolls repeatable, but no particular number is expected from them: the
        // outcome is worked out from the roll the client was told.
        Zel::srand(seed);
        door.lock.locked = 1;
        door.lock.openLockDC = 40;
        ReadyToPick(hero);
        hero.QueueAction(kActionOpenLock, CQVSObject::kNewGroup,
                         ActionParameters(P::Object(door.GetId()), P::Object(kInvalidObjectId), P::Int(0)));
        Step(hero);
        const std::vector<LockRoll> rolls = Rolls();
        ASSERT_EQ(rolls.size(), 1u);
        EXPECT_GE(rolls[0].roll, 1);
        EXPECT_LE(rolls[0].roll, 20);
        EXPECT_FALSE(rolls[0].took20);
        // At rank 22 a roll of 18 makes 40 and opens the lock, while 17 misses. Below rank 20 even
        // a 20 falls short, so each seed then gives 0. A miss in combat is 0, not the 3 or 5 of a
        // twenty taken.
        EXPECT_EQ(rolls[0].outcome, rolls[0].roll + rank >= 40 ? 1 : 0);
    }
}

TEST_F(LockHandlersTest, LockStatesAndKeyOnlyLocksRefuseTheWork)
{
    CQVSCreature& hero = AtOrigin();
    CQVSPlaceable& chest = Make<CQVSPlaceable>(0.0f);
    // Runs one try at the chest past its approach and animation, so the result is that of the lock
    // itself. Picking takes the tool and property parameters as well, locking just the object.
    const auto work = [&](std::int32_t type) {
        ReadyToPick(hero);
        std::vector<CQVSActionParameter> parameters = ActionParameters(P::Object(chest.GetId()));
        if (type == kActionOpenLock) {
            parameters = ActionParameters(P::Object(chest.GetId()), P::Object(kInvalidObjectId), P::Int(0));
        }
        hero.QueueAction(type, CQVSObject::kNewGroup, std::move(parameters));
        return Step(hero);
    };
    EXPECT_EQ(work(kActionOpenLock), kActionFailed);
    EXPECT_EQ(FeedbackOnly(), std::vector<std::uint16_t>{14}) << "not locked";

    chest.lock.locked = 1;
    EXPECT_EQ(work(kActionLockObject), kActionFailed);
    EXPECT_EQ(FeedbackOnly(), std::vector<std::uint16_t>{13}) << "already locked";

    chest.lock.keyRequired = 1;
    ClearEvents();
    EXPECT_EQ(work(kActionOpenLock), kActionFailed);
    std::vector<std::uint16_t> feedback;
    std::vector<LockRoll> rolls;
    // Both lists come from one call, because this refusal sends a feedback number and a roll, and
    // FeedbackOnly or Rolls would throw one of them away.
    TakeMessages(feedback, rolls);
    EXPECT_EQ(feedback, std::vector<std::uint16_t>{15});
    ASSERT_EQ(rolls.size(), 1u);
    EXPECT_EQ(rolls[0].outcome, 5);
    EXPECT_EQ(ScriptEvents(), (std::vector<PostedEvent>{{hero.GetId(), chest.GetId(), 34}}));

    // Locking by skill, and a placeable locking itself.
    chest.lock.keyRequired = 0;
    chest.lock.locked = 0;
    chest.lock.closeLockDC = 0;
    EXPECT_EQ(work(kActionLockObject), kActionDone);
    EXPECT_EQ(chest.lock.locked, 1) << "difficulty 0 counts as 1";
    // The chest is both actor and target. No phases are prepared on it, and the lock still opens
    // in a single step.
    chest.QueueAction(kActionOpenLock, CQVSObject::kNewGroup,
                      ActionParameters(P::Object(chest.GetId()), P::Object(kInvalidObjectId), P::Int(0)));
    EXPECT_EQ(Step(chest), kActionDone);
    EXPECT_EQ(chest.lock.locked, 0);
}

TEST_F(LockHandlersTest, ALockToolAddsItsBonusAndIsUsedUp)
{
    CQVSCreature& hero = AtOrigin();
    CQVSDoor& door = Door();
    const std::int32_t rank = hero.GetStatistics().GetSkillRank(6, &door, 0);
    CQVSItem* spikes = NewItem(kGrenade, 5);
    hero.GetItemRepository(1).StoreItem(spikes, 0, 0, 0);
    spikes->possessor = hero.GetId();
    CQVItemPropertyEntry bonus;
    // The cost value is what the tool adds: at rank 4 the modifier told to the player becomes 9.
    bonus.costValue = 5;
    bonus.upgradeSlot = CQVItemPropertyEntry::kUnset;
    spikes->staticProperties.push_back(bonus);
    struct Case {
        std::int32_t property;
        std::int32_t modifier;
    };
    // Index 0 counts; an index outside the tool's properties adds nothing.
    for (const Case c : {Case{0, rank + 5}, Case{7, rank}, Case{-1, rank}}) {
        door.lock.locked = 1;
        // High enough that the door normally stays locked: with the bonus the total is 25 + rank,
        // below 90 up to rank 64. The test looks at the modifier, not at the outcome.
        door.lock.openLockDC = 90;
        ReadyToPick(hero);
        hero.QueueAction(kActionOpenLock, CQVSObject::kNewGroup,
                         ActionParameters(P::Object(door.GetId()), P::Object(spikes->GetId()), P::Int(c.property)));
        EXPECT_EQ(Step(hero), kActionDone);
        const std::vector<LockRoll> rolls = Rolls();
        ASSERT_EQ(rolls.size(), 1u);
        EXPECT_EQ(rolls[0].modifier, c.modifier) << c.property;
    }
    // Five less one for each of the tries. The tries whose index matched no property used up a
    // spike too.
    EXPECT_EQ(spikes->stackSize, 2) << "one spike per try";
}

TEST_F(LockHandlersTest, ALockToolCountsOnlyWhenCarriedAndIsUsedUpFromABag)
{
    CQVSCreature& hero = AtOrigin();
    CQVSDoor& door = Door();
    const std::int32_t rank = hero.GetStatistics().GetSkillRank(6, &door, 0);
    CQVItemPropertyEntry bonus;
    bonus.costValue = 5;
    bonus.upgradeSlot = CQVItemPropertyEntry::kUnset;
    // Made but never given to the hero, so it has the same bonus as the bagged tool and differs
    // only in not being carried.
    CQVSItem* loose = NewItem(kGrenade, 5);
    loose->staticProperties.push_back(bonus);
    CQVSItem* bag = NewItem(kSatchel);
    ASSERT_EQ(hero.ReceiveItem(bag, kInvalidObjectId, kInvalidObjectId, 0), 1);
    CQVSItem* bagged = NewItem(kGrenade, 5);
    bagged->staticProperties.push_back(bonus);
    ASSERT_EQ(hero.ReceiveItem(bagged, kInvalidObjectId, bag->GetId(), 0), 1);
    struct Case {
        CQVSItem* tool;
        std::int32_t modifier;
    };
    // The loose tool's id is valid and its property index matches, yet the modifier stays at the
    // bare rank: being carried is what counts.
    for (const Case& c : {Case{loose, rank}, Case{bagged, rank + 5}}) {
        door.lock.locked = 1;
        door.lock.openLockDC = 90;
        ReadyToPick(hero);
        hero.QueueAction(kActionOpenLock, CQVSObject::kNewGroup,
                         ActionParameters(P::Object(door.GetId()), P::Object(c.tool->GetId()), P::Int(0)));
        EXPECT_EQ(Step(hero), kActionDone);
        const std::vector<LockRoll> rolls = Rolls();
        ASSERT_EQ(rolls.size(), 1u);
        EXPECT_EQ(rolls[0].modifier, c.modifier) << (c.tool == loose ? "loose" : "bagged");
    }
    EXPECT_EQ(loose->stackSize, 5) << "someone else's tool: neither counted nor used";
    EXPECT_EQ(bagged->stackSize, 4) << "the bag's tool is used";
}

TEST_F(LockHandlersTest, UsingAnObjectClosesItAndUsingAPlaceableRunsItsUse)
{
    CQVSCreature& hero = AtOrigin();
    CQVSDoor& door = Door();
    hero.QueueAction(kActionUseObject, CQVSObject::kNewGroup, ActionParameters(P::Object(door.GetId()), P::Int(0)));
    EXPECT_EQ(Step(hero), kActionDone);
    // The close event is posted even though the door is already closed; the handler does not open
    // it.
    EXPECT_EQ(EventKindsFor(door.GetId()), std::vector<std::uint32_t>{kEventCloseObject});
    EXPECT_EQ(Types(hero), std::vector<std::int32_t>{kActionWait});
    hero.RemoveAllActions();
    hero.QueueAction(kActionUseObject, CQVSObject::kNewGroup, ActionParameters(P::Object(hero.GetId()), P::Int(0)));
    EXPECT_EQ(Step(hero), kActionFailed) << "only doors and placeables";

    ClearEvents();
    CQVSPlaceable& lever = Make<CQVSPlaceable>(0.0f);
    const auto use = [&]() {
        hero.QueueAction(kActionUsePlaceable, CQVSObject::kNewGroup, ActionParameters(P::Object(lever.GetId())));
        return Step(hero);
    };
    EXPECT_EQ(use(), kActionFailed) << "not useable";
    lever.useable = 1;
    EXPECT_EQ(use(), kActionDone);
    EXPECT_EQ(ScriptEvents(), (std::vector<PostedEvent>{{hero.GetId(), lever.GetId(), 25}}));

    ClearEvents();
    lever.trap.trapFlag = 1;
    // Not the hero's faction 1, so the trap applies. The use then fails with event 26 and the use
    // event 25 is not posted.
    lever.faction = 3;
    EXPECT_EQ(use(), kActionFailed);
    EXPECT_EQ(ScriptEvents(), (std::vector<PostedEvent>{{hero.GetId(), lever.GetId(), 26}}));

    // From afar the creature walks, faces and waits first.
    hero.RemoveAllActions();
    hero.SetPosition(Vector{6.0f, 0.0f, 0.0f}, 0, 1);
    // The lever's trap is still set, yet this does not fail as it did up close: out of reach, the
    // step only queues the way there and the use again.
    EXPECT_EQ(use(), kActionDone);
    EXPECT_EQ(Types(hero), (std::vector<std::int32_t>{kActionMoveToPoint, kActionMoveToObjectInRange,
                                                      kActionFaceObject, kActionWait, kActionUsePlaceable}));
}

TEST_F(LockHandlersTest, APlayerOpensAContainerAfterItSwingsOpen)
{
    CQVSCreature& hero = AtOrigin();
    CQVSPlaceable& chest = Make<CQVSPlaceable>(0.0f);
    chest.useable = 1;
    chest.hasInventory = 1;
    chest.lock.locked = 1;
    chest.lock.keyName = CExoText("tw_chest_key");
    const auto use = [&]() {
        hero.QueueAction(kActionUsePlaceable, CQVSObject::kNewGroup, ActionParameters(P::Object(chest.GetId())));
        return Step(hero);
    };
    // A locked container does not make the action fail. The use event is still posted, and the
    // lock shows only in the feedback and in the chest staying shut.
    EXPECT_EQ(use(), kActionDone);
    EXPECT_EQ(FeedbackOnly(), std::vector<std::uint16_t>{13}) << "locked, and no key";
    EXPECT_EQ(ScriptEvents(), (std::vector<PostedEvent>{{hero.GetId(), chest.GetId(), 25}}));
    EXPECT_EQ(chest.open, 0);

    ClearEvents();
    Key(hero, "tw_chest_key");
    EXPECT_EQ(use(), kActionDone);
    EXPECT_EQ(chest.lock.locked, 0);
    // The use is split in two: this step unlocks the chest, starts its animation and queues a
    // wait, and the queued use finishes the opening.
    EXPECT_EQ(Types(hero), (std::vector<std::int32_t>{kActionWait, kActionUsePlaceable}));
    float seconds = 0.0f;
    hero.GetActionQueue().front().GetFloat(0, seconds);
    EXPECT_FLOAT_EQ(seconds, 0.5f) << "no client placeable: half a second";
    EXPECT_EQ(chest.GetAnimation(), CQVSPlaceable::kAnimationOpen);
    EXPECT_EQ(chest.opening, 1);
    // Skips the wait, so the next Step runs the second half of the use.
    hero.DropHeadAction();
    // Clears what the first half sent, so that the container message counted below can only come
    // from the second.
    m_client.received.clear();
    EXPECT_EQ(Step(hero), kActionDone);
    EXPECT_EQ(chest.open, 1);
    EXPECT_EQ(chest.opening, 0);
    EXPECT_EQ(m_client.Take(CQVSMessage::kMajorContainer).size(), 1u) << "the inventory shows";
    std::vector<std::uint16_t> types;
    for (const PostedEvent& event : ScriptEvents()) {
        types.push_back(event.type);
    }
    // Sorted so that the check does not depend on the order in which the two events were posted.
    std::sort(types.begin(), types.end());
    EXPECT_EQ(types, (std::vector<std::uint16_t>{22, 25})) << "opened and used";
    EXPECT_EQ(use(), kActionDone) << "already open";
    // With the chest already open there is nothing to wait for, so the use ends in one step and
    // queues nothing.
    EXPECT_TRUE(Types(hero).empty());
}

TEST_F(LockHandlersTest, UsingAContainerItemOpensItThenEmptiesIt)
{
    CQVSCreature& hero = AtOrigin();
    CQVSItem* satchel = NewItem(kSatchel);
    satchel->AssignArea(m_area.get());
    CQVSItem* medpack = NewItem(kMedpack);
    ASSERT_EQ(satchel->TakeItemIntoContainer(medpack, kInvalidObjectId, 0), 1);
    const auto use = [&]() {
        hero.QueueAction(kActionUsePlaceable, CQVSObject::kNewGroup, ActionParameters(P::Object(satchel->GetId())));
        return Step(hero);
    };
    m_client.received.clear();
    EXPECT_EQ(use(), kActionDone);
    // The player's open inventory is what tells the two uses apart: the first sets it to the
    // satchel, and the second finds it set and moves the contents out.
    EXPECT_EQ(Player().openInventoryId, satchel->GetId());
    EXPECT_EQ(m_client.Take(CQVSMessage::kMajorContainer).size(), 1u);
    EXPECT_EQ(use(), kActionDone);
    EXPECT_EQ(satchel->GetContainer()->GetCount(), 0);
    // The possessor changes along with the container, so the medpack belongs to the hero and not
    // merely to no one.
    EXPECT_EQ(medpack->possessor, hero.GetId()) << "the open satchel empties into the user";
}

} // namespace

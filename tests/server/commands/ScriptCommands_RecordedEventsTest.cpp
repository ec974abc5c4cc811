// What objects record of their recent events, read back by scripts: the
// entering and triggering object in the scripts those events run, the last
// perception, the speech matched, damage by type, the objects that opened,
// closed, used, locked, unlocked, disarmed or disturbed a placeable, and the
// last hostile actor.
#include <gtest/gtest.h>

#include "CommandTable.h"
#include "server/app/CQVSEvent.h"
#include "server/commands/CScriptEventData.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSAreaOfEffectObject.h"
#include "server/world/CQVSDoor.h"
#include "server/world/CQVSPlaceable.h"
#include "server/world/CQVSQueuedAction.h"
#include "server/world/CQVSTrigger.h"
#include "server/world/FixedObjectEvents.h"

namespace {

using namespace ScriptVm;

// Makes the object a running script finds visible from outside. The event's script passes that
// object to k_mark, which empties its action queue, so a creature that held one waiting action and
// now holds none is the one that was found.
class ScriptCommandsRecordedEventsTest : public CommandCasesFixture {
protected:
    void SetUp() override
    {
        CommandCasesFixture::SetUp();
        // The object the running script reads as entering or triggering runs
        // the marking script, which clears its actions.
        AddScriptText("k_mark", "CALL_COMMAND 9 0\nRETURN");
        for (const auto& [name, command] : {std::pair{"k_entering", 25}, std::pair{"k_triggering", 326}}) {
            // The object returned by the first call stays on the stack and the string goes on top
            // of it, so command 8 receives the script name as its first argument and the object as
            // its second.
            AddScriptText(name, "CALL_COMMAND " + std::to_string(command) +
                                    " 0\nCONSTANT string \"k_mark\"\nCALL_COMMAND 8 2\nRETURN");
        }
    }

    static void Signal(CQVSObject& receiver, std::uint16_t type, ObjectId sender, ObjectId object0,
                       std::int32_t int0 = 0)
    {
        // Every call builds a fresh event and hands it to HandleEvent directly, so its effects can
        // be checked as soon as Signal returns. The event is not touched again here.
        auto* const event = new CScriptEventData();
        event->eventType = type;
        event->SetObjectId(0, object0);
        event->SetInt(0, int0);
        receiver.HandleEvent(kEventSignalEvent, sender, event, kDay, kTime);
    }
};

TEST_F(ScriptCommandsRecordedEventsTest, TheScriptOfAnEventFindsWhatEnteredOrSetOffItsObject)
{
    CQVSCreature& first = Make<CQVSCreature>(1.0f);
    CQVSCreature& second = Make<CQVSCreature>(2.0f);
    // One waiting action each: a count of 0 later means the marking script ran on that creature,
    // and 1 means it did not.
    QueueWait(first);
    QueueWait(second);

    // A trap placeable's trap script finds the creature that set it off.
    CQVSPlaceable& chest = Make<CQVSPlaceable>(3.0f);
    chest.trap.trapFlag = 1;
    chest.trap.trapScript = "k_entering";
    // Here the creature is the sender and object 0 is invalid, so the entering object can come
    // from the sender alone. The trigger events below do the reverse and carry their creature as
    // object 0.
    Signal(chest, ScriptEventType::kTrapTriggered, second.GetId(), kInvalidObjectId, 1);
    EXPECT_EQ(first.GetQueuedActionCount(), 1);
    EXPECT_EQ(second.GetQueuedActionCount(), 0);

    // A trigger entered by one creature and then clicked by another names
    // the clicker.
    QueueWait(second);
    // The second creature's queue was emptied by the trap and has just been refilled, so both
    // creatures hold one action again before the trigger is tried.
    CQVSTrigger& plate = Make<CQVSTrigger>(4.0f);
    plate.onClick = "k_triggering";
    // This trigger was given no script for entering, so the entry merely leaves a record. The
    // click that follows must replace it, or the second creature would lose its action instead of
    // the first.
    Signal(plate, ScriptEventType::kEntered, kInvalidObjectId, second.GetId());
    Signal(plate, ScriptEventType::kClicked, kInvalidObjectId, first.GetId());
    EXPECT_EQ(first.GetQueuedActionCount(), 0);
    EXPECT_EQ(second.GetQueuedActionCount(), 1);

    // Without its object's flag of exactly 1 a script has no entering
    // object.
    for (const std::int32_t flag : {0, 2, -1}) {
        EXPECT_EQ(CallForObject(25, {}, plate.GetId(), flag), kInvalidObjectId) << flag;
    }
    // The record outlives the event: with the flag at 1 the clicker is still named after its
    // script has finished.
    EXPECT_EQ(CallForObject(326, {}, plate.GetId(), 1), first.GetId());
}

// The four events go to the same watcher in turn, so each must also undo the kind before it. After
// kind 2, for example, command 257 gives 1 while 258, 259 and 261 give 0.
TEST_F(ScriptCommandsRecordedEventsTest, ExactlyOnePerceptionKindHoldsAfterAPerceptionEvent)
{
    CQVSCreature& watcher = Make<CQVSCreature>(1.0f);
    CQVSCreature& seen = Make<CQVSCreature>(2.0f);
    constexpr std::uint16_t kPerception = 1;
    // The creature's own numbering of the four kinds: heard, inaudible,
    // seen, vanished.
    struct Case {
        std::int32_t kind;
        std::int32_t command;
    };
    // The kinds do not follow the order of the command numbers: kind 0 belongs to 259 and kind 2
    // to 257, so the pairing has to be spelled out.
    for (const Case& c : {Case{0, 259}, Case{1, 261}, Case{2, 257}, Case{3, 258}}) {
        SCOPED_TRACE(c.kind);
        Signal(watcher, kPerception, seen.GetId(), seen.GetId(), c.kind);
        EXPECT_EQ(CallForObject(256, {}, watcher.GetId(), 0), seen.GetId()) << "the flag is not needed";
        for (const std::int32_t command : {257, 258, 259, 261}) {
            EXPECT_EQ(CallForInt(command, {}, watcher.GetId()), command == c.command ? 1 : 0) << command;
        }
    }
}

TEST_F(ScriptCommandsRecordedEventsTest, APlaceableNamesWhoActedOnIt)
{
    CQVSPlaceable& chest = Make<CQVSPlaceable>(1.0f);
    chest.useable = 1;
    chest.trap.trapFlag = 1;
    namespace Type = ScriptEventType;
    // Pairs an event with the id sent as its sender and the command that must give that id back.
    // The ids are plain numbers, not taken from objects made here, and each differs so that a
    // mix-up shows.
    struct Case {
        std::uint16_t event;
        ObjectId sender;
        std::int32_t command;
    };
    const Case cases[] = {
        {Type::kOpened, 0x101, 376}, {Type::kClosed, 0x102, 260},   {Type::kUsed, 0x103, 330},
        {Type::kLocked, 0x104, 349}, {Type::kUnlocked, 0x105, 350}, {Type::kDisarmed, 0x106, 347},
        {Type::kDamaged, 0x107, 346}, {Type::kDeath, 0x108, 437},
    };
    // All events are sent before the first record is read. Reading inside this loop would miss an
    // event that overwrites another's record; as it stands, the death from 0x108 must leave 0x107
    // as the last damager.
    for (const Case& c : cases) {
        Signal(chest, c.event, c.sender, kInvalidObjectId);
    }
    for (const Case& c : cases) {
        EXPECT_EQ(CallForObject(c.command, {}, chest.GetId()), c.sender) << c.command;
    }
    // A disturbance leaves three records at once: the sender for 348, object 0 for 353 and int 0,
    // here 2, for 352.
    Signal(chest, Type::kInventoryDisturbed, 0x109, 0x10A, 2);
    EXPECT_EQ(CallForObject(348, {}, chest.GetId()), 0x109u);
    EXPECT_EQ(CallForObject(353, {}, chest.GetId()), 0x10Au);
    EXPECT_EQ(CallForInt(352, {}, chest.GetId()), 2);

    // A door's user is the one who opened it.
    CQVSDoor& door = Make<CQVSDoor>(2.0f);
    // The fields are set directly, without events. Command 330 gave the chest's user, 0x103, but
    // for a door it reads lastOpenedBy, so a door needs no record of its own for being used.
    door.lastOpenedBy = 0x201;
    door.lastClosedBy = 0x202;
    EXPECT_EQ(CallForObject(330, {}, door.GetId()), 0x201u);
    EXPECT_EQ(CallForObject(260, {}, door.GetId()), 0x202u);
}

TEST_F(ScriptCommandsRecordedEventsTest, SpellsExitsAndAttacksAreRecordedWhereTheyHappened)
{
    CQVSPlaceable& chest = Make<CQVSPlaceable>(1.0f);
    CQVSCreature& caster = Make<CQVSCreature>(2.0f);
    EXPECT_EQ(CallForInt(246, {}, chest.GetId()), -1) << "no spell yet";
    // Built by hand because Signal fills just int 0, and this event also carries a second int,
    // which command 423 must give back as 1.
    auto* const spell = new CScriptEventData();
    spell->eventType = ScriptEventType::kSpellCastAt;
    spell->SetObjectId(0, caster.GetId());
    spell->SetInt(0, 21);
    spell->SetInt(1, 1);
    chest.HandleEvent(kEventSignalEvent, caster.GetId(), spell, kDay, kTime);
    EXPECT_EQ(CallForObject(245, {}, chest.GetId()), caster.GetId());
    EXPECT_EQ(CallForInt(246, {}, chest.GetId()), 21);
    EXPECT_EQ(CallForInt(423, {}, chest.GetId()), 1);

    CQVSTrigger& plate = Make<CQVSTrigger>(3.0f);
    // The leaving creature travels as object 0 and the sender is invalid, as with the entering and
    // clicking events.
    Signal(plate, ScriptEventType::kExited, kInvalidObjectId, caster.GetId());
    EXPECT_EQ(CallForObject(26, {}, plate.GetId()), caster.GetId());
    for (const std::int32_t flag : {0, 2}) {
        EXPECT_EQ(CallForObject(26, {}, plate.GetId(), flag), kInvalidObjectId) << "the flag 1 is needed";
    }

    // These fields are written directly, so the four calls that follow test the reading alone and
    // not the events that would fill them.
    caster.lastSpeaker = 0x301;
    caster.blockingObjectId = 0x302;
    caster.castMetaMagic = 4;
    caster.lastMeleeAttacker = 0x303;
    EXPECT_EQ(CallForObject(254, {}, caster.GetId()), 0x301u);
    EXPECT_EQ(CallForObject(336, {}, caster.GetId()), 0x302u);
    EXPECT_EQ(CallForInt(105, {}, caster.GetId()), 4);
    // Command 36 asks about its argument and not about the caller, so it must answer with an
    // invalid caller and a flag of 0. Command 264 below is called the same way.
    EXPECT_EQ(CallForObject(36, {ObjectArg(caster.GetId())}, kInvalidObjectId, 0), 0x303u);
    CQVSAreaOfEffectObject& cloud = Make<CQVSAreaOfEffectObject>(4.0f);
    cloud.SetCreatorId(caster.GetId());
    EXPECT_EQ(CallForObject(264, {ObjectArg(cloud.GetId())}, kInvalidObjectId, 0), caster.GetId());
}

// Three answers are told apart: the recorded amount, -1 for a type that is accepted but has no
// damage recorded, and 0 for a type that is refused.
TEST_F(ScriptCommandsRecordedEventsTest, DamageByTypeNeedsOneBitBelowTheLimit)
{
    CQVSCreature& hurt = Make<CQVSCreature>(1.0f);
    hurt.SetDamageByType(4, 7);
    hurt.SetDamageByType(512, 9);
    struct Case {
        std::int32_t damageType;
        std::int32_t expected;
    };
    // 4 and 512 give their amounts, and 1 is a single bit with nothing recorded, so -1. The rest
    // are refused with 0: 3 has two bits, 1024 and 2048 lie past the limit, and 0 and -4 are no
    // type at all.
    const Case cases[] = {{4, 7}, {512, 9}, {1, -1}, {3, 0}, {1024, 0}, {2048, 0}, {0, 0}, {-4, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(CallForInt(344, {IntArg(c.damageType)}, hurt.GetId()), c.expected) << c.damageType;
    }
    CQVSTrigger& plate = Make<CQVSTrigger>(2.0f);
    EXPECT_EQ(CallForInt(344, {IntArg(4)}, plate.GetId()), 0) << "a trigger keeps no damage";
}

TEST_F(ScriptCommandsRecordedEventsTest, MatchedStringsAreReadByIndex)
{
    CQVSCreature& listener = Make<CQVSCreature>(1.0f);
    listener.AddHeardString("north");
    listener.AddHeardString("gate");
    // The pattern number is kept apart from the strings: command 195 gives 12 while 179 counts the
    // two strings added above.
    listener.listenPatternNumber = 12;
    struct Case {
        std::int32_t index;
        const char* expected;
    };
    // With two strings the valid indexes are 0 and 1. An index past the end or below zero gives an
    // empty string, and the command itself still succeeds.
    for (const Case& c : {Case{0, "north"}, Case{1, "gate"}, Case{2, ""}, Case{-1, ""}}) {
        ASSERT_EQ(Call(178, {IntArg(c.index)}, listener.GetId(), 0), 0);
        EXPECT_EQ(PopTextResult(), c.expected) << c.index;
    }
    EXPECT_EQ(CallForInt(179, {}, listener.GetId()), 2);
    EXPECT_EQ(CallForInt(195, {}, listener.GetId()), 12);
    // Areas and the module hear nothing.
    for (const ObjectId caller : {m_area->GetId(), ModuleId()}) {
        // Called with the flag at 1, so the empty answer comes from the kind of caller and not
        // from a missing flag.
        ASSERT_EQ(Call(178, {IntArg(0)}, caller, 1), 0);
        EXPECT_EQ(PopTextResult(), "");
        EXPECT_EQ(CallForInt(179, {}, caller), 0);
        EXPECT_EQ(CallForInt(195, {}, caller), 0);
    }
}

TEST_F(ScriptCommandsRecordedEventsTest, TheLastHostileActorIsKeptOnlyWhileItStands)
{
    CQVSCreature& target = Make<CQVSCreature>(1.0f);
    CQVSCreature& attacker = Make<CQVSCreature>(2.0f);
    CQVSCreature& fallen = Make<CQVSCreature>(3.0f);
    fallen.SetHitPointsLeft(-20);
    // Guards the row for the dead creature: if these hit points did not kill it, that row would be
    // testing a standing one.
    ASSERT_NE(fallen.IsDead(), 0);
    CQVSAreaOfEffectObject& cloud = Make<CQVSAreaOfEffectObject>(4.0f);
    cloud.SetCreatorId(attacker.GetId());
    struct Case {
        const char* name;
        std::int32_t plot;
        ObjectId recorded;
        ObjectId expected;
    };
    // The rows share one target, so their order matters. After the cloud has been recorded, the
    // dead creature must leave no object at all, not the actor of the row before.
    const Case cases[] = {
        {"a standing creature", 0, attacker.GetId(), attacker.GetId()},
        {"an area of effect stands for its creator", 0, cloud.GetId(), attacker.GetId()},
        {"a dead creature", 0, fallen.GetId(), kInvalidObjectId},
        {"no object", 0, 0x7777, kInvalidObjectId},
        {"a plot object", 1, attacker.GetId(), kInvalidObjectId},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before recording, so the plot flag is already in force when the actor is offered.
        target.plot = c.plot;
        target.RecordLastAttacker(c.recorded, 1);
        EXPECT_EQ(CallForObject(556, {ObjectArg(target.GetId())}, kInvalidObjectId, 0), c.expected);
        // The object keeps the id it was given and the command resolves it: for the cloud
        // GetLastAttacker gives the cloud, while 556 gives the cloud's creator.
        EXPECT_EQ(target.GetLastAttacker(), c.expected == kInvalidObjectId ? kInvalidObjectId : c.recorded);
    }
}

// Each row ends with the command's default. Most are no object or 0, but 246 gives -1 and 105
// gives 255, so a shared default for the integer commands would be wrong.
TEST_F(ScriptCommandsRecordedEventsTest, EveryCommandGivesItsDefaultForAnObjectOfAnotherKind)
{
    CQVSItem* const item = NewItem(kCard);
    const ObjectId other = item->GetId();
    const std::vector<CommandCase> rows = {
        {25, {}, 0, CommandResult::Object()},
        {26, {}, 0, CommandResult::Object()},
        {36, {ObjectArg(m_area->GetId())}, 1, CommandResult::Object()},
        {105, {}, 0, CommandResult::Int(255)},
        {178, {IntArg(0)}, 1, CommandResult::Text()},
        {179, {}, 0, CommandResult::Int(0)},
        {195, {}, 0, CommandResult::Int(0)},
        {245, {}, 0, CommandResult::Object()},
        {246, {}, 0, CommandResult::Int(-1)},
        {254, {}, 0, CommandResult::Object()},
        {256, {}, 0, CommandResult::Object()},
        {257, {}, 0, CommandResult::Int(0)},
        {258, {}, 0, CommandResult::Int(0)},
        {259, {}, 0, CommandResult::Int(0)},
        {260, {}, 0, CommandResult::Object()},
        {261, {}, 0, CommandResult::Int(0)},
        {264, {ObjectArg(other)}, 1, CommandResult::Object()},
        {326, {}, 0, CommandResult::Object()},
        {330, {}, 0, CommandResult::Object()},
        {336, {}, 0, CommandResult::Object()},
        {344, {IntArg(4)}, 1, CommandResult::Int(0)},
        {346, {}, 0, CommandResult::Object()},
        {347, {}, 0, CommandResult::Object()},
        {348, {}, 0, CommandResult::Object()},
        {349, {}, 0, CommandResult::Object()},
        {350, {}, 0, CommandResult::Object()},
        {352, {}, 0, CommandResult::Int(0)},
        {353, {}, 0, CommandResult::Object()},
        {376, {}, 0, CommandResult::Object()},
        {423, {}, 0, CommandResult::Int(0)},
        {437, {}, 0, CommandResult::Object()},
        {556, {ObjectArg(m_area->GetId())}, 1, CommandResult::Object()},
    };
    // The same rows run twice: first with a caller that exists but is an item, then with an id
    // that finds nothing. Both have to end in the same defaults.
    ExpectCases(rows, other);
    // Callers that name no object at all give the same.
    ExpectCases(rows, 0x7777);
}

} // namespace

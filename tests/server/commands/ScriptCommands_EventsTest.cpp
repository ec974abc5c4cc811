// Script events built by scripts, and named scripts run at once from a
// script.
#include <gtest/gtest.h>

#include <memory>

#include "WorldCommandsFixture.h"
#include "server/combat/CQVSItem.h"
#include "server/commands/CScriptEventData.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSPlaceable.h"
#include "server/world/CQVSQueuedAction.h"
#include "server/world/CQVSTrigger.h"

namespace {

using namespace ScriptVm;

// Adds the one helper these tests need beyond the base: taking an event off the script stack.
class ScriptCommandsEventsTest : public WorldCommandsFixture {
protected:
    std::unique_ptr<CScriptEventData> PopEventResult()
    {
        void* structure = nullptr;
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. If the pop fails without setting the pointer, the caller gets an empty
        // one.
        EXPECT_EQ(Machine().PopStructure(kStructureEvent, structure), 1);
        // The caller becomes the owner, so an event popped only for one check is freed at the end
        // of that statement.
        return std::unique_ptr<CScriptEventData>(static_cast<CScriptEventData*>(structure));
    }
};

TEST_F(ScriptCommandsEventsTest, EventsCarryTheirParameters)
{
    ASSERT_EQ(Call(132, {IntArg(42)}), 0);
    auto user = PopEventResult();
    EXPECT_EQ(user->eventType, 11);
    EXPECT_EQ(user->GetInt(0), 42);

    // The arguments split by kind: the object goes to id 0 and the number to int 0, while int 1
    // holds the optional third argument, which is 1 when left out and 0 in the second call.
    ASSERT_EQ(Call(244, {ObjectArg(0x31), IntArg(7)}), 0);
    auto harmful = PopEventResult();
    EXPECT_EQ(harmful->eventType, 2);
    EXPECT_EQ(harmful->GetInt(0), 7);
    EXPECT_EQ(harmful->GetInt(1), 1) << "harmful unless told otherwise";
    EXPECT_EQ(harmful->GetObjectId(0), 0x31u);
    ASSERT_EQ(Call(244, {ObjectArg(0x31), IntArg(7), IntArg(0)}), 0);
    EXPECT_EQ(PopEventResult()->GetInt(1), 0);

    ASSERT_EQ(Call(295, {}), 0);
    auto conversation = PopEventResult();
    EXPECT_EQ(conversation->eventType, 7);
    EXPECT_EQ(conversation->ints.GetCount(), 0);
    EXPECT_EQ(StackCount(), 0);
    // A float where an int is required fails, and the leftover argument has to be cleared away by
    // hand.
    EXPECT_EQ(Call(132, {FloatArg(1.0f)}), kCommandArgumentFailed);
    Machine().GetInternal().GetStack().Clear();
}

TEST_F(ScriptCommandsEventsTest, AnActivatedItemNamesItsArea)
{
    CQVSItem* const item = NewItem(kCard);
    // The event's area is found through the item, so the item needs one before the first case.
    item->AssignArea(m_area.get());
    struct Case {
        ObjectId item;
        ObjectId area;
    };
    // The second case uses an id without an item: the event is still built and keeps that id, but
    // its area is kInvalidObjectId.
    for (const Case& c : {Case{item->GetId(), m_area->GetId()}, Case{0x7777, kInvalidObjectId}}) {
        ASSERT_EQ(Call(424, {ObjectArg(c.item), LocationArg({1, 2, 3}, {0, 1, 0}), ObjectArg(0x55)}, 0x66, 0), 0);
        auto event = PopEventResult();
        EXPECT_EQ(event->eventType, 18);
        EXPECT_EQ(event->GetObjectId(0), c.item);
        EXPECT_EQ(event->GetObjectId(1), 0x66u) << "the caller, whatever its flag";
        EXPECT_EQ(event->GetObjectId(2), c.area);
        EXPECT_EQ(event->GetObjectId(3), 0x55u);
        EXPECT_EQ(event->GetFloat(0), 1.0f);
        EXPECT_EQ(event->GetFloat(2), 3.0f);
        // Exactly three floats, the position; the direction of the location is not carried over.
        EXPECT_EQ(event->floats.GetCount(), 3);
    }
}

TEST_F(ScriptCommandsEventsTest, EmptyCommandsLeaveTheStackAlone)
{
    // The 5 is a marker: a command that popped or pushed anything would change the count of one.
    Machine().PushInt(5);
    for (const std::int32_t command : {321, 403}) {
        EXPECT_EQ(Commands().DispatchCommand(command, 0), 0);
        EXPECT_EQ(StackCount(), 1);
    }
    Machine().GetInternal().GetStack().Clear();
}

TEST_F(ScriptCommandsEventsTest, AScriptRunsAnotherForItsTarget)
{
    CQVSCreature& guard = Make<CQVSCreature>(1.0f);
    // The inner script clears its caller's actions. The outer one runs it
    // for the creator of an effect it made, its caller whatever the
    // caller's flag, with and without the parameter.
    AddScriptText("k_clear", "CALL_COMMAND 9 0\nRETURN");
    // Arguments are pushed last first, so the script name goes on just before the call. Each half
    // makes an effect with 153, gets its creator with 91 and passes that as the target. The second
    // half pushes an int 0 before all this, as the third argument.
    AddScriptText("k_run", R"(
        CONSTANT object 1
        CALL_COMMAND 153 1
        CALL_COMMAND 91 1
        CONSTANT string "k_clear"
        CALL_COMMAND 8 2
        CONSTANT int 0
        CONSTANT object 1
        CALL_COMMAND 153 1
        CALL_COMMAND 91 1
        CONSTANT string "k_clear"
        CALL_COMMAND 8 3
        RETURN
    )");
    struct Case {
        std::int32_t callerValid;
        std::int32_t before;
        std::int32_t queued;
    };
    for (const Case& c : {Case{0, 9, 1}, Case{1, 9, 0}}) {
        // The first case expects its action to survive, so the queue is emptied before one new
        // action is added.
        guard.RemoveAllActions();
        guard.QueueAction(kActionWait, CQVSObject::kNewGroup, ActionParameters(CQVSActionParameter::Float(5.0f)));
        // A call that announces no arguments fails even with a value on the stack.
        Machine().PushInt(c.before);
        ASSERT_EQ(Commands().DispatchCommand(8, 0), kCommandArgumentFailed);
        Machine().GetInternal().GetStack().Clear();
        // Two arguments keep the parameter, three store it even when 0.
        ASSERT_EQ(Call(8, {TextArg("k_none"), ObjectArg(guard.GetId()), IntArg(c.before)}), 0);
        ASSERT_EQ(Call(8, {TextArg("k_none"), ObjectArg(guard.GetId())}), 0);
        EXPECT_EQ(Commands().GetExecuteScriptParameter(), c.before);
        ASSERT_EQ(Machine().RunNamedScript("k_run", guard.GetId(), c.callerValid), 1);
        // The 9 from before is gone because the inner call with three arguments stored its 0.
        EXPECT_EQ(Commands().GetExecuteScriptParameter(), 0);
        // The flag reaches the inner script: with 0 the clearing has no effect and the one action
        // stays, with 1 none is left.
        EXPECT_EQ(guard.GetQueuedActionCount(), c.queued) << "caller flag " << c.callerValid;
    }
}

TEST_F(ScriptCommandsEventsTest, TheEnteringObjectIsWhatEnteredOrSetOffTheCaller)
{
    // Neither object is placed in an area, so the command has to find its caller by id alone.
    CQVSTrigger trigger;
    trigger.lastEnteredBy = 0x41;
    CQVSPlaceable chest;
    chest.lastTrapTriggeredBy = 0x42;
    struct Case {
        ObjectId caller;
        std::int32_t valid;
        ObjectId expected;
    };
    const Case cases[] = {
        {trigger.GetId(), 1, 0x41},
        {chest.GetId(), 1, 0x42},
        {chest.GetId(), 0, kInvalidObjectId},  // the caller flag is required
        {0x7777, 1, kInvalidObjectId},         // no such object
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Call(25, {}, c.caller, c.valid), 0);
        ObjectId entering = 0;
        ASSERT_EQ(Machine().PopObjectId(entering), 1);
        EXPECT_EQ(entering, c.expected) << c.caller << " " << c.valid;
    }
}

} // namespace

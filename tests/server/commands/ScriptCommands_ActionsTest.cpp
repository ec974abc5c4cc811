// Deferred commands and the action queue: pieces of script assigned to
// another object, delayed, or queued behind the caller's actions, and the
// commands that clear the caller's queue and effects and call off a fight.
#include <gtest/gtest.h>

#include <string>

#include "WorldCommandsFixture.h"
#include "server/app/CQVSEvent.h"
#include "server/combat/CQVSCombatRound.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSPlaceable.h"
#include "server/world/CQVSQueuedAction.h"

namespace {

using namespace ScriptVm;

// Calls the command with the float or object argument when given, then
// the piece of script that puts an immunity on the object it runs for.
std::string PieceScript(const std::string& argument, std::int32_t command)
{
    // The state is saved first and the argument pushed after it, so the command finds its own
    // argument on top and the stored piece beneath. The RETURN before the label ends the running
    // script there; without it the piece would run at once and the mark would prove nothing about
    // deferral. Inside the piece the arguments of 220 are pushed last one first: float, object,
    // the effect that 273 makes from 5, then the int 2, four in all.
    return "    SAVE_STATE_WHOLE piece\n" + argument + "    CALL_COMMAND " + std::to_string(command) +
           " 2\n"
           "    RETURN\n"
           "piece:\n"
           "    CONSTANT float 0.0\n"
           "    CONSTANT object 0\n"
           "    CONSTANT int 5\n"
           "    CALL_COMMAND 273 1\n"
           "    CONSTANT int 2\n"
           "    CALL_COMMAND 220 4\n"
           "    RETURN\n";
}

// The tests share one trick: a piece leaves exactly one effect on the object it runs for, so
// Marked tells whether it ran. It holds only for an object that had no effects before.
class ScriptCommandsActionsTest : public WorldCommandsFixture {
protected:
    // Whether the piece ran for the object.
    static bool Marked(const CQVSObject& object) { return object.GetEffectCount() == 1; }

    // The one queued event; null when the queue does not hold exactly one.
    const CQVSEvent* OnlyEvent()
    {
        // Two queued events give null just as none does, so a test has to clear or run the events
        // of an earlier step before asking again.
        const auto events = AIMaster().GetQueuedEvents();
        return events.size() == 1 ? events.front() : nullptr;
    }
};

// The delay of 2.5 seconds becomes a due time of kTime + 2500. The world clock is set to one
// millisecond short of it and then onto it, which pins the boundary: an event runs when the time
// equals its due time, not only after it.
TEST_F(ScriptCommandsActionsTest, ADelayedPieceRunsWhenItsTimeComes)
{
    CQVSCreature& guard = Make<CQVSCreature>(1.0f);
    AddScriptText("k_delay", PieceScript("    CONSTANT float 2.5\n", 7));
    ASSERT_EQ(Machine().RunNamedScript("k_delay", guard.GetId(), 1), 1);
    const CQVSEvent* const event = OnlyEvent();
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->kind, kEventTimedEvent);
    // Command 7 takes no target, so the caller is also the object the piece will run for.
    EXPECT_EQ(event->caller, guard.GetId());
    EXPECT_EQ(event->target, guard.GetId());
    EXPECT_EQ(event->day, kDay);
    EXPECT_EQ(event->time, kTime + 2500);

    SetWorldTime(kDay, kTime + 2499);
    RunDueEvents();
    EXPECT_FALSE(Marked(guard));
    SetWorldTime(kDay, kTime + 2500);
    RunDueEvents();
    EXPECT_TRUE(Marked(guard));
    EXPECT_EQ(AIMaster().GetEventCount(), 0u);
}

// Seconds are multiplied by 1000 and the fraction is cut off, not rounded: 0.0019 is 1.9 ms and
// falls due at kTime + 1. A zero delay is still queued, due at once. A negative delay queues
// nothing, nor does 1e10, whose 1e13 ms would not fit the 32-bit event time.
TEST_F(ScriptCommandsActionsTest, DelaysAreCountedInWholeMillisecondsAndNeedACaller)
{
    CQVSCreature& guard = Make<CQVSCreature>(1.0f);
    struct Case {
        const char* seconds;
        std::int32_t callerValid;
        std::int64_t due; // -1: nothing queued
    };
    const Case cases[] = {{"0.0", 1, kTime}, {"0.0019", 1, kTime + 1}, {"1.0", 0, -1}, {"1e10", 1, -1},
                          {"-1.0", 1, -1}};
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        const Case& c = cases[index];
        SCOPED_TRACE(c.seconds);
        const std::string name = "k_delay" + std::to_string(index);
        AddScriptText(name, PieceScript(std::string("    CONSTANT float ") + c.seconds + "\n", 7));
        // The run reports success in all five cases, so a delay that is refused does not stop the
        // script.
        ASSERT_EQ(Machine().RunNamedScript(CExoText(name.c_str()), guard.GetId(), c.callerValid), 1);
        if (c.due < 0) {
            EXPECT_EQ(AIMaster().GetEventCount(), 0u);
        } else {
            // OnlyEvent may give null, so this has to be fatal before the next line reads through
            // the pointer.
            ASSERT_NE(OnlyEvent(), nullptr);
            EXPECT_EQ(OnlyEvent()->time, static_cast<std::uint32_t>(c.due));
        }
        // An event left here would make the next case see two, and OnlyEvent would then return
        // null.
        AIMaster().ClearEventQueue();
    }
}

// Command 6 uses the same timed event as a delay, only due at the present time and with a target
// that may differ from the caller. The three runs cover a caller whose flag is 0, a valid caller,
// and a target that names no object.
TEST_F(ScriptCommandsActionsTest, AnAssignedPieceRunsForItsTarget)
{
    CQVSCreature& guard = Make<CQVSCreature>(1.0f);
    // The target is the creator of an effect the running script made: its
    // caller, whatever the caller's flag.
    AddScriptText("k_assign", PieceScript("    CONSTANT object 1\n    CALL_COMMAND 153 1\n    CALL_COMMAND 91 1\n", 6));
    // Object 1 names no object here, so the script itself succeeds but the assignment queues
    // nothing.
    AddScriptText("k_nowhere", PieceScript("    CONSTANT object 1\n", 6));

    // Without a caller of its own the event names none.
    ASSERT_EQ(Machine().RunNamedScript("k_assign", guard.GetId(), 0), 1);
    ASSERT_NE(OnlyEvent(), nullptr);
    EXPECT_EQ(OnlyEvent()->kind, kEventTimedEvent);
    // The flag of 0 shows up only in the event's caller; the target is still the guard, because
    // the script computes it.
    EXPECT_EQ(OnlyEvent()->caller, kInvalidObjectId);
    EXPECT_EQ(OnlyEvent()->target, guard.GetId());
    EXPECT_EQ(OnlyEvent()->time, kTime);
    AIMaster().ClearEventQueue();

    ASSERT_EQ(Machine().RunNamedScript("k_assign", guard.GetId(), 1), 1);
    ASSERT_NE(OnlyEvent(), nullptr);
    EXPECT_EQ(OnlyEvent()->caller, guard.GetId());
    // The clock need not be moved, as the event was due at kTime already.
    RunDueEvents();
    EXPECT_TRUE(Marked(guard));

    ASSERT_EQ(Machine().RunNamedScript("k_nowhere", guard.GetId(), 1), 1);
    EXPECT_EQ(AIMaster().GetEventCount(), 0u);
}

// Command 294 stores the piece as an action of the caller and takes no argument ahead of it, hence
// the empty string. The test looks only at the queue and never lets the action run.
TEST_F(ScriptCommandsActionsTest, AQueuedPieceWaitsBehindTheCallersActions)
{
    CQVSCreature& guard = Make<CQVSCreature>(1.0f);
    AddScriptText("k_queue", PieceScript("", 294));
    ASSERT_EQ(Machine().RunNamedScript("k_queue", guard.GetId(), 1), 1);
    ASSERT_EQ(guard.GetQueuedActionCount(), 1);
    EXPECT_EQ(guard.GetActionQueue().front().type, kActionRunStoredScript);

    // An object that takes no commands lets the piece go.
    guard.RemoveAllActions();
    // The queue was emptied just before, so a count of 0 after the run can only mean that the
    // piece was not added.
    guard.commandable = 0;
    ASSERT_EQ(Machine().RunNamedScript("k_queue", guard.GetId(), 1), 1);
    EXPECT_EQ(guard.GetQueuedActionCount(), 0);
}

// The two commands read the caller's flag differently. Command 9, which empties the action queue,
// acts on any flag tried that is not 0, so 2 works like 1; command 710, which removes effects,
// acts on 1 and ignores 2.
TEST_F(ScriptCommandsActionsTest, ClearingTheCallerNeedsItsFlag)
{
    CQVSCreature& guard = Make<CQVSCreature>(1.0f);
    auto queueWait = [&guard] {
        guard.QueueAction(kActionWait, CQVSObject::kNewGroup,
                          ActionParameters(CQVSActionParameter::Float(5.0f)));
    };
    struct Case {
        std::int32_t command;
        std::int32_t callerValid;
        bool acts;
    };
    for (const Case& c : {Case{9, 0, false}, Case{9, 2, true}, Case{9, 1, true}, Case{710, 2, false},
                          Case{710, 1, true}}) {
        SCOPED_TRACE(testing::Message() << c.command << " with flag " << c.callerValid);
        // Starting from exactly one waiting action makes both outcomes of command 9 visible: 0
        // when it acts, 1 when it does not.
        guard.RemoveAllActions();
        queueWait();
        auto* effect = new CGameEffectData(1);
        effect->type = 22;
        effect->SetDurationType(2);
        ASSERT_EQ(guard.ApplyGameEffect(effect, 0, 0), 1);
        // Effects of earlier cases are not taken off by the loop, so the count to compare with is
        // read after applying, not assumed to be 1.
        const std::int32_t effects = guard.GetEffectCount();
        ASSERT_EQ(Call(c.command, {}, guard.GetId(), c.callerValid), 0);
        if (c.command == 9) {
            EXPECT_EQ(guard.GetQueuedActionCount(), c.acts ? 0 : 1);
        } else {
            EXPECT_EQ(guard.GetEffectCount(), c.acts ? 0 : effects);
        }
    }
}

// Each field checked at the end is first set to something other than its cleared value, so the
// checks cannot pass by default. The crate call shows that a target without a combat round is
// accepted and does no harm to the stack; the guard call also shows that the int may be left out.
TEST_F(ScriptCommandsActionsTest, CancellingCombatEndsTheRoundOfACreatureOnly)
{
    CQVSCreature& guard = Make<CQVSCreature>(1.0f);
    CQVSCreature& foe = Make<CQVSCreature>(2.0f);
    CQVSPlaceable& crate = Make<CQVSPlaceable>(3.0f);
    guard.QueueAction(kActionWait, CQVSObject::kNewGroup, ActionParameters(CQVSActionParameter::Float(5.0f)));
    guard.attackTarget = foe.GetId();
    guard.RecordLastAttacker(foe.GetId(), 1);
    CQVSCombatRound& round = guard.GetCombatRound();
    round.roundStarted = 1;
    round.roundTarget = foe.GetId();

    ASSERT_EQ(Call(54, {ObjectArg(crate.GetId()), IntArg(1)}), 0);
    ASSERT_EQ(Call(54, {ObjectArg(guard.GetId())}), 0);
    EXPECT_EQ(StackCount(), 0);
    EXPECT_EQ(guard.GetQueuedActionCount(), 0);
    EXPECT_EQ(guard.attackTarget, kInvalidObjectId);
    EXPECT_EQ(guard.GetLastAttacker(), kInvalidObjectId);
    EXPECT_EQ(round.roundStarted, 0);
    EXPECT_EQ(round.roundTarget, kInvalidObjectId);
}

} // namespace

// The AI master's tick: levels served from the highest within the tick's
// budget, round-robin within a level, due events delivered between levels,
// and scheduling on the main clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/WinRuntime.h"
#include "support/ServerFixture.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSEvent.h"
#include "server/app/CQVWorldClock.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerExoApp.h"
#include "server/commands/CScriptEventData.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CGameEffectData.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSObject.h"

namespace {

// What the objects saw, in order: "tick <name>" and "event <name> <kind>".
using Journal = std::vector<std::string>;

// A thinking object whose AI tick costs a fixed amount of the test's time
// and may run a step of the test.
class TestObject : public CQVSObject {
public:
    // The base gets the placeable type, which makes these the objects of the in-view test that
    // never walk, and the invalid id; the tests address events by GetId() afterwards. The journal
    // and the time source are held by reference, so both must outlive the object.
    TestObject(std::string name, Journal& journal, Zel::Test::MicrosecondTimeSource& time, std::uint64_t cost)
        : CQVSObject(kObjectTypePlaceable, kInvalidObjectId), m_name(std::move(name)), m_journal(journal),
          m_time(time), m_cost(cost)
    {
    }

    // The line goes into the journal before the callback runs, so whatever the callback sets off
    // is recorded after its own tick. The clock moves only by the given cost, which makes the
    // master's budget arithmetic exact and independent of the machine.
    void RunAiTick() override
    {
        m_journal.push_back("tick " + m_name);
        m_time.microseconds += m_cost;
        // The callback is optional, and calling an empty std::function would throw.
        if (onTick) {
            onTick();
        }
    }

    // The object that receives an event owns its payload, so the payload is released here by its
    // kind. Events added with a null payload come through the same path.
    void HandleEvent(std::uint32_t kind, ObjectId, void* data, std::uint32_t, std::uint32_t) override
    {
        m_journal.push_back("event " + m_name + " " + std::to_string(kind));
        CQVSAIMaster::FreeEventData(kind, data);
    }

    std::function<void()> onTick;

private:
    std::string m_name;
    Journal& m_journal;
    Zel::Test::MicrosecondTimeSource& m_time;
    std::uint64_t m_cost;
};

// Runs the server's own AI master against test objects that share one journal, so the order of
// ticks and events across levels can be compared as one list.
class CQVSAIMasterUpdateTest : public Zel::Test::ServerFixture {
protected:
    void TearDown() override
    {
        // gtest runs TearDown before it destroys the fixture's members, so objects left in the
        // list would outlive the base teardown. They would also outlive m_journal, which is
        // declared after them and therefore destroyed first, while they still hold a reference to
        // it.
        m_objects.clear();
        ServerFixture::TearDown();
    }

    CQVSAIMaster& Master() const { return *m_server->GetAIMaster(); }

    // The returned reference stays valid when later calls grow the list, because the vector moves
    // the owning pointers and not the objects. The enrolment is checked with EXPECT, since ASSERT
    // returns void and cannot be used in a function that returns a value.
    TestObject& AddObject(const std::string& name, std::int32_t level, std::uint64_t cost = 0)
    {
        m_objects.push_back(std::make_unique<TestObject>(name, m_journal, m_time, cost));
        EXPECT_EQ(Master().EnrollObject(m_objects.back().get(), level), 1);
        return *m_objects.back();
    }

    std::int32_t CountTicks(const std::string& prefix) const
    {
        std::int32_t count = 0;
        for (const std::string& line : m_journal) {
            // Searching backwards from position 0 can match only at the start of the line, so this
            // is a prefix test. The dash in prefixes such as "3-" ends the level number, and event
            // lines never count.
            count += line.rfind("tick " + prefix, 0) == 0 ? 1 : 0;
        }
        return count;
    }

    std::vector<std::unique_ptr<TestObject>> m_objects;
    Journal m_journal;
};

TEST_F(CQVSAIMasterUpdateTest, EachLevelGetsSixtyPercentOfWhatTheLevelsAboveLeft)
{
    // Ticks of 100 us: level 3 gets 1,800 us of the 3,000 and runs while no
    // more than its slice is spent (19 ticks), level 2 60 % of the 1,200
    // left (8), level 1 60 % of 480 (3), level 0 the 192 left (2). A busy
    // level 4 leaves less to the rest.
    struct Case {
        // A negative cost means that the case has no object at level 4.
        std::int64_t levelFourCost;
        // The counts run from level 4 down to level 0, so index 0 belongs to level 4.
        std::int32_t expected[5];
    };
    // In the second row level 4 spends 1,000 us and leaves 2,000. Level 3 gets 1,200 (ticks begin
    // at 0 to 1,200 us spent, so 13), level 2 60 % of 800, which is 480 (5), level 1 60 % of 320,
    // which is 192 (2), and level 0 the last 128 (2).
    const Case cases[] = {
        {-1, {0, 19, 8, 3, 2}},
        {1000, {1, 13, 5, 2, 2}},
    };
    for (const Case& c : cases) {
        // Objects and journal lines of the case before must both go, because the counts below are
        // taken over the whole journal.
        m_objects.clear();
        m_journal.clear();
        if (c.levelFourCost >= 0) {
            AddObject("4-", 4, static_cast<std::uint64_t>(c.levelFourCost));
        }
        for (std::int32_t level = 0; level < 4; ++level) {
            // Thirty objects are more than the largest count expected, 19, so it is the time slice
            // that stops a level and not the end of its list.
            for (int n = 0; n < 30; ++n) {
                AddObject(std::to_string(level) + "-" + std::to_string(n), level, 100);
            }
        }
        Master().Update();
        for (std::int32_t level = 0; level < 5; ++level) {
            EXPECT_EQ(CountTicks(std::to_string(4 - level) + "-"), c.expected[level])
                << "level " << 4 - level << " with a level-4 cost of " << c.levelFourCost;
        }
    }
}

TEST_F(CQVSAIMasterUpdateTest, ObjectsOfALevelRunOncePerTickInTurn)
{
    AddObject("a", 2);
    AddObject("b", 2);
    Master().Update();
    Master().Update();
    Master().Update();
    // Both objects cost nothing, so the budget never cuts a level short and each runs once per
    // update. The starting place moves on by one each time: b then a, a then b, b then a.
    EXPECT_EQ(m_journal, (Journal{"tick b", "tick a", "tick a", "tick b", "tick b", "tick a"}));
}

TEST_F(CQVSAIMasterUpdateTest, LevelsAreKeptPerObject)
{
    TestObject& object = AddObject("a", 1);
    // Levels run from 0 to 4, so 5 is the first one refused. A refused call returns 0.
    EXPECT_EQ(Master().EnrollObject(&object, 5), 0);
    EXPECT_EQ(Master().EnrollObject(nullptr, 1), 0);
    // Enrolling again at the level already held succeeds, but must not list the object twice, or
    // it would be ticked twice per update.
    EXPECT_EQ(Master().EnrollObject(&object, 1), 1);
    EXPECT_EQ(Master().GetLevelObjects(1).size(), 1u);
    EXPECT_EQ(Master().ChangeObjectLevel(&object, 3), 1);
    EXPECT_EQ(object.aiLevel, 3);
    EXPECT_TRUE(Master().GetLevelObjects(1).empty());
    // A refused change leaves the object where it was, which is why the withdrawal that follows
    // still succeeds.
    EXPECT_EQ(Master().ChangeObjectLevel(&object, 5), 0);
    EXPECT_EQ(Master().WithdrawObject(&object), 1);
    EXPECT_EQ(Master().WithdrawObject(&object), 0);
    // An aiLevel of -1 marks an object that is in no level.
    EXPECT_EQ(object.aiLevel, -1);
    EXPECT_TRUE(Master().GetLevelObjects(3).empty());
}

TEST_F(CQVSAIMasterUpdateTest, AnEventSignalledWithoutDelayArrivesBeforeTheNextLevel)
{
    TestObject& caller = AddObject("caller", 3);
    TestObject& receiver = AddObject("receiver", 0);
    AddObject("lower", 2);
    // The event is scheduled from inside the tick of level 3, so it can only be delivered once
    // that tick has returned. The receiver sits in the lowest level, which shows that delivery
    // does not wait for the receiver's own turn.
    caller.onTick = [&] {
        EXPECT_EQ(Master().ScheduleEventAfter(0, 0, caller.GetId(), receiver.GetId(), kEventSignalEvent,
                                              new CScriptEventData()),
                  1);
    };
    Master().Update();
    EXPECT_EQ(m_journal, (Journal{"tick caller", "event receiver 10", "tick lower", "tick receiver"}));
}

TEST_F(CQVSAIMasterUpdateTest, DueEventsArriveInOrderAndOthersWait)
{
    TestObject& target = AddObject("t", 0);
    std::uint32_t day = 0;
    std::uint32_t time = 0;
    m_server->GetMainClock()->CurrentDayAndTime(day, time);
    Master().AddEvent(day, time, 0, target.GetId(), kEventOpenObject, nullptr);
    Master().AddEvent(day, time, 0, target.GetId(), kEventCloseObject, nullptr);
    // This is the one event that is not yet due, and it accounts for the count of 1 after the
    // update.
    Master().AddEvent(day + 1, 0, 0, target.GetId(), kEventLockObject, nullptr);
    Master().AddEvent(day, time, 0, target.GetId(), kEventUnlockObject, nullptr);
    // Added last but due first: the queue goes by time, and only events of the same moment keep
    // the order in which they were added. The day is unsigned, so this needs a current day of at
    // least 1.
    Master().AddEvent(day - 1, 0, 0, target.GetId(), kEventDestroyObject, nullptr);
    Master().Update();
    EXPECT_EQ(m_journal, (Journal{"event t 11", "event t 7", "event t 6", "event t 12", "tick t"}));
    EXPECT_EQ(Master().GetEventCount(), 1u);
}

TEST_F(CQVSAIMasterUpdateTest, ADelayOfAWholeDayInMillisecondsIsRefused)
{
    TestObject& target = AddObject("t", 0);
    const std::int32_t msPerDay = static_cast<std::int32_t>(m_server->GetMainClock()->GetMsPerDay());
    ASSERT_EQ(msPerDay, 7200000);
    // The refused payload is released (the leak check sees it otherwise).
    EXPECT_EQ(Master().ScheduleEventAfter(0, msPerDay, 0, target.GetId(), kEventApplyEffect, new CGameEffectData(0)),
              0);
    EXPECT_EQ(Master().GetEventCount(), 0u);
    EXPECT_EQ(Master().ScheduleEventAfter(1, 0, 0, target.GetId(), kEventOpenObject, nullptr), 1);
    // The milliseconds must stay below one day, so 7,199,999 is the largest delay accepted; whole
    // days go into the first argument, as in the call above.
    EXPECT_EQ(Master().ScheduleEventAfter(0, msPerDay - 1, 0, target.GetId(), kEventOpenObject, nullptr), 1);
}

TEST_F(CQVSAIMasterUpdateTest, EventsForObjectsThatAreGoneAreDroppedWithTheirPayloads)
{
    TestObject& target = AddObject("t", 0);
    // The id is taken while the object still exists, as the reference dangles once the list is
    // cleared.
    const ObjectId id = target.GetId();
    m_objects.clear();
    // The four kinds carry three payload types between them, so dropping an event has to release
    // each payload according to its kind.
    Master().ScheduleEventAfter(0, 0, 0, id, kEventApplyEffect, new CGameEffectData(0));
    Master().ScheduleEventAfter(0, 0, 0, id, kEventRemoveEffect, new CGameEffectData(0));
    Master().ScheduleEventAfter(0, 0, 0, id, kEventSpawnBodyBag, new CQVSBodyBagEventData());
    Master().ScheduleEventAfter(0, 0, 0, id, kEventSignalEvent, new CScriptEventData());
    Master().Update();
    EXPECT_EQ(Master().GetEventCount(), 0u);
    EXPECT_TRUE(m_journal.empty());
}

TEST_F(CQVSAIMasterUpdateTest, TheTraceHoldsOnlyTheCurrentAiTick)
{
    // Each AI tick starts from an empty trace, so the text never grows past
    // the scripts of one tick.
    std::vector<std::string> seen;
    auto noteAndLook = [&](const char* script) {
        seen.push_back(std::string("before:") + Master().GetStartedScripts().GetChars());
        EXPECT_EQ(Master().GetLastActionType(), CQVSAIMaster::kNoLastAction);
        EXPECT_EQ(Master().GetAiStepMask(), 0u);
        Master().NoteStartedScript(script);
        // The step, the action and the script name all differ from the values checked at the top,
        // so anything left over from one tick would fail the checks in the next.
        Master().MarkAiStep(2);
        Master().SetLastActionType(30);
        seen.push_back(std::string("after:") + Master().GetStartedScripts().GetChars());
    };
    AddObject("a", 3).onTick = [&] { noteAndLook("k_a_hb"); };
    AddObject("b", 1).onTick = [&] { noteAndLook("k_b_hb"); };
    // Noted outside any AI tick, this name must be gone by the first "before:", which shows that
    // the trace is emptied ahead of a tick and not only after one.
    Master().NoteStartedScript("k_before");
    Master().Update();
    Master().Update();
    EXPECT_EQ(seen, (std::vector<std::string>{"before:", "after:k_a_hb,", "before:", "after:k_b_hb,", "before:",
                                              "after:k_a_hb,", "before:", "after:k_b_hb,"}));
}

// The walking update visits the creatures of a level that the player sees,
// in list order: the list the master keeps of them must name exactly those
// that a walk over the whole level would find, whatever enrols, leaves,
// comes into view or goes.
TEST_F(CQVSAIMasterUpdateTest, TheCreaturesInViewAreThoseOfTheLevelListInItsOrder)
{
    // A fixed seed makes the sequence of steps the same in every run, so the step number printed
    // by a failure can be reached again.
    Zel::srand(29);
    std::vector<std::unique_ptr<CQVSObject>> world;
    // The reference answer is worked out afresh from the level list: ids that still resolve to an
    // object, that the player sees and that are creatures, in list order.
    const auto expected = [&](std::int32_t level) {
        std::vector<ObjectId> walkers;
        for (const ObjectId id : Master().GetLevelObjects(level)) {
            CQVSObject* const object = m_server->FindServerObject(id);
            if (object != nullptr && object->GetVisibleToPlayer() != 0 && object->AsServerCreature() != nullptr) {
                walkers.push_back(id);
            }
        }
        return walkers;
    };
    for (int step = 0; step < 600; ++step) {
        const int choice = Zel::rand() % 6;
        // The draw is made only when there is something to pick, which avoids a remainder by zero;
        // an empty world leads to the adding branch below.
        CQVSObject* const some = world.empty() ? nullptr : world[static_cast<std::size_t>(Zel::rand()) % world.size()].get();
        if (choice == 0 || some == nullptr) {
            // Placeables seen by the player are listed but never walk.
            if (Zel::rand() % 4 == 0) {
                world.push_back(std::make_unique<TestObject>("p", m_journal, m_time, 0));
                Master().EnrollObject(world.back().get(), Zel::rand() % CQVSAIMaster::kLevelCount);
            } else {
                world.push_back(std::make_unique<CQVSCreature>());
            }
            // Visibility is set after a placeable has been enrolled, so it also changes for
            // objects that are already listed.
            world.back()->SetVisibleToPlayer(Zel::rand() % 2);
        } else if (choice == 1) {
            // The object may already be in this or another level, so this covers repeated
            // enrolment as well as moves.
            Master().EnrollObject(some, Zel::rand() % CQVSAIMaster::kLevelCount);
        } else if (choice == 2) {
            Master().WithdrawObject(some);
        } else if (choice == 3) {
            some->SetVisibleToPlayer(some->GetVisibleToPlayer() == 0 ? 1 : 0);
        } else if (choice == 4) {
            // The object is destroyed without being withdrawn first, so its destruction alone has
            // to take it out of the lists.
            world.erase(std::find_if(world.begin(), world.end(), [some](const auto& held) { return held.get() == some; }));
        } else {
            // The draw reaches 5, one past the last level, so refused changes are mixed in and
            // must leave the lists as they were.
            Master().ChangeObjectLevel(some, static_cast<std::uint32_t>(Zel::rand() % 6));
        }
        for (std::int32_t level = 0; level < CQVSAIMaster::kLevelCount; ++level) {
            // The vectors compare element by element, so a right set of creatures in the wrong
            // order fails too. Checking every level after every step ties a mismatch to the
            // operation that caused it.
            ASSERT_EQ(Master().GetInViewCreatures(level), expected(level)) << "step " << step << ", level " << level;
        }
    }
    world.clear();
    for (std::int32_t level = 0; level < CQVSAIMaster::kLevelCount; ++level) {
        EXPECT_TRUE(Master().GetInViewCreatures(level).empty());
    }
}

} // namespace

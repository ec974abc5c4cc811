// The server's event queue: order of events, release of payloads and the
// "EventQueue" list of saved games.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "datatools/GffBuilder.h"
#include "resources/CResGFF.h"
#include "resources/CResIFO.h"
#include "resources/ResourceManagerFixture.h"
#include "ServerTimeFixture.h"
#include "script/CScriptContinuation.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSEvent.h"
#include "server/app/CQVWorldClock.h"
#include "server/app/CServerAppCore.h"
#include "server/combat/CQVSAttackRecord.h"
#include "server/commands/CQVMessageData.h"
#include "server/commands/CScriptEventData.h"
#include "server/creatures/CQVSSpellEventData.h"
#include "server/rules/CGameEffectData.h"
#include "server/world/CQVSActionNode.h"
#include "server/world/CQVSQueuedAction.h"

namespace {

using DataTools::GffField;
using DataTools::GffStruct;

// Checks how the event queue orders, releases and saves its events, through the public calls of
// CQVSAIMaster. The contents are observed by saving them into an empty GFF file and reading the
// EventQueue list back as SavedEvent values, so the order checks depend on saving as well.
// Payloads are checked by loading a saved queue into a second master and saving it again, or by
// loading a file built by hand. An object made with new belongs to the queue once AddEvent or
// ScheduleEventAfter has been given it, even if scheduling is refused.
struct SavedEvent {
    std::uint32_t day;
    std::uint32_t time;
    ObjectId target;
    ObjectId caller;
    std::uint32_t kind;

    bool operator==(const SavedEvent&) const = default;
};

// The queue as its saved list gives it, in order.
std::vector<SavedEvent> SavedEvents(const CQVSAIMaster& master)
{
    CResGFF file;
    CResGFFStruct root;
    EXPECT_TRUE(file.CreateEmpty(root, "IFO "));
    // Saving is const and leaves the queue as it is, so a test may take this view at any point and
    // go on.
    master.SaveEventQueue(file, root);
    CResGFFList list;
    EXPECT_TRUE(file.ReadList(list, root, "EventQueue"));
    std::vector<SavedEvent> events;
    bool found = false;
    for (std::uint32_t index = 0; index < file.GetListSize(list); ++index) {
        CResGFFStruct element;
        EXPECT_TRUE(file.GetListItem(element, list, index));
        // The elements share this struct id whatever the kind of event; the id that varies is the
        // one on EventData.
        EXPECT_EQ(file.GetStructId(element), 0xABCDu);
        // The default of 99 makes a missing field show up as a wrong number, which is why found is
        // not looked at.
        events.push_back({file.ReadUInt32(element, "Day", found, 99), file.ReadUInt32(element, "Time", found, 99),
                          file.ReadUInt32(element, "ObjectId", found, 99),
                          file.ReadUInt32(element, "CallerId", found, 99),
                          file.ReadUInt32(element, "EventId", found, 99)});
    }
    return events;
}

// The three events for day 3 at 500 are added with others between them and must come out as
// callers 1, 2, 3. The day counts before the time: day 2 at 7000 is first and day 4 at 0 last.
TEST(CQVSAIMasterEventQueueTest, EventsOfOneMomentKeepTheOrderTheyWereAddedIn)
{
    CQVSAIMaster master;
    // The third argument is the caller and the fourth the target, the reverse of their order in
    // SavedEvent: 1 and 10 here are read back as target 10, caller 1.
    EXPECT_EQ(master.AddEvent(3, 500, 1, 10, kEventOpenObject, nullptr), 1);
    master.AddEvent(3, 500, 2, 10, kEventCloseObject, nullptr);
    master.AddEvent(4, 0, 9, 10, kEventLockObject, nullptr);
    master.AddEvent(3, 500, 3, 10, kEventDestroyObject, nullptr);
    // One millisecond earlier, so it goes in front of the three already queued for 500.
    master.AddEvent(3, 499, 4, 10, kEventUnlockObject, nullptr);
    master.AddEvent(2, 7000, 5, 10, kEventAcquireItem, nullptr);

    const std::vector<SavedEvent> expected = {
        {2, 7000, 10, 5, kEventAcquireItem},  {3, 499, 10, 4, kEventUnlockObject},
        {3, 500, 10, 1, kEventOpenObject},    {3, 500, 10, 2, kEventCloseObject},
        {3, 500, 10, 3, kEventDestroyObject}, {4, 0, 10, 9, kEventLockObject},
    };
    EXPECT_EQ(SavedEvents(master), expected);

    master.ClearEventQueue();
    EXPECT_EQ(master.GetEventCount(), 0u);
}

// Scheduling on the main clock of a server core.
class CQVSAIMasterScheduleTest : public ServerTimeFixture {
protected:
    CServerAppCore m_core;
    // Bound after m_core is built, as members are initialised in the order they are declared.
    CQVSAIMaster& m_master = *m_core.aiMaster;
};

// The delays are given out of order, a day, then a day less a millisecond, then none, and the
// queue has to sort them by the moment they fall due.
TEST_F(CQVSAIMasterScheduleTest, DelaysCountFromTheMainClocksMoment)
{
    const CQVWorldClock& clock = *m_core.mainClock;
    // The delays below are chosen for this length of day: 7200000 is a full day and refused,
    // 7199999 is one millisecond less and accepted.
    ASSERT_EQ(clock.GetMsPerDay(), 7200000u);
    std::uint32_t day = 0;
    std::uint32_t time = 0;
    clock.CurrentDayAndTime(day, time);

    // A day's worth of milliseconds is refused and its payload released
    // (the leak check sees it otherwise); a day is given as one day.
    EXPECT_EQ(m_master.ScheduleEventAfter(0, 7200000, 1, 2, kEventApplyEffect, new CGameEffectData(0)), 0);
    EXPECT_EQ(m_master.GetEventCount(), 0u);
    EXPECT_EQ(m_master.ScheduleEventAfter(1, 0, 1, 2, kEventOpenObject, nullptr), 1);
    EXPECT_EQ(m_master.ScheduleEventAfter(0, 7199999, 1, 2, kEventCloseObject, nullptr), 1);
    EXPECT_EQ(m_master.ScheduleEventAfter(0, 0, 1, 2, kEventLockObject, nullptr), 1);
    // A time of day past the day's end is never later than a queued event.
    m_master.AddEvent(day, 7200000, 1, 2, kEventDestroyObject, nullptr);
    // Added last and for nine days later, yet listed before the event at 7200000, which keeps the
    // end of the queue.
    m_master.AddEvent(day + 9, 0, 1, 2, kEventUnlockObject, nullptr);

    std::uint32_t lastDay = 0;
    std::uint32_t lastTime = 0;
    // Where this delay ends depends on the present time of day, so the clock works it out. From
    // 5000 the sum is 7204999, which is 4999 on the next day; from 0 it stays on the same day.
    ASSERT_NE(clock.OffsetDayTime(day, time, 0, 7199999, lastDay, lastTime), CQVWorldClock::kRefused);
    const std::vector<SavedEvent> expected = {
        {day, time, 2, 1, kEventLockObject},
        {lastDay, lastTime, 2, 1, kEventCloseObject},
        {day + 1, time, 2, 1, kEventOpenObject},
        {day + 9, 0, 2, 1, kEventUnlockObject},
        {day, 7200000, 2, 1, kEventDestroyObject},
    };
    EXPECT_EQ(SavedEvents(m_master), expected);
}

// One payload of every kind that carries an object; the sanitizers' leak
// check finds any that a clear or the master's end does not release.
void AddOneOfEachPayload(CQVSAIMaster& master)
{
    // The master takes over the objects made here, so no pointer is kept for the caller to delete.
    master.AddEvent(1, 0, 0, 1, kEventTimedEvent, new CScriptContinuation());
    master.AddEvent(1, 0, 0, 1, kEventApplyEffect, new CGameEffectData(0));
    master.AddEvent(1, 0, 0, 1, kEventRemoveEffect, new CGameEffectData(0));
    master.AddEvent(1, 0, 0, 1, kEventSpellImpact, new CQVSSpellEventData());
    // Two kinds share CQVSSpellEventData and three share CScriptEventData; each has its own line
    // so that the release is tried for the kind and not just for the class.
    master.AddEvent(1, 0, 0, 1, kEventItemOnHitSpellImpact, new CQVSSpellEventData());
    master.AddEvent(1, 0, 0, 1, kEventSignalEvent, new CScriptEventData());
    master.AddEvent(1, 0, 0, 1, kEventSummonCreature, new CScriptEventData());
    master.AddEvent(1, 0, 0, 1, kEventAreaTransition, new CScriptEventData());
    master.AddEvent(1, 0, 0, 1, kEventSpawnBodyBag, new CQVSBodyBagEventData());
    master.AddEvent(1, 0, 0, 1, kEventFeedbackMessage, new CQVMessageData());
    master.AddEvent(1, 0, 0, 1, kEventForcedAction, new CQVSActionNode());
    // The one payload not made with new here: SmallIntegerData turns the number into what AddEvent
    // takes. It brings the count to twelve.
    master.AddEvent(1, 0, 0, 1, kEventPlayAnimation, CQVSEvent::SmallIntegerData(-3));
}

// The first round is released by ClearEventQueue, the second by the master's destructor at the end
// of the test. The second count also shows that a cleared queue takes events again.
TEST(CQVSAIMasterEventQueueTest, ClearingAndDestroyingReleaseEveryPayload)
{
    CQVSAIMaster master;
    AddOneOfEachPayload(master);
    master.ClearEventQueue();
    EXPECT_EQ(master.GetEventCount(), 0u);
    AddOneOfEachPayload(master);
    EXPECT_EQ(master.GetEventCount(), 12u);
}

// Ten events go through a save, a load and another save. They share one moment, so an event's
// place in the list is the order of the AddEvent calls, and the fixed indices below rely on that:
// an event added in the middle would shift them.
TEST(CQVSAIMasterEventQueueTest, SavedQueueLoadsBackWithItsPayloads)
{
    CQVSAIMaster saved;
    // The fields get distinct values, so that two of them swapped in saving or loading would show.
    auto* impact = new CQVSSpellEventData();
    impact->spellId = 17;
    impact->casterId = 0x31;
    impact->targetId = 0x32;
    impact->areaId = 0x33;
    impact->itemId = 0x34;
    impact->script = "fx_frostbite";
    impact->targetPosition = Vector{1.5f, -2.0f, 3.25f};
    auto* bag = new CQVSBodyBagEventData{0x55, Vector{4.0f, 5.0f, 6.0f}};
    // Read once more near the end to compare with the reloaded data. The queue owns it by then, so
    // saved must be neither cleared nor destroyed before that.
    auto* signal = new CScriptEventData();
    signal->eventType = 11;
    signal->SetInt(0, 42);
    auto* effect = new CGameEffectData(0);
    effect->type = 62;
    effect->SetInt(0, 7);
    saved.AddEvent(5, 100, 0x20, 0x10, kEventItemOnHitSpellImpact, impact);
    // Dropped on loading, so its fields are checked in the first file and not in the second.
    auto* forced = new CQVSActionNode();
    forced->actionId = kActionMoveToPoint;
    forced->groupId = 9;
    forced->targetArea = 0x44;
    forced->targetLocation = Vector{1.5f, 2.5f, 3.5f};
    saved.AddEvent(5, 100, 0x21, 0x10, kEventForcedAction, forced);
    saved.AddEvent(5, 100, 0x22, 0x10, kEventSpawnBodyBag, bag);
    saved.AddEvent(5, 100, 0x23, 0x10, kEventSignalEvent, signal);
    saved.AddEvent(5, 100, 0x24, 0x10, kEventApplyEffect, effect);
    // Saved as one byte, so the low eight bits survive: 0x1FF is 511 and comes back as 0xFF, 255.
    saved.AddEvent(5, 100, 0x25, 0x10, kEventRemoveFromArea, CQVSEvent::SmallIntegerData(0x1FF));
    // A negative number, as this kind is read back as a signed 32-bit value.
    saved.AddEvent(5, 100, 0x26, 0x10, kEventPlayAnimation, CQVSEvent::SmallIntegerData(-9));
    saved.AddEvent(5, 100, 0x27, 0x10, kEventBroadcastAoo, CQVSEvent::SmallIntegerData(6));
    saved.AddEvent(5, 100, 0x28, 0x10, kEventControllerRumble, nullptr);
    saved.AddEvent(5, 100, 0x29, 0x10, kEventPlayAnimation, nullptr);

    CResGFF file;
    CResGFFStruct root;
    ASSERT_TRUE(file.CreateEmpty(root, "IFO "));
    saved.SaveEventQueue(file, root);

    // The rumble's value is written even for no payload; other small
    // integers only when not zero.
    CResGFFList list;
    ASSERT_TRUE(file.ReadList(list, root, "EventQueue"));
    CResGFFStruct element;
    CResGFFStruct data;
    // A forced jump is saved with its target, field by field in order.
    ASSERT_TRUE(file.GetListItem(element, list, 1));
    ASSERT_TRUE(file.ReadStruct(data, element, "EventData"));
    EXPECT_EQ(file.GetStructId(data), 0x8888u);
    bool found = false;
    // Stops the test if the count is off, since the loop below reads the fields by position,
    // without labels.
    ASSERT_EQ(file.GetFieldCount(data), 7);
    std::vector<std::uint32_t> types;
    for (std::uint32_t position = 0; position < 7; ++position) {
        types.push_back(file.GetFieldType(data, nullptr, position));
    }
    EXPECT_EQ(types, (std::vector<std::uint32_t>{4, 2, 4, 4, 8, 8, 8})) << "DWORD, WORD, two DWORDs, three FLOATs";
    EXPECT_EQ(file.ReadUInt32(data, "ActionId", found, 0), static_cast<std::uint32_t>(kActionMoveToPoint));
    EXPECT_EQ(file.ReadUInt16(data, "GroupId", found, 0), 9);
    EXPECT_EQ(file.ReadUInt32(data, "Target_Area", found, 0), 0x44u);
    // Not set above, so the node's own default is what gets saved.
    EXPECT_EQ(file.ReadUInt32(data, "Target_Object", found, 0), kInvalidObjectId);
    EXPECT_FLOAT_EQ(file.ReadFloat(data, "Target_LocY", found, 0.0f), 2.5f);
    ASSERT_TRUE(file.GetListItem(element, list, 8));
    ASSERT_TRUE(file.ReadStruct(data, element, "EventData"));
    EXPECT_EQ(file.GetStructId(data), 0xFFFFu);
    ASSERT_TRUE(file.GetListItem(element, list, 9));
    EXPECT_FALSE(file.ReadStruct(data, element, "EventData"));

    CQVSAIMaster loaded;
    loaded.LoadEventQueue(file, root);
    std::vector<SavedEvent> expected = SavedEvents(saved);
    // Index 1 is the forced action. What stands behind it moves up by one in the reloaded queue,
    // so the body bag is at 2 in the first file and at 1 in the second, and the indices given to
    // dataOf below count that way.
    expected.erase(expected.begin() + 1);
    EXPECT_EQ(SavedEvents(loaded), expected) << "the forced action is dropped, the rest keep their order";

    // The payloads came back whole: the reloaded queue saves them again.
    CResGFF again;
    ASSERT_TRUE(again.CreateEmpty(root, "IFO "));
    loaded.SaveEventQueue(again, root);
    ASSERT_TRUE(again.ReadList(list, root, "EventQueue"));
    auto dataOf = [&](std::uint32_t index) {
        CResGFFStruct item;
        CResGFFStruct payload;
        EXPECT_TRUE(again.GetListItem(item, list, index));
        EXPECT_TRUE(again.ReadStruct(payload, item, "EventData")) << index;
        return payload;
    };
    data = dataOf(0);
    EXPECT_EQ(again.GetStructId(data), 0x6666u);
    EXPECT_EQ(again.ReadInt32(data, "SpellId", found, 0), 17);
    EXPECT_EQ(again.ReadUInt32(data, "ItemId", found, 0), 0x34u);
    EXPECT_STREQ(again.ReadText(data, "Script", found, "").GetChars(), "fx_frostbite");
    // An exact comparison works because 3.25 has an exact float form.
    EXPECT_EQ(again.ReadFloat(data, "TargetPosZ", found, 0.0f), 3.25f);
    data = dataOf(1);
    EXPECT_EQ(again.GetStructId(data), 0x5555u);
    EXPECT_EQ(again.ReadUInt32(data, "BodyBagId", found, 0), 0x55u);
    EXPECT_EQ(again.ReadFloat(data, "PositionY", found, 0.0f), 5.0f);
    data = dataOf(2);
    EXPECT_EQ(again.GetStructId(data), 0x4444u);
    CScriptEventData signalBack;
    signalBack.Load(again, data);
    EXPECT_EQ(signalBack.eventType, 11);
    EXPECT_TRUE(signalBack.Equals(*signal));
    data = dataOf(3);
    EXPECT_EQ(again.GetStructId(data), 0x1111u);
    EXPECT_EQ(again.ReadUInt16(data, "Type", found, 0), 62);
    data = dataOf(4);
    EXPECT_EQ(again.GetStructId(data), 0x9999u);
    EXPECT_EQ(again.ReadUInt8(data, "Value", found, 0), 0xFF);
    EXPECT_EQ(again.ReadInt32(dataOf(5), "Value", found, 0), -9);
    EXPECT_EQ(again.ReadUInt32(dataOf(6), "Value", found, 0), 6u);
    // The default of 1 differs from the expected 0, so a missing value would fail. The rumble's
    // null payload was stored as 0 and came back as 0.
    EXPECT_EQ(again.ReadInt32(dataOf(7), "Value", found, 1), 0);

    // Loading adds to what the queue holds.
    loaded.LoadEventQueue(file, root);
    // expected holds nine events, the ten less the forced one, so the second load makes 18.
    EXPECT_EQ(loaded.GetEventCount(), 2 * expected.size());
}

// Melee-attacked and safe-projectile events carry an attack record of the
// combat round, saved under its own struct id and read back whole.
TEST(CQVSAIMasterEventQueueTest, AttackRecordsTravelWithTheirEvents)
{
    CQVSAIMaster saved;
    for (const std::uint32_t kind : {kEventOnMeleeAttacked, kEventBroadcastSafeProjectile}) {
        auto* attack = new CQVSAttackRecord();
        // The kind is written into the record too, so that after loading each record can be
        // matched to its event and a swap would show.
        attack->attackGroup = static_cast<std::uint8_t>(kind);
        attack->missedBy = 7;
        saved.AddEvent(5, 100, 0x20, 0x10, kind, attack);
    }
    // A third event without a record. Loading must not make one up for it, unlike for an
    // apply-effect event.
    saved.AddEvent(5, 100, 0x20, 0x10, kEventOnMeleeAttacked, nullptr);
    CResGFF file;
    CResGFFStruct root;
    ASSERT_TRUE(file.CreateEmpty(root, "IFO "));
    saved.SaveEventQueue(file, root);

    CQVSAIMaster loaded;
    loaded.LoadEventQueue(file, root);
    // Compares moment, ids and kind; the records are checked from the second file below.
    EXPECT_EQ(SavedEvents(loaded), SavedEvents(saved));
    CResGFF again;
    ASSERT_TRUE(again.CreateEmpty(root, "IFO "));
    loaded.SaveEventQueue(again, root);
    CResGFFList list;
    ASSERT_TRUE(again.ReadList(list, root, "EventQueue"));
    for (std::uint32_t index = 0; index < 2; ++index) {
        CResGFFStruct element;
        CResGFFStruct data;
        ASSERT_TRUE(again.GetListItem(element, list, index));
        ASSERT_TRUE(again.ReadStruct(data, element, "EventData"));
        EXPECT_EQ(again.GetStructId(data), 0x2222u);
        CQVSAttackRecord back;
        back.Load(again, data);
        // Both events have the same moment, so their places in the list follow the loop that added
        // them.
        EXPECT_EQ(back.attackGroup, index == 0 ? kEventOnMeleeAttacked : kEventBroadcastSafeProjectile);
        EXPECT_EQ(back.missedBy, 7u);
    }
    CResGFFStruct element;
    CResGFFStruct data;
    ASSERT_TRUE(again.GetListItem(element, list, 2));
    EXPECT_FALSE(again.ReadStruct(data, element, "EventData")) << "no record, no payload";
}

// An empty queue still writes its list, with size zero, and a file without the list is accepted
// too. Both calls return 1, so neither case counts as a failure.
TEST(CQVSAIMasterEventQueueTest, AnEmptyQueueSavesAnEmptyListAndNoListLoadsNothing)
{
    CQVSAIMaster master;
    CResGFF file;
    CResGFFStruct root;
    ASSERT_TRUE(file.CreateEmpty(root, "IFO "));
    EXPECT_EQ(master.SaveEventQueue(file, root), 1);
    CResGFFList list;
    ASSERT_TRUE(file.ReadList(list, root, "EventQueue"));
    EXPECT_EQ(file.GetListSize(list), 0u);

    CResGFF other;
    ASSERT_TRUE(other.CreateEmpty(root, "IFO "));
    // Queued before the load, so the final count of 1 shows that loading from a file without the
    // list keeps what was there.
    master.AddEvent(1, 1, 1, 1, kEventOpenObject, nullptr);
    EXPECT_EQ(master.LoadEventQueue(other, root), 1);
    EXPECT_EQ(master.GetEventCount(), 1u);
}

// A saved game's queue as another program may have written it: one event of
// every kind, each with the payload its kind carries.
class CQVSAIMasterSavedQueueTest : public ResourceManagerFixture {};

// Wraps one field in a struct of the given id. The field brings its own label, so this serves for
// EventType and ActionId as well as for Value.
GffStruct ValueData(std::uint32_t structId, GffField value)
{
    return GffStruct{structId, {std::move(value)}};
}

// Kinds 1 to 27 go in and 26 come out, as kind 18, the forced action, is dropped. The file is
// built by hand and not by SaveEventQueue, so loading also meets payloads that are absent or have
// fields left out.
TEST_F(CQVSAIMasterSavedQueueTest, EveryKindLoadsAndOnlyForcedActionsAreDropped)
{
    std::vector<GffStruct> elements;
    for (std::uint32_t kind = 1; kind <= 27; ++kind) {
        // Time and ObjectId grow with the kind, so the queue holds the kinds in rising order and
        // no two events look alike: kind 3 has time 1003 and object 0x103.
        GffStruct element{0xABCD,
                          {GffField::UInt32("Day", 9), GffField::UInt32("Time", 1000 + kind),
                           GffField::UInt32("ObjectId", 0x100 + kind), GffField::UInt32("CallerId", 7),
                           GffField::UInt32("EventId", kind)}};
        switch (kind) {
        case kEventRemoveFromArea:
            element.fields.push_back(GffField::Struct("EventData", ValueData(0x9999, GffField::UInt8("Value", 4))));
            break;
        case kEventPlayAnimation:
        case kEventControllerRumble:
            // The rumble gets 0x3333 here, although the queue itself saves a rumble under 0xFFFF.
            // Its value still arrives, so loading does not depend on that id.
            element.fields.push_back(GffField::Struct("EventData", ValueData(0x3333, GffField::Int32("Value", -5))));
            break;
        case kEventBroadcastAoo:
            element.fields.push_back(GffField::Struct("EventData", ValueData(0x3333, GffField::UInt32("Value", 3))));
            break;
        case kEventSpawnBodyBag:
            // Gives one of the position's three floats and leaves the other two to the loader.
            element.fields.push_back(GffField::Struct(
                "EventData", GffStruct{0x5555, {GffField::UInt32("BodyBagId", 0x77), GffField::Float("PositionX", 2.0f)}}));
            break;
        case kEventItemOnHitSpellImpact:
            element.fields.push_back(GffField::Struct(
                "EventData", GffStruct{0x6666, {GffField::Int32("SpellId", 12), GffField::Text("Script", "fx_sear")}}));
            break;
        case kEventSignalEvent:
            element.fields.push_back(
                GffField::Struct("EventData", ValueData(0x4444, GffField::UInt16("EventType", 11))));
            break;
        case kEventForcedAction:
            element.fields.push_back(GffField::Struct("EventData", ValueData(0x8888, GffField::UInt16("ActionId", 1))));
            break;
        // The remaining kinds get no EventData, even those that carry an object, such as apply
        // effect.
        default:
            break;
        }
        elements.push_back(std::move(element));
    }
    GffStruct root;
    root.fields.push_back(GffField::List("EventQueue", std::move(elements)));
    // The tree is turned into bytes, written out and opened by name through the resource manager,
    // so the queue is loaded from a parsed file and not from one made in memory as in the tests
    // above.
    Write("save/module.ifo", DataTools::BuildGff("IFO ", root));
    ASSERT_TRUE(Manager().AddDirectorySource("ARC:save"));
    CResGFF file(CResIFO::kResourceType, "IFO ", CResName("module"));
    ASSERT_TRUE(file.IsLoaded());
    CResGFFStruct fileRoot;
    ASSERT_TRUE(file.GetRootStruct(fileRoot));

    CQVSAIMaster master;
    EXPECT_EQ(master.LoadEventQueue(file, fileRoot), 1);
    const std::vector<SavedEvent> events = SavedEvents(master);
    ASSERT_EQ(events.size(), 26u);
    for (std::size_t index = 0; index < events.size(); ++index) {
        // Kinds 1 to 17 stand at 0 to 16. Behind the dropped 18 the places shift by one, so index
        // 17 is kind 19 and index 25 is kind 27.
        const std::uint32_t kind = static_cast<std::uint32_t>(index < 17 ? index + 1 : index + 2);
        EXPECT_EQ(events[index], (SavedEvent{9, 1000 + kind, 0x100 + kind, 7, kind}));
    }

    CResGFF saved;
    CResGFFStruct savedRoot;
    ASSERT_TRUE(saved.CreateEmpty(savedRoot, "IFO "));
    master.SaveEventQueue(saved, savedRoot);
    CResGFFList list;
    ASSERT_TRUE(saved.ReadList(list, savedRoot, "EventQueue"));
    bool found = false;
    auto dataOf = [&](std::uint32_t kind, CResGFFStruct& payload) {
        CResGFFStruct item;
        // The index sum from above turned round: kind 17 is at 16 and kind 19 at 17. Kind 18 has
        // no place in the list, and asking for it would read kind 17.
        EXPECT_TRUE(saved.GetListItem(item, list, kind < 18 ? kind - 1 : kind - 2));
        return saved.ReadStruct(payload, item, "EventData");
    };
    CResGFFStruct data;
    ASSERT_TRUE(dataOf(kEventRemoveFromArea, data));
    EXPECT_EQ(saved.ReadUInt8(data, "Value", found, 0), 4);
    ASSERT_TRUE(dataOf(kEventControllerRumble, data));
    EXPECT_EQ(saved.ReadInt32(data, "Value", found, 0), -5);
    ASSERT_TRUE(dataOf(kEventSpawnBodyBag, data));
    EXPECT_EQ(saved.ReadUInt32(data, "BodyBagId", found, 0), 0x77u);
    // PositionZ was not in the file. The default here is 1, so reading 0 shows that loading filled
    // it with zero and saving wrote it.
    EXPECT_EQ(saved.ReadFloat(data, "PositionZ", found, 1.0f), 0.0f);
    ASSERT_TRUE(dataOf(kEventItemOnHitSpellImpact, data));
    EXPECT_STREQ(saved.ReadText(data, "Script", found, "").GetChars(), "fx_sear");
    ASSERT_TRUE(dataOf(kEventSignalEvent, data));
    EXPECT_EQ(saved.ReadUInt16(data, "EventType", found, 0), 11);
    // Kinds that carry an object get one even without a saved payload.
    ASSERT_TRUE(dataOf(kEventApplyEffect, data));
    EXPECT_EQ(saved.GetStructId(data), 0x1111u);
    // Opening an object carries no payload, so its element has no EventData and the read fails.
    EXPECT_FALSE(dataOf(kEventOpenObject, data));
}

} // namespace

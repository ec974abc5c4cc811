/*
 * Checks a server area's bookkeeping: its object list sorted by x, the enter and exit events,
 * waking and sleeping with players, weather, heartbeats and delayed module changes. Attaching,
 * detaching and moving objects change the list and the data kept beside it, and attaching can also
 * queue events that take effect once RunDueEvents delivers them. Time stands still until
 * SetWorldTime moves it, so timed behaviour is tested by setting the clock and then calling Update
 * or RunDueEvents. Messages to players are read from the test client, which is emptied first where
 * earlier steps may have sent some.
 */
#include "server/world/CQVSArea.h"

#include <gtest/gtest.h>

#include "AreaFixture.h"
#include "server/app/CQVSEvent.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CServerExoApp.h"
#include "server/commands/CScriptEventData.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSDoor.h"
#include "server/world/CQVSPlaceable.h"
#include "server/world/CQVSTrigger.h"
#include "platform/WinRuntime.h"
#include "datatools/RuleTableSet.h"
#include "server/rules/CGameEffectData.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "support/ScopedRules.h"
#include "support/TestWorld.h"
#include "support/WarningsLog.h"

namespace {

TEST(CQVSAreaTest, IgnoreListHoldsTheObjectOrNot)
{
    CQVSCreature inList;
    CQVSCreature other;
    CQVSCreature last;
    CExoArray<CQVSObject*> list;
    list.Add(&other);
    list.Add(&inList);
    list.Add(&last);
    CExoArray<CQVSObject*> empty;

    CQVSArea area(kInvalidObjectId);
    // The check is called through the shared base class, so it is tested as code that knows only
    // CQVArea would use it.
    CQVArea& base = area;
    struct Case {
        const char* what;
        const CQVSObject* object;
        const CExoArray<CQVSObject*>* list;
        std::int32_t expected;
    };
    CQVSCreature stranger;
    // The last element guards the loop's upper end, and the null rows show that a missing list or
    // object counts as not ignored.
    const Case cases[] = {
        {"in the list", &inList, &list, 1},
        {"last of the list", &last, &list, 1},
        {"not in the list", &stranger, &list, 0},
        {"empty list", &inList, &empty, 0},
        {"no list", &inList, nullptr, 0},
        {"no object", nullptr, &list, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(base.IsInIgnoreList(c.object, c.list), c.expected) << c.what;
    }
}

TEST(CQVSAreaTest, AreaIsAServerAreaObjectWithTheSharedBase)
{
    CQVSArea area(0x20);
    CGameObject& object = area;
    EXPECT_EQ(object.AsServerArea(), &area);
    EXPECT_EQ(object.AsClientArea(), nullptr);
    EXPECT_EQ(object.GetObjectType(), kObjectTypeArea);
    EXPECT_EQ(object.GetId(), 0x20u);
    EXPECT_EQ(area.GetProperties().shadowOpacity, 50);
}

TEST(CQVSAreaTest, TransitionIdsCountFromOneAndSkipZero)
{
    CQVSArea area(kInvalidObjectId);
    EXPECT_EQ(area.NextTransitionId(), 1);
    // The first call gave 1, so this uses up the rest of the byte range. The call after 255 must
    // skip 0 and give 1 again.
    for (int id = 2; id <= 255; ++id) {
        ASSERT_EQ(area.NextTransitionId(), id);
    }
    EXPECT_EQ(area.NextTransitionId(), 1);
}

TEST(CQVSAreaTest, StealthExperienceAndSunFog)
{
    CQVSArea area(kInvalidObjectId);
    area.SetStealthXPMax(150);
    // 400 is above the maximum of 150 and is cut down to it. Lowering the maximum to 100
    // afterwards pulls the stored value down as well, so current never exceeds maximum whichever
    // is set last.
    area.SetStealthXPCurrent(400);
    EXPECT_EQ(area.GetStealthXPCurrent(), 150u);
    area.SetStealthXPMax(100);
    EXPECT_EQ(area.GetStealthXPCurrent(), 100u);
    EXPECT_EQ(area.GetStealthXPMax(), 100u);

    area.SetSunFogColor(Vector{1.0f, 0.5f, 0.0f});
    // Red sits in the lowest byte: 1.0 gives 0xFF, and 0.5 * 255 = 127.5 is cut to 0x7F for green.
    EXPECT_EQ(area.GetProperties().sunFogColor, 0x00007FFFu);
}

class AreaTest : public AreaFixture {};

// Keeps the given order, so comparing with the area's list checks the order as well as the
// contents.
std::vector<ObjectId> Ids(std::initializer_list<const CQVSObject*> objects)
{
    std::vector<ObjectId> ids;
    for (const CQVSObject* object : objects) {
        ids.push_back(object->GetId());
    }
    return ids;
}

TEST_F(AreaTest, ObjectsStaySortedByXWithEqualXInsertedBefore)
{
    CQVSArea& area = MakeArea();
    CQVSPlaceable& a = Make<CQVSPlaceable>(1.0f);
    CQVSPlaceable& b = Make<CQVSPlaceable>(2.0f);
    CQVSPlaceable& c = Make<CQVSPlaceable>(3.0f);
    // Attached out of order on purpose, so that the list has to sort them itself.
    for (CQVSObject* object : {&c, &a, &b}) {
        ASSERT_EQ(area.AttachObject(object->GetId(), 0), 1);
    }
    EXPECT_EQ(area.GetObjectIds(), Ids({&a, &b, &c}));

    CQVSPlaceable& tie = Make<CQVSPlaceable>(2.0f);
    area.AttachObject(tie.GetId(), 0);
    EXPECT_EQ(area.GetObjectIds(), Ids({&a, &tie, &b, &c}));

    std::int32_t index = -1;
    // The search gives the first object whose x is not below the value. For 2.5 that is c at index
    // 3, behind a at 1 and the two at 2; for 3.5 no object is left and the call fails.
    ASSERT_EQ(area.FindObjectIndexByX(index, 2.5f), 1);
    EXPECT_EQ(index, 3);
    EXPECT_EQ(area.FindObjectIndexByX(index, 3.5f), 0);

    // Moving forward stops before an equal x; moving backward after one.
    a.SetPosition(Vector{2.0f, 0.0f, 0.0f});
    EXPECT_EQ(area.GetObjectIds(), Ids({&a, &tie, &b, &c}));
    // Coming down from 3, c stops behind the objects that already stand at 2, so its place at the
    // end does not change.
    c.SetPosition(Vector{2.0f, 0.0f, 0.0f});
    EXPECT_EQ(area.GetObjectIds(), Ids({&a, &tie, &b, &c}));
    c.SetPosition(Vector{0.5f, 0.0f, 0.0f});
    EXPECT_EQ(area.GetObjectIds(), Ids({&c, &a, &tie, &b}));
    // b goes to 9 and a to 5, so both pass their neighbours and the final x values read 0.5, 2, 5,
    // 9.
    b.SetPosition(Vector{9.0f, 0.0f, 0.0f});
    a.SetPosition(Vector{5.0f, 0.0f, 0.0f});
    EXPECT_EQ(area.GetObjectIds(), Ids({&c, &tie, &a, &b}));

    EXPECT_EQ(area.AttachObject(0x7000, 0), 0) << "no such object";
    EXPECT_EQ(area.GetObjectIds().size(), 4u);
}

// The list's types and its trap holders keep step with it through
// attaching, moving and detaching; an object is found in it by its x, or
// by a search when it moved without its place kept up.
TEST_F(AreaTest, TheListsTypesAndTrapHoldersKeepStepWithIt)
{
    CQVSArea& area = MakeArea();
    CQVSCreature& creature = Make<CQVSCreature>(3.0f);
    CQVSPlaceable& crate = Make<CQVSPlaceable>(1.0f);
    CQVSDoor& door = Make<CQVSDoor>(2.0f);
    CQVSPlaceable& tie = Make<CQVSPlaceable>(2.0f);
    for (CQVSObject* object : {static_cast<CQVSObject*>(&creature), static_cast<CQVSObject*>(&crate),
                               static_cast<CQVSObject*>(&door), static_cast<CQVSObject*>(&tie)}) {
        ASSERT_EQ(area.AttachObject(object->GetId(), 0), 1);
    }
    // Checks that the type at each index belongs to the id at the same index, and that looking up
    // an id leads back to that index. A failed ASSERT leaves only this lambda, so the test itself
    // goes on.
    const auto checkStep = [&area](const char* when) {
        const std::vector<ObjectId>& ids = area.GetObjectIds();
        ASSERT_EQ(area.GetObjectTypes().size(), ids.size()) << when;
        for (std::size_t index = 0; index < ids.size(); ++index) {
            EXPECT_EQ(area.GetObjectTypes()[index], FindServerObject(ids[index])->GetObjectType()) << when;
            EXPECT_EQ(area.FindObjectIndex(ids[index]), static_cast<std::int32_t>(index)) << when;
        }
    };
    checkStep("attached");
    // Trap holders stay in the order of attaching, not by x: the tie stands before the door in the
    // sorted list but comes after it here.
    EXPECT_EQ(area.GetTrapHolders(), Ids({&crate, &door, &tie})) << "no creature";
    creature.SetPosition(Vector{0.5f, 0.0f, 0.0f});
    crate.SetPosition(Vector{2.5f, 0.0f, 0.0f});
    checkStep("moved");
    EXPECT_EQ(area.GetObjectIds(), Ids({&creature, &tie, &door, &crate}));
    // The last argument of 0 skips the re-sorting, so the door stays at index 2 with x 9, in front
    // of the crate at 2.5. Looking it up by x alone would miss it, and detaching must still find
    // it.
    door.SetPosition(Vector{9.0f, 0.0f, 0.0f}, 0);
    EXPECT_EQ(area.FindObjectIndex(door.GetId()), 2) << "moved with its place not kept up";
    area.DetachObject(door.GetId());
    checkStep("detached");
    EXPECT_EQ(area.GetTrapHolders(), Ids({&crate, &tie}));
    EXPECT_EQ(area.FindObjectIndex(door.GetId()), -1);
}

TEST_F(AreaTest, ReattachingACreaturePostsExitThenEnter)
{
    using Events = std::vector<std::pair<std::uint32_t, std::uint16_t>>;
    CQVSArea& area = MakeArea();
    CQVSCreature& creature = Make<CQVSCreature>(1.0f);
    CQVSPlaceable& crate = Make<CQVSPlaceable>(2.0f);

    ASSERT_EQ(area.AttachObject(creature.GetId(), 1), 1);
    area.AttachObject(crate.GetId(), 1);
    EXPECT_EQ(QueuedEvents(), (Events{{kEventSignalEvent, 12}})) << "only creatures enter";
    // The entering object is recorded when the event is handled, not when the object is attached.
    // Running the queue also empties it for the next check.
    RunDueEvents();
    EXPECT_EQ(area.GetEnteringObject(), creature.GetId());

    area.AttachObject(creature.GetId(), 1);
    // Attaching an object that is already there moves it out and in again, so the list must not
    // hold it twice.
    EXPECT_EQ(area.GetObjectIds().size(), 2u);
    EXPECT_EQ(QueuedEvents(), (Events{{kEventSignalEvent, 13}, {kEventSignalEvent, 12}}));
    RunDueEvents();
    EXPECT_EQ(area.GetExitingObject(), creature.GetId());

    area.AttachObject(creature.GetId(), 0);
    // The notify argument governs only the enter event; the exit from the earlier stay is still
    // posted.
    EXPECT_EQ(QueuedEvents(), (Events{{kEventSignalEvent, 13}})) << "without notify no enter event";
}

TEST_F(AreaTest, FirstPlayerWakesTheAreaAndTheLastPutsCreaturesToSleep)
{
    CQVSArea& area = MakeArea();
    CQVSCreature& sleeper = Make<CQVSCreature>(1.0f);
    CQVSCreature& busy = Make<CQVSCreature>(2.0f);
    CQVSPlaceable& crate = Make<CQVSPlaceable>(3.0f);
    CQVSPlaceable& scenery = Make<CQVSPlaceable>(4.0f);
    CQVSDoor& quietDoor = Make<CQVSDoor>(5.0f);
    CQVSDoor& heartbeatDoor = Make<CQVSDoor>(6.0f);
    CQVSTrigger& trigger = Make<CQVSTrigger>(7.0f);
    CQVSCreature& hero = Make<CQVSCreature>(8.0f);
    scenery.isStatic = 1;
    quietDoor.scripts[CQVSDoor::kOnHeartbeat] = "";
    heartbeatDoor.scripts[CQVSDoor::kOnHeartbeat] = "door_hb";
    // These start at AI level 0, the sleeping level, while busy is enrolled at 3 to show that a
    // higher level is left alone.
    for (CQVSObject* object :
         std::initializer_list<CQVSObject*>{&sleeper, &crate, &scenery, &quietDoor, &heartbeatDoor, &trigger}) {
        AIMaster().EnrollObject(object, 0);
        area.AttachObject(object->GetId(), 0);
    }
    AIMaster().EnrollObject(&busy, 3);
    area.AttachObject(busy.GetId(), 0);
    AIMaster().EnrollObject(&hero, 2);

    // The player takes control before the creature is attached, so that the arrival counts as a
    // player's and wakes the area.
    Player().SetControlledCreature(hero.GetId());
    area.AttachObject(hero.GetId(), 0);
    EXPECT_EQ(area.GetPlayerCount(), 1);
    // The first player lifts sleeping objects to level 1. Static scenery is passed over, and of
    // the two doors only the one with door_hb is woken.
    EXPECT_EQ(sleeper.aiLevel, 1);
    EXPECT_EQ(busy.aiLevel, 3);
    EXPECT_EQ(crate.aiLevel, 1);
    EXPECT_EQ(scenery.aiLevel, 0);
    EXPECT_EQ(quietDoor.aiLevel, 0);
    EXPECT_EQ(heartbeatDoor.aiLevel, 1);
    EXPECT_EQ(trigger.aiLevel, 1);

    area.DetachObject(hero.GetId());
    EXPECT_EQ(area.GetPlayerCount(), 0);
    // Only creatures at the level the wake-up gave go back to 0; busy keeps its 3.
    EXPECT_EQ(sleeper.aiLevel, 0);
    EXPECT_EQ(busy.aiLevel, 3);
    EXPECT_EQ(crate.aiLevel, 1) << "only creatures sleep";
    EXPECT_EQ(trigger.aiLevel, 1);

    // Delivers what the hero's coming and going queued, so the empty queue checked below speaks
    // for the corpse alone.
    RunDueEvents();
    // A dead creature leaving posts no exit event.
    CQVSCreature& corpse = Make<CQVSCreature>(9.0f);
    area.AttachObject(corpse.GetId(), 0);
    corpse.SetHitPointsLeft(-20);
    ASSERT_EQ(corpse.IsDead(), 1);
    area.DetachObject(corpse.GetId());
    EXPECT_TRUE(QueuedEvents().empty()) << "no exit event for the dead";
}

TEST_F(AreaTest, RainFromTheFirstUpdateAndNoWeatherWithFlagZero)
{
    CQVSArea& rainy = MakeArea();
    // A chance of 100 makes rain certain on every roll, so the result does not hang on the random
    // sequence.
    rainy.GetProperties().chanceRain = 100;
    Zel::srand(7);
    EXPECT_EQ(rainy.GetRolledWeather(), 0);
    rainy.Update();
    EXPECT_EQ(rainy.GetRolledWeather(), CQVSArea::kWeatherRain);
    EXPECT_EQ(rainy.IsWeatherActive(), 1);
    EXPECT_EQ(rainy.GetWeatherTimer(), CQVSArea::kWeatherInterval);
    // The clock moves on by exactly one interval, which is enough to make the next Update roll
    // again.
    SetWorldTime(kDay, kTime + CQVSArea::kWeatherInterval);
    rainy.Update();
    // No time passes between the two calls, so the second must leave the restarted timer at its
    // full length.
    rainy.Update();
    EXPECT_EQ(rainy.IsWeatherActive(), 1) << "rolled again, still raining";
    EXPECT_EQ(rainy.GetWeatherTimer(), CQVSArea::kWeatherInterval);

    CQVSArea dry(kInvalidObjectId);
    dry.GetProperties().chanceRain = 100;
    // With bit 0 of the flags set, Update neither rolls weather nor starts the timer, although the
    // chance of rain is 100.
    dry.GetProperties().flags = 1;
    dry.Update();
    EXPECT_EQ(dry.GetRolledWeather(), 0);
    EXPECT_EQ(dry.GetWeatherTimer(), 0u);
}

// A link placed at a location places each effect it carries, links within
// links too: two visual effects reach the player standing near.
TEST_F(AreaTest, ALinkAtALocationPlacesTheEffectsItCarries)
{
    CQVSArea& area = MakeArea();
    CQVSCreature& hero = Make<CQVSCreature>(1.0f);
    Player().SetControlledCreature(hero.GetId());
    ASSERT_EQ(area.AttachObject(hero.GetId(), 0), 1);
    const auto visualEffect = [](std::int32_t row) {
        auto* const effect = new CGameEffectData(1);
        effect->type = 30;
        effect->SetIntCount(1);
        effect->SetInt(0, row);
        return effect;
    };
    // A link holds up to two effects and either may be null, as in the inner link below.
    const auto link = [](CGameEffectData* first, CGameEffectData* second) {
        auto* const effect = new CGameEffectData(1);
        effect->type = 40;
        effect->SetLinkedEffects(first, second);
        return effect;
    };
    // Throws away the area messages sent while the hero was attached, so only those from the
    // effects are counted.
    m_client.Take(CQVSMessage::kMajorArea);
    area.ApplyEffectAtPosition(link(visualEffect(5), link(nullptr, visualEffect(7))), Vector{2.0f, 0.0f, 0.0f},
                               Vector{});
    std::vector<std::uint16_t> rows;
    for (const auto& message : m_client.Take(CQVSMessage::kMajorArea)) {
        EXPECT_EQ(message.minor, CQVSMessage::kAreaVisualEffect);
        BodyReader body(message);
        rows.push_back(body->ReadUInt16(16));
    }
    // The outer link's first effect comes before those of the inner link, so the rows arrive as 5,
    // then 7.
    EXPECT_EQ(rows, (std::vector<std::uint16_t>{5, 7}));
}

TEST_F(AreaTest, WeatherReachesOnlyPlayersInTheArea)
{
    CQVSArea& area = MakeArea();
    area.GetProperties().chanceSnow = 100;
    // The creature is not in the area's object list, yet its player gets the weather. What counts
    // is the area it is assigned to, which is cleared further down.
    CQVSCreature& hero = Make<CQVSCreature>(1.0f);
    Player().SetControlledCreature(hero.GetId());
    m_client.Take(CQVSMessage::kMajorArea);
    area.Update();
    auto sent = m_client.Take(CQVSMessage::kMajorArea);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].minor, CQVSMessage::kAreaWeather);
    // The body holds the kind of weather in 8 bits, followed by a flag that says whether it is
    // active.
    BodyReader body(sent[0]);
    EXPECT_EQ(body->ReadUInt8(8), CQVSArea::kWeatherSnow);
    EXPECT_EQ(body->ReadBool(), 1);

    hero.AssignArea(nullptr);
    area.SetWeather(CQVSArea::kWeatherSnow, 0);
    EXPECT_TRUE(m_client.Take(CQVSMessage::kMajorArea).empty());
}

TEST_F(AreaTest, HeartbeatSkipsTheFirstIntervalAndCountsWholeDays)
{
    CQVSArea& area = MakeArea();
    AddScript("ar_beat");
    area.SetHeartbeatScript("ar_beat");
    const auto started = [this] { return std::string(AIMaster().GetStartedScripts().GetChars()); };
    // The return value is 1 when a heartbeat interval is taken up, even this first one, which
    // starts no script.
    EXPECT_EQ(area.Update(), 1);
    EXPECT_EQ(started(), "") << "the first interval only records the time";
    EXPECT_EQ(area.Update(), 0);

    // The interval is 6000 ms counted from the recorded time, so 5999 is still too early and 6000
    // is due.
    SetWorldTime(kDay, kTime + 5999);
    EXPECT_EQ(area.Update(), 0);
    SetWorldTime(kDay, kTime + 6000);
    EXPECT_EQ(area.Update(), 1);
    EXPECT_EQ(started(), "ar_beat,");

    // A day and 3 s later: the whole gap counts, not its 3 s.
    SetWorldTime(kDay + 1, kTime + 9000);
    EXPECT_EQ(area.Update(), 1);
    EXPECT_EQ(started(), "ar_beat,ar_beat,");
}

TEST_F(AreaTest, DelayedModuleChangeHappensOnceAndTakesOnlyResourceNames)
{
    CQVSArea& area = MakeArea();
    // Text 0 is the module, text 1 the waypoint, and the movies start at text 2. Text 3 is a path
    // rather than a resource name, and the movie list checked below must not contain it.
    auto makeChange = [](const char* module, const char* movie) {
        auto* event = new CScriptEventData();
        event->SetText(0, module);
        event->SetText(1, "wp_arrive");
        event->SetText(2, movie);
        event->SetText(3, "../../etc/passwd");
        return event;
    };

    // An event without an id starts a change: the area takes the next id, fades for half a second,
    // switches input and queues a copy of the event for later. The module itself is not changed
    // yet.
    area.HandleEvent(kEventAreaTransition, area.GetId(), makeChange("mod_next", "intro"), kDay, kTime);
    EXPECT_EQ(area.IsTransitionPending(), 1);
    EXPECT_EQ(area.GetCurrentTransitionId(), 1);
    EXPECT_EQ(m_areaLink.fades, std::vector<float>{0.5f});
    ASSERT_EQ(m_areaLink.inputs.size(), 1u);
    EXPECT_EQ(m_areaLink.inputs[0], std::make_pair(0, 1));
    EXPECT_EQ(AIMaster().GetEventCount(), 1u);

    // Its own copy, 500 ms later, makes the change.
    SetWorldTime(kDay, kTime + 500);
    RunDueEvents();
    EXPECT_EQ(m_server->IsModuleChangePending(), 1);
    EXPECT_STREQ(m_server->GetNextModuleName().GetChars(), "mod_next");
    EXPECT_STREQ(m_server->GetNextModuleWaypoint().GetChars(), "wp_arrive");
    EXPECT_EQ(m_areaLink.movies, (std::vector<std::string>{"intro", "", "", "", ""}));
    EXPECT_EQ(area.IsTransitionPending(), 0);
    // Input is switched back once the change has been made, the reverse of the pair sent at the
    // start.
    EXPECT_EQ(m_areaLink.inputs.back(), std::make_pair(1, 0));

    // A pending change ignores a copy with another id.
    m_server->SetModuleChangePending(0);
    area.HandleEvent(kEventAreaTransition, area.GetId(), makeChange("mod_other", ""), kDay, kTime);
    auto* stale = makeChange("mod_other", "");
    // Id 1 belonged to the first change. The request just handled took a new one, so this copy
    // must be ignored and the pending change must stay.
    stale->SetInt(0, 1);
    area.HandleEvent(kEventAreaTransition, area.GetId(), stale, kDay, kTime);
    EXPECT_EQ(area.IsTransitionPending(), 1);
    EXPECT_EQ(m_server->IsModuleChangePending(), 0);

    // A module that is not a resource name is never loaded.
    auto* bad = makeChange("..\\saves\\x", "");
    // Carrying the current id gets this event past the id check, so the module name alone decides.
    // The refusal also ends the pending change; otherwise the area would go on waiting for it.
    bad->SetInt(0, area.GetCurrentTransitionId());
    area.HandleEvent(kEventAreaTransition, area.GetId(), bad, kDay, kTime);
    EXPECT_EQ(m_server->IsModuleChangePending(), 0);
    EXPECT_EQ(area.IsTransitionPending(), 0);
    EXPECT_NE(Zel::Test::ReadWarningsLog().find("the change to module \"..\\saves\\x\" at waypoint \"wp_arrive\" is "
                                                "refused"),
              std::string::npos);
}

TEST_F(AreaTest, UserDefinedAndHeartbeatEventsRunTheirScripts)
{
    CQVSArea& area = MakeArea();
    AddScript("ar_user");
    AddScript("ar_beat");
    area.SetUserDefinedScript("ar_user");
    area.SetHeartbeatScript("ar_beat");
    auto* user = new CScriptEventData();
    // Type 11 is the user-defined event and type 0, further down, the heartbeat. Integer 0 of the
    // user event becomes the number that scripts can ask the area for.
    user->eventType = 11;
    user->SetInt(0, 4242);
    // A delay of no days and no milliseconds makes the event due at once, so RunDueEvents delivers
    // it without moving the clock.
    AIMaster().ScheduleEventAfter(0, 0, area.GetId(), area.GetId(), kEventSignalEvent, user);
    auto* beat = new CScriptEventData();
    beat->eventType = 0;
    AIMaster().ScheduleEventAfter(0, 0, area.GetId(), area.GetId(), kEventSignalEvent, beat);
    RunDueEvents();
    EXPECT_EQ(area.GetUserDefinedEventNumber(), 4242);
    std::uint32_t day = 0;
    std::uint32_t time = 0;
    // Update is not called in this test, so the time found here was recorded by the heartbeat
    // event itself.
    area.GetLastHeartbeat(day, time);
    EXPECT_EQ(day, kDay);
    EXPECT_EQ(time, kTime);
}

} // namespace

namespace {

// Appearance rows 1 and 2 wear head 12, row 3 head 30.
class AreaHeadsTest : public Zel::Test::TestWorldFixture {
protected:
    void SetUp() override
    {
        TestWorldFixture::SetUp();
        DataTools::RuleTableSet set = DataTools::BuildRuleTableSet();
        // A reference into the set, so the cells below change the tables that are written out
        // afterwards.
        DataTools::TwoDATable& appearance = set.tables.at("appearance").table;
        DataTools::SetCells(appearance, 1, {{"NORMALHEAD", "12"}});
        DataTools::SetCells(appearance, 2, {{"NORMALHEAD", "12"}});
        DataTools::SetCells(appearance, 3, {{"NORMALHEAD", "30"}});
        // The order matters: the edited tables are written, the folder is served, and only then
        // are the rules loaded from it.
        Zel::Test::WriteRuleTables(Folder(), set);
        ServeFolder();
        m_rules = std::make_unique<Zel::Test::ScopedRules>();
    }

    void TearDown() override
    {
        // The rules are released before the base fixture takes down the world they were loaded in.
        m_rules.reset();
        TestWorldFixture::TearDown();
    }

    std::unique_ptr<Zel::Test::ScopedRules> m_rules;
};

TEST_F(AreaHeadsTest, CreaturesWearingTheHeadAreMarkedByTheirDisguiseWhileDisguised)
{
    CQVSArea& area = MakeArea();
    struct Case {
        const char* what;
        std::uint16_t appearance;
        std::int32_t disguised;
        std::uint16_t disguise;
        std::int32_t marked;
    };
    // A disguise replaces the creature's own appearance in both directions: row 3 disguised as row
    // 2 counts as wearing head 12, and row 1 disguised as row 3 does not. Row 200 is past the end
    // of the table and must simply stay unmarked.
    const Case cases[] = {
        {"wears the head", 1, 0, 0, 1},
        {"wears another head", 3, 0, 0, 0},
        {"disguised as one who wears it", 3, 1, 2, 1},
        {"disguised as one who does not", 1, 1, 3, 0},
        {"a row the table lacks", 200, 0, 0, 0},
    };
    std::vector<CQVSCreature*> creatures;
    for (const Case& c : cases) {
        // The number of creatures so far serves as x, so they stand in a line in the order of the
        // cases and the index used below fits both lists.
        CQVSCreature& creature = Place<CQVSCreature>(area, Vector{static_cast<float>(creatures.size()), 0.0f, 0.0f});
        creature.GetStatistics().Appearance_Type = c.appearance;
        creature.isDisguised = c.disguised;
        creature.disguiseAppearance = c.disguise;
        creatures.push_back(&creature);
    }
    area.MarkCreaturesWithHead(12);
    for (std::size_t index = 0; index < creatures.size(); ++index) {
        EXPECT_EQ(creatures[index]->headUpdateFlag, cases[index].marked) << cases[index].what;
    }
}

} // namespace

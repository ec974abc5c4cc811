// Encounters: who starts a wave, how big a wave may grow, where and how the
// creatures spawn, and when the encounter is exhausted.
#include "server/world/CQVSEncounter.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "datatools/GffBuilder.h"
#include "platform/WinRuntime.h"
#include "resources/CResGFF.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/ItemFixture.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSFactionRegistry.h"

namespace {

using DataTools::GffField;
using DataTools::GffStruct;

// Height is fixed at 0, so an outline built from these corners is a flat polygon.
GffStruct Corner(float x, float y)
{
    GffStruct corner;
    corner.fields = {GffField::Float("X", x), GffField::Float("Y", y), GffField::Float("Z", 0.0f)};
    return corner;
}

// Builds each encounter by the real route: a template is written to disk, read back by
// ReadTemplate and the object put into the test area. Tests then either send an entry event
// through Enter, or set the public counters by hand and call one step of the spawning directly.
class EncounterTest : public ItemFixture {
protected:
    void SetUp() override
    {
        ItemFixture::SetUp();
        // The base set-up comes first because m_server is used here. The factions have to be
        // loaded before Inside runs, since it looks one up by id and uses the result at once.
        m_server->GetFactionRegistry()->LoadForModule();
    }

    // A square outline 10 m across from (0, 0), faction hostile_1, with
    // three templates.
    CQVSEncounter& Encounter(std::uint8_t playerOnly = 0)
    {
        GffStruct root;
        GffStruct strong;
        strong.fields = {GffField::ResName("ResRef", "raider_chief"), GffField::Float("CR", 4.0f)};
        GffStruct weak;
        weak.fields = {GffField::ResName("ResRef", "raider"), GffField::Float("CR", 1.0f)};
        GffStruct lone;
        lone.fields = {GffField::ResName("ResRef", "raider_scout"), GffField::Float("CR", 2.0f),
                       GffField::UInt8("SingleSpawn", 1)};
        // The creatures are listed with ratings 1, 4, 2, in neither rising nor falling order, so a
        // sorted result can't come from the file's own order.
        root.fields = {GffField::UInt8("PlayerOnly", playerOnly),
                       GffField::UInt32("Faction", 1),
                       GffField::Int32("MaxCreatures", 4),
                       GffField::Int32("RecCreatures", 3),
                       GffField::Text("Tag", "Dune_Ambush"),
                       GffField::List("Geometry", {Corner(0, 0), Corner(10, 0), Corner(10, 10), Corner(0, 10)}),
                       GffField::List("CreatureList", {weak, strong, lone})};
        WriteEncounter("ambush", root);
        auto encounter = std::make_unique<CQVSEncounter>();
        // The reference is taken before the pointer is moved away. It stays valid as m_objects
        // grows, because the vector holds pointers and the encounter itself does not move.
        CQVSEncounter& made = *encounter;
        m_objects.push_back(std::move(encounter));
        // EXPECT is used because the ASSERT macros return without a value, which a function
        // returning a reference can't do.
        EXPECT_EQ(made.ReadTemplate(CResName("ambush")), 1);
        made.AddToArea(m_area.get(), 1, made.GetPosition());
        return made;
    }

    // The folder must exist before the file is written into it. A failed ASSERT leaves this helper
    // only, and the calling test goes on. It may be called again in one test, as for "hollow".
    void WriteEncounter(const std::string& name, const GffStruct& root)
    {
        std::filesystem::create_directories(m_folder / "encounters");
        Write("encounters/" + name + ".ute", DataTools::BuildGff("UTE ", root));
        ASSERT_TRUE(Manager().AddDirectorySource("ARC:encounters"));
    }

    // Make takes just x, so the full position is set afterwards. The faction id must be one the
    // registry holds.
    CQVSCreature& Inside(float x, float y, std::int32_t faction)
    {
        CQVSCreature& creature = Make<CQVSCreature>(x);
        creature.SetPosition(Vector{x, y, 0.0f});
        m_area->AttachObject(creature.GetId(), 0);
        m_server->GetFactionRegistry()->GetFactionById(faction)->EnrollMember(creature.GetId(), 1);
        return creature;
    }

    // Signals event type 12 with the creature both as sender and as object 0. It does not move the
    // creature, so a test places it inside the outline first.
    static void Enter(CQVSEncounter& encounter, ObjectId creature)
    {
        auto* const event = new CScriptEventData();
        event->eventType = 12;
        event->SetObjectId(0, creature);
        encounter.HandleEvent(kEventSignalEvent, creature, event, 0, 0);
    }
};

TEST_F(EncounterTest, TheTemplateReadsItsOutlineAndSortsTheStrongestFirst)
{
    CQVSEncounter& encounter = Encounter();
    EXPECT_EQ(encounter.tag, CExoText("dune_ambush"));
    ASSERT_EQ(encounter.creatureList.size(), 3u);
    // Falling order of rating: the file's 1, 4, 2 becomes 4, 2, 1.
    EXPECT_FLOAT_EQ(encounter.creatureList[0].cr, 4.0f);
    EXPECT_FLOAT_EQ(encounter.creatureList[2].cr, 1.0f);
    // The weakest template, rating 1, is worth 1.5 points. The same 1.5 comes back to the pool
    // when OnSpawnedCreatureGone is given 1.0.
    EXPECT_FLOAT_EQ(encounter.lowestPoints, 1.5f);
    EXPECT_EQ(encounter.ContainsPoint(5.0f, 5.0f), 1);
    EXPECT_EQ(encounter.ContainsPoint(15.0f, 5.0f), 0);
    // The segment starts inside at (5, 5), ends outside at (15, 5) and meets the edge x = 10 on
    // its way.
    EXPECT_EQ(encounter.SegmentCrossesGeometry(Vector{5, 5, 0}, Vector{15, 5, 0}), 1);

    GffStruct hollow;
    hollow.fields = {GffField::List("Geometry", {})};
    WriteEncounter("hollow", hollow);
    CQVSEncounter empty;
    EXPECT_EQ(empty.ReadTemplate(CResName("hollow")), 0) << "an outline without corners";
    EXPECT_EQ(empty.ReadTemplate(CResName("nowhere")), 0);

    // A saved list's room is held to a sane size before it is made.
    CResGFF file;
    CResGFFStruct root;
    ASSERT_TRUE(file.CreateEmpty(root, "GIT "));
    // This is the largest 32-bit signed value. The load still succeeds, with the size cut to the
    // limit instead of the file being refused.
    file.WriteInt32(root, 0x7FFFFFFF, "AreaListMaxSize");
    EXPECT_EQ(empty.LoadFromGff(file, root), 1);
    EXPECT_EQ(empty.areaListMaxSize, CQVSEncounter::kMaxAreaListSize);
}

TEST_F(EncounterTest, OnlyThePlayersSideStartsAWaveOfAPlayerOnlyEncounter)
{
    CQVSEncounter& encounter = Encounter(1);
    // Because the drifter is an enemy standing inside, the player-only flag is what holds the wave
    // back.
    CQVSCreature& drifter = Inside(5.0f, 5.0f, 2);  // friendly_1 regards hostile_1 as an enemy
    Enter(encounter, drifter.GetId());
    EXPECT_EQ(encounter.started, 0);
    EXPECT_TRUE(encounter.spawnQueue.empty());
    // The creature is still recorded as present, though its entry started nothing.
    EXPECT_EQ(encounter.areaList, std::vector<ObjectId>{drifter.GetId()});

    // Position, area and faction are all set before the entry is signalled, as Inside does for
    // other creatures.
    Hero().SetPosition(Vector{4.0f, 4.0f, 0.0f});
    m_area->AttachObject(Hero().GetId(), 0);
    m_server->GetFactionRegistry()->GetFactionById(0)->EnrollMember(Hero().GetId(), 1);
    Enter(encounter, Hero().GetId());
    EXPECT_EQ(encounter.started, 1);
    EXPECT_FALSE(encounter.spawnQueue.empty());
}

TEST_F(EncounterTest, AWaveStaysWithinTheMaximumWhateverTheDraws)
{
    for (const unsigned seed : {1u, 7u, 42u, 1234u, 99999u}) {
        for (const std::int32_t spawned : {0, 1, 3}) {
            CQVSEncounter& encounter = Encounter();
            // Reseeding for every case makes the draws repeatable, and the seed is printed if a
            // check fails.
            Zel::srand(seed);
            encounter.numberSpawned = spawned;
            // With the cheapest creature at 1.5 points, 200 points leave the creature limit as the
            // bound that matters. With 3 of 4 already spawned, the wave may hold 1.
            encounter.spawnPool = 200.0f;
            std::vector<CQVSEncounter::CreatureEntry> wave;
            encounter.ChooseCreaturesByBudget(wave, encounter.maxCreatures - spawned);
            EXPECT_LE(static_cast<std::int32_t>(wave.size()), encounter.maxCreatures - spawned) << seed;
            // The direct call above may have marked templates as used, which would narrow what
            // BuildSpawnQueue can choose.
            for (auto& entry : encounter.creatureList) {
                entry.used = 0;
            }
            encounter.BuildSpawnQueue();
            EXPECT_LE(static_cast<std::int32_t>(encounter.spawnQueue.size()), encounter.maxCreatures) << seed;
            EXPECT_GE(encounter.spawnQueue.size(), 1u) << seed;
        }
    }
}

TEST_F(EncounterTest, SpawnsComeAtTheFarthestPointAndAHopelessHeadIsDropped)
{
    CQVSEncounter& encounter = Encounter();
    CQVSCreature& intruder = Inside(5.0f, 5.0f, 0);
    encounter.lastEntered = intruder.GetId();
    // The template gives no spawn points, and -1 reports that.
    EXPECT_EQ(encounter.ChooseSpawnPoint(), -1);
    // From the intruder at (5, 5) the distances are 5, 5 and 1. A later point must be strictly
    // farther to replace an earlier one.
    encounter.spawnPoints = {{0, 5, 0, 0}, {10, 5, 0, 0}, {6, 5, 0, 0}};
    EXPECT_EQ(encounter.ChooseSpawnPoint(), 0) << "the first of two at equal distance";
    // The second point is now 5.5 away against 5, so index 1 wins.
    encounter.spawnPoints[1].x = 10.5f;
    EXPECT_EQ(encounter.ChooseSpawnPoint(), 1);
    encounter.lastEntered = kInvalidObjectId;
    // Points exist here but there is no creature to measure from, which has its own result, -2.
    EXPECT_EQ(encounter.ChooseSpawnPoint(), -2);

    // A template that does not exist is tried on a few ticks, then dropped.
    encounter.spawnQueue = {{CResName("no_such_raider"), 1.0f}, {CResName("raider"), 1.0f}};
    // Runs kSpawnTries - 1 times with the queue untouched. The call after the loop is the last try
    // and drops the head.
    for (std::int32_t tick = 1; tick < CQVSEncounter::kSpawnTries; ++tick) {
        encounter.SpawnNextCreature();
        EXPECT_EQ(encounter.spawnQueue.size(), 2u);
    }
    encounter.SpawnNextCreature();
    ASSERT_EQ(encounter.spawnQueue.size(), 1u);
    EXPECT_EQ(encounter.spawnQueue.front().resRef, CResName("raider"));
    // Failed tries do not count as spawned creatures.
    EXPECT_EQ(encounter.numberSpawned, 0);
}

TEST_F(EncounterTest, AReturnedCreatureDoesNotExhaustButTheLastDeathDoes)
{
    CQVSEncounter& encounter = Encounter();
    encounter.reset = 1;
    encounter.started = 1;
    encounter.numberSpawned = 1;
    encounter.spawnPoolActive = 1.5f;
    // Drops what the set-up posted, so the checks below see the events of this test alone.
    ClearEvents();
    // The first argument tells a creature that returned (1) from one that died (0). The count
    // falls to 0 either way, but a return neither posts an event nor ends the encounter.
    encounter.OnSpawnedCreatureGone(1, 1.0f);
    EXPECT_EQ(encounter.numberSpawned, 0);
    EXPECT_FLOAT_EQ(encounter.spawnPool, 1.5f) << "the points come back";
    EXPECT_EQ(encounter.active, 1);
    EXPECT_TRUE(ScriptEvents().empty());

    encounter.numberSpawned = 2;
    encounter.OnSpawnedCreatureGone(0, 1.0f);
    EXPECT_TRUE(ScriptEvents().empty());
    // The count goes 2, 1, 0. Reaching 0 by a death posts event 21 to the encounter, switches it
    // off and records the day.
    encounter.OnSpawnedCreatureGone(0, 1.0f);
    EXPECT_EQ(ScriptEvents(), (std::vector<PostedEvent>{{encounter.GetId(), encounter.GetId(), 21, encounter.GetId()}}));
    EXPECT_EQ(encounter.active, 0);
    EXPECT_EQ(encounter.started, 0);
    EXPECT_EQ(encounter.lastSpawnDay, kDay);
    encounter.OnSpawnedCreatureGone(0, 1.0f);
    EXPECT_EQ(encounter.numberSpawned, 0) << "nothing below none";
}

// Whole days count: a heartbeat a day after the last, at the same time of
// day, is due, and one a moment after the last is not.
TEST_F(EncounterTest, AHeartbeatIsDueADayOnWhateverTheTimeOfDay)
{
    CQVSEncounter& encounter = Encounter();
    encounter.heartbeatDay = kDay;
    encounter.heartbeatTime = kTime;
    // Counts events of type 0 aimed at this encounter, so events for other objects do not disturb
    // the result.
    const auto beats = [&] {
        std::size_t count = 0;
        for (const PostedEvent& event : ScriptEvents()) {
            count += event.target == encounter.GetId() && event.type == 0 ? 1 : 0;
        }
        return count;
    };
    ClearEvents();
    SetWorldTime(kDay, kTime + 5999);
    encounter.RunAiTick();
    EXPECT_EQ(beats(), 0u);
    // The time of day equals the stored one, so a comparison of times alone would find nothing
    // elapsed. The day makes it due.
    SetWorldTime(kDay + 1, kTime);
    encounter.RunAiTick();
    EXPECT_EQ(beats(), 1u);
    EXPECT_EQ(encounter.heartbeatDay, kDay + 1);
}

} // namespace

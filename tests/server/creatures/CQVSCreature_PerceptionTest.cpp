// What a creature sees and hears of another: walls, stealth against
// awareness, the party, the perception events and the sanctuary's save.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "datatools/WalkmeshBuilder.h"
#include "server/app/CQVSEvent.h"
#include "server/commands/CScriptEventData.h"
#include "server/creatures/CreatureEffectsFixture.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CResDZN.h"

namespace {

constexpr std::uint8_t kSkillStealth = 2;
constexpr std::uint8_t kSkillAwareness = 3;
constexpr std::int32_t kPassiveStance = 10003;

// One queued signal flattened for comparison: target is the creature that is told, perceived the
// one it is told about. The tests pair kind 0 with starting to hear, 2 with starting to see, and
// the pair 1 and 3 with losing both.
struct PerceptionEvent {
    ObjectId target;
    ObjectId perceived;
    std::int32_t kind;
    // Memberwise equality lets a test compare a whole list of events in one expectation, so a
    // wrong order fails as well as a wrong event.
    bool operator==(const PerceptionEvent&) const = default;
};

// A hall of 10 x 10 m split at x = 5 by a wall 0.1 m thick.
class CreaturePerceptionTest : public CreatureEffectsFixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first, then the room file, then the module that names it. LoadArea
        // comes last because it needs both the module and the rules.
        CreatureEffectsFixture::SetUp();
        AddFile("pc_wall", CResDZN::kRoomType,
                DataTools::BuildRoomWalkmeshText(DataTools::FloorWithWall(10, 5.0f, 0.1f), "pc_wall"));
        BuildModule(Zel::Test::Module("pc_test").Area("pc_hall").Room("pc_wall"));
        // Row 18 is changed before LoadRules so that the loaded rules carry 4 and 2. These differ
        // from the 20 m that Creature() sets, which shows a test which source of ranges is in
        // force.
        DataTools::SetCells(Table("ranges"), 18, {{"PrimaryRange", "4"}, {"SecondaryRange", "2"}});
        LoadRules();
        m_hall = &LoadArea("pc_hall");
    }

    // Places a creature on the hall's floor, by default on the line y = 5. An x below 5 and an x
    // above 5 lie on opposite sides of the wall. SetUp must have loaded the hall.
    CQVSCreature& Creature(float x, float y = 5.0f)
    {
        CQVSCreature& creature = Place<CQVSCreature>(*m_hall, Vector{x, y, 0.0f});
        creature.GetStatistics().IsPC = 0;
        // The hall's diagonal is about 14.1 m, so 20 m reaches every corner and range decides
        // nothing until a test shortens it.
        creature.perceptionRanges = {20.0f, 20.0f};
        creature.SetOrientation(kUnitX);
        // No re-roll until the test moves the clock 20 s on.
        creature.perceptionRollStamp = {kDay, kTime};
        // Fixed rolls keep stealth contests repeatable. They lie inside the bands a real roll
        // gives without searching: 11 to 20 for the first two, 1 to 10 for the last two.
        creature.perceptionRolls = {15, 15, 5, 5};
        // Not searching (creatures start in detect mode), in a passive
        // stance (animation 10000 searches too).
        creature.detectMode = 0;
        // Naming CQVSObject runs the base version directly, so no override in CQVSCreature takes
        // part in setting the stance.
        creature.CQVSObject::ChangeAnimation(kPassiveStance);
        return creature;
    }

    // The perception events queued so far, in order.
    std::vector<PerceptionEvent> Events() const
    {
        std::vector<PerceptionEvent> events;
        for (const CQVSEvent* event : Server().GetAIMaster()->GetQueuedEvents()) {
            // The cast itself checks nothing. The data is read only after the kind test below has
            // passed, so that order must stay: events of other kinds may carry another type of
            // data.
            const auto* const data = static_cast<const CScriptEventData*>(event->GetData());
            if (event->kind == kEventSignalEvent && data->eventType == 1) {
                events.push_back({event->target, data->GetObjectId(0), data->GetInt(0)});
            }
        }
        return events;
    }

    // Empties the whole queue, events of other kinds included, so the next call to Events() shows
    // only what came later.
    void ClearEvents() { Server().GetAIMaster()->ClearEventQueue(); }

    // Returns 0xFF when the perceiver holds no entry, which keeps "no entry" apart from an entry
    // whose flags are 0. Compare the result as a whole before testing single bits, since 0xFF has
    // all of them set.
    static std::uint8_t Flags(const CQVSCreature& perceiver, const CQVSCreature& target)
    {
        const CQVSPerceptionEntry* const entry = perceiver.FindPerceptionEntry(target.GetId());
        return entry != nullptr ? entry->flags : 0xFF;
    }

    CQVSArea* m_hall = nullptr;
};

TEST_F(CreaturePerceptionTest, AThinWallIsHeardThroughButNeverSeenThrough)
{
    CQVSCreature& guard = Creature(3.5f);
    CQVSCreature& behind = Creature(6.5f);
    // The guard at 3.5 faces along +x, so this creature stands 2.5 m behind its back. It is still
    // expected to be seen: facing does not limit sight here.
    CQVSCreature& beside = Creature(1.0f);
    guard.PerceiveObject(behind);
    guard.PerceiveObject(beside);
    EXPECT_EQ(Flags(guard, behind), CQVSPerceptionEntry::kHeard);
    EXPECT_EQ(Flags(guard, beside), CQVSPerceptionEntry::kHeard | CQVSPerceptionEntry::kSeen);
    // Hearing is posted before sight for the same creature, and the one behind the wall gives a
    // single event because it is heard but not seen.
    EXPECT_EQ(Events(), (std::vector<PerceptionEvent>{{guard.GetId(), behind.GetId(), 0},
                                                      {guard.GetId(), beside.GetId(), 0},
                                                      {guard.GetId(), beside.GetId(), 2}}));

    // A sneaker behind the wall: a wall under a metre thick costs nothing,
    // so the guard's awareness decides.
    CQVSCreature& sneaker = Creature(6.5f, 7.0f);
    sneaker.stealthMode = 1;
    sneaker.GetStatistics().SetSkillRank(kSkillStealth, 3);
    // Rank 40 against rank 3 is a gap that the fixed rolls of 15 and 5 cannot close, so the
    // outcome does not hang on chance.
    guard.GetStatistics().SetSkillRank(kSkillAwareness, 40);
    guard.PerceiveObject(sneaker);
    EXPECT_EQ(Flags(guard, sneaker), CQVSPerceptionEntry::kHeard);
    guard.GetStatistics().SetSkillRank(kSkillAwareness, 0);
    // A second sneaker is needed because the guard already has an entry for the first. For this
    // one, a missing entry shows that none was ever made, not that an old one was dropped.
    CQVSCreature& quiet = Creature(6.5f, 3.0f);
    quiet.stealthMode = 1;
    quiet.GetStatistics().SetSkillRank(kSkillStealth, 3);
    guard.PerceiveObject(quiet);
    EXPECT_EQ(Flags(guard, quiet), 0xFF) << "neither seen nor heard: no entry";
}

// Endless ranges from a table meet a sneaker so far off that the distance
// itself is endless: it is neither seen nor heard.
TEST_F(CreaturePerceptionTest, EndlessRangesDoNotHearOrSeeASneakerEndlesslyFar)
{
    CQVSCreature& guard = Creature(3.5f);
    // With both ranges infinite, a plain "distance not above range" test would hold even for an
    // infinite distance, which is the case this test guards.
    guard.perceptionRanges = {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()};
    CQVSCreature& sneaker = Creature(6.5f);
    sneaker.stealthMode = 1;
    sneaker.GetStatistics().SetSkillRank(kSkillStealth, 3);
    // The square of 3.0e19 is 9e38, above the largest float of about 3.4e38, so a squared distance
    // in float overflows to infinity although the position itself is finite.
    sneaker.SetPosition(Vector{3.0e19f, 5.0f, 0.0f});
    guard.PerceiveObject(sneaker);
    EXPECT_EQ(Flags(guard, sneaker), 0xFF);
}

TEST_F(CreaturePerceptionTest, PartyMembersAlwaysSeeAndHearEachOther)
{
    CQVSCreature& first = Creature(1.0f);
    // From (1, 5) to (9, 9) is about 8.9 m, with the wall between. Together with the stealth, the
    // silence and the 1 m ranges set below, there are several separate reasons not to perceive
    // this creature.
    CQVSCreature& second = Creature(9.0f, 9.0f);
    second.stealthMode = 1;
    second.GetStatistics().SetSkillRank(kSkillStealth, 60);
    second.silenced = 1;
    first.perceptionRanges = {1.0f, 1.0f};
    // Both ids must be in the party list; membership alone turns the result into seen and heard.
    m_party.party = {first.GetId(), second.GetId()};
    first.PerceiveObject(second);
    EXPECT_EQ(Flags(first, second), CQVSPerceptionEntry::kHeard | CQVSPerceptionEntry::kSeen);
    m_party.party.clear();
    // The control case: just as far away, but neither sneaking nor silenced, and outside the
    // party. It is a new creature because the second one already has an entry.
    CQVSCreature& stranger = Creature(9.0f, 1.0f);
    first.PerceiveObject(stranger);
    EXPECT_EQ(Flags(first, stranger), 0xFF);
}

TEST_F(CreaturePerceptionTest, RollsChangeAtMostEveryTwentySecondsOfWorldTime)
{
    CQVSCreature& guard = Creature(1.0f);
    CQVSCreature& other = Creature(2.0f);
    guard.stealthMode = 1;
    // Zero lies below both bands, so any new roll shows up as a change.
    guard.perceptionRolls = {0, 0, 0, 0};
    // One millisecond short of the 20000 counted from the stamp that Creature() set, so the old
    // rolls must stand.
    SetWorldTime(kDay, kTime + 19999);
    guard.PerceiveObject(other);
    EXPECT_EQ(guard.perceptionRolls, (std::array<std::uint8_t, 4>{0, 0, 0, 0}));
    SetWorldTime(kDay, kTime + 20000);
    guard.PerceiveObject(other);
    for (std::size_t index = 0; index < 4; ++index) {
        // The first two rolls run from 11 to 20 and the last two from 1 to 10: with low = 11 the
        // upper bound is 20, with low = 1 it is 10.
        const int low = index < 2 ? 11 : 1;
        EXPECT_GE(guard.perceptionRolls[index], low) << index;
        EXPECT_LE(guard.perceptionRolls[index], low + 9) << index;
    }
    // The stamp moves to the moment of the new roll, so the next one falls due at kTime + 40000.
    EXPECT_EQ(guard.perceptionRollStamp.time, kTime + 20000);
    // Searching rolls a d20 for awareness.
    guard.detectMode = 1;
    SetWorldTime(kDay, kTime + 40000);
    bool aboveTen = false;
    // Each pass moves the clock a full 20 s so that a new roll is due. Two d20 rolls both stay at
    // 10 or below one time in four, so 40 failures in a row are practically impossible.
    for (int pass = 0; pass < 40 && !aboveTen; ++pass) {
        SetWorldTime(kDay, kTime + 40000 + 20000 * pass);
        guard.PerceiveObject(other);
        // Indexes 2 and 3 hold the awareness rolls. Without searching they stop at 10, so a single
        // value above 10 proves the wider die.
        aboveTen = guard.perceptionRolls[2] > 10 || guard.perceptionRolls[3] > 10;
    }
    EXPECT_TRUE(aboveTen);
}

TEST_F(CreaturePerceptionTest, AnEntryThatIsNeitherSeenHeardNorHiddenGoes)
{
    CQVSCreature& guard = Creature(1.0f);
    CQVSCreature& walker = Creature(3.0f);
    guard.PerceiveObject(walker);
    ASSERT_EQ(Flags(guard, walker), CQVSPerceptionEntry::kHeard | CQVSPerceptionEntry::kSeen);
    ClearEvents();
    // Out of both ranges.
    guard.perceptionRanges = {1.0f, 1.0f};
    // The walker still stands 2 m away, but the ranges are now 1 m. The same call that makes
    // entries also removes one that no longer holds.
    guard.PerceiveObject(walker);
    EXPECT_EQ(Flags(guard, walker), 0xFF);
    // Losing the creature posts one event for each sense, matching the pair 0 and 2 posted when it
    // was gained.
    EXPECT_EQ(Events(), (std::vector<PerceptionEvent>{{guard.GetId(), walker.GetId(), 1},
                                                      {guard.GetId(), walker.GetId(), 3}}));

    // In combat the table's ranges hold: 4 m of sight, 2 m of hearing.
    guard.perceptionRanges = {20.0f, 20.0f};
    // The creature's own ranges are back at 20 m, so only the switch to the table can explain a
    // miss at 4.5 m, the distance from (1, 5) to (1, 9.5).
    guard.inCombat = 1;
    walker.SetPosition(Vector{1.0f, 9.5f, 0.0f});
    guard.PerceiveObject(walker);
    EXPECT_EQ(Flags(guard, walker), 0xFF) << "4.5 m away in combat";
    EXPECT_FLOAT_EQ(guard.GetPerceptionRangePrimary(), 4.0f);

    // Silenced events post nothing for the pass.
    guard.inCombat = 0;
    ClearEvents();
    // The flag silences the events, not the perception: the entry is still made. The walker is at
    // 4.5 m, well inside the 20 m that apply again out of combat.
    guard.perceptionEventsQuiet = 1;
    guard.PerceiveObject(walker);
    EXPECT_NE(Flags(guard, walker), 0xFF);
    EXPECT_TRUE(Events().empty());
}

// The sweep tests a creature when the greater range reaches it: party
// members always see each other, so an entry shows the test ran.
TEST_F(CreaturePerceptionTest, TheSweepTestsCreaturesWithinTheGreaterRange)
{
    CQVSCreature& guard = Creature(1.0f);
    // The second range is the greater one, so the sweep reaches 3 m rather than 2 m.
    guard.perceptionRanges = {2.0f, 3.0f};
    // Exactly 3 m from the guard at x = 1, so the limit itself counts as reached. The next two
    // stand 3.01 m away, one along y and the other along x, so that both axes are tried.
    CQVSCreature& atRange = Creature(4.0f);
    CQVSCreature& justBeyond = Creature(1.0f, 8.01f);
    CQVSCreature& pastTheBand = Creature(4.01f);
    m_party.party = {guard.GetId(), atRange.GetId(), justBeyond.GetId(), pastTheBand.GetId()};
    for (const std::int32_t mode : {CQVSCreature::kPerceiveAll, CQVSCreature::kPerceiveParty}) {
        // Both modes start from an empty list; otherwise entries from the first pass would be
        // tested again in the second and prove nothing about range.
        guard.ClearPerceptionList();
        guard.UpdatePerceptionList(mode);
        EXPECT_EQ(Flags(guard, atRange), CQVSPerceptionEntry::kHeard | CQVSPerceptionEntry::kSeen) << mode;
        EXPECT_EQ(Flags(guard, justBeyond), 0xFF) << mode;
        EXPECT_EQ(Flags(guard, pastTheBand), 0xFF) << mode;
    }
    // Already perceived, a creature is tested again wherever it stands.
    atRange.SetPosition(Vector{9.0f, 9.0f, 0.0f});
    // With the flags zeroed but the entry kept, flags that are set again can come only from a new
    // test, not from the earlier sweep.
    guard.FindPerceptionEntry(atRange.GetId())->flags = 0;
    guard.UpdatePerceptionList(CQVSCreature::kPerceiveParty);
    EXPECT_EQ(Flags(guard, atRange), CQVSPerceptionEntry::kHeard | CQVSPerceptionEntry::kSeen);
    EXPECT_NE(Server().GetAIMaster()->GetAiStepMask() & 0x4u, 0u) << "the sweep marks the AI trace";

    // The second pass leaves out player-controlled creatures.
    m_party.party.clear();
    // One metre away and in plain view, so only the player-controlled mark can keep it out. The
    // later sweep with kPerceiveAll takes it in and confirms that.
    CQVSCreature& steered = Creature(2.0f);
    steered.playerControlled = 1;
    guard.UpdatePerceptionList(CQVSCreature::kPerceiveOthers);
    EXPECT_EQ(Flags(guard, steered), 0xFF);
    guard.UpdatePerceptionList(CQVSCreature::kPerceiveAll);
    EXPECT_NE(Flags(guard, steered), 0xFF);
}

TEST_F(CreaturePerceptionTest, EntriesOfCreaturesGoneLeaveInTheFirstAndLastSweepsOnly)
{
    CQVSCreature& guard = Creature(1.0f);
    const ObjectId areaId = m_hall->GetId();
    ObjectId goneId = kInvalidObjectId;
    {
        // Never placed in an area, its end tells nobody.
        CQVSCreature gone;
        // The id is kept while the creature is destroyed at the end of the block, which leaves an
        // id that no longer names a living object.
        goneId = gone.GetId();
    }
    for (const std::int32_t mode :
         {CQVSCreature::kPerceiveParty, CQVSCreature::kPerceiveAll, CQVSCreature::kPerceiveOthers}) {
        // Both entries are added again for each mode because two of the three sweeps remove them.
        guard.AddPerceptionEntry(goneId, 1, 1, 0, 0);
        // The area's id names an object that still exists but is no creature, so it checks the
        // type of the object, where goneId checks its existence.
        guard.AddPerceptionEntry(areaId, 1, 0, 0, 0);
        guard.UpdatePerceptionList(mode);
        const bool kept = mode == CQVSCreature::kPerceiveParty;
        EXPECT_EQ(guard.FindPerceptionEntry(goneId) != nullptr, kept) << mode;
        EXPECT_EQ(guard.FindPerceptionEntry(areaId) != nullptr, kept) << mode;
        // After a sweep in any of the three modes the guard also holds an entry for itself, so the
        // list is not empty even when nobody else is near.
        EXPECT_NE(guard.FindPerceptionEntry(guard.GetId()), nullptr) << mode;
    }
}

TEST_F(CreaturePerceptionTest, TheSweepClearsTheQuietFlagUnlessTheCreatureIsDead)
{
    CQVSCreature& guard = Creature(1.0f);
    CQVSCreature& other = Creature(2.0f);
    guard.perceptionEventsQuiet = 1;
    // The flag lasts for one sweep: this pass stays quiet and builds its entries, then the flag is
    // cleared so that later passes post events again.
    guard.UpdatePerceptionList(CQVSCreature::kPerceiveAll);
    EXPECT_EQ(guard.perceptionEventsQuiet, 0);
    EXPECT_NE(Flags(guard, other), 0xFF);
    EXPECT_TRUE(Events().empty()) << "the quiet pass posts nothing";

    CQVSCreature& corpse = Creature(3.0f);
    corpse.hitPoints = -11;
    ASSERT_NE(corpse.IsDead(), 0);
    corpse.perceptionEventsQuiet = 1;
    corpse.UpdatePerceptionList(CQVSCreature::kPerceiveAll);
    // For a dead creature the sweep ends before it touches anything, so the flag stays and no
    // entry appears although the other creature is 1 m away.
    EXPECT_EQ(corpse.perceptionEventsQuiet, 1);
    EXPECT_EQ(Flags(corpse, other), 0xFF);

    // Never placed in an area, so there is nothing to sweep. The flag is cleared all the same,
    // which means a missing area must not end the call before that step.
    CQVSCreature wanderer;
    wanderer.perceptionEventsQuiet = 1;
    wanderer.UpdatePerceptionList(CQVSCreature::kPerceiveAll);
    EXPECT_EQ(wanderer.perceptionEventsQuiet, 0) << "no area: nothing but the flag";
}

TEST_F(CreaturePerceptionTest, ANewLeaderTakesTheOldLeadersPerception)
{
    CQVSCreature& leader = Creature(1.0f);
    CQVSCreature& follower = Creature(2.0f);
    CQVSCreature& seen = Creature(3.0f);
    leader.UpdatePerceptionList(CQVSCreature::kPerceiveAll);
    ASSERT_NE(Flags(leader, seen), 0xFF);
    // The list is moved rather than copied: the old leader's own list is empty afterwards. The
    // follower also gains an entry for the old leader.
    follower.CopyPerceptionList(&leader);
    EXPECT_NE(Flags(follower, seen), 0xFF);
    EXPECT_NE(Flags(follower, leader), 0xFF);
    EXPECT_TRUE(leader.GetPerceptionList().empty());
    // A null source is accepted and leaves the list as it was, here empty.
    leader.CopyPerceptionList(nullptr);
    EXPECT_TRUE(leader.GetPerceptionList().empty());
    // Giving the list away does no lasting harm, since the next full sweep builds it anew.
    leader.UpdatePerceptionList(CQVSCreature::kPerceiveAll);
    EXPECT_NE(Flags(leader, seen), 0xFF);
}

TEST_F(CreaturePerceptionTest, AnEncounterCreaturesFirstTickSweepsItsSurroundings)
{
    CQVSCreature& guard = Creature(1.0f);
    guard.perceptionRanges = {3.0f, 3.0f};
    // An unfired spawn script together with a valid encounter id marks the first tick of an
    // encounter's creature. The hall's id serves here merely as a valid id.
    guard.spawnScriptFired = 0;
    guard.encounterId = m_hall->GetId();
    CQVSCreature& near = Creature(3.0f);
    // 3.5 m from the guard and so beyond its 3 m, while the near one at 2 m is within it. The tick
    // is thus shown to sweep by range, with no direct call to the sweep.
    CQVSCreature& far = Creature(4.5f);
    guard.RunAiTick();
    EXPECT_EQ(Flags(guard, near), CQVSPerceptionEntry::kHeard | CQVSPerceptionEntry::kSeen);
    EXPECT_EQ(Flags(guard, far), 0xFF);
}

} // namespace

// Finding objects: the nearest creature by criteria, the nearest object by
// kind or tag, the nearest trap, objects and waypoints by tag and where a
// transition leads.
#include <gtest/gtest.h>

#include "ObjectCommandsFixture.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSDoor.h"
#include "server/world/CQVSPlaceable.h"
#include "server/world/CQVSTrigger.h"
#include "server/world/CQVSWaypoint.h"

namespace {

using namespace ScriptVm;
using R = CommandResult;

// Sets objects down along the x axis, where distance is a plain difference, calls the search
// commands from an object or a location and compares the id they return. Nearest searches count
// from 1 and pass over the reference object itself, while the search by tag alone counts from 0. A
// count out of range gives the invalid object, as does a search without a match. Place is used
// where position matters, Make where only tags and links do.
constexpr std::int32_t kNearestCreature = 38;
constexpr std::int32_t kNearestCreatureToLocation = 226;
constexpr std::int32_t kNearestObject = 227;
constexpr std::int32_t kNearestObjectToLocation = 228;
constexpr std::int32_t kNearestObjectByTag = 229;

class ScriptCommandsFindingTest : public ObjectCommandsFixture {
protected:
    // Gives the creature 10 hit points because the searches pass over dead ones; the race defaults
    // to 0, so a test names it only where it decides.
    CQVSCreature& Creature(float x, std::uint16_t race = 0)
    {
        CQVSCreature& creature = Place<CQVSCreature>({x, 0.0f, 0.0f});
        creature.GetStatistics().Race = race;
        creature.hitPoints = 10;
        return creature;
    }

    // Races are numbered from 0, so the count is one past the last. As a criterion's value it
    // stands for any race, while the count plus 1 matches none.
    static std::int32_t RaceCount() { return GetRules()->GetRacialTypeCount(); }
};

// Three living creatures at 1, 2 and 3 and a dead one at 1.5 are searched from 0. Each criterion
// is a type and a value, and a creature must pass all the pairs that are used.
TEST_F(ScriptCommandsFindingTest, TheNearestCreaturePassesEveryGivenCriterion)
{
    // The target stands at the low end, so the walk soon runs on one side.
    CQVSCreature& target = Creature(0.0f);
    CQVSCreature& near = Creature(1.0f, 1);
    CQVSCreature& middle = Creature(2.0f, 0);
    CQVSCreature& far = Creature(3.0f, 1);
    CQVSCreature& dead = Creature(1.5f, 1);
    // It is of race 1 and stands between near and far, so if the dead were counted, the second of
    // race 1 would be this one and not far.
    dead.hitPoints = -20;
    struct Case {
        const char* name;
        std::vector<std::int32_t> criteria; // pairs, as many as passed
        std::int32_t nth;
        ObjectId expected;
    };
    // With any race the order is near, middle, far, so the third is far and a fourth does not
    // exist. The pairs 0,0 and 0,1 ask for two races at once and exclude everyone; if the last
    // pair decided alone, near would be found. Type 4 tests nothing: it keeps a creature that
    // another pair has accepted but accepts none by itself.
    const Case cases[] = {
        {"any race, third", {0, RaceCount()}, 3, far.GetId()},
        {"no race, ever", {0, RaceCount() + 1}, 1, kInvalidObjectId},
        {"race 1, second", {0, 1}, 2, far.GetId()},
        {"a failed first criterion excludes", {0, 0, 0, 1}, 1, kInvalidObjectId},
        {"no test keeps a won result", {0, 1, 4, 0}, 1, near.GetId()},
        {"no test alone fails", {4, 0}, 1, kInvalidObjectId},
        {"all unused", {-1, -1, -1, -1, -1, -1}, 1, kInvalidObjectId},
        {"a type past the table fails", {0, 1, 8, 0}, 1, kInvalidObjectId},
        {"beyond the creatures", {0, RaceCount()}, 4, kInvalidObjectId},
        {"nth 0", {0, RaceCount()}, 0, kInvalidObjectId},
        {"nth below 0", {0, RaceCount()}, -1, kInvalidObjectId},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // The first pair goes before the target and the count, later pairs behind them: 0, 1, 4, 0
        // with count 1 is passed as 0, 1, target, 1, 4, 0.
        std::vector<CommandArgument> arguments = {IntArg(row.criteria[0]), IntArg(row.criteria[1]),
                                                  ObjectArg(target.GetId()), IntArg(row.nth)};
        for (std::size_t index = 2; index < row.criteria.size(); ++index) {
            arguments.push_back(IntArg(row.criteria[index]));
        }
        EXPECT_EQ(CallObject(kNearestCreature, arguments), row.expected);
        EXPECT_EQ(StackCount(), 0);
    }
    // The creature only has to stand between the others; this line gives its variable a use.
    EXPECT_NE(middle.GetId(), kInvalidObjectId);
}

// Finds one creature in two ways within a script and compares the results. Arguments are pushed
// last first: count 3, the caller, any race, type 0. The tag is looked up in capitals although it
// was stored in small letters.
TEST_F(ScriptCommandsFindingTest, AScriptFindsTheNthCreatureFromItselfAndAnObjectByTag)
{
    CQVSCreature& seeker = Creature(0.0f);
    Creature(1.0f);
    Creature(2.0f);
    CQVSCreature& third = Creature(3.0f);
    third.tag = "far_one";
    // The lookup goes through the module's list of tagged objects, so the creature is entered
    // there as well as given the tag.
    Core().module->AddTaggedObject("far_one", third.GetId());
    const std::string script = "    CONSTANT int 3\n"
                               "    CONSTANT object 0\n"
                               "    CONSTANT int " + std::to_string(RaceCount()) + "\n"
                               "    CONSTANT int 0\n"
                               "    CALL_COMMAND 38 4\n"
                               "    CONSTANT int 0\n"
                               "    CONSTANT string \"FAR_ONE\"\n"
                               "    CALL_COMMAND 200 2\n"
                               "    EQUAL oo\n"
                               "    RETURN\n";
    EXPECT_EQ(RunForInt("k_seek", script, seeker.GetId()), 1);
}

// Both neighbours are exactly 1 away, so only the order of the walk can decide which is first.
TEST_F(ScriptCommandsFindingTest, EqualDistancesKeepTheOrderOfTheOutwardWalk)
{
    CQVSCreature& below = Creature(-1.0f);
    CQVSCreature& target = Creature(0.0f);
    CQVSCreature& above = Creature(1.0f);
    const auto nth = [&](std::int32_t n) {
        return CallObject(kNearestCreature, {IntArg(0), IntArg(RaceCount()), ObjectArg(target.GetId()), IntArg(n)});
    };
    EXPECT_EQ(nth(1), above.GetId()) << "the walk looks up first";
    EXPECT_EQ(nth(2), below.GetId());
}

// The soldier is nearer than the seen creature, so a result of seen means that the soldier failed
// the criterion.
TEST_F(ScriptCommandsFindingTest, ClassesPlayerFlagsSpellsAndPerceptionSelect)
{
    CQVSCreature& target = Creature(0.0f);
    CQVSCreature& soldier = Creature(1.0f);
    soldier.GetStatistics().AddClass(5, 1);
    soldier.GetStatistics().IsPC = 0;
    CQVSCreature& seen = Creature(2.0f);
    seen.GetStatistics().IsPC = 0;
    // The entry belongs to the target, the creature the search starts from: perception is judged
    // by what the target perceives.
    target.AddPerceptionEntry(seen.GetId(), 1, 0, 0, 0);
    struct Case {
        std::int32_t type;
        std::int32_t value;
        ObjectId expected;
    };
    // Type 2 asks for class 5 and type 1 with 0 for a creature that is no player; both stop at the
    // soldier. Type 7 with 3 or 7 selects the perceived creature and with 1 the nearest one that
    // is not. No one carries spell 77, so type 5 finds none and type 6, its opposite, the soldier.
    const Case cases[] = {
        {2, 5, soldier.GetId()},  {1, 0, soldier.GetId()}, {7, 3, seen.GetId()},
        {7, 7, seen.GetId()},     {7, 1, soldier.GetId()}, {5, 77, kInvalidObjectId},
        {6, 77, soldier.GetId()}, {3, 2, soldier.GetId()}, {3, 9, kInvalidObjectId},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(::testing::Message() << row.type << "/" << row.value);
        EXPECT_EQ(CallObject(kNearestCreature,
                             {IntArg(row.type), IntArg(row.value), ObjectArg(target.GetId()), IntArg(1)}),
                  row.expected);
    }
}

// A location has no object to leave out, so a creature standing on the very spot is the first
// result, at distance 0.
TEST_F(ScriptCommandsFindingTest, ALocationSearchesThePlayersAreaAndTakesTheObjectAtItsPlace)
{
    Hero().SetPosition({-5.0f, 0.0f, 0.0f}, 0, 1);
    // The hero is not made by Place, so it is attached to the area here.
    m_area->AttachObject(Hero().GetId(), 0);
    CQVSCreature& atPlace = Creature(4.0f);
    atPlace.GetStatistics().IsPC = 0;
    CQVSCreature& beyond = Creature(5.0f);
    beyond.GetStatistics().IsPC = 0;
    const CommandArgument place = LocationArg({4.0f, 0.0f, 0.0f});
    EXPECT_EQ(CallObject(kNearestCreatureToLocation, {IntArg(1), IntArg(0), place, IntArg(1)}), atPlace.GetId());
    // Perception and reputation need a reference object a place lacks: the
    // criterion is passed over and the others decide.
    EXPECT_EQ(CallObject(kNearestCreatureToLocation, {IntArg(7), IntArg(0), place, IntArg(2), IntArg(1), IntArg(0)}),
              beyond.GetId());
    // Reputation is the only criterion given, and once it is passed over none is left to accept a
    // creature.
    EXPECT_EQ(CallObject(kNearestCreatureToLocation, {IntArg(3), IntArg(0), place, IntArg(1)}), kInvalidObjectId);
    // Measured from 4, the creatures are 0, 1 and 9 away, which makes the hero the third.
    EXPECT_EQ(CallObject(kNearestObjectToLocation, {IntArg(1), place, IntArg(3)}), Hero().GetId());
    EXPECT_EQ(CallObject(kNearestObjectToLocation, {IntArg(1), LocationArg({9.0f, 0.0f, 0.0f}), IntArg(1)}),
              kInvalidObjectId)
        << "past every object";
}

// Kinds are bits that can be joined: 1 for creatures, 32 for waypoints, 64 for placeables. From 0
// the chest is 1 away, the post 2 and the far waypoint 3, so 32 | 64 with count 2 gives the post.
TEST_F(ScriptCommandsFindingTest, NearestObjectsByKindAndByTag)
{
    CQVSCreature& target = Creature(0.0f);
    CQVSPlaceable& chest = Place<CQVSPlaceable>({1.0f, 0.0f, 0.0f});
    CQVSWaypoint& post = Place<CQVSWaypoint>({-2.0f, 0.0f, 0.0f});
    post.tag = "wp_gate";
    CQVSWaypoint& far = Place<CQVSWaypoint>({3.0f, 0.0f, 0.0f});
    far.tag = "wp_gate";
    EXPECT_EQ(CallObject(kNearestObject, {IntArg(64), ObjectArg(target.GetId()), IntArg(1)}), chest.GetId());
    EXPECT_EQ(CallObject(kNearestObject, {IntArg(32 | 64), ObjectArg(target.GetId()), IntArg(2)}), post.GetId());
    EXPECT_EQ(CallObject(kNearestObject, {IntArg(kObjectTypeMaskAll), ObjectArg(target.GetId()), IntArg(3)}),
              far.GetId());
    // The only creature is the target itself, which is not counted.
    EXPECT_EQ(CallObject(kNearestObject, {IntArg(1), ObjectArg(target.GetId()), IntArg(1)}), kInvalidObjectId);
    EXPECT_EQ(CallObject(kNearestObjectByTag, {TextArg("WP_Gate"), ObjectArg(target.GetId()), IntArg(1)}),
              post.GetId());
    EXPECT_EQ(CallObject(kNearestObjectByTag, {TextArg("wp_gate"), ObjectArg(target.GetId()), IntArg(2)}),
              far.GetId());
    // The module has no place in the area to measure from.
    EXPECT_EQ(CallObject(kNearestObject, {IntArg(64), ObjectArg(ModuleId()), IntArg(1)}), kInvalidObjectId);
}

// Three objects share one tag and are entered in a fixed order, with the waypoint in the middle.
// Index 0 gives the first and 2 the last, in whatever case the tag is written; the waypoint search
// passes over the first entry because it is a placeable.
TEST_F(ScriptCommandsFindingTest, TagsNameObjectsWaypointsAndTransitionTargets)
{
    CQVSModule& module = *Core().module;
    CQVSPlaceable& first = Make<CQVSPlaceable>(0.0f);
    CQVSWaypoint& landing = Make<CQVSWaypoint>(0.0f);
    CQVSPlaceable& second = Make<CQVSPlaceable>(0.0f);
    for (const ObjectId id : {first.GetId(), landing.GetId(), second.GetId()}) {
        module.AddTaggedObject("dock", id);
    }
    EXPECT_EQ(CallObject(200, {TextArg("DOCK"), IntArg(0)}), first.GetId());
    EXPECT_EQ(CallObject(200, {TextArg("dock"), IntArg(2)}), second.GetId());
    EXPECT_EQ(CallObject(200, {TextArg("dock"), IntArg(3)}), kInvalidObjectId);
    EXPECT_EQ(CallObject(200, {TextArg("dock"), IntArg(-1)}), kInvalidObjectId);
    EXPECT_EQ(CallObject(197, {TextArg("Dock")}), landing.GetId());

    CQVSTrigger& toWaypoint = Make<CQVSTrigger>(0.0f);
    toWaypoint.linkedTo = "dock";
    // On a trigger, flags 2 lead to the waypoint with the tag and flags 1 to the first object with
    // it. The door below has flags 2 as well, but its link gives the first object.
    toWaypoint.linkedToFlags = 2;
    CQVSTrigger& toObject = Make<CQVSTrigger>(0.0f);
    toObject.linkedTo = "dock";
    toObject.linkedToFlags = 1;
    CQVSDoor& door = Make<CQVSDoor>(0.0f);
    door.linkedTo = "dock";
    door.linkedToFlags = 2;
    EXPECT_EQ(CallObject(198, {ObjectArg(toWaypoint.GetId())}), landing.GetId());
    EXPECT_EQ(CallObject(198, {ObjectArg(toObject.GetId())}), first.GetId());
    EXPECT_EQ(CallObject(198, {ObjectArg(door.GetId())}), first.GetId());
    // A placeable is no transition, so it leads nowhere.
    EXPECT_EQ(CallObject(198, {ObjectArg(first.GetId())}), kInvalidObjectId);
}

// The second argument of the command says whether the trap must have been detected by the
// searcher. The nearest one has no detector, so with 1 it is passed over, and the two at distance
// 4 remain.
TEST_F(ScriptCommandsFindingTest, TheNearestTrapMayHaveToBeDetected)
{
    CQVSCreature& scout = Creature(0.0f);
    CQVSPlaceable& near = Place<CQVSPlaceable>({1.0f, 0.0f, 0.0f});
    CQVSTrigger& far = Place<CQVSTrigger>({4.0f, 0.0f, 0.0f});
    CQVSTrigger& tied = Place<CQVSTrigger>({-4.0f, 0.0f, 0.0f});
    // Assigns through the returned reference, so the area's own list is replaced. Its order
    // matters: far is entered before tied, and of two equal distances the earlier entry is
    // returned.
    m_area->GetTrappedObjects() = {far.GetId(), near.GetId(), tied.GetId()};
    far.trap.AddDetector(scout.GetId());
    tied.trap.AddDetector(scout.GetId());
    EXPECT_EQ(CallObject(488, {ObjectArg(scout.GetId()), IntArg(0)}), near.GetId());
    EXPECT_EQ(CallObject(488, {ObjectArg(scout.GetId()), IntArg(1)}), far.GetId()) << "the first of equals";
    m_area->GetTrappedObjects().clear();
    EXPECT_EQ(CallObject(488, {ObjectArg(scout.GetId()), IntArg(0)}), kInvalidObjectId);
}

// The only object placed is a waypoint with no tag of its own set, so the searches for creatures
// and for the tag x have nothing to find.
TEST_F(ScriptCommandsFindingTest, EveryCountTakesWhatWasPassedAndNothingFoundIsTheInvalidObject)
{
    CQVSWaypoint& post = Place<CQVSWaypoint>({0.0f, 0.0f, 0.0f});
    // A valid id in spite of the name: the waypoint serves as the reference object.
    const ObjectId none = post.GetId();
    // The number behind the arguments is the fewest a command takes: 4 for the creature searches,
    // which are given 8 here, the last four being two further pairs of criteria.
    ExpectCases({
        {kNearestCreature,
         {IntArg(0), IntArg(0), ObjectArg(none), IntArg(1), IntArg(0), IntArg(0), IntArg(0), IntArg(0)}, 4, R::Object()},
        {kNearestCreatureToLocation,
         {IntArg(0), IntArg(0), LocationArg({}), IntArg(1), IntArg(0), IntArg(0), IntArg(0), IntArg(0)}, 4, R::Object()},
        {kNearestObject, {IntArg(1), ObjectArg(none), IntArg(1)}, 3, R::Object()},
        {kNearestObjectToLocation, {IntArg(1), LocationArg({}), IntArg(1)}, 3, R::Object()},
        {kNearestObjectByTag, {TextArg("x"), ObjectArg(none), IntArg(1)}, 3, R::Object()},
        {197, {TextArg("x")}, 1, R::Object()},
        {198, {ObjectArg(none)}, 1, R::Object()},
        {200, {TextArg("x"), IntArg(0)}, 2, R::Object()},
        {488, {ObjectArg(ModuleId()), IntArg(0)}, 2, R::Object()},
    });
}

} // namespace

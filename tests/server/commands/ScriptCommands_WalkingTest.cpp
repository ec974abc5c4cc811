// Walking sets of objects: an area's objects, the objects inside a shape or
// inside a trigger, an inventory with its bags, the players and the
// creatures attacking a creature.
#include <gtest/gtest.h>

#include <cmath>

#include "ObjectCommandsFixture.h"
#include "server/app/CQVSPlayer.h"
#include "server/combat/CQVItemRepository.h"
#include "server/world/CQVSPlaceable.h"
#include "server/world/CQVSStore.h"
#include "server/world/CQVSTrigger.h"
#include "server/world/CQVSWaypoint.h"

namespace {

using namespace ScriptVm;
using R = CommandResult;

// Runs pairs of first and next commands over objects placed in an area and compares the ids they
// give, in order. Walk drives a pair until the invalid object appears. Where a walk stands is kept
// between the calls, so a next command without its first gives nothing. The placements lie close
// to either side of each limit, and the test of shapes removes its object after each row.
constexpr std::int32_t kFirstInArea = 93;
constexpr std::int32_t kNextInArea = 94;
constexpr std::int32_t kFirstInShape = 128;
constexpr std::int32_t kNextInShape = 129;
constexpr std::int32_t kFirstInPersistent = 262;
constexpr std::int32_t kNextInPersistent = 263;

class ScriptCommandsWalkingTest : public ObjectCommandsFixture {
protected:
    // Every object a first and next pair gives until the invalid object.
    std::vector<ObjectId> Walk(std::int32_t first, std::int32_t next, const std::vector<CommandArgument>& arguments,
                               ObjectId caller = kInvalidObjectId)
    {
        // The next command gets the same arguments as the first one, because masks and shapes are
        // passed anew with each call.
        std::vector<ObjectId> found;
        for (ObjectId id = CallObject(first, arguments, caller, 1); id != kInvalidObjectId;
             id = CallObject(next, arguments, caller, 1)) {
            found.push_back(id);
            // A walk that never gives the invalid object would hang the test run. It is reported
            // and cut off at the 51st object, far more than these tests place.
            if (found.size() > 50) {
                ADD_FAILURE() << "the walk does not end";
                break;
            }
        }
        return found;
    }

    // Puts the arguments in the commands' order, with the mask before the origin. Target and
    // origin are both plain vectors here, but the target is wrapped as a location.
    std::vector<CommandArgument> ShapeArguments(std::int32_t shape, float size, const Vector& target,
                                                const Vector& origin = {}, std::int32_t mask = kObjectTypeMaskAll)
    {
        return {IntArg(shape), FloatArg(size), LocationArg(target), IntArg(0), IntArg(mask), VectorArg(origin)};
    }
};

TEST_F(ScriptCommandsWalkingTest, AnAreaWalkFromACreaturesScriptTakesItsAreaAndTheMask)
{
    CQVSCreature& guard = Place<CQVSCreature>({0.0f, 0.0f, 0.0f});
    CQVSWaypoint& post = Place<CQVSWaypoint>({1.0f, 0.0f, 0.0f});
    CQVSCreature& other = Place<CQVSCreature>({2.0f, 0.0f, 0.0f});
    // The script counts its area's objects and keeps the count in its
    // first local number.
    AddScriptText("k_count", R"(
        CONSTANT int 0
        CALL_COMMAND 93 0
    loop:
        COPY_TOP_SP -4 4
        CONSTANT object 1
        EQUAL oo
        JUMP_IF_NOT_ZERO done
        MOVE_SP -4
        INCREMENT_SP -4
        CALL_COMMAND 94 0
        JUMP loop
    done:
        MOVE_SP -4
        CONSTANT int 0
        CONSTANT object 0
        CALL_COMMAND 682 3
        RETURN
)");
    // The count lies on the stack below the current id. COPY_TOP_SP copies the id for the
    // comparison with the invalid object; if it differs, the id is dropped, the count goes up by
    // one and 94 supplies the next. At the end the invalid id is dropped and 0 and the caller are
    // pushed above the count, so 682 stores it as number 0. Guard, post and other make 3.
    ASSERT_EQ(Machine().RunNamedScript("k_count", guard.GetId(), 1), 1);
    EXPECT_EQ(guard.fixedVariables.GetNumber(0), 3u);
    EXPECT_EQ(Walk(kFirstInArea, kNextInArea, {}, guard.GetId()),
              (std::vector<ObjectId>{guard.GetId(), post.GetId(), other.GetId()}));
    // With no caller the area has to be named. Mask 1 takes the creatures and leaves out the
    // waypoint.
    EXPECT_EQ(Walk(kFirstInArea, kNextInArea, {ObjectArg(m_area->GetId()), IntArg(1)}),
              (std::vector<ObjectId>{guard.GetId(), other.GetId()}));
    EXPECT_EQ(Walk(kFirstInArea, kNextInArea, {ObjectArg(post.GetId())}, m_area->GetId()).size(), 3u)
        << "an id that is no area leaves the caller's";
    // The module stands in no area, so there is nothing to walk when it is the caller.
    EXPECT_TRUE(Walk(kFirstInArea, kNextInArea, {}, ModuleId()).empty());
}

TEST_F(ScriptCommandsWalkingTest, ShapesTakeWhatLiesInsideThem)
{
    // Shape walks give nothing without the player's creature, as the next test shows. It stands
    // far off because the default mask would otherwise count it as a second find.
    Hero().SetPosition({-20.0f, 0.0f, 0.0f}, 0, 1);
    const Vector target{5.0f, 5.0f, 0.0f};
    // The angles lie on either side of the spell cone's limit, 10 degrees well inside it and 31
    // just past it.
    const float angle10 = 10.0f * 0.0174533f;
    const float angle31 = 31.0f * 0.0174533f;
    struct Case {
        const char* name;
        std::int32_t shape;
        float size;
        // Cones and cylinders start here and point at the target. From (5, 0) to (5, 5) that is
        // straight along y, so the points are built with the sine for x and the cosine for y.
        Vector origin;
        Vector point;
        bool inside;
    };
    // The cube reaches 1 each way from its centre, edge included: x = 6 is in, 6.01 is out. For
    // the sphere, offsets of 0.6 lie about 0.85 from the centre and offsets of 0.8 about 1.13,
    // past the radius of 1. The cylinder holds 1.4 to the side but not 1.6, and nothing behind its
    // origin. The cone, measured 4 along its axis, holds 0.9 to the side but not 1.7.
    const Case cases[] = {
        {"cube corner", 2, 1.0f, {}, {6.0f, 4.0f, 0.5f}, true},
        {"cube past x", 2, 1.0f, {}, {6.01f, 5.0f, 0.0f}, false},
        {"sphere", 9, 1.0f, {}, {5.6f, 5.6f, 0.0f}, true},
        {"sphere past", 9, 1.0f, {}, {5.8f, 5.8f, 0.0f}, false},
        {"spell cone 10°", 3, 10.0f, {5.0f, 0.0f, 0.0f},
         {5.0f + 4.0f * std::sin(angle10), 4.0f * std::cos(angle10), 0.0f}, true},
        {"spell cone 31°", 3, 10.0f, {5.0f, 0.0f, 0.0f},
         {5.0f + 4.0f * std::sin(angle31), 4.0f * std::cos(angle31), 0.0f}, false},
        {"cylinder", 0, 5.0f, {5.0f, 0.0f, 0.0f}, {6.4f, 3.0f, 0.0f}, true},
        {"cylinder wide", 0, 5.0f, {5.0f, 0.0f, 0.0f}, {6.6f, 3.0f, 0.0f}, false},
        {"cylinder behind", 0, 5.0f, {5.0f, 0.0f, 0.0f}, {5.0f, -1.0f, 0.0f}, false},
        {"cone", 1, 2.0f, {5.0f, 0.0f, 0.0f}, {5.9f, 4.0f, 0.0f}, true},
        {"cone past", 1, 2.0f, {5.0f, 0.0f, 0.0f}, {6.7f, 4.0f, 0.0f}, false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        CQVSWaypoint& object = Place<CQVSWaypoint>(row.point);
        const std::vector<ObjectId> found = Walk(kFirstInShape, kNextInShape,
                                                 ShapeArguments(row.shape, row.size, target, row.origin));
        // A row counts as inside only if the walk gives this one object and no other.
        EXPECT_EQ(found.size() == 1 && found.front() == object.GetId(), row.inside);
        // Without this, objects of earlier rows would stay in the area and be found by later
        // shapes that cover them.
        m_area->DetachObject(object.GetId());
    }
}

TEST_F(ScriptCommandsWalkingTest, AShapeWalkGoesAlongXAndNeedsThePlayersCreature)
{
    // Mask 32 takes waypoints, so the placeable at the very centre is passed over. With radius 3,
    // the points at distance 2 and about 2.24 are in, and the one at 3.5 is out.
    const std::vector<CommandArgument> sphere = ShapeArguments(9, 3.0f, {0.0f, 0.0f, 0.0f}, {}, 32);
    CQVSWaypoint& west = Place<CQVSWaypoint>({-2.0f, 0.0f, 0.0f});
    Place<CQVSPlaceable>({0.0f, 0.0f, 0.0f});
    CQVSWaypoint& east = Place<CQVSWaypoint>({2.0f, 1.0f, 0.0f});
    Place<CQVSWaypoint>({3.5f, 0.0f, 0.0f});
    // Hero() must not be called before this check, which needs a world without the player's
    // creature.
    EXPECT_TRUE(Walk(kFirstInShape, kNextInShape, sphere).empty()) << "no player creature";
    Hero().SetPosition({-30.0f, 0.0f, 0.0f}, 0, 1);
    EXPECT_EQ(Walk(kFirstInShape, kNextInShape, sphere), (std::vector<ObjectId>{west.GetId(), east.GetId()}));
    // The spell cone's origin is the caller's place.
    CQVSCreature& caster = Place<CQVSCreature>({-2.5f, 0.0f, 0.0f});
    // The origin passed, (2, 2), would aim the cone along -y, far from the west waypoint. Aimed
    // from the caster at (-2.5, 0) towards (2, 0), it has that waypoint 0.5 ahead on its axis, so
    // finding it proves which origin was used.
    EXPECT_EQ(CallObject(kFirstInShape, ShapeArguments(3, 3.0f, {2.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 0.0f}, 32),
                         caster.GetId()),
              west.GetId());
}

TEST_F(ScriptCommandsWalkingTest, ATriggerWalkTakesTheKindsOfItsMaskInsideItsOutline)
{
    // The trigger object itself stands past its outline's x range.
    CQVSTrigger& trigger = Place<CQVSTrigger>({10.0f, 10.0f, 0.0f});
    // The points are compared as world positions and not as offsets from the trigger, which stands
    // at (10, 10) while (1, 1) counts as inside.
    trigger.points = {{0.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 0.0f}, {4.0f, 4.0f, 0.0f}, {0.0f, 4.0f, 0.0f}};
    CQVSCreature& inside = Place<CQVSCreature>({1.0f, 1.0f, 0.0f});
    inside.hitPoints = 10;
    CQVSPlaceable& crate = Place<CQVSPlaceable>({2.0f, 2.0f, 0.0f});
    CQVSCreature& fallen = Place<CQVSCreature>({2.5f, 1.0f, 0.0f});
    // Lies inside the outline but is left out of the walks because of its hit points.
    fallen.hitPoints = -20;
    // Within the outline's x range but past its y range, so a test on x alone would wrongly take
    // it.
    Place<CQVSCreature>({3.0f, 6.0f, 0.0f}).hitPoints = 10;
    Place<CQVSCreature>({5.0f, 1.0f, 0.0f}).hitPoints = 10;
    const ObjectId id = trigger.GetId();
    EXPECT_EQ(Walk(kFirstInPersistent, kNextInPersistent, {ObjectArg(id), IntArg(1), IntArg(0)}),
              (std::vector<ObjectId>{inside.GetId()}));
    EXPECT_EQ(Walk(kFirstInPersistent, kNextInPersistent, {ObjectArg(id)}),
              (std::vector<ObjectId>{inside.GetId(), crate.GetId()}))
        << "every kind without a mask";
    // Mask 3 contains the creatures' bit 1 and still finds nothing. A third argument of 1 also
    // gives nothing, even with mask 1.
    EXPECT_TRUE(Walk(kFirstInPersistent, kNextInPersistent, {ObjectArg(id), IntArg(3), IntArg(0)}).empty());
    EXPECT_TRUE(Walk(kFirstInPersistent, kNextInPersistent, {ObjectArg(id), IntArg(1), IntArg(1)}).empty());
    // A placeable has no outline to walk, although it stands inside the trigger.
    EXPECT_TRUE(Walk(kFirstInPersistent, kNextInPersistent, {ObjectArg(crate.GetId())}).empty());
}

TEST_F(ScriptCommandsWalkingTest, AnInventoryWalkEntersABagAndComesOut)
{
    CQVSPlaceable& chest = Place<CQVSPlaceable>({0.0f, 0.0f, 0.0f});
    CQVSItem* const bag = NewItem(kSatchel);
    CQVSItem* const inBag = NewItem(kMedpack);
    CQVSItem* const last = NewItem(kVest);
    // StoreItem is handed this spare pointer, so bag, inBag and last keep naming their items
    // whatever it does with its argument.
    CQVSItem* stored = inBag;
    bag->GetContainer()->StoreItem(stored, 0, 0, 0);
    stored = bag;
    chest.GetItemRepository().StoreItem(stored, 0, 0, 0);
    stored = last;
    chest.GetItemRepository().StoreItem(stored, 0, 0, 0);
    // The chest's own order, the bag's contents right after the bag.
    std::vector<ObjectId> expected;
    // The expected order is read from the chest's repository, so the test does not depend on how
    // the chest orders its items.
    for (const ObjectId id : chest.GetItemRepository().GetIds()) {
        expected.push_back(id);
        if (id == bag->GetId()) {
            expected.push_back(inBag->GetId());
        }
    }
    // Two items in the chest and one in the bag. This makes sure the bag was really met in the
    // loop, or the list would lack its contents.
    ASSERT_EQ(expected.size(), 3u);
    // After the bag's contents the walk has to go on in the chest where it left off, or an item
    // behind the bag would be lost.
    EXPECT_EQ(Walk(339, 340, {ObjectArg(chest.GetId())}), expected);
    // A bag can be walked as a holder itself, and then gives its contents without itself.
    EXPECT_EQ(Walk(339, 340, {ObjectArg(bag->GetId())}), (std::vector<ObjectId>{inBag->GetId()}));

    CQVSCreature& carrier = Place<CQVSCreature>({1.0f, 0.0f, 0.0f});
    EXPECT_TRUE(Walk(339, 340, {ObjectArg(carrier.GetId())}).empty());
    CQVSStore& store = Make<CQVSStore>(0.0f);
    EXPECT_TRUE(Walk(339, 340, {ObjectArg(store.GetId())}).empty());
    // Walk called 339 once, got the invalid object and stopped, so the counter stands at 1. The
    // store was thus accepted as a holder although it is empty.
    EXPECT_EQ(store.inventoryWalkCounter, 1);
}

TEST_F(ScriptCommandsWalkingTest, PlayersAndAttackersAreWalkedFromTheFirstCall)
{
    EXPECT_EQ(CallObject(549, {}), kInvalidObjectId) << "no walk running";
    // The walk goes over players but gives their creatures, so the player has to be tied to one
    // first.
    Player().playerCreature = Hero().GetId();
    EXPECT_EQ(Walk(548, 549, {}), (std::vector<ObjectId>{Hero().GetId()}));

    CQVSCreature& victim = Place<CQVSCreature>({0.0f, 0.0f, 0.0f});
    EXPECT_EQ(CallObject(728, {}, victim.GetId()), kInvalidObjectId) << "no list built";
    // Without an argument the caller is taken as the victim. Nobody attacks it yet, so the list is
    // empty.
    EXPECT_TRUE(Walk(727, 728, {}, victim.GetId()).empty());
    CQVSCreature& first = Place<CQVSCreature>({1.0f, 0.0f, 0.0f});
    CQVSCreature& second = Place<CQVSCreature>({2.0f, 0.0f, 0.0f});
    // Creatures are found by whom they currently attack, so setting this field is enough and no
    // fight has to run.
    first.currentAttackTarget = victim.GetId();
    second.currentAttackTarget = victim.GetId();
    // 727 builds the list anew, since the earlier walk for this victim had found nobody. Naming
    // the victim also works without a caller.
    EXPECT_EQ(Walk(727, 728, {ObjectArg(victim.GetId())}), (std::vector<ObjectId>{first.GetId(), second.GetId()}));
}

TEST_F(ScriptCommandsWalkingTest, EveryCountTakesWhatWasPassedAndNothingFoundIsTheInvalidObject)
{
    CQVSWaypoint& post = Place<CQVSWaypoint>({0.0f, 0.0f, 0.0f});
    // The waypoint is no area, trigger or holder of items, and nobody attacks it, so each walk
    // given it has to end at once.
    const ObjectId none = post.GetId();
    // The cube lies right around the waypoint, yet it is not found, because this test never brings
    // in the player's creature.
    const std::vector<CommandArgument> shape = ShapeArguments(2, 1.0f, {});
    // The area, trigger and attack walks can run without arguments, while a shape needs all six.
    // The module as caller has no area to fall back on, so the shorter calls find nothing either.
    ExpectCases(
        {
            {kFirstInArea, {ObjectArg(none), IntArg(1)}, 0, R::Object()},
            {kNextInArea, {ObjectArg(none), IntArg(1)}, 0, R::Object()},
            {kFirstInShape, shape, 6, R::Object()},
            {kNextInShape, shape, 6, R::Object()},
            {kFirstInPersistent, {ObjectArg(none), IntArg(1), IntArg(0)}, 0, R::Object()},
            {kNextInPersistent, {ObjectArg(none), IntArg(1), IntArg(0)}, 0, R::Object()},
            {339, {ObjectArg(none)}, 1, R::Object()},
            {340, {ObjectArg(none)}, 1, R::Object()},
            {548, {}, 0, R::Object()},
            {549, {}, 0, R::Object()},
            {727, {ObjectArg(none)}, 0, R::Object()},
            {728, {ObjectArg(none)}, 0, R::Object()},
        },
        ModuleId());
}

} // namespace

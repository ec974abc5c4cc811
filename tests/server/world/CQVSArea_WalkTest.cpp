/*
 * Checks how creatures move and stand in an area: finding the room under a point, walking a
 * straight line, keeping clear of other creatures, searching for a free spot, and being pushed out
 * by a closing door. Most tests place a walker in a small yard of two rooms that meet at x 4, with
 * a pillar between 2 and 3 in the first. The walker's CQVSPathSearch carries its sizes and
 * exemptions into the checks, and the last tests show those sizes being read from the appearance
 * table. A straight walk also depends on the area's current walker, which has to be set
 * beforehand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "WalkWorld.h"
#include "datatools/GffBuilder.h"
#include "resources/C2DA.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVRulesTableSet.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVCollisionMesh.h"
#include "server/world/CQVSRoom.h"

namespace {

class AreaWalkTest : public WalkWorldFixture {
protected:
    std::int32_t Walk(CQVSArea& area, const Vector& from, const Vector& to, CQVMoveContact* contact = nullptr)
    {
        // The current walker is dereferenced without a check, so a test has to call Walker before
        // it uses this helper.
        CQVSPathSearch& walker = *area.GetCurrentWalker();
        return area.CheckStraightWalk(from, to, &walker.personalSpace, 0, contact, walker.height);
    }
};

TEST_F(AreaWalkTest, RoomsUnderPointsAndTheirHeights)
{
    CQVSArea& yard = Yard();
    ASSERT_EQ(yard.GetRoomCount(), 2);
    EXPECT_EQ(yard.FindRoomUnder({1.0f, 1.0f, 0.0f}, nullptr), yard.GetRoom(0));
    EXPECT_EQ(yard.FindRoomIndexUnder({6.0f, 1.0f, 0.0f}, 0), 1);
    EXPECT_EQ(yard.FindRoomIndexUnder({9.0f, 1.0f, 0.0f}, 1), -1);
    // Starts at 0, a value the call could plausibly return, so that the -1 below proves it was
    // written on a miss.
    std::int32_t face = 0;
    EXPECT_EQ(yard.FindRoomUnder({20.0f, 1.0f, 0.0f}, &face), nullptr);
    EXPECT_EQ(face, -1);
    CQVSRoom* room = nullptr;
    EXPECT_FLOAT_EQ(yard.GetHeightAt({6.0f, 1.0f, 3.0f}, 1, &room), 0.0f);
    EXPECT_EQ(room, yard.GetRoom(1));
    // Off the map the height is 0.0, the same as on the real floor above, so the room pointer is
    // what tells the two apart.
    EXPECT_FLOAT_EQ(yard.GetHeightAt({20.0f, 1.0f, 3.0f}, 0, &room), 0.0f);
    EXPECT_EQ(room, nullptr);
}

TEST_F(AreaWalkTest, StraightWalkResults)
{
    CQVSArea& yard = Yard();
    Crate(yard, {6.0f, 2.0f, 0.0f});
    Creature(yard, {6.0f, 3.4f, 0.0f}, 0.3f);
    Walker(yard, {0.5f, 0.5f, 0.0f}, 0.3f);

    struct Case {
        const char* what;
        Vector from;
        Vector to;
        std::int32_t expected;
    };
    // The lanes are spaced so that each walk meets one obstacle. The crate reaches from y 1.5 to
    // 2.5, so a walker of radius 0.3 passes it at y 1.0, where its side is at 1.3, and at y 3.4,
    // where its side is at 3.1 and the creature alone is in the way.
    const Case cases[] = {
        {"open floor", {0.5f, 0.5f, 0.0f}, {1.5f, 0.8f, 0.0f}, CQVSArea::kWalkReached},
        {"into the next room", {0.5f, 0.5f, 0.0f}, {7.0f, 0.6f, 0.0f}, CQVSArea::kWalkReached},
        {"an end on the area's outer edge", {5.0f, 1.0f, 0.0f}, {8.0f, 1.0f, 0.0f}, CQVSArea::kWalkReached},
        {"through the pillar", {0.5f, 2.5f, 0.0f}, {3.7f, 2.5f, 0.0f}, CQVSArea::kWalkWall},
        {"through the crate", {4.6f, 2.0f, 0.0f}, {7.5f, 2.0f, 0.0f}, CQVSArea::kWalkObject},
        {"through the creature", {4.6f, 3.4f, 0.0f}, {7.5f, 3.4f, 0.0f}, CQVSArea::kWalkCreature},
        {"out of the area", {7.0f, 1.0f, 0.0f}, {9.0f, 1.0f, 0.0f}, CQVSArea::kWalkNoRoom},
        {"from nowhere", {20.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 0.0f}, CQVSArea::kWalkNoRoom},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Walk(yard, c.from, c.to), c.expected) << c.what;
    }

    CQVMoveContact wall;
    ASSERT_EQ(Walk(yard, {0.5f, 2.5f, 0.0f}, {3.7f, 2.5f, 0.0f}, &wall), CQVSArea::kWalkWall);
    EXPECT_EQ(wall.contactClass, CQVMoveContact::kClassEdge);
    // The pillar's near face is at x 2.0 and the walker's centre stops one radius before it, at
    // about 1.7.
    EXPECT_NEAR(wall.stopPoint.x, 2.0f - 0.3f, 0.05f);
}

TEST_F(AreaWalkTest, WalkersWithoutSizeOrStateFailAsCreatureBlocked)
{
    CQVSArea& yard = Yard();
    CQVSCreature& walker = Walker(yard, {0.5f, 0.5f, 0.0f});
    const float none = 0.0f;
    // No other creature stands in the yard, so kWalkCreature does not prove that one was met: a
    // walker of size zero gets the same result.
    EXPECT_EQ(yard.CheckStraightWalk({0.5f, 0.5f, 0.0f}, {1.5f, 0.5f, 0.0f}, &none, 0, nullptr, 0.5f),
              CQVSArea::kWalkCreature);
    // Skipping the creature test also skips the size check, so the same walk of size zero now
    // arrives.
    walker.GetPathSearch().skipCreatureTest = 1;
    EXPECT_EQ(yard.CheckStraightWalk({0.5f, 0.5f, 0.0f}, {1.5f, 0.5f, 0.0f}, &none, 0, nullptr, 0.5f),
              CQVSArea::kWalkReached);
    // Without a current walker the walk fails the same way, since the skip flag was part of that
    // walker's state.
    yard.SetCurrentWalker(nullptr);
    EXPECT_EQ(yard.CheckStraightWalk({0.5f, 0.5f, 0.0f}, {1.5f, 0.5f, 0.0f}, &none, 0, nullptr, 0.5f),
              CQVSArea::kWalkCreature);
}

TEST_F(AreaWalkTest, AWalkIntoARoomWithoutAModelEndsThere)
{
    CQVSArea& cell = LoadArea("tw_void");
    ASSERT_EQ(cell.GetRoomCount(), 2);
    ASSERT_TRUE(cell.GetRoom(1)->HasNoModel());
    Walker(cell, {0.3f, 0.5f, 0.0f}, 0.1f);
    EXPECT_EQ(Walk(cell, {0.3f, 0.5f, 0.0f}, {0.7f, 0.5f, 0.0f}), CQVSArea::kWalkReached);
    // Room 1 is listed in the area but has no model, so there is no floor to step onto. The
    // shorter walk above ends at x 0.7 and stays in room 0.
    EXPECT_EQ(Walk(cell, {0.3f, 0.5f, 0.0f}, {1.5f, 0.5f, 0.0f}), CQVSArea::kWalkNoRoom);
}

TEST_F(AreaWalkTest, TheWalkersIgnoredObjectDoesNotBlock)
{
    CQVSArea& yard = Yard();
    CQVSPlaceable& crate = Crate(yard, {6.0f, 2.0f, 0.0f});
    CQVSCreature& walker = Walker(yard, {4.6f, 2.0f, 0.0f}, 0.3f);
    // Without this id the same walk, from 4.6 to 7.5 through a crate at 6.0, gives kWalkObject in
    // StraightWalkResults.
    walker.GetPathSearch().ignoredObjectId = crate.GetId();
    EXPECT_EQ(Walk(yard, {4.6f, 2.0f, 0.0f}, {7.5f, 2.0f, 0.0f}), CQVSArea::kWalkReached);
}

TEST_F(AreaWalkTest, CreatureClearanceByDistanceToTheSegment)
{
    CQVSArea& yard = Yard();
    CQVSCreature& walker = Walker(yard, {4.5f, 2.0f, 0.0f});
    CQVSCreature& target = Creature(yard, {7.0f, 2.0f, 0.0f});
    CQVSCreature& nearTarget = Creature(yard, {6.5f, 2.8f, 0.0f});
    CQVSPathSearch& state = walker.GetPathSearch();
    // The segments below end on the target's centre, so the target has to be exempt or it would
    // block its own approach.
    state.targetId = target.GetId();

    ObjectId blocker = 0;
    CQVMoveContact contact;
    // nearTarget stands 0.8 to the side of the segment, less than the combined radius of 1.21, so
    // it blocks.
    EXPECT_EQ(yard.CheckCreatureClearance({5.0f, 2.0f, 0.0f}, {7.0f, 2.0f, 0.0f}, &state, 0, 0, &blocker, 0, &contact),
              0);
    EXPECT_EQ(blocker, nearTarget.GetId());
    EXPECT_EQ(contact.object, nearTarget.GetId());
    EXPECT_EQ(contact.contactClass, CQVMoveContact::kClassEdge);
    const Vector toStop = contact.stopPoint - nearTarget.GetPosition();
    EXPECT_NEAR(std::hypot(toStop.x, toStop.y), 1.21f, 1e-4f) << "on the circle of the combined radius";
    // The circle cuts the line y 2.0 at 6.5 plus and minus the root of 1.21² - 0.8², about 0.91.
    // That gives x 5.59 and 7.41, and the contact is the first.
    EXPECT_LT(contact.stopPoint.x, 6.5f) << "the crossing nearer the start";

    // The seventh argument turns on the exemption. The two creatures are about 0.94 apart, and the
    // blocker written by the earlier call is reset on success.
    EXPECT_EQ(yard.CheckCreatureClearance({5.0f, 2.0f, 0.0f}, {7.0f, 2.0f, 0.0f}, &state, 0, 0, &blocker, 1, nullptr),
              1)
        << "a creature beside the target is passed with the exemption";
    EXPECT_EQ(blocker, kInvalidObjectId);

    // The same creature standing on the start blocks whatever it stands by.
    nearTarget.SetPosition({5.1f, 2.0f, 0.0f});
    // The pair is still close, 0.9 apart, so the exemption would apply if nearTarget were not 0.1
    // from the start.
    target.SetPosition({6.0f, 2.0f, 0.0f});
    EXPECT_EQ(yard.CheckCreatureClearance({5.0f, 2.0f, 0.0f}, {7.0f, 2.0f, 0.0f}, &state, 0, 0, nullptr, 1, nullptr),
              0);

    // A vertical segment reports the blocker without a contact.
    CQVMoveContact untouched;
    blocker = kInvalidObjectId;
    // The segment runs along y at x 5.5, and nearTarget at 5.1 is 0.4 away. The target at 6.0 is
    // nearly as close but exempt.
    EXPECT_EQ(yard.CheckCreatureClearance({5.5f, 0.5f, 0.0f}, {5.5f, 3.5f, 0.0f}, &state, 0, 0, &blocker, 0,
                                          &untouched),
              0);
    EXPECT_EQ(blocker, nearTarget.GetId());
    EXPECT_EQ(untouched.kind, 0);
    // Equal ends succeed even with a null state, while a real move with a null state fails below,
    // so the missing walker matters only once there is a move.
    EXPECT_EQ(yard.CheckCreatureClearance({1.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 0.0f}, nullptr, 0, 0, nullptr, 0, nullptr),
              1)
        << "no move";
    EXPECT_EQ(yard.CheckCreatureClearance({1.0f, 1.0f, 0.0f}, {1.0f, 2.0f, 0.0f}, nullptr, 0, 0, nullptr, 0, nullptr),
              0)
        << "no walker";
}

TEST_F(AreaWalkTest, StandingNeedsFloorRoomAndNoNeighbours)
{
    CQVSArea& yard = Yard();
    Crate(yard, {6.0f, 2.0f, 0.0f});
    Creature(yard, {5.0f, 3.3f, 0.0f}, 0.3f);
    CQVSPathSearch& walker = Walker(yard, {1.0f, 1.0f, 0.0f}, 0.3f).GetPathSearch();
    struct Case {
        const char* what;
        Vector point;
        std::int32_t expected;
    };
    // The near misses follow from the radius of 0.3. At x 1.8 the walker reaches 2.1, past the
    // pillar's face at 2.0, and at x 5.4 it is 0.4 from the creature, less than the 0.6 of both
    // radii. The point at x 4.0 lies on the seam between the rooms, which does not count as a
    // wall.
    const Case cases[] = {
        {"open floor", {1.0f, 1.0f, 0.0f}, 1},
        {"its own place", {1.0f, 1.0f, 0.0f}, 1},
        {"against the pillar", {1.8f, 2.5f, 0.0f}, 0},
        {"on the crate", {6.2f, 2.0f, 0.0f}, 0},
        {"beside a creature", {5.4f, 3.3f, 0.0f}, 0},
        {"outside every room", {9.0f, 1.0f, 0.0f}, 0},
        {"across the room edge", {4.0f, 1.0f, 0.0f}, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(yard.CanStandAt(c.point, &walker), c.expected) << c.what;
    }
}

TEST_F(AreaWalkTest, StandingSpotRingsStartAtHalfSizeOne)
{
    CQVSArea& yard = Yard();
    CQVSPathSearch& walker = Walker(yard, {0.5f, 0.5f, 0.0f}, 0.3f).GetPathSearch();
    const Vector pillar{2.5f, 2.5f, 0.0f};
    Vector spot;
    ASSERT_EQ(yard.FindStandingSpotNear(pillar, &walker, 0, spot, 5.0f), 1);
    EXPECT_FLOAT_EQ(spot.x, 1.5f) << "the first ring's corner, not one radius away";
    EXPECT_FLOAT_EQ(spot.y, 1.5f);

    EXPECT_EQ(yard.FindStandingSpotNear(pillar, &walker, 0, spot, 1.0f), 0) << "no ring within the limit";
    // On failure the out value is the requested point, not the minus ones that
    // FindStandingSpotAround writes, so callers have to test the return value.
    EXPECT_EQ(spot, pillar);
    EXPECT_EQ(yard.FindStandingSpotNear({1.0f, 1.0f, 0.0f}, &walker, 0, spot, 1.0f), 1);
    EXPECT_EQ(spot, (Vector{1.0f, 1.0f, 0.0f}));
    EXPECT_EQ(yard.FindStandingSpotNear(Vector(), &walker, 0, spot, 5.0f), 0) << "the origin is no point";

    // With the reachable flag the spot must also reach the point.
    ASSERT_EQ(yard.FindStandingSpotNear({1.0f, 1.0f, 0.0f}, &walker, 1, spot, 5.0f), 1);
}

// A limit from a save or a script: one beyond the engine's largest searches
// that far, and one that is not a finite number searches nothing.
TEST_F(AreaWalkTest, StandingSpotLimitsAreBounded)
{
    CQVSArea& yard = Yard();
    CQVSPathSearch& walker = Walker(yard, {0.5f, 0.5f, 0.0f}, 0.3f).GetPathSearch();
    const Vector nowhere{500.0f, 500.0f, 0.0f};
    Vector spot;
    // The point is far from any floor, so each search runs to its limit before it gives up. Taken
    // literally, the first two limits would keep the rings growing practically without end, and a
    // NaN makes every ordered comparison false.
    for (const float limit : {1.0e9f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
        EXPECT_EQ(yard.FindStandingSpotNear(nowhere, &walker, 0, spot, limit), 0) << limit;
        EXPECT_EQ(yard.FindStandingSpotAlong(nowhere, {1.0f, 0.0f, 0.0f}, &walker, 0, spot, limit), 0) << limit;
    }
    // The yard lies within the largest limit of a point beside it.
    EXPECT_EQ(yard.FindStandingSpotNear({15.0f, 2.5f, 0.0f}, &walker, 0, spot, 1.0e9f), 1);
}

TEST_F(AreaWalkTest, StandingSpotSearchesStepAtLeastATenth)
{
    CQVSArea& yard = Yard();
    // A step taken straight from one of these radii would never move outward, or would turn every
    // position into NaN, so the spot beside the pillar would not be found.
    for (const float radius : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        CQVSPathSearch& walker = Walker(yard, {0.5f, 0.5f, 0.0f}, radius).GetPathSearch();
        // Needed because a walker without a size otherwise fails as blocked by a creature, which
        // would hide what the step does.
        walker.skipCreatureTest = 1;
        Vector spot;
        EXPECT_EQ(yard.FindStandingSpotNear({2.5f, 2.5f, 0.0f}, &walker, 0, spot, 3.0f), 1) << radius;
        EXPECT_EQ(yard.FindStandingSpotAlong({2.5f, 2.5f, 0.0f}, {1.0f, 0.0f, 0.0f}, &walker, 0, spot, 3.0f), 1)
            << radius;
    }
}

TEST_F(AreaWalkTest, StandingSpotAlongTriesTheOffsetFirst)
{
    CQVSArea& yard = Yard();
    CQVSPathSearch& walker = Walker(yard, {0.5f, 0.5f, 0.0f}, 0.3f).GetPathSearch();
    Vector spot;
    // Start plus offset is x 1.0 + 0.5 = 1.5. A radius of 0.3 reaches 1.8 there, short of the
    // pillar, so that point is returned unchanged.
    ASSERT_EQ(yard.FindStandingSpotAlong({1.0f, 2.5f, 0.0f}, {0.5f, 0.0f, 0.0f}, &walker, 0, spot, 5.0f), 1);
    EXPECT_EQ(spot, (Vector{1.5f, 2.5f, 0.0f}));
    // Offset into the pillar: the first row across, one unit along, tried
    // from the offset's right.
    ASSERT_EQ(yard.FindStandingSpotAlong({1.0f, 2.5f, 0.0f}, {1.5f, 0.0f, 0.0f}, &walker, 0, spot, 5.0f), 1);
    EXPECT_EQ(spot, (Vector{2.0f, 3.5f, 0.0f}));
}

TEST_F(AreaWalkTest, PointAwayFromAThreat)
{
    CQVSArea& yard = Yard();
    const Vector centre{6.0f, 2.0f, 0.0f};
    // Without a walker no search is made and the centre comes back as it was.
    EXPECT_EQ(yard.FindPointAwayFrom(centre, {7.0f, 2.0f, 0.0f}, nullptr, 1.0f), centre);
    CQVSPathSearch& walker = Walker(yard, centre, 0.3f).GetPathSearch();
    const Vector away = yard.FindPointAwayFrom(centre, {7.0f, 2.0f, 0.0f}, &walker, 1.0f);
    // The threat is at x 7.0, so one unit straight away from it leads from 6.0 to 5.0.
    EXPECT_NEAR(away.x, 5.0f, 1e-4f);
    EXPECT_NEAR(away.y, 2.0f, 1e-4f);
    // With the way back walled off by the area's edge, a side step wins.
    const Vector cornered = yard.FindPointAwayFrom({7.5f, 2.0f, 0.0f}, {6.5f, 2.0f, 0.0f}, &walker, 1.0f);
    // Straight away from the threat would be x 8.5, past the yard's edge at 8.0. The side step
    // chosen is not pinned down, just its distance from the threat: at least the 1.0 it started
    // with and under 3.0.
    EXPECT_LT((cornered - Vector{6.5f, 2.0f, 0.0f}).Magnitude(), 3.0f);
    EXPECT_GE((cornered - Vector{6.5f, 2.0f, 0.0f}).Magnitude(), 1.0f);
}

TEST_F(AreaWalkTest, AClosingDoorPushesCreaturesOutOfItsBox)
{
    CQVSArea& yard = Yard();
    CQVSDoor& door = Door(yard, {6.0f, 2.0f, 0.0f}, true, 1);
    // Just 0.05 from the door's line, so the closed leaf would stand inside this creature.
    CQVSCreature& inDoorway = Creature(yard, {6.2f, 2.05f, 0.0f}, 0.3f);
    CQVSCreature& aside = Creature(yard, {7.5f, 3.5f, 0.0f}, 0.3f);
    EXPECT_EQ(yard.CanStandAt(inDoorway.GetPosition(), &inDoorway.GetPathSearch()), 1) << "the door stands open";

    door.SetOpenState(CQVSDoor::kStateClosed, 1);
    // The state is set first and then committed, and the new state and the push are checked once
    // both calls are done.
    door.CommitOpenState();
    EXPECT_EQ(door.GetOpenState(), CQVSDoor::kStateClosed);
    EXPECT_EQ(yard.CanStandAt(inDoorway.GetPosition(), &inDoorway.GetPathSearch()), 1);
    EXPECT_NEAR(inDoorway.GetPosition().x, 6.0f, 0.01f) << "at the use point";
    // Either side of the door will do, so the test accepts y 1.0 as well as 3.0.
    EXPECT_NEAR(std::fabs(inDoorway.GetPosition().y - 2.0f), 1.0f, 0.01f);
    EXPECT_EQ(aside.GetPosition(), (Vector{7.5f, 3.5f, 0.0f}));
}

TEST_F(AreaWalkTest, WalkersReadTheirSizesFromTheAppearanceRow)
{
    const CQVRules* const rules = GetRules();
    ASSERT_NE(rules, nullptr);
    const C2DA* const appearance = rules->GetTableSet()->GetTable(CQVRulesTableSet::Appearance);
    CQVSPathSearch full;
    // Set before the read because arrivalSteps is worked out from it: 2.0 / 0.4 gives the 5
    // expected below.
    full.arrivalDistance = 2.0f;
    full.ReadAppearanceSizes(appearance, kFullAppearance);
    EXPECT_FLOAT_EQ(full.personalSpace, 0.4f);
    EXPECT_EQ(full.arrivalSteps, 5);
    EXPECT_FLOAT_EQ(full.creaturePersonalSpace, 0.3f);
    EXPECT_FLOAT_EQ(full.cameraSpace, 0.9f);
    EXPECT_FLOAT_EQ(full.hitDistance, 0.7f);
    EXPECT_FLOAT_EQ(full.height, 2.1f);

    CQVSPathSearch sparse;
    sparse.ReadAppearanceSizes(appearance, kSparseAppearance);
    EXPECT_FLOAT_EQ(sparse.personalSpace, 0.8f);
    // For this row the creature and camera spaces equal personalSpace, whereas the full row gives
    // three different values.
    EXPECT_FLOAT_EQ(sparse.creaturePersonalSpace, 0.8f);
    EXPECT_FLOAT_EQ(sparse.cameraSpace, 0.8f);
    EXPECT_FLOAT_EQ(sparse.hitDistance, 0.5f);
    EXPECT_FLOAT_EQ(sparse.height, 1.0f);

    CQVSPathSearch none;
    // With no table the sizes are 0.6 and 1.0, so a path search is usable without any rules data.
    none.ReadAppearanceSizes(nullptr, 0);
    EXPECT_FLOAT_EQ(none.personalSpace, 0.6f);
    EXPECT_FLOAT_EQ(none.height, 1.0f);
}

TEST_F(AreaWalkTest, ACreatureTemplateNamingItsAppearanceTakesItsSizes)
{
    DataTools::GffStruct root;
    // The template holds nothing but the appearance, so the sizes checked at the end, 0.4 and 2.1,
    // have to come from that row of the table. They match the values of the full row tested above.
    root.fields.push_back(DataTools::GffField::UInt16("Appearance_Type", kFullAppearance));
    AddFile("tw_walker", CQVSCreature::kTemplateResourceType, DataTools::BuildGff("UTC ", root));
    CQVSCreature& walker = Creature(Yard(), {5.0f, 1.0f, 0.0f});
    ASSERT_EQ(walker.ReadTemplate(CResName("tw_walker"), 1), 1);
    EXPECT_EQ(walker.GetStatistics().Appearance_Type, kFullAppearance);
    EXPECT_FLOAT_EQ(walker.GetPathSearch().personalSpace, 0.4f);
    EXPECT_FLOAT_EQ(walker.GetPathSearch().height, 2.1f);
}

} // namespace

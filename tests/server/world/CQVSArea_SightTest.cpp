/*
 * Drives straight segments through small areas and checks what stops them, from sight lines and
 * box tests to door crossings and the obstruction value between two points. In the sight and
 * segment tests 1 means the way is clear and 0 means something blocks it, with the blocker's id
 * written through a pointer where one is passed. The Sight helper keeps both ends at height 0.5
 * and looks past doors unless told otherwise. GetLineObstruction takes no area and works on the
 * module's current one, so that has to be set first.
 */
#include <gtest/gtest.h>

#include "WalkWorld.h"
#include "exobase/Vector.h"
#include "server/app/CQVSModule.h"
#include "server/app/CServerAppCore.h"
#include "server/world/CQVCollisionMesh.h"

namespace {

class AreaSightTest : public WalkWorldFixture {
protected:
    // A line of sight at knee height, looking past see-through doors.
    static std::int32_t Sight(CQVSArea& area, float x0, float y0, float x1, float y1, ObjectId* blocker = nullptr,
                              std::int32_t lookPast = 1)
    {
        Vector hit;
        // Stands in when a test passes no blocker, so the call gets a valid address to write to
        // either way.
        ObjectId ignored = kInvalidObjectId;
        return area.TestLineOfSight({x0, y0, 0.5f}, {x1, y1, 0.5f}, &hit, blocker != nullptr ? blocker : &ignored,
                                    kInvalidObjectId, kInvalidObjectId, lookPast, 0);
    }

    static Quaternion QuarterTurn() { return Quaternion::FromAxisAngle(kUnitZ, 90.0f * kDegreesToRadians); }
};

TEST_F(AreaSightTest, SeeThroughDoorsAreLookedPastOneAtATime)
{
    CQVSArea& yard = Yard();
    EXPECT_EQ(Sight(yard, 5.0f, 0.3f, 5.0f, 3.8f), 1) << "open floor";
    CQVSDoor& grille = Door(yard, {5.0f, 1.0f, 0.0f}, true);
    ObjectId blocker = kInvalidObjectId;
    EXPECT_EQ(Sight(yard, 5.0f, 0.3f, 5.0f, 3.8f, &blocker), 1) << "one grille is seen through";
    EXPECT_EQ(Sight(yard, 5.0f, 0.3f, 5.0f, 3.8f, &blocker, 0), 0) << "unless the look past is off";
    EXPECT_EQ(blocker, grille.GetId());

    // Both doors now lie between y 0.3 and 3.8. The first, at y 1.0, is looked past, so the id
    // reported is that of the second at 2.5.
    CQVSDoor& second = Door(yard, {5.0f, 2.5f, 0.0f}, true);
    blocker = kInvalidObjectId;
    EXPECT_EQ(Sight(yard, 5.0f, 0.3f, 5.0f, 3.8f, &blocker), 0) << "two in a row are not";
    EXPECT_EQ(blocker, second.GetId());

    CQVSArea& other = Yard();
    Door(other, {5.0f, 1.0f, 0.0f}, false);
    EXPECT_EQ(Sight(other, 5.0f, 0.3f, 5.0f, 3.8f), 0) << "a door that blocks sight";
    EXPECT_EQ(Sight(other, 5.0f, 0.3f, 5.0f, 3.8f, nullptr, 1), 0);
}

TEST_F(AreaSightTest, IgnoredObjectsNeverBlock)
{
    CQVSArea& yard = Yard();
    CQVSPlaceable& crate = Crate(yard, {6.0f, 2.0f, 0.0f});
    Vector hit;
    ObjectId blocker = kInvalidObjectId;
    // The segment runs straight through the crate's centre at y 2.0, so the result of 1 rests on
    // the crate's id being passed as ignored.
    EXPECT_EQ(yard.TestLineOfSight({4.5f, 2.0f, 0.5f}, {7.5f, 2.0f, 0.5f}, &hit, &blocker, kInvalidObjectId,
                                   crate.GetId(), 0, 0),
              1);
    EXPECT_EQ(blocker, kInvalidObjectId) << "the blocker is written only by a hit";
}

TEST_F(AreaSightTest, ClosedDoorsModePassesOpenDoors)
{
    CQVSArea& yard = Yard();
    Door(yard, {5.0f, 2.0f, 0.0f}, true, 1);
    // Across the open leaf, which lies along x = 3.9 from y 2 to 4.
    const Vector from{3.5f, 3.0f, 0.5f};
    const Vector to{4.5f, 3.0f, 0.5f};
    // The fourth argument picks the mode: with 0 the open leaf blocks, with 1 it is passed.
    EXPECT_EQ(yard.TestSegmentAgainstObjects(from, to, nullptr, 0, 0.0f, 1.0f, 0.3f), 0);
    EXPECT_EQ(yard.TestSegmentAgainstObjects(from, to, nullptr, 1, 0.0f, 1.0f, 0.3f), 1);
    // Through the doorway, where the closed leaf would stand.
    EXPECT_EQ(yard.TestSegmentAgainstObjects({5.0f, 1.5f, 0.5f}, {5.0f, 2.5f, 0.5f}, nullptr, 0, 0.0f, 1.0f, 0.3f), 1);
}

TEST_F(AreaSightTest, ABoxWhoseObjectIsGoneBlocksInBothModes)
{
    CQVSArea& yard = Yard();
    constexpr ObjectId kGone = 0x00012345;
    // The box is registered under an id that no object was created for, so neither mode can look
    // up a door state to let the segment through.
    yard.AddBlockingBox(kGone, {5.5f, 1.5f, 0.0f}, {6.5f, 2.5f, 1.0f});
    for (const std::int32_t closedDoorsOnly : {0, 1}) {
        EXPECT_EQ(yard.TestSegmentAgainstObjects({4.5f, 2.0f, 0.5f}, {7.5f, 2.0f, 0.5f}, nullptr, closedDoorsOnly, 0.0f,
                                                 1.0f, 0.3f),
                  0)
            << closedDoorsOnly;
    }
    EXPECT_EQ(yard.TestSegmentAgainstObjects({4.5f, 3.5f, 0.5f}, {7.5f, 3.5f, 0.5f}, nullptr, 0, 0.0f, 1.0f, 0.3f), 1)
        << "beside the box";
    // The height band asked for, 3.0 to 4.0, starts above the box's top at 1.0.
    EXPECT_EQ(yard.TestSegmentAgainstObjects({4.5f, 2.0f, 3.5f}, {7.5f, 2.0f, 3.5f}, nullptr, 0, 3.0f, 4.0f, 0.3f), 1)
        << "above the box's band";
}

TEST_F(AreaSightTest, DoorsOnlyTestSkipsOtherObjects)
{
    CQVSArea& yard = Yard();
    Crate(yard, {6.0f, 1.0f, 0.0f});
    CQVSDoor& grille = Door(yard, {6.0f, 3.0f, 0.0f}, true);
    ObjectId blocker = kInvalidObjectId;
    // The crate at y 1.0 sits squarely on this segment, yet the result is 1 because it is no door.
    EXPECT_EQ(yard.TestSegmentAgainstDoors({6.0f, 0.2f, 0.5f}, {6.0f, 1.8f, 0.5f}, &blocker, nullptr, 0, 0.0f, 1.0f,
                                           0.3f),
              1);
    EXPECT_EQ(yard.TestSegmentAgainstDoors({6.0f, 2.2f, 0.5f}, {6.0f, 3.8f, 0.5f}, &blocker, nullptr, 0, 0.0f, 1.0f,
                                           0.3f),
              0);
    EXPECT_EQ(blocker, grille.GetId());
    // The fifth argument turns the look past on. The list argument is still null, so the call has
    // to work without one from the caller.
    EXPECT_EQ(yard.TestSegmentAgainstDoors({6.0f, 2.2f, 0.5f}, {6.0f, 3.8f, 0.5f}, &blocker, nullptr, 1, 0.0f, 1.0f,
                                           0.3f),
              1)
        << "looked past with a list of its own";
}

TEST_F(AreaSightTest, TheRoomFlagLetsAFartherWallReplaceTheHitPoint)
{
    CQVSArea& yard = Yard();
    CQVSPlaceable& crate = Crate(yard, {6.5f, 2.5f, 0.0f});
    for (const std::int32_t rooms : {0, 1}) {
        Vector hit;
        ObjectId blocker = kInvalidObjectId;
        EXPECT_EQ(yard.TestLineOfSight({7.8f, 2.5f, 0.5f}, {0.5f, 2.5f, 0.5f}, &hit, &blocker, kInvalidObjectId,
                                       kInvalidObjectId, 0, rooms),
                  0);
        EXPECT_EQ(blocker, crate.GetId());
        // Coming from x 7.8, the line meets the crate's near face at 6.5 + 0.5 = 7.0. With the
        // room flag it goes on to the pillar's face at 3.0, and that point replaces the hit, while
        // the blocker stays the crate. Hit and blocker can therefore belong to different things.
        EXPECT_NEAR(hit.x, rooms == 0 ? 7.0f : 3.0f, 0.05f) << rooms;
    }
    Vector hit;
    EXPECT_EQ(yard.TestLineOfSight({0.5f, 2.5f, 0.5f}, {1.9f, 2.5f, 0.5f}, &hit, nullptr, kInvalidObjectId,
                                   kInvalidObjectId, 0, 0),
              1)
        << "short of the pillar";
}

TEST_F(AreaSightTest, DoorCrossingNeedsTheTwoEndsOnEitherSide)
{
    CQVSArea& yard = Yard();
    CQVSDoor& door = Door(yard, {6.0f, 2.0f, 0.0f}, true, 1);
    EXPECT_EQ(yard.FindDoorCrossedBySegment({6.0f, 1.5f, 0.0f}, {6.0f, 2.5f, 0.0f}), door.GetId());
    // Both ends, at y 2.2 and 2.6, lie beyond the door's line at y 2.0, so nothing is crossed
    // although the segment is close to the door.
    EXPECT_EQ(yard.FindDoorCrossedBySegment({5.5f, 2.2f, 0.0f}, {6.5f, 2.6f, 0.0f}), kInvalidObjectId)
        << "inside the box, on one side";
    EXPECT_EQ(yard.FindDoorCrossedBySegment({1.0f, 0.5f, 0.0f}, {1.0f, 1.5f, 0.0f}), kInvalidObjectId);

    CQVSArea& turned = Yard();
    CQVSDoor& sideways = Door(turned, {6.0f, 2.0f, 0.0f}, true, 0, QuarterTurn());
    EXPECT_NEAR(sideways.GetOrientation().x, -1.0f, 1e-5f) << "a quarter turn faces -x";
    // After the turn the door's line runs along y, so going from x 5.5 to 6.5 changes sides.
    EXPECT_EQ(turned.FindDoorCrossedBySegment({5.5f, 2.0f, 0.0f}, {6.5f, 2.0f, 0.0f}), sideways.GetId());
    EXPECT_EQ(Sight(turned, 5.0f, 2.0f, 7.0f, 2.0f, nullptr, 0), 0) << "its leaf turned across x";
    EXPECT_EQ(Sight(turned, 6.0f, 0.5f, 6.0f, 0.8f, nullptr, 0), 1);
}

TEST_F(AreaSightTest, SurfacesUnderPoints)
{
    CQVSArea& yard = Yard();
    EXPECT_EQ(yard.IsWalkableAt(1.0f, 1.0f, 0.0f), 1);
    EXPECT_EQ(yard.IsWalkableAt(9.0f, 1.0f, 0.0f), 0);
    EXPECT_EQ(yard.GetSurfaceMaterialAt(6.0f, 1.0f, 0.0f), DataTools::kSurfaceWalkable);
    // Outside the rooms the material is 0, and IsWalkableAt above gives 0 for the same point.
    EXPECT_EQ(yard.GetSurfaceMaterialAt(9.0f, 1.0f, 0.0f), 0);
}

TEST_F(AreaSightTest, LineObstructionAddsWallsAndDoors)
{
    CServerAppCore& core = *m_server->GetCore();
    core.module = std::make_unique<CQVSModule>();
    // The module exists here but has no current area, which counts as no obstruction and not as an
    // error.
    EXPECT_FLOAT_EQ(GetLineObstruction({0.5f, 2.5f, 0.5f}, {7.8f, 2.5f, 0.5f}), 0.0f) << "no area";

    CQVSArea& hall = LoadArea("tw_hall");
    core.module->SetCurrentArea(&hall);
    struct Case {
        const char* what;
        float toX;
        float expected;
    };
    // Each pillar is one wall: the line leaves it through a face's back.
    const Case cases[] = {{"clear", 1.5f, 0.0f}, {"two walls", 7.8f, 0.8f}, {"three walls", 11.8f, 1.0f}};
    for (const Case& c : cases) {
        // The value does not grow in equal steps: two walls come to 0.8, but a third adds just 0.2
        // and brings it to 1.0.
        EXPECT_NEAR(GetLineObstruction({0.5f, 2.5f, 0.5f}, {c.toX, 2.5f, 0.5f}), c.expected, 1e-5f) << c.what;
    }
    EXPECT_FLOAT_EQ(GetLineObstruction({1.0f, 1.0f, 0.5f}, {1.0f, 1.0f, 0.5f}), 0.0f);

    CQVSArea& gated = LoadArea("tw_hall");
    // The quarter turn sets the leaf across x, in the way of a line that runs along x.
    Door(gated, {4.5f, 2.5f, 0.0f}, false, 0, QuarterTurn());
    core.module->SetCurrentArea(&gated);
    // Objects are found before walls: the door first, then the pillar.
    EXPECT_NEAR(GetLineObstruction({5.5f, 2.5f, 0.5f}, {0.5f, 2.5f, 0.5f}), 0.95f, 1e-5f) << "a door and a wall";
    core.module->SetCurrentArea(nullptr);
}

} // namespace

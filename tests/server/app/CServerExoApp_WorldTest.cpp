// The facade's queries of the world: standing and placement for a creature
// in its area, and floor heights, rooms and normals of the module's area.
#include <gtest/gtest.h>

#include "server/app/CQVSModule.h"
#include "server/app/CServerAppCore.h"
#include "server/combat/CQVSItem.h"
#include "server/world/WalkWorld.h"

namespace {

// Asks the server about places and paths in a small walkable area. Creature queries find their
// area through the creature, while floor, room and path queries use the current area of the
// server's module. The tests therefore ask the second kind twice: first without a module, to see
// the defaults, then with a bare module whose current area is the fixture's yard.
class ServerWorldQueryTest : public WalkWorldFixture {
protected:
    void TearDown() override
    {
        // The module points at the fixture's yard, so it goes before the base class takes the
        // world down.
        Server().GetCore()->module.reset();
        WalkWorldFixture::TearDown();
    }
};

TEST_F(ServerWorldQueryTest, QueriesAnswerInTheCreaturesOrTheModulesArea)
{
    CQVSArea& yard = Yard();
    CQVSCreature& walker = Walker(yard, {0.5f, 0.5f, 0.0f}, 0.3f);
    CQVSItem& item = Place<CQVSItem>(yard, {1.0f, 1.0f, 0.0f});

    EXPECT_TRUE(Server().CanCreatureStandAt(walker.GetId(), {1.5f, 0.8f, 0.0f}));
    EXPECT_FALSE(Server().CanCreatureStandAt(walker.GetId(), {20.0f, 1.0f, 0.0f})) << "off every room";
    // The same spot suits the walker above, so the refusal comes from the item's id and not from
    // the place.
    EXPECT_FALSE(Server().CanCreatureStandAt(item.GetId(), {1.5f, 0.8f, 0.0f})) << "not a creature";
    Vector spot{};
    EXPECT_TRUE(Server().FindPlacementNear(spot, walker.GetId(), 0, {1.5f, 0.8f, 0.0f}, 2.0f));
    EXPECT_FALSE(Server().FindPlacementNear(spot, item.GetId(), 0, {1.5f, 0.8f, 0.0f}, 2.0f));

    // Without a module the area queries answer their defaults.
    EXPECT_EQ(Server().FindRoomAt({6.0f, 1.0f, 0.0f}), -1);
    EXPECT_EQ(Server().GetFloorNormal({6.0f, 1.0f, 0.0f}).z, 1.0f);
    EXPECT_EQ(Server().QueryAreaPoint({6.0f, 1.0f, 3.0f}).x, 0.0f);

    Server().GetCore()->module = std::make_unique<CQVSModule>();
    Server().GetModule()->SetCurrentArea(&yard);
    EXPECT_EQ(Server().FindRoomAt({6.0f, 1.0f, 0.0f}), 1);
    EXPECT_EQ(Server().FindRoomAt({20.0f, 1.0f, 0.0f}), -1);
    // The height given is only where the search begins: x stays 6 and z falls from 3 to the floor
    // at 0.
    const Vector floor = Server().QueryAreaPoint({6.0f, 1.0f, 3.0f});
    EXPECT_EQ(floor.x, 6.0f);
    EXPECT_FLOAT_EQ(floor.z, 0.0f);
    EXPECT_FLOAT_EQ(Server().GetFloorNormal({6.0f, 1.0f, 0.0f}).z, 1.0f);
    // Off every room the normal is the same upright one as on flat floor, so it cannot tell
    // whether there is a floor. FindRoomAt's -1 does that.
    EXPECT_EQ(Server().GetFloorNormal({20.0f, 1.0f, 0.0f}).z, 1.0f);
}

TEST_F(ServerWorldQueryTest, PathQueriesWalkTheCreatureInTheModulesArea)
{
    CQVSArea& yard = Yard();
    CQVSCreature& walker = Walker(yard, {4.5f, 1.0f, 0.0f}, 0.3f);
    CQVSCreature& other = Creature(yard, {7.0f, 1.0f, 0.0f});
    other.GetPathSearch().cameraSpace = 0.9f;
    // Bit 31 marks the id as the client's, and the path queries must still find the walker by it.
    const ObjectId clientId = walker.GetId() | 0x80000000u;
    EXPECT_EQ(Server().GetCreaturePathState(clientId), &walker.GetPathSearch());
    EXPECT_EQ(Server().GetCreaturePathState(0x7777), nullptr);
    // Without a module's area: no walk, no clipping.
    EXPECT_EQ(Server().FindPathForCreature(clientId, {4.5f, 1.0f, 0.0f}, {6.0f, 3.0f, 0.0f}), 0);
    // With no area to search for creatures, the end point comes back as it was given.
    EXPECT_EQ(Server().ClipSegmentByCreatures({4.5f, 1.0f, 0.0f}, {7.5f, 1.0f, 0.0f}).x, 7.5f);

    Server().GetCore()->module = std::make_unique<CQVSModule>();
    Server().GetModule()->SetCurrentArea(&yard);
    // Three walks with one creature give the three outcomes: a clear way, a wall between x 1 and
    // 4, and the other creature standing on the line at x 7.
    EXPECT_EQ(Server().FindPathForCreature(clientId, {4.5f, 1.0f, 0.0f}, {6.0f, 3.0f, 0.0f}), CQVSArea::kWalkReached);
    EXPECT_EQ(Server().FindPathForCreature(clientId, {1.0f, 2.5f, 0.0f}, {4.0f, 2.5f, 0.0f}), CQVSArea::kWalkWall);
    EXPECT_EQ(Server().FindPathForCreature(clientId, {4.5f, 1.0f, 0.0f}, {7.5f, 1.0f, 0.0f}), CQVSArea::kWalkCreature);
    // The other stands at 7.0 with a cameraSpace of 0.9. The segment ends just short of 6.1, the
    // difference of the two, instead of at 7.5.
    EXPECT_NEAR(Server().ClipSegmentByCreatures({4.5f, 1.0f, 0.0f}, {7.5f, 1.0f, 0.0f}).x, 6.099f, 1e-3f);
    // A move stops short of the creature in the way.
    EXPECT_FALSE(Server().HasQueuedActions(clientId));
    ASSERT_TRUE(Server().QueueCreatureMove(clientId, {4.5f, 1.0f, 0.0f}, {7.5f, 1.0f, 0.0f}));
    EXPECT_TRUE(Server().HasQueuedActions(clientId));
    float x = 0.0f;
    ASSERT_EQ(walker.GetQueuedActionCount(), 1);
    // The first number stored in the queued action is the clipped x, so the clipping happens when
    // the move is queued.
    ASSERT_TRUE(walker.GetActionQueue().front().GetFloat(0, x));
    EXPECT_NEAR(x, 6.099f, 1e-3f);
}

TEST_F(ServerWorldQueryTest, ASetPositionMovesOnlyACreature)
{
    CQVSArea& yard = Yard();
    CQVSCreature& walker = Walker(yard, {0.5f, 0.5f, 0.0f}, 0.3f);
    CQVSItem& item = Place<CQVSItem>(yard, {1.0f, 1.0f, 0.0f});
    Server().SetCreaturePosition(walker.GetId() | 0x80000000u, {1.5f, 0.8f, 0.0f}, {0.0f, 1.0f, 0.0f});
    EXPECT_EQ(walker.GetPosition().x, 1.5f) << "found by its client id";
    EXPECT_EQ(walker.GetOrientation().y, 1.0f);
    // An item's id is accepted without effect: the item stays at x 1 and does not go to 3.
    Server().SetCreaturePosition(item.GetId(), {3.0f, 3.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
    EXPECT_EQ(item.GetPosition().x, 1.0f) << "not a creature";
    EXPECT_FALSE(Server().HasQueuedActions(item.GetId()));
}

} // namespace

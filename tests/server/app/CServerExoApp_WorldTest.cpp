// The facade's queries of the world: standing and placement for a creature
// in its area, and floor heights, rooms and normals of the module's area.
#include <gtest/gtest.h>

#include "server/app/CQVSModule.h"
#include "server/app/CServerAppCore.h"
#include "server/combat/CQVSItem.h"
#include "server/world/WalkWorld.h"

namespace {

class ServerWorldQueryTest : public WalkWorldFixture {
protected:
    void TearDown() override
    {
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
    EXPECT_FALSE(Server().CanCreatureStandAt(item.GetId(), {1.5f, 0.8f, 0.0f})) << "not a creature";
    Vector spot{};
    EXPECT_TRUE(Server().FindPlacementNear(spot, walker.GetId(), 0, {1.5f, 0.8f, 0.0f}, 2.0f));
    EXPECT_FALSE(Server().FindPlacementNear(spot, item.GetId(), 0, {1.5f, 0.8f, 0.0f}, 2.0f));

    // Without a module the area queries answer their defaults.
    EXPECT_EQ(Server().FindRoomAt({6.0f, 1.0f, 0.0f}), -1);
    EXPECT_EQ(Server().GetSurfaceNormalAt({6.0f, 1.0f, 0.0f}).z, 1.0f);
    EXPECT_EQ(Server().QueryAreaPoint({6.0f, 1.0f, 3.0f}).x, 0.0f);

    Server().GetCore()->module = std::make_unique<CQVSModule>();
    Server().GetModule()->SetCurrentArea(&yard);
    EXPECT_EQ(Server().FindRoomAt({6.0f, 1.0f, 0.0f}), 1);
    EXPECT_EQ(Server().FindRoomAt({20.0f, 1.0f, 0.0f}), -1);
    const Vector floor = Server().QueryAreaPoint({6.0f, 1.0f, 3.0f});
    EXPECT_EQ(floor.x, 6.0f);
    EXPECT_FLOAT_EQ(floor.z, 0.0f);
    EXPECT_FLOAT_EQ(Server().GetSurfaceNormalAt({6.0f, 1.0f, 0.0f}).z, 1.0f);
    EXPECT_EQ(Server().GetSurfaceNormalAt({20.0f, 1.0f, 0.0f}).z, 1.0f);
}

} // namespace

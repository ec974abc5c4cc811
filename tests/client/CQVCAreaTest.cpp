/*
 * Checks the client area alone, with no message loaded and no object table set. Calls go through
 * references to its base classes, so the overrides have to answer for the client type. One test
 * feeds wind powers in and reads the scene's wind back; the other follows the object from an
 * invalid id to an assigned one.
 */
#include "client/CQVCArea.h"

#include <gtest/gtest.h>

namespace {

TEST(CQVCAreaTest, WindPowerSetsTheScenesWindOnlyForKnownPowers)
{
    CQVCArea area;
    CQVArea& base = area;
    EXPECT_EQ(area.GetSceneWind(), Vector{});

    ASSERT_EQ(base.SetWindPower(2), 1);
    const Vector strongest = area.GetSceneWind();
    EXPECT_EQ(area.GetProperties().windPower, 2);
    ASSERT_EQ(base.SetWindPower(1), 1);
    const Vector lighter = area.GetSceneWind();
    EXPECT_GT(strongest.Magnitude(), lighter.Magnitude());
    EXPECT_GT(lighter.Magnitude(), 0.0f);

    // A refused power leaves both the stored number and the scene's wind at the last accepted
    // ones, here those of power 1.
    EXPECT_EQ(base.SetWindPower(3), 0);
    EXPECT_EQ(area.GetProperties().windPower, 1);
    EXPECT_EQ(area.GetSceneWind(), lighter);

    ASSERT_EQ(base.SetWindPower(0), 1);
    EXPECT_EQ(area.GetSceneWind(), Vector{});
    EXPECT_EQ(area.GetProperties().windPower, 0);
}

TEST(CQVCAreaTest, AreaIsAClientAreaObjectWaitingForItsId)
{
    CQVCArea area;
    CGameObject& object = area;
    EXPECT_EQ(object.AsClientArea(), &area);
    EXPECT_EQ(object.AsServerArea(), nullptr);
    EXPECT_EQ(object.GetObjectType(), kObjectTypeArea);
    EXPECT_EQ(object.GetId(), kInvalidObjectId);
    // The id arrives through the base's interface, as for every client object.
    constexpr ObjectId kClientCopyId = 0x80000005;
    object.AssignId(kClientCopyId);
    EXPECT_EQ(object.GetId(), kClientCopyId);
}

} // namespace

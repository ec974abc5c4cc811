/*
 * Checks two area queries: finding a place near a point where a creature can stand, and shortening
 * a segment at the creatures it meets. Both write their result to an out vector, and on failure
 * the spot search fills it with minus ones.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "WalkWorld.h"

namespace {

using AreaQueriesTest = WalkWorldFixture;

TEST_F(AreaQueriesTest, ASpawnPointNoPlayerSeesIsTheSpotItself)
{
    CQVSArea& yard = Yard();
    CQVSCreature& spawn = Creature(yard, {5.0f, 1.0f, 0.0f}, 0.4f);
    Vector out;
    EXPECT_EQ(yard.FindStandingSpotAround({6.5f, 3.0f, 0.0f}, &spawn.GetPathSearch(), out), 1);
    EXPECT_FLOAT_EQ(out.x, 6.5f);
    EXPECT_FLOAT_EQ(out.y, 3.0f);
    EXPECT_EQ(yard.CountPlayersSeeing({6.5f, 3.0f, 0.0f}, 96), 0);
}

TEST_F(AreaQueriesTest, NoStandableSpotWithinTwentyGivesMinusOnes)
{
    CQVSArea& yard = Yard();
    CQVSCreature& spawn = Creature(yard, {5.0f, 1.0f, 0.0f}, 0.4f);
    Vector out;
    EXPECT_EQ(yard.FindStandingSpotAround({60.0f, 60.0f, 0.0f}, &spawn.GetPathSearch(), out), 0);
    EXPECT_EQ(out, (Vector{-1.0f, -1.0f, -1.0f}));
    // The point lies near floor, so here it is the null search state that makes the call fail.
    EXPECT_EQ(yard.FindStandingSpotAround({6.0f, 2.0f, 0.0f}, nullptr, out), 0);
    EXPECT_EQ(out, (Vector{-1.0f, -1.0f, -1.0f}));
}

TEST_F(AreaQueriesTest, ClippingStopsShortOfCreaturesButNotOfOneOnTheStart)
{
    CQVSArea& yard = Yard();
    CQVSCreature& onStart = Creature(yard, {4.5f, 1.0f, 0.0f});
    onStart.GetPathSearch().cameraSpace = 0.9f;
    Vector end;
    EXPECT_FALSE(yard.ClipSegmentAtCreatures({4.5f, 1.0f, 0.0f}, {7.5f, 1.0f, 0.0f}, end));
    EXPECT_EQ(end, (Vector{7.5f, 1.0f, 0.0f}));

    CQVSCreature& atEnd = Creature(yard, {7.0f, 1.0f, 0.0f});
    atEnd.GetPathSearch().cameraSpace = 0.9f;
    EXPECT_TRUE(yard.ClipSegmentAtCreatures({4.5f, 1.0f, 0.0f}, {7.5f, 1.0f, 0.0f}, end));
    // The creature's centre at 7.0 less its cameraSpace of 0.9 gives 6.1, and the end stops
    // another 0.001 short of that and 0.01 lower.
    EXPECT_NEAR(end.x, 6.1f - 0.001f, 1e-4f);
    EXPECT_NEAR(end.y, 1.0f, 1e-4f);
    EXPECT_NEAR(end.z, -0.01f, 1e-5f);
}

} // namespace

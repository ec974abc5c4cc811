/*
 * Exercises the path search state directly, with no server, area or creature around it. The
 * objects are made inside the tests, so no order between the tests matters. A test sets the fields
 * a method reads, calls it and checks the fields it writes. The clears differ in reach:
 * ClearSearch drops the path and the route but keeps the goal, while ClearWalk drops the goal as
 * well.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "server/world/CQVSPathSearch.h"

namespace {

TEST(PathSearchTest, AFreshStateWaitsForARequest)
{
    const CQVSPathSearch state;
    EXPECT_EQ(state.searchState, 1u);
    EXPECT_EQ(state.startPoint, -1);
    EXPECT_EQ(state.endPoint, -1);
    EXPECT_EQ(state.pathComplete, 1u);
    EXPECT_EQ(state.gridBestDistance, 700);
    EXPECT_FLOAT_EQ(state.personalSpace, 0.6f);
    EXPECT_FLOAT_EQ(state.height, 0.5f);
    for (const ObjectId id : {state.ownerId, state.targetId, state.ignoredCreatureId, state.auxObjectId,
                              state.ignoredObjectId, state.lastBlockerId, state.pathFailObjectId}) {
        EXPECT_EQ(id, kInvalidObjectId);
    }
    EXPECT_EQ(state.goalAreaId, 0u);
    EXPECT_EQ(state.startAreaId, 0u);
    EXPECT_EQ(state.savedGoalAreaId, 0u);
}

TEST(PathSearchTest, StepCountTruncatesTheArrivalDistanceInRadii)
{
    // A step is personalSpace long, except that zero leaves the distance undivided, so 2.7 counts
    // 2. 2.0 / 0.6 is 3.33 and counts 3; 0.4 / 0.5 is 0.8 and counts 0. 3e9 / 0.5 is 6e9, which no
    // 32-bit count can hold.
    struct Case {
        float personalSpace;
        float arrivalDistance;
        std::int32_t steps;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Ranges beyond the count saturate; one that is not a number counts none.
    for (const Case& c : {Case{0.0f, 2.7f, 2}, Case{0.6f, 2.0f, 3}, Case{0.5f, 0.4f, 0}, Case{0.5f, 3e9f, INT32_MAX},
                          Case{0.0f, -3e9f, INT32_MIN}, Case{0.5f, nan, 0}}) {
        CQVSPathSearch state;
        state.personalSpace = c.personalSpace;
        state.arrivalDistance = c.arrivalDistance;
        state.UpdateStepCount();
        EXPECT_EQ(state.arrivalSteps, c.steps) << c.personalSpace << " " << c.arrivalDistance;
    }
}

TEST(PathSearchTest, SwapsExchangePointsAndAreas)
{
    CQVSPathSearch state;
    state.start = Vector{1.0f, 2.0f, 0.0f};
    state.startAreaId = 5;
    state.goal = Vector{7.0f, 8.0f, 0.0f};
    state.goalAreaId = 6;
    state.SwapStartAndGoal();
    EXPECT_EQ(state.start, (Vector{7.0f, 8.0f, 0.0f}));
    EXPECT_EQ(state.startAreaId, 6u);
    // The second swap has to restore both ends, which fails if the first copied one side over the
    // other.
    state.SwapStartAndGoal();
    EXPECT_EQ(state.start, (Vector{1.0f, 2.0f, 0.0f}));
    EXPECT_EQ(state.goal, (Vector{7.0f, 8.0f, 0.0f}));
    EXPECT_EQ(state.goalAreaId, 6u);

    // The arrival distance goes with the goal, so the swap moves it to the saved side.
    state.arrivalDistance = 1.5f;
    state.savedGoal = Vector{3.0f, 3.0f, 0.0f};
    state.savedGoalAreaId = 9;
    state.SwapGoalWithSaved();
    EXPECT_EQ(state.goal, (Vector{3.0f, 3.0f, 0.0f}));
    EXPECT_EQ(state.goalAreaId, 9u);
    EXPECT_FLOAT_EQ(state.savedArrivalDistance, 1.5f);
}

TEST(PathSearchTest, TheClearingFamilyClearsNestedParts)
{
    CQVSPathSearch state;
    // The two clears leave different start values, 100000 and the largest float, so the later call
    // decides.
    state.ClearGridResume();
    EXPECT_FLOAT_EQ(state.nearestStartGoalDistance, 100000.0f);
    state.ClearSearchResults();
    EXPECT_FLOAT_EQ(state.nearestStartGoalDistance, 3.4028235e38f);

    state.smoothedPath = {0.0f, 0.0f, 1.0f, 1.0f};
    state.pathCursor = 2;
    state.routeAreaIds = {4};
    state.routeFlag = 1;
    state.excludedTransitionIds = {8};
    state.pointsReversed = 1;
    // Cleared means 1 for this field, as in a fresh state, not 0.
    state.pathComplete = 0;
    state.goal = Vector{4.0f, 0.0f, 0.0f};
    state.gridResumeTable = std::make_unique<CQVSPathSearch::GridTable>();
    state.ClearSearch();
    EXPECT_TRUE(state.smoothedPath.empty());
    EXPECT_EQ(state.pathCursor, 0u);
    EXPECT_TRUE(state.routeAreaIds.empty());
    EXPECT_EQ(state.routeFlag, 0u);
    EXPECT_TRUE(state.excludedTransitionIds.empty());
    EXPECT_EQ(state.pointsReversed, 0u);
    EXPECT_EQ(state.pathComplete, 1u);
    EXPECT_EQ(state.goal, (Vector{4.0f, 0.0f, 0.0f})) << "the request stays";
    EXPECT_NE(state.gridResumeTable, nullptr) << "the searches release their tables";

    state.newRequest = 1;
    state.ClearWalk();
    EXPECT_EQ(state.goal, Vector());
    EXPECT_EQ(state.newRequest, 0u);
}

TEST(PathSearchTest, TableEntriesStartEmpty)
{
    // A grid cost starts at the lowest integer, a route cost at the largest float.
    const CQVSPathSearch::GridEntry grid;
    EXPECT_EQ(grid.cost, INT32_MIN);
    const CQVSPathSearch::RouteEntry route;
    EXPECT_FLOAT_EQ(route.cost, 3.4028235e38f);
}

} // namespace

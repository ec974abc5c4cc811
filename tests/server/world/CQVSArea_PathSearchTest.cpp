// The area's path searches: the grid search round walls, the route search
// over path points (with path points sorted as they load), and the
// smoothing of the paths they find.

#include <gtest/gtest.h>

#include <cmath>
#include <list>

#include "datatools/AreaBuilder.h"
#include "datatools/GffBuilder.h"
#include "WalkWorld.h"

namespace {

using DataTools::PathPointEntry;

constexpr std::uint16_t kPathPointsType = 3003;
constexpr std::int32_t kSearching = 1;
constexpr std::int32_t kFound = 2;
constexpr std::int32_t kFailed = 3;

using Zel::Test::AdvancingTimeSource;

std::vector<Vector> Points(const std::vector<float>& path)
{
    std::vector<Vector> points;
    for (std::size_t i = 0; i + 1 < path.size(); i += 2) {
        points.push_back(Vector{path[i], path[i + 1], 0.0f});
    }
    return points;
}

float PlaneDistance(const Vector& a, const Vector& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

class AreaPathSearchTest : public WalkWorldFixture {
protected:
    // The lane's path points: both ends of the L and its corner, written
    // out of x order, each linked with its neighbours along the L.
    void WriteLanePoints()
    {
        // Points 0 (8, 1.5), 1 (1.5, 8), 2 (1.5, 1.5); 2 is the corner.
        const std::vector<PathPointEntry> points = {{8.0f, 1.5f, 1, 0}, {1.5f, 8.0f, 1, 1}, {1.5f, 1.5f, 2, 2}};
        WritePoints("tw_lane", points, {2, 2, 0, 1});
    }

    void WritePoints(const std::string& area, const std::vector<PathPointEntry>& points,
                     const std::vector<std::uint32_t>& destinations)
    {
        AddFile(area, kPathPointsType, DataTools::BuildGff("PTH ", DataTools::MakePathPoints(points, destinations)));
    }

    // A walker (no creature) of the area set up for a request from start
    // to goal, the area's current walker.
    CQVSPathSearch& Request(CQVSArea& area, const Vector& start, const Vector& goal, float radius = 0.4f)
    {
        CQVSPathSearch& walker = m_walkers.emplace_back();
        walker.personalSpace = radius;
        walker.creaturePersonalSpace = radius;
        walker.start = start;
        walker.goal = goal;
        walker.UpdateStepCount();
        area.SetCurrentWalker(&walker);
        return walker;
    }

    // Calls the search until it stops answering "in progress".
    template <typename Search>
    std::int32_t RunToEnd(Search search, std::int32_t* calls = nullptr)
    {
        std::int32_t result = kSearching;
        std::int32_t count = 0;
        while (result == kSearching && count < 10000) {
            result = search();
            ++count;
        }
        if (calls != nullptr) {
            *calls = count;
        }
        return result;
    }

    // Every leg of the path is a straight walk the walker can make.
    void ExpectWalkable(CQVSArea& area, CQVSPathSearch& walker, const std::vector<float>& path)
    {
        const std::vector<Vector> points = Points(path);
        for (std::size_t i = 1; i < points.size(); ++i) {
            EXPECT_EQ(area.CheckStraightWalk(points[i - 1], points[i], &walker.personalSpace, 0, nullptr,
                                             walker.height),
                      CQVSArea::kWalkReached)
                << "leg " << i;
        }
    }

    std::list<CQVSPathSearch> m_walkers;
};

TEST_F(AreaPathSearchTest, GridSearchGoesRoundThePillar)
{
    CQVSArea& yard = Yard();
    CQVSPathSearch& walker = Request(yard, {1.0f, 2.5f, 0.0f}, {4.0f, 2.5f, 0.0f}, 0.3f);
    ASSERT_NE(yard.CheckStraightWalk(walker.start, walker.goal, &walker.personalSpace, 0, nullptr, walker.height),
              CQVSArea::kWalkReached);
    ASSERT_EQ(RunToEnd([&] { return yard.GridSearch(&walker, 1000); }), kFound);
    const std::vector<Vector> path = Points(walker.smoothedPath);
    ASSERT_GE(path.size(), 3u);
    EXPECT_FLOAT_EQ(path.front().x, 1.0f);
    EXPECT_LT(PlaneDistance(path.back(), walker.goal), 0.5f);
    ExpectWalkable(yard, walker, walker.smoothedPath);
    EXPECT_EQ(walker.gridResumeTable, nullptr) << "a finished search keeps no table";
    EXPECT_TRUE(walker.gridBestRoute.empty());
}

TEST_F(AreaPathSearchTest, GridSearchPassCutBetweenCellsGoesOnWhereItStopped)
{
    CQVSArea& yard = Yard();
    CQVSPathSearch& whole = Request(yard, {1.0f, 2.5f, 0.0f}, {4.0f, 2.5f, 0.0f}, 0.3f);
    ASSERT_EQ(RunToEnd([&] { return yard.GridSearch(&whole, 1000); }), kFound);

    // A clock that moves 150 microseconds at each reading: a call's time
    // runs out a few cells into a pass, and the pass goes on next call.
    AdvancingTimeSource slow(150);
    m_system.GetClock().SetTimeSource(slow);
    CQVSPathSearch& sliced = Request(yard, {1.0f, 2.5f, 0.0f}, {4.0f, 2.5f, 0.0f}, 0.3f);
    std::int32_t calls = 0;
    EXPECT_EQ(RunToEnd([&] { return yard.GridSearch(&sliced, 1000); }, &calls), kFound);
    m_system.GetClock().SetTimeSource(m_time);
    EXPECT_GT(calls, 2);
    EXPECT_EQ(sliced.rawPath, whole.rawPath);
    EXPECT_EQ(sliced.smoothedPath, whole.smoothedPath);
    EXPECT_TRUE(sliced.gridPassFrames.empty());
    EXPECT_EQ(sliced.gridResumeTable, nullptr);
    EXPECT_EQ(sliced.gridSmoothStage, 0u);
    EXPECT_TRUE(sliced.smoothPass1.empty() && sliced.smoothPass3.empty() && sliced.smoothCorners.empty());

    // The path found, its smoothing goes on in the next calls, which answer
    // "in progress" until the smoothed path is ready; a new goal drops it.
    CQVSPathSearch& smoothing = Request(yard, {1.0f, 2.5f, 0.0f}, {4.0f, 2.5f, 0.0f}, 0.3f);
    m_system.GetClock().SetTimeSource(slow);
    std::int32_t result = kSearching;
    for (calls = 0; result == kSearching && smoothing.gridSmoothStage == 0 && calls < 1000; ++calls) {
        result = yard.GridSearch(&smoothing, 1000);
    }
    m_system.GetClock().SetTimeSource(m_time);
    ASSERT_EQ(result, kSearching);
    EXPECT_NE(smoothing.gridSmoothStage, 0u);
    EXPECT_EQ(smoothing.rawPath, whole.rawPath);
    EXPECT_TRUE(smoothing.smoothedPath.empty());
    smoothing.goal = Vector{5.0f, 1.0f, 0.0f};
    EXPECT_EQ(RunToEnd([&] { return yard.GridSearch(&smoothing, 1000); }), kFound);
    EXPECT_EQ(smoothing.gridSmoothStage, 0u);
    EXPECT_NE(smoothing.rawPath, whole.rawPath);
    ASSERT_FALSE(smoothing.smoothedPath.empty());
    EXPECT_LT(PlaneDistance(Points(smoothing.smoothedPath).back(), smoothing.goal), 0.5f);

    // A new request drops a pass the last one left.
    CQVSPathSearch& other = Request(yard, {1.0f, 2.5f, 0.0f}, {4.0f, 2.5f, 0.0f}, 0.3f);
    m_system.GetClock().SetTimeSource(slow);
    EXPECT_EQ(yard.GridSearch(&other, 1000), kSearching);
    m_system.GetClock().SetTimeSource(m_time);
    ASSERT_FALSE(other.gridPassFrames.empty());
    other.goal = Vector{5.0f, 1.0f, 0.0f};
    EXPECT_EQ(RunToEnd([&] { return yard.GridSearch(&other, 1000); }), kFound);
    EXPECT_TRUE(other.gridPassFrames.empty());
}

TEST_F(AreaPathSearchTest, GridSearchFrameAndArrival)
{
    CQVSArea& yard = Yard();
    {
        // Closer than half a cell: the start is the goal cell.
        CQVSPathSearch& walker = Request(yard, {5.1f, 1.0f, 0.0f}, {5.0f, 1.0f, 0.0f}, 0.6f);
        EXPECT_EQ(yard.GridSearch(&walker, 1000), kFound);
        EXPECT_EQ(walker.rawPath, (std::vector<float>{5.1f, 1.0f}));
    }
    {
        // A tiny walker searches with cells of 0.1.
        CQVSPathSearch& walker = Request(yard, {5.0f, 1.0f, 0.0f}, {5.0f, 3.0f, 0.0f}, 0.05f);
        EXPECT_EQ(RunToEnd([&] { return yard.GridSearch(&walker, 1000); }), kFound);
        EXPECT_EQ(walker.gridGoalCell[1], 20);
        EXPECT_NEAR(walker.gridAxisY.Magnitude(), 0.1f, 1e-6f);
    }
    {
        // Three steps of arrival distance: the first cell within three
        // steps of the goal ends the search.
        CQVSPathSearch& walker = Request(yard, {5.0f, 1.0f, 0.0f}, {5.0f, 3.0f, 0.0f}, 0.5f);
        walker.arrivalDistance = 1.5f;
        walker.UpdateStepCount();
        ASSERT_EQ(walker.arrivalSteps, 3);
        EXPECT_EQ(RunToEnd([&] { return yard.GridSearch(&walker, 1000); }), kFound);
        const std::vector<Vector> raw = Points(walker.rawPath);
        ASSERT_EQ(raw.size(), 2u);
        EXPECT_NEAR(PlaneDistance(raw.back(), walker.goal), 1.5f, 1e-4f);
    }
}

TEST_F(AreaPathSearchTest, GridSearchFailsBoxedInAndReversed)
{
    CQVSArea& cell = LoadArea("tw_void");
    CQVSPathSearch& walker = Request(cell, {0.5f, 0.5f, 0.0f}, {0.5f, 3.5f, 0.0f}, 0.6f);
    // Every neighbour cell lies off the walkmesh: the bound grows to its
    // limit and the search gives up. With the clock standing still no time
    // rule can end it, so it ends in its first call for that reason alone,
    // handing on no path and keeping nothing to resume.
    AdvancingTimeSource still(0);
    m_system.GetClock().SetTimeSource(still);
    std::int32_t calls = 0;
    const std::int32_t result = RunToEnd([&] { return cell.GridSearch(&walker, 1000); }, &calls);
    m_system.GetClock().SetTimeSource(m_time);
    EXPECT_EQ(result, kFailed);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(walker.rawPath.empty());
    EXPECT_TRUE(walker.smoothedPath.empty());
    EXPECT_EQ(walker.gridResumeTable, nullptr);
    EXPECT_TRUE(walker.gridBestRoute.empty());
    EXPECT_TRUE(walker.gridPassFrames.empty());
    EXPECT_EQ(walker.gridSmoothStage, 0u);

    // The same walker, asked for a way on open floor, finds it: the failure
    // left nothing behind that a new search would take up.
    CQVSArea& yard = Yard();
    walker.start = {5.0f, 1.0f, 0.0f};
    walker.goal = {7.0f, 3.0f, 0.0f};
    walker.UpdateStepCount();
    yard.SetCurrentWalker(&walker);
    EXPECT_EQ(RunToEnd([&] { return yard.GridSearch(&walker, 1000); }), kFound);
    ASSERT_GE(walker.rawPath.size(), 4u);
    EXPECT_FLOAT_EQ(walker.rawPath[0], 5.0f);

    CQVSPathSearch& reversed = Request(cell, {0.5f, 0.5f, 0.0f}, {0.5f, 3.5f, 0.0f}, 0.6f);
    reversed.pointsReversed = 1;
    EXPECT_EQ(cell.GridSearch(&reversed, 1000), kFailed);
}

TEST_F(AreaPathSearchTest, PathPointsLoadSortedByXWithTheirLinksRenumbered)
{
    WriteLanePoints();
    CQVSArea& lane = LoadArea("tw_lane");
    const std::vector<CQVSArea::PathPoint>& points = lane.GetPathPoints();
    ASSERT_EQ(points.size(), 3u);
    // (1.5, 8) and (1.5, 1.5) keep their order; (8, 1.5) moves last.
    EXPECT_FLOAT_EQ(points[0].y, 8.0f);
    EXPECT_FLOAT_EQ(points[1].y, 1.5f);
    EXPECT_FLOAT_EQ(points[2].x, 8.0f);
    // Each point keeps its range; destinations name the new places: the
    // far end and the top both lead to the corner, the corner to both.
    EXPECT_EQ(lane.GetPathConnections(), (std::vector<std::uint32_t>{1, 1, 2, 0}));
    EXPECT_EQ(points[2].firstConnection, 0u);
    EXPECT_EQ(points[1].connectionCount, 2u);

    std::int32_t index = -1;
    Request(lane, {8.5f, 2.0f, 0.0f}, {1.5f, 8.5f, 0.0f});
    EXPECT_EQ(lane.FindClosestPathPoint({8.5f, 2.0f, 0.0f}, index), 1);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(lane.FindClosestPathPoint({2.0f, 9.0f, 0.0f}, index), 1);
    EXPECT_EQ(index, 0);
}

TEST_F(AreaPathSearchTest, RouteSearchTurnsTheCornerByPathPoints)
{
    WriteLanePoints();
    CQVSArea& lane = LoadArea("tw_lane");
    CQVSPathSearch& walker = Request(lane, {8.5f, 2.0f, 0.0f}, {2.0f, 8.5f, 0.0f});
    ASSERT_NE(lane.CheckStraightWalk(walker.start, walker.goal, &walker.personalSpace, 0, nullptr, walker.height),
              CQVSArea::kWalkReached);
    ASSERT_EQ(RunToEnd([&] { return lane.FindPath(&walker, 1000); }), kFound);
    // Start, the three points, goal.
    EXPECT_EQ(Points(walker.rawPath).size(), 5u);
    const std::vector<Vector> path = Points(walker.smoothedPath);
    ASSERT_GE(path.size(), 3u);
    EXPECT_FLOAT_EQ(path.front().x, 8.5f);
    EXPECT_FLOAT_EQ(path.back().y, 8.5f);
    ExpectWalkable(lane, walker, walker.smoothedPath);
    EXPECT_EQ(walker.searchState, 1u);
}

TEST_F(AreaPathSearchTest, RouteSearchCutIntoSlicesFindsTheSamePath)
{
    WriteLanePoints();
    CQVSArea& lane = LoadArea("tw_lane");
    CQVSPathSearch& whole = Request(lane, {8.5f, 2.0f, 0.0f}, {2.0f, 8.5f, 0.0f});
    ASSERT_EQ(RunToEnd([&] { return lane.FindPath(&whole, 1000); }), kFound);

    AdvancingTimeSource slow(1100);
    m_system.GetClock().SetTimeSource(slow);
    CQVSPathSearch& sliced = Request(lane, {8.5f, 2.0f, 0.0f}, {2.0f, 8.5f, 0.0f});
    std::int32_t calls = 0;
    EXPECT_EQ(RunToEnd([&] { return lane.FindPath(&sliced, 1000); }, &calls), kFound);
    EXPECT_GT(calls, 3);
    EXPECT_EQ(sliced.rawPath, whole.rawPath);
    EXPECT_EQ(sliced.smoothedPath, whole.smoothedPath);
    m_system.GetClock().SetTimeSource(m_time);
}

TEST_F(AreaPathSearchTest, RouteSearchLegs)
{
    // One path point in the middle of the lane's long arm.
    WritePoints("tw_lane", {{5.0f, 1.5f, 0, 0}}, {});
    {
        CQVSArea& lane = LoadArea("tw_lane");
        // Start and goal both nearest the one point: start leg + end leg.
        CQVSPathSearch& walker = Request(lane, {2.0f, 1.5f, 0.0f}, {8.0f, 1.5f, 0.0f});
        ASSERT_EQ(RunToEnd([&] { return lane.FindPath(&walker, 1000); }), kFound);
        EXPECT_EQ(walker.rawPath, (std::vector<float>{2.0f, 1.5f, 5.0f, 1.5f, 8.0f, 1.5f}));
    }
    {
        // A creature on the end leg: the leg is kept straight.
        CQVSArea& lane = LoadArea("tw_lane");
        CQVSPathSearch& walker = Request(lane, {2.0f, 1.5f, 0.0f}, {8.5f, 1.5f, 0.0f});
        Creature(lane, {7.0f, 1.5f, 0.0f});
        ASSERT_EQ(RunToEnd([&] { return lane.FindPath(&walker, 1000); }), kFound);
        const std::vector<Vector> raw = Points(walker.rawPath);
        ASSERT_EQ(raw.size(), 3u);
        EXPECT_FLOAT_EQ(raw[1].x, 5.0f);
    }
    {
        // A creature on the start leg: the leg goes round it by the grid.
        CQVSArea& lane = LoadArea("tw_lane");
        CQVSPathSearch& walker = Request(lane, {1.5f, 0.8f, 0.0f}, {8.5f, 2.0f, 0.0f});
        Creature(lane, {3.2f, 1.1f, 0.0f});
        ASSERT_EQ(RunToEnd([&] { return lane.FindPath(&walker, 1000); }), kFound);
        EXPECT_GT(Points(walker.rawPath).size(), 3u);
    }
}

TEST_F(AreaPathSearchTest, RouteSearchFailsWithoutAReachablePoint)
{
    // The only path point stands off the walkmesh.
    WritePoints("tw_lane", {{7.0f, 7.0f, 0, 0}}, {});
    CQVSArea& lane = LoadArea("tw_lane");
    CQVSPathSearch& walker = Request(lane, {2.0f, 1.5f, 0.0f}, {2.0f, 8.0f, 0.0f});
    EXPECT_EQ(lane.FindPath(&walker, 1000), kFailed);
    EXPECT_EQ(walker.searchState, 1u);
    EXPECT_EQ(walker.startPoint, -1);
}

TEST_F(AreaPathSearchTest, RouteTableSharesAKeyThroughTheSecondBank)
{
    // A chain that leaves the start, loops round the lane and comes back
    // near it, so that the first pass's bound falls short. Points 1 and 2
    // truncate to (1, 5) and (1, 5): one table key.
    WritePoints("tw_lane",
                {{1.5f, 0.5f, 1, 0},
                 {1.2f, 5.5f, 2, 1},
                 {1.7f, 5.9f, 2, 3},
                 {1.5f, 9.5f, 2, 5},
                 {9.5f, 2.5f, 2, 7},
                 {3.5f, 0.5f, 1, 9}},
                {1, 0, 2, 1, 3, 2, 4, 3, 5, 4});
    CQVSArea& lane = LoadArea("tw_lane");
    AdvancingTimeSource slow(600);
    m_system.GetClock().SetTimeSource(slow);
    CQVSPathSearch& walker = Request(lane, {1.5f, 0.4f, 0.0f}, {3.5f, 0.4f, 0.0f}, 0.2f);
    EXPECT_EQ(lane.FindPath(&walker, 1000), kSearching);
    EXPECT_EQ(lane.FindPath(&walker, 1000), kSearching);
    ASSERT_NE(walker.routeResumeTable, nullptr) << "the first pass falls short and keeps its table";
    const std::int32_t key = (17 * 1 + 23 * 5 + 6000) % 256;
    const CQVSPathSearch::RouteTable& table = *walker.routeResumeTable;
    EXPECT_FLOAT_EQ(table[key].x, 1.2f);
    EXPECT_FLOAT_EQ(table[key + 256].x, 1.7f);
    EXPECT_EQ(RunToEnd([&] { return lane.FindPath(&walker, 1000); }), kFound);
    m_system.GetClock().SetTimeSource(m_time);
}

TEST_F(AreaPathSearchTest, StraighteningSubdividesAndSkips)
{
    CQVSArea& yard = Yard();
    Request(yard, {4.2f, 1.0f, 0.0f}, {7.7f, 1.0f, 0.0f}, 0.3f);
    std::vector<float> out;
    yard.StraightenPass({4.2f, 1.0f, 7.7f, 1.0f}, out, 1, 0);
    const std::vector<float> expected = {4.2f, 1.0f, 4.7f, 1.0f, 5.7f, 1.0f, 6.7f, 1.0f, 7.7f, 1.0f};
    ASSERT_EQ(out.size(), expected.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        EXPECT_NEAR(out[i], expected[i], 1e-5f) << i;
    }
    // Skipping keeps only the ends of a walkable line, and a single point
    // stays a single point.
    yard.StraightenPath({4.2f, 1.0f, 5.0f, 1.2f, 6.0f, 0.8f, 7.7f, 1.0f}, out);
    EXPECT_EQ(out, (std::vector<float>{4.2f, 1.0f, 7.7f, 1.0f}));
    yard.StraightenPath({4.2f, 1.0f}, out);
    EXPECT_EQ(out, (std::vector<float>{4.2f, 1.0f}));
}

TEST_F(AreaPathSearchTest, CornersAreCutOnlyWhenTheyTurn)
{
    CQVSArea& yard = Yard();
    Request(yard, {5.0f, 3.5f, 0.0f}, {7.5f, 1.0f, 0.0f}, 0.3f);
    const Vector a{5.0f, 3.5f, 0.0f};
    const Vector b{5.0f, 1.0f, 0.0f};
    Vector p1;
    Vector p2;
    ASSERT_TRUE(yard.CutCorner(p1, p2, a, b, {7.5f, 1.0f, 0.0f}, 0.3f, 0.5f));
    EXPECT_GE(PlaneDistance(p1, b), 1.25f - 1e-4f);
    EXPECT_GE(PlaneDistance(p2, b), 1.25f - 1e-4f);
    EXPECT_FLOAT_EQ(p1.x, 5.0f);
    EXPECT_FLOAT_EQ(p2.y, 1.0f);
    const float turn = 20.0f * 3.14159265f / 180.0f;
    const Vector c{b.x + 2.5f * std::sin(turn), b.y - 2.5f * std::cos(turn), 0.0f};
    EXPECT_FALSE(yard.CutCorner(p1, p2, a, b, c, 0.3f, 0.5f));
}

TEST_F(AreaPathSearchTest, SlicedSmoothingGivesTheUninterruptedPoints)
{
    CQVSArea& hall = LoadArea("tw_hall");
    const std::vector<float> zigzag = {0.5f, 0.5f, 1.5f, 1.2f, 2.5f, 0.6f, 3.5f, 1.4f, 4.5f, 0.5f, 5.5f, 3.5f,
                                       6.5f, 3.5f, 7.5f, 3.5f, 8.5f, 1.0f, 9.5f, 0.5f, 11.5f, 0.6f, 11.5f, 3.5f};
    // Slices end between two points, between two tries of a skip search
    // and between two corners.
    bool stoppedInSkipSearch = false;
    bool stoppedBetweenCorners = false;
    const auto smooth = [&](CQVSPathSearch& walker) {
        walker.rawPath = zigzag;
        walker.smoothStage = 1;
        std::int32_t calls = 0;
        while (hall.SmoothRoutePath() == 1 && calls < 1000) {
            stoppedInSkipSearch = stoppedInSkipSearch || walker.smoothJump != 0;
            stoppedBetweenCorners = stoppedBetweenCorners || walker.smoothCornerIndex > 1;
            ++calls;
        }
        return calls;
    };
    CQVSPathSearch& whole = Request(hall, {0.5f, 0.5f, 0.0f}, {11.5f, 3.5f, 0.0f}, 0.3f);
    EXPECT_EQ(smooth(whole), 0);
    AdvancingTimeSource slow(3000);
    m_system.GetClock().SetTimeSource(slow);
    CQVSPathSearch& sliced = Request(hall, {0.5f, 0.5f, 0.0f}, {11.5f, 3.5f, 0.0f}, 0.3f);
    EXPECT_GT(smooth(sliced), 3);
    m_system.GetClock().SetTimeSource(m_time);
    EXPECT_TRUE(stoppedInSkipSearch);
    EXPECT_TRUE(stoppedBetweenCorners);
    EXPECT_EQ(sliced.smoothedPath, whole.smoothedPath);
    EXPECT_TRUE(sliced.smoothPass1.empty() && sliced.smoothPass2.empty() && sliced.smoothPass3.empty());
    EXPECT_TRUE(sliced.smoothCorners.empty());
    EXPECT_EQ(sliced.smoothCornerIndex, 0u);
}

} // namespace

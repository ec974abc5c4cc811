/*
 * Drives the module's path finding over one yard and checks the answer code, the smoothed path and
 * the request fields that each call leaves changed. A single walker is kept for a test, and
 * Request refills its search before each question, so a later request in the same test takes over
 * the search of the earlier one. FindPath works against the area given to SetCurrentArea, which
 * the fixture sets up front and two tests change. The last test goes below FindPath to the area
 * route and to the single planning step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSModule.h"
#include "server/app/CServerAppCore.h"
#include "datatools/AreaBuilder.h"
#include "datatools/GffBuilder.h"
#include "server/world/WalkWorld.h"

namespace {

class ModulePathTest : public WalkWorldFixture {
protected:
    void SetUp() override
    {
        // The base fixture has to come up first, because the module is stored in the core of the
        // server reached through m_server.
        WalkWorldFixture::SetUp();
        m_server->GetCore()->module = std::make_unique<CQVSModule>();
        m_yard = &Yard();
        Module().SetCurrentArea(m_yard);
    }

    void TearDown() override
    {
        // The module goes while m_server can still be used to reach it, ahead of the base
        // fixture's own teardown.
        m_server->GetCore()->module.reset();
        WalkWorldFixture::TearDown();
    }

    CQVSModule& Module() { return *m_server->GetCore()->module; }

    // The yard's walker, at the start, asking afresh for a path to the goal.
    CQVSPathSearch& Request(const Vector& start, const Vector& goal, float arrival = 0.0f)
    {
        // Made at the first request only and moved afterwards, so a test can ask several times
        // with one creature. It is placed in whatever m_yard is at that moment: a test that loads
        // another yard must do so before its first Request.
        if (m_walker == nullptr) {
            m_walker = &Walker(*m_yard, start, 0.3f);
        }
        m_walker->SetPosition(start);
        CQVSPathSearch& walker = m_walker->GetPathSearch();
        walker.ClearWalk();
        // Tests set these flags on the search they get back, so they are put to 0 here to keep one
        // request's choice out of the next. For the same reason a test sets its flags after
        // calling Request.
        walker.keepExactGoal = 0;
        walker.approachStraight = 0;
        walker.noPartialPath = 0;
        walker.start = start;
        walker.goal = goal;
        walker.startAreaId = m_yard->GetId();
        walker.goalAreaId = m_yard->GetId();
        walker.arrivalDistance = arrival;
        // These two mark the search as unanswered. FindPath turns them round, to 0 and 1, once it
        // has settled the request.
        walker.newRequest = 1;
        walker.pathComplete = 0;
        return walker;
    }

    // The fraction of the line from start to goal that the path's end
    // covers.
    static float Fraction(const CQVSPathSearch& walker)
    {
        // The path is a flat list of x, y pairs, so index 2 is the x of the second point. This
        // holds for paths of two points whose start and goal differ in x. From 4.6 to 7.8, an end
        // at 6.2 gives 1.6 / 3.2 = 0.5.
        return (walker.smoothedPath[2] - walker.start.x) / (walker.goal.x - walker.start.x);
    }

    CQVSArea* m_yard = nullptr;
    CQVSCreature* m_walker = nullptr;
};

TEST_F(ModulePathTest, AnOpenLineIsAPathOfTwoPointsAnsweredOnce)
{
    CQVSPathSearch& walker = Request({0.5f, 0.5f, 0.0f}, {3.5f, 0.8f, 0.0f});
    EXPECT_EQ(Module().FindPath(&walker, 1000), CQVSModule::kPathReady);
    // Exact comparison works here because an arrival distance of 0 leaves both end points as they
    // were given.
    EXPECT_EQ(walker.smoothedPath, (std::vector<float>{0.5f, 0.5f, 3.5f, 0.8f}));
    EXPECT_EQ(walker.pathComplete, 1u);
    EXPECT_EQ(walker.requestCallCount, 1u);
    EXPECT_EQ(walker.newRequest, 0u);
    EXPECT_NE(m_server->GetAIMaster()->GetAiStepMask() & 1u, 0u) << "the path request is traced";

    EXPECT_EQ(Module().FindPath(&walker, 1000), CQVSModule::kPathReady);
    EXPECT_EQ(walker.requestCallCount, 1u) << "answered without planning";
    EXPECT_EQ(Module().FindPath(nullptr, 1000), CQVSModule::kPathFailed);
}

TEST_F(ModulePathTest, TheArrivalDistancePullsInALocalTarget)
{
    struct Case {
        const char* what;
        float goalX;
        float arrival;
        std::uint32_t keepExact;
        float endX;
    };
    // The line runs along x alone, so only the end's x moves. For the second row 3.5 - 1.0 + 0.001
    // gives 2.501. In the first row the goal is just 0.5 away, inside the distance of 1.0, and the
    // path still has two points, both at the start.
    const Case cases[] = {
        {"a goal within the distance: the start", 1.0f, 1.0f, 0, 0.5f},
        {"a farther goal: short by the distance less 0.001", 3.5f, 1.0f, 0, 3.5f - 0.999f},
        {"a distance of 0.001 or less keeps the goal", 3.5f, 0.001f, 0, 3.5f},
        {"an exact goal", 3.5f, 1.0f, 1, 3.5f},
    };
    for (const Case& c : cases) {
        CQVSPathSearch& walker = Request({0.5f, 0.5f, 0.0f}, {c.goalX, 0.5f, 0.0f}, c.arrival);
        walker.keepExactGoal = c.keepExact;
        ASSERT_EQ(Module().FindPath(&walker, 1000), CQVSModule::kPathReady) << c.what;
        ASSERT_EQ(walker.smoothedPath.size(), 4u);
        EXPECT_NEAR(walker.smoothedPath[2], c.endX, 1e-5f) << c.what;
        EXPECT_FLOAT_EQ(walker.goal.x, c.goalX) << "the stored goal stays: " << c.what;
    }
}

TEST_F(ModulePathTest, ABlockedLineEndsAtItsFarthestWalkablePoint)
{
    Crate(*m_yard, {6.5f, 2.0f, 0.0f});
    // With an object in the way the shortened line is accepted with or without approachStraight,
    // unlike at a wall, where the flag decides.
    for (const std::uint32_t approach : {1u, 0u}) {
        CQVSPathSearch& walker = Request({4.6f, 2.0f, 0.0f}, {7.8f, 2.0f, 0.0f});
        walker.approachStraight = approach;
        ASSERT_EQ(Module().FindPath(&walker, 1000), CQVSModule::kPathReady) << approach;
        EXPECT_EQ(walker.directWalkResult, CQVSArea::kWalkObject);
        // The call uses the flag up: the first pass sets it to 1 and still finds 0 here.
        EXPECT_EQ(walker.approachStraight, 0u);
        // Six tests halve the bracket down to 1/64 of the line: the end
        // walks, the next step does not.
        const float steps = Fraction(walker) * 64.0f;
        // The line is 3.2 long, so one step is 0.05. An end at x 6.2, for example, would be step
        // 32. A whole number of steps shows that the end came out of the halving.
        EXPECT_NEAR(steps, std::round(steps), 1e-3f) << approach;
        const Vector end{walker.smoothedPath[2], walker.smoothedPath[3], 0.0f};
        const Vector next = end + (walker.goal - walker.start) * (1.0f / 64.0f);
        EXPECT_EQ(m_yard->CheckStraightWalk(walker.start, end, &walker.personalSpace, 0, nullptr, walker.height), 1);
        EXPECT_NE(m_yard->CheckStraightWalk(walker.start, next, &walker.personalSpace, 0, nullptr, walker.height), 1);
    }

    CQVSPathSearch& whole = Request({4.6f, 2.0f, 0.0f}, {7.8f, 2.0f, 0.0f});
    // Refuses the shortened line that the loop above accepted, and the failure still completes the
    // request.
    whole.noPartialPath = 1;
    EXPECT_EQ(Module().FindPath(&whole, 1000), CQVSModule::kPathFailed);
    EXPECT_EQ(whole.pathComplete, 1u);
}

TEST_F(ModulePathTest, AWallGetsNoPartialPathUnlessApproachedStraight)
{
    CQVSPathSearch& walker = Request({0.5f, 2.5f, 0.0f}, {3.7f, 2.5f, 0.0f});
    EXPECT_EQ(Module().FindPath(&walker, 1000), CQVSModule::kPathFailed);
    EXPECT_TRUE(walker.smoothedPath.empty());

    CQVSPathSearch& straight = Request({0.5f, 2.5f, 0.0f}, {3.7f, 2.5f, 0.0f});
    straight.approachStraight = 1;
    ASSERT_EQ(Module().FindPath(&straight, 1000), CQVSModule::kPathReady);
    // The bound is 2.0 less the 0.3 the walker was made with, plus 0.0001 for rounding, so the
    // path has to stop at about x 1.7.
    EXPECT_LT(straight.smoothedPath[2], 2.0f - 0.3f + 1e-4f);
}

TEST_F(ModulePathTest, AReversedSearchDeliversItsPathTheRightWayRound)
{
    CQVSPathSearch& walker = Request({3.5f, 0.5f, 0.0f}, {0.5f, 0.8f, 0.0f});
    // Says that start and goal were handed over swapped. FindPath swaps them back, turns the
    // points round and clears the flag, so the path begins at the requested goal (0.5, 0.8) and a
    // later call does not turn it again.
    walker.pointsReversed = 1;
    ASSERT_EQ(Module().FindPath(&walker, 1000), CQVSModule::kPathReady);
    EXPECT_EQ(walker.smoothedPath, (std::vector<float>{0.5f, 0.8f, 3.5f, 0.5f}));
    EXPECT_EQ(walker.pointsReversed, 0u);
    EXPECT_EQ(walker.start, (Vector{0.5f, 0.8f, 0.0f}));
    EXPECT_EQ(walker.goal, (Vector{3.5f, 0.5f, 0.0f}));
}

TEST_F(ModulePathTest, RequestsOutsideTheModulesAreaFail)
{
    CQVSPathSearch& elsewhere = Request({0.5f, 0.5f, 0.0f}, {3.5f, 0.5f, 0.0f});
    elsewhere.startAreaId = m_yard->GetId() + 1;
    // Both ids move together, so the request stays within one area and fails only because that
    // area is not the module's.
    elsewhere.goalAreaId = elsewhere.startAreaId;
    EXPECT_EQ(Module().FindPath(&elsewhere, 1000), CQVSModule::kPathFailed);

    CQVSPathSearch& across = Request({0.5f, 0.5f, 0.0f}, {3.5f, 0.5f, 0.0f});
    across.goalAreaId = m_yard->GetId() + 1;
    EXPECT_EQ(Module().FindPath(&across, 1000), CQVSModule::kPathFailed) << "no route leads out of the area";

    // Goals no area reaches, and goals that are not numbers, from a save
    // or a script; also handed to the grid search directly.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // 3e9 is more than a signed 32-bit integer can hold, and a NaN makes every ordered comparison
    // false, so a check for too small or too large does not catch it. The last goal has a good x
    // and y and a NaN only in z, so the height has to be checked too.
    for (const Vector goal : {Vector{3e9f, 0.5f, 0.0f}, Vector{0.5f, -3e9f, 0.0f}, Vector{nan, 0.5f, 0.0f},
                              Vector{3.5f, 0.5f, nan}}) {
        CQVSPathSearch& far = Request({0.5f, 0.5f, 0.0f}, goal);
        EXPECT_EQ(Module().FindPath(&far, 1000), CQVSModule::kPathFailed) << goal.x << ", " << goal.y;
        EXPECT_EQ(far.pathComplete, 1u);
    }
    for (const Vector goal : {Vector{3e9f, 0.5f, 0.0f}, Vector{nan, 0.5f, 0.0f}}) {
        CQVSPathSearch& far = Request({0.5f, 0.5f, 0.0f}, goal);
        // Without FindPath in front, the grid search has to refuse the goal by itself.
        EXPECT_EQ(m_yard->GridSearch(&far, 1000), 3) << "failed: " << goal.x;
    }

    CQVSPathSearch& stranded = Request({0.5f, 0.5f, 0.0f}, {3.5f, 0.5f, 0.0f});
    // The request itself is a good one, so the missing area is the sole reason for the failure.
    Module().SetCurrentArea(nullptr);
    EXPECT_EQ(Module().FindPath(&stranded, 1000), CQVSModule::kPathFailed);
}

TEST_F(ModulePathTest, ASearchStillGoingAfterAHundredCallsFails)
{
    // Path points on both sides of the pillar, joined by a chain that zigzags across the yard
    // a score of times: each call's one deepening pass adds a quarter of
    // the start-goal distance to its bound, far too little to reach the end
    // within a hundred calls.
    std::vector<DataTools::PathPointEntry> points;
    std::vector<std::uint32_t> destinations;
    const auto link = [&](float x, float y, std::vector<std::uint32_t> to) {
        // Each point stores how many links it has and where they begin in the shared list, so the
        // list's size must be read before the links are appended. The first point gets count 1 at
        // index 0, the second count 2 at index 1.
        points.push_back({x, y, static_cast<std::uint32_t>(to.size()), static_cast<std::uint32_t>(destinations.size())});
        destinations.insert(destinations.end(), to.begin(), to.end());
    };
    constexpr std::uint32_t kZigzag = 20;
    link(2.5f, 1.4f, {1});
    // Odd points lie at x 0.5 and even ones at 7.5, so the nineteen hops between them are at least
    // 7 long each, 133 in all. Start and goal are 1.8 apart, so a pass adds 0.45 and a hundred
    // passes only 45.
    for (std::uint32_t i = 1; i <= kZigzag; ++i) {
        link(i % 2 == 1 ? 0.5f : 7.5f, 0.5f + 0.05f * static_cast<float>(i), {i - 1, i + 1});
    }
    link(2.5f, 3.6f, {kZigzag});
    AddFile("tw_yard", 3003, DataTools::BuildGff("PTH ", DataTools::MakePathPoints(points, destinations)));
    m_yard = &LoadArea("tw_yard");
    Module().SetCurrentArea(m_yard);
    // Shows that the chain was read, both ends included. Without it the search could fail for want
    // of points and not for the number of calls.
    ASSERT_EQ(m_yard->GetPathPoints().size(), kZigzag + 2);

    Zel::Test::AdvancingTimeSource slow(1100);
    m_system.GetClock().SetTimeSource(slow);
    CQVSPathSearch& walker = Request({2.5f, 1.6f, 0.0f}, {2.5f, 3.4f, 0.0f});
    // The straight line is blocked, and a shortened path would otherwise be able to stand in for
    // the failure expected here.
    walker.noPartialPath = 1;
    // An awake creature: the module searches only for those.
    m_walker->aiLevel = 2;
    std::int32_t answer = CQVSModule::kPathSearching;
    std::uint32_t calls = 0;
    // The cap of 1000 ends the loop should the module keep answering that it is searching.
    while (answer == CQVSModule::kPathSearching && calls < 1000) {
        answer = Module().FindPath(&walker, 1000);
        ++calls;
    }
    // The slow source is a local of this test, so the clock gets the fixture's source back before
    // the body ends.
    m_system.GetClock().SetTimeSource(m_time);
    EXPECT_EQ(answer, CQVSModule::kPathFailed);
    // A hundred calls may answer that the search goes on; the one after them gives up.
    EXPECT_EQ(calls, 101u);
    EXPECT_EQ(walker.pathComplete, 1u);
}

} // namespace

namespace {

TEST_F(ModulePathTest, ARouteOutOfTheModulesOneAreaIsRefusedAndAFailedLegExcludesItsTransition)
{
    // No transition leads out of the yard: every depth limit is tried and
    // the route is refused with nothing left of it.
    CQVSPathSearch& across = Request({0.5f, 0.5f, 0.0f}, {3.5f, 0.5f, 0.0f});
    across.goalAreaId = m_yard->GetId() + 1;
    EXPECT_EQ(Module().FindAreaRoute(across), 0);
    EXPECT_TRUE(across.routeAreaIds.empty());
    EXPECT_TRUE(across.routeTransitionIds.empty());
    std::vector<ObjectId> transitions;
    EXPECT_EQ(Module().GetAreaTransitions(0, across, transitions), 0);

    // A leg of a two-area route whose plan fails: its transition is ruled
    // out and the route searched again, which finds none.
    CQVSPathSearch& leg = Request({3e9f, 0.5f, 0.0f}, {3.5f, 0.5f, 0.0f});
    // The route below is filled in by hand, so the search must not count as a new request. Two
    // areas are joined by one transition, and the start at 3e9 is what makes the plan of this leg
    // fail.
    leg.newRequest = 0;
    leg.routeFlag = 1;
    leg.routeLegCount = 2;
    leg.routeAreaIds = {m_yard->GetId(), m_yard->GetId() + 1};
    leg.routeTransitionIds = {777};
    leg.savedGoal = {9.0f, 9.0f, 0.0f};
    // Request left the goal in the yard, the end of this leg. The saved goal lies in the other
    // area, which is how the last check can tell that it was put back.
    leg.savedGoalAreaId = m_yard->GetId() + 1;
    EXPECT_EQ(Module().PlanPathStep(leg, 1000), CQVSModule::kPathFailed);
    EXPECT_EQ(leg.excludedTransitionIds, (std::vector<ObjectId>{777}));
    EXPECT_EQ(leg.goalAreaId, m_yard->GetId() + 1) << "the request's own goal is back";
}

} // namespace

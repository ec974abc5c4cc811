#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "WalkWorld.h"
#include "datatools/ScriptAssembler.h"
#include "resources/CTlkTable.h"
#include "script/CScriptVirtualMachine.h"
#include "server/app/CQVSAIMaster.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSDetour.h"
#include "server/world/CQVSFactionRegistry.h"

namespace {

// Walkers and blockers on the yard's open floor room, [4, 8] x [0, 4]. The
// blocker stands at (6, 2); with both creature spaces 0.6 the hexagon's
// edges pass 1.4 from it and its corners lie 1.617 out: corner 0 behind it
// as the walker faces +x, (4.383, 2), then clockwise.
class DetourTest : public WalkWorldFixture {
protected:
    void SetUp() override
    {
        WalkWorldFixture::SetUp();
        m_yard = &Yard();
        m_blocker = &Creature(*m_yard, kBlockerAt);
        m_walker = &Creature(*m_yard, {4.1f, 2.3f, 0.0f});
        // Narrow walkers: the corner walks stay on the floor.
        m_walker->GetPathSearch().personalSpace = 0.3f;
        m_blocker->GetPathSearch().personalSpace = 0.3f;
        m_walker->SetOrientation(kUnitX);
    }

    // The walker's path along y = 2.3 from x = 4.1, points half a metre
    // apart, ending at endX.
    void StraightPath(float startX, float endX)
    {
        std::vector<float>& path = m_walker->GetPathSearch().smoothedPath;
        path.clear();
        for (float x = startX; x < endX; x += 0.5f) {
            path.insert(path.end(), {x, 2.3f});
        }
        path.insert(path.end(), {endX, 2.3f});
        m_walker->GetPathSearch().pathCursor = 2;
    }

    static void ExpectPoint(const std::vector<float>& path, std::size_t index, float x, float y)
    {
        ASSERT_LT(2 * index + 1, path.size());
        EXPECT_NEAR(path[2 * index], x, 0.01f) << "point " << index;
        EXPECT_NEAR(path[2 * index + 1], y, 0.01f) << "point " << index;
    }

    static constexpr Vector kBlockerAt{6.0f, 2.0f, 0.0f};
    CQVSArea* m_yard = nullptr;
    CQVSCreature* m_blocker = nullptr;
    CQVSCreature* m_walker = nullptr;
};

TEST_F(DetourTest, TheHexagonsCornersLieOutsideItsInnerRadius)
{
    CQVSDetour detour;
    detour.Build(kBlockerAt, kUnitX, 1.4f, m_yard);
    for (const Vector& corner : detour.corners) {
        EXPECT_NEAR(std::hypot(corner.x - 6.0f, corner.y - 2.0f), 1.617f, 0.001f);
    }
    EXPECT_NEAR(detour.corners[0].x, 4.383f, 0.001f);
    EXPECT_NEAR(detour.corners[1].y, 3.4f, 0.001f);
    EXPECT_TRUE(detour.ContainsPoint(kBlockerAt));
    EXPECT_TRUE(detour.ContainsPoint({6.0f, 3.35f, 0.0f}));
    EXPECT_FALSE(detour.ContainsPoint({6.0f, 3.45f, 0.0f}));
    EXPECT_EQ(detour.NearestCorner({4.0f, 2.0f, 0.0f}), 0);
}

TEST_F(DetourTest, BothWaysClearTakeTheRecordsSideAndFlipIt)
{
    StraightPath(4.1f, 7.9f);
    m_walker->GetPathSearch().pathCursor = 6;
    CQVSDetour detour;
    detour.turnSide = 0;
    EXPECT_EQ(detour.GoAroundCreature(*m_walker, *m_blocker), CQVSDetour::kDetoured);
    EXPECT_EQ(detour.turnSide, 1u);
    EXPECT_EQ(m_walker->GetPathSearch().lastBlockerId, m_blocker->GetId());
    // Over the top: the entry on edge 0, corners 1 and 2, the exit on edge
    // 2, then the path's points past the exit.
    const std::vector<float>& path = m_walker->GetPathSearch().smoothedPath;
    ASSERT_EQ(path.size(), 14u);
    ExpectPoint(path, 0, 4.1f, 2.3f);
    ExpectPoint(path, 1, 4.556f, 2.3f);
    ExpectPoint(path, 2, 5.192f, 3.4f);
    ExpectPoint(path, 3, 6.808f, 3.4f);
    ExpectPoint(path, 4, 7.444f, 2.3f);
    ExpectPoint(path, 5, 7.6f, 2.3f);
    ExpectPoint(path, 6, 7.9f, 2.3f);
    // The cursor, past the entry, goes back to it.
    EXPECT_EQ(m_walker->GetPathSearch().pathCursor, 2u);

    // Turn side 1 goes underneath.
    StraightPath(4.1f, 7.9f);
    CQVSDetour other;
    other.turnSide = 1;
    EXPECT_EQ(other.GoAroundCreature(*m_walker, *m_blocker), CQVSDetour::kDetoured);
    EXPECT_EQ(other.turnSide, 0u);
    ExpectPoint(m_walker->GetPathSearch().smoothedPath, 2, 4.383f, 2.0f);
    ExpectPoint(m_walker->GetPathSearch().smoothedPath, 3, 5.192f, 0.6f);
}

TEST_F(DetourTest, AWalledSideLosesToTheClearOne)
{
    // A crate on the top corners' walk: the walker goes underneath although
    // its record says the top.
    Crate(*m_yard, {6.0f, 3.4f, 0.0f});
    StraightPath(4.1f, 7.9f);
    CQVSDetour detour;
    detour.turnSide = 0;
    EXPECT_EQ(detour.GoAroundCreature(*m_walker, *m_blocker), CQVSDetour::kDetoured);
    ExpectPoint(m_walker->GetPathSearch().smoothedPath, 2, 4.383f, 2.0f);
}

TEST_F(DetourTest, APathEndingInsideIsLeftAlone)
{
    StraightPath(4.1f, 6.2f);
    const std::vector<float> before = m_walker->GetPathSearch().smoothedPath;
    CQVSDetour detour;
    EXPECT_EQ(detour.GoAroundCreature(*m_walker, *m_blocker), CQVSDetour::kGoalInside);
    EXPECT_EQ(m_walker->GetPathSearch().smoothedPath, before);
}

TEST_F(DetourTest, APathStartingInsideEntersAtTheCornerNearestWhereTheWalkerComesFrom)
{
    StraightPath(5.0f, 7.9f);
    CQVSDetour detour;
    detour.Build(kBlockerAt, kUnitX, 1.4f, m_yard);
    ASSERT_TRUE(detour.FindPathCrossings(m_walker->GetPathSearch()));
    EXPECT_EQ(detour.entryEdge, 0);
    EXPECT_EQ(detour.entryPathIndex, 0);
    EXPECT_NEAR(detour.entryPoint.x, 4.383f, 0.001f);
    EXPECT_EQ(detour.exitEdge, 2);
    EXPECT_NEAR(detour.exitPoint.x, 7.444f, 0.01f);
}

TEST_F(DetourTest, EntryAndExitOnOneEdgeGiveJustThoseTwoPoints)
{
    // A dip through the top edge, y = 3.4.
    m_walker->GetPathSearch().smoothedPath = {5.5f, 3.8f, 6.0f, 3.0f, 6.5f, 3.8f};
    CQVSDetour detour;
    detour.Build(kBlockerAt, kUnitX, 1.4f, m_yard);
    ASSERT_TRUE(detour.FindPathCrossings(m_walker->GetPathSearch()));
    EXPECT_EQ(detour.entryEdge, 1);
    EXPECT_EQ(detour.exitEdge, 1);
    const CQVSDetour::Route route = detour.BuildRoute();
    ASSERT_EQ(route.size(), 2u);
    CQVSDetour::SpliceIntoPath(detour.entryPathIndex, detour.exitPathIndex, route, m_walker->GetPathSearch());
    const std::vector<float>& path = m_walker->GetPathSearch().smoothedPath;
    ASSERT_EQ(path.size(), 8u);
    ExpectPoint(path, 1, 5.75f, 3.4f);
    ExpectPoint(path, 2, 6.25f, 3.4f);
    ExpectPoint(path, 3, 6.5f, 3.8f);
}

TEST_F(DetourTest, APathMissingTheHexagonGetsNoDetour)
{
    m_walker->GetPathSearch().smoothedPath = {4.1f, 0.2f, 7.9f, 0.2f};
    CQVSDetour detour;
    EXPECT_EQ(detour.GoAroundCreature(*m_walker, *m_blocker), CQVSDetour::kNoDetour);
}

TEST_F(DetourTest, ALegBlockedByACreatureNamesIt)
{
    CQVSCreature& third = Creature(*m_yard, {5.5f, 3.4f, 0.0f});
    ObjectId blocker = kInvalidObjectId;
    EXPECT_EQ(CQVSDetour::TestLeg(m_walker->GetId(), {4.5f, 3.4f, 0.0f}, {7.0f, 3.4f, 0.0f}, blocker), 0);
    EXPECT_EQ(blocker, third.GetId());
    EXPECT_EQ(CQVSDetour::TestLeg(m_walker->GetId(), {4.5f, 0.5f, 0.0f}, {7.0f, 0.5f, 0.0f}, blocker), 1);
    EXPECT_EQ(CQVSDetour::TestLeg(kInvalidObjectId, {4.5f, 1.0f, 0.0f}, {7.0f, 1.0f, 0.0f}, blocker), 0);
}

// The same yard with the server started: factions to be hostile in, and a
// script machine that runs "k_def_pathfail01" and notes that it ran.
class HostileDetourTest : public DetourTest {
protected:
    void SetUp() override
    {
        DetourTest::SetUp();
        AddFile(CQVSDetour::kPathFailScript, kScriptType, DataTools::AssembleScript("RETURN"));
        m_hadTalkTable = GetTlkTable() != nullptr;
        Server().StartUp();
        m_factions = Server().GetFactionRegistry();
        ASSERT_NE(m_factions, nullptr);
        m_factions->SetFactionCount(3);
        m_walker->GetStatistics().FactionID = 1;
        m_blocker->GetStatistics().FactionID = 2;
        m_factions->SetReputation(1, 2, 100);
        Server().GetAIMaster()->ClearStartedScripts();
    }

    // The world's objects go before the server's table does, so the
    // started server is not torn down: only what it published goes.
    void TearDown() override
    {
        SetScriptVirtualMachine(nullptr);
        if (!m_hadTalkTable) {
            SetTlkTable(nullptr);
        }
        DetourTest::TearDown();
    }

    std::string Started() const { return Server().GetAIMaster()->GetStartedScripts().GetChars(); }

    static constexpr std::uint16_t kScriptType = 2010;
    CQVSFactionRegistry* m_factions = nullptr;
    bool m_hadTalkTable = false;
};

TEST_F(HostileDetourTest, AHostileBlockerRunsThePathFailScriptAndACommandableWalkerStops)
{
    // The blocker's faction holds the walker's at 10: hostile.
    m_factions->SetReputation(2, 1, 10);
    StraightPath(4.1f, 7.9f);
    const std::vector<float> before = m_walker->GetPathSearch().smoothedPath;
    m_walker->commandable = 1;
    CQVSDetour detour;
    EXPECT_EQ(detour.GoAroundCreature(*m_walker, *m_blocker), CQVSDetour::kNoDetour);
    EXPECT_EQ(Started(), std::string(CQVSDetour::kPathFailScript) + ",");
    EXPECT_EQ(m_walker->GetPathSearch().pathFailObjectId, m_blocker->GetId());
    EXPECT_EQ(m_walker->GetPathSearch().smoothedPath, before) << "the script decides: the path stays";

    // A walker the script made uncommandable goes round all the same.
    Server().GetAIMaster()->ClearStartedScripts();
    m_walker->commandable = 0;
    EXPECT_EQ(detour.GoAroundCreature(*m_walker, *m_blocker), CQVSDetour::kDetoured);
    EXPECT_EQ(Started(), std::string(CQVSDetour::kPathFailScript) + ",");
    EXPECT_NE(m_walker->GetPathSearch().smoothedPath, before);
}

TEST_F(HostileDetourTest, ABlockerAboveTheHostileMarkIsWalkedRoundWithoutTheScript)
{
    m_factions->SetReputation(2, 1, 11);
    StraightPath(4.1f, 7.9f);
    m_walker->commandable = 1;
    CQVSDetour detour;
    EXPECT_EQ(detour.GoAroundCreature(*m_walker, *m_blocker), CQVSDetour::kDetoured);
    EXPECT_EQ(Started(), "");
    EXPECT_EQ(m_walker->GetPathSearch().pathFailObjectId, kInvalidObjectId);
}

} // namespace

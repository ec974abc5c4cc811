// The demo's harbourmaster walks across the quay of the built demo data,
// from where the module's instance file places him to where new arrivals
// start.
#include <gtest/gtest.h>

#include "server/creatures/DemoServerFixture.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "resources/CExoResourceManager.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSModule.h"
#include "server/app/CQVWorldClock.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSEncounter.h"
#include "server/world/CQVSFactionRegistry.h"
#include "server/world/CQVSPathSearch.h"
#include "support/ScopedRules.h"

namespace {

// The module's harbourmaster and start waypoint.
const Vector kHarbourmaster{10.0f, 6.0f, 0.0f};
const Vector kStart{4.0f, 6.0f, 0.0f};
// The pier waypoint, beyond the pillar of the customs arch, whose footing
// leaves no floor over [14, 16] x [3, 7].
const Vector kPier{18.5f, 5.0f, 0.0f};

class DemoWalkTest : public DemoServerFixture {
protected:
    // The harbourmaster the quay's instance file placed, found by his tag.
    CQVSCreature* FindHarbourmaster()
    {
        const CQVSModule& module = *m_server->GetModule();
        return m_server->FindCreature(module.GetObjectByTag(CExoText("tw_harbourmaster"), 0));
    }

    // The harbourmaster at his place on the quay, in the player's sight,
    // sent walking to the point, twenty frames a second.
    void SendHarbourmaster(CQVSCreature& harbourmaster, CQVSArea& quay, const Vector& point)
    {
        ASSERT_EQ(harbourmaster.LookUpArea(), &quay);
        EXPECT_NEAR(harbourmaster.GetPosition().x, kHarbourmaster.x, 1e-3f);
        EXPECT_NEAR(harbourmaster.GetPosition().y, kHarbourmaster.y, 1e-3f);
        harbourmaster.SetVisibleToPlayer(1);
        harbourmaster.GetStatistics().WalkRate = 1.75f;
        CQVSCreature::MoveRequest request;
        request.point = point;
        request.areaId = quay.GetId();
        harbourmaster.QueueMoveToPoint(CQVSObject::kNewGroup, request);
        m_server->GetMainClock()->SetFixedStep(1, 20);
    }

};

TEST_F(DemoWalkTest, TheHarbourmasterWalksAcrossTheQuay)
{
    auto quay = std::make_unique<CQVSArea>(CResName("tw_quay"), 0, kInvalidObjectId);
    ASSERT_EQ(quay->LoadArea(0), 1);
    ASSERT_EQ(quay->GetRoomCount(), 3);
    m_server->GetCore()->module->SetCurrentArea(quay.get());
    {
        CQVSCreature* const found = FindHarbourmaster();
        ASSERT_NE(found, nullptr);
        CQVSCreature& harbourmaster = *found;
        SendHarbourmaster(harbourmaster, *quay, kStart);
        CQVWorldClock& clock = *m_server->GetMainClock();
        for (int frame = 0; frame < 500 && harbourmaster.GetQueuedActionCount() > 0; ++frame) {
            clock.Advance();
            m_server->GetAIMaster()->Update();
        }
        EXPECT_EQ(harbourmaster.GetQueuedActionCount(), 0);
        EXPECT_NEAR(harbourmaster.GetPosition().x, kStart.x, 1e-3f);
        EXPECT_NEAR(harbourmaster.GetPosition().y, kStart.y, 1e-3f);
        EXPECT_FLOAT_EQ(harbourmaster.GetOrientation().x, -1.0f) << "he faces the way he walked";
    }
    m_server->GetCore()->module->SetCurrentArea(nullptr);
}

TEST_F(DemoWalkTest, TheHarbourmasterWalksRoundThePillarByPathPointsToThePier)
{
    auto quay = std::make_unique<CQVSArea>(CResName("tw_quay"), 0, kInvalidObjectId);
    ASSERT_EQ(quay->LoadArea(0), 1);
    ASSERT_EQ(quay->GetPathPoints().size(), 4u);
    m_server->GetCore()->module->SetCurrentArea(quay.get());
    // A player on the quay keeps its creatures awake: asleep, they search
    // no paths.
    quay->AddPlayer();
    {
        CQVSCreature* const found = FindHarbourmaster();
        ASSERT_NE(found, nullptr);
        CQVSCreature& harbourmaster = *found;
        SendHarbourmaster(harbourmaster, *quay, kPier);
        CQVSPathSearch& walker = harbourmaster.GetPathSearch();
        quay->SetCurrentWalker(&walker);
        ASSERT_NE(quay->CheckStraightWalk(kHarbourmaster, kPier, &walker.personalSpace, 0, nullptr, walker.height),
                  CQVSArea::kWalkReached)
            << "the pillar stands in the way";
        CQVWorldClock& clock = *m_server->GetMainClock();
        float farthestFromTheLine = 0.0f;
        for (int frame = 0; frame < 2000 && harbourmaster.GetQueuedActionCount() > 0; ++frame) {
            clock.Advance();
            m_server->GetAIMaster()->Update();
            const Vector& at = harbourmaster.GetPosition();
            EXPECT_FALSE(at.x > 14.0f && at.x < 16.0f && at.y > 3.0f && at.y < 7.0f)
                << "inside the pillar at " << at.x << ", " << at.y;
            farthestFromTheLine = std::max(farthestFromTheLine, std::abs(at.y - 5.5f));
        }
        EXPECT_EQ(harbourmaster.GetQueuedActionCount(), 0);
        EXPECT_NEAR(harbourmaster.GetPosition().x, kPier.x, 1e-3f);
        EXPECT_NEAR(harbourmaster.GetPosition().y, kPier.y, 1e-3f);
        EXPECT_GT(farthestFromTheLine, 1.5f) << "he went round the pillar";
    }
    m_server->GetCore()->module->SetCurrentArea(nullptr);
}

// The cellar grating lies across his way to where arrivals start: the
// quay's instance file places it with its outline, and treading on it, he
// is the last to have entered it. The rats' side is hostile to the river
// watch, so he brings up the wave of two rats, one a tick, out of the drain
// by the strongbox, the one farther from him.
TEST_F(DemoWalkTest, WalkingOverTheCellarGratingBringsUpTheRats)
{
    // A started server, whose module factions come from the demo's
    // reputation table as a module load makes them, before its areas.
    m_server->StartUp();
    m_server->GetFactionRegistry()->LoadForModule();
    auto quay = std::make_unique<CQVSArea>(CResName("tw_quay"), 0, kInvalidObjectId);
    ASSERT_EQ(quay->LoadArea(0), 1);
    m_server->GetCore()->module->SetCurrentArea(quay.get());
    quay->AddPlayer();
    {
        const CQVSModule& module = *m_server->GetModule();
        const CQVSEncounter* const grating =
            m_server->FindEncounter(module.GetObjectByTag(CExoText("tw_rat_grating"), 0));
        ASSERT_NE(grating, nullptr);
        EXPECT_EQ(grating->ContainsPoint(6.5f, 6.0f), 1);
        EXPECT_EQ(grating->ContainsPoint(8.0f, 6.0f), 0);
        ASSERT_EQ(grating->spawnPoints.size(), 2u);

        CQVSCreature* const harbourmaster = FindHarbourmaster();
        ASSERT_NE(harbourmaster, nullptr);
        SendHarbourmaster(*harbourmaster, *quay, kStart);
        CQVWorldClock& clock = *m_server->GetMainClock();
        // Each update ticks the grating once: a rat at most.
        const auto update = [&] {
            const std::int32_t before = grating->numberSpawned;
            clock.Advance();
            m_server->GetAIMaster()->Update();
            EXPECT_LE(grating->numberSpawned - before, 1);
        };
        for (int frame = 0; frame < 500 && harbourmaster->GetQueuedActionCount() > 0; ++frame) {
            update();
        }
        EXPECT_EQ(grating->lastEntered, harbourmaster->GetId());
        EXPECT_EQ(grating->started, 1);
        for (int frame = 0; frame < 20 && !grating->spawnQueue.empty(); ++frame) {
            update();
        }
        EXPECT_TRUE(grating->spawnQueue.empty());
        EXPECT_EQ(grating->numberSpawned, 2);
        std::vector<const CQVSCreature*> rats;
        for (const ObjectId id : quay->GetObjectIds()) {
            const CQVSCreature* const creature = m_server->FindCreature(id);
            if (creature != nullptr && creature->encounterId == grating->GetId()) {
                rats.push_back(creature);
            }
        }
        ASSERT_EQ(rats.size(), 2u);
        for (const CQVSCreature* const rat : rats) {
            EXPECT_STREQ(rat->tag.GetChars(), "tw_quay_rat");
            EXPECT_FALSE(rat->IsPlayerCharacter());
            const Vector& at = rat->GetPosition();
            EXPECT_LT(std::hypot(at.x - 11.0f, at.y - 8.5f), 3.0f)
                << "by the strongbox's drain, not at " << at.x << ", " << at.y;
        }
    }
    m_server->GetCore()->module->SetCurrentArea(nullptr);
    quay.reset();
    m_server->TearDown();
}

} // namespace

// The demo's harbourmaster walks across the quay of the built demo data,
// from where the module places him to where new arrivals start.
#include <gtest/gtest.h>

#include "client/DemoDataFixture.h"

#include <memory>

#include "resources/CExoResourceManager.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSModule.h"
#include "server/app/CQVWorldClock.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSPathSearch.h"
#include "support/ScopedRules.h"

namespace {

constexpr std::int64_t kBudget = 8 * 1024 * 1024;
// The module's harbourmaster and start waypoint.
const Vector kHarbourmaster{10.0f, 6.0f, 0.0f};
const Vector kStart{4.0f, 6.0f, 0.0f};

class DemoWalkTest : public DemoDataFixture {
protected:
    void SetUp() override
    {
        DemoDataFixture::SetUp();
        m_resources = std::make_unique<CExoResourceManager>(kBudget);
        SetExoResourceManager(m_resources.get());
        ASSERT_TRUE(m_resources->AddDirectorySource("OVERRIDE:"));
        ASSERT_TRUE(m_resources->AddArchiveSource("MODULES:zel_tidewater", 1));
        m_rules = std::make_unique<Zel::Test::ScopedRules>();
        m_server = std::make_unique<CServerExoApp>();
        m_server->GetCore()->module = std::make_unique<CQVSModule>();
    }

    void TearDown() override
    {
        m_server.reset();
        m_rules.reset();
        SetExoResourceManager(nullptr);
        m_resources.reset();
        DemoDataFixture::TearDown();
    }

    std::unique_ptr<CExoResourceManager> m_resources;
    std::unique_ptr<Zel::Test::ScopedRules> m_rules;
    std::unique_ptr<CServerExoApp> m_server;
};

TEST_F(DemoWalkTest, TheHarbourmasterWalksAcrossTheQuay)
{
    auto quay = std::make_unique<CQVSArea>(CResName("tw_quay"), 0, kInvalidObjectId);
    ASSERT_EQ(quay->LoadArea(0), 1);
    ASSERT_EQ(quay->GetRoomCount(), 3);
    m_server->GetCore()->module->SetCurrentArea(quay.get());
    {
        CQVSCreature harbourmaster;
        harbourmaster.PlaceInArea(quay.get(), 0, 0, kHarbourmaster.x, kHarbourmaster.y, kHarbourmaster.z);
        harbourmaster.visibleToPlayer = 1;
        harbourmaster.GetStatistics().WalkRate = 1.75f;
        CQVSCreature::MoveRequest request;
        request.point = kStart;
        request.areaId = quay->GetId();
        harbourmaster.QueueMoveToPoint(CQVSObject::kNewGroup, request);

        CQVWorldClock& clock = *m_server->GetMainClock();
        clock.SetFixedStep(1, 20);
        for (int frame = 0; frame < 500 && harbourmaster.GetQueuedActionCount() > 0; ++frame) {
            clock.Advance();
            m_server->GetAIMaster()->Update();
        }
        EXPECT_EQ(harbourmaster.GetQueuedActionCount(), 0);
        EXPECT_NEAR(harbourmaster.GetPosition().x, kStart.x, 1e-3f);
        EXPECT_NEAR(harbourmaster.GetPosition().y, kStart.y, 1e-3f);
        EXPECT_FLOAT_EQ(harbourmaster.GetOrientation().x, -1.0f) << "he faces the way he walked";
        harbourmaster.RemoveFromArea(0);
    }
    m_server->GetCore()->module->SetCurrentArea(nullptr);
}

} // namespace

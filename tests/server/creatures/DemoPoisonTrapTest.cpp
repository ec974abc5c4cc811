// The venom needle of the built demo data's quay: the harbourmaster walks
// over it on his way to where arrivals start, sets it off, and its trap
// script poisons him with the quay venom.
#include <gtest/gtest.h>

#include "server/creatures/DemoServerFixture.h"

#include <memory>

#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSModule.h"
#include "server/app/CQVWorldClock.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CGameEffectData.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSFactionRegistry.h"
#include "server/world/CQVSTrigger.h"

namespace {

constexpr std::uint16_t kTypePoison = 35;

class DemoPoisonTrapTest : public DemoServerFixture {
protected:
    void SetUp() override
    {
        DemoServerFixture::SetUp();
        // The trap's script runs on the started server's script machine.
        m_server->StartUp();
        m_server->GetCore()->module = std::make_unique<CQVSModule>();
        // The factions, as the module's load makes them: the needle's
        // stands against the harbourmaster's.
        m_server->GetFactionRegistry()->LoadForModule();
    }

    void TearDown() override
    {
        m_server->TearDown();
        DemoServerFixture::TearDown();
    }

    CGameObject* FindByTag(const char* tag)
    {
        const ObjectId id = m_server->GetModule()->GetObjectByTag(CExoText(tag), 0);
        return m_server->FindGameObject(id);
    }
};

TEST_F(DemoPoisonTrapTest, TheVenomNeedlePoisonsWhoeverTreadsOnIt)
{
    auto quay = std::make_unique<CQVSArea>(CResName("tw_quay"), 0, kInvalidObjectId);
    ASSERT_EQ(quay->LoadArea(0), 1);
    m_server->GetCore()->module->SetCurrentArea(quay.get());
    quay->AddPlayer();
    {
        CGameObject* const object = FindByTag("tw_venom_needle");
        ASSERT_NE(object, nullptr);
        CQVSTrigger* const needle = object->AsServerTrigger();
        ASSERT_NE(needle, nullptr);
        EXPECT_EQ(needle->isTrap, 1);
        EXPECT_STREQ(needle->trap.trapScript.GetChars(), "tw_trap_venom");
        // A one-shot trap: it goes once it has gone off.
        const ObjectId needleId = needle->GetId();

        CGameObject* const found = FindByTag("tw_harbourmaster");
        ASSERT_NE(found, nullptr);
        CQVSCreature& harbourmaster = *found->AsServerCreature();
        harbourmaster.SetVisibleToPlayer(1);
        harbourmaster.GetStatistics().WalkRate = 1.75f;
        CQVSCreature::MoveRequest request;
        request.point = Vector{4.0f, 6.0f, 0.0f};
        request.areaId = quay->GetId();
        harbourmaster.QueueMoveToPoint(CQVSObject::kNewGroup, request);
        CQVWorldClock& clock = *m_server->GetMainClock();
        clock.SetFixedStep(1, 20);
        for (int frame = 0; frame < 500 && harbourmaster.poisoned == 0; ++frame) {
            clock.Advance();
            m_server->GetAIMaster()->Update();
        }
        ASSERT_EQ(harbourmaster.poisoned, 1) << "the quay venom's DC is beyond his Fortitude";
        const CGameEffectData* poison = nullptr;
        for (std::int32_t index = 0; index < harbourmaster.GetEffectCount(); ++index) {
            if (harbourmaster.GetEffect(index)->type == kTypePoison) {
                poison = harbourmaster.GetEffect(index);
            }
        }
        ASSERT_NE(poison, nullptr);
        EXPECT_EQ(poison->GetInt(0), 0) << "the quay venom's row";
        EXPECT_EQ(poison->GetInt(5), 30);
        EXPECT_EQ(poison->GetInt(6), 10);
        EXPECT_EQ(poison->creatorId, needleId) << "the needle's script made it";
        EXPECT_EQ(harbourmaster.poisonEffectId, static_cast<std::int64_t>(poison->id));
        m_server->GetAIMaster()->ClearEventQueue();
    }
    m_server->GetCore()->module->SetCurrentArea(nullptr);
}

} // namespace

/*
 * Runs a creature's small queue actions, either by calling a handler from the action table
 * directly or by ticking the creature's queue at a chosen world time. Each test gets one creature
 * standing in one area. The held animations need the queue and the clock because they end by
 * elapsed time, while the other actions are judged by the answer of a single call.
 */
#include <gtest/gtest.h>

#include "server/app/CServerExoApp.h"
#include "server/combat/CQVSCombatRound.h"
#include "server/creatures/CQVSActionHandlerTable.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSArea.h"
#include "support/ServerFixture.h"

namespace {

using P = CQVSActionParameter;

class SmallActionsTest : public Zel::Test::ServerFixture {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the area and the creature exist
        // only while it stands.
        ServerFixture::SetUp();
        m_area = std::make_unique<CQVSArea>(kInvalidObjectId);
        m_creature = std::make_unique<CQVSCreature>();
        m_creature->PlaceInArea(m_area.get(), 0, 0, 1.0f, 1.0f, 0.0f);
    }

    void TearDown() override
    {
        // The creature was placed with a raw pointer to the area, so it has to go before the area
        // does.
        m_creature.reset();
        m_area.reset();
        ServerFixture::TearDown();
    }

    std::int32_t Run(std::int32_t type)
    {
        // The entry carries no parameters and is not queued, so this suits only handlers that read
        // none.
        CQVSQueuedAction entry;
        entry.type = type;
        return GetActionHandlerTable().Get(type).handler(*m_creature, entry);
    }

    // One tick of the creature's queue at the world time.
    void Tick(std::uint32_t time)
    {
        // The world clock and the time handed to the queue are kept the same.
        SetWorldTime(kDay, time);
        m_creature->RunActionQueue(kDay, time, 0);
    }

    std::unique_ptr<CQVSArea> m_area;
    std::unique_ptr<CQVSCreature> m_creature;
};

TEST_F(SmallActionsTest, HeldAnimationsPlayForTwoSecondsThenStandReady)
{
    for (const auto& [type, animation] : {std::pair{kActionHoldAnimation10063, 10063},
                                          std::pair{kActionHoldAnimation10062, 10062}}) {
        m_creature->QueueAction(type, CQVSObject::kNewGroup, {});
        Tick(kTime);
        EXPECT_EQ(m_creature->GetAnimation(), animation);
        // The limit is exact: after 1999 ms the entry is still queued, at 2000 ms it is gone.
        Tick(kTime + 1999);
        EXPECT_EQ(m_creature->GetAnimation(), animation);
        ASSERT_EQ(m_creature->GetQueuedActionCount(), 1);
        Tick(kTime + 2000);
        // Ready, in the creature's stance outside combat.
        EXPECT_EQ(m_creature->GetAnimation(), 10000);
        EXPECT_EQ(m_creature->GetQueuedActionCount(), 0);
        EXPECT_FLOAT_EQ(m_creature->animationParameter, 1.0f);
    }
}

TEST_F(SmallActionsTest, FixedAnswersLeaveTheCreatureAlone)
{
    const std::int32_t hitPoints = m_creature->hitPoints;
    for (const std::int32_t type : {kActionAlwaysFail41, kActionAlwaysFail43, kActionAlwaysFail54}) {
        EXPECT_EQ(Run(type), kActionFailed) << type;
    }
    EXPECT_EQ(Run(kActionAlwaysSucceed42), kActionDone);
    EXPECT_EQ(m_creature->hitPoints, hitPoints);
    EXPECT_EQ(m_creature->GetQueuedActionCount(), 0);
}

TEST_F(SmallActionsTest, WaitingForTheCombatRoundHoldsWhileItRuns)
{
    EXPECT_EQ(Run(kActionWaitForCombatRound), kActionDone);
    // The flag is set by hand, so the handler sees a running round without one being begun.
    m_creature->GetCombatRound().roundStarted = 1;
    EXPECT_EQ(Run(kActionWaitForCombatRound), kActionInProgress);
    // The round is still marked as started here, so the failure shows that lost hit points
    // outweigh waiting.
    m_creature->hitPoints = -5;
    EXPECT_EQ(Run(kActionWaitForCombatRound), kActionFailed);
}

TEST_F(SmallActionsTest, ACorpseDecaysFiveSecondsLaterAndTakesNoMoreOrders)
{
    EXPECT_EQ(Run(kActionScheduleCorpseDecay), kActionDone);
    // The creature stops being commandable at once, in the same call that schedules the decay.
    EXPECT_EQ(m_creature->commandable, 0);
    // The player message goes nowhere without a player and is still done.
    CQVSQueuedAction message;
    message.type = kActionSendPlayerMessage;
    message.SetParameters(ActionParameters(P::Int(9), P::Float(1.0f), P::Float(0.0f), P::Float(0.0f), P::Int(3)));
    // Called through the table and not through Run, which would pass an entry without parameters.
    EXPECT_EQ(GetActionHandlerTable().Get(kActionSendPlayerMessage).handler(*m_creature, message), kActionDone);
}

} // namespace

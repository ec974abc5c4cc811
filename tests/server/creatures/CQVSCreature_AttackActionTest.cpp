// The attack action: who may attack what, closing in or backing off, the
// pairing of two fighters' rounds, and the combat step's refusal.
#include <gtest/gtest.h>

#include "server/combat/CQVSCombatRound.h"
#include "server/creatures/CQVSCreature.h"
#include "server/creatures/ObjectActionFixture.h"

namespace {

using P = CQVSActionParameter;

class AttackActionTest : public ObjectActionFixture {
protected:
    static CQVSQueuedAction AttackEntry(ObjectId target)
    {
        CQVSQueuedAction entry;
        entry.type = kActionAttackObject;
        entry.SetParameters(ActionParameters(P::Int(0), P::Object(target), P::Int(1), P::Int(10009), P::Int(1500),
                                             P::Int(1), P::Int(0), P::Int(0), P::Int(4), P::Int(0)));
        return entry;
    }

    CQVSCreature& Foe(float x)
    {
        CQVSCreature& foe = Make<CQVSCreature>(x);
        foe.hitPoints = 100;
        return foe;
    }
};

TEST_F(AttackActionTest, AttacksOnOneselfTheDeadOrTheUnseenEnd)
{
    CQVSCreature& hero = Hero();
    hero.hitPoints = 100;
    CQVSQueuedAction self = AttackEntry(hero.GetId());
    EXPECT_EQ(hero.RunAttackAction(self), kActionFailed);
    EXPECT_EQ(hero.GetAnimation(), 10000);

    CQVSCreature& dead = Foe(2.0f);
    dead.hitPoints = -20;
    CQVSQueuedAction onDead = AttackEntry(dead.GetId());
    EXPECT_EQ(hero.RunAttackAction(onDead), kActionDone);

    CQVSCreature& brute = Foe(3.0f);
    CQVSQueuedAction unseen = AttackEntry(hero.GetId());
    EXPECT_EQ(brute.RunAttackAction(unseen), kActionDone) << "an AI attacker must perceive its target";
    EXPECT_EQ(brute.GetCombatRound().roundStarted, 0);
}

TEST_F(AttackActionTest, APlayerAttacksFromTooCloseWhereTheAIBacksOff)
{
    CQVSCreature& hero = Hero();
    hero.hitPoints = 100;
    CQVSCreature& foe = Foe(1.05f);
    CQVSQueuedAction close = AttackEntry(foe.GetId());
    EXPECT_EQ(hero.RunAttackAction(close), kActionDone);
    EXPECT_EQ(hero.GetCombatRound().roundStarted, 1) << "the player's creature attacks at once";
    EXPECT_EQ(hero.GetCombatRound().actionsThisRound, 1);
    EXPECT_EQ(hero.GetCombatRound().roundPaused, 1);
    EXPECT_EQ(foe.GetCombatRound().roundStarted, 1) << "the leader starts both rounds";
    EXPECT_EQ(foe.engagedMarker, 1);
    EXPECT_EQ(hero.currentAttackTarget, foe.GetId());

    CQVSCreature& brute = Foe(1.1f);
    CQVSCreature& victim = Foe(1.15f);
    brute.AddPerceptionEntry(victim.GetId(), 1, 1, 0, 0);
    CQVSQueuedAction backOff = AttackEntry(victim.GetId());
    EXPECT_EQ(brute.RunAttackAction(backOff), kActionDone);
    EXPECT_EQ(brute.GetCombatRound().roundStarted, 0);
    const std::vector<std::int32_t> queued = Types(brute);
    ASSERT_EQ(queued.size(), 2u);
    EXPECT_EQ(queued[0], kActionMoveToPoint);
    EXPECT_EQ(queued[1], kActionAttackObject) << "the attack looks again once it stands back";
}

TEST_F(AttackActionTest, TheFollowerWaitsForItsLeader)
{
    CQVSCreature& hero = Hero();
    hero.hitPoints = 100;
    CQVSCreature& brute = Foe(1.0f);
    // Within reach, not too close.
    brute.SetPosition(Vector{1.25f + brute.GetReachTo(hero.GetId(), 0), 0.0f, 0.0f}, 0, 1);
    brute.AddPerceptionEntry(hero.GetId(), 1, 1, 0, 0);
    hero.attackTarget = brute.GetId();
    hero.GetCombatRound().master = 1;
    CQVSQueuedAction entry = AttackEntry(hero.GetId());
    EXPECT_EQ(brute.RunAttackAction(entry), kActionInProgress);
    EXPECT_EQ(brute.GetCombatRound().roundStarted, 0);
}

TEST_F(AttackActionTest, AFailedCombatStepEndsThePause)
{
    CQVSCreature& hero = Hero();
    CQVSCreature& foe = Foe(3.0f);
    CQVSCombatRound& round = hero.GetCombatRound();
    round.SetPaused(1, hero.GetId());
    round.AddPauseTime(500, 0);
    // The test area has no walkmesh: no step can be walked.
    hero.CombatStep(3, 500, foe.GetId());
    EXPECT_EQ(round.roundPaused, 0);
    EXPECT_EQ(round.pauseTimer, 0);
}

} // namespace

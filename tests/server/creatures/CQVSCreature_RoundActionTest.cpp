// The requests scheduled in a combat round and the round action that
// performs them: the limit of four, the order they fall due in, and one
// attack per round.
#include <gtest/gtest.h>

#include "server/combat/CQVSCombatRound.h"
#include "server/creatures/CQVSCreature.h"
#include "server/creatures/ObjectActionFixture.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSFaction.h"
#include "server/world/CQVSFactionRegistry.h"

namespace {

using P = CQVSActionParameter;

// Hero() and Make() come from the base fixture. Each test builds its own entry through the helper
// below, because RunRoundAction writes back into the entry it is given.
class RoundActionTest : public ObjectActionFixture {
protected:
    // The round action entry as the request functions queue it.
    static CQVSQueuedAction RoundActionEntry()
    {
        CQVSQueuedAction entry;
        entry.type = kActionRunCombatStep;
        // Parameter 0 starts at 1. A run that hands an attack to the creature's queue sets it to
        // 0, which the one-per-round test reads back.
        entry.SetParameters(ActionParameters(P::Int(1)));
        return entry;
    }
};

TEST_F(RoundActionTest, TheRoundKeepsFourRequestsInTheOrderTheyFallDue)
{
    CQVSCreature& hero = Hero();
    CQVSCreature& foe = Make<CQVSCreature>(3.0f);
    CQVSCombatRound& round = hero.GetCombatRound();
    // Attacks 0 to 3 fill the round and attack 4 finds it full. Only attack 1 asks for 11, so its
    // place in the list can be recognised.
    for (int attack = 0; attack < 5; ++attack) {
        round.ScheduleAttack(foe.GetId(), attack == 1 ? 11 : 0, 1, 900, 2);
    }
    ASSERT_EQ(round.scheduledActions.size(), 4u) << "the fifth attack is dropped";
    // The request made second must also sit second, and its non-zero 11 has turned it into a
    // special attack.
    const CQVSRoundAction& second = **std::next(round.scheduledActions.begin());
    EXPECT_EQ(second.actionType, CQVSRoundAction::kSpecialAttack);
    EXPECT_EQ(second.specialAttack, 11);
    EXPECT_EQ(round.scheduledActions.front()->animation, 10009);
    EXPECT_EQ(round.scheduledActions.front()->animationTime, 1500) << "the asked time is not used";
    EXPECT_EQ(round.scheduledActions.front()->numAttacks, 2);
    // Scheduling alone already sets the attack target; nothing has been performed yet.
    EXPECT_EQ(hero.attackTarget, foe.GetId());

    // A later due time sorts behind, an explicit place goes where asked.
    round.FlushScheduledActions();
    // A place of -1 asks for sorting by actionTimer, so 500, 100, 300 end up as 100, 300, 500.
    for (const std::int32_t due : {500, 100, 300}) {
        auto action = std::make_unique<CQVSRoundAction>();
        action->actionTimer = due;
        // The round takes ownership of the action, so the loop has to make a new one on each pass.
        round.InsertRoundAction(std::move(action), -1);
    }
    auto placed = std::make_unique<CQVSRoundAction>();
    placed->actionTimer = 999;
    // Place 1 means directly behind the first entry, whatever the timer says: 999 lands between
    // 100 and 300.
    round.InsertRoundAction(std::move(placed), 1);
    std::vector<std::int32_t> order;
    for (const auto& action : round.scheduledActions) {
        order.push_back(action->actionTimer);
    }
    EXPECT_EQ(order, (std::vector<std::int32_t>{100, 999, 300, 500}));

    // No attack on a dead creature or on oneself while dead.
    round.FlushScheduledActions();
    // Hit points of -20 make the foe a dead target, so the first request below is refused. The
    // second names an id taken from no creature of this test and is refused as well.
    foe.hitPoints = -20;
    round.ScheduleAttack(foe.GetId(), 0, 1, 1500, 1);
    round.ScheduleAttack(0x00ABCDEF, 0, 1, 1500, 1);
    EXPECT_TRUE(round.scheduledActions.empty());
    // Removing from an empty list reports 0; with an action to remove, the call reports 1.
    EXPECT_EQ(round.RemoveLastRoundAction(), 0);
}

TEST_F(RoundActionTest, TwoAttacksArePerformedOnePerRound)
{
    CQVSCreature& hero = Hero();
    CQVSCreature& foe = Make<CQVSCreature>(3.0f);
    CQVSCombatRound& round = hero.GetCombatRound();
    // The round has to be running before the round action is tried: once it has ended, the same
    // call answers kActionDone.
    round.InitializeNewRound(foe.GetId(), 0, 0, 0, 0);
    round.ScheduleAttack(foe.GetId(), 0, 1, 1500, 1);
    // Scheduled second, so it has to wait for the next round. Its 2 is the value that turns up
    // again as parameter 7 of the queued attack.
    round.ScheduleScriptedAttack(foe.GetId(), 2, 7, 9);

    CQVSQueuedAction entry = RoundActionEntry();
    // The round action does not strike by itself. It takes the first request out of the round,
    // queues it on the creature as a kActionAttackObject entry and asks to be run again.
    EXPECT_EQ(hero.RunRoundAction(entry), kActionRequeue);
    // Starting at -1 keeps a value that was not written from passing for the expected 0.
    std::int32_t flag = -1;
    EXPECT_TRUE(entry.GetInt(0, flag));
    EXPECT_EQ(flag, 0);
    ASSERT_FALSE(hero.GetActionQueue().empty());
    // This reference points into the creature's queue, so it must not be used after
    // ClearActionQueue further down.
    const CQVSQueuedAction& attack = hero.GetActionQueue().front();
    EXPECT_EQ(attack.type, kActionAttackObject);
    ObjectId target = kInvalidObjectId;
    std::int32_t type = 0;
    std::int32_t animation = 0;
    std::int32_t p8 = 0;
    EXPECT_TRUE(attack.GetObjectId(1, target));
    EXPECT_TRUE(attack.GetInt(2, type));
    EXPECT_TRUE(attack.GetInt(3, animation));
    EXPECT_TRUE(attack.GetInt(8, p8));
    EXPECT_EQ(target, foe.GetId());
    EXPECT_EQ(type, CQVSRoundAction::kAttack);
    EXPECT_EQ(animation, 10009);
    EXPECT_EQ(p8, 4);
    EXPECT_EQ(round.GetCurrentActionType(), CQVSRoundAction::kAttack);

    // The attack counts for the round: the second waits for the next one.
    round.actionsThisRound = 1;
    // The count was set by hand because the queued attack is not run here. With one action
    // counted, the call only waits and leaves the second request in the list.
    EXPECT_EQ(hero.RunRoundAction(entry), kActionInProgress);
    EXPECT_EQ(round.scheduledActions.size(), 1u);
    round.EndCombatRound(0);
    // Ending the round and beginning a new one lets an attack go again, while the waiting request
    // survives both calls.
    round.InitializeNewRound(foe.GetId(), 0, 0, 0, 0);
    // Clears away the first attack, so that front() below is the scripted one.
    hero.ClearActionQueue(0);
    EXPECT_EQ(hero.RunRoundAction(entry), kActionRequeue);
    EXPECT_TRUE(round.scheduledActions.empty());
    const CQVSQueuedAction& scripted = hero.GetActionQueue().front();
    std::int32_t p0 = 0;
    std::int32_t p7 = 0;
    EXPECT_TRUE(scripted.GetInt(0, p0));
    EXPECT_TRUE(scripted.GetInt(7, p7));
    EXPECT_EQ(p0, 1);
    EXPECT_EQ(p7, 2) << "the forced result";

    // A paused round holds the action; without a round it ends.
    round.SetPaused(1, hero.GetId());
    // The pause is tried while the round still runs, since an ended round would answer kActionDone
    // instead.
    EXPECT_EQ(hero.RunRoundAction(entry), kActionInProgress);
    round.SetPaused(0, kInvalidObjectId);
    round.EndCombatRound(0);
    EXPECT_EQ(hero.RunRoundAction(entry), kActionDone);
}

TEST_F(RoundActionTest, ATypeTwoActionIsFoundAndRemovedByType)
{
    CQVSCombatRound& round = Hero().GetCombatRound();
    // One action of type 1 due at 0 and two of type 2 due at 50, so that a mix-up of type and due
    // time would show.
    for (const std::uint8_t type : {1, 2, 2}) {
        auto action = std::make_unique<CQVSRoundAction>();
        action->actionType = type;
        action->actionTimer = type == 2 ? 50 : 0;
        round.InsertRoundAction(std::move(action), -1);
    }
    // At 10 only the type 1 action is due, and it does not count. At 50 the timer equals the due
    // time, which is enough.
    round.timer = 10;
    EXPECT_EQ(round.HasDueType2Action(), 0);
    round.timer = 50;
    EXPECT_EQ(round.HasDueType2Action(), 1);
    // Both type 2 actions go in one call and the type 1 action stays, which is the one removed
    // next.
    round.RemoveType2Actions();
    EXPECT_EQ(round.scheduledActions.size(), 1u);
    EXPECT_EQ(round.RemoveLastRoundAction(), 1);
    EXPECT_EQ(round.PopDueRoundAction(), nullptr);
}

TEST_F(RoundActionTest, AfterATargetFallsTheFightTurnsToTheNearestHostile)
{
    CQVSFactionRegistry& factions = *m_server->GetFactionRegistry();
    // The player's creature stands for faction 0.
    factions.SetReputation(0, 2, 0);
    // The reputation is set in both directions between 0 and 2, although the hero is enrolled in
    // faction 1 below.
    factions.SetReputation(2, 0, 0);
    CQVSCreature& hero = Hero();
    hero.hitPoints = 100;
    // Sets the faction in the statistics, enrols the creature with that faction and attaches it to
    // the area, so that all three agree on who stands where.
    const auto join = [&](CQVSCreature& creature, std::int32_t faction) {
        creature.GetStatistics().FactionID = faction;
        factions.GetFactionById(faction)->EnrollMember(creature.GetId(), 1);
        m_area->AttachObject(creature.GetId(), 0);
    };
    join(hero, 1);
    // The return type is spelled out because a lambda would otherwise return the creature by
    // value.
    const auto foe = [&](float x) -> CQVSCreature& {
        CQVSCreature& made = Make<CQVSCreature>(x);
        made.hitPoints = 100;
        join(made, 2);
        return made;
    };
    // The foe at 9 is 1 away from the fallen one and the foe at 2 is 6 away, so a search round the
    // fallen creature must pick the former.
    CQVSCreature& fallen = foe(8.0f);
    CQVSCreature& besideFallen = foe(9.0f);
    CQVSCreature& besideHero = foe(2.0f);
    // Set only now, because the foe lambda gives each creature it makes 100 hit points.
    fallen.hitPoints = -20;
    CQVSCombatRound& round = hero.GetCombatRound();

    hero.ContinueAfterRound(1, 0, fallen.GetId());
    EXPECT_EQ(hero.attackTarget, besideFallen.GetId()) << "round the candidate first";
    EXPECT_EQ(hero.targetChangedMarker, 1);
    ASSERT_EQ(round.scheduledActions.size(), 1u);
    EXPECT_EQ(round.scheduledActions.front()->target, besideFallen.GetId());

    // The list is emptied before each further call, so that what it holds afterwards comes from
    // that call alone.
    round.FlushScheduledActions();
    besideFallen.hitPoints = -20;
    hero.ContinueAfterRound(1, 0, fallen.GetId());
    EXPECT_EQ(hero.attackTarget, besideHero.GetId()) << "then round itself";

    round.FlushScheduledActions();
    besideHero.hitPoints = -20;
    // Any value but 0 would do; it lets the reset to 0 below be seen.
    hero.combatMode = 3;
    hero.ContinueAfterRound(1, 0, fallen.GetId());
    EXPECT_TRUE(round.scheduledActions.empty()) << "with none it stands down";
    EXPECT_EQ(hero.combatMode, 0);
    EXPECT_EQ(hero.GetAttentionTargetId(), kInvalidObjectId);
}

} // namespace

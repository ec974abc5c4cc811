// The pairing of two creatures' rounds, and what the end of a round does
// beyond its clock: targets that stand open, force points held within their
// maximum, the player's auto-pause, and the player's creature carrying on
// against the next hostile creature.
#include "server/combat/CQVSCombatRound.h"

#include <gtest/gtest.h>

#include <vector>

#include "server/creatures/CQVSCreature.h"
#include "server/creatures/ObjectActionFixture.h"
#include "server/rules/CGameEffectData.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSDoor.h"

namespace {

// Records the auto-pauses the client is asked for.
class AutoPauseLink : public ObjectActionLink {
public:
    // The options are a bit mask, so a test switches one on by assigning its constant.
    bool IsAutoPauseOptionOn(std::uint32_t option) const override { return (options & option) != 0; }
    bool IsPartyLeaderInCombat() const override { return leaderInCombat; }
    bool IsGamePaused() const override { return paused; }
    void AutoPauseGame(std::int32_t reason) override { reasons.push_back(reason); }

    // By default only the option is lacking for an auto-pause: the leader counts as in combat and
    // the game as running.
    std::uint32_t options = 0;
    bool leaderInCombat = true;
    bool paused = false;
    std::vector<std::int32_t> reasons;
};

// Adds living fighters, faction reputations and the recording link to the object fixture, so that
// pairing and the end of a round can be tested with creatures that really stand in an area.
class CombatRoundPairingTest : public ObjectActionFixture {
protected:
    void SetUp() override
    {
        ObjectActionFixture::SetUp();
        // The link is set after the base set-up, so that it is the one in force when the test body
        // runs.
        SetServerClientLink(&m_pauseLink);
    }

    // A living creature of the faction in the area, x metres along.
    CQVSCreature& Fighter(float x, std::int32_t faction)
    {
        CQVSCreature& creature = Make<CQVSCreature>(x);
        // The hit points make the creature count as alive; tests fell one by setting them to -5.
        creature.maxHitPoints = 20;
        creature.hitPoints = 20;
        creature.GetStatistics().FactionID = faction;
        m_area->AttachObject(creature.GetId(), 0);
        return creature;
    }

    // The hero (faction 0) and faction 1 loathe each other.
    void MakeEnemies()
    {
        // Reputation is held per direction, so both must be set to 0 for the hostility to be
        // mutual.
        m_server->GetFactionRegistry()->SetReputation(1, 0, 0);
        m_server->GetFactionRegistry()->SetReputation(0, 1, 0);
    }

    CQVSCreature& LivingHero()
    {
        CQVSCreature& hero = Hero();
        hero.maxHitPoints = 30;
        hero.hitPoints = 30;
        m_area->AttachObject(hero.GetId(), 0);
        return hero;
    }

    // Gives the targets in schedule order, so one comparison checks both how many actions wait and
    // whom they are against.
    static std::vector<ObjectId> ScheduledTargets(const CQVSCombatRound& round)
    {
        std::vector<ObjectId> targets;
        for (const auto& action : round.scheduledActions) {
            targets.push_back(action->target);
        }
        return targets;
    }

    AutoPauseLink m_pauseLink;
};

TEST_F(CombatRoundPairingTest, ATargetIsEngagedOnlyWhenFreeOrFightingTheAttacker)
{
    CQVSCreature& attacker = Fighter(2.0f, 1);
    CQVSCreature& other = Fighter(3.0f, 1);
    CQVSCreature& target = Fighter(4.0f, 2);
    CQVSCombatRound& round = attacker.GetCombatRound();
    // An object that is not a creature, here the area, is never engaged.
    EXPECT_EQ(round.ShouldEngage(m_area->GetId()), 0);
    EXPECT_EQ(round.ShouldEngage(target.GetId()), 1);
    target.attackTarget = other.GetId();
    EXPECT_EQ(round.ShouldEngage(target.GetId()), 0);
    // The target still attacks the other creature, but casting at the attacker is enough to count
    // as fighting it.
    target.spellTarget = attacker.GetId();
    EXPECT_EQ(round.ShouldEngage(target.GetId()), 1);
    target.spellTarget = kInvalidObjectId;
    target.attackTarget = attacker.GetId();
    EXPECT_EQ(round.ShouldEngage(target.GetId()), 1);
    // The target still attacks the attacker, so the nonzero state row alone makes the difference
    // and outweighs the fight.
    target.stateScriptRow = 1;
    EXPECT_EQ(round.ShouldEngage(target.GetId()), 0);
}

TEST_F(CombatRoundPairingTest, ThePlayersCreatureIsEngagedOnlyByWhatItFights)
{
    CQVSCreature& hero = LivingHero();
    CQVSCreature& attacker = Fighter(2.0f, 1);
    CQVSCreature& bystander = Fighter(3.0f, 1);
    CQVSCombatRound& round = attacker.GetCombatRound();
    // Free, but fighting nothing: the player has not taken up the fight.
    EXPECT_EQ(round.ShouldEngage(hero.GetId()), 0);
    // A spell aimed at the attacker is enough, without any attack target.
    hero.spellTarget = attacker.GetId();
    EXPECT_EQ(round.ShouldEngage(hero.GetId()), 1);
    hero.spellTarget = kInvalidObjectId;
    hero.attackTarget = attacker.GetId();
    EXPECT_EQ(round.ShouldEngage(hero.GetId()), 1);
    // A request for another target counts before the current attack: the hero still attacks the
    // attacker, but is about to turn away.
    hero.requestedAttackTarget = bystander.GetId();
    EXPECT_EQ(round.ShouldEngage(hero.GetId()), 0);
    hero.requestedAttackTarget = attacker.GetId();
    EXPECT_EQ(round.ShouldEngage(hero.GetId()), 1);
    // The request alone is not enough either. It names the attacker, but the current attack is on
    // the bystander, so the hero is not engaged.
    hero.attackTarget = bystander.GetId();
    EXPECT_EQ(round.ShouldEngage(hero.GetId()), 0);
}

TEST_F(CombatRoundPairingTest, TheLeaderOfAPairIsThePlayerOrTheOneNotAnswered)
{
    CQVSCreature& hero = LivingHero();
    CQVSCreature& attacker = Fighter(2.0f, 1);
    CQVSCreature& target = Fighter(3.0f, 2);
    CQVSCreature& other = Fighter(4.0f, 2);
    CQVSCombatRound& round = attacker.GetCombatRound();
    // With the second argument 0 nobody leads, even against a free target that would otherwise be
    // led.
    EXPECT_EQ(round.ShouldLeadPair(target.GetId(), 0), 0);
    // There is no pair to lead with something that is not a creature.
    EXPECT_EQ(round.ShouldLeadPair(m_area->GetId(), 1), 0);
    EXPECT_EQ(round.ShouldLeadPair(target.GetId(), 1), 1);
    // A target that fights back does not take the lead by that alone; it does so only once its own
    // round is marked as master, as set next.
    target.attackTarget = attacker.GetId();
    EXPECT_EQ(round.ShouldLeadPair(target.GetId(), 1), 1);
    target.GetCombatRound().master = 1;
    EXPECT_EQ(round.ShouldLeadPair(target.GetId(), 1), 0);
    // The target now fights somebody else, so the attacker cannot lead it although the target is
    // no master.
    target.attackTarget = other.GetId();
    target.GetCombatRound().master = 0;
    EXPECT_EQ(round.ShouldLeadPair(target.GetId(), 1), 0);
    // The player's creature always leads.
    EXPECT_EQ(hero.GetCombatRound().ShouldLeadPair(target.GetId(), 1), 1);
}

TEST_F(CombatRoundPairingTest, AnOpenDoorOrContainerIsNoLongerTheRoundsTarget)
{
    CQVSCreature& fighter = Fighter(1.0f, 1);
    CQVSDoor& door = Make<CQVSDoor>(2.0f);
    CQVSPlaceable& chest = Make<CQVSPlaceable>(3.0f);
    CQVSCombatRound& round = fighter.GetCombatRound();
    round.InitializeNewRound(door.GetId(), 0, 0, 0, 0);
    // The door is still closed, so the end of the round keeps it as the target.
    round.EndCombatRound(0);
    EXPECT_EQ(round.roundTarget, door.GetId());
    door.SetOpenState(CQVSDoor::kStateOpen1, 0);
    // No new round is started in between: the target kept by the first end is looked at again, and
    // only the door's state has changed.
    round.EndCombatRound(0);
    EXPECT_EQ(round.roundTarget, kInvalidObjectId);

    round.InitializeNewRound(chest.GetId(), 0, 0, 0, 0);
    round.EndCombatRound(0);
    EXPECT_EQ(round.roundTarget, chest.GetId());
    // A container is judged by its own open flag, where the door went through its open state.
    chest.open = 1;
    round.EndCombatRound(0);
    EXPECT_EQ(round.roundTarget, kInvalidObjectId);
}

TEST_F(CombatRoundPairingTest, ARefillForceEffectFillsTheForcePointsAtEachRoundsEnd)
{
    CQVSCreature& fighter = Fighter(1.0f, 1);
    CQVSCreatureStatistics& statistics = fighter.GetStatistics();
    statistics.Classes[0].ClassLevel = 4;
    // The maximum is asked from the creature and not written as a number, so the test holds
    // whatever the class gives.
    const std::int32_t maximum = fighter.ComputeMaxForcePoints();
    statistics.CurrentForce = 0;
    // Without the effect the end of a round restores nothing, which makes the later refill
    // attributable to the effect.
    fighter.GetCombatRound().EndCombatRound(0);
    EXPECT_EQ(statistics.CurrentForce, 0);

    // Through the effect, as a script or item grants it.
    auto* refill = new CGameEffectData(1);
    refill->type = 98;
    refill->SetDurationType(2);
    // The id is read before the effect is handed to the creature, and the later removal needs
    // nothing but this id.
    const std::uint64_t id = refill->id;
    fighter.ApplyGameEffect(refill, 0, 0);
    fighter.GetCombatRound().EndCombatRound(0);
    EXPECT_EQ(statistics.CurrentForce, maximum);
    // The refill sets the points to the maximum and does not add to them, so 7 too many are cut
    // back as well.
    statistics.CurrentForce = static_cast<std::int16_t>(maximum + 7);
    fighter.GetCombatRound().EndCombatRound(0);
    EXPECT_EQ(statistics.CurrentForce, maximum);

    fighter.RemoveGameEffectById(id);
    // With the effect gone, 1 stays 1, so the refill is decided anew at each round's end.
    statistics.CurrentForce = 1;
    fighter.GetCombatRound().EndCombatRound(0);
    EXPECT_EQ(statistics.CurrentForce, 1);
}

TEST_F(CombatRoundPairingTest, ThePlayersRoundEndPausesTheGameWhenTheOptionIsOn)
{
    CQVSCreature& hero = LivingHero();
    CQVSCreature& raider = Fighter(2.0f, 1);
    CQVSCreature& guard = Fighter(3.0f, 1);
    // Starts a fresh round and ends it at once, so every call below is one complete round; the
    // flag says whether the end actions run.
    const auto endRound = [](CQVSCreature& creature, ObjectId target, std::int32_t flag) {
        creature.GetCombatRound().InitializeNewRound(target, 0, 0, 0, 0);
        creature.GetCombatRound().EndCombatRound(flag);
    };
    // Everything but the option is in place here, so the option alone holds the pause back.
    endRound(hero, raider.GetId(), 1);
    EXPECT_TRUE(m_pauseLink.reasons.empty());

    // The option stays on for the rest of the test, so each later call fails for one other reason
    // only.
    m_pauseLink.options = CServerClientLink::kAutoPauseEndOfRound;
    endRound(hero, raider.GetId(), 1);
    EXPECT_EQ(m_pauseLink.reasons, std::vector<std::int32_t>{5});
    // Not at a round ended without its end actions, not for a creature the
    // player does not lead, not while paused or out of combat.
    endRound(hero, raider.GetId(), 0);
    endRound(guard, raider.GetId(), 1);
    m_pauseLink.paused = true;
    endRound(hero, raider.GetId(), 1);
    // The paused state is taken back before the combat state is changed, so that the last call
    // tests the latter alone.
    m_pauseLink.paused = false;
    m_pauseLink.leaderInCombat = false;
    endRound(hero, raider.GetId(), 1);
    // Still the single reason from the one round that met every condition.
    EXPECT_EQ(m_pauseLink.reasons.size(), 1u);
}

TEST_F(CombatRoundPairingTest, ThePlayersCreatureTurnsToTheNearestHostileWhenItsTargetFalls)
{
    MakeEnemies();
    // The candidates are a hostile one at 2.5, another at 3.0 and a friendly one at 1.5, which
    // must be passed over because it is not hostile.
    CQVSCreature& hero = LivingHero();
    CQVSCreature& first = Fighter(2.0f, 1);
    CQVSCreature& near = Fighter(2.5f, 1);
    Fighter(3.0f, 1);
    CQVSCreature& friendly = Fighter(1.5f, 0);
    static_cast<void>(friendly);
    CQVSCombatRound& round = hero.GetCombatRound();
    round.InitializeNewRound(first.GetId(), 0, 0, 0, 0);
    hero.attackTarget = first.GetId();
    // The fallen target stays in the area and its id still finds it, so it is dropped for its hit
    // points and not for being gone.
    first.hitPoints = -5;
    // The creature expected to be chosen is also the one requested. The request is used up by the
    // end of the round and reads invalid afterwards.
    hero.requestedAttackTarget = near.GetId();
    round.EndCombatRound(1);

    // The switch has to reach all the places that name a target: the creature's attack targets,
    // its attention and the action scheduled in its round.
    EXPECT_EQ(hero.attackTarget, near.GetId());
    EXPECT_EQ(hero.currentAttackTarget, near.GetId());
    EXPECT_EQ(hero.GetAttentionTargetId(), near.GetId());
    EXPECT_EQ(hero.targetChangedMarker, 1);
    EXPECT_EQ(ScheduledTargets(round), std::vector<ObjectId>{near.GetId()});
    EXPECT_EQ(hero.requestedAttackTarget, kInvalidObjectId);
}

TEST_F(CombatRoundPairingTest, ThePlayersCreatureKeepsAtAHostileTargetOrStandsDown)
{
    MakeEnemies();
    CQVSCreature& hero = LivingHero();
    CQVSCreature& enemy = Fighter(2.0f, 1);
    CQVSCombatRound& round = hero.GetCombatRound();
    round.InitializeNewRound(enemy.GetId(), 0, 0, 0, 0);
    round.EndCombatRound(1);
    // The enemy is alive and hostile, so the end of the round schedules one more action against it
    // without any new order.
    EXPECT_EQ(ScheduledTargets(round), std::vector<ObjectId>{enemy.GetId()});

    // A scripted round carries nothing on.
    round.scheduledActions.clear();
    // The last argument marks the round as scripted; target and end flag are the same as before.
    round.InitializeNewRound(enemy.GetId(), 0, 0, 0, 1);
    round.EndCombatRound(1);
    EXPECT_TRUE(round.scheduledActions.empty());

    // The last enemy falls with nobody hostile left: the hero stands down.
    round.InitializeNewRound(enemy.GetId(), 0, 0, 0, 0);
    // Set away from zero so that standing down can be seen to reset it.
    hero.combatMode = 2;
    enemy.hitPoints = -5;
    round.EndCombatRound(1);
    EXPECT_TRUE(round.scheduledActions.empty());
    EXPECT_EQ(hero.combatMode, 0);
    EXPECT_EQ(hero.GetAttentionTargetId(), kInvalidObjectId);
}

TEST_F(CombatRoundPairingTest, AFriendlyTargetIsNotFoughtOn)
{
    CQVSCreature& hero = LivingHero();
    CQVSCreature& neighbour = Fighter(2.0f, 0);
    // Faction 0 is made friendly to itself explicitly, since hero and neighbour both belong to it.
    m_server->GetFactionRegistry()->SetReputation(0, 0, 100);
    CQVSCombatRound& round = hero.GetCombatRound();
    round.InitializeNewRound(neighbour.GetId(), 0, 0, 0, 0);
    round.EndCombatRound(1);
    // The neighbour is alive and was the round's target, so only the reputation keeps the hero
    // from going on.
    EXPECT_TRUE(round.scheduledActions.empty());
}

} // namespace

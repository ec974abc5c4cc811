// The attack action: who may attack what, closing in or backing off, the
// pairing of two fighters' rounds, and the combat step's refusal.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "datatools/RuleTableSet.h"
#include "datatools/WalkmeshBuilder.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSEvent.h"
#include "server/app/CQVSMessage.h"
#include "server/combat/CQVSCombatRound.h"
#include "server/combat/CQVSItem.h"
#include "server/creatures/CQVSCreature.h"
#include "server/creatures/ObjectActionFixture.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/rules/CGameEffectData.h"
#include "server/world/CQVInventory.h"
#include "server/world/CQVSFaction.h"
#include "server/world/CQVSFactionRegistry.h"
#include "server/world/CResDZN.h"
#include "support/ScopedRules.h"
#include "support/TestWorld.h"

namespace {

using P = CQVSActionParameter;

// The entries are built by hand and passed straight to RunAttackAction, so no test here depends on
// the creature's queue being run. AttackEntry is public and static because CombatLeapTest, which
// derives from another fixture, builds its entries with it too.
class AttackActionTest : public ObjectActionFixture {
public:
    static CQVSQueuedAction AttackEntry(ObjectId target)
    {
        CQVSQueuedAction entry;
        entry.type = kActionAttackObject;
        // The action reads its parameters by position: the target is the second of the ten. The
        // rest stay the same for each entry, so the outcomes differ through the creatures' state
        // and not through the order given.
        entry.SetParameters(ActionParameters(P::Int(0), P::Object(target), P::Int(1), P::Int(10009), P::Int(1500),
                                             P::Int(1), P::Int(0), P::Int(0), P::Int(4), P::Int(0)));
        return entry;
    }

protected:
    // The float is the x at which the creature is made. The 100 hit points keep it from counting
    // as dead, which would end an attack on it before the case under test is reached.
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
    // Two results are told apart in this test: an attack on oneself or one the action mask forbids
    // fails, while a dead or unseen target lets the action end as done, without a fight.
    EXPECT_EQ(hero.RunAttackAction(self), kActionFailed);
    EXPECT_EQ(hero.GetAnimation(), 10000);

    CQVSCreature& dead = Foe(2.0f);
    // This overwrites the 100 that Foe has just set. At -20 the target is dead when the action
    // looks at it.
    dead.hitPoints = -20;
    CQVSQueuedAction onDead = AttackEntry(dead.GetId());
    EXPECT_EQ(hero.RunAttackAction(onDead), kActionDone);

    CQVSCreature& brute = Foe(3.0f);
    // The brute is given no perception entry for the hero. The tests below that need an AI
    // attacker to get further call AddPerceptionEntry first.
    CQVSQueuedAction unseen = AttackEntry(hero.GetId());
    EXPECT_EQ(brute.RunAttackAction(unseen), kActionDone) << "an AI attacker must perceive its target";
    EXPECT_EQ(brute.GetCombatRound().roundStarted, 0);

    // A paralysed creature's action mask forbids attacking.
    auto* paralysis = new CGameEffectData(1);
    paralysis->type = 8;
    paralysis->SetDurationType(2);
    paralysis->SetInt(0, 6);
    paralysis->SetInt(1, 1);
    brute.ApplyGameEffect(paralysis, 0, 0);
    CQVSQueuedAction held = AttackEntry(hero.GetId());
    // The brute still does not perceive the hero, yet the same order that ended as done above now
    // fails: the mask's refusal wins over the missing perception.
    EXPECT_EQ(brute.RunAttackAction(held), kActionFailed);
}

TEST_F(AttackActionTest, APlayerAttacksFromTooCloseWhereTheAIBacksOff)
{
    CQVSCreature& hero = Hero();
    hero.hitPoints = 100;
    CQVSCreature& foe = Foe(1.05f);
    CQVSQueuedAction close = AttackEntry(foe.GetId());
    // The hero has no perception entry for the foe and stands too close by the AI's measure, and
    // still attacks. Neither rule holds back the player's creature.
    EXPECT_EQ(hero.RunAttackAction(close), kActionDone);
    EXPECT_EQ(hero.GetCombatRound().roundStarted, 1) << "the player's creature attacks at once";
    EXPECT_EQ(hero.GetCombatRound().actionsThisRound, 1);
    EXPECT_EQ(hero.GetCombatRound().roundPaused, 1);
    // The foe's own attack action is not run in this test, so its started round and its engaged
    // marker come from the hero's call alone.
    EXPECT_EQ(foe.GetCombatRound().roundStarted, 1) << "the leader starts both rounds";
    EXPECT_EQ(foe.engagedMarker, 1);
    EXPECT_EQ(hero.currentAttackTarget, foe.GetId());

    CQVSCreature& brute = Foe(1.1f);
    CQVSCreature& victim = Foe(1.15f);
    // Without this entry the brute would also end as done with no round started, as in the test
    // above. The perception makes the queue checked below the result of the distance, here 0.05
    // between the two.
    brute.AddPerceptionEntry(victim.GetId(), 1, 1, 0, 0);
    CQVSQueuedAction backOff = AttackEntry(victim.GetId());
    EXPECT_EQ(brute.RunAttackAction(backOff), kActionDone);
    EXPECT_EQ(brute.GetCombatRound().roundStarted, 0);
    const std::vector<std::int32_t> queued = Types(brute);
    // The entry was passed directly and was not in the queue, so both actions found there were
    // added by the call. The size is asserted first because the next lines index the vector.
    ASSERT_EQ(queued.size(), 2u);
    EXPECT_EQ(queued[0], kActionMoveToPoint);
    EXPECT_EQ(queued[1], kActionAttackObject) << "the attack looks again once it stands back";
}

TEST_F(AttackActionTest, TheFollowerWaitsForItsLeader)
{
    CQVSCreature& hero = Hero();
    hero.hitPoints = 100;
    // The brute has to exist before its final place can be worked out, since the reach is asked of
    // the brute itself. The x given here is therefore provisional.
    CQVSCreature& brute = Foe(1.0f);
    // Within reach, not too close.
    brute.SetPosition(Vector{1.25f + brute.GetReachTo(hero.GetId(), 0), 0.0f, 0.0f}, 0, 1);
    brute.AddPerceptionEntry(hero.GetId(), 1, 1, 0, 0);
    // The target and the master flag are set by hand to make the hero the leader of the pair. The
    // hero's own attack action is not run, so its round has not begun when the brute asks.
    hero.attackTarget = brute.GetId();
    hero.GetCombatRound().master = 1;
    CQVSQueuedAction entry = AttackEntry(hero.GetId());
    // In progress, rather than done, is what marks the waiting: the action is to be run again, and
    // the round that has not started shows that no blow was prepared meanwhile.
    EXPECT_EQ(brute.RunAttackAction(entry), kActionInProgress);
    EXPECT_EQ(brute.GetCombatRound().roundStarted, 0);
}

TEST_F(AttackActionTest, AFailedCombatStepEndsThePause)
{
    CQVSCreature& hero = Hero();
    CQVSCreature& foe = Foe(3.0f);
    CQVSCombatRound& round = hero.GetCombatRound();
    // The flag and the timer are both set beforehand, so the two zeros at the end must come from
    // the failed step. If only one were cleared, the round would keep half a pause.
    round.SetPaused(1, hero.GetId());
    round.AddPauseTime(500, 0);
    // The test area has no walkmesh: no step can be walked.
    hero.CombatStep(3, 500, foe.GetId());
    EXPECT_EQ(round.roundPaused, 0);
    EXPECT_EQ(round.pauseTimer, 0);
}

// The report of an attack on the player's creature shows the damage as the
// chosen difficulty makes it; the blow itself carries the damage rolled.
class DifficultyLink : public ObjectActionLink {
public:
    // The number matches row 2 of the difficultyopt table, which AttackReportTest fills with the
    // multiplier 2.5.
    std::int32_t GetDifficultyOption() const override { return 2; }
};

class AttackReportTest : public ObjectActionFixture {
protected:
    void AddRules(DataTools::RuleTableSet& set) override
    {
        // Row 2 is the row the link's option names. With it, a rolled 4 is reported as 4 x 2.5 =
        // 10.
        DataTools::SetCells(set.tables.at("difficultyopt").table, 2, {{"Label", "Hard"}, {"MULTIPLIER", "2.5"}});
    }
    void SetUp() override
    {
        ObjectActionFixture::SetUp();
        // The link is replaced after the base set-up, which would otherwise put its own in place
        // over this one.
        SetServerClientLink(&m_difficulty);
    }
    void TearDown() override
    {
        // The inherited link goes back before the base tears down, so the server does not keep a
        // pointer to m_difficulty, a member that dies with the fixture.
        SetServerClientLink(&m_actionLink);
        ObjectActionFixture::TearDown();
    }

    DifficultyLink m_difficulty;
};

TEST_F(AttackReportTest, APartyMemberSeesItsDamageScaledButTakesItWhole)
{
    CQVSFactionRegistry& factions = *m_server->GetFactionRegistry();
    CQVSCreature& hero = Hero();
    hero.hitPoints = 100;
    // Membership is written in two places, the creature's statistics and the faction's member
    // list, and the test sets both to the same faction.
    hero.GetStatistics().FactionID = 1;
    factions.GetFactionById(1)->EnrollMember(hero.GetId(), 1);
    m_area->AttachObject(hero.GetId(), 0);
    CQVSCreature& brute = Make<CQVSCreature>(2.0f);
    brute.hitPoints = 100;
    m_area->AttachObject(brute.GetId(), 0);
    CQVSAttackRecord& record = brute.GetCombatRound().GetCurrentAttackRecord();
    // The record is cleared and then filled by hand, so the hit and its damage do not depend on
    // dice. The 4 stands in two cells but is not added up: the report expected is 10, not 8 x 2.5
    // = 20.
    record.Reset();
    record.reactObject = hero.GetId();
    record.attackResult = kAttackHit;
    record.damage[1] = 4;
    record.damage[14] = 4;
    // Messages and events left by the set-up are dropped here, so what the loops below find
    // belongs to this attack.
    m_client.received.clear();
    AIMaster().ClearEventQueue();

    brute.DeliverMeleeStrikes(hero.GetId(), 1);
    brute.SendAttackResult(hero.GetId());
    std::vector<std::int32_t> reported;
    for (const auto& message : m_client.Take(CQVSMessage::kMajorClientSideMessage)) {
        if (message.minor != 18) {
            continue;
        }
        BodyReader body(message);
        // The body is a stream without field names, so the reads must keep this order and these
        // widths. Six values are passed over to reach the damage, the seventh.
        body->ReadUInt64();
        body->ReadUInt64();
        body->ReadInt32(32);
        body->ReadUInt16(16);
        body->ReadInt32(32);
        body->ReadInt32(32);
        reported.push_back(body->ReadInt32(32));
    }
    // Comparing the whole list also checks that exactly one report was sent.
    EXPECT_EQ(reported, (std::vector<std::int32_t>{10}));
    const CGameEffectData* damage = nullptr;
    for (const CQVSEvent* event : AIMaster().GetQueuedEvents()) {
        // The event queue is not run, so the blow is still waiting as an event. The kind is tested
        // before the cast below, because the type behind GetData depends on it.
        if (event->kind == kEventApplyEffect && event->target == hero.GetId()) {
            damage = static_cast<const CGameEffectData*>(event->GetData());
        }
    }
    ASSERT_NE(damage, nullptr);
    EXPECT_EQ(damage->GetInt(1), 4) << "the blow carries the damage rolled";
}

// A creature with the leap feat and a glowblade springs at a creature 10 m
// or more away along a straight walk on the floor.
class CombatLeapTest : public Zel::Test::TestWorldFixture {
protected:
    // This row number ties the baseitems row written in SetUp to the item that Pair puts in the
    // leaper's hand.
    static constexpr std::int32_t kGlowblade = 9;

    void SetUp() override
    {
        TestWorldFixture::SetUp();
        DataTools::RuleTableSet set = DataTools::BuildRuleTableSet();
        DataTools::SetCells(set.tables["baseitems"].table, kGlowblade,
                            {{"label", "glowblade"}, {"WeaponWield", "1"}, {"WeaponType", "2"}, {"WeaponSize", "3"},
                             {"NumDice", "1"}, {"DieToRoll", "8"}, {"CritThreat", "2"}, {"CritHitMult", "2"},
                             {"DamageFlags", "2"}, {"ItemType", "1"}, {"Stacking", "1"}});
        // The rule tables and the floor's walkmesh are written before the module is built, and the
        // rules are created last. TearDown lets go in the reverse order, items first and the world
        // at the end.
        Zel::Test::WriteRuleTables(Folder(), set);
        AddFile("cl_floor", CResDZN::kRoomType,
                DataTools::BuildRoomWalkmeshText(DataTools::FlatSquare(30), "cl_floor"));
        BuildModule(Zel::Test::Module("cl_test").Area("cl_yard").Room("cl_floor"));
        m_rules = std::make_unique<Zel::Test::ScopedRules>();
    }

    void TearDown() override
    {
        m_items.clear();
        m_rules.reset();
        TestWorldFixture::TearDown();
    }

    // The leaper 2 m into the floor, its glowblade in hand, sees the target
    // the distance away along x.
    std::pair<CQVSCreature*, CQVSCreature*> Pair(CQVSArea& yard, float distance)
    {
        // Both stand at y = 5, so the walk between them is a straight line along x: a distance of
        // 12 puts the target at x = 14, one of 9 at x = 11.
        CQVSCreature& leaper = Place<CQVSCreature>(yard, Vector{2.0f, 5.0f, 0.0f});
        CQVSCreature& target = Place<CQVSCreature>(yard, Vector{2.0f + distance, 5.0f, 0.0f});
        leaper.hitPoints = 100;
        target.hitPoints = 100;
        leaper.GetStatistics().FeatList.push_back(101);
        auto blade = std::make_unique<CQVSItem>();
        blade->baseItem = kGlowblade;
        leaper.GetInventory().SetEquippedItem(CQVInventory::kSlotRightHand, *blade);
        // Moving the pointer does not move the item, so the reference given to the inventory stays
        // good while m_items owns the blade.
        m_items.push_back(std::move(blade));
        leaper.AddPerceptionEntry(target.GetId(), 1, 1, 0, 0);
        return {&leaper, &target};
    }

    std::unique_ptr<Zel::Test::ScopedRules> m_rules;
    std::vector<std::unique_ptr<CQVSItem>> m_items;
};

TEST_F(CombatLeapTest, ALeapAtTwelveMetresAWalkAtNine)
{
    CQVSArea& yard = LoadArea("cl_yard");
    const auto [leaper, target] = Pair(yard, 12.0f);
    // The argument works both ways: 0 going in means no special attack is chosen yet, and on
    // success the leap feat's number comes back in it.
    std::int32_t special = 0;
    EXPECT_EQ(leaper->TryCombatLeap(target->GetId(), special), 1);
    EXPECT_EQ(special, 101);
    // Feat 101 is still held and stands first in the list, so the 103 that follows shows a choice
    // by rank and not the first match.
    leaper->GetStatistics().FeatList.push_back(103);
    special = 0;
    EXPECT_EQ(leaper->TryCombatLeap(target->GetId(), special), 1);
    EXPECT_EQ(special, 103) << "the best leap feat held";
    special = 11;
    EXPECT_EQ(leaper->TryCombatLeap(target->GetId(), special), 0) << "not with another special attack";

    CQVSQueuedAction entry = AttackActionTest::AttackEntry(target->GetId());
    // At 12 m a plain attack would have to walk first. The round that starts within this one call,
    // with 103 on its first strike, shows that the action tried the leap by itself.
    EXPECT_EQ(leaper->RunAttackAction(entry), kActionDone);
    ASSERT_EQ(leaper->GetCombatRound().roundStarted, 1) << "the leap attacks at once";
    const auto& strikes = leaper->GetCombatRound().GetCurrentAttackRecord().strikeQueue;
    ASSERT_FALSE(strikes.empty());
    EXPECT_EQ(strikes.front().attackType, 103);

    // The walker gets the same feat and blade as the leaper had, so the distance is the difference
    // under test: 9 m falls short of the 10 m a leap needs.
    const auto [walker, far] = Pair(yard, 9.0f);
    special = 0;
    EXPECT_EQ(walker->TryCombatLeap(far->GetId(), special), 0);
    CQVSQueuedAction walk = AttackActionTest::AttackEntry(far->GetId());
    EXPECT_EQ(walker->RunAttackAction(walk), kActionDone);
    // The action ends as done in both cases, so its result cannot tell a leap from a walk. The
    // round not started and the filled queue do.
    EXPECT_EQ(walker->GetCombatRound().roundStarted, 0) << "it walks up instead";
    EXPECT_FALSE(walker->GetActionQueue().empty());
}

} // namespace

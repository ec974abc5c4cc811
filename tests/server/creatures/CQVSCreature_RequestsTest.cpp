// Creature requests: what the player's commands clear, attacks refused or
// queued, spell ranges and the steps of a cast.
#include "server/creatures/CQVSCreature.h"

#include <gtest/gtest.h>

#include "server/combat/CQVSCombatRound.h"
#include "server/combat/CQVSItem.h"
#include "server/creatures/ObjectActionFixture.h"
#include "server/rules/CQVSCreatureStatistics.h"

namespace {

using P = CQVSActionParameter;

class CreatureRequestsTest : public ObjectActionFixture {
protected:
    // Spells whose range letters are "P" and one no letter names.
    static constexpr std::int32_t kPersonalSpell = 10;
    // The table gives this spell the range "X", which adds no distance, so the personal spaces
    // alone decide how near the caster must be.
    static constexpr std::int32_t kPointBlankSpell = 11;
    static constexpr std::int32_t kTouchSpell = 3;

    // Row 3, used as kTouchSpell, is not written here and comes from the tables the base fixture
    // supplies.
    void AddRules(DataTools::RuleTableSet& set) override
    {
        DataTools::TwoDATable& spells = set.tables.at("spells").table;
        DataTools::SetCells(spells, kPersonalSpell, {{"Label", "InnerCalm"}, {"Range", "Personal"}});
        DataTools::SetCells(spells, kPointBlankSpell, {{"Label", "Spark"}, {"Range", "X"}});
    }

    // Builds the plainest request for a target, with noChecks set, so that the tests see the
    // queued steps and not the conditions for casting. atFront keeps its default unless a test
    // changes it.
    CQVSCreature::SpellRequest Cast(std::int32_t spell, ObjectId target) const
    {
        CQVSCreature::SpellRequest request;
        request.spell = spell;
        request.classSlot = 255;
        request.target = target;
        request.noChecks = 1;
        return request;
    }
};

TEST_F(CreatureRequestsTest, SpellCommandsKeepImportantWorkAndSteeringClearsIt)
{
    CQVSCreature& hero = Hero();
    hero.QueueAction(kActionCastSpell, CQVSObject::kNewGroup, ActionParameters(P::Int(kTouchSpell)));
    // A spell command raises the priority to 14 and leaves the queued cast in place, while the
    // replace command below empties the queue.
    hero.PrepareForPlayerCommand(CQVSCreature::kCommandSpell);
    EXPECT_EQ(hero.actionPriority, 14);
    EXPECT_EQ(hero.GetQueuedActionCount(), 1);
    hero.PrepareForPlayerCommand(CQVSCreature::kCommandReplace);
    EXPECT_EQ(hero.GetQueuedActionCount(), 0);

    // A creature no player steers is left alone.
    CQVSCreature& guard = Make<CQVSCreature>(3.0f);
    // The same command that cleared the hero's queue must leave this wait alone.
    guard.QueueAction(kActionWait, CQVSObject::kNewGroup, ActionParameters(P::Float(1.0f)));
    guard.PrepareForPlayerCommand(CQVSCreature::kCommandReplace);
    EXPECT_EQ(guard.GetQueuedActionCount(), 1);
}

TEST_F(CreatureRequestsTest, AnAttackOnAFriendIsRefusedWithFeedback)
{
    CQVSCreature& hero = Hero();
    CQVSCreature& marshal = Make<CQVSCreature>(3.0f);
    marshal.GetStatistics().FactionID = 2;
    m_server->GetFactionRegistry()->SetReputation(2, 0, 95);
    m_server->GetFactionRegistry()->SetReputation(0, 2, 95);
    const std::array<std::int32_t, 8> further{};
    // Drops what the set-up has already sent, so that the check below sees the refusal and nothing
    // else.
    Feedback();
    // A refusal shows in three ways: the result is 0, feedback 187 goes to the player and the
    // queue stays empty.
    EXPECT_EQ(hero.RequestAttack(marshal.GetId(), 0, 0, 0, 0, 0, 1, further), 0);
    EXPECT_EQ(Feedback(), (std::vector<std::uint16_t>{187}));
    EXPECT_EQ(hero.GetQueuedActionCount(), 0);
}

TEST_F(CreatureRequestsTest, AnAttackOnAnEnemyIsQueuedAndStirsItsFaction)
{
    CQVSCreature& raider = Make<CQVSCreature>(1.0f);
    CQVSCreature& sentry = Make<CQVSCreature>(3.0f);
    CQVSCreature& partner = Make<CQVSCreature>(6.0f);
    CQVSCreature& distant = Make<CQVSCreature>(60.0f);
    raider.GetStatistics().FactionID = 1;
    for (CQVSCreature* member : {&sentry, &partner, &distant}) {
        member->GetStatistics().FactionID = 2;
        // The partner is 3 m from the sentry and the distant one 57 m, so a range of 20 separates
        // them.
        member->perceptionRanges[0] = 20.0f;
        m_area->AttachObject(member->GetId(), 0);
    }
    m_server->GetFactionRegistry()->SetReputation(2, 1, 5);
    std::array<std::int32_t, 8> further{};
    // The first and last entries get values of their own, to show where the ends of the array land
    // among the action's parameters: entry 0 in parameter 0 and entry 7 in parameter 9.
    further[0] = 41;
    further[7] = 48;
    raider.QueueAction(kActionWait, CQVSObject::kNewGroup, ActionParameters(P::Float(1.0f)));
    EXPECT_EQ(raider.RequestAttack(sentry.GetId(), 9, 0, 12, 1, 0, 1, further), 1);
    // The wait queued before the request is gone, so this attack replaced the earlier work.
    ASSERT_EQ(Types(raider), (std::vector<std::int32_t>{kActionAttackObject}));
    const CQVSQueuedAction& attack = raider.GetActionQueue().front();
    std::int32_t value = 0;
    ObjectId target = kInvalidObjectId;
    // GetInt reports whether the parameter exists, and the value is compared only if it does.
    EXPECT_TRUE(attack.GetInt(0, value) && value == 41);
    EXPECT_TRUE(attack.GetObjectId(1, target) && target == sentry.GetId());
    EXPECT_TRUE(attack.GetInt(6, value) && value == 9);
    EXPECT_TRUE(attack.GetInt(9, value) && value == 48);
    EXPECT_EQ(raider.combatTargetIds[2], sentry.GetId());
    EXPECT_EQ(raider.attackRequestValue, 12);
    EXPECT_EQ(sentry.inCombat, 1);
    EXPECT_EQ(partner.inCombat, 1) << "a faction member within its perception range";
    EXPECT_EQ(distant.inCombat, 0);
}

TEST_F(CreatureRequestsTest, ARoundAttackIsScheduledWithOneCombatStep)
{
    CQVSCreature& raider = Make<CQVSCreature>(1.0f);
    CQVSCreature& sentry = Make<CQVSCreature>(3.0f);
    const std::array<std::int32_t, 8> further{};
    raider.RequestAttack(sentry.GetId(), 2, 0, 0, 0, 0, 0, further);
    // A second request adds to the round's schedule but not to the queue: the combat step already
    // waiting there serves both.
    raider.RequestAttack(sentry.GetId(), 2, 0, 0, 0, 0, 0, further);
    EXPECT_EQ(raider.GetCombatRound().scheduledActions.size(), 2u);
    EXPECT_EQ(Types(raider), (std::vector<std::int32_t>{kActionRunCombatStep}));
}

TEST_F(CreatureRequestsTest, SpellRangesComeFromTheirLetterAndBothPersonalSpaces)
{
    CQVSCreature& adept = Make<CQVSCreature>(1.0f);
    CQVSCreature& ally = Make<CQVSCreature>(2.0f);
    CQVSPlaceable& crate = Make<CQVSPlaceable>(3.0f);
    // Each creature adds a personal space of 0.5 and a crate adds none. T and P both come to 3.5
    // for the ally, S to 4.25 and W to 25.5 for the crate. An unknown letter counts 0, which
    // leaves the caster's own 0.5.
    const struct {
        const char* letter;
        ObjectId target;
        float range;
    } cases[] = {
        {"T", ally.GetId(), 2.5f + 0.5f + 0.5f}, {"P", ally.GetId(), 2.5f + 0.5f + 0.5f},
        {"S", crate.GetId(), 3.75f + 0.5f},      {"W", crate.GetId(), 25.0f + 0.5f},
        {"Q", crate.GetId(), 0.5f},
    };
    for (const auto& each : cases) {
        EXPECT_FLOAT_EQ(adept.GetSpellRangeToTarget(CExoText(each.letter), each.target), each.range) << each.letter;
    }
}

TEST_F(CreatureRequestsTest, ACastInRangeFacesInANewGroupAndOneOutOfRangeWalksFirst)
{
    CQVSCreature& adept = Make<CQVSCreature>(1.0f);
    // 0.4 m away, inside the 0 + 0.5 + 0.5 this spell allows, so no walking is queued.
    CQVSCreature& ally = Make<CQVSCreature>(1.4f);
    EXPECT_EQ(adept.RequestCastSpell(Cast(kPointBlankSpell, ally.GetId())), 1);
    const auto queued = Queue(adept);
    ASSERT_EQ(queued.size(), 2u);
    EXPECT_EQ(queued[0].first, kActionFaceObject);
    EXPECT_EQ(queued[1].first, kActionCastSpell);
    // Facing and casting share one group, so the two belong together in the queue.
    EXPECT_EQ(queued[0].second, queued[1].second);
    EXPECT_EQ(adept.spellTargetId, ally.GetId());

    // 8 m away against an allowed 3.5, so two walking steps come before the facing.
    CQVSCreature& far = Make<CQVSCreature>(9.0f);
    adept.ClearActionQueue(1);
    EXPECT_EQ(adept.RequestCastSpell(Cast(kPersonalSpell, far.GetId())), 1);
    EXPECT_EQ(Types(adept), (std::vector<std::int32_t>{kActionMoveToPoint, kActionMoveToObjectInRange,
                                                       kActionFaceObject, kActionCastSpell}));

    // At the head: the same steps, in front of what was queued.
    adept.ClearActionQueue(1);
    adept.QueueAction(kActionWait, CQVSObject::kNewGroup, ActionParameters(P::Float(1.0f)));
    CQVSCreature::SpellRequest request = Cast(kPersonalSpell, far.GetId());
    request.atFront = 1;
    adept.RequestCastSpell(request);
    // The four steps keep their own order ahead of the wait. Pushing them to the front one after
    // another in that order would have reversed them.
    EXPECT_EQ(Types(adept), (std::vector<std::int32_t>{kActionMoveToPoint, kActionMoveToObjectInRange,
                                                       kActionFaceObject, kActionCastSpell, kActionWait}));
    EXPECT_EQ(adept.RequestCastSpell(Cast(999, far.GetId())), 0) << "no such spell";
}

} // namespace

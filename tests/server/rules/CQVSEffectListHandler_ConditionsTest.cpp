// Condition, action limit and forced movement effects: action masks,
// conditions and their state, haste against slow, knockdown, push back,
// the ability curse and the limbo effects.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "EffectFixture.h"
#include "server/app/CQVSEvent.h"
#include "server/combat/CQVSCombatRound.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/rules/CQVSEffectListHandler.h"
#include "server/world/CQVSQueuedAction.h"

namespace {

using Handler = CQVSEffectListHandler;

// The tests apply an effect, check the state it gives the creature and the companions it brings,
// then remove it by id and check that the state falls back to what the remaining effects call for.
// Effects that act later put events into the AI master's queue; those tests clear the queue first,
// so what Events finds was queued by the effect under test.
class ConditionEffectsTest : public EffectFixture {
protected:
    void SetUp() override
    {
        EffectFixture::SetUp();
        LoadRules();
        MakeArea();
    }

    CQVSCreature& Creature(float x = 1.0f)
    {
        CQVSCreature& creature = Make<CQVSCreature>(x);
        creature.GetStatistics().IsPC = 0;
        creature.maxHitPoints = 20;
        creature.hitPoints = 20;
        return creature;
    }

    static std::int32_t CountOfType(const CQVSObject& object, std::uint16_t type)
    {
        std::int32_t count = 0;
        for (std::int32_t index = 0; index < object.GetEffectCount(); ++index) {
            count += object.GetEffect(index)->type == type ? 1 : 0;
        }
        return count;
    }

    // Gives a pointer into the creature's own effect list, or null when no effect has the type. It
    // is to be read before the next removal, which may take the effect away.
    static const CGameEffectData* FirstOfType(const CQVSObject& object, std::uint16_t type)
    {
        for (std::int32_t index = 0; index < object.GetEffectCount(); ++index) {
            if (object.GetEffect(index)->type == type) {
                return object.GetEffect(index);
            }
        }
        return nullptr;
    }

    // The pointers refer to events still in the AI master's queue, in queue order. Read them
    // before the queue is cleared or run.
    std::vector<const CQVSEvent*> Events(std::uint32_t kind)
    {
        std::vector<const CQVSEvent*> found;
        for (const CQVSEvent* event : AIMaster().GetQueuedEvents()) {
            if (event->kind == kind) {
                found.push_back(event);
            }
        }
        return found;
    }
};

TEST_F(ConditionEffectsTest, ActionMasksNarrowAndTheOnesLeftRebuildTheMask)
{
    CQVSCreature& creature = Creature();
    // The effect's number is the mask itself, combined by AND: -3 is 0xFFFD and clears bit 1, -9
    // is 0xFFF7 and clears bit 3, together 0xFFF5.
    const std::uint64_t noMove = Apply(creature, Effect(Handler::kTypeActionMask, {-3}));
    Apply(creature, Effect(Handler::kTypeActionMask, {-9}));
    EXPECT_EQ(creature.actionMask, 0xFFFF & ~0x2 & ~0x8);
    // A removed mask cannot simply give its bits back, as another effect may clear the same ones.
    // The expected result is the full 0xFFFF narrowed again by the mask that stays, 0xFFF7.
    creature.RemoveGameEffectById(noMove);
    EXPECT_EQ(creature.actionMask, 0xFFFF & ~0x8) << "bit 1 back, bit 3 still clear";

    // A dead creature's empty mask stays empty.
    creature.actionMask = 0;
    creature.RemoveGameEffectById(creature.GetEffect(0)->id);
    EXPECT_EQ(creature.actionMask, 0);
}

TEST_F(ConditionEffectsTest, TheStrongestConditionHoldsTheStateAndTheNextTakesOver)
{
    CQVSCreature& creature = Creature();
    const std::uint64_t paralysed = Apply(creature, Effect(Handler::kTypeCondition, {6}, kTemporary));
    ASSERT_NE(paralysed, 0u);
    EXPECT_EQ(creature.stateScriptRow, 6);
    EXPECT_EQ(CQVSCreature::IsDisabled(&creature), 1);
    EXPECT_EQ(creature.commandable, 0);
    // -351 is 0xFEA1 in 16 bits, with bits 1, 2, 3, 4, 6 and 8 clear; -257 clears bit 8 alone,
    // which is already clear. The cast is needed because actionMask is compared as a positive int,
    // and a plain -351 would not equal 65185.
    EXPECT_EQ(creature.actionMask, static_cast<std::uint16_t>(-351 & -257)) << "the state's and the condition's";

    // Both conditions stay on the creature, but a single state effect stands for the strongest.
    // That is why one kTypeConditionState is expected, still with 6 in its first number.
    const std::uint64_t held = Apply(creature, Effect(Handler::kTypeCondition, {4}, kTemporary));
    ASSERT_NE(held, 0u) << "a weaker condition is kept";
    EXPECT_EQ(creature.stateScriptRow, 6);
    ASSERT_EQ(CountOfType(creature, Handler::kTypeConditionState), 1);
    EXPECT_EQ(FirstOfType(creature, Handler::kTypeConditionState)->GetInt(0), 6);

    // Taking off the strongest replaces the state effect: the row goes from 6 to 4, and the mask
    // is worked out anew. Bit 0x4, which 0xFEA1 had cleared, is set again, while 0x2 stays clear.
    creature.RemoveGameEffectById(paralysed);
    EXPECT_EQ(creature.stateScriptRow, 4);
    ASSERT_EQ(CountOfType(creature, Handler::kTypeConditionState), 1);
    EXPECT_EQ(FirstOfType(creature, Handler::kTypeConditionState)->GetInt(0), 4);
    EXPECT_EQ(creature.actionMask & 0x2, 0) << "held where it stands";
    EXPECT_NE(creature.actionMask & 0x4, 0) << "but free to attack again";

    creature.RemoveGameEffectById(held);
    EXPECT_EQ(creature.stateScriptRow, 0);
    EXPECT_EQ(CQVSCreature::IsDisabled(&creature), 0);
    EXPECT_EQ(creature.commandable, 1);
    EXPECT_EQ(creature.actionMask, 0xFFFF);
    EXPECT_EQ(creature.GetEffectCount(), 0);
}

TEST_F(ConditionEffectsTest, AnImmuneCreatureRefusesTheConditionWithItsFeedback)
{
    CQVSCreature& creature = Creature();
    Player().SetControlledCreature(creature.GetId());
    Apply(creature, Effect(Handler::kTypeImmunity, {13, GetRules()->GetRacialTypeCount()}));
    Feedback();
    // The second number is 1 here, the value that lets kind 8 past the feat further down. The
    // immunity refuses the condition all the same, so that flag does not override it.
    EXPECT_EQ(Apply(creature, Effect(Handler::kTypeCondition, {6, 1})), 0u);
    EXPECT_EQ(Feedback(), std::vector<std::uint16_t>{135});
    EXPECT_EQ(creature.stateScriptRow, 0);
    // A feat keeps kind 8 off unless the condition skips the checks.
    creature.GetStatistics().FeatList.push_back(98);
    EXPECT_EQ(Apply(creature, Effect(Handler::kTypeCondition, {8})), 0u);
    EXPECT_EQ(Feedback(), std::vector<std::uint16_t>{227});
    EXPECT_NE(Apply(creature, Effect(Handler::kTypeCondition, {8, 1})), 0u);
    EXPECT_EQ(creature.stateScriptRow, 8);
}

TEST_F(ConditionEffectsTest, HastesAndSlowsKeepOneSpeedStateForTheirBalance)
{
    CQVSCreature& creature = Creature();
    // The state follows hastes minus slows. Two hastes and a slow give +1, a haste state; without
    // the first haste the balance is 0 and there is no state; without the second it is -1, a slow
    // state.
    const std::uint64_t first = Apply(creature, Effect(Handler::kTypeHaste));
    const std::uint64_t second = Apply(creature, Effect(Handler::kTypeHaste));
    Apply(creature, Effect(Handler::kTypeSlow));
    EXPECT_EQ(CountOfType(creature, Handler::kTypeHasteState), 1);
    EXPECT_EQ(CountOfType(creature, Handler::kTypeSlowState), 0);
    EXPECT_EQ(CountOfType(creature, 28), 1) << "the haste state's speed";

    creature.RemoveGameEffectById(first);
    EXPECT_EQ(CountOfType(creature, Handler::kTypeHasteState), 0);
    EXPECT_EQ(CountOfType(creature, 28), 0);
    creature.RemoveGameEffectById(second);
    EXPECT_EQ(CountOfType(creature, Handler::kTypeSlowState), 1);
    EXPECT_EQ(creature.walkOnly, 1) << "the slow state walks";
    EXPECT_EQ(CountOfType(creature, 29), 1);
}

// Entangling, the spell-failure hindrance, silence, dodge hampering and
// walking only: each brings its companions and flags and takes them along,
// and the immune and the plot creature refuse it.
TEST_F(ConditionEffectsTest, TheOtherLimitsBringTheirCompanionsAndTheImmuneRefuseThem)
{
    // One row for each limit. An immunity of -1 skips the immunity part, which leaves the feedback
    // number unused. The companions are listed in the order they appear among the creature's
    // effects, and the comparison is sensitive to that order.
    struct Case {
        std::uint16_t type;
        std::int32_t immunity;
        std::uint16_t feedback;
        std::vector<std::uint16_t> companions;
    };
    const Case cases[] = {
        {Handler::kTypeEntangle,
         10,
         144,
         {Handler::kTypeAttackDecrease, Handler::kTypeActionMask, Handler::kTypeAbilityDecrease}},
        {Handler::kTypeSpellFailureHindrance, 8, 140, {Handler::kTypeActionMask, Handler::kTypeSpellFailure}},
        {Handler::kTypeSilence, 11, 145, {Handler::kTypeActionMask}},
        {Handler::kTypeDodgeHampering, -1, 0, {Handler::kTypeSpellFailure, Handler::kTypeArmorClassDecrease}},
        {Handler::kTypeWalkOnly, -1, 0, {}},
    };
    for (const Case& c : cases) {
        // A new creature for every row, as the previous one ends with plot set to 1 and would
        // refuse the next effect.
        CQVSCreature& creature = Creature();
        Player().SetControlledCreature(creature.GetId());
        Feedback();
        const std::uint64_t id = Apply(creature, Effect(c.type, {2}));
        ASSERT_NE(id, 0u) << c.type;
        std::vector<std::uint16_t> companions;
        for (std::int32_t index = 0; index < creature.GetEffectCount(); ++index) {
            if (creature.GetEffect(index)->type != c.type) {
                companions.push_back(creature.GetEffect(index)->type);
            }
        }
        EXPECT_EQ(companions, c.companions) << c.type;
        // With every effect on the creature under the one id, the single removal below has to
        // leave the effect list empty.
        EXPECT_EQ(CountWithId(creature, id), creature.GetEffectCount()) << c.type;
        EXPECT_EQ(creature.silenced, c.type == Handler::kTypeSilence ? 1 : 0) << c.type;
        EXPECT_EQ(creature.walkOnly, c.type == Handler::kTypeWalkOnly ? 1 : 0) << c.type;
        creature.RemoveGameEffectById(id);
        EXPECT_EQ(creature.GetEffectCount(), 0) << c.type;
        EXPECT_EQ(creature.actionMask, 0xFFFF) << c.type;
        EXPECT_EQ(creature.silenced + creature.walkOnly, 0) << c.type;

        if (c.immunity >= 0) {
            const std::uint64_t immune =
                Apply(creature, Effect(Handler::kTypeImmunity, {c.immunity, GetRules()->GetRacialTypeCount()}));
            Feedback();
            EXPECT_EQ(Apply(creature, Effect(c.type, {2})), 0u) << c.type;
            EXPECT_EQ(Feedback(), std::vector<std::uint16_t>{c.feedback}) << c.type;
            // The immunity has to go before the plot check, or the refusal there could come from
            // it instead of from the plot flag.
            creature.RemoveGameEffectById(immune);
        }
        creature.plot = 1;
        EXPECT_EQ(Apply(creature, Effect(c.type, {2})), 0u) << c.type << " on the plot creature";
    }

    // Walking only lasts while any walk-only effect does.
    CQVSCreature& creature = Creature();
    const std::uint64_t first = Apply(creature, Effect(Handler::kTypeWalkOnly));
    const std::uint64_t second = Apply(creature, Effect(Handler::kTypeWalkOnly));
    creature.RemoveGameEffectById(first);
    EXPECT_EQ(creature.walkOnly, 1);
    creature.RemoveGameEffectById(second);
    EXPECT_EQ(creature.walkOnly, 0);
}

TEST_F(ConditionEffectsTest, AKnockdownFromBehindFallsOnTheFace)
{
    struct Case {
        float facingX;
        std::int32_t animation;
    };
    // The hitter stands at x = 5 and the creature at x = 1. Facing -1 turns its back to the hitter
    // and gives animation 10005; facing 1 looks at the hitter and gives 10007.
    for (const Case c : {Case{-1.0f, 10005}, Case{1.0f, 10007}}) {
        CQVSCreature& hitter = Creature(5.0f);
        CQVSCreature& creature = Creature(1.0f);
        creature.SetOrientation(Vector{c.facingX, 0.0f, 0.0f});
        CGameEffectData* knockdown = Effect(Handler::kTypeKnockdown, {}, kTemporary);
        knockdown->duration = 3.0f;
        // The creator tells the effect where the blow came from; the side of the fall follows from
        // its position against the creature's facing.
        knockdown->SetCreator(hitter.GetId());
        const std::uint64_t id = Apply(creature, knockdown);
        ASSERT_NE(id, 0u);
        EXPECT_EQ(creature.GetAnimation(), c.animation) << c.facingX;
        EXPECT_EQ(creature.GetCombatRound().roundPaused, 1);
        EXPECT_EQ(creature.commandable, 0);
        const CGameEffectData* mask = FirstOfType(creature, Handler::kTypeActionMask);
        ASSERT_NE(mask, nullptr);
        // 3 seconds of knockdown and 1.5 more for the mask make 4.5.
        EXPECT_FLOAT_EQ(mask->duration, 4.5f) << "the mask outlasts the fall";

        creature.RemoveGameEffectById(id);
        EXPECT_EQ(creature.GetCombatRound().roundPaused, 0);
        EXPECT_EQ(creature.commandable, 1);
    }
}

TEST_F(ConditionEffectsTest, APushBackOfNoDistanceMovesFiveMetresAndNonNumbersNothing)
{
    CQVSCreature& pusher = Creature(0.0f);
    CQVSCreature& creature = Creature(2.0f);
    // From a point, with no path check.
    CGameEffectData* push = Effect(Handler::kTypePushBack, {1, 1}, kTemporary);
    push->duration = 1.0f;
    // With a distance of 0 in float 3 the default of five metres applies: pushed from x = 0, the
    // creature slides from 2 to 7 and is turned to face -x, back towards the origin of the push.
    push->SetFloat(0, 0.0f);
    push->SetFloat(3, 0.0f);
    push->SetCreator(pusher.GetId());
    const std::uint64_t id = Apply(creature, push);
    ASSERT_NE(id, 0u);
    EXPECT_NEAR(creature.GetPosition().x, 7.0f, 1e-3f);
    EXPECT_NEAR(creature.GetOrientation().x, -1.0f, 1e-3f) << "it faces where the push came from";
    EXPECT_EQ(creature.stateScriptRow, 9) << "stunned while it slides";

    for (const float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        CGameEffectData* wild = Effect(Handler::kTypePushBack, {1, 1}, kTemporary);
        wild->SetFloat(3, bad);
        wild->SetCreator(pusher.GetId());
        Apply(creature, wild);
        // EXPECT_NEAR fails when the difference is NaN, so a bad distance that reached the
        // position would show up here. The creature has to stay at 7, where the first push left
        // it.
        EXPECT_NEAR(creature.GetPosition().x, 7.0f, 1e-3f);
    }

    // The stun ends with the push's id, while the hold does not: the mask is still 0xFEA1 although
    // the state row is back at 0.
    creature.RemoveGameEffectById(id);
    EXPECT_EQ(creature.stateScriptRow, 0);
    EXPECT_EQ(creature.actionMask, static_cast<std::uint16_t>(-351)) << "held a moment after the push";
}

TEST_F(ConditionEffectsTest, APullSendsItsFollowUpToThePullerAfterAMoment)
{
    CQVSCreature& puller = Creature(1.0f);
    CQVSCreature& pulled = Creature(6.0f);
    AIMaster().ClearEventQueue();
    CGameEffectData* pull = Effect(Handler::kTypePull);
    pull->SetObjectId(0, pulled.GetId());
    ASSERT_NE(Apply(puller, pull), 0u);
    EXPECT_EQ(puller.GetAttentionTargetId(), pulled.GetId());
    const auto applies = Events(kEventApplyEffect);
    ASSERT_EQ(applies.size(), 1u);
    // The puller is both caller and target: the follow-up lands on the puller itself, 300 ms
    // later, and carries the other creature's id in its first object id.
    EXPECT_EQ(applies.front()->caller, puller.GetId());
    EXPECT_EQ(applies.front()->target, puller.GetId());
    EXPECT_EQ(applies.front()->time, kTime + 300);
    const auto* follow = static_cast<const CGameEffectData*>(applies.front()->GetData());
    EXPECT_EQ(follow->type, Handler::kTypePulled);
    EXPECT_EQ(follow->GetObjectId(0), pulled.GetId());

    // With the other creature gone the pull is kept and does nothing.
    AIMaster().ClearEventQueue();
    CGameEffectData* lost = Effect(Handler::kTypePull);
    // An id that belongs to none of the objects made here, so looking it up finds no creature. The
    // effect must still be kept, but must not queue a follow-up.
    lost->SetObjectId(0, 0x7E000001);
    EXPECT_NE(Apply(puller, lost), 0u);
    EXPECT_TRUE(Events(kEventApplyEffect).empty());
}

TEST_F(ConditionEffectsTest, TheCurseSendsConstitutionThroughTheAIMaster)
{
    CQVSCreature& creature = Creature();
    AIMaster().ClearEventQueue();
    const std::uint64_t id = Apply(creature, Effect(Handler::kTypeAbilityCurse, {1, 2, 3, 4, 5, 6}));
    ASSERT_NE(id, 0u);
    // The six numbers are one amount per ability, in order. Five decreases are there at once; the
    // one for ability 2, with amount 3, waits in the queue as an apply event.
    EXPECT_EQ(CountOfType(creature, Handler::kTypeAbilityDecrease), 5);
    const auto applies = Events(kEventApplyEffect);
    ASSERT_EQ(applies.size(), 1u);
    const auto* constitution = static_cast<const CGameEffectData*>(applies.front()->GetData());
    EXPECT_EQ(constitution->GetInt(0), 2);
    EXPECT_EQ(constitution->GetInt(1), 3);
    // Delivering the event brings the decreases from 5 to 6. The late one must carry the curse's
    // id as well, or the removal below would leave it behind.
    RunDueEvents();
    EXPECT_EQ(CountOfType(creature, Handler::kTypeAbilityDecrease), 6);
    creature.RemoveGameEffectById(id);
    EXPECT_EQ(creature.GetEffectCount(), 0);
}

TEST_F(ConditionEffectsTest, VanishingQueuesTheLimboActionAndTheDestruction)
{
    CQVSCreature& creature = Creature();
    AIMaster().ClearEventQueue();
    // Here 0 means that an instant effect is not kept, not that it was refused: the action and the
    // destroy event below show that it ran. For the relocation without an area at the end, 0 is a
    // refusal.
    EXPECT_EQ(Apply(creature, Effect(Handler::kTypeVanish, {}, kInstant)), 0u);
    ASSERT_EQ(creature.GetActionQueue().size(), 1u);
    EXPECT_EQ(creature.GetActionQueue().front().type, kActionHoldAnimation10062);
    const auto destroys = Events(kEventDestroyObject);
    ASSERT_EQ(destroys.size(), 1u);
    EXPECT_EQ(destroys.front()->time, kTime + 2000);

    // A relocation needs an area to return to.
    CGameEffectData* away = Effect(Handler::kTypeRelocation);
    away->SetObjectId(0, 0x12345);
    EXPECT_EQ(Apply(creature, away), 0u);
}

TEST_F(ConditionEffectsTest, ARelocationSendsTheCreatureAwayAndSetsItDownAtItsPoint)
{
    CQVSCreature& creature = Creature();
    AIMaster().ClearEventQueue();
    // Builds a fresh effect for each call: the area to return to in the first object id, the
    // landing point's x and y in floats 0 and 1.
    auto relocation = [&](float x) {
        CGameEffectData* away = Effect(Handler::kTypeRelocation, {}, kTemporary);
        away->SetObjectId(0, m_area->GetId());
        away->SetFloat(0, x);
        away->SetFloat(1, 2.0f);
        return Apply(creature, away);
    };
    const std::uint64_t id = relocation(4.0f);
    ASSERT_NE(id, 0u);
    ASSERT_EQ(creature.GetActionQueue().size(), 1u);
    EXPECT_EQ(creature.GetActionQueue().front().type, kActionHoldAnimation10062);
    const auto leaves = Events(kEventRemoveFromArea);
    ASSERT_EQ(leaves.size(), 1u);
    EXPECT_EQ(leaves.front()->time, kTime + 2000);
    EXPECT_EQ(creature.GetCombatRound().roundPaused, 1);

    // The return is driven by the removal of the effect, not by an event. The queue has not been
    // run, so the departure is still waiting; the return animation is therefore looked for at the
    // back of the action queue, behind whatever is already there.
    creature.RemoveGameEffectById(id);
    EXPECT_EQ(creature.GetAreaId(), m_area->GetId());
    EXPECT_NEAR(creature.GetPosition().x, 4.0f, 1e-3f);
    EXPECT_NEAR(creature.GetPosition().y, 2.0f, 1e-3f);
    ASSERT_FALSE(creature.GetActionQueue().empty());
    EXPECT_EQ(creature.GetActionQueue().back().type, kActionHoldAnimation10063) << "it comes back";

    // A point that is no number sets it down nowhere.
    const std::uint64_t lost = relocation(std::numeric_limits<float>::quiet_NaN());
    ASSERT_NE(lost, 0u);
    creature.RemoveGameEffectById(lost);
    EXPECT_NEAR(creature.GetPosition().x, 4.0f, 1e-3f);
}

} // namespace

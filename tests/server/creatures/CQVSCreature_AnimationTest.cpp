/*
 * Checks which animation a creature shows for the one it is asked to take, and what is derived
 * from its action queue: one activity code, the action slots, and the side effects undone when
 * actions are dropped. The tests write state such as hit points or combat straight into the
 * creature's fields, call a method and read the result back. The activity code and the slots are
 * brought up to date on request, so each of those tests queues its actions before it calls the
 * matching refresh. Stealth has its own fixture because it needs the rules loaded.
 */
#include <gtest/gtest.h>

#include <limits>

#include "server/app/CQVSMessage.h"
#include "server/combat/CQVItemPropertyEntry.h"
#include "server/combat/CQVSItem.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/rules/EffectFixture.h"
#include "server/world/AreaFixture.h"
#include "server/world/CQVSPlaceable.h"

namespace {

class CreatureAnimationTest : public AreaFixture {
protected:
    void SetUp() override
    {
        AreaFixture::SetUp();
        MakeArea();
        m_creature = &Make<CQVSCreature>(1.0f);
        // A creature of the world, whose maximum is the stored one.
        m_creature->GetStatistics().IsPC = 0;
        m_creature->maxHitPoints = 40;
        // The creature starts unhurt at 40 of 40, so a test that wants the injured or dead form
        // lowers only this field.
        m_creature->hitPoints = 40;
    }

    // Returns what is shown after the request. A refused request therefore gives back the
    // animation from before, which is how the tests notice a refusal.
    std::int32_t Shown(std::int32_t asked)
    {
        m_creature->ChangeAnimation(asked);
        return m_creature->GetAnimation();
    }

    CQVSCreature* m_creature = nullptr;
};

TEST_F(CreatureAnimationTest, ReadyAnimationsTakeTheStanceOrTheCombatForm)
{
    struct Case {
        std::uint8_t state;
        std::int32_t inCombat;
        std::int32_t asked;
        std::int32_t shown;
    };
    // Read {14, 0, 10000, 10156} as ambient state 14, out of combat, asked for 10000, showing
    // 10156. State 3 gives 10008 in and out of combat, while in state 0 the combat flag decides
    // between 10000 and 10001, whichever of the two was asked for. A request of -1 is treated like
    // a ready animation, and 10055 passes through unchanged.
    const Case cases[] = {
        {3, 0, 10000, 10008}, {3, 1, 10001, 10008}, {14, 0, 10000, 10156}, {0, 1, 10000, 10001},
        {0, 0, 10001, 10000}, {0, 0, -1, 10000},    {1, 0, 10055, 10055},
    };
    for (const Case& c : cases) {
        m_creature->ambientAnimState = c.state;
        m_creature->inCombat = c.inCombat;
        EXPECT_EQ(Shown(c.asked), c.shown) << int{c.state} << " " << c.asked;
    }
}

TEST_F(CreatureAnimationTest, WalkingTakesTheStealthOrInjuredForm)
{
    m_creature->activityFlags |= CQVSCreature::kActivityStealth;
    EXPECT_EQ(Shown(10002), 10133);
    EXPECT_EQ(Shown(10004), 10133);
    // The stealth flag is still set, so this also fixes the precedence: at 5 of 40 hit points the
    // injured forms win over 10133, and the two requests get different forms again.
    m_creature->hitPoints = 5;
    EXPECT_EQ(Shown(10002), 10093);
    EXPECT_EQ(Shown(10004), 10094);
    // Both causes have to go before the plain walk comes back.
    m_creature->activityFlags = 0;
    m_creature->hitPoints = 40;
    EXPECT_EQ(Shown(10002), 10002);
}

TEST_F(CreatureAnimationTest, ADeadCreatureTakesOnlyItsPoses)
{
    m_creature->hitPoints = 0;
    // Puts a known pose in place first, so the refused requests below have a value to leave
    // untouched.
    m_creature->ChangeAnimation(10006);
    for (const std::int32_t asked : {10000, 10002, 10055}) {
        EXPECT_EQ(Shown(asked), 10006) << asked;
    }
    // Each pose differs from the one shown just before it, so a pose that was refused would be
    // noticed.
    for (const std::int32_t pose : {10156, 10008, 10006}) {
        EXPECT_EQ(Shown(pose), pose);
    }
}

TEST_F(CreatureAnimationTest, TheActivityCodeKeepsTheFirstSpecificAction)
{
    m_creature->QueueAction(kActionMoveToPoint, CQVSObject::kNewGroup, {});
    m_creature->QueueAction(kActionDropItem, CQVSObject::kNewGroup, {});
    m_creature->QueueAction(kActionAttackObject, CQVSObject::kNewGroup, {});
    m_creature->QueueAction(kActionPickUpItem, CQVSObject::kNewGroup, {});
    m_creature->RefreshActionPriority();
    // One code stands for all four queued groups, so the order in which they were queued is part
    // of the case.
    EXPECT_EQ(m_creature->actionPriority, 11);
}

TEST_F(CreatureAnimationTest, ActionSlotsSkipGroupsWithNothingShown)
{
    m_creature->QueueAction(kActionPlayAnimation, CQVSObject::kNewGroup, {});
    m_creature->QueueAction(kActionAttackObject, CQVSObject::kNewGroup,
                            ActionParameters(CQVSActionParameter::Object(m_creature->GetId())));
    m_creature->QueueAction(kActionWait, CQVSObject::kNewGroup, {});
    m_creature->RefreshActionSlots();
    const auto& slots = m_creature->actionSummary;
    // Groups count from 0. The play-animation group 0 gets no slot, so slot 0 holds group 1 and
    // slot numbers no longer match group numbers.
    EXPECT_EQ(slots[0].groupId, m_creature->GetActionGroupStart(1)->groupId);
    EXPECT_EQ(slots[0].kind, CQVSObject::GetActionSummaryCode(kActionAttackObject, 0));
    EXPECT_EQ(slots[0].target, m_creature->GetId());
    EXPECT_EQ(slots[1].kind, CQVSObject::GetActionSummaryCode(kActionWait, 0));
    // Two of the three groups filled slots 0 and 1; a group id of 0xFFFF marks the slot after them
    // as empty.
    EXPECT_EQ(slots[2].groupId, 0xFFFF);
}

// A place no int holds shows saturated whole metres, not a number 0.
TEST_F(CreatureAnimationTest, ActionSlotsShowAPlaceBeyondAnyIntSaturated)
{
    m_creature->QueueAction(kActionMoveToPoint, CQVSObject::kNewGroup,
                            ActionParameters(CQVSActionParameter::Float(1.0e30f),
                                             CQVSActionParameter::Float(-std::numeric_limits<float>::infinity()),
                                             CQVSActionParameter::Float(std::numeric_limits<float>::quiet_NaN()),
                                             CQVSActionParameter::Object(m_creature->GetId()),
                                             CQVSActionParameter::Int(0)));
    m_creature->RefreshActionSlots();
    const auto& parameters = m_creature->actionSummary[0].parameters;
    // Converting a float that is out of range to an int is undefined in C++, so the limits must be
    // applied before the cast. The slot keeps the signed value in an unsigned field, hence the
    // casts here: 1e30 becomes the largest int, minus infinity the smallest, and NaN 0.
    EXPECT_EQ(parameters[0], static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max()));
    EXPECT_EQ(parameters[1], static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::min()));
    EXPECT_EQ(parameters[2], 0u);
}

// Stealth is a skill: the rules say who may use it.
class CreatureStealthTest : public EffectFixture {
protected:
    void SetUp() override
    {
        EffectFixture::SetUp();
        LoadRules();
        MakeArea();
        m_creature = &Make<CQVSCreature>(1.0f);
    }

    CQVSCreature* m_creature = nullptr;
};

TEST_F(CreatureStealthTest, StealthCannotStartInCombatButCanEnd)
{
    Player().SetControlledCreature(m_creature->GetId());
    // Takes away what was sent so far, so the single message counted below can only come from
    // ToggleMode.
    m_client.Take(CQVSMessage::kMajorClientSideMessage);
    m_creature->inCombat = 1;
    // The refusal still returns 1. It shows only in the unchanged stealthMode and in the message
    // to the player.
    EXPECT_EQ(m_creature->ToggleMode(1), 1);
    EXPECT_EQ(m_creature->stealthMode, 0);
    const auto sent = m_client.Take(CQVSMessage::kMajorClientSideMessage);
    ASSERT_EQ(sent.size(), 1u);
    BodyReader body(sent[0]);
    EXPECT_EQ(body->ReadUInt16(16), 60);

    m_creature->inCombat = 0;
    m_creature->ToggleMode(1);
    EXPECT_EQ(m_creature->stealthMode, 1);
    // Combat starts after stealth was entered, so the next toggle is a request to leave, which
    // combat must not block.
    m_creature->inCombat = 1;
    m_creature->ToggleMode(1);
    EXPECT_EQ(m_creature->stealthMode, 0);
    EXPECT_FALSE(m_creature->HasActivityFlag(CQVSCreature::kActivityStealth));

    // The mode asked for and the value stored are different numbers: toggling 4 stores 3, and
    // toggling it again stores 0.
    m_creature->ToggleMode(4);
    EXPECT_EQ(m_creature->combatMode, 3);
    m_creature->ToggleMode(4);
    EXPECT_EQ(m_creature->combatMode, 0);
    m_creature->hitPoints = 0;
    // Without hit points the call returns 0, unlike the refusal in combat, which returned 1.
    EXPECT_EQ(m_creature->ToggleMode(2), 0);
}

TEST_F(CreatureAnimationTest, DroppingAnActionTakesItsSideEffectsBack)
{
    // State that belongs to an action is set by hand beside each queued action, because queueing
    // alone does not run it. Clearing the queue must then reset each piece.
    m_creature->lockPhase = 2;
    m_creature->QueueAction(kActionOpenLock, CQVSObject::kNewGroup, {});
    m_creature->attackTarget = m_creature->GetId();
    m_creature->QueueAction(kActionAttackObject, CQVSObject::kNewGroup, {});
    m_creature->combatMode = 2;
    m_creature->QueueAction(kActionApproachCreature, CQVSObject::kNewGroup, {});
    CQVSPlaceable& chest = Make<CQVSPlaceable>(2.0f);
    chest.opening = 1;
    chest.animationParameter = 0.5f;
    chest.ChangeAnimation(CQVSPlaceable::kAnimationOpen);
    m_creature->QueueAction(kActionUsePlaceable, CQVSObject::kNewGroup,
                            ActionParameters(CQVSActionParameter::Object(chest.GetId())));
    m_creature->ClearActionQueue(1);
    EXPECT_EQ(m_creature->GetQueuedActionCount(), 0);
    EXPECT_EQ(m_creature->lockPhase, 0);
    EXPECT_EQ(m_creature->attackTarget, kInvalidObjectId);
    EXPECT_EQ(m_creature->combatMode, 0);
    EXPECT_EQ(chest.opening, 0) << "the chest stops opening";
    EXPECT_EQ(chest.GetAnimation(), CQVSPlaceable::kAnimationClosed);
    EXPECT_FLOAT_EQ(chest.animationParameter, 1.0f);

    // The running action's clock goes with it.
    m_creature->QueueAction(kActionWait, CQVSObject::kNewGroup, ActionParameters(CQVSActionParameter::Float(5.0f)));
    // One run at kTime starts the wait and stamps its clock. No time passes afterwards, so the
    // five seconds are still running when the queue is cleared.
    m_creature->RunActionQueue(kDay, kTime, 0);
    std::uint32_t day = 0;
    std::uint32_t time = 0;
    m_creature->GetActionStartTime(day, time);
    // Without this check the zeros below would prove nothing, as the clock might not have started.
    ASSERT_EQ(time, kTime) << "the wait is running";
    m_creature->ClearActionQueue(0);
    m_creature->GetActionStartTime(day, time);
    EXPECT_EQ(day, 0u);
    EXPECT_EQ(time, 0u);
}

TEST_F(CreatureAnimationTest, AnItemUseSlotShowsItsUseProperty)
{
    CQVSItem& medkit = Make<CQVSItem>(1.0f);
    CQVItemPropertyEntry property;
    property.subtype = 123;
    medkit.useProperties.push_back(property);
    // Queues a use of the item's property at the given index, with the creature as target and the
    // place (4.5, 2, 0).
    const auto use = [this, &medkit](std::int32_t propertyIndex) {
        m_creature->QueueAction(kActionUseItemOrTalent, CQVSObject::kNewGroup,
                                ActionParameters(CQVSActionParameter::Object(medkit.GetId()),
                                                 CQVSActionParameter::Int(propertyIndex), CQVSActionParameter::Int(0),
                                                 CQVSActionParameter::Object(m_creature->GetId()),
                                                 CQVSActionParameter::Float(4.5f), CQVSActionParameter::Float(2.0f),
                                                 CQVSActionParameter::Float(0.0f)));
    };
    // The item has one property, at index 0, so index 3 finds none. That use is group 0 and is
    // skipped, which puts the second use, group 1, into slot 0.
    use(3);
    use(0);
    m_creature->RefreshActionSlots();
    const auto& slots = m_creature->actionSummary;
    EXPECT_EQ(slots[0].groupId, m_creature->GetActionGroupStart(1)->groupId) << "a missing property shows nothing";
    EXPECT_EQ(slots[0].secondValue, 123) << "the property's value";
    EXPECT_EQ(slots[0].target, m_creature->GetId());
    // The place is shown in whole metres, so 4.5 appears as 4.
    EXPECT_EQ(slots[0].parameters[0], 4u);
    EXPECT_EQ(slots[1].groupId, 0xFFFF);
}

} // namespace

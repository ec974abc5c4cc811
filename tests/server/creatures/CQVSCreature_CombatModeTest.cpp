// Combat modes against the weapon in hand, the approach that holds a stance
// at reach, and standing down.
#include <gtest/gtest.h>

#include <memory>

#include "server/app/CServerExoApp.h"
#include "server/combat/CQVSCombatRound.h"
#include "server/combat/CQVSRoundAction.h"
#include "server/creatures/CQVSActionHandlerTable.h"
#include "server/creatures/EquipFixture.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSFactionRegistry.h"

namespace {

using P = CQVSActionParameter;

class CombatModeTest : public EquipFixture {
protected:
    // The reach itself still counts as within reach: the approach holds at exactly 12.5 and walks
    // at 12.6.
    static constexpr float kReach = 12.5f;  // row 4 of "Ranges"

    void SetUp() override
    {
        EquipFixture::SetUp();
        m_server->GetFactionRegistry()->LoadForModule();
        // Reading the feedback also empties it, so this call drops whatever set-up sent and the
        // first expectation of a test sees only its own codes.
        Feedback();
    }

    // Calls the handler straight from the table with an entry that was never queued. Whatever a
    // test then finds in the creature's queue was put there by the handler or by the test itself.
    std::int32_t Run(CQVSCreature& creature, std::int32_t type, std::vector<CQVSActionParameter> parameters)
    {
        auto entry = Entry(type, std::move(parameters));
        return GetActionHandlerTable().Get(type).handler(creature, *entry);
    }

    // The faction must already exist, because the looked-up pointer is used unchecked; that is why
    // SetUp loads the registry first.
    CQVSCreature& Placed(float x, std::int32_t faction)
    {
        CQVSCreature& creature = Make<CQVSCreature>(x);
        m_area->AttachObject(creature.GetId(), 0);
        m_server->GetFactionRegistry()->GetFactionById(faction)->EnrollMember(creature.GetId(), 1);
        return creature;
    }

    // Keeps bits 8 to 13 of the activity flags. The bit does not follow the mode's number: mode 1
    // sets 0x400, mode 2 sets 0x100 and mode 4 sets 0x800.
    static std::uint32_t ModeBits(const CQVSCreature& creature) { return creature.activityFlags & 0x3F00; }
};

TEST_F(CombatModeTest, AnImmediateModeTheWeaponRefusesSendsFeedbackAndChangesNothing)
{
    Worn(kSword, CQVInventory::kSlotRightHand);
    Hero().ChangeCombatMode(6, 1);
    EXPECT_EQ(Hero().combatMode, 0);
    EXPECT_EQ(Feedback(), std::vector<std::uint16_t>{188});
    // The list holds a single 188 again, not two, because the previous expectation emptied it.
    Hero().ChangeCombatMode(5, 1);
    EXPECT_EQ(Feedback(), std::vector<std::uint16_t>{188}) << "unarmed with a sword in hand";
    // The same sword allows mode 2, which shows that the refusals above depend on the mode and not
    // on the immediate flag.
    Hero().ChangeCombatMode(2, 1);
    EXPECT_EQ(Hero().combatMode, 2);
    EXPECT_EQ(ModeBits(Hero()), 0x100u);
    EXPECT_TRUE(Feedback().empty());
}

TEST_F(CombatModeTest, AModeChangeSetsTheNewModesBitAndClearsTheOld)
{
    Hero().ChangeCombatMode(1, 0);
    EXPECT_EQ(ModeBits(Hero()), 0x400u);
    Hero().ChangeCombatMode(2, 0);
    EXPECT_EQ(Hero().combatMode, 2);
    EXPECT_EQ(ModeBits(Hero()), 0x100u);
    Hero().ChangeCombatMode(2, 0);
    EXPECT_EQ(ModeBits(Hero()), 0x100u) << "the current mode again changes nothing";
    EXPECT_TRUE(Feedback().empty());

    // While a round runs the mode waits.
    Hero().GetCombatRound().roundStarted = 1;
    // With 0 as the second argument a change during a round is only noted in pendingCombatMode,
    // and the current mode stays 2.
    Hero().ChangeCombatMode(3, 0);
    EXPECT_EQ(Hero().combatMode, 2);
    EXPECT_EQ(Hero().pendingCombatMode, 3);
    // With 1 the change does not wait, although roundStarted is still set: the mode bits are
    // cleared at once.
    Hero().ChangeCombatMode(0, 1);
    EXPECT_EQ(ModeBits(Hero()), 0u);
}

TEST_F(CombatModeTest, TheApproachHoldsTheStanceAtReachAndWalksBeyondIt)
{
    CQVSCreature& hunter = Placed(0.0f, 1);
    CQVSCreature& prey = Placed(kReach, 2);
    hunter.ChangeCombatMode(1, 0);
    // At reach the handler replaces mode 1 with mode 4, remembers the target and stays in
    // progress. It queues nothing, since there is no distance to cover.
    EXPECT_EQ(Run(hunter, kActionApproachCreature, ActionParameters(P::Object(prey.GetId()))), kActionInProgress);
    EXPECT_EQ(hunter.combatMode, 4);
    EXPECT_EQ(ModeBits(hunter), 0x800u);
    EXPECT_EQ(hunter.approachTargetId, prey.GetId());
    EXPECT_EQ(hunter.GetAttentionTargetId(), prey.GetId());
    EXPECT_TRUE(hunter.GetActionQueue().empty());

    prey.SetPosition(Vector{kReach + 0.1f, 0.0f, 0.0f});
    EXPECT_EQ(Run(hunter, kActionApproachCreature, ActionParameters(P::Object(prey.GetId()))), kActionDone);
    std::vector<std::int32_t> types;
    for (const CQVSQueuedAction& entry : hunter.GetActionQueue()) {
        types.push_back(entry.type);
    }
    // Out of reach the handler finishes its own entry and queues the walk instead. A new approach
    // comes last, so the distance is judged again once the moves are over.
    EXPECT_EQ(types, (std::vector<std::int32_t>{kActionWait, kActionMoveToPoint, kActionMoveToObjectInRange,
                                                kActionApproachCreature}));

    // The prey is still out of reach, so the hunter would have to walk; without the ability to
    // move the approach fails.
    hunter.movementAbility = 0;
    hunter.ClearActionQueue(0);
    EXPECT_EQ(Run(hunter, kActionApproachCreature, ActionParameters(P::Object(prey.GetId()))), kActionFailed);
}

TEST_F(CombatModeTest, StandingDownSparesTheNeutralAndJoinsNeutral)
{
    CQVSFactionRegistry& registry = *m_server->GetFactionRegistry();
    CQVSCreature& raider = Placed(0.0f, 1);
    CQVSCreature& enemy = Placed(20.0f, 2);
    CQVSCreature& bystander = Placed(30.0f, 3);
    // Shares the enemy's faction, so only its distance of 300 can spare it.
    CQVSCreature& farAway = Placed(300.0f, 2);
    // The two reputations sit on either side of the limit: 10 is still hostile, 11 no longer is.
    registry.SetReputation(1, 2, 10);
    registry.SetReputation(1, 3, 11);
    for (CQVSCreature* creature : {&raider, &enemy, &bystander, &farAway}) {
        creature->inCombat = 1;
        // The queued wait gives standing down something to clear, so a creature that was spared
        // can be told by its queue as well as by its flag.
        creature->QueueAction(kActionWait, 0xFFFF, ActionParameters(P::Float(5.0f)));
    }
    EXPECT_EQ(Run(raider, kActionResetCreatureState, {}), kActionDone);
    EXPECT_EQ(raider.inCombat, 0);
    EXPECT_EQ(enemy.inCombat, 0);
    EXPECT_TRUE(enemy.GetActionQueue().empty());
    EXPECT_EQ(bystander.inCombat, 1) << "reputation 11 is not hostile";
    EXPECT_EQ(bystander.GetActionQueue().size(), 1u);
    EXPECT_EQ(farAway.inCombat, 1) << "beyond 250";
    EXPECT_EQ(raider.GetStatistics().FactionID, registry.GetStandardFaction(CQVSFactionRegistry::kNeutral)->GetId());

    // A player character is refused, so the faction change above is not open to it.
    Hero().SetPlayerCharacter(1);
    EXPECT_EQ(Run(Hero(), kActionResetCreatureState, {}), kActionFailed);
}

TEST_F(CombatModeTest, ALiveAttackPairNeedsBothObjectsAliveAndTheRequestsFlag)
{
    CQVSCreature& first = Placed(2.0f, 1);
    CQVSCreature& second = Placed(3.0f, 1);
    auto schedule = [&](ObjectId target, ObjectId targetObject, std::int32_t flag) {
        auto action = std::make_unique<CQVSRoundAction>();
        action->actionType = CQVSRoundAction::kAttack;
        action->target = target;
        action->targetObject = targetObject;
        action->requestFlag = flag;
        Hero().GetCombatRound().scheduledActions.push_back(std::move(action));
    };
    EXPECT_EQ(Hero().HasLiveAttackPair(), 0) << "nothing scheduled";
    schedule(first.GetId(), second.GetId(), 0);
    // Between them the two actions have the flag and a second object, but neither has both. The
    // conditions must be met within one action.
    schedule(first.GetId(), kInvalidObjectId, 1);
    EXPECT_EQ(Hero().HasLiveAttackPair(), 0) << "no flag, then no second object";
    schedule(first.GetId(), second.GetId(), 1);
    EXPECT_EQ(Hero().HasLiveAttackPair(), 1);
    Hero().GetCombatRound().scheduledActions.clear();
    second.hitPoints = -11;
    schedule(first.GetId(), second.GetId(), 1);
    EXPECT_EQ(Hero().HasLiveAttackPair(), 0) << "a dead creature does not";
    // The scheduled action is untouched; only the hit points changed. Life is therefore judged at
    // the time of the call, not when the action was scheduled.
    second.hitPoints = 5;
    EXPECT_EQ(Hero().HasLiveAttackPair(), 1);
}

} // namespace

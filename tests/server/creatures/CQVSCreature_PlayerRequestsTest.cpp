// The player's requests: feats and their successors, mode toggles, skills
// on friends, rest, item powers, paying for powers, the stance of a
// condition, the limbo actions and cancelling a queued action.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datatools/ItemBuilder.h"

#include "server/app/CQVSEvent.h"
#include "server/combat/CQVSCombatRound.h"
#include "server/creatures/CQVSCreature.h"
#include "server/creatures/CQVSSpellEventData.h"
#include "server/creatures/ObjectActionFixture.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSFactionRegistry.h"

namespace {

// Special-attack feats chained 17 -> 18 -> 19, and 26 <-> 28 in a cycle.
constexpr std::uint16_t kChainFirst = 17;
// These ids are also written as text in the SUCCESSOR cells of AddRules, so a number changed here
// must be changed there too.
constexpr std::uint16_t kChainSecond = 18;
constexpr std::uint16_t kChainThird = 19;
constexpr std::uint16_t kCycleFirst = 26;
constexpr std::uint16_t kCycleSecond = 28;
constexpr std::uint16_t kModeFeat = 25;
// A skill marked hostile.
constexpr std::uint8_t kHostileSkill = 1;
constexpr std::int32_t kAbilitySpell = 1;
// Use property kinds: a spell power, a security tool and a trap kit.
constexpr std::uint16_t kPropertySpell = 10;
constexpr std::uint16_t kPropertyOpenLock = 37;
constexpr std::uint16_t kPropertyTrap = 46;
// A power paid with one charge a use; the rules' spell 0 works on its caster.
constexpr std::uint16_t kOneChargeAUse = 6;
constexpr std::uint16_t kSelfSpell = 0;

// Adds feat and skill rows to the base fixture's rules and builds items with use properties. The
// tests make one request of a creature, then read its effect from the return value, the action
// queue, the combat round, the event queue or the feedback messages.
class PlayerRequestsTest : public ObjectActionFixture {
protected:
    // The rows are written into the table set itself, so they are in place for whatever rules are
    // read from it later.
    void AddRules(DataTools::RuleTableSet& set) override
    {
        DataTools::TwoDATable& feats = set.tables.at("feat").table;
        DataTools::SetCells(feats, kChainFirst, {{"Label", "LungeI"}, {"Name", "1"}, {"SUCCESSOR", "18"}});
        DataTools::SetCells(feats, kChainSecond, {{"Label", "LungeII"}, {"Name", "1"}, {"SUCCESSOR", "19"}});
        // No successor is set, so this row ends the chain that starts at 17.
        DataTools::SetCells(feats, kChainThird, {{"Label", "LungeIII"}, {"Name", "1"}});
        DataTools::SetCells(feats, kModeFeat, {{"Label", "Guarded"}, {"Name", "1"}});
        // 26 names 28 and 28 names 26. A walk that only looked for a missing successor would never
        // end on these two rows.
        DataTools::SetCells(feats, kCycleFirst, {{"Label", "SweepA"}, {"Name", "1"}, {"SUCCESSOR", "28"}});
        DataTools::SetCells(feats, kCycleSecond, {{"Label", "SweepB"}, {"Name", "1"}, {"SUCCESSOR", "26"}});
        DataTools::SetCells(set.tables.at("skills").table, kHostileSkill, {{"HostileSkill", "1"}});
    }

    // An item the hero carries, read from a "UTI " template with the use
    // properties.
    CQVSItem& PoweredItem(std::vector<DataTools::ItemPropertySpec> properties, std::uint8_t charges = 5)
    {
        DataTools::ItemTemplate spec;
        spec.baseItem = kMedpack;
        spec.tag = "toolkit";
        spec.charges = charges;
        spec.properties = std::move(properties);
        // The counter gives each template its own name, it_toolkit1, then it_toolkit2, so a second
        // item in the same test does not overwrite the file of the first.
        const std::string name = "it_toolkit" + std::to_string(++m_templates);
        WriteTemplate(name, DataTools::ItemTemplateStruct(spec));
        auto* const item = new CQVSItem();
        Track(item);
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot
        // stand in a function that returns a reference.
        EXPECT_EQ(item->ReadTemplate(CResName(name.c_str())), 1);
        // StoreItem gets a second pointer, so item still names the new object afterwards even if
        // the call changes its argument.
        CQVSItem* stored = item;
        Hero().GetItemRepository(0).StoreItem(stored, 1, 0, 0);
        // The owner is set by hand so that the item names the hero as its holder, in step with the
        // repository it was just put in.
        item->possessor = Hero().GetId();
        return *item;
    }

    // Reads the newest scheduled action, and gives 0 when none is scheduled. The value is a feat
    // id, so it can be compared directly with the id that was asked for.
    std::uint16_t LastSpecialAttack(CQVSCreature& creature)
    {
        const auto& scheduled = creature.GetCombatRound().scheduledActions;
        return scheduled.empty() ? 0 : static_cast<std::uint16_t>(scheduled.back()->specialAttack);
    }
};

TEST_F(PlayerRequestsTest, AFeatChainUsesTheHighestHeldAndACycleStops)
{
    CQVSCreature& hero = Hero();
    CQVSCreature& foe = Make<CQVSCreature>(3.0f);
    CQVSCreatureStatistics& stats = hero.GetStatistics();
    EXPECT_EQ(hero.UseFeat(kChainFirst, 0, foe.GetId()), 0) << "a feat not held";
    stats.AddFeat(kChainFirst);
    // The walk goes from the requested feat to its successor only while the creature holds that
    // successor. Here 18 is not held, so 17 itself is used.
    EXPECT_EQ(hero.UseFeat(kChainFirst, 0, foe.GetId()), 1);
    EXPECT_EQ(LastSpecialAttack(hero), kChainFirst) << "its successor not held";
    stats.AddFeat(kChainSecond);
    stats.AddFeat(kChainThird);
    // The request still names 17, but with 18 and 19 now held the walk goes 17, 18, 19 and uses
    // the last.
    EXPECT_EQ(hero.UseFeat(kChainFirst, 0, foe.GetId()), 1);
    EXPECT_EQ(LastSpecialAttack(hero), kChainThird);
    EXPECT_EQ(hero.GetCombatRound().scheduledActions.back()->target, foe.GetId());
    EXPECT_EQ(hero.GetCombatRound().scheduledActions.back()->actionType, CQVSRoundAction::kSpecialAttack);
    EXPECT_EQ(hero.GetCombatRound().scheduledActions.back()->animationTime, 1500);

    stats.AddFeat(kCycleFirst);
    stats.AddFeat(kCycleSecond);
    // From 26 the walk reaches 28, whose successor is 26 again, the feat it began with. It stops
    // there and uses 28.
    EXPECT_EQ(hero.UseFeat(kCycleFirst, 0, foe.GetId()), 1);
    EXPECT_EQ(LastSpecialAttack(hero), kCycleSecond) << "the chain stops where it comes round";
}

TEST_F(PlayerRequestsTest, AModeFeatTogglesOnAndOff)
{
    CQVSCreature& hero = Hero();
    hero.GetStatistics().AddFeat(kModeFeat);
    // The call returns 0 although the mode does switch on, so the result must be read from
    // toggledModeFeat and not from the return value.
    EXPECT_EQ(hero.UseFeat(kModeFeat, 0, kInvalidObjectId), 0);
    EXPECT_EQ(hero.toggledModeFeat, kModeFeat);
    // The same request again, with the mode already on, switches it off, and 0 stands for no mode.
    hero.UseFeat(kModeFeat, 0, kInvalidObjectId);
    EXPECT_EQ(hero.toggledModeFeat, 0);
}

TEST_F(PlayerRequestsTest, AHostileSkillOnAFriendIsRefused)
{
    CQVSCreature& hero = Hero();
    CQVSCreature& friendly = Make<CQVSCreature>(3.0f);
    friendly.GetStatistics().FactionID = 2;
    // Reputation is kept for each direction separately, so both are set to 95 to make the two
    // friendly whichever way it is looked up.
    m_server->GetFactionRegistry()->SetReputation(2, 0, 95);
    m_server->GetFactionRegistry()->SetReputation(0, 2, 95);
    hero.GetStatistics().SetSkillRank(kHostileSkill, 4);
    // Reading the feedback also empties it. This call drops messages left from the set-up, so the
    // exact list expected below holds only what the request sent.
    Feedback();
    // A refusal shows in three ways: the result is 0, message 187 is sent and nothing is queued.
    EXPECT_EQ(hero.UseSkill(kHostileSkill, 0, friendly.GetId(), friendly.GetPosition(), 0, kInvalidObjectId, 0), 0);
    EXPECT_EQ(Feedback(), std::vector<std::uint16_t>{187});
    EXPECT_EQ(hero.GetQueuedActionCount(), 0);
    // Nothing to aim at: done without doing anything.
    EXPECT_EQ(hero.UseSkill(kHostileSkill, 0, kInvalidObjectId, Vector{}, 0, kInvalidObjectId, 0), 1);
    EXPECT_EQ(hero.GetQueuedActionCount(), 0);
}

TEST_F(PlayerRequestsTest, RestQueuesTheRestActionUnlessForbidden)
{
    // Distances run between the creatures' edges: the hero stands at 1, and
    // each creature keeps 0.6 m of personal space.
    CQVSCreature& hero = Hero();
    // The centres are 32.2 m apart. Less 0.6 m for each of the two creatures, that leaves 31 m
    // between the edges.
    CQVSCreature& foe = Make<CQVSCreature>(1.0f + 31.0f + 1.2f);
    foe.GetStatistics().FactionID = 1;
    // The count comes first so that factions 0 and 1 both exist before their reputations are set.
    m_server->GetFactionRegistry()->SetFactionCount(2);
    m_server->GetFactionRegistry()->SetReputation(0, 1, 0);
    m_server->GetFactionRegistry()->SetReputation(1, 0, 0);
    m_area->AttachObject(hero.GetId(), 0);
    m_area->AttachObject(foe.GetId(), 0);
    // The entry makes the foe both seen and heard, so it is the distance that lets the hero rest
    // and not a failure to notice the enemy.
    hero.AddPerceptionEntry(foe.GetId(), 1, 1, 0, 0);
    Feedback();
    hero.RequestRest();
    EXPECT_EQ(Feedback(), std::vector<std::uint16_t>{18}) << "an enemy 31 m away does not stop it";
    ASSERT_EQ(hero.GetQueuedActionCount(), 1);
    EXPECT_EQ(hero.GetActionQueue().front().type, kActionAlwaysSucceed42);

    // The area's ban is tested on its own and lifted again below; left on, it could decide the
    // later requests as well.
    m_area->GetProperties().noRest = 1;
    hero.RequestRest();
    EXPECT_EQ(Feedback(), std::vector<std::uint16_t>{54});
    m_area->GetProperties().noRest = 0;
    hero.excitedTime = 500;
    hero.RequestRest();
    // Two messages come from one request, in this order. The queue held one action after the first
    // request and is empty after this one.
    EXPECT_EQ(Feedback(), (std::vector<std::uint16_t>{20, 17})) << "the rest is called off; the battle music plays";
    EXPECT_EQ(hero.GetQueuedActionCount(), 0);

    // An enemy seen 29 m away keeps the player awake.
    hero.excitedTime = 0;
    // At x = 31.2 the edges are 29 m apart. With the foe at 31 m not counting, the limit for a
    // perceived enemy lies somewhere between these two distances.
    CQVSCreature& near = Make<CQVSCreature>(1.0f + 29.0f + 1.2f);
    near.GetStatistics().FactionID = 1;
    m_area->AttachObject(near.GetId(), 0);
    hero.AddPerceptionEntry(near.GetId(), 1, 1, 0, 0);
    hero.RequestRest();
    EXPECT_EQ(Feedback(), std::vector<std::uint16_t>{186});
    EXPECT_EQ(hero.GetQueuedActionCount(), 0);
}

TEST_F(PlayerRequestsTest, FreeCastingPaysAtOnceAndASpecialAbilityIsMarkedUsed)
{
    CQVSCreature& hero = Hero();
    CQVSCreatureStatistics& stats = hero.GetStatistics();
    // With no Force left there is nothing to pay with, and the value is checked again afterwards
    // to show that free casting leaves it alone.
    stats.CurrentForce = 0;
    hero.freeCasting = 1;
    EXPECT_EQ(hero.PayForSpell(0, 0, 0, 0, 1), 1);
    EXPECT_EQ(stats.CurrentForce, 0);
    hero.freeCasting = 0;

    CQVSSpecialAbility ability;
    ability.spellId = kAbilitySpell;
    ability.casterLevel = 3;
    stats.SpecialAbilities.push_back(ability);
    // 254 is the class slot of special abilities, so the payment is the ability itself: its ready
    // mark drops to 0. The spell id and the level 3 match the ability added above.
    EXPECT_EQ(hero.PayForSpell(kAbilitySpell, 254, 0, 0, 3), 1);
    EXPECT_EQ(stats.SpecialAbilities.back().ready, 0);
}

TEST_F(PlayerRequestsTest, TheStanceFollowsDeathPosesAndConditions)
{
    CQVSCreature& creature = Make<CQVSCreature>(3.0f);
    creature.GetStatistics().IsPC = 0;
    // Row 3 of the state scripts gives stance 8, while row 11 gives 0. The second update also
    // shows that an earlier stance is replaced and does not linger.
    creature.stateScriptRow = 3;
    creature.UpdateAmbientAnimState();
    EXPECT_EQ(creature.ambientAnimState, 8);
    creature.stateScriptRow = 11;
    creature.UpdateAmbientAnimState();
    EXPECT_EQ(creature.ambientAnimState, 0);

    creature.ChangeAnimation(10117);
    creature.hitPoints = -11;
    // Set to 0 so that the 14 below can come only from the next update. Row 11 is still in force
    // and gave 0 for the living creature, so here death and the pose decide.
    creature.ambientAnimState = 0;
    creature.UpdateAmbientAnimState();
    EXPECT_EQ(creature.ambientAnimState, 14);
}

TEST_F(PlayerRequestsTest, ALimboReturnSchedulesItsEventTwoSecondsOn)
{
    CQVSCreature& creature = Make<CQVSCreature>(3.0f);
    for (const std::int32_t flag : {1, 0}) {
        // The queue is emptied for each flag, so exactly one event is expected each time and
        // front() is the one just scheduled.
        AIMaster().ClearEventQueue();
        EXPECT_EQ(creature.QueueLimboReturnAction(flag), 1);
        ASSERT_EQ(AIMaster().GetEventCount(), 1u);
        const CQVSEvent& event = *AIMaster().GetQueuedEvents().front();
        // The flag chooses the event: 1 removes the creature from the area, 0 destroys it. The
        // same flag also travels in the event's data.
        EXPECT_EQ(event.kind, flag != 0 ? kEventRemoveFromArea : kEventDestroyObject);
        EXPECT_EQ(event.time, kTime + 2000);
        EXPECT_EQ(CQVSEvent::SmallInteger(event.GetData()), flag);
    }
    AIMaster().ClearEventQueue();
    EXPECT_EQ(creature.GetActionQueue().back().type, kActionHoldAnimation10062);
    // A creature that takes no commands gets 0 back from the request.
    creature.commandable = 0;
    EXPECT_EQ(creature.QueueLimboAction(), 0);
}

TEST_F(PlayerRequestsTest, AnItemPropertyIsUsedByItsKind)
{
    CQVSCreature& hero = Hero();
    CQVSCreature& other = Make<CQVSCreature>(3.0f);
    hero.GetStatistics().SetSkillRank(6, 4);
    // The order matters: the requests below name a property by its position, 0 for the power, 1
    // for the lock tool and 2 for the trap kit. Position 3 is past the end and must be refused.
    CQVSItem& item = PoweredItem({{kPropertySpell, kOneChargeAUse, kSelfSpell},
                                  {kPropertyOpenLock, 0, 0},
                                  {kPropertyTrap, 0, 0}});
    ASSERT_EQ(item.GetUsePropertyCount(), 3);
    // One request: the property's position, the result expected and the action type it should
    // queue. A queued value of -1 means that nothing may be queued.
    struct Case {
        std::int32_t property;
        std::int32_t expected;
        std::int32_t queued;
    };
    for (const Case& c : {Case{0, 1, kActionUseItemOrTalent}, Case{1, 1, kActionOpenLock}, Case{2, 1, kActionSetTrap},
                          Case{3, 0, -1}}) {
        // Without clearing, an action left by the previous case could be found and the queue of
        // the refused case would not be empty.
        hero.ClearActionQueue(0);
        EXPECT_EQ(hero.UseItemProperty(item.GetId(), c.property, 0, other.GetId(), other.GetPosition(), 0, 0),
                  c.expected)
            << c.property;
        if (c.queued >= 0) {
            EXPECT_NE(hero.FindQueuedAction(c.queued), nullptr) << c.property;
        } else {
            EXPECT_EQ(hero.GetQueuedActionCount(), 0);
        }
    }

    // A target in sanctuary escapes the power; a spent power is refused.
    hero.ClearActionQueue(0);
    hero.AddPerceptionEntry(other.GetId(), 1, 1, 0, 0);
    // The entry must exist before this line, since the pointer found is used without a check. Bit
    // 0x10 marks the sanctuary on this one entry, alongside the bits already set.
    hero.FindPerceptionEntry(other.GetId())->flags |= 0x10;
    // 2 is a result of its own, apart from 1 for a queued use and 0 for a refusal.
    EXPECT_EQ(hero.UseItemProperty(item.GetId(), 0, 0, other.GetId(), other.GetPosition(), 0, 0), 2);
    item.charges = 0;
    // The target is the hero and no longer the other creature, whose sanctuary would get in the
    // way of testing the spent charges.
    EXPECT_EQ(hero.UseItemProperty(item.GetId(), 0, 0, hero.GetId(), hero.GetPosition(), 0, 0), 0);
    EXPECT_EQ(hero.GetQueuedActionCount(), 0);
}

// A power asked for by its id: a carried item that casts it serves first;
// else the creature casts it as a special ability with the value as its
// first byte. On a target, only a creature.
TEST_F(PlayerRequestsTest, APowerByIdUsesAnItemThatCastsItElseASpecialAbility)
{
    CQVSCreature& hero = Hero();
    CQVSPlaceable& post = Make<CQVSPlaceable>(2.0f);
    CQVSSpecialAbility ability;
    ability.spellId = kSelfSpell;
    ability.ready = 1;
    hero.GetStatistics().SpecialAbilities.push_back(ability);
    // Reads one integer of the queued cast. It gives -1 when no cast is queued, so the caller's
    // comparison fails as well and no null pointer is followed.
    const auto castWith = [&](std::uint32_t index) {
        const CQVSQueuedAction* const cast = hero.FindQueuedAction(kActionCastSpell);
        std::int32_t value = -1;
        EXPECT_NE(cast, nullptr);
        if (cast != nullptr) {
            EXPECT_TRUE(cast->GetInt(index, value));
        }
        return value;
    };

    EXPECT_EQ(hero.UsePowerOnTarget(kSelfSpell, post.GetId(), 3), 0) << "not a creature";
    EXPECT_EQ(hero.GetQueuedActionCount(), 0);
    EXPECT_EQ(hero.UsePowerOnTarget(kSelfSpell, hero.GetId(), 3), 1);
    EXPECT_EQ(castWith(1), 254) << "the class slot of special abilities";
    EXPECT_EQ(castWith(2), 3) << "the value";
    hero.ClearActionQueue(0);
    EXPECT_EQ(hero.UsePowerAtPoint(kSelfSpell, Vector{2.0f, 1.0f, 0.0f}, 0), 1);
    EXPECT_EQ(castWith(1), 254);

    hero.ClearActionQueue(0);
    // Among the party's items, where a player's creature carries them.
    CQVSItem* powered = &PoweredItem({{kPropertySpell, kOneChargeAUse, kSelfSpell}});
    // The item leaves the hero's own repository, number 0, before it enters number 1, so it is
    // never held in both.
    hero.GetItemRepository(0).ExtractItem(powered);
    hero.GetItemRepository(1).StoreItem(powered, 0, 0, 0);
    // The special ability is still there and could be cast, so finding an item use and no cast
    // shows that the item takes precedence.
    EXPECT_EQ(hero.UsePowerOnTarget(kSelfSpell, hero.GetId(), 0), 1);
    EXPECT_NE(hero.FindQueuedAction(kActionUseItemOrTalent), nullptr) << "the item's power";
    EXPECT_EQ(hero.FindQueuedAction(kActionCastSpell), nullptr);

    hero.commandable = 0;
    hero.ClearActionQueue(1);
    // A creature that takes no commands is refused on both routes, by target and by point,
    // although it still has the item and the ability.
    EXPECT_EQ(hero.UsePowerOnTarget(kSelfSpell, hero.GetId(), 0), 0);
    EXPECT_EQ(hero.UsePowerAtPoint(kSelfSpell, Vector{}, 0), 0);
}

TEST_F(PlayerRequestsTest, AnItemUsedOnItselfCastsItsFirstPowerForOneCharge)
{
    CQVSCreature& hero = Hero();
    CQVSItem& kit = PoweredItem({{kPropertyTrap, 0, 0}});
    ClearEvents();
    // The call's result is not checked here; its effect is read from the events sent to the hero.
    // A trap kit holds no spell, so there are none.
    hero.UseItemOnSelf(kit.GetId());
    EXPECT_TRUE(EventKindsFor(hero.GetId()).empty()) << "no power to cast";

    // The trap kit comes first on purpose: the first power is the first spell property, here at
    // position 1, and not simply the first property.
    CQVSItem& item = PoweredItem({{kPropertyTrap, 0, 0}, {kPropertySpell, kOneChargeAUse, kSelfSpell}});
    hero.inCombat = 1;
    // Starting from 0 makes the 3000 found at the end the work of this one use.
    hero.combatTimer = 0;
    hero.UseItemOnSelf(item.GetId());
    EXPECT_EQ(EventKindsFor(hero.GetId()), std::vector<std::uint32_t>{kEventSpellImpact});
    // The cast relies on the spell impact being the last event in the queue, so nothing else may
    // be queued between the use and this read.
    const auto* const impact =
        static_cast<const CQVSSpellEventData*>(m_server->GetAIMaster()->GetQueuedEvents().back()->GetData());
    EXPECT_EQ(impact->spellId, kSelfSpell);
    EXPECT_EQ(impact->targetId, hero.GetId());
    EXPECT_EQ(impact->itemId, item.GetId());
    // PoweredItem gives 5 charges by default and this power costs one a use, so 5 - 1 = 4 remain.
    EXPECT_EQ(item.charges, 4);
    EXPECT_EQ(hero.combatTimer, 3000) << "busy while it fights";
}

TEST_F(PlayerRequestsTest, CancellingAQueuedActionTypeTakesTheFirstThatMayGo)
{
    CQVSCreature& hero = Hero();
    hero.QueueAction(kActionAlwaysSucceed42, CQVSObject::kNewGroup, {});
    hero.QueueAction(kActionHoldAnimation10062, CQVSObject::kNewGroup, {});
    hero.QueueAction(kActionAlwaysSucceed42, CQVSObject::kNewGroup, {});
    hero.QueueAction(kActionAlwaysSucceed42, CQVSObject::kNewGroup, {});
    // Each action was queued in a group of its own, so this protects the first action alone and
    // leaves the other three free to go.
    hero.SetGroupCancellable(hero.GetActionQueue().front().groupId, 0);
    // The search passes over the protected first entry and the hold animation, then removes the
    // third. One action goes for each call, so the fourth, of the same type, remains.
    EXPECT_EQ(hero.CancelQueuedActionOfType(kActionAlwaysSucceed42), 1);
    EXPECT_EQ(Types(hero), (std::vector<std::int32_t>{kActionAlwaysSucceed42, kActionHoldAnimation10062,
                                                      kActionAlwaysSucceed42}))
        << "the first may not go: the next of its type goes";
    // With no action of that type queued the call returns 0 and the three remaining actions stay
    // as they are.
    EXPECT_EQ(hero.CancelQueuedActionOfType(kActionMoveToPoint), 0);
    EXPECT_EQ(hero.GetQueuedActionCount(), 3);
}

} // namespace

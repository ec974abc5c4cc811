// Attacks, spells, feats, skills and talents: what each command schedules
// in the caller's combat round or queues, the checks of the cast commands,
// door and placeable modes, surrender and the scripted round actions.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "CommandTable.h"
#include "server/combat/CQVItemRepository.h"
#include "server/combat/CQVSCombatRound.h"
#include "server/combat/CQVSItem.h"
#include "server/combat/CQVSRoundAction.h"
#include "server/commands/CScriptTalentData.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CGameEffectData.h"
#include "server/rules/CQVClass.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/rules/CQVSpellTable.h"
#include "server/world/CQVInventory.h"
#include "server/world/CQVSDoor.h"
#include "server/world/CQVSFactionRegistry.h"
#include "server/world/CQVSFaction.h"
#include "server/world/CQVSPathSearch.h"
#include "server/world/CQVSPlaceable.h"
#include "server/world/CQVSQueuedAction.h"

namespace {

using namespace ScriptVm;
using R = CommandResult;

// Builds creatures, doors and placeables in a small world, runs script commands by number through
// Call, and reads what they did from the caller's action queue, its combat round or its effects.
// Call takes the arguments in the order of the command's signature, while an assembled script
// pushes them last first. Attacks leave two traces that belong together: an entry in the round's
// scheduledActions and one queued combat step that works through them. Objects live for the whole
// test, so the case loops empty the queue before each case, and a count then speaks for one call
// alone. The armed fixture builds on the first and adds weapon and feat rows to the rules.
CommandArgument TalentArg(const CScriptTalentData& talent)
{
    // The talent is captured by value, so the argument stays usable after the caller's own object
    // has changed or gone; the pointer that is pushed refers to the copy inside the closure.
    return {[talent](CScriptVirtualMachine& machine) { machine.PushStructure(kStructureTalent, &talent); }};
}

// Holds the helpers that the plain tests and the armed fixture share. The static ones work on what
// they are given and keep no state, so any object of the test can be passed.
class ScriptCommandsFightingTest : public CommandCasesFixture {
protected:
    // Looks through the whole queue instead of at its front, so a check for one type holds
    // whatever other actions stand beside it and wherever it was placed.
    static std::int32_t CountQueued(const CQVSObject& object, std::int32_t type)
    {
        const auto& queue = object.GetActionQueue();
        return static_cast<std::int32_t>(
            std::count_if(queue.begin(), queue.end(), [type](const CQVSQueuedAction& entry) { return entry.type == type; }));
    }

    // Read from the loaded rules at each call, so the limits tested follow the table and not a
    // number fixed in the test.
    static std::int32_t SpellCount() { return GetRules()->GetSpellTable()->GetCount(); }

    // A permanent effect of the creator on the object.
    static void Mark(CQVSObject& object, ObjectId creator)
    {
        auto* const effect = new CGameEffectData(1);
        effect->type = 22;
        effect->SetDurationType(2);
        effect->SetCreator(creator);
        // ASSERT_EQ may stand only in a function that returns void, and on failure it leaves this
        // helper alone: the test is marked as failed, but its body runs on.
        ASSERT_EQ(object.ApplyGameEffect(effect, 0, 0), 1);
    }
};

// Uses a placeable as the caller, which needs no casting class, so only the spell number and the
// path type decide. The queued cast holds the spell in parameter 0, the third argument of the
// command in parameter 1 and the path in parameter 6.
TEST_F(ScriptCommandsFightingTest, CastsCheckTheSpellAndThePathType)
{
    CQVSPlaceable& turret = Make<CQVSPlaceable>(1.0f);
    const CQVSCreature& target = Make<CQVSCreature>(3.0f);
    const std::int32_t count = SpellCount();
    ASSERT_GT(count, 0);
    struct Case {
        std::int32_t spell;
        std::int32_t pathType;
        std::int32_t sentPath; // -1: nothing cast
    };
    // The spell limit is inclusive: with a table of n spells, n is still queued while n + 1 and -1
    // are not. Path type 3 is sent as 3, type 4 becomes 5, and 6 and -1 stop the cast although
    // spell 0 is valid.
    const Case cases[] = {{-1, 0, -1}, {count + 1, 0, -1}, {count, 0, 0}, {0, 3, 3}, {0, 4, 5}, {0, 6, -1}, {0, -1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "spell " << c.spell << ", path " << c.pathType);
        turret.RemoveAllActions();
        ASSERT_EQ(Call(48, {IntArg(c.spell), ObjectArg(target.GetId()), IntArg(7), IntArg(0), IntArg(0),
                            IntArg(c.pathType)},
                       turret.GetId(), 1),
                  0);
        // Leaves the case here because front() on an empty queue is undefined.
        if (c.sentPath < 0) {
            EXPECT_EQ(turret.GetQueuedActionCount(), 0);
            continue;
        }
        ASSERT_EQ(turret.GetQueuedActionCount(), 1);
        const CQVSQueuedAction& cast = turret.GetActionQueue().front();
        // The variable serves three reads, so the success of each read is checked as well as its
        // value; a failed one could otherwise pass with the number read before.
        std::int32_t value = -1;
        EXPECT_TRUE(cast.GetInt(0, value));
        EXPECT_EQ(value, c.spell);
        EXPECT_TRUE(cast.GetInt(1, value));
        EXPECT_EQ(value, 7) << "the placeable's value";
        EXPECT_TRUE(cast.GetInt(6, value));
        EXPECT_EQ(value, c.sentPath);
    }

    // The unchecked form forces a placeable's cast; a target that is gone
    // casts nothing.
    turret.RemoveAllActions();
    ASSERT_EQ(Call(501, {IntArg(0), ObjectArg(target.GetId()), IntArg(2)}, turret.GetId(), 1), 0);
    ASSERT_EQ(turret.GetQueuedActionCount(), 1);
    std::int32_t flags = 0;
    EXPECT_TRUE(turret.GetActionQueue().front().GetInt(6, flags));
    // The path type 2 stays in the low bits and the forced form adds the top bit: 0x80000000 | 2 =
    // 0x80000002. As a signed int that is negative, hence the cast before comparing.
    EXPECT_EQ(static_cast<std::uint32_t>(flags), 0x80000002u);
    turret.RemoveAllActions();
    ASSERT_EQ(Call(501, {IntArg(0), ObjectArg(kInvalidObjectId), IntArg(2)}, turret.GetId(), 1), 0);
    EXPECT_EQ(turret.GetQueuedActionCount(), 0);

    // Only a commandable caller takes the checked form.
    turret.commandable = 0;
    ASSERT_EQ(Call(234, {IntArg(0), LocationArg({2.0f, 0.0f, 0.0f}), IntArg(0), IntArg(0), IntArg(0)}, turret.GetId(), 1),
              0);
    // The queue was already empty after the cast at the missing target, so 0 here shows that this
    // call added nothing.
    EXPECT_EQ(turret.GetQueuedActionCount(), 0);
}

// For a creature, parameter 1 of the queued cast holds a class slot and not the caller's third
// argument, as it does for a placeable. The slot must be found before anything is queued; a fourth
// argument of 1 skips that search, which is why the same creature fails the first call and passes
// the second.
TEST_F(ScriptCommandsFightingTest, ACreatureCastsByItsClassOrByAnyClass)
{
    CQVSCreature& caster = Make<CQVSCreature>(1.0f);
    // Without a casting class or a granted spell nothing is cast.
    ASSERT_EQ(Call(48, {IntArg(0), ObjectArg(caster.GetId()), IntArg(0), IntArg(0), IntArg(0), IntArg(0)},
                   caster.GetId(), 1),
              0);
    EXPECT_EQ(CountQueued(caster, kActionCastSpell), 0);
    // With any class the cast names slot 255 and is checked no further.
    ASSERT_EQ(Call(48, {IntArg(0), ObjectArg(caster.GetId()), IntArg(0), IntArg(1), IntArg(0), IntArg(1), IntArg(6)},
                   caster.GetId(), 1),
              0);
    ASSERT_EQ(CountQueued(caster, kActionCastSpell), 1);
    // The count asserted just before guarantees a match, so the iterator can be dereferenced
    // without comparing it with end().
    const auto cast = std::find_if(caster.GetActionQueue().begin(), caster.GetActionQueue().end(),
                                   [](const CQVSQueuedAction& entry) { return entry.type == kActionCastSpell; });
    std::int32_t slot = 0;
    EXPECT_TRUE(cast->GetInt(1, slot));
    EXPECT_EQ(slot, 255);

    // At a location the sixth argument is the extra value, 0 when not
    // passed.
    for (const std::int32_t passed : {0, 1}) {
        SCOPED_TRACE(passed);
        caster.RemoveAllActions();
        // Starts with the five arguments that must be passed; the second round of the loop appends
        // the sixth, 9, so both lengths run through the same checks.
        std::vector<CommandArgument> arguments{IntArg(0), LocationArg({2.0f, 0.0f, 0.0f}), IntArg(0), IntArg(1), IntArg(0)};
        if (passed != 0) {
            arguments.push_back(IntArg(9));
        }
        ASSERT_EQ(Call(234, arguments, caster.GetId(), 1), 0);
        const auto atPlace = std::find_if(caster.GetActionQueue().begin(), caster.GetActionQueue().end(),
                                          [](const CQVSQueuedAction& entry) { return entry.type == kActionCastSpell; });
        // Stops the test before the iterator is dereferenced if no cast was queued.
        ASSERT_NE(atPlace, caster.GetActionQueue().end());
        // Starting at -1 keeps a parameter that was not read from looking like the default 0.
        std::int32_t extra = -1;
        EXPECT_TRUE(atPlace->GetInt(10, extra));
        EXPECT_EQ(extra, passed != 0 ? 9 : 0);
    }
}

// Follows the choice of the slot when no class is forced: the class slots are tried first, then
// the granted powers, and a spell found in neither is not cast. Slot 254 marks a granted power,
// and parameter 3 then names its class; for a cast by class that parameter is 255.
TEST_F(ScriptCommandsFightingTest, ACreatureCastsFromItsFirstCastingClassOrAGrantedPower)
{
    // Slot 0 holds a class that casts nothing, slot 1 one that casts
    // spells 0, 2 and 3 but not spell 1.
    constexpr std::int32_t kNonCaster = 0;
    constexpr std::int32_t kCaster = 3;
    // Guards the premise of the table below: if class 0 cast spells or class 3 did not, the
    // expected slot 1 would no longer show that a slot was passed over.
    ASSERT_FALSE(GetRules()->GetClass(kNonCaster)->spellCaster);
    ASSERT_TRUE(GetRules()->GetClass(kCaster)->spellCaster);
    CQVSCreature& caster = Make<CQVSCreature>(1.0f);
    CQVSCreatureStatistics& statistics = caster.GetStatistics();
    // With the count back at 0 the next AddClass fills slot 0, so the order of the two calls fixes
    // the slot numbers the cases expect.
    statistics.ClassCount = 0;
    statistics.AddClass(kNonCaster, 2);
    statistics.AddClass(kCaster, 2);
    statistics.CurrentForce = 100;
    struct Case {
        std::int32_t spell;
        bool granted;
        std::int32_t slot; // -1: nothing cast
        // Serves twice: as the class recorded when the power is granted and as the value expected
        // in parameter 3. It is not read for a case that casts nothing.
        std::int32_t knownClass;
    };
    // Spell 0 passes over slot 0 and is cast from slot 1. Spell 1 fails in both slots, so it is
    // cast only once it has been granted, and then as slot 254 with the recorded class 9.
    const Case cases[] = {
        {0, false, 1, 255}, // the first slot whose class casts it
        {1, false, -1, 0},  // no class casts it and it is not granted
        {1, true, 254, 9},  // granted: the class recorded for the power
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "spell " << c.spell);
        caster.RemoveAllActions();
        // Abilities are not part of the queue, so they are cleared on their own; a grant left from
        // one case would let an ungranted spell 1 be cast in the next.
        statistics.SpecialAbilities.clear();
        if (c.granted) {
            statistics.AddSpecialAbility(static_cast<std::uint32_t>(c.spell), 1, static_cast<std::uint8_t>(c.knownClass));
        }
        // The fourth argument is 0, so the class is searched for. The fifth, 4, is the cast option
        // that turns up in parameter 2.
        ASSERT_EQ(Call(48, {IntArg(c.spell), ObjectArg(caster.GetId()), IntArg(0), IntArg(0), IntArg(4), IntArg(0)},
                       caster.GetId(), 1),
                  0);
        const auto cast = std::find_if(caster.GetActionQueue().begin(), caster.GetActionQueue().end(),
                                       [](const CQVSQueuedAction& entry) { return entry.type == kActionCastSpell; });
        if (c.slot < 0) {
            EXPECT_EQ(cast, caster.GetActionQueue().end());
            continue;
        }
        ASSERT_NE(cast, caster.GetActionQueue().end());
        std::int32_t value = -1;
        EXPECT_TRUE(cast->GetInt(1, value));
        EXPECT_EQ(value, c.slot);
        EXPECT_TRUE(cast->GetInt(2, value));
        EXPECT_EQ(value, 4) << "the cast option";
        EXPECT_TRUE(cast->GetInt(3, value));
        EXPECT_EQ(value, c.knownClass);
    }
}

// Runs the same call three times with one change between: without feat 2 the field stays 0, with
// it the field becomes 2, and the repeated call sets it back to 0. The target is the invalid
// object throughout, so a mode feat needs none.
TEST_F(ScriptCommandsFightingTest, FeatsOfAModeToggleIt)
{
    CQVSCreature& fighter = Make<CQVSCreature>(1.0f);
    ASSERT_EQ(Call(287, {IntArg(2), ObjectArg(kInvalidObjectId)}, fighter.GetId(), 0), 0);
    EXPECT_EQ(fighter.toggledModeFeat, 0) << "without the feat";
    fighter.GetStatistics().AddFeat(2);
    ASSERT_EQ(Call(287, {IntArg(2), ObjectArg(kInvalidObjectId)}, fighter.GetId(), 0), 0);
    EXPECT_EQ(fighter.toggledModeFeat, 2);
    ASSERT_EQ(Call(287, {IntArg(2), ObjectArg(kInvalidObjectId)}, fighter.GetId(), 0), 0);
    EXPECT_EQ(fighter.toggledModeFeat, 0);

}

// The queued action carries the target in parameter 0 and the item in parameter 1. The item is the
// fourth argument of the command, behind one that is 0 here; when it is left out, parameter 1
// holds the invalid object.
TEST_F(ScriptCommandsFightingTest, ASkillIsUsedOnItsTargetWithTheItemNamedLast)
{
    constexpr std::int32_t kSecuritySkill = 6;
    CQVSCreature& opener = Make<CQVSCreature>(1.0f);
    const CQVSDoor& gate = Make<CQVSDoor>(2.0f);
    // Only the id of this item is followed into the action, so its kind plays no part in what is
    // expected.
    const CQVSItem* const spike = NewItem(kGrenade);
    // Makes sure the skill can be used at all, so that an empty queue further down can be laid to
    // the missing target.
    ASSERT_TRUE(opener.GetStatistics().CanUseSkill(kSecuritySkill));
    for (const bool withItem : {false, true}) {
        SCOPED_TRACE(withItem);
        opener.RemoveAllActions();
        std::vector<CommandArgument> arguments{IntArg(kSecuritySkill), ObjectArg(gate.GetId()), IntArg(0)};
        if (withItem) {
            arguments.push_back(ObjectArg(spike->GetId()));
        }
        ASSERT_EQ(Call(288, arguments, opener.GetId(), 0), 0);
        ASSERT_EQ(opener.GetQueuedActionCount(), 1);
        const CQVSQueuedAction& pick = opener.GetActionQueue().front();
        EXPECT_EQ(pick.type, kActionOpenLock);
        ObjectId value = 0;
        EXPECT_TRUE(pick.GetObjectId(0, value));
        EXPECT_EQ(value, gate.GetId());
        EXPECT_TRUE(pick.GetObjectId(1, value));
        // The invalid id must be stored as a parameter and not left out, since the read just
        // before is expected to succeed in both rounds.
        EXPECT_EQ(value, withItem ? spike->GetId() : kInvalidObjectId);
    }
    // A target that is gone is left alone.
    opener.RemoveAllActions();
    ASSERT_EQ(Call(288, {IntArg(kSecuritySkill), ObjectArg(kInvalidObjectId)}, opener.GetId(), 0), 0);
    EXPECT_EQ(opener.GetQueuedActionCount(), 0);
}

// Command 338 is run on a door and 547 on a placeable, with the mode as second argument. Both put
// an unlock in front of the opening in mode 1, and both do nothing for a mode they do not take on
// that object.
TEST_F(ScriptCommandsFightingTest, DoorAndPlaceableModes)
{
    CQVSCreature& opener = Make<CQVSCreature>(1.0f);
    CQVSDoor& gate = Make<CQVSDoor>(2.0f);
    CQVSPlaceable& chest = Make<CQVSPlaceable>(3.0f);
    struct Case {
        std::int32_t command;
        ObjectId object;
        std::int32_t mode;
        std::vector<std::int32_t> queued; // front first
    };
    // Mode 0 queues the plain use and mode 1 the unlock followed by the use. Mode 2 on the chest
    // is an attack, so it shows as the combat step and not as an action of its own. Mode 3 queues
    // nothing for a placeable, and neither does mode 9 or a missing door.
    const Case cases[] = {
        {338, gate.GetId(), 0, {kActionOpenDoor}},
        {338, gate.GetId(), 1, {kActionOpenLock, kActionOpenDoor}},
        {547, chest.GetId(), 0, {kActionUsePlaceable}},
        {547, chest.GetId(), 1, {kActionOpenLock, kActionUsePlaceable}},
        {547, chest.GetId(), 2, {kActionRunCombatStep}},
        {547, chest.GetId(), 3, {}},
        {338, gate.GetId(), 9, {}},
        {338, kInvalidObjectId, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.command << " mode " << c.mode);
        opener.RemoveAllActions();
        // Gives the caller something to do before the command runs. The wait is left out of the
        // types gathered below, so the comparison holds whether the command keeps it or drops it.
        opener.QueueAction(kActionWait, CQVSObject::kNewGroup, ActionParameters(CQVSActionParameter::Float(1.0f)));
        ASSERT_EQ(Call(c.command, {ObjectArg(c.object), IntArg(c.mode)}, opener.GetId(), 0), 0);
        std::vector<std::int32_t> types;
        for (const CQVSQueuedAction& entry : opener.GetActionQueue()) {
            if (entry.type != kActionWait) {
                types.push_back(entry.type);
            }
        }
        EXPECT_EQ(types, c.queued);
        if (c.queued.size() == 2) {
            // The unlock and the opening must be the first two entries and share one group. The
            // wait was queued with kNewGroup, so if it still stood in front, it would be one of
            // the two compared and the groups would differ.
            EXPECT_EQ(opener.GetActionQueue().front().groupId, std::next(opener.GetActionQueue().begin())->groupId);
        }
    }
    // Mode 3 leaves the door for the walker; a plot object takes no spell.
    ASSERT_EQ(Call(338, {ObjectArg(gate.GetId()), IntArg(3)}, opener.GetId(), 0), 0);
    // This mode leaves its trace in the path search and not in the queue: the id of the door is
    // noted there.
    EXPECT_EQ(opener.GetPathSearch().scriptDoorId, gate.GetId());
    // Clears what the earlier calls queued, so that the 0 expected below belongs to the plot door
    // alone.
    opener.RemoveAllActions();
    gate.plot = 1;
    ASSERT_EQ(Call(338, {ObjectArg(gate.GetId()), IntArg(4)}, opener.GetId(), 0), 0);
    EXPECT_EQ(opener.GetQueuedActionCount(), 0);
}

// The queue holds one combat step however many attacks are asked for, while the round's list grows
// by one with each call: two of 503, then 507, then 37 make 4 scheduled actions and still 1 queued
// step.
TEST_F(ScriptCommandsFightingTest, AttacksAndScriptedActionsShareOneRoundAction)
{
    CQVSCreature& fighter = Make<CQVSCreature>(1.0f);
    const CQVSCreature& foe = Make<CQVSCreature>(2.0f);
    ASSERT_EQ(Call(503, {ObjectArg(foe.GetId()), IntArg(1), IntArg(2), IntArg(3)}, fighter.GetId(), 0), 0);
    ASSERT_EQ(Call(503, {ObjectArg(foe.GetId()), IntArg(1), IntArg(2), IntArg(3)}, fighter.GetId(), 0), 0);
    EXPECT_EQ(CountQueued(fighter, kActionRunCombatStep), 1);
    ASSERT_EQ(fighter.GetCombatRound().scheduledActions.size(), 2u);
    EXPECT_EQ(fighter.GetCombatRound().scheduledActions.front()->scriptedAttack, 1);

    // The target is the invalid object and only a position is given, so the action is a move; the
    // last argument, 2, is kept in requestArgument.
    ASSERT_EQ(Call(507, {ObjectArg(kInvalidObjectId), VectorArg({4.0f, 5.0f, 0.0f}), IntArg(2)}, fighter.GetId(), 0),
              0);
    EXPECT_EQ(fighter.GetCombatRound().scheduledActions.back()->actionType, CQVSRoundAction::kMove);
    EXPECT_EQ(fighter.GetCombatRound().scheduledActions.back()->requestArgument, 2);
    ASSERT_EQ(Call(37, {ObjectArg(foe.GetId())}, fighter.GetId(), 0), 0);
    EXPECT_EQ(CountQueued(fighter, kActionRunCombatStep), 1);
    EXPECT_EQ(fighter.GetCombatRound().scheduledActions.back()->actionType, CQVSRoundAction::kAttack);
    EXPECT_EQ(fighter.GetCombatRound().scheduledActions.size(), 4u);
}

// A talent that cannot be used must still have its arguments taken off the stack, or the script's
// next command would read the wrong values. The stack count is therefore checked besides the
// queue.
TEST_F(ScriptCommandsFightingTest, TalentsOfNoTypeDoNothingAndFeatsAttack)
{
    CQVSCreature& fighter = Make<CQVSCreature>(1.0f);
    const CQVSCreature& foe = Make<CQVSCreature>(2.0f);
    // Left as constructed, which gives it no type.
    CScriptTalentData none;
    ASSERT_EQ(Call(309, {TalentArg(none), ObjectArg(foe.GetId())}, fighter.GetId(), 0), 0);
    EXPECT_EQ(StackCount(), 0) << "the target was taken too";
    EXPECT_EQ(fighter.GetQueuedActionCount(), 0);
    ASSERT_EQ(Call(310, {TalentArg(none), LocationArg({})}, fighter.GetId(), 0), 0);
    EXPECT_EQ(StackCount(), 0);

    CScriptTalentData feat;
    feat.type = CScriptTalentData::kTypeFeat;
    feat.id = 8;
    ASSERT_EQ(Call(309, {TalentArg(feat), ObjectArg(foe.GetId())}, fighter.GetId(), 0), 0);
    ASSERT_EQ(fighter.GetCombatRound().scheduledActions.size(), 1u);
    // The test adds no feat 8 to the fighter first: the id in the talent is enough to become the
    // special attack.
    EXPECT_EQ(fighter.GetCombatRound().scheduledActions.front()->specialAttack, 8);
    EXPECT_EQ(CountQueued(fighter, kActionRunCombatStep), 1);
    // A feat talent at a place does nothing.
    fighter.RemoveAllActions();
    ASSERT_EQ(Call(310, {TalentArg(feat), LocationArg({})}, fighter.GetId(), 0), 0);
    // The check reads the queue, which was emptied just before, and not the round's list, where
    // the attack of the earlier call may still stand.
    EXPECT_EQ(fighter.GetQueuedActionCount(), 0);
}

// Four creatures test one limit each: the raider who gives up, an enemy within range, a neighbour
// who is near but not hostile, and an enemy too far off. Every one carries two effects, so the
// number left tells which of them the command reached.
TEST_F(ScriptCommandsFightingTest, SurrenderStripsTheHostileNearbyWithOrWithoutTheirOwnEffects)
{
    CQVSFactionRegistry& registry = *m_server->GetFactionRegistry();
    // The factions must be loaded before the first creature is placed, because placing one looks
    // its faction up by number.
    registry.LoadForModule();
    // The return type is written out because a lambda without it would return a copy of the
    // creature and not the one standing in the area.
    const auto placed = [&](float x, std::int32_t faction) -> CQVSCreature& {
        CQVSCreature& creature = Make<CQVSCreature>(x);
        m_area->AttachObject(creature.GetId(), 0);
        registry.GetFactionById(faction)->EnrollMember(creature.GetId(), 1);
        creature.GetStatistics().IsPC = 0;
        return creature;
    };
    CQVSCreature& raider = placed(0.0f, 1);
    // At 200 this enemy is inside the range of 250; the other of the same faction stands at 260,
    // so distance alone tells the two apart.
    CQVSCreature& enemy = placed(200.0f, 2);
    CQVSCreature& bystander = placed(30.0f, 3);
    CQVSCreature& farAway = placed(260.0f, 2);
    // The two values lie on either side of the limit: the expected counts show that 10 is hostile
    // and 11 is not.
    registry.SetReputation(1, 2, 10);
    registry.SetReputation(1, 3, 11);
    struct Case {
        std::int32_t command;
        std::int32_t enemyKeeps;
    };
    // With 476 neither of the two effects is left, with 762 one is; the raider loses the same as
    // its enemy.
    for (const Case& c : {Case{476, 0}, Case{762, 1}}) {
        SCOPED_TRACE(c.command);
        for (CQVSCreature* creature : {&raider, &enemy, &bystander, &farAway}) {
            // Removes what the former case left, so each creature starts with exactly the two
            // effects added next: one that it created itself and one with no creator.
            creature->StripEffects(0);
            Mark(*creature, creature->GetId());
            Mark(*creature, kInvalidObjectId);
        }
        // Enrolled again for each case, so that the second command starts from the same
        // reputations whatever the first did to the raider's membership.
        registry.GetFactionById(1)->EnrollMember(raider.GetId(), 1);
        ASSERT_EQ(Call(c.command, {}, raider.GetId(), 1), 0);
        EXPECT_EQ(raider.GetEffectCount(), c.enemyKeeps);
        EXPECT_EQ(enemy.GetEffectCount(), c.enemyKeeps);
        EXPECT_EQ(bystander.GetEffectCount(), 2) << "not hostile";
        EXPECT_EQ(farAway.GetEffectCount(), 2) << "beyond 250";
    }

    // A player character does not surrender, and the queued form waits.
    raider.GetStatistics().IsPC = 1;
    // After the last case the enemy holds one effect; this makes it 2, so stripping would be seen
    // as a lower count.
    Mark(enemy, kInvalidObjectId);
    const std::int32_t effects = enemy.GetEffectCount();
    ASSERT_EQ(Call(476, {}, raider.GetId(), 1), 0);
    EXPECT_EQ(enemy.GetEffectCount(), effects);
    ASSERT_EQ(Call(379, {}, raider.GetId(), 1), 0);
    // The queued form refuses a player character when it is called: nothing is queued that could
    // be refused later.
    EXPECT_EQ(raider.GetQueuedActionCount(), 0);
    raider.GetStatistics().IsPC = 0;
    ASSERT_EQ(Call(379, {}, raider.GetId(), 1), 0);
    EXPECT_EQ(CountQueued(raider, kActionResetCreatureState), 1);
}

// A world whose rules add a melee and a ranged weapon and an attack feat.
class ScriptCommandsArmedTest : public ScriptCommandsFightingTest {
protected:
    // The constants are row numbers in the tables filled below; the weapon rows double as the base
    // item numbers handed to NewItem.
    static constexpr std::int32_t kPistol = 9;
    static constexpr std::int32_t kSword = 10;
    static constexpr std::int32_t kAttackFeat = 8;

    // Adds one feat row and two weapon rows. Both weapons fit the same slots, but only the pistol
    // is marked as ranged and it rolls the smaller die, 6 against 8, so a choice of the pistol
    // cannot come from damage alone.
    void AddRules(DataTools::RuleTableSet& set) override
    {
        DataTools::SetCells(set.tables["feat"].table, kAttackFeat, {{"Name", "8"}});
        DataTools::TwoDATable& items = set.tables["baseitems"].table;
        DataTools::SetCells(items, kPistol,
                            {{"label", "pistol"}, {"EquipableSlots", "0x30"}, {"WeaponWield", "4"},
                             {"WeaponType", "4"}, {"RangedWeapon", "1"}, {"WeaponSize", "1"}, {"Stacking", "1"},
                             {"TenthLBS", "20"}, {"ItemType", "2"}, {"NumDice", "1"}, {"DieToRoll", "6"}});
        DataTools::SetCells(items, kSword,
                            {{"label", "sword"}, {"EquipableSlots", "0x30"}, {"WeaponWield", "1"},
                             {"WeaponType", "2"}, {"WeaponSize", "2"}, {"Stacking", "1"}, {"TenthLBS", "30"},
                             {"ItemType", "1"}, {"NumDice", "1"}, {"DieToRoll", "8"}});
    }

    // Returns the item so that a test can compare its id and later move it from the repository
    // into the hand.
    CQVSItem* Carried(std::int32_t baseItem)
    {
        CQVSItem* item = NewItem(baseItem);
        Hero().ReceiveItem(item, kInvalidObjectId, kInvalidObjectId, 0);
        return item;
    }

    // The item of the equip action queued for the hero; invalid when none.
    ObjectId QueuedEquip()
    {
        for (const CQVSQueuedAction& entry : Hero().GetActionQueue()) {
            ObjectId item = kInvalidObjectId;
            // An equip action whose item cannot be read is passed over, and the first readable one
            // ends the search.
            if (entry.type == kActionEquipItem && entry.GetObjectId(0, item)) {
                return item;
            }
        }
        return kInvalidObjectId;
    }
};

// Command 400 looks for a ranged weapon and falls back on the strongest other one; 399 picks the
// sword too. The hero's load changes in steps, from the sword alone to both weapons carried and
// then the pistol in hand, and the order of the calls depends on it.
TEST_F(ScriptCommandsArmedTest, TheMostEffectiveWeaponIsRangedAndAHeldOneIsKept)
{
    CQVSCreature& hero = Hero();
    hero.creatureSize = 3;
    hero.GetStatistics().IsPC = 0;
    const CQVSCreature& foe = Make<CQVSCreature>(2.0f);
    CQVSItem* const sword = Carried(kSword);

    // With no ranged weapon, the one that hurts most.
    ASSERT_EQ(Call(400, {ObjectArg(foe.GetId())}, hero.GetId(), 1), 0);
    EXPECT_EQ(QueuedEquip(), sword->GetId());
    // Without this the sword queued by the first call would be found again, and the check of 399
    // would pass even if that command had queued nothing.
    hero.ClearActionQueue(1);
    ASSERT_EQ(Call(399, {ObjectArg(foe.GetId()), IntArg(0)}, hero.GetId(), 1), 0);
    EXPECT_EQ(QueuedEquip(), sword->GetId());

    CQVSItem* const pistol = Carried(kPistol);
    hero.ClearActionQueue(1);
    // The sword's die of 8 averages 4.5 and the pistol's die of 6 only 3.5, yet the pistol is
    // chosen: being ranged goes before damage here.
    ASSERT_EQ(Call(400, {ObjectArg(foe.GetId())}, hero.GetId(), 1), 0);
    EXPECT_EQ(QueuedEquip(), pistol->GetId());

    // Holding the best ranged weapon already, nothing changes hands.
    hero.ClearActionQueue(1);
    // The pistol leaves the repository before it is placed in the hand, so it is not in both. The
    // slot is filled directly and not through an equip action, so the possessor is set by hand.
    hero.GetItemRepository(1).ExtractItem(pistol);
    pistol->possessor = hero.GetId();
    hero.GetInventory().SetEquippedItem(CQVInventory::kSlotRightHand, *pistol);
    ASSERT_EQ(Call(400, {ObjectArg(foe.GetId())}, hero.GetId(), 1), 0);
    // The sword is still carried, so an empty result also shows that it is not taken in place of
    // the pistol.
    EXPECT_EQ(QueuedEquip(), kInvalidObjectId);
}

// Sends an attack feat through the command that toggles mode feats. It lands in the round as an
// attack on the target, with the feat as its special attack, and the mode field stays 0.
TEST_F(ScriptCommandsArmedTest, AnAttackFeatIsTheSpecialAttackOfOneAttackInTheRound)
{
    CQVSCreature& fighter = Make<CQVSCreature>(1.0f);
    const CQVSCreature& foe = Make<CQVSCreature>(2.0f);
    // Confirms that the row added by the fixture became a feat; otherwise the first call would
    // schedule nothing for a different reason than the missing feat.
    ASSERT_NE(GetRules()->GetFeat(kAttackFeat), nullptr);
    ASSERT_EQ(Call(287, {IntArg(kAttackFeat), ObjectArg(foe.GetId())}, fighter.GetId(), 0), 0);
    EXPECT_TRUE(fighter.GetCombatRound().scheduledActions.empty()) << "without the feat";
    fighter.GetStatistics().AddFeat(kAttackFeat);
    ASSERT_EQ(Call(287, {IntArg(kAttackFeat), ObjectArg(foe.GetId())}, fighter.GetId(), 0), 0);
    ASSERT_EQ(fighter.GetCombatRound().scheduledActions.size(), 1u);
    EXPECT_EQ(fighter.GetCombatRound().scheduledActions.front()->specialAttack, kAttackFeat);
    EXPECT_EQ(fighter.GetCombatRound().scheduledActions.front()->target, foe.GetId());
    EXPECT_EQ(CountQueued(fighter, kActionRunCombatStep), 1);
    EXPECT_EQ(fighter.toggledModeFeat, 0);
}

// The second number after CALL_COMMAND is how many arguments were pushed, last one first: the
// first call pushes 0 and then the target, the second the target alone. Object 0 names the caller.
TEST_F(ScriptCommandsFightingTest, AnAssembledScriptAttacksItsCallerOnce)
{
    // The caller attacks itself twice as a script would: one round action.
    AddScriptText("k_attack",
                  "    CONSTANT int 0\n"
                  "    CONSTANT object 0\n"
                  "    CALL_COMMAND 37 2\n"
                  "    CONSTANT object 0\n"
                  "    CALL_COMMAND 37 1\n"
                  "    RETURN\n");
    CQVSCreature& fighter = Make<CQVSCreature>(1.0f);
    ASSERT_EQ(Machine().RunNamedScript("k_attack", fighter.GetId(), 1), 1);
    EXPECT_EQ(CountQueued(fighter, kActionRunCombatStep), 1);
}

// Runs the commands with the module as both caller and target, so what matters is that the
// arguments are taken and no result is left, not what the command does.
TEST_F(ScriptCommandsFightingTest, EveryCallLeavesTheStackBalanced)
{
    const ObjectId module = ModuleId();
    const CommandArgument place = LocationArg({1.0f, 1.0f, 0.0f});
    const CScriptTalentData feat;
    // The number after an argument list is the fewest arguments the command takes. It is below the
    // length of the list where trailing ones may be left out: 37 is listed with two arguments and
    // 1, and an earlier test calls it with one.
    ExpectCases(
        {{37, {ObjectArg(module), IntArg(0)}, 1, R::None()},
         {48, {IntArg(0), ObjectArg(module), IntArg(0), IntArg(0), IntArg(0), IntArg(0), IntArg(0)}, 6, R::None()},
         {234, {IntArg(0), place, IntArg(0), IntArg(0), IntArg(0), IntArg(0)}, 5, R::None()},
         {287, {IntArg(2), ObjectArg(module)}, 2, R::None()},
         {288, {IntArg(1), ObjectArg(module), IntArg(0), ObjectArg(module)}, 2, R::None()},
         {309, {TalentArg(feat), ObjectArg(module)}, 2, R::None()},
         {310, {TalentArg(feat), place}, 2, R::None()},
         {338, {ObjectArg(module), IntArg(0)}, 2, R::None()},
         {379, {}, 0, R::None()},
         {399, {ObjectArg(module), IntArg(0)}, 2, R::None()},
         {400, {ObjectArg(module)}, 1, R::None()},
         {404, {}, 0, R::None()},
         {476, {}, 0, R::None()},
         {501, {IntArg(0), ObjectArg(module), IntArg(0)}, 3, R::None()},
         {502, {IntArg(0), place, IntArg(0)}, 3, R::None()},
         {503, {ObjectArg(module), IntArg(0), IntArg(0), IntArg(0)}, 4, R::None()},
         {507, {ObjectArg(module), VectorArg({}), IntArg(0)}, 3, R::None()},
         {547, {ObjectArg(module), IntArg(0)}, 2, R::None()},
         {762, {}, 0, R::None()}},
        module);
}

} // namespace

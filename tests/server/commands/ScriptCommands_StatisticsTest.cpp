// Creature statistics and saving throws: the numbers scripts read from a
// creature's statistics and from other objects, the caster level of what
// an object casts, and the saves scripts make creatures roll.
#include <gtest/gtest.h>

#include "CommandTable.h"
#include "platform/WinRuntime.h"
#include "server/combat/CQVSCombatRound.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSAreaOfEffectObject.h"
#include "server/world/CQVSDoor.h"
#include "server/world/CQVSPlaceable.h"
#include "server/world/CQVSTrigger.h"

namespace {

using namespace ScriptVm;

// Spells whose "Inate" levels are 3 and 7.
constexpr std::int32_t kLowInnateSpell = 1;
constexpr std::int32_t kHighInnateSpell = 2;

class ScriptCommandsStatisticsTest : public CommandCasesFixture {
protected:
    // Spells 1 and 2 get different innate levels so that caster levels show which spell was looked
    // up. Race 1 is marked as not for players, which the test of command 312 relies on.
    void AddRules(DataTools::RuleTableSet& set) override
    {
        DataTools::SetCells(set.tables["spells"].table, kLowInnateSpell, {{"Inate", "3"}});
        DataTools::SetCells(set.tables["spells"].table, kHighInnateSpell, {{"Inate", "7"}});
        DataTools::SetCells(set.tables["racialtypes"].table, 1, {{"PlayerRace", "0"}});
    }

    // Runs one command and pops its int result, so it suits only commands that return an int. The
    // check is an EXPECT because a fatal ASSERT cannot be used in a function that returns a value.
    std::int32_t Ask(std::int32_t command, const std::vector<CommandArgument>& arguments)
    {
        EXPECT_EQ(Call(command, arguments), 0);
        return PopIntResult();
    }
};

// The rows are gathered in one list, with loops for commands that share a shape, and run together
// at the end. The minimum count matters here too: command 116 lists two arguments but accepts one.
TEST_F(ScriptCommandsStatisticsTest, EveryCommandGivesItsDefaultForTheWrongKindOfObject)
{
    const CQVSPlaceable& crate = Make<CQVSPlaceable>(1.0f);
    const ObjectId module = ModuleId();
    const CommandArgument wrong = ObjectArg(module);
    using R = CommandResult;
    std::vector<CommandCase> cases = {
        {49, {wrong}, 1, R::Int(0)},
        {50, {wrong}, 1, R::Int(0)},
        {84, {wrong}, 1, R::Int(0)},
        {116, {wrong, IntArg(0)}, 1, R::Int(-1)},
        {139, {wrong, IntArg(0)}, 2, R::Int(0)},
        {274, {wrong, IntArg(1), ObjectArg(crate.GetId())}, 2, R::Int(0)},
        {422, {ObjectArg(crate.GetId()), IntArg(0)}, 2, R::Int(0)},
        {491, {wrong}, 1, R::Int(0)},
        {494, {wrong}, 1, R::Float(0.0f)},
    };
    // The three saves share one signature: the object, the difficulty, the save type and the
    // opponent, with the last two optional. An object that cannot roll counts as a failed save, 0.
    for (const std::int32_t command : {108, 109, 110}) {
        cases.push_back({command, {wrong, IntArg(10), IntArg(0), ObjectArg(crate.GetId())}, 2, R::Int(0)});
    }
    struct Simple {
        std::int32_t command;
        std::int32_t fallback;
    };
    // The default is not always 0. Commands 125, 127 and 358 answer -1, which cannot be mistaken
    // for a real value, and 566 answers 1.
    for (const Simple& row : {Simple{55, 0}, Simple{56, 0}, Simple{125, -1}, Simple{127, -1}, Simple{166, 0},
                              Simple{312, 0}, Simple{358, -1}, Simple{479, 0}, Simple{496, 0}, Simple{524, 0},
                              Simple{566, 1}, Simple{732, 0}, Simple{751, 0}}) {
        cases.push_back({row.command, {wrong}, 1, R::Int(row.fallback)});
    }
    // These commands take the number first and the object second, the reverse of most rows above.
    for (const std::int32_t command : {285, 286, 331, 341, 342, 343, 377}) {
        cases.push_back({command, {IntArg(1), wrong}, 2, R::Int(0)});
    }
    // The caller is no creature, so GetCanDamage answers 0 too.
    ExpectCases(cases, crate.GetId(), 1);
}

// Sets fields to known values and reads them back through the commands, together with positions
// and ids just outside their valid range.
TEST_F(ScriptCommandsStatisticsTest, TheStatisticsAnswerForACreature)
{
    CQVSCreature& guard = Make<CQVSCreature>(1.0f);
    CQVSCreatureStatistics& stats = guard.GetStatistics();
    // The commands count class positions from 1, while the array counts from 0: position 1 reads
    // Classes[0]. Position 0 and position 3, past the two classes set here, answer 255 for the
    // class, and position 3 answers 0 for the level.
    stats.ClassCount = 2;
    stats.Classes[0].ClassId = 3;
    stats.Classes[0].ClassLevel = 4;
    // Commands 342 and 343 still answer 4 for this class, so the lost level is not taken off
    // there. Command 166 likewise gives 6, which is 4 + 2. Caster levels do subtract it, as a
    // later test shows.
    stats.Classes[0].LostLevels = 1;
    stats.Classes[1].ClassId = 40;
    stats.Classes[1].ClassLevel = 2;
    // Command 125 returns this value itself, while 127 reduces it to a category, here 3.
    stats.GoodEvil = 40;
    stats.Gender = 2;
    stats.StrMod = 3;
    stats.ConMod = -1;
    stats.MovementRate = 4;
    stats.Appearance_Type = 6;
    stats.ChallengeRating = 2.5f;
    stats.CurrentForce = 7;
    // Command 55 adds the bonus to the current points: 7 + 5 = 12.
    stats.ForcePointsBonus = 5;
    guard.creatureSize = 3;
    guard.poisoned = 1;
    const ObjectId id = guard.GetId();
    struct Case {
        std::int32_t command;
        std::vector<CommandArgument> arguments;
        std::int32_t expected;
    };
    const Case cases[] = {
        {125, {ObjectArg(id)}, 40},
        {127, {ObjectArg(id)}, 3},
        {358, {ObjectArg(id)}, 2},
        {166, {ObjectArg(id)}, 6},
        {55, {ObjectArg(id)}, 12},
        {331, {IntArg(0), ObjectArg(id)}, 3},
        {331, {IntArg(2), ObjectArg(id)}, -1},
        {331, {IntArg(6), ObjectArg(id)}, 0},
        {139, {ObjectArg(id), IntArg(-1)}, 0},
        {341, {IntArg(0), ObjectArg(id)}, 255},
        {341, {IntArg(1), ObjectArg(id)}, 3},
        // A class id past the scripts' classes reads as none.
        {341, {IntArg(2), ObjectArg(id)}, 255},
        {341, {IntArg(3), ObjectArg(id)}, 255},
        {342, {IntArg(1), ObjectArg(id)}, 4},
        {342, {IntArg(3), ObjectArg(id)}, 0},
        {343, {IntArg(3), ObjectArg(id)}, 4},
        {343, {IntArg(7), ObjectArg(id)}, 0},
        {479, {ObjectArg(id)}, 3},
        {496, {ObjectArg(id)}, 4},
        {566, {ObjectArg(id)}, 4},
        {566, {ObjectArg(kInvalidObjectId)}, 1},
        {524, {ObjectArg(id)}, 6},
        {751, {ObjectArg(id)}, 1},
        {274, {ObjectArg(id), IntArg(0)}, 0},
        {274, {ObjectArg(id), IntArg(33)}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(Ask(c.command, c.arguments), c.expected);
    }
    // The rating is a float, so it cannot go through Ask, which pops an int.
    ASSERT_EQ(Call(494, {ObjectArg(id)}), 0);
    float rating = 0.0f;
    ASSERT_EQ(Machine().PopFloat(rating), 1);
    EXPECT_FLOAT_EQ(rating, 2.5f);
    // Strength and hit points are not set above, so these two are compared with the creature's own
    // getters instead of fixed numbers.
    EXPECT_EQ(Ask(139, {ObjectArg(id), IntArg(0)}), stats.GetStrength());
    EXPECT_EQ(Ask(49, {ObjectArg(id)}), guard.GetHitPointsLeft(0));
}

// For armour class, doors and placeables answer 0, while triggers and missing objects answer -1.
// For fortitude, doors and placeables answer their own field, and triggers and missing objects
// answer 0.
TEST_F(ScriptCommandsStatisticsTest, ArmourClassAndFortitudeOfEachKindOfObject)
{
    CQVSCreature& guard = Make<CQVSCreature>(1.0f);
    CQVSDoor& door = Make<CQVSDoor>(2.0f);
    CQVSPlaceable& crate = Make<CQVSPlaceable>(3.0f);
    const CQVSTrigger& trap = Make<CQVSTrigger>(4.0f);
    door.fortitude = 12;
    crate.fortitude = 9;
    struct Case {
        ObjectId target;
        std::int32_t armourClass;
        std::int32_t fortitude;
    };
    // The guard's expected values are computed from the guard, so they follow the rules in force.
    // The trigger exists, yet answers the same as the invalid id.
    for (const Case& c : {Case{guard.GetId(), guard.ComputeArmorClass(), guard.GetStatistics().GetFortitudeSave(0)},
                          Case{door.GetId(), 0, 12}, Case{crate.GetId(), 0, 9}, Case{trap.GetId(), -1, 0},
                          Case{kInvalidObjectId, -1, 0}}) {
        SCOPED_TRACE(c.target);
        EXPECT_EQ(Ask(116, {ObjectArg(c.target)}), c.armourClass);
        EXPECT_EQ(Ask(491, {ObjectArg(c.target)}), c.fortitude);
    }
}

// The source is told by castClass: 255 uses the spell's innate level, 254 a special ability, and 0
// the class at that position. Objects other than creatures use the innate level or ask their
// creator.
TEST_F(ScriptCommandsStatisticsTest, CasterLevelsFollowWhereTheSpellIsCastFrom)
{
    CQVSCreature& caster = Make<CQVSCreature>(1.0f);
    caster.GetStatistics().Classes[0].ClassLevel = 6;
    // For castClass 0 the lost levels count, so the caster level is 6 - 2 = 4.
    caster.GetStatistics().Classes[0].LostLevels = 2;
    // The 8 is the level answered for castClass 254. Only the low spell is given as an ability, so
    // asking for the high one finds nothing and answers 255.
    caster.GetStatistics().AddSpecialAbility(kLowInnateSpell, 1, 8);
    CQVSPlaceable& turret = Make<CQVSPlaceable>(2.0f);
    CQVSAreaOfEffectObject& cloud = Make<CQVSAreaOfEffectObject>(3.0f);
    cloud.SetCreatorId(caster.GetId());
    // The cloud's own spell stays the low one in every case. That is why castClass 254 with the
    // high spell gives 8 through the cloud but 255 on the creature.
    cloud.SetCastSpellId(kLowInnateSpell);
    struct Case {
        std::uint8_t castClass;
        std::int32_t spell;
        std::int32_t creature;
        std::int32_t fromCloud;
    };
    // The innate results fit twice the level less one, but at least 10: level 7 gives 13, and
    // level 3 gives 10 instead of 5. Spell 9999 is not in the table and gives 0.
    for (const Case& c : {Case{255, kLowInnateSpell, 10, 10}, Case{255, kHighInnateSpell, 13, 13},
                          Case{254, kLowInnateSpell, 8, 8}, Case{254, kHighInnateSpell, 255, 8},
                          Case{0, kHighInnateSpell, 4, 4}, Case{255, 9999, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << int{c.castClass} << " " << c.spell);
        caster.castClass = c.castClass;
        caster.castSpellId = c.spell;
        EXPECT_EQ(Ask(84, {ObjectArg(caster.GetId())}), c.creature);
        EXPECT_EQ(Ask(84, {ObjectArg(cloud.GetId())}), c.fromCloud);
    }
    // A spell cast from an item keeps the level stored with it.
    caster.useItemFlag = 1;
    caster.useItemPhaseValue = 5;
    EXPECT_EQ(Ask(84, {ObjectArg(caster.GetId())}), 5);
    turret.SetCastSpellId(kHighInnateSpell);
    EXPECT_EQ(Ask(84, {ObjectArg(turret.GetId())}), 13);
    // With the turret as creator the cloud answers 13, the level of the turret's spell. Its own
    // low spell would give 10, so the creator decides.
    cloud.SetCreatorId(turret.GetId());
    EXPECT_EQ(Ask(84, {ObjectArg(cloud.GetId())}), 13);
}

// Checks that optional arguments left out are not taken from the stack, and that the foe, as
// caller, has the difficulty written to its attack record.
TEST_F(ScriptCommandsStatisticsTest, SavesTakeOnlyTheArgumentsPassedWithTheCallerAsOpponent)
{
    CQVSCreature& guard = Make<CQVSCreature>(1.0f);
    CQVSCreature& foe = Make<CQVSCreature>(2.0f);
    // A fixed seed makes the rolls the same on every run. The cases share one sequence, so adding
    // or reordering them changes what later ones roll.
    Zel::srand(11);
    struct Case {
        std::int32_t command;
        std::int32_t count;
        std::int32_t dc;
        std::int32_t expected;
    };
    // A difficulty of 0 is expected to be met and 90 to be missed. The counts run from two to
    // four, so both optional arguments are left out at least once.
    for (const Case& c : {Case{108, 2, 0, 1}, Case{109, 3, 0, 1}, Case{110, 4, 0, 1}, Case{108, 3, 90, 0},
                          Case{110, 2, 90, 0}}) {
        SCOPED_TRACE(testing::Message() << c.command << " with " << c.count);
        // The record outlives each case, so it is reset before the call; otherwise the difficulty
        // of an earlier case could still be there.
        foe.GetCombatRound().GetCurrentAttackRecord().strikeDetails.saveDifficulty = 0;
        // Below the arguments, a value the command must not take.
        Machine().PushInt(kStackMarker);
        std::vector<CommandArgument> arguments = {ObjectArg(guard.GetId()), IntArg(c.dc), IntArg(0),
                                                  ObjectArg(guard.GetId())};
        // Cuts the full list down to the count under test, dropping the opponent first and then
        // the save type.
        arguments.resize(static_cast<std::size_t>(c.count));
        // The caller is the opponent unless the fourth argument names one.
        ASSERT_EQ(Call(c.command, arguments, foe.GetId(), 0), 0);
        EXPECT_EQ(PopIntResult(), c.expected);
        // The marker must come off right after the result. A command that popped four arguments
        // when given two would have consumed it.
        EXPECT_EQ(PopIntResult(), kStackMarker);
        // The two rows with difficulty 90 show the record going from 0 to 90. This holds although
        // the flag passed with the foe's id is 0, unlike the faction move, which needs that flag
        // set.
        EXPECT_EQ(foe.GetCombatRound().GetCurrentAttackRecord().strikeDetails.saveDifficulty,
                  c.count < 4 ? c.dc : 0);
    }
}

// Each branch raises the alignment by its own amount, so the final value tells which ones ran: 80
// for both, 60 for the first alone, 70 for the second alone.
TEST_F(ScriptCommandsStatisticsTest, AScriptBranchesOnClassPositionsAndSaves)
{
    CQVSCreature& guard = Make<CQVSCreature>(1.0f);
    // The starting value leaves room for both raises below the limit of 100: 50 + 10 + 20 = 80.
    guard.GetStatistics().GoodEvil = 50;
    // Seeded so that the save in the script rolls the same each time.
    Zel::srand(3);
    // Position 0 names no class; a save against DC 0 with three arguments
    // is made.
    AddScriptText("k_stats", "    CONSTANT object 0\n"
                             "    CONSTANT int 0\n"
                             "    CALL_COMMAND 341 2\n"
                             "    CONSTANT int 255\n"
                             "    EQUAL ii\n"
                             "    JUMP_IF_ZERO save\n" +
                                 RaiseCallerAlignment(10) +
                                 "save:\n"
                                 "    CONSTANT int 0\n"
                                 "    CONSTANT int 0\n"
                                 "    CONSTANT object 0\n"
                                 "    CALL_COMMAND 108 3\n"
                                 "    JUMP_IF_ZERO done\n" +
                                 RaiseCallerAlignment(20) +
                                 "done:\n"
                                 "    RETURN\n");
    ASSERT_EQ(Machine().RunNamedScript("k_stats", guard.GetId(), 1), 1);
    EXPECT_EQ(guard.GetStatistics().GoodEvil, 80);
}

// Covers what depends on more than ownership: a known power also needs force points, and damage
// depends on the target.
TEST_F(ScriptCommandsStatisticsTest, FeatsPowersAndDamageAreWhatTheCreatureCanUse)
{
    CQVSCreature& warden = Make<CQVSCreature>(1.0f);
    CQVSCreatureStatistics& stats = warden.GetStatistics();
    stats.Classes[0].ClassId = 3;
    stats.FeatList = {0};
    stats.AddKnownSpell(0, 0);
    stats.CurrentForce = 50;
    CQVSPlaceable& relic = Make<CQVSPlaceable>(2.0f);
    // The caller is a creature this time, so the 0 from command 422 comes from the target's plot
    // flag and not from an unsuitable caller.
    relic.plot = 1;
    const ObjectId id = warden.GetId();
    struct Case {
        std::int32_t command;
        std::int32_t value;
        std::int32_t expected;
    };
    for (const Case& c : {Case{285, 0, 1}, Case{285, 1, 0}, Case{377, 0, 1}, Case{377, 1, 0}}) {
        SCOPED_TRACE(testing::Message() << c.command << " of " << c.value);
        EXPECT_EQ(Ask(c.command, {IntArg(c.value), ObjectArg(id)}), c.expected);
    }
    // Power 0 is still known, but with no force points left command 377 changes its answer from 1
    // to 0.
    stats.CurrentForce = 0;
    EXPECT_EQ(Ask(377, {IntArg(0), ObjectArg(id)}), 0);
    stats.Race = 0;
    EXPECT_EQ(Ask(312, {ObjectArg(id)}), 1);
    // Race 1 is the row AddRules marked with PlayerRace 0, so the answer turns from 1 to 0.
    stats.Race = 1;
    EXPECT_EQ(Ask(312, {ObjectArg(id)}), 0);
    // Nothing damages a plot object.
    ASSERT_EQ(Call(422, {ObjectArg(relic.GetId()), IntArg(0)}, id, 0), 0);
    EXPECT_EQ(PopIntResult(), 0);
}

} // namespace

// The effect constructors against a table of every constructor, with the
// clamps and defaults of their arguments and who they name as creator; the
// link; and the two commands that apply effects.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <vector>

#include "CommandTable.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVSpellTable.h"
#include "server/world/CQVSPlaceable.h"

namespace {

using namespace ScriptVm;

// Stands for the racial-type count in the expected ints.
constexpr std::int32_t kRaces = INT_MIN;

// Every test here runs commands through Call, which leaves any result on the script stack, and
// takes that result off again before making the next call.
class ScriptCommandsEffectsTest : public CommandCasesFixture {};

// One call and the effect it must give. The ints listed are compared from index 0 on and no
// further, so an empty list checks none of them.
struct ConstructorCase {
    std::int32_t command;
    std::vector<CommandArgument> arguments;
    std::uint16_t type;
    std::vector<std::int32_t> ints;
    // Stated for each row because a refused argument does not settle it: command 78 with 0 gives
    // type 0 but keeps category 8, while 149 with -2 gives type 0 and category 0.
    std::int32_t category;
    // Who becomes the creator: 'A' any caller, 'B' a caller that is an
    // object, 'C' a caller that is a creature, '-' nobody.
    char creator;
};

// Runs each row once for each of three callers and compares the whole effect, then hands the same
// rows on for a pass with extreme arguments.
TEST_F(ScriptCommandsEffectsTest, EveryConstructorFillsItsEffect)
{
    // The counts come from the loaded rules so that the boundary rows follow the tables: 149 takes
    // an argument equal to the spell count and refuses one more, while 351 already refuses the
    // skill count itself.
    const std::int32_t races = GetRules()->GetRacialTypeCount();
    const std::int32_t skills = GetRules()->GetSkillCount();
    const std::int32_t spells = GetRules()->GetSpellTable()->GetCount();
    // With more than two skills, skills - 1 cannot be 0, which the rows of command 351 expect to
    // be refused as a skill.
    ASSERT_GT(skills, 2);
    // The test makes no object under this id. It serves both as an object argument and as a caller
    // that only rule 'A' accepts.
    const ObjectId someone = 0x4242;
    const auto I = IntArg;
    const auto F = FloatArg;
    // One damage amount under the flag's index and as the total.
    auto damage = [](std::int32_t index, std::int32_t amount, std::int32_t flag, std::int32_t power) {
        // Gives 21 ints: 14 slots by index, the total in int 14, then six more with the flag in
        // int 17 and the power in int 18. For damage(3, 5, 8, 0), ints 3 and 14 are 5, the other
        // thirteen of the first fifteen stay -1, and the rest are 0, 1000, 8, 0, 0, 0. The index
        // is passed apart from the flag because the default flag 3 goes to slot 2, while 8 goes to
        // slot 3 and 8192 to slot 13.
        std::vector<std::int32_t> ints(15, -1);
        ints[static_cast<std::size_t>(index)] = amount;
        ints[14] = amount;
        ints.insert(ints.end(), {0, 1000, flag, power, 0, 0});
        return ints;
    };
    // Several rows of one command show its defaults and limits. For 79, the amount 20000 becomes
    // 1, the flag 16384 becomes 8 and the power 9 becomes 0, while 8192 and 6 are kept. Command
    // 164 stores its float times 1000 without the fraction: 2.5 gives 2500, -0.0019 gives -1, and
    // 1e10 stops at INT_MAX. The order of the ints is not always that of the arguments: 115 called
    // with 2 and 3 stores 3 first, then 2. A new row needs its values in stored order.
    const std::vector<ConstructorCase> cases = {
        {51, {}, 101, {}, 8, 'B'},
        {78, {I(12)}, 39, {12}, 8, 'C'},
        {78, {I(0)}, 0, {0}, 8, 'C'},
        {79, {I(5), I(8)}, 38, damage(3, 5, 8, 0), 8, 'B'},
        {79, {I(7)}, 38, damage(2, 7, 3, 0), 8, 'B'},
        {79, {I(7), I(0), I(2)}, 38, damage(3, 7, 8, 2), 8, 'B'},
        {79, {I(20000), I(16384), I(9)}, 38, damage(3, 1, 8, 0), 8, 'B'},
        {79, {I(4), I(8192), I(6)}, 38, damage(13, 4, 8192, 6), 8, 'B'},
        {80, {I(6), I(3)}, 36, {0, 3}, 8, 'B'},
        {80, {I(5), I(-2)}, 36, {5, -2}, 8, 'B'},
        {81, {I(16), I(5), I(20)}, 2, {16, 5, 20}, 8, 'B'},
        {81, {I(9000), I(5), I(20)}, 2, {8, 5, 20}, 8, 'B'},
        {82, {}, 4, {}, 8, 'B'},
        {115, {I(2), I(3)}, 48, {3, 2, kRaces, 0, 0, 16391}, 8, 'B'},
        {115, {I(2), I(5), I(7)}, 48, {0, 2, kRaces, 0, 0, 7}, 8, 'B'},
        {117, {I(2), I(4)}, 26, {4, 2, 0, kRaces}, 8, 'B'},
        {117, {I(4), I(1), I(6)}, 26, {1, 0, 6, kRaces}, 8, 'B'},
        {118, {I(3), I(8)}, 10, {3, 0, kRaces}, 8, 'B'},
        {119, {I(-3), I(7), I(-1)}, 12, {0, 0, 0}, 8, 'B'},
        {119, {I(5), I(6), I(30)}, 12, {5, 6, 30}, 8, 'B'},
        {120, {I(11), I(-1)}, 13, {0, 8, kRaces}, 8, 'B'},
        {120, {I(10), I(4)}, 13, {10, 4, kRaces}, 8, 'B'},
        {130, {}, 18, {}, 8, 'B'},
        {133, {}, 19, {0, 1}, 8, 'B'},
        {133, {I(1), I(0)}, 19, {1, 0}, 8, 'B'},
        {134, {}, 20, {}, 8, 'B'},
        {148, {}, 8, {5}, 8, 'B'},
        {149, {I(-1)}, 50, {-1}, 8, 'A'},
        {149, {I(spells)}, 50, {spells}, 8, 'A'},
        {149, {I(-2)}, 0, {0}, 0, '-'},
        {149, {I(spells + 1)}, 0, {0}, 0, '-'},
        {153, {ObjectArg(someone)}, 102, {0}, 0, 'A'},
        {154, {}, 8, {6}, 8, 'B'},
        {156, {I(4)}, 91, {4}, 8, 'C'},
        {156, {I(0)}, 0, {0}, 8, 'C'},
        {157, {}, 8, {1}, 8, 'B'},
        {158, {}, 8, {2}, 8, 'B'},
        {159, {}, 8, {7}, 0, '-'},
        {161, {}, 8, {4}, 8, 'B'},
        {164, {I(3), F(2.5f)}, 7, {3, 2500}, 8, 'B'},
        {164, {I(3), F(-0.0019f)}, 7, {3, -1}, 8, 'B'},
        {164, {I(3), F(1e10f)}, 7, {3, INT_MAX}, 8, 'B'},
        {165, {I(50)}, 28, {50}, 8, 'B'},
        {171, {I(3), TextArg("a"), TextArg("b"), TextArg("c")}, 31, {3}, 8, 'B'},
        {180, {I(7)}, 30, {7, 0, 0}, 8, 'B'},
        {180, {I(7), I(2)}, 30, {7, 0, 2}, 8, 'B'},
        {207, {I(2026), ObjectArg(someone), I(1), I(2)}, 32, {2026, 1, 2}, 8, 'A'},
        {207, {I(5), ObjectArg(someone), I(1), I(2)}, 0, {0}, 0, '-'},
        {212, {I(3)}, 33, {3}, 8, 'A'},
        {224, {}, 98, {}, 0, '-'},
        {250, {I(2)}, 35, {2}, 8, 'A'},
        {252, {I(1)}, 104, {1}, 8, 'B'},
        {269, {LocationArg({1, 2, 3}), I(4)}, 60, {1, 4}, 0, 'A'},
        {270, {}, 1, {}, 8, 'B'},
        {273, {I(40)}, 22, {33, kRaces}, 8, 'A'},
        {273, {I(-1)}, 22, {0, kRaces}, 8, 'A'},
        {275, {I(0), I(150)}, 16, {0, 100}, 8, 'A'},
        {275, {I(9000), I(-5)}, 16, {8, 0}, 8, 'A'},
        {314, {I(10)}, 15, {10}, 8, 'C'},
        {314, {I(-1)}, 0, {0}, 8, 'C'},
        {351, {I(0), I(3)}, 0, {0}, 8, 'B'},
        {351, {I(255), I(3)}, 55, {255, 3, kRaces}, 8, 'B'},
        {351, {I(skills - 1), I(3)}, 55, {skills - 1, 3, kRaces}, 8, 'B'},
        {351, {I(skills), I(3)}, 0, {0}, 8, 'B'},
        {372, {I(4)}, 95, {4}, 0, '-'},
        {373, {I(4)}, 96, {4}, 0, '-'},
        {387, {F(0.5f)}, 57, {}, 0, 'A'},
        {387, {F(0.0f)}, 0, {}, 0, '-'},
        {391, {}, 8, {3}, 0, '-'},
        {392, {}, 60, {}, 0, 'A'},
        {402, {ObjectArg(someone)}, 105, {}, 8, 'B'},
        {420, {}, 106, {}, 8, 'B'},
        {446, {I(2), I(-3)}, 37, {2, -3}, 8, 'B'},
        {447, {I(2), I(9)}, 11, {2, 0, kRaces}, 8, 'B'},
        {448, {I(0), I(16)}, 14, {0, 16, kRaces}, 8, 'B'},
        {449, {I(16), I(-150)}, 17, {16, -100}, 8, 'A'},
        {450, {I(1), I(2)}, 49, {2, 1, kRaces, 0, 0, 16391}, 8, 'B'},
        {451, {I(30)}, 29, {30}, 8, 'B'},
        {452, {I(3), I(2)}, 27, {2, 3, 0, kRaces}, 8, 'B'},
        {453, {I(0), I(1)}, 0, {0}, 8, 'B'},
        {453, {I(255), I(1)}, 56, {255, 1, kRaces}, 8, 'B'},
        {454, {I(2)}, 34, {2}, 8, 'A'},
        {457, {I(2)}, 47, {2, kRaces}, 8, 'A'},
        {457, {I(3)}, 0, {0}, 0, '-'},
        {458, {I(50)}, 76, {50, kRaces}, 8, 'A'},
        {458, {I(101)}, 0, {0}, 0, '-'},
        {459, {I(3)}, 107, {3}, 0, 'A'},
        {460, {I(77)}, 51, {0}, 8, 'B'},
        {463, {I(12)}, 62, {12, 0}, 8, 'B'},
        {465, {}, 72, {}, 8, 'A'},
        {466, {}, 70, {}, 8, 'A'},
        {467, {}, 64, {}, 8, 'B'},
        // Both deflection modifiers keep their value in int 0, where the
        // deflection roll reads it.
        {469, {I(6)}, 92, {6, 0}, 0, '-'},
        {470, {I(6)}, 93, {6, 0}, 0, '-'},
        {471, {}, 8, {8}, 0, '-'},
        {472, {I(3), I(0), I(5)}, 65, {3, 0, 5, 1}, 8, 'A'},
        {472, {I(10), I(2), I(5)}, 0, {0, 0, 0, 0}, 0, '-'},
        {472, {I(10), I(0), I(5)}, 0, {0, 0, 0, 1}, 0, '-'},
        {473, {I(77)}, 52, {0}, 8, 'B'},
        {477, {I(50)}, 76, {50, 0}, 8, 'A'},
        {485, {I(-3)}, 44, {-3}, 8, 'A'},
        {485, {I(6)}, 0, {0}, 0, '-'},
        {487, {I(5), I(3), I(0)}, 61, {5, 3, 8}, 8, 'A'},
        {487, {I(10001), I(11), I(4)}, 61, {1, 0, 4}, 8, 'A'},
        {675, {I(5)}, 90, {5}, 8, 'B'},
        {675, {I(0)}, 0, {0}, 8, 'B'},
        {676, {}, 99, {}, 0, '-'},
        {702, {ObjectArg(someone)}, 100, {}, 0, '-'},
        {703, {}, 8, {10}, 0, '-'},
        {754, {}, 8, {8, 1}, 8, 'B'},
        {755, {}, 8, {5, 1}, 8, 'B'},
        {756, {}, 8, {4, 1}, 8, 'B'},
    };
    CQVSPlaceable& crate = Make<CQVSPlaceable>(1.0f);
    CQVSCreature& guard = Make<CQVSCreature>(2.0f);
    struct Caller {
        ObjectId id;
        const char* qualifies; // the rules under which it becomes the creator
    };
    // Each caller meets one rule more than the one before. A constructor that asks too little of
    // its caller fails on the crate or on the bare id, and one that asks too much fails on a
    // caller it should have named.
    const Caller callers[] = {{someone, "A"}, {crate.GetId(), "AB"}, {guard.GetId(), "ABC"}};
    for (const ConstructorCase& c : cases) {
        for (const Caller& caller : callers) {
            SCOPED_TRACE(testing::Message() << "command " << c.command << " with " << c.arguments.size()
                                            << " arguments, caller " << caller.id);
            // Read before the call, because making the effect uses up this id. The check below
            // therefore also shows that the command took no other id first.
            const std::uint64_t nextId = CGameEffectData::GetNextId();
            // The caller flag is 1 even for the id without an object, so the creator can differ
            // only by what the id stands for.
            ASSERT_EQ(Call(c.command, c.arguments, caller.id, 1), 0);
            // The popped effect belongs to the test, and the pointer frees it at the end of each
            // pass.
            const std::unique_ptr<CGameEffectData> effect = PopEffectResult();
            ASSERT_NE(effect, nullptr);
            // Nothing may be left behind, even when an argument was refused or replaced by a
            // default.
            EXPECT_EQ(StackCount(), 0);
            EXPECT_EQ(effect->type, c.type);
            EXPECT_EQ(effect->id, nextId) << "a fresh id";
            EXPECT_EQ(effect->isExposed, 1);
            EXPECT_EQ(effect->GetCategory(), c.category);
            EXPECT_EQ(effect->GetDurationType(), 0);
            for (std::size_t index = 0; index < c.ints.size(); ++index) {
                // INT_MIN can stand for the count because no row expects it as a real value; the
                // one saturating row ends at INT_MAX.
                const std::int32_t expected = c.ints[index] == kRaces ? races : c.ints[index];
                EXPECT_EQ(effect->GetInt(static_cast<std::int32_t>(index)), expected) << "int " << index;
            }
            // Looks the row's rule up in the caller's list. For command 78, which has rule 'C',
            // the guard's "ABC" contains it, so the guard is named; the crate's "AB" does not, so
            // the creator must be kInvalidObjectId.
            const bool named = c.creator != '-' && std::strchr(caller.qualifies, c.creator) != nullptr;
            EXPECT_EQ(effect->creatorId, named ? caller.id : kInvalidObjectId);
        }
    }
    std::vector<CommandCase> extreme;
    for (const ConstructorCase& c : cases) {
        // Only the kind of result is carried over, an effect structure. The type and ints of a row
        // hold for its own arguments and say nothing about others.
        extreme.push_back({c.command, c.arguments, c.arguments.size(), CommandResult::Structure(kStructureEffect)});
    }
    CallWithExtremeArgumentsLater(extreme, guard.GetId(), 1);
}

// Covers what the table cannot express: the exact number of ints, and the texts, object ids and
// floats of an effect.
TEST_F(ScriptCommandsEffectsTest, ConstructorsKeepTheirOtherParameters)
{
    // No object is made for this id. The effects must keep it as given, without needing it to
    // exist.
    const ObjectId target = 0x51;
    ASSERT_EQ(Call(79, {IntArg(5)}), 0);
    // The table would accept a longer list, since it compares only what it names. The 21 here are
    // the fifteen amounts and the six ints after them.
    EXPECT_EQ(PopEffectResult()->GetIntCount(), 21);
    ASSERT_EQ(Call(675, {IntArg(5)}), 0);
    EXPECT_EQ(PopEffectResult()->GetIntCount(), 1);

    // Three different texts, so that a swapped order would show.
    ASSERT_EQ(Call(171, {IntArg(3), TextArg("on_enter"), TextArg("on_exit"), TextArg("on_beat")}), 0);
    auto area = PopEffectResult();
    EXPECT_STREQ(area->GetText(0).GetChars(), "on_enter");
    EXPECT_STREQ(area->GetText(1).GetChars(), "on_exit");
    EXPECT_STREQ(area->GetText(2).GetChars(), "on_beat");

    ASSERT_EQ(Call(207, {IntArg(2026), ObjectArg(target), IntArg(1), IntArg(2)}), 0);
    // The object is the second argument but goes into the effect's own list of ids. That is why
    // the table expects the ints 2026, 1 and 2 with no gap.
    EXPECT_EQ(PopEffectResult()->GetObjectId(0), target);
    ASSERT_EQ(Call(153, {ObjectArg(target)}), 0);
    EXPECT_EQ(PopEffectResult()->GetObjectId(0), target);

    // The position goes into floats 0 to 2 in the order x, y, z, and the three values differ so
    // that a mix-up would fail.
    ASSERT_EQ(Call(269, {LocationArg({1.5f, -2.0f, 3.0f}, {0, 1, 0}), IntArg(0)}), 0);
    auto push = PopEffectResult();
    EXPECT_EQ(push->GetFloat(0), 1.5f);
    EXPECT_EQ(push->GetFloat(1), -2.0f);
    EXPECT_EQ(push->GetFloat(2), 3.0f);

    ASSERT_EQ(Call(387, {FloatArg(-0.25f)}), 0);
    // A negative value is kept as it is; the table shows that only 0.0 among its values is
    // refused.
    EXPECT_EQ(PopEffectResult()->GetFloat(0), -0.25f);

    // The objects after the first are optional here, and one that is not given must read as
    // kInvalidObjectId rather than as some other id.
    ASSERT_EQ(Call(702, {ObjectArg(1), ObjectArg(2)}), 0);
    auto objects = PopEffectResult();
    EXPECT_EQ(objects->GetObjectId(0), 1u);
    EXPECT_EQ(objects->GetObjectId(1), 2u);
    EXPECT_EQ(objects->GetObjectId(2), kInvalidObjectId);
    ASSERT_EQ(Call(702, {ObjectArg(1), ObjectArg(2), ObjectArg(3), IntArg(9)}), 0);
    EXPECT_EQ(PopEffectResult()->GetObjectId(2), 3u);
    // Also shows that the call with four arguments took its last one, the int, off the stack.
    EXPECT_EQ(StackCount(), 0);
}

TEST_F(ScriptCommandsEffectsTest, BadCallsFailWithoutAResult)
{
    // Three constructors take exactly one argument and pop nothing else.
    for (const std::int32_t command : {78, 165, 451}) {
        // The count is refused before anything is popped, so both arguments must still be there.
        EXPECT_EQ(Call(command, {IntArg(1), IntArg(2)}), kCommandArgumentFailed) << command;
        EXPECT_EQ(StackCount(), 2);
        // A failed call leaves its arguments behind. Without the clearing, the next pass would
        // find four values instead of two.
        Machine().GetInternal().GetStack().Clear();
    }
    // An argument of the wrong kind.
    EXPECT_EQ(Call(80, {FloatArg(1.0f), IntArg(2)}), kCommandArgumentFailed);
    Machine().GetInternal().GetStack().Clear();
    // The link answers a missing effect with the result code.
    CGameEffectData first(1);
    EXPECT_EQ(Call(199, {EffectArg(first), IntArg(2)}), kCommandResultFailed);
    Machine().GetInternal().GetStack().Clear();
    // The int 3 stands where the effect belongs. Unlike the link, this command reports it as an
    // argument failure.
    EXPECT_EQ(Call(220, {IntArg(2), IntArg(3), ObjectArg(1), FloatArg(0.0f)}), kCommandArgumentFailed);
    Machine().GetInternal().GetStack().Clear();
}

// Builds a pair from two effects, applies it for a limited time and reads it back through the walk
// commands.
TEST_F(ScriptCommandsEffectsTest, ALinkAppliedToACreatureIsWalkedEffectByEffect)
{
    CQVSCreature& guard = Make<CQVSCreature>(2.0f);

    ASSERT_EQ(Call(120, {IntArg(2), IntArg(8)}), 0);
    const std::unique_ptr<CGameEffectData> bonus = PopEffectResult();
    ASSERT_EQ(Call(118, {IntArg(3), IntArg(0)}), 0);
    const std::unique_ptr<CGameEffectData> attack = PopEffectResult();
    // The two parts were made by calls that name no caller, while this one names the guard. The
    // guard's id on a part below therefore has to come from the linking.
    ASSERT_EQ(Call(199, {EffectArg(*bonus), EffectArg(*attack)}, guard.GetId(), 1), 0);
    const std::unique_ptr<CGameEffectData> link = PopEffectResult();
    EXPECT_EQ(link->type, 40);
    EXPECT_EQ(link->GetCategory(), 8);
    EXPECT_EQ(link->creatorId, guard.GetId());
    ASSERT_NE(link->GetLinkedEffect(1), nullptr);
    EXPECT_EQ(link->GetLinkedEffect(1)->creatorId, guard.GetId()) << "the creator goes down the pair";

    // Duration type 1 with 30.0 as its length. The walk must find both values on each part, not
    // only on the link.
    ASSERT_EQ(Call(220, {IntArg(1), EffectArg(*link), ObjectArg(guard.GetId()), FloatArg(30.0f)}), 0);
    EXPECT_EQ(StackCount(), 0);
    EXPECT_EQ(guard.effectEventFlag, 0);

    // The walk gives the attack bonus (type 10), then the damage bonus
    // (13), then none, and then starts again.
    const std::uint16_t walk[] = {10, 13, 0, 10};
    // Command 85 starts the walk and 86 continues it. The fourth step uses 86 again after the
    // empty answer and must give type 10 once more, so a script has to stop at type 0 itself.
    for (std::size_t step = 0; step < std::size(walk); ++step) {
        ASSERT_EQ(Call(step == 0 ? 85 : 86, {ObjectArg(guard.GetId())}), 0);
        const std::unique_ptr<CGameEffectData> effect = PopEffectResult();
        EXPECT_EQ(effect->type, walk[step]) << "step " << step;
        if (walk[step] != 0) {
            // The parts take over the id of the link, so one id covers the whole pair; the link
            // itself, type 40, never appears in the walk.
            EXPECT_EQ(effect->id, link->id);
            EXPECT_EQ(effect->GetDurationType(), 1);
            EXPECT_EQ(effect->duration, 30.0f);
        }
    }
}

TEST_F(ScriptCommandsEffectsTest, ApplyingToNothingFreesTheEffect)
{
    ASSERT_EQ(Call(133, {}), 0);
    const std::unique_ptr<CGameEffectData> death = PopEffectResult();
    // No object has the id 0x7777. The command still returns 0, so a target that is gone does not
    // stop the calling script.
    ASSERT_EQ(Call(220, {IntArg(2), EffectArg(*death), ObjectArg(0x7777), FloatArg(0.0f)}), 0);
    EXPECT_EQ(StackCount(), 0);

    // The player's creature names the area that takes effects at a place;
    // while the player controls none, nothing happens.
    ASSERT_EQ(Call(171, {IntArg(1), TextArg(""), TextArg(""), TextArg("")}), 0);
    const std::unique_ptr<CGameEffectData> zone = PopEffectResult();
    // No controlled creature is set in this test, in contrast to the last test of the file, which
    // sets one and gets an area of effect from the same command.
    ASSERT_EQ(Call(216, {IntArg(2), EffectArg(*zone), LocationArg({4, 5, 0}), FloatArg(0.0f)}), 0);
    EXPECT_EQ(StackCount(), 0);
}

TEST_F(ScriptCommandsEffectsTest, AnEffectMadeDuringAnEventKeepsTheEventsValue)
{
    CQVSCreature& guard = Make<CQVSCreature>(2.0f);
    CQVSCreature& foe = Make<CQVSCreature>(3.0f);
    // The loop value does three jobs: it is the guard's flag, the number of effects the foe
    // already has, and the index of the one just added. The order 0, 1 is needed for that to hold.
    for (const std::int32_t pending : {0, 1}) {
        guard.pendingEventFlag = pending;
        // The value is 7 in both passes, so only the flag can decide whether the effect gets 7 or
        // -1.
        guard.pendingEventValue = 7;
        // The guard has to be the caller here, since the value is taken from the object that makes
        // the effect and not from the foe that receives it.
        ASSERT_EQ(Call(273, {IntArg(4)}, guard.GetId(), 1), 0);
        const std::unique_ptr<CGameEffectData> immunity = PopEffectResult();
        ASSERT_EQ(Call(220, {IntArg(2), EffectArg(*immunity), ObjectArg(foe.GetId()), FloatArg(0.0f)}), 0);
        ASSERT_EQ(foe.GetEffectCount(), pending + 1);
        EXPECT_EQ(foe.GetEffect(pending)->eventSource, pending == 1 ? 7 : -1);
        EXPECT_EQ(foe.GetEffect(pending)->GetDurationType(), 2);
    }
}

TEST_F(ScriptCommandsEffectsTest, AnAreaOfEffectAtAPlaceBelongsToItsCreator)
{
    CQVSCreature& hero = Make<CQVSCreature>(2.0f);
    // Has to come before command 216, which takes the area from the player's creature.
    Player().SetControlledCreature(hero.GetId());
    // The hero is also the caller, which makes it the creator and so the owner of the area of
    // effect made below.
    ASSERT_EQ(Call(171, {IntArg(1), TextArg(""), TextArg(""), TextArg("")}, hero.GetId(), 1), 0);
    const std::unique_ptr<CGameEffectData> zone = PopEffectResult();
    ASSERT_EQ(Call(216, {IntArg(1), EffectArg(*zone), LocationArg({4, 5, 0}), FloatArg(12.0f)}), 0);
    ASSERT_EQ(hero.areaOfEffectIds.size(), 1u);
    // The hero keeps only the id, so the object itself is looked up through the server.
    const CQVSObject* const made = m_server->FindServerObject(hero.areaOfEffectIds.front());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetPosition().x, 4.0f);
    EXPECT_EQ(made->GetAreaId(), m_area->GetId());
}

} // namespace

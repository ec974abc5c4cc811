// Talents: picking a random talent of a category for a creature, testing
// whether it can use one, and reading a talent's type, id and category.
#include <gtest/gtest.h>

#include <memory>

#include "CommandTable.h"
#include "platform/WinRuntime.h"
#include "server/commands/CScriptTalentData.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVSCreatureStatistics.h"

namespace {

using namespace ScriptVm;

// Pushes talents as structures, runs the talent commands on a creature that holds a single feat,
// and pops either a number or a new talent. AddRules writes the categories into the feat and spell
// tables, and both the random picks and the category look-up are expected to agree with them. The
// last test chains the commands inside a script and reports its outcome through the caller's
// alignment.
constexpr std::int32_t kFeatCategory = 0x21;
constexpr std::int32_t kSpellCategory = 0x1234;

// The argument is a function that runs later, when the values are pushed, so type and id are
// captured by value. The talent's other fields keep their defaults.
CommandArgument TalentArg(std::int32_t type, std::int32_t id)
{
    return {[type, id](CScriptVirtualMachine& machine) {
        CScriptTalentData talent;
        talent.type = type;
        talent.id = id;
        machine.PushStructure(kStructureTalent, &talent);
    }};
}

class ScriptCommandsTalentsTest : public CommandCasesFixture {
protected:
    void AddRules(DataTools::RuleTableSet& set) override
    {
        // The cells hold hex text that has to agree with kFeatCategory and kSpellCategory;
        // changing one without the other breaks the picks and the look-ups.
        DataTools::SetCells(set.tables["feat"].table, 0, {{"Category", "0x21"}, {"MaxCR", "5"}});
        DataTools::SetCells(set.tables["spells"].table, 0, {{"Category", "0x1234"}, {"MaxCR", "4"}});
    }

    // A creature that holds feat 0.
    CQVSCreature& Veteran()
    {
        CQVSCreature& creature = Make<CQVSCreature>(1.0f);
        // With one feat a random pick has one possible outcome, and excluding feat 0 leaves
        // nothing to pick.
        creature.GetStatistics().FeatList = {0};
        return creature;
    }

    // The caller owns the popped talent. EXPECT is used because ASSERT returns without a value and
    // so cannot stand in a function that returns one.
    std::unique_ptr<CScriptTalentData> PopTalentResult()
    {
        void* structure = nullptr;
        EXPECT_EQ(Machine().PopStructure(kStructureTalent, structure), 1);
        return std::unique_ptr<CScriptTalentData>(static_cast<CScriptTalentData*>(structure));
    }
};

TEST_F(ScriptCommandsTalentsTest, EveryCommandGivesItsDefaultForTheWrongKindOfObject)
{
    const CQVSCreature& veteran = Veteran();
    const ObjectId module = ModuleId();
    using R = CommandResult;
    // The module is a real object but no creature, so 306 answers 0 although the calling veteran
    // does hold feat 0. Type -1 marks an empty talent: 359 answers 0 for it and 362 hands the -1
    // back. Type 2 has no category, so 735 gives 0.
    ExpectCases({{306, {TalentArg(1, 0), ObjectArg(module)}, 1, R::Int(0)},
                   {307, {IntArg(kFeatCategory), ObjectArg(module), IntArg(0)}, 1, R::Talent()},
                   {308, {IntArg(kFeatCategory), IntArg(5), ObjectArg(module), IntArg(0), IntArg(-1), IntArg(-1)}, 2,
                    R::Talent()},
                   {359, {TalentArg(-1, 0)}, 1, R::Int(0)},
                   {362, {TalentArg(-1, 0)}, 1, R::Int(-1)},
                   {363, {TalentArg(0, -1)}, 1, R::Int(-1)},
                   {735, {TalentArg(2, 0)}, 1, R::Int(0)}},
                  veteran.GetId(), 1);
    // A talent's pop failing stops the command before anything else.
    Machine().PushInt(3);
    EXPECT_EQ(Commands().DispatchCommand(363, 1), kCommandArgumentFailed);
}

TEST_F(ScriptCommandsTalentsTest, ARandomTalentIsOneTheCreatureCanUse)
{
    const CQVSCreature& veteran = Veteran();
    Zel::srand(7);
    ASSERT_EQ(Call(307, {IntArg(kFeatCategory), ObjectArg(veteran.GetId())}), 0);
    const std::unique_ptr<CScriptTalentData> feat = PopTalentResult();
    EXPECT_EQ(feat->type, CScriptTalentData::kTypeFeat);
    EXPECT_EQ(feat->id, 0);
    // 255 is the value a picked feat carries here, so a script can count on it.
    EXPECT_EQ(feat->metaType, 255);

    // The second option is the kind of exclusion, the third the excluded
    // id: excluding feat 0 leaves nothing of this category.
    ASSERT_EQ(Call(308, {IntArg(kFeatCategory), IntArg(-1), ObjectArg(veteran.GetId()), IntArg(0), IntArg(1),
                         IntArg(0)}),
              0);
    // When nothing is left to pick, the command still returns a talent, with type -1, and the
    // script must test for that.
    EXPECT_EQ(PopTalentResult()->type, -1);
    // The veteran does not hold id 0x7FFF, so excluding it leaves feat 0 to be picked. The
    // exclusion goes by id and does not drop the whole category.
    ASSERT_EQ(Call(308, {IntArg(kFeatCategory), IntArg(-1), ObjectArg(veteran.GetId()), IntArg(0), IntArg(1),
                         IntArg(0x7FFF)}),
              0);
    EXPECT_EQ(PopTalentResult()->type, CScriptTalentData::kTypeFeat);

    // A talent for no creature is rejected, a new one has no id.
    ASSERT_EQ(Call(307, {IntArg(kFeatCategory)}), 0);
    // Takes the talent that 307 just left on the stack as its argument, so nothing may be popped
    // between the two calls.
    ASSERT_EQ(Commands().DispatchCommand(359, 1), 0);
    EXPECT_EQ(PopIntResult(), 0);
    // Pushes a talent straight from its constructor, which shows that the default id is -1.
    ASSERT_EQ(Call(363, {{[](CScriptVirtualMachine& machine) {
                   const CScriptTalentData fresh;
                   machine.PushStructure(kStructureTalent, &fresh);
               }}}),
              0);
    EXPECT_EQ(PopIntResult(), -1);
}

TEST_F(ScriptCommandsTalentsTest, UseAndCategoryComeFromTheRules)
{
    const CQVSCreature& veteran = Veteran();
    struct Case {
        std::int32_t command;
        std::int32_t type;
        std::int32_t id;
        std::int32_t expected;
    };
    // Each row gives command, talent type, id and expected answer. The veteran can use feat 0 but
    // not feat 2, which it lacks. 735 reads the category from the feat table for type 1 and from
    // the spell table for type 0, and gives 0 for row 5000, past the table's end. 362 and 359 look
    // at the type alone, so id 7 needs no rule behind it.
    for (const Case& c : {Case{306, 1, 0, 1}, Case{306, 1, 2, 0}, Case{735, 1, 0, kFeatCategory},
                          Case{735, 0, 0, kSpellCategory}, Case{735, 2, 0, 0}, Case{735, 1, 5000, 0},
                          Case{362, 2, 7, 2}, Case{359, 2, 7, 1}}) {
        SCOPED_TRACE(testing::Message() << c.command << " " << c.type << "/" << c.id);
        ASSERT_EQ(Call(c.command, {TalentArg(c.type, c.id), ObjectArg(veteran.GetId())}), 0);
        EXPECT_EQ(PopIntResult(), c.expected);
        // The commands that read the talent alone leave the object.
        if (c.command != 306) {
            ObjectId left = 0;
            // Popping the unused object keeps the stack level for the next row.
            ASSERT_EQ(Machine().PopObjectId(left), 1);
        }
    }
    // Without a creature the test always fails.
    ASSERT_EQ(Call(306, {TalentArg(1, 0)}), 0);
    EXPECT_EQ(PopIntResult(), 0);
}

TEST_F(ScriptCommandsTalentsTest, AScriptFindsNoTalentForNoCreature)
{
    CQVSCreature& veteran = Veteran();
    // The script can only raise this by 10, so 60 afterwards means the raise ran and 50 means it
    // was jumped over.
    veteran.GetStatistics().GoodEvil = 50;
    AddScriptText("k_talent", "    CONSTANT int 33\n"
                              "    CALL_COMMAND 307 1\n"
                              "    CALL_COMMAND 363 1\n"
                              "    CONSTANT int -1\n"
                              "    EQUAL ii\n"
                              "    JUMP_IF_ZERO done\n" +
                                  RaiseCallerAlignment(10) +
                                  "done:\n"
                                  "    RETURN\n");
    // The script passes 307 only the category, 33 = 0x21, then reads the id with 363 and compares
    // it with -1. EQUAL leaves 1 on a match, so the jump is not taken and the alignment goes from
    // 50 to 60. An omitted creature is thus not replaced by the caller, who does hold a feat of
    // this category.
    ASSERT_EQ(Machine().RunNamedScript("k_talent", veteran.GetId(), 1), 1);
    EXPECT_EQ(veteran.GetStatistics().GoodEvil, 60);
}

} // namespace

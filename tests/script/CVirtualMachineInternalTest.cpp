// Loading compiled scripts, running them, their results, nesting, the
// instruction budget, callers and failure reports.
#include <gtest/gtest.h>

#include "ScriptTestSupport.h"

namespace {

using namespace ScriptVm;

// The length is needed to keep the second byte, a zero that would otherwise end the string.
const std::string kReturnOnly("\x20\x00", 2);

TEST_F(ScriptMachineFixture, LoadChecksTheHeader)
{
    struct Case {
        const char* name;
        std::string file;
        std::int32_t load;
    };
    // A header is 13 bytes: nine characters and four more that may hold anything. The explicit 13
    // keeps the zero bytes among them in the string.
    const Case cases[] = {
        {"any bytes after the letter", std::string("ZQP V1.0B\xff\xfe\x01\x02", 13) + kReturnOnly, 0},
        {"a units digit that is no digit counts 0", std::string("ZQP V1.xB\0\0\0\0", 13) + kReturnOnly,
         0},
        {"version 2.0", std::string("ZQP V2.0B\0\0\0\0", 13) + kReturnOnly, kErrorBadHeader},
        {"version 1.1", std::string("ZQP V1.1B\0\0\0\0", 13) + kReturnOnly, kErrorBadHeader},
        {"no letter B", std::string("ZQP V1.0C\0\0\0\0", 13) + kReturnOnly, kErrorBadHeader},
        {"another signature", std::string("ZQT V1.0B\0\0\0\0", 13) + kReturnOnly, kErrorBadHeader},
        {"shorter than the header", "ZQP V1.0B", kErrorBadHeader},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AddScriptFile("header", c.file);
        Commands().lastError = 0;
        if (c.load == 0) {
            EXPECT_EQ(Run("header"), 1);
        } else {
            // LoadScript gives the exact error, while a run only answers 0. A failed load must not
            // leave its level open, or the run that follows would start one level too deep.
            EXPECT_EQ(Internal().LoadScript("header"), c.load);
            EXPECT_EQ(Run("header"), 0);
            EXPECT_EQ(Commands().lastError, 0) << "a load failure is not a script error";
        }
        EXPECT_EQ(Internal().GetCurrentLevel(), -1);
    }
    EXPECT_EQ(Internal().LoadScript("missing"), kErrorScriptNotFound);
    EXPECT_EQ(Internal().GetCurrentLevel(), -1);
    EXPECT_EQ(Run(""), 0);
}

TEST_F(ScriptMachineFixture, AHeaderWithoutCodeRunsOffTheEnd)
{
    // The header is complete, so loading succeeds, and the failure comes from the run: the very
    // first instruction already lies outside the code.
    AddScriptFile("empty", DataTools::CompiledScriptFile(""));
    EXPECT_EQ(Run("empty"), 0);
    EXPECT_EQ(Commands().lastError, kErrorOutsideCode);
    // The warning says what the number means.
    EXPECT_NE(Warnings().find("Script empty stopped with error -107: a jump or an instruction reached outside the "
                              "script's code (a truncated or damaged file)"),
              std::string::npos)
        << Warnings();
}

TEST_F(ScriptMachineFixture, RunsFindTheirScriptAndGiveTheirResult)
{
    struct Case {
        const char* code;
        std::int32_t run;
        bool hasResult;
        std::int32_t result;
    };
    // What is left on the stack at the end decides: nothing or one value is a success, and only a
    // single int is a result. Two ints make the run fail. The third case follows one that gave 42,
    // so it also shows that the old result is not handed out again.
    const Case cases[] = {
        {"RETURN", 1, false, 0},
        {"CONSTANT int 42\nRETURN", 1, true, 42},
        {"CONSTANT string \"x\"\nRETURN", 1, false, 0},
        {"CONSTANT int 1\nCONSTANT int 2\nRETURN", 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        AddScript("result", c.code);
        EXPECT_EQ(Run("result"), c.run);
        std::int32_t type = -1;
        std::int32_t value = -1;
        EXPECT_EQ(Machine().GetIntResult(type, value), c.hasResult ? 1 : 0);
        if (c.hasResult) {
            EXPECT_EQ(type, kTypeInt);
            EXPECT_EQ(value, c.result);
        } else {
            // Without a result the outputs are left as they were.
            EXPECT_EQ(type, -1);
        }
        EXPECT_EQ(Internal().GetStack().GetCount(), 0);
    }
    EXPECT_EQ(Commands().started, (std::vector<std::string>{"result", "result", "result", "result"}));
    // Four runs, the failed one included, share a single fill.
    EXPECT_EQ(Commands().GetFills(), 1);
}

TEST_F(ScriptMachineFixture, AnEndlessLoopSpendsTheBudget)
{
    AddScript("spin", "loop:\nJUMP loop");
    EXPECT_EQ(Run("spin"), 0);
    EXPECT_EQ(Commands().lastError, kErrorInstructionBudget);
    // The instruction that breaks the budget is counted too: a run may execute
    // kLastInstructionCount + 1 of them, and the next one stops it.
    EXPECT_EQ(Internal().GetInstructionCount(), kLastInstructionCount + 2);
    EXPECT_NE(Warnings().find("Script spin stopped with error -93: it ran more instructions than one run may"),
              std::string::npos);
}

TEST_F(ScriptMachineFixture, ANestedRunsFailuresAreListedUpToOneALevelThenCounted)
{
    // Within its budget a script can start tens of thousands of failing
    // runs: each outermost run lists eight failures, then one line counts
    // the rest; the implementer still hears of every one.
    AddScriptFile("empty", DataTools::CompiledScriptFile(""));
    AddScript("outer", "CALL_COMMAND 1 0\nRETURN");
    int failed = 0;
    Commands().handlers[1] = [&](std::int32_t) {
        for (int k = 0; k < 1000; ++k) {
            Commands().lastError = 0;
            failed += Machine().RunNamedScript("empty", kInvalidObjectId, 0) == 0 ? 1 : 0;
            // Adds nothing when the implementer heard of the failure and a million when it did
            // not, so the exact total of 2000 proves both that each run failed and that each
            // failure was reported.
            failed += Commands().lastError == kErrorOutsideCode ? 0 : 1000000;
        }
        return 0;
    };
    EXPECT_EQ(Run("outer"), 1);
    // A second outermost run shows that the tally starts again: each lists 8 of its 1000 failures
    // and counts the other 992 in one line.
    EXPECT_EQ(Run("outer"), 1);
    EXPECT_EQ(failed, 2000);
    const std::string warnings = Warnings();
    const auto count = [&warnings](const std::string& text) {
        int found = 0;
        for (std::size_t at = warnings.find(text); at != std::string::npos; at = warnings.find(text, at + 1))
            ++found;
        return found;
    };
    EXPECT_EQ(count("Script empty stopped with error -107"), 2 * CVirtualMachineInternal::kListedFailuresPerRun);
    EXPECT_EQ(count("Script outer and the scripts it ran stopped 992 more times, not listed"), 2) << warnings;
}

TEST_F(ScriptMachineFixture, NestedRunsShareTheBudget)
{
    AddScript("spin", "loop:\nJUMP loop");
    AddScript("outer", "CALL_COMMAND 2 0\nRETURN");
    std::int32_t nested = -1;
    Commands().handlers[2] = [&](std::int32_t) {
        nested = Machine().RunNamedScript("spin", kInvalidObjectId, 0);
        return 0;
    };
    // The nested loop uses up the budget of both. Its failure is not passed on, since the handler
    // returns 0; the outer script stops because it has no instructions left for itself.
    EXPECT_EQ(Run("outer"), 0);
    EXPECT_EQ(nested, 0);
    EXPECT_EQ(Commands().failedScript, "outer");
    EXPECT_EQ(Commands().lastError, kErrorInstructionBudget);
}

TEST_F(ScriptMachineFixture, TheNinthLevelFailsToOpen)
{
    AddScript("nest", "CALL_COMMAND 1 0\nRETURN");
    std::vector<std::int32_t> results;
    std::int32_t deepest = -1;
    // The handler runs the script that called it, so each call goes one level deeper until opening
    // fails. It returns 0 whatever the nested run gave, so a failure at the bottom doesn't spread
    // upwards.
    Commands().handlers[1] = [&](std::int32_t) {
        deepest = std::max(deepest, Internal().GetCurrentLevel());
        results.push_back(Machine().RunNamedScript("nest", kInvalidObjectId, 0));
        return 0;
    };
    EXPECT_EQ(Run("nest"), 1);
    EXPECT_EQ(deepest, kMaxRunLevels - 1);
    // Results are stored as the runs unwind, innermost first: the 0 is the ninth run, which never
    // opened, and the seven runs nested above it follow with 1.
    EXPECT_EQ(results, (std::vector<std::int32_t>{0, 1, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(Internal().GetCurrentLevel(), -1);
    // Loading without running keeps the level open, so eight loads fill levels 0 to 7 and the
    // ninth is refused.
    EXPECT_EQ(Internal().LoadScript("nest"), 0);
    for (int level = 1; level < kMaxRunLevels; ++level) {
        ASSERT_EQ(Internal().LoadScript("nest"), 0);
    }
    EXPECT_EQ(Internal().LoadScript("nest"), kErrorTooManyLevels);
}

TEST_F(ScriptMachineFixture, TheCallerIsTheObjectConstantZero)
{
    AddScript("self", "CONSTANT object 0\nCALL_COMMAND 900 0\nCALL_COMMAND 3 0\nRETURN");
    AddScript("inner", "CONSTANT object 0\nCALL_COMMAND 900 0\nRETURN");
    std::vector<ObjectId> callers;
    Commands().handlers[3] = [&](std::int32_t) {
        callers.push_back(Commands().GetCaller());
        Machine().RunNamedScript("inner", 0x99, 1);
        callers.push_back(Commands().GetCaller());
        return 0;
    };
    EXPECT_EQ(Run("self", 0x42, 1), 1);
    // The snapshot is the inner script's, taken last. It shows both values because nested runs
    // share one stack, with the outer script's value lying below.
    EXPECT_EQ(Commands().snapshot, (std::vector<std::string>{"o:0x42", "o:0x99"}));
    // The same caller before and after the nested run: the outer one is put back when the inner
    // run ends.
    EXPECT_EQ(callers, (std::vector<ObjectId>{0x42, 0x42}));

    Commands().handlers.erase(3);
    // This handler no longer starts the inner script, so the snapshot checked below comes from the
    // outer one.
    Commands().handlers[3] = [](std::int32_t) { return 0; };
    // With 0 as the last argument the id 0x42 is not used, and the object constant reads as
    // 0x7f000000.
    EXPECT_EQ(Run("self", 0x42, 0), 1);
    EXPECT_EQ(Commands().snapshot.front(), "o:0x7f000000");
}

TEST_F(ScriptMachineFixture, ANestedResultOutlivesAnOuterRunWithoutOne)
{
    AddScript("outer", "CALL_COMMAND 1 0\nRETURN");
    AddScript("seven", "CONSTANT int 7\nRETURN");
    Commands().handlers[1] = [&](std::int32_t) {
        return Machine().RunNamedScript("seven", kInvalidObjectId, 0) == 1 ? 0 : -1;
    };
    // The outer script ends with an empty stack and so has no result of its own; that doesn't wipe
    // out the 7 left by the nested run.
    ASSERT_EQ(Run("outer"), 1);
    std::int32_t type = 0;
    std::int32_t value = 0;
    EXPECT_EQ(Machine().GetIntResult(type, value), 1);
    EXPECT_EQ(value, 7);
}

TEST_F(ScriptMachineFixture, AFailingCommandStopsTheRunAndDropsItsValues)
{
    struct Case {
        const char* name;
        std::int32_t handlerResult;
        bool withImplementer;
        std::int32_t error;
    };
    // A handler result of 0 stands for no handler at all, as the loop registers one only for other
    // values. Whatever a handler returns apart from 0 becomes the error of the run.
    const Case cases[] = {
        {"argument", kCommandArgumentFailed, true, kCommandArgumentFailed},
        {"no handler", 0, true, kCommandNotFound},
        {"no implementer", 0, false, kErrorNoImplementer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AddScript("fail",
                  "CONSTANT int 1\nCONSTANT string \"x\"\nCALL_COMMAND 4 0\nCALL_COMMAND 5 0\nRETURN");
        // Handlers stay registered between rounds, so the one from the first case has to go before
        // the case without one.
        Commands().handlers.clear();
        Commands().calls.clear();
        if (c.handlerResult != 0) {
            Commands().handlers[4] = [&](std::int32_t) { return c.handlerResult; };
        }
        Internal().SetCommandImplementer(c.withImplementer ? &Commands() : nullptr);
        EXPECT_EQ(Run("fail"), 0);
        // The int and the string were still on the stack when the call failed.
        EXPECT_EQ(Internal().GetStack().GetCount(), 0);
        CExoText expected;
        expected.Format("Script fail stopped with error %d", c.error);
        EXPECT_NE(Warnings().find(expected.GetChars()), std::string::npos);
        // Without an implementer nobody is told of the error, so only the warning can be checked.
        // With one, command 5 must not be reached after 4 has failed.
        if (c.withImplementer) {
            EXPECT_EQ(Commands().lastError, c.error);
            EXPECT_EQ(Commands().calls, std::vector<std::int32_t>{4});
        }
    }
    Internal().SetCommandImplementer(&Commands());
}

TEST_F(ScriptMachineFixture, ALongNameFindsItsFileByTheFirstSixteenCharacters)
{
    // This name is exactly 16 characters long. The division by zero serves as a fingerprint: that
    // error can only come from this file's code, while the report keeps the full name that was
    // asked for.
    AddScript("averyveryverylon", "CONSTANT int 1\nCONSTANT int 0\nDIVIDE ii\nRETURN");
    EXPECT_EQ(Run("averyveryverylongscriptname"), 0);
    EXPECT_EQ(Commands().failedScript, "averyveryverylongscriptname");
    EXPECT_EQ(Commands().lastError, kErrorDivideByZero);
}

TEST_F(ScriptMachineFixture, SubroutinesNestUpToTheReturnStack)
{
    // Each call recurses until the return stack is full.
    AddScript("deep", "sub:\nJUMP_SUBROUTINE sub\nRETURN");
    EXPECT_EQ(Run("deep"), 0);
    EXPECT_EQ(Commands().lastError, kErrorReturnStackFull);
    // The failed run leaves no return addresses behind for the next one.
    EXPECT_EQ(Internal().GetReturnDepth(), 0);
}

} // namespace

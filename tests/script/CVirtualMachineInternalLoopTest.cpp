// The instruction loop's own paths: the exact instruction budget whichever
// path runs the instructions, blocks that mix plain values with strings and
// structures, a stack whose storage moves under a running loop, and compiled
// scripts served again from memory.
#include <gtest/gtest.h>

#include <filesystem>

#include "ScriptTestSupport.h"

namespace {

using namespace ScriptVm;

// Counts a value down from 32,766 to 0: with a prologue of P instructions
// the run executes P + 4 x 32,766 + 5 of them.
std::string CountdownScript(const char* prologue)
{
    return std::string(prologue) + R"(
        CONSTANT int 32766
    loop:
        COPY_TOP_SP -4 4
        JUMP_IF_ZERO done
        DECREMENT_SP -4
        JUMP loop
    done:
        MOVE_SP -4
        RETURN
)";
}

TEST_F(ScriptMachineFixture, ARunOfExactlyTheBudgetFinishesAndOneInstructionMoreStops)
{
    struct Case {
        const char* name;
        const char* prologue;
        std::int32_t run;
        std::int32_t error;
    };
    const Case cases[] = {
        {"plain values, the whole budget", "RESERVE int\nMOVE_SP -4", 1, 0},
        {"a string, the whole budget", "CONSTANT string \"x\"\nMOVE_SP -4", 1, 0},
        {"plain values, one more", "RESERVE int\nRESERVE int\nMOVE_SP -8", 0, kErrorInstructionBudget},
        {"a string, one more", "CONSTANT string \"x\"\nRESERVE int\nMOVE_SP -8", 0,
         kErrorInstructionBudget},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AddScript("countdown", CountdownScript(c.prologue));
        Commands().lastError = 0;
        EXPECT_EQ(Run("countdown"), c.run);
        EXPECT_EQ(Commands().lastError, c.error);
        EXPECT_EQ(Internal().GetInstructionCount(),
                  c.error == 0 ? kLastInstructionCount + 1 : kLastInstructionCount + 2);
    }
}

TEST_F(ScriptMachineFixture, BlocksMixingPlainValuesWithOthersCopyAndDropWhole)
{
    struct Case {
        const char* name;
        const char* code;
        std::vector<std::string> stack;
    };
    const Case cases[] = {
        {"copy a block holding a string to the top",
         "CONSTANT int 1\nCONSTANT string \"s\"\nCONSTANT float 2\nCOPY_TOP_SP -12 12",
         {"i:1", "s:s", "f:2", "i:1", "s:s", "f:2"}},
        {"copy an int down over a string", "CONSTANT string \"s\"\nCONSTANT int 4\nCOPY_DOWN_SP -8 4",
         {"i:4", "i:4"}},
        {"copy down onto an overlapping block",
         "CONSTANT int 1\nCONSTANT int 2\nCONSTANT int 3\nCOPY_DOWN_SP -12 8",
         {"i:2", "i:3", "i:3"}},
        {"discard a block holding a string",
         "CONSTANT int 1\nCONSTANT string \"s\"\nCONSTANT int 3\nCONSTANT int 4\nDISCARD_KEEPING 12 8 4",
         {"i:1", "i:4"}},
        {"drop a structure", "CONSTANT int 1\nRESERVE location\nCONSTANT int 2\nMOVE_SP -8", {"i:1"}},
        {"an int and an object with the same bits differ",
         "CONSTANT int 2130706432\nCONSTANT object 1\nEQUAL ii\n"
         "CONSTANT object 1\nCONSTANT object 2\nEQUAL oo",
         {"i:0", "i:1"}},
        {"an int compared with a structure",
         "CONSTANT int 0\nRESERVE location\nNOT_EQUAL ii",
         {"i:1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AddScript("mix", std::string(c.code) + "\nCALL_COMMAND 900 0\nRETURN\n");
        Commands().snapshot = {"<no snapshot>"};
        Run("mix");
        EXPECT_EQ(Commands().lastError, 0);
        EXPECT_EQ(Commands().snapshot, c.stack);
        EXPECT_EQ(Commands().GetLiveStructures(), 0);
    }
}

TEST_F(ScriptMachineFixture, TheLoopFollowsTheStackWhenItsStorageMoves)
{
    // The command fills the stack far past its storage and empties it again,
    // so the storage the loop was working on is replaced under it.
    Commands().handlers[5] = [&](std::int32_t) {
        for (std::int32_t i = 0; i < 4 * kStackGrowth; ++i) {
            Machine().PushInt(i);
        }
        std::int32_t value = 0;
        for (std::int32_t i = 0; i < 4 * kStackGrowth; ++i) {
            Machine().PopInt(value);
        }
        return 0;
    };
    AddScript("moving", R"(
        CONSTANT int 7
        CALL_COMMAND 5 0
        COPY_TOP_SP -4 4
        CONSTANT int 1
        ADD ii
        CALL_COMMAND 900 0
        RETURN
)");
    Run("moving");
    EXPECT_EQ(Commands().lastError, 0);
    EXPECT_EQ(Commands().snapshot, (std::vector<std::string>{"i:7", "i:8"}));
    // The idle machine keeps a small storage only.
    EXPECT_LE(Internal().GetStack().GetCapacity(), CVirtualMachineInternal::kKeptStackCapacity);

    // A loop that pushes past the storage goes on over the new one.
    AddScript("growing", R"(
        CONSTANT int 300
    loop:
        COPY_TOP_SP -4 4
        JUMP_IF_ZERO done
        COPY_TOP_SP -4 4
        DECREMENT_SP -4
        JUMP loop
    done:
        COPY_TOP_SP -1200 4
        COPY_TOP_SP -8 4
        CALL_COMMAND 900 0
        RETURN
)");
    Run("growing");
    EXPECT_EQ(Commands().lastError, 0);
    // 300 down to 0, then copies of 299 and 0.
    ASSERT_EQ(Commands().snapshot.size(), 303u);
    EXPECT_EQ(Commands().snapshot[301], "i:299");
    EXPECT_EQ(Commands().snapshot[302], "i:0");
}

TEST_F(ScriptMachineFixture, AScriptRunAgainIsServedFromMemoryUntilItsSourceChanges)
{
    AddScript("kept", "CONSTANT int 5\nRETURN");
    std::int32_t type = 0;
    std::int32_t value = 0;
    ASSERT_EQ(Run("kept"), 1);
    // Overwritten without telling the manager: the parked copy still serves.
    Write("scripts/kept.zqp", "not a compiled script");
    ASSERT_EQ(Run("kept"), 1);
    Machine().GetIntResult(type, value);
    EXPECT_EQ(value, 5);
    EXPECT_LT(Manager().GetBudgetRemaining(), kDefaultBudget) << "the file's data stays parked";

    // Once the source is rebuilt the new file is read.
    AddScript("kept", "CONSTANT int 6\nRETURN");
    ASSERT_EQ(Run("kept"), 1);
    Machine().GetIntResult(type, value);
    EXPECT_EQ(value, 6);
    std::filesystem::remove(m_folder / "scripts/kept.zqp");
    AddScriptFile("other", DataTools::CompiledScriptFile(std::string("\x20\x00", 2)));
    EXPECT_EQ(Run("kept"), 0);
}

} // namespace

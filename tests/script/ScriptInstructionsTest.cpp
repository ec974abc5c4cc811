// Every opcode with the type bytes it accepts and refuses, by its effect on
// the value stack. Each case's code is followed by a command that takes a
// snapshot of the stack, so the snapshot shows the stack after the case.
#include <gtest/gtest.h>

#include <cctype>

#include "ScriptTestSupport.h"

namespace {

using namespace ScriptVm;

// Runs each opcode as a small assembled script and checks what it leaves on the value stack or
// which error it raises. A row of the table gives the script; the parameterised test appends the
// snapshot command, runs the result on a new machine and compares the snapshot, the error and the
// number of live structures. The fake implementer takes the snapshot while the script is still
// running, so a row without an error has to reach that command. One more test reads the machine's
// state store after scripts that save their state, as that result does not show on the stack.
struct Case {
    const char* name;
    // Offsets and sizes are in bytes and a value takes four; the SP forms count from the top of
    // the stack. With 1, 2, 3 on the stack, COPY_DOWN_SP -12 4 copies the top value to the place
    // twelve bytes under the top, the first one, and leaves 3, 2, 3.
    const char* code;
    // The values bottom first, as DescribeStack spells them. In a row without an error an empty
    // list is a real expectation, as for the vector product; in a row with an error it is not
    // looked at. As an example, -7 shifted by magnitude is 7 shifted to 3 with the sign put back,
    // i:-3, where the arithmetic shift rounds down to i:-4.
    std::vector<std::string> stack;
    // 0 expects a run without an error report; another value is the error the run has to report.
    std::int32_t error = 0;
    // Run as written, without the snapshot after it.
    bool raw = false;
};

// Two rows worth following by hand. DISCARD_KEEPING 16 4 8 on 1 to 5 takes the top sixteen bytes,
// 2 to 5, skips four and keeps eight, so 1, 3, 4 remain. In the base pointer row SAVE_BP sets the
// base above 7 and 8 and pushes the old one; 7 is copied to the top, 8 becomes 9, 7 becomes 6 and
// then 1 through COPY_DOWN_BP -8 4. MOVE_SP -8 drops the two temporaries, RESTORE_BP takes back
// the old base at the bottom, and COPY_TOP_BP 4 4 now reads the second value, 9.
const Case kCases[] = {
    // Copies within the stack.
    {"copy down the top",
     "CONSTANT int 1\nCONSTANT int 2\nCONSTANT int 3\nCOPY_DOWN_SP -12 4",
     {"i:3", "i:2", "i:3"}},
    {"copy down two values",
     "CONSTANT int 1\nCONSTANT int 2\nCONSTANT int 3\nCONSTANT int 4\nCOPY_DOWN_SP -16 8",
     {"i:3", "i:4", "i:3", "i:4"}},
    {"copy down with a size under 4 copies nothing", "CONSTANT int 1\nCOPY_DOWN_SP -4 2", {"i:1"}},
    {"copy down below the bottom", "CONSTANT int 1\nCOPY_DOWN_SP -8 4", {}, kErrorStack},
    {"copy down beyond the top", "CONSTANT int 1\nCOPY_DOWN_SP 0 4", {}, kErrorStack},
    {"copy a string down",
     "CONSTANT string \"a\"\nCONSTANT string \"b\"\nCOPY_DOWN_SP -8 4",
     {"s:b", "s:b"}},
    {"copy to the top",
     "CONSTANT int 1\nCONSTANT float 2.5\nCOPY_TOP_SP -8 8",
     {"i:1", "f:2.5", "i:1", "f:2.5"}},
    {"copy to the top from below the bottom", "CONSTANT int 1\nCOPY_TOP_SP -8 4", {}, kErrorStack},
    {"copy to the top from beyond the top", "CONSTANT int 1\nCOPY_TOP_SP 0 4", {}, kErrorStack},
    // Defaults and constants.
    {"reserve every value type",
     "RESERVE int\nRESERVE float\nRESERVE string\nRESERVE object\nRESERVE location",
     {"i:0", "f:0", "s:", "o:0x7f000000", "t2:0"}},
    {"reserve an unknown type", "RESERVE t:7", {}, kErrorBadTypeByte},
    {"reserve a structure the implementer cannot make", "RESERVE t:20", {}, kErrorBadTypeByte},
    {"constants",
     "CONSTANT int -5\nCONSTANT float 0.5\nCONSTANT string \"hi\"\nCONSTANT object 7",
     {"i:-5", "f:0.5", "s:hi", "o:0x7f000000"}},
    {"the caller constant without a caller", "CONSTANT object 0", {"o:0x7f000000"}},
    {"a string constant ends at a zero byte",
     "CONSTANT string \"ab\\0cd\"\nCONSTANT int 1",
     {"s:ab", "i:1"}},
    {"an empty string constant", "CONSTANT string \"\"", {"s:"}},
    {"a constant of another type", "CONSTANT t:9 1", {}, kErrorBadTypeByte},
    // Int operators.
    {"logical and",
     "CONSTANT int 2\nCONSTANT int 0\nLOGICAL_AND ii\nCONSTANT int 2\nCONSTANT int 3\nLOGICAL_AND ii",
     {"i:0", "i:1"}},
    {"logical or",
     "CONSTANT int 0\nCONSTANT int 0\nLOGICAL_OR ii\nCONSTANT int 0\nCONSTANT int -3\nLOGICAL_OR ii",
     {"i:0", "i:1"}},
    {"bitwise operators",
     "CONSTANT int 12\nCONSTANT int 3\nBITWISE_OR ii\nCONSTANT int 12\nCONSTANT int 10\nBITWISE_XOR ii\n"
     "CONSTANT int 12\nCONSTANT int 10\nBITWISE_AND ii",
     {"i:15", "i:6", "i:8"}},
    {"int operators refuse floats",
     "CONSTANT float 1\nCONSTANT float 1\nLOGICAL_AND ff",
     {},
     kErrorBadTypeByte},
    {"int operators need ints", "CONSTANT float 1\nCONSTANT int 1\nBITWISE_OR ii", {}, kErrorStack},
    {"shift left by the low five bits", "CONSTANT int 7\nCONSTANT int 33\nSHIFT_LEFT ii", {"i:14"}},
    {"shift left by a negative count",
     "CONSTANT int 1\nCONSTANT int -1\nSHIFT_LEFT ii",
     {"i:-2147483648"}},
    {"shift the magnitude",
     "CONSTANT int -7\nCONSTANT int 1\nSHIFT_RIGHT_MAGNITUDE ii\n"
     "CONSTANT int 16\nCONSTANT int 2\nSHIFT_RIGHT_MAGNITUDE ii",
     {"i:-3", "i:4"}},
    {"shift the magnitude of the most negative int",
     "CONSTANT int -2147483648\nCONSTANT int 1\nSHIFT_RIGHT_MAGNITUDE ii",
     {"i:1073741824"}},
    {"shift arithmetically", "CONSTANT int -7\nCONSTANT int 1\nSHIFT_RIGHT_ARITHMETIC ii", {"i:-4"}},
    {"modulo takes the left sign", "CONSTANT int -7\nCONSTANT int 2\nMODULO ii", {"i:-1"}},
    {"modulo of the most negative int by -1",
     "CONSTANT int -2147483648\nCONSTANT int -1\nMODULO ii",
     {"i:0"}},
    {"modulo by zero", "CONSTANT int 1\nCONSTANT int 0\nMODULO ii", {}, kErrorDivideByZero},
    {"modulo of floats", "CONSTANT float 1\nCONSTANT float 1\nMODULO ff", {}, kErrorBadTypeByte},
    // Equality.
    {"equal ints",
     "CONSTANT int 3\nCONSTANT int 3\nEQUAL ii\nCONSTANT int 3\nCONSTANT int 4\nNOT_EQUAL ii",
     {"i:1", "i:1"}},
    {"floats compare by their bits", "CONSTANT float 0.0\nCONSTANT float -0.0\nEQUAL ff", {"i:0"}},
    {"strings compare ignoring ASCII case",
     "CONSTANT string \"Abc\"\nCONSTANT string \"aBC\"\nEQUAL ss\n"
     "CONSTANT string \"ab\"\nCONSTANT string \"abc\"\nEQUAL ss\n"
     "CONSTANT string \"\"\nCONSTANT string \"\"\nEQUAL ss",
     {"i:1", "i:0", "i:1"}},
    {"a string cut to nothing at a zero byte equals the empty string",
     "CONSTANT string \"\\0x\"\nCONSTANT string \"\"\nEQUAL ss\n"
     "CONSTANT string \"\"\nCONSTANT string \"\\0\"\nNOT_EQUAL ss",
     {"i:1", "i:0"}},
    {"objects", "CONSTANT object 5\nCONSTANT object 6\nEQUAL oo", {"i:1"}},
    {"structures compare through the implementer",
     "RESERVE location\nRESERVE location\nEQUAL locations",
     {"i:1"}},
    {"values of different types differ", "CONSTANT int 0\nCONSTANT string \"\"\nEQUAL ii", {"i:0"}},
    {"equal blocks",
     "CONSTANT int 1\nCONSTANT float 2\nCONSTANT int 1\nCONSTANT float 2\nEQUAL block 8\n"
     "CONSTANT int 1\nCONSTANT float 2\nCONSTANT int 1\nCONSTANT float 3\nNOT_EQUAL block 8",
     {"i:1", "i:1"}},
    {"an empty block is equal", "CONSTANT int 9\nEQUAL block 0", {"i:9", "i:1"}},
    {"a block larger than the stack", "CONSTANT int 1\nCONSTANT int 1\nEQUAL block 8", {}, kErrorStack},
    {"equality of another type byte",
     "CONSTANT int 1\nCONSTANT int 1\nEQUAL t:0x27",
     {},
     kErrorBadTypeByte},
    // Ordering.
    {"int ordering",
     "CONSTANT int 3\nCONSTANT int 2\nGREATER ii\nCONSTANT int -1\nCONSTANT int 0\nLESS ii\n"
     "CONSTANT int 2\nCONSTANT int 2\nLESS_EQUAL ii\nCONSTANT int 1\nCONSTANT int 2\nGREATER_EQUAL ii",
     {"i:1", "i:1", "i:1", "i:0"}},
    {"float ordering treats the zeros alike",
     "CONSTANT float 0.0\nCONSTANT float -0.0\nGREATER_EQUAL ff",
     {"i:1"}},
    {"ordering of strings",
     "CONSTANT string \"a\"\nCONSTANT string \"b\"\nLESS ss",
     {},
     kErrorBadTypeByte},
    {"ordering needs the named types", "CONSTANT float 1\nCONSTANT float 2\nLESS ii", {}, kErrorStack},
    // Arithmetic.
    {"int arithmetic wraps",
     "CONSTANT int 2147483647\nCONSTANT int 1\nADD ii\nCONSTANT int 3\nCONSTANT int 5\nSUBTRACT ii\n"
     "CONSTANT int 65536\nCONSTANT int 65536\nMULTIPLY ii\nCONSTANT int -7\nCONSTANT int 2\nDIVIDE ii",
     {"i:-2147483648", "i:-2", "i:0", "i:-3"}},
    {"the most negative int divided by -1",
     "CONSTANT int -2147483648\nCONSTANT int -1\nDIVIDE ii",
     {"i:-2147483648"}},
    {"int division by zero", "CONSTANT int 1\nCONSTANT int 0\nDIVIDE ii", {}, kErrorDivideByZero},
    {"float arithmetic",
     "CONSTANT float 1.5\nCONSTANT float 2.25\nADD ff\nCONSTANT int 1\nCONSTANT float 0.5\nADD if\n"
     "CONSTANT float 2.5\nCONSTANT int 1\nSUBTRACT fi\nCONSTANT float 3\nCONSTANT float 4\nDIVIDE ff",
     {"f:3.75", "f:1.5", "f:1.5", "f:0.75"}},
    {"float division by zero", "CONSTANT float 1\nCONSTANT float 0\nDIVIDE ff", {}, kErrorDivideByZero},
    {"float division by minus zero",
     "CONSTANT float 1\nCONSTANT float -0.0\nDIVIDE ff",
     {},
     kErrorDivideByZero},
    {"string addition", "CONSTANT string \"ab\"\nCONSTANT string \"cd\"\nADD ss", {"s:abcd"}},
    {"other string arithmetic pops both",
     "CONSTANT int 1\nCONSTANT string \"ab\"\nCONSTANT string \"cd\"\nSUBTRACT ss",
     {"i:1"}},
    {"vector sums",
     "CONSTANT float 1\nCONSTANT float 2\nCONSTANT float 3\nCONSTANT float 4\nCONSTANT float 5\n"
     "CONSTANT float 6\nADD vv",
     {"f:5", "f:7", "f:9"}},
    {"vector difference",
     "CONSTANT float 1\nCONSTANT float 2\nCONSTANT float 3\nCONSTANT float 4\nCONSTANT float 5\n"
     "CONSTANT float 6\nSUBTRACT vv",
     {"f:-3", "f:-3", "f:-3"}},
    {"vector product pops both",
     "CONSTANT float 1\nCONSTANT float 2\nCONSTANT float 3\nCONSTANT float 4\nCONSTANT float 5\n"
     "CONSTANT float 6\nMULTIPLY vv",
     {}},
    {"vector times float",
     "CONSTANT float 1\nCONSTANT float 2\nCONSTANT float 3\nCONSTANT float 2\nMULTIPLY vf",
     {"f:2", "f:4", "f:6"}},
    {"float times vector",
     "CONSTANT float 2\nCONSTANT float 1\nCONSTANT float 2\nCONSTANT float 3\nMULTIPLY fv",
     {"f:2", "f:4", "f:6"}},
    {"vector divided multiplies by the reciprocal",
     "CONSTANT float 1\nCONSTANT float 2\nCONSTANT float 3\nCONSTANT float 4\nDIVIDE vf",
     {"f:0.25", "f:0.5", "f:0.75"}},
    {"vector divided by zero",
     "CONSTANT float 1\nCONSTANT float 2\nCONSTANT float 3\nCONSTANT float 0\nDIVIDE vf",
     {},
     kErrorDivideByZero},
    {"vector plus float pops both",
     "CONSTANT float 1\nCONSTANT float 2\nCONSTANT float 3\nCONSTANT float 4\nADD vf",
     {}},
    {"arithmetic on objects", "CONSTANT object 1\nCONSTANT object 1\nADD oo", {}, kErrorBadTypeByte},
    // Unary operators.
    {"negate",
     "CONSTANT int 5\nNEGATE int\nCONSTANT int -2147483648\nNEGATE int\nCONSTANT float 0\nNEGATE float",
     {"i:-5", "i:-2147483648", "f:-0"}},
    {"negate a string", "CONSTANT string \"a\"\nNEGATE string", {}, kErrorBadTypeByte},
    {"complement and logical not",
     "CONSTANT int 0\nCOMPLEMENT int\nCONSTANT int 0\nLOGICAL_NOT int\nCONSTANT int 5\nLOGICAL_NOT int",
     {"i:-1", "i:1", "i:0"}},
    {"complement of a float", "CONSTANT float 1\nCOMPLEMENT float", {}, kErrorBadTypeByte},
    // Stack pointer moves.
    {"move the stack pointer down", "CONSTANT int 1\nCONSTANT string \"x\"\nMOVE_SP -4", {"i:1"}},
    {"move the stack pointer up does nothing", "CONSTANT int 1\nMOVE_SP 4", {"i:1"}},
    {"move below the bottom does nothing", "CONSTANT int 1\nMOVE_SP -8", {"i:1"}},
    {"discard keeping a block's middle",
     "CONSTANT int 1\nCONSTANT int 2\nCONSTANT int 3\nCONSTANT int 4\nCONSTANT int 5\nDISCARD_KEEPING "
     "16 4 8",
     {"i:1", "i:3", "i:4"}},
    {"discard keeping the whole block",
     "CONSTANT int 1\nCONSTANT int 2\nDISCARD_KEEPING 8 0 8",
     {"i:1", "i:2"}},
    {"discard keeping more than the block",
     "CONSTANT int 1\nCONSTANT int 2\nDISCARD_KEEPING 8 4 8",
     {},
     kErrorStack},
    {"discard keeping beyond the stack", "CONSTANT int 1\nDISCARD_KEEPING 8 0 0", {}, kErrorStack},
    {"increment and decrement",
     "CONSTANT int 5\nCONSTANT int 1\nINCREMENT_SP -8\nDECREMENT_SP -4",
     {"i:6", "i:0"}},
    {"increment leaves other types", "CONSTANT float 1\nINCREMENT_SP -4", {"f:1"}},
    {"increment with another type byte does nothing", "CONSTANT int 1\nINCREMENT_SP t:4 -4", {"i:1"}},
    {"increment beyond the top", "CONSTANT int 1\nINCREMENT_SP 0", {}, kErrorStack},
    {"decrement below the bottom", "CONSTANT int 1\nDECREMENT_SP -8", {}, kErrorStack},
    // Base pointer.
    {"base-relative instructions",
     "CONSTANT int 7\nCONSTANT int 8\nSAVE_BP\nCOPY_TOP_BP -8 4\nINCREMENT_BP -4\nDECREMENT_BP -8\n"
     "CONSTANT int 1\nCOPY_DOWN_BP -8 4\nMOVE_SP -8\nRESTORE_BP\nCOPY_TOP_BP 4 4",
     {"i:1", "i:9", "i:9"}},
    {"restore the base pointer from a float", "CONSTANT float 1\nRESTORE_BP", {}, kErrorStack},
    {"base-relative copy beyond the top", "SAVE_BP\nCOPY_TOP_BP 4 4", {}, kErrorStack},
    // Flow.
    {"jump", "JUMP skip\nCONSTANT int 1\nskip:\nCONSTANT int 2", {"i:2"}},
    {"jump beyond the code", "JUMP 1000", {}, kErrorOutsideCode},
    {"jump to the end marker", "JUMP -1", {}, kErrorOutsideCode},
    {"jump before the code", "CONSTANT int 0\nJUMP -20", {}, kErrorOutsideCode},
    {"subroutine",
     "JUMP_SUBROUTINE sub\nCONSTANT int 2\nJUMP end\nsub:\nCONSTANT int 1\nRETURN\nend:",
     {"i:1", "i:2"}},
    {"subroutine beyond the code", "JUMP_SUBROUTINE 5000", {}, kErrorOutsideCode},
    {"jump if zero",
     "CONSTANT int 0\nJUMP_IF_ZERO a\nCONSTANT int 1\na:\nCONSTANT int 3\nJUMP_IF_ZERO b\nCONSTANT int "
     "2\nb:",
     {"i:2"}},
    {"jump if not zero",
     "CONSTANT int 4\nJUMP_IF_NOT_ZERO a\nCONSTANT int 1\na:\nCONSTANT int 0\nJUMP_IF_NOT_ZERO "
     "b\nCONSTANT int 2\nb:",
     {"i:2"}},
    {"conditional jumps need an int", "CONSTANT float 0\nJUMP_IF_ZERO 6", {}, kErrorStack},
    {"conditional jump beyond the code", "CONSTANT int 0\nJUMP_IF_ZERO 400", {}, kErrorOutsideCode},
    // Malformed code.
    {"opcode 0", ".bytes 00 00", {}, kErrorBadOpcode},
    {"opcode 45", ".bytes 2d 00", {}, kErrorBadOpcode},
    {"operands past the end", ".bytes 04 03 00", {}, kErrorOutsideCode, true},
    {"code that runs off its end", "CONSTANT int 1", {}, kErrorOutsideCode, true},
    {"a negative string length", ".bytes 04 05 ff ff", {}, kErrorOutsideCode},
    {"a string longer than the code", ".bytes 04 05 00 40 41", {}, kErrorOutsideCode},
};

// ScriptMachineFixture is not parameterised itself, so plain TEST_F tests can use it too;
// WithParamInterface adds the row. gtest makes a new fixture for each row, with its own machine,
// so no stack or error carries over and the script name "case" can be used again.
class ScriptInstructionsTest : public ScriptMachineFixture, public testing::WithParamInterface<Case> {};

// A row passes when the reported error matches, the stack matches if no error is expected, and the
// structures made during the run were given back. What Run returns is not looked at; the error
// comes from the implementer's record of the report.
TEST_P(ScriptInstructionsTest, LeavesTheStackAsListed)
{
    const Case& c = GetParam();
    // The newline in front ends the row's last line and lets a label that closes a row, such as
    // end:, stand for the position of the snapshot command. Raw rows test code that ends too
    // early, which the added lines would hide: a lone CONSTANT int 1 would run on into them and
    // finish normally.
    AddScript("case",
              c.raw ? std::string(c.code) : std::string(c.code) + "\nCALL_COMMAND 900 0\nRETURN\n");
    // A text that no row expects. Several rows without an error expect an empty stack, and against
    // an empty snapshot they would pass even if the script had not reached the command.
    Commands().snapshot = {"<no snapshot>"};
    Run("case");
    // The implementer stores the reported code negated and its field starts at 0, so a run without
    // a report equals a row without an error.
    EXPECT_EQ(Commands().lastError, c.error);
    // A script that fails stops before the snapshot command, so there is no stack to compare.
    if (c.error == 0) {
        EXPECT_EQ(Commands().snapshot, c.stack);
    }
    // The machine still exists here, so the structures must have been released by the end of the
    // run itself, after an error as well; a location left on the stack may not wait for TearDown.
    EXPECT_EQ(Commands().GetLiveStructures(), 0);
}

// gtest appends the result to the test's name and needs each one to be unique and without spaces.
// Whatever is not a letter or digit becomes an underscore, so two row names that differ just in
// punctuation would collide: "divided by -1" gives divided_by__1.
std::string CaseName(const testing::TestParamInfo<Case>& info)
{
    std::string name;
    for (const char* c = info.param.name; *c; ++c) {
        // isalnum is undefined for negative values other than EOF, and char may be signed, hence
        // the cast.
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    }
    return name;
}

// The row named jump runs as Opcodes/ScriptInstructionsTest.LeavesTheStackAsListed/jump, which a
// gtest filter can pick.
INSTANTIATE_TEST_SUITE_P(Opcodes, ScriptInstructionsTest, testing::ValuesIn(kCases), CaseName);

// Reads the state store from outside after the run, so the store has to outlast the script. The
// two saving instructions are set against each other: one records the sizes given for globals and
// locals, the other records zero for both.
TEST_F(ScriptMachineFixture, SaveStateRecordsWhereTheActionBegins)
{
    // The jump passes over the action's body, so the run goes on to SAVE_STATE_WHOLE with its own
    // label. That second save overwrites the first, and the values read at the end are the
    // second's.
    AddScript("state", "CONSTANT int 1\nSAVE_STATE action 8 12\nJUMP end\naction:\nRETURN\nend:\n"
                       "SAVE_STATE_WHOLE whole\nwhole:\nRETURN\n");
    // The same first two instructions with just the action behind them, so the store keeps what
    // SAVE_STATE wrote. The run falls through into the action and returns.
    AddScript("partial", "CONSTANT int 1\nSAVE_STATE action 8 12\naction:\nRETURN\n");
    ASSERT_EQ(Run("partial"), 1);
    // The position of the label action in the code: the constant and SAVE_STATE together take 16
    // bytes.
    EXPECT_EQ(Internal().GetStateStore().resumeOffset, 16);
    EXPECT_EQ(Internal().GetStateStore().globalsSize, 8);
    EXPECT_EQ(Internal().GetStateStore().localsSize, 12);

    ASSERT_EQ(Run("state"), 1);
    // SAVE_STATE ends at 16 as in the other script; the jump, the return and SAVE_STATE_WHOLE add
    // ten bytes, which puts the label whole at 26.
    EXPECT_EQ(Internal().GetStateStore().resumeOffset, 26);
    // SAVE_STATE stored 8 and 12 earlier in the same run, so these zeros were written by
    // SAVE_STATE_WHOLE and are not just what a new store holds.
    EXPECT_EQ(Internal().GetStateStore().globalsSize, 0);
    EXPECT_EQ(Internal().GetStateStore().localsSize, 0);
}

} // namespace

// The printing commands take exactly the arguments the call passed; only
// PrintString formats a line for the log, prefixed when asked.
#include <gtest/gtest.h>

#include "ScriptCommandsFixture.h"
#include "exobase/CExoLog.h"
#include "exobase/CExoSystem.h"

namespace {

using namespace ScriptVm;

using ScriptCommandsPrintTest = ScriptCommandsFixture;

// An int 99 lies under the arguments of each call. A command that takes exactly its argumentCount
// leaves 99 on top and nothing after it; taking one too few would leave an argument there, and one
// too many would eat the marker.
TEST_F(ScriptCommandsPrintTest, EachCommandPopsTheArgumentsOfItsCall)
{
    struct Case {
        const char* name;
        // Must equal the number of values that push puts on the stack, since the command is told
        // this count and not what was really pushed.
        std::int32_t command;
        std::int32_t argumentCount;
        // Pushes the call's arguments, last declared first.
        void (*push)(CScriptVirtualMachine&);
    };
    const Case cases[] = {
        {"PrintString", 1, 1, [](CScriptVirtualMachine& m) { m.PushText("hello"); }},
        {"PrintString prefixed 2", 1, 2,
         [](CScriptVirtualMachine& m) {
             // The flag goes first because the string is the first declared argument and has to
             // end up on top.
             m.PushInt(2);
             m.PushText("x");
         }},
        {"PrintFloat", 2, 1, [](CScriptVirtualMachine& m) { m.PushFloat(1.0f); }},
        {"PrintFloat with width", 2, 2,
         [](CScriptVirtualMachine& m) {
             m.PushInt(4);
             m.PushFloat(1.0f);
         }},
        {"PrintFloat with everything", 2, 4,
         [](CScriptVirtualMachine& m) {
             m.PushInt(1);
             m.PushInt(2);
             m.PushInt(8);
             m.PushFloat(1.0f);
         }},
        {"PrintInteger", 4, 2,
         [](CScriptVirtualMachine& m) {
             m.PushInt(1);
             m.PushInt(5);
         }},
        {"PrintObject", 5, 1, [](CScriptVirtualMachine& m) { m.PushObjectId(7); }},
        {"PrintVector", 141, 2,
         [](CScriptVirtualMachine& m) {
             m.PushInt(0);
             // A vector counts as one argument although it has three components, so this row
             // passes 2 and not 4.
             m.PushVector({1, 2, 3});
         }},
        {"EmptyCommand", 327, 0, [](CScriptVirtualMachine&) {}},
        {"PrintStringTimestamped", 560, 1, [](CScriptVirtualMachine& m) { m.PushText("t"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Machine().PushInt(99);
        c.push(Machine());
        EXPECT_EQ(Commands().DispatchCommand(c.command, c.argumentCount), 0);
        std::int32_t marker = 0;
        // Asserted, because the comparison with 99 means nothing when no int could be popped.
        ASSERT_EQ(Machine().PopInt(marker), 1);
        EXPECT_EQ(marker, 99);
        EXPECT_EQ(StackCount(), 0);
    }
}

TEST_F(ScriptCommandsPrintTest, PrintStringFormatsTheLogLineWithItsPrefix)
{
    // A reference to the log's own buffer, so each dispatch below shows in it without fetching it
    // again.
    CExoText& buffer = GetExoSystem()->GetLog().GetTextBuffer();
    struct Case {
        std::int32_t argumentCount;
        std::int32_t prefixed;
        const char* line;
    };
    // The prefix needs a flag of exactly 1: a 2 prints the plain line, just as 0 or a missing flag
    // does. The newline is added by the command.
    const Case cases[] = {
        {1, 0, "hello there\n"},
        {2, 0, "hello there\n"},
        {2, 1, "PRINTSTRING: hello there\n"},
        {2, 2, "hello there\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefixed);
        // Emptied for each row, since three rows expect the same line and a leftover would let a
        // command that wrote nothing pass.
        buffer = "";
        if (c.argumentCount == 2)
            Machine().PushInt(c.prefixed);
        Machine().PushText("hello there");
        EXPECT_EQ(Commands().DispatchCommand(1, c.argumentCount), 0);
        EXPECT_STREQ(buffer.GetChars(), c.line);
    }

    // A line longer than any fixed buffer is kept whole.
    const std::string longText(5000, 'q');
    Machine().PushInt(1);
    Machine().PushText(longText.c_str());
    EXPECT_EQ(Commands().DispatchCommand(1, 2), 0);
    // The expected line has 13 characters of prefix, 5000 of text and the newline, 5014 in all.
    EXPECT_EQ(std::string(buffer.GetChars()), "PRINTSTRING: " + longText + "\n");

    // The other printing commands write nothing.
    buffer = "untouched";
    Machine().PushInt(1);
    Machine().PushFloat(2.5f);
    EXPECT_EQ(Commands().DispatchCommand(2, 2), 0);
    Machine().PushInt(1);
    Machine().PushInt(7);
    EXPECT_EQ(Commands().DispatchCommand(4, 2), 0);
    Machine().PushText("t");
    EXPECT_EQ(Commands().DispatchCommand(560, 1), 0);
    EXPECT_STREQ(buffer.GetChars(), "untouched");
}

TEST_F(ScriptCommandsPrintTest, AMissingArgumentFails)
{
    // An argument of the wrong type counts as missing: command 1 finds an int where it wants a
    // string, and command 2 a string where it wants a float.
    Machine().PushInt(1);
    EXPECT_EQ(Commands().DispatchCommand(1, 1), kCommandArgumentFailed);
    Machine().PushText("x");
    EXPECT_EQ(Commands().DispatchCommand(2, 1), kCommandArgumentFailed);
    // Nothing is pushed for this call; no vector was put on the stack in this test, so whatever is
    // left there cannot serve.
    EXPECT_EQ(Commands().DispatchCommand(141, 1), kCommandArgumentFailed);
}

} // namespace

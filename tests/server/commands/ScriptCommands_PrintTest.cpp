// The printing commands take exactly the arguments the call passed.
#include <gtest/gtest.h>

#include "ScriptCommandsFixture.h"

namespace {

using namespace ScriptVm;

using ScriptCommandsPrintTest = ScriptCommandsFixture;

TEST_F(ScriptCommandsPrintTest, EachCommandPopsTheArgumentsOfItsCall)
{
    struct Case {
        const char* name;
        std::int32_t command;
        std::int32_t argumentCount;
        // Pushes the call's arguments, last declared first.
        void (*push)(CScriptVirtualMachine&);
    };
    const Case cases[] = {
        {"PrintString", 1, 1, [](CScriptVirtualMachine& m) { m.PushText("hello"); }},
        {"PrintString prefixed 2", 1, 2,
         [](CScriptVirtualMachine& m) {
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
        ASSERT_EQ(Machine().PopInt(marker), 1);
        EXPECT_EQ(marker, 99);
        EXPECT_EQ(StackCount(), 0);
    }
}

TEST_F(ScriptCommandsPrintTest, AMissingArgumentFails)
{
    Machine().PushInt(1);
    EXPECT_EQ(Commands().DispatchCommand(1, 1), kCommandArgumentFailed);
    Machine().PushText("x");
    EXPECT_EQ(Commands().DispatchCommand(2, 1), kCommandArgumentFailed);
    EXPECT_EQ(Commands().DispatchCommand(141, 1), kCommandArgumentFailed);
}

} // namespace

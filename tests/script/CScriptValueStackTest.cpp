// The value stack: typed pops and pushes, growth, copies and the frames that
// continuations keep.
#include <gtest/gtest.h>

#include "ScriptTestSupport.h"

namespace {

using namespace ScriptVm;

using CScriptValueStackTest = ScriptMachineFixture;

TEST_F(CScriptValueStackTest, APopOfTheWrongTypeChangesNothing)
{
    ASSERT_EQ(Machine().PushFloat(1.5f), 1);
    std::int32_t integer = 0;
    CExoText text;
    ObjectId object = 0;
    void* structure = nullptr;
    EXPECT_EQ(Machine().PopInt(integer), 0);
    EXPECT_EQ(Machine().PopText(text), 0);
    EXPECT_EQ(Machine().PopObjectId(object), 0);
    EXPECT_EQ(Machine().PopStructure(kStructureLocation, structure), 0);
    // After four refused pops the float is still there, so a caller may try another type without
    // losing the value.
    EXPECT_EQ(DescribeStack(Internal().GetStack()), std::vector<std::string>{"f:1.5"});

    ASSERT_EQ(Machine().PushText(""), 1);
    // Old content shows that popping an empty text really overwrites the target instead of leaving
    // it alone.
    text = "old";
    EXPECT_EQ(Machine().PopText(text), 1);
    EXPECT_TRUE(text.IsEmpty());
    Internal().GetStack().Clear();
    EXPECT_EQ(Machine().PopInt(integer), 0);
}

TEST_F(CScriptValueStackTest, AVectorPopStopsAtTheFirstFailure)
{
    Machine().PushInt(1);
    Machine().PushFloat(2.0f);
    Vector vector;
    // A vector is popped as three floats from the top down. Here 2.0 is taken, then the int stops
    // the pop, and the float is not put back: unlike a single pop, a failed vector pop can change
    // the stack.
    EXPECT_EQ(Machine().PopVector(vector), 0);
    EXPECT_EQ(DescribeStack(Internal().GetStack()), std::vector<std::string>{"i:1"});

    Machine().PushVector({1.0f, 2.0f, 3.0f});
    EXPECT_EQ(DescribeStack(Internal().GetStack()),
              (std::vector<std::string>{"i:1", "f:1", "f:2", "f:3"}));
    ASSERT_EQ(Machine().PopVector(vector), 1);
    EXPECT_EQ(vector, (Vector{1.0f, 2.0f, 3.0f}));
}

TEST_F(CScriptValueStackTest, GrowsByWholeSteps)
{
    CScriptValueStack& stack = Internal().GetStack();
    for (int i = 0; i < kStackGrowth; ++i) {
        ASSERT_TRUE(stack.PushInt(i));
    }
    EXPECT_EQ(stack.GetCapacity(), kStackGrowth);
    ASSERT_TRUE(stack.PushText("last"));
    EXPECT_EQ(stack.GetCapacity(), 2 * kStackGrowth);
    // Indexes count from the bottom, and the literals 255 and 256 are the last value before the
    // growth and the first after it, so they hold only while kStackGrowth is 256.
    EXPECT_EQ(stack.GetValue(255).intValue, 255);
    EXPECT_EQ(stack.GetType(0), kTypeInt);
    EXPECT_STREQ(stack.GetValue(256).text->GetChars(), "last");
    stack.Clear();
    // Clearing gives the storage back as well as the values.
    EXPECT_EQ(stack.GetCapacity(), 0);
}

TEST_F(CScriptValueStackTest, StructuresAreCopiedInAndOut)
{
    const FakeStructure mine{kStructureTalent, 5};
    ASSERT_EQ(Machine().PushStructure(kStructureTalent, &mine), 1);
    // The stack holds a copy made through the implementer; the local original is not counted.
    EXPECT_EQ(Commands().GetLiveStructures(), 1);
    void* popped = nullptr;
    EXPECT_EQ(Machine().PopStructure(kStructureLocation, popped), 0);
    ASSERT_EQ(Machine().PopStructure(kStructureTalent, popped), 1);
    EXPECT_EQ(static_cast<FakeStructure*>(popped)->value, 5);
    // A popped structure belongs to the caller, who has to destroy it. Were it left alive, the
    // counts below would be one too high.
    Commands().DestroyStructure(kStructureTalent, popped);

    CScriptValueStack& stack = Internal().GetStack();
    stack.PushStructure(kStructureEvent, &mine);
    stack.PushStructure(kStructureEvent, &mine);
    // The first index is the source, the second the target. A target equal to the count, here 2,
    // appends, so a third structure comes alive.
    EXPECT_TRUE(stack.AssignValue(0, 2));
    EXPECT_EQ(Commands().GetLiveStructures(), 3);
    stack.DropTo(1);
    EXPECT_EQ(Commands().GetLiveStructures(), 1);
    Internal().SetCommandImplementer(nullptr);
    EXPECT_EQ(Machine().PushStructure(kStructureEvent, &mine), 0);
    // One structure is still on the stack, and structures are handled through the implementer, so
    // it is put back before the test ends.
    Internal().SetCommandImplementer(&Commands());
}

TEST_F(CScriptValueStackTest, AssignCopiesOneValueWithinTheStack)
{
    CScriptValueStack& stack = Internal().GetStack();
    stack.PushText("a");
    stack.PushInt(2);
    // From a text and an int: 0 to 1 replaces the int, 1 to 2 appends, and 0 to 0 must leave the
    // text whole. With three values, target 3 would still append, but 4 would leave a gap and is
    // refused.
    EXPECT_TRUE(stack.AssignValue(0, 1));
    EXPECT_TRUE(stack.AssignValue(1, 2));
    EXPECT_TRUE(stack.AssignValue(0, 0));
    EXPECT_FALSE(stack.AssignValue(0, 4));
    EXPECT_FALSE(stack.AssignValue(-1, 0));
    EXPECT_EQ(DescribeStack(stack), (std::vector<std::string>{"s:a", "s:a", "s:a"}));
    // Equal texts in separate objects: each slot owns its own, so dropping one can't harm the
    // other.
    EXPECT_NE(stack.GetValue(0).text, stack.GetValue(1).text);
}

TEST_F(CScriptValueStackTest, AFrameKeepsGlobalsBelowTheBaseAndLocalsOnTop)
{
    CScriptValueStack source(&Internal());
    for (int i = 0; i < 7; ++i) {
        source.PushInt(i);
    }
    // Values 0 to 3 become globals, and 4 to 6 are locals.
    source.SetBasePointer(4);
    struct Case {
        const char* name;
        std::int32_t locals;
        std::int32_t globals;
        std::vector<std::string> values;
        std::int32_t basePointer;
    };
    // Sizes are in bytes, 4 to a value, locals first. In the second case 12 / 4 = 3 locals (4, 5,
    // 6) and 8 / 4 = 2 globals (2, 3). The new base pointer is the number of globals kept. Two
    // zeros mean the whole stack, not nothing.
    const Case cases[] = {
        {"everything", 0, 0, {"i:0", "i:1", "i:2", "i:3", "i:4", "i:5", "i:6"}, 4},
        {"two globals and three locals", 12, 8, {"i:2", "i:3", "i:4", "i:5", "i:6"}, 2},
        {"globals clamp to the base pointer", 0, 400, {"i:0", "i:1", "i:2", "i:3"}, 4},
        {"locals clamp to the values", 400, 0, {"i:0", "i:1", "i:2", "i:3", "i:4", "i:5", "i:6"}, 0},
        {"negative sizes take nothing", -8, 4, {"i:3"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScriptValueStack frame(&Internal());
        ASSERT_TRUE(frame.CopyFrame(source, c.locals, c.globals));
        EXPECT_EQ(DescribeStack(frame), c.values);
        EXPECT_EQ(frame.GetBasePointer(), c.basePointer);
    }
}

} // namespace

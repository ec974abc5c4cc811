// The script machine with the server's commands and structures: scripts
// calling engine commands, and stacks of engine structures in save games.
#include <gtest/gtest.h>

#include "ScriptCommandsFixture.h"
#include "platform/WinRuntime.h"
#include "resources/CResGFF.h"
#include "script/CScriptValueStack.h"
#include "server/commands/CQVSLocation.h"

namespace {

using namespace ScriptVm;

using ScriptMachineServerTest = ScriptCommandsFixture;

TEST_F(ScriptMachineServerTest, AScriptRollsDiceAndReturnsTheSum)
{
    // RollD6(3) + AbsInt(-10), printed on the way.
    AddScript("k_roll", R"(
        CONSTANT int 3
        CALL_COMMAND 98 1
        CONSTANT int -10
        CALL_COMMAND 77 1
        ADD ii
        CONSTANT string "rolled"
        CALL_COMMAND 1 1
        RETURN
    )");
    // The seed fixes the dice. The three rolls are worked out here first, and the same seed is set
    // again below so that the script draws the same three numbers.
    Zel::srand(5);
    const int expected = (Zel::rand() % 6 + 1) + (Zel::rand() % 6 + 1) + (Zel::rand() % 6 + 1) + 10;
    Zel::srand(5);
    ASSERT_EQ(Machine().RunNamedScript("k_roll", kInvalidObjectId, 0), 1);
    std::int32_t type = 0;
    std::int32_t value = 0;
    // The printed text was pushed above the sum, and command 1 took it off again. The sum is
    // therefore back on top when the script returns, and is its result.
    ASSERT_EQ(Machine().GetIntResult(type, value), 1);
    EXPECT_EQ(value, expected);
    // The list of started scripts ends each name with a comma, the last one too.
    EXPECT_STREQ(AIMaster().GetStartedScripts().GetChars(), "k_roll,");
}

TEST_F(ScriptMachineServerTest, AStackOfStructuresSurvivesASaveAndLoad)
{
    CScriptValueStack& stack = Machine().GetInternal().GetStack();
    CQVSLocation location;
    location.position = {1.0f, 2.0f, 3.0f};
    location.orientation = {0.0f, 0.0f, -1.0f};
    // One value of each kind goes in, and the base pointer is moved off zero, so a kind or a count
    // that was not saved would show.
    stack.PushInt(-7);
    stack.PushFloat(0.5f);
    stack.PushText("text");
    stack.PushObjectId(0x44);
    stack.PushStructure(kStructureLocation, &location);
    stack.SetBasePointer(2);

    CResGFF file;
    CResGFFStruct root;
    ASSERT_TRUE(file.CreateEmpty(root, "TEST"));
    ASSERT_TRUE(stack.SaveToGff(file, root));
    CScriptValueStack loaded(&Machine().GetInternal());
    ASSERT_TRUE(loaded.LoadFromGff(file, root));
    ASSERT_EQ(loaded.GetCount(), 5);
    EXPECT_EQ(loaded.GetBasePointer(), 2);
    EXPECT_EQ(loaded.GetCapacity(), stack.GetCapacity());
    // The types are compared before the values, since a value is only meaningful when read as its
    // own type.
    for (std::int32_t i = 0; i < loaded.GetCount(); ++i) {
        EXPECT_EQ(loaded.GetType(i), stack.GetType(i));
    }
    EXPECT_EQ(loaded.GetValue(0).intValue, -7);
    EXPECT_EQ(loaded.GetValue(1).floatValue, 0.5f);
    EXPECT_STREQ(loaded.GetValue(2).text->GetChars(), "text");
    EXPECT_EQ(loaded.GetValue(3).objectId, 0x44u);
    // The structure is compared by content, as loading builds a new object.
    const auto* back = static_cast<const CQVSLocation*>(loaded.GetValue(4).structure);
    EXPECT_TRUE(back->Equals(location));

    // A stack that never held a value saves only its three counts.
    CScriptValueStack empty;
    CResGFFStruct emptyStruct;
    ASSERT_TRUE(file.WriteStruct(emptyStruct, root, "Empty", 0));
    ASSERT_TRUE(empty.SaveToGff(file, emptyStruct));
    EXPECT_EQ(file.GetFieldCount(emptyStruct), 3);
    // The stack still holds five values here. Loading must drop them, not add to them, to end with
    // a count of 0.
    EXPECT_TRUE(loaded.LoadFromGff(file, emptyStruct));
    EXPECT_EQ(loaded.GetCount(), 0);
}

} // namespace

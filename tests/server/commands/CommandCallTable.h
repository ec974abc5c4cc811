// Calls engine commands from a table: each row is called with every
// argument count it allows, from its required arguments up to all of them,
// and must leave exactly its result on the stack, equal to the row's
// expected value (a command's default when the ids name no object of the
// needed kind).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WorldCommandsFixture.h"

// The result a row expects. The kind decides which one of the other fields is compared, and the
// rest keep their defaults unread. The helper functions below set the kind and its field together,
// so rows should be built through them.
struct ExpectedResult {
    enum class Kind { kVoid, kInt, kFloat, kText, kObject, kVector, kStructure };
    Kind kind = Kind::kVoid;
    std::int32_t integer = 0;
    float real = 0.0f;
    std::string text;
    ObjectId object = kInvalidObjectId;
    Vector vector;
    std::int32_t structure = -1;
};

inline ExpectedResult NoResult()
{
    // An untouched ExpectedResult already has the kind kVoid.
    return {};
}
inline ExpectedResult IntResult(std::int32_t value)
{
    ExpectedResult result;
    result.kind = ExpectedResult::Kind::kInt;
    result.integer = value;
    return result;
}
inline ExpectedResult FloatResult(float value)
{
    ExpectedResult result;
    result.kind = ExpectedResult::Kind::kFloat;
    result.real = value;
    return result;
}
inline ExpectedResult TextResult(std::string value)
{
    ExpectedResult result;
    result.kind = ExpectedResult::Kind::kText;
    result.text = std::move(value);
    return result;
}
inline ExpectedResult ObjectResult(ObjectId value)
{
    ExpectedResult result;
    result.kind = ExpectedResult::Kind::kObject;
    result.object = value;
    return result;
}
inline ExpectedResult VectorResult(const Vector& value)
{
    ExpectedResult result;
    result.kind = ExpectedResult::Kind::kVector;
    result.vector = value;
    return result;
}
inline ExpectedResult StructureResult(std::int32_t type)
{
    ExpectedResult result;
    result.kind = ExpectedResult::Kind::kStructure;
    // This is the structure's type number, not its content: the check pops a structure of this
    // type and compares nothing inside it.
    result.structure = type;
    return result;
}

struct CommandCall {
    std::int32_t command;
    std::vector<CommandArgument> arguments; // in declared order
    // Must not exceed the number of arguments; otherwise the loop over counts never runs and the
    // row passes without a single call.
    std::size_t required;
    ExpectedResult expected;
};

class CommandCallTableFixture : public WorldCommandsFixture {
protected:
    void ExpectCalls(const std::vector<CommandCall>& calls, ObjectId caller, std::int32_t callerValid = 1)
    {
        for (const CommandCall& call : calls) {
            // With three arguments of which one is required, the command is called with 1, 2 and
            // then 3 of them. Each call must give the same expected result, so optional arguments
            // in a row may not change it.
            for (std::size_t count = call.required; count <= call.arguments.size(); ++count) {
                SCOPED_TRACE(testing::Message() << "command " << call.command << " with " << count << " arguments");
                const std::vector<CommandArgument> passed(call.arguments.begin(),
                                                          call.arguments.begin() + static_cast<std::ptrdiff_t>(count));
                // A call that fails ends the whole function here, so the rows after it are not
                // tried.
                ASSERT_EQ(Call(call.command, passed, caller, callerValid), 0);
                ExpectResult(call.expected);
                // The expected result has been popped by now, so anything still counted is a
                // surplus value. For a kVoid row nothing was popped, and this line alone shows
                // that the command pushed no result.
                EXPECT_EQ(StackCount(), 0);
                // Empties the stack even after a failed check, so that a leftover from one call
                // isn't taken for the result of the next.
                Machine().GetInternal().GetStack().Clear();
            }
        }
    }

private:
    // The ASSERT lines in here leave only this function; the caller still goes on to check and
    // clear the stack.
    void ExpectResult(const ExpectedResult& expected)
    {
        using Kind = ExpectedResult::Kind;
        switch (expected.kind) {
        case Kind::kVoid:
            break;
        case Kind::kInt:
            EXPECT_EQ(PopIntResult(), expected.integer);
            break;
        case Kind::kFloat: {
            // Starts away from 0, so a pop that wrote nothing would not pass for an expected 0.
            float value = -1.0f;
            ASSERT_EQ(Machine().PopFloat(value), 1);
            EXPECT_FLOAT_EQ(value, expected.real);
            break;
        }
        case Kind::kText: {
            CExoText value;
            ASSERT_EQ(Machine().PopText(value), 1);
            EXPECT_STREQ(value.GetChars(), expected.text.c_str());
            break;
        }
        case Kind::kObject: {
            ObjectId value = 0;
            ASSERT_EQ(Machine().PopObjectId(value), 1);
            EXPECT_EQ(value, expected.object);
            break;
        }
        case Kind::kVector: {
            Vector value;
            ASSERT_EQ(Machine().PopVector(value), 1);
            EXPECT_EQ(value, expected.vector);
            break;
        }
        case Kind::kStructure: {
            void* structure = nullptr;
            ASSERT_EQ(Machine().PopStructure(expected.structure, structure), 1);
            // The popped structure belongs to the test once it is off the stack, so it is
            // destroyed here, under the same type it was popped with, or each such call would leak
            // one.
            Commands().DestroyStructure(expected.structure, structure);
            break;
        }
        }
    }
};

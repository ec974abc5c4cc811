// The check every engine-command family shares: each command called with
// every argument count it allows, its object arguments naming objects of
// the wrong kind, leaves exactly its result above what was on the stack,
// and that result is the command's default.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WorldCommandsFixture.h"

// What a command leaves on the stack.
struct CommandResult {
    enum class Kind { None, Int, Float, Object, Location, Talent, Vector };
    Kind kind = Kind::None;
    std::int32_t integer = 0;
    float real = 0.0f;
    ObjectId object = kInvalidObjectId;

    static CommandResult None() { return {}; }
    static CommandResult Int(std::int32_t value) { return {Kind::Int, value, 0.0f, kInvalidObjectId}; }
    static CommandResult Float(float value) { return {Kind::Float, 0, value, kInvalidObjectId}; }
    static CommandResult Object(ObjectId value) { return {Kind::Object, 0, 0.0f, value}; }
    static CommandResult Location() { return {Kind::Location, 0, 0.0f, kInvalidObjectId}; }
    static CommandResult Talent() { return {Kind::Talent, 0, 0.0f, kInvalidObjectId}; }
    static CommandResult Vector() { return {Kind::Vector, 0, 0.0f, kInvalidObjectId}; }
};

// A command with all the arguments it takes, in declared order, of which
// the first `required` are always passed.
struct CommandDefaultCase {
    std::int32_t command;
    std::vector<CommandArgument> arguments;
    std::size_t required;
    CommandResult expected;
};

class CommandDefaultsCheckFixture : public WorldCommandsFixture {
protected:
    static constexpr std::int32_t kStackMark = 0x5EED;

    void CheckDefaults(const std::vector<CommandDefaultCase>& cases, ObjectId caller, std::int32_t callerValid)
    {
        for (const CommandDefaultCase& c : cases) {
            for (std::size_t count = c.required; count <= c.arguments.size(); ++count) {
                SCOPED_TRACE(testing::Message() << "command " << c.command << " with " << count << " arguments");
                Machine().PushInt(kStackMark);
                const std::vector<CommandArgument> passed(c.arguments.begin(),
                                                          c.arguments.begin() + static_cast<std::ptrdiff_t>(count));
                ASSERT_EQ(Call(c.command, passed, caller, callerValid), 0);
                ExpectResult(c.expected);
                std::int32_t mark = 0;
                ASSERT_EQ(Machine().PopInt(mark), 1);
                EXPECT_EQ(mark, kStackMark);
                EXPECT_EQ(StackCount(), 0);
            }
        }
    }

private:
    void ExpectResult(const CommandResult& expected)
    {
        switch (expected.kind) {
        case CommandResult::Kind::None:
            break;
        case CommandResult::Kind::Int:
            EXPECT_EQ(PopIntResult(), expected.integer);
            break;
        case CommandResult::Kind::Float: {
            float value = -12345.0f;
            EXPECT_EQ(Machine().PopFloat(value), 1);
            EXPECT_FLOAT_EQ(value, expected.real);
            break;
        }
        case CommandResult::Kind::Object: {
            ObjectId value = 0;
            EXPECT_EQ(Machine().PopObjectId(value), 1);
            EXPECT_EQ(value, expected.object);
            break;
        }
        case CommandResult::Kind::Vector: {
            ::Vector value;
            EXPECT_EQ(Machine().PopVector(value), 1);
            break;
        }
        default: {
            const std::int32_t type = expected.kind == CommandResult::Kind::Location ? ScriptVm::kStructureLocation
                                                                                     : ScriptVm::kStructureTalent;
            void* structure = nullptr;
            EXPECT_EQ(Machine().PopStructure(type, structure), 1);
            Commands().DestroyStructure(type, structure);
            break;
        }
        }
    }
};

// Assembled script text that moves the caller's alignment toward good by
// the amount (AdjustAlignment on the caller), which tests read back to see
// that a branch of a script ran.
inline std::string RaiseCallerAlignment(std::int32_t amount)
{
    return "    CONSTANT int " + std::to_string(amount) +
           "\n"
           "    CONSTANT int 2\n"
           "    CONSTANT object 0\n"
           "    CALL_COMMAND 201 3\n";
}

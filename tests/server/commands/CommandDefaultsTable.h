// A table of engine command calls for the command-family tests: each row
// names a command, its declared arguments and how many of them a call must
// pass, and the result it must give when its ids name nothing of the kind it
// needs. The check calls the command with every argument count it allows and
// finds exactly the result on the stack.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WorldCommandsFixture.h"
#include "server/commands/CQVSLocation.h"

struct CommandDefault {
    enum class Kind { Int, Object, Text, Location };

    static CommandDefault Int(std::int32_t value) { return {Kind::Int, value, kInvalidObjectId, ""}; }
    static CommandDefault Object(ObjectId value = kInvalidObjectId) { return {Kind::Object, 0, value, ""}; }
    static CommandDefault Text(const char* value = "") { return {Kind::Text, 0, kInvalidObjectId, value}; }
    // The location with all six floats 0.
    static CommandDefault Location() { return {Kind::Location, 0, kInvalidObjectId, ""}; }

    Kind kind;
    std::int32_t integer;
    ObjectId object;
    std::string text;
};

struct CommandDefaultRow {
    std::int32_t command;
    std::vector<CommandArgument> arguments;
    // The arguments every call passes; the rest are optional.
    std::size_t required;
    CommandDefault result;
};

class CommandDefaultsFixture : public WorldCommandsFixture {
protected:
    // Calls each row with every count from its required arguments to all of
    // them, for the caller with flag 1.
    void ExpectDefaults(const std::vector<CommandDefaultRow>& rows, ObjectId caller)
    {
        for (const CommandDefaultRow& row : rows) {
            for (std::size_t count = row.required; count <= row.arguments.size(); ++count) {
                SCOPED_TRACE(testing::Message() << "command " << row.command << " with " << count << " arguments");
                const std::vector<CommandArgument> passed(row.arguments.begin(),
                                                          row.arguments.begin() + static_cast<std::ptrdiff_t>(count));
                ASSERT_EQ(Call(row.command, passed, caller, 1), 0);
                ASSERT_EQ(StackCount(), 1) << "the call leaves its result alone";
                ExpectResult(row.result);
            }
        }
    }

    void ExpectResult(const CommandDefault& expected)
    {
        switch (expected.kind) {
        case CommandDefault::Kind::Int:
            EXPECT_EQ(PopIntResult(), expected.integer);
            break;
        case CommandDefault::Kind::Object:
            EXPECT_EQ(PopObjectResult(), expected.object);
            break;
        case CommandDefault::Kind::Text:
            EXPECT_EQ(PopTextResult(), expected.text);
            break;
        case CommandDefault::Kind::Location: {
            const CQVSLocation location = PopLocationResult();
            EXPECT_EQ(location.position, Vector{});
            EXPECT_EQ(location.orientation, Vector{});
            break;
        }
        }
    }

    ObjectId PopObjectResult()
    {
        ObjectId value = 0x12345;
        EXPECT_EQ(Machine().PopObjectId(value), 1);
        return value;
    }

    std::string PopTextResult()
    {
        CExoText value("(none)");
        EXPECT_EQ(Machine().PopText(value), 1);
        return value.GetChars();
    }

    CQVSLocation PopLocationResult()
    {
        void* structure = nullptr;
        EXPECT_EQ(Machine().PopStructure(ScriptVm::kStructureLocation, structure), 1);
        CQVSLocation location;
        location.CopyFrom(static_cast<const CQVSLocation*>(structure));
        delete static_cast<CQVSLocation*>(structure);
        return location;
    }

    // Calls a command for the caller and gives its object result.
    ObjectId CallForObject(std::int32_t command, const std::vector<CommandArgument>& arguments, ObjectId caller,
                           std::int32_t callerValid = 1)
    {
        EXPECT_EQ(Call(command, arguments, caller, callerValid), 0);
        return PopObjectResult();
    }

    std::int32_t CallForInt(std::int32_t command, const std::vector<CommandArgument>& arguments,
                            ObjectId caller = kInvalidObjectId, std::int32_t callerValid = 1)
    {
        EXPECT_EQ(Call(command, arguments, caller, callerValid), 0);
        return PopIntResult();
    }

    // Queues a wait on the object so that a script that clears its actions
    // shows it ran for it.
    static void QueueWait(CQVSObject& object)
    {
        object.RemoveAllActions();
        object.QueueAction(kActionWait, CQVSObject::kNewGroup, ActionParameters(CQVSActionParameter::Float(5.0f)));
    }
};

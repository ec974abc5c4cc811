// A world for the engine-command tests that also calls a table of commands
// with every argument count each allows, on ids of the wrong kind, and
// checks that the stack is left balanced with the command's default result.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "WorldCommandsFixture.h"

// A command called with the first `least` to all of its arguments; its
// result kind ('v' none, 'i' int, 'f' float, 'o' object, 's' string) and,
// for 'i' and 'o', the value expected.
struct CommandRow {
    std::int32_t command;
    std::vector<CommandArgument> arguments;
    std::size_t least;
    char result;
    std::int64_t expected = 0;
};

class CommandTableFixture : public WorldCommandsFixture {
protected:
    // Each call runs on a marker pushed first; the call must take exactly
    // its arguments and leave one result of its kind above the marker.
    void ExpectBalancedDefaults(const std::vector<CommandRow>& rows, ObjectId caller)
    {
        constexpr std::int32_t kMarker = 0x5EED;
        for (const CommandRow& row : rows) {
            for (std::size_t count = row.least; count <= row.arguments.size(); ++count) {
                SCOPED_TRACE(testing::Message() << "command " << row.command << " with " << count << " arguments");
                Machine().PushInt(kMarker);
                const std::vector<CommandArgument> passed(row.arguments.begin(),
                                                          row.arguments.begin() + static_cast<std::ptrdiff_t>(count));
                ASSERT_EQ(Call(row.command, passed, caller, 1), 0);
                ExpectResult(row);
                std::int32_t marker = 0;
                ASSERT_EQ(Machine().PopInt(marker), 1);
                EXPECT_EQ(marker, kMarker);
                EXPECT_EQ(StackCount(), 0);
            }
        }
    }

private:
    void ExpectResult(const CommandRow& row)
    {
        switch (row.result) {
        case 'i':
            EXPECT_EQ(PopIntResult(), row.expected);
            break;
        case 'o': {
            ObjectId value = 0;
            ASSERT_EQ(Machine().PopObjectId(value), 1);
            EXPECT_EQ(value, static_cast<ObjectId>(row.expected));
            break;
        }
        case 'f': {
            float value = 0.0f;
            EXPECT_EQ(Machine().PopFloat(value), 1);
            break;
        }
        case 's': {
            CExoText value;
            EXPECT_EQ(Machine().PopText(value), 1);
            break;
        }
        default:
            break;
        }
    }
};

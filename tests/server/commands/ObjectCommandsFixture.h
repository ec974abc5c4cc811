// The world of the commands that find, walk, query and set objects: the
// engine-command world with objects placed in its area's x-sorted list, and
// a check that calls a command with every argument count it allows and
// finds the stack balanced and the command's default for an object of the
// wrong kind.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WorldCommandsFixture.h"
#include "server/commands/ObjectTypeMask.h"
#include "server/app/CQVSModule.h"
#include "server/creatures/CQVSCreature.h"

// One command called with arguments naming nothing it can use.
struct DefaultCase {
    std::int32_t command;
    std::vector<CommandArgument> arguments;
    // The arguments every call passes; the rest are optional.
    std::size_t required;
    // What the command gives: 'i' int, 'o' object, 's' string, 'v' vector,
    // '-' nothing.
    char result;
    std::int64_t value = 0;
    std::string text = {};
};

class ObjectCommandsFixture : public WorldCommandsFixture {
protected:
    void SetUp() override
    {
        WorldCommandsFixture::SetUp();
        Core().module->SetCurrentArea(m_area.get());
    }

    void TearDown() override
    {
        Core().module->SetCurrentArea(nullptr);
        WorldCommandsFixture::TearDown();
    }

    // An object of the test at the point, in the area's object list.
    template <typename T>
    T& Place(const Vector& position)
    {
        T& object = Make<T>(position.x);
        object.SetPosition(position, 0, 1);
        m_area->AttachObject(object.GetId(), 0);
        return object;
    }

    ObjectId PopObjectResult()
    {
        ObjectId value = 0x12345;
        EXPECT_EQ(Machine().PopObjectId(value), 1);
        return value;
    }

    std::string PopTextResult()
    {
        CExoText value;
        EXPECT_EQ(Machine().PopText(value), 1);
        return value.GetChars();
    }

    // Calls the command and gives its object result; kCommandNotFound-like
    // codes fail the test.
    ObjectId CallObject(std::int32_t command, const std::vector<CommandArgument>& arguments,
                        ObjectId caller = kInvalidObjectId, std::int32_t callerValid = 0)
    {
        EXPECT_EQ(Call(command, arguments, caller, callerValid), 0) << command;
        return PopObjectResult();
    }

    std::int32_t CallInt(std::int32_t command, const std::vector<CommandArgument>& arguments,
                         ObjectId caller = kInvalidObjectId, std::int32_t callerValid = 0)
    {
        EXPECT_EQ(Call(command, arguments, caller, callerValid), 0) << command;
        return PopIntResult();
    }

    // Runs the assembled script for the caller and gives the int it left;
    // -12345 when it left none.
    std::int32_t RunForInt(const std::string& name, const std::string& source, ObjectId caller)
    {
        AddScriptText(name, source);
        std::int32_t type = 0;
        std::int32_t value = -12345;
        EXPECT_EQ(Machine().RunNamedScript(name.c_str(), caller, 1), 1);
        EXPECT_EQ(Machine().GetIntResult(type, value), 1);
        return value;
    }

    // Every count from the required arguments to all of them takes exactly
    // what was passed and gives the default.
    void ExpectDefaults(const std::vector<DefaultCase>& cases, ObjectId caller = kInvalidObjectId)
    {
        for (const DefaultCase& row : cases) {
            for (std::size_t count = row.required; count <= row.arguments.size(); ++count) {
                SCOPED_TRACE(::testing::Message() << "command " << row.command << " with " << count);
                const std::vector<CommandArgument> passed(row.arguments.begin(),
                                                          row.arguments.begin() + static_cast<std::ptrdiff_t>(count));
                ASSERT_EQ(Call(row.command, passed, caller, 1), 0);
                ExpectResult(row);
                EXPECT_EQ(StackCount(), 0);
                Machine().GetInternal().GetStack().Clear();
            }
        }
    }

private:
    void ExpectResult(const DefaultCase& row)
    {
        switch (row.result) {
        case 'i':
            EXPECT_EQ(PopIntResult(), row.value);
            break;
        case 'o':
            EXPECT_EQ(PopObjectResult(), static_cast<ObjectId>(row.value));
            break;
        case 's':
            EXPECT_EQ(PopTextResult(), row.text);
            break;
        case 'v': {
            Vector value{1.0f, 1.0f, 1.0f};
            EXPECT_EQ(Machine().PopVector(value), 1);
            EXPECT_EQ(value.x, 0.0f);
            EXPECT_EQ(value.y, 0.0f);
            EXPECT_EQ(value.z, 0.0f);
            break;
        }
        default:
            break;
        }
    }
};

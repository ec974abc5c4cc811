// The table check every engine-command family opens with: each command is
// called with every argument count it allows, its ids naming objects of the
// wrong kind, on a marker pushed first. A call must take exactly what was
// passed and leave exactly its result above the marker, and that result is
// the command's default. When the test is over, each case is called again
// with extreme values of its arguments' kinds, as compiled scripts may pass
// them: it must return and leave only its result above the marker.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "WorldCommandsFixture.h"
#include "platform/WinRuntime.h"

// What a command leaves on the stack, and the value it must have: an int,
// float, string or object as given, the vector given (0, 0, 0 unless named),
// the location with all six floats 0, or a structure of the type given.
struct CommandResult {
    enum class Kind { None, Int, Float, Text, Object, Vector, Location, Structure };
    Kind kind = Kind::None;
    std::int32_t integer = 0;
    float real = 0.0f;
    std::string text;
    ObjectId object = kInvalidObjectId;
    ::Vector vector;
    std::int32_t structure = -1;

    static CommandResult None() { return {}; }
    static CommandResult Int(std::int32_t value)
    {
        CommandResult result;
        result.kind = Kind::Int;
        result.integer = value;
        return result;
    }
    static CommandResult Float(float value = 0.0f)
    {
        CommandResult result;
        result.kind = Kind::Float;
        result.real = value;
        return result;
    }
    static CommandResult Text(std::string value = "")
    {
        CommandResult result;
        result.kind = Kind::Text;
        result.text = std::move(value);
        return result;
    }
    static CommandResult Object(ObjectId value = kInvalidObjectId)
    {
        CommandResult result;
        result.kind = Kind::Object;
        result.object = value;
        return result;
    }
    static CommandResult Vector(const ::Vector& value = {})
    {
        CommandResult result;
        result.kind = Kind::Vector;
        result.vector = value;
        return result;
    }
    static CommandResult Location()
    {
        CommandResult result;
        result.kind = Kind::Location;
        return result;
    }
    static CommandResult Structure(std::int32_t type)
    {
        CommandResult result;
        result.kind = Kind::Structure;
        result.structure = type;
        return result;
    }
    static CommandResult Talent() { return Structure(ScriptVm::kStructureTalent); }
};

// A command with all the arguments it takes, in declared order, of which the
// first `required` are always passed; the rest are optional.
struct CommandCase {
    std::int32_t command;
    std::vector<CommandArgument> arguments;
    std::size_t required;
    CommandResult result;
};

class CommandCasesFixture : public WorldCommandsFixture {
protected:
    static constexpr std::int32_t kStackMarker = 0x5EED;

    // Calls each case with every count from its required arguments to all of
    // them, for the caller with the flag given.
    void ExpectCases(const std::vector<CommandCase>& cases, ObjectId caller = kInvalidObjectId,
                     std::int32_t callerValid = 1)
    {
        CallWithExtremeArgumentsLater(cases, caller, callerValid);
        for (const CommandCase& c : cases) {
            for (std::size_t count = c.required; count <= c.arguments.size(); ++count) {
                SCOPED_TRACE(testing::Message() << "command " << c.command << " with " << count << " arguments");
                Machine().PushInt(kStackMarker);
                const std::vector<CommandArgument> passed(c.arguments.begin(),
                                                          c.arguments.begin() + static_cast<std::ptrdiff_t>(count));
                ASSERT_EQ(Call(c.command, passed, caller, callerValid), 0);
                EXPECT_EQ(StackCount(), 1 + ResultSlots(c.result.kind))
                    << "the call leaves only its result above the marker";
                ExpectResult(c.result);
                std::int32_t marker = 0;
                EXPECT_EQ(Machine().PopInt(marker), 1);
                EXPECT_EQ(marker, kStackMarker);
                EXPECT_EQ(StackCount(), 0);
                Machine().GetInternal().GetStack().Clear();
            }
        }
    }

    // Has the cases called with extreme arguments when the test is over.
    void CallWithExtremeArgumentsLater(const std::vector<CommandCase>& cases, ObjectId caller,
                                       std::int32_t callerValid)
    {
        m_extremeCalls.push_back({cases, caller, callerValid});
    }

    void TearDown() override
    {
        CallWithExtremeArguments();
        WorldCommandsFixture::TearDown();
    }

private:
    struct ExtremeCall {
        std::vector<CommandCase> cases;
        ObjectId caller;
        std::int32_t callerValid;
    };

    // After the test's own checks, so that what the extreme calls change in
    // the world disturbs none of them, on a stack emptied of what the test
    // left; seeded, so that a failure repeats.
    void CallWithExtremeArguments()
    {
        Zel::srand(7);
        const std::string longText(300, 'w');
        for (const ExtremeCall& call : m_extremeCalls) {
            for (const CommandCase& c : call.cases) {
                for (int set = 0; set < 3; ++set) {
                    SCOPED_TRACE(testing::Message() << "command " << c.command << " with extreme arguments " << set);
                    std::vector<CommandArgument> passed;
                    for (const CommandArgument& argument : c.arguments) {
                        passed.push_back(ExtremeArgument(argument, set, call.caller, longText));
                    }
                    Machine().GetInternal().GetStack().Clear();
                    Machine().PushInt(kStackMarker);
                    ASSERT_EQ(Call(c.command, passed, call.caller, call.callerValid), 0);
                    EXPECT_EQ(StackCount(), 1 + ResultSlots(c.result.kind))
                        << "the call leaves only its result above the marker";
                }
            }
        }
        Machine().GetInternal().GetStack().Clear();
    }

    // The argument of the same kind with the set's extreme value: ints
    // INT32_MIN, INT32_MAX, -1; floats NaN, +infinity, -1e30 (in every
    // member of vectors and locations); the caller and the invalid object;
    // an empty and a 300-character string. Other structures stay as given.
    CommandArgument ExtremeArgument(const CommandArgument& argument, int set, ObjectId caller,
                                    const std::string& longText)
    {
        static constexpr std::int32_t kInts[] = {std::numeric_limits<std::int32_t>::min(),
                                                 std::numeric_limits<std::int32_t>::max(), -1};
        static constexpr float kFloats[] = {std::numeric_limits<float>::quiet_NaN(),
                                            std::numeric_limits<float>::infinity(), -1e30f};
        const float real = kFloats[set];
        const Vector vector{real, real, real};
        switch (argument.kind) {
        case 'i':
            return IntArg(kInts[set]);
        case 'f':
            return FloatArg(real);
        case 'o':
            return ObjectArg(set == 1 ? kInvalidObjectId : caller);
        case 's':
            return TextArg(set == 1 ? longText : std::string());
        case 'v':
            return VectorArg(vector);
        case 'l':
            return LocationArg(vector, vector);
        case 'e':
            return EffectArg(m_extremeEffect);
        default:
            return argument;
        }
    }

    std::vector<ExtremeCall> m_extremeCalls;
    CGameEffectData m_extremeEffect{1};

    // The stack entries a result takes: a vector is its three floats.
    static std::int32_t ResultSlots(CommandResult::Kind kind)
    {
        switch (kind) {
        case CommandResult::Kind::None:
            return 0;
        case CommandResult::Kind::Vector:
            return 3;
        default:
            return 1;
        }
    }

    void ExpectResult(const CommandResult& expected)
    {
        using Kind = CommandResult::Kind;
        switch (expected.kind) {
        case Kind::None:
            break;
        case Kind::Int:
            EXPECT_EQ(PopIntResult(), expected.integer);
            break;
        case Kind::Float:
            EXPECT_EQ(PopFloatResult(), expected.real);
            break;
        case Kind::Text:
            EXPECT_EQ(PopTextResult(), expected.text);
            break;
        case Kind::Object:
            EXPECT_EQ(PopObjectResult(), expected.object);
            break;
        case Kind::Vector:
            EXPECT_EQ(PopVectorResult(), expected.vector);
            break;
        case Kind::Location: {
            const CQVSLocation location = PopLocationResult();
            EXPECT_EQ(location.position, ::Vector{});
            EXPECT_EQ(location.orientation, ::Vector{});
            break;
        }
        case Kind::Structure: {
            void* structure = nullptr;
            ASSERT_EQ(Machine().PopStructure(expected.structure, structure), 1);
            Commands().DestroyStructure(expected.structure, structure);
            break;
        }
        }
    }
};

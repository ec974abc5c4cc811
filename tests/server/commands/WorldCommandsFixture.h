// The world the engine commands act on: a started server whose start-up
// registered the commands, the stand-in client's player joined, rules, a
// module and an area (ItemFixture). A test calls one command as compiled
// code would, its arguments pushed last first for the caller it names, or
// runs a script assembled from text.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "datatools/ScriptAssembler.h"
#include "script/CScriptVirtualMachine.h"
#include "script/CVirtualMachineInternal.h"
#include "script/ScriptConstants.h"
#include "server/combat/ItemFixture.h"
#include "server/commands/CQVSLocation.h"
#include "server/commands/CQVVirtualMachineCommands.h"
#include "server/rules/CGameEffectData.h"

// One argument of a command call, and its kind as a signature letter (i
// int, f float, o object, s string, l location, v vector, e effect); 0 for
// other structures.
struct CommandArgument {
    std::function<void(CScriptVirtualMachine&)> push;
    char kind = 0;
};

inline CommandArgument IntArg(std::int32_t value)
{
    return {[value](CScriptVirtualMachine& machine) { machine.PushInt(value); }, 'i'};
}
inline CommandArgument FloatArg(float value)
{
    return {[value](CScriptVirtualMachine& machine) { machine.PushFloat(value); }, 'f'};
}
inline CommandArgument ObjectArg(ObjectId value)
{
    return {[value](CScriptVirtualMachine& machine) { machine.PushObjectId(value); }, 'o'};
}
inline CommandArgument TextArg(std::string value)
{
    return {[value](CScriptVirtualMachine& machine) { machine.PushText(CExoText(value.c_str())); }, 's'};
}
inline CommandArgument VectorArg(const Vector& value)
{
    return {[value](CScriptVirtualMachine& machine) { machine.PushVector(value); }, 'v'};
}
inline CommandArgument LocationArg(const Vector& position, const Vector& orientation = {})
{
    return {[position, orientation](CScriptVirtualMachine& machine) {
        CQVSLocation location;
        location.position = position;
        location.orientation = orientation;
        machine.PushStructure(ScriptVm::kStructureLocation, &location);
    },
            'l'};
}
// The effect must outlive the call.
inline CommandArgument EffectArg(const CGameEffectData& effect)
{
    return {[&effect](CScriptVirtualMachine& machine) { machine.PushStructure(ScriptVm::kStructureEffect, &effect); },
            'e'};
}

class WorldCommandsFixture : public ItemFixture {
protected:
    CScriptVirtualMachine& Machine() { return *GetScriptVirtualMachine(); }
    CQVVirtualMachineCommands& Commands() { return *Core().GetCommandSet(); }
    std::int32_t StackCount() { return Machine().GetInternal().GetStack().GetCount(); }

    // Calls the command for the caller, the arguments given in declared
    // order.
    std::int32_t Call(std::int32_t command, const std::vector<CommandArgument>& arguments,
                      ObjectId caller = kInvalidObjectId, std::int32_t callerValid = 0)
    {
        Commands().SetCaller(caller, callerValid);
        for (auto argument = arguments.rbegin(); argument != arguments.rend(); ++argument) {
            argument->push(Machine());
        }
        return Commands().DispatchCommand(command, static_cast<std::int32_t>(arguments.size()));
    }

    // The effect a command left on the stack.
    std::unique_ptr<CGameEffectData> PopEffectResult()
    {
        void* structure = nullptr;
        EXPECT_EQ(Machine().PopStructure(ScriptVm::kStructureEffect, structure), 1);
        return std::unique_ptr<CGameEffectData>(static_cast<CGameEffectData*>(structure));
    }

    // The results a command left on the stack; each pop must succeed, and a
    // failed one gives a value no command gives.
    std::int32_t PopIntResult()
    {
        std::int32_t value = -12345;
        EXPECT_EQ(Machine().PopInt(value), 1);
        return value;
    }

    float PopFloatResult()
    {
        float value = -12345.0f;
        EXPECT_EQ(Machine().PopFloat(value), 1);
        return value;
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

    Vector PopVectorResult()
    {
        Vector value{-12345.0f, -12345.0f, -12345.0f};
        EXPECT_EQ(Machine().PopVector(value), 1);
        return value;
    }

    CQVSLocation PopLocationResult()
    {
        void* structure = nullptr;
        EXPECT_EQ(Machine().PopStructure(ScriptVm::kStructureLocation, structure), 1);
        const std::unique_ptr<CQVSLocation> location(static_cast<CQVSLocation*>(structure));
        return location != nullptr ? *location : CQVSLocation();
    }

    // Calls a command and gives its int or object result: CallInt and
    // CallObject as compiled code calls with no caller flag unless given,
    // CallForInt and CallForObject for a caller with the flag 1 unless given.
    std::int32_t CallInt(std::int32_t command, const std::vector<CommandArgument>& arguments = {},
                         ObjectId caller = kInvalidObjectId, std::int32_t callerValid = 0)
    {
        return CallForInt(command, arguments, caller, callerValid);
    }

    ObjectId CallObject(std::int32_t command, const std::vector<CommandArgument>& arguments = {},
                        ObjectId caller = kInvalidObjectId, std::int32_t callerValid = 0)
    {
        return CallForObject(command, arguments, caller, callerValid);
    }

    std::int32_t CallForInt(std::int32_t command, const std::vector<CommandArgument>& arguments,
                            ObjectId caller = kInvalidObjectId, std::int32_t callerValid = 1)
    {
        EXPECT_EQ(Call(command, arguments, caller, callerValid), 0) << command;
        return PopIntResult();
    }

    ObjectId CallForObject(std::int32_t command, const std::vector<CommandArgument>& arguments,
                           ObjectId caller = kInvalidObjectId, std::int32_t callerValid = 1)
    {
        EXPECT_EQ(Call(command, arguments, caller, callerValid), 0) << command;
        return PopObjectResult();
    }

    // Queues a wait on the object so that a script that clears its actions
    // shows it ran for it.
    static void QueueWait(CQVSObject& object)
    {
        object.RemoveAllActions();
        object.QueueAction(kActionWait, CQVSObject::kNewGroup, ActionParameters(CQVSActionParameter::Float(5.0f)));
    }

    // Makes the assembled text the compiled script of the name.
    void AddScriptText(const std::string& name, const std::string& source)
    {
        std::string code;
        std::string error;
        ASSERT_TRUE(DataTools::AssembleScriptCode(source, code, error)) << error;
        std::filesystem::create_directories(m_folder / "scripts");
        Write("scripts/" + name + ".zqp", DataTools::CompiledScriptFile(code));
        ASSERT_TRUE(Manager().AddDirectorySource("ARC:scripts"));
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

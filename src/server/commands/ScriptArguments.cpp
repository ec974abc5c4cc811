/*
 * Walks a signature one letter at a time, popping a value of that kind into the matching slot, and
 * separately resolves the running script's caller to a server object. Slots that are not reached
 * keep their contents, so a handler passes in a fresh array and reads the passed flags to tell
 * which optional arguments came.
 */
#include "server/commands/ScriptArguments.h"

#include <memory>

#include "script/CScriptVirtualMachine.h"
#include "script/CVirtualMachineCmdImplementer.h"
#include "script/ScriptConstants.h"
#include "server/app/CServerExoApp.h"

bool PopScriptArguments(CScriptVirtualMachine& machine, const char* signature, std::int32_t required,
                        std::int32_t argumentCount, ScriptArguments& arguments)
{
    for (std::size_t index = 0; index < arguments.size() && signature[index] != '\0'; ++index) {
        const auto position = static_cast<std::int32_t>(index);
        // With required 1 and argumentCount 2, positions 0 and 1 are popped and position 2 ends
        // the loop.
        if (position >= required && position >= argumentCount) {
            break;
        }
        ScriptArgument& argument = arguments[index];
        bool popped = false;
        switch (signature[index]) {
        case 'i':
            popped = machine.PopInt(argument.integer) != 0;
            break;
        case 'f':
            popped = machine.PopFloat(argument.real) != 0;
            break;
        case 'o':
            popped = machine.PopObjectId(argument.object) != 0;
            break;
        case 's':
            popped = machine.PopText(argument.text) != 0;
            break;
        case 'v':
            popped = machine.PopVector(argument.vector) != 0;
            break;
        // Any letter other than the five above is popped as a location.
        default: {
            void* structure = nullptr;
            popped = machine.PopStructure(ScriptVm::kStructureLocation, structure) != 0;
            // The popped structure is owned here, so it is freed once its value has been copied
            // out.
            const std::unique_ptr<CQVSLocation> location(static_cast<CQVSLocation*>(structure));
            if (location != nullptr) {
                argument.location = *location;
            }
            break;
        }
        }
        // Arguments popped before the failure stay filled in and marked as passed.
        if (!popped) {
            return false;
        }
        argument.passed = true;
    }
    return true;
}

CQVSObject* FindValidCaller(const CVirtualMachineCmdImplementer& commands)
{
    return commands.GetCallerValid() == 1 ? FindServerObject(commands.GetCaller()) : nullptr;
}

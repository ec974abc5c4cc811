// Popping an engine command's arguments by a signature of their kinds, as
// the command handlers share it. Handlers find the objects the ids name with
// the server's FindServerObject.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "exobase/CExoText.h"
#include "exobase/Vector.h"
#include "game/CGameObject.h"
#include "server/commands/CQVSLocation.h"

class CScriptVirtualMachine;

// One argument as popped; only the member of its kind is set.
struct ScriptArgument {
    std::int32_t integer = 0;
    float real = 0.0f;
    ObjectId object = kInvalidObjectId;
    CExoText text;
    CQVSLocation location;
    Vector vector;
    bool passed = false;
};

// No engine command takes more arguments than this.
constexpr std::size_t kMaxScriptArguments = 16;
using ScriptArguments = std::array<ScriptArgument, kMaxScriptArguments>;

// Pops the arguments whose kinds the signature lists in declared order (i
// int, f float, o object, s string, l location, v vector): the first
// `required` always, the others only when the call's count reaches them.
// False when one could not be popped; a signature longer than the array
// stops at its end.
bool PopScriptArguments(CScriptVirtualMachine& machine, const char* signature, std::int32_t required,
                        std::int32_t argumentCount, ScriptArguments& arguments);

class CQVSObject;
class CVirtualMachineCmdImplementer;

// The running script's caller as a server object: null unless the caller
// flag is exactly 1 and the id names one.
CQVSObject* FindValidCaller(const CVirtualMachineCmdImplementer& commands);
// As the required count: every argument of the signature is required.
inline constexpr auto kAllScriptArguments = static_cast<std::int32_t>(kMaxScriptArguments);

// The row of a handler's table whose command is the number; null when no
// row has it. Families whose commands share a handler keep one row each.
template <typename Row, std::size_t Count>
const Row* FindCommandRow(const Row (&rows)[Count], std::int32_t command)
{
    for (const Row& row : rows) {
        if (row.command == command) {
            return &row;
        }
    }
    return nullptr;
}

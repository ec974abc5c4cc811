/*
 * Maps the result codes of script runs and engine commands to fixed English phrases through one
 * switch. The phrases are string literals, so the pointer stays valid for the whole program and
 * must not be freed.
 */
#include "script/ScriptConstants.h"

namespace ScriptVm {

const char* ScriptErrorMeaning(std::int32_t code)
{
    switch (code) {
    case kErrorInstructionBudget:
        return "it ran more instructions than one run may";
    case kErrorTooManyLevels:
        return "scripts called scripts too deeply";
    case kErrorScriptNotFound:
        return "there is no compiled script of that name";
    case kErrorBadHeader:
        return "the file's header is not a compiled script's";
    case kErrorBadTypeByte:
        return "an instruction names a value type it does not take";
    case kErrorReturnStackFull:
        return "subroutines were called too deeply";
    // One code covers two situations, a wrong or missing operand and a stack left unbalanced at
    // the end, so the phrase names both.
    case kErrorStack:
        return "the stack does not hold what an instruction takes, or the script ended with it unbalanced";
    case kErrorBadOpcode:
        return "an instruction the machine does not know";
    case kErrorDivideByZero:
        return "a division by zero";
    case kErrorOutsideCode:
        return "a jump or an instruction reached outside the script's code (a truncated or damaged file)";
    case kErrorNoImplementer:
        return "no engine commands are installed to run it";
    case kErrorUnknownValueType:
        return "a value of a type the stack does not know";
    case kCommandResultFailed:
        return "an engine command failed";
    case kCommandArgumentFailed:
        return "an engine command could not take its arguments from the stack";
    case kCommandNotFound:
        return "it called an engine command that does not exist";
    // Zero lands here too, so a caller should ask for a meaning only after seeing a negative
    // result.
    default:
        return "an unknown error";
    }
}

} // namespace ScriptVm

// Engine commands that print scripts' debugging output. Only PrintString
// writes anything, a line in the engine's log; the others take their
// arguments and print nothing.
#include "exobase/CExoLog.h"
#include "exobase/CExoSystem.h"
#include "exobase/Vector.h"
#include "script/CScriptVirtualMachine.h"
#include "script/ScriptConstants.h"
#include "server/commands/CQVVirtualMachineCommands.h"

using namespace ScriptVm;

namespace {

// Takes the arguments of the print commands off the script stack, so that the script running them
// finds its stack as it expects. RegisterPrintCommands ties command numbers to handlers, and the
// handler receives the number again, which lets one handler serve the integer, object and vector
// commands. A pop that fails ends the call with kCommandArgumentFailed. No handler here pushes a
// result.
constexpr std::int32_t kPrintString = 1;
constexpr std::int32_t kPrintFloat = 2;
constexpr std::int32_t kPrintInteger = 4;
constexpr std::int32_t kPrintObject = 5;
constexpr std::int32_t kPrintVector = 141;
constexpr std::int32_t kEmptyCommand = 327;
constexpr std::int32_t kPrintStringTimestamped = 560;

// Pops the optional trailing int arguments that the call passed: the
// argument count says how many of the command's arguments are on the stack.
bool PopOptionalInts(CScriptVirtualMachine& machine, std::int32_t argumentCount,
                     std::int32_t firstOptional, std::int32_t lastOptional)
{
    // Positions count from 1 and both bounds hold: with positions 2 to 4 and an argument count of
    // 3, arguments 2 and 3 are popped; with a count of 1, none is, and the answer is still true.
    for (std::int32_t argument = firstOptional; argument <= lastOptional && argument <= argumentCount;
         ++argument) {
        std::int32_t ignored = 0;
        if (!machine.PopInt(ignored)) {
            return false;
        }
    }
    return true;
}

} // namespace

void CQVVirtualMachineCommands::RegisterPrintCommands()
{
    Register(kPrintString, &CQVVirtualMachineCommands::ExecuteCommandPrintString);
    Register(kPrintFloat, &CQVVirtualMachineCommands::ExecuteCommandPrintFloat);
    Register(kPrintInteger, &CQVVirtualMachineCommands::ExecuteCommandPrintValue);
    Register(kPrintObject, &CQVVirtualMachineCommands::ExecuteCommandPrintValue);
    Register(kPrintVector, &CQVVirtualMachineCommands::ExecuteCommandPrintValue);
    Register(kEmptyCommand, &CQVVirtualMachineCommands::ExecuteCommandEmptyCommand);
    Register(kPrintStringTimestamped, &CQVVirtualMachineCommands::ExecuteCommandPrintStringTimestamped);
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandPrintString(std::int32_t,
                                                                  std::int32_t argumentCount)
{
    CExoText text;
    std::int32_t prefixed = 0;
    // The text is popped first, the flag only when at least two arguments were passed. With one
    // argument prefixed stays 0, which gives the plain line.
    if (!Machine().PopText(text) || (argumentCount >= 2 && !Machine().PopInt(prefixed))) {
        return kCommandArgumentFailed;
    }
    // Without an engine system the line is dropped, yet the command succeeds, since its arguments
    // are already off the stack.
    if (CExoSystem* const system = GetExoSystem()) {
        // The log's text buffer grows to the line, however long the script's
        // string is.
        CExoLog& log = system->GetLog();
        CExoText& line = log.GetTextBuffer();
        // Only the value 1 chooses the prefix; 2 or -1 gives the plain line. The script's text is
        // an argument and never the format, so a percent sign in it is printed as it stands.
        line.Format(prefixed == 1 ? "PRINTSTRING: %s\n" : "%s\n", text.GetChars());
        log.WriteLine(line);
        log.Flush();
    }
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandPrintFloat(std::int32_t,
                                                                 std::int32_t argumentCount)
{
    float value = 0.0f;
    if (!Machine().PopFloat(value) || !PopOptionalInts(Machine(), argumentCount, 2, 4)) {
        return kCommandArgumentFailed;
    }
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandPrintValue(std::int32_t command,
                                                                 std::int32_t argumentCount)
{
    bool popped = false;
    // The command number tells which type was passed and so which pop fits; the last branch serves
    // the vector command, the only other one registered for this handler.
    if (command == kPrintInteger) {
        std::int32_t value = 0;
        popped = Machine().PopInt(value);
    } else if (command == kPrintObject) {
        ObjectId value = 0;
        popped = Machine().PopObjectId(value);
    } else {
        Vector value;
        popped = Machine().PopVector(value);
    }
    // A failed first pop stops the test there, so no optional argument is popped after it.
    if (!popped || !PopOptionalInts(Machine(), argumentCount, 2, 2)) {
        return kCommandArgumentFailed;
    }
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandEmptyCommand(std::int32_t, std::int32_t)
{
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandPrintStringTimestamped(std::int32_t, std::int32_t)
{
    CExoText text;
    // The argument count is not looked at: the text is the one argument popped.
    return Machine().PopText(text) ? 0 : kCommandArgumentFailed;
}

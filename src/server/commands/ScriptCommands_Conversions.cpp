// Engine commands that turn floats into text or ints, convert feet and yards
// to metres and find one string in another. None touches a game object.
#include "exobase/CExoText.h"
#include "exobase/FloatConversions.h"
#include "script/CScriptVirtualMachine.h"
#include "script/ScriptConstants.h"
#include "server/commands/CQVVirtualMachineCommands.h"
#include "server/commands/ScriptArguments.h"

using namespace ScriptVm;

namespace {

constexpr std::int32_t kFloatToString = 3;
constexpr std::int32_t kFindSubString = 66;
constexpr std::int32_t kFeetToMeters = 218;
constexpr std::int32_t kYardsToMeters = 219;
constexpr std::int32_t kFloatToInt = 231;

constexpr float kMetresPerFoot = 0.3048f;
constexpr float kMetresPerYard = 0.9144f;

// The field width and the decimals of FloatToString are held to these.
constexpr std::int32_t kMaxWidth = 18;
constexpr std::int32_t kMaxDecimals = 9;

std::int32_t ClampTo(std::int32_t value, std::int32_t highest)
{
    return value < 0 ? 0 : (value > highest ? highest : value);
}

} // namespace

void CQVVirtualMachineCommands::RegisterConversionCommands()
{
    Register(kFloatToString, &CQVVirtualMachineCommands::ExecuteCommandFloatToString);
    Register(kFindSubString, &CQVVirtualMachineCommands::ExecuteCommandFindSubString);
    Register(kFeetToMeters, &CQVVirtualMachineCommands::ExecuteCommandToMeters);
    Register(kYardsToMeters, &CQVVirtualMachineCommands::ExecuteCommandToMeters);
    Register(kFloatToInt, &CQVVirtualMachineCommands::ExecuteCommandFloatToInt);
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandFloatToString(std::int32_t, std::int32_t argumentCount)
{
    ScriptArguments arguments;
    if (!PopScriptArguments(Machine(), "fii", 3, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    const std::int32_t width = ClampTo(arguments[1].integer, kMaxWidth);
    const std::int32_t decimals = ClampTo(arguments[2].integer, kMaxDecimals);
    // Fixed-point text in the field, and the line feed the command has
    // always ended it with.
    CExoText text;
    text.Format("%*.*f\n", width, decimals, static_cast<double>(arguments[0].real));
    return Machine().PushText(text) != 0 ? 0 : kCommandResultFailed;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandFindSubString(std::int32_t, std::int32_t argumentCount)
{
    ScriptArguments arguments;
    if (!PopScriptArguments(Machine(), "ss", 2, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    // An empty text or search string finds nothing.
    const std::int32_t at = arguments[0].text.FindSubstring(arguments[1].text, 0);
    return Machine().PushInt(at) != 0 ? 0 : kCommandResultFailed;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandToMeters(std::int32_t command, std::int32_t)
{
    float length = 0.0f;
    if (!Machine().PopFloat(length)) {
        return kCommandArgumentFailed;
    }
    const float factor = command == kFeetToMeters ? kMetresPerFoot : kMetresPerYard;
    return Machine().PushFloat(length * factor) != 0 ? 0 : kCommandResultFailed;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandFloatToInt(std::int32_t, std::int32_t)
{
    float value = 0.0f;
    if (!Machine().PopFloat(value)) {
        return kCommandArgumentFailed;
    }
    return Machine().PushInt(SaturatingInt32(value)) != 0 ? 0 : kCommandResultFailed;
}

// Engine commands for the arithmetic beyond the four basic operations: float
// functions in degrees, absolute values, dice and the conversion between a
// facing angle and a direction vector. None touches a game object.
#include <climits>
#include <cmath>

#include "exobase/Vector.h"
#include "script/CScriptVirtualMachine.h"
#include "script/ScriptConstants.h"
#include "server/rules/CQVRules.h"
#include "server/commands/CQVVirtualMachineCommands.h"

using namespace ScriptVm;

namespace {

constexpr std::int32_t kAbsFloat = 67;
constexpr std::int32_t kCosDegrees = 68;
constexpr std::int32_t kSinDegrees = 69;
constexpr std::int32_t kTanDegrees = 70;
constexpr std::int32_t kAcosDegrees = 71;
constexpr std::int32_t kAsinDegrees = 72;
constexpr std::int32_t kAtanDegrees = 73;
constexpr std::int32_t kNaturalLog = 74;
constexpr std::int32_t kPower = 75;
constexpr std::int32_t kSquareRoot = 76;
constexpr std::int32_t kAbsInt = 77;
// RollD2 to RollD100 are one unbroken run of numbers, 95 to 103. Registration loops over the run
// and the dice handler subtracts kRollD2 to index kDieSides, so moving either end means changing
// that table too.
constexpr std::int32_t kRollD2 = 95;
constexpr std::int32_t kRollD100 = 103;
constexpr std::int32_t kAngleToVector = 144;
constexpr std::int32_t kVectorToAngle = 145;

// The single-precision value of pi / 180 widened to double, and the
// single-precision radian-to-degree factor, as the commands have always
// converted.
constexpr double kCommandDegreesToRadians = 0.01745329238474369;
// A float times this float stays in single precision. Widening the factor to double could change
// the last bits of the angles that scripts compare.
constexpr float kCommandRadiansToDegrees = 57.2957763671875f;

// Die sizes of RollD2 to RollD100, by command number.
constexpr std::int32_t kDieSides[] = {2, 3, 4, 6, 8, 10, 12, 20, 100};
// The rules' roller takes an 8-bit count.
constexpr std::uint32_t kDiceCountMask = 0xFF;

// Turns the outcome of the push into a handler's return code: 0 once the float is on the stack,
// kCommandResultFailed when the machine refuses it.
std::int32_t PushFloatResult(CScriptVirtualMachine& machine, float value)
{
    return machine.PushFloat(value) ? 0 : kCommandResultFailed;
}

} // namespace

// Binds command numbers to handlers. Commands that share a handler are told apart by the number
// passed to it at run time, so a further command bound to a shared handler also needs its own case
// there.
void CQVVirtualMachineCommands::RegisterMathCommands()
{
    Register(kAbsFloat, &CQVVirtualMachineCommands::ExecuteCommandAbsFloat);
    Register(kCosDegrees, &CQVVirtualMachineCommands::ExecuteCommandTrigonometry);
    Register(kSinDegrees, &CQVVirtualMachineCommands::ExecuteCommandTrigonometry);
    Register(kTanDegrees, &CQVVirtualMachineCommands::ExecuteCommandTrigonometry);
    Register(kAcosDegrees, &CQVVirtualMachineCommands::ExecuteCommandInverseTrigonometry);
    Register(kAsinDegrees, &CQVVirtualMachineCommands::ExecuteCommandInverseTrigonometry);
    Register(kAtanDegrees, &CQVVirtualMachineCommands::ExecuteCommandAtanDegrees);
    Register(kNaturalLog, &CQVVirtualMachineCommands::ExecuteCommandNaturalLog);
    Register(kPower, &CQVVirtualMachineCommands::ExecuteCommandPower);
    Register(kSquareRoot, &CQVVirtualMachineCommands::ExecuteCommandSquareRoot);
    Register(kAbsInt, &CQVVirtualMachineCommands::ExecuteCommandAbsInt);
    for (std::int32_t command = kRollD2; command <= kRollD100; ++command) {
        Register(command, &CQVVirtualMachineCommands::ExecuteCommandRollDice);
    }
    Register(kAngleToVector, &CQVVirtualMachineCommands::ExecuteCommandAngleToVector);
    Register(kVectorToAngle, &CQVVirtualMachineCommands::ExecuteCommandVectorToAngle);
}

// The handlers here share one pattern: pop the arguments, return kCommandArgumentFailed at once if
// a pop fails, with nothing pushed, and otherwise push exactly one result.
std::int32_t CQVVirtualMachineCommands::ExecuteCommandAbsFloat(std::int32_t, std::int32_t)
{
    float value = 0.0f;
    if (!Machine().PopFloat(value)) {
        return kCommandArgumentFailed;
    }
    return PushFloatResult(Machine(), std::fabs(value));
}

// Cosine and sine are matched by number and anything else becomes a tangent. The work is done in
// double and narrowed only for the push.
std::int32_t CQVVirtualMachineCommands::ExecuteCommandTrigonometry(std::int32_t command, std::int32_t)
{
    float degrees = 0.0f;
    if (!Machine().PopFloat(degrees)) {
        return kCommandArgumentFailed;
    }
    // The factor is slightly smaller than the exact pi / 180, so 90 degrees lands just below a
    // right angle: its cosine is about 1.2e-8 instead of 0, and its tangent a finite value near
    // 8.2e7.
    const double radians = static_cast<double>(degrees) * kCommandDegreesToRadians;
    const double result = command == kCosDegrees   ? std::cos(radians)
                          : command == kSinDegrees ? std::sin(radians)
                                                   : std::tan(radians);
    return PushFloatResult(Machine(), static_cast<float>(result));
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandInverseTrigonometry(std::int32_t command,
                                                                          std::int32_t)
{
    float value = 0.0f;
    if (!Machine().PopFloat(value)) {
        return kCommandArgumentFailed;
    }
    float result = 0.0f;
    // Outside -1 to 1 acos and asin have no real answer and would give NaN. Such input, 1.5 for
    // instance, keeps the 0 set above, and so does NaN, which fails the comparison.
    if (std::fabs(value) <= 1.0f) {
        const double radians = command == kAcosDegrees ? std::acos(static_cast<double>(value))
                                                       : std::asin(static_cast<double>(value));
        // The radians are narrowed before they are scaled, so the product is a single-precision
        // one. An input of 0.5 gives about 60 degrees for the arc cosine and 30 for the arc sine.
        result = static_cast<float>(radians) * kCommandRadiansToDegrees;
    }
    return PushFloatResult(Machine(), result);
}

// The arc tangent is defined for every real input, so no range test is needed. An input of 1 gives
// about 45, and results stay between -90 and 90.
std::int32_t CQVVirtualMachineCommands::ExecuteCommandAtanDegrees(std::int32_t, std::int32_t)
{
    float value = 0.0f;
    if (!Machine().PopFloat(value)) {
        return kCommandArgumentFailed;
    }
    const auto radians = static_cast<float>(std::atan(static_cast<double>(value)));
    return PushFloatResult(Machine(), radians * kCommandRadiansToDegrees);
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandNaturalLog(std::int32_t, std::int32_t)
{
    float value = 0.0f;
    if (!Machine().PopFloat(value)) {
        return kCommandArgumentFailed;
    }
    // Zero and negative input give 0 instead of the minus infinity or NaN of std::log. A script
    // therefore can't tell them from an input of 1, whose logarithm is also 0.
    const float result = value > 0.0f ? static_cast<float>(std::log(static_cast<double>(value))) : 0.0f;
    return PushFloatResult(Machine(), result);
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandPower(std::int32_t, std::int32_t)
{
    float base = 0.0f;
    float exponent = 0.0f;
    // The base is popped first, then the exponent; swapping the two would turn 2 to the power 3,
    // which is 8, into 9.
    if (!Machine().PopFloat(base) || !Machine().PopFloat(exponent)) {
        return kCommandArgumentFailed;
    }
    // Zero to a negative power is a division by zero and would give infinity; the script gets 0
    // instead. Zero to the power 0 still goes to std::pow, which gives 1.
    const float result =
        base == 0.0f && exponent < 0.0f
            ? 0.0f
            : static_cast<float>(std::pow(static_cast<double>(base), static_cast<double>(exponent)));
    return PushFloatResult(Machine(), result);
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandSquareRoot(std::int32_t, std::int32_t)
{
    float value = 0.0f;
    if (!Machine().PopFloat(value)) {
        return kCommandArgumentFailed;
    }
    // A negative value gives 0, not NaN.
    return PushFloatResult(Machine(), value > 0.0f ? std::sqrt(value) : 0.0f);
}

// The test for INT_MIN has to come before std::abs, whose result for that value does not fit an
// int and is undefined behaviour. So -5 gives 5, while -2147483648 is pushed back unchanged.
std::int32_t CQVVirtualMachineCommands::ExecuteCommandAbsInt(std::int32_t, std::int32_t)
{
    std::int32_t value = 0;
    if (!Machine().PopInt(value)) {
        return kCommandArgumentFailed;
    }
    // The most negative int has no positive counterpart and stays as it is.
    const std::int32_t result = value == INT_MIN ? value : std::abs(value);
    return Machine().PushInt(result) ? 0 : kCommandResultFailed;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandRollDice(std::int32_t command,
                                                               std::int32_t argumentCount)
{
    // The count is the die's only argument: a call passing any other number
    // of arguments rolls one die and takes nothing off the stack.
    std::int32_t count = 1;
    if (argumentCount == 1 && !Machine().PopInt(count)) {
        return kCommandArgumentFailed;
    }
    // Zero and negative counts roll one die. This must precede the mask below, which would turn -1
    // into 255 dice.
    if (count < 2) {
        count = 1;
    }
    // Command 98, for example, is entry 3 of the table, the 8-sided die.
    const std::int32_t sides = kDieSides[command - kRollD2];
    // The mask keeps the low eight bits, so a count of 300 rolls 44 dice. At most 255 dice of 100
    // sides add up to 25500, which fits the 16-bit sum.
    const std::uint16_t sum =
        CQVRules::RollDice(static_cast<std::uint32_t>(count) & kDiceCountMask, sides);
    return Machine().PushInt(sum) ? 0 : kCommandResultFailed;
}

// Angles run from the x axis towards the y axis in the ground plane: 0 gives (1, 0, 0) and 90
// gives about (0, 1, 0). The vector has length 1 and no height.
std::int32_t CQVVirtualMachineCommands::ExecuteCommandAngleToVector(std::int32_t, std::int32_t)
{
    float degrees = 0.0f;
    if (!Machine().PopFloat(degrees)) {
        return kCommandArgumentFailed;
    }
    const float radians = degrees * kDegreesToRadians;
    return Machine().PushVector({std::cos(radians), std::sin(radians), 0.0f}) ? 0 : kCommandResultFailed;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandVectorToAngle(std::int32_t, std::int32_t)
{
    Vector direction;
    if (!Machine().PopVector(direction)) {
        return kCommandArgumentFailed;
    }
    const Vector unit = direction.Normalized();
    const float angle =
        static_cast<float>(std::acos(static_cast<double>(unit.x))) * kCommandRadiansToDegrees;
    // The arc cosine alone covers 0 to 180 degrees and can't tell the two sides of the x axis
    // apart, so a negative y mirrors the angle. The direction (0, -1, 0) has an arc cosine of 90
    // and gives 270.
    return PushFloatResult(Machine(), unit.y < 0.0f ? 360.0f - angle : angle);
}

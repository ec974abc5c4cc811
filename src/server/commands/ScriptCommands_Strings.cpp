// Engine commands for the script language's values: random numbers, string
// slicing and case, conversions between ints, floats, strings and object ids,
// vector arithmetic, making a location, rounds, turns and hours in seconds,
// talk-table look-ups, pattern tests and random names. None touches a game
// object; the hour length comes from the main world clock.
#include <cmath>

#include "exobase/CExoText.h"
#include "exobase/Vector.h"
#include "platform/WinRuntime.h"
#include "resources/CQVNameGen.h"
#include "resources/CTlkTable.h"
#include "script/CScriptVirtualMachine.h"
#include "script/ScriptConstants.h"
#include "server/app/CQVWorldClock.h"
#include "server/app/CServerExoApp.h"
#include "server/commands/CQVSLocation.h"
#include "server/commands/CQVVirtualMachineCommands.h"
#include "server/commands/CScriptPatternMatcher.h"
#include "server/commands/ScriptArguments.h"

using namespace ScriptVm;

namespace {

// Handlers here take their arguments from the script machine's stack, compute one value and push
// it back, mostly through small helpers that turn the push's outcome into a command status.
// Closely related commands share a handler that chooses by command number, such as upper and lower
// case or rounds, turns and hours. A failed pop ends the command with kCommandArgumentFailed
// before anything is pushed. The handlers keep nothing between calls: the talk table, the world
// clock and the name table are fetched anew each time.
constexpr std::int32_t kRandom = 0;
constexpr std::int32_t kGetStringLength = 59;
constexpr std::int32_t kGetStringUpperCase = 60;
constexpr std::int32_t kGetStringLowerCase = 61;
constexpr std::int32_t kGetStringRight = 62;
constexpr std::int32_t kGetStringLeft = 63;
constexpr std::int32_t kInsertString = 64;
constexpr std::int32_t kGetSubString = 65;
constexpr std::int32_t kIntToString = 92;
constexpr std::int32_t kVectorMagnitude = 104;
constexpr std::int32_t kRoundsToSeconds = 121;
constexpr std::int32_t kHoursToSeconds = 122;
constexpr std::int32_t kTurnsToSeconds = 123;
constexpr std::int32_t kVectorNormalize = 137;
constexpr std::int32_t kVector = 142;
constexpr std::int32_t kMatchStringPattern = 177;
constexpr std::int32_t kLocation = 215;
constexpr std::int32_t kIntToFloat = 230;
constexpr std::int32_t kStringToInt = 232;
constexpr std::int32_t kStringToFloat = 233;
constexpr std::int32_t kGetStringByStrRef = 239;
constexpr std::int32_t kRandomName = 249;
constexpr std::int32_t kObjectToString = 272;
constexpr std::int32_t kIntToHexString = 396;
constexpr std::int32_t kGetStrRefSoundDuration = 571;

// A combat round lasts 3 s and a turn 10 rounds.
constexpr float kSecondsPerRound = 3.0f;
constexpr float kRoundsPerTurn = 10.0f;
// Used for hours only, where the number of minutes comes from the world clock.
constexpr float kSecondsPerMinute = 60.0f;
// The pattern command tests whole texts.
constexpr std::int32_t kMatchWholeText = 1;
// The talk table's main-file variant.
constexpr std::uint8_t kMainVariant = 0;
// The letter-probability resource random names are made from.
constexpr const char* kRandomNameTable = "names";

// The machine answers non-zero for a successful push, while a command answers 0 for success, so
// this helper and the three after it turn one into the other.
std::int32_t PushIntResult(CScriptVirtualMachine& machine, std::int32_t value)
{
    return machine.PushInt(value) != 0 ? 0 : kCommandResultFailed;
}

std::int32_t PushFloatResult(CScriptVirtualMachine& machine, float value)
{
    return machine.PushFloat(value) != 0 ? 0 : kCommandResultFailed;
}

std::int32_t PushTextResult(CScriptVirtualMachine& machine, const CExoText& value)
{
    return machine.PushText(value) != 0 ? 0 : kCommandResultFailed;
}

std::int32_t PushVectorResult(CScriptVirtualMachine& machine, const Vector& value)
{
    return machine.PushVector(value) != 0 ? 0 : kCommandResultFailed;
}

// The talk-table entry of the reference in the main-file variant; false when
// there is no table or the fetch fails.
bool FetchMainEntry(std::int32_t reference, CTlkEntry& entry)
{
    CTlkTable* const table = GetTlkTable();
    // The cast makes a negative reference a very large one: -1 becomes 4294967295. The sound
    // duration command turns negative references away before it gets here.
    return table != nullptr && table->FetchVariant(static_cast<std::uint32_t>(reference), entry, kMainVariant);
}

} // namespace

void CQVVirtualMachineCommands::RegisterStringCommands()
{
    Register(kRandom, &CQVVirtualMachineCommands::ExecuteCommandRandom);
    Register(kGetStringLength, &CQVVirtualMachineCommands::ExecuteCommandGetStringLength);
    // Where two or three commands share a handler, it tests for some of the numbers and treats the
    // rest as the remaining case. Another command registered to such a handler needs a branch of
    // its own there.
    Register(kGetStringUpperCase, &CQVVirtualMachineCommands::ExecuteCommandStringCase);
    Register(kGetStringLowerCase, &CQVVirtualMachineCommands::ExecuteCommandStringCase);
    Register(kGetStringRight, &CQVVirtualMachineCommands::ExecuteCommandStringEnd);
    Register(kGetStringLeft, &CQVVirtualMachineCommands::ExecuteCommandStringEnd);
    Register(kInsertString, &CQVVirtualMachineCommands::ExecuteCommandInsertString);
    Register(kGetSubString, &CQVVirtualMachineCommands::ExecuteCommandGetSubString);
    Register(kIntToString, &CQVVirtualMachineCommands::ExecuteCommandIntToText);
    Register(kIntToHexString, &CQVVirtualMachineCommands::ExecuteCommandIntToText);
    Register(kVectorMagnitude, &CQVVirtualMachineCommands::ExecuteCommandVectorMagnitude);
    Register(kRoundsToSeconds, &CQVVirtualMachineCommands::ExecuteCommandToSeconds);
    Register(kHoursToSeconds, &CQVVirtualMachineCommands::ExecuteCommandToSeconds);
    Register(kTurnsToSeconds, &CQVVirtualMachineCommands::ExecuteCommandToSeconds);
    Register(kVectorNormalize, &CQVVirtualMachineCommands::ExecuteCommandVectorNormalize);
    Register(kVector, &CQVVirtualMachineCommands::ExecuteCommandVector);
    Register(kMatchStringPattern, &CQVVirtualMachineCommands::ExecuteCommandMatchStringPattern);
    Register(kLocation, &CQVVirtualMachineCommands::ExecuteCommandLocation);
    Register(kIntToFloat, &CQVVirtualMachineCommands::ExecuteCommandIntToFloat);
    Register(kStringToInt, &CQVVirtualMachineCommands::ExecuteCommandStringToNumber);
    Register(kStringToFloat, &CQVVirtualMachineCommands::ExecuteCommandStringToNumber);
    Register(kGetStringByStrRef, &CQVVirtualMachineCommands::ExecuteCommandGetStringByStrRef);
    Register(kRandomName, &CQVVirtualMachineCommands::ExecuteCommandRandomName);
    Register(kObjectToString, &CQVVirtualMachineCommands::ExecuteCommandObjectToString);
    Register(kGetStrRefSoundDuration, &CQVVirtualMachineCommands::ExecuteCommandGetStrRefSoundDuration);
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandRandom(std::int32_t, std::int32_t)
{
    std::int32_t range = 0;
    if (!Machine().PopInt(range)) {
        return kCommandArgumentFailed;
    }
    // Stays 0 for the ranges 0 and -1, which skip the draw altogether.
    std::int32_t result = 0;
    // A range of -1 would only ever give 0, and 0 has no remainder.
    if (range != 0 && range != -1) {
        const std::int32_t drawn = Zel::rand() % range;
        // In C++ a remainder takes its sign from the number divided, not from the range, so a
        // negative range is applied by negating. A draw of 17 gives 2 for a range of 5 and -2 for
        // a range of -5; the range itself is never reached.
        result = range < 0 ? -drawn : drawn;
    }
    return PushIntResult(Machine(), result);
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandGetStringLength(std::int32_t, std::int32_t)
{
    CExoText text;
    if (!Machine().PopText(text)) {
        return kCommandArgumentFailed;
    }
    return PushIntResult(Machine(), text.Length());
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandStringCase(std::int32_t command, std::int32_t)
{
    CExoText text;
    if (!Machine().PopText(text)) {
        return kCommandArgumentFailed;
    }
    // Any command other than upper case is taken as lower case.
    return PushTextResult(Machine(), command == kGetStringUpperCase ? text.ToUpper() : text.ToLower());
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandStringEnd(std::int32_t command, std::int32_t)
{
    CExoText text;
    std::int32_t count = 0;
    // Arguments come off in the order the script lists them, text before count, and the || stops
    // at the first pop that fails.
    if (!Machine().PopText(text) || !Machine().PopInt(count)) {
        return kCommandArgumentFailed;
    }
    // The count is handed on as the script gave it, so Right and Left decide what a negative or
    // too large one yields.
    return PushTextResult(Machine(), command == kGetStringRight ? text.Right(count) : text.Left(count));
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandInsertString(std::int32_t, std::int32_t)
{
    CExoText destination;
    CExoText insertion;
    std::int32_t position = 0;
    // The order of the first two pops matters: both are texts, so swapping them would not fail but
    // would insert the destination into the insertion.
    if (!Machine().PopText(destination) || !Machine().PopText(insertion) || !Machine().PopInt(position)) {
        return kCommandArgumentFailed;
    }
    // Changes the popped text in place, and that same text is then pushed as the result.
    destination.InsertAt(insertion, position);
    return PushTextResult(Machine(), destination);
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandGetSubString(std::int32_t, std::int32_t)
{
    CExoText text;
    std::int32_t start = 0;
    std::int32_t count = 0;
    if (!Machine().PopText(text) || !Machine().PopInt(start) || !Machine().PopInt(count)) {
        return kCommandArgumentFailed;
    }
    return PushTextResult(Machine(), text.Mid(start, count));
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandIntToText(std::int32_t command, std::int32_t)
{
    std::int32_t value = 0;
    if (!Machine().PopInt(value)) {
        return kCommandArgumentFailed;
    }
    CExoText text;
    if (command == kIntToHexString) {
        // Padded to eight digits with a prefix: 255 gives 0x000000ff and -1 gives 0xffffffff. The
        // cast is there because %x expects an unsigned value.
        text.Format("0x%08x", static_cast<unsigned int>(value));
    } else {
        text.Format("%i", value);
    }
    return PushTextResult(Machine(), text);
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandObjectToString(std::int32_t, std::int32_t)
{
    ObjectId target = kInvalidObjectId;
    if (!Machine().PopObjectId(target)) {
        return kCommandArgumentFailed;
    }
    CExoText text;
    // Unlike the hex command for ints, this writes bare digits with no prefix or padding, so an id
    // of 255 becomes "ff".
    text.Format("%x", static_cast<unsigned int>(target));
    return PushTextResult(Machine(), text);
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandVectorMagnitude(std::int32_t, std::int32_t)
{
    Vector value;
    if (!Machine().PopVector(value)) {
        return kCommandArgumentFailed;
    }
    return PushFloatResult(Machine(), value.Magnitude());
}

// Serves rounds, turns and hours. The count may be zero or negative, and the result then follows
// its sign.
std::int32_t CQVVirtualMachineCommands::ExecuteCommandToSeconds(std::int32_t command, std::int32_t)
{
    std::int32_t count = 0;
    if (!Machine().PopInt(count)) {
        return kCommandArgumentFailed;
    }
    // This is already the answer for rounds: 4 rounds make 12 s.
    float seconds = static_cast<float>(count) * kSecondsPerRound;
    if (command == kTurnsToSeconds) {
        // Builds on the round value: 2 turns make 2 x 3 x 10 = 60 s.
        seconds *= kRoundsPerTurn;
    } else if (command == kHoursToSeconds) {
        const CServerExoApp* const server = GetServerExoApp();
        const CQVWorldClock* const clock = server != nullptr ? server->GetMainClock() : nullptr;
        // Without a server or a main clock the default hour length is used, so the command still
        // answers.
        const std::uint32_t minutes = clock != nullptr ? clock->GetMinutesPerHour() : CQVWorldClock::kDefaultMinutesPerHour;
        // Starts again from the count instead of scaling the round value. With 2 minutes to the
        // hour, 3 hours make 3 x 60 x 2 = 360 s.
        seconds = static_cast<float>(count) * kSecondsPerMinute * static_cast<float>(minutes);
    }
    return PushFloatResult(Machine(), seconds);
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandVectorNormalize(std::int32_t, std::int32_t)
{
    Vector value;
    if (!Machine().PopVector(value)) {
        return kCommandArgumentFailed;
    }
    // The zero vector has no direction and stays as it is; Normalized turns
    // any other vector too short to have one into the x axis.
    const Vector zero{};
    // Only a vector equal to zero takes the first branch; Normalized is never called on it, as it
    // would come back as the x axis.
    return PushVectorResult(Machine(), value == zero ? zero : value.Normalized());
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandVector(std::int32_t, std::int32_t argumentCount)
{
    ScriptArguments arguments;
    // All three components are required floats, popped in x, y, z order.
    if (!PopScriptArguments(Machine(), "fff", 3, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    return PushVectorResult(Machine(), Vector{arguments[0].real, arguments[1].real, arguments[2].real});
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandMatchStringPattern(std::int32_t, std::int32_t)
{
    CExoText pattern;
    CExoText text;
    // The pattern comes off before the text. Both are texts, so swapping the pops would not fail
    // but would match the wrong way round.
    if (!Machine().PopText(pattern) || !Machine().PopText(text)) {
        return kCommandArgumentFailed;
    }
    CScriptPatternMatcher matcher;
    // The pattern has to be compiled before Match is called. The matcher is local, so this is done
    // again on each call, even for the same pattern.
    matcher.Compile(pattern);
    // Match's integer is pushed unchanged as the script's answer.
    return PushIntResult(Machine(), matcher.Match(text, kMatchWholeText));
}

// Builds a location from a position and a facing in degrees, turning the angle into a direction
// vector in the ground plane.
std::int32_t CQVVirtualMachineCommands::ExecuteCommandLocation(std::int32_t, std::int32_t argumentCount)
{
    ScriptArguments arguments;
    if (!PopScriptArguments(Machine(), "vf", 2, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    // The angle is worked out in double, and only the finished cosine and sine are narrowed to
    // float.
    const double radians = static_cast<double>(arguments[1].real) * static_cast<double>(kDegreesToRadians);
    CQVSLocation location;
    location.position = arguments[0].vector;
    // A facing of 0 degrees gives (1, 0, 0) and 90 gives (0, 1, 0) apart from rounding.
    // Normalizing brings the length back to 1 after the narrowing to float.
    location.orientation =
        Vector{static_cast<float>(std::cos(radians)), static_cast<float>(std::sin(radians)), 0.0f}.Normalized();
    // A location is an engine structure and not one of the plain values the push helpers cover, so
    // it is pushed with its structure kind and the status is worked out here.
    return Machine().PushStructure(kStructureLocation, &location) != 0 ? 0 : kCommandResultFailed;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandIntToFloat(std::int32_t, std::int32_t)
{
    std::int32_t value = 0;
    if (!Machine().PopInt(value)) {
        return kCommandArgumentFailed;
    }
    // A float holds whole numbers exactly only up to 16777216; beyond that some are rounded, so
    // 16777217 comes out as 16777216.
    return PushFloatResult(Machine(), static_cast<float>(value));
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandStringToNumber(std::int32_t command, std::int32_t)
{
    CExoText text;
    if (!Machine().PopText(text)) {
        return kCommandArgumentFailed;
    }
    // The two commands share the pop but push different types, so each needs its own conversion
    // and its own helper.
    return command == kStringToInt ? PushIntResult(Machine(), text.ToInt())
                                   : PushFloatResult(Machine(), text.ToFloat());
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandGetStringByStrRef(std::int32_t, std::int32_t)
{
    std::int32_t reference = 0;
    if (!Machine().PopInt(reference)) {
        return kCommandArgumentFailed;
    }
    CTlkEntry entry;
    // A failed look-up is not a command failure. With no talk table the entry stays as it was
    // constructed, and its text is what the script gets.
    FetchMainEntry(reference, entry);
    return PushTextResult(Machine(), entry.text);
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandGetStrRefSoundDuration(std::int32_t, std::int32_t)
{
    std::int32_t reference = 0;
    if (!Machine().PopInt(reference)) {
        return kCommandArgumentFailed;
    }
    CTlkEntry entry;
    // The sign is tested first, since the look-up would turn a negative reference into a large
    // unsigned one.
    const bool found = reference >= 0 && FetchMainEntry(reference, entry);
    // The entry's length is read only after a successful fetch; otherwise the script gets 0
    // seconds.
    return PushFloatResult(Machine(), found ? entry.soundLength : 0.0f);
}

// Takes nothing from the stack. The generator is local, so the table is loaded again for each
// name.
std::int32_t CQVVirtualMachineCommands::ExecuteCommandRandomName(std::int32_t, std::int32_t)
{
    CQVNameGen generator;
    CExoText name;
    // Names are generated only once the table has loaded. If loading fails, the name stays as
    // constructed and is pushed all the same, so the command still succeeds.
    if (generator.LoadTable(kRandomNameTable)) {
        name = generator.GenerateName(0);
    }
    return PushTextResult(Machine(), name);
}

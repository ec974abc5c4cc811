// Engine commands for an area's background and battle music and for the
// placed sound objects. The area's music lives in its ambient-sound object,
// whose setters tell the players; a sound object forwards its own changes
// to the players or to its client copy.
#include <string>

#include "exobase/FloatConversions.h"
#include "script/CScriptVirtualMachine.h"
#include "script/ScriptConstants.h"
#include "server/app/CServerExoApp.h"
#include "server/commands/CQVVirtualMachineCommands.h"
#include "server/commands/ScriptArguments.h"
#include "server/world/CQVSAmbientSound.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSSoundObject.h"

using namespace ScriptVm;

namespace {

// Routes script commands for music and placed sounds to the objects that hold the settings. The
// area commands share one path that pops the arguments, finds the area and hands its ambient sound
// to a callback, which picks the setter by command number. The sound object commands split into a
// handler that changes a sound and one that reads it. When the id finds nothing, a change is
// skipped and returns 0, while a read still pushes 0 so the script gets its result. Each handler's
// switch leaves one real command to its default branch, so a newly registered number needs a case
// of its own.
constexpr std::int32_t kSoundObjectSetPitch = 124;
constexpr std::int32_t kSoundObjectGetPitch = 188;
constexpr std::int32_t kSoundObjectPlay = 413;
constexpr std::int32_t kSoundObjectStop = 414;
constexpr std::int32_t kSoundObjectSetVolume = 415;
constexpr std::int32_t kSoundObjectSetPosition = 416;
constexpr std::int32_t kMusicBackgroundPlay = 425;
constexpr std::int32_t kMusicBackgroundStop = 426;
constexpr std::int32_t kMusicBackgroundSetDelay = 427;
constexpr std::int32_t kMusicBackgroundChangeDay = 428;
constexpr std::int32_t kMusicBackgroundChangeNight = 429;
constexpr std::int32_t kMusicBattlePlay = 430;
constexpr std::int32_t kMusicBattleStop = 431;
constexpr std::int32_t kMusicBattleChange = 432;
constexpr std::int32_t kMusicBackgroundGetBattleTrack = 569;
constexpr std::int32_t kSoundObjectGetPitchVariance = 689;
constexpr std::int32_t kSoundObjectSetPitchVariance = 690;
constexpr std::int32_t kSoundObjectGetVolume = 691;
constexpr std::int32_t kSoundObjectFadeAndStop = 745;

constexpr float kMillisecondsPerSecond = 1000.0f;

// The arguments after the sound object, by command.
const char* SoundObjectSignature(std::int32_t command)
{
    // The string must match what the branch in ExecuteCommandSetSoundObject reads: "of" fills a
    // float, "oi" an int, "ov" a vector. Play and stop fall to the default, as they take only the
    // object.
    switch (command) {
    case kSoundObjectSetPitch:
    case kSoundObjectSetPitchVariance:
    case kSoundObjectFadeAndStop:
        return "of";
    case kSoundObjectSetVolume:
        return "oi";
    case kSoundObjectSetPosition:
        return "ov";
    default:
        return "o";
    }
}

CQVSSoundObject* FindSoundObject(ObjectId id)
{
    CServerExoApp* const server = GetServerExoApp();
    // Gives null when there is no server, so callers need just one null test.
    return server != nullptr ? server->FindSoundObject(id) : nullptr;
}

} // namespace

void CQVVirtualMachineCommands::RegisterMusicCommands()
{
    // Works because the numbers from 425 to 432 have no gaps and all belong to one handler. Both
    // ends are included, which makes eight commands.
    for (std::int32_t command = kMusicBackgroundPlay; command <= kMusicBattleChange; ++command) {
        Register(command, &CQVVirtualMachineCommands::ExecuteCommandAreaMusic);
    }
    Register(kMusicBackgroundGetBattleTrack, &CQVVirtualMachineCommands::ExecuteCommandGetBattleTrack);
    // These numbers are scattered, so they are listed instead of counted through. The getters are
    // kept apart below because their handler pushes a result.
    for (const std::int32_t command : {kSoundObjectSetPitch, kSoundObjectPlay, kSoundObjectStop, kSoundObjectSetVolume,
                                       kSoundObjectSetPosition, kSoundObjectSetPitchVariance,
                                       kSoundObjectFadeAndStop}) {
        Register(command, &CQVVirtualMachineCommands::ExecuteCommandSetSoundObject);
    }
    for (const std::int32_t command : {kSoundObjectGetPitch, kSoundObjectGetPitchVariance, kSoundObjectGetVolume}) {
        Register(command, &CQVVirtualMachineCommands::ExecuteCommandGetSoundObject);
    }
}

// The shared path of the area music commands. The callback runs before this returns, and only if
// the area was found.
std::int32_t CQVVirtualMachineCommands::SetAreaSoundValue(
    std::int32_t argumentCount, const std::function<void(CQVSAmbientSound&, std::int32_t)>& set)
{
    ScriptArguments arguments;
    // Only the area is required, since play and stop have no use for a value.
    if (!PopScriptArguments(Machine(), "oi", 1, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    if (CQVSArea* const area = FindServerArea(arguments[0].object)) {
        set(area->GetAmbientSound(), arguments[1].integer);
    }
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandAreaMusic(std::int32_t command, std::int32_t argumentCount)
{
    // The command number is captured because the callback receives just the ambient sound and the
    // value.
    return SetAreaSoundValue(argumentCount, [command](CQVSAmbientSound& music, std::int32_t value) {
        switch (command) {
        case kMusicBackgroundPlay:
            // Play and stop ignore the value and pass a fixed 1 or 0 to the same setter.
            music.PlayMusic(1);
            break;
        case kMusicBackgroundStop:
            music.PlayMusic(0);
            break;
        case kMusicBackgroundSetDelay:
            music.SetMusicDelay(value);
            break;
        case kMusicBackgroundChangeDay:
            music.SetMusicDay(value);
            break;
        case kMusicBackgroundChangeNight:
            music.SetMusicNight(value);
            break;
        case kMusicBattlePlay:
            music.PlayBattleMusic(1);
            break;
        case kMusicBattleStop:
            music.PlayBattleMusic(0);
            break;
        // The only registered number left is 432, which changes the battle track.
        default:
            music.SetMusicBattle(value);
            break;
        }
    });
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandGetBattleTrack(std::int32_t, std::int32_t)
{
    ObjectId areaId = kInvalidObjectId;
    if (!Machine().PopObjectId(areaId)) {
        return kCommandArgumentFailed;
    }
    const CQVSArea* const area = FindServerArea(areaId);
    // An unknown area answers 0, which a script cannot tell from an area whose stored track is 0.
    const std::int32_t track = area != nullptr ? area->GetAmbientSound().musicBattle : 0;
    return Machine().PushInt(track) != 0 ? 0 : kCommandResultFailed;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandSetSoundObject(std::int32_t command, std::int32_t)
{
    const char* const signature = SoundObjectSignature(command);
    ScriptArguments arguments;
    // The signature's length serves as both the required and the given count, so every argument is
    // mandatory: "of" needs 2, "o" needs 1. The count the machine passes in is not used.
    const auto count = static_cast<std::int32_t>(std::char_traits<char>::length(signature));
    if (!PopScriptArguments(Machine(), signature, count, count, arguments)) {
        return kCommandArgumentFailed;
    }
    CQVSSoundObject* const sound = FindSoundObject(arguments[0].object);
    // Tested after the pop, so the arguments are gone from the stack even when the sound does not
    // exist.
    if (sound == nullptr) {
        return 0;
    }
    switch (command) {
    case kSoundObjectSetPitch:
        // The client's source refuses pitches outside 0.5 to 2.
        sound->SetPitch(arguments[1].real);
        break;
    case kSoundObjectPlay:
        sound->Play();
        break;
    case kSoundObjectStop:
        sound->Stop();
        break;
    case kSoundObjectSetVolume:
        sound->SetVolume(arguments[1].integer);
        break;
    case kSoundObjectSetPosition:
        // A place that is no point (not finite) would break the area's order
        // of objects along x: the sound stays where it is.
        if (arguments[1].vector.IsFinite()) {
            // A position holding a NaN or an infinity is dropped without an error, and the command
            // still returns 0.
            sound->SetPositionAndNotify(arguments[1].vector);
        }
        break;
    case kSoundObjectSetPitchVariance:
        sound->SetPitchVariation(arguments[1].real);
        break;
    // The number left is 745, the fade. 2.5 seconds become 2500 milliseconds; 3,000,000 seconds
    // would be 3,000,000,000, past the int limit of 2,147,483,647.
    default:
        // Seconds too long for the milliseconds of an int saturate.
        sound->FadeOut(SaturatingInt32(arguments[1].real * kMillisecondsPerSecond));
        break;
    }
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandGetSoundObject(std::int32_t command, std::int32_t)
{
    ObjectId soundId = kInvalidObjectId;
    if (!Machine().PopObjectId(soundId)) {
        return kCommandArgumentFailed;
    }
    const CQVSSoundObject* const sound = FindSoundObject(soundId);
    // Stays 0 until a push succeeds, and 0 is what the last line reports as a failed result.
    std::int32_t pushed = 0;
    switch (command) {
    case kSoundObjectGetPitch:
        // The value is pushed even when there is no sound, because the script expects a result.
        // The two pitch reads push floats and the volume an int, so the branches cannot share one
        // push.
        pushed = Machine().PushFloat(sound != nullptr ? sound->pitch : 0.0f);
        break;
    case kSoundObjectGetPitchVariance:
        pushed = Machine().PushFloat(sound != nullptr ? sound->pitchVariation : 0.0f);
        break;
    default:
        // An id that names no sound object has no volume: 0.
        pushed = Machine().PushInt(sound != nullptr ? sound->volume : 0);
        break;
    }
    return pushed != 0 ? 0 : kCommandResultFailed;
}

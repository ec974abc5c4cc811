// Engine commands that change presentation and server state at once: an
// area's ambient sound (played by every client whose player stands in the
// area), the client's full-screen effect switched off, the server's autosave
// request, and the party leader the in-game GUI director would restore
// after a conversation.
#include "script/CScriptVirtualMachine.h"
#include "script/ScriptConstants.h"
#include "server/app/CServerClientLink.h"
#include "server/app/CServerExoApp.h"
#include "server/commands/CQVVirtualMachineCommands.h"
#include "server/commands/ScriptArguments.h"
#include "server/world/CQVSAmbientSound.h"
#include "server/world/CQVSArea.h"

using namespace ScriptVm;

namespace {

// These numbers serve twice: as the keys given to Register and as the values the two shared
// handlers branch on.
constexpr std::int32_t kAmbientSoundPlay = 433;
constexpr std::int32_t kAmbientSoundStop = 434;
constexpr std::int32_t kAmbientSoundChangeDay = 435;
constexpr std::int32_t kAmbientSoundChangeNight = 436;
constexpr std::int32_t kEndScreenEffect = 510;
constexpr std::int32_t kRequestAutoSave = 512;
constexpr std::int32_t kAmbientSoundSetDayVolume = 567;
constexpr std::int32_t kAmbientSoundSetNightVolume = 568;
constexpr std::int32_t kCancelLeaderRestoreAfterConversation = 757;

} // namespace

void CQVVirtualMachineCommands::RegisterAmbientSoundCommands()
{
    // All six share one handler, which tells them apart by the command number it receives. A
    // number added here also needs its own case there, or it falls into the default branch.
    for (const std::int32_t command : {kAmbientSoundPlay, kAmbientSoundStop, kAmbientSoundChangeDay,
                                       kAmbientSoundChangeNight, kAmbientSoundSetDayVolume,
                                       kAmbientSoundSetNightVolume}) {
        Register(command, &CQVVirtualMachineCommands::ExecuteCommandAmbientSound);
    }
    for (const std::int32_t command : {kEndScreenEffect, kRequestAutoSave, kCancelLeaderRestoreAfterConversation}) {
        Register(command, &CQVVirtualMachineCommands::ExecuteCommandPresentationRequest);
    }
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandAmbientSound(std::int32_t command, std::int32_t argumentCount)
{
    // SetAreaSoundValue supplies the sound and the value; the lambda only chooses which setter
    // receives them. It captures the command by value, so it holds its own copy of the number.
    return SetAreaSoundValue(argumentCount, [command](CQVSAmbientSound& sound, std::int32_t value) {
        switch (command) {
        case kAmbientSoundPlay:
            // Play and stop differ only in this flag, and neither uses the value.
            sound.PlayAmbient(1);
            break;
        case kAmbientSoundStop:
            sound.PlayAmbient(0);
            break;
        case kAmbientSoundChangeDay:
            sound.SetAmbientDay(value);
            break;
        case kAmbientSoundChangeNight:
            sound.SetAmbientNight(value);
            break;
        case kAmbientSoundSetDayVolume:
            sound.SetAmbientDayVolume(value);
            break;
        // Among the registered commands only kAmbientSoundSetNightVolume gets here.
        default:
            sound.SetAmbientNightVolume(value);
            break;
        }
    });
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandPresentationRequest(std::int32_t command, std::int32_t)
{
    CServerClientLink* const link = GetServerClientLink();
    // Autosave is tested first because it goes to the server object and needs no client link, so
    // it still works when link is null.
    if (command == kRequestAutoSave) {
        if (CServerExoApp* const server = GetServerExoApp()) {
            server->RequestAutoSave();
        }
    } else if (link != nullptr && command == kEndScreenEffect) {
        link->ClearScreenEffect();
    } else if (link != nullptr) {
        // With the other two commands ruled out, this is kCancelLeaderRestoreAfterConversation; a
        // further command registered for this handler would land here too unless it is tested
        // earlier.
        link->CancelLeaderRestore();
    }
    // The script sees success even when the server or the link was absent and the request was
    // dropped.
    return 0;
}

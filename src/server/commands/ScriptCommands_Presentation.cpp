// Engine commands of the client's presentation: screen fades, the
// conversation's camera and turning, movies, the controller's rumble, the
// music volume, the area's fog colour and room animations, the renderer's
// overlay pass, feedback lines and the pop-ups of the status summary.
// Script floats are made finite and held to their ranges before use.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <limits>
#include <memory>

#include "exobase/CExoSystem.h"
#include "resources/CResName.h"
#include "script/CScriptVirtualMachine.h"
#include "script/ScriptConstants.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerClientLink.h"
#include "server/app/CServerExoApp.h"
#include "server/commands/CQVMessageData.h"
#include "server/commands/CQVVirtualMachineCommands.h"
#include "server/commands/ScriptArguments.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSFaction.h"

using namespace ScriptVm;

namespace {

// As with the position commands, these numbers both register a command and select its branch in
// the shared handlers. They are not in numeric order throughout, so look through the whole list
// before adding one.
constexpr std::int32_t kSetGamePaused = 57;
constexpr std::int32_t kStartRumblePattern = 370;
constexpr std::int32_t kStopRumblePattern = 371;
constexpr std::int32_t kDisplayFeedbackText = 374;
constexpr std::int32_t kSetCreatureWeaponsPowered = 421;
constexpr std::int32_t kSetConversationCamera = 461;
constexpr std::int32_t kSetCameraMode = 504;
constexpr std::int32_t kSetConversationOrientationLock = 505;
constexpr std::int32_t kSetConversationHeadLock = 506;
constexpr std::int32_t kSetRenderOverlayPass = 563;
constexpr std::int32_t kSetTutorialPopupsEnabled = 516;
constexpr std::int32_t kShowTutorialPopup = 517;
constexpr std::int32_t kRemoveFromFactionMembers = 573;
constexpr std::int32_t kFadeIn = 719;
constexpr std::int32_t kFadeOut = 720;
constexpr std::int32_t kPlayMovie = 733;
constexpr std::int32_t kPlayRoomAnimation = 738;
constexpr std::int32_t kSetAreaFogColor = 746;
constexpr std::int32_t kClearConversationPending = 749;
constexpr std::int32_t kDelayPlayerInteraction = 759;
constexpr std::int32_t kSetDeferredConversationFade = 760;
constexpr std::int32_t kSetStatusSummarySuppressCount = 763;
constexpr std::int32_t kSetMusicVolume = 765;
constexpr std::int32_t kIsMoviePlaying = 768;
constexpr std::int32_t kQueueMovie = 769;
constexpr std::int32_t kPlayMovieQueue = 770;

// The feedback message a script's text goes out as.
constexpr std::int32_t kScriptFeedbackMessage = 204;
// The tutorial messages ShowTutorialPopup's values 0, 1 and 2 show.
constexpr std::int32_t kScriptTutorials[] = {9, 40, 42};
// The fade directions of the in-game director's fade.
constexpr std::int32_t kFadeFromColour = 1;
// FadeOut passes this value and FadeIn passes the other one. ExecuteCommandFade is where they are
// chosen.
constexpr std::int32_t kFadeToColour = 0;

// A script float held to 0..1; no number is 0.
float UnitValue(float value)
{
    // The test for no number has to come first: comparisons with NaN are false, so clamp would
    // hand it back unchanged. Otherwise 1.7 becomes 1, -0.2 becomes 0 and infinity becomes 1.
    return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}

// A delay or duration in seconds: at least 0, no number 0, and no more than
// a day, so that a fade or delay always ends.
float Seconds(float value)
{
    // 24 * 60 * 60 seconds. Infinity comes out as 86400 and -3 as 0.
    constexpr float kLongest = 86400.0f;
    return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, kLongest);
}

// A movie a script names is a resource of the movies' folders: a plain name,
// never a path or an alias.
bool IsMovieName(const CExoText& name, const char* command)
{
    // Both movie commands pass through this check before a name reaches the client link. A refused
    // name is reported as a warning and the script continues.
    if (!name.IsEmpty() && CResName::IsPlainName(name)) {
        return true;
    }
    CExoText message;
    // The precision in the format cuts the quoted name to 32 characters, so a very long script
    // text cannot swell the warning. The command's name is put in front to show which script call
    // to look for.
    message.Format("%s: \"%.32s\" is not a movie's name", command, name.GetChars());
    ReportExoWarning(__LINE__, __FILE__, message.GetChars());
    return false;
}

// The room animation of the number: "scriptloop" and two digits at least.
CExoText RoomAnimationName(std::int32_t animation)
{
    // Room enough for any int: 10 letters, at most 11 characters for -2147483648, and the closing
    // zero make 22.
    char name[32];
    // Animation 5 becomes scriptloop05, 12 becomes scriptloop12 and 123 becomes scriptloop123. The
    // width of two pads short numbers and cuts nothing off longer ones.
    std::snprintf(name, sizeof name, "scriptloop%02d", animation);
    return CExoText(name);
}

} // namespace

// Several commands share a handler, which then chooses by number. ExecuteCommandClientSetting pops
// exactly one int and treats a number it has no case for as PlayMovieQueue, so a command may join
// it only if it takes one int and is given its own case.
void CQVVirtualMachineCommands::RegisterPresentationCommands()
{
    Register(kStartRumblePattern, &CQVVirtualMachineCommands::ExecuteCommandRumblePattern);
    Register(kStopRumblePattern, &CQVVirtualMachineCommands::ExecuteCommandRumblePattern);
    Register(kDisplayFeedbackText, &CQVVirtualMachineCommands::ExecuteCommandDisplayScriptFeedback);
    Register(kSetCreatureWeaponsPowered, &CQVVirtualMachineCommands::ExecuteCommandSetCreatureWeaponsPowered);
    Register(kSetConversationCamera, &CQVVirtualMachineCommands::ExecuteCommandSetConversationCamera);
    Register(kSetCameraMode, &CQVVirtualMachineCommands::ExecuteCommandSetCameraMode);
    Register(kSetConversationOrientationLock, &CQVVirtualMachineCommands::ExecuteCommandSetConversationTurnLock);
    Register(kSetConversationHeadLock, &CQVVirtualMachineCommands::ExecuteCommandSetConversationTurnLock);
    Register(kSetRenderOverlayPass, &CQVVirtualMachineCommands::ExecuteCommandSetRenderOverlayPass);
    Register(kRemoveFromFactionMembers, &CQVVirtualMachineCommands::ExecuteCommandRemoveFromFactionMembers);
    Register(kFadeIn, &CQVVirtualMachineCommands::ExecuteCommandFade);
    Register(kFadeOut, &CQVVirtualMachineCommands::ExecuteCommandFade);
    Register(kPlayMovie, &CQVVirtualMachineCommands::ExecuteCommandPlayMovie);
    Register(kPlayRoomAnimation, &CQVVirtualMachineCommands::ExecuteCommandPlayRoomAnimation);
    Register(kSetAreaFogColor, &CQVVirtualMachineCommands::ExecuteCommandSetAreaFogColor);
    Register(kClearConversationPending, &CQVVirtualMachineCommands::ExecuteCommandConversationPresentation);
    Register(kSetDeferredConversationFade, &CQVVirtualMachineCommands::ExecuteCommandConversationPresentation);
    Register(kDelayPlayerInteraction, &CQVVirtualMachineCommands::ExecuteCommandDelayPlayerInteraction);
    Register(kSetStatusSummarySuppressCount, &CQVVirtualMachineCommands::ExecuteCommandClientSetting);
    Register(kSetMusicVolume, &CQVVirtualMachineCommands::ExecuteCommandSetMusicVolume);
    Register(kIsMoviePlaying, &CQVVirtualMachineCommands::ExecuteCommandIsMoviePlaying);
    Register(kQueueMovie, &CQVVirtualMachineCommands::ExecuteCommandQueueMovie);
    Register(kPlayMovieQueue, &CQVVirtualMachineCommands::ExecuteCommandClientSetting);
    Register(kSetGamePaused, &CQVVirtualMachineCommands::ExecuteCommandClientSetting);
    Register(kSetTutorialPopupsEnabled, &CQVVirtualMachineCommands::ExecuteCommandClientSetting);
    Register(kShowTutorialPopup, &CQVVirtualMachineCommands::ExecuteCommandClientSetting);
}

// Start and stop take the same pattern number and both push the link's answer. Without a client
// link the answer is 0, so the script gets its int in either case.
std::int32_t CQVVirtualMachineCommands::ExecuteCommandRumblePattern(std::int32_t command, std::int32_t)
{
    std::int32_t pattern = 0;
    if (!Machine().PopInt(pattern)) {
        return kCommandArgumentFailed;
    }
    std::int32_t result = 0;
    if (CServerClientLink* const link = GetServerClientLink()) {
        result = command == kStartRumblePattern ? link->StartRumblePattern(pattern) : link->StopRumblePattern(pattern);
    }
    return Machine().PushInt(result) != 0 ? 0 : kCommandResultFailed;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandDisplayScriptFeedback(std::int32_t, std::int32_t argumentCount)
{
    // Exactly the creature and the text.
    ScriptArguments arguments;
    // The count is tested before the pop, so a call with the wrong number of arguments fails with
    // nothing taken from the stack.
    if (argumentCount != 2 || !PopScriptArguments(Machine(), "os", 2, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    // An id that is no creature drops the text quietly; the arguments have been popped by then and
    // the command succeeds.
    if (CQVSCreature* const creature = FindServerCreature(arguments[0].object)) {
        // The message data is owned here until it is moved into NotifyFeedback. After that call
        // the pointer is empty and must not be used, so all texts have to be set before it.
        auto data = std::make_unique<CQVMessageData>();
        data->SetText(0, arguments[1].text);
        creature->NotifyFeedback(kScriptFeedbackMessage, std::move(data));
    }
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandSetCreatureWeaponsPowered(std::int32_t, std::int32_t argumentCount)
{
    ScriptArguments arguments;
    if (!PopScriptArguments(Machine(), "oiii", kAllScriptArguments, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    const CQVSCreature* const creature = FindServerCreature(arguments[0].object);
    CServerClientLink* const link = GetServerClientLink();
    // The creature is looked up on the server first, so an id that is no creature is not passed
    // on. The link is handed the client's form of the id, converted from the server's, and the
    // three ints just as the script gave them.
    if (creature != nullptr && link != nullptr) {
        link->SetCreatureWeaponsPowered(ServerToClientObjectId(creature->GetId()), arguments[1].integer,
                                        arguments[2].integer, arguments[3].integer);
    }
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandSetConversationCamera(std::int32_t, std::int32_t argumentCount)
{
    // The second value is taken when passed and not used.
    ScriptArguments arguments;
    // One value is required, so scripts may call this with the camera alone or with both values.
    if (!PopScriptArguments(Machine(), "ii", 1, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    CServerClientLink* const link = GetServerClientLink();
    // The camera is passed on just while the link says a conversation is pending. At other times
    // the request is dropped, not kept for the next conversation.
    if (link != nullptr && link->IsConversationPending()) {
        link->SetConversationCamera(arguments[0].integer);
    }
    return 0;
}

// The message goes to one player, the one controlling the given object. If no player controls it,
// nothing is sent and the command still succeeds.
std::int32_t CQVVirtualMachineCommands::ExecuteCommandSetCameraMode(std::int32_t, std::int32_t argumentCount)
{
    ScriptArguments arguments;
    if (!PopScriptArguments(Machine(), "oi", kAllScriptArguments, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    const CQVSPlayer* const player = FindPlayerControlling(arguments[0].object);
    CQVSMessage* const messages = GetServerMessages();
    if (player != nullptr && messages != nullptr) {
        // The mode travels as one byte, so just the low 8 bits are kept: 2 stays 2, 258 also
        // becomes 2, and -1 becomes 255.
        messages->SendCameraMode(player->GetPlayerId(), static_cast<std::uint8_t>(arguments[1].integer & 0xFF));
    }
    return 0;
}

// Both locks share the same arguments and the same link call; they differ in the list the object
// is entered in. The int is handed on unchanged as the lock's value.
std::int32_t CQVVirtualMachineCommands::ExecuteCommandSetConversationTurnLock(std::int32_t command,
                                                                              std::int32_t argumentCount)
{
    ScriptArguments arguments;
    if (!PopScriptArguments(Machine(), "oi", kAllScriptArguments, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    CServerClientLink* const link = GetServerClientLink();
    // The object is not looked up on the server here, so the invalid id has to be turned away
    // explicitly before it is converted for the client.
    if (link != nullptr && arguments[0].object != kInvalidObjectId) {
        // The orientation lock goes to the no-turn list and the head lock to the turn-body list.
        // Any command added to this handler would fall to the second.
        const std::int32_t list = command == kSetConversationOrientationLock ? CServerClientLink::kNoTurnList
                                                                             : CServerClientLink::kTurnBodyList;
        link->SetConversationTurnLock(list, ServerToClientObjectId(arguments[0].object), arguments[1].integer);
    }
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandSetRenderOverlayPass(std::int32_t, std::int32_t argumentCount)
{
    ScriptArguments arguments;
    if (!PopScriptArguments(Machine(), "if", 1, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    if (CServerClientLink* const link = GetServerClientLink()) {
        // The link is told separately whether the second value was passed, since the number alone
        // cannot tell a value left out from one given. Any nonzero first value switches the pass
        // on.
        link->SetRenderOverlayPass(arguments[0].integer != 0, arguments[1].passed, UnitValue(arguments[1].real));
    }
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandRemoveFromFactionMembers(std::int32_t, std::int32_t)
{
    ObjectId id = kInvalidObjectId;
    if (Machine().PopObjectId(id) == 0) {
        return kCommandArgumentFailed;
    }
    // The player character goes on in a faction of its own; the members
    // left are told.
    const CQVSCreature* const creature = FindServerCreature(id);
    // A creature that is not a player character, or one without a faction, leaves the pointer
    // null. Nothing is then removed and the command succeeds all the same.
    CQVSFaction* const faction = creature != nullptr && creature->IsPlayerCharacter() ? creature->LookUpFaction()
                                                                                       : nullptr;
    // Membership is confirmed in the very faction found for the creature before RemoveMember is
    // asked to act on it.
    if (faction != nullptr && faction->IsMember(id) != 0) {
        faction->RemoveMember(id);
    }
    return 0;
}

// Takes five floats in a fixed order: two times in seconds, then the red, green and blue of the
// colour. FadeIn and FadeOut differ in nothing but the direction handed to the link.
std::int32_t CQVVirtualMachineCommands::ExecuteCommandFade(std::int32_t command, std::int32_t argumentCount)
{
    ScriptArguments arguments;
    if (!PopScriptArguments(Machine(), "fffff", kAllScriptArguments, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    // Each part is limited on its own, so one bad value does not spoil the others: 0.5, 2 and NaN
    // come out as 0.5, 1 and 0.
    const Vector colour{UnitValue(arguments[2].real), UnitValue(arguments[3].real), UnitValue(arguments[4].real)};
    if (CServerClientLink* const link = GetServerClientLink()) {
        // Both times go through Seconds, so the link receives finite values from 0 to 86400
        // whatever the script passed.
        link->StartFade(command == kFadeIn ? kFadeFromColour : kFadeToColour, colour, Seconds(arguments[0].real),
                        Seconds(arguments[1].real));
    }
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandPlayMovie(std::int32_t, std::int32_t)
{
    CExoText movie;
    if (!Machine().PopText(movie)) {
        return kCommandArgumentFailed;
    }
    CServerClientLink* const link = GetServerClientLink();
    // The link is tested first. On a server without one the name is not checked, and so a bad name
    // gives no warning there.
    if (link != nullptr && IsMovieName(movie, "PlayMovie")) {
        link->PlayMovieNow(movie);
    }
    return 0;
}

// The script gives a number and the client is given a name, which RoomAnimationName builds: number
// 3 plays scriptloop03 in the room named by the text.
std::int32_t CQVVirtualMachineCommands::ExecuteCommandPlayRoomAnimation(std::int32_t, std::int32_t argumentCount)
{
    ScriptArguments arguments;
    if (!PopScriptArguments(Machine(), "si", kAllScriptArguments, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    // An empty room name is skipped without a warning, and the number is passed to the name
    // builder without a range check of its own.
    if (CServerClientLink* const link = GetServerClientLink(); link != nullptr && !arguments[0].text.IsEmpty()) {
        link->PlayRoomAnimation(arguments[0].text, RoomAnimationName(arguments[1].integer));
    }
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandSetAreaFogColor(std::int32_t, std::int32_t argumentCount)
{
    ScriptArguments arguments;
    if (!PopScriptArguments(Machine(), "offf", kAllScriptArguments, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    CQVSArea* const area = FindServerArea(arguments[0].object);
    // An id that is not an area ends the command here, after its arguments have been popped, and
    // neither the server nor the client is changed.
    if (area == nullptr) {
        return 0;
    }
    const Vector colour{UnitValue(arguments[1].real), UnitValue(arguments[2].real), UnitValue(arguments[3].real)};
    // The colour is set on the server's area first and whether or not there is a client link. The
    // link then gets the same limited colour, so the two sides hold equal values.
    area->SetSunFogColor(colour);
    if (CServerClientLink* const link = GetServerClientLink()) {
        link->SetAreaFogColor(ServerToClientObjectId(area->GetId()), colour);
    }
    return 0;
}

// Neither command takes an argument or gives a result, so the machine's stack is not touched. One
// clears the pending mark, the other asks the link to defer the conversation's fade.
std::int32_t CQVVirtualMachineCommands::ExecuteCommandConversationPresentation(std::int32_t command, std::int32_t)
{
    if (CServerClientLink* const link = GetServerClientLink()) {
        if (command == kClearConversationPending) {
            link->SetConversationPending(false);
        } else {
            link->DeferConversationFade();
        }
    }
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandDelayPlayerInteraction(std::int32_t, std::int32_t)
{
    float seconds = 0.0f;
    if (!Machine().PopFloat(seconds)) {
        return kCommandArgumentFailed;
    }
    CServerClientLink* const link = GetServerClientLink();
    // Written as a negated comparison so that NaN is caught along with zero and negative delays. A
    // test for seconds <= 0 would be false for NaN and let it through.
    if (link == nullptr || !(seconds > 0.0f)) {
        return 0;
    }
    // The milliseconds saturate: a delay too long for them lasts as long as
    // they reach.
    constexpr double kMostMs = std::numeric_limits<std::int32_t>::max();
    // The product is limited while still a double, because converting a value outside the int's
    // range is undefined. A double also holds 2147483647 exactly, which a float does not. So 2.5
    // seconds become 2500, and 3000000 seconds, which would be 3000000000, become 2147483647,
    // nearly 25 days.
    const double ms = std::min(static_cast<double>(seconds) * 1000.0, kMostMs);
    link->DelayPlayerInteraction(static_cast<std::int32_t>(ms));
    return 0;
}

// The commands that hand the client one int: the pause, the tutorial
// option (bit 0) and messages, the status summary's count (from 0 up) and
// the movie queue's play.
std::int32_t CQVVirtualMachineCommands::ExecuteCommandClientSetting(std::int32_t command, std::int32_t)
{
    std::int32_t value = 0;
    // The value is popped before the link is looked at, so the argument is off the stack even when
    // there is no client to receive it.
    if (!Machine().PopInt(value)) {
        return kCommandArgumentFailed;
    }
    CServerClientLink* const link = GetServerClientLink();
    if (link == nullptr) {
        return 0;
    }
    switch (command) {
    case kSetGamePaused:
        link->SetGamePaused(value);
        break;
    case kSetTutorialPopupsEnabled:
        // The other bits are ignored: 1 and 3 enable the pop-ups, 0 and 2 disable them.
        link->SetTutorialPopupsEnabled((value & 1) != 0);
        break;
    case kShowTutorialPopup:
        // The script's value is an index and must be checked at both ends before it is used as
        // one. 0 shows message 9, 1 shows 40 and 2 shows 42; 3 or -1 shows nothing. A longer table
        // widens the range by itself, as the limit is taken from its size.
        if (value >= 0 && value < static_cast<std::int32_t>(std::size(kScriptTutorials))) {
            link->ShowTutorialMessage(kScriptTutorials[value]);
        }
        break;
    case kSetStatusSummarySuppressCount:
        // A negative count is ignored and leaves the count already set as it was, while 0 is
        // passed on like any other.
        if (value >= 0) {
            link->SetStatusSummarySuppressCount(value);
        }
        break;
    default:
        // PlayMovieQueue arrives here. Its value is passed on unread, and it plays what
        // ExecuteCommandQueueMovie has handed to the link before.
        link->PlayScriptMovieQueue(value);
        break;
    }
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandSetMusicVolume(std::int32_t, std::int32_t)
{
    float volume = 0.0f;
    if (!Machine().PopFloat(volume)) {
        return kCommandArgumentFailed;
    }
    if (CServerClientLink* const link = GetServerClientLink()) {
        // A volume of 1.5 is sent as 1 and -0.5 as 0. A value that is no number sends 0.
        link->SetMusicVolume(UnitValue(volume));
    }
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandIsMoviePlaying(std::int32_t, std::int32_t)
{
    const CServerClientLink* const link = GetServerClientLink();
    // Takes no argument and pushes its answer in any case: without a client link no movie can be
    // playing, so that is 0.
    return Machine().PushInt(link != nullptr && link->IsMoviePlaying() ? 1 : 0) != 0 ? 0 : kCommandResultFailed;
}

// Adds a movie to the link's queue and does not start it; PlayMovieQueue does that. The same name
// check as for PlayMovie is made here, at queueing, so a bad name is reported by the call that
// passed it.
std::int32_t CQVVirtualMachineCommands::ExecuteCommandQueueMovie(std::int32_t, std::int32_t argumentCount)
{
    ScriptArguments arguments;
    if (!PopScriptArguments(Machine(), "si", kAllScriptArguments, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    CServerClientLink* const link = GetServerClientLink();
    if (link != nullptr && IsMovieName(arguments[0].text, "QueueMovie")) {
        // The second value goes along with the name unchanged, with no range applied to it here.
        link->QueueScriptMovie(arguments[0].text, arguments[1].integer);
    }
    return 0;
}

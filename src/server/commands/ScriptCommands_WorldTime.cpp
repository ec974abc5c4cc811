// Engine commands for the world around the party: the time of day of the
// main world clock, settings of the current area and of the area the
// player's creature stands in, the travel to another module, the explored
// map, a visual effect shown to nearby players, encounters, map-note
// waypoints, doors and placeable lights.
#include "script/CScriptVirtualMachine.h"
#include "script/ScriptConstants.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CQVSModule.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CQVWorldClock.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerClientLink.h"
#include "server/app/CServerExoApp.h"
#include "server/commands/CQVVirtualMachineCommands.h"
#include "server/commands/ScriptArguments.h"
#include "server/commands/ScriptCommandPlayers.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSAreaMap.h"
#include "server/world/CQVSDoor.h"
#include "server/world/CQVSEncounter.h"
#include "server/world/CQVSPlaceable.h"
#include "server/world/CQVSWaypoint.h"

using namespace ScriptVm;

namespace {

// The number a handler receives as its command argument is one of these. Handlers that serve
// several commands switch on it, so a number must be registered below and also be known to the
// handler that gets it.
constexpr std::int32_t kSetTime = 12;
constexpr std::int32_t kSetAreaUnescapable = 14;
// The four time parts must stay consecutive, 16 to 19, because the registration walks from the
// hour to the millisecond in a plain loop.
constexpr std::int32_t kGetTimeHour = 16;
constexpr std::int32_t kGetTimeMinute = 17;
constexpr std::int32_t kGetTimeSecond = 18;
constexpr std::int32_t kGetTimeMillisecond = 19;
constexpr std::int32_t kSetAreaRestrictMode = 58;
constexpr std::int32_t kGetCurrentAreaRestrictMode = 83;
constexpr std::int32_t kGetPlayerCharacter = 238;
constexpr std::int32_t kSetEncounterActive = 277;
constexpr std::int32_t kSetEncounterRespawns = 279;
constexpr std::int32_t kSetEncounterSpawnsCurrent = 281;
constexpr std::int32_t kSetEncounterDifficulty = 296;
constexpr std::int32_t kSetMapPinEnabled = 386;
constexpr std::int32_t kSetAreaStealthXPMax = 468;
constexpr std::int32_t kSetAreaStealthXPCurrent = 478;
constexpr std::int32_t kGetAreaStealthXPEnabled = 481;
constexpr std::int32_t kSetAreaStealthXPEnabled = 482;
constexpr std::int32_t kGetAreaStealthXPLoss = 498;
constexpr std::int32_t kSetAreaStealthXPLoss = 499;
constexpr std::int32_t kStartNewModule = 509;
constexpr std::int32_t kRevealMap = 515;
constexpr std::int32_t kSetPlaceableIllumination = 544;
constexpr std::int32_t kGetPlaceableIllumination = 545;
constexpr std::int32_t kPlayVisualEffectAtLocation = 677;
constexpr std::int32_t kSetDoorClosed = 771;

// Minutes and seconds have a fixed length here. The length of an hour comes from the clock, so it
// has no constant.
constexpr std::uint32_t kMillisecondsPerMinute = 60000;
constexpr std::uint32_t kMillisecondsPerSecond = 1000;
constexpr std::uint32_t kSecondsPerMinute = 60;
// A radius of -1 reveals the whole map.
constexpr std::int32_t kRevealEverything = -1;
// StartNewModule: module, waypoint and two movies always; four more movies
// when the script passes them.
constexpr std::int32_t kStartNewModuleRequired = 4;
// With the module and the waypoint in front, six movies make eight strings, the length of the
// format in ExecuteCommandStartNewModule. The two have to change together.
constexpr std::int32_t kMovieCount = 6;

// The area of the creature the local player controls; null without one.
CQVSArea* PlayerArea()
{
    // The creature is looked up by id on each call and not kept, and a missing server, creature or
    // area gives null, which callers must test.
    CServerExoApp* const server = GetServerExoApp();
    const CQVSCreature* const creature = server != nullptr ? server->FindCreature(server->GetPlayerCreatureId()) : nullptr;
    return creature != nullptr ? creature->LookUpArea() : nullptr;
}

// The area comes from the module and not from a creature, so it can be found while PlayerArea
// gives null, and the two may differ.
CQVSArea* CurrentArea()
{
    const CQVSModule* const module = GetServerModule();
    return module != nullptr ? module->GetCurrentArea() : nullptr;
}

// The main clock's time of day in milliseconds and its minutes per hour;
// false without a clock.
bool TimeOfDay(std::uint32_t& time, std::uint32_t& minutesPerHour)
{
    // When this gives false, neither output has been written, so a caller that ignores the result
    // has to preset both.
    CServerExoApp* const server = GetServerExoApp();
    const CQVWorldClock* const clock = server != nullptr ? server->GetMainClock() : nullptr;
    if (clock == nullptr) {
        return false;
    }
    // The clock hands out day and time together; the day is dropped here.
    std::uint32_t day = 0;
    clock->CurrentDayAndTime(day, time);
    minutesPerHour = clock->GetMinutesPerHour();
    return true;
}

// A waypoint tag is a resource name, like the module's, or none for the
// module's own entry point.
bool IsAcceptedWaypoint(const CExoText& waypoint)
{
    // The empty name is let through first, so the name rule applies only to a waypoint the script
    // really names.
    return waypoint.IsEmpty() || CServerAppCore::IsPlainModuleName(waypoint);
}

} // namespace

void CQVVirtualMachineCommands::RegisterWorldTimeCommands()
{
    Register(kSetTime, &CQVVirtualMachineCommands::ExecuteCommandSetTime);
    // Commands 16, 17, 18 and 19 share one handler, which works out the requested part from the
    // number.
    for (std::int32_t command = kGetTimeHour; command <= kGetTimeMillisecond; ++command) {
        Register(command, &CQVVirtualMachineCommands::ExecuteCommandGetTimePart);
    }
    // These six share one setter. Its default branch stands for the stealth loss, so a further
    // number listed here without a case of its own would overwrite the loss.
    for (const std::int32_t command : {kSetAreaUnescapable, kSetAreaRestrictMode, kSetAreaStealthXPMax,
                                       kSetAreaStealthXPCurrent, kSetAreaStealthXPEnabled, kSetAreaStealthXPLoss}) {
        Register(command, &CQVVirtualMachineCommands::ExecuteCommandSetAreaValue);
    }
    Register(kGetAreaStealthXPEnabled, &CQVVirtualMachineCommands::ExecuteCommandGetAreaValue);
    Register(kGetAreaStealthXPLoss, &CQVVirtualMachineCommands::ExecuteCommandGetAreaValue);
    Register(kGetCurrentAreaRestrictMode, &CQVVirtualMachineCommands::ExecuteCommandGetCurrentAreaRestrictMode);
    Register(kGetPlayerCharacter, &CQVVirtualMachineCommands::ExecuteCommandGetPlayerCharacter);
    // The same pattern as the area setter: the difficulty is the default branch of the shared
    // handler, and the other three have cases.
    for (const std::int32_t command : {kSetEncounterActive, kSetEncounterRespawns, kSetEncounterSpawnsCurrent,
                                       kSetEncounterDifficulty}) {
        Register(command, &CQVVirtualMachineCommands::ExecuteCommandSetEncounterValue);
    }
    Register(kSetMapPinEnabled, &CQVVirtualMachineCommands::ExecuteCommandSetMapPinEnabled);
    Register(kStartNewModule, &CQVVirtualMachineCommands::ExecuteCommandStartNewModule);
    Register(kRevealMap, &CQVVirtualMachineCommands::ExecuteCommandRevealMap);
    Register(kSetPlaceableIllumination, &CQVVirtualMachineCommands::ExecuteCommandSetPlaceableIllumination);
    Register(kGetPlaceableIllumination, &CQVVirtualMachineCommands::ExecuteCommandGetPlaceableIllumination);
    Register(kPlayVisualEffectAtLocation, &CQVVirtualMachineCommands::ExecuteCommandPlayVisualEffectAtLocation);
    Register(kSetDoorClosed, &CQVVirtualMachineCommands::ExecuteCommandSetDoorClosed);
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandSetTime(std::int32_t, std::int32_t)
{
    // Arguments are taken before any lookup, here and in the other handlers that have some. A call
    // that finds nothing to act on still consumes its arguments and ends with 0, which is not an
    // error.
    ScriptArguments arguments;
    if (!PopScriptArguments(Machine(), "iiii", 4, 4, arguments)) {
        return kCommandArgumentFailed;
    }
    CServerExoApp* const server = GetServerExoApp();
    CQVWorldClock* const clock = server != nullptr ? server->GetMainClock() : nullptr;
    // One negative part cancels the whole call before the clock is touched: 5, -1, 0, 0 does not
    // set the hour alone.
    for (std::size_t part = 0; part < 4; ++part) {
        if (arguments[part].integer < 0) {
            return 0;
        }
    }
    if (clock == nullptr) {
        return 0;
    }
    clock->SetTimeOfDayForward(arguments[0].integer, arguments[1].integer, arguments[2].integer,
                               arguments[3].integer);
    // The script passes no day, so day and time are read back from the clock. This has to follow
    // the change, or the module would be given the old time. The server is not null here, since
    // the clock came from it.
    if (CQVSModule* const module = server->GetModule()) {
        std::uint32_t day = 0;
        std::uint32_t time = 0;
        clock->CurrentDayAndTime(day, time);
        module->UpdateTimeOfDay(day, time);
    }
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandGetTimePart(std::int32_t command, std::int32_t)
{
    std::uint32_t time = 0;
    std::uint32_t minutesPerHour = 0;
    // The result is ignored on purpose of the presets: without a clock both values stay 0 and each
    // of the four commands answers 0.
    TimeOfDay(time, minutesPerHour);
    // With 2 minutes per hour, a time of 814321 is 13 whole minutes, which gives hour 6, minute 1,
    // second 34 and millisecond 321.
    const std::uint32_t minutes = time / kMillisecondsPerMinute;
    std::uint32_t value = 0;
    switch (command) {
    case kGetTimeHour:
        // An hour length of 0 would divide by zero. The hour is then 0, and the minute case below
        // returns the undivided count of minutes.
        value = minutesPerHour != 0 ? minutes / minutesPerHour : 0;
        break;
    case kGetTimeMinute:
        value = minutesPerHour != 0 ? minutes % minutesPerHour : minutes;
        break;
    case kGetTimeSecond:
        value = time / kMillisecondsPerSecond % kSecondsPerMinute;
        break;
    // Only the millisecond command is left for this branch, as no other number is registered for
    // the handler.
    default:
        value = time % kMillisecondsPerSecond;
        break;
    }
    // A value is pushed in every case, also without a clock, because the script expects one result
    // from a getter. Only a failed push counts as an error.
    return Machine().PushInt(static_cast<std::int32_t>(value)) != 0 ? 0 : kCommandResultFailed;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandSetAreaValue(std::int32_t command, std::int32_t)
{
    std::int32_t value = 0;
    if (!Machine().PopInt(value)) {
        return kCommandArgumentFailed;
    }
    // Unescapable and the restrict mode belong to the current area, the
    // stealth reward to the area the player's creature stands in.
    const bool current = command == kSetAreaUnescapable || command == kSetAreaRestrictMode;
    // Command 14 or 58 picks the module's area, 468 the player's. The choice must match the cases
    // below, since a command missing from the test above falls to the player's area.
    CQVSArea* const area = current ? CurrentArea() : PlayerArea();
    if (area == nullptr) {
        return 0;
    }
    switch (command) {
    case kSetAreaUnescapable:
        area->SetUnescapable(value);
        break;
    case kSetAreaRestrictMode:
        area->SetRestrictMode(value);
        break;
    case kSetAreaStealthXPMax:
        area->SetStealthXPMax(static_cast<std::uint32_t>(value));
        break;
    case kSetAreaStealthXPCurrent:
        area->SetStealthXPCurrent(static_cast<std::uint32_t>(value));
        break;
    case kSetAreaStealthXPEnabled:
        area->SetStealthXPEnabled(value);
        break;
    // Reached by the stealth loss alone among the six registered commands.
    default:
        area->SetStealthXPLoss(static_cast<std::uint32_t>(value));
        break;
    }
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandGetAreaValue(std::int32_t command, std::int32_t)
{
    // The reading side uses the same area as the stealth setters, so a script reads back what it
    // set as long as the player's creature stays in that area.
    const CQVSArea* const area = PlayerArea();
    // Stays 0 and is still pushed when there is no area, so a script cannot tell that from a
    // disabled reward or a loss of 0.
    std::int32_t value = 0;
    if (area != nullptr) {
        value = command == kGetAreaStealthXPEnabled ? area->IsStealthXPEnabled()
                                                    : static_cast<std::int32_t>(area->GetStealthXPLoss());
    }
    return Machine().PushInt(value) != 0 ? 0 : kCommandResultFailed;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandGetCurrentAreaRestrictMode(std::int32_t, std::int32_t)
{
    ObjectId creatureId = kInvalidObjectId;
    if (!Machine().PopObjectId(creatureId)) {
        return kCommandArgumentFailed;
    }
    const CQVSCreature* const creature = FindServerCreature(creatureId);
    const CQVSArea* const area = CurrentArea();
    // The creature only decides whether the question applies; the mode itself is the current
    // area's. A creature that is unknown or not player-controlled gets 0, whatever mode the area
    // has.
    const std::int32_t mode =
        creature != nullptr && creature->IsPlayerControlled() && area != nullptr ? area->GetRestrictMode() : 0;
    return Machine().PushInt(mode) != 0 ? 0 : kCommandResultFailed;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandGetPlayerCharacter(std::int32_t, std::int32_t)
{
    CServerExoApp* const server = GetServerExoApp();
    // The controlled creature's id leads to its player, and the answer is that player's
    // playerCreature field. This can be another creature than the one being controlled at the
    // moment.
    const CQVSPlayer* const player =
        server != nullptr ? server->FindPlayerByObjectId(server->GetPlayerCreatureId()) : nullptr;
    // Without a player the invalid id is pushed, so the script still receives an object value.
    const ObjectId character = player != nullptr ? player->playerCreature : kInvalidObjectId;
    return Machine().PushObjectId(character) != 0 ? 0 : kCommandResultFailed;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandSetEncounterValue(std::int32_t command,
                                                                        std::int32_t argumentCount)
{
    ScriptArguments arguments;
    // The integer is required and the encounter optional, so the script's argument count has to be
    // passed on here instead of a fixed number.
    if (!PopScriptArguments(Machine(), "io", 1, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    // With one argument the script names no encounter.
    CServerExoApp* const server = GetServerExoApp();
    // The passed flag is tested before the object is read, so an omitted argument never reaches
    // the lookup.
    CQVSEncounter* const encounter =
        arguments[1].passed && server != nullptr ? server->FindEncounter(arguments[1].object) : nullptr;
    if (encounter == nullptr) {
        return 0;
    }
    const std::int32_t value = arguments[0].integer;
    // Active and difficulty go through methods of the encounter, while the two spawn counts are
    // written to its fields exactly as the script gave them.
    switch (command) {
    case kSetEncounterActive:
        encounter->SetActive(value);
        break;
    case kSetEncounterRespawns:
        encounter->respawns = value;
        break;
    case kSetEncounterSpawnsCurrent:
        encounter->currentSpawns = value;
        break;
    default:
        encounter->SetDifficultyFromIndex(value);
        break;
    }
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandSetMapPinEnabled(std::int32_t, std::int32_t)
{
    ScriptArguments arguments;
    if (!PopScriptArguments(Machine(), "oi", 2, 2, arguments)) {
        return kCommandArgumentFailed;
    }
    CServerExoApp* const server = GetServerExoApp();
    CQVSWaypoint* const waypoint = server != nullptr ? server->FindWaypoint(arguments[0].object) : nullptr;
    // A waypoint without a map note has no pin to switch. It keeps its field, and no message goes
    // out.
    if (waypoint == nullptr || waypoint->hasMapNote == 0) {
        return 0;
    }
    // The field keeps the script's integer while the clients get a yes or no: 5 is stored as 5 and
    // sent as true. It is set before the message object is looked up, so the change holds without
    // one.
    waypoint->mapNoteEnabled = arguments[1].integer;
    if (CQVSMessage* const message = server->GetMessageObject()) {
        for (CQVSPlayer* const player : PlayersControlling(ControlledObjectKind::Any)) {
            message->SendMapPinEnabled(player->GetPlayerId(), waypoint->GetId(), arguments[1].integer != 0);
        }
    }
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandStartNewModule(std::int32_t, std::int32_t argumentCount)
{
    // Exactly the strings the script passed are taken: the module, the
    // waypoint and two to six movies.
    ScriptArguments arguments;
    // With four arguments the movies are entries 2 and 3, and entries 4 to 7 stay unpassed. Fewer
    // than four strings fail the command.
    if (!PopScriptArguments(Machine(), "ssssssss", kStartNewModuleRequired, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    CServerExoApp* const server = GetServerExoApp();
    // These are references into the argument list, which must therefore outlive their use below.
    const CExoText& module = arguments[0].text;
    const CExoText& waypoint = arguments[1].text;
    // Both names become parts of file names: anything but a plain resource
    // name changes nothing.
    if (server == nullptr || !CServerAppCore::IsPlainModuleName(module) || !IsAcceptedWaypoint(waypoint)) {
        // Leaving before the first of the three setters keeps the change whole: a rejected
        // waypoint does not leave a travel pending with only its module name set.
        return 0;
    }
    // The travel is recorded on the server before the client link is looked up. Without a link the
    // movies and the fade are skipped, but the pending change stays.
    server->SetModuleChangePending(1);
    server->SetNextModuleName(module);
    server->SetNextModuleWaypoint(waypoint);
    CServerClientLink* const link = GetServerClientLink();
    if (link == nullptr) {
        return 0;
    }
    // Movie 0 comes from argument 2 and movie 5 from argument 7. All six places are queued,
    // including those the script did not pass.
    for (std::int32_t movie = 0; movie < kMovieCount; ++movie) {
        link->QueueMovie(arguments[static_cast<std::size_t>(movie + 2)].text);
    }
    // A fade is started here only when a director exists and a conversation is pending or a fade
    // was deferred; otherwise this command starts none.
    if (link->HasInGameGuiDirector() && (link->IsConversationPending() || link->IsFadeDeferred())) {
        link->StartFade(0, Vector{0.0f, 0.0f, 0.0f}, 0.0f, 0.0f);
    }
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandRevealMap(std::int32_t, std::int32_t)
{
    ScriptArguments arguments;
    if (!PopScriptArguments(Machine(), "vi", 2, 2, arguments)) {
        return kCommandArgumentFailed;
    }
    const CQVSModule* const module = GetServerModule();
    if (module == nullptr) {
        return 0;
    }
    // A reference, so the reveal below changes the module's own map and not a copy.
    CQVSAreaMap& map = module->GetAreaMap();
    // The point is still popped for a radius of -1 but has no influence on the result.
    if (arguments[1].integer == kRevealEverything) {
        map.RevealAll();
    } else {
        // Only the ground position counts. The point 10, 20, 3 with radius 15 is passed as 15, 10,
        // 20, radius first, and the height is dropped.
        map.Reveal(arguments[1].integer, arguments[0].vector.x, arguments[0].vector.y);
    }
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandSetPlaceableIllumination(std::int32_t, std::int32_t)
{
    ScriptArguments arguments;
    if (!PopScriptArguments(Machine(), "oi", 2, 2, arguments)) {
        return kCommandArgumentFailed;
    }
    CServerExoApp* const server = GetServerExoApp();
    if (CQVSPlaceable* const placeable = server != nullptr ? server->FindPlaceable(arguments[0].object) : nullptr) {
        // The state is a single byte, so only the low eight bits of the integer remain: 1 stays 1,
        // and 256 becomes 0.
        placeable->SetLightState(static_cast<std::uint8_t>(arguments[1].integer));
    }
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandGetPlaceableIllumination(std::int32_t, std::int32_t)
{
    ObjectId placeableId = kInvalidObjectId;
    if (!Machine().PopObjectId(placeableId)) {
        return kCommandArgumentFailed;
    }
    CServerExoApp* const server = GetServerExoApp();
    const CQVSPlaceable* const placeable = server != nullptr ? server->FindPlaceable(placeableId) : nullptr;
    // An id that names no placeable answers 0, the same as a light in state 0.
    const std::int32_t state = placeable != nullptr ? placeable->GetLightState() : 0;
    return Machine().PushInt(state) != 0 ? 0 : kCommandResultFailed;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandPlayVisualEffectAtLocation(std::int32_t, std::int32_t)
{
    ScriptArguments arguments;
    if (!PopScriptArguments(Machine(), "il", 2, 2, arguments)) {
        return kCommandArgumentFailed;
    }
    if (CQVSArea* const area = PlayerArea()) {
        // The effect goes to the area of the player's creature. Of the script's location only the
        // position is used, so an area it may belong to plays no part.
        area->BroadcastVisualEffect(arguments[0].integer, arguments[1].location.position);
    }
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandSetDoorClosed(std::int32_t, std::int32_t)
{
    ObjectId doorId = kInvalidObjectId;
    if (!Machine().PopObjectId(doorId)) {
        return kCommandArgumentFailed;
    }
    CServerExoApp* const server = GetServerExoApp();
    // A door without open states goes to its destroyed state instead.
    if (CQVSDoor* const door = server != nullptr ? server->FindDoor(doorId) : nullptr) {
        // Reached only when the id names a door; any other id leaves the world unchanged and the
        // command still ends with 0.
        door->SetOpenState(CQVSDoor::kStateClosed, 0);
    }
    return 0;
}

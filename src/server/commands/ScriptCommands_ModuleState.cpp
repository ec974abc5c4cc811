// Engine commands that ask about the running module, the player's area and
// encounters: the module itself, its name and file name, where the game
// starts, the time of day, the objects the module-wide events named (a
// player dying, an item acquired, lost, equipped or activated), an area's
// music and stealth experience, an encounter's settings, and the fixed
// boolean and number store every area, the module and every server object
// carry. Without a module, a player creature or the area asked about, each
// gives its default.
#include "exobase/CExoPathAliases.h"
#include "exobase/CExoText.h"
#include "script/CScriptVirtualMachine.h"
#include "script/ScriptConstants.h"
#include "server/app/CQVSModule.h"
#include "server/app/CServerExoApp.h"
#include "server/commands/CQVSLocation.h"
#include "server/commands/CQVVirtualMachineCommands.h"
#include "server/commands/ScriptArguments.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSAmbientSound.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSEncounter.h"

using namespace ScriptVm;

namespace {

constexpr std::int32_t kGetAreaUnescapable = 15;
constexpr std::int32_t kGetModuleItemEquipped = 52;
constexpr std::int32_t kGetModuleFileName = 210;
constexpr std::int32_t kGetModule = 242;
constexpr std::int32_t kGetPlacementFacingFlag = 251;
constexpr std::int32_t kGetEncounterActive = 276;
constexpr std::int32_t kGetEncounterSpawnsMax = 278;
constexpr std::int32_t kGetEncounterSpawnsCurrent = 280;
constexpr std::int32_t kGetModuleItemAcquired = 282;
constexpr std::int32_t kGetModuleItemAcquiredBy = 283;
constexpr std::int32_t kGetLastPlayerDied = 291;
constexpr std::int32_t kGetModuleItemLost = 292;
constexpr std::int32_t kGetModuleItemLostSender = 293;
constexpr std::int32_t kGetEncounterDifficulty = 297;
// The four day phase commands must stay consecutive and in the order of the module's phase
// constants, because ExecuteCommandGetDayPhase turns a command into a phase by subtraction.
constexpr std::int32_t kGetIsDay = 405;
constexpr std::int32_t kGetIsNight = 406;
constexpr std::int32_t kGetIsDawn = 407;
constexpr std::int32_t kGetIsDusk = 408;
constexpr std::int32_t kGetLastPlayerDying = 410;
constexpr std::int32_t kGetStartingLocation = 411;
constexpr std::int32_t kGetLastRespawnButtonPresser = 419;
constexpr std::int32_t kGetItemActivated = 439;
constexpr std::int32_t kGetItemActivator = 440;
constexpr std::int32_t kGetItemActivatedTargetLocation = 441;
constexpr std::int32_t kGetItemActivatedTarget = 442;
constexpr std::int32_t kGetAreaStealthXPMax = 464;
constexpr std::int32_t kGetAreaStealthXPCurrent = 474;
constexpr std::int32_t kGetAreaMusicDay = 558;
constexpr std::int32_t kGetAreaMusicNight = 559;
constexpr std::int32_t kGetModuleName = 561;
constexpr std::int32_t kGetLocalBoolean = 679;
constexpr std::int32_t kGetLocalNumber = 681;

// The module's name is read in language 0, masculine form, from the
// module's own text without the talk table.
constexpr std::int32_t kNameLanguage = 0;
constexpr std::int32_t kNameGender = 0;

// The objects the module recorded, by command.
struct ModuleObjectRow {
    std::int32_t command;
    // A plain function pointer, so the lambdas in the table can capture nothing. It takes a
    // reference, which means the caller must have tested for a module first.
    ObjectId (*read)(const CQVSModule& module);
};

// Serves twice: registration walks it to bind the commands, and the handler walks it again to find
// what to read. A new row therefore needs no other change. The first row gives the module's own
// id, the rest an id that an event left in the module's event values.
const ModuleObjectRow kModuleObjectRows[] = {
    {kGetModule, [](const CQVSModule& module) { return module.GetId(); }},
    {kGetModuleItemEquipped, [](const CQVSModule& module) { return module.GetEventValues().equippedItem; }},
    {kGetModuleItemAcquired,
     [](const CQVSModule& module) { return module.GetEventValues().acquisitionObjects[0]; }},
    {kGetModuleItemAcquiredBy,
     [](const CQVSModule& module) { return module.GetEventValues().acquisitionObjects[1]; }},
    {kGetLastPlayerDied, [](const CQVSModule& module) { return module.GetEventValues().deadPlayer; }},
    {kGetModuleItemLost, [](const CQVSModule& module) { return module.GetEventValues().lostItem; }},
    {kGetModuleItemLostSender, [](const CQVSModule& module) { return module.GetEventValues().itemLoser; }},
    {kGetLastPlayerDying, [](const CQVSModule& module) { return module.GetEventValues().dyingPlayer; }},
    {kGetLastRespawnButtonPresser,
     [](const CQVSModule& module) { return module.GetEventValues().respawnObject; }},
    {kGetItemActivated, [](const CQVSModule& module) { return module.GetEventValues().activationObjects[0]; }},
    {kGetItemActivator, [](const CQVSModule& module) { return module.GetEventValues().activationObjects[1]; }},
    {kGetItemActivatedTarget,
     [](const CQVSModule& module) { return module.GetEventValues().activationObjects[3]; }},
};

// The area of the local player's creature; null without either.
CQVSArea* PlayerArea()
{
    // Goes from the server to the player creature's id, from the id to the object and from the
    // object to its area. Each step may find nothing, and the callers need to test only the final
    // pointer.
    CServerExoApp* const server = GetServerExoApp();
    const CQVSObject* const creature = server != nullptr ? server->FindServerObject(server->GetPlayerCreatureId())
                                                         : nullptr;
    return creature != nullptr ? creature->LookUpArea() : nullptr;
}

// Where an activated item was aimed: the recorded point, facing away from
// the activator creature when it stands elsewhere.
CQVSLocation ActivatedTargetLocation(const CQVSModule& module)
{
    const CQVSModule::EventValues& values = module.GetEventValues();
    CQVSLocation location;
    location.position = {values.activationFloats[0], values.activationFloats[1], values.activationFloats[2]};
    // Slot 1 is the activator, the same slot that command 440 reports.
    const CQVSCreature* const activator = FindServerCreature(values.activationObjects[1]);
    // With the activator exactly on the point the difference is the zero vector, which has no
    // direction, so the location keeps its initial orientation. Otherwise an activator at (0, 0,
    // 0) and a point at (3, 4, 0) give the orientation (0.6, 0.8, 0).
    if (activator != nullptr && !(activator->GetPosition() == location.position)) {
        location.orientation = (location.position - activator->GetPosition()).Normalized();
    }
    return location;
}

// The module's entry has only an x and a y for its direction, so the height part is set to 0. The
// direction is copied as stored and not normalized here.
CQVSLocation StartingLocation(const CQVSModule& module)
{
    const CQVSModule::Entry& entry = module.GetEntry();
    CQVSLocation location;
    location.position = {entry.x, entry.y, entry.z};
    location.orientation = {entry.directionX, entry.directionY, 0.0f};
    return location;
}

// The fixed store of the area, the module or the server object the id
// names; null for any other id.
QVVarTable* FixedVariablesOf(ObjectId id)
{
    // Looks the id up among all game objects, not only the server objects, since areas and modules
    // have a store as well.
    CServerExoApp* const server = GetServerExoApp();
    CGameObject* const object = server != nullptr ? server->FindGameObject(id) : nullptr;
    if (object == nullptr) {
        return nullptr;
    }
    // The result points into the object found, so it is good only while that object exists;
    // callers should use it at once and not keep it.
    if (CQVSArea* const area = object->AsServerArea()) {
        return &area->fixedVariables;
    }
    if (CQVSModule* const module = object->AsServerModule()) {
        return &module->fixedVariables;
    }
    // The last kind tried: an object that is neither area, module nor server object has no store
    // and gives null, which the caller treats like an unknown id.
    CQVSObject* const self = object->AsServerObject();
    return self != nullptr ? &self->fixedVariables : nullptr;
}

} // namespace

// Most handlers here serve several commands and choose by the command number they are given. In
// several of them the last command is the default branch, so binding another number to such a
// handler would quietly give it that command's answer.
void CQVVirtualMachineCommands::RegisterModuleStateCommands()
{
    for (const ModuleObjectRow& row : kModuleObjectRows) {
        Register(row.command, &CQVVirtualMachineCommands::ExecuteCommandGetModuleObject);
    }
    for (const std::int32_t command : {kGetIsDay, kGetIsNight, kGetIsDawn, kGetIsDusk}) {
        Register(command, &CQVVirtualMachineCommands::ExecuteCommandGetDayPhase);
    }
    Register(kGetPlacementFacingFlag, &CQVVirtualMachineCommands::ExecuteCommandGetPlacementFacingFlag);
    for (const std::int32_t command : {kGetAreaUnescapable, kGetAreaStealthXPMax, kGetAreaStealthXPCurrent}) {
        Register(command, &CQVVirtualMachineCommands::ExecuteCommandGetPlayerAreaValue);
    }
    for (const std::int32_t command :
         {kGetEncounterActive, kGetEncounterSpawnsMax, kGetEncounterSpawnsCurrent, kGetEncounterDifficulty}) {
        Register(command, &CQVVirtualMachineCommands::ExecuteCommandGetEncounterValue);
    }
    Register(kGetAreaMusicDay, &CQVVirtualMachineCommands::ExecuteCommandGetAreaMusic);
    Register(kGetAreaMusicNight, &CQVVirtualMachineCommands::ExecuteCommandGetAreaMusic);
    Register(kGetModuleFileName, &CQVVirtualMachineCommands::ExecuteCommandGetModuleText);
    Register(kGetModuleName, &CQVVirtualMachineCommands::ExecuteCommandGetModuleText);
    Register(kGetStartingLocation, &CQVVirtualMachineCommands::ExecuteCommandGetModuleLocation);
    Register(kGetItemActivatedTargetLocation, &CQVVirtualMachineCommands::ExecuteCommandGetModuleLocation);
    Register(kGetLocalBoolean, &CQVVirtualMachineCommands::ExecuteCommandGetLocalValue);
    Register(kGetLocalNumber, &CQVVirtualMachineCommands::ExecuteCommandGetLocalValue);
}

// Searches the table for the command and calls the row's reader on the module. Without a module,
// or if no row matches, the invalid object id set at the start is pushed, so the script still gets
// an object value.
std::int32_t CQVVirtualMachineCommands::ExecuteCommandGetModuleObject(std::int32_t command, std::int32_t)
{
    const CQVSModule* const module = GetServerModule();
    ObjectId recorded = kInvalidObjectId;
    for (const ModuleObjectRow& row : kModuleObjectRows) {
        // The module test must stand before the read, because the reader dereferences the module.
        if (row.command == command && module != nullptr) {
            recorded = row.read(*module);
        }
    }
    return Machine().PushObjectId(recorded) != 0 ? 0 : kCommandResultFailed;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandGetDayPhase(std::int32_t command, std::int32_t)
{
    // Stops the build if night or dusk no longer lies as far from day as its command does. The
    // subtraction below depends on these distances.
    static_assert(kGetIsNight - kGetIsDay == CQVSModule::kNight - CQVSModule::kDay &&
                  kGetIsDusk - kGetIsDay == CQVSModule::kDusk - CQVSModule::kDay);
    const CQVSModule* const module = GetServerModule();
    // Command 405 gives kDay itself, and command 406 gives kDay + 1, which the assertion above
    // ties to kNight.
    const std::int32_t phase = command - kGetIsDay + CQVSModule::kDay;
    // Without a module all four questions are answered with 0, so a script can't take a 0 for day
    // as proof of night.
    const std::int32_t is = module != nullptr && module->GetDayNightState() == phase ? 1 : 0;
    return Machine().PushInt(is) != 0 ? 0 : kCommandResultFailed;
}

// Takes no argument and pushes the server's flag as it is, or 0 when there is no server.
std::int32_t CQVVirtualMachineCommands::ExecuteCommandGetPlacementFacingFlag(std::int32_t, std::int32_t)
{
    CServerExoApp* const server = GetServerExoApp();
    const std::int32_t flag = server != nullptr ? server->GetPlayerPlacementFlag() : 0;
    return Machine().PushInt(flag) != 0 ? 0 : kCommandResultFailed;
}

// These commands take no area argument: the area is the one the player's creature is in at the
// moment of the call, so the answer can change when the player moves to another area.
std::int32_t CQVVirtualMachineCommands::ExecuteCommandGetPlayerAreaValue(std::int32_t command, std::int32_t)
{
    const CQVSArea* const area = PlayerArea();
    std::int32_t value = 0;
    if (area != nullptr) {
        switch (command) {
        case kGetAreaUnescapable:
            value = area->IsUnescapable();
            break;
        case kGetAreaStealthXPMax:
            value = static_cast<std::int32_t>(area->GetStealthXPMax());
            break;
        // Reached by command 474 only, the last of the three bound to this handler.
        default:
            value = static_cast<std::int32_t>(area->GetStealthXPCurrent());
            break;
        }
    }
    return Machine().PushInt(value) != 0 ? 0 : kCommandResultFailed;
}

// The argument is popped before the server is looked up, so a missing server or encounter still
// leaves the stack in order and gives 0.
std::int32_t CQVVirtualMachineCommands::ExecuteCommandGetEncounterValue(std::int32_t command,
                                                                         std::int32_t argumentCount)
{
    ScriptArguments arguments;
    if (!PopScriptArguments(Machine(), "o", 0, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    CServerExoApp* const server = GetServerExoApp();
    // An id that finds no encounter gives null here and so the same 0 as an encounter whose value
    // is 0.
    const CQVSEncounter* const encounter = server != nullptr ? server->FindEncounter(arguments[0].object) : nullptr;
    std::int32_t value = 0;
    if (encounter != nullptr) {
        switch (command) {
        case kGetEncounterActive:
            value = encounter->active;
            break;
        case kGetEncounterSpawnsMax:
            // The maximum is read from the respawns field, while the current number below has a
            // field of its own, currentSpawns.
            value = encounter->respawns;
            break;
        case kGetEncounterSpawnsCurrent:
            value = encounter->currentSpawns;
            break;
        default:
            value = encounter->difficulty;
            break;
        }
    }
    return Machine().PushInt(value) != 0 ? 0 : kCommandResultFailed;
}

// Unlike the player area commands, this one asks about the area the script passes. The object must
// be popped even if it turns out to name no area.
std::int32_t CQVVirtualMachineCommands::ExecuteCommandGetAreaMusic(std::int32_t command, std::int32_t)
{
    ObjectId areaId = kInvalidObjectId;
    if (!Machine().PopObjectId(areaId)) {
        return kCommandArgumentFailed;
    }
    const CQVSArea* const area = FindServerArea(areaId);
    std::int32_t track = 0;
    if (area != nullptr) {
        const CQVSAmbientSound& sound = area->GetAmbientSound();
        // Command 558 takes the day track; the only other command bound here, 559, takes the night
        // track. An area that isn't found leaves the track at 0.
        track = command == kGetAreaMusicDay ? sound.musicDay : sound.musicNight;
    }
    return Machine().PushInt(track) != 0 ? 0 : kCommandResultFailed;
}

// The file name is derived from the module's path, the other name from its localized text. The
// text starts empty and is pushed that way without a module.
std::int32_t CQVVirtualMachineCommands::ExecuteCommandGetModuleText(std::int32_t command, std::int32_t)
{
    const CQVSModule* const module = GetServerModule();
    CExoText text;
    if (module != nullptr) {
        if (command == kGetModuleFileName) {
            text = AfterFirstColon(module->GetPath());
        } else {
            // GetLocalString fills the text through its second argument, and its return value is
            // not looked at.
            module->GetName().GetLocalString(kNameLanguage, text, kNameGender);
        }
    }
    return Machine().PushText(text) != 0 ? 0 : kCommandResultFailed;
}

// Builds the location asked for, or keeps a default one without a module, and pushes it as a
// structure of the location type. The script thus has a location to work with in either case.
std::int32_t CQVVirtualMachineCommands::ExecuteCommandGetModuleLocation(std::int32_t command, std::int32_t)
{
    const CQVSModule* const module = GetServerModule();
    CQVSLocation location;
    if (module != nullptr) {
        // Both helpers take the module by reference, so they may be called only inside this test.
        location = command == kGetStartingLocation ? StartingLocation(*module) : ActivatedTargetLocation(*module);
    }
    return Machine().PushStructure(kStructureLocation, &location) != 0 ? 0 : kCommandResultFailed;
}

// Pops an object and an index, finds the object's store and reads a boolean or a number from it,
// depending on the command. An object without a store gives 0, which a script can't tell from a
// stored 0.
std::int32_t CQVVirtualMachineCommands::ExecuteCommandGetLocalValue(std::int32_t command, std::int32_t argumentCount)
{
    ScriptArguments arguments;
    if (!PopScriptArguments(Machine(), "oi", 2, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    const QVVarTable* const table = FixedVariablesOf(arguments[0].object);
    std::uint32_t value = 0;
    if (table != nullptr) {
        // The index goes in unconverted: as an unsigned index a negative one
        // lies past the store, which refuses it.
        const auto index = static_cast<std::uint32_t>(arguments[1].integer);
        // An index of -1 arrives here as 4294967295.
        value = command == kGetLocalBoolean ? table->GetBoolean(index) : table->GetNumber(index);
    }
    // The store's values are unsigned and the stack's ints signed, so the value is converted back
    // before the push.
    return Machine().PushInt(static_cast<std::int32_t>(value)) != 0 ? 0 : kCommandResultFailed;
}

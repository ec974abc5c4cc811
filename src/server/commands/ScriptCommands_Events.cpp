// Engine commands through which scripts talk to other objects and start
// other scripts: the four script events a script builds itself (a user
// signal, a spell cast at the receiver, a conversation, an item activated),
// which another command then delivers, and the run of a named script at
// once on a given object, and the object that entered or set off the
// caller.
#include <memory>

#include "script/CScriptVirtualMachine.h"
#include "script/ScriptConstants.h"
#include "server/app/CQVSModule.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVSItem.h"
#include "server/commands/CQVSLocation.h"
#include "server/commands/CQVVirtualMachineCommands.h"
#include "server/commands/CScriptEventData.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSAreaOfEffectObject.h"
#include "server/world/CQVSDoor.h"
#include "server/world/CQVSEncounter.h"
#include "server/world/CQVSPlaceable.h"
#include "server/world/CQVSTrigger.h"

using namespace ScriptVm;

namespace {

// Each handler pops its script arguments off the machine's stack, does its work and returns 0, or
// kCommandArgumentFailed when a pop fails and kCommandResultFailed when a push does. The event
// handlers fill a local CScriptEventData and pass it to PushEvent, so they build events without
// sending them. The entering-object and run-script handlers depend on the caller id and its valid
// flag, which the command object holds. m_executeScriptParameter is the one member of that object
// assigned here. RegisterEventCommands ties the numbers below to the handlers.
constexpr std::int32_t kExecuteScript = 8;
constexpr std::int32_t kGetEnteringObject = 25;
constexpr std::int32_t kEventUserDefined = 132;
constexpr std::int32_t kEventSpellCastAt = 244;
constexpr std::int32_t kEventConversation = 295;
constexpr std::int32_t kEmptyCommand321 = 321;
constexpr std::int32_t kEmptyCommand403 = 403;
constexpr std::int32_t kEventActivateItem = 424;

// Script event types built here.
constexpr std::uint16_t kScriptEventSpellCastAt = 2;
// These types are a separate numbering from the command numbers above: command 295 builds an event
// of type 7.
constexpr std::uint16_t kScriptEventConversation = 7;
constexpr std::uint16_t kScriptEventUserDefined = 11;
constexpr std::uint16_t kScriptEventActivateItem = 18;

// What entered the object or set it off last, by the object's kind: the
// invalid id for kinds that keep none.
ObjectId EnteringObjectOf(CGameObject& object)
{
    // The first kind that matches decides the answer, and each kind keeps its id in a place of its
    // own. A new kind needs its own test before the final return, or it answers with the invalid
    // id.
    if (const CQVSModule* const module = object.AsServerModule()) {
        return module->GetEventValues().enteringObject;
    }
    if (const CQVSArea* const area = object.AsServerArea()) {
        return area->GetEnteringObject();
    }
    if (const CQVSTrigger* const trigger = object.AsServerTrigger()) {
        return trigger->lastEnteredBy;
    }
    // For a placeable the answer is whoever last set off its trap, and for a door whoever last
    // clicked it, so "entering" is not always walking in.
    if (const CQVSPlaceable* const placeable = object.AsServerPlaceable()) {
        return placeable->lastTrapTriggeredBy;
    }
    if (const CQVSDoor* const door = object.AsServerDoor()) {
        return door->lastClickedBy;
    }
    if (const CQVSAreaOfEffectObject* const effectArea = object.AsServerAreaOfEffect()) {
        return effectArea->lastEntered;
    }
    if (const CQVSEncounter* const encounter = object.AsServerEncounter()) {
        return encounter->lastEntered;
    }
    return kInvalidObjectId;
}

// The event stays a local of the handler that built it; this function only lends its address for
// the push.
std::int32_t PushEvent(CScriptVirtualMachine& machine, const CScriptEventData& event)
{
    // The machine reports success as nonzero while a command reports it as 0, so the result is
    // turned round here.
    return machine.PushStructure(kStructureEvent, &event) != 0 ? 0 : kCommandResultFailed;
}

} // namespace

void CQVVirtualMachineCommands::RegisterEventCommands()
{
    Register(kExecuteScript, &CQVVirtualMachineCommands::ExecuteCommandExecuteScript);
    Register(kGetEnteringObject, &CQVVirtualMachineCommands::ExecuteCommandGetEnteringObject);
    Register(kEventUserDefined, &CQVVirtualMachineCommands::ExecuteCommandEventUserDefined);
    Register(kEventSpellCastAt, &CQVVirtualMachineCommands::ExecuteCommandEventSpellCastAt);
    Register(kEventConversation, &CQVVirtualMachineCommands::ExecuteCommandEventConversation);
    Register(kEmptyCommand321, &CQVVirtualMachineCommands::ExecuteCommandEmptyCommand);
    Register(kEmptyCommand403, &CQVVirtualMachineCommands::ExecuteCommandEmptyCommand);
    Register(kEventActivateItem, &CQVVirtualMachineCommands::ExecuteCommandEventActivateItem);
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandGetEnteringObject(std::int32_t, std::int32_t)
{
    CServerExoApp* const server = GetServerExoApp();
    // The object is looked up only when the caller flag is 1 and there is a server. Otherwise the
    // script gets the invalid id, not an error.
    CGameObject* const caller =
        GetCallerValid() == 1 && server != nullptr ? server->FindGameObject(GetCaller()) : nullptr;
    const ObjectId entering = caller != nullptr ? EnteringObjectOf(*caller) : kInvalidObjectId;
    return Machine().PushObjectId(entering) != 0 ? 0 : kCommandResultFailed;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandExecuteScript(std::int32_t, std::int32_t argumentCount)
{
    CExoText name;
    ObjectId target = kInvalidObjectId;
    std::int32_t parameter = 0;
    // The third pop depends on argumentCount: with 2 arguments it is skipped, with 3 it takes the
    // parameter. Popping it unasked would take a value that is not part of this call.
    if (!Machine().PopText(name) || !Machine().PopObjectId(target) ||
        (argumentCount >= 3 && !Machine().PopInt(parameter))) {
        return kCommandArgumentFailed;
    }
    if (argumentCount >= 3) {
        // Stored before the run, so it is in place when the named script starts. A call with two
        // arguments leaves the value of an earlier call standing.
        m_executeScriptParameter = parameter;
    }
    // A script without an object of its own starts the other one without
    // an object too, whatever the target.
    const std::int32_t callerValid = GetCallerValid() == 1 ? 1 : 0;
    // Id and flag change together: a valid caller passes the target with 1, any other passes the
    // invalid id with 0. The command returns 0 whatever becomes of the named script.
    Machine().RunNamedScript(name, callerValid == 1 ? target : kInvalidObjectId, callerValid);
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandEventUserDefined(std::int32_t, std::int32_t)
{
    CScriptEventData event;
    std::int32_t number = 0;
    if (!Machine().PopInt(number)) {
        return kCommandArgumentFailed;
    }
    event.eventType = kScriptEventUserDefined;
    // The number travels in integer slot 0: a script that passes 1001 gets an event of type 11
    // whose integer 0 is 1001.
    event.SetInt(0, number);
    return PushEvent(Machine(), event);
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandEventSpellCastAt(std::int32_t, std::int32_t argumentCount)
{
    CScriptEventData event;
    ObjectId caster = kInvalidObjectId;
    std::int32_t spell = 0;
    // Stands when the script passes two arguments, so a cast counts as harmful unless the script
    // says otherwise. Spell 12 alone gives the integers 12 and 1; with a third argument of 0 it
    // gives 12 and 0.
    std::int32_t harmful = 1;
    if (!Machine().PopObjectId(caster) || !Machine().PopInt(spell) ||
        (argumentCount >= 3 && !Machine().PopInt(harmful))) {
        return kCommandArgumentFailed;
    }
    event.eventType = kScriptEventSpellCastAt;
    event.SetInt(0, spell);
    event.SetInt(1, harmful);
    event.SetObjectId(0, caster);
    return PushEvent(Machine(), event);
}

// Nothing is popped and no slot is filled; the type is all this handler sets.
std::int32_t CQVVirtualMachineCommands::ExecuteCommandEventConversation(std::int32_t, std::int32_t)
{
    CScriptEventData event;
    event.eventType = kScriptEventConversation;
    return PushEvent(Machine(), event);
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandEventActivateItem(std::int32_t, std::int32_t)
{
    CScriptEventData event;
    ObjectId itemId = kInvalidObjectId;
    ObjectId targetObject = kInvalidObjectId;
    void* structure = nullptr;
    if (!Machine().PopObjectId(itemId) || !Machine().PopStructure(kStructureLocation, structure)) {
        return kCommandArgumentFailed;
    }
    // Takes ownership before the next pop, so the location is freed on the early return below as
    // well as at the end.
    const std::unique_ptr<CQVSLocation> target(static_cast<CQVSLocation*>(structure));
    if (!Machine().PopObjectId(targetObject)) {
        return kCommandArgumentFailed;
    }
    CServerExoApp* const server = GetServerExoApp();
    const CQVSItem* const item = server != nullptr ? server->FindItem(itemId) : nullptr;
    event.eventType = kScriptEventActivateItem;
    event.SetObjectId(0, itemId);
    // The activator is the caller as the machine holds it, whatever its
    // flag says.
    event.SetObjectId(1, GetCaller());
    // The item is looked up for its area alone. When it is not found the event is still pushed,
    // with the item id as given and the invalid id as area. The popped location adds only its
    // position, in floats 0 to 2.
    event.SetObjectId(2, item != nullptr ? item->GetAreaId() : kInvalidObjectId);
    event.SetObjectId(3, targetObject);
    event.SetFloat(0, target->position.x);
    event.SetFloat(1, target->position.y);
    event.SetFloat(2, target->position.z);
    return PushEvent(Machine(), event);
}

// Engine commands through which an event script reads back what the event
// recorded on the caller before the script ran: the spell it just cast and
// at what, the user-defined event number, the damage it took, its spell
// save DC, and, on the module, who last levelled up.
#include "script/CScriptVirtualMachine.h"
#include "script/ScriptConstants.h"
#include "server/app/CQVSModule.h"
#include "server/app/CServerExoApp.h"
#include "server/commands/CQVSLocation.h"
#include "server/commands/CQVVirtualMachineCommands.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSAreaOfEffectObject.h"
#include "server/world/CQVSEncounter.h"
#include "server/world/CQVSObject.h"
#include "server/world/CQVSPlaceable.h"

using namespace ScriptVm;

namespace {

// These numbers are both the keys under which the handlers are registered and the command argument
// a shared handler receives, so a handler that serves several of them compares against the same
// constants to choose its answer.
constexpr std::int32_t kGetSpellTargetObject = 47;
constexpr std::int32_t kGetSpellSaveDC = 111;
constexpr std::int32_t kGetSpellTargetLocation = 222;
constexpr std::int32_t kGetUserDefinedEventNumber = 247;
constexpr std::int32_t kGetSpellId = 248;
constexpr std::int32_t kGetTotalDamageDealt = 345;
constexpr std::int32_t kGetSpellCastItem = 438;
constexpr std::int32_t kGetHasTargetedRoundAction = 514;
constexpr std::int32_t kGetLastLevelUpCreature = 542;

// The save DC of a caller that casts nothing of its own.
constexpr std::int32_t kDefaultSaveDC = 14;

// The user-defined event number the object recorded; every kind of server
// object keeps one, encounters, areas and the module theirs.
std::int32_t UserDefinedNumberOf(CGameObject& object)
{
    // The specific kinds are tried before the general server object, so an encounter answers with
    // customScriptId even if it would also pass the last test. Moving the general test up could
    // return a different field.
    if (const CQVSEncounter* const encounter = object.AsServerEncounter()) {
        return encounter->customScriptId;
    }
    if (const CQVSModule* const module = object.AsServerModule()) {
        return module->GetEventValues().userDefinedNumber;
    }
    if (const CQVSArea* const area = object.AsServerArea()) {
        return area->GetUserDefinedEventNumber();
    }
    if (const CQVSObject* const server = object.AsServerObject()) {
        return server->userDefinedEventNumber;
    }
    // The command also answers -1 when the caller can't be found, so a script can't tell the two
    // cases apart.
    return -1;
}

// Works out the DC from the kind of caller: a creature gives its own, an area of effect its
// creator's or the one stored on it, and anything else the default.
std::int32_t SaveDCOf(CQVSObject& caller)
{
    if (const CQVSCreature* const creature = caller.AsServerCreature()) {
        return creature->GetSpellSaveDC();
    }
    if (const CQVSAreaOfEffectObject* const effectArea = caller.AsServerAreaOfEffect()) {
        // The creature that made the area casts its DC while it exists.
        const CQVSCreature* const creator = FindServerCreature(effectArea->GetCreatorId());
        // The stored DC is only a fallback. With 15 stored and a creator whose DC is now 18, the
        // answer is 18; once the creator can't be found as a creature, it is 15.
        return creator != nullptr ? creator->GetSpellSaveDC() : effectArea->spellSaveDC;
    }
    return kDefaultSaveDC;
}

} // namespace

void CQVVirtualMachineCommands::RegisterLastEventCommands()
{
    // Both target commands share a handler, which fetches object and position together and pushes
    // the one the command number asks for.
    Register(kGetSpellTargetObject, &CQVVirtualMachineCommands::ExecuteCommandGetSpellTarget);
    Register(kGetSpellTargetLocation, &CQVVirtualMachineCommands::ExecuteCommandGetSpellTarget);
    Register(kGetSpellSaveDC, &CQVVirtualMachineCommands::ExecuteCommandGetSpellSaveDC);
    Register(kGetUserDefinedEventNumber, &CQVVirtualMachineCommands::ExecuteCommandGetUserDefinedEventNumber);
    Register(kGetSpellId, &CQVVirtualMachineCommands::ExecuteCommandCallerSpellRecord);
    Register(kGetSpellCastItem, &CQVVirtualMachineCommands::ExecuteCommandCallerSpellRecord);
    Register(kGetHasTargetedRoundAction, &CQVVirtualMachineCommands::ExecuteCommandCallerSpellRecord);
    Register(kGetTotalDamageDealt, &CQVVirtualMachineCommands::ExecuteCommandGetTotalDamageDealt);
    Register(kGetLastLevelUpCreature, &CQVVirtualMachineCommands::ExecuteCommandGetLastLevelUpCreature);
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandGetSpellTarget(std::int32_t command, std::int32_t)
{
    // The caller counts only while its valid flag is 1. The other commands in this group that use
    // the caller look it up by id without that check.
    CQVSObject* const caller = GetCallerValid() == 1 ? FindServerObject(GetCaller()) : nullptr;
    const CQVSCreature* const creature = caller != nullptr ? caller->AsServerCreature() : nullptr;
    const CQVSPlaceable* const placeable = caller != nullptr ? caller->AsServerPlaceable() : nullptr;
    ObjectId target = kInvalidObjectId;
    // A caller that is neither creature nor placeable leaves this as constructed, and it is still
    // pushed, so the script gets a location either way.
    CQVSLocation location;
    if (creature != nullptr) {
        target = creature->spellImpactTargetId;
        location.position = creature->spellImpactTargetPosition;
    } else if (placeable != nullptr) {
        target = placeable->castTargetId;
        location.position = placeable->castTargetLocation;
    }
    if (command == kGetSpellTargetObject) {
        // A push reports success as nonzero while a command reports it as 0, hence the inversion
        // here and in the other handlers.
        return Machine().PushObjectId(target) != 0 ? 0 : kCommandResultFailed;
    }
    // The place is the target's, the facing the caller's own.
    if (creature != nullptr || placeable != nullptr) {
        location.orientation = caller->GetOrientation();
    }
    return Machine().PushStructure(kStructureLocation, &location) != 0 ? 0 : kCommandResultFailed;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandGetSpellSaveDC(std::int32_t, std::int32_t)
{
    CQVSObject* const caller = FindServerObject(GetCaller());
    return Machine().PushInt(caller != nullptr ? SaveDCOf(*caller) : kDefaultSaveDC) != 0 ? 0 : kCommandResultFailed;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandGetUserDefinedEventNumber(std::int32_t, std::int32_t)
{
    // This lookup yields a CGameObject rather than a CQVSObject, which lets UserDefinedNumberOf
    // test for the module and areas as well.
    CServerExoApp* const server = GetServerExoApp();
    CGameObject* const caller = server != nullptr ? server->FindGameObject(GetCaller()) : nullptr;
    return Machine().PushInt(caller != nullptr ? UserDefinedNumberOf(*caller) : -1) != 0 ? 0 : kCommandResultFailed;
}

// Serves three commands with two result types: the cast item is pushed as an object id and returns
// early, while the other two share the integer push at the end.
std::int32_t CQVVirtualMachineCommands::ExecuteCommandCallerSpellRecord(std::int32_t command, std::int32_t)
{
    const CQVSCreature* const creature = FindServerCreature(GetCaller());
    if (command == kGetSpellCastItem) {
        const ObjectId item = creature != nullptr ? creature->spellImpactItemId : kInvalidObjectId;
        return Machine().PushObjectId(item) != 0 ? 0 : kCommandResultFailed;
    }
    // Without a creature the spell id reads -1, but the round action keeps this 0.
    std::int32_t value = 0;
    if (command == kGetSpellId) {
        value = creature != nullptr ? creature->spellImpactSpellId : -1;
    } else if (creature != nullptr) {
        // Reached by every command number other than the two tested above, so another number
        // registered to this handler would get this answer too.
        value = creature->HasTargetedRoundAction();
    }
    return Machine().PushInt(value) != 0 ? 0 : kCommandResultFailed;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandGetTotalDamageDealt(std::int32_t, std::int32_t)
{
    const CQVSObject* const caller = FindServerObject(GetCaller());
    std::int32_t total = 0;
    if (caller != nullptr) {
        // Types that took no damage record a negative amount.
        for (std::int32_t type = 0; type < CQVSObject::kDamageTypeCount; ++type) {
            // Damage types are asked for by bit, not by index: type 0 is mask 1 and type 3 is mask
            // 8.
            const std::int32_t amount = caller->GetDamageByType(1u << type);
            // Skipping negatives keeps them from lowering the sum: amounts of 12, -1 and 5 give
            // 17, not 16.
            if (amount > 0) {
                total += amount;
            }
        }
    }
    return Machine().PushInt(total) != 0 ? 0 : kCommandResultFailed;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandGetLastLevelUpCreature(std::int32_t, std::int32_t)
{
    // Reads the module directly and ignores the caller, so the answer is the same whichever object
    // runs the script; with no module it is the invalid id.
    const CQVSModule* const module = GetServerModule();
    const ObjectId levelled = module != nullptr ? module->GetEventValues().levelledObject : kInvalidObjectId;
    return Machine().PushObjectId(levelled) != 0 ? 0 : kCommandResultFailed;
}

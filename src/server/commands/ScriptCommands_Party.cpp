// Engine commands for the player's party: the nine companion slots, who is
// in the active party and who leads it, switching the character the player
// controls, spawning and saving companions, the party's AI state and solo
// mode, plot experience, and the galaxy map's planets and travel button.
// Most are thin calls into the party state; the member count, the members
// by index and the leader come from the client's party formation, the order
// the player sees (leader first).
#include <memory>
#include <vector>

#include "exobase/CExoSystem.h"
#include "game/CQVParty.h"
#include "resources/CResName.h"
#include "script/CScriptVirtualMachine.h"
#include "script/ScriptConstants.h"
#include "server/app/CQVSPartyState.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CServerClientLink.h"
#include "server/app/CServerExoApp.h"
#include "server/commands/CQVVirtualMachineCommands.h"
#include "server/commands/ScriptArguments.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CGameEffectData.h"
#include "server/rules/CQVSEffectListHandler.h"
#include "server/rules/EffectHandlerSupport.h"

using namespace ScriptVm;

namespace {

// The numbers these commands are registered under. Four handlers serve several numbers each and
// branch on them, with the last case left to a default.
constexpr std::int32_t kSwitchPlayerCharacter = 11;
constexpr std::int32_t kSetPartyLeader = 13;
constexpr std::int32_t kGetPartyMemberCount = 126;
constexpr std::int32_t kSetMapTravelButton = 152;
constexpr std::int32_t kGetSoloMode = 462;
constexpr std::int32_t kRemovePartyMember = 575;
constexpr std::int32_t kGetPartyMemberByIndex = 577;
constexpr std::int32_t kRemoveAvailableNPC = 695;
constexpr std::int32_t kIsAvailableNPC = 696;
constexpr std::int32_t kSpawnAvailableNPC = 698;
constexpr std::int32_t kIsNPCPartyMember = 699;
constexpr std::int32_t kGetPartyAIState = 704;
constexpr std::int32_t kSetPartyAIState = 706;
constexpr std::int32_t kSetNPCSelectability = 708;
constexpr std::int32_t kGetNPCSelectability = 709;
constexpr std::int32_t kShowPartySelectionGUI = 712;
constexpr std::int32_t kAwardPlotXP = 714;
constexpr std::int32_t kSaveNPCState = 734;
constexpr std::int32_t kSetPlanetSelectable = 740;
constexpr std::int32_t kGetPlanetSelectable = 741;
constexpr std::int32_t kSetPlanetAvailable = 742;
constexpr std::int32_t kGetPlanetAvailable = 743;
constexpr std::int32_t kGetSelectedPlanet = 744;
constexpr std::int32_t kSetSoloMode = 753;
constexpr std::int32_t kSetNPCCreature = 767;
// The party selection's slots a script may force.
constexpr std::int32_t kPartySelectionSlots = 9;

// SetPartyLeader's slot that raises the fallen and hands the lead to the
// first player character.
constexpr std::int32_t kPlayerCharacterSlot = -1;

// Points into the server's own state, so callers must not free it. It is null while there is no
// server, and each handler decides what a script gets then.
CQVSPartyState* PartyState()
{
    CServerExoApp* const server = GetServerExoApp();
    return server != nullptr ? &server->GetPartyState() : nullptr;
}

// Returns a list by value, empty when there is no client link. Its ids go to scripts unconverted,
// unlike those read from CQVParty itself, which pass through ClientToServerObjectId.
std::vector<ObjectId> FormationMembers()
{
    const CServerClientLink* const link = GetServerClientLink();
    return link != nullptr ? link->GetPartyMemberIds() : std::vector<ObjectId>();
}

// The slot's stored creature, without loading it from its file.
ObjectId StoredCreature(CQVSPartyState& party, std::int32_t slot)
{
    return party.FetchNPCCreature(slot, 0, 0);
}

// Every player character of the formation the player controls that lies
// dead or downed is raised: a resurrection, after which it may be raised
// again.
void RaiseFallenPlayerCharacters(const CQVParty& formation)
{
    for (std::int32_t index = 0; index < formation.GetMemberCount(); ++index) {
        // The formation holds client ids, so each is converted before the server's creature can be
        // found.
        CQVSCreature* const creature = FindServerCreature(ClientToServerObjectId(formation.GetMemberId(index)));
        // The null test has to come first. Members not under player control and companions are
        // passed over, and so is a player character that is neither dead nor downed; either state
        // alone is enough to be raised.
        if (creature == nullptr || !creature->IsPlayerControlled() || !creature->IsPlayerCharacter() ||
            (creature->IsDead() == 0 && CQVSCreature::IsDownedPartyMember(creature) == 0)) {
            continue;
        }
        auto* const resurrection = new CGameEffectData(1);
        // Type and duration are filled in before the effect is applied, so ApplyGameEffect
        // receives it complete.
        resurrection->type = CQVSEffectListHandler::kTypeResurrection;
        resurrection->SetDurationType(kDurationInstant);
        creature->ApplyGameEffect(resurrection, 0, 1);
        // Set after the effect is applied, so it holds whatever the resurrection did to the flag.
        creature->raisable = 1;
    }
}

// The member leaves the party; its creature, when it has one, leaves the
// client's formation and the player's control.
std::int32_t RemoveFromParty(CQVSPartyState& party, std::int32_t slot)
{
    // Read before the removal, since the slot may no longer lead to its creature afterwards.
    const ObjectId creatureId = StoredCreature(party, slot);
    const std::int32_t removed = party.RemovePartyMember(slot);
    CQVSCreature* const creature = FindServerCreature(creatureId);
    // A refused removal returns 0 and leaves formation and control untouched, so server and client
    // do not drift apart. A slot without a creature skips these steps too, but its result is still
    // reported.
    if (removed != 0 && creature != nullptr) {
        if (CServerClientLink* const link = GetServerClientLink()) {
            // The client's formation is keyed by client ids, hence the conversion.
            link->SetPartyMember(ServerToClientObjectId(creatureId), 0);
        }
        // Stands outside the link test: player control ends even when there is no client to tell.
        creature->SetPlayerControlled(0, 1);
    }
    return removed;
}

} // namespace

void CQVVirtualMachineCommands::RegisterPartyCommands()
{
    // These commands share a handler because each takes one integer and pushes one back. Planet
    // availability has no case of its own there, so a number added here without a case would be
    // answered as planet availability.
    for (const std::int32_t command : {kSwitchPlayerCharacter, kRemovePartyMember, kRemoveAvailableNPC, kIsAvailableNPC,
                                       kIsNPCPartyMember, kGetNPCSelectability, kGetPlanetSelectable,
                                       kGetPlanetAvailable}) {
        Register(command, &CQVVirtualMachineCommands::ExecuteCommandPartySlot);
    }
    // These take no argument and push one integer.
    for (const std::int32_t command : {kGetPartyMemberCount, kGetSoloMode, kGetPartyAIState, kGetSelectedPlanet}) {
        Register(command, &CQVVirtualMachineCommands::ExecuteCommandGetPartyValue);
    }
    // These take one integer and push nothing; solo mode is the handler's default.
    for (const std::int32_t command : {kSetPartyAIState, kSaveNPCState, kSetSoloMode}) {
        Register(command, &CQVVirtualMachineCommands::ExecuteCommandSetPartyValue);
    }
    // These take a slot and a value and push nothing; planet availability is the handler's
    // default.
    for (const std::int32_t command : {kSetNPCSelectability, kSetPlanetSelectable, kSetPlanetAvailable}) {
        Register(command, &CQVVirtualMachineCommands::ExecuteCommandSetPartySlotValue);
    }
    Register(kSetPartyLeader, &CQVVirtualMachineCommands::ExecuteCommandSetPartyLeader);
    Register(kGetPartyMemberByIndex, &CQVVirtualMachineCommands::ExecuteCommandGetPartyMemberByIndex);
    Register(kSetMapTravelButton, &CQVVirtualMachineCommands::ExecuteCommandSetMapTravelButton);
    Register(kSpawnAvailableNPC, &CQVVirtualMachineCommands::ExecuteCommandSpawnAvailableNPC);
    Register(kAwardPlotXP, &CQVVirtualMachineCommands::ExecuteCommandAwardPlotXP);
    Register(kSetNPCCreature, &CQVVirtualMachineCommands::ExecuteCommandSetNPCCreature);
    Register(kShowPartySelectionGUI, &CQVVirtualMachineCommands::ExecuteCommandShowPartySelectionGUI);
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandPartySlot(std::int32_t command, std::int32_t)
{
    std::int32_t slot = 0;
    if (!Machine().PopInt(slot)) {
        return kCommandArgumentFailed;
    }
    CQVSPartyState* const party = PartyState();
    // Stays 0 when there is no party state. The result is pushed all the same, because the calling
    // script takes one off the stack.
    std::int32_t result = 0;
    if (party != nullptr) {
        switch (command) {
        case kSwitchPlayerCharacter:
            result = party->SwitchPlayerCharacter(slot);
            break;
        case kRemovePartyMember:
            // Goes through the helper rather than straight to the party state, so that the
            // client's formation and the player's control follow the removal.
            result = RemoveFromParty(*party, slot);
            break;
        case kRemoveAvailableNPC:
            result = party->ClearNPCAvailability(slot);
            break;
        case kIsAvailableNPC:
            result = party->GetNPCAvailability(slot);
            break;
        case kIsNPCPartyMember:
            result = party->IsSlotInParty(slot) ? 1 : 0;
            break;
        case kGetNPCSelectability:
            result = party->GetNPCSelectable(slot);
            break;
        case kGetPlanetSelectable:
            result = party->GetPlanetSelectable(slot);
            break;
        default:
            result = party->GetPlanetAvailable(slot);
            break;
        }
    }
    // A failed push has its own code, apart from the one for a failed argument read.
    return Machine().PushInt(result) != 0 ? 0 : kCommandResultFailed;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandGetPartyValue(std::int32_t command, std::int32_t)
{
    const CQVSPartyState* const party = PartyState();
    std::int32_t value = 0;
    // The count comes from the client's formation and needs no party state, so it is settled
    // before that pointer is tested. It equals the number of indexes
    // ExecuteCommandGetPartyMemberByIndex accepts at that moment.
    if (command == kGetPartyMemberCount) {
        value = static_cast<std::int32_t>(FormationMembers().size());
    } else if (party != nullptr) {
        // Of the commands registered for this handler only the selected planet is left for the
        // last branch.
        value = command == kGetSoloMode       ? party->GetSoloMode()
                : command == kGetPartyAIState ? party->GetAIState()
                                              : party->GetSelectedPlanet();
    } else if (command == kGetSelectedPlanet) {
        // Without party state the selected planet reads -1, while solo mode and AI state read 0.
        value = -1;
    }
    return Machine().PushInt(value) != 0 ? 0 : kCommandResultFailed;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandSetPartyValue(std::int32_t command, std::int32_t)
{
    std::int32_t value = 0;
    // Taken off the stack before the party state is looked at, so the early return below leaves no
    // argument behind.
    if (!Machine().PopInt(value)) {
        return kCommandArgumentFailed;
    }
    CQVSPartyState* const party = PartyState();
    if (party == nullptr) {
        return 0;
    }
    switch (command) {
    case kSetPartyAIState:
        party->SetAIState(value);
        break;
    // For this command the integer is a companion's slot, not a value to store.
    case kSaveNPCState:
        // The companion keeps what it was doing.
        party->SaveNPCCreature(value, 0);
        break;
    default:
        party->SetSoloMode(value, 1);
        break;
    }
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandSetPartySlotValue(std::int32_t command, std::int32_t)
{
    ScriptArguments arguments;
    // Both arguments are required, and the count given is a fixed 2 because the handler ignores
    // the one it was called with.
    if (!PopScriptArguments(Machine(), "ii", 2, 2, arguments)) {
        return kCommandArgumentFailed;
    }
    CQVSPartyState* const party = PartyState();
    if (party == nullptr) {
        return 0;
    }
    const std::int32_t slot = arguments[0].integer;
    const std::int32_t value = arguments[1].integer;
    switch (command) {
    case kSetNPCSelectability:
        // Selectability is narrowed to one byte, so 1 stays 1 but 256 would become 0. The two
        // planet settings receive the full integer.
        party->SetNPCSelectable(slot, static_cast<std::uint8_t>(value));
        break;
    case kSetPlanetSelectable:
        party->SetPlanetSelectable(slot, value);
        break;
    default:
        party->SetPlanetAvailable(slot, value);
        break;
    }
    return 0;
}

// Hands the lead either to the first player character, for slot -1, or to the companion in the
// given slot, and pushes 1 or 0. The party state knows slots and the formation knows positions, so
// a companion is matched between them by its creature's id.
std::int32_t CQVVirtualMachineCommands::ExecuteCommandSetPartyLeader(std::int32_t, std::int32_t)
{
    std::int32_t slot = 0;
    if (!Machine().PopInt(slot)) {
        return kCommandArgumentFailed;
    }
    CServerClientLink* const link = GetServerClientLink();
    // Null without a client link. Both branches test it, so the command then changes nothing but
    // still pushes a result.
    CQVParty* const formation = link != nullptr ? link->GetClientParty() : nullptr;
    CQVSPartyState* const party = PartyState();
    std::int32_t result = 0;
    if (slot == kPlayerCharacterSlot) {
        if (formation != nullptr) {
            // Raising comes before the choice of leader, so the lead does not pass to a character
            // still lying on the ground.
            RaiseFallenPlayerCharacters(*formation);
            const std::int32_t first = CServerExoApp::FirstPlayerCharacterMember(*formation);
            // A negative index means the formation has no player character, and the lead stays
            // where it is.
            if (first >= 0) {
                GetServerExoApp()->HandFormationLeadership(*formation, first);
            }
        }
        // Slot -1 answers 1 whether or not there was a formation or a player character to lead it.
        result = 1;
    } else if (formation != nullptr && party != nullptr) {
        // From slot to server creature id, to client id, to position in the formation. A companion
        // that is available but not in the active party has no position, so the index is negative
        // and the result stays 0.
        const std::int32_t index = formation->IndexOfMember(ServerToClientObjectId(StoredCreature(*party, slot)));
        if (index >= 0) {
            GetServerExoApp()->HandFormationLeadership(*formation, index);
            result = 1;
        }
    }
    return Machine().PushInt(result) != 0 ? 0 : kCommandResultFailed;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandGetPartyMemberByIndex(std::int32_t, std::int32_t)
{
    std::int32_t index = 0;
    if (!Machine().PopInt(index)) {
        return kCommandArgumentFailed;
    }
    const std::vector<ObjectId> members = FormationMembers();
    // The sign is tested before the cast, so a negative index is never used as an unsigned one.
    // With three members, 0 to 2 give a member, 0 being the leader; 3 and -1 give the invalid id.
    const ObjectId member = index >= 0 && static_cast<std::size_t>(index) < members.size()
                                ? members[static_cast<std::size_t>(index)]
                                : kInvalidObjectId;
    return Machine().PushObjectId(member) != 0 ? 0 : kCommandResultFailed;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandSetMapTravelButton(std::int32_t, std::int32_t argumentCount)
{
    ScriptArguments arguments;
    // Two arguments are required. A third left out keeps the value a fresh ScriptArguments holds.
    if (!PopScriptArguments(Machine(), "iii", 2, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    // The casts below keep all 32 bits, so a script's -1 arrives as 4294967295.
    if (CQVSPartyState* const party = PartyState()) {
        // String references are unsigned 32-bit numbers.
        party->SetMapTravelButton(arguments[0].integer, static_cast<std::uint32_t>(arguments[1].integer),
                                  static_cast<std::uint32_t>(arguments[2].integer));
    }
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandSpawnAvailableNPC(std::int32_t, std::int32_t)
{
    ScriptArguments arguments;
    if (!PopScriptArguments(Machine(), "il", 2, 2, arguments)) {
        return kCommandArgumentFailed;
    }
    CQVSPartyState* const party = PartyState();
    // A reference into arguments, which outlives the spawn call, so the location need not be
    // copied.
    const CQVSLocation& location = arguments[1].location;
    // The script gets an object id in every case: the spawn's own result, or the invalid id when
    // there is no party state.
    const ObjectId spawned =
        party != nullptr
            ? party->SpawnPartyMember(arguments[0].integer, 1, location.position, location.orientation, 0)
            : kInvalidObjectId;
    return Machine().PushObjectId(spawned) != 0 ? 0 : kCommandResultFailed;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandAwardPlotXP(std::int32_t, std::int32_t)
{
    ScriptArguments arguments;
    if (!PopScriptArguments(Machine(), "si", 2, 2, arguments)) {
        return kCommandArgumentFailed;
    }
    if (CQVSPartyState* const party = PartyState()) {
        // Experience is handed on as a float, which holds whole numbers exactly up to 16777216;
        // larger awards may be rounded.
        party->AwardPlotXPByLabel(arguments[0].text, static_cast<float>(arguments[1].integer));
    }
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandSetNPCCreature(std::int32_t, std::int32_t)
{
    ScriptArguments arguments;
    if (!PopScriptArguments(Machine(), "io", 2, 2, arguments)) {
        return kCommandArgumentFailed;
    }
    if (CQVSPartyState* const party = PartyState()) {
        // The id is passed on without a look-up here, so this handler does not make sure that it
        // names a creature.
        party->SetNPCCreatureId(arguments[0].integer, arguments[1].object);
    }
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandShowPartySelectionGUI(std::int32_t, std::int32_t argumentCount)
{
    // The exit script, then with three arguments the two slots that must
    // be in the party (-1 none).
    ScriptArguments arguments;
    // Set before the read, so that slots the script leaves out mean none and not slot 0, which is
    // a real companion slot.
    arguments[1].integer = -1;
    arguments[2].integer = -1;
    if (!PopScriptArguments(Machine(), "sii", 1, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    // Only a party slot (0-8) can be forced; the exit script is a script's
    // resource name or none.
    const auto forced = [&](const ScriptArgument& slot) {
        // Both slots count only when all three arguments were passed; with two, the one given is
        // ignored. A call with slots 3 and 12 forces 3 and turns 12 into -1, since the highest
        // slot is 8.
        return argumentCount >= 3 && slot.integer >= 0 && slot.integer < kPartySelectionSlots ? slot.integer : -1;
    };
    // The name is checked before the client is asked for anything. One that fails is reported as a
    // warning, the selection does not open, and the command returns 0 rather than an error code.
    if (!CResName::IsPlainName(arguments[0].text)) {
        ReportExoWarning(__LINE__, __FILE__, "ShowPartySelectionGUI: the exit script is not a script's name");
        return 0;
    }
    // Without a client link there is no one to show the selection to, and the command ends
    // quietly.
    if (CServerClientLink* const link = GetServerClientLink()) {
        link->ShowPartySelection(arguments[0].text, forced(arguments[1]), forced(arguments[2]));
    }
    return 0;
}

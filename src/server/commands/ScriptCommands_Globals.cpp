// Engine commands that store game-wide values: the campaign's global
// variables, the picture and removal of a quest in the journal, the custom
// tokens talk-table texts quote, and three plain script values.
#include "resources/CTlkTable.h"
#include "script/CScriptVirtualMachine.h"
#include "script/ScriptConstants.h"
#include "server/world/CQVSFaction.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CQVSPartyState.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CQVSQuestJournal.h"
#include "server/app/CQVScriptGlobals.h"
#include "server/app/CServerExoApp.h"
#include "server/commands/CQVVirtualMachineCommands.h"
#include "server/commands/ScriptArguments.h"
#include "server/commands/ScriptCommandPlayers.h"
#include "server/creatures/CQVSCreature.h"

using namespace ScriptVm;

namespace {

// Each number is the key its handler is registered under. The handlers that serve more than one
// command compare against these constants to choose their branch.
constexpr std::int32_t kSetGlobalString = 160;
constexpr std::int32_t kSetServerScriptValue = 268;
constexpr std::int32_t kSetCustomToken = 284;
constexpr std::int32_t kRemoveJournalQuest = 368;
constexpr std::int32_t kGetExecuteScriptParameter = 565;
constexpr std::int32_t kSetGlobalBoolean = 579;
constexpr std::int32_t kSetGlobalNumber = 581;
constexpr std::int32_t kSetJournalQuestPicture = 678;
constexpr std::int32_t kSetGlobalLocation = 693;
constexpr std::int32_t kGetConstantOne = 761;

// Tokens 0 to 9 are the talk table's own.
constexpr std::int32_t kFirstScriptToken = 10;

} // namespace

void CQVVirtualMachineCommands::RegisterGlobalCommands()
{
    // The four setters share one handler because they differ only in the type of their second
    // argument.
    for (const std::int32_t command : {kSetGlobalString, kSetGlobalBoolean, kSetGlobalNumber, kSetGlobalLocation}) {
        Register(command, &CQVVirtualMachineCommands::ExecuteCommandSetGlobal);
    }
    Register(kSetServerScriptValue, &CQVVirtualMachineCommands::ExecuteCommandSetServerScriptValue);
    Register(kSetCustomToken, &CQVVirtualMachineCommands::ExecuteCommandSetCustomToken);
    Register(kRemoveJournalQuest, &CQVVirtualMachineCommands::ExecuteCommandRemoveJournalQuest);
    Register(kGetExecuteScriptParameter, &CQVVirtualMachineCommands::ExecuteCommandGetScriptValue);
    Register(kGetConstantOne, &CQVVirtualMachineCommands::ExecuteCommandGetScriptValue);
    Register(kSetJournalQuestPicture, &CQVVirtualMachineCommands::ExecuteCommandSetJournalQuestPicture);
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandSetGlobal(std::int32_t command, std::int32_t)
{
    // Booleans and numbers both arrive as a name and an integer, so they share the last signature;
    // the switch further down tells them apart again. The signature must match the field read
    // there: text for "s", location for "l", integer for "i".
    const char* const signature = command == kSetGlobalString     ? "ss"
                                  : command == kSetGlobalLocation ? "sl"
                                                                  : "si";
    ScriptArguments arguments;
    if (!PopScriptArguments(Machine(), signature, 2, 2, arguments)) {
        return kCommandArgumentFailed;
    }
    CServerExoApp* const server = GetServerExoApp();
    CQVScriptGlobals* const globals = server != nullptr ? server->GetScriptGlobals() : nullptr;
    // The arguments are already off the stack, so without a store the write is dropped and the
    // script carries on.
    if (globals == nullptr) {
        return 0;
    }
    const CExoText& name = arguments[0].text;
    switch (command) {
    case kSetGlobalString:
        globals->SetString(name, arguments[1].text);
        break;
    case kSetGlobalBoolean:
        // Any nonzero integer is stored as 1, so a script that passes 5 reads back 1.
        globals->SetBoolean(name, arguments[1].integer != 0 ? 1 : 0);
        break;
    case kSetGlobalNumber:
        // The store keeps the low 8 bits, read back as a signed byte.
        globals->SetNumber(name, arguments[1].integer);
        break;
    // Only kSetGlobalLocation is left by now. A new setter added to the registration loop needs
    // its own case above, or it would be written as a location.
    default:
        globals->SetLocation(name, arguments[1].location);
        break;
    }
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandSetServerScriptValue(std::int32_t, std::int32_t)
{
    std::int32_t value = 0;
    // Popping before the server is looked up keeps the script's stack balanced when there is no
    // server to hold the value.
    if (!Machine().PopInt(value)) {
        return kCommandArgumentFailed;
    }
    if (CServerExoApp* const server = GetServerExoApp()) {
        server->SetScriptValue(value);
    }
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandSetCustomToken(std::int32_t, std::int32_t)
{
    ScriptArguments arguments;
    if (!PopScriptArguments(Machine(), "is", 2, 2, arguments)) {
        return kCommandArgumentFailed;
    }
    const std::int32_t token = arguments[0].integer;
    CTlkTable* const table = GetTlkTable();
    // Token 9 is ignored and token 10 is the first one accepted. A refused token is not an error,
    // so the script runs on.
    if (token < kFirstScriptToken || table == nullptr) {
        return 0;
    }
    // The server's own table is updated first and does not depend on the message object. Every
    // player is then sent the same text, whether or not a creature is under their control, so that
    // the clients quote what the server does.
    table->StoreCustomToken(token, arguments[1].text);
    if (CQVSMessage* const message = GetServerMessages()) {
        for (CQVSPlayer* const player : PlayersControlling(ControlledObjectKind::Any)) {
            message->SendCustomToken(player->GetPlayerId(), token, arguments[1].text);
        }
    }
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandRemoveJournalQuest(std::int32_t, std::int32_t)
{
    CExoText tag;
    // Only a failed pop stops the script; a missing journal or the absence of players leaves the
    // quest alone and still reports success.
    if (!Machine().PopText(tag)) {
        return kCommandArgumentFailed;
    }
    // The party's one journal loses the quest once some player controls a
    // creature; each player's client hears of it through the journal.
    CQVSQuestJournal* const journal = GetServerJournal();
    if (journal != nullptr && !PlayersControlling(ControlledObjectKind::Creature).empty()) {
        journal->RemoveQuest(tag);
    }
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandGetScriptValue(std::int32_t command, std::int32_t)
{
    // One command answers a fixed 1, the other the parameter kept on this object. Neither takes an
    // argument, so nothing is popped.
    const std::int32_t value = command == kGetConstantOne ? 1 : m_executeScriptParameter;
    return Machine().PushInt(value) != 0 ? 0 : kCommandResultFailed;
}

// The picture is kept as a local variable on creatures, not in the journal. Arguments in order:
// quest tag, creature, picture, a flag for the creature's whole faction and a flag for all
// players.
std::int32_t CQVVirtualMachineCommands::ExecuteCommandSetJournalQuestPicture(std::int32_t, std::int32_t)
{
    ScriptArguments arguments;
    if (!PopScriptArguments(Machine(), "soiii", 5, 5, arguments)) {
        return kCommandArgumentFailed;
    }
    CExoText name;
    // The quest tag is part of the variable's name, so each quest has its own picture: the tag
    // "rescue" gives ZB_JOURNAL_PICTURErescue. Code that reads the picture has to build the same
    // name.
    name.Format("ZB_JOURNAL_PICTURE%s", arguments[0].text.GetChars());
    const std::int32_t picture = arguments[2].integer;
    // Ids that do not lead to a creature are passed over silently, which lets the loops below hand
    // in any id without checking it.
    const auto setOn = [&name, picture](ObjectId id) {
        if (CQVSCreature* const creature = FindServerCreature(id)) {
            creature->localVariables.SetInt(name, picture);
        }
    };
    // The flag for all players wins over the other two choices: the named creature and its faction
    // are not looked at, so that creature gets the picture only if a player controls it.
    if (arguments[4].integer != 0) {
        for (CQVSPlayer* const player : PlayersControlling(ControlledObjectKind::Creature)) {
            setOn(player->GetControlledObject());
        }
        return 0;
    }
    const ObjectId creatureId = arguments[1].object;
    setOn(creatureId);
    const CQVSCreature* const creature = FindServerCreature(creatureId);
    const CQVSFaction* const faction = creature != nullptr ? creature->LookUpFaction() : nullptr;
    if (arguments[3].integer != 0 && faction != nullptr) {
        for (const ObjectId member : faction->GetMembers()) {
            // The named creature was written above and is usually a member itself, so it is
            // skipped here.
            if (member != creatureId) {
                setOn(member);
            }
        }
    }
    return 0;
}

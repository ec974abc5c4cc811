// Engine commands that reach beyond the simulation: the campaign's global
// variables read back, the quest journal's states and experience, the game's
// difficulty, what the client knows (a conversation pending, the last card
// game, a console cheat, extra content folders), the client's full-screen
// effect, the end of the game, feedback lines for the player and the request
// that the server save the player characters.
#include <algorithm>

#include "exobase/CExoPathAliases.h"
#include "exobase/CExoSystem.h"
#include "resources/C2DA.h"
#include "resources/CResName.h"
#include "resources/CResGFF.h"
#include "resources/CResGFFLabel.h"
#include "script/CScriptVirtualMachine.h"
#include "script/ScriptConstants.h"
#include "server/app/CQVSPartyState.h"
#include "server/app/CQVSQuestJournal.h"
#include "server/app/CQVScriptGlobals.h"
#include "server/app/CQVServerInfo.h"
#include "server/app/CServerClientLink.h"
#include "server/app/CServerExoApp.h"
#include "server/commands/CQVMessageData.h"
#include "server/commands/CQVSLocation.h"
#include "server/commands/CQVVirtualMachineCommands.h"
#include "server/commands/ScriptArguments.h"
#include "server/commands/ScriptCommandPlayers.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVRulesTableSet.h"

using namespace ScriptVm;

namespace {

// The labels the reads keep: each is looked up once per file.
constinit const CResGFFLabel kLabelCategories{"Categories"};
constinit const CResGFFLabel kLabelTag{"Tag"};
constinit const CResGFFLabel kLabelXP{"XP"};

// Register uses these numbers as keys, and the handlers compare the command they receive against
// them to tell which command is running. Three of the global reads sit one below their writes in
// ScriptCommands_Globals.cpp: 578 reads what 579 sets, 580 what 581 sets, and 692 what 693 sets.
// The string pair, 194 and 160, breaks that pattern.
constexpr std::int32_t kGetGlobalString = 194;
constexpr std::int32_t kGetServerScriptValue = 267;
constexpr std::int32_t kPlayVossic = 364;
constexpr std::int32_t kGetLastCardGameWon = 365;
constexpr std::int32_t kGetJournalEntryState = 369;
constexpr std::int32_t kGetJournalQuestExperience = 384;
constexpr std::int32_t kApplyScreenEffect = 508;
constexpr std::int32_t kGetGameDifficulty = 513;
constexpr std::int32_t kGetDifficultyModifier = 523;
constexpr std::int32_t kSendFeedbackNumber = 525;
constexpr std::int32_t kSendFeedbackText = 526;
constexpr std::int32_t kRequestSavePlayerCharacters = 557;
constexpr std::int32_t kEndGame = 564;
constexpr std::int32_t kGetGlobalBoolean = 578;
constexpr std::int32_t kGetGlobalNumber = 580;
constexpr std::int32_t kGetGlobalLocation = 692;
constexpr std::int32_t kGetIsConversationPending = 701;
constexpr std::int32_t kGetLastSpokenText = 711;
constexpr std::int32_t kGetIsContentFolderAvailable = 748;
constexpr std::int32_t kGetConsoleCheatFlag = 764;

// The feedback lines a script sends: a number and a text.
constexpr std::int32_t kFeedbackNumber = 93;
constexpr std::int32_t kFeedbackText = 94;
// The main menu comes back this long after the end of the game when the
// closing sequence shows.
constexpr float kClosingDelaySeconds = 5.0f;
// Content folder 1 is the game itself; 2 to 6 are the downloadable slots.
constexpr std::int32_t kBaseContent = 1;
constexpr std::int32_t kLastContentSlot = 6;

// The "XP" of the first category of the "Global" journal whose "Tag" is
// the tag exactly; 0 when none is or the journal is missing.
std::int32_t ReadJournalQuestExperience(const CExoText& tag)
{
    // The journal resource is opened afresh on each call and released when the function returns,
    // so nothing is cached between two queries.
    const CResGFF journal(CQVSQuestJournal::kJournalResourceType, CExoText("JRL "),
                          CResName(CQVSQuestJournal::kGlobalJournalName));
    CResGFFStruct root;
    CResGFFList categories;
    // The order matters: each test relies on the one before it, since the root struct needs a
    // loaded file and the list is read through the root. A failure at any step counts as "no such
    // quest".
    if (!journal.IsLoaded() || !journal.GetRootStruct(root) || !journal.ReadList(categories, root, kLabelCategories)) {
        return 0;
    }
    const std::uint32_t count = journal.GetListSize(categories);
    for (std::uint32_t index = 0; index < count; ++index) {
        CResGFFStruct category;
        // Both reads below have to be given this flag, but nothing here looks at it; the fallback
        // passed with each read decides the outcome.
        bool found = false;
        // An entry that cannot be fetched is skipped and the search goes on. The first match ends
        // it, so a second category with the same tag is never reached, even if the first one
        // yields 0.
        if (journal.GetListItem(category, categories, index) &&
            journal.ReadText(category, kLabelTag, found, CExoText()) == tag) {
            // The file holds an unsigned value while scripts have signed integers, so anything
            // above 2147483647 would reach the script as a negative number.
            return static_cast<std::int32_t>(journal.ReadUInt32(category, kLabelXP, found, 0));
        }
    }
    return 0;
}

// Looks up the row of the client's difficulty option in the difficultyopt table and returns its
// MULTIPLIER. With no client link, no table or no such cell the answer is 1.0, which leaves
// whatever a script multiplies by it unchanged.
float DifficultyModifier()
{
    CServerClientLink* const link = GetServerClientLink();
    const C2DA* const table = GetRulesTable(CQVRulesTableSet::difficultyopt);
    float multiplier = 0.0f;
    if (link == nullptr || table == nullptr ||
        !table->GetFloat(link->GetDifficultyOption(), CExoText("MULTIPLIER"), multiplier)) {
        return 1.0f;
    }
    return multiplier;
}

// Answers 1 or 0 for a content number. The base game needs no lookup, so it counts as present even
// when the system object is missing; a slot counts as present when its path alias resolves to
// something.
std::int32_t IsContentFolderAvailable(std::int32_t number)
{
    if (number == kBaseContent) {
        return 1;
    }
    CExoSystem* const system = GetExoSystem();
    // Since 1 has already been answered, the lower bound turns away 0 and negative numbers, and
    // the upper bound turns away 7 and above. Only 2 to 6 get as far as an alias.
    if (number <= kBaseContent || number > kLastContentSlot || system == nullptr) {
        return 0;
    }
    CExoText alias;
    // Slot 3, for example, asks for the alias LIVE3; an empty path for it means that the folder is
    // not set up, and the answer is 0.
    alias.Format("LIVE%d", number);
    return system->GetPathAliases().GetAliasPath(alias, 0).IsEmpty() ? 0 : 1;
}

} // namespace

// Several commands share one handler, which picks its branch from the command number. The shared
// handlers end in a default or else branch, so a command added to one of these lists without a
// branch of its own would quietly get the answer of another command.
void CQVVirtualMachineCommands::RegisterGameFlowCommands()
{
    for (const std::int32_t command : {kGetGlobalString, kGetGlobalBoolean, kGetGlobalNumber, kGetGlobalLocation}) {
        Register(command, &CQVVirtualMachineCommands::ExecuteCommandGetGlobal);
    }
    for (const std::int32_t command : {kGetServerScriptValue, kGetLastCardGameWon, kGetGameDifficulty,
                                       kGetDifficultyModifier, kGetIsConversationPending, kGetLastSpokenText}) {
        Register(command, &CQVVirtualMachineCommands::ExecuteCommandGetGameFlowValue);
    }
    Register(kGetJournalEntryState, &CQVVirtualMachineCommands::ExecuteCommandGetJournalQuestValue);
    Register(kGetJournalQuestExperience, &CQVVirtualMachineCommands::ExecuteCommandGetJournalQuestValue);
    Register(kApplyScreenEffect, &CQVVirtualMachineCommands::ExecuteCommandApplyScreenEffect);
    Register(kPlayVossic, &CQVVirtualMachineCommands::ExecuteCommandPlayVossic);
    Register(kSendFeedbackNumber, &CQVVirtualMachineCommands::ExecuteCommandSendFeedback);
    Register(kSendFeedbackText, &CQVVirtualMachineCommands::ExecuteCommandSendFeedback);
    Register(kRequestSavePlayerCharacters, &CQVVirtualMachineCommands::ExecuteCommandRequestSavePlayerCharacters);
    Register(kEndGame, &CQVVirtualMachineCommands::ExecuteCommandEndGame);
    Register(kGetIsContentFolderAvailable, &CQVVirtualMachineCommands::ExecuteCommandGetClientFlag);
    Register(kGetConsoleCheatFlag, &CQVVirtualMachineCommands::ExecuteCommandGetClientFlag);
}

// A name that cannot be taken answers -2000 here, as these commands always
// have; either code stops the script.
std::int32_t CQVVirtualMachineCommands::ExecuteCommandGetGlobal(std::int32_t command, std::int32_t)
{
    CExoText name;
    if (!Machine().PopText(name)) {
        return kCommandResultFailed;
    }
    CServerExoApp* const server = GetServerExoApp();
    // A missing server or store is no error here. Each case below starts from an empty or zero
    // value and still pushes it, because the script expects exactly one result on its stack
    // whatever happens.
    CQVScriptGlobals* const globals = server != nullptr ? server->GetScriptGlobals() : nullptr;
    std::int32_t pushed = 0;
    switch (command) {
    case kGetGlobalString: {
        CExoText value;
        if (globals != nullptr) {
            globals->GetString(name, value);
        }
        pushed = Machine().PushText(value);
        break;
    }
    case kGetGlobalBoolean: {
        std::int32_t value = 0;
        if (globals != nullptr) {
            globals->GetBoolean(name, value);
        }
        // Whatever nonzero value the store returns is reduced to 1, so scripts can compare the
        // result with TRUE directly.
        pushed = Machine().PushInt(value != 0 ? 1 : 0);
        break;
    }
    case kGetGlobalNumber: {
        // The signed byte fixes the range at -128 to 127. A script that stored 200 reads back -56,
        // because the low 8 bits of 200 are 0xC8; the value is widened with its sign when it is
        // pushed.
        std::int8_t value = 0;
        if (globals != nullptr) {
            globals->GetNumber(name, value);
        }
        pushed = Machine().PushInt(value);
        break;
    }
    // This branch serves kGetGlobalLocation. The location is handed to the machine as an engine
    // structure, and an unset value goes out as a default-made location.
    default: {
        CQVSLocation value;
        if (globals != nullptr) {
            globals->GetLocation(name, value);
        }
        pushed = Machine().PushStructure(kStructureLocation, &value);
        break;
    }
    }
    return pushed != 0 ? 0 : kCommandResultFailed;
}

// None of these commands takes an argument, so nothing is popped. Each case pushes exactly one
// result, and the server or the client link may be absent, in which case a neutral value takes the
// place of the real one.
std::int32_t CQVVirtualMachineCommands::ExecuteCommandGetGameFlowValue(std::int32_t command, std::int32_t)
{
    CServerExoApp* const server = GetServerExoApp();
    CServerClientLink* const link = GetServerClientLink();
    std::int32_t pushed = 0;
    switch (command) {
    case kGetServerScriptValue:
        pushed = Machine().PushInt(server != nullptr ? server->GetScriptValue() : 0);
        break;
    case kGetLastCardGameWon: {
        // The link reports the outcome and the wager together, but only the outcome goes to the
        // script. Without a link it stays 0.
        std::int32_t won = 0;
        std::int32_t wager = 0;
        if (link != nullptr) {
            link->GetCardGameResult(won, wager);
        }
        pushed = Machine().PushInt(won);
        break;
    }
    case kGetGameDifficulty: {
        const CQVServerInfo* const info = server != nullptr ? server->GetServerOptions() : nullptr;
        pushed = Machine().PushInt(info != nullptr ? info->GetDifficultyLevel() : 0);
        break;
    }
    case kGetDifficultyModifier:
        pushed = Machine().PushFloat(DifficultyModifier());
        break;
    case kGetIsConversationPending:
        pushed = Machine().PushInt(link != nullptr && link->IsConversationPending() ? 1 : 0);
        break;
    // Serves kGetLastSpokenText, which is answered with the server's pending dialog name, or with
    // empty text when there is no server.
    default:
        pushed = Machine().PushText(server != nullptr ? server->GetPendingDialogName() : CExoText());
        break;
    }
    return pushed != 0 ? 0 : kCommandResultFailed;
}

// The two commands read different sources: the experience comes from the journal resource on disk
// and needs no player, while the state comes from the live journal and stays 0 until some player
// controls a creature. An unknown quest tag gives 0 for experience.
std::int32_t CQVVirtualMachineCommands::ExecuteCommandGetJournalQuestValue(std::int32_t command, std::int32_t)
{
    CExoText tag;
    if (!Machine().PopText(tag)) {
        return kCommandArgumentFailed;
    }
    std::int32_t value = 0;
    if (command == kGetJournalQuestExperience) {
        value = ReadJournalQuestExperience(tag);
    } else if (CQVSQuestJournal* const journal = GetServerJournal();
               journal != nullptr && !PlayersControlling(ControlledObjectKind::Creature).empty()) {
        value = journal->GetQuestState(tag);
    }
    return Machine().PushInt(value) != 0 ? 0 : kCommandResultFailed;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandApplyScreenEffect(std::int32_t, std::int32_t)
{
    std::int32_t row = 0;
    // The argument is taken before the client link is looked for, so the script's stack stays
    // balanced even when there is no client to show the effect.
    if (!Machine().PopInt(row)) {
        return kCommandArgumentFailed;
    }
    if (CServerClientLink* const link = GetServerClientLink()) {
        link->SetScreenEffect(row);
    }
    return 0;
}

// The card game: deck row, end script, wager, tutorial flag (0) and the
// opponent (none). A stake below nothing is none, and an end script that
// could not be a resource name runs no script.
std::int32_t CQVVirtualMachineCommands::ExecuteCommandPlayVossic(std::int32_t, std::int32_t argumentCount)
{
    ScriptArguments arguments;
    // Defaults have to be in place before the pop, which leaves arguments the script did not pass
    // untouched. Only the first three are required here, so a call may leave out the tutorial flag
    // and the opponent.
    arguments[4].object = kInvalidObjectId;
    if (!PopScriptArguments(Machine(), "isiio", 3, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    // A copy is taken because the name may have to be blanked. The game still starts with a bad
    // script name; it simply ends without running a script.
    CExoText endScript = arguments[1].text;
    if (!CResName::IsPlainName(endScript)) {
        endScript = CExoText();
    }
    if (CServerClientLink* const link = GetServerClientLink()) {
        link->StartCardGame(arguments[0].integer, endScript, std::max(arguments[2].integer, 0),
                            arguments[3].integer, arguments[4].object);
    }
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandSendFeedback(std::int32_t command, std::int32_t argumentCount)
{
    ScriptArguments arguments;
    // When the script leaves out the third argument this 1 stands, and the test below then returns
    // without sending anything. A line goes out only if the script passes 0 explicitly.
    arguments[2].integer = 1;
    // The two commands differ only in their first argument, an integer for the number and a text
    // for the other. The creature and the optional flag follow in the same places for both.
    if (!PopScriptArguments(Machine(), command == kSendFeedbackNumber ? "ioi" : "soi", 2, argumentCount,
                            arguments)) {
        return kCommandArgumentFailed;
    }
    CQVSCreature* const creature = FindServerCreature(arguments[1].object);
    if (creature == nullptr || arguments[2].integer != 0) {
        return 0;
    }
    // The message data carries the creature's id along with the number or text. Ownership passes
    // to the creature with the move below, so the data must not be touched after that call.
    auto data = std::make_unique<CQVMessageData>();
    data->SetObjectId(0, creature->GetId());
    if (command == kSendFeedbackNumber) {
        data->SetInt(0, arguments[0].integer);
    } else {
        data->SetText(0, arguments[0].text);
    }
    // Only the player who controls the creature hears of it.
    creature->NotifyFeedback(command == kSendFeedbackNumber ? kFeedbackNumber : kFeedbackText, std::move(data));
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandRequestSavePlayerCharacters(std::int32_t, std::int32_t)
{
    if (CServerExoApp* const server = GetServerExoApp()) {
        server->RequestCharacterSave();
    }
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandEndGame(std::int32_t, std::int32_t argumentCount)
{
    ScriptArguments arguments;
    // The closing sequence is shown unless the script says otherwise: a call without an argument
    // waits 5 seconds before the main menu, and a call with 0 returns with no delay. The value has
    // to be set before the pop so that a passed argument can replace it.
    arguments[0].integer = 1;
    if (!PopScriptArguments(Machine(), "i", 0, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    const std::int32_t showClosing = arguments[0].integer;
    if (CServerClientLink* const link = GetServerClientLink()) {
        link->RequestReturnToMainMenu(1, showClosing, showClosing != 0 ? kClosingDelaySeconds : 0.0f);
    }
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandGetClientFlag(std::int32_t command, std::int32_t)
{
    std::int32_t number = 0;
    if (!Machine().PopInt(number)) {
        // The two commands report a missing argument with different codes, so this choice has to
        // stay if the handler is reworked.
        return command == kGetConsoleCheatFlag ? kCommandResultFailed : kCommandArgumentFailed;
    }
    std::int32_t value = 0;
    // For the cheat flag only the number 0 is answered from the client; any other number, or a
    // missing link, gives 0. The content query needs no client link at all.
    if (command == kGetIsContentFolderAvailable) {
        value = IsContentFolderAvailable(number);
    } else if (CServerClientLink* const link = GetServerClientLink(); link != nullptr && number == 0) {
        value = link->GetConsoleCheatFlag();
    }
    return Machine().PushInt(value) != 0 ? 0 : kCommandResultFailed;
}

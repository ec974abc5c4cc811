// Engine commands about factions and how objects regard each other: whether
// two objects share a faction, the member of a creature's faction that is
// weakest, strongest, most or least hurt or worst or best armoured, the
// faction's average reputation, alignment, level and experience and its most
// common class, its leader, a walk over its members, and whether one object
// is the enemy, friend or neutral of another.
#include <algorithm>
#include <iterator>

#include "script/CScriptVirtualMachine.h"
#include "script/ScriptConstants.h"
#include "server/app/CServerExoApp.h"
#include "server/commands/CQVVirtualMachineCommands.h"
#include "server/commands/ScriptArguments.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSFaction.h"
#include "server/world/CQVSFactionRegistry.h"
#include "server/world/CQVSPlaceable.h"

using namespace ScriptVm;

namespace {

// Most handlers turn an object id into a faction, ask it one question and push the answer.
// FactionOfCreature serves questions about creatures, while the equality test and the member walk
// go through the server's GetObjectFactionId; the standing test asks the target object itself.
// Commands that share a handler are told apart by their number, through kMemberChoiceRows or a
// comparison. An object or faction that is not found gives the invalid id, -1 or 0 as the answer,
// and a failure code is returned only for a failed pop or push. The walk keeps its place in the
// faction's memberCursor.
constexpr std::int32_t kGetFactionEqual = 172;
constexpr std::int32_t kGetFactionWeakestMember = 181;
constexpr std::int32_t kGetFactionStrongestMember = 182;
constexpr std::int32_t kGetFactionMostDamagedMember = 183;
constexpr std::int32_t kGetFactionLeastDamagedMember = 184;
constexpr std::int32_t kGetFactionEmptyTotal = 185;
constexpr std::int32_t kGetFactionAverageReputation = 186;
constexpr std::int32_t kGetFactionAverageAlignmentGroup = 187;
constexpr std::int32_t kGetFactionAverageLevel = 189;
constexpr std::int32_t kGetFactionAverageXP = 190;
constexpr std::int32_t kGetFactionMostFrequentClass = 191;
constexpr std::int32_t kGetFactionWorstACMember = 192;
constexpr std::int32_t kGetFactionBestACMember = 193;
constexpr std::int32_t kGetIsEnemy = 235;
constexpr std::int32_t kGetIsFriend = 236;
constexpr std::int32_t kGetIsNeutral = 237;
constexpr std::int32_t kGetFirstFactionMember = 380;
constexpr std::int32_t kGetNextFactionMember = 381;
constexpr std::int32_t kGetFactionLeader = 562;

// What the faction answers when the member names no creature with one.
constexpr std::int32_t kNoFaction = -1;

// The member each "pick a member" command asks the faction for.
struct MemberChoiceRow {
    // Serves twice: RegisterFactionCommands registers this number, and the handler finds its row
    // again by it.
    std::int32_t command;
    // A choice fits the table only if its method is const and has exactly this signature.
    ObjectId (CQVSFaction::*pick)(ObjectId reference, std::int32_t mustSee) const;
};

const MemberChoiceRow kMemberChoiceRows[] = {
    {kGetFactionWeakestMember, &CQVSFaction::GetLowestLevelMember},
    {kGetFactionStrongestMember, &CQVSFaction::GetHighestLevelMember},
    {kGetFactionMostDamagedMember, &CQVSFaction::GetMostDamagedMember},
    {kGetFactionLeastDamagedMember, &CQVSFaction::GetLeastDamagedMember},
    {kGetFactionWorstACMember, &CQVSFaction::GetWorstArmorClassMember},
    {kGetFactionBestACMember, &CQVSFaction::GetBestArmorClassMember},
};

// The faction of the creature the id names; null when it names none, the
// server has no faction registry or the faction is not in it.
CQVSFaction* FactionOfCreature(ObjectId id)
{
    const CQVSCreature* const creature = FindServerCreature(id);
    return creature != nullptr ? creature->LookUpFaction() : nullptr;
}

} // namespace

void CQVVirtualMachineCommands::RegisterFactionCommands()
{
    Register(kGetFactionEqual, &CQVVirtualMachineCommands::ExecuteCommandGetFactionEqual);
    // Registration runs off the table, so a new row is enough to make a choice reachable, and each
    // number bound here has a row to be found.
    for (const MemberChoiceRow& row : kMemberChoiceRows) {
        Register(row.command, &CQVVirtualMachineCommands::ExecuteCommandGetFactionMember);
    }
    // These five take one object and answer with one integer, so one handler serves them. Average
    // reputation needs a second object and has its own.
    for (const std::int32_t command : {kGetFactionEmptyTotal, kGetFactionAverageAlignmentGroup, kGetFactionAverageLevel,
                                       kGetFactionAverageXP, kGetFactionMostFrequentClass}) {
        Register(command, &CQVVirtualMachineCommands::ExecuteCommandGetFactionSummary);
    }
    Register(kGetFactionAverageReputation, &CQVVirtualMachineCommands::ExecuteCommandGetFactionAverageReputation);
    for (const std::int32_t command : {kGetIsEnemy, kGetIsFriend, kGetIsNeutral}) {
        Register(command, &CQVVirtualMachineCommands::ExecuteCommandGetReputationStanding);
    }
    Register(kGetFirstFactionMember, &CQVVirtualMachineCommands::ExecuteCommandWalkFactionMembers);
    Register(kGetNextFactionMember, &CQVVirtualMachineCommands::ExecuteCommandWalkFactionMembers);
    Register(kGetFactionLeader, &CQVVirtualMachineCommands::ExecuteCommandGetFactionLeader);
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandGetFactionEqual(std::int32_t, std::int32_t argumentCount)
{
    ScriptArguments arguments;
    // Each letter of the signature is one argument in order, "o" for an object id and "i" for an
    // integer. The number after it is how many the script must pass.
    if (!PopScriptArguments(Machine(), "oo", 2, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    CServerExoApp* const server = GetServerExoApp();
    std::int32_t first = 0;
    std::int32_t second = 0;
    // The ids are compared only after both lookups succeed. Without that, the zeros both variables
    // start with would make two objects without a faction look equal.
    const bool equal = server != nullptr && server->GetObjectFactionId(arguments[0].object, first) &&
                       server->GetObjectFactionId(arguments[1].object, second) && first == second;
    return Machine().PushInt(equal ? 1 : 0) != 0 ? 0 : kCommandResultFailed;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandGetFactionMember(std::int32_t command,
                                                                        std::int32_t argumentCount)
{
    ScriptArguments arguments;
    // The default must be set before the pop, because only the object is required. A call with the
    // object alone asks with mustSee 1.
    arguments[1].integer = 1;
    if (!PopScriptArguments(Machine(), "oi", 1, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    // The search succeeds for the numbers registered from the table. Binding another number to
    // this handler without adding a row would leave row at the table's end, where pick must not be
    // read.
    const MemberChoiceRow* const row =
        std::find_if(std::begin(kMemberChoiceRows), std::end(kMemberChoiceRows),
                     [command](const MemberChoiceRow& candidate) { return candidate.command == command; });
    const CQVSFaction* const faction = FactionOfCreature(arguments[0].object);
    // Calls the row's method through its pointer: command 183, for example, runs
    // GetMostDamagedMember. The creature whose faction is asked is also the reference for the
    // choice.
    const ObjectId chosen =
        faction != nullptr ? (faction->*row->pick)(arguments[0].object, arguments[1].integer) : kInvalidObjectId;
    return Machine().PushObjectId(chosen) != 0 ? 0 : kCommandResultFailed;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandGetFactionSummary(std::int32_t command, std::int32_t)
{
    ObjectId memberId = kInvalidObjectId;
    if (!Machine().PopObjectId(memberId)) {
        return kCommandArgumentFailed;
    }
    const CQVSFaction* const faction = FactionOfCreature(memberId);
    // Stays -1 when the id names no creature with a faction, for all five commands alike.
    std::int32_t value = kNoFaction;
    if (faction != nullptr) {
        switch (command) {
        case kGetFactionEmptyTotal:
            value = faction->GetNoMember();
            break;
        case kGetFactionAverageAlignmentGroup:
            // The answer is the most common alignment, not an average, although the command's name
            // speaks of one.
            value = faction->GetMostCommonAlignment();
            break;
        case kGetFactionAverageLevel:
            value = faction->GetAverageLevel();
            break;
        case kGetFactionAverageXP:
            value = faction->GetAverageExperience();
            break;
        // Stands for kGetFactionMostFrequentClass, the one number registered here without a case.
        // A further number bound to this handler needs its own case, or it is answered with a
        // class.
        default:
            value = faction->GetMostFrequentClass();
            break;
        }
    }
    return Machine().PushInt(value) != 0 ? 0 : kCommandResultFailed;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandGetFactionAverageReputation(std::int32_t,
                                                                                   std::int32_t argumentCount)
{
    ScriptArguments arguments;
    if (!PopScriptArguments(Machine(), "oo", 2, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    // The two objects are not interchangeable: the first must be a creature and supplies the
    // faction, the second is handed on as the one whose reputation is averaged.
    const CQVSFaction* const faction = FactionOfCreature(arguments[0].object);
    const std::int32_t average = faction != nullptr ? faction->GetAverageReputation(arguments[1].object) : kNoFaction;
    return Machine().PushInt(average) != 0 ? 0 : kCommandResultFailed;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandGetReputationStanding(std::int32_t command,
                                                                             std::int32_t argumentCount)
{
    ScriptArguments arguments;
    // Set before the pop so that it stands when the script passes one object: the question is then
    // how the target regards the caller.
    arguments[1].object = GetCallerValid() == 1 ? GetCaller() : kInvalidObjectId;
    if (!PopScriptArguments(Machine(), "oo", 1, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    CQVSObject* const target = FindServerObject(arguments[0].object);
    // Without a target all three commands answer 0, so a missing object is not neutral either.
    std::int32_t standing = 0;
    if (target != nullptr) {
        // It is the target's view of the second object that counts. Swapping the arguments asks a
        // different question.
        const std::int32_t reputation = target->GetReputationToward(arguments[1].object);
        switch (command) {
        case kGetIsEnemy: {
            // A placeable is an enemy only when its appearance says it can be.
            const CQVSPlaceable* const placeable = target->AsServerPlaceable();
            // The hostile bound itself counts as enemy. A placeable at or below it whose hostile
            // field is 0 answers 0 here, and 0 to the neutral question too, which needs a
            // reputation above the bound.
            standing = reputation <= CQVSObject::kHostileReputation && (placeable == nullptr || placeable->hostile != 0)
                           ? 1
                           : 0;
            break;
        }
        case kGetIsFriend:
            standing = reputation >= CQVSObject::kFriendlyReputation ? 1 : 0;
            break;
        // Neutral is the open range between the two bounds; a reputation equal to either one
        // belongs to the enemy or the friend test.
        default:
            standing =
                reputation > CQVSObject::kHostileReputation && reputation < CQVSObject::kFriendlyReputation ? 1 : 0;
            break;
        }
    }
    return Machine().PushInt(standing) != 0 ? 0 : kCommandResultFailed;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandWalkFactionMembers(std::int32_t command,
                                                                          std::int32_t argumentCount)
{
    ScriptArguments arguments;
    // Both arguments are required for the next member as well as the first, since the faction is
    // looked up afresh at every step.
    if (!PopScriptArguments(Machine(), "oi", 2, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    CServerExoApp* const server = GetServerExoApp();
    const CQVSFactionRegistry* const table = server != nullptr ? server->GetFactionRegistry() : nullptr;
    std::int32_t factionId = 0;
    // The table test comes first and also covers the server, because table is null when there is
    // no server. The object need not be a creature here.
    CQVSFaction* const faction = table != nullptr && server->GetObjectFactionId(arguments[0].object, factionId)
                                     ? table->GetFactionById(factionId)
                                     : nullptr;
    ObjectId member = kInvalidObjectId;
    if (faction != nullptr) {
        // The first command starts at 0, the next one where the faction's cursor stands. This
        // handler only reads the cursor; moving it on is left to GetNextMemberByPCFlag. As it
        // belongs to the faction, two walks over the same faction share one position, so one
        // nested in the other disturbs it.
        const std::int32_t start = command == kGetFirstFactionMember ? 0 : faction->memberCursor;
        member = faction->GetNextMemberByPCFlag(start, arguments[1].integer);
    }
    return Machine().PushObjectId(member) != 0 ? 0 : kCommandResultFailed;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandGetFactionLeader(std::int32_t, std::int32_t)
{
    ObjectId memberId = kInvalidObjectId;
    if (!Machine().PopObjectId(memberId)) {
        return kCommandArgumentFailed;
    }
    const CQVSFaction* const faction = FactionOfCreature(memberId);
    // No faction gives the invalid id, as it does for the member choices.
    const ObjectId leader = faction != nullptr ? faction->PickLeaderId() : kInvalidObjectId;
    return Machine().PushObjectId(leader) != 0 ? 0 : kCommandResultFailed;
}

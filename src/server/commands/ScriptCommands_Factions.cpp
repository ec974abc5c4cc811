// Engine commands about factions and how objects regard each other: whether
// two objects share a faction, the member of a creature's faction that is
// weakest, strongest, most or least hurt or worst or best armoured, the
// faction's average reputation, alignment, level and experience and its most
// common class, its leader, a walk over its members, and whether one object
// is the enemy, friend or neutral of another.
#include <algorithm>
#include <iterator>
#include <vector>

#include "script/CScriptVirtualMachine.h"
#include "script/ScriptConstants.h"
#include "server/app/CServerExoApp.h"
#include "server/commands/CQVVirtualMachineCommands.h"
#include "server/commands/ScriptArguments.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSFaction.h"
#include "server/world/CQVSFactionRegistry.h"
#include "server/world/CQVSPlaceable.h"

using namespace ScriptVm;

namespace {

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

// One "pick the best member" command: the member's value, the value it must
// beat strictly at the start, and which way is better.
struct MemberChoiceRow {
    std::int32_t command;
    std::int32_t start;
    bool higherWins;
    // Dead members and downed party members are no candidates.
    bool skipFallen;
    std::int32_t (*value)(const CQVSCreature& member);
};

std::int32_t TotalLevel(const CQVSCreature& member)
{
    return member.GetStatistics().GetTotalLevel(0);
}

std::int32_t HitPointsLost(const CQVSCreature& member)
{
    return member.GetHitPointsMax(1) - member.GetHitPointsLeft(1);
}

std::int32_t ArmorClass(const CQVSCreature& member)
{
    return member.GetStatistics().ComputeArmorClass(nullptr, 0);
}

const MemberChoiceRow kMemberChoiceRows[] = {
    {kGetFactionWeakestMember, 999, false, false, TotalLevel},
    {kGetFactionStrongestMember, 0, true, false, TotalLevel},
    {kGetFactionMostDamagedMember, -1, true, true, HitPointsLost},
    {kGetFactionLeastDamagedMember, 999, false, true, HitPointsLost},
    {kGetFactionWorstACMember, 999, false, false, ArmorClass},
    {kGetFactionBestACMember, 0, true, false, ArmorClass},
};

// The faction of the creature the id names; null when it names none, the
// server has no faction table or the faction is not in it.
CQVSFaction* FactionOfCreature(ObjectId id)
{
    const CQVSCreature* const creature = FindServerCreature(id);
    return creature != nullptr ? creature->LookUpFaction() : nullptr;
}

// The faction members that are creatures, in member order.
std::vector<CQVSCreature*> CreatureMembers(const CQVSFaction& faction)
{
    std::vector<CQVSCreature*> members;
    for (const ObjectId id : faction.GetMembers()) {
        if (CQVSCreature* const creature = FindServerCreature(id)) {
            members.push_back(creature);
        }
    }
    return members;
}

// A clear line from the member to the object in the member's area.
bool MemberSees(const CQVSCreature& member, const CQVSCreature& seen)
{
    CQVSArea* const area = member.LookUpArea();
    return area != nullptr && area->TestLineOfSight(member.GetPosition(), seen.GetPosition(), nullptr, nullptr,
                                                    kInvalidObjectId, kInvalidObjectId, 0, 0) == 1;
}

// The class slots in use; a count read from a file may claim more than
// there are.
std::int32_t UsedClassSlots(const CQVSCreatureStatistics& statistics)
{
    return std::min<std::int32_t>(statistics.ClassCount, CQVSCreatureStatistics::kClassSlots);
}

// The class id that fills the most class slots over all members; the
// first to reach a count wins ties.
std::int32_t MostFrequentClass(const std::vector<CQVSCreature*>& members)
{
    std::int32_t answer = 0;
    std::int32_t bestCount = 0;
    for (const CQVSCreature* const member : members) {
        const CQVSCreatureStatistics& statistics = member->GetStatistics();
        for (std::int32_t slot = 0; slot < UsedClassSlots(statistics); ++slot) {
            const std::uint8_t candidate = statistics.GetClassId(slot);
            std::int32_t count = 0;
            for (const CQVSCreature* const other : members) {
                const CQVSCreatureStatistics& otherStatistics = other->GetStatistics();
                for (std::int32_t otherSlot = 0; otherSlot < UsedClassSlots(otherStatistics); ++otherSlot) {
                    count += otherStatistics.GetClassId(otherSlot) == candidate ? 1 : 0;
                }
            }
            if (count > bestCount) {
                bestCount = count;
                answer = candidate;
            }
        }
    }
    return answer;
}

// The alignment group of a faction: 1 without members, the one member's
// group, else the average group rounded to good (2) or evil (3).
std::int32_t AverageAlignmentGroup(const std::vector<CQVSCreature*>& members)
{
    if (members.empty()) {
        return CQVSCreatureStatistics::kAlignmentNeutral;
    }
    std::int32_t total = 0;
    for (const CQVSCreature* const member : members) {
        total += member->GetStatistics().GetAlignmentGroup();
    }
    if (members.size() == 1) {
        return total;
    }
    const std::int32_t average = total / static_cast<std::int32_t>(members.size());
    return average <= CQVSCreatureStatistics::kAlignmentGood ? CQVSCreatureStatistics::kAlignmentGood
                                                              : CQVSCreatureStatistics::kAlignmentEvil;
}

// The integer average of the members' values; 0 without members.
std::int32_t AverageOf(const std::vector<CQVSCreature*>& members, std::int64_t (*value)(const CQVSCreature&))
{
    if (members.empty()) {
        return 0;
    }
    std::int64_t total = 0;
    for (const CQVSCreature* const member : members) {
        total += value(*member);
    }
    return static_cast<std::int32_t>(total / static_cast<std::int64_t>(members.size()));
}

// The first member from the index on that is a creature whose
// player-character flag is the one asked for; the cursor moves past it.
// Nothing found leaves the cursor where it was.
ObjectId NextFactionMember(CQVSFaction& faction, std::int32_t start, std::int32_t playerCharacters)
{
    const std::vector<ObjectId>& members = faction.GetMembers();
    if (start < 0) {
        return kInvalidObjectId;
    }
    for (std::size_t index = static_cast<std::size_t>(start); index < members.size(); ++index) {
        const CQVSCreature* const creature = FindServerCreature(members[index]);
        if (creature != nullptr && (creature->IsPlayerCharacter() ? 1 : 0) == playerCharacters) {
            faction.memberCursor = static_cast<std::int32_t>(index + 1);
            return members[index];
        }
    }
    return kInvalidObjectId;
}

} // namespace

void CQVVirtualMachineCommands::RegisterFactionCommands()
{
    Register(kGetFactionEqual, &CQVVirtualMachineCommands::ExecuteCommandGetFactionEqual);
    for (const MemberChoiceRow& row : kMemberChoiceRows) {
        Register(row.command, &CQVVirtualMachineCommands::ExecuteCommandGetFactionMember);
    }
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
    if (!PopScriptArguments(Machine(), "oo", 2, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    CServerExoApp* const server = GetServerExoApp();
    std::int32_t first = 0;
    std::int32_t second = 0;
    const bool equal = server != nullptr && server->GetObjectFactionId(arguments[0].object, first) &&
                       server->GetObjectFactionId(arguments[1].object, second) && first == second;
    return Machine().PushInt(equal ? 1 : 0) != 0 ? 0 : kCommandResultFailed;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandGetFactionMember(std::int32_t command,
                                                                        std::int32_t argumentCount)
{
    ScriptArguments arguments;
    arguments[1].integer = 1;
    if (!PopScriptArguments(Machine(), "oi", 1, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    const MemberChoiceRow* const row =
        std::find_if(std::begin(kMemberChoiceRows), std::end(kMemberChoiceRows),
                     [command](const MemberChoiceRow& candidate) { return candidate.command == command; });
    const CQVSFaction* const faction = FactionOfCreature(arguments[0].object);
    const CQVSCreature* const seen = arguments[1].integer != 0 ? FindServerCreature(arguments[0].object) : nullptr;
    ObjectId chosen = kInvalidObjectId;
    if (faction != nullptr) {
        std::int32_t best = row->start;
        for (const CQVSCreature* const member : CreatureMembers(*faction)) {
            if (row->skipFallen && (member->IsDead() != 0 || CQVSCreature::IsDownedPartyMember(member) != 0)) {
                continue;
            }
            const std::int32_t value = row->value(*member);
            const bool beats = row->higherWins ? value > best : value < best;
            if (beats && (seen == nullptr || MemberSees(*member, *seen))) {
                best = value;
                chosen = member->GetId();
            }
        }
    }
    return Machine().PushObjectId(chosen) != 0 ? 0 : kCommandResultFailed;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandGetFactionSummary(std::int32_t command, std::int32_t)
{
    ObjectId memberId = kInvalidObjectId;
    if (!Machine().PopObjectId(memberId)) {
        return kCommandArgumentFailed;
    }
    const CQVSFaction* const faction = FactionOfCreature(memberId);
    std::int32_t value = kNoFaction;
    if (faction != nullptr) {
        const std::vector<CQVSCreature*> members = CreatureMembers(*faction);
        switch (command) {
        case kGetFactionEmptyTotal:
            // The faction keeps no total for this to ask of.
            value = 0;
            break;
        case kGetFactionAverageAlignmentGroup:
            value = AverageAlignmentGroup(members);
            break;
        case kGetFactionAverageLevel:
            value = AverageOf(members, [](const CQVSCreature& member) -> std::int64_t {
                return member.GetStatistics().GetTotalLevel(0);
            });
            break;
        case kGetFactionAverageXP:
            value = AverageOf(members, [](const CQVSCreature& member) -> std::int64_t {
                return member.GetStatistics().Experience;
            });
            break;
        default:
            value = MostFrequentClass(members);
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
    const CQVSFaction* const faction = FactionOfCreature(arguments[0].object);
    const CQVSCreature* const other = FindServerCreature(arguments[1].object);
    std::int32_t average = kNoFaction;
    if (faction != nullptr) {
        const std::vector<CQVSCreature*> members = CreatureMembers(*faction);
        average = 0;
        if (other != nullptr && !members.empty()) {
            std::int64_t total = 0;
            for (const CQVSCreature* const member : members) {
                total += other->GetReputationToward(member->GetId());
            }
            average = std::clamp(static_cast<std::int32_t>(total / static_cast<std::int64_t>(members.size())), 0, 100);
        }
    }
    return Machine().PushInt(average) != 0 ? 0 : kCommandResultFailed;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandGetReputationStanding(std::int32_t command,
                                                                             std::int32_t argumentCount)
{
    ScriptArguments arguments;
    arguments[1].object = GetCallerValid() == 1 ? GetCaller() : kInvalidObjectId;
    if (!PopScriptArguments(Machine(), "oo", 1, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    CQVSObject* const target = FindServerObject(arguments[0].object);
    std::int32_t standing = 0;
    if (target != nullptr) {
        const std::int32_t reputation = target->GetReputationToward(arguments[1].object);
        switch (command) {
        case kGetIsEnemy: {
            // A placeable is an enemy only when its appearance says it can be.
            const CQVSPlaceable* const placeable = target->AsServerPlaceable();
            standing = reputation <= CQVSObject::kHostileReputation && (placeable == nullptr || placeable->hostile != 0)
                           ? 1
                           : 0;
            break;
        }
        case kGetIsFriend:
            standing = reputation >= CQVSObject::kFriendlyReputation ? 1 : 0;
            break;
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
    if (!PopScriptArguments(Machine(), "oi", 2, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    CServerExoApp* const server = GetServerExoApp();
    const CQVSFactionRegistry* const table = server != nullptr ? server->GetFactionRegistry() : nullptr;
    std::int32_t factionId = 0;
    CQVSFaction* const faction = table != nullptr && server->GetObjectFactionId(arguments[0].object, factionId)
                                     ? table->GetFactionById(factionId)
                                     : nullptr;
    ObjectId member = kInvalidObjectId;
    if (faction != nullptr) {
        const std::int32_t start = command == kGetFirstFactionMember ? 0 : faction->memberCursor;
        member = NextFactionMember(*faction, start, arguments[1].integer);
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
    const ObjectId leader = faction != nullptr ? faction->PickLeaderId() : kInvalidObjectId;
    return Machine().PushObjectId(leader) != 0 ? 0 : kCommandResultFailed;
}

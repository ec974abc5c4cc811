// Engine commands on talents, the script values that name a spell, feat or
// skill a creature can use: picking a random talent of a category, testing
// whether a creature can use one now, and reading a talent's type, id and
// category.
#include <memory>

#include "script/CScriptVirtualMachine.h"
#include "script/ScriptConstants.h"
#include "server/commands/CQVVirtualMachineCommands.h"
#include "server/commands/CScriptTalentData.h"
#include "server/commands/ScriptArguments.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVFeatEntry.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/rules/CQVSpellEntry.h"
#include "server/rules/CQVSpellTable.h"

using namespace ScriptVm;

namespace {

constexpr std::int32_t kGetCreatureHasTalent = 306;
constexpr std::int32_t kGetCreatureTalentRandom = 307;
constexpr std::int32_t kGetCreatureTalentWithinRating = 308;
constexpr std::int32_t kGetIsTalentValid = 359;
constexpr std::int32_t kGetTypeFromTalent = 362;
constexpr std::int32_t kGetIdFromTalent = 363;
constexpr std::int32_t kGetCategoryFromTalent = 735;

constexpr std::int32_t kAnyRating = -1;
constexpr std::int32_t kNoExclusion = -1;

// The machine hands out a raw pointer, and the unique_ptr makes the caller its owner, so the
// talent is freed on every return path of a handler. Callers take a null result as a failed
// argument.
std::unique_ptr<CScriptTalentData> PopTalent(CScriptVirtualMachine& machine)
{
    // Starts as null because the result of PopStructure is not looked at: a pop that leaves the
    // pointer alone then comes back as null and not as a wild address.
    void* structure = nullptr;
    machine.PopStructure(kStructureTalent, structure);
    return std::unique_ptr<CScriptTalentData>(static_cast<CScriptTalentData*>(structure));
}

// The "Category" of the feat or spell the talent names; 0 for a skill and
// for an id the rules do not know.
std::int32_t TalentCategory(const CScriptTalentData& talent)
{
    const CQVRules* const rules = GetRules();
    if (rules == nullptr) {
        return 0;
    }
    if (talent.type == CScriptTalentData::kTypeFeat) {
        // GetFeat takes an unsigned id, so negative ids are turned away before the cast; -1 would
        // otherwise ask for feat 4294967295.
        const CQVFeatEntry* const feat =
            talent.id >= 0 ? rules->GetFeat(static_cast<std::uint32_t>(talent.id)) : nullptr;
        return feat != nullptr ? feat->category : 0;
    }
    if (talent.type == CScriptTalentData::kTypeSpell) {
        const CQVSpellTable* const spells = rules->GetSpellTable();
        const CQVSpellEntry* const spell = spells != nullptr ? spells->GetEntry(talent.id) : nullptr;
        return spell != nullptr ? static_cast<std::int32_t>(spell->Category) : 0;
    }
    // Skills end here, and so does a type that is neither feat nor spell, such as the -1 that
    // marks no talent.
    return 0;
}

} // namespace

void CQVVirtualMachineCommands::RegisterTalentCommands()
{
    Register(kGetCreatureHasTalent, &CQVVirtualMachineCommands::ExecuteCommandGetCreatureHasTalent);
    Register(kGetCreatureTalentRandom, &CQVVirtualMachineCommands::ExecuteCommandGetCreatureTalent);
    Register(kGetCreatureTalentWithinRating, &CQVVirtualMachineCommands::ExecuteCommandGetCreatureTalent);
    // These four differ only in what they read from the popped talent, so they share one handler,
    // which tells them apart by the command number it is passed.
    for (const std::int32_t command :
         {kGetIsTalentValid, kGetTypeFromTalent, kGetIdFromTalent, kGetCategoryFromTalent}) {
        Register(command, &CQVVirtualMachineCommands::ExecuteCommandTalentValue);
    }
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandGetCreatureHasTalent(std::int32_t, std::int32_t argumentCount)
{
    // The talent is popped by itself, ahead of the creature, because it is a structure and is not
    // part of the format string given to PopScriptArguments. The order of the two pops must stay
    // as it is, since they take from the same stack.
    const std::unique_ptr<CScriptTalentData> talent = PopTalent(Machine());
    if (talent == nullptr) {
        return kCommandArgumentFailed;
    }
    ScriptArguments arguments;
    // The talent already popped is one of the counted arguments, so it is taken off: a call with 2
    // arguments leaves 1 for the "o". The minimum of 0 lets a script leave the creature out.
    if (!PopScriptArguments(Machine(), "o", 0, argumentCount - 1, arguments)) {
        return kCommandArgumentFailed;
    }
    const CQVSCreature* const creature = FindServerCreature(arguments[0].object);
    // The null test must come first, as GetStatistics is called on the creature. An object that is
    // no creature gives the answer 0 and not a failed command.
    const std::int32_t usable =
        creature != nullptr && creature->GetStatistics().CanUseTalent(talent->type, talent->id) ? 1 : 0;
    return Machine().PushInt(usable) != 0 ? 0 : kCommandResultFailed;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandGetCreatureTalent(std::int32_t command,
                                                                        std::int32_t argumentCount)
{
    // The references below name the slots in the order of the format string. For 307 they are
    // category 0, creature 1, option 2; for 308 category 0, rating 1, creature 2 and the options 3
    // to 5. A change to a format string needs the same change here.
    ScriptArguments arguments;
    const bool withinRating = command == kGetCreatureTalentWithinRating;
    std::size_t next = 0;
    ScriptArgument& category = arguments[next++];
    // 307 has no rating argument, so its rating is parked in the last slot, which its three-letter
    // format never fills, and keeps kAnyRating. This needs kMaxScriptArguments to be large enough
    // that the last slot is none of the slots named below.
    ScriptArgument& rating = arguments[withinRating ? next++ : kMaxScriptArguments - 1];
    ScriptArgument& creatureId = arguments[next++];
    ScriptArgument& option = arguments[next++];
    ScriptArgument& option2 = arguments[next++];
    ScriptArgument& option3 = arguments[next++];
    // Defaults go in before the pop, so that arguments the script leaves out keep them. For 307
    // both exclusions lie past the end of the format and therefore stay at kNoExclusion.
    rating.integer = kAnyRating;
    option2.integer = kNoExclusion;
    option3.integer = kNoExclusion;
    if (!PopScriptArguments(Machine(), withinRating ? "iioiii" : "ioi", withinRating ? 2 : 1, argumentCount,
                            arguments)) {
        return kCommandArgumentFailed;
    }
    // Pushed as constructed when the creature is not found, so the script still gets a talent
    // structure and the command succeeds.
    CScriptTalentData talent;
    if (const CQVSCreature* const creature = FindServerCreature(creatureId.object)) {
        // The option is the inclusion value, the second option the kind of
        // exclusion and the third the excluded id.
        CScriptTalentData picked;
        // The category is cut to 16 bits here, so a script's -1 arrives as 65535.
        creature->GetStatistics().PickTalent(static_cast<std::uint16_t>(category.integer), rating.integer, picked,
                                             option.integer, option2.integer, option3.integer);
        // Copied field by field: a field added to CScriptTalentData reaches the script only if it
        // is copied here too.
        talent.type = picked.type;
        talent.id = picked.id;
        talent.multiClass = picked.multiClass;
        talent.item = picked.item;
        talent.itemPropertyIndex = picked.itemPropertyIndex;
        talent.casterLevel = picked.casterLevel;
    }
    return Machine().PushStructure(kStructureTalent, &talent) != 0 ? 0 : kCommandResultFailed;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandTalentValue(std::int32_t command, std::int32_t)
{
    const std::unique_ptr<CScriptTalentData> talent = PopTalent(Machine());
    if (talent == nullptr) {
        return kCommandArgumentFailed;
    }
    std::int32_t value = 0;
    switch (command) {
    case kGetIsTalentValid:
        // A type of -1 is the sole mark of an invalid talent; the id is not looked at.
        value = talent->type != -1 ? 1 : 0;
        break;
    case kGetTypeFromTalent:
        value = talent->type;
        break;
    case kGetIdFromTalent:
        value = talent->id;
        break;
    // Takes kGetCategoryFromTalent. Another command registered for this handler would also land
    // here unless it gets a case of its own.
    default:
        value = TalentCategory(*talent);
        break;
    }
    return Machine().PushInt(value) != 0 ? 0 : kCommandResultFailed;
}

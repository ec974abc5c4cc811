// Engine commands that answer questions about one object, most of them
// about creatures: its place, kind, tag and name, whether it is dead or a
// player's, what it perceives, its saves, skills and experience, and a few
// stored settings. None changes the world; an id that names nothing of the
// needed kind gives each command's fixed default.
#include "script/CScriptVirtualMachine.h"
#include "script/ScriptConstants.h"
#include "server/app/CQVSModule.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVSItem.h"
#include "server/commands/CQVVirtualMachineCommands.h"
#include "server/commands/ObjectTypeMask.h"
#include "server/commands/ScriptArguments.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/rules/WeaponRows.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSDoor.h"
#include "server/world/CQVSPlaceable.h"

using namespace ScriptVm;

namespace {

// Answers script questions by popping the arguments, looking up the object and pushing a single
// result. Int answers come from a table whose rows pair a command number with an argument
// signature and a function; one handler finds the row by number, runs the function and pushes what
// it returns. Answers that are a vector, a text or an object id have handlers of their own with
// the same shape. A failed pop returns kCommandArgumentFailed and a failed push
// kCommandResultFailed, whereas an id that finds nothing is an ordinary case with a default
// answer.
constexpr std::int32_t kGetPosition = 27;
constexpr std::int32_t kGetTag = 168;
constexpr std::int32_t kGetName = 253;
constexpr std::int32_t kGetAbilityTarget = 752;

// The highest skill number the statistics can be asked about.
constexpr std::int32_t kMaxSkill = 255;

// May give null; the rows test for that before they touch the statistics.
CQVSCreature* Creature(const ScriptArgument& argument)
{
    return FindServerCreature(argument.object);
}

// The saving throw of a creature, or the template byte of a door or
// placeable.
std::int32_t SavingThrow(ObjectId id, bool will)
{
    CQVSObject* const object = FindServerObject(id);
    if (object == nullptr) {
        return 0;
    }
    // The kinds are tried in turn. A creature's save is computed by its statistics, while a door
    // or placeable just returns its stored value.
    if (const CQVSCreature* const creature = object->AsServerCreature()) {
        return will ? creature->GetStatistics().GetWillSave(0) : creature->GetStatistics().GetReflexSave(0);
    }
    if (const CQVSDoor* const door = object->AsServerDoor()) {
        return will ? door->will : door->reflex;
    }
    const CQVSPlaceable* const placeable = object->AsServerPlaceable();
    // The null test comes first in the chain, so an object of none of the three kinds gives 0 and
    // no field is read through a null pointer.
    return placeable == nullptr ? 0 : will ? placeable->will : placeable->reflex;
}

// Whether the perceiver's entry for the target carries the bit.
std::int32_t Perceives(const ScriptArguments& arguments, std::uint8_t bit)
{
    // The argument order is target first, perceiver second, so the entry is looked up on the
    // creature in arguments[1].
    const CQVSCreature* const perceiver = Creature(arguments[1]);
    const CQVSPerceptionEntry* const entry =
        perceiver != nullptr ? perceiver->FindPerceptionEntry(arguments[0].object) : nullptr;
    // No perceiver, no entry and an entry without the bit all give 0. An entry with both bits set
    // answers 1 to the seen and to the heard query, as each tests only its own bit.
    return entry != nullptr && (entry->flags & bit) != 0 ? 1 : 0;
}

// An id that finds no object counts as dead, so a script asking about something already removed
// gets 1, not 0.
std::int32_t IsDead(const ScriptArguments& arguments)
{
    const CQVSObject* const object = FindServerObject(arguments[0].object);
    if (object == nullptr) {
        return 1;
    }
    if (object->IsDead() != 0) {
        return 1;
    }
    // A downed party member is reported dead even though its own IsDead said 0. The type is tested
    // first, so the downed test is made only for creatures.
    return object->GetObjectType() == kObjectTypeCreature && CQVSCreature::IsDownedPartyMember(object) != 0 ? 1
                                                                                                              : 0;
}

// Gives -1 only when there is no server or no faction registry. An object whose faction cannot be
// found gives 0, the same answer as a faction numbered 0.
std::int32_t FactionId(const ScriptArguments& arguments)
{
    const CServerExoApp* const server = GetServerExoApp();
    if (server == nullptr || server->GetFactionRegistry() == nullptr) {
        return -1;
    }
    std::int32_t faction = 0;
    return server->GetObjectFactionId(arguments[0].object, faction) ? faction : 0;
}

// A command that gives an int: its arguments and how the answer is found.
struct IntQuery {
    // The handler finds a row by this number, so it must be unique in the table; of two rows
    // sharing a number, one could not be reached.
    std::int32_t command;
    // One letter per argument, in the order the function indexes them: "io" puts an int in a[0]
    // and an object id in a[1].
    const char* signature;
    // A plain function pointer, so a lambda in the table must not capture anything.
    std::int32_t (*answer)(const ScriptArguments& arguments);
};

// The functions read their arguments without testing whether they were passed, because the handler
// demands all of them. Testing for a missing object is each row's own job, as is its default:
// mostly 0, but -1 for reputation, stack size and a skill asked of no creature.
const IntQuery kIntQueries[] = {
    {106, "o",
     [](const ScriptArguments& a) {
         const CServerExoApp* const server = GetServerExoApp();
         // Looks among game objects in general rather than through FindServerObject;
         // ExecuteCommandGetTag tests the same lookup's results for modules and areas too.
         const CGameObject* const object = server != nullptr ? server->FindGameObject(a[0].object) : nullptr;
         return object != nullptr ? ObjectTypeMaskBit(object->GetObjectType()) : 0;
     }},
    {107, "o",
     [](const ScriptArguments& a) {
         const CQVSCreature* const creature = Creature(a[0]);
         return creature != nullptr ? static_cast<std::int32_t>(creature->GetStatistics().Race) : 0;
     }},
    {140, "o", IsDead},
    {208, "oo",
     [](const ScriptArguments& a) {
         // The second argument is the one whose opinion is asked, the first the one it is about.
         const CQVSObject* const source = FindServerObject(a[1].object);
         return source != nullptr ? source->GetReputationToward(a[0].object) : -1;
     }},
    {217, "o",
     [](const ScriptArguments& a) {
         const CServerExoApp* const server = GetServerExoApp();
         return server != nullptr && server->FindPlayerByObjectId(a[0].object) != nullptr ? 1 : 0;
     }},
    {289, "oo", [](const ScriptArguments& a) { return Perceives(a, CQVSPerceptionEntry::kSeen); }},
    {290, "oo", [](const ScriptArguments& a) { return Perceives(a, CQVSPerceptionEntry::kHeard); }},
    {315, "io",
     [](const ScriptArguments& a) {
         const CQVSCreature* const creature = Creature(a[1]);
         if (creature == nullptr) {
             return -1;
         }
         // A skill number past what the statistics take is no skill.
         const std::int32_t skill = a[0].integer;
         // The range is tested before the cast to a byte, which would otherwise wrap: 256 would
         // turn into skill 0 and -1 into skill 255, and the script would get the rank of the wrong
         // skill.
         return skill < 0 || skill > kMaxSkill
                    ? 0
                    : static_cast<std::int32_t>(
                          creature->GetStatistics().GetSkillRank(static_cast<std::uint8_t>(skill), nullptr, 0));
     }},
    {395, "o",
     [](const ScriptArguments& a) {
         const CQVSCreature* const creature = Creature(a[0]);
         return creature != nullptr ? static_cast<std::int32_t>(creature->GetStatistics().Experience) : 0;
     }},
    {455, "o",
     [](const ScriptArguments& a) {
         const CQVSObject* const object = FindServerObject(a[0].object);
         return object != nullptr ? object->plot : 0;
     }},
    {475, "o",
     [](const ScriptArguments& a) {
         const CQVSItem* const item = FindServerItem(a[0].object);
         // The -1 sets an id that is no item apart from a real stack size.
         return item != nullptr ? item->stackSize : -1;
     }},
    {492, "o", [](const ScriptArguments& a) { return SavingThrow(a[0].object, true); }},
    {493, "o", [](const ScriptArguments& a) { return SavingThrow(a[0].object, false); }},
    {497, "o",
     [](const ScriptArguments& a) {
         const CQVSCreature* const creature = Creature(a[0]);
         return creature != nullptr ? static_cast<std::int32_t>(creature->GetStatistics().SubraceIndex) : 0;
     }},
    {511, "o",
     [](const ScriptArguments& a) {
         const CQVBaseItemEntry* const row = WeaponRows::BaseItemOf(FindServerItem(a[0].object));
         return row != nullptr ? static_cast<std::int32_t>(row->RangedWeapon) : 0;
     }},
    {576, "o",
     [](const ScriptArguments& a) {
         const CQVSCreature* const creature = Creature(a[0]);
         return creature != nullptr ? creature->playerControlled : 0;
     }},
    {705, "o",
     [](const ScriptArguments& a) {
         const CQVSCreature* const creature = Creature(a[0]);
         return creature != nullptr ? static_cast<std::int32_t>(creature->GetStatistics().AIState) : 0;
     }},
    {713, "o", FactionId},
    {726, "o",
     [](const ScriptArguments& a) {
         const CQVSCreature* const creature = Creature(a[0]);
         return creature != nullptr ? static_cast<std::int32_t>(creature->scriptObjectSlot) : 0;
     }},
};

// Joins with a space only when both parts exist: "Old" and "Guard" give "Old Guard", "Old" alone
// gives "Old" with no trailing space, and two empty parts give an empty text.
CExoText FullName(const CQVSObject& object)
{
    const CExoText first = object.GetFirstNameText();
    const CExoText last = object.GetLastNameText();
    if (first.IsEmpty() || last.IsEmpty()) {
        return first.IsEmpty() ? last : first;
    }
    return first + " " + last;
}

} // namespace

void CQVVirtualMachineCommands::RegisterObjectQueryCommands()
{
    // Registers straight from the table, so a new int query needs a row there and no change here.
    for (const IntQuery& row : kIntQueries) {
        Register(row.command, &CQVVirtualMachineCommands::ExecuteCommandObjectQuery);
    }
    Register(kGetPosition, &CQVVirtualMachineCommands::ExecuteCommandGetPosition);
    Register(kGetTag, &CQVVirtualMachineCommands::ExecuteCommandGetTag);
    Register(kGetName, &CQVVirtualMachineCommands::ExecuteCommandGetName);
    Register(kGetAbilityTarget, &CQVVirtualMachineCommands::ExecuteCommandGetAbilityTarget);
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandObjectQuery(std::int32_t command, std::int32_t argumentCount)
{
    const IntQuery* const row = FindCommandRow(kIntQueries, command);
    ScriptArguments arguments;
    // The row is tested before its signature is read, and the pop comes last, so nothing is taken
    // off the stack for a number without a row.
    if (row == nullptr || !PopScriptArguments(Machine(), row->signature, kAllScriptArguments, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    return Machine().PushInt(row->answer(arguments)) ? 0 : kCommandResultFailed;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandGetPosition(std::int32_t, std::int32_t)
{
    ObjectId id = kInvalidObjectId;
    if (!Machine().PopObjectId(id)) {
        return kCommandArgumentFailed;
    }
    const CQVSObject* const object = FindServerObject(id);
    // A missing object gives a default Vector, so the script cannot tell it from an object
    // standing at that very point.
    return Machine().PushVector(object != nullptr ? object->GetPosition() : Vector{}) ? 0 : kCommandResultFailed;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandGetTag(std::int32_t, std::int32_t)
{
    ObjectId id = kInvalidObjectId;
    if (!Machine().PopObjectId(id)) {
        return kCommandArgumentFailed;
    }
    // Starts empty, so an object that is neither a module, an area nor a server object still
    // pushes an empty text.
    CExoText tag;
    const CServerExoApp* const server = GetServerExoApp();
    CGameObject* const object = server != nullptr ? server->FindGameObject(id) : nullptr;
    if (object == nullptr) {
        tag = CExoText();
    } else if (const CQVSModule* const module = object->AsServerModule()) {
        tag = module->GetTag();
    } else if (const CQVSArea* const area = object->AsServerArea()) {
        tag = area->GetTag();
    } else if (const CQVSObject* const serverObject = object->AsServerObject()) {
        tag = serverObject->tag;
    }
    return Machine().PushText(tag) ? 0 : kCommandResultFailed;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandGetName(std::int32_t, std::int32_t)
{
    ObjectId id = kInvalidObjectId;
    if (!Machine().PopObjectId(id)) {
        return kCommandArgumentFailed;
    }
    const CQVSObject* const object = FindServerObject(id);
    // An empty text stands both for a missing object and for one with no name.
    return Machine().PushText(object != nullptr ? FullName(*object) : CExoText()) ? 0 : kCommandResultFailed;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandGetAbilityTarget(std::int32_t, std::int32_t)
{
    ObjectId id = kInvalidObjectId;
    if (!Machine().PopObjectId(id)) {
        return kCommandArgumentFailed;
    }
    const CQVSCreature* const creature = FindServerCreature(id);
    // The stored target id is pushed as it is, without checking that it still names an object.
    return Machine().PushObjectId(creature != nullptr ? creature->spellTarget : kInvalidObjectId)
               ? 0
               : kCommandResultFailed;
}

// Engine commands that make the caller fight: attack, cast spells, use
// feats, skills and talents, choose its weapons and armour, give up
// fighting, act on doors and placeables, or run scripted attacks and moves
// inside its combat round. Most hand the wish to one of the creature's
// requests, which queue actions at once or schedule them in the combat
// round and make sure its round action is queued.
#include <memory>
#include <string>

#include "script/CScriptVirtualMachine.h"
#include "script/ScriptConstants.h"
#include "server/app/CServerExoApp.h"
#include "server/commands/CQVVirtualMachineCommands.h"
#include "server/commands/CScriptTalentData.h"
#include "server/commands/ScriptArguments.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVClass.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/rules/CQVSpellEntry.h"
#include "server/rules/CQVSpellTable.h"
#include "server/world/CQVSObject.h"
#include "server/world/CQVSPathSearch.h"
#include "server/world/CQVSPlaceable.h"
#include "server/world/CQVSQueuedAction.h"

using namespace ScriptVm;

namespace {

// Each handler pops its arguments, finds the calling creature and hands it a request or an action.
// Nothing is pushed for the script: 0 covers both a wish passed on and one dropped, and
// kCommandArgumentFailed means a pop failed. Casting takes the longest path: kCastForms gives the
// argument layout, the values are checked, and a class slot or a granted spell is settled before
// the SpellRequest goes out. It is also the one command that serves placeables as callers.
// Commands that share a handler are told apart by number.
constexpr std::int32_t kActionAttackCommand = 37;
constexpr std::int32_t kActionCastSpellAtObject = 48;
constexpr std::int32_t kActionCastSpellAtLocation = 234;
constexpr std::int32_t kActionUseFeat = 287;
constexpr std::int32_t kActionUseSkill = 288;
constexpr std::int32_t kActionUseTalentOnObject = 309;
constexpr std::int32_t kActionUseTalentAtLocation = 310;
constexpr std::int32_t kDoDoorAction = 338;
constexpr std::int32_t kActionSurrenderToEnemies = 379;
constexpr std::int32_t kActionEquipMostDamagingWeapon = 399;
constexpr std::int32_t kActionEquipMostEffectiveWeapon = 400;
constexpr std::int32_t kActionEquipBestArmor = 404;
constexpr std::int32_t kSurrenderToEnemies = 476;
constexpr std::int32_t kActionCastSpellAtObjectUnchecked = 501;
constexpr std::int32_t kActionCastSpellAtLocationUnchecked = 502;
constexpr std::int32_t kScriptedAttack = 503;
constexpr std::int32_t kScriptedMove = 507;
constexpr std::int32_t kDoPlaceableAction = 547;
constexpr std::int32_t kSurrenderToEnemiesKeepingOwnEffects = 762;

// Projectile path types: 0 to 3 pass as they are, 4 is sent as 5.
constexpr std::int32_t kHighestPathType = 4;
constexpr std::int32_t kSentForPathType4 = 5;
// The class slots a cast names instead of a class: any class (no class
// check), and the spell the creature was granted.
constexpr std::uint8_t kAnyClassSlot = 255;
constexpr std::uint8_t kGrantedSpellSlot = 254;
// Has the same value as kAnyClassSlot but goes into another field: this one into the request's
// secondByte, that one into its classSlot.
constexpr std::uint8_t kNoKnownSpellClass = 255;
// A placeable's cast that must go ahead whatever stands in the way.
constexpr std::uint32_t kForcedCast = 0x80000000u;
// The spell a door or placeable action of mode 4 casts at the object.
constexpr std::int32_t kObjectActionSpell = 93;

using P = CQVSActionParameter;

// What one of the four cast commands pops, by its number.
struct CastForm {
    std::int32_t command;
    // Decides how the second argument is read, and whether a target object has to exist.
    bool atLocation;
    // A checked form takes more arguments and must pass the commandable and class tests. An
    // unchecked one skips both.
    bool checked;
    // One letter for each argument in pop order: "i" integer, "o" object, "l" location.
    // ExecuteCommandCastSpell reads the arguments by index, so a change to a string moves the
    // indexes there.
    const char* signature;
};
constexpr CastForm kCastForms[] = {
    {kActionCastSpellAtObject, false, true, "ioiiiii"},
    {kActionCastSpellAtLocation, true, true, "iliiii"},
    {kActionCastSpellAtObjectUnchecked, false, false, "ioi"},
    {kActionCastSpellAtLocationUnchecked, true, false, "ili"},
};

const CastForm& FindCastForm(std::int32_t command)
{
    for (const CastForm& form : kCastForms) {
        if (form.command == command) {
            return form;
        }
    }
    // Keeps the returned reference valid for a number without a row. The cast commands are
    // registered from this same table, so they find theirs in the loop.
    return kCastForms[0];
}

// Null when there are no rules or no spell table, so a caller must test the result before using
// it.
const CQVSpellEntry* FindSpellEntry(std::int32_t spell)
{
    const CQVRules* const rules = GetRules();
    const CQVSpellTable* const table = rules != nullptr ? rules->GetSpellTable() : nullptr;
    return table != nullptr ? table->GetEntry(spell) : nullptr;
}

std::int32_t SpellCount()
{
    const CQVRules* const rules = GetRules();
    const CQVSpellTable* const table = rules != nullptr ? rules->GetSpellTable() : nullptr;
    return table != nullptr ? table->GetCount() : 0;
}

// The first class slot whose class casts, has the points for the spell and
// gives it a level; -1 when none does.
std::int32_t FindCastingSlot(const CQVSCreatureStatistics& statistics, std::int32_t spell)
{
    const CQVRules* const rules = GetRules();
    const CQVSpellEntry* const entry = FindSpellEntry(spell);
    if (rules == nullptr || entry == nullptr) {
        return -1;
    }
    // Stops at the number of classes the creature has or at the number of slots, whichever is
    // lower. Slots are tried in order, so the lower one wins when two classes could cast the
    // spell.
    for (std::int32_t slot = 0; slot < statistics.ClassCount && slot < CQVSCreatureStatistics::kClassSlots; ++slot) {
        const std::uint8_t classId = statistics.GetClassId(slot);
        const CQVClass* const casting = rules->GetClass(classId);
        // All the tests must hold for the same slot. With a class that does not cast in slot 0 and
        // a caster with points and a level for the spell in slot 1, the answer is 1.
        if (casting != nullptr && casting->spellCaster && statistics.HasPointsForSpell(spell, slot) &&
            entry->GetLevelForClass(classId) != CQVSpellEntry::kNoLevel) {
            return slot;
        }
    }
    // Lies outside the slot range, so it cannot be mistaken for slot 0.
    return -1;
}

// The first class slot with the points for the spell; 0 when none has.
std::uint8_t FirstSlotWithPoints(const CQVSCreatureStatistics& statistics, std::int32_t spell)
{
    // Looser than FindCastingSlot, since it asks neither whether the class casts nor whether it
    // has a level for the spell. Its 0 is also a real slot, so the result does not tell whether
    // any slot had the points.
    for (std::int32_t slot = 0; slot < statistics.ClassCount && slot < CQVSCreatureStatistics::kClassSlots; ++slot) {
        if (statistics.HasPointsForSpell(spell, slot)) {
            return static_cast<std::uint8_t>(slot);
        }
    }
    return 0;
}

// Null both for a caller that is not valid and for one that is not a creature. Handlers that call
// FindServerCreature(GetCaller()) pass the id alone, without the valid flag.
CQVSCreature* CallerCreature(const CVirtualMachineCmdImplementer& commands)
{
    CQVSObject* const caller = FindValidCaller(commands);
    return caller != nullptr ? caller->AsServerCreature() : nullptr;
}

// The scheduled attack of the attack command and the door and placeable
// actions: one attack in the combat round, no special attack.
void ScheduleAttackOn(CQVSCreature& creature, ObjectId target)
{
    creature.RequestAttack(target, 0, 0, 0, 0, 0, 0, {});
}

// A creature that surrenders, and the hostile ones near it, stop fighting
// and lose their effects.
void Surrender(const CVirtualMachineCmdImplementer& commands, std::int32_t keepOwnEffects)
{
    CQVSCreature* const creature = CallerCreature(commands);
    // Player characters are left out, so the command does nothing for them. The queued form in
    // ExecuteCommandActionSurrenderToEnemies makes the same test.
    if (creature != nullptr && creature->GetStatistics().IsPC == 0) {
        creature->StandDown(keepOwnEffects);
    }
}

} // namespace

void CQVVirtualMachineCommands::RegisterFightingCommands()
{
    Register(kActionAttackCommand, &CQVVirtualMachineCommands::ExecuteCommandActionAttack);
    // Registering from the table guarantees that FindCastForm finds a row for each of these
    // commands.
    for (const CastForm& form : kCastForms) {
        Register(form.command, &CQVVirtualMachineCommands::ExecuteCommandCastSpell);
    }
    Register(kActionUseFeat, &CQVVirtualMachineCommands::ExecuteCommandActionUseFeat);
    Register(kActionUseSkill, &CQVVirtualMachineCommands::ExecuteCommandActionUseSkill);
    Register(kActionUseTalentOnObject, &CQVVirtualMachineCommands::ExecuteCommandActionUseTalent);
    Register(kActionUseTalentAtLocation, &CQVVirtualMachineCommands::ExecuteCommandActionUseTalent);
    Register(kDoDoorAction, &CQVVirtualMachineCommands::ExecuteCommandDoObjectAction);
    Register(kDoPlaceableAction, &CQVVirtualMachineCommands::ExecuteCommandDoObjectAction);
    Register(kActionSurrenderToEnemies, &CQVVirtualMachineCommands::ExecuteCommandActionSurrenderToEnemies);
    Register(kActionEquipMostDamagingWeapon, &CQVVirtualMachineCommands::ExecuteCommandActionEquipBest);
    Register(kActionEquipMostEffectiveWeapon, &CQVVirtualMachineCommands::ExecuteCommandActionEquipBest);
    Register(kActionEquipBestArmor, &CQVVirtualMachineCommands::ExecuteCommandActionEquipBest);
    Register(kSurrenderToEnemies, &CQVVirtualMachineCommands::ExecuteCommandSurrenderToEnemies);
    Register(kSurrenderToEnemiesKeepingOwnEffects, &CQVVirtualMachineCommands::ExecuteCommandSurrenderToEnemies);
    Register(kScriptedAttack, &CQVVirtualMachineCommands::ExecuteCommandScriptedAttack);
    Register(kScriptedMove, &CQVVirtualMachineCommands::ExecuteCommandScriptedMove);
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandActionAttack(std::int32_t, std::int32_t argumentCount)
{
    ScriptArguments arguments;
    if (!PopScriptArguments(Machine(), "oi", 1, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    // When the caller is no creature nothing is scheduled, and the script still gets 0.
    if (CQVSCreature* const creature = FindServerCreature(GetCaller())) {
        ScheduleAttackOn(*creature, arguments[0].object);
    }
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandCastSpell(std::int32_t command, std::int32_t argumentCount)
{
    const CastForm& form = FindCastForm(command);
    // Every argument but extra is always taken.
    ScriptArguments arguments;
    // The checked forms end in extra, the one argument a script may leave out. "ioiiiii" has 7
    // letters, so 6 are required; "iliiii" has 6, so 5 are. The unchecked forms need all 3.
    const auto required = static_cast<std::int32_t>(std::char_traits<char>::length(form.signature)) -
                          (form.checked ? 1 : 0);
    if (!PopScriptArguments(Machine(), form.signature, required, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    const std::int32_t spell = arguments[0].integer;
    // Argument 1 is an object or a location by the form. The half that does not apply gets the
    // invalid id or an empty vector, so both can go into the request without a further test.
    const ObjectId targetId = form.atLocation ? kInvalidObjectId : arguments[1].object;
    const Vector point = form.atLocation ? arguments[1].location.position : Vector{};
    std::int32_t pathType = 0;
    std::int32_t placeableValue = 0;
    std::int32_t anyClass = 0;
    std::int32_t castOption = 0;
    std::int32_t extra = 0;
    if (!form.checked) {
        // The unchecked forms carry the path type at index 2, where the checked ones carry
        // placeableValue.
        pathType = arguments[2].integer;
    } else if (form.atLocation) {
        // This form has no castOption, so the path type sits at index 4 instead of 5 and extra at
        // 5 instead of 6. castOption keeps its 0.
        placeableValue = arguments[2].integer;
        anyClass = arguments[3].integer;
        pathType = arguments[4].integer;
        extra = arguments[5].integer;
    } else {
        placeableValue = arguments[2].integer;
        anyClass = arguments[3].integer;
        castOption = arguments[4].integer;
        pathType = arguments[5].integer;
        extra = arguments[6].integer;
    }
    if (spell < 0 || spell > SpellCount() || pathType < 0 || pathType > kHighestPathType) {
        return 0;
    }
    // Must follow the range check, which is made in the script's own numbering. A 5 from a script
    // is turned away above, while a 4 passes and becomes 5 here; the other way round, every 4
    // would be refused.
    if (pathType == kHighestPathType) {
        pathType = kSentForPathType4;
    }
    CQVSObject* const caller = FindValidCaller(*this);
    // Only the object forms need an existing target; a cast at a location goes ahead without one.
    if (caller == nullptr || (!form.atLocation && FindServerObject(targetId) == nullptr)) {
        return 0;
    }
    CQVSCreature* const creature = caller->AsServerCreature();
    CQVSPlaceable* const placeable = caller->AsServerPlaceable();
    CQVSCreature::SpellRequest request;
    request.spell = spell;
    request.target = targetId;
    request.point = point;
    request.asLocation = form.atLocation ? 1 : 0;
    // The path type is 0 to 3 or 5 by now and fits in the lowest three bits, clear of the top bit
    // that kForcedCast uses.
    request.flags = static_cast<std::uint32_t>(pathType);
    // The unchecked cast ends inside this branch, before the commandable test and the class
    // search, so neither can stop it. A creature casts from slot 0.
    if (!form.checked) {
        if (creature != nullptr) {
            request.classSlot = 0;
            request.secondByte = kNoKnownSpellClass;
            request.value = 1;
            creature->RequestCastSpell(request);
        } else if (placeable != nullptr) {
            // Adds the top bit to the path type: a script's type 4 arrives as 0x80000005. For a
            // creature that bit is not set; its request gets value 1 instead.
            placeable->QueueCastSpell(spell, 0, targetId, point, request.flags | kForcedCast, 0);
        }
        return 0;
    }
    // Holds for creatures and placeables alike, but only in the checked forms.
    if (caller->commandable == 0) {
        return 0;
    }
    // placeableValue is used on this path alone. A caller that is neither creature nor placeable
    // is dropped.
    if (creature == nullptr) {
        if (placeable != nullptr) {
            placeable->QueueCastSpell(spell, placeableValue, targetId, point, request.flags, 0);
        }
        return 0;
    }
    const CQVSCreatureStatistics& statistics = creature->GetStatistics();
    std::uint8_t slot = kAnyClassSlot;
    std::uint8_t knownClass = kNoKnownSpellClass;
    // Any nonzero anyClass skips the search and sends slot 255. With 0, a class found in slot 1
    // sends slot 1 and leaves secondByte at 255. When no class fits but the spell is granted at
    // caster level 9, slot 254 goes out with 9 in secondByte.
    if (anyClass == 0) {
        const std::int32_t casting = FindCastingSlot(statistics, spell);
        if (casting >= 0) {
            slot = static_cast<std::uint8_t>(casting);
        } else {
            // Without a class for it, only a granted spell is cast.
            knownClass = statistics.GetSpecialAbilityCasterLevel(static_cast<std::uint32_t>(spell));
            // Here 255 means the spell is not granted either. Nothing has been requested yet, so
            // returning simply drops the cast.
            if (knownClass == kNoKnownSpellClass) {
                return 0;
            }
            slot = kGrantedSpellSlot;
        }
    }
    request.classSlot = slot;
    // Only the low 8 bits survive the cast, so an option of 300 would arrive as 44.
    request.firstByte = static_cast<std::uint8_t>(castOption);
    request.secondByte = knownClass;
    request.first = extra;
    creature->RequestCastSpell(request);
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandActionUseFeat(std::int32_t, std::int32_t argumentCount)
{
    ScriptArguments arguments;
    if (!PopScriptArguments(Machine(), "io", 2, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    CQVSCreature* const creature = FindServerCreature(GetCaller());
    // A creature that is in no area does nothing. The feat number is cut to 16 bits on its way
    // into UseFeat.
    if (creature != nullptr && creature->LookUpArea() != nullptr) {
        creature->UseFeat(static_cast<std::uint16_t>(arguments[0].integer), 0, arguments[1].object);
    }
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandActionUseSkill(std::int32_t, std::int32_t argumentCount)
{
    ScriptArguments arguments;
    // The first two arguments are required; the second integer and the item may be left out.
    if (!PopScriptArguments(Machine(), "ioio", 2, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    CQVSCreature* const creature = FindServerCreature(GetCaller());
    if (creature != nullptr && creature->LookUpArea() != nullptr) {
        // The passed flag tells an item the script named from one it left out, which becomes the
        // invalid id.
        const ObjectId item = arguments[3].passed ? arguments[3].object : kInvalidObjectId;
        // UseSkill takes its arguments in another order than the script: the integer at index 2
        // goes before the object at index 1.
        creature->UseSkill(static_cast<std::uint8_t>(arguments[0].integer),
                           static_cast<std::uint8_t>(arguments[2].integer), arguments[1].object, Vector{}, 0, item, -1);
    }
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandActionUseTalent(std::int32_t command, std::int32_t argumentCount)
{
    void* structure = nullptr;
    // The talent is a structure and the first argument, so it is popped on its own before the
    // target is read.
    if (!Machine().PopStructure(kStructureTalent, structure)) {
        return kCommandArgumentFailed;
    }
    // Owns the talent from here on, so every return below frees it, the one after a failed target
    // pop included.
    const std::unique_ptr<CScriptTalentData> talent(static_cast<CScriptTalentData*>(structure));
    // The target is taken whatever becomes of the talent, so the stack
    // stays balanced.
    const bool atLocation = command == kActionUseTalentAtLocation;
    ScriptArguments arguments;
    if (!PopScriptArguments(Machine(), atLocation ? "l" : "o", 1, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    CQVSCreature* const creature = FindServerCreature(GetCaller());
    // Tested only now that both arguments are off the stack. A talent with a negative type is
    // dropped without a request.
    if (talent->type < 0 || creature == nullptr) {
        return 0;
    }
    // Some fields change their name on the way: multiClass becomes classSlot, casterLevel becomes
    // firstByte and metaType becomes secondByte.
    CQVSCreature::TalentUse use;
    use.type = talent->type;
    use.id = talent->id;
    use.classSlot = talent->multiClass;
    use.item = talent->item;
    use.propertyIndex = talent->itemPropertyIndex;
    use.firstByte = talent->casterLevel;
    use.secondByte = talent->metaType;
    // Must agree with the signature chosen above, since "l" fills the location and "o" the object.
    if (atLocation) {
        creature->UseTalentAtLocation(use, arguments[0].location.position);
    } else {
        creature->UseTalentOnObject(use, arguments[0].object);
    }
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandDoObjectAction(std::int32_t command, std::int32_t argumentCount)
{
    ScriptArguments arguments;
    if (!PopScriptArguments(Machine(), "oi", 2, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    const ObjectId objectId = arguments[0].object;
    CQVSCreature* const creature = FindServerCreature(GetCaller());
    CQVSObject* const object = FindServerObject(objectId);
    // Both pointers are settled here because the lambda and the modes below use them without
    // another test.
    if (creature == nullptr || object == nullptr) {
        return 0;
    }
    // The command number picks the action, not the kind of object found. Command 338 queues
    // kActionOpenDoor with the object and a 0, command 547 queues kActionUsePlaceable with the
    // object alone.
    const bool door = command == kDoDoorAction;
    const std::int32_t action = door ? kActionOpenDoor : kActionUsePlaceable;
    // Goes to the front of the queue in a group of its own. Modes 0 and 1 share it.
    const auto queueUse = [&] {
        creature->QueueActionAtFront(action, CQVSObject::kNewGroup,
                                     door ? ActionParameters(P::Object(objectId), P::Int(0))
                                          : ActionParameters(P::Object(objectId)));
    };
    switch (arguments[1].integer) {
    case 0:
        queueUse();
        break;
    case 1:
        // The lock is tried first, then the door or placeable is used.
        queueUse();
        // Each insertion at the front lands before the last one, so this unlocking, queued second,
        // runs ahead of the use queued just above. Swapping the two calls would put the use first.
        // kCurrentGroup joins it to the group the use has just opened.
        creature->QueueActionAtFront(kActionOpenLock, CQVSObject::kCurrentGroup,
                                     ActionParameters(P::Object(objectId), P::Object(kInvalidObjectId), P::Int(0)));
        break;
    case 2:
        ScheduleAttackOn(*creature, objectId);
        break;
    case 3:
        // For a door this only notes its id in the creature's path search and queues nothing. For
        // a placeable the mode does nothing.
        if (door) {
            creature->GetPathSearch().scriptDoorId = objectId;
        }
        break;
    case 4:
        // An object with its plot flag set is left alone; no spell is requested.
        if (object->plot == 0) {
            CQVSCreature::SpellRequest request;
            request.spell = kObjectActionSpell;
            // Always yields a slot, 0 when none has the points, so the request is made either way.
            request.classSlot = FirstSlotWithPoints(creature->GetStatistics(), kObjectActionSpell);
            request.point = object->GetPosition();
            // The spell is aimed at the spot where the object stands, as a cast at a location. The
            // object's id is not put into the request.
            request.asLocation = 1;
            creature->RequestCastSpell(request);
        }
        break;
    // Any other mode does nothing and still returns 0.
    default:
        break;
    }
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandActionSurrenderToEnemies(std::int32_t, std::int32_t)
{
    CQVSCreature* const creature = CallerCreature(*this);
    if (creature != nullptr && creature->GetStatistics().IsPC == 0) {
        // Queued as an action in a new group, so it waits its turn. Commands 476 and 762 act at
        // once instead, through StandDown.
        creature->QueueAction(kActionResetCreatureState, CQVSObject::kNewGroup, {});
    }
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandActionEquipBest(std::int32_t command, std::int32_t argumentCount)
{
    ScriptArguments arguments;
    const char* const signature = command == kActionEquipMostDamagingWeapon ? "oi"
                                  : command == kActionEquipMostEffectiveWeapon ? "o"
                                                                                : "";
    // The count equals the signature's length, so no argument is optional: command 399 must get 2
    // and command 400 must get 1.
    const auto count = static_cast<std::int32_t>(std::char_traits<char>::length(signature));
    if (!PopScriptArguments(Machine(), signature, count, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    CQVSCreature* const creature = FindServerCreature(GetCaller());
    if (creature == nullptr) {
        return 0;
    }
    const ObjectId target = arguments[0].object;
    switch (command) {
    case kActionEquipMostDamagingWeapon:
        creature->EquipBestMeleeWeapon(target, arguments[1].integer, 0);
        break;
    case kActionEquipMostEffectiveWeapon:
        // Failing a weapon that suits the target, the one that hurts it
        // most; a creature that already holds the best ranged weapon has
        // found it and keeps it.
        if (creature->EquipBestRangedWeapon(target) == 0 && creature->IsWieldingRangedWeapon() == 0) {
            creature->EquipBestMeleeWeapon(target, 0, 0);
        }
        break;
    // Stands for kActionEquipBestArmor, the remaining number registered for this handler.
    default:
        creature->EquipBestArmor();
        break;
    }
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandSurrenderToEnemies(std::int32_t command, std::int32_t)
{
    // Command 762 passes 1 for keepOwnEffects and command 476 passes 0; nothing else differs
    // between them.
    Surrender(*this, command == kSurrenderToEnemiesKeepingOwnEffects ? 1 : 0);
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandScriptedAttack(std::int32_t, std::int32_t argumentCount)
{
    ScriptArguments arguments;
    // All four arguments are required, so no defaults are set before the pop.
    if (!PopScriptArguments(Machine(), "oiii", 4, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    if (CQVSCreature* const creature = FindServerCreature(GetCaller())) {
        // The request takes the target as a signed integer, hence the cast. The three integers
        // follow in the script's own order.
        creature->ScheduleRoundActionOnObject(static_cast<std::int32_t>(arguments[0].object), arguments[1].integer,
                                              arguments[2].integer, arguments[3].integer);
    }
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandScriptedMove(std::int32_t, std::int32_t argumentCount)
{
    ScriptArguments arguments;
    // "v" is a vector and counts as one argument, so object, vector and integer make up the 3
    // required.
    if (!PopScriptArguments(Machine(), "ovi", 3, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    if (CQVSCreature* const creature = FindServerCreature(GetCaller())) {
        // The counterpart of the scripted attack, with a point and one integer where that passes
        // three integers. It too does nothing when the caller is no creature.
        creature->ScheduleRoundActionAtPoint(static_cast<std::int32_t>(arguments[0].object), arguments[1].vector,
                                             arguments[2].integer);
    }
    return 0;
}

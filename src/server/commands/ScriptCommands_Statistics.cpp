// Engine commands that read a creature's numbers: abilities and their
// modifiers, hit and force points, armour class, classes and levels,
// alignment, gender, size, appearance, movement rate and challenge rating;
// whether it has a feat, skill or spell, is immune or disabled; the caster
// level of what an object casts; and the saving throws scripts make
// creatures roll. Each query row names its arguments, the object argument
// it looks at and what it answers for an id of the wrong kind.
#include <array>

#include "script/CScriptVirtualMachine.h"
#include "script/ScriptConstants.h"
#include "server/app/CServerExoApp.h"
#include "server/commands/CQVVirtualMachineCommands.h"
#include "server/commands/ScriptArguments.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVRace.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/rules/CQVSpellEntry.h"
#include "server/rules/CQVSpellTable.h"
#include "server/world/CQVSAreaOfEffectObject.h"
#include "server/world/CQVSDoor.h"
#include "server/world/CQVSPlaceable.h"

using namespace ScriptVm;

namespace {

// A single table drives most of the work: each row pairs a command number with an argument
// signature and a small function that computes one number. ExecuteCommandCreatureStatistic finds
// the row, pops the arguments its signature names, resolves the object argument to a creature and
// an object, and pushes the answer as an int or a float. Registration walks the same table, so a
// new row is enough to add a query. Saving throws and the can-damage test have handlers of their
// own, which also draw on the calling object. The handlers return 0 once the answer is pushed and
// a failure code when a pop or the push fails.
constexpr std::int32_t kFortitudeSave = 108;
constexpr std::int32_t kReflexSave = 109;
constexpr std::int32_t kWillSave = 110;
constexpr std::int32_t kGetCanDamage = 422;

constexpr std::int32_t kSaveKindFortitude = 1;
constexpr std::int32_t kSaveKindReflex = 2;
constexpr std::int32_t kSaveKindWill = 3;
constexpr std::int32_t kDamageBonusKind = 2;
// This value and the next one are found in a creature's castClass in place of a class slot index,
// so both must be tested before castClass is used to look up a class.
constexpr std::uint8_t kInnateSlot = 255;
constexpr std::uint8_t kSpecialAbilitySlot = 254;
constexpr std::int32_t kHighestImmunity = 32;
constexpr std::int32_t kHighestScriptClass = 32;
// Given both for a position the creature has no class at and for a class id above
// kHighestScriptClass. An object that is no creature gets the row's fallback, 0, instead.
constexpr std::int32_t kNoClassAnswer = 255;

// What a row looks at: the creature its object argument names (null when
// the id names none) and the object itself, with the popped arguments.
struct StatisticQuery {
    // Held by reference, so a query must not outlive the arguments it was built from; the handler
    // keeps both on its own stack.
    const ScriptArguments& arguments;
    CQVSCreature* creature;
    // Can be set while creature is null, as for a door or a placeable.
    CQVSObject* object;

    // The index counts arguments in signature order and must fall on an "i"; nothing here checks
    // the kind.
    std::int32_t Int(std::size_t index) const { return arguments[index].integer; }
};

struct StatisticRow {
    std::int32_t command;
    // One letter per argument in the order they are popped: "o" is an object id and "i" an int.
    const char* signature;
    // How many arguments from the front the script has to pass. With "oio" and 2, the last object
    // may be left out.
    std::int32_t required;
    // Which argument is the object asked about.
    std::size_t objectArgument;
    // The answer when that object is no creature; rows without needsCreature
    // look at other objects themselves.
    bool needsCreature;
    // A double holds every 32-bit int exactly, so int and float rows can share one type for
    // fallback and answer.
    double fallback;
    bool real;
    // When needsCreature is set the function may use query.creature untested, since the handler
    // calls it for creatures only. Otherwise it must expect creature, and even object, to be null.
    double (*answer)(const StatisticQuery&);
};

// The caster level of an innate spell: 10 up to level 5 of the spell
// table's "Inate" column, then 2 x level - 1; 0 for a spell it lacks.
std::int32_t InnateCasterLevel(std::int32_t spellId)
{
    const CQVRules* const rules = GetRules();
    const CQVSpellTable* const spells = rules != nullptr ? rules->GetSpellTable() : nullptr;
    const CQVSpellEntry* const spell = spells != nullptr ? spells->GetEntry(spellId) : nullptr;
    if (spell == nullptr) {
        return 0;
    }
    const std::int32_t level = spell->Inate;
    // Level 5 still gives 10, level 6 gives 2 x 6 - 1 = 11 and level 9 gives 17.
    return level < 6 ? 10 : 2 * level - 1;
}

// The caster level of the spell the creature casts, by where it casts it
// from: an item's stored level, the innate rule, a special ability's level,
// or the class slot's level with lost levels taken off.
std::int32_t CreatureCasterLevel(const CQVSCreature& creature, std::int32_t spellId)
{
    // Tested first, so while an item is in use its level wins whatever castClass holds.
    if (creature.useItemFlag != 0) {
        return creature.useItemPhaseValue;
    }
    const CQVSCreatureStatistics& statistics = creature.GetStatistics();
    if (creature.castClass == kInnateSlot) {
        return InnateCasterLevel(creature.GetCastSpellId());
    }
    if (creature.castClass == kSpecialAbilitySlot) {
        return statistics.GetSpecialAbilityCasterLevel(static_cast<std::uint32_t>(spellId));
    }
    // Here castClass is neither 254 nor 255 and serves as a class slot index. The 1 asks for lost
    // levels to be taken off; the level queries further down pass 0.
    return statistics.GetClassLevel(creature.castClass, 1);
}

// Tries the kinds of caster in turn: a creature by its own casting state, a placeable by the
// innate rule alone, and an area of effect through whoever created it. Anything else answers 0.
double CasterLevel(const StatisticQuery& query)
{
    if (query.creature != nullptr) {
        return CreatureCasterLevel(*query.creature, query.creature->GetCastSpellId());
    }
    if (query.object == nullptr) {
        return 0;
    }
    if (const CQVSPlaceable* const placeable = query.object->AsServerPlaceable()) {
        return InnateCasterLevel(placeable->GetCastSpellId());
    }
    if (const CQVSAreaOfEffectObject* const area = query.object->AsServerAreaOfEffect()) {
        // The area keeps only its creator's id, so the creator is looked up afresh, first as a
        // creature and then as a placeable. If it is neither, or is gone, the answer falls through
        // to 0.
        if (const CQVSCreature* const creator = FindServerCreature(area->GetCreatorId())) {
            return CreatureCasterLevel(*creator, area->GetCastSpellId());
        }
        CServerExoApp* const server = GetServerExoApp();
        const CQVSPlaceable* const placeable =
            server != nullptr ? server->FindPlaceable(area->GetCreatorId()) : nullptr;
        if (placeable != nullptr) {
            return InnateCasterLevel(placeable->GetCastSpellId());
        }
    }
    return 0;
}

double ArmorClass(const StatisticQuery& query)
{
    if (query.creature != nullptr) {
        return query.creature->ComputeArmorClass();
    }
    // Items, placeables and doors answer 0, while other objects and ids that name nothing answer
    // -1, so a script can tell the two cases apart.
    if (query.object != nullptr && (query.object->AsServerItem() != nullptr ||
                                    query.object->AsServerPlaceable() != nullptr ||
                                    query.object->AsServerDoor() != nullptr)) {
        return 0;
    }
    return -1;
}

// A creature's save is asked of its statistics, while doors and placeables carry theirs as a plain
// stored field. Other objects answer 0.
double FortitudeSavingThrow(const StatisticQuery& query)
{
    if (query.creature != nullptr) {
        return query.creature->GetStatistics().GetFortitudeSave(0);
    }
    // The conditional folds a null object into a null door, so one test covers both.
    if (const CQVSDoor* const door = query.object != nullptr ? query.object->AsServerDoor() : nullptr) {
        return door->fortitude;
    }
    if (const CQVSPlaceable* const placeable = query.object != nullptr ? query.object->AsServerPlaceable() : nullptr) {
        return placeable->fortitude;
    }
    return 0;
}

double AbilityScore(const StatisticQuery& query)
{
    const std::int32_t ability = query.Int(1);
    // The range is checked before the cast to 8 bits; without this, 256 would wrap to 0 and be
    // looked up as that ability.
    if (ability < CQVSCreatureStatistics::kStrength || ability > CQVSCreatureStatistics::kCharisma) {
        return 0;
    }
    return query.creature->GetStatistics().GetAbility(static_cast<std::uint8_t>(ability));
}

double AbilityModifier(const StatisticQuery& query)
{
    const CQVSCreatureStatistics& statistics = query.creature->GetStatistics();
    // The ability is argument 0 because this row's signature is "io", with the object second;
    // AbilityScore has them the other way round.
    switch (query.Int(0)) {
    case CQVSCreatureStatistics::kStrength:
        return statistics.StrMod;
    case CQVSCreatureStatistics::kDexterity:
        return statistics.GetDexterityModifier(0);
    case CQVSCreatureStatistics::kConstitution:
        return statistics.ConMod;
    case CQVSCreatureStatistics::kIntelligence:
        return statistics.IntMod;
    case CQVSCreatureStatistics::kWisdom:
        return statistics.WisMod;
    case CQVSCreatureStatistics::kCharisma:
        return statistics.ChaMod;
    default:
        return 0;
    }
}

double IsImmune(const StatisticQuery& query)
{
    const std::int32_t immunity = query.Int(1);
    // Ids 1 to 32 are accepted; 0, 33 and negative ids answer 0 without asking the creature.
    if (immunity < 1 || immunity > kHighestImmunity) {
        return 0;
    }
    // The third argument narrows the question to one opponent. An id that names no creature
    // arrives as null.
    return query.creature->GetStatistics().IsImmuneTo(immunity, FindServerCreature(query.arguments[2].object)) ? 1 : 0;
}

double PlayableRace(const StatisticQuery& query)
{
    const CQVRules* const rules = GetRules();
    const CQVRace* const race = rules != nullptr ? rules->GetRace(query.creature->GetStatistics().Race) : nullptr;
    // A race id the rules have no entry for counts as not playable.
    return race != nullptr && race->playerRace ? 1 : 0;
}

// Class positions count from 1.
bool HasClassPosition(const StatisticQuery& query)
{
    const std::int32_t position = query.Int(0);
    // A creature with two classes passes for positions 1 and 2 and fails for 0 and 3. Callers rely
    // on this before they subtract 1 to get a slot.
    return position >= 1 && position <= query.creature->GetStatistics().ClassCount;
}

double ClassByPosition(const StatisticQuery& query)
{
    if (!HasClassPosition(query)) {
        return kNoClassAnswer;
    }
    const std::int32_t classId = query.creature->GetStatistics().GetClassId(query.Int(0) - 1);
    // Position 1 reads slot 0. A class id of 32 is returned as it is, while 33 becomes 255.
    return classId > kHighestScriptClass ? kNoClassAnswer : classId;
}

double LevelByPosition(const StatisticQuery& query)
{
    return HasClassPosition(query) ? query.creature->GetStatistics().GetClassLevel(query.Int(0) - 1, 0) : 0;
}

// Looks through all the class slots for the id the script gave and answers 0 when none holds it.
// The loop does not stop at a match, so a later slot with the same id would win.
double LevelByClass(const StatisticQuery& query)
{
    const CQVSCreatureStatistics& statistics = query.creature->GetStatistics();
    std::int32_t level = 0;
    for (std::int32_t slot = 0; slot < CQVSCreatureStatistics::kClassSlots; ++slot) {
        if (statistics.GetClassId(slot) == query.Int(0)) {
            level = statistics.GetClassLevel(slot, 0);
        }
    }
    return level;
}

// Dereferences the creature, so only rows with needsCreature set may use it.
const CQVSCreatureStatistics& Statistics(const StatisticQuery& query)
{
    return query.creature->GetStatistics();
}

// The columns follow StatisticRow's field order. In row 331, "io", 2, 1, true, 0, false means that
// both arguments are required, the object is the second, a non-creature answers 0 and the result
// is an int. Fallbacks are part of what scripts see: 496 and 566 read the same movement rate but
// answer 0 and 1 for a non-creature, and the alignment and gender rows answer -1.
const StatisticRow kStatisticRows[] = {
    {49, "o", 1, 0, false, 0, false,
     [](const StatisticQuery& q) -> double { return q.object != nullptr ? q.object->GetHitPointsLeft(0) : 0; }},
    {50, "o", 1, 0, false, 0, false,
     [](const StatisticQuery& q) -> double { return q.object != nullptr ? q.object->GetHitPointsMax(1) : 0; }},
    {55, "o", 1, 0, true, 0, false,
     [](const StatisticQuery& q) -> double {
         // Current points and bonus are added first and the sum is then narrowed to a signed
         // 16-bit value.
         return static_cast<std::int16_t>(Statistics(q).CurrentForce + Statistics(q).ForcePointsBonus);
     }},
    {56, "o", 1, 0, true, 0, false,
     [](const StatisticQuery& q) -> double { return q.creature->ComputeMaxForcePoints(); }},
    {84, "o", 1, 0, false, 0, false, CasterLevel},
    {116, "oi", 1, 0, false, 0, false, ArmorClass},
    {125, "o", 1, 0, true, -1, false, [](const StatisticQuery& q) -> double { return Statistics(q).GoodEvil; }},
    {127, "o", 1, 0, true, -1, false,
     [](const StatisticQuery& q) -> double { return Statistics(q).GetAlignmentGroup(); }},
    {139, "oi", 2, 0, true, 0, false, AbilityScore},
    {166, "o", 1, 0, true, 0, false, [](const StatisticQuery& q) -> double { return Statistics(q).GetTotalLevel(0); }},
    {274, "oio", 2, 0, true, 0, false, IsImmune},
    {285, "io", 2, 1, true, 0, false,
     [](const StatisticQuery& q) -> double {
         // The count is reduced to yes or no: any number of uses other than 0 answers 1.
         return Statistics(q).GetRemainingFeatUses(static_cast<std::uint16_t>(q.Int(0))) != 0 ? 1 : 0;
     }},
    {286, "io", 2, 1, true, 0, false,
     [](const StatisticQuery& q) -> double {
         return Statistics(q).CanUseSkill(static_cast<std::uint8_t>(q.Int(0))) ? 1 : 0;
     }},
    {312, "o", 1, 0, true, 0, false, PlayableRace},
    {331, "io", 2, 1, true, 0, false, AbilityModifier},
    {341, "io", 2, 1, true, 0, false, ClassByPosition},
    {342, "io", 2, 1, true, 0, false, LevelByPosition},
    {343, "io", 2, 1, true, 0, false, LevelByClass},
    {358, "o", 1, 0, true, -1, false, [](const StatisticQuery& q) -> double { return Statistics(q).Gender; }},
    {377, "io", 2, 1, true, 0, false,
     [](const StatisticQuery& q) -> double {
         return Statistics(q).HasKnownSpell(0, static_cast<std::uint32_t>(q.Int(0)), 1) ? 1 : 0;
     }},
    {479, "o", 1, 0, true, 0, false, [](const StatisticQuery& q) -> double { return q.creature->creatureSize; }},
    {491, "o", 1, 0, false, 0, false, FortitudeSavingThrow},
    {494, "o", 1, 0, true, 0, true, [](const StatisticQuery& q) -> double { return Statistics(q).ChallengeRating; }},
    {496, "o", 1, 0, true, 0, false, [](const StatisticQuery& q) -> double { return Statistics(q).MovementRate; }},
    {524, "o", 1, 0, true, 0, false, [](const StatisticQuery& q) -> double { return Statistics(q).Appearance_Type; }},
    {566, "o", 1, 0, true, 1, false, [](const StatisticQuery& q) -> double { return Statistics(q).MovementRate; }},
    {732, "o", 1, 0, true, 0, false,
     [](const StatisticQuery& q) -> double { return CQVSCreature::IsDisabled(q.creature); }},
    {751, "o", 1, 0, true, 0, false, [](const StatisticQuery& q) -> double { return q.creature->poisoned; }},
};

// Returns the first row with the number, so a command number must appear only once in the table.
const StatisticRow* FindStatisticRow(std::int32_t command)
{
    for (const StatisticRow& row : kStatisticRows) {
        if (row.command == command) {
            return &row;
        }
    }
    return nullptr;
}

} // namespace

void CQVVirtualMachineCommands::RegisterStatisticsCommands()
{
    for (const StatisticRow& row : kStatisticRows) {
        // Every row shares one handler, which gets the command number back and uses it to find the
        // row again.
        Register(row.command, &CQVVirtualMachineCommands::ExecuteCommandCreatureStatistic);
    }
    // The handler tells these apart by command number and takes any number that is neither
    // fortitude nor reflex as will.
    for (const std::int32_t command : {kFortitudeSave, kReflexSave, kWillSave}) {
        Register(command, &CQVVirtualMachineCommands::ExecuteCommandSavingThrow);
    }
    Register(kGetCanDamage, &CQVVirtualMachineCommands::ExecuteCommandGetCanDamage);
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandCreatureStatistic(std::int32_t command,
                                                                        std::int32_t argumentCount)
{
    const StatisticRow* const row = FindStatisticRow(command);
    ScriptArguments arguments;
    // The row is tested first, because the pop reads its signature and required count.
    if (row == nullptr || !PopScriptArguments(Machine(), row->signature, row->required, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    const ObjectId id = arguments[row->objectArgument].object;
    const StatisticQuery query{arguments, FindServerCreature(id), FindServerObject(id)};
    // Row functions with needsCreature set do not test the creature, so this choice is what keeps
    // them from a null dereference.
    const double answer = row->needsCreature && query.creature == nullptr ? row->fallback : row->answer(query);
    // Only a real row keeps a fraction: an answer of 2.5 is pushed as 2.5 there, but would be cut
    // to 2 as an int.
    const std::int32_t pushed = row->real ? Machine().PushFloat(static_cast<float>(answer))
                                          : Machine().PushInt(static_cast<std::int32_t>(answer));
    // The machine reports a successful push as non-zero, while a command reports success as 0.
    return pushed != 0 ? 0 : kCommandResultFailed;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandSavingThrow(std::int32_t command, std::int32_t argumentCount)
{
    // The versus object defaults to the caller as stored, whatever its
    // flag. Only the arguments the script passed are taken, so a call with
    // three leaves the stack below it alone.
    ScriptArguments arguments;
    // Has to come before the pop, so that a fourth argument from the script replaces it; set
    // afterwards, it would overwrite that argument.
    arguments[3].object = GetCaller();
    if (!PopScriptArguments(Machine(), "oiio", 2, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    CQVSCreature* const creature = FindServerCreature(arguments[0].object);
    // An id that names no creature makes no roll, but 0 is still pushed so that the script gets
    // its result.
    std::int32_t result = 0;
    if (creature != nullptr) {
        const std::int32_t kind = command == kFortitudeSave ? kSaveKindFortitude
                                  : command == kReflexSave  ? kSaveKindReflex
                                                            : kSaveKindWill;
        result = creature->MakeSavingThrow(kind, static_cast<std::uint16_t>(arguments[1].integer),
                                           static_cast<std::uint8_t>(arguments[2].integer), arguments[3].object, 0);
    }
    return Machine().PushInt(result) != 0 ? 0 : kCommandResultFailed;
}

// Answers 1 when the caller's damage roll against the target, with its effect bonuses, comes out
// above 0. A caller that is no creature answers 0.
std::int32_t CQVVirtualMachineCommands::ExecuteCommandGetCanDamage(std::int32_t, std::int32_t)
{
    ScriptArguments arguments;
    if (!PopScriptArguments(Machine(), "oi", 2, 0, arguments)) {
        return kCommandArgumentFailed;
    }
    CQVSCreature* const caller = FindServerCreature(GetCaller());
    CQVSObject* const target = FindServerObject(arguments[0].object);
    std::int32_t canDamage = 0;
    // A target flagged plot answers 0 without a roll. An id that names nothing is let through and
    // rolled against a null target.
    if (caller != nullptr && (target == nullptr || target->plot == 0)) {
        // Any non-zero argument is turned into 1, since the flag is handed on as a number to both
        // calls below.
        const std::int32_t offHand = arguments[1].integer != 0 ? 1 : 0;
        const std::int32_t damage = caller->GetStatistics().GetDamageRoll(target, offHand, 0, 0, 0, 0);
        const std::int32_t bonus =
            target != nullptr
                ? caller->SumEffectBonuses(kDamageBonusKind, target, nullptr, 0, 0, 0, 0, 0xFF, 0xFF, offHand)
                : 0;
        // Bonuses can cancel the roll: 3 with a bonus of -5 makes -2 and answers 0, while 5 with
        // -3 makes 2 and answers 1.
        canDamage = damage + bonus > 0 ? 1 : 0;
    }
    return Machine().PushInt(canDamage) != 0 ? 0 : kCommandResultFailed;
}

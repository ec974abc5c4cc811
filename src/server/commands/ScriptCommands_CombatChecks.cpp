// Engine commands on the engine structures scripts hold (removing and
// testing effects, signalling events, making talents, narrowing effects to
// an alignment or race, marking an effect with an icon) and three rule
// checks made for the caller: a touch attack, a spell-resistance check and
// a reflex save against area damage. The checks report their rolls to the
// players of both sides.
#include <algorithm>
#include <memory>

#include "script/CScriptVirtualMachine.h"
#include "script/ScriptConstants.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSEvent.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVSAttackRecord.h"
#include "server/combat/CQVSCombatRound.h"
#include "server/commands/CQVMessageData.h"
#include "server/commands/CQVVirtualMachineCommands.h"
#include "server/commands/CScriptEventData.h"
#include "server/commands/CScriptTalentData.h"
#include "server/commands/ScriptArguments.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CGameEffectData.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/rules/CQVSpellEntry.h"
#include "server/rules/CQVSpellTable.h"
#include "server/world/CQVSAreaOfEffectObject.h"

using namespace ScriptVm;

namespace {

// Handles script commands that pop their arguments from the virtual machine's stack, act on the
// world and, apart from removing an effect and signalling an event, push one answer.
// RegisterCombatCheckCommands ties the numbers below to the handlers, and several handlers serve
// more than one number. A handler returns 0 when the script may go on, kCommandArgumentFailed
// after a failed pop and kCommandResultFailed after a failed push; a missing target is no failure.
// A popped effect belongs to the handler and is freed on return unless released. Removals and
// signals do not happen at once but go to the AI master as events with no delay.
constexpr std::int32_t kRemoveEffect = 87;
constexpr std::int32_t kGetIsEffectValid = 88;
constexpr std::int32_t kSignalEvent = 131;
constexpr std::int32_t kTouchAttackMelee = 146;
constexpr std::int32_t kTouchAttackRanged = 147;
constexpr std::int32_t kResistSpell = 169;
constexpr std::int32_t kGetReflexAdjustedDamage = 299;
constexpr std::int32_t kTalentSpell = 301;
constexpr std::int32_t kTalentFeat = 302;
constexpr std::int32_t kTalentSkill = 303;
constexpr std::int32_t kSetEffectVersusAlignment = 355;
constexpr std::int32_t kSetEffectVersusRacialType = 356;
constexpr std::int32_t kPassEffectUnchanged = 357;
constexpr std::int32_t kSetEffectIcon = 552;

// Effect types made here.
constexpr std::uint16_t kTypeVisualEffect = 30;
constexpr std::uint16_t kTypeLink = 40;
constexpr std::uint16_t kTypeEffectIcon = 67;
// Duration types 0 to 4 are those an applied effect can have.
constexpr std::int32_t kLastDurationType = 4;
// The visual a saved reflex throw shows.
constexpr std::int32_t kReflexSaveVisual = 4000;
constexpr std::int32_t kSaveReflex = 2;
constexpr std::int32_t kSaved = 1;

// Touch attack results and the feedback's mark for a miss.
constexpr std::int32_t kTouchMiss = 0;
constexpr std::int32_t kTouchHit = 1;
constexpr std::int32_t kTouchCritical = 2;
// A miss has two numbers: the script receives kTouchMiss (0) while the feedback record carries
// this 4. A hit or a critical has the same number in both.
constexpr std::int32_t kTouchFeedbackMiss = 4;
constexpr std::int32_t kNaturalOne = 1;
constexpr std::int32_t kNaturalTwenty = 20;

// Spell resistance results.
constexpr std::int32_t kSpellThrough = 0;
constexpr std::int32_t kSpellResisted = 1;
constexpr std::int32_t kSpellImmune = 2;
// Answered for a spell whose UserType rules out resistance, before any die is rolled. It is
// negative, so a script that tests the answer for greater than 0 treats it like a spell that got
// through.
constexpr std::int32_t kSpellUnresistable = -1;
// Only spells of this "UserType" can be resisted.
constexpr std::uint8_t kResistableUserType = 1;

// Alignment groups 0 (any) to 3, racial types 0 to 7.
constexpr std::int32_t kLastAlignmentGroup = 3;
constexpr std::int32_t kLastRacialType = 7;

// Where the versus commands put their values, by the effect's type: the
// int of the alignment group (-1 none), of the alignment value and of the
// racial type.
struct VersusSlots {
    std::int32_t group;
    std::int32_t value;
    std::int32_t race;
};

// Answers false and leaves slots untouched for a type that cannot be narrowed, so callers must
// test the result before using the slots. Each brace list reads group, value, race: an effect of
// type 10 keeps its alignment group in int 3, the alignment value in int 4 and the racial type in
// int 2. A type added here has to match the int layout its effect already uses.
bool FindVersusSlots(std::uint16_t type, VersusSlots& slots)
{
    switch (type) {
    case 10: case 11: case 13: case 14: case 48: case 49: case 55: case 56:
        slots = {3, 4, 2};
        return true;
    case 22: case 76:
        slots = {2, 3, 1};
        return true;
    case 47: case 63:
        slots = {-1, 3, 1};
        return true;
    case 26: case 27:
        slots = {4, 5, 3};
        return true;
    default:
        return false;
    }
}

// The record goes to the player of each of the two objects; objects that
// belong to no player receive nothing.
void SendToBothSides(std::uint8_t minor, const CQVMessageData& data, ObjectId first, ObjectId second)
{
    CServerExoApp* const server = GetServerExoApp();
    CQVSMessage* const messages = GetServerMessages();
    if (server == nullptr || messages == nullptr) {
        return;
    }
    for (const ObjectId side : {first, second}) {
        if (const CQVSPlayer* const player = server->FindPlayerByObjectId(side)) {
            messages->SendFeedbackMessage(player->GetPlayerId(), minor, &data, 0);
        }
    }
}

// PushStructure reports failure as 0, which is turned here into the command's failure code. The
// effect stays the property of the caller, which holds it in a unique_ptr until after the push.
std::int32_t PushEffectResult(CScriptVirtualMachine& machine, const CGameEffectData& effect)
{
    return machine.PushStructure(kStructureEffect, &effect) != 0 ? 0 : kCommandResultFailed;
}

// The roll of a touch attack between two creatures, with what its feedback
// reports.
struct TouchRoll {
    std::int32_t result = kTouchMiss;
    std::int32_t bonus = 0;
    std::int32_t roll = 0;
    std::int32_t reported = kTouchFeedbackMiss;
    std::int32_t concealment = 0;
};

// Rolls d20 plus the attack bonus against the target's armour class. With bonus 5 and defence 18 a
// roll of 12 makes 17 and misses, while 13 makes 18 and hits. A 1 misses and a 20 hits whatever
// the sums are, unless the attack is deflected first.
TouchRoll RollTouchAttack(CQVSCreature& attacker, CQVSCreature& target, bool ranged)
{
    TouchRoll touch;
    const CQVSCreatureStatistics& statistics = attacker.GetStatistics();
    touch.bonus = ranged ? statistics.GetRangedAttackBonus() : statistics.GetMeleeAttackBonus();
    const std::int32_t defence = target.GetStatistics().ComputeArmorClass(&attacker, 1);
    touch.roll = CQVRules::RollDice(1, 20);
    // The deflection check weighs the defender's roll against the touch's.
    CQVSAttackRecord& record = attacker.GetCombatRound().GetCurrentAttackRecord();
    record.strikeDetails.d20Roll = static_cast<std::uint8_t>(touch.roll);
    // The record holds the bonus in a signed byte, so it is clamped to keep a large value from
    // wrapping: 200 is stored as 127. The comparison with the defence further down still uses the
    // full bonus.
    record.strikeDetails.attackBonus = static_cast<std::int8_t>(std::clamp(touch.bonus, -128, 127));
    // Deflection is settled before hit or miss, so even a natural 20 can be turned aside. The
    // script then gets kTouchMiss, while the players are shown the result and concealment read
    // back from the record. Concealment stays 0 on the other paths.
    if (attacker.TryDeflect(&target, 1) != 0) {
        touch.reported = record.attackResult;
        touch.concealment = record.concealment;
        return touch;
    }
    // The 1 and the 20 are tested ahead of the sum: a 1 misses even with a bonus above the
    // defence, and a 20 skips the comparison.
    if (touch.roll == kNaturalOne || (touch.roll != kNaturalTwenty && touch.bonus + touch.roll < defence)) {
        return touch;
    }
    touch.result = kTouchHit;
    // A natural 20 needs a second roll to become critical. With bonus 5 and defence 18 the second
    // roll must be 13 or more; otherwise the attack remains a plain hit. The second roll is not
    // reported, and a 20 has no special meaning in it.
    if (touch.roll == kNaturalTwenty && touch.bonus + CQVRules::RollDice(1, 20) >= defence) {
        touch.result = kTouchCritical;
    }
    touch.reported = touch.result;
    return touch;
}

} // namespace

// Touch attacks, talents and the versus commands share handlers that tell their commands apart by
// the number passed in. Pointing another number at one of them therefore also needs a look at its
// comparisons, since an unknown number falls into the last branch.
void CQVVirtualMachineCommands::RegisterCombatCheckCommands()
{
    Register(kRemoveEffect, &CQVVirtualMachineCommands::ExecuteCommandRemoveEffect);
    Register(kGetIsEffectValid, &CQVVirtualMachineCommands::ExecuteCommandGetIsEffectValid);
    Register(kSignalEvent, &CQVVirtualMachineCommands::ExecuteCommandSignalEvent);
    Register(kTouchAttackMelee, &CQVVirtualMachineCommands::ExecuteCommandTouchAttack);
    Register(kTouchAttackRanged, &CQVVirtualMachineCommands::ExecuteCommandTouchAttack);
    Register(kResistSpell, &CQVVirtualMachineCommands::ExecuteCommandResistSpell);
    Register(kGetReflexAdjustedDamage, &CQVVirtualMachineCommands::ExecuteCommandGetReflexAdjustedDamage);
    Register(kTalentSpell, &CQVVirtualMachineCommands::ExecuteCommandTalent);
    Register(kTalentFeat, &CQVVirtualMachineCommands::ExecuteCommandTalent);
    Register(kTalentSkill, &CQVVirtualMachineCommands::ExecuteCommandTalent);
    Register(kSetEffectVersusAlignment, &CQVVirtualMachineCommands::ExecuteCommandSetEffectVersus);
    Register(kSetEffectVersusRacialType, &CQVVirtualMachineCommands::ExecuteCommandSetEffectVersus);
    Register(kPassEffectUnchanged, &CQVVirtualMachineCommands::ExecuteCommandSetEffectVersus);
    Register(kSetEffectIcon, &CQVVirtualMachineCommands::ExecuteCommandSetEffectIcon);
}

// Takes the target first and the effect second, the order in which they lie on the stack. The
// removal is matched by effect id, not by type, and a target without a matching effect gets no
// event while the script carries on.
std::int32_t CQVVirtualMachineCommands::ExecuteCommandRemoveEffect(std::int32_t, std::int32_t)
{
    ObjectId targetId = kInvalidObjectId;
    if (!Machine().PopObjectId(targetId)) {
        return kCommandArgumentFailed;
    }
    const std::unique_ptr<CGameEffectData> effect = PopEffect();
    if (effect == nullptr) {
        return kCommandArgumentFailed;
    }
    CQVSObject* const target = FindServerObject(targetId);
    CQVSAIMaster* const aiMaster = GetServerAIMaster();
    if (target == nullptr || aiMaster == nullptr) {
        return 0;
    }
    // Every effect made with the one the script holds goes out of the
    // scripts' sight; the target takes them off when the event arrives.
    const CGameEffectData* last = nullptr;
    // The loop only marks effects and removes none, so the indices stay valid while it runs. It
    // does not stop at the first match because several applied effects can share one id.
    for (std::int32_t index = 0; index < target->GetEffectCount(); ++index) {
        CGameEffectData* const applied = target->GetEffect(index);
        if (applied->id == effect->id) {
            applied->isExposed = 0;
            last = applied;
        }
    }
    if (last != nullptr) {
        // One event is enough for the whole group, as its members share the id. It carries a newly
        // allocated effect built from the last match, because the applied one stays with the
        // target.
        aiMaster->ScheduleEventAfter(0, 0, GetCaller(), targetId, kEventRemoveEffect, new CGameEffectData(last));
    }
    return 0;
}

// Judges the popped effect alone and looks up no creature. It must have a nonzero type, still be
// exposed and have a duration type of at most 4. An invalid effect is a normal answer of 0,
// whereas a failed pop stops the command with an error code.
std::int32_t CQVVirtualMachineCommands::ExecuteCommandGetIsEffectValid(std::int32_t, std::int32_t)
{
    const std::unique_ptr<CGameEffectData> effect = PopEffect();
    if (effect == nullptr) {
        return kCommandArgumentFailed;
    }
    const bool valid = effect->type != 0 && effect->isExposed != 0 && effect->GetDurationType() <= kLastDurationType;
    return Machine().PushInt(valid ? 1 : 0) != 0 ? 0 : kCommandResultFailed;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandSignalEvent(std::int32_t, std::int32_t)
{
    ObjectId targetId = kInvalidObjectId;
    void* structure = nullptr;
    if (!Machine().PopObjectId(targetId) || !Machine().PopStructure(kStructureEvent, structure)) {
        return kCommandArgumentFailed;
    }
    // Takes ownership straight after the pop, so the early return for a missing target frees the
    // event. Only the release at the scheduling call hands it on.
    std::unique_ptr<CScriptEventData> event(static_cast<CScriptEventData*>(structure));
    CServerExoApp* const server = GetServerExoApp();
    CQVSAIMaster* const aiMaster = GetServerAIMaster();
    if (server == nullptr || aiMaster == nullptr || server->FindGameObject(targetId) == nullptr) {
        return 0;
    }
    // A caller that is no longer a game object does not stop the signal; the event then goes out
    // with the invalid id as its sender.
    const ObjectId sender = server->FindGameObject(GetCaller()) != nullptr ? GetCaller() : kInvalidObjectId;
    aiMaster->ScheduleEventAfter(0, 0, sender, targetId, kEventSignalEvent, event.release());
    return 0;
}

// Serves the melee and the ranged command, and the command number picks which attack bonus is
// used. A missing caller or target answers a miss without feedback. A caller that is no creature
// also misses, but that is reported.
std::int32_t CQVVirtualMachineCommands::ExecuteCommandTouchAttack(std::int32_t command, std::int32_t argumentCount)
{
    ScriptArguments arguments;
    // Set before the pop because the second argument is optional: a script that names only the
    // target still gets feedback. Any value other than 1 turns the feedback off.
    arguments[1].integer = 1;
    if (!PopScriptArguments(Machine(), "oi", 1, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    const ObjectId targetId = arguments[0].object;
    CQVSObject* const callerObject = FindServerObject(GetCaller());
    CQVSObject* const targetObject = FindServerObject(targetId);
    if (callerObject == nullptr || targetObject == nullptr) {
        return Machine().PushInt(kTouchMiss) != 0 ? 0 : kCommandResultFailed;
    }
    const bool ranged = command == kTouchAttackRanged;
    CQVSCreature* const attacker = callerObject->AsServerCreature();
    CQVSCreature* const target = targetObject->AsServerCreature();
    TouchRoll touch;
    if (attacker != nullptr && target != nullptr) {
        touch = RollTouchAttack(*attacker, *target, ranged);
    } else if (attacker != nullptr &&
               (targetObject->AsServerPlaceable() != nullptr || targetObject->AsServerDoor() != nullptr)) {
        // Doors and placeables cannot dodge.
        touch.result = kTouchHit;
        touch.reported = kTouchHit;
    }
    if (arguments[1].integer == 1) {
        CQVMessageData data;
        data.SetObjectId(0, GetCaller());
        data.SetObjectId(1, targetId);
        data.SetInt(0, touch.bonus);
        data.SetInt(1, touch.roll);
        data.SetInt(2, touch.reported);
        data.SetInt(3, ranged ? 1 : 0);
        data.SetInt(4, touch.concealment);
        SendToBothSides(CQVSMessage::kFeedbackTouchAttack, data, GetCaller(), targetId);
    }
    return Machine().PushInt(touch.result) != 0 ? 0 : kCommandResultFailed;
}

// Answers 0 when the spell gets through, 1 when it is resisted, 2 when the target is immune and -1
// when the spell cannot be resisted. The tests run in that order of weight: immunity, then the
// kind of spell, then the resistance roll. A missing target or spell entry counts as through.
std::int32_t CQVVirtualMachineCommands::ExecuteCommandResistSpell(std::int32_t, std::int32_t argumentCount)
{
    ScriptArguments arguments;
    if (!PopScriptArguments(Machine(), "oo", 2, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    const auto result = [](std::int32_t value) {
        return Machine().PushInt(value) != 0 ? 0 : kCommandResultFailed;
    };
    CQVSObject* const caster = FindServerObject(arguments[0].object);
    CQVSObject* const targetObject = FindServerObject(arguments[1].object);
    const CQVRules* const rules = GetRules();
    const CQVSpellTable* const spells = rules != nullptr ? rules->GetSpellTable() : nullptr;
    const CQVSpellEntry* const spell =
        caster != nullptr && spells != nullptr ? spells->GetEntry(caster->GetCastSpellId()) : nullptr;
    // A spell entry is looked up only for an existing caster, so passing this test also proves
    // that caster is not null. The code below relies on that.
    if (targetObject == nullptr || spell == nullptr) {
        return result(kSpellThrough);
    }
    // The caster level: an area of effect running the script casts at its
    // own level; a creature at the level its item spell was stored with,
    // else its class levels when it has a casting class; anything else
    // from the spell's innate level.
    std::int32_t level = 2 * static_cast<std::int32_t>(spell->Inate) - 1;
    const CQVSCreature* const casterCreature = caster->AsServerCreature();
    CServerExoApp* const server = GetServerExoApp();
    // Looks up the script's caller, not the caster argument, since the area object runs the script
    // while its creator may be the one named. This test comes first so that the area's level
    // outranks the creature's item and class levels.
    if (const CQVSAreaOfEffectObject* const effectArea =
            server != nullptr ? server->FindAreaOfEffect(GetCaller()) : nullptr) {
        level = effectArea->spellLevel;
    } else if (casterCreature != nullptr && casterCreature->useItemFlag != 0) {
        level = casterCreature->useItemPhaseValue;
    } else if (casterCreature != nullptr && casterCreature->GetStatistics().HasSpellcasterClass()) {
        level = casterCreature->GetStatistics().GetTotalLevel(0);
    }
    CQVSCreature* const target = targetObject->AsServerCreature();
    if (target == nullptr) {
        return result(kSpellThrough);
    }
    // Tested before UserType, so an immune target answers 2 even for a spell that could not be
    // resisted by a roll.
    if (target->CheckSpellImmunity(caster) == kSpellImmune) {
        return result(kSpellImmune);
    }
    if (spell->UserType != kResistableUserType) {
        return result(kSpellUnresistable);
    }
    const std::int32_t resistance = target->GetStatistics().GetForceResistance();
    // Zero or less means the target has no resistance. Leaving here avoids the roll, which a
    // caster level of -1 could otherwise lose.
    if (resistance < 1) {
        return result(kSpellThrough);
    }
    const std::int32_t roll = CQVRules::RollDice(1, 20);
    // A tie favours the caster. At level 10 against resistance 18 a roll of 8 gets through and a 7
    // is resisted; against resistance 11 or less every roll gets through.
    if (level + roll >= resistance) {
        return result(kSpellThrough);
    }
    // Players hear of the check only when the spell is resisted. Two records go out, first the
    // outcome and then the numbers behind it, and the object ids are in target, caster order in
    // the second.
    CQVMessageData outcome;
    outcome.SetObjectId(0, target->GetId());
    outcome.SetInt(0, 1);
    SendToBothSides(CQVSMessage::kFeedbackOpposedOutcome, outcome, caster->GetId(), target->GetId());
    CQVMessageData values;
    values.SetObjectId(0, target->GetId());
    values.SetObjectId(1, caster->GetId());
    values.SetInt(0, roll);
    values.SetInt(1, level);
    values.SetInt(2, resistance);
    SendToBothSides(CQVSMessage::kFeedbackOpposedValues, values, caster->GetId(), target->GetId());
    return result(kSpellResisted);
}

// Halves the damage when the creature makes its reflex save and returns it whole otherwise. A
// target that is no creature gets no save, so its damage comes back unchanged.
std::int32_t CQVVirtualMachineCommands::ExecuteCommandGetReflexAdjustedDamage(std::int32_t,
                                                                              std::int32_t argumentCount)
{
    // Four arguments come as target, damage, save type and versus, without
    // a DC; five in the declared order.
    const bool shortForm = argumentCount == 4;
    ScriptArguments arguments;
    if (!PopScriptArguments(Machine(), shortForm ? "oiio" : "ioiio", shortForm ? 4 : 5, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    const ScriptArgument& target = arguments[shortForm ? 0 : 1];
    std::int32_t damage = arguments[shortForm ? 1 : 0].integer;
    const std::int32_t dc = shortForm ? 0 : arguments[2].integer;
    const std::int32_t saveType = arguments[shortForm ? 2 : 3].integer;
    const ObjectId versus = arguments[shortForm ? 3 : 4].object;
    CQVSCreature* const creature = FindServerCreature(target.object);
    if (creature != nullptr &&
        creature->MakeSavingThrow(kSaveReflex, static_cast<std::uint16_t>(dc), static_cast<std::uint8_t>(saveType),
                                  versus, 0) == kSaved) {
        // Integer division drops the fraction, so 25 points become 12 and 1 point becomes 0.
        damage /= 2;
        auto visual = std::make_unique<CGameEffectData>(1);
        visual->type = kTypeVisualEffect;
        visual->SetInt(0, kReflexSaveVisual);
        visual->SetDurationType(kDurationInstant);
        visual->SetCreator(versus);
        // The release passes the visual to the creature, so it must not be used after this call.
        creature->ApplyGameEffect(visual.release(), 0, 0);
    }
    return Machine().PushInt(damage) != 0 ? 0 : kCommandResultFailed;
}

// Pairs the popped id with a talent type chosen by the command number. The id is not checked
// against any table here, so a talent for an unknown spell, feat or skill is still pushed.
std::int32_t CQVVirtualMachineCommands::ExecuteCommandTalent(std::int32_t command, std::int32_t)
{
    std::int32_t id = 0;
    if (!Machine().PopInt(id)) {
        return kCommandArgumentFailed;
    }
    CScriptTalentData talent;
    talent.type = command == kTalentSpell  ? CScriptTalentData::kTypeSpell
                  : command == kTalentFeat ? CScriptTalentData::kTypeFeat
                                           : CScriptTalentData::kTypeSkill;
    talent.id = id;
    return Machine().PushStructure(kStructureTalent, &talent) != 0 ? 0 : kCommandResultFailed;
}

// Hands the same effect back, narrowed or not. A type without slots, or a first value out of range
// such as alignment group 4, leaves it unchanged without an error. kPassEffectUnchanged matches
// neither branch: its two ints are popped only to clear them from the stack.
std::int32_t CQVVirtualMachineCommands::ExecuteCommandSetEffectVersus(std::int32_t command,
                                                                      std::int32_t argumentCount)
{
    const std::unique_ptr<CGameEffectData> effect = PopEffect();
    ScriptArguments arguments;
    if (effect == nullptr ||
        !PopScriptArguments(Machine(), command == kSetEffectVersusRacialType ? "i" : "ii", 0, argumentCount - 1,
                            arguments)) {
        return kCommandArgumentFailed;
    }
    VersusSlots slots{};
    const bool narrows = FindVersusSlots(effect->type, slots);
    const std::int32_t first = arguments[0].integer;
    if (narrows && command == kSetEffectVersusAlignment && first >= 0 && first <= kLastAlignmentGroup) {
        effect->SetInt(slots.group, first);
        effect->SetInt(slots.value, arguments[1].integer);
    } else if (narrows && command == kSetEffectVersusRacialType && first >= 0 && first <= kLastRacialType) {
        effect->SetInt(slots.race, first);
    }
    return PushEffectResult(Machine(), *effect);
}

// Wraps the effect in a link whose two children are a new icon effect and the original, so that
// applying the pushed link covers both.
std::int32_t CQVVirtualMachineCommands::ExecuteCommandSetEffectIcon(std::int32_t, std::int32_t)
{
    std::unique_ptr<CGameEffectData> effect = PopEffect();
    std::int32_t iconRow = 0;
    if (effect == nullptr || !Machine().PopInt(iconRow)) {
        return kCommandArgumentFailed;
    }
    // The link and the icon start as copies of the effect, each under an id
    // of its own; the link hands its id down to both.
    const auto copyOfEffect = [&](std::uint16_t type) {
        auto copy = std::make_unique<CGameEffectData>(1);
        // The copy comes first because the type, exposure and creator set after it would otherwise
        // be overwritten by the original's values.
        copy->CopyFrom(effect.get(), false);
        copy->type = type;
        copy->isExposed = 1;
        copy->SetCreator(GetCaller());
        return copy;
    };
    std::unique_ptr<CGameEffectData> link = copyOfEffect(kTypeLink);
    std::unique_ptr<CGameEffectData> icon = copyOfEffect(kTypeEffectIcon);
    icon->SetInt(0, iconRow);
    // Both releases give the children to the link, which must therefore be complete before the
    // push. The copies have to be made earlier, as effect is null from here on.
    link->SetLinkedEffects(icon.release(), effect.release());
    return PushEffectResult(Machine(), *link);
}

// Engine commands that build game effects and apply them. Each constructor
// makes one new effect of a fixed engine type from the script's arguments,
// with the clamps and defaults the command has always had, marks who made
// it and hands it back as the script's effect value; nothing in the world
// changes until a script applies the effect to an object or at a place.
//
// The constructors differ only in their arguments and in how they fill the
// effect, so one handler serves them all from a table of rows.
#include <array>
#include <initializer_list>
#include <memory>

#include "exobase/FloatConversions.h"
#include "script/CScriptVirtualMachine.h"
#include "script/ScriptConstants.h"
#include "server/app/CServerExoApp.h"
#include "server/commands/CQVSLocation.h"
#include "server/commands/CQVVirtualMachineCommands.h"
#include "server/commands/ScriptArguments.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/BeamVisualEffects.h"
#include "server/rules/CGameEffectData.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVSpellTable.h"
#include "server/rules/Log_Base2.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSObject.h"

using namespace ScriptVm;

namespace {

constexpr std::int32_t kEffectLink = 199;
constexpr std::int32_t kApplyEffectAtLocation = 216;
constexpr std::int32_t kApplyEffectToObject = 220;

constexpr std::uint16_t kTypeLink = 40;
// The class most constructors give their effect.
constexpr std::int32_t kClass8 = 8;
// Duration types a script can ask for.

// Damage types are one-bit flags up to this one; the armour-class
// constructors apply against these types unless told otherwise.
constexpr std::int32_t kHighestDamageFlag = 8192;
constexpr std::int32_t kFallbackDamageFlag = 8;
constexpr std::int32_t kDefaultArmorClassMask = 16391;
// A skill parameter of this value stands for every skill.
constexpr std::int32_t kEverySkill = 255;

// The damage effect: 21 ints, the amount by damage type in the first 14,
// the whole amount in int 14, then the hit's fixed values.
constexpr std::int32_t kDamageIntCount = 21;
constexpr std::int32_t kDamageTotalIndex = 14;
constexpr std::int32_t kDamageReactionIndex = 16;
constexpr std::int32_t kDamageReaction = 1000;
constexpr std::int32_t kDamageFlagIndex = 17;
constexpr std::int32_t kDamagePowerIndex = 18;
constexpr std::int32_t kMaxDamageAmount = 10000;

// Who a constructor marks as the effect's creator: the caller always, only
// a caller that is an object of the server, or only one that is a creature.
enum class CreatorRule { Always, Object, Creature };

std::int32_t RacialTypeCount()
{
    const CQVRules* const rules = GetRules();
    return rules != nullptr ? rules->GetRacialTypeCount() : 0;
}

std::int32_t SkillCount()
{
    const CQVRules* const rules = GetRules();
    return rules != nullptr ? rules->GetSkillCount() : 0;
}

std::int32_t SpellCount()
{
    const CQVRules* const rules = GetRules();
    const CQVSpellTable* const spells = rules != nullptr ? rules->GetSpellTable() : nullptr;
    return spells != nullptr ? spells->GetCount() : 0;
}

bool InRange(std::int32_t value, std::int32_t low, std::int32_t high)
{
    return value >= low && value <= high;
}

// A value outside the range becomes the fallback.
std::int32_t OrElse(std::int32_t value, std::int32_t low, std::int32_t high, std::int32_t fallback)
{
    return InRange(value, low, high) ? value : fallback;
}

std::int32_t Clamp(std::int32_t value, std::int32_t low, std::int32_t high)
{
    return value < low ? low : (value > high ? high : value);
}

// The damage flag of the bonus and resistance constructors.
std::int32_t DamageFlag(std::int32_t flag)
{
    return OrElse(flag, 0, kHighestDamageFlag, kFallbackDamageFlag);
}

// The damage flag of the constructors that index a damage table by it:
// flag 0 names no damage type, so it goes the way of the other bad flags.
std::int32_t IndexedDamageFlag(std::int32_t flag)
{
    return OrElse(flag, 1, kHighestDamageFlag, kFallbackDamageFlag);
}

bool IsSkillParameter(std::int32_t skill)
{
    return InRange(skill, 1, SkillCount() - 1) || skill == kEverySkill;
}

// What a constructor row works with: the popped arguments, the new effect
// and the caller that may become its creator.
class EffectBuilder {
public:
    EffectBuilder(CGameEffectData& effect, ObjectId caller, const ScriptArguments& arguments)
        : m_effect(effect), m_caller(caller), m_arguments(arguments)
    {
    }

    // The argument at the declared position; the default when not passed.
    std::int32_t Int(std::size_t index, std::int32_t fallback = 0) const
    {
        return m_arguments[index].passed ? m_arguments[index].integer : fallback;
    }
    float Float(std::size_t index) const { return m_arguments[index].real; }
    ObjectId Object(std::size_t index) const
    {
        return m_arguments[index].passed ? m_arguments[index].object : kInvalidObjectId;
    }
    const CExoText& Text(std::size_t index) const { return m_arguments[index].text; }
    const CQVSLocation& Location(std::size_t index) const { return m_arguments[index].location; }

    EffectBuilder& Type(std::uint16_t type)
    {
        m_effect.type = type;
        return *this;
    }
    EffectBuilder& Ints(std::initializer_list<std::int32_t> values)
    {
        std::int32_t index = 0;
        for (const std::int32_t value : values) {
            m_effect.SetInt(index++, value);
        }
        return *this;
    }
    EffectBuilder& SetInt(std::int32_t index, std::int32_t value)
    {
        m_effect.SetInt(index, value);
        return *this;
    }
    EffectBuilder& Class8()
    {
        m_effect.SetCategory(kClass8);
        return *this;
    }
    EffectBuilder& Creator(CreatorRule rule)
    {
        CServerExoApp* const server = GetServerExoApp();
        const bool qualifies = rule == CreatorRule::Always ||
                               (server != nullptr && (rule == CreatorRule::Object
                                                          ? server->FindGameObject(m_caller) != nullptr
                                                          : server->FindCreature(m_caller) != nullptr));
        if (qualifies) {
            m_effect.SetCreator(m_caller);
        }
        return *this;
    }
    CGameEffectData& Effect() { return m_effect; }

private:
    CGameEffectData& m_effect;
    ObjectId m_caller;
    const ScriptArguments& m_arguments;
};

using Build = void (*)(EffectBuilder&);

// How a row's handler departs from the common order of pop, make, fill.
enum class Order {
    Common,
    // The call must pass exactly one argument.
    ExactlyOne,
    // The effect (and its id) is made before the arguments are popped.
    MadeFirst,
};

struct EffectConstructor {
    std::int32_t command;
    // Argument kinds in declared order, and how many are always passed.
    const char* signature;
    std::int32_t required;
    Build build;
    Order order = Order::Common;
};

// Type only, class 8, creator by the rule.
template <std::uint16_t Type, CreatorRule Rule>
void Plain(EffectBuilder& b)
{
    b.Type(Type).Class8().Creator(Rule);
}

// Type only, no class, no creator.
template <std::uint16_t Type>
void Bare(EffectBuilder& b)
{
    b.Type(Type);
}

// Type and the first argument as int 0, no class, no creator.
template <std::uint16_t Type>
void BareValue(EffectBuilder& b)
{
    b.Type(Type).Ints({b.Int(0)});
}

// Type and the first argument as int 0, class 8, creator by the rule.
template <std::uint16_t Type, CreatorRule Rule>
void Value(EffectBuilder& b)
{
    b.Type(Type).Ints({b.Int(0)}).Class8().Creator(Rule);
}

// A condition of the kind (type 8), class 8, creator from an object; with
// Unresisted it skips the target's immunity and feat checks.
template <std::int32_t Kind, std::int32_t Unresisted = 0>
void Condition(EffectBuilder& b)
{
    b.Type(8).Ints({Kind, Unresisted}).Class8().Creator(CreatorRule::Object);
}

// A condition with neither class nor creator.
template <std::int32_t Kind>
void BareCondition(EffectBuilder& b)
{
    b.Type(8).Ints({Kind});
}

// Class 8 comes before the amount is checked, so a refused amount still
// gives a class-8 effect (of type 0).
template <std::uint16_t Type, CreatorRule Rule>
void PositiveAmount(EffectBuilder& b)
{
    b.Class8();
    if (b.Int(0) >= 1) {
        b.Type(Type).Ints({b.Int(0)});
    }
    b.Creator(Rule);
}

template <std::uint16_t Type>
void Ability(EffectBuilder& b)
{
    b.Type(Type).Ints({OrElse(b.Int(0), 0, 5, 0), b.Int(1)}).Class8().Creator(CreatorRule::Object);
}

template <std::uint16_t Type>
void Attack(EffectBuilder& b)
{
    b.Type(Type).Ints({b.Int(0), OrElse(b.Int(1), 0, 7, 0), RacialTypeCount()}).Class8().Creator(CreatorRule::Object);
}

template <std::uint16_t Type>
void DamageModifier(EffectBuilder& b)
{
    b.Type(Type)
        .Ints({OrElse(b.Int(0), 1, 10, 0), DamageFlag(b.Int(1)), RacialTypeCount()})
        .Class8()
        .Creator(CreatorRule::Object);
}

template <std::uint16_t Type>
void ArmorClass(EffectBuilder& b)
{
    b.Type(Type)
        .Ints({OrElse(b.Int(1), 0, 4, 0), b.Int(0), RacialTypeCount()})
        .SetInt(5, b.Int(2, kDefaultArmorClassMask))
        .Class8()
        .Creator(CreatorRule::Object);
}

template <std::uint16_t Type>
void SavingThrow(EffectBuilder& b)
{
    b.Type(Type)
        .Ints({b.Int(1), OrElse(b.Int(0), 0, 3, 0), b.Int(2), RacialTypeCount()})
        .Class8()
        .Creator(CreatorRule::Object);
}

template <std::uint16_t Type>
void Skill(EffectBuilder& b)
{
    b.Class8();
    if (IsSkillParameter(b.Int(0))) {
        b.Type(Type).Ints({b.Int(0), b.Int(1), RacialTypeCount()});
    }
    b.Creator(CreatorRule::Object);
}

template <std::uint16_t Type, std::int32_t Low, std::int32_t High>
void DamageImmunity(EffectBuilder& b)
{
    b.Type(Type).Ints({DamageFlag(b.Int(0)), Clamp(b.Int(1), Low, High)}).Class8().Creator(CreatorRule::Always);
}

// A percentage of 1 to 100, with or without the every-race parameter.
template <bool AgainstEveryRace>
void Percentage(EffectBuilder& b)
{
    if (InRange(b.Int(0), 1, 100)) {
        b.Type(76).Ints({b.Int(0), AgainstEveryRace ? RacialTypeCount() : 0}).Class8().Creator(CreatorRule::Always);
    }
}

// The damage effect: the amount under the type's index and as the total.
void Damage(EffectBuilder& b)
{
    const std::int32_t amount = OrElse(b.Int(0), 0, kMaxDamageAmount, 1);
    const std::int32_t flag = IndexedDamageFlag(b.Int(1, 3));
    const std::int32_t power = OrElse(b.Int(2), 0, 6, 0);
    CGameEffectData& effect = b.Effect();
    effect.SetIntCount(kDamageIntCount);
    for (std::int32_t index = 0; index <= kDamageTotalIndex; ++index) {
        effect.SetInt(index, -1);
    }
    effect.SetInt(Log_Base2(flag), amount);
    effect.SetInt(kDamageTotalIndex, amount);
    effect.SetInt(kDamageReactionIndex, kDamageReaction);
    effect.SetInt(kDamageFlagIndex, flag);
    effect.SetInt(kDamagePowerIndex, power);
    b.Type(38).Class8().Creator(CreatorRule::Object);
}

const EffectConstructor kEffectConstructors[] = {
    {51, "", 0, Plain<101, CreatorRule::Object>},
    {78, "i", 1, PositiveAmount<39, CreatorRule::Creature>, Order::ExactlyOne},
    {79, "iii", 1, Damage},
    {80, "ii", 2, Ability<36>},
    {81, "iii", 3,
     [](EffectBuilder& b) {
         b.Type(2).Ints({DamageFlag(b.Int(0)), b.Int(1), b.Int(2)}).Class8().Creator(CreatorRule::Object);
     }},
    {82, "", 0, Plain<4, CreatorRule::Object>},
    {115, "iii", 2, ArmorClass<48>},
    {117, "iii", 2, SavingThrow<26>},
    {118, "ii", 2, Attack<10>},
    {119, "iii", 3,
     [](EffectBuilder& b) {
         b.Type(12)
             .Ints({b.Int(0) < 0 ? 0 : b.Int(0), OrElse(b.Int(1), 0, 6, 0), b.Int(2) < 0 ? 0 : b.Int(2)})
             .Class8()
             .Creator(CreatorRule::Object);
     }},
    {120, "ii", 2, DamageModifier<13>},
    {130, "", 0, Plain<18, CreatorRule::Object>},
    {133, "ii", 0,
     [](EffectBuilder& b) { b.Type(19).Ints({b.Int(0), b.Int(1, 1)}).Class8().Creator(CreatorRule::Object); }},
    {134, "", 0, Plain<20, CreatorRule::Object>},
    {148, "", 0, Condition<5>},
    {149, "i", 1,
     [](EffectBuilder& b) {
         if (InRange(b.Int(0), -1, SpellCount())) {
             b.Type(50).Ints({b.Int(0)}).Class8().Creator(CreatorRule::Always);
         }
     }},
    {153, "oi", 1,
     [](EffectBuilder& b) {
         b.Type(102).Ints({b.Int(1)}).Effect().SetObjectId(0, b.Object(0));
         b.Creator(CreatorRule::Always);
     }},
    {154, "", 0, Condition<6>},
    {156, "i", 1, PositiveAmount<91, CreatorRule::Creature>},
    {157, "", 0, Condition<1>},
    {158, "", 0, Condition<2>},
    {159, "", 0, BareCondition<7>},
    {161, "", 0, Condition<4>},
    {164, "if", 2,
     [](EffectBuilder& b) {
         b.Type(7).Ints({b.Int(0), SaturatingInt32(b.Float(1) * 1000.0f)}).Class8().Creator(CreatorRule::Object);
     }},
    {165, "i", 1, Value<28, CreatorRule::Object>, Order::ExactlyOne},
    {171, "isss", 4,
     [](EffectBuilder& b) {
         b.Type(31).Ints({b.Int(0)});
         for (std::int32_t index = 0; index < 3; ++index) {
             b.Effect().SetFloat(index, 0.0f);
             b.Effect().SetText(index, b.Text(static_cast<std::size_t>(index) + 1));
         }
         b.Class8().Creator(CreatorRule::Object);
     }},
    {180, "ii", 1,
     [](EffectBuilder& b) { b.Type(30).Ints({b.Int(0), 0, b.Int(1)}).Class8().Creator(CreatorRule::Object); }},
    {207, "ioii", 4,
     [](EffectBuilder& b) {
         if (IsBeamVisualEffect(static_cast<std::uint32_t>(b.Int(0)) & 0xFFFFu) != 0) {
             b.Type(32).Ints({b.Int(0), b.Int(2), b.Int(3)}).Effect().SetObjectId(0, b.Object(1));
             b.Class8().Creator(CreatorRule::Always);
         }
     }},
    {212, "i", 1, Value<33, CreatorRule::Always>},
    {224, "", 0, Bare<98>},
    {250, "i", 1, Value<35, CreatorRule::Always>},
    {252, "i", 1, Value<104, CreatorRule::Object>},
    {269, "li", 2,
     [](EffectBuilder& b) {
         const Vector& from = b.Location(0).position;
         b.Type(60).Ints({1, b.Int(1)});
         b.Effect().SetFloat(0, from.x);
         b.Effect().SetFloat(1, from.y);
         b.Effect().SetFloat(2, from.z);
         b.Creator(CreatorRule::Always);
     }},
    {270, "", 0, Plain<1, CreatorRule::Object>},
    {273, "i", 1,
     [](EffectBuilder& b) {
         b.Type(22).Ints({Clamp(b.Int(0), 0, 33), RacialTypeCount()}).Class8().Creator(CreatorRule::Always);
     },
     Order::MadeFirst},
    {275, "ii", 2, DamageImmunity<16, 0, 100>},
    {314, "i", 1, PositiveAmount<15, CreatorRule::Creature>},
    {351, "ii", 2, Skill<55>},
    {372, "i", 1, BareValue<95>},
    {373, "i", 1, BareValue<96>},
    {387, "f", 1,
     [](EffectBuilder& b) {
         if (b.Float(0) != 0.0f) {
             b.Type(57).Effect().SetFloat(0, b.Float(0));
             b.Effect().SetDurationType(kDurationInstant);
             b.Creator(CreatorRule::Always);
         }
     }},
    {391, "", 0, BareCondition<3>},
    {392, "", 0, [](EffectBuilder& b) { b.Type(60).Creator(CreatorRule::Always); }},
    {402, "o", 1,
     [](EffectBuilder& b) {
         b.Type(105).Effect().SetObjectId(0, b.Object(0));
         b.Class8().Creator(CreatorRule::Object);
     }},
    {420, "", 0, Plain<106, CreatorRule::Object>},
    {446, "ii", 2, Ability<37>},
    {447, "ii", 2, Attack<11>},
    {448, "ii", 2, DamageModifier<14>},
    {449, "ii", 2, DamageImmunity<17, -100, 100>},
    {450, "iii", 2, ArmorClass<49>},
    {451, "i", 1, Value<29, CreatorRule::Object>, Order::ExactlyOne},
    {452, "iii", 2, SavingThrow<27>},
    {453, "ii", 2, Skill<56>},
    {454, "i", 1, Value<34, CreatorRule::Always>},
    {457, "i", 1,
     [](EffectBuilder& b) {
         const std::int32_t kind = b.Int(0);
         if (kind == 1 || kind == 2 || kind == 4) {
             b.Type(47).Ints({kind, RacialTypeCount()}).Class8().Creator(CreatorRule::Always);
         }
     }},
    {458, "i", 1, Percentage<true>},
    {459, "i", 1, [](EffectBuilder& b) { b.Type(107).Ints({b.Int(0)}).Creator(CreatorRule::Always); }},
    // The dispels take their argument and keep nothing of it.
    {460, "i", 1, Plain<51, CreatorRule::Object>},
    {463, "i", 1,
     [](EffectBuilder& b) { b.Type(62).Ints({b.Int(0), 0}).Class8().Creator(CreatorRule::Object); }},
    {465, "", 0, Plain<72, CreatorRule::Always>},
    {466, "", 0, Plain<70, CreatorRule::Always>},
    {467, "", 0, Plain<64, CreatorRule::Object>},
    {469, "i", 1, BareValue<92>},
    {470, "i", 1, BareValue<93>},
    {471, "", 0, BareCondition<8>},
    {472, "iii", 3,
     [](EffectBuilder& b) {
         if (InRange(b.Int(0), -1, 9)) {
             b.Type(65).Ints({b.Int(0), b.Int(1), b.Int(2)}).Class8().Creator(CreatorRule::Always);
         }
         b.SetInt(3, b.Int(1) == 0 ? 1 : 0);
     }},
    {473, "i", 1, Plain<52, CreatorRule::Object>},
    {477, "i", 1, Percentage<false>},
    {485, "i", 1,
     [](EffectBuilder& b) {
         if (b.Int(0) < 6) {
             b.Type(44).Ints({b.Int(0)}).Class8().Creator(CreatorRule::Always);
         }
     }},
    {487, "iii", 3,
     [](EffectBuilder& b) {
         b.Type(61)
             .Ints({OrElse(b.Int(0), 0, kMaxDamageAmount, 1), OrElse(b.Int(1), 1, 10, 0), IndexedDamageFlag(b.Int(2))})
             .Class8()
             .Creator(CreatorRule::Always);
     }},
    {675, "i", 1,
     [](EffectBuilder& b) {
         b.Class8();
         if (b.Int(0) >= 1) {
             b.Effect().SetIntCount(1);
             b.Type(90).Ints({b.Int(0)});
         }
         b.Creator(CreatorRule::Object);
     }},
    {676, "", 0, Bare<99>},
    {702, "oooi", 1,
     [](EffectBuilder& b) {
         b.Type(100);
         for (std::size_t index = 0; index < 3; ++index) {
             b.Effect().SetObjectId(static_cast<std::int32_t>(index), b.Object(index));
         }
     }},
    {703, "", 0, BareCondition<10>},
    {754, "", 0, Condition<8, 1>},
    {755, "", 0, Condition<5, 1>},
    {756, "", 0, Condition<4, 1>},
};

// Sets the duration type a script asked for: 1 temporary for the given
// seconds, 0 instant, anything else permanent.
void SetScriptDuration(CGameEffectData& effect, std::int32_t durationType, float seconds)
{
    if (durationType == kDurationTemporary) {
        effect.SetDurationType(kDurationTemporary);
        effect.duration = seconds;
    } else {
        effect.SetDurationType(durationType == kDurationInstant ? kDurationInstant : kDurationPermanent);
    }
}


} // namespace

void CQVVirtualMachineCommands::RegisterEffectCommands()
{
    for (const EffectConstructor& row : kEffectConstructors) {
        Register(row.command, &CQVVirtualMachineCommands::ExecuteCommandEffectConstructor);
    }
    Register(kEffectLink, &CQVVirtualMachineCommands::ExecuteCommandEffectLink);
    Register(kApplyEffectAtLocation, &CQVVirtualMachineCommands::ExecuteCommandApplyEffectAtLocation);
    Register(kApplyEffectToObject, &CQVVirtualMachineCommands::ExecuteCommandApplyEffectToObject);
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandEffectConstructor(std::int32_t command,
                                                                        std::int32_t argumentCount)
{
    const EffectConstructor* const row = FindCommandRow(kEffectConstructors, command);
    if (row == nullptr || (row->order == Order::ExactlyOne && argumentCount != 1)) {
        return kCommandArgumentFailed;
    }
    std::unique_ptr<CGameEffectData> effect;
    if (row->order == Order::MadeFirst) {
        effect = std::make_unique<CGameEffectData>(1);
    }
    ScriptArguments arguments;
    if (!PopScriptArguments(Machine(), row->signature, row->required, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    if (effect == nullptr) {
        effect = std::make_unique<CGameEffectData>(1);
    }
    EffectBuilder builder(*effect, GetCaller(), arguments);
    row->build(builder);
    return Machine().PushStructure(kStructureEffect, effect.get()) != 0 ? 0 : kCommandResultFailed;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandEffectLink(std::int32_t, std::int32_t)
{
    std::unique_ptr<CGameEffectData> first = PopEffect();
    if (first == nullptr) {
        return kCommandResultFailed;
    }
    std::unique_ptr<CGameEffectData> second = PopEffect();
    if (second == nullptr) {
        return kCommandResultFailed;
    }
    auto link = std::make_unique<CGameEffectData>(1);
    link->type = kTypeLink;
    link->SetLinkedEffects(first.release(), second.release());
    link->SetCategory(kClass8);
    link->SetCreator(GetCaller());
    link->PropagateToLinked();
    return Machine().PushStructure(kStructureEffect, link.get()) != 0 ? 0 : kCommandResultFailed;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandApplyEffectAtLocation(std::int32_t, std::int32_t)
{
    std::int32_t durationType = 0;
    float seconds = 0.0f;
    if (!Machine().PopInt(durationType)) {
        return kCommandArgumentFailed;
    }
    std::unique_ptr<CGameEffectData> effect = PopEffect();
    void* structure = nullptr;
    if (effect == nullptr || !Machine().PopStructure(kStructureLocation, structure)) {
        return kCommandArgumentFailed;
    }
    const std::unique_ptr<CQVSLocation> where(static_cast<CQVSLocation*>(structure));
    if (!Machine().PopFloat(seconds)) {
        return kCommandArgumentFailed;
    }
    SetScriptDuration(*effect, durationType, seconds);
    // Effects at a place go to the area the player's creature stands in.
    CServerExoApp* const server = GetServerExoApp();
    CQVSObject* const player = server != nullptr ? server->FindServerObject(server->GetPlayerCreatureId()) : nullptr;
    CQVSArea* const area = player != nullptr ? player->LookUpArea() : nullptr;
    if (area != nullptr) {
        area->ApplyEffectAtPosition(effect.release(), where->position, where->orientation);
    }
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandApplyEffectToObject(std::int32_t, std::int32_t)
{
    std::int32_t durationType = 0;
    ObjectId targetId = kInvalidObjectId;
    float seconds = 0.0f;
    if (!Machine().PopInt(durationType)) {
        return kCommandArgumentFailed;
    }
    std::unique_ptr<CGameEffectData> effect = PopEffect();
    if (effect == nullptr || !Machine().PopObjectId(targetId) || !Machine().PopFloat(seconds)) {
        return kCommandArgumentFailed;
    }
    SetScriptDuration(*effect, durationType, seconds);
    CServerExoApp* const server = GetServerExoApp();
    CGameObject* const target = server != nullptr ? server->FindGameObject(targetId) : nullptr;
    if (target == nullptr) {
        return 0;
    }
    // An effect a creature makes while it runs the script of an event that
    // carries a value keeps that value as its source.
    if (const CQVSCreature* const creator = server->FindCreature(effect->creatorId);
        creator != nullptr && creator->pendingEventFlag != 0) {
        effect->eventSource = creator->pendingEventValue;
    }
    CQVSObject* const object = target->AsServerObject();
    if (object == nullptr) {
        return 0;
    }
    if (effect->type == kTypeLink) {
        // While the flag is set, a link whose parts other than visuals were
        // all refused takes back the parts it left.
        object->effectEventFlag = 1;
        object->ApplyGameEffect(effect.release(), 0, 1);
        object->effectEventFlag = 0;
    } else {
        object->ApplyGameEffect(effect.release(), 0, 1);
    }
    return 0;
}

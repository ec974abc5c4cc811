// Seeds of the effect-record fuzz target: creature files with an effect
// list (an ordinary effect, a short damage effect, one without parameter
// lists) and a combat information struct with modifiers.
#include "FuzzSeeds.h"
#include "datatools/GffBuilder.h"

namespace {

using DataTools::GffField;
using DataTools::GffStruct;

// Builds two creature files that hold no creature statistics, only the parts the effect and combat
// readers look for.
std::vector<std::string> EffectRecordsSeeds()
{
    // One integer element is shared by the lists below. The elements carry no index, so a value's
    // place in its list is its parameter number.
    const GffStruct intElement{.id = 3, .fields = {GffField::Int32("Value", 3)}};
    // The consistent effect: NumIntegers says 3 and IntList holds three elements. The struct ids 3
    // to 6 tell integer, float, string and object elements apart.
    const GffStruct full{.id = 2,
                         .fields = {
                             GffField::UInt64("Id", 12),
                             GffField::UInt16("Type", 12),
                             GffField::UInt16("SubType", 0x19),
                             GffField::Float("Duration", 6.0f),
                             GffField::UInt32("CreatorId", 0x7F000000u),
                             GffField::UInt32("SpellId", 4),
                             GffField::Int32("NumIntegers", 3),
                             GffField::List("IntList", {intElement, intElement, intElement}),
                             GffField::List("FloatList", {GffStruct{.id = 4, .fields = {GffField::Float("Value", 1.0f)}}}),
                             GffField::List("StringList", {GffStruct{.id = 5, .fields = {GffField::Text("Value", "x")}}}),
                             GffField::List("ObjectList", {GffStruct{.id = 6, .fields = {GffField::UInt32("Value", 9)}}}),
                         }};
    // The count and the list disagree on purpose: NumIntegers says 8 but IntList holds two
    // elements, so six of the announced values are absent. Filling the list would lose this case.
    const GffStruct shortDamage{.id = 2,
                                .fields = {
                                    GffField::UInt16("Type", 38),
                                    GffField::Int32("NumIntegers", 8),
                                    GffField::List("IntList", {intElement, intElement}),
                                }};
    // Nothing but a type: neither the count nor a parameter list is there, which differs from a
    // list that is present and empty.
    const GffStruct bare{.id = 2, .fields = {GffField::UInt16("Type", 35)}};
    const GffStruct modifier{.id = 0xAAEE,
                             .fields = {GffField::Int8("Modifier", 2), GffField::UInt8("WeaponWield", 6)}};
    const GffStruct damage{.id = 0xDDEE,
                           .fields = {GffField::Int8("Modifier", 1), GffField::UInt8("ModifierType", 3)}};
    const GffStruct combat{.id = 0xCAAA,
                           .fields = {
                               GffField::UInt8("NumAttacks", 2),
                               GffField::UInt8("OnHandCritMult", 3),
                               GffField::Text("RightString", "blade"),
                               GffField::List("AttackList", {modifier, modifier}),
                               GffField::List("DamageList", {damage}),
                           }};
    // The complete effect comes first, so a reader has taken in one good element before it meets
    // the short one and the bare one in the same list.
    GffStruct root;
    root.fields = {GffField::List("EffectList", {full, shortDamage, bare}), GffField::Struct("CombatInfo", combat)};
    // The short effect alone, in a file without a CombatInfo struct, so the short list is reached
    // with no effect before it and the missing struct is covered as well.
    GffStruct effectsOnly;
    effectsOnly.fields = {GffField::List("EffectList", {shortDamage})};
    return {DataTools::BuildGff("UTC ", root), DataTools::BuildGff("UTC ", effectsOnly)};
}

} // namespace

ZEL_FUZZ_SEEDS("effect_records", EffectRecordsSeeds);

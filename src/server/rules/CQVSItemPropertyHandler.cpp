/*
 * Turns an item's properties into game effects on the creature that equips it and takes those
 * effects off again. Two tables indexed by property kind pair an apply method with a remove
 * method; FillPropertyTables sets them up, and ApplyPropertyByType and RemovePropertyByType check
 * their arguments and dispatch through them. No record of the effects is kept in between: both
 * directions build the same EffectShape from the property, the item and the rules tables, one to
 * make an effect and the other to recognise it on the creature. A parameter changed on one side
 * must therefore change on the other.
 */
#include "server/rules/CQVSItemPropertyHandler.h"

#include <limits>
#include <memory>
#include <vector>

#include "resources/C2DA.h"
#include "server/combat/CQVItemPropertyEntry.h"
#include "server/combat/CQVSItem.h"
#include "server/rules/CQVBaseItemEntry.h"
#include "server/rules/CQVRulesTableSet.h"
#include "server/rules/CQVSEffectListHandler.h"
#include "server/rules/EffectHandlerSupport.h"

namespace {

using Handler = CQVSItemPropertyHandler;
using Effects = CQVSEffectListHandler;

// Effect types made here that the effect list handler does not name.
constexpr std::uint16_t kEffectSlowedAction = 59;
constexpr std::uint16_t kEffectSeeInvisible = 72;
constexpr std::uint16_t kEffectFirstMarker = 92;
constexpr std::uint16_t kEffectSecondMarker = 93;

// The cost tables the properties read their amounts from.
constexpr std::uint32_t kBonusCostTable = 1;
constexpr std::uint32_t kReductionCostTable = 6;
constexpr std::uint32_t kResistanceCostTable = 7;
constexpr std::uint32_t kSpellResistanceCostTable = 11;
// Rows here hold negative numbers. This table serves the armour class, attack, damage and saving
// throw penalties; the next one serves the ability and skill penalties.
constexpr std::uint32_t kPenaltyCostTable = 20;
constexpr std::uint32_t kLargePenaltyCostTable = 21;
constexpr std::uint32_t kVulnerabilityCostTable = 22;

// The armour class qualifier that applies against every damage type.
constexpr std::int32_t kEveryDamageType = 16391;
// Regeneration heals every six seconds; its int 4 says which property made
// it (hit points or force points).
constexpr std::int32_t kRegenerationInterval = 6000;
// The visual effect row a wearer's visual effect property shows.
constexpr std::int32_t kWearerVisualRow = 5000;
// The category of the stance effects.
constexpr std::int32_t kStanceCategory = 8;
// Damage type bits go up to 1 << 14; a larger index names no damage type.
constexpr std::uint16_t kLastDamageTypeIndex = 14;
// The damage immunity remover knows the damage types up to this index; a
// property beyond it is left to the item's sweep by creator.
constexpr std::uint16_t kLastRemovableImmunityIndex = 13;
constexpr std::uint16_t kLastAbility = 5;
// Off-hand copies and the off-hand slot carry this attack kind.
constexpr std::int32_t kOffHandAttackKind = 2;
// Weapons of this wield kind are held in both hands and give their bonuses
// to the off hand too.
constexpr std::uint8_t kWieldBothHandsPaired = 3;

// The effects a property makes, described once and used both to make them
// and to find them again: each parameter is set on the effect, and those
// with a match mode must agree on removal.
class EffectShape {
public:
    // None sets the parameter on the effect but ignores it on removal. Equal asks for the same
    // value again. SharesBit treats both values as bit masks and asks for at least one common bit,
    // so 3 matches 2 but 4 does not.
    enum class Match : std::uint8_t { None, Equal, SharesBit };

    explicit EffectShape(std::uint16_t type) : m_type(type) {}

    std::uint16_t Type() const { return m_type; }
    // Lets one set of parameters be searched for under a second effect type, as
    // RemoveSavingThrowEffect does.
    void SetType(std::uint16_t type) { m_type = type; }
    void SetCategory(std::int32_t category) { m_category = category; }

    // Sets (or replaces) the integer parameter.
    void Set(std::int32_t index, std::int32_t value, Match match = Match::Equal)
    {
        // Replacing an index also replaces its match mode. Shapes rely on this: a wildcard race is
        // set first with Match::None, and a property against one race then sets the same index
        // again with Match::Equal, so the race counts on removal.
        for (std::size_t slot = 0; slot < m_count; ++slot) {
            if (m_parameters[slot].index == index) {
                m_parameters[slot] = {index, value, match};
                return;
            }
        }
        // A seventh distinct index would be dropped without notice, so enlarge the array before
        // giving a shape more parameters than it holds.
        if (m_count < m_parameters.size()) {
            m_parameters[m_count++] = {index, value, match};
        }
    }

    // Returns a new effect that the caller has to hand on, normally straight to ApplyGameEffect.
    // The item's id goes in as creator and the duration type is kDurationEquipped; Matches tests
    // both before it looks at any parameter.
    CGameEffectData* Make(const CQVSItem& item) const
    {
        CGameEffectData* const effect =
            EffectSupport::NewEffect(m_type, kDurationEquipped, item.GetId());
        // Category 0 means that the shape sets none, so the effect keeps the one it was created
        // with.
        if (m_category != 0) {
            effect->SetCategory(m_category);
        }
        for (std::size_t slot = 0; slot < m_count; ++slot) {
            effect->SetInt(m_parameters[slot].index, m_parameters[slot].value);
        }
        return effect;
    }

    // Whether the effect is one the item made in this shape.
    bool Matches(const CGameEffectData& effect, const CQVSItem& item) const
    {
        // The creator test keeps two items with equal properties apart: taking off one ring with a
        // bonus of 2 leaves the equal bonus of another ring in place.
        if (effect.creatorId != item.GetId() ||
            effect.GetDurationType() != kDurationEquipped) {
            return false;
        }
        for (std::size_t slot = 0; slot < m_count; ++slot) {
            const Parameter& parameter = m_parameters[slot];
            const std::int32_t value = effect.GetInt(parameter.index);
            // A mask of 0 on either side shares no bit, so a SharesBit parameter then fails to
            // match.
            if ((parameter.match == Match::Equal && value != parameter.value) ||
                (parameter.match == Match::SharesBit && (value & parameter.value) == 0)) {
                return false;
            }
        }
        return true;
    }

private:
    struct Parameter {
        std::int32_t index = 0;
        std::int32_t value = 0;
        Match match = Match::None;
    };

    std::uint16_t m_type;
    std::int32_t m_category = 0;
    // The largest shapes built here use five distinct indexes: a weapon's damage change against an
    // alignment sets ints 0, 1, 2, 5 and either 3 or 4.
    std::array<Parameter, 6> m_parameters{};
    // The number of slots in use; the slots from here on hold defaults and are neither set on an
    // effect nor compared.
    std::size_t m_count = 0;
};

// Makes the effect and gives it to the creature in one step; the result is whatever
// ApplyGameEffect reports.
std::int32_t Apply(const EffectShape& shape, const CQVSItem& item, CQVSCreature& creature, std::int32_t loading)
{
    return creature.ApplyGameEffect(shape.Make(item), loading, 0);
}

// Removes the first effect from the item in the shape; 1 when one went.
std::int32_t RemoveFirst(const EffectShape& shape, const CQVSItem& item, CQVSCreature& creature)
{
    // An id of 0 stands for no match. Removal goes by id and not by pointer, which also takes
    // along the off-hand copy that ApplyWeaponEffect makes under the same id.
    const std::uint64_t id = EffectSupport::FindIdOfType(
        creature, shape.Type(), [&](const CGameEffectData& effect) { return shape.Matches(effect, item); });
    return id != 0 && creature.RemoveGameEffectById(id) ? 1 : 0;
}

// Reports nothing back, so a caller that needs a result has to take it from another removal.
void RemoveEvery(const EffectShape& shape, const CQVSItem& item, CQVSCreature& creature)
{
    EffectSupport::RemoveAllOfType(creature, shape.Type(),
                                   [&](const CGameEffectData& effect) { return shape.Matches(effect, item); });
}

// Negation that cannot overflow: the penalty tables hold negative numbers.
std::int32_t Negated(std::int32_t value)
{
    // The smallest 32-bit integer has no positive counterpart, and negating it would be undefined
    // behaviour; it becomes the largest one instead. A table value of -2 gives 2.
    return value == std::numeric_limits<std::int32_t>::min() ? std::numeric_limits<std::int32_t>::max() : -value;
}

// The cell of the table at the property's cost value row: the table's
// default when the cell cannot be read, 0 without a table.
std::int32_t CellOf(const C2DA* table, const CQVItemPropertyEntry& property, const char* column)
{
    // The starting 0 is the answer when there is no table. Most callers read an amount of 0 as a
    // property that makes no effect.
    std::int32_t value = 0;
    if (table != nullptr) {
        table->GetInt(property.costValue, CExoText(column), value);
    }
    return value;
}

// Null when the rules, their table set or the table itself is absent. CellOf accepts the null, so
// the callers need no check of their own.
const C2DA* CostTable(std::uint32_t index)
{
    const CQVRules* const rules = GetRules();
    const CQVRulesTableSet* const tables = rules != nullptr ? rules->GetTableSet() : nullptr;
    return tables != nullptr ? tables->GetCostTable(index) : nullptr;
}

std::int32_t CostTableValue(std::uint32_t index, const CQVItemPropertyEntry& property, const char* column = "Value")
{
    return CellOf(CostTable(index), property, column);
}

// Enhancement and attack bonuses take their amount from this named table and not from one of the
// numbered cost tables. The property's cost value is again the row.
std::int32_t MeleeCostValue(const CQVItemPropertyEntry& property)
{
    return CellOf(GetRulesTable(CQVRulesTableSet::IPRP_MeleeCost), property, "Value");
}

// The damage type bit of the index; 0 (no damage type) beyond the last.
std::int32_t DamageTypeBit(std::uint16_t index)
{
    // Index 3 gives 8 and index 14 gives 16384, while 15 gives 0. Callers treat 0 as a reason to
    // make no effect.
    return index <= kLastDamageTypeIndex ? 1 << index : 0;
}

// The range 1 to 3 is shared: saving throws use it for their subtype, and ArmorClassShape uses it
// for the alignment group.
bool IsSaveSubtype(std::uint16_t subtype)
{
    return subtype >= 1 && subtype <= 3;
}

// The attack kind of the slot the item is equipped in; 0 (every attack)
// for any other slot.
std::int32_t AttackKindOfSlot(std::int32_t slot)
{
    // Slots arrive as single-bit masks, not as running numbers, so the cases are compared with the
    // whole value.
    switch (slot) {
    case 0x8:
        return 7;
    case 0x10:
        return 1;
    case 0x20:
        return kOffHandAttackKind;
    case 0x4000:
        return 3;
    case 0x8000:
        return 4;
    case 0x10000:
        return 5;
    default:
        return 0;
    }
}

// ---- Cost-table bonuses.

// The amount of the property and whether it makes an effect at all.
struct Amount {
    std::int32_t value = 0;
    // Kept apart from the value because an amount of 0 does not rule out an effect: damage
    // reduction, resistance and vulnerability are made whatever number the table gives.
    bool makes = false;
};

// Finds the amount anew from the tables for both applying and removing. Removal compares it for
// equality, so the cost value and the table cell must still read as they did when the effect was
// made.
Amount CostTableBonusAmount(const CQVItemPropertyEntry& property)
{
    const auto whenNotZero = [](std::int32_t value) { return Amount{value, value != 0}; };
    // Penalty effects carry a positive amount under a decrease type, so a cell of -4 becomes 4. A
    // cell of 0 makes no effect.
    const auto penalty = [](std::int32_t value) { return Amount{Negated(value), value != 0}; };
    switch (property.kind) {
    case Handler::kAbilityBonus:
        return whenNotZero(CostTableValue(kBonusCostTable, property));
    case Handler::kDamageImmunity: {
        // Damage immunity names its cost table in the property itself. Without that table there is
        // no effect, but a cell of 0 in an existing table still makes one.
        const C2DA* const table = CostTable(property.costTable);
        return {CellOf(table, property, "Value"), table != nullptr};
    }
    case Handler::kDamageReduction:
        // Reduction and resistance read the column Amount, where the other cost tables here are
        // read by the column Value.
        return {CostTableValue(kReductionCostTable, property, "Amount"), true};
    case Handler::kDamageResistance:
        return {CostTableValue(kResistanceCostTable, property, "Amount"), true};
    case Handler::kDamageVulnerability:
        return {CostTableValue(kVulnerabilityCostTable, property), true};
    case Handler::kAbilityPenalty:
    case Handler::kSkillPenalty:
        return penalty(CostTableValue(kLargePenaltyCostTable, property));
    case Handler::kArmorClassPenalty:
        return penalty(CostTableValue(kPenaltyCostTable, property));
    case Handler::kSpellResistance:
        return whenNotZero(CostTableValue(kSpellResistanceCostTable, property));
    default:
        // Regeneration and skill bonuses: the cost value is the amount.
        return whenNotZero(property.costValue);
    }
}

// The effect of a cost-table bonus property of the amount; an effect of
// type 0 when the property names no damage type.
EffectShape CostTableBonusShape(const CQVItemPropertyEntry& property, std::int32_t amount)
{
    using Match = EffectShape::Match;
    const std::int32_t subtype = property.subtype;
    // Immunity, resistance and vulnerability share one layout: the damage type bit in int 0 and
    // the amount in int 1. A subtype beyond the last damage type turns the shape into type 0,
    // which the callers check before they apply or search.
    const auto damageTypeEffect = [&](std::uint16_t type) {
        const std::int32_t bit = DamageTypeBit(property.subtype);
        EffectShape shape(bit != 0 ? type : 0);
        shape.Set(0, bit);
        shape.Set(1, amount);
        return shape;
    };
    // A subtype above 5 leaves int 0 out of the shape: the new effect keeps its initial value
    // there, and removal does not compare it.
    const auto ability = [&](std::uint16_t type) {
        EffectShape shape(type);
        if (property.subtype <= kLastAbility) {
            shape.Set(0, subtype);
        }
        shape.Set(1, amount);
        return shape;
    };
    switch (property.kind) {
    case Handler::kAbilityBonus:
        return ability(Effects::kTypeAbilityIncrease);
    case Handler::kAbilityPenalty:
        return ability(Effects::kTypeAbilityDecrease);
    case Handler::kDamageImmunity:
        return damageTypeEffect(Effects::kTypeDamageImmunityIncrease);
    case Handler::kDamageResistance:
        return damageTypeEffect(Effects::kTypeDamageResistance);
    case Handler::kDamageVulnerability:
        return damageTypeEffect(Effects::kTypeDamageImmunityDecrease);
    case Handler::kDamageReduction: {
        EffectShape shape(Effects::kTypeDamageReduction);
        shape.Set(0, amount);
        // Int 1 counts from one, so subtype 0 is stored as 1 and subtype 4 as 5. The amount sits
        // in int 0 here, unlike in the damage type effects above.
        shape.Set(1, subtype + 1);
        return shape;
    }
    case Handler::kArmorClassPenalty: {
        EffectShape shape(Effects::kTypeArmorClassDecrease);
        shape.Set(0, subtype);
        shape.Set(1, amount);
        shape.Set(2, EffectSupport::AnyRace());
        // Set on the effect but left out of the comparison on removal; the subtype, the amount and
        // the race identify the penalty.
        shape.Set(5, kEveryDamageType, Match::None);
        return shape;
    }
    case Handler::kSkillPenalty:
    case Handler::kSkillBonus: {
        EffectShape shape(property.kind == Handler::kSkillBonus ? Effects::kTypeSkillIncrease
                                                                : Effects::kTypeSkillDecrease);
        shape.Set(0, subtype);
        shape.Set(1, amount);
        // The bonus's remover does not look at the race.
        shape.Set(2, EffectSupport::AnyRace(), property.kind == Handler::kSkillBonus ? Match::None : Match::Equal);
        return shape;
    }
    case Handler::kSpellResistance: {
        EffectShape shape(Effects::kTypeSpellResistanceIncrease);
        shape.Set(0, amount);
        return shape;
    }
    default: {
        // Regeneration of hit points or, for property 54, force points.
        EffectShape shape(Effects::kTypeRegeneration);
        shape.Set(0, amount);
        shape.Set(1, kRegenerationInterval, Match::None);
        shape.Set(4, property.kind, Match::None);
        return shape;
    }
    }
}

// ---- Weapon bonuses.

bool HasAlignmentQualifier(std::uint16_t kind)
{
    return kind == Handler::kEnhancementVsAlignment || kind == Handler::kDamageVsAlignment ||
           kind == Handler::kAttackVsAlignment;
}

bool HasRacialQualifier(std::uint16_t kind)
{
    return kind == Handler::kEnhancementVsRace || kind == Handler::kDamageVsRace || kind == Handler::kAttackVsRace;
}

// Every race, then the property's alignment group or racial type.
void SetQualifier(EffectShape& shape, const CQVItemPropertyEntry& property)
{
    // The wildcard race goes in first so that an unqualified or alignment property keeps it; a
    // racial property overwrites the same index on the next step.
    shape.Set(2, EffectSupport::AnyRace());
    if (HasRacialQualifier(property.kind)) {
        shape.Set(2, property.subtype);
    } else if (HasAlignmentQualifier(property.kind)) {
        // Subtype 1 goes to int 3, while 2 and 3 go to int 4 with their own number. Any other
        // subtype sets neither, which leaves the bonus without an alignment limit in its shape.
        if (property.subtype == 1) {
            shape.Set(3, 1);
        } else if (property.subtype == 2 || property.subtype == 3) {
            shape.Set(4, property.subtype);
        }
    }
}

// Attack changes carry the attack kind in int 1, damage changes in int 5.
std::int32_t AttackKindIndex(std::uint16_t type)
{
    return type == Effects::kTypeAttackIncrease || type == Effects::kTypeAttackDecrease ? 1 : 5;
}

// Serves damage changes as well as attack changes: the effect type decides whether the attack kind
// lands in int 1 or int 5. For damage, int 1 is still open afterwards and the caller fills it with
// the damage type.
EffectShape AttackShape(std::uint16_t type, std::int32_t amount, std::int32_t kind)
{
    EffectShape shape(type);
    shape.Set(0, amount);
    shape.Set(AttackKindIndex(type), kind);
    return shape;
}

// A damage change of the item's own damage types.
EffectShape WeaponDamageShape(std::uint16_t type, std::int32_t amount, std::int32_t kind, const CQVSItem& item)
{
    EffectShape shape = AttackShape(type, amount, kind);
    // Int 1 is a mask that may hold several damage types, so removal asks for an overlap with the
    // item's current flags and not for the same mask.
    shape.Set(1, static_cast<std::int32_t>(item.GetDamageFlags()), EffectShape::Match::SharesBit);
    return shape;
}

// An item without a base item row counts as not paired and gets the single effect.
bool HasPairedOffHand(const CQVSItem& item)
{
    const CQVBaseItemEntry* const row = item.GetBaseItemRow();
    return row != nullptr && row->WeaponWield == kWieldBothHandsPaired;
}

// Applies the effect, preceded for a paired weapon by its off-hand copy,
// which shares its id so that removing either removes both.
std::int32_t ApplyWeaponEffect(const EffectShape& shape, const CQVSItem& item, CQVSCreature& creature,
                               std::int32_t loading)
{
    // Held by a smart pointer while the copy is made from it, and released in the last line when
    // the creature receives it.
    std::unique_ptr<CGameEffectData> effect(shape.Make(item));
    if (HasPairedOffHand(item)) {
        auto* const copy = new CGameEffectData(0);
        // The copy has to come before SetInt, because it brings the main effect's attack kind
        // along; the next line then replaces that kind with the off-hand one. On removal the main
        // effect is found by its own kind, and the shared id reaches this copy.
        copy->CopyFrom(effect.get(), false);
        copy->SetInt(AttackKindIndex(shape.Type()), kOffHandAttackKind);
        creature.ApplyGameEffect(copy, loading, 0);
    }
    // The result is that of the main effect; what the off-hand copy's application returned is not
    // passed on.
    return creature.ApplyGameEffect(effect.release(), loading, 0);
}

// The effects of a weapon bonus property in the order they are made; none
// when its amount is 0 or its damage type is beyond the table.
std::vector<EffectShape> WeaponBonusShapes(const CQVItemPropertyEntry& property, const CQVSItem& item,
                                           std::int32_t kind)
{
    // Used by both ApplyWeaponBonus and RemoveWeaponBonus, so the shapes must depend on nothing
    // but the property, the item, the tables and the attack kind. The same slot has to be given
    // both times, because the kind is compared on removal.
    std::vector<EffectShape> shapes;
    switch (property.kind) {
    case Handler::kEnhancementBonus:
    case Handler::kEnhancementVsAlignment:
    case Handler::kEnhancementVsRace:
    case Handler::kAttackBonus:
    case Handler::kAttackVsAlignment:
    case Handler::kAttackVsRace: {
        const std::int32_t amount = MeleeCostValue(property);
        if (amount == 0) {
            break;
        }
        shapes.push_back(AttackShape(Effects::kTypeAttackIncrease, amount, kind));
        // Relies on the enhancement kinds being numbered below the attack kinds in this case
        // group. An enhancement of 3 yields two shapes, attack up by 3 and damage up by 3, where
        // an attack bonus of 3 yields just the first.
        if (property.kind <= Handler::kEnhancementVsRace) {
            shapes.push_back(WeaponDamageShape(Effects::kTypeDamageIncrease, amount, kind, item));
        }
        break;
    }
    case Handler::kAttackPenalty:
    case Handler::kDamagePenalty: {
        // The cell is negative and the effect type already says decrease, so -2 is stored as 2.
        const std::int32_t value = CostTableValue(kPenaltyCostTable, property);
        if (value == 0) {
            break;
        }
        shapes.push_back(property.kind == Handler::kAttackPenalty
                             ? AttackShape(Effects::kTypeAttackDecrease, Negated(value), kind)
                             : WeaponDamageShape(Effects::kTypeDamageDecrease, Negated(value), kind, item));
        break;
    }
    default: {
        // Damage bonuses: the cost value is the amount (a flat amount, or a
        // row of the damage cost table from 6 up).
        const std::uint16_t damageType = property.kind == Handler::kDamageBonus ? property.subtype
                                                                                 : property.parameterValue;
        // A damage bonus against a race or an alignment needs its subtype for that qualifier,
        // which is why its damage type comes from the parameter value instead.
        const std::int32_t bit = DamageTypeBit(damageType);
        if (property.costValue == 0 || bit == 0) {
            break;
        }
        EffectShape shape = AttackShape(Effects::kTypeDamageIncrease, property.costValue, kind);
        // One known damage type bit, so removal asks for equality here, unlike the shared-bit test
        // for the item's own damage flags.
        shape.Set(1, bit);
        shapes.push_back(shape);
        break;
    }
    }
    // Done once for all shapes, so both halves of an enhancement against a race carry the same
    // race and are found again by it.
    for (EffectShape& shape : shapes) {
        SetQualifier(shape, property);
    }
    return shapes;
}

// ---- Immunities.

// The immunity kinds of the property's subtypes 0-9.
constexpr std::int32_t kImmunityKinds[] = {30, 29, 1, 2, 3, 4, 28, 6, 31, 32};
constexpr std::uint16_t kLevelDrainSubtype = 1;
constexpr std::int32_t kAbilityDecreaseImmunity = 19;
constexpr std::int32_t kMovementImmunityKinds[] = {6, 9, 10, 24};

// The kind alone tells one of the item's immunities from another on removal; the race in int 1 is
// set but not compared.
EffectShape ImmunityShape(std::int32_t kind)
{
    EffectShape shape(Effects::kTypeImmunity);
    shape.Set(0, kind);
    shape.Set(1, EffectSupport::AnyRace(), EffectShape::Match::None);
    return shape;
}

// The immunity kinds the property makes, in order.
std::vector<std::int32_t> ImmunityKinds(const CQVItemPropertyEntry& property)
{
    // Tested before the subtype because these properties do not use it: each of them makes all the
    // kinds in the list.
    if (property.kind == Handler::kMovementImmunities) {
        return {std::begin(kMovementImmunityKinds), std::end(kMovementImmunityKinds)};
    }
    // Keeps the lookup inside the array. A subtype of 10 or more makes no immunity, so applying
    // and removing both do nothing and return 0.
    if (property.subtype >= std::size(kImmunityKinds)) {
        return {};
    }
    // Subtype 0 gives the single kind 30; subtype 1 gives 29 followed by 19.
    std::vector<std::int32_t> kinds{kImmunityKinds[property.subtype]};
    if (property.subtype == kLevelDrainSubtype) {
        kinds.push_back(kAbilityDecreaseImmunity);
    }
    return kinds;
}

// ---- Fixed effects.

// The one effect of the property; type 0 when it makes none.
EffectShape FixedShape(const CQVItemPropertyEntry& property)
{
    switch (property.kind) {
    case Handler::kBonusFeat: {
        EffectShape shape(Effects::kTypeBonusFeat);
        shape.Set(0, property.subtype);
        return shape;
    }
    case Handler::kSeeInvisible:
        return EffectShape(kEffectSeeInvisible);
    case Handler::kFirstMarker:
    case Handler::kSecondMarker: {
        // A marker with a cost value of 0 gets type 0, which ApplyFixedEffect and
        // RemoveFixedEffect both read as nothing to do.
        EffectShape shape(property.costValue == 0                     ? 0
                          : property.kind == Handler::kFirstMarker ? kEffectFirstMarker
                                                                   : kEffectSecondMarker);
        shape.Set(0, property.subtype);
        shape.Set(1, property.costValue);
        return shape;
    }
    default: {
        EffectShape shape(Effects::kTypeDisguise);
        shape.Set(0, property.subtype);
        // Starts at 0 but is not compared, so a disguise whose int 1 has changed since is still
        // found by its subtype.
        shape.Set(1, 0, EffectShape::Match::None);
        return shape;
    }
    }
}

} // namespace

void CQVSItemPropertyHandler::FillPropertyTables()
{
    // Clearing first leaves null for every kind not listed below, and null is how HasApplyHandler
    // and HasRemoveHandler recognise a kind without a handler.
    m_apply.fill(nullptr);
    m_remove.fill(nullptr);
    for (const std::uint16_t type :
         {kAbilityBonus, kDamageImmunity, kDamageReduction, kDamageResistance, kDamageVulnerability, kAbilityPenalty,
          kArmorClassPenalty, kSkillPenalty, kSpellResistance, kRegeneration, kSkillBonus, kForcePointRegeneration}) {
        // One pair of methods serves many kinds; each method looks at property->kind again to pick
        // the table, the layout and the effect type. A kind added to a list therefore needs its
        // case in the matching shape function, or it falls into the default there.
        SetHandlers(type, &Handler::ApplyCostTableBonus, &Handler::RemoveCostTableBonus);
    }
    for (const std::uint16_t type :
         {kArmorClassBonus, kArmorClassVsAlignment, kArmorClassVsDamageType, kArmorClassVsRace}) {
        SetHandlers(type, &Handler::ApplyArmorClassBonus, &Handler::RemoveArmorClassBonus);
    }
    for (const std::uint16_t type :
         {kEnhancementBonus, kEnhancementVsAlignment, kEnhancementVsRace, kAttackPenalty, kDamageBonus,
          kDamageVsAlignment, kDamageVsRace, kDamagePenalty, kAttackBonus, kAttackVsAlignment, kAttackVsRace}) {
        SetHandlers(type, &Handler::ApplyWeaponBonus, &Handler::RemoveWeaponBonus);
    }
    for (const std::uint16_t type :
         {kSavingThrowBonus, kSavingThrowBonusSecond, kSavingThrowPenalty, kSavingThrowPenaltySecond}) {
        SetHandlers(type, &Handler::ApplySavingThrow, &Handler::RemoveSavingThrow);
    }
    for (const std::uint16_t type : {kImmunity, kMovementImmunities}) {
        SetHandlers(type, &Handler::ApplyImmunity, &Handler::RemoveImmunity);
    }
    for (const std::uint16_t type : {kBonusFeat, kSeeInvisible, kFirstMarker, kSecondMarker, kFormChange}) {
        SetHandlers(type, &Handler::ApplyFixedEffect, &Handler::RemoveFixedEffect);
    }
    SetHandlers(kWearerVisualEffect, &Handler::ApplyWearerVisualEffect, &Handler::RemoveWearerVisualEffect);
    SetHandlers(kStance, &Handler::ApplyStance, &Handler::RemoveStance);
}

// Writes without a range check, so the kind must be below kPropertyTypeCount. Setting both entries
// together keeps a kind from being applied with no remover.
void CQVSItemPropertyHandler::SetHandlers(std::uint16_t type, ApplyHandler apply, RemoveHandler remove)
{
    m_apply[type] = apply;
    m_remove[type] = remove;
}

bool CQVSItemPropertyHandler::HasApplyHandler(std::int32_t type) const
{
    // The range test must stay in front of the lookup, since the argument is signed and may lie
    // outside the table.
    return type >= 0 && type < kPropertyTypeCount && m_apply[static_cast<std::size_t>(type)] != nullptr;
}

bool CQVSItemPropertyHandler::HasRemoveHandler(std::int32_t type) const
{
    return type >= 0 && type < kPropertyTypeCount && m_remove[static_cast<std::size_t>(type)] != nullptr;
}

std::int32_t CQVSItemPropertyHandler::ApplyPropertyByType(CQVSItem* item, CQVItemPropertyEntry* property,
                                                          CQVSCreature* creature, std::int32_t slot,
                                                          std::int32_t loading)
{
    // The one place where the pointers are tested: the handlers dereference them without a check
    // and must be reached through here or with valid arguments. A kind without a handler gives 0.
    if (item == nullptr || property == nullptr || creature == nullptr || !HasApplyHandler(property->kind)) {
        return 0;
    }
    // All handlers share one signature. The slot matters just to the weapon bonuses, which turn it
    // into an attack kind; the other handlers ignore it.
    return (this->*m_apply[property->kind])(item, property, creature, slot, loading);
}

std::int32_t CQVSItemPropertyHandler::RemovePropertyByType(CQVSItem* item, CQVItemPropertyEntry* property,
                                                           CQVSCreature* creature, std::int32_t slot)
{
    if (item == nullptr || property == nullptr || creature == nullptr || !HasRemoveHandler(property->kind)) {
        return 0;
    }
    return (this->*m_remove[property->kind])(item, property, creature, slot);
}

std::int32_t CQVSItemPropertyHandler::ApplyCostTableBonus(CQVSItem* item, CQVItemPropertyEntry* property,
                                                          CQVSCreature* creature, std::int32_t, std::int32_t loading)
{
    const Amount amount = CostTableBonusAmount(*property);
    const EffectShape shape = CostTableBonusShape(*property, amount.value);
    // Two conditions, because the amount and the damage type can each rule the effect out: a
    // resistance makes one at any amount, but not for a subtype of 15.
    return amount.makes && shape.Type() != 0 ? Apply(shape, *item, *creature, loading) : 0;
}

std::int32_t CQVSItemPropertyHandler::RemoveCostTableBonus(CQVSItem* item, CQVItemPropertyEntry* property,
                                                           CQVSCreature* creature, std::int32_t)
{
    // Subtype 14 is still a valid damage type when the property is applied, but it stops here
    // before any search.
    if (property->kind == kDamageImmunity && property->subtype > kLastRemovableImmunityIndex) {
        return 0;
    }
    // The same two steps as in ApplyCostTableBonus, so the search looks for exactly what that
    // method would make now.
    const Amount amount = CostTableBonusAmount(*property);
    const EffectShape shape = CostTableBonusShape(*property, amount.value);
    return amount.makes && shape.Type() != 0 ? RemoveFirst(shape, *item, *creature) : 0;
}

namespace {

// The armour class effect of the property; int 0 is the armour class kind
// of the item's base item.
EffectShape ArmorClassShape(const CQVItemPropertyEntry& property, const CQVSItem& item, std::int32_t amount)
{
    using Match = EffectShape::Match;
    const CQVBaseItemEntry* const row = item.GetBaseItemRow();
    EffectShape shape(Effects::kTypeArmorClassIncrease);
    // Without a base item row the value comes from a default-constructed entry, so applying and
    // removing still agree on int 0.
    shape.Set(0, row != nullptr ? row->AC_Enchant : CQVBaseItemEntry{}.AC_Enchant);
    shape.Set(1, amount);
    // The two wildcards are set without a match mode. When the property names a damage type or a
    // race, the switch sets that index again and it becomes part of the comparison.
    shape.Set(5, kEveryDamageType, Match::None);
    shape.Set(2, EffectSupport::AnyRace(), Match::None);
    switch (property.kind) {
    case Handler::kArmorClassVsAlignment:
        // A subtype outside 1 to 3 leaves int 4 unset, and the effect is then made and found
        // without an alignment.
        if (IsSaveSubtype(property.subtype)) {
            shape.Set(4, property.subtype);
        }
        break;
    case Handler::kArmorClassVsDamageType:
        shape.Set(5, property.subtype);
        break;
    case Handler::kArmorClassVsRace:
        shape.Set(2, property.subtype);
        break;
    default:
        break;
    }
    return shape;
}

} // namespace

std::int32_t CQVSItemPropertyHandler::ApplyArmorClassBonus(CQVSItem* item, CQVItemPropertyEntry* property,
                                                           CQVSCreature* creature, std::int32_t,
                                                           std::int32_t loading)
{
    const std::int32_t amount = CostTableValue(kBonusCostTable, *property);
    // An amount of 0, from the cell or from a missing table, makes no effect;
    // RemoveArmorClassBonus skips its search under the same condition.
    return amount != 0 ? Apply(ArmorClassShape(*property, *item, amount), *item, *creature, loading) : 0;
}

std::int32_t CQVSItemPropertyHandler::RemoveArmorClassBonus(CQVSItem* item, CQVItemPropertyEntry* property,
                                                            CQVSCreature* creature, std::int32_t)
{
    const std::int32_t amount = CostTableValue(kBonusCostTable, *property);
    return amount != 0 ? RemoveFirst(ArmorClassShape(*property, *item, amount), *item, *creature) : 0;
}

std::int32_t CQVSItemPropertyHandler::ApplyWeaponBonus(CQVSItem* item, CQVItemPropertyEntry* property,
                                                       CQVSCreature* creature, std::int32_t slot,
                                                       std::int32_t loading)
{
    std::int32_t result = 0;
    for (const EffectShape& shape : WeaponBonusShapes(*property, *item, AttackKindOfSlot(slot))) {
        // With two shapes the damage effect comes last, so its result is the one returned. With no
        // shapes the result stays 0.
        result = ApplyWeaponEffect(shape, *item, *creature, loading);
    }
    return result;
}

std::int32_t CQVSItemPropertyHandler::RemoveWeaponBonus(CQVSItem* item, CQVItemPropertyEntry* property,
                                                        CQVSCreature* creature, std::int32_t slot)
{
    // Effects made in a slot without an attack kind are left to the sweep.
    const std::int32_t kind = AttackKindOfSlot(slot);
    if (kind == 0) {
        return 0;
    }
    const std::vector<EffectShape> shapes = WeaponBonusShapes(*property, *item, kind);
    const bool enhancement = property->kind >= kEnhancementBonus && property->kind <= kEnhancementVsRace;
    std::int32_t result = 0;
    for (const EffectShape& shape : shapes) {
        // For an enhancement, all matching attack effects of the item go, while the damage half is
        // removed once and supplies the result. The other weapon properties have one shape and
        // take the second branch.
        if (enhancement && shape.Type() == Effects::kTypeAttackIncrease) {
            RemoveEvery(shape, *item, *creature);
        } else {
            result = RemoveFirst(shape, *item, *creature);
        }
    }
    return result;
}

std::int32_t CQVSItemPropertyHandler::ApplySavingThrowEffect(CQVSItem* item, std::int32_t value,
                                                             CQVItemPropertyEntry* property, CQVSCreature* creature,
                                                             std::int32_t loading)
{
    // The sign of the value picks the effect type and the amount is stored without it: -2 becomes
    // a decrease of 2, and 2 an increase of 2.
    EffectShape shape(value < 0 ? Effects::kTypeSaveDecrease : Effects::kTypeSaveIncrease);
    shape.Set(0, value < 0 ? Negated(value) : value);
    // Any subtype outside 1 to 3 is stored as 0.
    shape.Set(1, IsSaveSubtype(property->subtype) ? property->subtype : 0);
    shape.Set(2, 0);
    shape.Set(3, EffectSupport::AnyRace());
    return Apply(shape, *item, *creature, loading);
}

std::int32_t CQVSItemPropertyHandler::RemoveSavingThrowEffect(CQVSItem* item, std::int32_t value,
                                                              CQVItemPropertyEntry* property, CQVSCreature* creature)
{
    // Just subtypes 1 to 3 are searched for; the rest report 0 at once.
    if (!IsSaveSubtype(property->subtype)) {
        return 0;
    }
    EffectShape shape(Effects::kTypeSaveIncrease);
    shape.Set(0, value < 0 ? Negated(value) : value);
    shape.Set(1, property->subtype);
    shape.Set(2, 0);
    shape.Set(3, EffectSupport::AnyRace());
    if (RemoveFirst(shape, *item, *creature) != 0) {
        return 1;
    }
    // The parameters stay as they are and the type alone changes, so the second search compares
    // the same amount, subtype and race among the decreases.
    shape.SetType(Effects::kTypeSaveDecrease);
    return RemoveFirst(shape, *item, *creature);
}

namespace {

std::int32_t SavingThrowValue(const CQVItemPropertyEntry& property)
{
    const bool penalty = property.kind == Handler::kSavingThrowPenalty ||
                         property.kind == Handler::kSavingThrowPenaltySecond;
    // The penalty value is passed on with its negative sign, unlike the other penalties here,
    // because ApplySavingThrowEffect needs the sign to choose between increase and decrease.
    return CostTableValue(penalty ? kPenaltyCostTable : kBonusCostTable, property);
}

} // namespace

std::int32_t CQVSItemPropertyHandler::ApplySavingThrow(CQVSItem* item, CQVItemPropertyEntry* property,
                                                       CQVSCreature* creature, std::int32_t, std::int32_t loading)
{
    const std::int32_t value = SavingThrowValue(*property);
    return value != 0 ? ApplySavingThrowEffect(item, value, property, creature, loading) : 0;
}

std::int32_t CQVSItemPropertyHandler::RemoveSavingThrow(CQVSItem* item, CQVItemPropertyEntry* property,
                                                        CQVSCreature* creature, std::int32_t)
{
    const std::int32_t value = SavingThrowValue(*property);
    return value != 0 ? RemoveSavingThrowEffect(item, value, property, creature) : 0;
}

std::int32_t CQVSItemPropertyHandler::ApplyImmunity(CQVSItem* item, CQVItemPropertyEntry* property,
                                                    CQVSCreature* creature, std::int32_t, std::int32_t loading)
{
    std::int32_t result = 0;
    for (const std::int32_t kind : ImmunityKinds(*property)) {
        // Each kind becomes an effect of its own; the result is that of the last one, or 0 when
        // the subtype names none.
        result = Apply(ImmunityShape(kind), *item, *creature, loading);
    }
    return result;
}

std::int32_t CQVSItemPropertyHandler::RemoveImmunity(CQVSItem* item, CQVItemPropertyEntry* property,
                                                     CQVSCreature* creature, std::int32_t)
{
    std::int32_t result = 0;
    for (const std::int32_t kind : ImmunityKinds(*property)) {
        // Movement immunities are cleared with RemoveEvery, which reports nothing, so the method
        // returns 0 for them even when effects went. Other immunities return the outcome of their
        // last kind.
        if (property->kind == kMovementImmunities) {
            RemoveEvery(ImmunityShape(kind), *item, *creature);
        } else {
            result = RemoveFirst(ImmunityShape(kind), *item, *creature);
        }
    }
    return result;
}

std::int32_t CQVSItemPropertyHandler::ApplyFixedEffect(CQVSItem* item, CQVItemPropertyEntry* property,
                                                       CQVSCreature* creature, std::int32_t, std::int32_t loading)
{
    // The shape depends on the property alone, with no rules table involved, so RemoveFixedEffect
    // arrives at the same one from the same property.
    const EffectShape shape = FixedShape(*property);
    return shape.Type() != 0 ? Apply(shape, *item, *creature, loading) : 0;
}

std::int32_t CQVSItemPropertyHandler::RemoveFixedEffect(CQVSItem* item, CQVItemPropertyEntry* property,
                                                        CQVSCreature* creature, std::int32_t)
{
    const EffectShape shape = FixedShape(*property);
    return shape.Type() != 0 ? RemoveFirst(shape, *item, *creature) : 0;
}

std::int32_t CQVSItemPropertyHandler::ApplyWearerVisualEffect(CQVSItem* item, CQVItemPropertyEntry*,
                                                              CQVSCreature* creature, std::int32_t,
                                                              std::int32_t loading)
{
    // The item is asked for the property, and the entry passed in is not used. The effect itself
    // is the same for each item, since its row is a constant.
    if (item->HasProperty(kWearerVisualEffect, 0) == 0) {
        return 0;
    }
    EffectShape shape(Effects::kTypeCreatureVisualEffect);
    shape.Set(0, kWearerVisualRow);
    return Apply(shape, *item, *creature, loading);
}

std::int32_t CQVSItemPropertyHandler::RemoveWearerVisualEffect(CQVSItem*, CQVItemPropertyEntry*, CQVSCreature*,
                                                               std::int32_t)
{
    // Makes no search and reports that nothing was removed. The effect does carry the item's id as
    // creator, which is what a sweep by creator goes by.
    return 0;
}

namespace {

EffectShape StanceShape(const CQVItemPropertyEntry& property)
{
    EffectShape shape(Effects::kTypeClientDisplayByte);
    // The category is set on the effect but plays no part in finding it; the subtype in int 0 does
    // that.
    shape.SetCategory(kStanceCategory);
    shape.Set(0, property.subtype);
    return shape;
}

// Has no parameters, so on removal any equipped effect of this type from the same item matches.
EffectShape SlowedActionShape()
{
    EffectShape shape(kEffectSlowedAction);
    shape.SetCategory(kStanceCategory);
    return shape;
}

} // namespace

std::int32_t CQVSItemPropertyHandler::ApplyStance(CQVSItem* item, CQVItemPropertyEntry* property,
                                                  CQVSCreature* creature, std::int32_t, std::int32_t loading)
{
    // Two effects make up the stance, and the result reported is that of the second. RemoveStance
    // has to undo both.
    Apply(StanceShape(*property), *item, *creature, loading);
    return Apply(SlowedActionShape(), *item, *creature, loading);
}

std::int32_t CQVSItemPropertyHandler::RemoveStance(CQVSItem* item, CQVItemPropertyEntry* property,
                                                   CQVSCreature* creature, std::int32_t)
{
    // Clears all of the item's display effects with this subtype, then removes one slowed action
    // effect, whose outcome is the return value.
    RemoveEvery(StanceShape(*property), *item, *creature);
    return RemoveFirst(SlowedActionShape(), *item, *creature);
}

// The item description text that the examine, inventory, equipment, store
// and upgrade screens show: the property lines assembled from talk-table
// strings, table cells and numbers, then the identified description. This
// source assembles it and writes the required feats and the weapon
// sections; the bonus, defence and special sections are in
// CQVSItem_DescriptionBonus.cpp.
#include <algorithm>
#include <array>
#include <cmath>

#include "resources/C2DA.h"
#include "server/app/CServerClientLink.h"
#include "server/combat/CQVSItem.h"
#include "server/combat/ItemDescriptionText.h"
#include "server/rules/CQVBaseItemEntry.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVRulesTableSet.h"

using namespace ItemDescription;

namespace {

// Base item ItemType values that show their description alone.
constexpr std::uint8_t kItemTypeNoLines = 46;
constexpr std::uint8_t kItemTypeNoLinesToo = 6;
// Base item WeaponSize of the weapons that carry the size note.
constexpr std::uint8_t kNotedWeaponSize = 2;
// The on-hit saving throws' difficulty is this cost table.
constexpr std::uint32_t kOnHitDifficultyTable = 25;
// The three weapon feats of which a base item lists one.
constexpr std::uint16_t kWeaponFeatFirst = 4;
// AppendRequiredFeats tests for these feats as the range from the first constant to the third, so
// the three values have to stay consecutive and in this order.
constexpr std::uint16_t kWeaponFeatSecond = 5;
constexpr std::uint16_t kWeaponFeatThird = 6;

// Property kinds of the weapon sections.
enum : std::uint16_t {
    // The values do two jobs: they are compared with the kind stored in a property, and
    // GetPropertyTexts uses that same kind as the row of the ItemPropDef table. A value changed
    // here alone would no longer match either.
    kKindEnhancement = 5,
    kKindDamageBonus = 11,
    kKindDamageVersusGroup = 12,
    kKindDamageVersusRace = 13,
    kKindDamagePenalty = 15,
    kKindDamageMelee = 16,
    kKindKeen = 28,
    kKindNoDamage = 31,
    kKindOnHit = 32,
    kKindMassiveCritical = 49,
    kKindBonusFeat = 57,
};

// Damage type names by bit of a damage-flag mask; bits 0 to 2 share one.
constexpr std::uint32_t kPhysicalDamageText = 38552;
// Entry 0 names bit 3, so the eleven entries cover bits 3 to 13. GetDamageTypeNames adds that
// offset of 3 to the index, so an entry inserted in the middle shifts the names of all bits after
// it.
constexpr std::array<std::uint32_t, 11> kDamageTypeTexts = {38553, 38554, 38555, 38556, 38557, 38558,
                                                            38559, 38560, 38561, 38562, 41903};
constexpr std::uint32_t kTextRequiredFeats = 38536;
constexpr std::uint32_t kTextRange = 38565;
constexpr std::uint32_t kTextCritical = 38571;
constexpr std::uint32_t kTextOnHit = 38583;
constexpr std::uint32_t kTextChanceOf = 38574;
constexpr std::uint32_t kTextRounds = 47878;
constexpr std::uint32_t kTextSaveDc = 49135;
constexpr std::uint32_t kTextWeaponSize = 42145;

const C2DA* RulesTable(CQVRulesTableSet::Slot slot)
{
    return GetRulesTable(slot);
}

const C2DA* CostTable(std::int32_t index)
{
    const CQVRules* const rules = GetRules();
    const CQVRulesTableSet* const tables = rules != nullptr ? rules->GetTableSet() : nullptr;
    // A negative index comes from a table cell and is refused before the cast, which would turn it
    // into a huge unsigned index. Missing rules or a missing table set also give null, and callers
    // hand the result straight to the cell readers.
    return tables != nullptr && index >= 0 ? tables->GetCostTable(static_cast<std::uint32_t>(index)) : nullptr;
}

const C2DA* ParamTable(std::int32_t index)
{
    const CQVRules* const rules = GetRules();
    const CQVRulesTableSet* const tables = rules != nullptr ? rules->GetTableSet() : nullptr;
    return tables != nullptr && index >= 0 ? tables->GetParamTable(static_cast<std::uint32_t>(index)) : nullptr;
}

bool HasBit(std::uint32_t flags, std::uint16_t bit)
{
    // The range test has to come first, because shifting a 32-bit value by 32 or more is
    // undefined. A subtype of 32 or above therefore counts as not in the mask.
    return bit < 32 && ((flags >> bit) & 1u) != 0;
}

void AssignText(CExoText& target, const std::string& text)
{
    target = CExoText(text.c_str(), static_cast<int>(text.size()));
}

std::string ToString(const CExoText& text)
{
    return std::string(text.GetChars(), static_cast<std::size_t>(text.Length()));
}

// The subtypes 0 to 2 are one group of physical damage.
std::uint16_t DamageGroup(std::uint16_t subtype)
{
    // Group 0 is free to mean the physical types because larger subtypes keep their own value: 1
    // and 2 give 0, while 7 gives 7.
    return subtype <= 2 ? 0 : subtype;
}

// A property's four texts as plain strings.
struct PropertyTexts {
    std::string name;
    std::string subtype;
    std::string cost;
    std::string parameter;
};

// A text the caller does not want is switched off by passing kNoCostValue or kNoParameter in place
// of the stored value. GetPropertyTexts then skips that lookup and never touches the matching
// output.
PropertyTexts TextsOf(const CQVSItem& item, const CQVItemPropertyEntry& entry, bool withCost, bool withParameter)
{
    CExoText name;
    CExoText subtype;
    CExoText cost;
    CExoText parameter;
    item.GetPropertyTexts(entry.kind, entry.subtype, withCost ? entry.costValue : CQVSItem::kNoCostValue,
                          withParameter ? entry.parameterValue : CQVSItem::kNoParameter, name, subtype, cost,
                          parameter);
    return {ToString(name), ToString(subtype), ToString(cost), ToString(parameter)};
}

} // namespace

// The Append methods extend one shared string in turn, so the order of the calls is the order of
// the sections on screen. Each section ends its own lines, which lets a section that has nothing
// to show be skipped without a trace in the others.
CExoText CQVSItem::GetDescriptionText() const
{
    // Declared before anything else so that it stays alive across all the sections below, whose
    // text lookups load subtype tables again and again through GetPropertyTexts.
    SubtypeTableScope tables;
    std::string text;
    const CQVBaseItemEntry* const row = GetBaseItemRow();
    // An item without a base item row gets type 0, which is neither of the two excluded types. It
    // still goes through the common sections, while the weapon sections need a row with a
    // WeaponType other than 0.
    const std::uint8_t itemType = row != nullptr ? row->ItemType : 0;
    if (itemType != kItemTypeNoLines && itemType != kItemTypeNoLinesToo) {
        AppendRequiredFeats(text);
        if (row != nullptr && row->WeaponType != 0) {
            AppendDamageText(text);
            AppendRangeText(text);
            AppendCriticalText(text);
            AppendOnHitText(text);
            AppendWeaponSizeNote(text);
        }
        AppendAttackBonusText(text);
        AppendDefenceText(text);
        AppendSpecialPropertiesText(text);
    }
    const CServerClientLink* const link = GetServerClientLink();
    // Language 0 is the fallback when there is no client link to ask.
    const int language = link != nullptr ? static_cast<int>(link->GetLanguage()) : 0;
    CExoText described;
    identifiedDescription.GetStringNoCache(language, described, 0);
    // An empty description is replaced by a fixed text, so the result ends with some description
    // even for the item types that show no property lines.
    if (described.IsEmpty()) {
        text += Text(kTextNoDescription);
    } else {
        text += ToString(described);
    }
    CExoText result;
    AssignText(result, text);
    return result;
}

// Searches both property lists, while most sections afterwards walk staticProperties alone. A true
// result is thus a quick way to skip a section, but no promise that the section's own loop will
// find an entry.
bool CQVSItem::HasActivePropertyKind(std::uint16_t kind) const
{
    for (const auto* list : {&useProperties, &staticProperties}) {
        for (const CQVItemPropertyEntry& entry : *list) {
            if (entry.kind == kind && IsPropertyActive(entry)) {
                return true;
            }
        }
    }
    return false;
}

// Decides whether a stronger property hides this one: same kind, same subtype, strictly higher
// cost value, and active. With cost values 3, 5 and 5 the 3 is outranked and both fives remain, so
// equal entries are all kept. The rivals come from staticProperties only, even when the entry
// itself is from useProperties, and the entry's own activity is left for the caller to test.
bool CQVSItem::IsOutranked(const CQVItemPropertyEntry& entry) const
{
    for (const CQVItemPropertyEntry& other : staticProperties) {
        if (&other != &entry && other.kind == entry.kind && other.subtype == entry.subtype &&
            other.costValue > entry.costValue && IsPropertyActive(other)) {
            return true;
        }
    }
    return false;
}

// Follows the tables from the property's kind: its ItemPropDef row gives the name, the subtype
// table, the cost table index and perhaps the parameter table index. The outputs are written only
// when a text is found and are never cleared here, so callers should pass fresh objects.
void CQVSItem::GetPropertyTexts(std::uint16_t kind, std::uint16_t subtype, std::uint16_t costValue,
                                std::uint16_t parameterValue, CExoText& name, CExoText& subtypeText,
                                CExoText& costText, CExoText& parameterText) const
{
    const C2DA* const definitions = RulesTable(CQVRulesTableSet::ItemPropDef);
    std::string read;
    // Without a name in the kind's row nothing else is looked up, and all four outputs stay as
    // they were passed in.
    if (!CellText(definitions, kind, "Name", read)) {
        return;
    }
    AssignText(name, read);
    CExoText subtypeTable;
    const bool hasSubtypes = CellString(definitions, kind, "SubTypeResRef", subtypeTable);
    // The holder is passed along with the table name and must outlive every read through the
    // subtypes pointer, including the parameter lookup at the end. That is why it is declared at
    // this level and not inside the block that loads the table.
    std::unique_ptr<C2DA> holder;
    const C2DA* subtypes = nullptr;
    if (hasSubtypes) {
        subtypes = LoadSubtypeTable(subtypeTable, holder);
        // A kind that names a subtype table which does not load ends the lookup here, so the cost
        // and parameter texts stay unset as well. Past this point subtypes is not null whenever
        // hasSubtypes is true.
        if (subtypes == nullptr) {
            return;
        }
        if (CellText(subtypes, subtype, "Name", read)) {
            AssignText(subtypeText, read);
        }
    }
    std::int32_t table = 0;
    // The cell holds an index into the cost tables, and the property's cost value is the row
    // within that table. The sentinel is tested first so that it is never used as a row.
    if (costValue != kNoCostValue && CellInt(definitions, kind, "CostTableResRef", table) &&
        CellText(CostTable(table), costValue, "Name", read)) {
        AssignText(costText, read);
    }
    if (parameterValue == kNoParameter) {
        return;
    }
    // The kind's own parameter table takes precedence. The subtype's row is asked only when the
    // kind has no Param1ResRef number; if the kind has one but the row has no name, the subtype is
    // not tried and the text stays unset.
    if (CellInt(definitions, kind, "Param1ResRef", table)) {
        if (CellText(ParamTable(table), parameterValue, "Name", read)) {
            AssignText(parameterText, read);
        }
    } else if (hasSubtypes && CellInt(subtypes, subtype, "Param1ResRef", table) &&
               CellText(ParamTable(table), parameterValue, "Name", read)) {
        AssignText(parameterText, read);
    }
}

// Lists the names of the set bits, separated by commas, with the physical types first. Flags of 11
// have bits 0, 1 and 3 set: bits 0 and 1 together add the physical text once, and bit 3 adds entry
// 0 of the table. Bits above 13 add nothing, and no known bit at all gives an empty text.
void CQVSItem::GetDamageTypeNames(std::uint32_t flags, CExoText& text)
{
    std::string names;
    const auto add = [&names](std::uint32_t reference) {
        names += (names.empty() ? "" : ", ") + Text(reference);
    };
    if ((flags & 7u) != 0) {
        add(kPhysicalDamageText);
    }
    for (std::size_t index = 0; index < kDamageTypeTexts.size(); ++index) {
        if (HasBit(flags, static_cast<std::uint16_t>(index + 3))) {
            add(kDamageTypeTexts[index]);
        }
    }
    AssignText(text, names);
}

// Turns a damage cost value into a range through its row in the damage cost table. A row with 2
// dice of 6 gives 2 to 12; a row with 0 dice gives 1 up to the cost value, so cost value 4 gives 1
// to 4.
void CQVSItem::GetDamageDice(std::uint16_t costValue, std::int64_t& low, std::int64_t& high)
{
    const C2DA* const costs = RulesTable(CQVRulesTableSet::IPRP_DAMAGECOST);
    std::int32_t count = 0;
    // With no dice count to read, the cost value itself is taken as a fixed amount, so low and
    // high are equal.
    if (!CellInt(costs, costValue, "NumDice", count)) {
        low = high = costValue;
        return;
    }
    if (count == 0) {
        low = 1;
        high = costValue;
        return;
    }
    std::int32_t die = 0;
    CellInt(costs, costValue, "Die", die);
    // Both cells are 32 bits: their product is kept whole.
    low = count;
    high = static_cast<std::int64_t>(count) * die;
}

// Two different rows are involved: the parameter value selects the duration row that gives chance
// and rounds, while the cost value selects the row of the difficulty table. Swapping the two
// arguments would still compile, as both are 16-bit numbers.
void CQVSItem::GetOnHitNumbers(std::uint16_t costValue, std::uint16_t parameterValue, std::int32_t& chance,
                               std::int32_t& rounds, std::int32_t& dc)
{
    const C2DA* const durations = RulesTable(CQVRulesTableSet::IPRP_ONHITDUR);
    // The outputs are zeroed first because the results of the CellInt calls below are not checked.
    chance = 0;
    rounds = 0;
    dc = 0;
    CellInt(durations, parameterValue, "EffectChance", chance);
    CellInt(durations, parameterValue, "DurationRounds", rounds);
    CellInt(CostTable(kOnHitDifficultyTable), costValue, "Value", dc);
}

// Collects the feats of the base item, then those that active bonus feat properties add, and
// prints them one to a line. Duplicates are not removed, so a feat found in both sources is listed
// twice.
void CQVSItem::AppendRequiredFeats(std::string& text) const
{
    const CQVBaseItemEntry* const row = GetBaseItemRow();
    if (row == nullptr) {
        return;
    }
    std::vector<std::uint16_t> feats;
    const std::uint8_t count = row->GetRequiredFeatCount();
    const auto lists = [row, count](std::uint16_t feat) {
        for (std::uint8_t index = 0; index < count; ++index) {
            if (row->GetRequiredFeat(index) == feat) {
                return true;
            }
        }
        return false;
    };
    // Feat 4 wins over 6, and 6 wins over 5. A row that lists 5 and 6 shows 6 only. When none of
    // the three is listed the pick falls to 5, which has no effect because the loop below then
    // meets no weapon feat.
    const std::uint16_t picked = lists(kWeaponFeatFirst)   ? kWeaponFeatFirst
                                 : lists(kWeaponFeatThird) ? kWeaponFeatThird
                                                           : kWeaponFeatSecond;
    for (std::uint8_t index = 0; index < count; ++index) {
        const std::uint16_t feat = row->GetRequiredFeat(index);
        const bool weaponFeat = feat >= kWeaponFeatFirst && feat <= kWeaponFeatThird;
        // The two halves filter differently: a weapon feat must be the picked one, and any other
        // feat must merely not be 0.
        if (weaponFeat ? feat == picked : feat != 0) {
            feats.push_back(feat);
        }
    }
    if (HasActivePropertyKind(kKindBonusFeat)) {
        for (const CQVItemPropertyEntry& entry : staticProperties) {
            // For this kind the subtype is the feat number itself, so it joins the same list and
            // is looked up in the same feat table.
            if (entry.kind == kKindBonusFeat && entry.subtype != 0 && IsPropertyActive(entry)) {
                feats.push_back(entry.subtype);
            }
        }
    }
    // Leaving before the heading is written keeps an item without feats free of an empty section.
    if (feats.empty()) {
        return;
    }
    text += Text(kTextRequiredFeats) + ":\n";
    const C2DA* const featTable = RulesTable(CQVRulesTableSet::Feat);
    for (const std::uint16_t feat : feats) {
        std::string name;
        CellText(featTable, feat, "NAME", name);
        // Only the first colon is replaced, so a name of the form "A:B" is shown as "A - B".
        const std::size_t colon = name.find(':');
        if (colon != std::string::npos) {
            name = name.substr(0, colon) + " - " + name.substr(colon + 1);
        }
        text += name + "\n";
    }
    text += "\n";
}

// Writes up to four parts: the weapon's own damage, damage against a group or race, melee damage,
// and bonus damage of other types. The weapon's damage flags divide the bonus damage properties
// between the first part and the last, so both must use the same test on the subtype.
void CQVSItem::AppendDamageText(std::string& text) const
{
    const CQVBaseItemEntry* const row = GetBaseItemRow();
    if (row == nullptr) {
        return;
    }
    const std::uint32_t flags = GetDamageFlags();
    text += Text(kTextDamage) + ": ";
    // This property replaces both the type names and the range with a plain 0. The later parts of
    // the method still run.
    if (HasActivePropertyKind(kKindNoDamage)) {
        text += "0\n";
    } else {
        CExoText names;
        GetDamageTypeNames(flags, names);
        if (!names.IsEmpty()) {
            text += ToString(names) + ", ";
        }
        std::int64_t low = row->NumDice;
        // Widened before multiplying so that the running sums have 64 bits to work in. One die of
        // 8 with an enhancement of 2 and a matching bonus of one die of 6 starts at 1 to 8,
        // becomes 3 to 10, and is shown as 4-16.
        std::int64_t high = static_cast<std::int64_t>(row->NumDice) * row->DieToRoll;
        if (HasActivePropertyKind(kKindDamagePenalty) || HasActivePropertyKind(kKindEnhancement) ||
            HasActivePropertyKind(kKindDamageBonus)) {
            // Every active property counts here, with no IsOutranked test, so several enhancements
            // or bonuses add up.
            for (const CQVItemPropertyEntry& entry : staticProperties) {
                if (!IsPropertyActive(entry)) {
                    continue;
                }
                // Penalties and enhancements use the cost value directly as the amount and move
                // both ends of the range equally. Damage bonuses go through the dice table and can
                // widen it.
                if (entry.kind == kKindDamagePenalty) {
                    low -= entry.costValue;
                    high -= entry.costValue;
                } else if (entry.kind == kKindEnhancement) {
                    low += entry.costValue;
                    high += entry.costValue;
                } else if (entry.kind == kKindDamageBonus && HasBit(flags, entry.subtype)) {
                    std::int64_t diceLow = 0;
                    std::int64_t diceHigh = 0;
                    GetDamageDice(entry.costValue, diceLow, diceHigh);
                    low += diceLow;
                    high += diceHigh;
                }
            }
        }
        text += Number(low) + "-" + Number(high) + "\n\n";
    }
    // Damage against a group, then against a race: the dice of every such
    // property, named by the last of them.
    for (const std::uint16_t kind : {kKindDamageVersusGroup, kKindDamageVersusRace}) {
        if (!HasActivePropertyKind(kind)) {
            continue;
        }
        std::int64_t low = 0;
        std::int64_t high = 0;
        const CQVItemPropertyEntry* last = nullptr;
        for (const CQVItemPropertyEntry& entry : staticProperties) {
            if (entry.kind == kind && IsPropertyActive(entry)) {
                std::int64_t diceLow = 0;
                std::int64_t diceHigh = 0;
                GetDamageDice(entry.costValue, diceLow, diceHigh);
                low += diceLow;
                high += diceHigh;
                last = &entry;
            }
        }
        // Stays null when the active properties of this kind are all in useProperties, because the
        // loop above reads staticProperties only.
        if (last != nullptr) {
            const PropertyTexts texts = TextsOf(*this, *last, false, true);
            text += texts.parameter + ": " + BonusRange(low, high) + " " + Text(kTextVersus) + " " + texts.subtype +
                    "\n\n";
        }
    }
    if (HasActivePropertyKind(kKindDamageMelee)) {
        for (const CQVItemPropertyEntry& entry : staticProperties) {
            if (entry.kind == kKindDamageMelee && IsPropertyActive(entry) && !IsOutranked(entry)) {
                // The number comes out of the subtype's text, not from the cost value; the cost
                // text is only the remark in brackets.
                const PropertyTexts texts = TextsOf(*this, entry, true, false);
                text += texts.name + ": +" + Number(ReadNumberAfterWord(texts.subtype, '+')) + " (" + texts.cost +
                        ")\n\n";
            }
        }
    }
    // This returns from the whole method, so the bonus damage of other types has to remain the
    // last part, or anything placed after it would be lost on items without such a property.
    if (!HasActivePropertyKind(kKindDamageBonus)) {
        return;
    }
    // Bonus damage of the other types, one entry per type group.
    std::vector<std::uint16_t> printedGroups;
    // Tells the first printed group, which carries the property name as heading, from the later
    // ones that follow a comma. Still true after the loop, it means nothing was printed and no
    // blank line is due.
    bool first = true;
    for (const CQVItemPropertyEntry& entry : staticProperties) {
        if (entry.kind != kKindDamageBonus || !IsPropertyActive(entry) || HasBit(flags, entry.subtype)) {
            continue;
        }
        // The first member met prints for its whole group, and the later ones are skipped. With
        // subtypes 0, 7 and 2, none of them in the flags, the 0 prints the sum of 0 and 2, the 7
        // prints alone, and the 2 finds its group already listed.
        const std::uint16_t group = DamageGroup(entry.subtype);
        if (std::find(printedGroups.begin(), printedGroups.end(), group) != printedGroups.end()) {
            continue;
        }
        printedGroups.push_back(group);
        std::int64_t low = 0;
        std::int64_t high = 0;
        for (const CQVItemPropertyEntry& member : staticProperties) {
            // A member of the base item's own types counted in the damage
            // above already.
            if (member.kind == kKindDamageBonus && IsPropertyActive(member) && DamageGroup(member.subtype) == group &&
                !HasBit(flags, member.subtype)) {
                std::int64_t diceLow = 0;
                std::int64_t diceHigh = 0;
                GetDamageDice(member.costValue, diceLow, diceHigh);
                low += diceLow;
                high += diceHigh;
            }
        }
        const PropertyTexts texts = TextsOf(*this, entry, true, false);
        text += first ? texts.name + ": " : std::string(", ");
        // A physical group may combine several subtypes, so it takes the shared text and not the
        // name of whichever member came first.
        text += BonusRange(low, high) + " " + (group == 0 ? Text(kPhysicalDamageText) : texts.subtype);
        first = false;
    }
    if (!first) {
        text += "\n\n";
    }
}

void CQVSItem::AppendRangeText(std::string& text) const
{
    const CQVBaseItemEntry* const row = GetBaseItemRow();
    if (row == nullptr || row->RangedWeapon == 0) {
        return;
    }
    // A range that is no number or beyond 32 bits shows as 0 or its bound.
    const float range = row->MaxAttackRange;
    std::int64_t metres = 0;
    // Converting a float that does not fit the integer type is undefined, hence the finite test
    // and the clamp before the cast. The upper bound is the largest float below 2 to the power 31.
    // The cast drops the fraction, so 22.5 is shown as 22.
    if (std::isfinite(range)) {
        metres = static_cast<std::int64_t>(std::clamp(range, -2147483648.0f, 2147483520.0f));
    }
    text += Text(kTextRange) + ": " + Number(metres) + "m\n\n";
}

void CQVSItem::AppendCriticalText(std::string& text) const
{
    const CQVBaseItemEntry* const row = GetBaseItemRow();
    if (row == nullptr) {
        return;
    }
    text += Text(kTextCritical) + ":\n";
    // Keen doubles the threat once, however many such properties are active.
    const std::int64_t threat = static_cast<std::int64_t>(row->CritThreat) * (HasActivePropertyKind(kKindKeen) ? 2 : 1);
    std::int64_t low = 0;
    std::int64_t high = 0;
    if (HasActivePropertyKind(kKindMassiveCritical)) {
        for (const CQVItemPropertyEntry& entry : staticProperties) {
            // Outranking works per subtype, so properties that tie or differ in subtype all add
            // their dice to the range.
            if (entry.kind == kKindMassiveCritical && IsPropertyActive(entry) && !IsOutranked(entry)) {
                std::int64_t diceLow = 0;
                std::int64_t diceHigh = 0;
                GetDamageDice(entry.costValue, diceLow, diceHigh);
                low += diceLow;
                high += diceHigh;
            }
        }
    }
    // Threat counts the values from 20 downwards: a threat of 2 gives 19-20, and doubled to 4 it
    // gives 17-20. A threat of 1 is written as 20-20.
    text += Number(21 - threat) + "-20,x" + Number(row->CritHitMult);
    if (low != 0 || high != 0) {
        text.append(" +").append(Number(low) + "-" + Number(high));
    }
    text += "\n\n";
}

// Writes one paragraph per active on-hit property; the subtype decides which of the texts and
// numbers make sense for it. Properties are neither merged nor tested for being outranked.
void CQVSItem::AppendOnHitText(std::string& text) const
{
    if (!HasActivePropertyKind(kKindOnHit)) {
        return;
    }
    constexpr std::uint16_t kLastOnHitSubtype = 10;
    for (const CQVItemPropertyEntry& entry : staticProperties) {
        // Subtypes above 10 have no layout here and are passed over silently.
        if (entry.kind != kKindOnHit || !IsPropertyActive(entry) || entry.subtype > kLastOnHitSubtype) {
            continue;
        }
        const std::string subtype = TextsOf(*this, entry, false, false).subtype;
        const std::string heading = Text(kTextOnHit) + ": ";
        if (entry.subtype == 6 || entry.subtype == 8 || entry.subtype == 9) {
            const PropertyTexts texts = TextsOf(*this, entry, true, true);
            text += heading + subtype + " " + texts.parameter + " " + texts.cost + "\n\n";
        } else if (entry.subtype == 7) {
            const PropertyTexts texts = TextsOf(*this, entry, true, true);
            std::int32_t dc = 0;
            CellInt(RulesTable(CQVRulesTableSet::poison), entry.parameterValue, "DC_SAVE", dc);
            text += heading + texts.parameter + " " + Text(kTextSaveDc) + " " + Number(dc) + "\n\n";
        } else if (entry.subtype == 10) {
            const PropertyTexts texts = TextsOf(*this, entry, true, true);
            text += heading + subtype + " , " + texts.cost + "\n\n";
        } else {
            // Subtypes 0 to 5 share this layout. The rounds are multiplied by 3 for display, so 2
            // rounds appear as 6, and the product is widened first so that a large cell cannot
            // overflow.
            std::int32_t chance = 0;
            std::int32_t rounds = 0;
            std::int32_t dc = 0;
            GetOnHitNumbers(entry.costValue, entry.parameterValue, chance, rounds, dc);
            text += heading + subtype + " " + Number(chance) + "% " + Text(kTextChanceOf) + ", " +
                    Number(static_cast<std::int64_t>(rounds) * 3) + " " + Text(kTextRounds) + ", " +
                    Text(kTextSaveDc) + " " + Number(dc) + "\n\n";
        }
    }
}

void CQVSItem::AppendWeaponSizeNote(std::string& text) const
{
    const CQVBaseItemEntry* const row = GetBaseItemRow();
    if (row != nullptr && row->WeaponSize == kNotedWeaponSize) {
        text += Text(kTextWeaponSize) + "\n\n";
    }
}

// What the properties of one upgrade slot do, for the upgrade screens: a
// heading and one line per property, in text order, whether or not the
// slot is installed.
#include <algorithm>

#include "resources/C2DA.h"
#include "server/combat/CQVSItem.h"
#include "server/combat/ItemDescriptionText.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVRulesTableSet.h"

using namespace ItemDescription;

namespace {

// An entry of this kind skips the table lookups of AppendPropertyLine; GetUpgradeDescription
// writes its line itself.
constexpr std::uint16_t kKindEnhancement = 5;
constexpr std::uint16_t kKindDamageBonus = 11;
// Subtypes 0 to 2 of the damage kind share one text in place of their own names.
constexpr std::uint16_t kLastPhysicalSubtype = 2;
constexpr std::uint32_t kTextAttackModifier = 375;
constexpr std::uint32_t kTextPhysicalDamage = 38552;
constexpr std::uint32_t kTextUpgradeHeading = 1545;
// The line list starts with room for this many and doubles.
constexpr std::size_t kFirstLineCapacity = 16;

// Null while no rules are loaded, so a caller tests the result before asking for a cost or
// parameter table.
const CQVRulesTableSet* Tables()
{
    const CQVRules* const rules = GetRules();
    return rules != nullptr ? rules->GetTableSet() : nullptr;
}

void AddLine(std::vector<CExoText>& lines, const std::string& line)
{
    if (lines.capacity() == 0) {
        lines.reserve(kFirstLineCapacity);
    }
    lines.emplace_back(line.c_str(), static_cast<int>(line.size()));
}

} // namespace

// Gathers a line for each property whose upgradeSlot equals slot, then lets JoinSortedLines put
// them in order under the heading. A slot that no property names gives an empty text without a
// heading.
CExoText CQVSItem::GetUpgradeDescription(std::int32_t slot) const
{
    // Must outlive the loops: while it exists LoadSubtypeTable keeps what it loads, so two
    // properties with the same subtype table read it once.
    SubtypeTableScope tables;
    std::vector<CExoText> lines;
    for (const auto* list : {&useProperties, &staticProperties}) {
        for (const CQVItemPropertyEntry& entry : *list) {
            if (entry.upgradeSlot != slot) {
                continue;
            }
            if (entry.kind == kKindEnhancement) {
                const std::string amount = Number(entry.costValue);
                // One amount serves both halves: a cost value of 3 gives the attack text with +3,
                // a comma, and the damage text with +3. A cost value of 0 still adds a line, an
                // empty one, so the heading appears.
                AddLine(lines, entry.costValue == 0 ? std::string()
                                                    : Text(kTextAttackModifier) + " +" + amount + ", " +
                                                          Text(kTextDamage) + " +" + amount);
            } else {
                AppendPropertyLine(entry.kind, entry.subtype, entry.costValue, entry.parameterValue, lines);
            }
        }
    }
    CExoText result;
    JoinSortedLines(lines, result);
    return result;
}

// Builds "name: subtype, cost, parameter" from the row of the kind, leaving out the parts the
// tables don't define. The separators depend on which parts follow, so each part is decided before
// the punctuation in front of it is written.
void CQVSItem::AppendPropertyLine(std::uint16_t kind, std::uint16_t subtype, std::uint16_t costValue,
                                  std::uint16_t parameterValue, std::vector<CExoText>& lines)
{
    const C2DA* const definitions = GetRulesTable(CQVRulesTableSet::ItemPropDef);
    std::string line;
    // A kind without a readable name adds no line at all.
    if (!CellText(definitions, kind, "Name", line)) {
        return;
    }
    CExoText subtypeTableName;
    const bool hasSubtypes = CellString(definitions, kind, "SubTypeResRef", subtypeTableName);
    std::int32_t costTable = 0;
    // The result can be ignored because CellInt writes only on success: a missing cell leaves 0,
    // which means no cost table.
    CellInt(definitions, kind, "CostTableResRef", costTable);
    std::int32_t parameterTable = 0;
    bool hasParameters = CellInt(definitions, kind, "Param1ResRef", parameterTable);
    if (hasSubtypes || costTable != 0 || hasParameters) {
        line += ":";
    }
    if (hasSubtypes) {
        std::unique_ptr<C2DA> holder;
        const C2DA* const subtypes = LoadSubtypeTable(subtypeTableName, holder);
        if (subtypes == nullptr) {
            // The half-built line is dropped here, since lines is only touched at the very end.
            return;
        }
        std::string subtypeName;
        CellText(subtypes, subtype, "Name", subtypeName);
        std::int32_t value = 0;
        // The subtype's row overrides the kind's cost table, but a 0 there keeps the kind's
        // choice.
        if (CellInt(subtypes, subtype, "CostTableResRef", value) && value != 0) {
            costTable = value;
        }
        // Unlike the cost table, parameter table 0 is a real index, so a separate flag records
        // whether there is one.
        if (CellInt(subtypes, subtype, "Param1ResRef", value)) {
            parameterTable = value;
            hasParameters = true;
        }
        line += " ";
        line += kind == kKindDamageBonus && subtype <= kLastPhysicalSubtype ? Text(kTextPhysicalDamage) : subtypeName;
        if (hasParameters || costTable != 0) {
            line += ",";
        }
    }
    const CQVRulesTableSet* const tables = Tables();
    if (costTable != 0) {
        std::string cost;
        // The cast needs a positive index. If the lookup is not made or fails, cost stays empty
        // and the separators are still written.
        if (tables != nullptr && costTable > 0) {
            CellText(tables->GetCostTable(static_cast<std::uint32_t>(costTable)), costValue, "Name", cost);
        }
        line += " ";
        line += cost;
        if (hasParameters) {
            line += ",";
        }
    }
    if (hasParameters) {
        std::string parameter;
        if (tables != nullptr && parameterTable >= 0) {
            CellText(tables->GetParamTable(static_cast<std::uint32_t>(parameterTable)), parameterValue, "Name",
                     parameter);
        }
        line += " ";
        line += parameter;
    }
    AddLine(lines, line);
}

// Leaves output untouched when there are no lines; otherwise replaces it and empties the list.
void CQVSItem::JoinSortedLines(std::vector<CExoText>& lines, CExoText& output)
{
    if (lines.empty()) {
        return;
    }
    std::string joined = Text(kTextUpgradeHeading) + ":\n";
    // The smallest line first, the earlier of equal ones: a stable sort.
    std::stable_sort(lines.begin(), lines.end());
    for (const CExoText& line : lines) {
        joined.append(line.GetChars(), static_cast<std::size_t>(line.Length()));
        joined += "\n";
    }
    lines.clear();
    output = CExoText(joined.c_str(), static_cast<int>(joined.size()));
}

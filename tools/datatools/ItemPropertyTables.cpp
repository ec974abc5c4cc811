/*
 * Builds the item-property tables of a rule set together with the texts their cells refer to.
 * AddItemPropertyTables gathers everything in a separate set, lets the helpers fill it and then
 * merges it into the caller's set, so its return value holds the added texts alone. The helpers
 * share one TextMaker, which hands out text references in the order of the calls: a new row or a
 * changed order renumbers the texts that come after it.
 */
#include "datatools/ItemPropertyTables.h"

#include <initializer_list>
#include <map>
#include <utility>

namespace DataTools {

namespace {

const char* const kNone = "****";

// The engine's own texts of item descriptions, by string reference.
const std::pair<std::uint32_t, const char*> kEngineTexts[] = {
    {375, "Attack"},
    {783, "Single use"},
    {1395, "vs."},
    {1545, "Upgrade"},
    {31385, "Damage"},
    {38536, "Required feats"},
    {38552, "Physical"},
    {38553, "Frost"},
    {38554, "Shock"},
    {38555, "Flame"},
    {38556, "Ion"},
    {38557, "Brine"},
    {38558, "Sonic"},
    {38559, "Rot"},
    {38560, "Glare"},
    {38561, "Void"},
    {38562, "Blast"},
    {41903, "Piercing light"},
    {38565, "Range"},
    {38566, "Attack"},
    {38571, "Critical"},
    {38574, "chance"},
    {38583, "On hit"},
    {38593, "Armour"},
    {41898, "Weakening"},
    {41899, "Uses"},
    {41900, "Unlimited"},
    {41930, "Regeneration"},
    {41934, "Light"},
    {41935, "Saves"},
    {41936, "Skills"},
    {42144, "Most agility bonus"},
    {42145, "Needs both hands for a small wielder"},
    {47878, "rounds"},
    {49135, "DC"},
};

// Gives out consecutive references and files each text under its own. The engine's texts go up to
// 49135 and these start at 49500, so the two ranges don't meet. It holds a reference to the set,
// which has to outlive it.
class TextMaker {
public:
    explicit TextMaker(RuleTableSet& set) : m_set(set) {}

    // Returns the reference as decimal text, ready for a table cell. Equal texts are not shared:
    // "Attack Bonus" is the name of two kinds and gets two references. The increment takes effect
    // after the value is used, so the first call stores and returns 49500.
    std::string Text(const std::string& text)
    {
        m_set.texts[m_next] = text;
        return std::to_string(m_next++);
    }

private:
    RuleTableSet& m_set;
    std::uint32_t m_next = kItemPropertyFirstTextRef;
};

// Drops whatever table stood under the name, so no old rows or columns remain. The result refers
// into the set, so filling it fills the set's own table.
TwoDATable& NewTable(RuleTableSet& set, const std::string& name, std::vector<std::string> columns)
{
    TwoDATable& table = set.tables[name].table;
    table = TwoDATable{};
    table.columns = std::move(columns);
    set.tables[name].binary = false;
    return table;
}

// A subtype table of names; with reads, each row's "Param1ResRef".
void NamedRows(RuleTableSet& set, TextMaker& texts, const std::string& name, const std::vector<std::string>& names,
               const std::map<std::size_t, std::string>& parameters = {})
{
    TwoDATable& table = NewTable(set, name, {"Label", "Name", "Param1ResRef"});
    for (std::size_t row = 0; row < names.size(); ++row) {
        // A row without a parameter gets the empty mark; with the default empty map that is every
        // row.
        const auto parameter = parameters.find(row);
        SetCells(table, row,
                 {{"Label", names[row]},
                  {"Name", texts.Text(names[row])},
                  {"Param1ResRef", parameter != parameters.end() ? parameter->second : kNone}});
    }
}

void AddDefinitions(RuleTableSet& set, TextMaker& texts)
{
    struct Definition {
        // The kind is also the row number in the table, so its value decides where the definition
        // lands.
        std::uint16_t kind;
        const char* name;
        const char* subtypes;
        const char* costTable;
        const char* parameterTable;
    };
    namespace Kind = ItemPropertyKind;
    const Definition definitions[] = {
        {Kind::kArmourBonus, "Armour Bonus", kNone, "1", kNone},
        {Kind::kEnhancement, "Enhancement", kNone, "1", kNone},
        {Kind::kAttackVersus, "Attack Bonus", "IPRP_FOES", "1", kNone},
        {Kind::kUse, "Activate", kNone, kNone, kNone},
        {Kind::kDamageBonus, "Damage Bonus", "IPRP_DAMAGETYPE", "2", kNone},
        {Kind::kDamageVersus, "Damage Bonus vs.", "IPRP_FOES", "2", "0"},
        {Kind::kEdge, "Honed Edge", "IPRP_EDGES", "1", kNone},
        {Kind::kOnHit, "On Hit", "IPRP_ONHIT", "25", kNone},
        {Kind::kAttackBonus, "Attack Bonus", kNone, "1", kNone},
        {Kind::kAttackPenalty, "Attack Penalty", kNone, "1", kNone},
        {Kind::kBlessing, "Tide Blessing: Luck", kNone, "1", kNone},
        {Kind::kBonusFeat, "Bonus Feat", "feat", kNone, kNone},
    };
    TwoDATable& table =
        NewTable(set, "itempropdef", {"Name", "Label", "SubTypeResRef", "CostTableResRef", "Param1ResRef"});
    for (const Definition& definition : definitions) {
        // Kind 5, for example, goes to row 5 with the label "Kind5", while rows 2 to 4 have no
        // definition.
        SetCells(table, definition.kind,
                 {{"Name", texts.Text(definition.name)},
                  {"Label", std::string("Kind") + std::to_string(definition.kind)},
                  {"SubTypeResRef", definition.subtypes},
                  {"CostTableResRef", definition.costTable},
                  {"Param1ResRef", definition.parameterTable}});
    }
    // The rows between the kinds are empty: no property of them shows.
    for (TwoDARow& row : table.rows) {
        // Cells a row lacks are added here, and cells that exist but are empty are overwritten
        // below. Defined rows pass through the same loop unchanged, since none of their values is
        // empty.
        row.cells.resize(table.columns.size(), kNone);
        for (std::string& cell : row.cells) {
            if (cell.empty()) {
                cell = kNone;
            }
        }
    }
}

void AddCostNames(RuleTableSet& set, TextMaker& texts)
{
    // Damage dice: rows 1 and 2 are fixed amounts (no dice), then dice.
    TwoDATable& damage = NewTable(set, "iprp_damagecost", {"Label", "Name", "Rank", "NumDice", "Die"});
    // The position in this list is both the row and the rank, and the label doubles as the name:
    // "1d6" is row 4, rank 4, with one die of 6.
    const struct {
        const char* label;
        const char* dice;
        const char* die;
    } dice[] = {{"None", "****", "****"}, {"1", "****", "****"}, {"2", "****", "****"},
                {"1d4", "1", "4"},        {"1d6", "1", "6"},     {"2d4", "2", "4"},
                {"2d6", "2", "6"}};
    for (std::size_t row = 0; row < std::size(dice); ++row) {
        SetCells(damage, row,
                 {{"Label", dice[row].label},
                  {"Name", texts.Text(dice[row].label)},
                  {"Rank", std::to_string(row)},
                  {"NumDice", dice[row].dice},
                  {"Die", dice[row].die}});
    }
    // The lookup creates an empty table when the caller's set had none, and the loop then names
    // nothing. Otherwise row 3 is named "+3".
    TwoDATable& bonuses = set.tables["iprp_meleecost"].table;
    for (std::size_t row = 0; row < bonuses.rows.size(); ++row) {
        SetCells(bonuses, row, {{"Name", texts.Text("+" + std::to_string(row))}});
    }
    TwoDATable& difficulty = set.tables["iprp_onhitdc"].table;
    for (std::size_t row = 0; row < difficulty.rows.size(); ++row) {
        // The difficulty starts at 14 and climbs by 2 a row: row 0 reads "DC 14" and row 3 "DC
        // 20".
        SetCells(difficulty, row, {{"Name", texts.Text("DC " + std::to_string(14 + 2 * row))}});
    }
    TwoDATable& durations = NewTable(set, "iprp_onhitdur", {"Label", "Name", "EffectChance", "DurationRounds"});
    // The chance in percent, then the rounds: the second pair becomes row 1, labelled "50% for 2
    // rounds".
    const std::pair<int, int> chances[] = {{25, 1}, {50, 2}, {75, 3}};
    for (std::size_t row = 0; row < std::size(chances); ++row) {
        const std::string label =
            std::to_string(chances[row].first) + "% for " + std::to_string(chances[row].second) + " rounds";
        SetCells(durations, row,
                 {{"Label", label},
                  {"Name", texts.Text(label)},
                  {"EffectChance", std::to_string(chances[row].first)},
                  {"DurationRounds", std::to_string(chances[row].second)}});
    }
}

} // namespace

std::map<std::uint32_t, std::string> AddItemPropertyTables(RuleTableSet& set)
{
    // Kept apart from the caller's set until the end, because its texts are returned and must not
    // include those the caller already had.
    RuleTableSet added;
    for (const auto& [reference, text] : kEngineTexts) {
        added.texts[reference] = text;
    }
    // The bonus and difficulty tables keep their rows and gain names.
    for (const char* kept : {"iprp_meleecost", "iprp_onhitdc"}) {
        // This copy has to come before AddCostNames, which names only the rows it finds.
        const auto found = set.tables.find(kept);
        if (found != set.tables.end()) {
            added.tables[kept] = found->second;
        }
    }
    TextMaker texts(added);
    AddDefinitions(added, texts);
    AddCostNames(added, texts);
    NamedRows(added, texts, "iprp_damagetype", {"Kinetic", "Energy", "Cutting", "Frost", "Shock", "Flame"});
    NamedRows(added, texts, "iprp_foes", {"Wreckers", "Beasts", "Machines"});
    NamedRows(added, texts, "iprp_edges", {"Honed +1", "Honed +2", "Honed +3"});
    // The first six on-hit effects last rounds: their parameter is a
    // duration.
    std::map<std::size_t, std::string> durations;
    for (std::size_t row = 0; row <= 5; ++row) {
        // Rows 0 to 5, "Daze" to "Hold", get "1"; from "Drain" on, NamedRows writes the empty
        // mark.
        durations[row] = "1";
    }
    NamedRows(added, texts, "iprp_onhit",
              {"Daze", "Stun", "Slow", "Blind", "Fear", "Hold", "Drain", "Venom", "Knockdown", "Burn", "Sunder"},
              durations);
    for (auto& [name, file] : added.tables) {
        // The tables can be moved out, as nothing reads them from the local set again; the texts
        // below are copied because they are still to be returned.
        set.tables[name] = std::move(file);
    }
    for (const auto& [reference, text] : added.texts) {
        set.texts[reference] = text;
    }
    return added.texts;
}

std::vector<std::string> ItemPropertyTableNames()
{
    // Nothing ties this list to the tables built above, so a table added there has to be named
    // here too.
    return {"itempropdef", "iprp_damagecost", "iprp_meleecost", "iprp_onhitdc", "iprp_onhitdur",
            "iprp_damagetype", "iprp_foes", "iprp_edges", "iprp_onhit"};
}

} // namespace DataTools

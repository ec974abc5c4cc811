// Fuzzes the rule tables as data: the input is a list of edits to the
// shared set of rule tables, each a table (a byte picking one of the set's
// tables by name order), a row and a column (a byte each) and the cell's new
// text (with its length). The edited tables are written as the set writes
// them and served before the rest of the set; the rules are then made as
// the game's start-up makes them (every table of the set, the power, base
// item, feat, skill, class and racial type loaders) and asked for what
// every loaded record holds.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "FormatReaderFuzzing.h"
#include "FuzzInput.h"
#include "RuleTableEdits.h"
#include "datatools/RuleTableSet.h"
#include "server/rules/CQVBaseItemTable.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVRulesTableSet.h"
#include "server/rules/CQVSpellTable.h"

namespace {

constexpr std::size_t kMostEdits = 16;

DataTools::RuleTableSet& Tables()
{
    static DataTools::RuleTableSet tables = DataTools::BuildRuleTableSet();
    return tables;
}

std::vector<std::string>& Names()
{
    static std::vector<std::string> names;
    return names;
}

void SetUp()
{
    RuleTableEdits::ServeSet(Tables());
    for (const auto& [name, file] : Tables().tables) {
        Names().push_back(name);
    }
}

// Asks the rules for every record they loaded, and a little past.
void Ask(const CQVRules& rules)
{
    for (std::uint32_t id = 0; id <= rules.GetFeatCount(); ++id) {
        rules.GetFeat(id);
    }
    for (std::uint32_t id = 0; id <= rules.GetClassCount(); ++id) {
        rules.GetClass(id);
    }
    for (std::uint32_t id = 0; id <= rules.GetRacialTypeCount(); ++id) {
        rules.GetRace(id);
    }
    for (std::uint32_t id = 0; id <= rules.GetSkillCount(); ++id) {
        rules.GetSkill(id);
    }
    for (std::uint32_t index = 0; index <= rules.GetValidFeatCount(); ++index) {
        rules.GetValidFeat(index);
    }
    for (std::int8_t index = 0; index <= rules.GetMasterFeatCount() && index >= 0; ++index) {
        rules.GetMasterFeatName(static_cast<std::uint32_t>(index));
        rules.GetMasterFeatIcon(static_cast<std::uint32_t>(index));
    }
    for (int index = 0; index <= CQVRules::kRangeCount; ++index) {
        rules.GetPrimaryRange(index);
        rules.GetSecondaryRange(index);
    }
    for (const char letter : {'T', 'P', 'S', 'M', 'L', 'W', 'X'}) {
        rules.GetRangeForLetter(letter);
    }
    for (int level = 0; level <= CQVRules::kExperienceLevels; ++level) {
        rules.GetExperienceForLevel(level);
    }
    for (int level = 0; level <= CQVRules::kDifficultyLevels; ++level) {
        for (int row = 0; row <= CQVRules::kDifficultyRows; ++row) {
            rules.GetDifficultySetting(row, level);
        }
    }
    for (std::int32_t index = 0; index <= rules.GetBaseItemTable()->GetCount(); ++index) {
        rules.GetBaseItemTable()->GetEntry(index);
    }
    for (std::int32_t id = 0; id <= rules.GetSpellTable()->GetCount(); ++id) {
        rules.GetSpellTable()->GetEntry(id);
    }
    const CQVRulesTableSet& set = *rules.GetTableSet();
    for (std::uint32_t index = 0; index <= set.GetCostTableCount(); ++index) {
        set.GetCostTable(index);
    }
    for (std::uint32_t index = 0; index <= set.GetParamTableCount(); ++index) {
        set.GetParamTable(index);
    }
    rules.GetPlotTable();
}

} // namespace

ZEL_FUZZ_SET_UP(SetUp)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    RuleTableEdits::Apply(input, Tables(), Names(), kMostEdits);
    // Published once made, as the game's start-up publishes its own.
    {
        CQVRules rules;
        SetRules(&rules);
        Ask(rules);
        SetRules(nullptr);
    }
    return 0;
}

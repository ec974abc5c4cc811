// Seeds of the rule tables' fuzz target: no edit; cells of the feat, class,
// skill, base item and power tables changed to numbers out of their range,
// blanks and words; and rows added past a table's end.
#include <algorithm>
#include <iterator>

#include "FuzzSeeds.h"
#include "WorldFuzzFiles.h"
#include "datatools/RuleTableSet.h"

namespace {

using WorldFuzzFiles::Part;

std::vector<std::string> RuleTablesSeeds()
{
    // The target picks tables by their place among the set's names.
    const DataTools::RuleTableSet set = DataTools::BuildRuleTableSet();
    const auto index = [&set](const char* name) {
        const auto found = set.tables.find(name);
        return found == set.tables.end() ? '\0' : static_cast<char>(std::distance(set.tables.begin(), found));
    };
    const auto edit = [&index](const char* table, char row, char column, const std::string& text) {
        return std::string{index(table), row, column} + Part(text);
    };
    return {
        std::string(),
        edit("feat", 0, 1, "-7") + edit("classes", 1, 2, "99999999999") + edit("skills", 0, 0, "****"),
        edit("baseitems", 2, 3, "0x7fffffff") + edit("spells", 1, 4, "lantern") + edit("ranges", 19, 1, "1e39"),
        edit("classes", 40, 0, "300") + edit("exptable", 25, 1, "-1") + edit("feat", 120, 5, ""),
    };
}

} // namespace

ZEL_FUZZ_SEEDS("rule_tables", RuleTablesSeeds);

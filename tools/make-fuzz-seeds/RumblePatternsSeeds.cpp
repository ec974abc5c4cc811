// Seeds of the rumble patterns' fuzz target: "rumblepatterns" tables in the
// text form, one pattern that fades, one that loops, and rows that break
// the rules (a looping curve of no length, keys out of order, no numbers).
#include "FuzzSeeds.h"
#include "datatools/TwoDABuilder.h"

namespace {

std::vector<std::string> RumblePatternsSeeds()
{
    DataTools::TwoDATable table;
    table.columns = {"Pattern", "Motor", "Looping", "Time", "Strength"};
    const std::vector<std::vector<std::string>> rows = {
        {"0", "0", "0", "0", "0.2"}, {"0", "0", "0", "1", "0.6"}, {"0", "1", "0", "0", "1"},
        {"1", "0", "1", "0", "0.5"}, {"1", "0", "1", "2", "0"},   {"2", "1", "1", "0", "1"},
        {"3", "0", "0", "1", "1"},   {"3", "0", "0", "0.5", "1"}, {"4", "1", "0", "nan", "inf"},
        {"63", "0", "0", "0", "7"},  {"64", "0", "0", "0", "1"},
    };
    for (const auto& row : rows) {
        table.rows.push_back({std::to_string(table.rows.size()), row});
    }
    DataTools::TwoDATable looping;
    looping.columns = table.columns;
    looping.rows = {{"0", {"0", "0", "1", "0", "1"}}};
    return {DataTools::BuildTextTwoDA(table), DataTools::BuildBinaryTwoDA(table), DataTools::BuildTextTwoDA(looping)};
}

} // namespace

ZEL_FUZZ_SEEDS("rumble_patterns", RumblePatternsSeeds);

// Seeds of the store list target: a store of three goods and a customer
// with a stack and a quest item, bought from, sold to and switched between;
// the same with its StorePanelSort column made text and negative; a store
// of negative percentages selling a dear item; and a cheap endless item
// bought below the question's threshold.
#include <algorithm>
#include <cstdint>

#include "FuzzSeeds.h"
#include "WorldFuzzFiles.h"
#include "datatools/RuleTableSet.h"

namespace {

using WorldFuzzFiles::Part;

std::string Int(std::int32_t value)
{
    std::string bytes;
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<char>(static_cast<std::uint32_t>(value) >> shift));
    return bytes;
}

// One of the goods: its base item, cost, stack and flags.
std::string Goods(std::uint8_t baseItem, std::int32_t cost, std::uint8_t stack, std::uint8_t flags)
{
    return std::string{static_cast<char>(baseItem)} + Int(cost) + std::string{static_cast<char>(stack),
                                                                             static_cast<char>(flags)};
}

std::vector<std::string> StoreListSeeds()
{
    const DataTools::RuleTableSet set = DataTools::BuildRuleTableSet();
    const std::vector<std::string>& columns = set.tables.at("baseitems").table.columns;
    const char sort = static_cast<char>(std::find(columns.begin(), columns.end(), "StorePanelSort") - columns.begin());
    const std::string shop = Int(150) + Int(50) + Int(0) + Int(0) + std::string{3, 5} + Goods(1, 99, 1, 0) +
                             Goods(2, 40, 1, 2) + Goods(1, 300, 1, 1) + Goods(3, 10, 5, 4) + Goods(3, 20, 1, 5) +
                             Int(1000);
    // Pick, buy, switch, pick, sell, sell, switch back, buy.
    const std::string actions{0, 1, 3, 0, 2, 2, 3, 1};
    const auto edit = [](std::size_t row, char column, const std::string& text) {
        return std::string{static_cast<char>(row), column} + Part(text);
    };
    return {
        std::string{0} + shop + actions,
        std::string{2} + edit(1, sort, "shelf") + edit(2, sort, "-3") + shop + actions,
        std::string{0} + Int(-250) + Int(-400) + Int(-100) + Int(100) + std::string{1, 2} +
            Goods(1, 0x7FFFFFFF, 200, 0) + Goods(1, 5, 1, 4) + Int(999999999) + actions,
        std::string{0} + Int(100) + Int(50) + Int(0) + Int(0) + std::string{3, 1} + Goods(1, 20, 1, 2) + Int(45) +
            std::string{1, 1, 1},
    };
}

} // namespace

ZEL_FUZZ_SEEDS("store_list", StoreListSeeds);

// Seeds of the upgrade tables target: a rifle with its sight fitted and
// taken out, armour assembled with a plate, a blade whose colour crystal is
// changed and whose power crystal list is opened, a row's UpgradeType made
// text, a crystal row whose blade column names a missing template, and a
// property naming row 32 of a table grown that far.
#include <cstdint>
#include <string>

#include "FuzzSeeds.h"
#include "WorldFuzzFiles.h"
#include "datatools/GuiUpgradeData.h"

namespace {

using WorldFuzzFiles::Part;
namespace Data = DataTools::UpgradeData;

// The item: kind, mask bytes, properties, tag choice; then the counts of
// the eight upgrade items the party carries.
std::string Item(char kind, std::uint32_t mask, const std::string& rows, bool blueBlade, const std::string& parts)
{
    std::string bytes{kind};
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<char>(mask >> shift & 0xFF));
    bytes.push_back(static_cast<char>(rows.size()));
    bytes += rows;
    bytes.push_back(blueBlade ? 0 : 1);
    return bytes + parts;
}

std::string Edit(char table, char row, char column, const std::string& text)
{
    return std::string{table, row, column} + Part(text);
}

std::vector<std::string> UpgradeTablesSeeds()
{
    const std::string rifleRows{static_cast<char>(Data::kScopeRow), static_cast<char>(Data::kCellRow)};
    const std::string bladeRows{static_cast<char>(Data::kPowerRowA), static_cast<char>(Data::kPowerRowB)};
    const std::string armourRows{static_cast<char>(Data::kPlateRow), static_cast<char>(Data::kLiningRow)};
    const std::string allParts{1, 2, 3, 1, 1, 2, 1, 1};
    // Slot 0 twice, Back; slot 1, Assemble; list entries; scrolling.
    const std::string presses{0, 0, 1, 4};
    const std::string blade{1, 9, 9, 0, 2, 8, 2, 16, 4};
    return {
        std::string{0} + Item(0, 1u << Data::kCellRow, rifleRows, false, allParts) + presses,
        std::string{0} + Item(3, 0, armourRows, false, allParts) + std::string{1, 4},
        std::string{0} + Item(2, 1u << Data::kPowerRowA, bladeRows, true, allParts) + blade,
        std::string{1} + Edit(0, static_cast<char>(Data::kScopeRow), 1, "sight") +
            Item(0, 0, rifleRows, false, allParts) + presses,
        std::string{1} + Edit(1, 1, 3, "tw_no_such_blade") + Item(2, 0, bladeRows, true, allParts) + blade,
        std::string{1} + Edit(0, 40, 1, "4") + Item(0, 0xFFFFFFFFu, std::string{2, 32, 40, static_cast<char>(255)},
                                                    false, allParts) +
            std::string{0, 8, 16, 5},
        // Choices whose slot's upgrade, given back to the inventory first, once
        // left the choice pointing at an item the inventory had deleted.
        std::string{0, 2, 1, 0, 28, 0, 2, 0, 0, 28, 0, 2, 1, 13, 0, 1, 2, 3, 0, 42, 3, 1, 1, 1, 9, 2, 9, 0,
                    2, 1, 0, 1, 2, 3, 0, 3, 1, 1, 1, 9, 2, 9, 0, 2, 8, 42, 16, 4},
    };
}

} // namespace

ZEL_FUZZ_SEEDS("upgrade_tables", UpgradeTablesSeeds);

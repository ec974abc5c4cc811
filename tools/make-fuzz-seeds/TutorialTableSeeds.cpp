// Seeds of the tutorial table target: the box's rows as they are, each
// started and confirmed (two messages, a gap, one message, a row without
// messages); an icon made a path; a message column made text; and a row
// whose messages are pressed through with every key.
#include <algorithm>

#include "FuzzSeeds.h"
#include "WorldFuzzFiles.h"
#include "datatools/GuiMessageBoxData.h"
#include "datatools/RuleTableSet.h"

namespace {

using WorldFuzzFiles::Part;
namespace Rows = DataTools::TutorialRows;

std::vector<std::string> TutorialTableSeeds()
{
    DataTools::RuleTableSet set = DataTools::BuildRuleTableSet();
    DataTools::AddTutorialRows(set);
    const std::vector<std::string>& columns = set.tables.at("tutorial").table.columns;
    const auto column = [&columns](const char* name) {
        return static_cast<char>(std::find(columns.begin(), columns.end(), name) - columns.begin());
    };
    const auto edit = [](std::size_t row, char column, const std::string& text) {
        return std::string{static_cast<char>(row), column} + Part(text);
    };
    const std::string oks = std::string{4, 4, 4};
    const std::string keys = std::string{0, 1, 2, 3, 4, 5, 6, 7, 8};
    return {
        std::string{0, static_cast<char>(Rows::kTwoMessages)} + oks,
        std::string{0, static_cast<char>(Rows::kGap)} + oks,
        std::string{0, static_cast<char>(Rows::kFeat)} + keys,
        std::string{0, static_cast<char>(Rows::kNoMessage)} + oks,
        std::string{1} + edit(Rows::kTwoMessages, column("Icon"), "../../up") +
            std::string{static_cast<char>(Rows::kTwoMessages)} + oks,
        std::string{2} + edit(Rows::kGap, column("Message1"), "not a number") +
            edit(Rows::kGap, column("Message0"), "-7") + std::string{static_cast<char>(Rows::kGap)} + keys,
    };
}

} // namespace

ZEL_FUZZ_SEEDS("tutorial_table", TutorialTableSeeds);

/*
 * Keeps the same file in two tables, one folded and one as written, because the cloud question
 * needs the folding and the other rows are returned without it.
 */
#include "gui/hud/MiscTextLines.h"

#include "exobase/TextTable.h"

namespace {

constexpr const char* kMiscTextFile = "data/misc.txt";
constexpr std::int32_t kRowsPerLanguage = 2;
constexpr std::int32_t kCloudQuestionRow = 1;

} // namespace

std::string GetMiscText(std::int32_t row)
{
    if (row == kCloudQuestionRow) {
        static const TextTable folded = LoadTextTable(kMiscTextFile, true);
        return GetTextTableLine(folded, row, kRowsPerLanguage);
    }
    static const TextTable asWritten = LoadTextTable(kMiscTextFile, false);
    return GetTextTableLine(asWritten, row, kRowsPerLanguage);
}

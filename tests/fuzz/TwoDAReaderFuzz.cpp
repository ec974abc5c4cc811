// Fuzzes the 2DA table reader in both forms: an input is a table file,
// loaded through a table holder as the engine loads its tables; whatever
// loads is then read cell by cell, and through every look-up by label (row
// label, column label, both) with the labels its own cells hold and a few
// others, so that every offset the reader let through and every label
// search is used.
#include <cstdint>
#include <vector>

#include "FormatReaderFuzzing.h"
#include "resources/C2DA.h"

namespace {

// Cells and labels are read up to this many rows and columns.
constexpr int kMaxReadRows = 256;
constexpr int kMaxReadColumns = 64;
// Labels looked for in every table besides those its cells hold.
constexpr const char* kFixedLabels[] = {"", "0", "Name", "Label", "****", "-1"};
// Labels are taken from the cells up to this many, as every pair is tried.
constexpr std::size_t kMaxLabels = 24;

// Every look-up that takes a label, for the label as row and as column.
void LookUpByLabel(const C2DA& table, const CExoText& row, const CExoText& column)
{
    CExoText text;
    std::int32_t integer = 0;
    float number = 0.0f;
    table.GetStringByLabels(row, column, text);
    table.GetIntByLabels(row, column, integer);
    table.GetFloatByLabels(row, column, number);
    const int rowIndex = table.FindRow(row);
    table.GetString(rowIndex, column, text);
    table.GetInt(rowIndex, column, integer);
    table.GetFloat(rowIndex, column, number);
    const int columnIndex = table.FindColumn(column);
    table.GetStringByRowLabel(row, columnIndex, text);
    table.GetIntByRowLabel(row, columnIndex, integer);
    table.GetFloatByRowLabel(row, columnIndex, number);
}

} // namespace

ZEL_FUZZ_SET_UP(FormatReaderFuzzing::SetUp)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FormatReaderFuzzing::UseInput("2da", data, size);
    C2DA table(CResName(FormatReaderFuzzing::kInputName), false);
    if (!table.LoadTable()) {
        return 0;
    }
    CExoText text;
    std::int32_t integer = 0;
    float number = 0.0f;
    std::vector<CExoText> labels(std::begin(kFixedLabels), std::end(kFixedLabels));
    for (int row = -1; row <= table.GetRowCount() && row < kMaxReadRows; ++row) {
        for (int column = -1; column <= table.GetColumnCount() && column < kMaxReadColumns;
             ++column) {
            table.GetStringAt(row, column, text);
            table.GetIntAt(row, column, integer);
            table.GetFloatAt(row, column, number);
            if ((row == 0 || column == 0) && labels.size() < kMaxLabels &&
                table.GetStringAt(row, column, text)) {
                labels.push_back(text);
            }
        }
    }
    for (const CExoText& row : labels) {
        for (const CExoText& column : labels) {
            LookUpByLabel(table, row, column);
        }
    }
    return 0;
}

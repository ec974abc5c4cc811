// Fuzzes the 2DA table reader in both forms: an input is a table file,
// loaded through a table holder as the engine loads its tables; whatever
// loads is then read cell by cell and label by label, so that every offset
// the reader let through is used.
#include <cstdint>

#include "FormatReaderFuzzing.h"
#include "resources/C2DA.h"

namespace {

// Cells and labels are read up to this many rows and columns.
constexpr int kMaxReadRows = 256;
constexpr int kMaxReadColumns = 64;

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
    for (int row = -1; row <= table.GetRowCount() && row < kMaxReadRows; ++row) {
        for (int column = -1; column <= table.GetColumnCount() && column < kMaxReadColumns;
             ++column) {
            table.GetStringAt(row, column, text);
            table.GetIntAt(row, column, integer);
            table.GetFloatAt(row, column, number);
        }
        if (row >= 0) {
            table.GetStringAt(row, 0, text);
            table.GetIntByLabels(text, text, integer);
            table.FindColumn(text);
        }
    }
    return 0;
}

// Builders of 2DA table files in both forms the engine reads: the text form
// ("2DA V2.0") and the binary form ("2DA V2.b"). Tests, fuzz seeds and the
// demo data describe a table by its labels and cells; the builders lay out
// the bytes.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace DataTools {

struct TwoDARow {
    std::string label{};
    // An empty cell is written "****" in the text form and as the empty
    // string in the binary form. A row may hold fewer cells than there are
    // columns.
    std::vector<std::string> cells{};
};

struct TwoDATable {
    std::vector<std::string> columns{};
    std::vector<TwoDARow> rows{};
    // Written as a "DEFAULT:" line of the text form when not empty.
    std::string defaultText{};
};

// Text form: one line per row, tokens separated by tabs; a cell holding
// blanks is quoted.
std::string BuildTextTwoDA(const TwoDATable& table);

// Binary form: tab-ended column labels and a zero byte, the row count, the
// tab-ended row labels, a 16-bit pool offset per cell, the pool size and the
// pool of zero-terminated strings (each distinct string once). Missing cells
// are empty.
std::string BuildBinaryTwoDA(const TwoDATable& table);

// Where the parts of a binary table start, for tests that damage them.
struct BinaryTwoDALayout {
    std::size_t rowCountOffset = 0;
    std::size_t cellOffsetsOffset = 0;
    std::size_t poolOffset = 0;
};
BinaryTwoDALayout LayOutBinaryTwoDA(const TwoDATable& table);

} // namespace DataTools

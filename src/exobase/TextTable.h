// The small per-language text files of the data folder ("data/gamepad.txt",
// "data/misc.txt", "data/localnot.txt"): one entry a line, in blocks of N
// rows a language in the order English, French, Italian, German, Spanish.
// Each user knows its N, reads its table once and keeps it for the run.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The entries in file order, each with its line end.
using TextTable = std::vector<std::string>;

// The longest piece of a line one entry takes, line end included; a longer
// line goes on in the next entries.
inline constexpr std::size_t kTextTableLineBytes = 511;

// The file's entries, read in binary through the platform's file layer
// (which translates the path); a file that does not open gives none. With
// convert set, two-byte UTF-8 sequences become single Latin-1 bytes.
TextTable LoadTextTable(const char* path, bool convert);
// The same from the file's bytes.
TextTable ReadTextTable(std::string_view bytes, bool convert);

// Entry row + language x rowsPerLanguage for the device's language (1-4
// as they are, any other counts as English); empty past the table's end and
// for a negative row. Never null.
const char* GetTextTableEntry(const TextTable& table, std::int32_t row, std::int32_t rowsPerLanguage);
// The entry without its line end.
std::string GetTextTableLine(const TextTable& table, std::int32_t row, std::int32_t rowsPerLanguage);

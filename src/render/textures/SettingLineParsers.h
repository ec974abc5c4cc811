// The value readers of setting lines (TXI text, model and behaviour
// settings): a keyword at the start of a line, then one value read from the
// text right after it. A value that does not read leaves the setting as it
// was.
#pragma once

#include <cstddef>
#include <string>

namespace SettingLine {

// The text right after keyword when the line starts with it (any case)
// followed by a blank, tab, line end or the end; else null.
const char* ValueAfter(const char* line, const char* keyword);
// "true" or "1" give true, "false" or "0" false, in any case.
void ParseBool(const char* text, bool& value);
void ParseInt(const char* text, int& value);
// An integer, else "TRUE" 1 and "FALSE" 0 in any case.
void ParseIntOrBool(const char* text, int& value);
// Finite values only.
void ParseFloat(const char* text, float& value);
// The first word after any blanks; false, word untouched, when there is none
// or it is longer than maxLength (a longer name is refused, not cut to
// another one).
bool ParseWord(const char* text, std::string& word, std::size_t maxLength);

} // namespace SettingLine

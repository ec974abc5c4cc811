// The Windows command line the runner hands to the entry, built from the
// launch arguments and the game's extra text.
#pragma once

#include <string>
#include <string_view>

namespace Zel {

// Two double quotes (an empty program path, which the entry never reads),
// then the arguments after the first, each after one space and without
// quoting, skipping process serial numbers ("-psn_..."), then the extra text
// after one space unless it starts with one.
std::string BuildCommandLine(int argumentCount, const char* const* arguments,
                             std::string_view extra);

// The part the entry sees: what follows the quoted program path and the one
// character after it.
char* EntryCommandLine(std::string& commandLine);

} // namespace Zel

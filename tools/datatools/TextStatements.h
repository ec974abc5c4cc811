// The line reader of the template builders' text forms: one statement a
// line, a keyword first; blank lines and lines starting with "#" are
// skipped.
#pragma once

#include <sstream>
#include <string>

namespace DataTools {

// Calls handle with each statement's keyword and the rest of its line;
// false with the line number when handle refuses one.
template <typename Handle>
bool ForEachStatement(const std::string& text, std::string& error, Handle handle)
{
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        std::istringstream words(line);
        std::string keyword;
        if (!(words >> keyword) || keyword[0] == '#') {
            continue;
        }
        if (!handle(keyword, words)) {
            error = "line " + std::to_string(number) + ": cannot read \"" + line + "\"";
            return false;
        }
    }
    return true;
}

} // namespace DataTools

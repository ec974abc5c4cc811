// The line reader of the template builders' text forms: one statement a
// line, a keyword first; blank lines and lines starting with "#" are
// skipped.
#pragma once

#include <cstdint>
#include <optional>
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

// The rest of the statement's line, without the blanks that lead it.
inline std::string RestOfStatement(std::istringstream& words)
{
    std::string rest;
    std::getline(words >> std::ws, rest);
    return rest;
}

// A number 0 to 255.
inline bool ReadByte(std::istringstream& words, std::uint8_t& value)
{
    unsigned number = 0;
    if (!(words >> number) || number > 255) {
        return false;
    }
    value = static_cast<std::uint8_t>(number);
    return true;
}

// 0 or 1.
inline bool ReadFlag(std::istringstream& words, std::optional<std::uint8_t>& value)
{
    std::uint8_t flag = 0;
    if (!ReadByte(words, flag) || flag > 1) {
        return false;
    }
    value = flag;
    return true;
}

// "lock <open DC> <key tag> [required]": a locked lock.
inline bool ReadLockStatement(std::istringstream& words, std::uint8_t& openLockDC, std::string& keyName,
                              std::uint8_t& locked, std::uint8_t& keyRequired)
{
    std::string required;
    if (!ReadByte(words, openLockDC) || !(words >> keyName)) {
        return false;
    }
    locked = 1;
    if (words >> required) {
        if (required != "required") {
            return false;
        }
        keyRequired = 1;
    }
    return true;
}

// "trap <type> <detect DC> <disarm DC> [reusable]": a live trap.
inline bool ReadTrapStatement(std::istringstream& words, std::uint8_t& trapType, std::uint8_t& detectDC,
                              std::uint8_t& disarmDC, std::uint8_t& trapFlag, std::uint8_t& oneShot)
{
    std::string reusable;
    if (!ReadByte(words, trapType) || !ReadByte(words, detectDC) || !ReadByte(words, disarmDC)) {
        return false;
    }
    trapFlag = 1;
    if (words >> reusable) {
        if (reusable != "reusable") {
            return false;
        }
        oneShot = 0;
    }
    return true;
}


} // namespace DataTools

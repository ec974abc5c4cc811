/*
 * Reads single setting lines: ValueAfter finds the text behind a keyword, and the parsers turn
 * that text into a value for the caller's variable.
 */
#include "render/textures/SettingLineParsers.h"

#include <cstdint>

#include "render/models/TextValueParsers.h"

namespace SettingLine {

namespace {

bool EndsWord(char c)
{
    return c == '\0' || c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

const char* ValueAfter(const char* line, const char* keyword)
{
    return MatchKeyword(line, keyword);
}

void ParseBool(const char* text, bool& value)
{
    std::uint8_t byte = value ? 1 : 0;
    if (ParseBoolByte(text, byte) != 0)
        value = byte != 0;
}

void ParseInt(const char* text, int& value)
{
    ::ParseInt(text, value);
}

void ParseIntOrBool(const char* text, int& value)
{
    ::ParseIntOrBool(text, value);
}

void ParseFloat(const char* text, float& value)
{
    ::ParseFloat(text, value);
}

bool ParseWord(const char* text, std::string& word, std::size_t maxLength)
{
    // The terminator is tested separately because EndsWord counts it as an end too, and skipping
    // it would run past the text.
    while (*text != '\0' && EndsWord(*text))
        ++text;
    std::size_t length = 0;
    while (!EndsWord(text[length]))
        ++length;
    if (length == 0 || length > maxLength)
        return false;
    word.assign(text, length);
    return true;
}

} // namespace SettingLine

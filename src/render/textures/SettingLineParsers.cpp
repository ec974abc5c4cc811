#include "render/textures/SettingLineParsers.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/WinRuntime.h"

namespace SettingLine {

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool EndsWord(char c)
{
    return c == '\0' || c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The first word of text: its start and length.
std::size_t WordAt(const char*& text)
{
    while (IsBlank(*text) || *text == '\r' || *text == '\n')
        ++text;
    std::size_t length = 0;
    while (!EndsWord(text[length]))
        ++length;
    return length;
}

bool WordIs(const char* word, std::size_t length, const char* expected)
{
    return length == std::strlen(expected) && _strnicmp(word, expected, static_cast<int>(length)) == 0;
}

} // namespace

const char* ValueAfter(const char* line, const char* keyword)
{
    const std::size_t length = std::strlen(keyword);
    if (_strnicmp(line, keyword, static_cast<int>(length)) != 0 || !EndsWord(line[length]))
        return nullptr;
    return line + length;
}

void ParseBool(const char* text, bool& value)
{
    const std::size_t length = WordAt(text);
    if (WordIs(text, length, "true") || WordIs(text, length, "1"))
        value = true;
    else if (WordIs(text, length, "false") || WordIs(text, length, "0"))
        value = false;
}

void ParseInt(const char* text, int& value)
{
    int parsed = 0;
    if (std::sscanf(text, " %d", &parsed) == 1)
        value = parsed;
}

void ParseIntOrBool(const char* text, int& value)
{
    const char* word = text;
    const std::size_t length = WordAt(word);
    if (WordIs(word, length, "TRUE"))
        value = 1;
    else if (WordIs(word, length, "FALSE"))
        value = 0;
    else
        ParseInt(text, value);
}

void ParseFloat(const char* text, float& value)
{
    float parsed = 0.0f;
    if (std::sscanf(text, " %f", &parsed) == 1 && std::isfinite(parsed))
        value = parsed;
}

bool ParseWord(const char* text, std::string& word, std::size_t maxLength)
{
    const std::size_t length = WordAt(text);
    if (length == 0 || length > maxLength)
        return false;
    word.assign(text, length);
    return true;
}

} // namespace SettingLine

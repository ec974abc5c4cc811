// Small pieces of the text walkmesh syntax that the room, door and
// placeable readers share: keyword tests, the start of a line, node names
// and the grid that room vertices snap to.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/WinRuntime.h"

namespace WalkmeshText {

// Room vertex x and y values that round to a whole number on a grid of
// 1/512 are made that whole number: n = x * 512 + 0.5, truncated toward
// zero; when n's low 9 bits are 0, x becomes n shifted right by 9.
inline float SnapToGrid(float value)
{
    const float scaled = value * 512.0f + 0.5f;
    // Outside the 32-bit range there is nothing to snap (and no conversion
    // may be made).
    if (!(scaled > -2147483648.0f && scaled < 2147483520.0f)) {
        return value;
    }
    const auto n = static_cast<std::int32_t>(scaled);
    return (n & 0x1FF) == 0 ? static_cast<float>(n >> 9) : value;
}

inline const char* SkipBlanks(const char* line, bool tabsToo)
{
    while (*line == ' ' || (tabsToo && *line == '\t')) {
        ++line;
    }
    return line;
}

inline bool StartsWith(const char* line, const char* keyword)
{
    return std::strncmp(line, keyword, std::strlen(keyword)) == 0;
}

inline bool StartsWithNoCase(const char* line, const char* keyword)
{
    const auto length = static_cast<int>(std::strlen(keyword));
    return std::strlen(line) >= static_cast<std::size_t>(length) && _strnicmp(line, keyword, length) == 0;
}

// The name of a node line ("node <kind> <name>"); null when the line is not
// one of that kind.
inline const char* NodeName(const char* line, const char* kind)
{
    if (!StartsWith(line, "node ")) {
        return nullptr;
    }
    const char* rest = line + 5;
    while (*rest == ' ' || *rest == '\t') {
        ++rest;
    }
    const std::size_t kindLength = std::strlen(kind);
    if (std::strncmp(rest, kind, kindLength) != 0 || (rest[kindLength] != ' ' && rest[kindLength] != '\t' &&
                                                      rest[kindLength] != '\0' && rest[kindLength] != '\r')) {
        return nullptr;
    }
    rest += kindLength;
    while (*rest == ' ' || *rest == '\t') {
        ++rest;
    }
    return rest;
}

// The part of a node name from its index-th character on; the empty text
// when the name is shorter.
inline const char* NameFrom(const char* name, std::size_t index)
{
    return std::strlen(name) >= index ? name + index : "";
}

} // namespace WalkmeshText

// The bytes of game message fields as the tests write them by hand: whole
// little-endian values, texts with their length, names of 16 bytes, and a
// record's header followed by its body.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Zel::Test {

inline std::vector<std::uint8_t> operator+(std::vector<std::uint8_t> head, const std::string& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

inline std::string U32(std::uint32_t value)
{
    return std::string{static_cast<char>(value), static_cast<char>(value >> 8), static_cast<char>(value >> 16),
                       static_cast<char>(value >> 24)};
}

inline std::string Text(const std::string& text)
{
    return U32(static_cast<std::uint32_t>(text.size())) + text;
}

inline std::string Name16(const std::string& name)
{
    return name + std::string(16 - name.size(), '\0');
}

} // namespace Zel::Test

// The bytes of game message fields as the tests write them by hand: whole
// little-endian values, texts with their length, names of 16 bytes, and a
// record's header followed by its body.
#pragma once

#include <cstdint>
#include <cstring>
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

// A Bool field: 4 bytes.
inline std::string Bool(bool value)
{
    return U32(value ? 1u : 0u);
}

inline std::string U8(std::uint8_t value)
{
    return std::string(1, static_cast<char>(value));
}

inline std::string U16(std::uint16_t value)
{
    return std::string{static_cast<char>(value), static_cast<char>(value >> 8)};
}

inline std::string F32(float value)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return U32(bits);
}

// A server object's id as the server writes it: the client form (bit 31
// set, the invalid id 0x7F000000 as it is) in 8 bytes.
inline std::string Id(std::uint32_t serverId)
{
    const std::uint32_t client = serverId == 0x7F000000u ? serverId : serverId | 0x80000000u;
    return U32(client) + U32(0);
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

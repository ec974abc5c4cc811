// Splits a fuzz input into the parts a target needs: single bytes, parts
// that carry their own 16-bit little-endian length (cut to what is left)
// and the rest. Past the end every read gives nothing, so any input splits.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    bool IsEmpty() const { return m_position >= m_size; }

    std::uint8_t TakeByte() { return IsEmpty() ? 0 : m_data[m_position++]; }

    std::string TakePart()
    {
        const std::size_t length = TakeByte() | std::size_t{TakeByte()} << 8;
        return TakeBytes(length);
    }

    std::string TakeRest() { return TakeBytes(m_size); }

private:
    std::string TakeBytes(std::size_t length)
    {
        length = std::min(length, m_size - std::min(m_position, m_size));
        std::string bytes(reinterpret_cast<const char*>(m_data) + m_position, length);
        m_position += length;
        return bytes;
    }

    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_position = 0;
};

// A fuzz target's own check of what the code under test promises; a broken
// promise is a finding.
inline void FuzzRequire(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

// Little-endian byte assembly for the file builders: each builder appends its
// records in file order and patches the offsets it only learns later. Tests
// use the peek and poke helpers to read a field of a built file and to
// corrupt it on purpose.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace DataTools {

class ByteWriter {
public:
    void PutU8(std::uint8_t value);
    void PutU16(std::uint16_t value);
    void PutU32(std::uint32_t value);
    void PutBytes(std::string_view bytes);
    void PutZeros(std::size_t count);
    // Exactly width bytes: the text cut to width, then zero bytes.
    void PutFixedText(std::string_view text, std::size_t width);
    // Overwrite bytes already written.
    void PatchU16(std::size_t offset, std::uint16_t value);
    void PatchU32(std::size_t offset, std::uint32_t value);

    std::size_t Size() const { return m_bytes.size(); }
    std::uint32_t Size32() const { return static_cast<std::uint32_t>(m_bytes.size()); }
    const std::string& Bytes() const { return m_bytes; }
    std::string Take() { return std::move(m_bytes); }

private:
    std::string m_bytes;
};

// The little-endian 32-bit value at offset; 0 when it lies past the end.
std::uint32_t PeekU32(std::string_view bytes, std::size_t offset);
// Overwrites the value at offset; does nothing when it lies past the end.
void PokeU32(std::string& bytes, std::size_t offset, std::uint32_t value);
void PokeU16(std::string& bytes, std::size_t offset, std::uint16_t value);

} // namespace DataTools

/*
 * Assembles byte strings with the low byte of each value first, whatever the host's byte order,
 * since every byte is cut out by shifting. The Put calls grow the writer's buffer; the Patch calls
 * and the free poke functions rewrite bytes already there through one shared bounds check and
 * never lengthen the string.
 */
#include "datatools/ByteWriter.h"

#include <algorithm>

namespace DataTools {

namespace {

template <typename T>
void PutLittleEndian(std::string& bytes, T value)
{
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

template <typename T>
void PokeLittleEndian(std::string& bytes, std::size_t offset, T value)
{
    // Testing the offset first keeps the unsigned subtraction from wrapping. In 10 bytes, a 32-bit
    // value at offset 8 finds 2 left and nothing is written, not even the half that fits.
    if (offset > bytes.size() || bytes.size() - offset < sizeof(T)) {
        return;
    }
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

} // namespace

void ByteWriter::PutU8(std::uint8_t value)
{
    m_bytes.push_back(static_cast<char>(value));
}

void ByteWriter::PutU16(std::uint16_t value)
{
    PutLittleEndian(m_bytes, value);
}

void ByteWriter::PutU32(std::uint32_t value)
{
    PutLittleEndian(m_bytes, value);
}

void ByteWriter::PutBytes(std::string_view bytes)
{
    m_bytes.append(bytes);
}

void ByteWriter::PutZeros(std::size_t count)
{
    m_bytes.append(count, '\0');
}

void ByteWriter::PutFixedText(std::string_view text, std::size_t width)
{
    const std::string_view kept = text.substr(0, std::min(text.size(), width));
    m_bytes.append(kept);
    PutZeros(width - kept.size());
}

void ByteWriter::PatchU16(std::size_t offset, std::uint16_t value)
{
    PokeLittleEndian(m_bytes, offset, value);
}

void ByteWriter::PatchU32(std::size_t offset, std::uint32_t value)
{
    PokeLittleEndian(m_bytes, offset, value);
}

std::uint32_t PeekU32(std::string_view bytes, std::size_t offset)
{
    if (offset > bytes.size() || bytes.size() - offset < 4) {
        return 0;
    }
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        // The step through unsigned char stops a byte of 0x80 or more from sign-extending into the
        // higher bits.
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[offset + i])) << (8 * i);
    }
    return value;
}

void PokeU32(std::string& bytes, std::size_t offset, std::uint32_t value)
{
    PokeLittleEndian(bytes, offset, value);
}

void PokeU16(std::string& bytes, std::size_t offset, std::uint16_t value)
{
    PokeLittleEndian(bytes, offset, value);
}

} // namespace DataTools

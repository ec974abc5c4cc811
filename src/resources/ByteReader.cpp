/*
 * Reads obtain a checked address from GetBytes before touching memory, and the record check
 * reduces to one call of Fits.
 */
#include "resources/ByteReader.h"

#include <cstring>
#include <limits>

#include "exobase/ByteOrder.h"

namespace {

constexpr std::uint64_t kTagLength = 4;

} // namespace

bool ByteReader::FitsRecords(std::uint64_t offset, std::uint64_t count, std::uint64_t recordSize,
                             std::uint64_t size)
{
    // Dividing first keeps the product from wrapping: 2^61 records of 8 bytes would multiply to 0
    // and pass. A zero record size must skip the division.
    if (recordSize != 0 && count > std::numeric_limits<std::uint64_t>::max() / recordSize) {
        return false;
    }
    return Fits(offset, count * recordSize, size);
}

bool ByteReader::ReadU16(std::uint64_t offset, std::uint16_t& value) const
{
    const std::uint8_t* bytes = GetBytes(offset, sizeof(value));
    if (bytes == nullptr) {
        return false;
    }
    // Copied rather than cast, since the offset may be odd.
    std::memcpy(&value, bytes, sizeof(value));
    FixByteOrderUInt16(&value);
    return true;
}

bool ByteReader::ReadU32(std::uint64_t offset, std::uint32_t& value) const
{
    const std::uint8_t* bytes = GetBytes(offset, sizeof(value));
    if (bytes == nullptr) {
        return false;
    }
    value = LoadU32(bytes);
    return true;
}

bool ByteReader::HasTag(std::uint64_t offset, const char* tag) const
{
    const std::uint8_t* bytes = GetBytes(offset, kTagLength);
    // The tag needs four readable characters, but no terminator.
    return bytes != nullptr && std::memcmp(bytes, tag, kTagLength) == 0;
}

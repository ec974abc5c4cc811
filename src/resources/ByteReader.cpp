#include "resources/ByteReader.h"

#include <cstring>
#include <limits>

#include "exobase/ByteOrder.h"

namespace {

constexpr std::uint64_t kTagLength = 4;

} // namespace

ByteReader::ByteReader(const std::uint8_t* data, std::uint64_t size)
    : m_data(data), m_size(data != nullptr ? size : 0)
{
}

ByteReader::ByteReader(const std::vector<std::uint8_t>& bytes)
    : ByteReader(bytes.data(), bytes.size())
{
}

bool ByteReader::Fits(std::uint64_t offset, std::uint64_t length, std::uint64_t size)
{
    return offset <= size && length <= size - offset;
}

bool ByteReader::FitsRecords(std::uint64_t offset, std::uint64_t count, std::uint64_t recordSize,
                             std::uint64_t size)
{
    if (recordSize != 0 && count > std::numeric_limits<std::uint64_t>::max() / recordSize) {
        return false;
    }
    return Fits(offset, count * recordSize, size);
}

bool ByteReader::Contains(std::uint64_t offset, std::uint64_t length) const
{
    return Fits(offset, length, m_size);
}

bool ByteReader::ReadU16(std::uint64_t offset, std::uint16_t& value) const
{
    const std::uint8_t* bytes = GetBytes(offset, sizeof(value));
    if (bytes == nullptr) {
        return false;
    }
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
    std::memcpy(&value, bytes, sizeof(value));
    FixByteOrderUInt32(&value);
    return true;
}

const std::uint8_t* ByteReader::GetBytes(std::uint64_t offset, std::uint64_t length) const
{
    return Contains(offset, length) ? m_data + offset : nullptr;
}

bool ByteReader::HasTag(std::uint64_t offset, const char* tag) const
{
    const std::uint8_t* bytes = GetBytes(offset, kTagLength);
    return bytes != nullptr && std::memcmp(bytes, tag, kTagLength) == 0;
}

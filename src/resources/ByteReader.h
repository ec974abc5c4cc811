// A bounds-checked view of bytes read from a file or held in memory. The
// archive readers (and the file formats after them) take every number of a
// file through one, so that no offset, count or size read from data is used
// before it is checked against the bytes that really exist. All checks are
// made in 64-bit arithmetic, where no sum of 32-bit fields can wrap.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "exobase/ByteOrder.h"

class ByteReader {
public:
    // The empty view.
    ByteReader() = default;
    ByteReader(const std::uint8_t* data, std::uint64_t size) : m_data(data), m_size(data != nullptr ? size : 0) {}
    explicit ByteReader(const std::vector<std::uint8_t>& bytes) : ByteReader(bytes.data(), bytes.size()) {}

    std::uint64_t GetSize() const { return m_size; }
    // True when length bytes from offset lie inside a region of size bytes.
    static bool Fits(std::uint64_t offset, std::uint64_t length, std::uint64_t size)
    {
        return offset <= size && length <= size - offset;
    }
    // True when count records of recordSize bytes from offset lie inside a
    // region of size bytes.
    static bool FitsRecords(std::uint64_t offset, std::uint64_t count, std::uint64_t recordSize,
                            std::uint64_t size);
    bool Contains(std::uint64_t offset, std::uint64_t length) const { return Fits(offset, length, m_size); }

    // The little-endian value at offset; false, value untouched, when its
    // bytes are not all inside the view.
    bool ReadU16(std::uint64_t offset, std::uint16_t& value) const;
    bool ReadU32(std::uint64_t offset, std::uint32_t& value) const;
    // The address of length bytes at offset; null when they are not all
    // inside the view.
    const std::uint8_t* GetBytes(std::uint64_t offset, std::uint64_t length) const
    {
        return Contains(offset, length) ? m_data + offset : nullptr;
    }
    // The little-endian word at an address whose four bytes were checked:
    // for readers that checked a whole block once.
    static std::uint32_t LoadU32(const std::uint8_t* bytes)
    {
        std::uint32_t value = 0;
        std::memcpy(&value, bytes, sizeof(value));
        return *FixByteOrderUInt32(&value);
    }
    // True when the four characters of tag stand at offset.
    bool HasTag(std::uint64_t offset, const char* tag) const;

private:
    const std::uint8_t* m_data = nullptr;
    std::uint64_t m_size = 0;
};

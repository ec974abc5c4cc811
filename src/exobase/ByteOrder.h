// Marks where file and message data change between their little-endian
// order and the host's. Every reader and writer of the archive, image,
// table, field-file and message formats and the binary model reader passes
// each multi-byte value through the helper of its width after reading it
// and before writing it. Each converts the value in place and returns the
// same pointer; on a little-endian host nothing changes.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>

namespace ExoByteOrder {

template <typename T>
T* Fix(T* value)
{
    if constexpr (std::endian::native == std::endian::big) {
        auto* bytes = reinterpret_cast<unsigned char*>(value);
        std::reverse(bytes, bytes + sizeof(T));
    }
    return value;
}

} // namespace ExoByteOrder

inline std::uint16_t* FixByteOrderUInt16(std::uint16_t* value)
{
    return ExoByteOrder::Fix(value);
}

inline std::int16_t* FixByteOrderInt16(std::int16_t* value)
{
    return ExoByteOrder::Fix(value);
}

inline std::uint32_t* FixByteOrderUInt32(std::uint32_t* value)
{
    return ExoByteOrder::Fix(value);
}

inline std::int32_t* FixByteOrderInt32(std::int32_t* value)
{
    return ExoByteOrder::Fix(value);
}

inline std::uint64_t* FixByteOrderUInt64(std::uint64_t* value)
{
    return ExoByteOrder::Fix(value);
}

inline float* FixByteOrderFloat(float* value)
{
    return ExoByteOrder::Fix(value);
}

// A pointer-sized field of a loaded model, 64 bits in the file.
inline void** FixByteOrderPointer(void** value)
{
    static_assert(sizeof(void*) == sizeof(std::uint64_t));
    return ExoByteOrder::Fix(value);
}

// The stored form of a localised text in a field file (CResGFF): after its
// size word, a string reference, a form count and the forms, each an id
// (2 x language + gender), a length and its characters, which must fill the
// size exactly. The file's own read and the field view both take it apart
// here, so that both check it alike.
#pragma once

#include <cstdint>

#include "resources/ByteReader.h"

// Calls form(id, chars, length) for each form of the size bytes in the
// order stored, after setting the string reference; false when the forms
// do not fill the bytes exactly (the forms before the fault were given).
template <typename Form>
bool ForEachGffLocTextForm(const std::uint8_t* bytes, std::uint32_t size, std::uint32_t& stringRef, Form form)
{
    constexpr std::uint64_t kWordSize = 4;
    if (!ByteReader::Fits(0, 2 * kWordSize, size)) {
        return false;
    }
    stringRef = ByteReader::LoadU32(bytes);
    const std::uint32_t formCount = ByteReader::LoadU32(bytes + kWordSize);
    std::uint64_t at = 2 * kWordSize;
    for (std::uint32_t index = 0; index < formCount; ++index) {
        if (!ByteReader::Fits(at, 2 * kWordSize, size)) {
            return false;
        }
        const auto id = static_cast<std::int32_t>(ByteReader::LoadU32(bytes + at));
        const std::uint32_t length = ByteReader::LoadU32(bytes + at + kWordSize);
        if (!ByteReader::Fits(at + 2 * kWordSize, length, size)) {
            return false;
        }
        form(id, reinterpret_cast<const char*>(bytes + at + 2 * kWordSize), length);
        at += 2 * kWordSize + length;
    }
    return at == size;
}

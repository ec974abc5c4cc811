// The name half of a resource key: 16 bytes, lower-cased, left-aligned and
// padded with zero bytes. Key tables, archive indexes, field files, game
// messages and resource holders store it by value, and the resource manager
// looks resources up by it: two names are the same exactly when their 16
// bytes are equal. A name of 16 characters has no terminator.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "exobase/ByteOrder.h"
#include "exobase/CExoText.h"

class CResName {
public:
    static constexpr int kLength = 16;
    // GetCString hands out the buffers of a ring of this many, so a few names
    // can be formatted in one message without allocating.
    static constexpr int kCStringBufferCount = 4;

    // The empty name.
    CResName();
    // As assigning the string to an empty name.
    CResName(const char* text);
    // min(length, 16) characters of the text, lower-cased.
    CResName(const CExoText& text);
    // As SetFromRawBytes.
    explicit CResName(const std::uint8_t* rawBytes);
    // min(length, 16) bytes copied unchanged (not lower-cased), the rest
    // zero: for fields whose contents are already in stored form. A null
    // buffer gives the empty name.
    CResName(const void* buffer, int length);
    CResName(const CResName& other) = default;

    // Each clears the name first, then copies lower-cased: the string up to
    // its terminator or 16 characters (null gives the empty name), or
    // min(length, 16) characters of the text.
    CResName& operator=(const char* text);
    CResName& operator=(const CExoText& text);
    // Copies all 16 bytes, lower-casing each one.
    CResName& operator=(const CResName& other);

    // Takes 16 bytes as they stand in a file or message: the characters
    // before the first zero byte are lower-cased and every byte after it is
    // cleared.
    void SetFromRawBytes(const std::uint8_t* rawBytes);
    // min(length, 16) bytes, the rest zero, as the (buffer, length)
    // constructor takes them; with lowerCase each is lower-cased, as
    // assigning such a name folds it. A null buffer gives the empty name.
    void SetStoredBytes(const void* buffer, int length, bool lowerCase)
    {
        // In two words held in registers: field readers take every name
        // they read through here, so it is inline and reads no byte past
        // the length.
        const auto* const bytes = static_cast<const std::uint8_t*>(buffer);
        const int count = bytes != nullptr ? std::clamp(length, 0, kLength) : 0;
        std::uint64_t words[2] = {LoadPartialWord(bytes, std::min(count, 8)),
                                  count > 8 ? LoadPartialWord(bytes + 8, count - 8) : 0};
        if (lowerCase) {
            words[0] = LowerCaseWord(words[0]);
            words[1] = LowerCaseWord(words[1]);
        }
        std::memcpy(m_chars, FixByteOrderUInt64(&words[0]), sizeof(words[0]));
        std::memcpy(m_chars + 8, FixByteOrderUInt64(&words[1]), sizeof(words[1]));
    }
    // The name's text with the suffix appended, lower-cased and cut to 16.
    void AppendText(const CExoText& suffix);

    // Not terminated when the name has 16 characters.
    const char* GetBytes() const { return m_chars; }
    CExoText GetText() const;
    // Copies the 16 bytes and a terminator into a buffer of kLength + 1.
    void CopyToBuffer(char* buffer) const;
    // The name, terminated, in the next buffer of a per-thread ring; the
    // pointer stays valid until kCStringBufferCount - 1 further calls.
    const char* GetCString() const;
    bool IsSet() const { return m_chars[0] != 0; }
    // The bytes before the first zero byte; 16 when there is none.
    int CountChars() const;
    // Whether a name read from a file, a save or a script may be used as a
    // resource name that becomes a file name (a module, a waypoint, a
    // movie): at most 16 characters, no folder separators, no "..". The
    // empty name passes.
    static bool IsPlainName(const CExoText& text);

    // All 16 bytes, no case folding.
    bool operator==(const CResName& other) const;
    bool operator!=(const CResName& other) const;
    // Case-insensitive, over the string's characters and its terminator, at
    // most 16 positions.
    bool operator==(const char* text) const;
    bool operator!=(const char* text) const;
    // Byte comparison without case folding over min(length + 1, 16) bytes,
    // so the text's terminator takes part when it is shorter than 16.
    bool operator!=(const CExoText& text) const;

private:
    // The count bytes (at most 8) as a little-endian word, the rest zero,
    // read without touching a byte past them.
    static std::uint64_t LoadPartialWord(const std::uint8_t* bytes, int count)
    {
        if (count >= 4) {
            // Two overlapping four-byte reads agree where they overlap.
            std::uint32_t low = 0;
            std::uint32_t high = 0;
            std::memcpy(&low, bytes, sizeof(low));
            std::memcpy(&high, bytes + count - 4, sizeof(high));
            return std::uint64_t{*FixByteOrderUInt32(&low)} |
                   (std::uint64_t{*FixByteOrderUInt32(&high)} << (8 * (count - 4)));
        }
        if (count == 0) {
            return 0;
        }
        return std::uint64_t{bytes[0]} | (std::uint64_t{bytes[count / 2]} << (8 * (count / 2))) |
               (std::uint64_t{bytes[count - 1]} << (8 * (count - 1)));
    }
    // AsciiLower on each byte of the word at once.
    static std::uint64_t LowerCaseWord(std::uint64_t word)
    {
        constexpr std::uint64_t kOnes = 0x0101010101010101;
        constexpr std::uint64_t kHighBits = 0x80 * kOnes;
        // Each byte's low seven bits, moved up so that the high bit tells
        // whether they reach 'A', and whether they pass 'Z'; bytes with the
        // high bit set are no ASCII letters.
        const std::uint64_t low = word & ~kHighBits;
        const std::uint64_t fromA = low + (0x80 - 'A') * kOnes;
        const std::uint64_t pastZ = low + (0x80 - 'Z' - 1) * kOnes;
        const std::uint64_t upper = fromA & ~pastZ & ~word & kHighBits;
        return word | (upper >> 2);
    }

    void Clear();
    // Copies count characters, lower-cased, into a cleared name.
    void StoreLowerCase(const char* text, int count);

    char m_chars[kLength];
};

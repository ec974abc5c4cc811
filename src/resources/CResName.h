// The name half of a resource key: 16 bytes, lower-cased, left-aligned and
// padded with zero bytes. Key tables, archive indexes, field files, game
// messages and resource holders store it by value, and the resource manager
// looks resources up by it: two names are the same exactly when their 16
// bytes are equal. A name of 16 characters has no terminator.
#pragma once

#include <cstdint>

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
    void Clear();
    // Copies count characters, lower-cased, into a cleared name.
    void StoreLowerCase(const char* text, int count);

    char m_chars[kLength];
};

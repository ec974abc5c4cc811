// The engine's one string type: an owned, zero-terminated single-byte buffer
// with value semantics. Every layer passes names, paths, settings values,
// messages and displayed text as CExoText.
//
// The capacity is the size of the buffer: length + 1 when freshly allocated,
// larger when assignment or Format reused a bigger buffer. The empty text has
// no buffer; a few operations leave a one-byte buffer holding only the
// terminator, which reads as empty everywhere except in the case-insensitive
// comparisons.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>

// The ASCII letter lower-cased, every other byte as it is, whatever locale
// the program runs in: names, tags and labels fold only ASCII letters.
char AsciiLower(char c);

class CExoText {
public:
    CExoText() = default;
    CExoText(const char* source);
    // Copies at most count characters, stopping early at a terminator, into a
    // buffer of count + 1 bytes.
    CExoText(const char* source, int count);
    // The decimal form of the value.
    explicit CExoText(int value);
    CExoText(const CExoText& source);
    // Takes over the source's buffer exactly as it is; the source is left empty.
    CExoText(CExoText&& source) noexcept;
    ~CExoText() = default;

    CExoText& operator=(const CExoText& source);
    // Follows the copy rule (an empty source empties the text, a large enough
    // buffer is kept) and takes the source's buffer where a copy would have
    // allocated.
    CExoText& operator=(CExoText&& source) noexcept;
    CExoText& operator=(const char* source);
    // The characters as the counted constructor takes them (at most count,
    // the text ending early at a terminator), keeping the buffer when the
    // count fits.
    void Assign(const char* source, std::uint32_t count)
    {
        // As in the counted constructor, the buffer holds all count
        // characters; the text ends at the first terminator among them, so a
        // text that starts with one is the empty text.
        if (source == nullptr || count == 0 || source[0] == '\0') {
            Release();
            return;
        }
        AssignChars(source, count);
    }

    // Byte-wise comparisons; the empty text, an empty zero-terminated string
    // and a null pointer are the same value.
    bool operator==(const CExoText& other) const;
    bool operator==(const char* other) const;
    bool operator!=(const CExoText& other) const;
    bool operator!=(const char* other) const;
    bool operator<(const CExoText& other) const;
    bool operator>(const CExoText& other) const;
    bool operator<=(const CExoText& other) const;
    bool operator>=(const CExoText& other) const;

    // Case-insensitive comparisons, which tell a text without a buffer from
    // one holding only the terminator.
    bool EqualsNoCaseAscii(const CExoText& other) const;
    bool EqualsNoCase(const char* other) const;
    bool PrefixEqualsNoCase(const CExoText& other, int count) const;

    // Never null: the empty text gives an empty zero-terminated string.
    const char* GetChars() const;
    int Length() const;
    bool IsEmpty() const;
    std::uint32_t Capacity() const { return m_capacity; }
    char GetChar(int position) const;
    // Leading white space, a sign and decimal digits; 0 without digits, and
    // the nearer end of the int range beyond it.
    int ToInt() const;
    float ToFloat() const;

    // Positions at or after start; -1 when not found or start is out of range.
    int FindSubstring(const CExoText& other, int start = 0) const;
    int FindCharacter(char character, int start = 0) const;

    CExoText operator+(const CExoText& other) const;
    CExoText Left(int count) const;
    CExoText Right(int count) const;
    // A negative count, or one past the end, means up to the end.
    CExoText Mid(int start, int count) const;
    CExoText ToLower() const;
    CExoText ToUpper() const;

    // printf-style formatting into the text, reusing its buffer when it is
    // large enough. A formatter error leaves the text unchanged.
    void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Size of the calling thread's format scratch buffer; 0 before its first
    // Format.
    static std::uint32_t FormatScratchSize();

    // Inserts other before position; inserting at or past the end does nothing.
    void InsertAt(const CExoText& other, int position);
    // Removes every byte outside the allowed set, in place. With lowerCase the
    // ASCII letters are lower-cased first and the set is lower-case letters,
    // digits, the apostrophe, the Latin-1 letters, '_' and '-'; without it,
    // ASCII letters and digits. Returns true when something was removed.
    bool StripInvalidCharacters(bool lowerCase, bool allowAddressMarks, bool allowPunctuation);

private:
    // Replaces the buffer by a new one of size bytes (contents undefined).
    void Allocate(std::uint32_t size);
    void Release()
    {
        m_buffer.reset();
        m_capacity = 0;
    }
    // The assignment rule shared by every operator= and Assign: keep the
    // buffer when the length characters fit, otherwise free it and allocate
    // exactly length + 1 bytes. The source needs no terminator.
    void AssignChars(const char* source, std::uint32_t length)
    {
        if (length == 0) {
            Release();
            return;
        }
        const std::uint32_t size = length + 1;
        if (size > m_capacity) {
            // The new buffer is filled before the old one goes, so a source
            // that points into this text stays readable.
            std::unique_ptr<char[]> fresh(new char[size]);
            std::memcpy(fresh.get(), source, length);
            fresh[length] = '\0';
            m_buffer = std::move(fresh);
            m_capacity = size;
            return;
        }
        // The source may be a tail of this very buffer.
        std::memmove(m_buffer.get(), source, length);
        m_buffer[length] = '\0';
    }
    static CExoText TerminatorOnly();

    std::unique_ptr<char[]> m_buffer;
    std::uint32_t m_capacity = 0;
};

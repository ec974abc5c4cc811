// The engine's one string type: an owned, zero-terminated single-byte buffer
// with value semantics. Every layer passes names, paths, settings values,
// messages and displayed text as CExoText.
//
// A text of fewer than kInlineSize characters lives in a buffer inside the
// object, so names, tags and labels cost no allocation; a longer one has a
// buffer of its own. The capacity is the size of the buffer: kInlineSize for
// the inner one; for a buffer of its own length + 1 when freshly allocated,
// larger when assignment or Format reused a bigger buffer. The empty text has
// no buffer; a few operations leave a buffer holding only the terminator,
// which reads as empty everywhere except in the case-insensitive
// comparisons.
//
// Moving a text takes a buffer of its own as it is (its characters stay
// where they are); the characters of a text in the inner buffer move with
// the object.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>

// The ASCII letter lower-cased, every other byte as it is, whatever locale
// the program runs in: names, tags and labels fold only ASCII letters.
// Inline, as resource names fold every character they copy.
inline char AsciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

class CExoText {
public:
    // The size of the buffer inside the object, terminator included.
    static constexpr std::uint32_t kInlineSize = 24;

    // User-provided, so that a const object of a class holding a text may be
    // default-initialised.
    CExoText() noexcept {}
    CExoText(const char* source);
    // Copies at most count characters, stopping early at a terminator, into a
    // buffer of count + 1 bytes.
    CExoText(const char* source, int count);
    // The decimal form of the value.
    explicit CExoText(int value);
    CExoText(const CExoText& source);
    // Takes over the source's buffer exactly as it is; the source is left empty.
    CExoText(CExoText&& source) noexcept { TakeBuffer(source); }
    ~CExoText() { Release(); }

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
    bool HasOwnBuffer() const { return m_capacity > kInlineSize; }
    // The buffer; only for a text that has one.
    char* Chars() { return HasOwnBuffer() ? m_heap : m_inline; }
    const char* Chars() const { return HasOwnBuffer() ? m_heap : m_inline; }
    // Replaces the buffer by one of at least size bytes, the inner one when
    // it is large enough (contents undefined).
    void Allocate(std::uint32_t size);
    void Release()
    {
        if (HasOwnBuffer()) {
            delete[] m_heap;
        }
        m_capacity = 0;
    }
    // Frees this text's buffer and takes the source's as it is, leaving the
    // source empty; the source is another text.
    void TakeBuffer(CExoText& source) noexcept
    {
        Release();
        if (source.HasOwnBuffer()) {
            m_heap = source.m_heap;
        } else if (source.m_capacity != 0) {
            std::memcpy(m_inline, source.m_inline, kInlineSize);
        }
        m_capacity = source.m_capacity;
        source.m_capacity = 0;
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
            if (size <= kInlineSize) {
                // Only a text without a buffer has a capacity below the inner
                // buffer's, and no source lies in it.
                std::memcpy(m_inline, source, length);
                m_inline[length] = '\0';
                m_capacity = kInlineSize;
                return;
            }
            // The new buffer is filled before the old one goes, so a source
            // that points into this text stays readable.
            char* const fresh = new char[size];
            std::memcpy(fresh, source, length);
            fresh[length] = '\0';
            Release();
            m_heap = fresh;
            m_capacity = size;
            return;
        }
        // The source may be a tail of this very buffer.
        char* const chars = Chars();
        std::memmove(chars, source, length);
        chars[length] = '\0';
    }
    static CExoText TerminatorOnly();

    // Which member holds the characters follows from the capacity alone: none
    // at 0, m_inline at kInlineSize, m_heap above it.
    union {
        char* m_heap = nullptr;
        char m_inline[kInlineSize];
    };
    std::uint32_t m_capacity = 0;
};

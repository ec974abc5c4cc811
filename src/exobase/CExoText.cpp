#include "exobase/CExoText.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>

#include "platform/WinRuntime.h"

namespace {

// The format scratch buffer starts at this size and grows by it.
constexpr std::uint32_t kFormatScratchStep = 1024;

// Room for the decimal form of any 32-bit value, sign and terminator included.
constexpr std::size_t kIntegerDigitsSize = 12;

// Latin-1 letters that player names and file-name bases may keep.
constexpr std::string_view kLatin1Letters =
    "\xDF\xE9\xC9\xE8\xC8\xC7\xE7\xF9\xD9\xF1\xD1\xE0\xC0\xC4\xE4\xDC\xFC\xD6\xF6";
constexpr std::string_view kLowerCaseLetters = "abcdefghijklmnopqrstuvwxyz";
constexpr std::string_view kUpperCaseLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view kDigits = "0123456789";

// Grows only, one step at a time, and is kept for the life of its thread so
// that repeated formatting does not allocate. Each thread has its own: Format
// is mostly a main-thread call, but the resource prefetch thread formats
// texts too, and an unguarded shared buffer would be overwritten under it.
struct FormatScratch {
    std::unique_ptr<char[]> buffer;
    std::uint32_t size = 0;

    void Resize(std::uint32_t newSize)
    {
        buffer.reset();
        buffer.reset(new char[newSize]);
        size = newSize;
    }
};

thread_local FormatScratch t_formatScratch;

char AsciiUpper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

using ByteSet = std::array<bool, 256>;

void Allow(ByteSet& set, std::string_view bytes)
{
    for (const char byte : bytes) {
        set[static_cast<unsigned char>(byte)] = true;
    }
}

ByteSet AllowedBytes(bool lowerCase, bool allowAddressMarks, bool allowPunctuation)
{
    ByteSet set{};
    if (lowerCase) {
        Allow(set, kLowerCaseLetters);
        Allow(set, kDigits);
        Allow(set, "'");
        Allow(set, kLatin1Letters);
        Allow(set, "_-");
    } else {
        Allow(set, kUpperCaseLetters);
        Allow(set, kLowerCaseLetters);
        Allow(set, kDigits);
    }
    if (allowAddressMarks) {
        Allow(set, "@.");
    }
    if (allowPunctuation) {
        Allow(set, ".',");
        Allow(set, kLatin1Letters);
        Allow(set, "_- ");
    }
    return set;
}

} // namespace

CExoText::CExoText(const char* source)
{
    if (source != nullptr) {
        AssignChars(source, static_cast<std::uint32_t>(std::strlen(source)));
    }
}

CExoText::CExoText(const char* source, int count)
{
    if (source == nullptr || count < 1) {
        return;
    }
    const auto size = static_cast<std::uint32_t>(count) + 1;
    Allocate(size);
    // strncpy stops at a terminator and zero-fills the rest of the count.
    char* const chars = Chars();
    std::strncpy(chars, source, size - 1);
    chars[size - 1] = '\0';
}

CExoText::CExoText(int value)
{
    char digits[kIntegerDigitsSize];
    std::snprintf(digits, sizeof digits, "%i", value);
    AssignChars(digits, static_cast<std::uint32_t>(std::strlen(digits)));
}

CExoText::CExoText(const CExoText& source)
    : CExoText(source.GetChars())
{
}

CExoText& CExoText::operator=(const CExoText& source)
{
    if (this != &source) {
        AssignChars(source.GetChars(), static_cast<std::uint32_t>(source.Length()));
    }
    return *this;
}

CExoText& CExoText::operator=(CExoText&& source) noexcept
{
    if (this == &source) {
        return *this;
    }
    const auto length = static_cast<std::uint32_t>(source.Length());
    // A source in its inner buffer fits this text's inner buffer, which
    // costs no allocation either.
    if (length != 0 && length + 1 > m_capacity && source.HasOwnBuffer()) {
        TakeBuffer(source);
        return *this;
    }
    AssignChars(source.GetChars(), length);
    source.Release();
    return *this;
}

CExoText& CExoText::operator=(const char* source)
{
    const char* chars = source != nullptr ? source : "";
    AssignChars(chars, static_cast<std::uint32_t>(std::strlen(chars)));
    return *this;
}

void CExoText::Allocate(std::uint32_t size)
{
    Release();
    if (size <= kInlineSize) {
        m_capacity = kInlineSize;
        return;
    }
    m_heap = new char[size];
    m_capacity = size;
}

CExoText CExoText::TerminatorOnly()
{
    CExoText text;
    text.Allocate(1);
    text.Chars()[0] = '\0';
    return text;
}

bool CExoText::operator==(const CExoText& other) const
{
    return std::strcmp(GetChars(), other.GetChars()) == 0;
}

bool CExoText::operator==(const char* other) const
{
    return std::strcmp(GetChars(), other != nullptr ? other : "") == 0;
}

bool CExoText::operator!=(const CExoText& other) const
{
    return !(*this == other);
}

bool CExoText::operator!=(const char* other) const
{
    return !(*this == other);
}

// With the empty text read as "", strcmp alone gives every ordering rule:
// the empty text sorts before any other and equals only itself.
bool CExoText::operator<(const CExoText& other) const
{
    return std::strcmp(GetChars(), other.GetChars()) < 0;
}

bool CExoText::operator>(const CExoText& other) const
{
    return std::strcmp(GetChars(), other.GetChars()) > 0;
}

bool CExoText::operator<=(const CExoText& other) const
{
    return std::strcmp(GetChars(), other.GetChars()) <= 0;
}

bool CExoText::operator>=(const CExoText& other) const
{
    return std::strcmp(GetChars(), other.GetChars()) >= 0;
}

bool CExoText::EqualsNoCaseAscii(const CExoText& other) const
{
    if (other.m_capacity == 0) {
        return m_capacity == 0;
    }
    if (m_capacity == 0) {
        return false;
    }
    const int length = Length();
    if (length != other.Length()) {
        return false;
    }
    const char* const chars = Chars();
    const char* const otherChars = other.Chars();
    for (int i = 0; i < length; ++i) {
        if (AsciiLower(chars[i]) != AsciiLower(otherChars[i])) {
            return false;
        }
    }
    return true;
}

bool CExoText::EqualsNoCase(const char* other) const
{
    if (m_capacity == 0 || other == nullptr) {
        return m_capacity == 0 && other == nullptr;
    }
    return _stricmp(Chars(), other) == 0;
}

bool CExoText::PrefixEqualsNoCase(const CExoText& other, int count) const
{
    if (m_capacity == 0) {
        return false;
    }
    return _strnicmp(other.GetChars(), Chars(), count) == 0;
}

const char* CExoText::GetChars() const
{
    return m_capacity != 0 ? Chars() : "";
}

int CExoText::Length() const
{
    return static_cast<int>(std::strlen(GetChars()));
}

bool CExoText::IsEmpty() const
{
    return m_capacity == 0 || Chars()[0] == '\0';
}

char CExoText::GetChar(int position) const
{
    if (position < 0 || position >= Length()) {
        return '\0';
    }
    return Chars()[position];
}

int CExoText::ToInt() const
{
    // atoi's overflow is undefined; beyond the int range the value stops
    // at its nearer end.
    const long long value = std::strtoll(GetChars(), nullptr, 10);
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

float CExoText::ToFloat() const
{
    // A double beyond the float range is undefined to narrow; it becomes
    // the infinity of its sign, as the hardware would round it.
    const double value = std::atof(GetChars());
    if (std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max())) {
        constexpr float kInfinity = std::numeric_limits<float>::infinity();
        return value > 0.0 ? kInfinity : -kInfinity;
    }
    return static_cast<float>(value);
}

int CExoText::FindSubstring(const CExoText& other, int start) const
{
    if (IsEmpty() || other.IsEmpty() || start < 0 || start > Length()) {
        return -1;
    }
    const char* const chars = Chars();
    const char* found = std::strstr(chars + start, other.Chars());
    return found != nullptr ? static_cast<int>(found - chars) : -1;
}

int CExoText::FindCharacter(char character, int start) const
{
    // strchr would find the terminator itself.
    if (character == '\0' || IsEmpty() || start < 0 || start > Length()) {
        return -1;
    }
    const char* const chars = Chars();
    const char* found = std::strchr(chars + start, character);
    return found != nullptr ? static_cast<int>(found - chars) : -1;
}

CExoText CExoText::operator+(const CExoText& other) const
{
    if (other.IsEmpty()) {
        return *this;
    }
    if (IsEmpty()) {
        return other;
    }
    const auto length = static_cast<std::uint32_t>(Length());
    const auto otherLength = static_cast<std::uint32_t>(other.Length());
    CExoText joined;
    joined.Allocate(length + otherLength + 1);
    std::memcpy(joined.Chars(), Chars(), length);
    std::memcpy(joined.Chars() + length, other.Chars(), otherLength + 1);
    return joined;
}

CExoText CExoText::Left(int count) const
{
    if (count < 0 || IsEmpty()) {
        return {};
    }
    if (count == 0) {
        return TerminatorOnly();
    }
    return CExoText(Chars(), std::min(count, Length()));
}

CExoText CExoText::Right(int count) const
{
    if (count < 0 || IsEmpty()) {
        return {};
    }
    if (count == 0) {
        return TerminatorOnly();
    }
    const int length = Length();
    const int taken = std::min(count, length);
    return CExoText(Chars() + length - taken, taken);
}

CExoText CExoText::Mid(int start, int count) const
{
    const int length = Length();
    if (start < 0 || start >= length || count == 0) {
        return {};
    }
    // A count past the end takes the rest of the text. Sizing the new buffer
    // by the count instead would let a caller's "everything from here" count
    // such as INT_MAX allocate and clear gigabytes.
    const int rest = length - start;
    return CExoText(GetChars() + start, count < 0 ? rest : std::min(count, rest));
}

CExoText CExoText::ToLower() const
{
    CExoText lowered(*this);
    char* const chars = lowered.m_capacity != 0 ? lowered.Chars() : nullptr;
    for (std::uint32_t i = 0; chars != nullptr && chars[i] != '\0'; ++i) {
        chars[i] = AsciiLower(chars[i]);
    }
    return lowered;
}

CExoText CExoText::ToUpper() const
{
    CExoText raised(*this);
    char* const chars = raised.m_capacity != 0 ? raised.Chars() : nullptr;
    for (std::uint32_t i = 0; chars != nullptr && chars[i] != '\0'; ++i) {
        chars[i] = AsciiUpper(chars[i]);
    }
    return raised;
}

void CExoText::Format(const char* format, ...)
{
    if (format == nullptr) {
        return;
    }
    FormatScratch& scratch = t_formatScratch;
    if (!scratch.buffer) {
        scratch.Resize(kFormatScratchStep);
    }
    int count = 0;
    for (;;) {
        va_list arguments;
        va_start(arguments, format);
        errno = 0;
        count = _vsnprintf(scratch.buffer.get(), scratch.size, format, arguments);
        va_end(arguments);
        // The formatter answers -1 both for output that does not fit and for
        // an error such as a wide character the locale cannot encode; only the
        // error sets errno. Growing on an error would never end.
        if (count != -1 || errno != 0) {
            break;
        }
        scratch.Resize(scratch.size + kFormatScratchStep);
    }
    if (count < 0) {
        return;
    }
    // Output that fills the scratch buffer exactly is not terminated there, so
    // the count, not a terminator, says how much to take.
    const auto length = static_cast<std::uint32_t>(count);
    if (m_capacity < length + 1) {
        Allocate(length + 1);
    }
    char* const chars = Chars();
    std::memcpy(chars, scratch.buffer.get(), length);
    chars[length] = '\0';
}

std::uint32_t CExoText::FormatScratchSize()
{
    return t_formatScratch.size;
}

void CExoText::InsertAt(const CExoText& other, int position)
{
    if (other.IsEmpty() || IsEmpty() || position < 0) {
        return;
    }
    const int length = Length();
    if (position >= length) {
        return;
    }
    const auto before = static_cast<std::uint32_t>(position);
    const auto after = static_cast<std::uint32_t>(length - position);
    const auto otherLength = static_cast<std::uint32_t>(other.Length());
    const std::uint32_t size = before + otherLength + after + 1;
    // Built apart from the old buffer, which other may be.
    CExoText joined;
    joined.Allocate(size);
    char* const chars = joined.Chars();
    std::memcpy(chars, Chars(), before);
    std::memcpy(chars + before, other.Chars(), otherLength);
    std::memcpy(chars + before + otherLength, Chars() + before, after + 1);
    TakeBuffer(joined);
}

bool CExoText::StripInvalidCharacters(bool lowerCase, bool allowAddressMarks, bool allowPunctuation)
{
    if (IsEmpty()) {
        return false;
    }
    const ByteSet allowed = AllowedBytes(lowerCase, allowAddressMarks, allowPunctuation);
    char* const text = Chars();
    std::size_t length = std::strlen(text);
    bool removed = false;
    std::size_t position = 0;
    while (position < length) {
        if (lowerCase) {
            text[position] = AsciiLower(text[position]);
        }
        if (allowed[static_cast<unsigned char>(text[position])]) {
            ++position;
            continue;
        }
        // Shift the rest, terminator included, over the removed byte.
        std::memmove(text + position, text + position + 1, length - position);
        --length;
        removed = true;
    }
    return removed;
}

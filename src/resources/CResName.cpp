/*
 * Builds, compares and prints fixed 16-byte names. The assignments from text clear all the bytes
 * before storing, so no remains of a longer old name survive to upset the bytewise comparison. Not
 * every comparison folds case: the one with a C string does, the others take the bytes as they
 * stand.
 */
#include "resources/CResName.h"

#include <algorithm>
#include <cstring>
#include <string_view>

CResName::CResName()
{
    // The array has no initialiser, so its bytes are indeterminate until this runs.
    Clear();
}

CResName::CResName(const char* text)
{
    *this = text;
}

CResName::CResName(const CExoText& text)
{
    *this = text;
}

CResName::CResName(const std::uint8_t* rawBytes)
{
    SetFromRawBytes(rawBytes);
}

CResName::CResName(const void* buffer, int length)
{
    SetStoredBytes(buffer, length, false);
}

CResName& CResName::operator=(const char* text)
{
    Clear();
    if (text != nullptr) {
        // The bound keeps the scan within 16 characters, so a longer string is cut.
        StoreLowerCase(text, static_cast<int>(strnlen(text, kLength)));
    }
    return *this;
}

CResName& CResName::operator=(const CExoText& text)
{
    Clear();
    StoreLowerCase(text.GetChars(), std::min(text.Length(), kLength));
    return *this;
}

CResName& CResName::operator=(const CResName& other)
{
    for (int i = 0; i < kLength; ++i) {
        m_chars[i] = AsciiLower(other.m_chars[i]);
    }
    return *this;
}

void CResName::SetFromRawBytes(const std::uint8_t* rawBytes)
{
    Clear();
    if (rawBytes == nullptr) {
        return;
    }
    const char* const chars = reinterpret_cast<const char*>(rawBytes);
    StoreLowerCase(chars, static_cast<int>(strnlen(chars, kLength)));
}

void CResName::AppendText(const CExoText& suffix)
{
    *this = (GetText() + suffix).ToLower();
}

CExoText CResName::GetText() const
{
    return CExoText(m_chars, CountChars());
}

void CResName::CopyToBuffer(char* buffer) const
{
    std::memcpy(buffer, m_chars, kLength);
    buffer[kLength] = 0;
}

const char* CResName::GetCString() const
{
    thread_local char ring[kCStringBufferCount][kLength + 1];
    thread_local int index = 0;
    // The index advances before use, so the fourth call after this one overwrites the buffer
    // returned here.
    index = (index + 1) % kCStringBufferCount;
    CopyToBuffer(ring[index]);
    return ring[index];
}

int CResName::CountChars() const
{
    return static_cast<int>(strnlen(m_chars, kLength));
}

bool CResName::IsPlainName(const CExoText& text)
{
    // The view ends at the first zero byte, so characters behind one are not judged.
    const std::string_view name(text.GetChars());
    return name.size() <= static_cast<std::size_t>(kLength) && name.find_first_of("/\\:") == std::string_view::npos &&
           name.find("..") == std::string_view::npos;
}

bool CResName::operator==(const CResName& other) const
{
    return std::memcmp(m_chars, other.m_chars, kLength) == 0;
}

bool CResName::operator!=(const CResName& other) const
{
    return !(*this == other);
}

bool CResName::operator==(const char* text) const
{
    if (text == nullptr) {
        return !IsSet();
    }
    // Comparing "abc" ends at position 3, where both sides must be zero, so "abcd" does not match.
    // After 16 equal positions the loop ends, so a longer string matches on its first 16
    // characters.
    for (int i = 0; i < kLength; ++i) {
        if (AsciiLower(text[i]) != AsciiLower(m_chars[i])) {
            return false;
        }
        if (text[i] == 0) {
            break;
        }
    }
    return true;
}

bool CResName::operator!=(const char* text) const
{
    return !(*this == text);
}

bool CResName::operator!=(const CExoText& text) const
{
    // For "abc" four bytes are compared, so a name "abcd" differs at the terminator. Upper case in
    // the text counts as a difference.
    const int count = std::min(text.Length() + 1, kLength);
    return std::memcmp(m_chars, text.GetChars(), static_cast<std::size_t>(count)) != 0;
}

void CResName::Clear()
{
    std::memset(m_chars, 0, kLength);
}

void CResName::StoreLowerCase(const char* text, int count)
{
    // The count must not exceed 16, which the callers ensure.
    for (int i = 0; i < count; ++i) {
        m_chars[i] = AsciiLower(text[i]);
    }
}

// Text encoding conversion for the porting layer: the engine's 8-bit strings,
// 32-bit wide strings and 16-bit strings converted between a fixed table of
// encodings through iconv; the Windows code-page mapping behind
// MultiByteToWideChar and WideCharToMultiByte; and two small string helpers,
// printf-style formatting and replace-all.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace Zel {

// Encoding numbers. Every number outside 1-20 also means UTF-8.
enum Encoding : std::uint32_t {
    kEncodingUTF8 = 0,
    kEncodingUCS2LE = 1,
    kEncodingUCS2BE = 2,
    kEncodingUCS2 = 3,
    kEncodingUTF16LE = 4,
    kEncodingUTF16BE = 5,
    kEncodingUTF16 = 6,
    kEncodingUTF32LE = 7, // the form of wchar_t text
    kEncodingUTF32BE = 8,
    kEncodingUTF32 = 9,
    kEncodingASCII = 10,
    kEncodingCP932 = 11,
    kEncodingCP949 = 12,
    kEncodingCP950 = 13,
    kEncodingCP936 = 14,
    kEncodingCP1250 = 15,
    kEncodingCP1251 = 16,
    kEncodingCP1252 = 17,
    kEncodingMacRoman = 18,
    kEncodingISOLatin1 = 19,
    kEncodingSystem = 20, // the system code page, resolved before use
};

// A conversion's source and target encoding, passed by value.
struct StrConv {
    std::uint32_t from;
    std::uint32_t to;
};

// The system code page: computed once, on first use, from the application's
// language index, then kept for the life of the process.
std::uint32_t GetSystemEncoding();
// The system code page a language index selects.
std::uint32_t EncodingForLanguage(int languageIndex);
// The encoding number of a Windows code page (0, 1 and 3 give the system code
// page; unknown pages, 65001 included, give UTF-8).
std::uint32_t EncodingForCodePage(std::uint32_t codePage);

// The conversion family. "Terminated" sources end at their first zero unit;
// counted sources give their length in source units. String targets are
// replaced by the whole result. Buffer targets take at most size units: a
// terminated source always leaves the buffer terminated, a counted source
// adds no terminator. Invalid input is dropped and characters the target
// cannot represent are transliterated; an encoding pair that cannot be
// opened converts nothing.
template <typename To, typename From>
std::basic_string<To>& StrCopy(std::basic_string<To>& target, const From* source, StrConv conv);
template <typename To, typename From>
std::basic_string<To>& StrCopy(std::basic_string<To>& target, const From* source,
                               std::size_t count, StrConv conv);
template <typename To, typename From>
To* StrCopy(To* buffer, std::size_t size, const From* source, StrConv conv);
// The string's length plus its terminator, as a counted source.
template <typename To, typename From>
To* StrCopy(To* buffer, std::size_t size, const std::basic_string<From>& source, StrConv conv);

// printf-style formatting into a new string of at most kMaxFormattedLength
// characters; longer output is cut there.
inline constexpr std::size_t kMaxFormattedLength = 4095;
std::string StrFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string StrFormatV(const char* format, va_list arguments)
    __attribute__((format(printf, 1, 0)));

// Replaces every occurrence of find in text by with. Without rescan the
// search goes on after the inserted text; with rescan it goes on at the start
// of the inserted text, so that the result is searched again. An empty find
// changes nothing, and a replacement that contains find is never rescanned
// (the rescan would not end).
template <typename T>
void Replace(std::basic_string<T>& text, std::type_identity_t<std::basic_string_view<T>> find,
             std::type_identity_t<std::basic_string_view<T>> with, bool rescan);

} // namespace Zel

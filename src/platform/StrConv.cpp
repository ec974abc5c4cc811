/*
 * Converts text between numbered encodings. The public StrCopy overloads only work out a length
 * and go to ConvertIntoString, which grows its target chunk by chunk, or to ConvertIntoBuffer,
 * which stops at a fixed size. Both first replace the system encoding by a real one, copy unit by
 * unit when source and target then match, and otherwise run a Converter around iconv. The system
 * encoding is chosen once and shared by the whole process. Formatting and replace-all at the end
 * stand apart from this.
 */
#include "platform/StrConv.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <mutex>

#include "platform/AppIdentity.h"

namespace Zel {

namespace {

// String conversions run through a local chunk of this many target units, so
// a long text costs several converter calls but no temporary allocation.
constexpr std::size_t kChunkUnits = 2048;

// iconv names of encodings 0-19, as glibc knows them.
constexpr const char* kIconvNames[] = {
    "UTF-8",    "UCS-2LE",  "UCS-2BE", "UCS-2",  "UTF-16LE", "UTF-16BE",  "UTF-16",
    "UTF-32LE", "UTF-32BE", "UTF-32",  "ASCII",  "CP932",    "CP949",     "CP950",
    "CP936",    "CP1250",   "CP1251",  "CP1252", "MACINTOSH", "ISO-8859-1",
};

// glibc cannot switch transliteration and the dropping of invalid input on
// an open converter; both are asked for in the target's name instead.
constexpr const char* kTargetOptions = "//TRANSLIT//IGNORE";

// System code page by language index 0-10; other indices give CP1252.
constexpr std::uint32_t kEncodingByLanguage[] = {
    kEncodingCP1252, kEncodingCP950,  kEncodingCP936,  kEncodingCP1252,
    kEncodingCP1252, kEncodingCP1252, kEncodingCP932,  kEncodingCP949,
    kEncodingCP1251, kEncodingCP1252, kEncodingCP1250,
};

// Guards the one write to g_systemEncoding, so threads that convert at the same moment see a
// finished value.
std::once_flag g_systemEncodingOnce;
std::uint32_t g_systemEncoding = kEncodingCP1252;

// Numbers past the table give UTF-8, and kEncodingSystem (20) is past it. A StrConv must therefore
// go through Resolve first, or system text would be read as UTF-8.
const char* IconvName(std::uint32_t encoding)
{
    return encoding < std::size(kIconvNames) ? kIconvNames[encoding] : kIconvNames[0];
}

// Run before the encodings are compared, so that equal ones are recognised: with CP1252 as system
// encoding, {20, 17} becomes {17, 17} and takes the plain copy. The comparison is by number; {0,
// 25} means UTF-8 twice but still goes through iconv.
StrConv Resolve(StrConv conv)
{
    const auto resolve = [](std::uint32_t encoding) {
        return encoding == kEncodingSystem ? GetSystemEncoding() : encoding;
    };
    return {resolve(conv.from), resolve(conv.to)};
}

// One iconv converter, alive for one conversion call.
class Converter {
public:
    enum class Stop { InputDone, OutputFull, IncompleteInput };

    // Opening can fail without an exception, so IsOpen must be checked before Convert. Only the
    // target's name carries the options.
    Converter(StrConv conv, std::size_t sourceUnitSize)
        : m_handle(iconv_open((std::string(IconvName(conv.to)) + kTargetOptions).c_str(),
                              IconvName(conv.from)))
        , m_sourceUnitSize(sourceUnitSize)
    {
    }
    ~Converter()
    {
        if (IsOpen())
            iconv_close(m_handle);
    }
    // The handle has one owner; a copy would close it a second time.
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool IsOpen() const { return m_handle != reinterpret_cast<iconv_t>(-1); }

    // Converts until the input is used up, the output is full or the input
    // ends inside a character. Invalid input never stops it: glibc reports
    // the sequences it dropped as EILSEQ after converting past them, and a
    // sequence it could not get past is skipped one source unit at a time.
    Stop Convert(const char*& input, std::size_t& inputLeft, char*& output, std::size_t& outputLeft)
    {
        while (inputLeft > 0) {
            const char* const inputBefore = input;
            const char* const outputBefore = output;
            if (iconv(m_handle, const_cast<char**>(&input), &inputLeft, &output, &outputLeft) !=
                static_cast<std::size_t>(-1))
                return Stop::InputDone;
            if (errno == E2BIG)
                return Stop::OutputFull;
            // What remains is normally EINVAL, a character cut off by the end of the input. Its
            // bytes stay unconverted.
            if (errno != EILSEQ)
                return Stop::IncompleteInput;
            // Skips only when the call moved neither pointer; otherwise iconv already got past the
            // bad sequence and a skip would lose good text. Stepping by a whole source unit, 4
            // bytes for wchar_t, keeps the input aligned, and each step shortens it, so the loop
            // ends.
            if (input == inputBefore && output == outputBefore) {
                const std::size_t skip = std::min(m_sourceUnitSize, inputLeft);
                input += skip;
                inputLeft -= skip;
            }
        }
        return Stop::InputDone;
    }

private:
    iconv_t m_handle;
    std::size_t m_sourceUnitSize;
};

// With equal encodings each source unit becomes one target unit.
template <typename To, typename From>
void CopyUnits(To* target, const From* source, std::size_t count)
{
    // Going through the unsigned type prevents sign extension: the char 0xE9 becomes the wide unit
    // 0xE9, not 0xFFFFFFE9. A narrower target keeps just the low bits.
    std::transform(source, source + count, target, [](From unit) {
        return static_cast<To>(static_cast<std::make_unsigned_t<From>>(unit));
    });
}

template <typename To, typename From>
void ConvertIntoString(std::basic_string<To>& target, const From* source, std::size_t count,
                       StrConv conv)
{
    // Clearing first means that a null source or a converter that does not open leaves an empty
    // string, never the old text. It also means source must not point into target.
    target.clear();
    if (!source)
        return;
    conv = Resolve(conv);
    if (conv.from == conv.to) {
        target.resize(count);
        CopyUnits(target.data(), source, count);
        return;
    }
    Converter converter(conv, sizeof(From));
    if (!converter.IsOpen())
        return;

    const char* input = reinterpret_cast<const char*>(source);
    std::size_t inputLeft = count * sizeof(From);
    To chunk[kChunkUnits];
    char* const chunkStart = reinterpret_cast<char*>(chunk);
    // Bytes of a target unit not yet complete at the end of the last chunk.
    std::size_t carried = 0;
    // Each pass fills the chunk, appends its whole units and goes round again only if the output
    // was full. For a char target, 5000 ASCII characters take three passes: 2048, 2048 and 904.
    for (;;) {
        char* output = chunkStart + carried;
        std::size_t outputLeft = sizeof(chunk) - carried;
        const Converter::Stop stop = converter.Convert(input, inputLeft, output, outputLeft);
        const std::size_t bytes = static_cast<std::size_t>(output - chunkStart);
        const std::size_t units = bytes / sizeof(To);
        target.append(chunk, units);
        // A target encoding may write bytes that do not fill a whole To. With 4-byte units, 10
        // bytes give 2 units and 2 carried bytes, which move to the front so that the next pass
        // continues behind them. Bytes still carried when the input ends are dropped.
        carried = bytes - units * sizeof(To);
        std::memmove(chunkStart, chunkStart + units * sizeof(To), carried);
        // A full chunk without one whole unit cannot make progress, so this also ends the loop.
        if (stop != Converter::Stop::OutputFull || units == 0)
            return;
    }
}

template <typename To, typename From>
To* ConvertIntoBuffer(To* buffer, std::size_t size, const From* source, std::size_t count,
                      bool terminated, StrConv conv)
{
    if (!buffer || size == 0)
        return buffer;
    // The buffer gets a zero here even for a counted source.
    if (!source) {
        buffer[0] = 0;
        return buffer;
    }
    conv = Resolve(conv);
    if (conv.from == conv.to) {
        // For 10 units and a size of 8, a terminated source copies 7 and puts the zero at index 7;
        // a counted one copies 8 and adds none.
        const std::size_t copied = std::min(count, terminated ? size - 1 : size);
        CopyUnits(buffer, source, copied);
        if (terminated)
            buffer[copied] = 0;
        return buffer;
    }

    // A terminated source keeps its last unit for the terminator, so that a
    // cut text ends on a whole character rather than on part of one.
    const std::size_t room = terminated ? size - 1 : size;
    std::size_t produced = 0;
    Converter converter(conv, sizeof(From));
    if (converter.IsOpen()) {
        const char* input = reinterpret_cast<const char*>(source);
        // The source's own zero is converted along with the text. Since room is size - 1, produced
        // is at most size - 1 and the zero written below stays inside the buffer, also when the
        // converter did not open and produced is 0.
        std::size_t inputLeft = (terminated ? count + 1 : count) * sizeof(From);
        char* output = reinterpret_cast<char*>(buffer);
        std::size_t outputLeft = room * sizeof(To);
        converter.Convert(input, inputLeft, output, outputLeft);
        produced = static_cast<std::size_t>(output - reinterpret_cast<char*>(buffer)) / sizeof(To);
    }
    if (terminated)
        buffer[produced] = 0;
    return buffer;
}

template <typename T>
std::size_t TerminatedLength(const T* text)
{
    return text ? std::char_traits<T>::length(text) : 0;
}

} // namespace

std::uint32_t EncodingForLanguage(int languageIndex)
{
    if (languageIndex < 0 ||
        static_cast<std::size_t>(languageIndex) >= std::size(kEncodingByLanguage))
        return kEncodingCP1252;
    // Index 6, for example, selects CP932.
    return kEncodingByLanguage[languageIndex];
}

std::uint32_t GetSystemEncoding()
{
    std::call_once(g_systemEncodingOnce,
                   [] { g_systemEncoding = EncodingForLanguage(GetAppLanguageIndex()); });
    return g_systemEncoding;
}

std::uint32_t EncodingForCodePage(std::uint32_t codePage)
{
    switch (codePage) {
    case 0: // CP_ACP
    case 1: // CP_OEMCP
    case 3: // CP_THREAD_ACP
        return GetSystemEncoding();
    case 2: // CP_MACCP
    case 10000:
        return kEncodingMacRoman;
    case 932:
        return kEncodingCP932;
    case 936:
        return kEncodingCP936;
    case 949:
        return kEncodingCP949;
    case 950:
        return kEncodingCP950;
    case 1250:
        return kEncodingCP1250;
    case 1251:
        return kEncodingCP1251;
    case 1252:
        return kEncodingCP1252;
    case 20127:
        return kEncodingASCII;
    case 28591:
        return kEncodingISOLatin1;
    // The result does not show whether a page was known: 1253 gives UTF-8 just as 65001 does.
    default:
        return kEncodingUTF8;
    }
}

template <typename To, typename From>
std::basic_string<To>& StrCopy(std::basic_string<To>& target, const From* source, StrConv conv)
{
    ConvertIntoString(target, source, TerminatedLength(source), conv);
    return target;
}

template <typename To, typename From>
std::basic_string<To>& StrCopy(std::basic_string<To>& target, const From* source,
                               std::size_t count, StrConv conv)
{
    ConvertIntoString(target, source, count, conv);
    return target;
}

template <typename To, typename From>
To* StrCopy(To* buffer, std::size_t size, const From* source, StrConv conv)
{
    return ConvertIntoBuffer(buffer, size, source, TerminatedLength(source), true, conv);
}

template <typename To, typename From>
To* StrCopy(To* buffer, std::size_t size, const std::basic_string<From>& source, StrConv conv)
{
    // Zeros inside the string are kept, as the length comes from size(). The final zero arrives
    // only if it fits: 5 ASCII characters into char need a buffer of 6.
    return ConvertIntoBuffer(buffer, size, source.c_str(), source.size() + 1, false, conv);
}

// The templates are defined only in this source, so other sources can link just the pairs
// instantiated below. A new pair of unit types needs its own line there.
#define ZEL_STRCOPY_FOR(To, From)                                                              \
    template std::basic_string<To>& StrCopy<To, From>(std::basic_string<To>&, const From*,     \
                                                      StrConv);                                \
    template std::basic_string<To>& StrCopy<To, From>(std::basic_string<To>&, const From*,     \
                                                      std::size_t, StrConv);                   \
    template To* StrCopy<To, From>(To*, std::size_t, const From*, StrConv);                    \
    template To* StrCopy<To, From>(To*, std::size_t, const std::basic_string<From>&, StrConv);

ZEL_STRCOPY_FOR(char, char)
ZEL_STRCOPY_FOR(char, wchar_t)
ZEL_STRCOPY_FOR(wchar_t, char)
ZEL_STRCOPY_FOR(char16_t, char)

#undef ZEL_STRCOPY_FOR

std::string StrFormatV(const char* format, va_list arguments)
{
    if (!format)
        return {};
    char buffer[kMaxFormattedLength + 1];
    const int length = std::vsnprintf(buffer, sizeof(buffer), format, arguments);
    if (length < 0)
        return {};
    // vsnprintf returns the length the full text would have had, which can exceed the buffer. A
    // result of 5000 is held to 4095, the characters really written.
    return std::string(buffer, std::min(static_cast<std::size_t>(length), kMaxFormattedLength));
}

std::string StrFormat(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::string text = StrFormatV(format, arguments);
    va_end(arguments);
    return text;
}

template <typename T>
void Replace(std::basic_string<T>& text, std::type_identity_t<std::basic_string_view<T>> find,
             std::type_identity_t<std::basic_string_view<T>> with, bool rescan)
{
    if (text.empty() || find.empty())
        return;
    // Own copies: find or with may point into text, which the replacing moves.
    const std::basic_string<T> findText(find);
    const std::basic_string<T> withText(with);
    // Rescanning lets a replacement form a new match with the text after it: "//" by "/" turns
    // "a///b" into "a/b", but into "a//b" without it. A match that starts before the inserted text
    // is not found: removing "ab" from "aabb" leaves "ab".
    const bool searchInserted = rescan && withText.find(findText) == std::basic_string<T>::npos;
    std::size_t position = 0;
    while (position < text.size()) {
        position = text.find(findText, position);
        if (position == std::basic_string<T>::npos)
            return;
        text.replace(position, findText.size(), withText);
        if (!searchInserted)
            position += withText.size();
    }
}

template void Replace<char>(std::string&, std::string_view, std::string_view, bool);

} // namespace Zel

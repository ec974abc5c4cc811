/*
 * Turns the text of a line into numbers, words, rotations and lists. The scan helpers take a
 * cursor by reference and move it past what they read, so several values can be taken from one
 * line. The value parsers wrap them and report how much was stored. The list readers first work
 * out a list's form from its value text, then pull the element lines or raw bytes from the top
 * text stream, handing each line to a small parser. The stream is thus left just behind the list,
 * ready for the next keyword.
 */
#include "render/models/TextValueParsers.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <strings.h>
#include <type_traits>

#include "exobase/TextStream.h"

namespace {

constexpr const char* kEndListKeyword = "endlist";

// Shared by each ParseToken call, so a returned token lasts only until the next one; the extra
// byte holds the terminating NUL.
char g_token[kMaxTokenLength + 1];

bool IsScanBlank(char c)
{
    // The cast matters: isspace is undefined for negative values, which a plain char above 127 can
    // be.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// Unlike SkipBlanks, this also passes line ends, so a trailing "\r\n" counts as nothing left.
const char* SkipScanBlanks(const char* text)
{
    while (IsScanBlank(*text)) {
        ++text;
    }
    return text;
}

// One "%f": a finite number after any white space; the cursor moves past it.
bool ScanFloat(const char*& cursor, float& value)
{
    char* end = nullptr;
    const float scanned = std::strtof(cursor, &end);
    // Besides text that is no number, this turns down "inf", "nan" and values that overflow a
    // float. The cursor and the target then stay as they were.
    if (end == cursor || !std::isfinite(scanned)) {
        return false;
    }
    value = scanned;
    cursor = end;
    return true;
}

// One "%d": an integer after any white space, held to the 32-bit range.
bool ScanInt(const char*& cursor, std::int32_t& value)
{
    char* end = nullptr;
    const long long scanned = std::strtoll(cursor, &end, 10);
    if (end == cursor) {
        return false;
    }
    // strtoll itself stops at the 64-bit limits, so the clamp sees a usable value for any digit
    // run: "3000000000" becomes 2147483647 instead of wrapping to a negative number.
    value = static_cast<std::int32_t>(
        std::clamp<long long>(scanned, std::numeric_limits<std::int32_t>::min(),
                              std::numeric_limits<std::int32_t>::max()));
    cursor = end;
    return true;
}

// One "%<maxLength>s": the next word after any white space, at most
// maxLength characters of it; empty when there is none.
std::string ScanWord(const char*& cursor, std::size_t maxLength)
{
    cursor = SkipScanBlanks(cursor);
    const char* const start = cursor;
    while (*cursor != '\0' && !IsScanBlank(*cursor) &&
           static_cast<std::size_t>(cursor - start) < maxLength) {
        ++cursor;
    }
    return std::string(start, cursor);
}

// Stops at the first value that fails: "1 2 x 4" stores two floats and returns 2, leaving the
// later slots unwritten.
int ScanFloats(const char* text, float* values, int maxCount)
{
    int count = 0;
    while (count < maxCount && ScanFloat(text, values[count])) {
        ++count;
    }
    return count;
}

// A list's value: no number (the endlist form), a number alone (counted), or
// a number and more (a raw block of that many elements).
enum class ListForm { EndList, Counted, Block };

struct ListValue {
    ListForm form = ListForm::EndList;
    std::size_t count = 0;
};

ListValue ReadListValue(const char* valueText)
{
    ListValue value;
    std::int32_t count = 0;
    if (valueText == nullptr || !ScanInt(valueText, count)) {
        return value;
    }
    // A negative count becomes 0, so it cannot turn into a huge unsigned size.
    value.count = count > 0 ? static_cast<std::size_t>(count) : 0;
    // ScanInt has moved the text past the number, so only what follows it decides: "12" is
    // counted, "12 x" is a block.
    value.form = *SkipScanBlanks(valueText) != '\0' ? ListForm::Block : ListForm::Counted;
    return value;
}

// Grows the list by at most one element, so callers must go through the indices in order. An
// element already held is reused, and a line that fails to parse leaves its old value in place.
template <typename T>
T& ElementAt(std::vector<T>& list, std::size_t index)
{
    if (index >= list.size()) {
        list.emplace_back();
    }
    return list[index];
}

// One element a line until "endlist" or the end of the stream; the list ends
// with the elements read.
template <typename T, typename ParseLine>
void ReadEndList(std::vector<T>& list, ParseLine parseLine)
{
    std::size_t index = 0;
    while (const char* line = ReadTextLine()) {
        if (IsEndListLine(line)) {
            break;
        }
        // The index advances even when the line does not parse, which keeps later elements at
        // their line's position.
        parseLine(line, ElementAt(list, index));
        ++index;
    }
    list.resize(index);
}

// count lines, one element each, growing as they are read: the count alone
// reserves nothing.
template <typename T, typename ParseLine>
void ReadCountedList(std::vector<T>& list, std::size_t count, ParseLine parseLine)
{
    // The old size is taken before the loop grows the list, since the final resize allows for it.
    const std::size_t held = list.size();
    std::size_t read = 0;
    while (read < count) {
        const char* line = ReadTextLine();
        if (line == nullptr) {
            break;
        }
        // "endlist" has no meaning here: such a line is used up as an element like any other.
        parseLine(line, ElementAt(list, read));
        ++read;
    }
    // With a count of 5000, an empty list and a stream ending after 10 lines, the list ends at
    // min(5000, 10 + 1024) = 1034 elements. When all lines are read, the size is exactly count,
    // which also trims a longer old list.
    list.resize(std::min(count, std::max(held, read) + kMaxUnreadListElements));
}

// count elements' bytes straight from the stream. Refused, the list as it
// was, when the stream holds fewer bytes.
template <typename T>
void ReadBlockList(std::vector<T>& list, std::size_t count)
{
    static_assert(std::is_trivially_copyable_v<T>, "only plain values are read as raw bytes");
    if (count == 0) {
        list.clear();
        return;
    }
    // The stream takes its size as an int; dividing the limit instead of multiplying the count
    // keeps the test itself from overflowing.
    if (count > static_cast<std::size_t>(std::numeric_limits<int>::max()) / sizeof(T)) {
        return;
    }
    const int size = static_cast<int>(count * sizeof(T));
    TextStream* const stream = GetTopTextStream();
    // The bytes are fetched before the list is resized, so a count larger than the stream's
    // content costs no list memory and leaves the old elements intact.
    char* const bytes = ReadTextBytes(size, stream);
    if (bytes == nullptr) {
        return;
    }
    list.resize(count);
    std::memcpy(list.data(), bytes, static_cast<std::size_t>(size));
    FreeTextBytes(stream, bytes);
}

template <typename T, typename ParseLine>
void ReadList(const char* valueText, std::vector<T>& list, ParseLine parseLine)
{
    const ListValue value = ReadListValue(valueText);
    switch (value.form) {
    case ListForm::EndList:
        ReadEndList(list, parseLine);
        break;
    case ListForm::Counted:
        ReadCountedList(list, value.count, parseLine);
        break;
    case ListForm::Block:
        ReadBlockList(list, value.count);
        break;
    }
}

// The lists that know only the counted form.
template <typename T, typename ParseLine>
void ReadCountedOnlyList(const char* valueText, std::vector<T>& list, ParseLine parseLine)
{
    const ListValue value = ReadListValue(valueText);
    if (value.form == ListForm::EndList) {
        list.clear();
        return;
    }
    ReadCountedList(list, value.count, parseLine);
}

} // namespace

const char* SkipBlanks(const char* text)
{
    if (text == nullptr) {
        return nullptr;
    }
    while (*text == ' ' || *text == '\t') {
        ++text;
    }
    return text;
}

const char* ParseToken(const char* line)
{
    std::size_t length = 0;
    if (line != nullptr) {
        // strchr also finds the terminating NUL of its search string, so the end of the line stops
        // this loop too.
        while (length < kMaxTokenLength && std::strchr("\t\n\r ", line[length]) == nullptr) {
            ++length;
        }
        std::memcpy(g_token, line, length);
    }
    g_token[length] = '\0';
    return g_token;
}

const char* MatchKeyword(const char* line, const char* keyword)
{
    if (line == nullptr || strcasecmp(ParseToken(line), keyword) != 0) {
        return nullptr;
    }
    // The token equals the keyword and so has its length; the result points at the separator or
    // the final NUL, and the value parsers skip the blanks.
    return line + std::strlen(keyword);
}

// Case counts here, unlike in MatchKeyword: "ENDLIST" does not end a list.
bool IsEndListLine(const char* line)
{
    return std::strncmp(SkipBlanks(line), kEndListKeyword, std::strlen(kEndListKeyword)) == 0;
}

int ParseVector3(const char* text, Vector& vector)
{
    // Scanning into a local array first means "1 2" sets x and y and leaves z alone, without
    // relying on the layout of Vector.
    float values[3];
    const int count = ScanFloats(text, values, 3);
    float* const targets[3] = {&vector.x, &vector.y, &vector.z};
    for (int i = 0; i < count; ++i) {
        *targets[i] = values[i];
    }
    return count;
}

int ParseString(const char* text, std::string& word)
{
    word = ScanWord(text, std::string::npos);
    return word.empty() ? 0 : 1;
}

int ParseFloat(const char* text, float& value)
{
    return ScanFloat(text, value) ? 1 : 0;
}

int ParseInt(const char* text, std::int32_t& value)
{
    return ScanInt(text, value) ? 1 : 0;
}

int ParseIntOrBool(const char* text, std::int32_t& value)
{
    const char* cursor = text;
    if (ScanInt(cursor, value)) {
        return 1;
    }
    // The limit is longer than either accepted word, so cutting an overlong word cannot make it
    // match.
    const std::string word = ScanWord(text, kMaxIntOrBoolWordLength);
    if (strcasecmp(word.c_str(), "TRUE") == 0) {
        value = 1;
        return 1;
    }
    if (strcasecmp(word.c_str(), "FALSE") == 0) {
        value = 0;
        return 1;
    }
    return 0;
}

int ParseShort(const char* text, std::int16_t& value)
{
    std::int32_t scanned = 0;
    if (!ScanInt(text, scanned)) {
        return 0;
    }
    // The range is clamped before the low bits are taken: "40000" gives -25536, while "3000000000"
    // is first held to 0x7FFFFFFF and gives -1.
    value = static_cast<std::int16_t>(static_cast<std::uint32_t>(scanned) & 0xFFFFu);
    return 1;
}

int ParseBoolByte(const char* text, std::uint8_t& value)
{
    const std::string word = ScanWord(text, kMaxBoolWordLength);
    if (strcasecmp(word.c_str(), "true") == 0 || word == "1") {
        value = 1;
        return 1;
    }
    if (strcasecmp(word.c_str(), "false") == 0 || word == "0") {
        value = 0;
        return 1;
    }
    return 0;
}

int ParseKeyRow(const char* text, KeyRow& row)
{
    row.count = ScanFloats(text, row.values, KeyRow::kMaxValues);
    // The time in slot 0 stays, and four values replace four, so count remains 5. Slots from count
    // on are not written and keep what the row held before.
    if (row.count == 5) {
        const Quaternion turn =
            Quaternion::FromAxisAngle({row.values[1], row.values[2], row.values[3]}, row.values[4]);
        row.values[1] = turn.x;
        row.values[2] = turn.y;
        row.values[3] = turn.z;
        row.values[4] = turn.w;
    }
    return row.count;
}

void ReadFloatList(const char* valueText, std::vector<float>& list)
{
    ReadList(valueText, list, [](const char* line, float& value) { ParseFloat(line, value); });
}

void ReadIntList(const char* valueText, std::vector<std::int32_t>& list)
{
    ReadList(valueText, list,
             [](const char* line, std::int32_t& value) { ParseIntOrBool(line, value); });
}

void ReadVectorList(const char* valueText, std::vector<Vector>& list)
{
    ReadList(valueText, list, [](const char* line, Vector& value) { ParseVector3(line, value); });
}

void ReadQuaternionList(const char* valueText, std::vector<Quaternion>& list)
{
    ReadList(valueText, list, [](const char* line, Quaternion& value) {
        float axisAngle[4];
        // An incomplete line leaves its element untouched: the default for a new one, the earlier
        // rotation for one the list already held.
        if (ScanFloats(line, axisAngle, 4) != 4) {
            return;
        }
        const Vector axis{axisAngle[0], axisAngle[1], axisAngle[2]};
        value = axis.x == 0.0f && axis.y == 0.0f && axis.z == 0.0f
                    ? Quaternion{}
                    : Quaternion::FromAxisAngle(axis, axisAngle[3]);
    });
}

void ReadStringList(const char* valueText, std::vector<std::string>& list)
{
    ReadCountedOnlyList(valueText, list, [](const char* line, std::string& entry) {
        entry = ScanWord(line, kMaxStringListEntryLength);
    });
}

void ReadIntListList(const char* valueText, std::vector<std::vector<std::int32_t>>& list)
{
    ReadCountedOnlyList(valueText, list, [](const char* line, std::vector<std::int32_t>& entry) {
        std::int32_t count = 0;
        // A line without a number leaves count at 0, which empties this entry and reads no further
        // lines for it. A list of 2 with the lines "2", "7", "8", "1", "4" gives {7, 8} and {4}.
        ScanInt(line, count);
        ReadCountedList(entry, count > 0 ? static_cast<std::size_t>(count) : 0,
                        [](const char* line, std::int32_t& value) { ParseInt(line, value); });
    });
}

bool ReadLineList(const char* valueText, std::vector<std::string>& lines)
{
    const ListValue value = ReadListValue(valueText);
    // Each line is copied into its own string, so the entries do not depend on the stream's line
    // storage.
    const auto keep = [](const char* line, std::string& entry) { entry = line; };
    switch (value.form) {
    case ListForm::EndList:
        ReadEndList(lines, keep);
        return true;
    case ListForm::Counted:
        ReadCountedList(lines, value.count, keep);
        return true;
    case ListForm::Block:
        break;
    }
    // Nothing has been taken from the stream at this point, so the block's bytes are still ahead
    // of the caller.
    return false;
}

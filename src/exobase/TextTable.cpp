#include "exobase/TextTable.h"

#include <cstdio>
#include <memory>

#include "platform/DeviceServices.h"
#include "platform/WinRuntime.h"

namespace {

constexpr unsigned char kByteOrderMark[] = {0xEF, 0xBB, 0xBF};
// The lead bytes of two-byte sequences (and, taken the same way, of longer
// ones).
constexpr unsigned char kFirstLeadByte = 0xC0;
constexpr unsigned kContinuationBits = 0x3F;
constexpr unsigned kLeadShift = 6;

bool IsLineEnd(char character)
{
    return character == '\n' || character == '\r';
}

// One piece of a line as it goes into the table: the byte-order mark's
// bytes skipped at its start, each in turn only when present, and with
// convert set each lead byte folded with the byte after it. A lead byte
// with no byte of the line after it stays as it is.
std::string MakeEntry(std::string_view piece, bool convert)
{
    std::size_t at = 0;
    for (const unsigned char mark : kByteOrderMark) {
        if (at < piece.size() && static_cast<unsigned char>(piece[at]) == mark)
            ++at;
    }
    std::string entry;
    entry.reserve(piece.size() - at);
    for (; at < piece.size(); ++at) {
        const auto byte = static_cast<unsigned char>(piece[at]);
        if (convert && byte >= kFirstLeadByte && at + 1 < piece.size() && !IsLineEnd(piece[at + 1])) {
            const auto next = static_cast<unsigned char>(piece[++at]);
            entry.push_back(static_cast<char>(((unsigned{byte} << kLeadShift) | (next & kContinuationBits)) & 0xFF));
        } else {
            entry.push_back(static_cast<char>(byte));
        }
    }
    return entry;
}

} // namespace

TextTable ReadTextTable(std::string_view bytes, bool convert)
{
    TextTable table;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t feed = bytes.find('\n', start);
        const std::size_t lineEnd = feed == std::string_view::npos ? bytes.size() : feed + 1;
        const std::size_t end = std::min(lineEnd, start + kTextTableLineBytes);
        table.push_back(MakeEntry(bytes.substr(start, end - start), convert));
        start = end;
    }
    return table;
}

TextTable LoadTextTable(const char* path, bool convert)
{
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(path != nullptr ? Zel::fopen(path, "rb") : nullptr,
                                                               &std::fclose);
    if (!file)
        return {};
    std::string bytes;
    char buffer[4096];
    for (std::size_t read = 0; (read = std::fread(buffer, 1, sizeof buffer, file.get())) > 0;)
        bytes.append(buffer, read);
    return ReadTextTable(bytes, convert);
}

const char* GetTextTableEntry(const TextTable& table, std::int32_t row, std::int32_t rowsPerLanguage)
{
    const int device = Zel::GetPreferredLanguage();
    const std::int64_t language =
        device >= Zel::kPreferredLanguageFrench && device <= Zel::kPreferredLanguageSpanish ? device : 0;
    const std::int64_t index = std::int64_t{row} + language * std::int64_t{rowsPerLanguage};
    if (row < 0 || index < 0 || index >= static_cast<std::int64_t>(table.size()))
        return "";
    return table[static_cast<std::size_t>(index)].c_str();
}

std::string GetTextTableLine(const TextTable& table, std::int32_t row, std::int32_t rowsPerLanguage)
{
    std::string line = GetTextTableEntry(table, row, rowsPerLanguage);
    while (!line.empty() && IsLineEnd(line.back()))
        line.pop_back();
    return line;
}

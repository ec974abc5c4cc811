#include "resources/C2DA.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/WinRuntime.h"
#include "resources/ByteReader.h"
#include "resources/RefusedResources.h"

namespace {

// The text of an empty cell in the text form.
constexpr std::string_view kEmptyCell = "****";
// The default line: "DEFAULT:" and its value, or "DEFAULT" followed by ":"
// and the value, ":value", or the value alone.
constexpr std::string_view kDefaultKeyword = "DEFAULT";
constexpr char kDefaultSeparator = ':';
constexpr char kQuote = '"';
constexpr char kTab = '\t';
// The text form fills every row to the column count, so a short file of many
// labels and many near-empty rows could claim memory out of all proportion
// to its size; a table of more cells than this is refused.
constexpr std::size_t kMaxTextCells = 1 << 20;

bool IsBlank(std::uint8_t byte)
{
    return byte == ' ' || byte == '\t';
}

bool IsLineEnd(std::uint8_t byte)
{
    return byte == '\r' || byte == '\n';
}

// Reads the text form line by line and token by token. Every step checks the
// end of the data: the body has no terminator of its own, and a zero byte in
// it ends the table.
class TextScanner {
public:
    TextScanner(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size)
    {
        if (const void* zero = std::memchr(data, 0, size)) {
            m_size = static_cast<std::size_t>(static_cast<const std::uint8_t*>(zero) - data);
        }
    }

    bool AtEnd() const { return m_position >= m_size; }
    std::size_t GetPosition() const { return m_position; }
    void SetPosition(std::size_t position) { m_position = position; }

    // Skips spaces, tabs and line ends: blank lines are not rows.
    void SkipBlanksAndLineEnds()
    {
        while (!AtEnd() && (IsBlank(m_data[m_position]) || IsLineEnd(m_data[m_position]))) {
            ++m_position;
        }
    }

    // The next token of the line; false at the line's end. A quoted token
    // may hold blanks and runs to the next quote, even past the line's end.
    bool NextToken(std::string_view& token)
    {
        while (!AtEnd() && IsBlank(m_data[m_position])) {
            ++m_position;
        }
        if (AtEnd() || IsLineEnd(m_data[m_position])) {
            return false;
        }
        if (m_data[m_position] == kQuote) {
            const std::size_t start = ++m_position;
            while (!AtEnd() && m_data[m_position] != kQuote) {
                ++m_position;
            }
            token = View(start, m_position);
            if (!AtEnd()) {
                ++m_position;
            }
            return true;
        }
        const std::size_t start = m_position;
        while (!AtEnd() && !IsBlank(m_data[m_position]) && !IsLineEnd(m_data[m_position])) {
            ++m_position;
        }
        token = View(start, m_position);
        return true;
    }

    // Past the rest of the line and any blank lines after it. A CR ends a
    // line as an LF does, as it ends a token: tables written with CR alone
    // would otherwise lose every row after the first.
    void SkipToNextLine()
    {
        while (!AtEnd() && !IsLineEnd(m_data[m_position])) {
            ++m_position;
        }
        SkipBlanksAndLineEnds();
    }

private:
    std::string_view View(std::size_t start, std::size_t end) const
    {
        return {reinterpret_cast<const char*>(m_data) + start, end - start};
    }

    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_position = 0;
};

CExoText ToText(std::string_view token)
{
    return CExoText(std::string(token).c_str());
}

// Labels of the text form are kept with their ASCII letters lower-cased.
CExoText ToLabel(std::string_view token)
{
    return CExoText(std::string(token).c_str()).ToLower();
}

bool EqualsUpperCase(std::string_view token, std::string_view upper)
{
    if (token.size() != upper.size()) {
        return false;
    }
    for (std::size_t index = 0; index < token.size(); ++index) {
        char character = token[index];
        if (character >= 'a' && character <= 'z') {
            character = static_cast<char>(character - 'a' + 'A');
        }
        if (character != upper[index]) {
            return false;
        }
    }
    return true;
}

// Reads the default line when the first line is one; otherwise leaves the
// scanner where it was.
bool ReadDefaultLine(TextScanner& scanner, CExoText& defaultText)
{
    const std::size_t lineStart = scanner.GetPosition();
    std::string_view keyword;
    if (!scanner.NextToken(keyword)) {
        return false;
    }
    const std::string keywordWithSeparator = std::string(kDefaultKeyword) + kDefaultSeparator;
    std::string_view value;
    if (EqualsUpperCase(keyword, keywordWithSeparator)) {
        scanner.NextToken(value);
    } else if (EqualsUpperCase(keyword, kDefaultKeyword)) {
        if (scanner.NextToken(value) && !value.empty() && value.front() == kDefaultSeparator) {
            value.remove_prefix(1);
            if (value.empty()) {
                scanner.NextToken(value);
            }
        }
    } else {
        scanner.SetPosition(lineStart);
        return false;
    }
    defaultText = ToText(value);
    scanner.SkipToNextLine();
    return true;
}

// The text form's integer: a cell of three or more characters beginning
// "0x" is hexadecimal, any other is read as decimal digits.
std::int32_t ParseTextInt(const char* cell)
{
    if (cell[0] == '0' && (cell[1] == 'x' || cell[1] == 'X') && cell[2] != '\0') {
        return static_cast<std::int32_t>(std::strtoul(cell, nullptr, 16));
    }
    return static_cast<std::int32_t>(std::strtol(cell, nullptr, 10));
}

// The binary form's integer follows the C prefixes: "0x" hexadecimal, a
// leading "0" octal.
std::int32_t ParseBinaryInt(const char* cell)
{
    return static_cast<std::int32_t>(std::strtol(cell, nullptr, 0));
}

float ParseFloat(const char* cell)
{
    return static_cast<float>(std::strtod(cell, nullptr));
}

// A binary label: its characters up to the tab (or the zero byte) that ends
// it. False when the data ends first.
bool ReadBinaryLabel(const ByteReader& reader, std::uint64_t& position, std::uint64_t& length,
                     std::uint8_t& terminator)
{
    const std::uint64_t start = position;
    while (const std::uint8_t* byte = reader.GetBytes(position, 1)) {
        if (*byte == kTab || *byte == 0) {
            length = position - start;
            terminator = *byte;
            ++position;
            return true;
        }
        ++position;
    }
    return false;
}

} // namespace

C2DA::C2DA(const CResName& name, bool keepPrefetched)
{
    SetResName(name, keepPrefetched);
}

C2DA::~C2DA()
{
    UnloadTable();
}

bool C2DA::LoadTable()
{
    static std::uint64_t loads = 0;
    UnloadTable();
    m_loadSerial = ++loads;
    CRes2DA* const resource = GetRes();
    if (resource == nullptr || resource->Pin() == nullptr) {
        return false;
    }
    m_binary = resource->IsBinary();
    CExoText cutShort;
    const bool parsed = m_binary ? LoadBinary(resource->Get2DAData(), resource->Get2DASize())
                                 : LoadText(resource->Get2DAData(), resource->Get2DASize(), cutShort);
    if (parsed && cutShort.Length() != 0) {
        ReportRefusedResource("C2DA::LoadTable", *resource, cutShort);
    }
    // The binary form is read in place and keeps its pin; the text form keeps
    // its own copies.
    if (!parsed || !m_binary) {
        resource->Unpin();
    }
    if (!parsed) {
        ReportRefusedResource("C2DA::LoadTable", *resource,
                              m_binary ? "its labels, cell offsets or cells lie outside the table"
                                       : "it has no column labels, or more cells than a table may hold");
        Clear();
        return false;
    }
    m_loaded = true;
    return true;
}

void C2DA::UnloadTable()
{
    if (!m_loaded) {
        return;
    }
    if (m_binary && GetRes() != nullptr) {
        GetRes()->Unpin();
    }
    Clear();
}

void C2DA::Clear()
{
    m_rowLabels.clear();
    m_columnLabels.clear();
    m_cells.clear();
    m_binaryRowLabels.clear();
    m_binaryColumnLabels.clear();
    m_cellKinds.clear();
    m_intCache.clear();
    m_floatCache.clear();
    m_cacheReady = false;
    m_default = CExoText();
    m_body = nullptr;
    m_cellOffsets = ByteReader();
    m_stringPool = nullptr;
    m_rowCount = 0;
    m_columnCount = 0;
    m_loaded = false;
    m_binary = false;
}

bool C2DA::LoadText(const std::uint8_t* body, std::int32_t size, CExoText& cutShort)
{
    TextScanner scanner(body, static_cast<std::size_t>(size));
    scanner.SkipBlanksAndLineEnds();
    ReadDefaultLine(scanner, m_default);

    std::string_view token;
    while (scanner.NextToken(token)) {
        m_columnLabels.push_back(ToLabel(token));
    }
    if (m_columnLabels.empty()) {
        return false;
    }
    m_columnCount = static_cast<std::int32_t>(m_columnLabels.size());
    scanner.SkipToNextLine();

    // A row a line at most, and no more cells than a table may hold: room
    // for them all at once, so that a large table's cells are not moved
    // again each time the array grows.
    const auto columns = static_cast<std::size_t>(m_columnCount);
    const std::size_t rows = std::min(static_cast<std::size_t>(std::count(body, body + size, '\n')) + 1,
                                      kMaxTextCells / columns);
    m_rowLabels.reserve(rows);
    m_cells.reserve(rows * columns);
    while (!scanner.AtEnd()) {
        if (!scanner.NextToken(token)) {
            scanner.SkipToNextLine();
            continue;
        }
        if (m_cells.size() + static_cast<std::size_t>(m_columnCount) > kMaxTextCells) {
            return false;
        }
        m_rowLabels.push_back(ToLabel(token));
        int column = 0;
        for (; column < m_columnCount && scanner.NextToken(token); ++column) {
            m_cells.push_back(token == kEmptyCell ? CExoText() : ToText(token));
        }
        // A short row that the data's end, not a line end, stops is what is
        // left of a file cut short: its missing cells are not defaults.
        if (column < m_columnCount && scanner.AtEnd()) {
            cutShort.Format("the text ends inside row \"%s\" (%d of %d cells); the row is left out",
                            m_rowLabels.back().GetChars(), column, m_columnCount);
            m_rowLabels.pop_back();
            m_cells.resize(m_cells.size() - static_cast<std::size_t>(column));
            break;
        }
        // A short row takes the default text for the cells it lacks.
        for (; column < m_columnCount; ++column) {
            m_cells.push_back(m_default);
        }
        scanner.SkipToNextLine();
    }
    m_rowCount = static_cast<std::int32_t>(m_rowLabels.size());
    return true;
}

// Every count and offset is checked against the body before it is used: a
// table that points outside its data is refused as a whole.
bool C2DA::LoadBinary(const std::uint8_t* body, std::int32_t size)
{
    const ByteReader reader(body, static_cast<std::uint64_t>(size));
    std::uint64_t position = 0;
    while (const std::uint8_t* byte = reader.GetBytes(position, 1)) {
        if (!IsBlank(*byte) && !IsLineEnd(*byte)) {
            break;
        }
        ++position;
    }

    // Tabs end the column labels; the zero byte ends the list.
    for (;;) {
        const std::uint64_t start = position;
        std::uint64_t length = 0;
        std::uint8_t terminator = 0;
        if (!ReadBinaryLabel(reader, position, length, terminator) ||
            (length == 0 && terminator == kTab)) {
            return false;
        }
        if (length > 0) {
            m_binaryColumnLabels.push_back(
                {static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(length)});
        }
        if (terminator == 0) {
            break;
        }
    }
    if (m_binaryColumnLabels.empty()) {
        return false;
    }

    std::uint32_t rowCount = 0;
    if (!reader.ReadU32(position, rowCount)) {
        return false;
    }
    position += 4;
    const std::uint64_t columnCount = m_binaryColumnLabels.size();
    // Each row needs at least its label's tab and its cells' offsets.
    if (!ByteReader::FitsRecords(position, rowCount, 1 + 2 * columnCount, reader.GetSize())) {
        return false;
    }
    m_binaryRowLabels.reserve(rowCount);
    for (std::uint32_t row = 0; row < rowCount; ++row) {
        const std::uint64_t start = position;
        std::uint64_t length = 0;
        std::uint8_t terminator = 0;
        if (!ReadBinaryLabel(reader, position, length, terminator) || terminator != kTab) {
            return false;
        }
        m_binaryRowLabels.push_back(
            {static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(length)});
    }

    const std::uint64_t cellCount = rowCount * columnCount;
    const std::uint8_t* const offsetBytes = reader.GetBytes(position, cellCount * 2);
    if (offsetBytes == nullptr) {
        return false;
    }
    m_cellOffsets = ByteReader(offsetBytes, cellCount * 2);
    position += cellCount * 2;
    // The pool size that follows is not needed: each cell is checked below.
    std::uint16_t poolSize = 0;
    if (!reader.ReadU16(position, poolSize)) {
        return false;
    }
    position += 2;
    const std::uint64_t poolStart = position;
    for (std::uint64_t cell = 0; cell < cellCount; ++cell) {
        std::uint16_t offset = 0;
        m_cellOffsets.ReadU16(cell * 2, offset);
        const std::uint64_t start = poolStart + offset;
        const std::uint8_t* const text = reader.GetBytes(start, 1);
        if (text == nullptr || std::memchr(text, 0, reader.GetSize() - start) == nullptr) {
            return false;
        }
    }

    m_body = body;
    m_stringPool = body + poolStart;
    m_rowCount = static_cast<std::int32_t>(rowCount);
    m_columnCount = static_cast<std::int32_t>(columnCount);
    FillNumberCaches();
    return true;
}

void C2DA::FillNumberCaches()
{
    const std::size_t cellCount =
        static_cast<std::size_t>(m_rowCount) * static_cast<std::size_t>(m_columnCount);
    m_cellKinds.assign(cellCount, 0);
    m_intCache.assign(cellCount, 0);
    m_floatCache.assign(cellCount, 0.0f);
    for (std::int32_t row = 0; row < m_rowCount; ++row) {
        for (std::int32_t column = 0; column < m_columnCount; ++column) {
            const std::size_t index = static_cast<std::size_t>(row) * m_columnCount + column;
            const char* const text = CellText(row, column);
            if (text[0] == '\0') {
                continue;
            }
            m_intCache[index] = ParseBinaryInt(text);
            m_floatCache[index] = ParseFloat(text);
            m_cellKinds[index] = kCellIntValid | kCellFloatValid;
        }
    }
    m_cacheReady = true;
}

const char* C2DA::CellText(int row, int column) const
{
    if (row < 0 || row >= m_rowCount || column < 0 || column >= m_columnCount) {
        return nullptr;
    }
    const std::size_t index = static_cast<std::size_t>(row) * m_columnCount + column;
    if (!m_binary) {
        return m_cells[index].GetChars();
    }
    std::uint16_t offset = 0;
    m_cellOffsets.ReadU16(index * 2, offset);
    return reinterpret_cast<const char*>(m_stringPool + offset);
}

int C2DA::FindLabel(const CExoText& label, const std::vector<CExoText>& textLabels,
                    const std::vector<BinaryLabel>& binaryLabels) const
{
    if (!m_binary) {
        // The table's labels were lower-cased as they were read; the label
        // asked for is folded as it is compared, so that the rules' many
        // look-ups by column name make no lower-cased copy.
        const char* const wanted = label.GetChars();
        const std::size_t length = std::strlen(wanted);
        for (std::size_t index = 0; index < textLabels.size(); ++index) {
            const char* const candidate = textLabels[index].GetChars();
            std::size_t at = 0;
            while (at < length && candidate[at] == AsciiLower(wanted[at])) {
                ++at;
            }
            if (at == length && candidate[at] == '\0') {
                return static_cast<int>(index);
            }
        }
        return -1;
    }
    const auto length = static_cast<std::uint32_t>(label.Length());
    for (std::size_t index = 0; index < binaryLabels.size(); ++index) {
        const BinaryLabel& candidate = binaryLabels[index];
        if (candidate.length == length &&
            _strnicmp(label.GetChars(), reinterpret_cast<const char*>(m_body) + candidate.offset,
                           static_cast<int>(length)) == 0) {
            return static_cast<int>(index);
        }
    }
    return -1;
}

int C2DA::FindColumn(const CExoText& label) const
{
    return FindLabel(label, m_columnLabels, m_binaryColumnLabels);
}

int C2DA::FindRow(const CExoText& label) const
{
    return FindLabel(label, m_rowLabels, m_binaryRowLabels);
}

bool C2DA::GetStringAt(int row, int column, CExoText& value) const
{
    const char* const text = CellText(row, column);
    if (text == nullptr) {
        value = m_default;
        return false;
    }
    value = text;
    return text[0] != '\0';
}

bool C2DA::GetFloatAt(int row, int column, float& value) const
{
    const char* const text = CellText(row, column);
    if (text == nullptr) {
        value = ParseFloat(m_default.GetChars());
        return false;
    }
    if (m_binary && m_cacheReady) {
        const std::size_t index = static_cast<std::size_t>(row) * m_columnCount + column;
        const bool valid = (m_cellKinds[index] & kCellFloatValid) != 0;
        value = valid ? m_floatCache[index] : 0.0f;
        return valid;
    }
    if (text[0] == '\0') {
        value = 0.0f;
        return false;
    }
    value = ParseFloat(text);
    return true;
}

bool C2DA::GetIntAt(int row, int column, std::int32_t& value) const
{
    const char* const text = CellText(row, column);
    if (text == nullptr) {
        value = static_cast<std::int32_t>(std::strtol(m_default.GetChars(), nullptr, 10));
        return false;
    }
    if (m_binary && m_cacheReady) {
        const std::size_t index = static_cast<std::size_t>(row) * m_columnCount + column;
        const bool valid = (m_cellKinds[index] & kCellIntValid) != 0;
        value = valid ? m_intCache[index] : 0;
        return valid;
    }
    if (text[0] == '\0') {
        value = 0;
        return false;
    }
    value = m_binary ? ParseBinaryInt(text) : ParseTextInt(text);
    return true;
}

bool C2DA::GetStringByLabels(const CExoText& row, const CExoText& column, CExoText& value) const
{
    return GetStringAt(FindRow(row), FindColumn(column), value);
}

bool C2DA::GetFloatByLabels(const CExoText& row, const CExoText& column, float& value) const
{
    return GetFloatAt(FindRow(row), FindColumn(column), value);
}

bool C2DA::GetIntByLabels(const CExoText& row, const CExoText& column, std::int32_t& value) const
{
    return GetIntAt(FindRow(row), FindColumn(column), value);
}

bool C2DA::GetString(int row, const CExoText& column, CExoText& value) const
{
    return GetStringAt(row, FindColumn(column), value);
}

bool C2DA::GetFloat(int row, const CExoText& column, float& value) const
{
    return GetFloatAt(row, FindColumn(column), value);
}

bool C2DA::GetInt(int row, const CExoText& column, std::int32_t& value) const
{
    return GetIntAt(row, FindColumn(column), value);
}

bool C2DA::GetStringByRowLabel(const CExoText& row, int column, CExoText& value) const
{
    return GetStringAt(FindRow(row), column, value);
}

bool C2DA::GetFloatByRowLabel(const CExoText& row, int column, float& value) const
{
    return GetFloatAt(FindRow(row), column, value);
}

bool C2DA::GetIntByRowLabel(const CExoText& row, int column, std::int32_t& value) const
{
    return GetIntAt(FindRow(row), column, value);
}

/*
 * Writes a TwoDATable as tab-separated text or as the binary form with a shared string pool. The
 * text form is built straight from the table, while AssembleBinary makes the binary bytes and
 * notes their offsets in the same pass, so BuildBinaryTwoDA and LayOutBinaryTwoDA agree for the
 * same table.
 */
#include "datatools/TwoDABuilder.h"

#include <map>

#include "datatools/ByteWriter.h"

namespace DataTools {

namespace {

constexpr const char* kTextHeader = "2DA V2.0\n\n";
constexpr const char* kBinaryHeader = "2DA V2.b\n";
constexpr const char* kEmptyCell = "****";

std::string TextToken(const std::string& token)
{
    if (token.empty()) {
        return kEmptyCell;
    }
    if (token.find_first_of(" \t") != std::string::npos) {
        return '"' + token + '"';
    }
    return token;
}

struct BinaryParts {
    std::string bytes;
    BinaryTwoDALayout layout;
};

BinaryParts AssembleBinary(const TwoDATable& table)
{
    ByteWriter writer;
    writer.PutBytes(kBinaryHeader);
    for (const std::string& column : table.columns) {
        writer.PutBytes(column);
        writer.PutU8('\t');
    }
    writer.PutU8(0);
    BinaryTwoDALayout layout;
    layout.rowCountOffset = writer.Size();
    writer.PutU32(static_cast<std::uint32_t>(table.rows.size()));
    for (const TwoDARow& row : table.rows) {
        writer.PutBytes(row.label);
        writer.PutU8('\t');
    }

    std::string pool;
    std::map<std::string, std::uint16_t> pooled;
    // Returns where a string starts in the pool, adding it on first use. Cells "a", "" and "a" get
    // offsets 0, 2 and 0, and the pool ends up 3 bytes long.
    const auto poolOffset = [&](const std::string& text) {
        const auto found = pooled.find(text);
        if (found != pooled.end()) {
            return found->second;
        }
        const auto offset = static_cast<std::uint16_t>(pool.size());
        pooled.emplace(text, offset);
        pool += text;
        pool += '\0';
        return offset;
    };
    layout.cellOffsetsOffset = writer.Size();
    for (const TwoDARow& row : table.rows) {
        for (std::size_t column = 0; column < table.columns.size(); ++column) {
            // Each row gives exactly one offset per column: missing cells point to the empty
            // string and surplus cells are left out.
            writer.PutU16(poolOffset(column < row.cells.size() ? row.cells[column] : ""));
        }
    }
    // The size is known only after the loop above, since looking up the cells is what fills the
    // pool.
    writer.PutU16(static_cast<std::uint16_t>(pool.size()));
    layout.poolOffset = writer.Size();
    writer.PutBytes(pool);
    return {writer.Take(), layout};
}

} // namespace

std::string BuildTextTwoDA(const TwoDATable& table)
{
    std::string text = kTextHeader;
    if (!table.defaultText.empty()) {
        text += "DEFAULT: " + TextToken(table.defaultText) + "\n";
    }
    for (const std::string& column : table.columns) {
        // The leading tab leaves the place above the row labels empty.
        text += '\t' + column;
    }
    text += '\n';
    for (const TwoDARow& row : table.rows) {
        text += row.label;
        // Unlike the binary form, a short row stays short here.
        for (const std::string& cell : row.cells) {
            text += '\t' + TextToken(cell);
        }
        text += '\n';
    }
    return text;
}

std::string BuildBinaryTwoDA(const TwoDATable& table)
{
    return AssembleBinary(table).bytes;
}

BinaryTwoDALayout LayOutBinaryTwoDA(const TwoDATable& table)
{
    return AssembleBinary(table).layout;
}

} // namespace DataTools

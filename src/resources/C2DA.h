// A loaded 2DA table: the rows of named columns behind classes, feats,
// appearances, key mappings and most other rule and presentation data. The
// rules, the key-mapping loader and every subsystem that reads a table keep
// one, bound by name to the shared CRes2DA resource, and look cells up by row
// and column, each given by index or by label, as text, integer or float.
//
// The text form ("V2.0") is tokenised into copies and holds no pin once
// parsed. The binary form ("V2.b") is read where it lies, with every cell's
// number converted once at load, and keeps its resource pinned while loaded.
//
// Every look-up answers true when the cell has a value. A row or column
// outside the table, or a label not found, answers the table's default text
// (converted for numbers) and false; an empty cell ("****" in the text form)
// answers the empty text or 0, and false.
#pragma once

#include <cstdint>
#include <vector>

#include "exobase/CExoText.h"
#include "exobase/InputKeymap.h"
#include "resources/ByteReader.h"
#include "resources/CRes2DA.h"
#include "resources/CResHelper.h"

class C2DA : public CResHelper<CRes2DA, CRes2DA::kResourceType>, public CExoInputKeymapTable {
public:
    // Binds the table to the 2DA resource of the name; with keepPrefetched
    // the resource is also read ahead. Parses nothing.
    C2DA(const CResName& name, bool keepPrefetched);
    ~C2DA() override;
    C2DA(const C2DA&) = delete;
    C2DA& operator=(const C2DA&) = delete;

    // Unloads any earlier content, pins the resource and parses it; false
    // when the resource cannot be pinned, is malformed or has no column
    // labels.
    bool LoadTable();
    void UnloadTable();

    // The first row or column with the label, compared case-insensitively;
    // -1 when none.
    int FindColumn(const CExoText& label) const;
    int FindRow(const CExoText& label) const;

    // By row index and column index.
    bool GetStringAt(int row, int column, CExoText& value) const;
    bool GetFloatAt(int row, int column, float& value) const;
    bool GetIntAt(int row, int column, std::int32_t& value) const;
    // By row label and column label.
    bool GetStringByLabels(const CExoText& row, const CExoText& column, CExoText& value) const;
    bool GetFloatByLabels(const CExoText& row, const CExoText& column,
                          float& value) const override;
    bool GetIntByLabels(const CExoText& row, const CExoText& column,
                        std::int32_t& value) const override;
    // By row index and column label: the common form.
    bool GetString(int row, const CExoText& column, CExoText& value) const;
    bool GetFloat(int row, const CExoText& column, float& value) const;
    bool GetInt(int row, const CExoText& column, std::int32_t& value) const;
    // By row label and column index.
    bool GetStringByRowLabel(const CExoText& row, int column, CExoText& value) const;
    bool GetFloatByRowLabel(const CExoText& row, int column, float& value) const;
    bool GetIntByRowLabel(const CExoText& row, int column, std::int32_t& value) const;

    bool IsLoaded() const { return m_loaded; }
    // A number no other load of any table in the process had: what a reader
    // keeps of a table's cells stays good while the serial does.
    std::uint64_t GetLoadSerial() const { return m_loadSerial; }
    bool IsBinary() const { return m_binary; }
    std::int32_t GetRowCount() const { return m_rowCount; }
    std::int32_t GetColumnCount() const { return m_columnCount; }
    const CExoText& GetDefaultText() const { return m_default; }

private:
    // Where a label of the binary form lies in the body, and its length: the
    // body is read in place and left as it was loaded.
    struct BinaryLabel {
        std::uint32_t offset = 0;
        std::uint32_t length = 0;
    };
    // Cell kind bits of the binary form's number caches.
    static constexpr std::uint8_t kCellIntValid = 0x01;
    static constexpr std::uint8_t kCellFloatValid = 0x02;

    // Frees the parsed content and clears every count and flag.
    void Clear();
    // cutShort says what was left out when the text ends inside a row.
    bool LoadText(const std::uint8_t* body, std::int32_t size, CExoText& cutShort);
    bool LoadBinary(const std::uint8_t* body, std::int32_t size);
    void FillNumberCaches();

    // The cell's text; null when the row or column lies outside the table.
    const char* CellText(int row, int column) const;
    int FindLabel(const CExoText& label, const std::vector<CExoText>& textLabels,
                  const std::vector<BinaryLabel>& binaryLabels) const;

    CExoText m_default;
    std::int32_t m_rowCount = 0;
    std::int32_t m_columnCount = 0;
    bool m_loaded = false;
    std::uint64_t m_loadSerial = 0;
    bool m_binary = false;

    // Text form: lower-cased labels and the cells, row by row.
    std::vector<CExoText> m_rowLabels;
    std::vector<CExoText> m_columnLabels;
    std::vector<CExoText> m_cells;

    // Binary form: views into the pinned body.
    const std::uint8_t* m_body = nullptr;
    ByteReader m_cellOffsets;
    const std::uint8_t* m_stringPool = nullptr;
    std::vector<BinaryLabel> m_binaryRowLabels;
    std::vector<BinaryLabel> m_binaryColumnLabels;
    bool m_cacheReady = false;
    std::vector<std::uint8_t> m_cellKinds;
    std::vector<std::int32_t> m_intCache;
    std::vector<float> m_floatCache;
};

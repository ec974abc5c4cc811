// The cell reads the rule loaders share. A rule field either takes whatever
// a read leaves (0 for an empty cell, the table's default for a missing row
// or column) or keeps its default unless the cell holds a value; integer
// fields narrower than 32 bits keep the value's low bits.
#pragma once

#include <algorithm>
#include <cstdint>

#include "exobase/CExoText.h"
#include "resources/C2DA.h"

namespace RuleTableReads {

// What GetIntAt leaves, whatever the read gives.
inline std::int32_t IntAlways(const C2DA& table, int row, int column)
{
    std::int32_t value = 0;
    table.GetIntAt(row, column, value);
    return value;
}

// Stores the cell's value (its low bits) only when the cell holds one.
template <typename Field>
bool IntWhenRead(const C2DA& table, int row, int column, Field& field)
{
    std::int32_t value = 0;
    if (!table.GetIntAt(row, column, value)) {
        return false;
    }
    field = static_cast<Field>(value);
    return true;
}

inline float FloatAlways(const C2DA& table, int row, int column)
{
    float value = 0.0f;
    table.GetFloatAt(row, column, value);
    return value;
}

// The cell's value, or 0.0 when it holds none, whatever default the table
// has.
inline float FloatOrZero(const C2DA& table, int row, int column)
{
    float value = 0.0f;
    return table.GetFloatAt(row, column, value) ? value : 0.0f;
}

inline CExoText TextAlways(const C2DA& table, int row, int column)
{
    CExoText value;
    table.GetStringAt(row, column, value);
    return value;
}

// Reads a row's cells by column label.
class RowReader {
public:
    RowReader(const C2DA& table, int row) : m_table(table), m_row(row) {}

    std::int32_t Int(const char* label) const
    {
        return IntAlways(m_table, m_row, m_table.FindColumn(label));
    }
    template <typename Field>
    bool IntWhenRead(const char* label, Field& field) const
    {
        return RuleTableReads::IntWhenRead(m_table, m_row, m_table.FindColumn(label), field);
    }
    float Float(const char* label) const
    {
        return FloatAlways(m_table, m_row, m_table.FindColumn(label));
    }
    CExoText Text(const char* label) const
    {
        return TextAlways(m_table, m_row, m_table.FindColumn(label));
    }

private:
    const C2DA& m_table;
    int m_row;
};

// The rows a loader walks: the table's rows, at most as many as the count
// the rules keep for it can hold.
inline int RowsThatFit(const C2DA& table, int maxCount)
{
    return std::clamp(table.GetRowCount(), 0, maxCount);
}

// A temporary table, loaded; one that cannot be read answers every read as
// absent.
class LoadedTable {
public:
    explicit LoadedTable(const CResName& name) : m_table(name, false) { m_table.LoadTable(); }
    const C2DA& operator*() const { return m_table; }
    const C2DA* operator->() const { return &m_table; }

private:
    C2DA m_table;
};

} // namespace RuleTableReads

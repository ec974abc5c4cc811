// The base item table: every row of "BASEITEMS", by base item index. The
// rules object owns the one table, loads it when it is built and keeps it
// for the life of the program; only each row's cost multiplier changes
// after loading.
#pragma once

#include <cstdint>
#include <vector>

#include "server/rules/CQVBaseItemEntry.h"

class CQVBaseItemTable {
public:
    // Reads every row of "BASEITEMS"; a table that cannot be read gives none.
    void Load();
    void Clear();

    // Null for an index outside the table.
    const CQVBaseItemEntry* GetEntry(std::int32_t index) const;
    CQVBaseItemEntry* GetEntry(std::int32_t index);
    std::int32_t GetCount() const { return static_cast<std::int32_t>(m_entries.size()); }

private:
    std::vector<CQVBaseItemEntry> m_entries;
};

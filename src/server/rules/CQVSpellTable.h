// The power table: every row of "SPELLS", by spell id. The rules object owns
// the one table, loads it when it is built and keeps it, unchanged, for the
// life of the program.
#pragma once

#include <cstdint>
#include <vector>

#include "server/rules/CQVSpellEntry.h"

class CQVSpellTable {
public:
    // Reads every row of "SPELLS"; a table that cannot be read gives none.
    void Load();

    // Null for an id outside the table.
    const CQVSpellEntry* GetEntry(std::int32_t id) const;
    std::int32_t GetCount() const { return static_cast<std::int32_t>(m_entries.size()); }

private:
    std::vector<CQVSpellEntry> m_entries;
};

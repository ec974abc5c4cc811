/*
 * Loads every base item row into a vector and hands out pointers into it, which Load and Clear
 * make invalid.
 */
#include "server/rules/CQVBaseItemTable.h"

#include "server/rules/RuleTableReads.h"

void CQVBaseItemTable::Load()
{
    const RuleTableReads::LoadedTable table{CResName("BASEITEMS")};
    // A negative count would turn into a huge size in the cast below.
    const int rows = std::max(table->GetRowCount(), 0);
    // Fresh entries give cells that cannot be read their defaults.
    m_entries.assign(static_cast<std::size_t>(rows), {});
    for (int row = 0; row < rows; ++row) {
        m_entries[row].Load(*table, row);
    }
}

void CQVBaseItemTable::Clear()
{
    m_entries.clear();
}

const CQVBaseItemEntry* CQVBaseItemTable::GetEntry(std::int32_t index) const
{
    return index >= 0 && index < GetCount() ? &m_entries[static_cast<std::size_t>(index)] : nullptr;
}

CQVBaseItemEntry* CQVBaseItemTable::GetEntry(std::int32_t index)
{
    return index >= 0 && index < GetCount() ? &m_entries[static_cast<std::size_t>(index)] : nullptr;
}

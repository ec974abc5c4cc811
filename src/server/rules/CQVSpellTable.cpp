/*
 * Each row becomes the entry at its own index, so a spell id is a direct index; loading again
 * would invalidate pointers handed out by GetEntry.
 */
#include "server/rules/CQVSpellTable.h"

#include "server/rules/RuleTableReads.h"

void CQVSpellTable::Load()
{
    const RuleTableReads::LoadedTable table{CResName("SPELLS")};
    // A negative count must not reach the cast to size_t, where it would become a huge size.
    const int rows = std::max(table->GetRowCount(), 0);
    m_entries.assign(static_cast<std::size_t>(rows), {});
    for (int row = 0; row < rows; ++row) {
        m_entries[row].Load(*table, row);
    }
}

const CQVSpellEntry* CQVSpellTable::GetEntry(std::int32_t id) const
{
    return id >= 0 && id < GetCount() ? &m_entries[static_cast<std::size_t>(id)] : nullptr;
}

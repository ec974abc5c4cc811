/*
 * Holds a fixed set of factions and a flat array of how each regards the others, sized together by
 * one call. That call comes first, directly or through the build from a table, and discards all
 * earlier factions and values. Reads and writes then go through one index calculation that turns
 * away pairs outside the array.
 */
#include "server/world/CQVSFactionTable.h"

#include <algorithm>

#include "resources/C2DA.h"

// A negative count is treated as 0. Faction pointers handed out before this call are no longer
// valid, as the old objects are destroyed.
void CQVSFactionTable::SetFactionCount(std::int32_t count)
{
    m_factionCount = std::max(count, 0);
    const std::int32_t highest = GetHighestFactionId();
    m_cells.assign(static_cast<std::size_t>(highest) * static_cast<std::size_t>(highest + 1), 100);
    m_factions.clear();
    for (std::int32_t id = 0; id < m_factionCount; ++id) {
        m_factions.push_back(std::make_unique<CQVSFaction>(id));
    }
}

CQVSFaction* CQVSFactionTable::GetFactionById(std::int32_t id) const
{
    return id >= 0 && id < static_cast<std::int32_t>(m_factions.size()) ? m_factions[static_cast<std::size_t>(id)].get()
                                                                         : nullptr;
}

std::int32_t CQVSFactionTable::IsValidFactionId(std::int32_t id) const
{
    return id >= 1 && id <= GetHighestFactionId() ? 1 : 0;
}

std::int32_t CQVSFactionTable::CellIndex(std::int32_t source, std::int32_t target) const
{
    const std::int32_t highest = GetHighestFactionId();
    if (source < 0 || source > highest || target < 1 || target > highest) {
        return -1;
    }
    // With a highest id of 3, cell (2, 1) is 3 * 2 + 1 - 1 = 6 of 12 cells.
    const std::int64_t index = static_cast<std::int64_t>(highest) * source + target - 1;
    return index < static_cast<std::int64_t>(m_cells.size()) ? static_cast<std::int32_t>(index) : -1;
}

std::int32_t CQVSFactionTable::GetReputation(std::int32_t target, std::int32_t source) const
{
    std::int32_t index = -1;
    if (IsValidFactionId(target) != 0 && IsValidFactionId(source) != 0) {
        index = CellIndex(source, target);
    } else if (target == 0 && IsValidFactionId(source) != 0) {
        // Faction 0 has no column, so how others regard it is read from its own row; (0, 0) falls
        // through to the unknown value.
        index = CellIndex(0, source);
    } else if (source == 0 && IsValidFactionId(target) != 0) {
        index = CellIndex(0, target);
    }
    return index >= 0 ? m_cells[static_cast<std::size_t>(index)] : kUnknownReputation;
}

void CQVSFactionTable::SetReputation(std::int32_t source, std::int32_t target, std::int32_t value)
{
    const std::int32_t index = CellIndex(source, target);
    if (index >= 0) {
        m_cells[static_cast<std::size_t>(index)] = std::clamp(value, 0, 100);
    }
}

void CQVSFactionTable::BuildFromReputeTable(const C2DA& table)
{
    SetFactionCount(table.GetRowCount());
    const std::int32_t highest = GetHighestFactionId();
    for (std::int32_t row = 0; row < table.GetRowCount(); ++row) {
        for (std::int32_t column = 1; column < table.GetColumnCount(); ++column) {
            std::int32_t value = 0;
            if (!table.GetIntAt(row, column, value)) {
                // Ends the whole fill, not just the row: if row 2, column 3 is no integer, (2, 1)
                // and (2, 2) are set and everything after them stays at 100.
                return;
            }
            if (row <= highest && column <= highest) {
                SetReputation(row, column, value);
            }
        }
    }
}

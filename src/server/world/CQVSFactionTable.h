// The server's factions and the reputations between them. The server core
// makes one at start-up and deletes it at tear-down; the faction and
// reputation queries of creatures and scripts read it.
//
// Factions are numbered 0 to N (N, the highest id, grows with each faction
// after the first). Cell (s, t) holds how faction s regards faction t, for s
// in 0..N and t in 1..N; faction 0 has no column, and reads of that missing
// direction use its row. Every cell lies in 0..100; 50 answers any pair the
// table does not hold.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "server/world/CQVSFaction.h"

class C2DA;

class CQVSFactionTable {
public:
    static constexpr std::int32_t kUnknownReputation = 50;

    // Makes the table for factions 0 .. count - 1, every cell 100.
    void SetFactionCount(std::int32_t count);
    std::int32_t GetFactionCount() const { return m_factionCount; }
    std::int32_t GetHighestFactionId() const { return m_factionCount > 0 ? m_factionCount - 1 : 0; }
    // 1 for ids 1..N.
    std::int32_t IsValidFactionId(std::int32_t id) const;
    // How the source faction regards the target faction.
    std::int32_t GetReputation(std::int32_t target, std::int32_t source) const;
    // Clamped to 0..100; nothing for a cell outside the table.
    void SetReputation(std::int32_t source, std::int32_t target, std::int32_t value);
    // One faction per row of "Repute", then the default reputations: row i,
    // column j (j from 1, column 0 is "LABEL") is how faction i regards
    // faction j; the scan stops at the first cell that is no integer.
    void BuildFromReputeTable(const C2DA& table);

    // The faction with the id (its members); null outside 0 .. count - 1.
    CQVSFaction* GetFactionById(std::int32_t id) const;

private:
    // The cell's index; -1 outside the table.
    std::int32_t CellIndex(std::int32_t source, std::int32_t target) const;

    std::int32_t m_factionCount = 0;
    std::vector<std::int32_t> m_cells;
    std::vector<std::unique_ptr<CQVSFaction>> m_factions;
};

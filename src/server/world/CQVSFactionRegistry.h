// The server's factions and the reputations between them. The server core
// makes one at start-up and deletes it at tear-down; the faction and
// reputation queries of creatures and scripts read it.
//
// Factions are numbered by their place in the list. N, the highest id,
// grows with each faction the module's load appends after the first;
// factions made later for a lone player character lie above N. Cell (s, t)
// holds how faction s regards faction t, for s in 0..N and t in 1..N;
// faction 0 has no column, and reads of that missing direction use its row.
// Every cell lies in 0..100; 50 answers any pair the table does not hold.
//
// The module's load fills the table from the saved faction file "REPUTE"
// ("FAC ") when the game in progress holds one, else from the rules' table
// "Repute", which names the standard factions and their default
// reputations; the module's save writes the file back.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "server/world/CQVSFaction.h"

class C2DA;
class CExoText;
class CResGFF;
struct CResGFFList;

class CQVSFactionRegistry {
public:
    static constexpr std::int32_t kUnknownReputation = 50;
    // The most factions a faction file may name: beyond it the file is
    // taken as damaged and the rules' table serves instead.
    static constexpr std::int32_t kMaxFactionCount = 4096;
    // The standard factions, found by name.
    enum StandardFaction : std::uint8_t {
        kNeutral,
        kInsane,
        kFriendly2,
        kFriendly1,
        kHostile1,
        kHostile2,
        kPlayer,
        kStandardFactionCount
    };

    // Makes the table for factions 0 .. count - 1, unnamed, every cell 100.
    void SetFactionCount(std::int32_t count);
    // The number of list entries (deleted ones included).
    std::int32_t GetFactionCount() const { return static_cast<std::int32_t>(m_factions.size()); }
    std::int32_t GetHighestFactionId() const { return m_highest; }
    // 1 for ids 1..N.
    std::int32_t IsValidFactionId(std::int32_t id) const;
    // How the source faction regards the target faction.
    std::int32_t GetReputation(std::int32_t target, std::int32_t source) const;
    // Clamped to 0..100; nothing for a cell outside the table.
    void SetReputation(std::int32_t source, std::int32_t target, std::int32_t value);

    // The faction with the id (its members); null outside the list or for a
    // deleted faction.
    CQVSFaction* GetFactionById(std::int32_t id) const;
    // The standard faction of the kind; null when the module has none.
    CQVSFaction* GetStandardFaction(StandardFaction kind) const { return m_standard[kind]; }
    // Appends a faction taking the next id. A faction of the module's own
    // list grows N; one made for a lone player character (growHighest 0)
    // does not.
    CQVSFaction& AppendFaction(std::int32_t growHighest);
    // Deletes the faction at the list index; its entry stays, null.
    void DeleteFaction(std::int32_t index);
    // Remembers the faction under its standard kind when the name (any
    // case) is one of "player", "hostile_1", "friendly_1", "hostile_2",
    // "friendly_2", "neutral" and "insane".
    void RegisterStandardFaction(const CExoText& name, CQVSFaction* faction);

    // One faction per row of the table from the row after the list's last
    // faction (fromCurrent) or from row 0: named after "LABEL", global, no
    // parent. Always 1.
    std::int32_t CreateFactionsFromTable(const C2DA& table, std::int32_t fromCurrent);
    // Replaces the cells by N x (N + 1) cells of 100, then row i, column j
    // (j from 1, column 0 is "LABEL") of the table is how faction i regards
    // faction j; the scan stops at the first cell that is no integer.
    void BuildDefaultReputations(const C2DA* table);
    // The factions of the table from row 0 and its default reputations.
    void BuildFromReputeTable(const C2DA& table);

    // One faction per struct of "FactionList", then factions for the rows
    // of the table beyond them. 0 (nothing made) for a list of more than
    // kMaxFactionCount structs.
    std::int32_t LoadFactionList(CResGFF& file, const CResGFFList& list, const C2DA* table);
    // The default reputations, then each "RepList" struct's cell. 0 when a
    // struct without "FactionRep" ended the list.
    std::int32_t LoadReputations(CResGFF& file, const CResGFFList& list, const C2DA* table);
    // One struct per id 0..N; a deleted faction's struct is unnamed.
    void SaveFactionList(CResGFF& file, const CResGFFList& list) const;
    // One struct per pair whose value differs from what the load rebuilds
    // from the rules' table, so every changed cell comes back.
    void SaveReputations(CResGFF& file, const CResGFFList& list) const;

    // The module's load: from the faction file "REPUTE" of the game in
    // progress when there is one that opens, else from the table "Repute".
    void LoadForModule();
    // The module's save: "GAMEINPROGRESS:REPUTE"; false when not written.
    bool SaveForModule() const;
    // Loads from an opened faction file; false when it is not one that can
    // be used (no "FactionList", or one too long), the table left empty.
    bool LoadFromFile(CResGFF& file, const C2DA* table);
    // Writes the faction file to the aliased name.
    bool SaveToFile(const CExoText& aliasedName) const;

private:
    // The cell's index in the table of N; -1 outside it.
    static std::int64_t CellIndex(std::int32_t highest, std::int64_t size, std::int32_t source,
                                  std::int32_t target);
    std::int64_t CellIndex(std::int32_t source, std::int32_t target) const;
    // The value a save writes for the pair, from the cells given.
    std::int32_t PairValue(const std::vector<std::int32_t>& cells, std::int32_t a, std::int32_t b) const;
    void Clear();

    std::array<CQVSFaction*, kStandardFactionCount> m_standard{};
    std::int32_t m_highest = 0;
    std::vector<std::int32_t> m_cells;
    // The cells as the rules' table gives them, which a load rebuilds.
    std::vector<std::int32_t> m_defaults;
    std::vector<std::unique_ptr<CQVSFaction>> m_factions;
};

/*
 * Keeps the server's factions in one list and their regard for each other in a flat array of
 * cells, loaded from a saved faction file or the rules' table and written back on save. Both loads
 * keep one order: empty everything, append the factions, which fixes the highest id, then size the
 * cells from that id and fill them. A second copy holds the cells as the table gives them, so a
 * save writes just the differences and a load lays them over rebuilt defaults. Appending does not
 * resize the cells, so raising the highest id calls for a rebuild.
 */
#include "server/world/CQVSFactionRegistry.h"

#include <algorithm>

#include "exobase/CExoText.h"
#include "resources/C2DA.h"
#include "resources/CExoResourceManager.h"
#include "resources/CResGFF.h"
#include "resources/CResGFFLabel.h"
#include "resources/CResGFFList.h"
#include "server/app/ServerLog.h"
#include "server/rules/CQVRulesTableSet.h"

namespace {

// The labels the reads keep: each is looked up once per file.
constinit const CResGFFLabel kLabelFactionGlobal{"FactionGlobal"};
constinit const CResGFFLabel kLabelFactionID1{"FactionID1"};
constinit const CResGFFLabel kLabelFactionID2{"FactionID2"};
constinit const CResGFFLabel kLabelFactionList{"FactionList"};
constinit const CResGFFLabel kLabelFactionName{"FactionName"};
constinit const CResGFFLabel kLabelFactionParentID{"FactionParentID"};
constinit const CResGFFLabel kLabelFactionRep{"FactionRep"};
constinit const CResGFFLabel kLabelRepList{"RepList"};

constexpr std::uint16_t kFactionFileType = 2038;
constexpr const char* kFactionFileKind = "FAC ";
constexpr const char* kFactionFileName = "REPUTE";
constexpr const char* kGameInProgress = "GAMEINPROGRESS:";
// The unsigned form of parent id -1; the load's cast turns it back into -1.
constexpr std::uint32_t kNoParent = 0xFFFFFFFF;

// The standard factions' names, in the order a name is compared, with the
// kind each fills.
struct StandardName {
    const char* name;
    CQVSFactionRegistry::StandardFaction kind;
};
// Each name carries its kind because this order is not the enum's: by position alone, "player"
// would fill kNeutral.
constexpr StandardName kStandardNames[] = {
    {"player", CQVSFactionRegistry::kPlayer},       {"hostile_1", CQVSFactionRegistry::kHostile1},
    {"friendly_1", CQVSFactionRegistry::kFriendly1}, {"hostile_2", CQVSFactionRegistry::kHostile2},
    {"friendly_2", CQVSFactionRegistry::kFriendly2}, {"neutral", CQVSFactionRegistry::kNeutral},
    {"insane", CQVSFactionRegistry::kInsane}};

void Warn(int line, const char* text)
{
    ReportServerWarning(line, __FILE__, CExoText(text));
}

} // namespace

void CQVSFactionRegistry::Clear()
{
    // These are plain pointers to factions that m_factions owns, so they must go whenever that
    // list is emptied.
    m_standard.fill(nullptr);
    m_highest = 0;
    m_cells.clear();
    m_defaults.clear();
    m_factions.clear();
}

// A count of 5 gives ids 0..4, a highest id of 4 and 4 x 5 = 20 cells. A count of 0 or less leaves
// no factions and no cells, and every reputation then reads 50.
void CQVSFactionRegistry::SetFactionCount(std::int32_t count)
{
    Clear();
    for (std::int32_t id = 0; id < count; ++id) {
        AppendFaction(1);
    }
    BuildDefaultReputations(nullptr);
}

CQVSFaction& CQVSFactionRegistry::AppendFaction(std::int32_t growHighest)
{
    // The highest id starts at 0, which is the first faction's id, so only later ones raise it.
    // The step of one matches the new id only while no faction was appended with growHighest 0
    // before it, so the module's own factions have to come first.
    if (growHighest != 0 && !m_factions.empty()) {
        ++m_highest;
    }
    // The list's size before the push is the new id, which keeps id and position equal. The list
    // holds pointers, so the returned reference survives later appends, until the faction is
    // deleted or the list cleared.
    m_factions.push_back(std::make_unique<CQVSFaction>(static_cast<std::int32_t>(m_factions.size())));
    return *m_factions.back();
}

void CQVSFactionRegistry::DeleteFaction(std::int32_t index)
{
    if (index < 0 || index >= GetFactionCount() || m_factions[static_cast<std::size_t>(index)] == nullptr) {
        return;
    }
    CQVSFaction* const faction = m_factions[static_cast<std::size_t>(index)].get();
    // No standard kind keeps naming a faction that is gone.
    for (CQVSFaction*& standard : m_standard) {
        if (standard == faction) {
            standard = nullptr;
        }
    }
    // Erasing the entry instead would shift the later factions to positions that no longer match
    // their ids.
    m_factions[static_cast<std::size_t>(index)].reset();
}

void CQVSFactionRegistry::RegisterStandardFaction(const CExoText& name, CQVSFaction* faction)
{
    for (const StandardName& standard : kStandardNames) {
        if (name.EqualsNoCase(standard.name)) {
            // A later faction of the same name takes the kind over from an earlier one.
            m_standard[standard.kind] = faction;
            return;
        }
    }
}

CQVSFaction* CQVSFactionRegistry::GetFactionById(std::int32_t id) const
{
    return id >= 0 && id < GetFactionCount() ? m_factions[static_cast<std::size_t>(id)].get() : nullptr;
}

std::int32_t CQVSFactionRegistry::IsValidFactionId(std::int32_t id) const
{
    // Faction 0 fails here because it has no column, which is why the readers handle it apart. Ids
    // above the highest fail too, so a lone player character's faction gets the unknown
    // reputation.
    return id >= 1 && id <= m_highest ? 1 : 0;
}

std::int64_t CQVSFactionRegistry::CellIndex(std::int32_t highest, std::int64_t size, std::int32_t source,
                                         std::int32_t target)
{
    if (source < 0 || source > highest || target < 1 || target > highest) {
        return -1;
    }
    // Rows lie one after another, each as long as the highest id, and the missing column 0
    // accounts for the - 1. With a highest id of 4, cell (2, 3) is 4 * 2 + 3 - 1 = 10 and the last
    // cell, (4, 4), is 19 of 20. The size test covers cells not yet rebuilt for a raised highest
    // id.
    const std::int64_t index = static_cast<std::int64_t>(highest) * source + target - 1;
    return index < size ? index : -1;
}

std::int64_t CQVSFactionRegistry::CellIndex(std::int32_t source, std::int32_t target) const
{
    return CellIndex(m_highest, static_cast<std::int64_t>(m_cells.size()), source, target);
}

// The target comes first here, but the source comes first in SetReputation and CellIndex. With
// faction 0 on either side the answer comes from row 0, so (target 0, source 3) and (target 3,
// source 0) both read cell (0, 3). The pair (0, 0) matches no case and gives 50.
std::int32_t CQVSFactionRegistry::GetReputation(std::int32_t target, std::int32_t source) const
{
    std::int64_t index = -1;
    if (IsValidFactionId(target) != 0 && IsValidFactionId(source) != 0) {
        index = CellIndex(source, target);
    } else if (target == 0 && IsValidFactionId(source) != 0) {
        index = CellIndex(0, source);
    } else if (source == 0 && IsValidFactionId(target) != 0) {
        index = CellIndex(0, target);
    }
    return index >= 0 ? m_cells[static_cast<std::size_t>(index)] : kUnknownReputation;
}

// One direction only: setting (2, 3) leaves (3, 2) as it was. A target of 0 has no cell, so that
// write is dropped and not redirected to row 0 as a read would be.
void CQVSFactionRegistry::SetReputation(std::int32_t source, std::int32_t target, std::int32_t value)
{
    const std::int64_t index = CellIndex(source, target);
    if (index >= 0) {
        m_cells[static_cast<std::size_t>(index)] = std::clamp(value, 0, 100);
    }
}

std::int32_t CQVSFactionRegistry::CreateFactionsFromTable(const C2DA& table, std::int32_t fromCurrent)
{
    // The start row is taken once, before the appends change the count. With 5 factions already
    // loaded and a table of 7 rows, rows 5 and 6 become factions 5 and 6.
    for (std::int32_t row = fromCurrent != 0 ? GetFactionCount() : 0; row < table.GetRowCount(); ++row) {
        CExoText label;
        table.GetString(row, CExoText("LABEL"), label);
        CQVSFaction& faction = AppendFaction(1);
        faction.SetName(label);
        faction.SetGlobal(1);
        faction.SetParentId(-1);
        RegisterStandardFaction(label, &faction);
    }
    return 1;
}

void CQVSFactionRegistry::BuildDefaultReputations(const C2DA* table)
{
    // N is at most kMaxFactionCount, so the size fits well within 64 bits.
    const std::int64_t size = static_cast<std::int64_t>(m_highest) * (static_cast<std::int64_t>(m_highest) + 1);
    // The factions must be in the list by now, since the highest id sets both the size and the row
    // length. Without a table, all cells stay at 100.
    m_cells.assign(static_cast<std::size_t>(size), 100);
    for (std::int32_t row = 0; table != nullptr && row < table->GetRowCount(); ++row) {
        for (std::int32_t column = 1; column < table->GetColumnCount(); ++column) {
            std::int32_t value = 0;
            if (!table->GetIntAt(row, column, value)) {
                // The break leaves only the column loop; moving the row to the end stops the outer
                // one as well. Cells already read keep their values.
                row = table->GetRowCount();
                break;
            }
            if (row <= m_highest && column <= m_highest) {
                SetReputation(row, column, value);
            }
        }
    }
    // Copied before any saved reputation is applied, as SaveReputations compares against this
    // state.
    m_defaults = m_cells;
}

void CQVSFactionRegistry::BuildFromReputeTable(const C2DA& table)
{
    Clear();
    CreateFactionsFromTable(table, 0);
    BuildDefaultReputations(&table);
}

std::int32_t CQVSFactionRegistry::LoadFactionList(CResGFF& file, const CResGFFList& list, const C2DA* table)
{
    // The count is checked before the first append, so a refused list leaves the registry as it
    // was.
    const std::uint32_t count = file.GetListSize(list);
    if (count > static_cast<std::uint32_t>(kMaxFactionCount)) {
        return 0;
    }
    for (std::uint32_t index = 0; index < count; ++index) {
        CResGFFStruct element;
        CExoText name;
        std::uint32_t parent = 0;
        std::uint16_t global = 1;
        if (file.GetListItem(element, list, index)) {
            bool found = false;
            name = file.ReadText(element, kLabelFactionName, found, CExoText());
            parent = file.ReadUInt32(element, kLabelFactionParentID, found, 0);
            global = file.ReadUInt16(element, kLabelFactionGlobal, found, 1);
        }
        // A struct that cannot be read still makes a faction, unnamed, with parent 0 and global 1.
        // Skipping it would move all later factions to lower ids, and the reputation list names
        // factions by id.
        CQVSFaction& faction = AppendFaction(1);
        faction.SetName(name);
        faction.SetParentId(static_cast<std::int32_t>(parent));
        faction.SetGlobal(global);
        RegisterStandardFaction(name, &faction);
    }
    if (table != nullptr) {
        CreateFactionsFromTable(*table, 1);
    }
    return 1;
}

std::int32_t CQVSFactionRegistry::LoadReputations(CResGFF& file, const CResGFFList& list, const C2DA* table)
{
    BuildDefaultReputations(table);
    const std::uint32_t count = file.GetListSize(list);
    for (std::uint32_t index = 0; index < count; ++index) {
        CResGFFStruct element;
        if (!file.GetListItem(element, list, index)) {
            continue;
        }
        bool found = false;
        const std::uint32_t source = file.ReadUInt32(element, kLabelFactionID1, found, 0);
        const std::uint32_t target = file.ReadUInt32(element, kLabelFactionID2, found, 0);
        bool hasValue = false;
        const auto value = static_cast<std::int32_t>(file.ReadUInt32(element, kLabelFactionRep, hasValue, 0));
        const auto highest = static_cast<std::uint32_t>(m_highest);
        // The ids are compared unsigned, so one such as 0xFFFFFFFF is rejected before the cast
        // could make it negative. Target 0 is passed over because its value also comes under the
        // pair with source 0.
        if (target > 0 && source <= highest && target <= highest) {
            SetReputation(static_cast<std::int32_t>(source), static_cast<std::int32_t>(target), value);
        }
        if (!hasValue) {
            return 0;
        }
    }
    return 1;
}

// Follows the same cases as GetReputation, but takes the source first and reads whichever cells it
// is given, so current and default values are looked up alike.
std::int32_t CQVSFactionRegistry::PairValue(const std::vector<std::int32_t>& cells, std::int32_t a,
                                         std::int32_t b) const
{
    const auto size = static_cast<std::int64_t>(cells.size());
    std::int64_t index = -1;
    if (a >= 1 && b >= 1) {
        index = CellIndex(m_highest, size, a, b);
    } else if (a == 0 && b >= 1) {
        index = CellIndex(m_highest, size, 0, b);
    } else if (b == 0 && a >= 1) {
        index = CellIndex(m_highest, size, 0, a);
    }
    return index >= 0 ? cells[static_cast<std::size_t>(index)] : kUnknownReputation;
}

void CQVSFactionRegistry::SaveFactionList(CResGFF& file, const CResGFFList& list) const
{
    // Factions above the highest id are not saved. A deleted one at or below it still gets a
    // struct, so the ids after it come back unchanged.
    for (std::int32_t id = 0; id <= m_highest && id < GetFactionCount(); ++id) {
        CResGFFStruct element;
        if (!file.AppendListItem(element, list, static_cast<std::uint32_t>(id))) {
            continue;
        }
        const CQVSFaction* const faction = GetFactionById(id);
        file.WriteText(element, faction != nullptr ? faction->GetName() : CExoText(), "FactionName");
        file.WriteUInt32(element, faction != nullptr ? static_cast<std::uint32_t>(faction->GetParentId()) : kNoParent,
                         "FactionParentID");
        file.WriteUInt16(element, static_cast<std::uint16_t>(faction != nullptr ? faction->GetGlobal() : 0),
                         "FactionGlobal");
    }
}

void CQVSFactionRegistry::SaveReputations(CResGFF& file, const CResGFFList& list) const
{
    std::uint32_t written = 0;
    for (std::int32_t a = 0; a <= m_highest; ++a) {
        for (std::int32_t b = 0; b <= m_highest; ++b) {
            const std::int32_t value = PairValue(m_cells, a, b);
            // A changed row 0 cell shows up twice: if (0, 3) went from 100 to 20, both pairs (0,
            // 3) and (3, 0) are written with 20, and the load uses the first. The pair (0, 0) is
            // 50 on both sides and is left out.
            if (value == PairValue(m_defaults, a, b)) {
                continue;
            }
            CResGFFStruct element;
            if (!file.AppendListItem(element, list, written)) {
                continue;
            }
            // Counted only after a successful append, so the list indexes stay without gaps.
            ++written;
            file.WriteUInt32(element, static_cast<std::uint32_t>(a), "FactionID1");
            file.WriteUInt32(element, static_cast<std::uint32_t>(b), "FactionID2");
            file.WriteUInt32(element, static_cast<std::uint32_t>(value), "FactionRep");
        }
    }
}

bool CQVSFactionRegistry::LoadFromFile(CResGFF& file, const C2DA* table)
{
    Clear();
    CResGFFStruct root;
    CResGFFList factions;
    if (!file.IsLoaded() || !file.GetRootStruct(root) || !file.ReadList(factions, root, kLabelFactionList)) {
        return false;
    }
    if (LoadFactionList(file, factions, table) == 0) {
        Warn(__LINE__, "CQVSFactionRegistry::LoadFromFile: the faction file names too many factions; the rules' "
                       "table \"Repute\" is used");
        Clear();
        return false;
    }
    CResGFFList reputations;
    if (file.ReadList(reputations, root, kLabelRepList)) {
        // The result is not used: a reputation list that ends early still counts as a load, with
        // the cells set so far kept over the defaults.
        LoadReputations(file, reputations, table);
    } else {
        BuildDefaultReputations(table);
    }
    return true;
}

void CQVSFactionRegistry::LoadForModule()
{
    const C2DA* const table = GetRulesTable(CQVRulesTableSet::Repute);
    bool loaded = false;
    CExoResourceManager* const manager = GetExoResourceManager();
    if (manager != nullptr && manager->AddDirectorySource(CExoText(kGameInProgress))) {
        if (manager->HasResource(CResName(kFactionFileName), kFactionFileType)) {
            CResGFF file(kFactionFileType, CExoText(kFactionFileKind), CResName(kFactionFileName));
            loaded = LoadFromFile(file, table);
        }
        // The directory source is added for this lookup only and is removed whether or not the
        // file loaded. The file object's scope has ended by then.
        manager->DeleteDirectorySource(CExoText(kGameInProgress));
    }
    if (!loaded) {
        // Needed when no file was found, because LoadFromFile, which also clears, has then not run
        // and the previous module's factions would remain. With no rules' table either, the
        // registry ends up empty.
        Clear();
        if (table != nullptr) {
            CreateFactionsFromTable(*table, 0);
        }
        BuildDefaultReputations(table);
    }
}

bool CQVSFactionRegistry::SaveToFile(const CExoText& aliasedName) const
{
    CResGFF file;
    CResGFFStruct root;
    CResGFFList factions;
    CResGFFList reputations;
    if (!file.CreateEmpty(root, CExoText(kFactionFileKind)) || !file.WriteList(factions, root, "FactionList")) {
        return false;
    }
    // Neither list writer reports a struct it could not append, so the result rests on creating
    // the two lists and on the final write.
    SaveFactionList(file, factions);
    if (!file.WriteList(reputations, root, "RepList")) {
        return false;
    }
    SaveReputations(file, reputations);
    return file.SaveToFile(aliasedName, kFactionFileType);
}

bool CQVSFactionRegistry::SaveForModule() const
{
    const bool written = SaveToFile(CExoText(kGameInProgress) + CExoText(kFactionFileName));
    if (!written) {
        Warn(__LINE__, "CQVSFactionRegistry::SaveForModule: \"GAMEINPROGRESS:REPUTE\" was not written");
    }
    return written;
}

#include "server/rules/CQVRules.h"

#include "platform/WinRuntime.h"
#include "resources/C2DA.h"
#include "resources/CTlkTable.h"
#include "server/rules/CQVClass.h"
#include "server/rules/CQVRace.h"

namespace {

CQVRules* g_rules = nullptr;

constexpr const char* kClassTableName = "CLASSES";
constexpr const char* kRacialTypeTableName = "RacialTypes";

// One entry per row of the table, each reading its own cells; the count is
// the row count cut to 8 bits. A table that does not load gives none.
template <typename Entry>
std::uint8_t LoadEntries(const char* tableName, std::unique_ptr<Entry[]>& entries)
{
    C2DA table(CResName(tableName), false);
    table.LoadTable();
    const auto count = static_cast<std::uint8_t>(table.GetRowCount());
    entries = std::make_unique<Entry[]>(count);
    for (int row = 0; row < count; ++row) {
        entries[static_cast<std::size_t>(row)].LoadNames(table, row);
    }
    return count;
}

} // namespace

CQVRules* GetRules()
{
    return g_rules;
}

void SetRules(CQVRules* rules)
{
    g_rules = rules;
}

CExoText GetRulesText(std::int32_t stringRef)
{
    CTlkTable* const table = GetTlkTable();
    if (table == nullptr) {
        return CExoText();
    }
    CTlkEntry entry;
    table->FetchVariant(static_cast<std::uint32_t>(stringRef), entry, CTlkTable::kVariantMain);
    return entry.text;
}

CQVRules::CQVRules()
{
    LoadClassTable();
    LoadRacialTypeTable();
}

CQVRules::~CQVRules() = default;

void CQVRules::LoadClassTable()
{
    m_classCount = LoadEntries(kClassTableName, m_classes);
}

void CQVRules::LoadRacialTypeTable()
{
    m_racialTypeCount = LoadEntries(kRacialTypeTableName, m_racialTypes);
}

std::uint16_t CQVRules::RollDice(std::uint32_t count, std::int32_t sides)
{
    if (sides <= 0) {
        return 0;
    }
    std::uint16_t sum = 0;
    for (std::uint32_t die = 0; die < count; ++die) {
        sum = static_cast<std::uint16_t>(sum + Zel::rand() % sides + 1);
    }
    return sum;
}

const CQVClass* CQVRules::GetClass(std::uint32_t classId) const
{
    return classId < m_classCount ? &m_classes[classId] : nullptr;
}

const CQVRace* CQVRules::GetRace(std::uint32_t raceIndex) const
{
    return raceIndex < m_racialTypeCount ? &m_racialTypes[raceIndex] : nullptr;
}

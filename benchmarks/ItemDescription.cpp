// An item's description: for a weapon of 16 properties, building its text
// should take at most twice as long as loading the subtype tables it reads
// once and fetching its strings through the client's talk-table cache.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "BenchmarkSupport.h"
#include "client/ClientServerLink.h"
#include "client/CClientExoApp.h"
#include "datatools/DataFolder.h"
#include "datatools/ItemPropertyTables.h"
#include "datatools/RuleTableSet.h"
#include "datatools/TlkBuilder.h"
#include "resources/C2DA.h"
#include "resources/CExoResourceManager.h"
#include "resources/CTlkTable.h"
#include "server/app/CServerClientLink.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVSItem.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVRulesTableSet.h"

namespace {

namespace Kind = DataTools::ItemPropertyKind;

// One property in terms of table rows: {kDamageBonus, 3, 4, 255} reads row 3 of that kind's
// subtype table and row 4 of its cost table.
struct PropertySpec {
    // Doubles as the row of the property definitions table, where the names of the subtype and
    // cost tables are looked up.
    std::uint16_t kind;
    std::uint16_t subtype;
    std::uint16_t cost;
    std::uint8_t parameter;
};

// Damage, critical, on-hit, attack and special lines of every section a
// weapon shows.
constexpr PropertySpec kProperties[16] = {
    {Kind::kEnhancement, 0, 2, 255},  {Kind::kDamageBonus, 3, 4, 255}, {Kind::kDamageBonus, 5, 3, 255},
    {Kind::kDamageBonus, 0, 2, 255},  {Kind::kDamageVersus, 1, 5, 0},  {Kind::kDamageVersus, 2, 3, 1},
    {Kind::kEdge, 1, 1, 255},         {Kind::kOnHit, 2, 1, 1},         {Kind::kOnHit, 10, 0, 0},
    {Kind::kAttackBonus, 0, 1, 255},  {Kind::kAttackVersus, 0, 1, 255}, {Kind::kAttackVersus, 2, 2, 255},
    {Kind::kBonusFeat, 4, 0, 255},    {Kind::kBlessing, 0, 2, 255},    {28, 0, 0, 255},
    {49, 0, 6, 255},
};

// Holds the weapon and everything its description reads, and gathers from the same property list
// the tables and strings the reference run loads, so both benchmarks cover the same data.
class DescriptionScene {
public:
    DescriptionScene() : m_folder("{kApplicationSupportFolderType}\\bench_itemtext"), m_manager(8 * 1024 * 1024)
    {
        SetExoResourceManager(&m_manager);
        DataTools::RuleTableSet set = DataTools::BuildRuleTableSet();
        // Has to come before both writes below: the table files and the talk table are each made
        // from this set, so rows added later would be in neither.
        DataTools::AddItemPropertyTables(set);
        std::string error;
        std::filesystem::create_directories(m_folder.Path() / "data");
        DataTools::WriteRuleTableSet(set, m_folder.Path() / "data", &error);
        DataTools::WriteDataFile(m_folder.Path() / "texts.tlk", DataTools::BuildTlk(DataTools::RuleTableTexts(set)),
                                 &error);
        // The files are written first, then the folder is made a source and the talk table opened,
        // and the rules are created after that, with the manager and the talk table already
        // registered.
        m_manager.AddDirectorySource(CExoText(Bench::kAlias) + CExoText(":data"));
        m_table.OpenFile("BENCH:texts", 0);
        SetTlkTable(&m_table);
        m_rules = std::make_unique<CQVRules>();
        SetRules(m_rules.get());
        m_server = std::make_unique<CServerExoApp>();
        SetServerClientLink(&m_link);
        m_item = std::make_unique<CQVSItem>();
        m_item->baseItem = 0;
        for (const PropertySpec& spec : kProperties) {
            CQVItemPropertyEntry entry;
            entry.kind = spec.kind;
            entry.subtype = spec.subtype;
            entry.costValue = spec.cost;
            entry.parameterValue = spec.parameter;
            entry.upgradeSlot = CQVItemPropertyEntry::kUnset;
            m_item->staticProperties.push_back(entry);
        }
        // Runs last because it needs the finished rules for the definitions and cost tables, and
        // the registered source to load the subtype tables.
        CollectTablesAndStrings();
    }
    // Takes the scene down in roughly the reverse order of its making. Each global pointer is
    // cleared before its object dies; the talk table, manager, link and client are members and are
    // destroyed after this body.
    ~DescriptionScene()
    {
        m_item.reset();
        SetServerClientLink(nullptr);
        m_server.reset();
        SetRules(nullptr);
        m_rules.reset();
        SetTlkTable(nullptr);
        SetExoResourceManager(nullptr);
    }

    CExoText Describe() const { return m_item->GetDescriptionText(); }

    // The reference: each subtype table loaded once, every string fetched.
    std::size_t LoadAndFetch()
    {
        // Adds row counts and string lengths together merely to give the work a result the
        // benchmark can consume; the sum has no meaning of its own.
        std::size_t rows = 0;
        for (const CExoText& name : m_subtypeTables) {
            // A new table object on every call, so LoadTable is part of each timed iteration.
            C2DA table(CResName(name), false);
            table.LoadTable();
            rows += static_cast<std::size_t>(table.GetRowCount());
        }
        for (const std::uint32_t reference : m_strings) {
            rows += static_cast<std::size_t>(m_app.GetTlkString(reference).Length());
        }
        return rows;
    }

private:
    // The subtype tables the properties name and the strings their cells
    // and the weapon's sections show, each once.
    void CollectTablesAndStrings()
    {
        const C2DA* const definitions = m_rules->GetTableSet()->GetTable(CQVRulesTableSet::ItemPropDef);
        const auto addString = [this](std::int32_t reference) {
            // Drops negative references and repeats. The three kDamageBonus properties share one
            // definitions row, so their kind's name is fetched once in the reference run, not
            // three times. The sign test comes first, which keeps the comparison with unsigned
            // elements sound.
            if (reference >= 0 && std::find(m_strings.begin(), m_strings.end(), reference) == m_strings.end())
                m_strings.push_back(static_cast<std::uint32_t>(reference));
        };
        for (const PropertySpec& spec : kProperties) {
            // Shared by the three lookups below. Each addString depends on its own GetInt
            // succeeding, so a failed lookup never passes on the value of the one before.
            std::int32_t reference = -1;
            if (definitions->GetInt(spec.kind, CExoText("Name"), reference))
                addString(reference);
            CExoText subtypes;
            // A kind without a subtype table has no cell or an empty one, and then adds neither a
            // table nor a subtype name.
            if (definitions->GetString(spec.kind, CExoText("SubTypeResRef"), subtypes) && !subtypes.IsEmpty()) {
                if (std::find(m_subtypeTables.begin(), m_subtypeTables.end(), subtypes) == m_subtypeTables.end())
                    m_subtypeTables.push_back(subtypes);
                // Loaded again for each property, even when the table is already listed, because
                // each property needs its own row. This is set-up work and is not timed.
                C2DA table(CResName(subtypes), false);
                if (table.LoadTable() && table.GetInt(spec.subtype, CExoText("Name"), reference))
                    addString(reference);
            }
            std::int32_t costTable = 0;
            // Null when the definitions row has no cost table number or the rules have no such
            // table; the property then adds no cost string.
            const C2DA* const costs = definitions->GetInt(spec.kind, CExoText("CostTableResRef"), costTable)
                                          ? m_rules->GetTableSet()->GetCostTable(static_cast<std::uint32_t>(costTable))
                                          : nullptr;
            if (costs != nullptr && costs->GetInt(spec.cost, CExoText("Name"), reference))
                addString(reference);
        }
        // These references come from no table cell. They pass through the same filter, so one
        // already collected above is not fetched twice.
        for (const std::int32_t engine : {31385, 38552, 1395, 38571, 38583, 38574, 47878, 49135, 38566, 38536, 32172})
            addString(engine);
    }

    Bench::BenchFolder m_folder;
    CExoResourceManager m_manager;
    CTlkTable m_table;
    std::unique_ptr<CQVRules> m_rules;
    std::unique_ptr<CServerExoApp> m_server;
    CClientExoApp m_app;
    // Built from m_app, so it must stay declared after it: members are initialised in declaration
    // order.
    ClientServerLink m_link{m_app};
    std::unique_ptr<CQVSItem> m_item;
    // Filled once by the constructor, like m_strings, and from then on only read, so every
    // LoadAndFetch call does the same work.
    std::vector<CExoText> m_subtypeTables;
    std::vector<std::uint32_t> m_strings;
};

void BM_WeaponDescription(benchmark::State& state)
{
    // Each benchmark builds its own scene before the loop, so writing the data files and creating
    // the rules stay out of the timing.
    DescriptionScene scene;
    for (auto _ : state) {
        benchmark::DoNotOptimize(scene.Describe().Length());
    }
}
BENCHMARK(BM_WeaponDescription)->Unit(benchmark::kMicrosecond);

void BM_LoadTablesAndFetchStrings(benchmark::State& state)
{
    DescriptionScene scene;
    for (auto _ : state) {
        benchmark::DoNotOptimize(scene.LoadAndFetch());
    }
}
BENCHMARK(BM_LoadTablesAndFetchStrings)->Unit(benchmark::kMicrosecond);

} // namespace

// The reference is named first, then the benchmark held to it: if loading and fetching took 40
// microseconds, the description could take up to 80.
[[maybe_unused]] const bool kGoals = Bench::AddGoals({
    {"a 16-property weapon's description within 2x of loading its subtype tables once and fetching its strings",
     Bench::TimeWithin("BM_LoadTablesAndFetchStrings", "BM_WeaponDescription", 2.0)},
});

ZEL_BENCHMARK_MAIN()

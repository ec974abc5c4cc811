// The store panel's list of goods: with 500 goods over base items of 20
// StorePanelSort values, FillShopList (the goods ordered by their sort
// values, the pooled entries filled, the list laid out) should take at most
// twice as long as the same entries filled and laid out after one stable
// sort of the goods by their sort values.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "BenchmarkSupport.h"
#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVClientOptions.h"
#include "datatools/RuleTableSet.h"
#include "gui/CQVGuiDirector.h"
#include "gui/ingame/CQVGuiInGameItemEntry.h"
#include "gui/ingame/CQVGuiStore.h"
#include "resources/CExoResourceManager.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVSItem.h"
#include "server/rules/CQVBaseItemEntry.h"
#include "server/rules/CQVRules.h"
#include "server/world/CQVSStore.h"

namespace {

// The goods count is a multiple of the number of sort values, so the 500 goods split evenly, 25 to
// each of the 20 values, and every value has ties to keep in order.
constexpr std::int32_t kGoods = 500;
constexpr std::int32_t kSortValues = 20;
constexpr std::int32_t kFirstBaseItem = 30;
constexpr const char* kFolder = "{kApplicationSupportFolderType}\\bench_store";

// A store of the goods on rules whose base items 30-49 take the sort values
// 19 down to 0, and the store panel showing it.
struct StoreScene {
    // The steps build on each other: the tables are on disk before the resource manager gets its
    // source, the manager is installed before the rules are made, and the rules are installed
    // before any item is created.
    StoreScene() : folder(kFolder)
    {
        std::filesystem::create_directories(folder.Path());
        DataTools::RuleTableSet set = DataTools::BuildRuleTableSet();
        // The sort values run against the row order: row 30 gets 19, row 37 gets 12 and row 49
        // gets 0. Sorting by base item would therefore give the reverse of the wanted order.
        for (std::int32_t value = 0; value < kSortValues; ++value)
            DataTools::SetCells(set.tables["baseitems"].table, static_cast<std::size_t>(kFirstBaseItem + value),
                                {{"label", "goods"},
                                 {"Stacking", "10"},
                                 {"StorePanelSort", std::to_string(kSortValues - 1 - value)}});
        DataTools::WriteRuleTableSet(set, folder.Path(), nullptr);
        resources = std::make_unique<CExoResourceManager>(1 << 22);
        SetExoResourceManager(resources.get());
        resources->AddDirectorySource(CExoText(Bench::kAlias) + CExoText(":"));
        rules = std::make_unique<CQVRules>();
        SetRules(rules.get());
        client.GetCore()->options = std::make_unique<CQVClientOptions>();
        director = std::make_unique<CQVGuiDirector>(&client);
        director->SetScreenSize(1024, 768);
        server = std::make_unique<CServerExoApp>();
        server->StartUp();
        store = std::make_unique<CQVSStore>();
        store->markUp = 150;
        for (std::int32_t index = 0; index < kGoods; ++index) {
            auto* item = new CQVSItem();
            item->name.SetString(0, CExoText("Coil of Rope"), 0);
            // Multiplication and remainder bind before the addition, and 7 shares no factor with
            // 20, so every 20 goods in a row visit all 20 base items in scattered order: 30, 37,
            // 44, 31 and so on. Neighbouring goods never share a sort value.
            item->baseItem = kFirstBaseItem + index * 7 % kSortValues;
            item->addedCost = index;
            // The scene keeps no pointer to the item. Later code gets it back from the server by
            // the id in the store's repository.
            store->AddItem(item);
        }
        panel = std::make_unique<CQVGuiStore>(director.get());
        panel->SetStore(store->GetId(), kInvalidObjectId);
        // One fill before any timing, so that the timed fills find a panel that has already been
        // filled once.
        panel->FillShopList();
        for (std::int32_t index = 0; index < kGoods; ++index)
            entries.push_back(std::make_unique<CQVGuiStoreItemEntry>());
    }
    // Tears down by hand in the reverse of the building order. The panel goes before the entries
    // its list may have shown, and the globals are cleared before the rules and the resource
    // manager they point to are destroyed.
    ~StoreScene()
    {
        panel.reset();
        entries.clear();
        store.reset();
        server.reset();
        director.reset();
        SetRules(nullptr);
        rules.reset();
        SetExoResourceManager(nullptr);
    }

    // Declared first and so destroyed last, after every object that was built on its files.
    Bench::BenchFolder folder;
    std::unique_ptr<CExoResourceManager> resources;
    std::unique_ptr<CQVRules> rules;
    CClientExoApp client;
    std::unique_ptr<CQVGuiDirector> director;
    std::unique_ptr<CServerExoApp> server;
    std::unique_ptr<CQVSStore> store;
    std::unique_ptr<CQVGuiStore> panel;
    // Rows for the reference benchmark alone, one per good, made ahead so that the timed loop only
    // fills them.
    std::vector<std::unique_ptr<CQVGuiStoreItemEntry>> entries;
};

void BM_StoreFillShopList(benchmark::State& state)
{
    StoreScene scene;
    for (auto _ : state) {
        scene.panel->FillShopList();
        benchmark::DoNotOptimize(scene.panel->GetShopList().GetItemCount());
    }
}
BENCHMARK(BM_StoreFillShopList)->Unit(benchmark::kMicrosecond);

void BM_StoreRowsAfterOneStableSort(benchmark::State& state)
{
    StoreScene scene;
    CServerExoApp& server = *scene.server;
    CQVGuiListBox& list = scene.panel->GetShopList();
    for (auto _ : state) {
        // Built anew in each pass, so the reference pays for its own allocation and item lookups
        // as well as the sort.
        std::vector<std::pair<std::uint8_t, CQVSItem*>> goods;
        goods.reserve(kGoods);
        for (const ObjectId id : scene.store->GetItemRepository().GetIds()) {
            CQVSItem* const item = server.FindItem(id);
            goods.emplace_back(item->GetBaseItemRow()->StorePanelSort, item);
        }
        // Compares the sort value alone. Comparing whole pairs would break ties by item address
        // and lose the repository order that the stable sort keeps.
        std::stable_sort(goods.begin(), goods.end(),
                         [](const auto& first, const auto& second) { return first.first < second.first; });
        std::vector<CQVGuiControl*> rows;
        rows.reserve(goods.size());
        for (std::size_t index = 0; index < goods.size(); ++index) {
            scene.entries[index]->SetItem(goods[index].second->GetId());
            rows.push_back(scene.entries[index].get());
        }
        list.SetItems(rows, false, true, false);
        list.SetSelectedIndex(0, false);
        benchmark::DoNotOptimize(list.GetItemCount());
    }
    // Takes the scene's own entries out of the panel's list, which was given plain pointers to
    // them.
    list.ClearItems();
}
BENCHMARK(BM_StoreRowsAfterOneStableSort)->Unit(benchmark::kMicrosecond);

} // namespace

// Initialised at namespace scope, so the goal is registered before main runs. Both names must
// match the registered benchmarks, the reference first: at 100 microseconds for the reference, the
// fill may take 200.
[[maybe_unused]] const bool kGoals = Bench::AddGoals({
    {"FillShopList of 500 goods over 20 sort values within 2x of the rows filled after one stable sort",
     Bench::TimeWithin("BM_StoreRowsAfterOneStableSort", "BM_StoreFillShopList", 2.0)},
});

ZEL_BENCHMARK_MAIN()

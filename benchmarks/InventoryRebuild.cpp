// The inventory page's rebuild: with 1,000 items in the party's repository,
// one rebuild (filters, refusals, SetItem on the pooled entries, the list
// laid out) should take at most 1.5 times as long as 1,000 SetItem calls on
// pooled entries alone.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "BenchmarkSupport.h"
#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCCreature.h"
#include "client/CQVClientOptions.h"
#include "game/CGameObjectTable.h"
#include "gui/CQVGuiDirector.h"
#include "gui/ingame/CQVGuiInGameInventory.h"
#include "gui/ingame/CQVGuiInGameItemEntry.h"
#include "resources/CExoResourceManager.h"
#include "server/app/CQVSPartyState.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVSItem.h"
#include "server/creatures/CQVSCreature.h"

namespace {

// Sets the number of items and of pooled entries alike, so one iteration of either benchmark
// handles the same 1,000 items and their times compare directly.
constexpr std::int32_t kItems = 1000;

// A game of one traveller whose party holds the items, the client's copy of
// him leading, and the inventory page.
struct InventoryScene {
    InventoryScene() : folder("{kApplicationSupportFolderType}\\bench_inventory")
    {
        resources = std::make_unique<CExoResourceManager>(1 << 20);
        SetExoResourceManager(resources.get());
        client.GetCore()->options = std::make_unique<CQVClientOptions>();
        director = std::make_unique<CQVGuiDirector>(&client);
        director->SetScreenSize(1024, 768);
        server = std::make_unique<CServerExoApp>();
        server->StartUp();
        traveller = std::make_unique<CQVSCreature>();
        // A party member: his items are the party's.
        traveller->playerControlled = 1;
        const ObjectId travellerId = CClientExoApp::ServerToClientObjectId(traveller->GetId());
        // AddObjectWithId gets its own variable, so AddMember below uses the converted id whatever
        // the call does to its argument.
        ObjectId copyId = travellerId;
        copy = new CQVCCreature();
        copy->SetObjectId(travellerId);
        copy->SetServerObject(traveller.get());
        client.GetObjectTable()->AddObjectWithId(copyId, copy);
        client.GetCore()->party.AddMember(travellerId);
        CQVItemRepository& party = server->GetPartyState().GetPartyInventory();
        for (std::int32_t index = 0; index < kItems; ++index) {
            auto* item = new CQVSItem();
            item->name.SetString(0, CExoText("Tide Stim"), 0);
            // Stack sizes run from 1 to 150 and start again: index 149 gives 150, index 150 gives
            // 1, and the last, 999, gives 100.
            item->stackSize = 1 + index % 150;
            // StoreItem is handed a second pointer, so the id recorded below is that of the item
            // made here even if the call redirects its argument.
            CQVSItem* stored = item;
            party.StoreItem(stored, 0, 0, 0);
            ids.push_back(item->GetId());
        }
        inventory = std::make_unique<CQVGuiInGameInventory>(director.get());
        // One rebuild before any timing, so the timed ones start from a page that has been filled
        // once.
        inventory->RebuildItemList();
        for (std::int32_t index = 0; index < kItems; ++index) {
            entries.push_back(std::make_unique<CQVGuiInGameItemEntry>());
            // Entry i shows ids[i], and its first SetItem happens here; the timed calls repeat it
            // on entries already in use.
            entries.back()->SetItem(ids[static_cast<std::size_t>(index)], false, false);
        }
    }
    // The page goes before the director it was built with. The client is a member and outlives
    // this body, so whatever it still holds must not point at objects freed here.
    ~InventoryScene()
    {
        inventory.reset();
        entries.clear();
        client.GetCore()->party.Clear();
        // The copy stays in the client's object table after the traveller is gone, so its pointer
        // to him has to be cleared first.
        copy->SetServerObject(nullptr);
        traveller.reset();
        server.reset();
        director.reset();
        SetExoResourceManager(nullptr);
    }

    Bench::BenchFolder folder;
    std::unique_ptr<CExoResourceManager> resources;
    // Constructed before the constructor's body runs, and so before the resource manager is
    // registered.
    CClientExoApp client;
    std::unique_ptr<CQVGuiDirector> director;
    std::unique_ptr<CServerExoApp> server;
    std::unique_ptr<CQVSCreature> traveller;
    // Owned by the client's object table.
    CQVCCreature* copy = nullptr;
    std::vector<ObjectId> ids;
    std::unique_ptr<CQVGuiInGameInventory> inventory;
    std::vector<std::unique_ptr<CQVGuiInGameItemEntry>> entries;
};

void BM_InventoryRebuild(benchmark::State& state)
{
    // Built outside the loop, so the set-up is not in the measured time.
    InventoryScene scene;
    for (auto _ : state) {
        scene.inventory->RebuildItemList();
        benchmark::DoNotOptimize(scene.inventory->GetItemList().GetItemCount());
    }
}
BENCHMARK(BM_InventoryRebuild)->Unit(benchmark::kMicrosecond);

void BM_PooledEntrySetItem(benchmark::State& state)
{
    InventoryScene scene;
    for (auto _ : state) {
        for (std::size_t index = 0; index < scene.entries.size(); ++index)
            scene.entries[index]->SetItem(scene.ids[index], false, false);
        benchmark::DoNotOptimize(scene.entries.back()->GetItemId());
    }
}
BENCHMARK(BM_PooledEntrySetItem)->Unit(benchmark::kMicrosecond);

} // namespace

// The names must match the benchmark functions, the reference first. If 1,000 SetItem calls took
// 200 microseconds, a rebuild could take up to 300.
[[maybe_unused]] const bool kGoals = Bench::AddGoals({
    {"an inventory rebuild of 1,000 items within 1.5x of 1,000 SetItem calls on pooled entries",
     Bench::TimeWithin("BM_PooledEntrySetItem", "BM_InventoryRebuild", 1.5)},
});

ZEL_BENCHMARK_MAIN()

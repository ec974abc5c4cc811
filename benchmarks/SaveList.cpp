// The save screen's list of 200 saves, as the screen builds it (every
// folder's name parsed, its marker looked for, its "savenfo" read whole and
// its caption made, the rows laid out), beside reading the same 200
// "savenfo" files through the resources and nothing else. The list should
// take at most twice as long.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchmarkSupport.h"
#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVClientOptions.h"
#include "datatools/GuiSaveLoadData.h"
#include "exobase/CExoArray.h"
#include "gui/CQVGuiDirector.h"
#include "gui/frontend/CQVGuiSaveLoad.h"
#include "resources/CExoResourceManager.h"
#include "resources/CResGFF.h"

namespace {

// Both benchmarks check their result against this count, so a save that could not be listed or
// read ends the run with an error instead of flattering its time.
constexpr int kSaves = 200;

struct SavesScene {
    SavesScene() : folder("{kApplicationSupportFolderType}\\bench_saves")
    {
        GetExoSystem()->GetPathAliases().AddAlias("SAVES", "{kApplicationSupportFolderType}\\bench_saves\\saves");
        GetExoSystem()->GetPathAliases().AddAlias("TEMP", "{kApplicationSupportFolderType}\\bench_saves\\temp");
        // Folder numbers run from 2 to 201 while the game names count from 1: the first folder is
        // "000002 - Game1", the last "000201 - Game200".
        for (int number = 2; number < 2 + kSaves; ++number) {
            char name[32];
            std::snprintf(name, sizeof name, "%06d - Game%d", number, number - 1);
            DataTools::WriteSaveFolder(folder.Path() / "saves", name,
                                       {.info = DataTools::ManualSaveInfo("Harbour - Quay", "zel_tidewater", 3723,
                                                                          "Tide " + std::to_string(number))},
                                       nullptr);
        }
        resources = std::make_unique<CExoResourceManager>(1 << 22);
        SetExoResourceManager(resources.get());
        client.GetCore()->options = std::make_unique<CQVClientOptions>();
        director = std::make_unique<CQVGuiDirector>(&client);
        director->SetScreenSize(1024, 768);
        // Listed once here, after the folders are written, so that BM_ReadSaveInformation does not
        // time the directory listing.
        GetExoSystem()->GetDirectoryContents(folders, CExoText("SAVES:"), kResourceTypeNone, true,
                                             kDirectoryOrderByName);
    }
    ~SavesScene()
    {
        // The director holds a pointer to the client, so it goes first; the global pointer is then
        // cleared before the manager it names is destroyed with the members.
        director.reset();
        SetExoResourceManager(nullptr);
    }

    Bench::BenchFolder folder;
    std::unique_ptr<CExoResourceManager> resources;
    CClientExoApp client;
    std::unique_ptr<CQVGuiDirector> director;
    CExoArray<CExoText> folders;
};

void BM_ListSaves(benchmark::State& state)
{
    // Built before the loop, so not timed, and declared before the screen, so that the director
    // outlives the screen using it.
    SavesScene scene;
    CQVGuiSaveLoad screen(scene.director.get(), false, false);
    for (auto _ : state) {
        screen.BuildSaveList();
        if (screen.GetGamesList().GetItemCount() != kSaves) {
            state.SkipWithError("the saves were not listed");
            break;
        }
    }
}

void BM_ReadSaveInformation(benchmark::State& state)
{
    SavesScene scene;
    for (auto _ : state) {
        int read = 0;
        for (int index = 0; index < scene.folders.GetCount(); ++index) {
            const CExoText source = CExoText("SAVES:") + scene.folders[index];
            // The files share one name, so a folder is a source only while its own "savenfo" is
            // read. A folder that cannot be added is not counted, and the check below then fails.
            if (!scene.resources->AddDirectorySource(source))
                continue;
            {
                // The inner block ends the lives of info and root before their source is removed.
                CResGFF info(0, CExoText("NFO "), CResName("savenfo"));
                CResGFFStruct root;
                read += info.GetRootStruct(root) ? 1 : 0;
            }
            scene.resources->DeleteDirectorySource(source);
        }
        if (read != kSaves) {
            state.SkipWithError("the save information was not read");
            break;
        }
    }
}

} // namespace

BENCHMARK(BM_ListSaves)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadSaveInformation)->Unit(benchmark::kMillisecond);

// The baseline comes first: if reading takes 10 ms, listing may take 20 ms. Renaming a benchmark
// means changing its name here too.
[[maybe_unused]] const bool kGoals = Bench::AddGoals({
    {"listing 200 saves within 2x of reading their save information",
     Bench::TimeWithin("BM_ReadSaveInformation", "BM_ListSaves", 2.0)},
});

ZEL_BENCHMARK_MAIN()

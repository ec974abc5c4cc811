// The server's look-ups and saves at scale: FindCreature among 100,000
// objects beside 1,000 (the object table's buckets keep it within 2x), and
// a save of a game in progress of 20 module archives beside copying the
// same bytes plainly (the party table, globals, save information, archive
// tables and the staging folder's rename must cost less than half again).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "BenchmarkSupport.h"
#include "platform/WinRuntime.h"
#include "resources/CExoResourceManager.h"
#include "server/app/CAppLoadRequest.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSWaypoint.h"

namespace {

// The aliases and m_folder are both built from this path, so the server's folders and the ones
// created on disk stay the same place.
constexpr const char* kFolder = "{kTemporaryFolderType}\\zel-bench-serversave";
// The number of look-ups in one iteration at either world size, which makes the two times directly
// comparable.
constexpr std::size_t kCreatures = 1000;
constexpr int kModuleArchives = 20;
// Twenty archives of 262,144 bytes make 5,242,880 bytes for each save or copy.
constexpr std::size_t kArchiveBytes = 256 * 1024;

// A started server with its game folders in the bench folder.
class BenchServer {
public:
    BenchServer()
    {
        CExoPathAliases& aliases = GetExoSystem()->GetPathAliases();
        // The engine names its folders in lower case.
        for (const char* alias : {"GAMEINPROGRESS", "SAVES", "TEMP", "CURRENTGAME"}) {
            const std::string path = std::string(kFolder) + "\\" + alias;
            aliases.AddAlias(alias, path.c_str());
            std::string folder = alias;
            // The parameter is unsigned char because std::tolower is undefined for negative values
            // other than EOF, which a plain char can hold.
            std::transform(folder.begin(), folder.end(), folder.begin(), [](unsigned char c) { return std::tolower(c); });
            std::filesystem::create_directories(m_folder.Path() / folder);
        }
        // This folder has no alias: it is only the target of the plain copy.
        std::filesystem::create_directories(m_folder.Path() / "copies");
        m_manager = std::make_unique<CExoResourceManager>(std::int64_t{256} * 1024 * 1024);
        SetExoResourceManager(m_manager.get());
        // The manager and the request are registered before the server is made and started.
        // BM_SaveGame later reads the outcome of a save from this request.
        SetAppLoadRequest(&m_request);
        m_server = std::make_unique<CServerExoApp>();
        m_server->StartUp();
    }

    ~BenchServer()
    {
        // Undoes the constructor in reverse: the server is torn down and destroyed while the
        // request and the resource manager are still registered.
        m_server->TearDown();
        m_server.reset();
        SetAppLoadRequest(nullptr);
        SetExoResourceManager(nullptr);
    }

    CServerExoApp& Server() { return *m_server; }
    CServerAppCore& Core() { return *m_server->GetCore(); }
    const std::filesystem::path& Path() const { return m_folder.Path(); }
    CAppLoadRequest& Request() { return m_request; }

private:
    Bench::BenchFolder m_folder{kFolder};
    std::unique_ptr<CExoResourceManager> m_manager;
    CAppLoadRequest m_request;
    std::unique_ptr<CServerExoApp> m_server;
};

// 1,000 creatures among waypoints up to the object count; each iteration
// finds every creature once.
void BM_FindCreature(benchmark::State& state)
{
    BenchServer bench;
    std::vector<std::unique_ptr<CQVSCreature>> creatures;
    std::vector<std::unique_ptr<CQVSWaypoint>> fillers;
    const auto objects = static_cast<std::size_t>(state.range(0));
    for (std::size_t index = 0; index < objects; ++index) {
        // Spreads the creatures evenly through the creation order. With 100,000 objects the stride
        // is 100, giving creatures at 0, 100, up to 99,900 and 99,000 waypoints between them; with
        // 1,000 it is 1 and there are no waypoints. The count must be at least kCreatures, or the
        // stride is zero and the remainder undefined. The size check caps counts that do not
        // divide evenly: 2,500 gives stride 2 and would otherwise make 1,250.
        if (index % (objects / kCreatures) == 0 && creatures.size() < kCreatures) {
            creatures.push_back(std::make_unique<CQVSCreature>());
        } else {
            fillers.push_back(std::make_unique<CQVSWaypoint>());
        }
    }
    std::vector<ObjectId> ids;
    for (const auto& creature : creatures) {
        ids.push_back(creature->GetId());
    }
    for (auto _ : state) {
        for (const ObjectId id : ids) {
            benchmark::DoNotOptimize(bench.Server().FindCreature(id));
        }
    }
    // The objects are destroyed while the server is still running; bench tears it down only when
    // the function ends.
    creatures.clear();
    fillers.clear();
}

// The game in progress: 20 module archives of 256 KiB of varied bytes.
void FillGameInProgress(const std::filesystem::path& folder)
{
    // Seeded afresh on each call, so that the save and the copy work on the same sequence of
    // bytes.
    Zel::srand(7);
    std::string bytes(kArchiveBytes, '\0');
    for (int archive = 0; archive < kModuleArchives; ++archive) {
        for (char& byte : bytes) {
            byte = static_cast<char>(Zel::rand() & 0xFF);
        }
        // The temporary stream closes at the end of this statement, so each archive is written out
        // before the next is made and before any timing starts.
        std::ofstream(folder / ("tst_module" + std::to_string(archive) + ".sav"), std::ios::binary) << bytes;
    }
}

void BM_SaveGame(benchmark::State& state)
{
    BenchServer bench;
    FillGameInProgress(bench.Path() / "gameinprogress");
    for (auto _ : state) {
        // A true result means only that the save was accepted. The tick that follows belongs to
        // the timed work, and the request's result is read after it, where anything but 0 counts
        // as a failure.
        if (!bench.Core().SaveGame(2, CExoText("Bench"), nullptr)) {
            state.SkipWithError("the save was refused");
            break;
        }
        bench.Core().RunTick();
        if (bench.Request().result != 0) {
            state.SkipWithError("the save was not written");
            break;
        }
    }
}

void BM_CopyGameInProgress(benchmark::State& state)
{
    BenchServer bench;
    FillGameInProgress(bench.Path() / "gameinprogress");
    const std::filesystem::path copies = bench.Path() / "copies";
    for (auto _ : state) {
        // Walking the folder is timed along with the copying. Overwriting is needed from the
        // second iteration on, when the targets already exist and copy_file would otherwise throw.
        for (const auto& entry : std::filesystem::directory_iterator(bench.Path() / "gameinprogress")) {
            std::filesystem::copy_file(entry.path(), copies / entry.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing);
        }
    }
}

} // namespace

BENCHMARK(BM_FindCreature)->Arg(1000)->Arg(100000);
BENCHMARK(BM_SaveGame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyGameInProgress)->Unit(benchmark::kMillisecond);

// The baseline is named first: if the copy takes 10 ms, the save may take 15 ms. The "/1000" and
// "/100000" endings come from the Arg values registered above, so both places change together.
[[maybe_unused]] const bool kGoals = Bench::AddGoals({
    {"FindCreature among 100,000 objects within 2x of 1,000",
     Bench::TimeWithin("BM_FindCreature/1000", "BM_FindCreature/100000", 2.0)},
    {"saving 20 module archives within 1.5x of copying their bytes",
     Bench::TimeWithin("BM_CopyGameInProgress", "BM_SaveGame", 1.5)},
});

ZEL_BENCHMARK_MAIN()

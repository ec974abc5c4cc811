// The module's save into the game in progress over an area of 2,000
// creatures: the area's instance state and the information file put into
// the module's archive, beside the same two field files built and written
// plainly, each to a file of its own. The archive's bookkeeping (its
// tables, the temporary file renamed into place, the factions' file) must
// cost less than half again as much.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "BenchmarkSupport.h"
#include "exobase/CExoSystem.h"
#include "resources/CExoResourceManager.h"
#include "resources/CResGFF.h"
#include "server/app/CQVSModule.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSArea.h"

namespace {

constexpr const char* kFolder = "{kTemporaryFolderType}\\zel-bench-modulesave";
constexpr std::size_t kObjects = 2000;
constexpr std::uint16_t kTypeGit = 2023;
constexpr std::uint16_t kTypeIfo = 2014;

// A started server whose module has one area of creatures.
class SavedWorld {
public:
    SavedWorld()
    {
        std::filesystem::create_directories(m_folder.Path());
        GetExoSystem()->GetPathAliases().AddAlias("GAMEINPROGRESS", kFolder);
        m_manager = std::make_unique<CExoResourceManager>(std::int64_t{256} * 1024 * 1024);
        SetExoResourceManager(m_manager.get());
        m_server = std::make_unique<CServerExoApp>();
        m_server->StartUp();
        m_module = std::make_unique<CQVSModule>();
        m_area = std::make_unique<CQVSArea>(CResName("tst_quay"), 0, kInvalidObjectId);
        m_module->SetAreaName(CExoText("tst_quay"));
        m_module->SetCurrentArea(m_area.get());
        for (std::size_t index = 0; index < kObjects; ++index) {
            auto creature = std::make_unique<CQVSCreature>();
            creature->AssignArea(m_area.get());
            creature->SetPosition(Vector{static_cast<float>(index % 50), static_cast<float>(index / 50), 0.0f});
            m_area->AttachObject(creature->GetId(), 0);
            m_creatures.push_back(std::move(creature));
        }
    }

    ~SavedWorld()
    {
        m_creatures.clear();
        m_module->SetCurrentArea(nullptr);
        m_area.reset();
        m_module.reset();
        m_server->TearDown();
        m_server.reset();
        SetExoResourceManager(nullptr);
    }

    CQVSModule& Module() { return *m_module; }
    CQVSArea& Area() { return *m_area; }

private:
    Bench::BenchFolder m_folder{kFolder};
    std::unique_ptr<CExoResourceManager> m_manager;
    std::unique_ptr<CServerExoApp> m_server;
    std::unique_ptr<CQVSModule> m_module;
    std::unique_ptr<CQVSArea> m_area;
    std::vector<std::unique_ptr<CQVSCreature>> m_creatures;
};

void BM_ModuleSave(benchmark::State& state)
{
    SavedWorld world;
    for (auto _ : state) {
        bool saved = world.Module().SaveModuleArchive(CExoText("GAMEINPROGRESS:"), CExoText("GAMEINPROGRESS:tst_bench"));
        world.Module().SaveAreaState();
        saved = world.Module().FinishModuleArchive(CExoText("GAMEINPROGRESS:")) && saved;
        if (!saved) {
            state.SkipWithError("the module archive was not written");
            break;
        }
    }
}

void BM_PlainFieldFiles(benchmark::State& state)
{
    SavedWorld world;
    for (auto _ : state) {
        CResGFF instance;
        std::vector<ObjectId> players;
        world.Area().BuildInstanceFile(instance, players);
        CResGFF info;
        CResGFFStruct root;
        info.CreateEmpty(root, CExoText("IFO "));
        world.Module().WriteModuleInfoFields(info, root);
        const bool saved = instance.SaveToFile(CExoText("GAMEINPROGRESS:tst_bench"), kTypeGit) &&
                           info.SaveToFile(CExoText("GAMEINPROGRESS:module"), kTypeIfo);
        if (!saved) {
            state.SkipWithError("the field files were not written");
            break;
        }
    }
}

} // namespace

BENCHMARK(BM_ModuleSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainFieldFiles)->Unit(benchmark::kMillisecond);

[[maybe_unused]] const bool kGoals = Bench::AddGoals({
    {"module save within 1.5x of the plain field files",
     Bench::TimeWithin("BM_PlainFieldFiles", "BM_ModuleSave", 1.5)},
});

ZEL_BENCHMARK_MAIN()

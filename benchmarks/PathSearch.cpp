// The area's time-sliced path searches as the module drives them: one call
// per tick with a budget of 1000 microseconds, until the search answers.
// Each iteration runs one whole search and records the time of every call:
//
//   BM_RouteSearch: a route over 500 path points (a grid of 50 x 10, 4 m
//   apart) across a field of 200 x 40 m, from one corner to the other;
//   BM_GridSearch: a grid search across 20 m of floor with a pillar every
//   4 m, from one corner to the other past the pillars on its line;
//   BM_GridSearchThroughARow: across 60 m, through a row of pillars;
//   BM_GridSearchGivesUp: across 60 m with a pillar every 4 m, where the
//   detours past the pillars on the line cost more than the search allows
//   beyond the straight line (36 cells), so it gives up: a search that
//   fails keeps to the budget too.
//
// A search that ends otherwise than its benchmark expects (found, or given
// up) is reported as an error, so the figures are those of the search the
// benchmark names.
//
// The counters give the calls to completion, the median call and the worst
// call, in microseconds: the median should stay within the budget and the
// worst within twice it. A found grid path is smoothed within the same
// budget, over the calls after the one that found it. The calls are timed
// on the wall clock, as the searches time themselves, and on the thread's
// processor clock, which a machine busy with other work does not stretch.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "BenchmarkSupport.h"
#include "datatools/AreaBuilder.h"
#include "datatools/DataFolder.h"
#include "datatools/GffBuilder.h"
#include "datatools/ModuleBuilder.h"
#include "datatools/RuleTableSet.h"
#include "datatools/WalkmeshBuilder.h"
#include "resources/CExoResourceManager.h"
#include "server/app/CServerExoApp.h"
#include "server/app/ServerTime.h"
#include "server/rules/CQVRules.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSPathSearch.h"
#include "server/world/CResDZN.h"

namespace {

constexpr const char* kFolder = "{kApplicationSupportFolderType}\\bench_paths";
constexpr std::int64_t kResourceBudget = 64 * 1024 * 1024;
constexpr std::uint16_t kPathPointsType = 3003;
constexpr std::uint32_t kBudget = 1000;
constexpr std::int32_t kSearching = 1;
constexpr std::int32_t kFound = 2;
// Rooms of the route field: 20 m squares, 10 x 2 of them.
constexpr int kFieldRoom = 20;
constexpr int kFieldRoomsX = 10;
constexpr int kFieldRoomsY = 2;
constexpr int kPointsX = 50;
constexpr int kPointsY = 10;
constexpr float kPointSpacing = 4.0f;
// The pillar hall: 15 x 3 pillar rooms of 4 m; the court is its first five
// columns.
constexpr int kHallRoomsX = 15;
constexpr int kCourtRoomsX = 5;
constexpr int kHallRoomsY = 3;
constexpr float kHallRoom = 4.0f;

void WriteFile(const std::filesystem::path& folder, const DataTools::ArchiveEntry& file)
{
    const CExoText extension = GetExoSystem()->GetExtensionOfType(file.type);
    DataTools::WriteDataFile(folder / (file.name + "." + extension.GetChars()), file.data, nullptr);
}

// The path points of the field, each linked with its four neighbours.
std::string FieldPathPoints()
{
    std::vector<DataTools::PathPointEntry> points;
    std::vector<std::uint32_t> destinations;
    for (int i = 0; i < kPointsX; ++i) {
        for (int j = 0; j < kPointsY; ++j) {
            DataTools::PathPointEntry point;
            point.x = 2.0f + kPointSpacing * static_cast<float>(i);
            point.y = 2.0f + kPointSpacing * static_cast<float>(j);
            point.firstConnection = static_cast<std::uint32_t>(destinations.size());
            const std::array<std::array<int, 2>, 4> neighbours{{{i - 1, j}, {i + 1, j}, {i, j - 1}, {i, j + 1}}};
            for (const auto& [ni, nj] : neighbours) {
                if (ni >= 0 && ni < kPointsX && nj >= 0 && nj < kPointsY) {
                    destinations.push_back(static_cast<std::uint32_t>(ni * kPointsY + nj));
                    ++point.connections;
                }
            }
            points.push_back(point);
        }
    }
    return DataTools::BuildGff("PTH ", DataTools::MakePathPoints(points, destinations));
}

// The rules, the walkmeshes and the two areas, served from a scratch
// folder for as long as the world lives.
class PathWorld {
public:
    PathWorld() : m_folder(kFolder)
    {
        std::filesystem::create_directories(m_folder.Path());
        DataTools::WriteRuleTableSet(DataTools::BuildRuleTableSet(), m_folder.Path(), nullptr);
        using namespace DataTools;
        WriteFile(m_folder.Path(), {"bn_field", CResDZN::kRoomType,
                                    BuildRoomWalkmeshText(FlatSquare(kFieldRoom), "bn_field")});
        WriteFile(m_folder.Path(), {"bn_pillar", CResDZN::kRoomType,
                                    BuildRoomWalkmeshText(FloorWithPillar(2.0f), "bn_pillar")});
        WriteFile(m_folder.Path(), {"bn_floor4", CResDZN::kRoomType,
                                    BuildRoomWalkmeshText(FlatSquare(static_cast<int>(kHallRoom)), "bn_floor4")});
        ModuleDescription module;
        module.name = "bn_paths";
        module.displayName = "bn_paths";
        ModuleArea field{"bn_route", "bn_route", {}, {}, {}, {}};
        for (int x = 0; x < kFieldRoomsX; ++x) {
            for (int y = 0; y < kFieldRoomsY; ++y) {
                field.rooms.push_back({"bn_field", static_cast<float>(x * kFieldRoom),
                                       static_cast<float>(y * kFieldRoom), 0.0f});
            }
        }
        ModuleArea hall{"bn_hall", "bn_hall", {}, {}, {}, {}};
        ModuleArea court{"bn_court", "bn_court", {}, {}, {}, {}};
        for (int x = 0; x < kHallRoomsX; ++x) {
            for (int y = 0; y < kHallRoomsY; ++y) {
                const LayoutPlacement room{"bn_pillar", kHallRoom * static_cast<float>(x),
                                      kHallRoom * static_cast<float>(y), 0.0f};
                hall.rooms.push_back(room);
                if (x < kCourtRoomsX) {
                    court.rooms.push_back(room);
                }
            }
        }
        // The same hall with pillars along its middle row only.
        ModuleArea aisle{"bn_aisle", "bn_aisle", {}, {}, {}, {}};
        for (int x = 0; x < kHallRoomsX; ++x) {
            for (int y = 0; y < kHallRoomsY; ++y) {
                aisle.rooms.push_back({y == 1 ? "bn_pillar" : "bn_floor4", kHallRoom * static_cast<float>(x),
                                       kHallRoom * static_cast<float>(y), 0.0f});
            }
        }
        module.areas = {field, hall, aisle, court};
        for (const ArchiveEntry& file : BuildModuleFiles(module)) {
            WriteFile(m_folder.Path(), file);
        }
        WriteFile(m_folder.Path(), {"bn_route", kPathPointsType, FieldPathPoints()});

        m_resources = std::make_unique<CExoResourceManager>(kResourceBudget);
        SetExoResourceManager(m_resources.get());
        m_resources->AddDirectorySource(CExoText(Bench::kAlias) + CExoText(":"));
        m_rules = std::make_unique<CQVRules>();
        SetRules(m_rules.get());
        m_server = std::make_unique<CServerExoApp>();
        m_route = std::make_unique<CQVSArea>(CResName("bn_route"), 0, kInvalidObjectId);
        m_route->LoadArea(0);
        m_hall = std::make_unique<CQVSArea>(CResName("bn_hall"), 0, kInvalidObjectId);
        m_hall->LoadArea(0);
        m_aisle = std::make_unique<CQVSArea>(CResName("bn_aisle"), 0, kInvalidObjectId);
        m_aisle->LoadArea(0);
        m_court = std::make_unique<CQVSArea>(CResName("bn_court"), 0, kInvalidObjectId);
        m_court->LoadArea(0);
    }

    ~PathWorld()
    {
        m_route.reset();
        m_hall.reset();
        m_aisle.reset();
        m_court.reset();
        m_server.reset();
        SetRules(nullptr);
        m_rules.reset();
        SetExoResourceManager(nullptr);
        m_resources.reset();
    }

    CQVSArea& Route() { return *m_route; }
    CQVSArea& Hall() { return *m_hall; }
    CQVSArea& Aisle() { return *m_aisle; }
    CQVSArea& Court() { return *m_court; }

private:
    Bench::BenchFolder m_folder;
    std::unique_ptr<CExoResourceManager> m_resources;
    std::unique_ptr<CQVRules> m_rules;
    std::unique_ptr<CServerExoApp> m_server;
    std::unique_ptr<CQVSArea> m_route;
    std::unique_ptr<CQVSArea> m_hall;
    std::unique_ptr<CQVSArea> m_aisle;
    std::unique_ptr<CQVSArea> m_court;
};

// The processor time of this thread, in microseconds.
double ThreadMicroseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

enum class Expect { Found, GivesUp };

// Runs a search to its end, one budgeted call at a time, as the module's
// path request does tick by tick; every search must end as expected.
template <typename Search>
void RunSliced(benchmark::State& state, CQVSArea& area, const Vector& start, const Vector& goal, Expect expect,
               Search search)
{
    std::vector<double> calls;
    std::vector<double> processor;
    std::int64_t searches = 0;
    std::int64_t found = 0;
    for (auto _ : state) {
        CQVSPathSearch walker;
        walker.personalSpace = 0.4f;
        walker.creaturePersonalSpace = 0.4f;
        walker.start = start;
        walker.goal = goal;
        walker.UpdateStepCount();
        area.SetCurrentWalker(&walker);
        std::int32_t result = kSearching;
        while (result == kSearching) {
            const std::uint64_t began = ServerMicroseconds();
            const double cpuBegan = ThreadMicroseconds();
            result = search(area, walker);
            calls.push_back(static_cast<double>(ServerMicroseconds() - began));
            processor.push_back(ThreadMicroseconds() - cpuBegan);
        }
        ++searches;
        found += result == kFound ? 1 : 0;
    }
    if (found != (expect == Expect::Found ? searches : 0)) {
        state.SkipWithError(expect == Expect::Found ? "a search did not find its path"
                                                    : "a search found a path it should not reach");
        return;
    }
    std::sort(calls.begin(), calls.end());
    std::sort(processor.begin(), processor.end());
    const std::size_t perSearch = searches > 0 ? calls.size() / static_cast<std::size_t>(searches) : 0;
    state.counters["calls"] = static_cast<double>(perSearch);
    state.counters["found"] = searches > 0 ? static_cast<double>(found) / static_cast<double>(searches) : 0.0;
    state.counters["median_us"] = calls.empty() ? 0.0 : calls[calls.size() / 2];
    state.counters["worst_us"] = calls.empty() ? 0.0 : calls.back();
    state.counters["cpu_median_us"] = processor.empty() ? 0.0 : processor[processor.size() / 2];
    state.counters["cpu_worst_us"] = processor.empty() ? 0.0 : processor.back();
    // One call in a hundred takes longer than this: a worst call far above
    // it is a rare stall of the machine rather than a slice's own work.
    state.counters["cpu_p99_us"] = processor.empty() ? 0.0 : processor[processor.size() * 99 / 100];
}

void BM_RouteSearch(benchmark::State& state)
{
    PathWorld world;
    const Vector start{1.0f, 1.0f, 0.0f};
    const Vector goal{kPointSpacing * kPointsX - 1.0f, kPointSpacing * kPointsY - 1.0f, 0.0f};
    RunSliced(state, world.Route(), start, goal, Expect::Found,
              [](CQVSArea& area, CQVSPathSearch& walker) { return area.FindPath(&walker, kBudget); });
}
BENCHMARK(BM_RouteSearch)->Unit(benchmark::kMillisecond);

std::int32_t GridSearch(CQVSArea& area, CQVSPathSearch& walker)
{
    return area.GridSearch(&walker, kBudget);
}

// Corner to corner of a pillared area of the given width in rooms.
Vector FarCorner(int roomsX)
{
    return {kHallRoom * static_cast<float>(roomsX) - 0.5f, kHallRoom * kHallRoomsY - 0.5f, 0.0f};
}

// Corner to corner of the court: the straight line runs into pillars on
// its way.
void BM_GridSearch(benchmark::State& state)
{
    PathWorld world;
    RunSliced(state, world.Court(), {0.5f, 0.5f, 0.0f}, FarCorner(kCourtRoomsX), Expect::Found, GridSearch);
}
BENCHMARK(BM_GridSearch)->Unit(benchmark::kMillisecond);

// Corner to corner of a hall whose pillars stand in its middle row only:
// the search finds its way through the row.
void BM_GridSearchThroughARow(benchmark::State& state)
{
    PathWorld world;
    RunSliced(state, world.Aisle(), {0.5f, 0.5f, 0.0f}, FarCorner(kHallRoomsX), Expect::Found, GridSearch);
}
BENCHMARK(BM_GridSearchThroughARow)->Unit(benchmark::kMillisecond);

// Corner to corner of the whole pillar hall: more detours than the search
// allows, so it gives up.
void BM_GridSearchGivesUp(benchmark::State& state)
{
    PathWorld world;
    RunSliced(state, world.Hall(), {0.5f, 0.5f, 0.0f}, FarCorner(kHallRoomsX), Expect::GivesUp, GridSearch);
}
BENCHMARK(BM_GridSearchGivesUp)->Unit(benchmark::kMillisecond);

} // namespace

// The goals, printed beside the figures.
[[maybe_unused]] const bool kGoals = Bench::AddGoals({
    {"BM_RouteSearch: the median call within the 1,000 us budget (processor time)",
     Bench::CounterBound("BM_RouteSearch", "cpu_median_us", 1000.0, false, "%.0f us")},
    {"BM_RouteSearch: the worst call within twice the budget, 2,000 us (processor time)",
     Bench::CounterBound("BM_RouteSearch", "cpu_worst_us", 2000.0, false, "%.0f us")},
    {"BM_GridSearch: the median call within the 1,000 us budget (processor time)",
     Bench::CounterBound("BM_GridSearch", "cpu_median_us", 1000.0, false, "%.0f us")},
    {"BM_GridSearch: the worst call within twice the budget, 2,000 us (processor time)",
     Bench::CounterBound("BM_GridSearch", "cpu_worst_us", 2000.0, false, "%.0f us")},
    {"BM_GridSearchThroughARow: the median call within the 1,000 us budget (processor time)",
     Bench::CounterBound("BM_GridSearchThroughARow", "cpu_median_us", 1000.0, false, "%.0f us")},
    {"BM_GridSearchThroughARow: the worst call within twice the budget, 2,000 us (processor time)",
     Bench::CounterBound("BM_GridSearchThroughARow", "cpu_worst_us", 2000.0, false, "%.0f us")},
    {"BM_GridSearchGivesUp: the median call within the 1,000 us budget (processor time)",
     Bench::CounterBound("BM_GridSearchGivesUp", "cpu_median_us", 1000.0, false, "%.0f us")},
    {"BM_GridSearchGivesUp: the worst call within twice the budget, 2,000 us (processor time)",
     Bench::CounterBound("BM_GridSearchGivesUp", "cpu_worst_us", 2000.0, false, "%.0f us")},
});

ZEL_BENCHMARK_MAIN()

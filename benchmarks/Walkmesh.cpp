// Reading a text room walkmesh of 2,000 and of 20,000 walkable faces, with
// its adjacency and perimeters, and asking the ground height under points of
// it. Shared edges are paired by their vertex keys, so reading the larger
// room should take about ten times as long as the smaller (within 15x);
// heights walk the bounding-box tree, so they should cost about the same in
// both (within 2x).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchmarkSupport.h"
#include "datatools/DataFolder.h"
#include "datatools/TwoDABuilder.h"
#include "datatools/WalkmeshBuilder.h"
#include "resources/C2DA.h"
#include "resources/CExoResourceManager.h"
#include "server/world/CQVRoomSurfaceMesh.h"

namespace {

constexpr const char* kFolder = "{kTemporaryFolderType}\\zel-bench-walkmesh";
// Rooms are grids of unit cells, two faces each, this many cells wide.
constexpr int kGridWidth = 50;
constexpr int kHeightSamples = 1024;

// The surface-material table, loaded once, and the room texts by size.
class WalkmeshSet {
public:
    WalkmeshSet()
    {
        std::string error;
        DataTools::WriteDataFile(m_folder.Path() / "surfacemat.2da",
                                 DataTools::BuildTextTwoDA(DataTools::SurfaceMaterialTable()), &error);
        m_manager = std::make_unique<CExoResourceManager>(std::int64_t{64} * 1024 * 1024);
        SetExoResourceManager(m_manager.get());
        m_manager->AddDirectorySource("BENCH:");
        m_surfaceMaterials = std::make_unique<C2DA>("surfacemat", false);
        m_surfaceMaterials->LoadTable();
    }

    ~WalkmeshSet()
    {
        m_surfaceMaterials.reset();
        SetExoResourceManager(nullptr);
    }

    const C2DA* SurfaceMaterials() const { return m_surfaceMaterials.get(); }

    static std::string RoomText(int faceCount)
    {
        std::vector<std::array<int, 2>> cells;
        for (int cell = 0; cell < faceCount / 2; ++cell) {
            cells.push_back({cell % kGridWidth, cell / kGridWidth});
        }
        return DataTools::BuildRoomWalkmeshText(DataTools::CellPatch(cells), "bench");
    }

private:
    Bench::BenchFolder m_folder{kFolder};
    std::unique_ptr<CExoResourceManager> m_manager;
    std::unique_ptr<C2DA> m_surfaceMaterials;
};

WalkmeshSet& Set()
{
    static WalkmeshSet set;
    return set;
}

void BM_ReadTextRoom(benchmark::State& state)
{
    const std::string text = WalkmeshSet::RoomText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CQVRoomSurfaceMesh room(Set().SurfaceMaterials());
        room.ParseAsciiWalkmesh(text.data(), static_cast<std::int32_t>(text.size()));
        benchmark::DoNotOptimize(room.GetPerimeterCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadTextRoom)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_GetHeightAt(benchmark::State& state)
{
    const int faceCount = static_cast<int>(state.range(0));
    const std::string text = WalkmeshSet::RoomText(faceCount);
    CQVRoomSurfaceMesh room(Set().SurfaceMaterials());
    room.ParseAsciiWalkmesh(text.data(), static_cast<std::int32_t>(text.size()));
    room.MoveTo({0.0f, 0.0f, 0.0f});
    room.ComputeFacePlanes();
    const float rows = static_cast<float>(faceCount / 2 / kGridWidth);
    std::vector<Vector> points;
    for (int sample = 0; sample < kHeightSamples; ++sample) {
        // A scattered walk over the grid.
        const float x = static_cast<float>((sample * 7919) % (kGridWidth * 100)) / 100.0f;
        const float y = static_cast<float>((sample * 104729) % static_cast<int>(rows * 100.0f)) / 100.0f;
        points.push_back({x + 0.003f, y + 0.007f, 0.0f});
    }
    std::size_t next = 0;
    for (auto _ : state) {
        const Vector& p = points[next];
        next = (next + 1) % points.size();
        benchmark::DoNotOptimize(room.GetHeightAt(0, p.x, p.y, p.z));
    }
}
BENCHMARK(BM_GetHeightAt)->Arg(2000)->Arg(20000);

} // namespace

// The goals, printed beside the figures.
[[maybe_unused]] const bool kGoals = Bench::AddGoals({
    {"reading a room of 20,000 faces within 15x of one of 2,000",
     Bench::TimeWithin("BM_ReadTextRoom/2000", "BM_ReadTextRoom/20000", 15.0)},
    {"a ground height in the room of 20,000 faces within 2x of in the room of 2,000",
     Bench::TimeWithin("BM_GetHeightAt/2000", "BM_GetHeightAt/20000", 2.0)},
});

ZEL_BENCHMARK_MAIN()

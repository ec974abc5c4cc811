// The triangle stripifier on meshes whose triangles share no edge (each
// sharing only a corner with the next, so that every face is left over), on
// separate quads (each a strip of two faces of its own, which the strips'
// ordering once compared with every other strip) and on a grid, whose faces
// all join strips. Work on triangles that share no edges grows near
// linearly: 32,000 within 4x of 8,000; work on separate quads stays well
// below the 16x that work growing with the square would take. Each
// pair of sizes runs nine times each, shuffled together, and is judged by
// its medians: one run disturbed by the machine's load decides nothing.
#include <cstdint>
#include <vector>

#include "BenchmarkSupport.h"
#include "render/models/TriangleStripBuilder.h"

namespace {

constexpr int kRepetitions = 9;

std::vector<std::uint32_t> CornerChain(std::uint32_t triangles)
{
    std::vector<std::uint32_t> indices;
    for (std::uint32_t t = 0; t < triangles; ++t)
        indices.insert(indices.end(), {2 * t, 2 * t + 1, 2 * t + 2});
    return indices;
}

// Quads that share nothing, two triangles each.
std::vector<std::uint32_t> SeparateQuads(std::uint32_t quads)
{
    std::vector<std::uint32_t> indices;
    for (std::uint32_t q = 0; q < quads; ++q) {
        const std::uint32_t a = 4 * q;
        indices.insert(indices.end(), {a, a + 1, a + 2, a + 2, a + 1, a + 3});
    }
    return indices;
}

// Two triangles a quad, rows of the columns given.
std::vector<std::uint32_t> Grid(std::uint32_t columns, std::uint32_t rows)
{
    std::vector<std::uint32_t> indices;
    const std::uint32_t across = columns + 1;
    for (std::uint32_t r = 0; r < rows; ++r)
        for (std::uint32_t c = 0; c < columns; ++c) {
            const std::uint32_t a = r * across + c;
            indices.insert(indices.end(), {a, a + 1, a + across, a + across, a + 1, a + across + 1});
        }
    return indices;
}

void Strip(benchmark::State& state, const std::vector<std::uint32_t>& indices)
{
    std::vector<std::vector<std::uint32_t>> records;
    for (auto _ : state) {
        TriangleStripBuilder(indices, records);
        benchmark::DoNotOptimize(records.data());
    }
}

void BM_StripSeparateTriangles(benchmark::State& state)
{
    Strip(state, CornerChain(static_cast<std::uint32_t>(state.range(0))));
}
BENCHMARK(BM_StripSeparateTriangles)->Arg(8000)->Arg(32000)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);

void BM_StripSeparateQuads(benchmark::State& state)
{
    Strip(state, SeparateQuads(static_cast<std::uint32_t>(state.range(0))));
}
BENCHMARK(BM_StripSeparateQuads)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);

void BM_StripGrid(benchmark::State& state)
{
    // 100 quads a row: 20,000 triangles.
    Strip(state, Grid(100, 100));
}
BENCHMARK(BM_StripGrid)->Unit(benchmark::kMillisecond);

} // namespace

[[maybe_unused]] const bool kInterleaved = Bench::InterleaveRepetitions();
[[maybe_unused]] const bool kGoals = Bench::AddGoals({
    {"stripping 32,000 triangles that share no edge within 4x of 8,000",
     Bench::TimeWithin("BM_StripSeparateTriangles/8000", "BM_StripSeparateTriangles/32000", 4.0)},
    {"stripping 16,000 separate quads within 8x of 4,000",
     Bench::TimeWithin("BM_StripSeparateQuads/4000", "BM_StripSeparateQuads/16000", 8.0)},
});

ZEL_BENCHMARK_MAIN()

// Building a 10,000-quad grass patch (GrassPatch::Build: per face the seeded
// random sequence, per quad its place on the face, turn, quarter of the
// texture and height, written as four positions and four attribute records)
// beside filling a buffer of the same size with fixed quads. The build
// should take at most three times as long.
// Runs on SDL's offscreen driver; a machine without an OpenGL ES 2.0 context
// fails the run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BenchmarkSupport.h"
#include "GLBenchmarkContext.h"
#include "datatools/BinaryModelWriter.h"
#include "render/device/GLRender.h"
#include "render/models/Model.h"
#include "render/models/ModelCache.h"
#include "render/scene/Gob.h"
#include "render/scene/GrassPatch.h"
#include "render/scene/PartTriMesh.h"
#include "render/textures/Texture.h"

namespace {

constexpr int kQuads = 10000;

// A walk mesh square of two faces of area 50 each, grown at density 100.
class Meadow {
public:
    Meadow()
    {
        DataTools::ModelSpec spec;
        spec.name = "bench_meadow";
        DataTools::ModelNodeSpec root;
        root.name = "bench_meadow";
        root.children = {1};
        DataTools::ModelNodeSpec walk;
        walk.type = DataTools::kModelNodeAabb;
        walk.name = "bench_meadow_walk";
        for (const DataTools::ModelPoint& point :
             {DataTools::ModelPoint{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}})
            walk.vertices.push_back({point, {0, 0, 1}, {0, 0}});
        walk.faces = {{0, 1, 2}, {0, 2, 3}};
        walk.faceSurfaces = {1, 1};
        spec.nodes = {root, walk};
        const DataTools::BinaryModelFiles files = DataTools::WriteBinaryModel(spec);
        std::string mdl = files.mdl;
        std::string mdx = files.mdx;
        LoadModelStream(fmemopen(mdl.data(), mdl.size(), "rb"), fmemopen(mdx.data(), mdx.size(), "rb"));
        m_gob.reset(CreateModelGob("bench_meadow", nullptr, nullptr, nullptr));
        GrassAreaType type;
        type.textureName = "bench_grass";
        type.density = 100.0f;
        type.quadSize = 0.5f;
        GLRender::SetGrassAreaType(1, type);
        PartTriMesh* part = m_gob->FindPart("bench_meadow_walk")->AsTriMesh();
        const MeshNode* node = part->GetMeshNode();
        for (std::uint32_t face = 0; face < node->faces.count; ++face)
            m_patch.AddFace(node->faces[face], part, *node);
        m_patch.ComputeBoundingSphere();
    }
    GrassPatch& Patch() { return m_patch; }

private:
    std::unique_ptr<Gob> m_gob;
    GrassPatch m_patch;
};

Meadow& TheMeadow()
{
    static Meadow& meadow = *[] {
        Bench::EnsureGLContext();
        GLRender::SetupDevice();
        return new Meadow();
    }();
    return meadow;
}

void BM_GrassBuild(benchmark::State& state)
{
    GrassPatch& patch = TheMeadow().Patch();
    if (patch.GetTotalQuads() != kQuads) {
        state.SkipWithError("the meadow does not grow 10,000 quads");
        return;
    }
    for (auto _ : state) {
        patch.Build();
        benchmark::DoNotOptimize(patch.GetBuffer());
        patch.FreeBuffers();
    }
    state.counters["quads"] = kQuads;
}
BENCHMARK(BM_GrassBuild)->Unit(benchmark::kMicrosecond);

// The same buffer allocated as the build allocates it (left uninitialised,
// so that both write every byte once) and filled with one fixed quad over
// and over.
void BM_FixedQuadFill(benchmark::State& state)
{
    constexpr float kCorners[12] = {-0.25f, 0, 0, 0.25f, 0, 0, 0.25f, 0, 0.5f, -0.25f, 0, 0.5f};
    constexpr float kAttributes[4][5] = {{0, 0, 1, 0, 0}, {0, 0, 1, 0.5f, 0}, {0, 0, 1, 0.5f, 0.5f}, {0, 0, 1, 0, 0.5f}};
    for (auto _ : state) {
        auto buffer = std::make_unique_for_overwrite<std::uint8_t[]>(static_cast<std::size_t>(kQuads) * 4 * 32);
        std::uint8_t* positions = buffer.get();
        std::uint8_t* attributes = buffer.get() + 48 * kQuads;
        for (int quad = 0; quad < kQuads; ++quad) {
            std::memcpy(positions, kCorners, sizeof kCorners);
            positions += sizeof kCorners;
            std::memcpy(attributes, kAttributes, sizeof kAttributes);
            attributes += sizeof kAttributes;
        }
        benchmark::DoNotOptimize(buffer.get());
        benchmark::ClobberMemory();
    }
    state.counters["quads"] = kQuads;
}
BENCHMARK(BM_FixedQuadFill)->Unit(benchmark::kMicrosecond);

} // namespace

[[maybe_unused]] const bool kGoals = Bench::AddGoals({
    {"a 10,000-quad grass build within 3x of filling the buffer with fixed quads",
     Bench::TimeWithin("BM_FixedQuadFill", "BM_GrassBuild", 3.0)},
});

ZEL_BENCHMARK_MAIN()

// Building a text model's mesh node of 20,000 faces beside one of 2,000:
// smoothing, merging corners into distinct vertices, face planes and
// neighbours, the index buffer and the vertex block. The searches are keyed
// by hash, so ten times the faces should take at most 15 times as long.
// Runs on SDL's offscreen driver so that the buffers are real GL buffers; a
// machine without an OpenGL ES 2.0 context fails the run.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>

#include "BenchmarkSupport.h"
#include "GLBenchmarkContext.h"
#include "render/models/MeshBuildData.h"
#include "render/models/Model.h"
#include "render/models/ModelPostProcessing.h"
#include "render/models/TextModelReader.h"

namespace {

// A grid mesh of about the given number of faces, 100 quads across, with
// texture coordinates at its positions and one smoothing group.
MeshBuildData GridData(int faces)
{
    constexpr int kAcross = 100;
    const int rows = faces / (2 * kAcross);
    MeshBuildData data;
    for (int y = 0; y <= rows; ++y)
        for (int x = 0; x <= kAcross; ++x) {
            data.positions.push_back({static_cast<float>(x), static_cast<float>(y), static_cast<float>((x * y) % 3)});
            data.texCoords[0].push_back({static_cast<float>(x) / kAcross, static_cast<float>(y) / rows, 0.0f});
        }
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < kAcross; ++x) {
            const int a = y * (kAcross + 1) + x;
            const int b = a + kAcross + 1;
            for (const auto& corners : {std::array<int, 3>{a, a + 1, b + 1}, std::array<int, 3>{a, b + 1, b}}) {
                BuildFace face;
                for (int c = 0; c < 3; ++c)
                    face.positions[c] = face.texture[c] = corners[static_cast<std::size_t>(c)];
                face.smoothingGroups = 1;
                data.faces.push_back(face);
            }
        }
    return data;
}

void BuildMesh(benchmark::State& state, int faces)
{
    if (!Bench::EnsureGLContext()) {
        state.SkipWithError("no OpenGL ES 2.0 context");
        return;
    }
    const MeshBuildData data = GridData(faces);
    state.counters["faces"] = static_cast<double>(data.faces.size());
    for (auto _ : state) {
        state.PauseTiming();
        Model* model = Model::CreateForReading("bench_mesh");
        model->textStore = std::make_unique<TextModelStore>();
        auto* mesh = AsMeshNode(CreateNodeRecord(kNodeTriMesh));
        model->textStore->nodes.push_back(mesh);
        mesh->owner = model;
        mesh->buildData = new MeshBuildData(data);
        state.ResumeTiming();
        if (!BuildTriMeshNode(mesh).empty() || mesh->vertexCount == 0) {
            state.SkipWithError("the mesh did not build");
            model->Destroy();
            return;
        }
        state.PauseTiming();
        model->Destroy();
        state.ResumeTiming();
    }
}

void BM_BuildTriMesh2000(benchmark::State& state)
{
    BuildMesh(state, 2000);
}
BENCHMARK(BM_BuildTriMesh2000)->Unit(benchmark::kMillisecond);

void BM_BuildTriMesh20000(benchmark::State& state)
{
    BuildMesh(state, 20000);
}
BENCHMARK(BM_BuildTriMesh20000)->Unit(benchmark::kMillisecond);

} // namespace

[[maybe_unused]] const bool kGoals = Bench::AddGoals({
    {"building a 20,000-face text mesh within 15x of a 2,000-face one",
     Bench::TimeWithin("BM_BuildTriMesh2000", "BM_BuildTriMesh20000", 15.0)},
});

ZEL_BENCHMARK_MAIN()

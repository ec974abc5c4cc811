// The silhouette and shadow volume of a closed 20,000-face mesh (a torus of
// 100 by 100 quads) lit from above: the facing of every face, the edges
// between lit and unlit faces, the volume's vertices and its strip, beside
// one pass of the face facings alone over the same faces and light. The
// silhouette and volume should take at most three times as long. The mesh
// belongs to a model, as the engine's do, so the search reads the layout
// the model keeps from the first search on.
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <numbers>
#include <utility>
#include <vector>

#include "BenchmarkSupport.h"
#include "render/device/ShadowVolumes.h"
#include "render/models/MeshShadowFaces.h"
#include "render/models/Model.h"
#include "render/scene/ShadowVolume.h"

namespace {

constexpr int kRing = 100;
constexpr int kTube = 100;
constexpr int kVertices = kRing * kTube;

class Torus {
public:
    Torus()
    {
        for (int i = 0; i < kRing; ++i)
            for (int j = 0; j < kTube; ++j) {
                const float u = 2.0f * std::numbers::pi_v<float> * i / kRing;
                const float v = 2.0f * std::numbers::pi_v<float> * j / kTube;
                const float radius = 3.0f + std::cos(v);
                m_positions.push_back({radius * std::cos(u), radius * std::sin(u), std::sin(v)});
            }
        const auto at = [](int i, int j) { return static_cast<std::int16_t>((i % kRing) * kTube + j % kTube); };
        std::map<std::pair<std::int16_t, std::int16_t>, std::int16_t> edges;
        for (int i = 0; i < kRing; ++i)
            for (int j = 0; j < kTube; ++j) {
                AddFace({at(i, j), at(i + 1, j), at(i + 1, j + 1)}, edges);
                AddFace({at(i, j), at(i + 1, j + 1), at(i, j + 1)}, edges);
            }
        for (std::size_t f = 0; f < m_faces.size(); ++f)
            for (int k = 0; k < 3; ++k)
                m_faces[f].adjacentFaces[k] =
                    edges.at({m_faces[f].vertexIndices[(k + 1) % 3], m_faces[f].vertexIndices[k]});
        m_node.faces.data = m_faces.data();
        m_node.faces.count = m_node.faces.capacity = static_cast<std::uint32_t>(m_faces.size());
        m_node.vertexCount = static_cast<std::int16_t>(kVertices);
        m_node.owner = m_model;
    }
    const MeshNode& Node() const { return m_node; }
    const Vector* Positions() const { return m_positions.data(); }

private:
    void AddFace(std::array<std::int16_t, 3> corners, std::map<std::pair<std::int16_t, std::int16_t>, std::int16_t>& edges)
    {
        MeshFace face;
        const Vector& a = m_positions[static_cast<std::size_t>(corners[0])];
        const Vector& b = m_positions[static_cast<std::size_t>(corners[1])];
        const Vector& c = m_positions[static_cast<std::size_t>(corners[2])];
        face.normal = CrossProduct(b - a, c - a).Normalized();
        face.distance = -DotProduct(face.normal, a);
        for (int k = 0; k < 3; ++k) {
            face.vertexIndices[k] = corners[static_cast<std::size_t>(k)];
            edges[{corners[static_cast<std::size_t>(k)], corners[static_cast<std::size_t>((k + 1) % 3)]}] =
                static_cast<std::int16_t>(m_faces.size());
        }
        m_faces.push_back(face);
    }

    std::vector<Vector> m_positions;
    std::vector<MeshFace> m_faces;
    // Lives as long as the program, as a cached model does.
    Model* m_model = new Model("bench_torus");
    MeshNode m_node;
};

const Torus& Mesh()
{
    static const Torus torus;
    return torus;
}

const Vector kLight{1.0f, 2.0f, 10.0f};

void BM_SilhouetteAndVolume(benchmark::State& state)
{
    const Torus& torus = Mesh();
    const Plane clip{{0.0f, 0.0f, -1.0f}, -5.0f};
    std::int32_t edges = 0;
    for (auto _ : state) {
        edges = FindShadowSilhouette(torus.Node(), kLight, kVertices);
        const std::int32_t k = GLRender::BuildShadowVolumeVertices(kLight, 30.0f, clip, {}, {0, 0, -20}, kVertices,
                                                                   torus.Positions());
        benchmark::DoNotOptimize(GLRender::BuildShadowVolumeIndices(k, edges));
    }
    state.counters["edges"] = edges;
}
BENCHMARK(BM_SilhouetteAndVolume)->Unit(benchmark::kMicrosecond);

void BM_FaceFacings(benchmark::State& state)
{
    const MeshNode& node = Mesh().Node();
    std::vector<float> facings(node.faces.count);
    for (auto _ : state) {
        for (std::uint32_t f = 0; f < node.faces.count; ++f)
            facings[f] = DotProduct(node.faces[f].normal, kLight) + node.faces[f].distance;
        benchmark::DoNotOptimize(facings.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FaceFacings)->Unit(benchmark::kMicrosecond);

// What a mesh's first search costs once: laying its faces out.
void BM_FaceLayout(benchmark::State& state)
{
    MeshShadowFaces layout;
    for (auto _ : state) {
        BuildMeshShadowFaces(Mesh().Node(), kVertices, layout);
        benchmark::DoNotOptimize(layout.neighbours.data());
    }
}
BENCHMARK(BM_FaceLayout)->Unit(benchmark::kMicrosecond);

} // namespace

[[maybe_unused]] const bool kGoals = Bench::AddGoals({
    {"silhouette and volume of a closed 20,000-face mesh within 3x of one pass of face facings",
     Bench::TimeWithin("BM_FaceFacings", "BM_SilhouetteAndVolume", 3.0)},
});

ZEL_BENCHMARK_MAIN()

// CPU skinning of a 10,000-vertex skin whose every vertex follows four
// bones (PartSkin::SkinVertices: the bones' transforms composed with the
// bind pose, then each vertex's four weighted transforms of its position
// and normal), beside a plain loop of those four weighted transforms over
// the same vertices with the bone matrices ready. The skinning should take
// at most twice as long.
// Runs on SDL's offscreen driver; a machine without an OpenGL ES 2.0 context
// fails the run.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "BenchmarkSupport.h"
#include "GLBenchmarkContext.h"
#include "datatools/BinaryModelWriter.h"
#include "render/device/GLRender.h"
#include "render/models/ModelCache.h"
#include "render/scene/Gob.h"
#include "render/scene/PartTriMesh.h"

namespace {

constexpr int kVertices = 10000;
constexpr int kBones = 4;

// A rig of four bones in a chain and a skin whose vertices each weigh all
// four, the chain bent a little at every joint.
class BentSkin {
public:
    BentSkin()
    {
        DataTools::ModelSpec spec;
        spec.name = "bench_skin";
        DataTools::ModelNodeSpec root;
        root.name = "bench_skin";
        root.children = {1, 2};
        DataTools::ModelNodeSpec skin;
        skin.type = DataTools::kModelNodeSkin;
        skin.name = "bench_skin_mesh";
        skin.texture0 = "bench_tex";
        for (int v = 0; v < kVertices; ++v) {
            const float along = static_cast<float>(v) / kVertices;
            skin.vertices.push_back({{along, 4.0f * along, 0.1f * (v % 7)}, {0.0f, 0.0f, 1.0f}, {along, 0.5f}});
            skin.influences.push_back({{2, 3, 4, 5}, {0.4f, 0.3f, 0.2f, 0.1f}});
        }
        for (int v = 0; v + 2 < kVertices; v += 3)
            skin.faces.push_back({static_cast<std::int16_t>(v), static_cast<std::int16_t>(v + 1),
                                  static_cast<std::int16_t>(v + 2)});
        spec.nodes = {root, skin};
        for (int bone = 0; bone < kBones; ++bone) {
            DataTools::ModelNodeSpec node;
            node.name = "bench_bone" + std::to_string(bone);
            node.position = {0.0f, bone == 0 ? 0.0f : 1.0f, 0.0f};
            if (bone + 1 < kBones)
                node.children = {3 + bone};
            spec.nodes.push_back(node);
        }
        const DataTools::BinaryModelFiles files = DataTools::WriteBinaryModel(spec);
        std::string mdl = files.mdl;
        std::string mdx = files.mdx;
        LoadModelStream(fmemopen(mdl.data(), mdl.size(), "rb"), fmemopen(mdx.data(), mdx.size(), "rb"));
        m_gob.reset(CreateModelGob("bench_skin", nullptr, nullptr, nullptr));
        m_skin = m_gob->FindPart("bench_skin_mesh")->AsSkin();
        for (int bone = 1; bone < kBones; ++bone)
            m_gob->FindPart(("bench_bone" + std::to_string(bone)).c_str())->orientation =
                Quaternion::FromAxisAngle({0.0f, 0.0f, 1.0f}, 0.2f);
    }
    PartSkin* Skin() const { return m_skin; }
    bool IsReady() const { return m_skin != nullptr && m_skin->IsDrawable(); }

private:
    std::unique_ptr<Gob> m_gob;
    PartSkin* m_skin = nullptr;
};

BentSkin& Skin()
{
    static BentSkin skin = [] {
        Bench::EnsureGLContext();
        GLRender::SetupDevice();
        return BentSkin();
    }();
    return skin;
}

void BM_SkinVertices(benchmark::State& state)
{
    BentSkin& skin = Skin();
    if (!skin.IsReady()) {
        state.SkipWithError("no skin to draw");
        return;
    }
    std::vector<Vector> positions(kVertices);
    std::vector<Vector> normals(kVertices);
    for (auto _ : state) {
        skin.Skin()->SkinVertices(positions.data(), normals.data(), false);
        benchmark::DoNotOptimize(positions.data());
        benchmark::ClobberMemory();
    }
    state.counters["vertices"] = kVertices;
}
BENCHMARK(BM_SkinVertices)->Unit(benchmark::kMicrosecond);

// The four weighted 3 x 4 transforms of every vertex's position and normal,
// with the matrices computed beforehand.
void BM_PlainFourBoneTransforms(benchmark::State& state)
{
    BentSkin& skin = Skin();
    if (!skin.IsReady()) {
        state.SkipWithError("no skin to draw");
        return;
    }
    std::vector<float> registers;
    skin.Skin()->ComputeBoneRegisters(registers);
    std::vector<Vector> rest(kVertices);
    std::vector<Vector> restNormals(kVertices, Vector{0.0f, 0.0f, 1.0f});
    for (int v = 0; v < kVertices; ++v)
        rest[static_cast<std::size_t>(v)] = {static_cast<float>(v) / kVertices, 4.0f * v / kVertices, 0.1f * (v % 7)};
    const std::array<float, kBones> weights{0.4f, 0.3f, 0.2f, 0.1f};
    std::vector<Vector> positions(kVertices);
    std::vector<Vector> normals(kVertices);
    for (auto _ : state) {
        for (std::size_t v = 0; v < rest.size(); ++v) {
            Vector position;
            Vector normal;
            const Vector& p = rest[v];
            const Vector& n = restNormals[v];
            for (std::size_t bone = 0; bone < kBones; ++bone) {
                const float* m = &registers[bone * PartSkin::kRegisterFloats];
                position += weights[bone] * Vector{m[0] * p.x + m[1] * p.y + m[2] * p.z + m[3],
                                                   m[4] * p.x + m[5] * p.y + m[6] * p.z + m[7],
                                                   m[8] * p.x + m[9] * p.y + m[10] * p.z + m[11]};
                normal += weights[bone] * Vector{m[0] * n.x + m[1] * n.y + m[2] * n.z, m[4] * n.x + m[5] * n.y + m[6] * n.z,
                                                 m[8] * n.x + m[9] * n.y + m[10] * n.z};
            }
            positions[v] = position;
            normals[v] = normal;
        }
        benchmark::DoNotOptimize(positions.data());
        benchmark::ClobberMemory();
    }
    state.counters["vertices"] = kVertices;
}
BENCHMARK(BM_PlainFourBoneTransforms)->Unit(benchmark::kMicrosecond);

} // namespace

[[maybe_unused]] const bool kGoals = Bench::AddGoals({
    {"CPU skinning of 10,000 four-bone vertices within 2x of a plain loop of those transforms",
     Bench::TimeWithin("BM_PlainFourBoneTransforms", "BM_SkinVertices", 2.0)},
});

ZEL_BENCHMARK_MAIN()

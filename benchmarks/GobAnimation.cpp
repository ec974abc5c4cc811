// The animation update of 500 gobs of one 40-node model, each playing a
// looping animation that keys every node's position and orientation, through
// Gob::Update (the stack's clock and weights, the walk of the part tree with
// the animation's node tree, each controller's key search, interpolation and
// blend into its part), beside the least that work costs: evaluating the
// same controllers at the same times into one flat array. The updates
// should take at most 1.5 times as long.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "BenchmarkSupport.h"
#include "datatools/BinaryModelWriter.h"
#include "render/models/Model.h"
#include "render/models/ModelCache.h"
#include "render/scene/AnimationPlayRecord.h"
#include "render/scene/Gob.h"
#include "render/scene/PartAnimation.h"

namespace {

// The walker model is written, loaded and instanced once in a shared crowd, and both benchmarks
// then work on that crowd. One advances the gobs themselves. The other reads the controllers of
// the loaded animation directly and leaves the gobs untouched, so the two differ in the machinery
// around the same evaluations: 500 gobs by 40 nodes by 2 controllers, 40,000 a frame.
constexpr int kGobs = 500;
constexpr int kNodes = 40;
constexpr float kFrame = 1.0f / 60.0f;

DataTools::ModelSpec WalkerModel()
{
    using DataTools::ModelController;
    DataTools::ModelSpec model;
    model.name = "bench_walker";
    DataTools::ModelAnimationSpec walk;
    walk.name = "walk";
    walk.length = 2.0f;
    for (int i = 0; i < kNodes; ++i) {
        DataTools::ModelNodeSpec node;
        // The parent index is lower than i for every node but the root, so the parent is already
        // in both vectors when its child is linked. Nodes 8 to 11 hang off node 0, and nodes 36 to
        // 39 off node 7. For i = 0 the formula gives -1, which the i > 0 checks keep from being
        // used as an index.
        node.name = "bone" + std::to_string(i);
        // A spine of eight with four-node limbs hanging off it.
        const int parent = i < 8 ? i - 1 : (i - 8) / 4;
        if (i > 0)
            model.nodes[static_cast<std::size_t>(parent)].children.push_back(i);
        model.nodes.push_back(node);
        DataTools::ModelNodeSpec keyed = node;
        keyed.children.clear();
        // Position must be pushed before orientation, because the flat benchmark picks them as
        // controllers[0] and controllers[1]. In both, the key at 2 seconds equals the key at 0, so
        // the loop wraps without a jump.
        keyed.controllers.push_back(
            ModelController{DataTools::kControllerPosition, -1, 3, false, {0.0f, 1.0f, 2.0f}, {0, 0, 0, 0, 0, 1, 0, 0, 0}});
        keyed.controllers.push_back(ModelController{DataTools::kControllerOrientation, -1, 4, false, {0.0f, 1.0f, 2.0f},
                                                    {0, 0, 0, 1, 0, 0, 0.7071f, 0.7071f, 0, 0, 0, 1}});
        walk.nodes.push_back(keyed);
        if (i > 0)
            walk.nodes[static_cast<std::size_t>(parent)].children.push_back(i);
    }
    model.animations.push_back(walk);
    return model;
}

class Crowd {
public:
    Crowd()
    {
        const DataTools::BinaryModelFiles files = DataTools::WriteBinaryModel(WalkerModel());
        // fmemopen takes a writable pointer and reads from the caller's memory, so these copies of
        // the const strings have to outlive the loading.
        std::string mdl = files.mdl;
        std::string mdx = files.mdx;
        LoadModelStream(fmemopen(mdl.data(), mdl.size(), "rb"), fmemopen(mdx.data(), mdx.size(), "rb"));
        for (int i = 0; i < kGobs; ++i) {
            m_gobs.emplace_back(CreateModelGob("bench_walker", nullptr, nullptr, nullptr));
            m_gobs.back()->PlayAnimation("walk", AnimFullWeight, 1.0f, 0.01f * static_cast<float>(i));
        }
        const ModelAnimation* walk = FindModelAnimation(m_gobs.front()->GetModel(), "walk");
        Collect(walk->rootNode);
        // Sized only after Collect has filled the node list: 40 nodes by 7 floats by 500 gobs is
        // 140,000 floats, which the flat pass fills exactly without growing the vector.
        m_flat.resize(m_nodes.size() * 7 * kGobs);
    }
    const std::vector<std::unique_ptr<Gob>>& Gobs() const { return m_gobs; }
    const std::vector<const ModelNode*>& Nodes() const { return m_nodes; }
    std::vector<float>& Flat() { return m_flat; }

private:
    // Goes depth first, each parent before its children; the node must not be null.
    void Collect(const ModelNode* node)
    {
        m_nodes.push_back(node);
        for (const ModelNode* child : node->children)
            Collect(child);
    }

    std::vector<std::unique_ptr<Gob>> m_gobs;
    // Not owned: these point into the animation found through the first gob's model.
    std::vector<const ModelNode*> m_nodes;
    std::vector<float> m_flat;
};

Crowd& TheCrowd()
{
    // Built on the first call, which both benchmarks make ahead of their timed loop, so loading is
    // not measured.
    static Crowd crowd;
    return crowd;
}

void BM_GobAnimationUpdate(benchmark::State& state)
{
    Crowd& crowd = TheCrowd();
    for (auto _ : state)
        for (const auto& gob : crowd.Gobs())
            gob->Update(kFrame);
    state.counters["gobs"] = kGobs;
}
BENCHMARK(BM_GobAnimationUpdate)->Unit(benchmark::kMillisecond);

void BM_FlatControllerEvaluation(benchmark::State& state)
{
    Crowd& crowd = TheCrowd();
    std::vector<float>& flat = crowd.Flat();
    float time = 0.0f;
    for (auto _ : state) {
        time += kFrame;
        std::size_t at = 0;
        for (int gob = 0; gob < kGobs; ++gob) {
            // Uses the same 0.01 per gob as the PlayAnimation call, wrapped by the animation's
            // length of 2 seconds: gob 250 in the first frame has 0.0167 + 2.5, which becomes
            // about 0.517. A change to walk.length has to be made here too.
            const float t = std::fmod(time + 0.01f * static_cast<float>(gob), 2.0f);
            for (const ModelNode* node : crowd.Nodes()) {
                Vector position;
                Quaternion orientation;
                EvaluatePositionController(node->controllers[0], *node, t, position);
                EvaluateOrientationController(node->controllers[1], *node, t, orientation);
                flat[at++] = position.x;
                flat[at++] = position.y;
                flat[at++] = position.z;
                flat[at++] = orientation.w;
                flat[at++] = orientation.x;
                flat[at++] = orientation.y;
                flat[at++] = orientation.z;
            }
        }
        benchmark::DoNotOptimize(flat.data());
    }
    state.counters["gobs"] = kGobs;
}
BENCHMARK(BM_FlatControllerEvaluation)->Unit(benchmark::kMillisecond);

} // namespace

[[maybe_unused]] const bool kGoals = Bench::AddGoals({
    {"Gob::Update of 500 gobs of a 40-node animated model within 1.5x of evaluating their controllers into a "
     "flat array",
     Bench::TimeWithin("BM_FlatControllerEvaluation", "BM_GobAnimationUpdate", 1.5)},
});

ZEL_BENCHMARK_MAIN()

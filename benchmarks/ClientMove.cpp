// Moves reaching 1,000 client creatures, each showing a cube model:
// CQVCObject::ClientMove on every creature, called on the client object as
// the client's object updates find it, beside the least a move costs,
// setting each creature's model gob to the position directly. The moves
// should take at most twice as long. Both run nine times, their runs
// shuffled together, and are judged by their medians. Runs on SDL's
// offscreen driver; a machine without an OpenGL ES 2.0 context fails the
// run.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchmarkSupport.h"
#include "GLBenchmarkContext.h"
#include "client/CQVCAnimBase.h"
#include "client/CQVCCreature.h"
#include "datatools/BinaryModelWriter.h"
#include "render/models/ModelCache.h"
#include "render/scene/Gob.h"

namespace {

constexpr int kCreatures = 1000;
constexpr int kWalkAnimation = 10004;
constexpr int kRepetitions = 9;

// The cube model and 1,000 creatures wearing it, each at its own place.
class Crowd {
public:
    Crowd()
    {
        const DataTools::BinaryModelFiles files = DataTools::WriteBinaryModel(DataTools::CubeModel("bench_body"));
        std::string mdl = files.mdl;
        std::string mdx = files.mdx;
        LoadModelStream(fmemopen(mdl.data(), mdl.size(), "rb"), fmemopen(mdx.data(), mdx.size(), "rb"));
        for (int i = 0; i < kCreatures; ++i) {
            auto creature = std::make_unique<CQVCCreature>();
            creature->SetObjectId(kClientObjectIdBit | static_cast<ObjectId>(i + 1));
            creature->LoadModel(CExoText("bench_body"), CQVCAnimBase::kPartModel, CQVCCreature::kBodyModelKind);
            creature->SetOrientation(Vector{0.0f, 1.0f, 0.0f});
            m_creatures.push_back(std::move(creature));
        }
    }

    const std::vector<std::unique_ptr<CQVCCreature>>& Creatures() const { return m_creatures; }

private:
    std::vector<std::unique_ptr<CQVCCreature>> m_creatures;
};

Crowd& TheCrowd()
{
    static Crowd crowd;
    return crowd;
}

// Each iteration moves every creature a step along x.
Vector Step(int creature, int iteration)
{
    return {static_cast<float>(iteration % 100) * 0.1f, static_cast<float>(creature), 0.0f};
}

void BM_ClientMove(benchmark::State& state)
{
    if (!Bench::EnsureGLContext()) {
        state.SkipWithError("no OpenGL ES 2.0 context");
        return;
    }
    std::vector<CQVCObject*> objects;
    for (const auto& creature : TheCrowd().Creatures()) {
        objects.push_back(creature.get());
    }
    int iteration = 0;
    for (auto _ : state) {
        for (int i = 0; i < kCreatures; ++i) {
            objects[static_cast<std::size_t>(i)]->ClientMove(Step(i, iteration), kWalkAnimation, 1.0f);
        }
        ++iteration;
        benchmark::ClobberMemory();
    }
    state.counters["creatures"] = kCreatures;
}
BENCHMARK(BM_ClientMove)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions);

void BM_SetGobPositions(benchmark::State& state)
{
    if (!Bench::EnsureGLContext()) {
        state.SkipWithError("no OpenGL ES 2.0 context");
        return;
    }
    std::vector<Gob*> gobs;
    for (const auto& creature : TheCrowd().Creatures()) {
        gobs.push_back(creature->GetModelPart(CQVCAnimBase::kPartModel));
    }
    int iteration = 0;
    for (auto _ : state) {
        for (int i = 0; i < kCreatures; ++i) {
            gobs[static_cast<std::size_t>(i)]->SetPosition(Step(i, iteration));
        }
        ++iteration;
        benchmark::ClobberMemory();
    }
    state.counters["creatures"] = kCreatures;
}
BENCHMARK(BM_SetGobPositions)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions);

} // namespace

[[maybe_unused]] const bool kInterleaved = Bench::InterleaveRepetitions();
[[maybe_unused]] const bool kGoals = Bench::AddGoals({
    {"ClientMove to 1,000 client creatures within 2x of setting their gob positions directly",
     Bench::TimeWithin("BM_SetGobPositions", "BM_ClientMove", 2.0)},
});

ZEL_BENCHMARK_MAIN()

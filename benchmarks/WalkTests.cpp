// The creature clearance test of a straight walk among the creatures of a
// long area, with 100 and with 1,000 creatures. The area keeps its objects
// sorted by x and the test looks only at those within 6 m of the walk's x
// extent: past a binary search, its cost follows the creatures near the
// walk, not the creatures of the area.
//
// Spread evenly along 500 m, ten times the creatures put ten times as many
// near every walk. With the same crowd of 20 around the walks and the rest
// standing farther along, ten times the creatures should cost at most
// about twice as much.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "BenchmarkSupport.h"
#include "exobase/CExoSystem.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSPathSearch.h"

namespace {

constexpr float kAreaLength = 500.0f;
constexpr float kWalkLength = 3.0f;
// Creatures stand in two rows beside the walkers' lane.
constexpr float kRowOffset = 2.0f;

// Where creature n of count stands along x: evenly along the area, or the
// first kCrowd evenly over the first kCrowdLength metres and the others
// evenly beyond kFarStart.
constexpr int kCrowd = 20;
constexpr float kCrowdLength = 20.0f;
constexpr float kFarStart = 50.0f;

float EvenX(int n, int count)
{
    return kAreaLength * static_cast<float>(n) / static_cast<float>(count);
}

float CrowdX(int n, int count)
{
    if (n < kCrowd) {
        return kCrowdLength * static_cast<float>(n) / static_cast<float>(kCrowd);
    }
    return kFarStart + (kAreaLength - kFarStart) * static_cast<float>(n - kCrowd) / static_cast<float>(count - kCrowd);
}

// Walks of 3 m, 7 m apart, over the stretch from 0 to the given length.
void RunClearance(benchmark::State& state, float (*place)(int, int), float walkedLength)
{
    CExoSystem system;
    SetExoSystem(&system);
    {
        auto server = std::make_unique<CServerExoApp>();
        CQVSArea area(kInvalidObjectId);
        const auto count = static_cast<int>(state.range(0));
        std::vector<std::unique_ptr<CQVSCreature>> creatures;
        for (int n = 0; n < count; ++n) {
            auto creature = std::make_unique<CQVSCreature>();
            const float x = place(n, count);
            creature->SetHitPointsLeft(10);
            creature->AssignArea(&area);
            creature->SetPosition(Vector{x, n % 2 == 0 ? kRowOffset : -kRowOffset, 0.0f});
            area.AttachObject(creature->GetId(), 0);
            creatures.push_back(std::move(creature));
        }
        CQVSPathSearch walker;
        walker.creaturePersonalSpace = 0.5f;
        float x = 0.0f;
        std::int64_t clear = 0;
        for (auto _ : state) {
            const Vector from{x, 0.0f, 0.0f};
            const Vector to{x + kWalkLength, 0.3f, 0.0f};
            clear += area.CheckCreatureClearance(from, to, &walker, 0, 0, nullptr, 0, nullptr);
            x += 7.0f;
            if (x > walkedLength) {
                x -= walkedLength;
            }
        }
        benchmark::DoNotOptimize(clear);
        state.counters["creatures"] = static_cast<double>(count);
        creatures.clear();
    }
    SetExoSystem(nullptr);
}
void BM_CheckCreatureClearanceEvenlySpread(benchmark::State& state)
{
    RunClearance(state, &EvenX, kAreaLength);
}
BENCHMARK(BM_CheckCreatureClearanceEvenlySpread)->Arg(100)->Arg(1000);

void BM_CheckCreatureClearanceSameCrowd(benchmark::State& state)
{
    RunClearance(state, &CrowdX, kCrowdLength - kWalkLength);
}
BENCHMARK(BM_CheckCreatureClearanceSameCrowd)->Arg(100)->Arg(1000);

} // namespace

// The goals, printed beside the figures.
[[maybe_unused]] const bool kGoals = Bench::AddGoals({
    {"the same crowd among 1,000 creatures within 2x of among 100",
     Bench::TimeWithin("BM_CheckCreatureClearanceSameCrowd/100", "BM_CheckCreatureClearanceSameCrowd/1000", 2.0)},
});

ZEL_BENCHMARK_MAIN()

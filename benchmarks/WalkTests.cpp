// The creature clearance test of a straight walk among the creatures of a
// long area: 100 and 1,000 creatures spread along 500 m, with walks of a few
// metres all along it. The area keeps its objects sorted by x and the test
// looks only at those within 6 m of the walk's x extent, so ten times the
// creatures should cost at most about twice as much.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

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

void BM_CheckCreatureClearance(benchmark::State& state)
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
            const float x = kAreaLength * static_cast<float>(n) / static_cast<float>(count);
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
            if (x > kAreaLength) {
                x -= kAreaLength;
            }
        }
        benchmark::DoNotOptimize(clear);
        state.counters["creatures"] = static_cast<double>(count);
        creatures.clear();
    }
    SetExoSystem(nullptr);
}
BENCHMARK(BM_CheckCreatureClearance)->Arg(100)->Arg(1000);

} // namespace

BENCHMARK_MAIN();

// One AI master frame with 100 creatures in the player's sight walking
// along their paths with the per-frame update: it must stay within the AI
// master's 3 ms budget. The creatures walk side by side down long straight
// paths, so none arrives while the benchmark runs, and each frame moves the
// world on by 16 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "BenchmarkSupport.h"
#include "exobase/CExoSystem.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVWorldClock.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSPathSearch.h"

namespace {

constexpr float kPathLength = 5000.0f;
constexpr float kLaneWidth = 1.5f;
constexpr std::int32_t kAiLevelPlayerSight = 4;

void BM_WalkFineUpdate(benchmark::State& state)
{
    CExoSystem system;
    SetExoSystem(&system);
    {
        auto server = std::make_unique<CServerExoApp>();
        CQVWorldClock& clock = *server->GetMainClock();
        clock.SetFixedStep(1, 60);
        CQVSArea area(kInvalidObjectId);
        std::vector<std::unique_ptr<CQVSCreature>> walkers;
        for (int n = 0; n < state.range(0); ++n) {
            auto creature = std::make_unique<CQVSCreature>();
            const Vector start{0.0f, kLaneWidth * static_cast<float>(n), 0.0f};
            creature->SetHitPointsLeft(10);
            creature->PlaceInArea(&area, 0, 0, start.x, start.y, start.z);
            creature->SetVisibleToPlayer(1);
            creature->GetStatistics().WalkRate = 1.75f;
            server->GetAIMaster()->EnrollObject(creature.get(), kAiLevelPlayerSight);
            CQVSCreature::MoveRequest request;
            request.point = Vector{kPathLength, start.y, 0.0f};
            request.areaId = area.GetId();
            creature->QueueMoveToPoint(CQVSObject::kNewGroup, request);
            // The path as the module hands it over, walking from the start.
            CQVSPathSearch& walker = creature->GetPathSearch();
            walker.smoothedPath = {start.x, start.y, kPathLength, start.y};
            walker.pathComplete = 1;
            walker.goal = request.point;
            walker.goalAreaId = area.GetId();
            creature->ChangeAnimation(10002);
            creature->moveState = CQVSCreature::kMoveWalking;
            creature->UpdateWalkFine(1);
            walkers.push_back(std::move(creature));
        }
        for (auto _ : state) {
            clock.Advance();
            server->GetAIMaster()->Update();
        }
        state.counters["walkers"] = static_cast<double>(walkers.size());
        state.counters["metres"] = static_cast<double>(walkers.front()->GetPosition().x);
        walkers.clear();
    }
    SetExoSystem(nullptr);
}
BENCHMARK(BM_WalkFineUpdate)->Arg(100)->Unit(benchmark::kMicrosecond);

} // namespace

// The goals, printed beside the figures.
[[maybe_unused]] const bool kGoals = Bench::AddGoals({
    {"a frame of 100 walking creatures within the AI master's 3,000 us",
     Bench::TimeAtMost("BM_WalkFineUpdate/100", 3000.0)},
});

ZEL_BENCHMARK_MAIN()

// The perception sweep of 100 creatures, standing a metre apart along x and
// perceiving 20 m, alone in their area and among 900 waypoints spread along
// the same stretch of x. The sweep takes only the band of the area's
// x-sorted list within the creature's range, and a waypoint in that band
// costs no more than a look at its x, so the crowded area costs about what
// the empty one does (the goal printed with the figures).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "BenchmarkSupport.h"
#include "exobase/CExoSystem.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSWaypoint.h"

namespace {

constexpr int kCreatureCount = 100;
constexpr float kRange = 20.0f;

void BM_UpdatePerceptionList(benchmark::State& state)
{
    const int others = static_cast<int>(state.range(0));
    CExoSystem system;
    SetExoSystem(&system);
    auto server = std::make_unique<CServerExoApp>();
    auto area = std::make_unique<CQVSArea>(CResName(""), 0, kInvalidObjectId);
    std::vector<std::unique_ptr<CQVSCreature>> creatures;
    for (int n = 0; n < kCreatureCount; ++n) {
        auto creature = std::make_unique<CQVSCreature>();
        creature->GetStatistics().IsPC = 0;
        creature->perceptionRanges = {kRange, kRange};
        creature->AssignArea(area.get());
        creature->SetPosition(Vector{static_cast<float>(n), static_cast<float>(n % 7), 0.0f}, 0, 1);
        area->AttachObject(creature->GetId(), 0);
        creatures.push_back(std::move(creature));
    }
    std::vector<std::unique_ptr<CQVSWaypoint>> waypoints;
    for (int n = 0; n < others; ++n) {
        auto waypoint = std::make_unique<CQVSWaypoint>();
        const float x = static_cast<float>(n) * static_cast<float>(kCreatureCount) / static_cast<float>(others);
        waypoint->AddToArea(area.get(), 0, x, 3.0f, 0.0f);
        waypoints.push_back(std::move(waypoint));
    }
    for (auto _ : state) {
        for (const auto& creature : creatures) {
            creature->UpdatePerceptionList(CQVSCreature::kPerceiveAll);
        }
        server->GetAIMaster()->ClearEventQueue();
    }
    state.counters["entries"] = static_cast<double>(creatures.front()->GetPerceptionList().size());
    creatures.clear();
    waypoints.clear();
    area.reset();
    server.reset();
    SetExoSystem(nullptr);
}
BENCHMARK(BM_UpdatePerceptionList)->Arg(0)->Arg(900)->Unit(benchmark::kMicrosecond);

} // namespace

[[maybe_unused]] const bool kGoals = Bench::AddGoals({
    {"100 creatures' perception among 1,000 objects within 1.5x of the 100 alone",
     Bench::TimeWithin("BM_UpdatePerceptionList/0", "BM_UpdatePerceptionList/900", 1.5)},
});

ZEL_BENCHMARK_MAIN()

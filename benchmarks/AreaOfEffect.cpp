// An area of effect's walk over the creatures it may touch: a circle of
// radius 5 moving 1 m a step along a row of creatures 1 m apart, among 100
// and among 1,000 creatures. The walk takes only the slice of the area's
// x-sorted list the circle can reach, so the larger row costs about what
// the smaller one does (the goal printed with the figures).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "BenchmarkSupport.h"
#include "exobase/CExoSystem.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSAreaOfEffectObject.h"

namespace {

void BM_UpdateObjectsInside(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    CExoSystem system;
    SetExoSystem(&system);
    auto server = std::make_unique<CServerExoApp>();
    auto area = std::make_unique<CQVSArea>(CResName(""), 0, kInvalidObjectId);
    std::vector<std::unique_ptr<CQVSCreature>> creatures;
    for (int n = 0; n < count; ++n) {
        auto creature = std::make_unique<CQVSCreature>();
        creature->AssignArea(area.get());
        creature->SetPosition(Vector{static_cast<float>(n), 0.0f, 0.0f}, 0, 1);
        area->AttachObject(creature->GetId(), 0);
        creatures.push_back(std::move(creature));
    }
    auto ring = std::make_unique<CQVSAreaOfEffectObject>();
    ring->SetCircle(5.0f);
    ring->AddToArea(area.get(), 0, Vector{50.0f, 0.0f, 0.0f});
    float x = 50.0f;
    float step = 1.0f;
    for (auto _ : state) {
        // Back and forth over the first hundred creatures.
        if (x + step > 95.0f || x + step < 5.0f) {
            step = -step;
        }
        const Vector next{x + step, 0.0f, 0.0f};
        ring->UpdateObjectsInside(&next);
        ring->SetPosition(next);
        x += step;
        server->GetAIMaster()->ClearEventQueue();
    }
    ring.reset();
    creatures.clear();
    area.reset();
    server.reset();
    SetExoSystem(nullptr);
}
BENCHMARK(BM_UpdateObjectsInside)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace

[[maybe_unused]] const bool kGoals = Bench::AddGoals({
    {"a moving circle's walk among 1,000 creatures within 1.5x of among 100",
     Bench::TimeWithin("BM_UpdateObjectsInside/100", "BM_UpdateObjectsInside/1000", 1.5)},
});

ZEL_BENCHMARK_MAIN()

// One server tick over a world of objects: every object runs its action
// queue (two queued actions each) and its timed effects (a regeneration, a
// damage reduction and a temporary resistance that has not run out), as the
// AI master has each object do once a tick, with the perception passes and
// trap searches that fall due on it. Like the AI master's pass, this one
// starts loading the next creature's state before each tick, so that the
// world's size costs memory waits no more than it must. The cost per object
// must stay flat as the world grows tenfold; the counter "per_object" gives
// it.
//
// The world grows along x at the same density: ten rows a metre apart, so
// that each creature has as many neighbours in either world. The creatures
// are what a module places in an area, not player characters (their
// statistics' "IsPC" is 0, as a creature file gives them), so with no
// player in the area they keep to the idle AI level, as the game's do. The clock
// steps twenty ticks a second, as the game's does, and the creatures' first
// tick (their spawn, which perceives and searches at once) runs before the
// timing: it comes once in a creature's life, not once a tick.
//
// Both worlds run the same ticks, kTimedTicks of them: an idle creature's
// perception pass falls due between its 180th and 230th tick, so each
// figure holds one pass per creature and the two sizes run the same mix.
// Left to pick its own count, the benchmark would run ten times fewer ticks
// in the larger world and miss its passes.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "BenchmarkSupport.h"
#include "exobase/CExoSystem.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVWorldClock.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CGameEffectData.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSArea.h"

namespace {

constexpr std::size_t kRows = 10;
constexpr std::int32_t kTicksPerSecond = 20;
constexpr benchmark::IterationCount kTimedTicks = 230;

CGameEffectData* MakeEffect(std::uint16_t type, std::uint16_t subType, std::int32_t first, std::int32_t second)
{
    auto* effect = new CGameEffectData(1);
    effect->type = type;
    effect->subType = subType;
    effect->duration = 3600.0f;
    effect->SetInt(0, first);
    effect->SetInt(1, second);
    return effect;
}

void BM_ServerTick(benchmark::State& state)
{
    CExoSystem system;
    SetExoSystem(&system);
    {
        CServerExoApp server;
        CQVSArea area(kInvalidObjectId);
        const auto count = static_cast<std::size_t>(state.range(0));
        std::vector<std::unique_ptr<CQVSCreature>> creatures;
        creatures.reserve(count);
        for (std::size_t index = 0; index < count; ++index) {
            auto creature = std::make_unique<CQVSCreature>();
            creature->AssignArea(&area);
            creature->SetPosition(Vector{static_cast<float>(index / kRows), static_cast<float>(index % kRows), 0.0f});
            area.AttachObject(creature->GetId(), 0);
            creature->maxHitPoints = 50;
            creature->hitPoints = 50;
            creature->GetStatistics().IsPC = 0;
            creature->ApplyGameEffect(MakeEffect(7, 2, 1, 6000), 0, 0);
            creature->ApplyGameEffect(MakeEffect(12, 2, 5, 1), 0, 0);
            creature->ApplyGameEffect(MakeEffect(2, 1, 0x1, 3), 0, 0);
            creatures.push_back(std::move(creature));
        }
        CQVWorldClock& clock = *server.GetMainClock();
        clock.SetFixedStep(1, kTicksPerSecond);
        const auto tick = [&creatures, &clock] {
            for (const auto& creature : creatures) {
                creature->QueueAction(kActionSetCommandable, CQVSObject::kNewGroup,
                                      ActionParameters(CQVSActionParameter::Int(1)));
                creature->QueueAction(kActionSetCommandable, CQVSObject::kCurrentGroup,
                                      ActionParameters(CQVSActionParameter::Int(1)));
            }
            for (std::size_t index = 0; index < creatures.size(); ++index) {
                if (index + 3 < creatures.size()) {
                    CQVSAIMaster::PrefetchObject(creatures[index + 3].get());
                }
                for (std::size_t turns = 2; turns >= 1; --turns) {
                    if (index + turns < creatures.size()) {
                        creatures[index + turns]->PrefetchAiReferences(static_cast<std::int32_t>(3 - turns));
                    }
                }
                creatures[index]->RunAiTick();
            }
            clock.Advance();
        };
        tick();
        for (auto _ : state) {
            tick();
        }
        state.counters["per_object"] = benchmark::Counter(
            static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
        creatures.clear();
    }
    SetExoSystem(nullptr);
}

} // namespace

BENCHMARK(BM_ServerTick)->Arg(1000)->Arg(10000)->Iterations(kTimedTicks)->Unit(benchmark::kMicrosecond);

// The goals, printed beside the figures.
[[maybe_unused]] const bool kGoals = Bench::AddGoals({
    {"per object within 2x from 1,000 to 10,000 objects",
     Bench::CounterWithin("BM_ServerTick/1000/iterations:230", "BM_ServerTick/10000/iterations:230", "per_object", 2.0, Bench::Better::Lower)},
});

ZEL_BENCHMARK_MAIN()

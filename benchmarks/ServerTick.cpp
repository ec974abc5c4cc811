// The server's AI pass over a world of creatures, through the AI master's
// own Update with the prefetching it does: each server tick gives as many
// creatures their AI tick as its 3 ms budget holds, the round-robin cursor
// carrying on next tick. A creature's tick runs its action queue (two
// queued actions each) and its timed effects (a regeneration, a damage
// reduction and a temporary resistance that has not run out), with the
// perception and trap searches that fall due on it. The cost per ticked
// creature must stay flat as the world grows tenfold: the counter
// "per_ticked" gives it, and "ticked_share" the creatures ticked in a
// second of twenty server ticks as a fraction of the world (above 1 when
// each creature ticks more than once a second).
//
// The creatures stand 4 m apart in twenty rows, the world growing along x,
// so that each has as many neighbours in either world; each perceives 20 m
// and has seen whoever stands within them, as its perception passes would
// leave it. They are what a module places in an area, not player
// characters (their statistics' "IsPC" is 0), so with no player in the
// area they keep to the idle AI level, as the game's do. A few of them are
// in the player's view, as many in either world: the walking update looks
// at those on every turn. The clock steps twenty ticks a second, as the
// game's does, and each creature's first tick (its spawn, which perceives
// and searches at once) runs before the timing: it comes once in a
// creature's life, not once a tick.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BenchmarkSupport.h"
#include "exobase/CExoSystem.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVWorldClock.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CGameEffectData.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSFaction.h"
#include "server/world/CQVSFactionRegistry.h"

namespace {

constexpr std::size_t kRows = 20;
constexpr float kSpacing = 4.0f;
constexpr float kPerceptionRange = 20.0f;
constexpr std::int32_t kTicksPerSecond = 20;
constexpr std::size_t kInView = 24;
constexpr std::int32_t kFaction = 1;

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

Vector PlaceOf(std::size_t index)
{
    return Vector{kSpacing * static_cast<float>(index / kRows), kSpacing * static_cast<float>(index % kRows), 0.0f};
}

// Whoever stands within the range, as a perception pass would have found
// them: the grid's neighbours, looked up by their place in it.
void SeeNeighbours(const std::vector<std::unique_ptr<CQVSCreature>>& creatures, std::size_t index)
{
    const auto reach = static_cast<std::ptrdiff_t>(kPerceptionRange / kSpacing);
    const auto columns = static_cast<std::ptrdiff_t>((creatures.size() + kRows - 1) / kRows);
    const auto column = static_cast<std::ptrdiff_t>(index / kRows);
    const auto row = static_cast<std::ptrdiff_t>(index % kRows);
    CQVSCreature& viewer = *creatures[index];
    for (std::ptrdiff_t x = std::max<std::ptrdiff_t>(0, column - reach); x <= std::min(columns - 1, column + reach); ++x) {
        for (std::ptrdiff_t y = std::max<std::ptrdiff_t>(0, row - reach);
             y <= std::min<std::ptrdiff_t>(kRows - 1, row + reach); ++y) {
            const auto other = static_cast<std::size_t>(x) * kRows + static_cast<std::size_t>(y);
            if (other != index && other < creatures.size() &&
                Distance(viewer.GetPosition(), creatures[other]->GetPosition()) <= kPerceptionRange) {
                viewer.AddPerceptionEntry(creatures[other]->GetId(), 1, 1, 0, 0);
            }
        }
    }
}

// The creatures whose last tick is the current moment: those the pass just
// ticked.
std::int64_t CountTicked(const std::vector<std::unique_ptr<CQVSCreature>>& creatures, const CQVWorldClock& clock)
{
    std::uint32_t day = 0;
    std::uint32_t time = 0;
    clock.CurrentDayAndTime(day, time);
    std::int64_t ticked = 0;
    for (const auto& creature : creatures) {
        std::uint32_t lastDay = 0;
        std::uint32_t lastTime = 0;
        creature->GetLastActionTime(lastDay, lastTime);
        ticked += lastDay == day && lastTime == time ? 1 : 0;
    }
    return ticked;
}

void BM_ServerTick(benchmark::State& state)
{
    CExoSystem system;
    SetExoSystem(&system);
    {
        CServerExoApp server;
        // The started server keeps the faction registry.
        server.GetCore()->StartUp(nullptr);
        server.GetFactionRegistry()->SetFactionCount(kFaction + 1);
        CQVSArea area(CResName(""), 0, kInvalidObjectId);
        const auto count = static_cast<std::size_t>(state.range(0));
        std::vector<std::unique_ptr<CQVSCreature>> creatures;
        creatures.reserve(count);
        for (std::size_t index = 0; index < count; ++index) {
            auto creature = std::make_unique<CQVSCreature>();
            creature->SetPosition(PlaceOf(index), 0, 1);
            creature->AssignArea(&area);
            area.AttachObject(creature->GetId(), 0);
            server.GetFactionRegistry()->GetFactionById(kFaction)->EnrollMember(creature->GetId(), 1);
            creature->perceptionRanges = {kPerceptionRange, kPerceptionRange};
            creature->maxHitPoints = 50;
            creature->hitPoints = 50;
            creature->GetStatistics().IsPC = 0;
            creature->ApplyGameEffect(MakeEffect(7, 2, 1, 6000), 0, 0);
            creature->ApplyGameEffect(MakeEffect(12, 2, 5, 1), 0, 0);
            creature->ApplyGameEffect(MakeEffect(2, 1, 0x1, 3), 0, 0);
            creatures.push_back(std::move(creature));
        }
        for (std::size_t index = 0; index < count; ++index) {
            SeeNeighbours(creatures, index);
        }
        for (std::size_t index = 0; index < kInView; ++index) {
            creatures[index * count / kInView]->SetVisibleToPlayer(1);
        }
        CQVWorldClock& clock = *server.GetMainClock();
        clock.SetFixedStep(1, kTicksPerSecond);
        const auto queueActions = [&creatures] {
            for (const auto& creature : creatures) {
                while (creature->GetQueuedActionCount() < 2) {
                    creature->QueueAction(kActionSetCommandable, CQVSObject::kNewGroup,
                                          ActionParameters(CQVSActionParameter::Int(1)));
                }
            }
        };
        queueActions();
        for (const auto& creature : creatures) {
            creature->RunAiTick();
        }
        clock.Advance();

        CQVSAIMaster& master = *server.GetAIMaster();
        std::int64_t ticked = 0;
        for (auto _ : state) {
            master.Update();
            state.PauseTiming();
            ticked += CountTicked(creatures, clock);
            queueActions();
            clock.Advance();
            state.ResumeTiming();
        }
        state.counters["per_ticked"] =
            benchmark::Counter(static_cast<double>(ticked), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
        state.counters["ticked_share"] =
            benchmark::Counter(static_cast<double>(ticked) * kTicksPerSecond / static_cast<double>(count),
                               benchmark::Counter::kAvgIterations);
        creatures.clear();
    }
    SetExoSystem(nullptr);
}

// The cost per ticked creature of the larger world against the smaller's,
// with the share of each world ticked in a second beside it.
std::optional<Bench::Verdict> PerTickedWithin(const Bench::Results& results, double factor)
{
    const char* const smaller = "BM_ServerTick/1000";
    const char* const larger = "BM_ServerTick/10000";
    const std::optional<double> small = Bench::CounterOf(results, smaller, "per_ticked");
    const std::optional<double> large = Bench::CounterOf(results, larger, "per_ticked");
    const std::optional<double> smallShare = Bench::CounterOf(results, smaller, "ticked_share");
    const std::optional<double> largeShare = Bench::CounterOf(results, larger, "ticked_share");
    if (!small || !large || !smallShare || !largeShare) {
        return std::nullopt;
    }
    if (!(*small > 0.0)) {
        return Bench::Verdict{false, "nothing ticked"};
    }
    const double ratio = *large / *small;
    const std::string figure = Bench::Format("%.2fx", ratio) + "; ticked a second: " +
                               Bench::Format("%.2f", *smallShare) + " of the 1,000 creatures, " +
                               Bench::Format("%.2f", *largeShare) + " of the 10,000";
    return Bench::Verdict{ratio <= factor, figure};
}

} // namespace

BENCHMARK(BM_ServerTick)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The goals, printed beside the figures.
[[maybe_unused]] const bool kGoals = Bench::AddGoals({
    {"cost per ticked creature within 2x from 1,000 to 10,000 creatures",
     [](const Bench::Results& results) { return PerTickedWithin(results, 2.0); }},
});

ZEL_BENCHMARK_MAIN()

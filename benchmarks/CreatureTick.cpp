// The AI ticks of 100 creatures at AI level 4, each with 20 effects and two
// queued waits, their heartbeat and perception timers spread as the
// creature's random intervals spread them, the world clock moving 50 ms a
// pass. All 100 have to fit the AI master's level-4 share of a server tick,
// 1,800 of its 3,000 microseconds (the goal printed with the figures); the
// counter "per_creature" reports the mean per creature. Beside them, one
// creature's tick with the regenerations of a hostile save.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "BenchmarkSupport.h"
#include "exobase/CExoSystem.h"
#include "platform/WinRuntime.h"
#include "resources/CResGFF.h"
#include "resources/CResGFFStruct.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVWorldClock.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CGameEffectData.h"

namespace {

constexpr int kCreatureCount = 100;
constexpr int kEffectsPerCreature = 20;
constexpr std::uint32_t kStepMs = 50;
constexpr std::uint32_t kDay = 450400;
constexpr std::uint16_t kRegeneration = 7;

// Statistic modifiers and markers that stay on the creature: attack,
// damage and save increases, spell failure and four marker types.
constexpr std::uint16_t kEffectTypes[] = {10, 13, 26, 25, 43, 65, 66, 78, 92, 93};

// The server's main clock, frozen at the time of day kDay.
CQVWorldClock& FrozenClock(CServerExoApp& server, std::uint32_t time)
{
    CQVWorldClock& clock = *server.GetMainClock();
    clock.Freeze();
    clock.SetFrozenDayAndTime(kDay, time);
    return clock;
}

void BM_CreatureTicks(benchmark::State& state)
{
    Zel::srand(7);
    CExoSystem system;
    SetExoSystem(&system);
    auto server = std::make_unique<CServerExoApp>();
    std::uint32_t time = 60000;
    CQVWorldClock& clock = FrozenClock(*server, time);

    std::vector<std::unique_ptr<CQVSCreature>> creatures;
    for (int n = 0; n < kCreatureCount; ++n) {
        auto creature = std::make_unique<CQVSCreature>();
        creature->spawnScriptFired = 1;
        // The last heartbeat and perception lie up to a full interval back.
        const std::uint32_t back = static_cast<std::uint32_t>(Zel::rand() % 4200);
        creature->lastHeartbeatStamp = {kDay, time - back};
        creature->lastPerceptionStamp = {kDay, time - back / 2};
        creature->lastPartyPerceptionStamp = {kDay, time - back / 3};
        for (int e = 0; e < kEffectsPerCreature; ++e) {
            auto* effect = new CGameEffectData(1);
            effect->type = kEffectTypes[e % std::size(kEffectTypes)];
            effect->SetDurationType(2);
            effect->SetInt(0, 1 + e % 3);
            creature->ApplyGameEffect(effect, 0, 0);
        }
        for (int a = 0; a < 2; ++a) {
            creature->QueueAction(kActionWait, CQVSObject::kNewGroup,
                                  ActionParameters(CQVSActionParameter::Float(3600.0f)));
        }
        server->GetAIMaster()->ChangeObjectLevel(creature.get(), 4);
        creatures.push_back(std::move(creature));
    }

    std::uint32_t day = kDay;
    for (auto _ : state) {
        // The time of day stays below a day's length.
        time += kStepMs;
        if (time >= clock.GetMsPerDay()) {
            time -= clock.GetMsPerDay();
            ++day;
        }
        clock.SetFrozenDayAndTime(day, time);
        for (const auto& creature : creatures) {
            creature->RunAiTick();
        }
    }
    state.SetItemsProcessed(state.iterations() * kCreatureCount);
    // The time per creature, printed in seconds with their prefix ("17us").
    state.counters["per_creature"] = benchmark::Counter(static_cast<double>(state.iterations() * kCreatureCount),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);

    creatures.clear();
    server.reset();
    SetExoSystem(nullptr);
}
BENCHMARK(BM_CreatureTicks)->Unit(benchmark::kMicrosecond);

// One wounded creature's AI tick with the regenerations a save gave it,
// every one due at each update (interval 0) and healing a point: 40, and a
// hostile save's 4,000 (the load keeps a sane number of them).
void BM_RegenerationTick(benchmark::State& state)
{
    CExoSystem system;
    SetExoSystem(&system);
    auto server = std::make_unique<CServerExoApp>();
    std::uint32_t time = 60000;
    CQVWorldClock& clock = FrozenClock(*server, time);

    // The creatures go before the server, as the object table they are in.
    auto saved = std::make_unique<CQVSCreature>();
    for (std::int64_t n = 0; n < state.range(0); ++n) {
        auto* regeneration = new CGameEffectData(1);
        regeneration->type = kRegeneration;
        regeneration->SetDurationType(2);
        regeneration->SetInt(0, 1);
        regeneration->SetInt(2, static_cast<std::int32_t>(kDay));
        regeneration->SetInt(3, static_cast<std::int32_t>(time));
        saved->ApplyGameEffect(regeneration, 0, 0);
    }
    CResGFF file;
    CResGFFStruct root;
    file.CreateEmpty(root, "UTC ");
    saved->SaveCommonBlock(file, root);
    auto creature = std::make_unique<CQVSCreature>();
    creature->spawnScriptFired = 1;
    creature->lastHeartbeatStamp = {kDay, time};
    creature->lastPerceptionStamp = {kDay, time};
    creature->lastPartyPerceptionStamp = {kDay, time};
    creature->LoadEffectList(file, root);
    creature->maxHitPoints = 30000;
    server->GetAIMaster()->ChangeObjectLevel(creature.get(), 4);

    for (auto _ : state) {
        time += kStepMs;
        clock.SetFrozenDayAndTime(kDay, time);
        creature->hitPoints = 1;
        creature->RunAiTick();
    }
    state.counters["regenerations"] = static_cast<double>(creature->GetEffectCount());
    creature.reset();
    saved.reset();
    server.reset();
    SetExoSystem(nullptr);
}
BENCHMARK(BM_RegenerationTick)->Arg(40)->Arg(4000)->Unit(benchmark::kMicrosecond);

} // namespace

// The goals, printed beside the figures.
[[maybe_unused]] const bool kGoals = Bench::AddGoals({
    {"100 creature ticks within the AI master's level-4 share, 1,800 of its 3,000 us",
     Bench::TimeAtMost("BM_CreatureTicks", 1800.0)},
    {"a tick with a hostile save's 4,000 regenerations within 2x of one with 40",
     Bench::TimeWithin("BM_RegenerationTick/40", "BM_RegenerationTick/4000", 2.0)},
});

ZEL_BENCHMARK_MAIN()

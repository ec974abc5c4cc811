// The server's AI master and module look-ups at the sizes a game reaches:
// one AI tick over 1,000 objects spread over the five levels, which must
// stay within its 3 ms budget plus one object's tick; scheduling and
// delivering an event with 100 and with 10,000 events queued, and finding
// an object by tag among 100 and among 10,000 tags, each of which should
// cost about the same at both sizes.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchmarkSupport.h"
#include "exobase/CExoSystem.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSEvent.h"
#include "server/app/CQVSModule.h"
#include "server/app/CQVWorldClock.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVSItem.h"
#include "server/creatures/CQVSCreature.h"

namespace {

// A running server: the system object its clocks read, and the server
// application with its object table, AI master and main clock.
class BenchServer {
public:
    BenchServer()
    {
        SetExoSystem(&m_system);
        m_server = std::make_unique<CServerExoApp>();
    }
    ~BenchServer()
    {
        m_server.reset();
        SetExoSystem(nullptr);
    }
    BenchServer(const BenchServer&) = delete;
    BenchServer& operator=(const BenchServer&) = delete;

    CServerExoApp& Server() const { return *m_server; }
    CQVSAIMaster& Master() const { return *m_server->GetAIMaster(); }

private:
    CExoSystem m_system;
    std::unique_ptr<CServerExoApp> m_server;
};

void BM_UpdateOverFiveLevels(benchmark::State& state)
{
    BenchServer server;
    std::vector<std::unique_ptr<CQVSObject>> objects;
    for (int n = 0; n < state.range(0); ++n) {
        if (n % 2 == 0) {
            objects.push_back(std::make_unique<CQVSCreature>());
        } else {
            objects.push_back(std::make_unique<CQVSItem>());
        }
        server.Master().EnrollObject(objects.back().get(), n % CQVSAIMaster::kLevelCount);
    }
    for (auto _ : state) {
        server.Master().Update();
    }
    state.counters["objects"] = static_cast<double>(objects.size());
}
BENCHMARK(BM_UpdateOverFiveLevels)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Events queued one game millisecond apart from the next tick on; each
// iteration moves the world on by a millisecond, so one event falls due and
// is delivered, and schedules one more at the far end of the queue, so the
// queue keeps its size.
void BM_ScheduleAndDeliver(benchmark::State& state)
{
    BenchServer server;
    CQVWorldClock& clock = *server.Server().GetMainClock();
    clock.SetFixedStep(1, 1000);
    CQVSItem target;
    const auto queued = static_cast<std::int32_t>(state.range(0));
    for (std::int32_t n = 1; n <= queued; ++n) {
        server.Master().ScheduleEventAfter(0, n, target.GetId(), target.GetId(), kEventPlayAnimation, nullptr);
    }
    for (auto _ : state) {
        clock.Advance();
        server.Master().Update();
        server.Master().ScheduleEventAfter(0, queued, target.GetId(), target.GetId(), kEventPlayAnimation, nullptr);
    }
    state.counters["queued"] = static_cast<double>(server.Master().GetEventCount());
}
BENCHMARK(BM_ScheduleAndDeliver)->Arg(100)->Arg(10000);

void BM_FindObjectByTag(benchmark::State& state)
{
    BenchServer server;
    CQVSModule module;
    std::vector<std::unique_ptr<CQVSItem>> items;
    std::vector<CExoText> tags;
    for (int n = 0; n < state.range(0); ++n) {
        items.push_back(std::make_unique<CQVSItem>());
        tags.emplace_back(("item_" + std::to_string(n * 7919 % 100003)).c_str());
        module.AddTaggedObject(tags.back(), items.back()->GetId());
    }
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(module.FindObjectByTag(tags[next], kObjectTypeItem, 0));
        next = next + 1 == tags.size() ? 0 : next + 1;
    }
}
BENCHMARK(BM_FindObjectByTag)->Arg(100)->Arg(10000);

} // namespace

// The goals, printed beside the figures.
[[maybe_unused]] const bool kGoals = Bench::AddGoals({
    {"one AI tick over 1,000 objects within the 3,000 us budget plus one object's tick",
     Bench::TimeAtMostPlusShare("BM_UpdateOverFiveLevels/1000", 3000.0, 1.0 / 1000.0)},
    {"scheduling and delivering with 10,000 events queued within 2x of with 100",
     Bench::TimeWithin("BM_ScheduleAndDeliver/100", "BM_ScheduleAndDeliver/10000", 2.0)},
    {"finding an object among 10,000 tags within 2x of among 100",
     Bench::TimeWithin("BM_FindObjectByTag/100", "BM_FindObjectByTag/10000", 2.0)},
});

ZEL_BENCHMARK_MAIN()

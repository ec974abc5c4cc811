// A creature's perception and its search for the nearest enemy it sees.
// BM_NearestSeenEnemy: creatures stand one to every 16 square metres of an
// open area, half of them of a hostile faction; each has seen the others
// within 20 m, as its perception passes would leave it. The search runs
// from each of 50 viewers in turn, among 100 and among 1,000 creatures:
// the walk along the area's x-sorted list stops past the best distance, so
// ten times the creatures may cost at most twice the time (the goal printed
// with the figures). BM_PerceiveObject: one creature perceiving another
// 12 m away, the entry kept, per pair.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "BenchmarkSupport.h"
#include "exobase/CExoSystem.h"
#include "platform/WinRuntime.h"
#include "server/app/CQVWorldClock.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSFaction.h"
#include "server/world/CQVSFactionRegistry.h"

namespace {

constexpr std::int32_t kOwnFaction = 1;
constexpr std::int32_t kHostileFaction = 2;
constexpr float kSquareMetresEach = 16.0f;
constexpr float kSeenWithin = 20.0f;
constexpr int kViewers = 50;
constexpr std::uint32_t kDay = 450400;
constexpr std::uint32_t kTime = 60000;

// A running server with an open area and the two factions at war.
class World {
public:
    World()
    {
        SetExoSystem(&m_system);
        m_server = std::make_unique<CServerExoApp>();
        // The started server keeps the faction table.
        m_server->GetCore()->StartUp(nullptr);
        CQVWorldClock& clock = *m_server->GetMainClock();
        clock.Freeze();
        clock.SetFrozenDayAndTime(kDay, kTime);
        CQVSFactionRegistry& factions = *m_server->GetFactionRegistry();
        factions.SetFactionCount(3);
        factions.SetReputation(kOwnFaction, kHostileFaction, 0);
        factions.SetReputation(kHostileFaction, kOwnFaction, 0);
        m_area = std::make_unique<CQVSArea>(CResName(""), 0, kInvalidObjectId);
    }

    ~World()
    {
        m_creatures.clear();
        m_area.reset();
        m_server.reset();
        SetExoSystem(nullptr);
    }

    World(const World&) = delete;
    World& operator=(const World&) = delete;

    CQVSCreature& Add(float x, float y, std::int32_t faction)
    {
        auto creature = std::make_unique<CQVSCreature>();
        creature->SetPosition(Vector{x, y, 0.0f}, 0, 1);
        creature->AssignArea(m_area.get());
        m_area->AttachObject(creature->GetId(), 0);
        creature->GetStatistics().FactionID = faction;
        m_server->GetFactionRegistry()->GetFactionById(faction)->EnrollMember(creature->GetId(), 1);
        creature->perceptionRanges = {kSeenWithin, kSeenWithin};
        creature->perceptionRollStamp = {kDay, kTime};
        m_creatures.push_back(std::move(creature));
        return *m_creatures.back();
    }

    const std::vector<std::unique_ptr<CQVSCreature>>& Creatures() const { return m_creatures; }

private:
    CExoSystem m_system;
    std::unique_ptr<CServerExoApp> m_server;
    std::unique_ptr<CQVSArea> m_area;
    std::vector<std::unique_ptr<CQVSCreature>> m_creatures;
};

void BM_NearestSeenEnemy(benchmark::State& state)
{
    Zel::srand(11);
    World world;
    const auto count = static_cast<int>(state.range(0));
    const float side = std::sqrt(kSquareMetresEach * static_cast<float>(count));
    for (int n = 0; n < count; ++n) {
        const float x = side * static_cast<float>(Zel::rand()) / 32768.0f;
        const float y = side * static_cast<float>(Zel::rand()) / 32768.0f;
        world.Add(x, y, n % 2 == 0 ? kOwnFaction : kHostileFaction);
    }
    // Each viewer has seen whoever stands within 20 m.
    std::vector<CQVSCreature*> viewers;
    for (int n = 0; n < kViewers; ++n) {
        CQVSCreature& viewer = *world.Creatures()[static_cast<std::size_t>(n * count / kViewers)];
        for (const auto& other : world.Creatures()) {
            if (other.get() != &viewer && Distance(viewer.GetPosition(), other->GetPosition()) < kSeenWithin) {
                viewer.AddPerceptionEntry(other->GetId(), 1, 1, 0, 0);
            }
        }
        viewers.push_back(&viewer);
    }
    std::size_t next = 0;
    std::int64_t found = 0;
    for (auto _ : state) {
        const ObjectId enemy = viewers[next]->GetNearestSeenEnemy(kInvalidObjectId, kInvalidObjectId, 30.0f);
        found += enemy != kInvalidObjectId ? 1 : 0;
        benchmark::DoNotOptimize(enemy);
        next = (next + 1) % viewers.size();
    }
    state.counters["found"] = benchmark::Counter(static_cast<double>(found) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_NearestSeenEnemy)->Arg(100)->Arg(1000)->Unit(benchmark::kNanosecond);

void BM_PerceiveObject(benchmark::State& state)
{
    Zel::srand(13);
    World world;
    CQVSCreature& viewer = world.Add(0.0f, 0.0f, kOwnFaction);
    CQVSCreature& target = world.Add(12.0f, 0.0f, kHostileFaction);
    viewer.PerceiveObject(target);
    for (auto _ : state) {
        viewer.PerceiveObject(target);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PerceiveObject)->Unit(benchmark::kNanosecond);

} // namespace

// The goals, printed beside the figures.
[[maybe_unused]] const bool kGoals = Bench::AddGoals({
    {"the nearest seen enemy among 1,000 creatures within twice the time among 100",
     Bench::TimeWithin("BM_NearestSeenEnemy/100", "BM_NearestSeenEnemy/1000", 2.0)},
});

ZEL_BENCHMARK_MAIN()

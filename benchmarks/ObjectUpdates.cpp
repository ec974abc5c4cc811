// A player's object update pass. Over 2,000 placeables the client already
// has, a pass writes nothing and costs at most three times the collection
// of its candidates alone; a first pass over 50 new triggers costs at most
// three times writing the bytes it sent with the message primitives, four
// at a time (the goals printed with the figures).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "BenchmarkSupport.h"
#include "exobase/CExoSystem.h"
#include "game/CGameObjectTable.h"
#include "net/CBaseExoApp.h"
#include "net/CNetLayer.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CServerExoApp.h"
#include "server/app/ObjectUpdateState.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSPlaceable.h"
#include "server/world/CQVSTrigger.h"

namespace {

// One side of the transport; the client's keeps the last body it received.
class Receiver : public CBaseExoApp {
public:
    CNetLayer* GetNetLayer() const override { return const_cast<CNetLayer*>(&net); }
    std::int32_t HandleMessage(std::uint32_t, const std::uint8_t* payload, std::uint32_t length,
                               std::int32_t) override
    {
        if (length >= CQVMessage::kHeaderSize) {
            last.assign(payload + CQVMessage::kHeaderSize, payload + length);
        }
        return 1;
    }
    void HandlePlayerConnection(std::uint32_t, std::int32_t) override {}

    CNetLayer net;
    std::vector<std::uint8_t> last;
};

// A server with an area, the player's creature in it, and the objects.
template <typename T>
class UpdateWorld {
public:
    explicit UpdateWorld(int count)
    {
        SetExoSystem(&m_system);
        m_server = std::make_unique<CServerExoApp>();
        m_area = std::make_unique<CQVSArea>(CResName(""), 0, kInvalidObjectId);
        m_hero = std::make_unique<CQVSCreature>();
        m_hero->perceptionRanges = {100.0f, 100.0f};
        Place(*m_hero, Vector{0.0f, 0.0f, 0.0f});
        for (int n = 0; n < count; ++n) {
            auto object = std::make_unique<T>();
            Place(*object, Vector{static_cast<float>(n % 50) - 25.0f, static_cast<float>(n / 50) - 20.0f, 0.0f});
            m_objects.push_back(std::move(object));
        }
        m_serverSide.net.Attach(&m_serverSide);
        client.net.Attach(&client);
        m_message = std::make_unique<CQVSMessage>(&m_serverSide.net);
        player = MakePlayer();
    }
    ~UpdateWorld()
    {
        client.net.Detach();
        m_serverSide.net.Detach();
        player.reset();
        m_message.reset();
        m_objects.clear();
        m_hero.reset();
        m_area.reset();
        m_server.reset();
        SetExoSystem(nullptr);
    }

    std::unique_ptr<CQVSPlayer> MakePlayer()
    {
        auto made = std::make_unique<CQVSPlayer>(0);
        made->playerState = 2;
        made->SetControlledCreature(m_hero->GetId());
        return made;
    }

    CQVSMessage& Message() { return *m_message; }
    CQVSObject& Hero() { return *m_hero; }
    CGameObjectTable& Table() { return *m_server->GetObjectTable(); }

    std::unique_ptr<CQVSPlayer> player;
    Receiver client;

private:
    void Place(CQVSObject& object, const Vector& at)
    {
        object.AssignArea(m_area.get());
        object.SetPosition(at, 0, 1);
        m_area->AttachObject(object.GetId(), 0);
    }

    CExoSystem m_system;
    Receiver m_serverSide;
    std::unique_ptr<CServerExoApp> m_server;
    std::unique_ptr<CQVSArea> m_area;
    std::unique_ptr<CQVSCreature> m_hero;
    std::vector<std::unique_ptr<T>> m_objects;
    std::unique_ptr<CQVSMessage> m_message;
};

constexpr int kUnchanged = 2000;
constexpr int kNew = 50;

void BM_CollectUpdateCandidates(benchmark::State& state)
{
    UpdateWorld<CQVSPlaceable> world(kUnchanged);
    for (auto _ : state) {
        auto candidates = ObjectUpdate::CollectUpdateCandidates(*world.player, world.Hero(), world.Table());
        benchmark::DoNotOptimize(candidates.data());
    }
}
BENCHMARK(BM_CollectUpdateCandidates)->Unit(benchmark::kMicrosecond);

void BM_UnchangedPass(benchmark::State& state)
{
    UpdateWorld<CQVSPlaceable> world(kUnchanged);
    // The passes that bring the client every object first.
    // The passes that bring the client every object first, and the one
    // after them that sends the player's creature's further groups.
    for (int pass = 0; pass < 400; ++pass) {
        world.Message().SendGameObjUpdate(*world.player);
        world.client.net.DrainIncoming(true);
    }
    world.client.last.clear();
    for (auto _ : state) {
        benchmark::DoNotOptimize(world.Message().SendGameObjUpdate(*world.player));
    }
    world.client.net.DrainIncoming(true);
    if (!world.client.last.empty()) {
        state.SkipWithError("an unchanged world sent records");
    }
    state.counters["known"] = static_cast<double>(world.player->GetSentObjects().size());
}
BENCHMARK(BM_UnchangedPass)->Unit(benchmark::kMicrosecond);

// Pausing the timer reads the processor clock in the kernel twice, at a
// cost near a tenth of the pass measured: each timed run makes the first
// passes of several new players, and the bytes are written as many times.
constexpr int kPassesPerRun = 4;

void BM_FirstPassOverNewObjects(benchmark::State& state)
{
    UpdateWorld<CQVSTrigger> world(kNew);
    std::vector<std::unique_ptr<CQVSPlayer>> players(kPassesPerRun);
    for (auto _ : state) {
        state.PauseTiming();
        for (auto& player : players) {
            player = world.MakePlayer();
        }
        world.client.net.DrainIncoming(true);
        state.ResumeTiming();
        for (const auto& player : players) {
            world.Message().SendGameObjUpdate(*player);
        }
    }
    world.client.net.DrainIncoming(true);
    state.counters["bytes"] = static_cast<double>(world.client.last.size());
}
BENCHMARK(BM_FirstPassOverNewObjects)->Unit(benchmark::kMicrosecond);

void BM_FirstPassBytesByPrimitives(benchmark::State& state)
{
    UpdateWorld<CQVSTrigger> world(kNew);
    world.Message().SendGameObjUpdate(*world.player);
    world.client.net.DrainIncoming(true);
    const std::vector<std::uint8_t> body = world.client.last;
    CQVMessage message;
    for (auto _ : state) {
        for (int pass = 0; pass < kPassesPerRun; ++pass) {
            message.BeginWrite(1024, 1, 0);
            std::size_t at = 0;
            for (; at + 4 <= body.size(); at += 4) {
                message.WriteUInt32(static_cast<std::uint32_t>(body[at]) |
                                        (static_cast<std::uint32_t>(body[at + 1]) << 8) |
                                        (static_cast<std::uint32_t>(body[at + 2]) << 16) |
                                        (static_cast<std::uint32_t>(body[at + 3]) << 24),
                                    32);
            }
            for (; at < body.size(); ++at) {
                message.WriteUInt8(body[at], 8);
            }
            std::uint8_t* buffer = nullptr;
            std::uint32_t length = 0;
            benchmark::DoNotOptimize(message.FinishWrite(buffer, length));
        }
    }
    state.counters["bytes"] = static_cast<double>(body.size());
}
BENCHMARK(BM_FirstPassBytesByPrimitives)->Unit(benchmark::kMicrosecond);

} // namespace

[[maybe_unused]] const bool kGoals = Bench::AddGoals({
    {"a pass over 2,000 unchanged objects within 3x of collecting its candidates alone",
     Bench::TimeWithin("BM_CollectUpdateCandidates", "BM_UnchangedPass", 3.0)},
    {"a first pass over 50 new objects within 3x of writing its bytes with the message primitives",
     Bench::TimeWithin("BM_FirstPassBytesByPrimitives", "BM_FirstPassOverNewObjects", 3.0)},
});

ZEL_BENCHMARK_MAIN()

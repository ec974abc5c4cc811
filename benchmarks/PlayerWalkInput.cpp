// The player's walk commands: 10,000 'p' 6/1 records, each to another point
// of the area, handed to the server's dispatcher as its transport hands them
// over, beside 10,000 walks queued straight on the creature (the queue
// emptied before each, as a new walk replaces the one before). Reading and
// checking the records and the command's own steps cost at most twice as
// much again as the walks themselves (the goal printed with the figures).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "BenchmarkSupport.h"
#include "exobase/CExoSystem.h"
#include "net/CBaseExoApp.h"
#include "net/CNetLayer.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CQVSModule.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSArea.h"

namespace {

constexpr int kWalks = 10000;

// The player's side of the transport: the server's answers go unread.
class QuietClient : public CBaseExoApp {
public:
    CNetLayer* GetNetLayer() const override { return const_cast<CNetLayer*>(&net); }
    std::int32_t HandleMessage(std::uint32_t, const std::uint8_t*, std::uint32_t, std::int32_t) override { return 1; }
    void HandlePlayerConnection(std::uint32_t, std::int32_t) override {}
    CNetLayer net;
};

// A started server whose one player steers a creature in an area.
struct WalkWorld {
    WalkWorld()
    {
        SetExoSystem(&system);
        server = std::make_unique<CServerExoApp>();
        server->StartUp();
        server->GetCore()->module = std::make_unique<CQVSModule>();
        client.net.Attach(&client);
        client.net.Connect(CExoText("Walker"), CExoText(), CNetLayer::kConnectionPlayer);
        server->GetCore()->RunTick();
        client.net.DrainIncoming(true);
        area = std::make_unique<CQVSArea>(CResName("bench_yard"), 0, kInvalidObjectId);
        walker = new CQVSCreature();
        walker->PlaceInArea(area.get(), 0, 0, 1.0f, 1.0f, 0.0f);
        walker->SetPlayerCharacter(1);
        walker->playerControlled = 1;
        server->GetCore()->FindPlayer(0)->SetControlledCreature(walker->GetId());
    }

    ~WalkWorld()
    {
        area.reset();
        server->TearDown();
        server.reset();
        client.net.Detach();
        SetExoSystem(nullptr);
    }

    // The point of walk n: every one another, 40 cm apart along a grid.
    static Vector Point(int n)
    {
        return Vector{2.0f + 0.4f * static_cast<float>(n % 100), 2.0f + 0.4f * static_cast<float>(n / 100), 0.0f};
    }

    // The client's 'p' 6/1 to the point: the area, the point, run code,
    // run and no-partial flags, mode and no object to end at.
    std::vector<std::uint8_t> Record(const Vector& point) const
    {
        std::vector<std::uint8_t> record = {'p', CQVSMessage::kMajorInput, CQVSMessage::kInputMoveToPoint};
        const auto put32 = [&record](std::uint32_t value) {
            for (int shift = 0; shift < 32; shift += 8) {
                record.push_back(static_cast<std::uint8_t>(value >> shift));
            }
        };
        const auto putFloat = [&put32](float value) {
            std::uint32_t bits = 0;
            std::memcpy(&bits, &value, sizeof bits);
            put32(bits);
        };
        put32(area->GetId() | 0x80000000u);
        put32(0);
        putFloat(point.x);
        putFloat(point.y);
        putFloat(point.z);
        record.push_back(1);
        put32(1);
        put32(0);
        record.push_back(0);
        put32(kInvalidObjectId);
        put32(0);
        return record;
    }

    CExoSystem system;
    std::unique_ptr<CServerExoApp> server;
    QuietClient client;
    std::unique_ptr<CQVSArea> area;
    CQVSCreature* walker = nullptr;
};

void BM_QueueMoveToPointDirectly(benchmark::State& state)
{
    WalkWorld world;
    for (auto _ : state) {
        for (int n = 0; n < kWalks; ++n) {
            world.walker->RemoveAllActions();
            CQVSCreature::MoveRequest request;
            request.point = WalkWorld::Point(n);
            request.areaId = world.area->GetId();
            request.run = 1;
            world.walker->QueueMoveToPoint(CQVSObject::kNewGroup, request);
        }
    }
    state.counters["queued"] = world.walker->GetQueuedActionCount();
}
BENCHMARK(BM_QueueMoveToPointDirectly)->Unit(benchmark::kMicrosecond);

void BM_WalkInputMessages(benchmark::State& state)
{
    WalkWorld world;
    std::vector<std::vector<std::uint8_t>> records;
    for (int n = 0; n < kWalks; ++n) {
        records.push_back(world.Record(WalkWorld::Point(n)));
    }
    CQVSMessage& message = *world.server->GetCore()->GetMessageObject();
    for (auto _ : state) {
        for (const std::vector<std::uint8_t>& record : records) {
            message.HandleClientMessage(0, record.data(), static_cast<std::uint32_t>(record.size()));
        }
        world.client.net.DrainIncoming(true);
    }
    state.counters["queued"] = world.walker->GetQueuedActionCount();
}
BENCHMARK(BM_WalkInputMessages)->Unit(benchmark::kMicrosecond);

} // namespace

[[maybe_unused]] const bool kGoals = Bench::AddGoals({
    {"10,000 'p' 6/1 walks to distinct points within 3x of queueing the walks directly",
     Bench::TimeWithin("BM_QueueMoveToPointDirectly", "BM_WalkInputMessages", 3.0)},
});

ZEL_BENCHMARK_MAIN()

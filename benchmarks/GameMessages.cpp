// The client's game message dispatch: 10,000 custom token messages (the
// server's 50/1, a token's number and its text) go over the loopback
// transport and are drained into the client, once into a receiver that
// reads none of them and once into the client's message object, which
// dispatches each to its handler. The dispatch costs at most as much again
// as the transport (the goal printed with the figures).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "BenchmarkSupport.h"
#include "client/CClientExoApp.h"
#include "client/CQVCMessage.h"
#include "net/CBaseExoApp.h"
#include "net/CNetLayer.h"
#include "resources/CTlkTable.h"

namespace {

constexpr int kMessages = 10000;
// The messages go in batches the transport's ring holds.
constexpr int kBatch = 500;

// One side of the transport; with a message object it hands each record to
// it, else it takes the records unread.
class Receiver : public CBaseExoApp {
public:
    explicit Receiver(CQVCMessage* message) : m_message(message) {}
    CNetLayer* GetNetLayer() const override { return const_cast<CNetLayer*>(&net); }
    std::int32_t HandleMessage(std::uint32_t, const std::uint8_t* payload, std::uint32_t length,
                               std::int32_t) override
    {
        if (m_message != nullptr) {
            m_message->HandleServerMessage(payload, length);
        }
        return 1;
    }
    void HandlePlayerConnection(std::uint32_t, std::int32_t) override {}

    CNetLayer net;

private:
    CQVCMessage* m_message;
};

std::vector<std::uint8_t> CustomTokenMessage(std::int32_t number, const std::string& text)
{
    std::vector<std::uint8_t> record = {'P', 50, 1};
    const auto put32 = [&record](std::uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8) {
            record.push_back(static_cast<std::uint8_t>(value >> shift));
        }
    };
    put32(static_cast<std::uint32_t>(number));
    put32(static_cast<std::uint32_t>(text.size()));
    record.insert(record.end(), text.begin(), text.end());
    return record;
}

void RunMessages(benchmark::State& state, bool dispatch)
{
    CTlkTable table;
    SetTlkTable(&table);
    CClientExoApp app;
    CQVCMessage message(app);
    Receiver server(nullptr);
    Receiver client(dispatch ? &message : nullptr);
    server.net.Attach(&server);
    client.net.Attach(&client);
    const std::vector<std::uint8_t> record = CustomTokenMessage(12, "the lamp by the customs arch");
    for (auto _ : state) {
        for (int sent = 0; sent < kMessages; sent += kBatch) {
            for (int n = 0; n < kBatch; ++n) {
                server.net.SendMessageToPlayer(0, record.data(), static_cast<std::uint32_t>(record.size()));
            }
            client.net.DrainIncoming(true);
        }
    }
    client.net.Detach();
    server.net.Detach();
    SetTlkTable(nullptr);
}

void BM_TransportAlone(benchmark::State& state)
{
    RunMessages(state, false);
}
BENCHMARK(BM_TransportAlone)->Unit(benchmark::kMicrosecond);

void BM_CustomTokenDispatch(benchmark::State& state)
{
    RunMessages(state, true);
}
BENCHMARK(BM_CustomTokenDispatch)->Unit(benchmark::kMicrosecond);

} // namespace

[[maybe_unused]] const bool kGoals = Bench::AddGoals({
    {"10,000 custom token messages dispatched within 2x of the transport alone",
     Bench::TimeWithin("BM_TransportAlone", "BM_CustomTokenDispatch", 2.0)},
});

ZEL_BENCHMARK_MAIN()

// Fuzzes the loopback transport between the client and the server: its
// session frames ("BNCS" requests, "BNCR" replies) and the records of its
// rings. An input is a flags byte (bit 0: the server takes players, bit 1:
// the client is connecting, bit 2: each application answers every message
// it is handed) and then records, each a direction byte (bit 0: sent by the
// server, bit 1: both sides drain after it) and a part with its length.
// Whatever is sent must arrive whole and in order unless it is a session
// frame.
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <string>

#include "FuzzInput.h"
#include "net/CBaseExoApp.h"
#include "net/CNetLayer.h"

namespace {

constexpr std::uint8_t kFlagAccepting = 1;
constexpr std::uint8_t kFlagConnecting = 2;
constexpr std::uint8_t kFlagAnswering = 4;
constexpr std::uint8_t kFromServer = 1;
constexpr std::uint8_t kDrainAfter = 2;
// Answers stop here, so that two answering sides do not talk without end.
constexpr int kMaxAnswers = 64;

bool IsSessionFrame(const std::string& bytes)
{
    return bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'N';
}

class FuzzApp : public CBaseExoApp {
public:
    explicit FuzzApp(CNetLayer* layer) : m_layer(layer) {}

    CNetLayer* GetNetLayer() const override { return m_layer; }

    std::int32_t HandleMessage(std::uint32_t, const std::uint8_t* payload, std::uint32_t length,
                               std::int32_t) override
    {
        const std::string received(reinterpret_cast<const char*>(payload), length);
        FuzzRequire(!expected.empty() && expected.front() == received);
        expected.pop_front();
        if (peer != nullptr && answering && answers < kMaxAnswers) {
            ++answers;
            const std::string answer = "answer " + std::to_string(answers);
            peer->expected.push_back(answer);
            m_layer->SendMessageToPlayer(0, reinterpret_cast<const std::uint8_t*>(answer.data()),
                                         static_cast<std::uint32_t>(answer.size()));
        }
        return 1;
    }

    void HandlePlayerConnection(std::uint32_t, std::int32_t) override {}

    // What this side is still to be handed, in order.
    std::deque<std::string> expected;
    FuzzApp* peer = nullptr;
    bool answering = false;
    int answers = 0;

private:
    CNetLayer* m_layer;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    const std::uint8_t flags = input.TakeByte();
    CNetLayer client;
    CNetLayer server;
    FuzzApp clientApp(&client);
    FuzzApp serverApp(&server);
    clientApp.peer = &serverApp;
    serverApp.peer = &clientApp;
    clientApp.answering = serverApp.answering = (flags & kFlagAnswering) != 0;
    client.Attach(&clientApp);
    server.Attach(&serverApp);
    if ((flags & kFlagAccepting) != 0) {
        server.StartServerSession("Session");
    }
    if ((flags & kFlagConnecting) != 0) {
        client.Connect("Player", "", CNetLayer::kConnectionPlayer);
    }
    while (!input.IsEmpty()) {
        const std::uint8_t direction = input.TakeByte();
        const std::string record = input.TakePart();
        const bool fromServer = (direction & kFromServer) != 0;
        CNetLayer& sender = fromServer ? server : client;
        FuzzApp& receiver = fromServer ? clientApp : serverApp;
        if (sender.SendMessageToPlayer(0, reinterpret_cast<const std::uint8_t*>(record.data()),
                                       static_cast<std::uint32_t>(record.size())) != 0 &&
            !IsSessionFrame(record)) {
            receiver.expected.push_back(record);
        }
        if ((direction & kDrainAfter) != 0) {
            server.DrainIncoming(true);
            client.DrainIncoming(true);
            client.UpdateConnectionState(CNetLayer::kClientSide);
        }
    }
    server.DrainIncoming(true);
    client.DrainIncoming(true);
    server.DrainIncoming(true);
    client.DrainIncoming(true);
    client.Detach();
    server.Detach();
    return 0;
}

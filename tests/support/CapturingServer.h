// The server's side of the loopback transport for the client's tests: it
// keeps every message the client sends.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "net/CBaseExoApp.h"
#include "net/CNetLayer.h"

namespace Zel::Test {

class CapturingServer : public CBaseExoApp {
public:
    CNetLayer* GetNetLayer() const override { return const_cast<CNetLayer*>(&net); }
    std::int32_t HandleMessage(std::uint32_t, const std::uint8_t* payload, std::uint32_t length,
                               std::int32_t) override
    {
        received.emplace_back(payload, payload + length);
        return 1;
    }
    void HandlePlayerConnection(std::uint32_t, std::int32_t) override {}

    std::vector<std::vector<std::uint8_t>> Take()
    {
        net.DrainIncoming(true);
        return std::exchange(received, {});
    }

    CNetLayer net;
    std::vector<std::vector<std::uint8_t>> received;
};

} // namespace Zel::Test

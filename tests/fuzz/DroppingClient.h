// The player's side of the transport for the fuzz targets of the server's
// message handlers: it takes the server's answers unread. Joining connects
// the player and lets the server take it, as the first tick after a
// client's connection does.
#pragma once

#include <cstdint>

#include "net/CBaseExoApp.h"
#include "net/CNetLayer.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerExoApp.h"

class DroppingClient : public CBaseExoApp {
public:
    CNetLayer* GetNetLayer() const override { return const_cast<CNetLayer*>(&net); }
    std::int32_t HandleMessage(std::uint32_t, const std::uint8_t*, std::uint32_t, std::int32_t) override { return 1; }
    void HandlePlayerConnection(std::uint32_t, std::int32_t) override {}

    void Join(CServerExoApp& server)
    {
        net.Attach(this);
        net.Connect(CExoText("Fuzzer"), CExoText(), CNetLayer::kConnectionPlayer);
        server.GetCore()->RunTick();
        net.DrainIncoming(true);
    }

    CNetLayer net;
};

// The world of the fuzz targets of the server's handlers of the player's
// records, on the built demo data: a started server with the one player
// connected, the demo module's quay loaded with its objects, and a
// traveller standing at its entry as the player's creature. Inputs pile up
// what they add; the world starts afresh past a number of inputs, or once an
// input lost the player or the traveller.
#pragma once

#include <memory>

#include "DemoDataFuzzing.h"
#include "DroppingClient.h"
#include "server/app/CQVSModule.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSArea.h"

class QuayWorld {
public:
    explicit QuayWorld(int inputsPerWorld) : m_inputsPerWorld(inputsPerWorld) {}

    // Before each input: true when the world was started afresh (then the
    // caller's own additions are to be made again).
    bool Refresh()
    {
        if (server && ++m_inputs <= m_inputsPerWorld && server->GetCore()->FindPlayer(0) != nullptr &&
            server->FindCreature(m_travellerId) == traveller) {
            return false;
        }
        Start();
        return true;
    }

    void End()
    {
        // The quay goes first, with its objects, while the server's table it
        // leaves still stands.
        if (server) {
            server->GetCore()->module->SetCurrentArea(nullptr);
        }
        quay.reset();
        if (server) {
            server->TearDown();
        }
        server.reset();
        client.reset();
    }

    std::unique_ptr<CServerExoApp> server;
    std::unique_ptr<DroppingClient> client;
    std::unique_ptr<CQVSArea> quay;
    CQVSCreature* traveller = nullptr;

private:
    void Start()
    {
        End();
        server = std::make_unique<CServerExoApp>();
        server->StartUp();
        server->GetCore()->module = std::make_unique<CQVSModule>();
        client = std::make_unique<DroppingClient>();
        client->Join(*server);
        quay = std::make_unique<CQVSArea>(CResName("tw_quay"), 0, kInvalidObjectId);
        DemoDataFuzzing::Require(quay->LoadArea(0) == 1);
        server->GetCore()->module->SetCurrentArea(quay.get());
        traveller = new CQVSCreature();
        traveller->PlaceInArea(quay.get(), 0, 0, 4.0f, 6.0f, 0.0f);
        m_travellerId = traveller->GetId();
        CQVSPlayer* const player = server->GetCore()->FindPlayer(0);
        DemoDataFuzzing::Require(player != nullptr);
        player->SetControlledCreature(traveller->GetId());
        m_inputs = 0;
    }

    int m_inputsPerWorld;
    int m_inputs = 0;
    ObjectId m_travellerId = kInvalidObjectId;
};

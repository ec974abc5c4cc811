// Fuzzes the server's handler of the client's game object records ('p' 5/1)
// on the built demo data: the input is the record's body, from the one
// connected player, whose creature stands on the demo module's quay while
// the cheat switch is on, so that every letter reaches its effect. Reads
// stay in the body, only items are deleted, and what the records change
// stays sound for the next input.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "DemoDataFuzzing.h"
#include "DroppingClient.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CQVSModule.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSArea.h"

namespace {

using DemoDataFuzzing::Require;

// Items the records add pile up on the quay; the world starts afresh past
// this many inputs.
constexpr int kInputsPerWorld = 2000;

struct World {
    std::unique_ptr<CServerExoApp> server;
    std::unique_ptr<DroppingClient> client;
    std::unique_ptr<CQVSArea> quay;
    CQVSCreature* traveller = nullptr;
};

World g_world;
int g_inputs = 0;

void EndWorld()
{
    if (g_world.server) {
        g_world.server->GetCore()->module->SetCurrentArea(nullptr);
        g_world.server->TearDown();
    }
    g_world.quay.reset();
    g_world.server.reset();
    g_world.client.reset();
}

void StartWorld()
{
    EndWorld();
    g_world.server = std::make_unique<CServerExoApp>();
    g_world.server->StartUp();
    g_world.server->GetCore()->module = std::make_unique<CQVSModule>();
    g_world.client = std::make_unique<DroppingClient>();
    g_world.client->Join(*g_world.server);

    g_world.quay = std::make_unique<CQVSArea>(CResName("tw_quay"), 0, kInvalidObjectId);
    Require(g_world.quay->LoadArea(0) == 1);
    g_world.server->GetCore()->module->SetCurrentArea(g_world.quay.get());
    g_world.traveller = new CQVSCreature();
    g_world.traveller->PlaceInArea(g_world.quay.get(), 0, 0, 4.0f, 6.0f, 0.0f);
    CQVSPlayer* const player = g_world.server->GetCore()->FindPlayer(0);
    Require(player != nullptr);
    player->SetControlledCreature(g_world.traveller->GetId());
    g_world.server->SetCheatsEnabled(1);
    g_inputs = 0;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    DemoDataFuzzing::ServeDemoData();
    StartWorld();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 0xFFFF) {
        return 0;
    }
    if (++g_inputs > kInputsPerWorld || g_world.server->GetCore()->FindPlayer(0) == nullptr ||
        g_world.server->FindCreature(g_world.traveller->GetId()) == nullptr) {
        StartWorld();
    }
    std::vector<std::uint8_t> record = {'p', 5, 1};
    record.insert(record.end(), data, data + size);
    CQVSMessage& message = *g_world.server->GetCore()->GetMessageObject();
    const ObjectId traveller = g_world.traveller->GetId();
    message.HandleClientMessage(0, record.data(), static_cast<std::uint32_t>(record.size()));
    // A 'D' never takes the player's creature, nor the quay, out of the table.
    Require(g_world.server->FindCreature(traveller) == g_world.traveller);
    Require(g_world.server->FindGameObject(g_world.quay->GetId()) != nullptr);
    g_world.client->net.DrainIncoming(true);
    return 0;
}

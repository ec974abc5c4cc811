// Fuzzes the client's game object family (major 5) on the built demo data:
// the input's first byte picks the minor (1 to 8), the rest is the body,
// read into a client module whose area is the demo module's quay with the
// server's quay beside it, as the program runs them, but with no renderer.
// Reads stay in the body; the area's object list and the client's table
// agree after every input; and timed presences run on, so that faded
// objects leave.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "DemoDataFuzzing.h"
#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCArea.h"
#include "client/CQVCMessage.h"
#include "client/CQVCModule.h"
#include "server/app/CQVSModule.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerClientLink.h"
#include "server/app/CServerExoApp.h"
#include "server/world/CQVSArea.h"

namespace {

using DemoDataFuzzing::Require;

// The records' objects pile up in the area; it is built afresh past this
// many inputs.
constexpr int kInputsPerArea = 500;
constexpr std::uint8_t kMinors = 8;

struct World {
    std::unique_ptr<CServerExoApp> server;
    std::unique_ptr<CQVSArea> quay;
    std::unique_ptr<CClientExoApp> client;
};

World g_world;
int g_inputs = 0;

// The client's quay, as its area message would build it.
void BuildClientArea()
{
    CClientAppCore& core = *g_world.client->GetCore();
    CQVCModule& module = core.CreateModule();
    auto area = std::make_unique<CQVCArea>();
    area->SetObjectTable(g_world.client->GetObjectTable());
    CQVCAreaDescription description;
    description.area = ServerToClientObjectId(g_world.quay->GetId());
    description.resourceName = CResName("tw_quay");
    Require(area->LoadFromDescription(description));
    module.SetArea(std::move(area));
    module.CreateCamera();
    g_world.client->SetPlayerCreatureId(kInvalidObjectId);
    g_inputs = 0;
}

// The client and server go before the resource manager and the rules they
// were made with.
void EndWorld()
{
    g_world.client.reset();
    if (g_world.server) {
        g_world.server->GetCore()->module->SetCurrentArea(nullptr);
    }
    g_world.quay.reset();
    if (g_world.server) {
        g_world.server->TearDown();
    }
    g_world.server.reset();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    DemoDataFuzzing::ServeDemoData();
    g_world.server = std::make_unique<CServerExoApp>();
    g_world.server->StartUp();
    g_world.server->GetCore()->module = std::make_unique<CQVSModule>();
    g_world.quay = std::make_unique<CQVSArea>(CResName("tw_quay"), 0, kInvalidObjectId);
    Require(g_world.quay->LoadArea(0) == 1);
    g_world.server->GetCore()->module->SetCurrentArea(g_world.quay.get());
    g_world.client = std::make_unique<CClientExoApp>();
    BuildClientArea();
    std::atexit(EndWorld);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0 || size > 0xFFFF) {
        return 0;
    }
    if (++g_inputs > kInputsPerArea) {
        g_world.client->GetCore()->DeleteModule();
        BuildClientArea();
    }
    CQVCMessage message(*g_world.client);
    const std::uint8_t minor = static_cast<std::uint8_t>(data[0] % kMinors + 1);
    message.BeginRead(data + 1, static_cast<std::uint32_t>(size - 1), 0, 0);
    message.HandleGameObjUpdate(minor);
    Require(message.GetReadPosition() <= message.GetReadSize() || message.IsReadPastEnd());

    CQVCArea* const area = g_world.client->GetModule()->GetArea();
    Require(area != nullptr);
    area->UpdatePresences(1.0f);
    for (const ObjectId id : area->GetObjectIds()) {
        CGameObject* const object = g_world.client->GetGameObject(id);
        Require(object != nullptr && object->AsClientObject() != nullptr &&
                object->AsClientObject()->GetArea() == area);
    }
    return 0;
}

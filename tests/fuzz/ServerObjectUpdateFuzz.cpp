// Fuzzes the server's handler of the client's game object records ('p' 5/1)
// on the built demo data: the input is the record's body, from the one
// connected player, whose creature stands on the demo module's quay while
// the cheat switch is on, so that every letter reaches its effect. Reads
// stay in the body, only items are deleted, and what the records change
// stays sound for the next input.
#include <cstdint>
#include <vector>

#include "QuayWorld.h"
#include "server/app/CQVSMessage.h"

namespace {

using DemoDataFuzzing::Require;

// Items the records add pile up on the quay.
QuayWorld g_world(2000);

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    DemoDataFuzzing::ServeDemoData();
    g_world.Refresh();
    g_world.server->SetCheatsEnabled(1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 0xFFFF) {
        return 0;
    }
    if (g_world.Refresh()) {
        g_world.server->SetCheatsEnabled(1);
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

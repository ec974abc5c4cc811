// Fuzzes the server's handlers of the player's commands, chat and cheats
// ('p' 6, 9, 22 and 15, the cheats with the server's switch on) on the
// built demo data: the input's first byte is the family, its
// second the minor and the rest the body, from the one connected player,
// whose creature, a player character carrying two stacks of stims, stands
// on the demo module's quay among the quay's objects. Other families are
// skipped. Reads stay in the body, the creature's place and facing stay
// finite whatever the client sends, and the quay and the player's creature
// stay in the table for the next input.
#include <cmath>
#include <cstdint>
#include <vector>

#include "QuayWorld.h"
#include "net/MessageMajor.h"
#include "server/app/CQVSMessage.h"
#include "server/combat/CQVItemRepository.h"
#include "server/combat/CQVSItem.h"

namespace {

using DemoDataFuzzing::Require;

// Items split off and queued actions pile up.
QuayWorld g_world(2000);

// The traveller as the player's own character, with his stims.
void EquipTraveller()
{
    CQVSCreature& traveller = *g_world.traveller;
    traveller.SetPlayerCharacter(1);
    traveller.playerControlled = 1;
    for (int stack = 0; stack < 2; ++stack) {
        auto* stim = new CQVSItem();
        Require(stim->ReadTemplate(CResName("tw_stim")) == 1);
        traveller.GetItemRepository(1).StoreItem(stim, 0, 0, 0);
        stim->possessor = traveller.GetId();
    }
}

bool Finite(const Vector& point)
{
    return std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    DemoDataFuzzing::ServeDemoData();
    g_world.Refresh();
    EquipTraveller();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2 || size > 0xFFFF ||
        (data[0] != MessageMajor::Input && data[0] != MessageMajor::Chat && data[0] != MessageMajor::QuickChat &&
         data[0] != MessageMajor::Cheat)) {
        return 0;
    }
    if (g_world.Refresh()) {
        EquipTraveller();
    }
    std::vector<std::uint8_t> record = {'p'};
    record.insert(record.end(), data, data + size);
    CQVSMessage& message = *g_world.server->GetCore()->GetMessageObject();
    CQVSCreature* const traveller = g_world.traveller;
    // With the switch off a cheat's body is skipped unread; an input of
    // minor 21 may still turn it off.
    g_world.server->SetCheatsEnabled(1);
    message.HandleClientMessage(0, record.data(), static_cast<std::uint32_t>(record.size()));
    Require(g_world.server->FindCreature(traveller->GetId()) == traveller);
    Require(g_world.server->FindGameObject(g_world.quay->GetId()) != nullptr);
    Require(Finite(traveller->GetPosition()) && Finite(traveller->GetOrientation()));
    g_world.client->net.DrainIncoming(true);
    return 0;
}

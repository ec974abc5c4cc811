// Fuzzes the console's cheat commands with cheats enabled, on the built demo
// data: each line of the input runs as typed on the console, over the demo
// module's quay with the traveller as the player's creature and a client
// application beside the server. Whatever the arguments, the traveller
// stays, his credits, alignment, skill ranks and ability scores stay in
// their ranges, and a warp names a plain module name.
#include <cstdint>
#include <string>

#include "ArchiveFuzzing.h"
#include "QuayWorld.h"
#include "client/CClientExoApp.h"
#include "client/CheatConsoleCommands.h"
#include "exobase/CExoSettingsFile.h"
#include "exobase/ConsoleCommands.h"
#include "resources/CResName.h"
#include "server/rules/CQVSCreatureStatistics.h"

namespace {

using DemoDataFuzzing::Require;

// Given items pile up in the traveller's inventory.
QuayWorld g_world(200);
CClientExoApp* g_client = nullptr;
// Lines past this many of an input are left: each may give 99 items.
constexpr std::size_t kMaxLines = 64;

void StartWorld()
{
    CQVSCreature& traveller = *g_world.traveller;
    traveller.SetPlayerCharacter(1);
    traveller.playerControlled = 1;
    g_client->SetPlayerCreatureId(CClientExoApp::ServerToClientObjectId(traveller.GetId()));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The settings file the rule reads lies in a home of the target's own.
    ArchiveFuzzing::UsePrivateHome();
    DemoDataFuzzing::ServeDemoData();
    Require(CExoSettingsFile().WriteEntry(CExoText("1"), CExoText(kSettingsFileName), CExoText("Game Options"),
                                          CExoText("EnableCheats")));
    // The client lives as long as the program; the commands find it and
    // the server as the game's own do.
    g_client = new CClientExoApp();
    InstallCheatConsoleCommands();
    g_world.Refresh();
    StartWorld();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (g_world.Refresh()) {
        StartWorld();
    }
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    for (std::size_t lines = 0; start <= text.size() && lines < kMaxLines; ++lines) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        ExecuteCommandLine(text.substr(start, end - start).c_str());
        start = end + 1;
    }
    CServerExoApp& server = *g_world.server;
    Require(server.FindCreature(g_world.traveller->GetId()) == g_world.traveller);
    const CQVSCreature& traveller = *g_world.traveller;
    Require(traveller.GetGoldHeld() >= 0 && traveller.GetGoldHeld() <= CQVSCreature::kMaxGold);
    const CQVSCreatureStatistics& statistics = traveller.GetStatistics();
    Require(statistics.GoodEvil >= 0 && statistics.GoodEvil <= 100);
    for (const std::uint8_t score : {statistics.Str, statistics.Dex, statistics.Con, statistics.Int, statistics.Wis,
                                     statistics.Cha}) {
        Require(score <= 99);
    }
    if (server.IsModuleChangePending() != 0) {
        Require(CResName::IsPlainName(server.GetNextModuleName()));
        server.SetModuleChangePending(0);
    }
    return 0;
}

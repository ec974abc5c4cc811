// The engine commands that put up the client's screens: the galaxy map.
#include "server/app/CServerClientLink.h"
#include "server/commands/CQVVirtualMachineCommands.h"
#include "script/CScriptVirtualMachine.h"
#include "script/ScriptConstants.h"

using namespace ScriptVm;

namespace {

constexpr std::int32_t kShowGalaxyMap = 739;

} // namespace

void CQVVirtualMachineCommands::RegisterScreenCommands()
{
    Register(kShowGalaxyMap, &CQVVirtualMachineCommands::ExecuteCommandShowGalaxyMap);
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandShowGalaxyMap(std::int32_t, std::int32_t)
{
    std::int32_t planet = 0;
    if (!Machine().PopInt(planet)) {
        return kCommandArgumentFailed;
    }
    if (CServerClientLink* const link = GetServerClientLink()) {
        link->ShowGalaxyMap(planet);
    }
    return 0;
}

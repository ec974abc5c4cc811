// The engine commands that put up the client's screens: the galaxy map and
// the end credits.
#include "server/app/CServerClientLink.h"
#include "server/commands/CQVVirtualMachineCommands.h"
#include "script/CScriptVirtualMachine.h"
#include "script/ScriptConstants.h"

using namespace ScriptVm;

namespace {

constexpr std::int32_t kShowEndGameCredits = 518;
constexpr std::int32_t kGetEndGameStarted = 519;
constexpr std::int32_t kShowGalaxyMap = 739;

} // namespace

void CQVVirtualMachineCommands::RegisterScreenCommands()
{
    Register(kShowEndGameCredits, &CQVVirtualMachineCommands::ExecuteCommandShowEndGameCredits);
    Register(kGetEndGameStarted, &CQVVirtualMachineCommands::ExecuteCommandGetEndGameStarted);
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

std::int32_t CQVVirtualMachineCommands::ExecuteCommandShowEndGameCredits(std::int32_t, std::int32_t)
{
    std::int32_t showCredits = 0;
    CExoText text;
    if (!Machine().PopInt(showCredits) || !Machine().PopText(text)) {
        return kCommandArgumentFailed;
    }
    if (CServerClientLink* const link = GetServerClientLink()) {
        link->ShowEndGameCredits(showCredits, text);
    }
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandGetEndGameStarted(std::int32_t, std::int32_t)
{
    const CServerClientLink* const link = GetServerClientLink();
    return Machine().PushInt(link != nullptr ? link->GetEndGameStarted() : 0) != 0 ? 0 : kCommandResultFailed;
}

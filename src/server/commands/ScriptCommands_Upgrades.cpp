// The engine command that opens the upgrade screens on the client, for one
// item or for the party's choice.
#include "script/CScriptVirtualMachine.h"
#include "script/ScriptConstants.h"
#include "server/app/CServerClientLink.h"
#include "server/commands/CQVVirtualMachineCommands.h"

using namespace ScriptVm;

namespace {

constexpr std::int32_t kShowUpgradeSelection = 354;

} // namespace

void CQVVirtualMachineCommands::RegisterUpgradeCommands()
{
    Register(kShowUpgradeSelection, &CQVVirtualMachineCommands::ExecuteCommandShowUpgradeSelection);
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandShowUpgradeSelection(std::int32_t, std::int32_t)
{
    ObjectId item = kInvalidObjectId;
    if (Machine().PopObjectId(item) == 0) {
        return kCommandArgumentFailed;
    }
    if (CServerClientLink* const link = GetServerClientLink()) {
        link->ShowUpgradeSelection(item);
    }
    return 0;
}

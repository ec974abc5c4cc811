// Engine commands that open a merchant's screen: the store's price bonuses
// for this visit, the store panel for the customer, and the store's
// open-store event.
#include <memory>

#include "script/CScriptVirtualMachine.h"
#include "script/ScriptConstants.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSEvent.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CServerClientLink.h"
#include "server/app/CServerExoApp.h"
#include "server/commands/CScriptEventData.h"
#include "server/commands/CQVVirtualMachineCommands.h"
#include "server/commands/ScriptArguments.h"
#include "server/world/CQVSStore.h"

using namespace ScriptVm;

namespace {

constexpr std::int32_t kOpenStore = 378;

} // namespace

void CQVVirtualMachineCommands::RegisterStoreCommands()
{
    Register(kOpenStore, &CQVVirtualMachineCommands::ExecuteCommandOpenStore);
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandOpenStore(std::int32_t, std::int32_t argumentCount)
{
    ScriptArguments arguments;
    if (!PopScriptArguments(Machine(), "ooii", 2, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    CServerExoApp* const server = GetServerExoApp();
    CQVSStore* const store = server != nullptr ? server->FindStore(arguments[0].object) : nullptr;
    if (store == nullptr) {
        return 0;
    }
    // The bonuses hold for this visit only: two arguments open the store at
    // its own percentages.
    const bool bonuses = argumentCount >= 3;
    store->SetBonuses(bonuses ? arguments[2].integer : 0, bonuses ? arguments[3].integer : 0);
    const ObjectId customer = arguments[1].object;
    if (CServerClientLink* const link = GetServerClientLink()) {
        link->ShowStore(store->GetId(), customer);
    }
    // The store hears that it was opened whether or not its screen came up.
    const CQVSPlayer* const player = server->FindPlayerByObjectId(customer);
    const ObjectId opener = player != nullptr ? player->GetControlledObject() : customer;
    if (CQVSAIMaster* const master = server->GetAIMaster()) {
        auto event = std::make_unique<CScriptEventData>();
        event->eventType = CQVSStore::kStoreOpenedEvent;
        master->ScheduleEventAfter(0, 0, opener, store->GetId(), kEventSignalEvent, event.release());
    }
    return 0;
}

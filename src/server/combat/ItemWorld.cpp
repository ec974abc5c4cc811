#include "server/combat/ItemWorld.h"

#include <memory>

#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSEvent.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CQVSModule.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerClientLink.h"
#include "server/app/CServerExoApp.h"
#include "server/commands/CScriptEventData.h"

namespace ItemWorld {

CServerExoApp* Server()
{
    return GetServerExoApp();
}

CServerAppCore* Core()
{
    CServerExoApp* const server = Server();
    return server == nullptr ? nullptr : server->GetCore();
}

ObjectId ModuleId()
{
    CServerExoApp* const server = Server();
    CQVSModule* const module = server == nullptr ? nullptr : server->GetModule();
    return module == nullptr ? kInvalidObjectId : module->GetId();
}

CQVSMessage* Messages()
{
    CServerAppCore* const core = Core();
    return core == nullptr ? nullptr : core->GetMessageObject();
}

void PostScriptEvent(ObjectId caller, ObjectId target, CScriptEventData* event)
{
    std::unique_ptr<CScriptEventData> owned(event);
    CServerExoApp* const server = Server();
    CQVSAIMaster* const master = server == nullptr ? nullptr : server->GetAIMaster();
    if (master != nullptr) {
        master->ScheduleEventAfter(0, 0, caller, target, kEventSignalEvent, owned.release());
    }
}

void SendDestroyItem(ObjectId playerObject, ObjectId item)
{
    CQVSPlayer* const player = FindPlayerControlling(playerObject);
    CQVSMessage* const messages = Messages();
    if (player != nullptr && messages != nullptr) {
        messages->SendDestroyItem(player->GetPlayerId(), item);
    }
}

bool IsInfiniteUsesOn()
{
    const CServerClientLink* const link = GetServerClientLink();
    return link != nullptr && link->IsInfiniteUsesOn();
}

} // namespace ItemWorld

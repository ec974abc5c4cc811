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

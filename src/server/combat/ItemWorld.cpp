/*
 * Bridges item code to the running server: a module id, a notice to a player and a client switch.
 * Each function looks up the global object it needs at the time of the call and keeps nothing
 * between calls. A look-up that gives null ends in a neutral answer, namely kInvalidObjectId, no
 * message, or false.
 */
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

// The pointer is fetched again on each call, so the answer follows whatever module is current at
// that moment.
ObjectId ModuleId()
{
    CQVSModule* const module = GetServerModule();
    return module == nullptr ? kInvalidObjectId : module->GetId();
}

// Works in two look-ups, the controlling player and the message sender, and drops the notice
// silently when either is null. An object that no player controls therefore causes no message.
void SendDestroyItem(ObjectId playerObject, ObjectId item)
{
    CQVSPlayer* const player = FindPlayerControlling(playerObject);
    CQVSMessage* const messages = GetServerMessages();
    if (player != nullptr && messages != nullptr) {
        // The message is addressed by player id, not by the id of the object the player controls;
        // the item keeps its own object id.
        messages->SendDestroyItem(player->GetPlayerId(), item);
    }
}

// The null test comes first and short-circuits, so without a client link the answer is false and
// the link is not dereferenced.
bool IsInfiniteUsesOn()
{
    const CServerClientLink* const link = GetServerClientLink();
    return link != nullptr && link->IsInfiniteUsesOn();
}

} // namespace ItemWorld

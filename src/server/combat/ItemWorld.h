// What the item code asks of the running server, in one place: the module
// that hears item script events, the players that control objects, the
// message object and the client link. Every answer tolerates a server that
// is not running (items are also read and copied without one).
#pragma once

#include <cstdint>

#include "game/CGameObject.h"

class CQVMessageData;
class CQVSMessage;
class CQVSPlayer;
class CScriptEventData;
class CServerAppCore;
class CServerExoApp;

namespace ItemWorld {

CServerExoApp* Server();
CServerAppCore* Core();
// The running module's id; kInvalidObjectId when none runs.
ObjectId ModuleId();
CQVSMessage* Messages();
// Tells the player controlling the object that the item is gone.
void SendDestroyItem(ObjectId playerObject, ObjectId item);
// The client's infinite-uses switch.
bool IsInfiniteUsesOn();

} // namespace ItemWorld

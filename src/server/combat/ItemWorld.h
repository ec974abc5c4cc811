// What the item code asks of the running server besides its look-ups: the
// module that hears item script events, the message that an item is gone
// and the client's infinite-uses switch. Every answer tolerates a server
// that is not running (items are also read and copied without one).
#pragma once

#include <cstdint>

#include "game/CGameObject.h"

namespace ItemWorld {

// The running module's id; kInvalidObjectId when none runs.
ObjectId ModuleId();
// Tells the player controlling the object that the item is gone.
void SendDestroyItem(ObjectId playerObject, ObjectId item);
// The client's infinite-uses switch.
bool IsInfiniteUsesOn();

} // namespace ItemWorld

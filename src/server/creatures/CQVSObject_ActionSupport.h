// What the object action handlers share: the alive test, the world time,
// re-queueing an entry with its parameters, the walk steps queued in front
// of an action, and script events posted to other objects. The handlers
// themselves are registered with the runner's dispatch table.
#pragma once

#include <cstdint>
#include <vector>

#include "exobase/Vector.h"
#include "game/CGameObject.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSQueuedAction.h"

class CQVSObject;
class CQVSQueuedAction;
class CQVSActionHandlerTable;

namespace ObjectActions {

// Not dead and, for a creature, not a downed party member.
bool IsAlive(const CQVSObject& object);
// The main clock's world time; false without a running server.
bool WorldNow(std::uint32_t& day, std::uint32_t& time);
// Milliseconds of world time since the moment; 0 for one in the future.
std::uint32_t MillisecondsSince(std::uint32_t day, std::uint32_t time);
// The entry's parameters, copied (entries of these handlers carry no
// continuations).
std::vector<CQVSActionParameter> CopyParameters(const CQVSQueuedAction& entry);
// The entry again at the front of the queue in the group.
void Requeue(CQVSObject& object, const CQVSQueuedAction& entry, std::uint16_t group);
// A move to the point in the object's area, aiming at the goal object.
CQVSCreature::MoveRequest MoveTo(const CQVSObject& walker, const Vector& point, ObjectId goalObject,
                                 std::int32_t run, float range);

// Hands the item from its possessor to the receiver: a placeable's
// inventory, a container item or a creature's carried items; false when the
// receiver cannot hold it.
bool DeliverItem(CQVSObject& receiver, CQVSItem*& item, std::int32_t feedback);

// The handlers of the object actions.
std::int32_t PlayAnimation(CQVSObject& object, CQVSQueuedAction& entry);
std::int32_t Wait(CQVSObject& object, CQVSQueuedAction& entry);
std::int32_t SpeakString(CQVSObject& object, CQVSQueuedAction& entry);
std::int32_t SendChannelCode(CQVSObject& object, CQVSQueuedAction& entry);
std::int32_t BroadcastTextNearby(CQVSObject& object, CQVSQueuedAction& entry);
std::int32_t BarkStrRef(CQVSObject& object, CQVSQueuedAction& entry);
std::int32_t PauseConversation(CQVSObject& object, CQVSQueuedAction& entry);
std::int32_t ResumeConversation(CQVSObject& object, CQVSQueuedAction& entry);
std::int32_t StartConversation(CQVSObject& object, CQVSQueuedAction& entry);
std::int32_t GiveItem(CQVSObject& object, CQVSQueuedAction& entry);
std::int32_t TakeItem(CQVSObject& object, CQVSQueuedAction& entry);
std::int32_t OpenDoor(CQVSObject& object, CQVSQueuedAction& entry);
std::int32_t UseObject(CQVSObject& object, CQVSQueuedAction& entry);
std::int32_t OpenLock(CQVSObject& object, CQVSQueuedAction& entry);
std::int32_t LockObject(CQVSObject& object, CQVSQueuedAction& entry);
std::int32_t UsePlaceable(CQVSObject& object, CQVSQueuedAction& entry);

} // namespace ObjectActions

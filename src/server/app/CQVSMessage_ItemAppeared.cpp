// The game-object update that tells of an item a script placed on the ground.
#include "server/app/CQVSMessage.h"

bool CQVSMessage::SendItemAppeared(std::uint32_t playerId, ObjectId area, ObjectId item)
{
    BeginWrite(12, static_cast<std::int32_t>(playerId), 0);
    WriteObjectId(area);
    WriteObjectId(item);
    return Send(playerId, kMajorGameObject, kGameObjectItemAppeared);
}

/*
 * Holds the one installed client link as a plain pointer that is never deleted here, and converts
 * object ids between server and client.
 */
#include "server/app/CServerClientLink.h"

#include "server/app/CServerExoApp.h"

namespace {

CServerClientLink* g_link = nullptr;

constexpr ObjectId kClientIdBit = 0x80000000u;

} // namespace

CServerClientLink* GetServerClientLink()
{
    return g_link;
}

void SetServerClientLink(CServerClientLink* link)
{
    g_link = link;
}

ObjectId ServerToClientObjectId(ObjectId serverId)
{
    // Id 0x00000005 becomes 0x80000005, and ClientToServerObjectId turns it back.
    return serverId == kInvalidObjectId ? serverId : (serverId | kClientIdBit);
}

ObjectId ClientToServerObjectId(ObjectId clientId)
{
    return clientId == kInvalidObjectId ? clientId : (clientId & ~kClientIdBit);
}

ObjectId CServerClientLink::GetPlayerCreatureClientId() const
{
    CServerExoApp* const server = GetServerExoApp();
    return server != nullptr ? ServerToClientObjectId(server->GetPlayerCreatureId()) : kInvalidObjectId;
}

// What the server asks of the client application in the same process: the
// client lies above the server's layer, so it installs an implementation of
// this at start-up and the server reaches it through GetServerClientLink.
// Without one installed (a server without a client) every query answers as
// an idle client would.
#pragma once

#include <cstdint>
#include <vector>

#include "game/CGameObject.h"

class CServerClientLink {
public:
    virtual ~CServerClientLink() = default;

    // The client is loading a module.
    virtual bool IsLoadingModule() const = 0;
    // The client holds the game back (a screen that must end first).
    virtual bool IsBlocking() const = 0;
    // The server's pause bit changed; the client applies the same rule to
    // its own timers and the exempt objects (client ids).
    virtual void ChangePauseBit(std::uint8_t bit, bool on, const std::vector<ObjectId>& exemptClientIds) = 0;
};

CServerClientLink* GetServerClientLink();
void SetServerClientLink(CServerClientLink* link);

// The client's id of a server object: bit 31 set; the invalid id unchanged.
ObjectId ServerToClientObjectId(ObjectId serverId);

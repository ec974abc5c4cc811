// The base of the client's copies of server objects: what the player sees
// of an object, linked back to the server object of the same id (bit 31
// clear) while both exist. The server object finds its copy through the
// client application and keeps it; a copy that goes takes itself out of the
// server object's keeping.
#pragma once

#include <cstdint>

#include "game/CGameObject.h"

class CQVCObject : public CGameObject {
public:
    // Client objects are given their id when the server's update brings
    // them.
    explicit CQVCObject(std::uint8_t objectType);
    ~CQVCObject() override;

    CQVCObject* AsClientObject() override { return this; }

    // The server object this copy shows; null while none has linked
    // itself.
    CGameObject* GetServerObject() const { return m_serverObject; }
    void SetServerObject(CGameObject* serverObject) { m_serverObject = serverObject; }

private:
    CGameObject* m_serverObject = nullptr;
};

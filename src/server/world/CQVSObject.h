// The base of every server game object.
#pragma once

#include <cstdint>

#include "game/CGameObject.h"

class CQVSArea;

class CQVSObject {
public:
    virtual ~CQVSObject() = default;

    // The area whose id the object holds; null when it is in no area.
    CQVSArea* LookUpArea() const { return m_area; }
    void SetArea(CQVSArea* area) { m_area = area; }

private:
    CQVSArea* m_area = nullptr;
};

// A server creature.
class CQVSCreature : public CQVSObject {};

// A connected player's record on the server.
class CQVSClient {};

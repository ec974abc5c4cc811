// The running module: its areas, its calendar and its tagged objects. The
// server core owns the one module of a game.
#pragma once

#include "game/CGameObject.h"

class CQVSModule : public CGameObject {
public:
    CQVSModule() : CGameObject(kObjectTypeModule, kInvalidObjectId) {}

    CQVSModule* AsServerModule() override { return this; }
};

// The client's copy of a server projectile (the same id with bit 31 set):
// filed under object type 8, so that the look-up by projectile id finds it.
#pragma once

#include "client/CQVCObject.h"

class CQVCProjectile : public CQVCObject {
public:
    CQVCProjectile();

    CQVCProjectile* AsClientProjectile() override { return this; }
};

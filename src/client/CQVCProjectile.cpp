#include "client/CQVCProjectile.h"

CQVCProjectile::CQVCProjectile() : CQVCObject(kObjectTypeProjectile) {}

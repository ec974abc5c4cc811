// A weapon's shot as the server shows it to the players (major 34, minor
// 2): the shooter, the target, the two ends, the flight time, the path kind,
// the muzzle (0 right hand, 1 left hand, 2 the shooter's "impact"), the
// "AmmunitionTypes" row (255 shows nothing), the model variant and the value
// path kinds 8 to 10 keep.
#pragma once

#include <cstdint>

#include "exobase/Vector.h"
#include "game/CGameObject.h"

struct ProjectileShot {
    ObjectId shooter = kInvalidObjectId;
    ObjectId target = kInvalidObjectId;
    Vector origin;
    Vector end;
    std::uint32_t flightMs = 0;
    std::uint8_t pathKind = 0;
    std::int32_t muzzle = 0;
    std::uint8_t ammunition = 255;
    std::uint8_t variant = 1;
    std::int32_t extra = 0;
};

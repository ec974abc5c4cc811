// One entry of a creature's perception list: an object the creature sees or
// hears, with the flags the perception test keeps for it.
#pragma once

#include <cstdint>

#include "game/CGameObject.h"

struct CQVSPerceptionEntry {
    static constexpr std::uint8_t kSeen = 1;
    static constexpr std::uint8_t kHeard = 2;

    ObjectId objectId = kInvalidObjectId;
    // Bit 0 seen, bit 1 heard, bits 2-3 a value given at creation, bit 4 a
    // state of the perception test.
    std::uint8_t flags = 0;
};

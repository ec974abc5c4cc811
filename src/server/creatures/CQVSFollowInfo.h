// The follow state of a player-controlled creature: whom it follows, where,
// and how the follow actions last went. Made when a player takes control of
// the creature and kept in its saved instance record as "FollowInfo".
#pragma once

#include <cstdint>

#include "exobase/Vector.h"
#include "game/CGameObject.h"

class CResGFF;
struct CResGFFStruct;

struct CQVSFollowInfo {
    // Writes the fields in order into a "FollowInfo" struct of the parent.
    bool Save(CResGFF& file, const CResGFFStruct& parent) const;
    // Reads each field of the struct with the current value as its default.
    void Load(const CResGFF& file, const CResGFFStruct& followStruct);

    ObjectId followObject = kInvalidObjectId;
    Vector followLocation{};
    Vector lastLeaderPosition{};
    Vector lastFollowerPosition{};
    float maxSpeed = 0.0f;
    std::uint8_t stickToPosition = 0;
    std::uint32_t result = 2;
    std::uint32_t timeElapsed = 0;
    std::uint8_t inSafetyRange = 1;
};

// What a player's client was last told of one other member of its
// creature's faction. The party display shows the members' portraits,
// health and map places even while they are out of sight, so each update
// pass compares them with these values and sends the differences.
#pragma once

#include <array>
#include <cstdint>

#include "exobase/Vector.h"
#include "game/CGameObject.h"
#include "resources/CResName.h"
#include "server/app/CQVSLastUpdate.h"

struct CQVSPartyMemberState {
    explicit CQVSPartyMemberState(ObjectId id) : member(id) {}

    // Set when a pass finds the member still in the faction.
    bool visited = false;
    ObjectId member = kInvalidObjectId;
    // 0x20.
    std::uint16_t portraitId = 0;
    CResName portrait;
    // 0x40, the attitude that of the player's controlled creature.
    CQVSConditionValues conditions;
    // 0x40000.
    ObjectId area = kInvalidObjectId;
    // 0x200.
    Vector position{};
    // 0x400 and 0x80000.
    std::array<std::int32_t, 4> hitPoints{};
    std::array<std::int32_t, 4> forcePoints{};
    // 0x4000: party flag, condition bit 6, faction flag, leader, linked.
    std::array<std::int32_t, 5> partyState{};
};

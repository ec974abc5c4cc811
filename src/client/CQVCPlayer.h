// The client's record of one connected player, kept from the server's
// player list: the player's id and name, the object it controls and, for a
// player character, its creature's full name and portrait. The client core
// keeps the records, newest first.
#pragma once

#include <cstdint>

#include "exobase/CExoText.h"
#include "game/CGameObject.h"
#include "resources/CResName.h"

struct CQVCPlayer {
    // The portrait id that names no portrait.
    static constexpr std::uint16_t kNoPortrait = 0xFFFF;

    // Keeps the portrait id; the portrait's name is "po_" and the
    // "BaseResRef" of that row of the rules' portraits table, and empty for
    // kNoPortrait (or a row that names none).
    void SetPortrait(std::uint16_t id);

    std::uint32_t playerId = 0;
    ObjectId controlledObject = kInvalidObjectId;
    CExoText playerName;
    CExoText creatureName;
    ObjectId creatureId = kInvalidObjectId;
    std::int32_t portraitId = -1;
    CResName portraitName;
};

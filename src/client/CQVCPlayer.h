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
    std::uint32_t playerId = 0;
    ObjectId controlledObject = kInvalidObjectId;
    CExoText playerName;
    CExoText creatureName;
    ObjectId creatureId = kInvalidObjectId;
    std::int32_t portraitId = -1;
    CResName portraitName;
};

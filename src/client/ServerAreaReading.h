// The client's one reading of the server in the same process: each of the
// current area's creatures, placeables and doors into the values of an
// object add, as the game protocol would bring them. The protocol's messages
// replace only this reading; the client builds its copies from the values.
#pragma once

#include <cstdint>

#include "exobase/CExoText.h"
#include "exobase/Vector.h"
#include "game/CGameObject.h"
#include "resources/CResName.h"

class CQVSObject;

// The values of an object add: which copy to make, its tag and template,
// where it stands and faces, the animation it starts with, and the rows
// its model comes from.
struct CQVCObjectAdd {
    std::uint8_t objectType = 0;
    // The client id (bit 31 set).
    ObjectId id = kInvalidObjectId;
    // What the client's warnings name the object by.
    CExoText tag;
    CResName templateResRef;
    Vector position;
    Vector orientation{0.0f, 1.0f, 0.0f};
    std::int32_t animation = 0;
    // A creature's row of the appearance table; a placeable's of the
    // "Placeables" table.
    std::uint16_t appearance = 0;
    // A door's type row, and its generic row for type 0.
    std::uint8_t doorType = 0;
    std::uint8_t genericType = 0;
    bool playerControlled = false;
};

// The add of a creature, placeable or door; false for every other kind,
// which the client does not show.
bool ReadServerObjectAdd(CQVSObject& object, CQVCObjectAdd& add);

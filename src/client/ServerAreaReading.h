// The client's one reading of the server in the same process: the server's
// current area into the values of the area description block, and each of
// its creatures, placeables and doors into the values of an object add, as
// the game protocol would bring them. The protocol's messages replace only
// this reading; the client builds its area and its copies from the values.
#pragma once

#include <cstdint>

#include "client/CQVCAreaDescription.h"
#include "exobase/Vector.h"
#include "game/CGameObject.h"

class CQVSArea;
class CQVSModule;
class CQVSObject;

// The values of an object add: which copy to make, where it stands and
// faces, the animation it starts with, and the rows its model comes from.
struct CQVCObjectAdd {
    std::uint8_t objectType = 0;
    // The client id (bit 31 set).
    ObjectId id = kInvalidObjectId;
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

// The area block of the module's area; the entry point and its facing come
// from the module.
CQVCAreaDescription ReadServerAreaDescription(CQVSArea& area, const CQVSModule& module);
// The values of an area's music and ambient settings.
CQVCAmbientSound::Settings ReadAmbientSettings(const CQVAmbientSound& sound);
// The add of a creature, placeable or door; false for every other kind,
// which the client does not show.
bool ReadServerObjectAdd(CQVSObject& object, CQVCObjectAdd& add);

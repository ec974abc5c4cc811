// The record of a spell's impact: who cast which spell at whom or where,
// with what item, and the impact script to run. A spell-impact event
// carries one until the impact is due, and the event queue saves it with
// the game.
#pragma once

#include <cstdint>

#include "exobase/CExoText.h"
#include "exobase/Vector.h"
#include "game/CGameObject.h"

class CResGFF;
struct CResGFFStruct;

class CQVSSpellEventData {
public:
    // Writes the fields into the struct; false when a write failed.
    bool SaveToGFF(CResGFF& file, const CResGFFStruct& gffStruct) const;
    // Reads the fields the struct holds; absent ones keep their values.
    void LoadFromGFF(const CResGFF& file, const CResGFFStruct& gffStruct);

    std::int32_t spellId = 0;
    ObjectId casterId = 0;
    ObjectId targetId = 0;
    ObjectId areaId = 0;
    ObjectId itemId = 0;
    CExoText script;
    Vector targetPosition;
    // What an item's on-hit impact carries beside the spell (event 19
    // only); never saved.
    std::int32_t extraValue = 0;
};

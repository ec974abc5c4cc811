// The scene's record of a gob it places for a static object of its layout:
// the parts taken over from the layout model, the gob that owns them and
// the scene's fade of it. The gob points at its record but does not own it;
// the record owns the gob and deletes it when it goes.
#pragma once

#include <cstdint>
#include <vector>

#include "exobase/Vector.h"

class Gob;
class Part;

struct StaticObjectRecord {
    static constexpr float kFarExtent = 1000000.0f;

    StaticObjectRecord() = default;
    // Deletes the owner gob.
    ~StaticObjectRecord();
    StaticObjectRecord(const StaticObjectRecord&) = delete;
    StaticObjectRecord& operator=(const StaticObjectRecord&) = delete;

    std::vector<Part*> parts;
    Gob* ownerGob = nullptr;
    Vector position;
    std::int32_t counter = 0;
    float extents[6] = {kFarExtent, kFarExtent, kFarExtent, kFarExtent, kFarExtent, kFarExtent};
    float factors[3] = {1.0f, 1.0f, 0.0f};
    std::vector<Part*> lists[4];
    std::int32_t level = 4;
    std::uint8_t flag = 0;
    // Below 1 the gob is drawn fading out through the fog, into black at 0.
    float fade = 1.0f;
};

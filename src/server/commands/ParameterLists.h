// The four typed lists of the parameter records (script events and message
// data): reads past the end give a default, and a write past the end grows
// the list to exactly index + 1 entries, the skipped ones holding that same
// default rather than whatever the block held before.
#pragma once

#include <cstdint>

#include "exobase/CExoArray.h"
#include "exobase/CExoText.h"
#include "game/CGameObject.h"

class CParameterLists {
public:
    // Getters give 0, 0.0, the empty text or the invalid object for an index
    // outside the list.
    std::int32_t GetInt(std::int32_t index) const;
    float GetFloat(std::int32_t index) const;
    CExoText GetText(std::int32_t index) const;
    ObjectId GetObjectId(std::int32_t index) const;
    // Setters grow the list to index + 1 entries when needed; negative
    // indexes are ignored.
    void SetInt(std::int32_t index, std::int32_t value);
    void SetFloat(std::int32_t index, float value);
    void SetText(std::int32_t index, const CExoText& value);
    void SetObjectId(std::int32_t index, ObjectId value);

    CExoArray<std::int32_t> ints;
    CExoArray<float> floats;
    CExoArray<CExoText> texts;
    CExoArray<ObjectId> objects;
};

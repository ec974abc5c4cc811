// The server's area: the place in which server objects stand. This form
// holds the shared area base and answers the line tests' question whether
// an object is one they were told to ignore.
#pragma once

#include <cstdint>

#include "exobase/CExoArray.h"
#include "game/CGameObject.h"
#include "game/CQVArea.h"

class CQVSArea : public CQVArea, public CGameObject {
public:
    // kInvalidObjectId when the area is to be given a fresh id.
    explicit CQVSArea(ObjectId id);
    ~CQVSArea() override;

    // 1 when the object is one of the list's entries; 0 for a null object,
    // a null or empty list, or no match.
    std::int32_t IsInIgnoreList(const CQVSObject* object, const CExoArray<CQVSObject*>* list) override;

    CQVSArea* AsServerArea() override { return this; }
};

// A script event: what happened to a server object (attacked, heard
// something, a spell cast at it, a user-defined signal), as an event type and
// four parameter lists. It is engine structure 1 of the script machine, the
// data of the AI events that deliver it, and part of some feedback messages.
#pragma once

#include <cstdint>

#include "exobase/CExoArray.h"
#include "exobase/CExoText.h"
#include "game/CGameObject.h"

class CResGFF;
struct CResGFFStruct;

class CScriptEventData {
public:
    // Getters give 0, 0.0, the empty text or the invalid object for an index
    // outside the list.
    std::int32_t GetInt(std::int32_t index) const;
    float GetFloat(std::int32_t index) const;
    CExoText GetText(std::int32_t index) const;
    ObjectId GetObjectId(std::int32_t index) const;
    // Setters grow the list to index + 1 entries when needed; the entries a
    // set skips over hold the getters' defaults. Negative indexes are
    // ignored.
    void SetInt(std::int32_t index, std::int32_t value);
    void SetFloat(std::int32_t index, float value);
    void SetText(std::int32_t index, const CExoText& value);
    void SetObjectId(std::int32_t index, ObjectId value);

    // Copies the type and the four lists; null changes nothing.
    void CopyFrom(const CScriptEventData* source);
    // The four lists equal (strings case-sensitively); the types are not
    // compared.
    bool Equals(const CScriptEventData& other) const;
    std::int32_t Save(CResGFF& file, const CResGFFStruct& gffStruct) const;
    // Appends the saved parameters to the lists; returns 1.
    std::int32_t Load(const CResGFF& file, const CResGFFStruct& gffStruct);

    std::uint16_t eventType = 0;
    CExoArray<std::int32_t> ints;
    CExoArray<float> floats;
    CExoArray<CExoText> texts;
    CExoArray<ObjectId> objects;
};

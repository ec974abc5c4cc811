// A talent as scripts hold it: a spell, feat or skill a creature can use,
// possibly through an item. It is engine structure 3 of the script machine;
// the talent commands create and read it.
#pragma once

#include <cstdint>

#include "game/CGameObject.h"

class CResGFF;
struct CResGFFStruct;

class CScriptTalentData {
public:
    static constexpr std::int32_t kTypeSpell = 0;
    static constexpr std::int32_t kTypeFeat = 1;
    static constexpr std::int32_t kTypeSkill = 2;

    // Copies the source's fields; null leaves the defaults.
    void CopyFrom(const CScriptTalentData* source);
    bool Equals(const CScriptTalentData& other) const;
    void Save(CResGFF& file, const CResGFFStruct& gffStruct) const;
    // Absent fields read as 0, not as the defaults.
    void Load(const CResGFF& file, const CResGFFStruct& gffStruct);

    std::int32_t type = -1;
    std::int32_t id = -1;
    std::uint8_t multiClass = 0;
    ObjectId item = kInvalidObjectId;
    std::int32_t itemPropertyIndex = -1;
    std::uint8_t casterLevel = 255;
    std::uint8_t metaType = 255;
};

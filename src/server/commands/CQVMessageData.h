// A message data record: a small typed bundle of ints, floats, strings and
// object ids that server code fills and hands on. Feedback messages to the
// player are built from one, and one kind of AI event carries one as its
// data; combat keeps them on attack records until the attack lands.
#pragma once

#include <cstdint>

#include "server/commands/ParameterLists.h"

class CResGFF;
struct CResGFFStruct;

class CQVMessageData : public CParameterLists {
public:
    // Makes the target hold exactly this record's values and type; null
    // changes nothing.
    void CopyTo(CQVMessageData* target) const;
    // Writes the type and all four lists, empty ones included; returns 1.
    std::int32_t Save(CResGFF& file, const CResGFFStruct& gffStruct) const;
    // Stores each saved element at its index; returns 1.
    std::int32_t Load(const CResGFF& file, const CResGFFStruct& gffStruct);

    std::uint8_t type = 0;
};

// A script event: what happened to a server object (attacked, heard
// something, a spell cast at it, a user-defined signal), as an event type and
// four parameter lists. It is engine structure 1 of the script machine, the
// data of the AI events that deliver it, and part of some feedback messages.
#pragma once

#include <cstdint>

#include "server/commands/ParameterLists.h"

class CResGFF;
struct CResGFFStruct;

class CScriptEventData : public CParameterLists {
public:
    // Copies the type and the four lists; null changes nothing.
    void CopyFrom(const CScriptEventData* source);
    // The four lists equal (strings case-sensitively); the types are not
    // compared.
    bool Equals(const CScriptEventData& other) const;
    std::int32_t Save(CResGFF& file, const CResGFFStruct& gffStruct) const;
    // Appends the saved parameters to the lists; returns 1.
    std::int32_t Load(const CResGFF& file, const CResGFFStruct& gffStruct);

    std::uint16_t eventType = 0;
};

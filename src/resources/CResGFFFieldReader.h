// Reads fields of one struct of a field file into members: an absent field
// leaves the member at the fallback the caller gives, so that a loader
// reads its fields in a row with their defaults beside them.
#pragma once

#include <cstdint>

#include "exobase/CExoText.h"
#include "resources/CResGFF.h"
#include "resources/CResGFFLabel.h"
#include "resources/CResGFFStruct.h"

class CResGFFFieldReader {
public:
    CResGFFFieldReader(const CResGFF& file, const CResGFFStruct& gffStruct) : m_file(file), m_struct(gffStruct) {}

    // A one-byte field into a member of any integer width.
    template <typename Member>
    void UInt8(CResGFFLabelRef label, Member& member, Member fallback) const
    {
        bool found = false;
        member = static_cast<Member>(m_file.ReadUInt8(m_struct, label, found, static_cast<std::uint8_t>(fallback)));
    }
    void Text(CResGFFLabelRef label, CExoText& member, const CExoText& fallback) const
    {
        bool found = false;
        member = m_file.ReadText(m_struct, label, found, fallback);
    }

private:
    const CResGFF& m_file;
    const CResGFFStruct& m_struct;
};

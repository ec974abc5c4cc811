// Writes a run of fields into one struct of a field file and remembers
// whether every write succeeded, so that a saver writes its fields in order
// and reports a single result at the end.
#pragma once

#include <cstdint>

#include "exobase/CExoText.h"
#include "resources/CExoLocText.h"
#include "resources/CResGFF.h"
#include "resources/CResGFFLabel.h"
#include "resources/CResGFFStruct.h"
#include "resources/CResName.h"

class CResGFFFieldWriter {
public:
    CResGFFFieldWriter(CResGFF& file, const CResGFFStruct& gffStruct) : m_file(file), m_struct(gffStruct) {}

    void UInt8(CResGFFLabelRef label, std::int32_t value)
    {
        Require(m_file.WriteUInt8(m_struct, static_cast<std::uint8_t>(value), label));
    }
    void UInt16(CResGFFLabelRef label, std::uint16_t value) { Require(m_file.WriteUInt16(m_struct, value, label)); }
    void Int16(CResGFFLabelRef label, std::int32_t value)
    {
        Require(m_file.WriteInt16(m_struct, static_cast<std::int16_t>(value), label));
    }
    void UInt32(CResGFFLabelRef label, std::uint32_t value) { Require(m_file.WriteUInt32(m_struct, value, label)); }
    void Int32(CResGFFLabelRef label, std::int32_t value) { Require(m_file.WriteInt32(m_struct, value, label)); }
    void Float(CResGFFLabelRef label, float value) { Require(m_file.WriteFloat(m_struct, value, label)); }
    void Text(CResGFFLabelRef label, const CExoText& value) { Require(m_file.WriteText(m_struct, value, label)); }
    void ResName(CResGFFLabelRef label, const CResName& value) { Require(m_file.WriteResName(m_struct, value, label)); }
    // A script name, kept as a resource name.
    void Script(CResGFFLabelRef label, const CExoText& value) { ResName(label, CResName(value.GetChars())); }
    void LocText(CResGFFLabelRef label, const CExoLocText& value) { Require(m_file.WriteLocText(m_struct, value, label)); }
    // Counts another step of the save (a nested list) in the result.
    void Require(bool ok) { m_ok = ok && m_ok; }
    bool Ok() const { return m_ok; }

private:
    CResGFF& m_file;
    const CResGFFStruct& m_struct;
    bool m_ok = true;
};

/*
 * Keeps the script variables in two fixed arrays, flags packed into 32-bit words and a row of
 * bytes, and moves them to and from GFF data. The accessors check the index before they touch an
 * array, so a bad index reads as 0 or writes nothing. Save and Load share their labels, and an
 * element's place in its list is its index in the array.
 */
#include "server/app/QVVarTable.h"

#include <algorithm>

#include "resources/CResGFF.h"
#include "resources/CResGFFLabel.h"
#include "resources/GffListIo.h"

namespace {

constinit const CResGFFLabel kTableLabel{"QVVarTable"};
constinit const CResGFFLabel kBitListLabel{"BitArray"};
constinit const CResGFFLabel kByteListLabel{"ByteArray"};
constinit const CResGFFLabel kValueLabel{"Variable"};
constexpr std::uint32_t kStructId = 0;

} // namespace

void QVVarTable::Clear()
{
    m_booleans.fill(0);
    m_numbers.fill(0);
}

std::uint32_t QVVarTable::GetBoolean(std::uint32_t index) const
{
    if (index >= kBooleanCount) {
        return 0;
    }
    // Index 37 lies in word 1 under the mask 1 << 5, so a set bit there reads as 32.
    return m_booleans[index / 32] & (1u << (index % 32));
}

void QVVarTable::SetBoolean(std::uint32_t index, std::int32_t flag)
{
    if (index >= kBooleanCount) {
        return;
    }
    const std::uint32_t mask = 1u << (index % 32);
    if (flag != 0) {
        m_booleans[index / 32] |= mask;
    } else {
        m_booleans[index / 32] &= ~mask;
    }
}

std::uint32_t QVVarTable::GetNumber(std::uint32_t index) const
{
    return index < kNumberCount ? m_numbers[index] : 0;
}

void QVVarTable::SetNumber(std::uint32_t index, std::int32_t value)
{
    if (index < kNumberCount) {
        // A value of 300 is kept as 44, and -1 as 255.
        m_numbers[index] = static_cast<std::uint8_t>(value & 0xFF);
    }
}

void QVVarTable::Save(CResGFF& file, const CResGFFStruct& owner) const
{
    CResGFFStruct table;
    // Both lists hang on this struct, so without it nothing is written.
    if (!file.WriteStruct(table, owner, kTableLabel, kStructId)) {
        return;
    }
    WriteGffList(file, table, kBitListLabel, kStructId, m_booleans.size(),
                 [&](const CResGFFStruct& element, std::size_t index) {
                     file.WriteUInt32(element, m_booleans[index], kValueLabel);
                 });
    WriteGffList(file, table, kByteListLabel, kStructId, m_numbers.size(),
                 [&](const CResGFFStruct& element, std::size_t index) {
                     file.WriteUInt8(element, m_numbers[index], kValueLabel);
                 });
}

void QVVarTable::Load(const CResGFF& file, const CResGFFStruct& owner)
{
    CResGFFStruct table;
    if (!file.ReadStruct(table, owner, kTableLabel)) {
        return;
    }
    bool found = false;
    ReadGffList(file, table, kBitListLabel, m_booleans.size(), [&](const CResGFFStruct& element, std::size_t index) {
        // An element without its value stores the default 0 over the current word.
        m_booleans[index] = file.ReadUInt32(element, kValueLabel, found, 0);
    });
    ReadGffList(file, table, kByteListLabel, m_numbers.size(), [&](const CResGFFStruct& element, std::size_t index) {
        m_numbers[index] = file.ReadUInt8(element, kValueLabel, found, 0);
    });
}

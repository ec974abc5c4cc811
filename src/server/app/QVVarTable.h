// The small fixed store of script variables that every server object, area
// and the module carry: 96 booleans and 8 byte-sized numbers, addressed by
// index. Four engine commands read and write it; its owner saves it as the
// "QVVarTable" struct of its own GFF data.
#pragma once

#include <array>
#include <cstdint>

class CResGFF;
struct CResGFFStruct;

class QVVarTable {
public:
    static constexpr std::uint32_t kBooleanCount = 96;
    static constexpr std::uint32_t kBooleanWordCount = kBooleanCount / 32;
    static constexpr std::uint32_t kNumberCount = 8;

    QVVarTable() { Clear(); }

    void Clear();

    // 0 for an index past the booleans or a clear bit; a set bit answers its
    // masked word value (1 << (index mod 32)), not 1, as scripts rely on.
    std::uint32_t GetBoolean(std::uint32_t index) const;
    // Indexes past the booleans are ignored.
    void SetBoolean(std::uint32_t index, std::int32_t flag);
    // 0 for an index past the numbers; else the number as 0..255.
    std::uint32_t GetNumber(std::uint32_t index) const;
    // Keeps the low 8 bits; indexes past the numbers are ignored.
    void SetNumber(std::uint32_t index, std::int32_t value);

    // Writes the "QVVarTable" struct into the owner's struct.
    void Save(CResGFF& file, const CResGFFStruct& owner) const;
    // Reads it back; a missing struct or list leaves the values as they are,
    // and only as many elements as the table holds are read.
    void Load(const CResGFF& file, const CResGFFStruct& owner);

private:
    std::array<std::uint32_t, kBooleanWordCount> m_booleans{};
    std::array<std::uint8_t, kNumberCount> m_numbers{};
};

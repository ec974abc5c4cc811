// Seeds of the item description fuzz target: a weapon with damage, on-hit,
// critical and feat properties, two of them in an upgrade slot, and armour
// with defence, uses and special properties (the input layout is in
// tests/fuzz/ItemDescriptionFuzz.cpp).
#include <cstdint>
#include <initializer_list>

#include "FuzzSeeds.h"

namespace {

// One property takes eight bytes in the seed: three 16-bit numbers, then two single bytes, in the
// order declared here.
struct Record {
    std::uint16_t kind;
    std::uint16_t subtype;
    std::uint16_t cost;
    std::uint8_t parameter;
    std::uint8_t slot;
};

// Writes four header bytes, then the records in the order given. No record count is written, so
// the number of records shows only in the length: the first item's 16 records give 4 + 16 * 8 =
// 132 bytes.
std::string Item(std::uint8_t baseItem, std::uint8_t upgrades, std::uint8_t charges, std::uint8_t maxCharges,
                 std::initializer_list<Record> records)
{
    // The casts are required, because braces do not allow narrowing a std::uint8_t variable to
    // char.
    std::string bytes = {static_cast<char>(baseItem), static_cast<char>(upgrades), static_cast<char>(charges),
                         static_cast<char>(maxCharges)};
    // Appends to the captured string with the low byte first, whatever the host's byte order: 57
    // becomes 0x39, 0x00.
    const auto number = [&bytes](std::uint16_t value) {
        bytes += static_cast<char>(value & 0xFF);
        bytes += static_cast<char>(value >> 8);
    };
    for (const Record& record : records) {
        number(record.kind);
        number(record.subtype);
        number(record.cost);
        bytes += static_cast<char>(record.parameter);
        bytes += static_cast<char>(record.slot);
    }
    return bytes;
}

std::vector<std::string> ItemDescriptionSeeds()
{
    // A kind may occur more than once in an item, and its records are not merged: the second item
    // has kind 10 with costs 5, 7 and 1. That item is also the one with charges, 6 of at most 10.
    return {
        Item(0, 0x02, 0, 0,
             {{5, 0, 2, 255, 255}, {11, 3, 4, 255, 255}, {11, 0, 3, 255, 255}, {12, 1, 5, 0, 255},
              {13, 2, 3, 1, 255}, {16, 1, 1, 255, 255}, {28, 0, 0, 255, 255}, {49, 0, 6, 255, 255},
              {32, 2, 1, 1, 255}, {32, 7, 0, 0, 255}, {32, 10, 0, 0, 255}, {57, 4, 0, 255, 255},
              {11, 4, 5, 255, 1}, {38, 0, 1, 255, 1}, {5, 0, 0, 255, 1}, {41, 0, 2, 255, 3}}),
        Item(2, 0, 6, 10,
             {{10, 0, 5, 255, 255}, {10, 0, 7, 255, 255}, {10, 0, 1, 255, 255}, {1, 0, 3, 255, 255},
              {20, 0, 1, 255, 255}, {2, 1, 1, 255, 255}, {14, 2, 1, 255, 255}, {6, 0, 1, 255, 255},
              {6, 0, 2, 255, 255}, {24, 1, 0, 255, 255}, {26, 0, 1, 255, 255}, {33, 1, 1, 255, 255},
              {21, 2, 1, 255, 255}, {18, 1, 1, 1, 255}, {25, 0, 1, 255, 255}, {55, 0, 2, 255, 255},
              {56, 0, 1, 255, 255}, {43, 0, 0, 255, 255}, {0, 1, 2, 255, 255}}),
        Item(1, 0, 0, 0, {{31, 0, 0, 255, 255}, {32, 0, 2, 2, 255}, {15, 0, 3, 255, 255}}),
    };
}

} // namespace

ZEL_FUZZ_SEEDS("item_description", ItemDescriptionSeeds);

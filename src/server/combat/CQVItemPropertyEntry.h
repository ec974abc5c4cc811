// One property of an item: a row of "ItemPropDef" with its subtype, cost and
// parameter, whether it can be used now and how, and the upgrade slot that
// must be installed for it to count. Items keep two lists of them, the use
// properties and the static ones.
#pragma once

#include <cstdint>

struct CQVItemPropertyEntry {
    // The value of usesPerDay and upgradeSlot that means "not counted" and
    // "not an upgrade".
    static constexpr std::uint8_t kUnset = 255;
    // The kind whose cost value says how a use is paid for.
    static constexpr std::uint16_t kKindUse = 10;

    // Whether the two agree for stacking: everything but the chance and the
    // usable flag (and the cooldown start, which is not part of the
    // property's identity).
    bool SameForStacking(const CQVItemPropertyEntry& other) const;

    // Every member starts at zero: an entry read from an element that lacks
    // a field holds zero there, never leftover memory.
    std::uint16_t kind = 0;
    std::uint16_t subtype = 0;
    std::uint8_t costTable = 0;
    std::uint16_t costValue = 0;
    std::uint8_t parameter = 0;
    std::uint8_t parameterValue = 0;
    std::uint8_t chance = 0;
    std::int32_t usable = 0;
    std::uint8_t usesPerDay = 0;
    std::uint8_t upgradeSlot = 0;
    // The world-clock moment of the last timed use; not saved.
    std::int32_t cooldownDay = 0;
    std::int32_t cooldownTime = 0;
};

// One entry of a creature's perception list: an object the creature sees or
// hears, with the flags the perception test keeps for it.
#pragma once

#include <cstdint>

#include "game/CGameObject.h"

struct CQVSPerceptionEntry {
    static constexpr std::uint8_t kSeen = 1;
    static constexpr std::uint8_t kHeard = 2;
    // Bits 2-3: how a sanctuary of the object stands with the perceiver.
    static constexpr std::uint8_t kSanctuaryShift = 2;
    static constexpr std::uint8_t kSanctuaryMask = 0x0C;
    static constexpr std::int32_t kSanctuaryNone = 0;
    static constexpr std::int32_t kSanctuaryLost = 1;
    static constexpr std::int32_t kSanctuarySeenThrough = 2;
    // The perceiver cannot see the object.
    static constexpr std::uint8_t kHidden = 0x10;

    std::int32_t GetSanctuaryState() const { return (flags & kSanctuaryMask) >> kSanctuaryShift; }
    void SetSanctuaryState(std::int32_t state)
    {
        flags = static_cast<std::uint8_t>((flags & ~kSanctuaryMask) | ((state & 3) << kSanctuaryShift));
    }

    ObjectId objectId = kInvalidObjectId;
    // Bit 0 seen, bit 1 heard, bits 2-3 the sanctuary state, bit 4 hidden.
    std::uint8_t flags = 0;
};

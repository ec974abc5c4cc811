// Tells beam visual effects (drawn between two objects) from the others; the
// visual-effect commands and the effect and message code ask it.
#pragma once

#include <cstdint>

std::int32_t IsBeamVisualEffect(std::uint32_t visualEffect);

// A record whose first field is a 16-bit visual effect number.
struct VisualEffectEntry {
    std::uint16_t visualEffect = 0;
};

std::int32_t IsBeamVisualEffectEntry(const VisualEffectEntry& entry);

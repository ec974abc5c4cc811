/*
 * Answers 1 or 0 by searching a fixed list for a visual effect number; the entry form passes on
 * its 16-bit number, which widens to 32 bits without loss.
 */
#include "server/rules/BeamVisualEffects.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array<std::uint32_t, 16> kBeamVisualEffects = {
    2026, 2027, 2028, 2029, 2037, 2038, 2049, 2050, 2051, 2052, 2053, 2061, 2065, 2066, 4037, 6000};

} // namespace

std::int32_t IsBeamVisualEffect(std::uint32_t visualEffect)
{
    return std::find(kBeamVisualEffects.begin(), kBeamVisualEffects.end(), visualEffect) !=
                   kBeamVisualEffects.end()
               ? 1
               : 0;
}

std::int32_t IsBeamVisualEffectEntry(const VisualEffectEntry& entry)
{
    return IsBeamVisualEffect(entry.visualEffect);
}

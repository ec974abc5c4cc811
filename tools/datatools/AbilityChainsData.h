// Power and feat chains for the tests, the demo and the fuzz seeds: a base
// entry with its improved and master forms, a chain with a base and a master
// form only, and a lone base entry, among the powers (talent kind, value and
// tier from FORCEFRIENDLY, FORCEHOSTILE and FORCEPRIORITY) and among the
// feats (tiers from PrereqFeat1 and PrereqFeat2).
#pragma once

#include <cstdint>

#include "datatools/RuleTableSet.h"

namespace DataTools {

namespace PowerChain {
// Mend Wounds (friendly 7): tiers 0, 1, 2.
inline constexpr std::int32_t kMend = 20;
inline constexpr std::int32_t kMendImproved = 21;
inline constexpr std::int32_t kMendMaster = 22;
// Stun (hostile 3): tiers 0 and 2.
inline constexpr std::int32_t kStun = 23;
inline constexpr std::int32_t kStunMaster = 24;
// Still Mind (passive 5): tier 0 alone.
inline constexpr std::int32_t kStillMind = 25;
// The cost of each chain power.
inline constexpr std::int32_t kCost = 10;
} // namespace PowerChain

namespace FeatChain {
// Guard Stance: tiers 0, 1, 2.
inline constexpr std::uint16_t kGuard = 10;
inline constexpr std::uint16_t kGuardImproved = 11;
inline constexpr std::uint16_t kGuardMaster = 12;
// Quick Draw: tiers 0 and 2.
inline constexpr std::uint16_t kDraw = 13;
inline constexpr std::uint16_t kDrawMaster = 14;
} // namespace FeatChain

// The chain powers as rows of "spells" (used by players, a name, a
// description, an icon "ip_<label>" and cost kCost), and their texts.
void AddPowerChains(RuleTableSet& set);
// The chain feats as rows of "feat", listed for every class, and their
// texts.
void AddFeatChains(RuleTableSet& set);

} // namespace DataTools

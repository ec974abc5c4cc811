// The item-property tables that item descriptions read, with invented rows:
// the property kinds of "ItemPropDef" with their names and the subtype,
// cost and parameter tables they name, the subtype tables, the damage
// dice of "IPRP_DAMAGECOST" and the on-hit durations. Their texts take
// string references from kItemPropertyFirstTextRef up. Tests add them to
// the rule set they load; the demo data tool writes the tables its own
// sources leave out and adds the texts to the demo's talk table.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "datatools/RuleTableSet.h"

namespace DataTools {

inline constexpr std::uint32_t kItemPropertyFirstTextRef = 49500;

// Property kinds with a row, by the sections that show them.
namespace ItemPropertyKind {
inline constexpr std::uint16_t kArmourBonus = 1;
inline constexpr std::uint16_t kEnhancement = 5;
inline constexpr std::uint16_t kAttackVersus = 6;
inline constexpr std::uint16_t kUse = 10;
inline constexpr std::uint16_t kDamageBonus = 11;
inline constexpr std::uint16_t kDamageVersus = 12;
inline constexpr std::uint16_t kEdge = 16;
inline constexpr std::uint16_t kOnHit = 32;
inline constexpr std::uint16_t kAttackBonus = 38;
inline constexpr std::uint16_t kAttackPenalty = 41;
inline constexpr std::uint16_t kBlessing = 55;
inline constexpr std::uint16_t kBonusFeat = 57;
} // namespace ItemPropertyKind

// Adds the tables (replacing those of the same names) and their texts;
// returns the texts it added, by reference.
std::map<std::uint32_t, std::string> AddItemPropertyTables(RuleTableSet& set);

// The names of the tables it adds.
std::vector<std::string> ItemPropertyTableNames();

} // namespace DataTools

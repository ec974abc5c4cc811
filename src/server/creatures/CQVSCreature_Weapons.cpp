// The weapon-size rule and the damage flags of the weapon a creature
// strikes with.
#include "server/creatures/CQVSCreature.h"

#include "server/combat/CQVSCombatRound.h"
#include "server/combat/CQVSItem.h"
#include "server/rules/CQVBaseItemEntry.h"

namespace {

// A weapon too small or too large to count as one of the creature's size.
constexpr std::int32_t kUnfitWeapon = -10;
constexpr std::int32_t kSmallestFit = -2;
constexpr std::int32_t kLargestFit = 1;
// The damage flags of a strike without a weapon.
constexpr std::uint32_t kUnarmedDamageFlags = 1;

} // namespace

std::int32_t CQVSCreature::GetWeaponSizeDifference(const CQVSItem* item) const
{
    const CQVBaseItemEntry* const row = item != nullptr ? item->GetBaseItemRow() : nullptr;
    const std::int32_t difference = (row != nullptr ? row->WeaponSize : 0) - creatureSize;
    return difference < kSmallestFit || difference > kLargestFit ? kUnfitWeapon : difference;
}

std::uint32_t CQVSCreature::GetCurrentWeaponDamageFlags() const
{
    const CQVSItem* const weapon = GetCombatRound().GetAttackWeapon(0);
    return weapon != nullptr ? weapon->GetDamageFlags() : kUnarmedDamageFlags;
}

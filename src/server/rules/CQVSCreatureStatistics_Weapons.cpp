// What a creature's weapons give: the critical multiplier of a hand and the
// damage range the character sheet shows.
#include "server/rules/CQVSCreatureStatistics.h"

#include <algorithm>

#include "server/combat/CQVSItem.h"
#include "server/world/CQVInventory.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVBaseItemEntry.h"

namespace {

constexpr std::uint32_t kOnHandSlot = 0x10;
constexpr std::uint32_t kOffHandSlot = 0x20;
// A weapon held in both hands strikes with the off hand too.
constexpr std::uint8_t kWieldBothHands = 3;
constexpr std::uint8_t kNoWeaponMultiplier = 2;
constexpr std::uint8_t kNoneSelected = 255;
// Below this size the unarmed die has two sides, else one.
constexpr std::int32_t kUnarmedTwoSidedBelow = 3;
constexpr std::int32_t kSpecializationBonus = 2;

const CQVBaseItemEntry* BaseItemOf(const CQVSItem* item)
{
    return item != nullptr ? item->GetBaseItemRow() : nullptr;
}

} // namespace

// A missing creature, an empty hand or an item without a base item row gives a multiplier of 2.
std::uint8_t CQVSCreatureStatistics::GetCriticalMultiplier(std::int32_t offHand) const
{
    if (Creature == nullptr) {
        return kNoWeaponMultiplier;
    }
    const CQVInventory& inventory = Creature->GetInventory();
    const CQVSItem* weapon = inventory.GetEquippedItem(kOnHandSlot);
    if (offHand != 0) {
        const CQVBaseItemEntry* onHand = BaseItemOf(weapon);
        // With a weapon of wield type 3 in the on hand, the off-hand slot is not looked at and
        // that weapon's own multiplier counts for both hands.
        if (onHand == nullptr || onHand->WeaponWield != kWieldBothHands) {
            weapon = inventory.GetEquippedItem(kOffHandSlot);
        }
    }
    const CQVBaseItemEntry* row = BaseItemOf(weapon);
    return row != nullptr ? row->CritHitMult : kNoWeaponMultiplier;
}

// Works from the creature passed in and its statistics, not from this object's fields. A null
// creature gets the unarmed range even when a weapon is passed.
void CQVSCreatureStatistics::GetDamageRange(CQVSCreature* creature, CQVSItem* weapon, std::int32_t& least,
                                            std::int32_t& greatest, std::int32_t offHand, std::int32_t withEffects)
{
    const CQVSCreatureStatistics* stats = creature != nullptr ? &creature->GetStatistics() : nullptr;
    const CQVBaseItemEntry* row = creature != nullptr ? BaseItemOf(weapon) : nullptr;
    if (row != nullptr) {
        least = row->NumDice;
        // Each die shows at least 1, so two dice of 6 sides give 2 to 12. A StrMod of 3 shifts
        // that to 5 to 15.
        greatest = row->NumDice * row->DieToRoll;
        // Ranged weapons get no Strength modifier.
        std::int32_t bonus = row->RangedWeapon == 0 ? stats->StrMod : 0;
        // A SpecFeat of 0 means the weapon names no feat, so HasFeat must not be asked about feat
        // 0.
        if (row->SpecFeat != 0 && stats->HasFeat(row->SpecFeat)) {
            bonus += kSpecializationBonus;
        }
        least += bonus;
        greatest += bonus;
    } else {
        const bool small = creature == nullptr || creature->creatureSize < kUnarmedTwoSidedBelow;
        least = 1;
        greatest = small ? 2 : 1;
        // Strength counts for unarmed blows as well: 1 to 2 with a StrMod of 3 becomes 4 to 5.
        if (stats != nullptr) {
            least += stats->StrMod;
            greatest += stats->StrMod;
        }
    }
    if (withEffects != 0 && creature != nullptr) {
        std::int32_t spread = 0;
        const std::int32_t bonus = creature->SumEffectBonuses(CQVSCreature::kBonusDamage, nullptr, &spread, 0, 1, 0, 0,
                                                              kNoneSelected, kNoneSelected, offHand);
        greatest += bonus;
        least += bonus + spread;
    }
    // Penalties can push both ends below 1. An unarmed small creature with a StrMod of -2 would
    // have -1 to 0 and is shown 1 to 1.
    least = std::max(least, 1);
    greatest = std::max(greatest, 1);
}

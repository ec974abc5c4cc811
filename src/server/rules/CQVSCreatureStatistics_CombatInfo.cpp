// The combat information summary: the fighting figures the character sheet
// and the equipment panel show without an opponent, rebuilt whenever the
// equipment, the attack and damage effects, the alignment or the level
// change.
#include "server/rules/CQVSCreatureStatistics.h"

#include <algorithm>

#include "server/combat/CQVSCombatRound.h"
#include "server/combat/CQVSItem.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CGameEffectData.h"
#include "server/rules/CQVBaseItemEntry.h"
#include "server/rules/CQVCombatInfoData.h"
#include "server/rules/CQVRules.h"
#include "server/rules/Log_Base2.h"
#include "server/rules/WeaponRows.h"
#include "server/world/CQVInventory.h"

namespace {

using namespace WeaponRows;

// Equipment slots are single-bit masks, not indices: 0x10 is 1 << 4. RemoveLevel builds the same
// form from an index when it walks the inventory.
constexpr std::uint32_t kSlotUnarmed = 0x8;
constexpr std::uint32_t kSlotOnHand = 0x10;
constexpr std::uint32_t kSlotOffHand = 0x20;
// A ranged weapon whose wielder's whole Strength drives its damage.
constexpr std::uint8_t kWieldStrengthRanged = 7;
constexpr std::uint8_t kNoneSelected = 255;
// Used as the critical multiplier wherever no base item row is found, bare hands included.
constexpr std::uint8_t kNoWeaponMultiplier = 2;
constexpr std::int32_t kUnarmedTwoSidedBelow = 3;
constexpr std::uint16_t kPropertyKeen = 28;
constexpr std::uint16_t kPropertyMightyRanged = 30;
constexpr std::uint16_t kTypeAttackIncrease = 10;
constexpr std::uint16_t kTypeDamageIncrease = 13;
// The highest d20 roll: a threat range of a reaches down to 21 - a.
constexpr std::int32_t kThreatTop = 21;

constexpr std::uint16_t kFeatTwoWeaponMastery = 85;
constexpr std::uint16_t kFeatTwoWeaponImproved = 9;
constexpr std::uint16_t kFeatTwoWeapon = 3;

// Half a positive modifier, truncated; 0 or less unchanged.
std::int32_t HalfPositive(std::int32_t modifier)
{
    // The cast drops the fraction, so 5 gives 2 and 1 gives 0. A penalty is not halved: -2 stays
    // -2.
    return modifier > 0 ? static_cast<std::int32_t>(modifier * 0.5f) : modifier;
}

// One and a half times a positive modifier, truncated: 3 gives 4.5 and so 4. A penalty is not
// enlarged, so -2 stays -2.
std::int32_t OneAndHalfPositive(std::int32_t modifier)
{
    return modifier > 0 ? static_cast<std::int32_t>(modifier * 1.5f) : modifier;
}

// The attacks a conditional modifier applies to, from an effect's attack
// kind; 0 for a kind the sheet shows none for.
std::uint8_t WieldOfAttackKind(std::int32_t kind)
{
    switch (kind) {
    case 0: return 6;
    case 1: return 1;
    case 2: return 2;
    case 7: return 7;
    default: return 0;
    }
}

// The damage type bucket a damage modifier shows; -1 for a flag no bucket
// holds.
std::int32_t DamageBucket(std::int32_t flag)
{
    // The first three flags are single bits mapped to their bit positions, and flags from 8 up get
    // theirs from Log_Base2. What remains, such as 0, 3 or a negative number, lands in bucket 14.
    switch (flag) {
    case 1: return 0;
    case 2: return 1;
    case 4: return 2;
    default: return flag > 7 ? Log_Base2(flag) : 14;
    }
}

// A conditional modifier made from an attack (damage false) or damage
// effect; null for one the sheet does not show.
std::unique_ptr<CQVCombatModifierData> MakeModifier(const CGameEffectData& effect, bool damage)
{
    // The attack kind sits in a different integer of the two effect layouts: index 5 for damage,
    // where index 1 holds the damage flag, and index 1 for attack. A wrong damage argument would
    // therefore read another field as the kind.
    const std::uint8_t wield = WieldOfAttackKind(effect.GetInt(damage ? 5 : 1));
    if (wield == 0) {
        return nullptr;
    }
    auto modifier = std::make_unique<CQVCombatModifierData>();
    const std::uint16_t increase = damage ? kTypeDamageIncrease : kTypeAttackIncrease;
    // Effects store a positive amount and the type tells the direction. Whatever is not the
    // matching increase type is negated, so callers must pass only attack effects with damage
    // false and only damage effects with damage true.
    modifier->modifier = static_cast<std::int8_t>(effect.type == increase ? effect.GetInt(0) : -effect.GetInt(0));
    modifier->weaponWield = wield;
    const CQVRules* const rules = GetRules();
    const std::int32_t race = effect.GetInt(2);
    // A race equal to the number of racial types is no real race and means the modifier is not
    // tied to one, so versusRace keeps its default. Without rules the comparison cannot be made
    // and the stored number is taken as it is.
    if (rules == nullptr || race != rules->GetRacialTypeCount()) {
        modifier->versusRace = static_cast<std::uint8_t>(race);
    }
    // 0 means no alignment condition, and versusGoodEvil then keeps its default.
    if (effect.GetInt(4) != 0) {
        modifier->versusGoodEvil = static_cast<std::uint8_t>(effect.GetInt(4));
    }
    if (damage) {
        // A flag from a file or a script past the damage types shows
        // nothing rather than a bucket no table has.
        const std::int32_t bucket = DamageBucket(effect.GetInt(1));
        if (bucket < 0) {
            return nullptr;
        }
        modifier->modifierType = static_cast<std::uint8_t>(bucket);
    }
    return modifier;
}

// The two-weapon penalty of the off hand by the two-weapon feats.
std::int32_t OffHandPenalty(const CQVSCreatureStatistics& stats)
{
    // The feats are tested from the strongest down, because a creature may hold several of them
    // and the first match decides.
    if (stats.HasFeat(kFeatTwoWeaponMastery)) {
        return -2;
    }
    if (stats.HasFeat(kFeatTwoWeaponImproved)) {
        return -4;
    }
    return stats.HasFeat(kFeatTwoWeapon) ? -6 : -10;
}

// What the two-weapon feats give back of the on-hand penalty.
std::int32_t OnHandFeatReduction(const CQVSCreatureStatistics& stats)
{
    // Added to the -4 or -6 of the on hand. With the feat tested first, a light off-hand weapon
    // costs -4 + 4 = 0 and a heavier one -6 + 4 = -2; the next feat leaves -2 and -4.
    if (stats.HasFeat(kFeatTwoWeaponMastery)) {
        return 4;
    }
    return stats.HasFeat(kFeatTwoWeaponImproved) ? 2 : 0;
}

} // namespace

// The part of the attack bonus that callers leave out when they pass includeBase as 0. Effect
// bonuses need a creature; without one only the base attack bonus is returned.
std::int32_t CQVSCreatureStatistics::BaseAttackTerms(std::int32_t offHand) const
{
    std::int32_t terms = GetBaseAttackBonus();
    if (Creature != nullptr) {
        terms += Creature->SumEffectBonuses(CQVSCreature::kBonusAttack, nullptr, nullptr, 0, 0, 0, 0, kNoneSelected,
                                            kNoneSelected, offHand);
    }
    return terms;
}

// hand is 0 for the on hand and 1 for the off hand, while useOnHand makes the on-hand slot supply
// the weapon whichever hand is asked for. A ranged weapon in the chosen slot gives 0, as
// GetRangedAttackModifier covers it; an empty slot counts as unarmed and goes on with Strength.
std::int32_t CQVSCreatureStatistics::GetMeleeAttackModifier(std::int32_t hand, std::int32_t includeBase,
                                                            std::int32_t skipTwoWeapon, std::int32_t useOnHand) const
{
    if (Creature == nullptr) {
        return 0;
    }
    const CQVInventory& inventory = Creature->GetInventory();
    const CQVSItem* const weapon =
        inventory.GetEquippedItem(useOnHand != 0 || hand == 0 ? kSlotOnHand : kSlotOffHand);
    if (IsRanged(weapon)) {
        return 0;
    }
    std::int32_t modifier = includeBase != 0 ? BaseAttackTerms(hand) : 0;
    // Weapons in this base item range use the better of Strength and effective Dexterity: with
    // modifiers 1 and 3 they add 3. Other weapons and bare hands use Strength even when Dexterity
    // is higher.
    modifier += weapon != nullptr && weapon->InBaseItemRange8To10() != 0
                    ? std::max<std::int32_t>(StrMod, EffectiveDexterityModifier())
                    : StrMod;
    modifier += GetWeaponFocusBonus(weapon);
    if (skipTwoWeapon == 0) {
        const CQVSItem* const other = inventory.GetEquippedItem(useOnHand != 0 ? kSlotOnHand : kSlotOffHand);
        // For hand 1 with useOnHand 0, other is the very weapon that attacks, so the penalty needs
        // only its presence. For hand 0 it is the item in the off hand, which must be a weapon:
        // something else held there costs the on hand nothing.
        if (hand == 1) {
            modifier += other != nullptr ? OffHandPenalty(*this) : 0;
        } else if (IsWeapon(other)) {
            modifier += (IsLightWeapon(other) ? -4 : -6) + OnHandFeatReduction(*this);
        }
    }
    return modifier + GetDuelingBonus(nullptr);
}

// An empty on hand is let through and only a non-ranged item ends in 0, so callers that want
// figures for a ranged weapon test for one first, as UpdateCombatInformation does. A nonzero
// offHandPenalty swaps the on-hand penalty for the off-hand one.
std::int32_t CQVSCreatureStatistics::GetRangedAttackModifier(std::int32_t offHandPenalty,
                                                             std::int32_t includeBase) const
{
    if (Creature == nullptr) {
        return 0;
    }
    const CQVInventory& inventory = Creature->GetInventory();
    const CQVSItem* const onHand = inventory.GetEquippedItem(kSlotOnHand);
    if (onHand != nullptr && !IsRanged(onHand)) {
        return 0;
    }
    std::int32_t modifier = includeBase != 0 ? BaseAttackTerms(0) : 0;
    if (offHandPenalty != 0) {
        modifier += onHand != nullptr ? OffHandPenalty(*this) : 0;
    } else if (IsWeapon(inventory.GetEquippedItem(kSlotOffHand))) {
        const bool light = Creature->GetWeaponSizeDifference(onHand) < 0 || FillsBothHands(onHand);
        modifier += (light ? -4 : -6) + OnHandFeatReduction(*this);
    }
    // Dexterity always drives the ranged attack; Strength takes no part here and counts only
    // towards damage.
    return modifier + EffectiveDexterityModifier() + GetWeaponFocusBonus(onHand) + GetDuelingBonus(nullptr);
}

std::int32_t CQVSCreatureStatistics::GetMeleeDamageModifier(std::int32_t hand) const
{
    if (Creature == nullptr) {
        return 0;
    }
    const CQVInventory& inventory = Creature->GetInventory();
    if (hand == 1) {
        const CQVSItem* const offHand = inventory.GetEquippedItem(kSlotOffHand);
        if (!FillsBothHands(offHand)) {
            return HalfPositive(StrMod);
        }
        return IsRanged(offHand) ? 0 : HalfPositive(StrMod) + GetWeaponSpecializationBonus(offHand);
    }
    const CQVSItem* const onHand = inventory.GetEquippedItem(kSlotOnHand);
    // An empty hand has no row and strikes with the plain Strength modifier. The row must be
    // tested before its fields are read below.
    const CQVBaseItemEntry* const row = BaseItemOf(onHand);
    if (row == nullptr) {
        return StrMod;
    }
    if (row->RangedWeapon != 0) {
        return 0;
    }
    // A weapon one size up held in both hands swings with more of the
    // wielder's Strength.
    const bool twoHanded = row->WeaponSize - Creature->creatureSize == 1 && row->WeaponWield != kWieldBothHands;
    // With a Strength modifier of 3, a size 4 weapon in the hands of a size 3 creature adds 4
    // where a size 3 weapon adds 3. Specialization is added afterwards and is not multiplied.
    return (twoHanded ? OneAndHalfPositive(StrMod) : StrMod) + GetWeaponSpecializationBonus(onHand);
}

std::int32_t CQVSCreatureStatistics::GetRangedDamageModifier() const
{
    if (Creature == nullptr) {
        return 0;
    }
    const CQVSItem* const onHand = Creature->GetInventory().GetEquippedItem(kSlotOnHand);
    const CQVBaseItemEntry* const row = BaseItemOf(onHand);
    if (row == nullptr || row->RangedWeapon == 0) {
        return 0;
    }
    std::int32_t modifier = 0;
    const CQVItemPropertyEntry* mighty = nullptr;
    if (row->WeaponWield == kWieldStrengthRanged) {
        modifier = StrMod;
    } else if (onHand->FindProperty(kPropertyMightyRanged, 0, mighty) != 0 && mighty != nullptr) {
        // The property's cost value caps the Strength bonus: Strength 4 with a rating of 2 adds 2,
        // Strength 1 adds 1. A negative modifier passes the minimum unchanged, so the property
        // does not shield a weak wielder.
        modifier = std::min<std::int32_t>(StrMod, mighty->costValue);
    } else {
        // Without the property Strength can only lower the damage: 3 becomes 0, -1 stays -1.
        modifier = std::min<std::int32_t>(StrMod, 0);
    }
    return modifier + GetWeaponSpecializationBonus(onHand);
}

// Returns the lowest d20 roll that threatens a critical hit, not the width of the range;
// UpdateCombatInformation turns it back into a width. The result depends on the current attack
// record as well as on the equipment.
std::int32_t CQVSCreatureStatistics::GetCriticalThreatRoll(std::int32_t hand) const
{
    if (Creature == nullptr) {
        return kThreatTop - 1;
    }
    const CQVInventory& inventory = Creature->GetInventory();
    const CQVSItem* weapon = inventory.GetEquippedItem(kSlotOnHand);
    // A weapon that fills both hands answers for the off hand too. If the on hand is empty the
    // off-hand slot is not consulted, and the lookup falls through to the unarmed slot.
    if (hand != 0 && weapon != nullptr && !FillsBothHands(weapon)) {
        weapon = inventory.GetEquippedItem(kSlotOffHand);
    }
    if (weapon == nullptr) {
        weapon = inventory.GetEquippedItem(kSlotUnarmed);
    }
    const CQVBaseItemEntry* const row = BaseItemOf(weapon);
    // With no item at all only a 20 threatens. An item without a base item row gets a width of 0,
    // which gives 21, a roll a d20 cannot make.
    std::int32_t threat = 1;
    std::int32_t keen = 0;
    if (weapon != nullptr) {
        threat = row != nullptr ? row->CritThreat : 0;
        keen = weapon->HasProperty(kPropertyKeen, 0) != 0 ? threat : 0;
    }
    std::int32_t widening = 0;
    // Widening is a multiple of the weapon's own range, not of the range keen has already doubled.
    // For a width of 2 with keen and attack type 19 the sum is 2 + 2 + 4 = 8, so the lowest
    // threatening roll is 21 - 8 = 13.
    switch (Creature->GetCombatRound().GetCurrentAttackRecord().attackType) {
    case 8:
    case 31: widening = threat; break;
    case 19:
    case 20: widening = 2 * threat; break;
    case 77:
    case 81: widening = 3 * threat; break;
    default: break;
    }
    return kThreatTop - threat - keen - widening;
}

void CQVSCreatureStatistics::UpdateCombatInformation()
{
    // The old summary is destroyed first, so pointers into it do not survive this call. Building
    // anew also drops the earlier conditional modifiers, which would otherwise pile up. Without a
    // creature the fresh object keeps its defaults.
    CombatInfo = std::make_unique<CQVCombatInfoData>();
    if (Creature == nullptr) {
        return;
    }
    CQVCombatInfoData& info = *CombatInfo;
    // Attack and damage effects are listed as separate conditional modifiers, and MakeModifier
    // returns null for those to leave out. The hand figures below are computed without base attack
    // and effect bonuses, so the two do not overlap.
    for (const CGameEffectData* effect : Creature->CollectBonusEffects(CQVSCreature::kBonusAttack)) {
        if (auto modifier = MakeModifier(*effect, false)) {
            info.AddAttackModifier(std::move(modifier));
        }
    }
    for (const CGameEffectData* effect : Creature->CollectBonusEffects(CQVSCreature::kBonusDamage)) {
        if (auto modifier = MakeModifier(*effect, true)) {
            info.AddDamageModifier(std::move(modifier));
        }
    }
    info.numAttacks = 1;

    const CQVInventory& inventory = Creature->GetInventory();
    const CQVSItem* const onHand = inventory.GetEquippedItem(kSlotOnHand);
    const CQVSItem* const offHand = inventory.GetEquippedItem(kSlotOffHand);
    // Only a weapon sets this flag, whereas leftEquip names whatever the off hand holds. The
    // off-hand attack and damage figures further down are filled in only when the flag is 1.
    info.offHandWeaponEq = IsWeapon(offHand) ? 1 : 0;
    info.leftEquip = offHand != nullptr ? offHand->GetId() : kInvalidObjectId;
    if (IsRanged(onHand)) {
        info.onHandAttackMod = static_cast<std::int8_t>(GetRangedAttackModifier(0, 0));
        info.onHandDamageMod = static_cast<std::int8_t>(GetRangedDamageModifier());
    } else {
        info.onHandAttackMod = static_cast<std::int8_t>(GetMeleeAttackModifier(0, 0, 0, 0));
        info.onHandDamageMod = static_cast<std::int8_t>(GetMeleeDamageModifier(0));
    }
    info.rightEquip = onHand != nullptr ? onHand->GetId() : kInvalidObjectId;
    if (info.offHandWeaponEq == 1) {
        info.offHandAttackMod = static_cast<std::int8_t>(GetMeleeAttackModifier(1, 0, 0, 0));
        info.offHandDamageMod = static_cast<std::int8_t>(GetMeleeDamageModifier(1));
    }
    info.forceResistance = static_cast<std::uint8_t>(GetForceResistance());
    info.armorCheckPen = 0;
    info.unarmedDamDice = 1;
    info.unarmedDamDie = Creature->creatureSize < kUnarmedTwoSidedBelow ? 2 : 1;

    const CQVBaseItemEntry* const onHandRow = BaseItemOf(onHand);
    info.onHandCritMult = onHandRow != nullptr ? onHandRow->CritHitMult : kNoWeaponMultiplier;
    // Turns the lowest threatening roll back into a width: a roll of 19 is stored as 21 - 19 = 2.
    info.onHandCritRng = static_cast<std::uint8_t>(kThreatTop - GetCriticalThreatRoll(0));
    // The choice of item follows GetCriticalThreatRoll(1), so that multiplier and range describe
    // the same weapon: bare hands when the on hand is empty, the on-hand weapon when it needs both
    // hands, otherwise the off-hand item.
    if (onHand == nullptr) {
        info.offHandCritMult = kNoWeaponMultiplier;
    } else if (onHandRow != nullptr && onHandRow->WeaponWield == kWieldBothHands) {
        info.offHandCritMult = onHandRow->CritHitMult;
    } else {
        const CQVBaseItemEntry* const offHandRow = BaseItemOf(offHand);
        info.offHandCritMult = offHandRow != nullptr ? offHandRow->CritHitMult : kNoWeaponMultiplier;
    }
    info.offHandCritRng = static_cast<std::uint8_t>(kThreatTop - GetCriticalThreatRoll(1));
}

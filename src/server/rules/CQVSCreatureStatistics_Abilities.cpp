// Effective abilities, their modifiers and the saving throws.
#include "server/rules/CQVSCreatureStatistics.h"

#include <algorithm>

#include "server/combat/CQVSItem.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVBaseItemEntry.h"
#include "server/rules/CQVRace.h"
#include "server/rules/CQVRules.h"
#include "server/world/CQVInventory.h"

namespace {

// Builds ability scores, the modifiers taken from them and the three saving throws. A score is the
// stored base plus effect bonuses and the race's adjustment, recomputed on each call with a floor
// of 3. RefreshAbilityModifier turns a score into a modifier and stores it in a cached field. The
// saves and the Dexterity modifier read those cached fields, not the scores, so after a change of
// base, race or effects the refresh has to run before they show it.
constexpr std::uint8_t kNoneSelected = 255;
// An effective score never falls below this.
constexpr std::int32_t kLowestScore = 3;
constexpr std::uint32_t kBodyArmorSlot = 0x2;
// Saving throws as the saving-throw effects name them.
constexpr std::int32_t kSaveFortitude = 1;
constexpr std::int32_t kSaveReflex = 2;
constexpr std::int32_t kSaveWill = 3;

// The low 8 bits of a sum, taken as signed.
std::int8_t Low8(std::int32_t sum)
{
    // Masking first keeps negative sums intact: -3 becomes 253 and then -3 again. A sum outside
    // -128 to 127 wraps instead of clamping, so 130 comes out as -126.
    return static_cast<std::int8_t>(static_cast<std::uint8_t>(sum & 0xFF));
}

} // namespace

// The result fits the signed byte for every input, from -5 at 0 to 122 at 255.
std::int8_t CQVSCreatureStatistics::GetAbilityModifier(std::uint8_t value)
{
    // Floor division: 9 gives -1, 10 and 11 give 0.
    return static_cast<std::int8_t>(value / 2 - 5);
}

std::uint8_t CQVSCreatureStatistics::BaseAbility(std::uint8_t ability) const
{
    switch (ability) {
    case kStrength: return Str;
    case kDexterity: return Dex;
    case kConstitution: return Con;
    case kIntelligence: return Int;
    case kWisdom: return Wis;
    case kCharisma: return Cha;
    default: return 0;
    }
}

// Returns a pointer into this object so the caller can write the field, or null for an unknown
// ability, which callers must test for.
std::int8_t* CQVSCreatureStatistics::CachedModifier(std::uint8_t ability)
{
    switch (ability) {
    case kStrength: return &StrMod;
    case kDexterity: return &DexMod;
    case kConstitution: return &ConMod;
    case kIntelligence: return &IntMod;
    case kWisdom: return &WisMod;
    case kCharisma: return &ChaMod;
    default: return nullptr;
    }
}

std::int8_t CQVSCreatureStatistics::RaceAdjustment(std::uint8_t ability) const
{
    // Race comes from files and scripts: only a row the racial type table
    // has is read.
    const CQVRules* rules = GetRules();
    // The range test has to come before GetRace; missing rules or a row outside the table leave
    // race null, which counts as no adjustment.
    const CQVRace* race = rules != nullptr && Race < rules->GetRacialTypeCount() ? rules->GetRace(Race) : nullptr;
    if (race == nullptr) {
        return 0;
    }
    switch (ability) {
    case kStrength: return race->strengthAdjust;
    case kDexterity: return race->dexterityAdjust;
    case kConstitution: return race->constitutionAdjust;
    case kIntelligence: return race->intelligenceAdjust;
    case kWisdom: return race->wisdomAdjust;
    case kCharisma: return race->charismaAdjust;
    default: return 0;
    }
}

std::int8_t CQVSCreatureStatistics::GetAbilityEffectBonus(std::uint8_t ability) const
{
    if (Creature == nullptr) {
        return 0;
    }
    return static_cast<std::int8_t>(Creature->SumEffectBonuses(CQVSCreature::kBonusAbility, nullptr, nullptr, 0, 0, 0,
                                                               0, kNoneSelected, ability, 0));
}

std::uint8_t CQVSCreatureStatistics::GetAbility(std::uint8_t ability) const
{
    // Added as 32-bit integers, so a negative adjustment can't wrap before the floor is applied.
    // Base 8 with +4 from effects and -2 from race gives 10; base 4 with -2 gives 2, which is
    // raised to 3.
    const std::int32_t sum = BaseAbility(ability) + GetAbilityEffectBonus(ability) + RaceAdjustment(ability);
    if (sum <= kLowestScore) {
        return kLowestScore;
    }
    return static_cast<std::uint8_t>(sum);
}

void CQVSCreatureStatistics::RefreshAbilityModifier(std::uint8_t ability)
{
    // An unknown ability has no cached field, so the call then changes nothing.
    std::int8_t* modifier = CachedModifier(ability);
    if (modifier != nullptr) {
        *modifier = GetAbilityModifier(GetAbility(ability));
    }
}

std::uint8_t CQVSCreatureStatistics::GetStrength() const { return GetAbility(kStrength); }
std::uint8_t CQVSCreatureStatistics::GetDexterity() const { return GetAbility(kDexterity); }
std::uint8_t CQVSCreatureStatistics::GetConstitution() const { return GetAbility(kConstitution); }
std::uint8_t CQVSCreatureStatistics::GetIntelligence() const { return GetAbility(kIntelligence); }
std::uint8_t CQVSCreatureStatistics::GetWisdom() const { return GetAbility(kWisdom); }
std::uint8_t CQVSCreatureStatistics::GetCharisma() const { return GetAbility(kCharisma); }
std::int8_t CQVSCreatureStatistics::GetStrengthEffectBonus() const { return GetAbilityEffectBonus(kStrength); }
std::int8_t CQVSCreatureStatistics::GetDexterityEffectBonus() const { return GetAbilityEffectBonus(kDexterity); }
std::int8_t CQVSCreatureStatistics::GetConstitutionEffectBonus() const
{
    return GetAbilityEffectBonus(kConstitution);
}
std::int8_t CQVSCreatureStatistics::GetIntelligenceEffectBonus() const
{
    return GetAbilityEffectBonus(kIntelligence);
}
std::int8_t CQVSCreatureStatistics::GetWisdomEffectBonus() const { return GetAbilityEffectBonus(kWisdom); }
std::int8_t CQVSCreatureStatistics::GetCharismaEffectBonus() const { return GetAbilityEffectBonus(kCharisma); }

std::int8_t CQVSCreatureStatistics::GetDexterityModifier(std::int32_t applyArmorCap) const
{
    const bool disabled = CQVSCreature::IsDisabled(Creature) != 0;
    if (applyArmorCap != 0 && !disabled && Creature != nullptr) {
        const CQVSItem* armor = Creature->GetInventory().GetEquippedItem(kBodyArmorSlot);
        const CQVBaseItemEntry* row = armor != nullptr ? armor->GetBaseItemRow() : nullptr;
        // Armour with a base class below 1 sets no cap and falls through to the uncapped modifier.
        if (row != nullptr && armor->GetBaseArmourClass() >= 1) {
            // The cap only lowers: with DEXBONUS 1, a modifier of 4 becomes 1, while -2 stays -2.
            return static_cast<std::int8_t>(std::min<std::int32_t>(DexMod, row->DEXBONUS));
        }
    }
    return EffectiveDexterityModifier();
}

// A disabled creature loses a Dexterity bonus but keeps a penalty: 3 becomes 0, -2 stays -2.
std::int8_t CQVSCreatureStatistics::EffectiveDexterityModifier() const
{
    if (CQVSCreature::IsDisabled(Creature) != 0) {
        return std::min<std::int8_t>(DexMod, 0);
    }
    return DexMod;
}

// Stays 32 bits wide so that each save is narrowed just once, after all its parts are added.
std::int32_t CQVSCreatureStatistics::SaveEffectBonus(std::int32_t saveType) const
{
    if (Creature == nullptr) {
        return 0;
    }
    return Creature->SumEffectBonuses(CQVSCreature::kBonusSavingThrow, nullptr, nullptr, 0, 0, saveType, 0,
                                      kNoneSelected, kNoneSelected, 0);
}

// A nonzero baseOnly drops only the saving-throw effects. ConMod still includes any Constitution
// effects counted at its last refresh.
std::int8_t CQVSCreatureStatistics::GetFortitudeSave(std::int32_t baseOnly) const
{
    const std::int32_t effects = baseOnly != 0 ? 0 : SaveEffectBonus(kSaveFortitude);
    return Low8(effects + ConMod + GetClassFortitudeSave() + fortbonus);
}

std::int8_t CQVSCreatureStatistics::GetWillSave(std::int32_t baseOnly) const
{
    const std::int32_t effects = baseOnly != 0 ? 0 : SaveEffectBonus(kSaveWill);
    return Low8(effects + WisMod + GetClassWillSave() + willbonus);
}

std::int8_t CQVSCreatureStatistics::GetReflexSave(std::int32_t baseOnly) const
{
    const std::int32_t effects = baseOnly != 0 ? 0 : SaveEffectBonus(kSaveReflex);
    // Uses the modifier without the armour cap, so worn armour doesn't limit Dexterity here, but
    // being disabled still removes a bonus.
    return Low8(effects + EffectiveDexterityModifier() + GetClassReflexSave() + refbonus);
}

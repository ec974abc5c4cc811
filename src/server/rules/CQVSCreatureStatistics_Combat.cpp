// The figures of one attack: the defender's armour class against its
// attacker, the attacker's attack modifier against its target and the
// damage of a hit. Each term goes into the attacker's current attack
// record for the attack report, and, while the server's combat debug flag
// is on, as a line of the record's breakdown texts.
#include "server/rules/CQVSCreatureStatistics.h"

#include <algorithm>
#include <cstdarg>

#include "resources/C2DA.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVSAttackRecord.h"
#include "server/combat/CQVSCombatRound.h"
#include "server/combat/CQVSItem.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CGameEffectData.h"
#include "server/rules/CQVBaseItemEntry.h"
#include "server/rules/CQVClass.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVRulesTableSet.h"
#include "server/rules/WeaponRows.h"
#include "server/world/CQVInventory.h"

namespace {

using namespace WeaponRows;

using Details = CQVSStrikeDetails;

constexpr std::uint32_t kSlotOnHand = 0x10;
constexpr std::uint32_t kSlotOffHand = 0x20;
// Passed to SumEffectBonuses for its two selection arguments by both the attack and the damage
// sum.
constexpr std::uint8_t kNoneSelected = 255;

// Armour class.
constexpr std::int32_t kBaseArmorClass = 10;
// Caps the net generic dodge alone. Dodge effects restricted by race, alignment or weapon are
// summed separately and come on top, so a capped 10 and a restricted +2 give 12.
constexpr std::int32_t kDodgeCap = 10;
constexpr std::int32_t kDisabledPenalty = -4;
constexpr std::uint16_t kTypeACIncrease = 48;
// Types 48 and 49 are walked as one run of the effect list in ComputeArmorClass, which stops at
// the first effect of another type.
constexpr std::uint16_t kTypeACDecrease = 49;
enum ACKind : std::int32_t { kACDodge = 0, kACNatural = 1, kACArmor = 2, kACShield = 3, kACDeflection = 4 };
// The versus damage type of an armour-class effect against every weapon.
constexpr std::int32_t kVersusAnyDamage = 16391;

// Attack.
constexpr std::int32_t kGoodAimBonus = 10;
// A squared distance, so the comparison needs no square root: the bonus reaches up to and
// including 5 units.
constexpr float kGoodAimDistanceSquared = 25.0f;
constexpr std::int32_t kTrainingBonus = 10;

// Damage.
constexpr std::uint16_t kPropertyNoDiceDamage = 31;
constexpr std::uint16_t kPropertyMassiveCritical = 49;
constexpr std::uint16_t kPropertyCreatureWeaponDamage = 51;
constexpr std::int32_t kSneakDieSides = 6;
constexpr std::int32_t kSpecializationBonus = 2;
// Unarmed strikes by item type: gloves and the like.
constexpr std::uint8_t kItemTypeUnarmedA = 19;
constexpr std::uint8_t kItemTypeUnarmedB = 20;
// Compared with creatureSize: sizes below 3 strike with a two-sided die, the others with a
// one-sided die.
constexpr std::int32_t kUnarmedTwoSidedBelow = 3;
constexpr std::uint8_t kCombatModePowerAttack = 2;
constexpr std::uint8_t kCombatModeImprovedPowerAttack = 3;
constexpr std::int32_t kPowerAttackBonus = 5;
constexpr std::int32_t kImprovedPowerAttackBonus = 10;
// Difficulty setting rows of the damage adjustments.
constexpr std::int32_t kDifficultyRaisePlayerDamage = 3;
constexpr std::int32_t kDifficultyLowerDamageToPlayer = 4;

// The feat chains of the weapon rules: the first feat held counts.
constexpr std::uint16_t kFeatTwoWeaponMastery = 85;
// The numbers do not rise with rank: 85 outranks 9, and 9 outranks 3. Code that walks the chain
// must list the feats by hand, strongest first.
constexpr std::uint16_t kFeatTwoWeaponImproved = 9;
constexpr std::uint16_t kFeatTwoWeapon = 3;
constexpr std::uint16_t kFeatDuelingMastery = 115;
constexpr std::uint16_t kFeatDuelingImproved = 114;
constexpr std::uint16_t kFeatDueling = 113;
// Sneak attack: feat 60 gives one die, each next feat one more, up to 69.
constexpr std::uint16_t kFeatSneakAttackFirst = 60;
// Dice come from the distance to feat 60, so the range must stay unbroken: feat 64 gives 64 - 60 +
// 1 = 5 dice.
constexpr std::uint16_t kFeatSneakAttackLast = 69;

// One row of the tables below, pairing an attack type with the number it adds. An attack type
// without a row adds nothing.
struct SpecialAttackValue {
    std::uint16_t attackType;
    std::int32_t value;
};

// Read by GetSpecialAttackToHitModifier. Rows are independent of the damage table: type 17 pays -3
// here for +8 damage, while type 11 pays -4 and has no damage row.
constexpr SpecialAttackValue kSpecialToHit[] = {
    {11, -4}, {30, -4}, {17, -3}, {18, -3}, {28, -3}, {29, -3}, {82, -3}, {83, -3},
    {91, -2}, {92, -2}, {26, -1}, {53, -1}, {102, 2},  {103, 4},
};

// Read by GetDamageBonus, which returns the value as part of the bonus that a critical hit
// multiplies.
constexpr SpecialAttackValue kSpecialDamage[] = {
    {17, 8}, {18, 8}, {28, 5}, {29, 5}, {82, 10}, {83, 10}, {102, 2}, {103, 4},
};

// The array is taken by reference so that its length N is deduced and both tables can share the
// search. The pointer refers into the static table and stays valid; a type that is not listed
// gives null, which callers must test.
template <std::size_t N>
const SpecialAttackValue* FindSpecial(const SpecialAttackValue (&table)[N], std::uint16_t attackType)
{
    const auto found = std::find_if(std::begin(table), std::end(table),
                                    [attackType](const SpecialAttackValue& entry) { return entry.attackType == attackType; });
    return found != std::end(table) ? found : nullptr;
}

// Keeps the low byte and reads it as signed, the width of many record terms. Values from -128 to
// 127 pass unchanged; beyond that they wrap, so 200 becomes 0xC8, which is -56.
std::int8_t Low8(std::int32_t value)
{
    return static_cast<std::int8_t>(static_cast<std::uint8_t>(value & 0xFF));
}

// A line of a breakdown text, appended while the combat debug flag is on.
bool CombatDebugOn()
{
    const CServerExoApp* const server = GetServerExoApp();
    // With no server application the answer is false, so callers need no check of their own before
    // building debug text.
    return server != nullptr && server->IsDebugMode();
}

// The attribute lets the compiler check the arguments against a literal format. Formats that
// arrive through the line lambdas are not literals at this call, so their single integer argument
// must be matched by hand.
__attribute__((format(printf, 2, 3))) void AppendLine(CExoText& text, const char* format, ...)
{
    char line[128];
    va_list arguments;
    va_start(arguments, format);
    // vsnprintf never writes past the buffer and always terminates it, so a longer line is cut to
    // 127 characters.
    std::vsnprintf(line, sizeof(line), format, arguments);
    va_end(arguments);
    text = text + CExoText(line);
}

// Gives null when the rules, their table set or the table itself is absent, so one test at the
// caller covers all three.
const C2DA* RuleTable(CQVRulesTableSet::Slot slot)
{
    const CQVRules* const rules = GetRules();
    const CQVRulesTableSet* const tables = rules != nullptr ? rules->GetTableSet() : nullptr;
    return tables != nullptr ? tables->GetTable(slot) : nullptr;
}

// The "NumDice" and "Die" cells of a cost table row.
struct Dice {
    std::int32_t count = 0;
    std::int32_t sides = 0;
};

Dice CostTableDice(CQVRulesTableSet::Slot slot, std::int32_t row)
{
    Dice dice;
    // Without the table both counts stay 0. For a massive critical, GetDamageRoll takes a count of
    // 0 to mean that the cost value itself is the damage.
    if (const C2DA* const table = RuleTable(slot)) {
        table->GetInt(row, CExoText("NumDice"), dice.count);
        table->GetInt(row, CExoText("Die"), dice.sides);
    }
    return dice;
}

// The cost value of an item's property of the type; 0 when it has none.
std::int32_t PropertyCostValue(const CQVSItem* item, std::uint16_t type)
{
    const CQVItemPropertyEntry* entry = nullptr;
    if (item == nullptr || item->FindProperty(type, 0, entry) == 0 || entry == nullptr) {
        return 0;
    }
    return entry->costValue;
}

} // namespace

// ---- Shared weapon rules.

std::int32_t CQVSCreatureStatistics::GetBaseAttackBonus() const
{
    const CQVRules* const rules = GetRules();
    std::int32_t bonus = 0;
    // ClassCount is bounded by kClassSlots so that a larger count cannot index past the Classes
    // array. A class id without rules data adds nothing and the sum goes on; classes worth 6 and 3
    // give 9.
    for (std::int32_t slot = 0; slot < std::min<std::int32_t>(ClassCount, kClassSlots); ++slot) {
        const CQVClass* const type = rules != nullptr ? rules->GetClass(Classes[slot].ClassId) : nullptr;
        if (type != nullptr) {
            bonus += type->GetAttackBonus(Classes[slot].ClassLevel);
        }
    }
    return bonus;
}

// Adds up the armour bonus of each class at its own level, under the same slot bound and null
// handling as the base attack bonus.
std::int32_t CQVSCreatureStatistics::GetClassArmorClass() const
{
    const CQVRules* const rules = GetRules();
    std::int32_t bonus = 0;
    for (std::int32_t slot = 0; slot < std::min<std::int32_t>(ClassCount, kClassSlots); ++slot) {
        const CQVClass* const type = rules != nullptr ? rules->GetClass(Classes[slot].ClassId) : nullptr;
        if (type != nullptr) {
            bonus += type->GetArmorClassBonus(Classes[slot].ClassLevel);
        }
    }
    return bonus;
}

// Serves both sides of a fight: ComputeArmorClass adds the result to armour class,
// GetAttackModifierVersus adds it to the attack and also asks which feat gave it.
std::int32_t CQVSCreatureStatistics::GetDuelingBonus(std::uint16_t* feat) const
{
    // The output is cleared before the early returns, so a caller that reads it after a result of
    // 0 finds 0 and not an old value.
    if (feat != nullptr) {
        *feat = 0;
    }
    if (Creature == nullptr) {
        return 0;
    }
    const CQVInventory& inventory = Creature->GetInventory();
    const CQVBaseItemEntry* const onHand = BaseItemOf(inventory.GetEquippedItem(kSlotOnHand));
    // The bonus needs a main-hand item of wield type 4 or 2 and an empty off hand; whatever is
    // held there, weapon or not, ends it.
    if (onHand == nullptr || inventory.GetEquippedItem(kSlotOffHand) != nullptr ||
        (onHand->WeaponWield != 4 && onHand->WeaponWield != 2)) {
        return 0;
    }
    constexpr std::uint16_t kChain[] = {kFeatDuelingMastery, kFeatDuelingImproved, kFeatDueling};
    // The chain runs from strongest to weakest and stops at the first feat held, so the bonuses do
    // not add up: feat 115 gives 3, 114 gives 2 and 113 gives 1.
    for (std::int32_t step = 0; step < 3; ++step) {
        if (HasFeat(kChain[step])) {
            if (feat != nullptr) {
                *feat = kChain[step];
            }
            return 3 - step;
        }
    }
    return 0;
}

std::int32_t CQVSCreatureStatistics::GetWeaponFocusBonus(const CQVSItem* weapon) const
{
    const CQVBaseItemEntry* const row = BaseItemOf(weapon);
    // A FocFeat of 0 means the base item has no such feat. It is tested first so that HasFeat is
    // not asked about feat 0.
    return row != nullptr && row->FocFeat != 0 && HasFeat(row->FocFeat) ? 1 : 0;
}

std::int32_t CQVSCreatureStatistics::GetWeaponSpecializationBonus(const CQVSItem* weapon) const
{
    const CQVBaseItemEntry* const row = BaseItemOf(weapon);
    return row != nullptr && row->SpecFeat != 0 && HasFeat(row->SpecFeat) ? kSpecializationBonus : 0;
}

// A weapon that fills both hands counts as light too. The attack code relies on this when such a
// weapon stands in for its own off-hand weapon.
bool CQVSCreatureStatistics::IsLightWeapon(const CQVSItem* weapon) const
{
    return Creature != nullptr && (Creature->GetWeaponSizeDifference(weapon) == -1 || FillsBothHands(weapon));
}

// ---- Armour class against an attacker.

std::int16_t CQVSCreatureStatistics::ComputeArmorClass(CQVSCreature* attacker, std::int32_t touch) const
{
    // debug can be true only with an attacker, and record is then not null. The line lambda
    // depends on this when it uses record without a test.
    const bool debug = attacker != nullptr && CombatDebugOn();
    CQVSAttackRecord* const record =
        attacker != nullptr ? &attacker->GetCombatRound().GetCurrentAttackRecord() : nullptr;
    auto store = [record](Details::DefenceTerm term, std::int32_t value) {
        if (record != nullptr) {
            record->strikeDetails.armourBreakdown[term] = Low8(value);
        }
    };
    auto line = [debug, record](const char* format, std::int32_t value) {
        if (debug && value != 0) {
            AppendLine(record->attackDebugText, format, value);
        }
    };
    const bool disabled = CQVSCreature::IsDisabled(Creature) != 0;

    // 1. Classes.
    const std::int32_t classTerm = GetClassArmorClass();
    store(Details::kDefClassAC, classTerm);

    // 2. What the creature wears and its generic effects.
    std::int32_t natural = 0;
    std::int32_t armor = 0;
    std::int32_t shield = 0;
    if (touch == 0) {
        // Each group is netted first and then narrowed to a signed byte, so a penalty larger than
        // its bonus makes the term negative and lowers the total.
        natural = Low8(NaturalAC + ACNaturalBonus - ACNaturalPenalty);
        armor = Low8(ArmorBaseAC + ACArmorBonus - ACArmorPenalty);
        shield = Low8(ACShieldBonus - ACShieldPenalty);
    }
    store(Details::kDefArmorAC, armor);
    store(Details::kDefNaturalAC, natural);
    line(" + %d (Natural AC)", natural);
    line(" + %d (Armor AC)", armor);
    line(" + %d (Shield AC)", shield);

    // 3. Dexterity and dodge count only against an attacker the creature
    // sees; a concealed attacker still meets a clumsy defender's
    // Dexterity.
    std::int32_t dexterity = 0;
    std::int32_t dodge = 0;
    // Only the upper end is limited: a bonus of 14 with a penalty of 1 gives 13 and counts as 10,
    // while a net of -3 stays -3.
    const std::int32_t seenDodge = std::min<std::int32_t>(Low8(ACDodgeBonus - ACDodgePenalty), kDodgeCap);
    if (attacker == nullptr) {
        dodge = seenDodge;
        dexterity = GetDexterityModifier(1);
    } else if (Creature != nullptr && attacker->IsConcealedFrom(*Creature) != 0) {
        // Keeps a penalty but drops a bonus: +3 becomes 0 and -2 stays -2. Dodge stays 0 in this
        // branch.
        dexterity = std::min<std::int32_t>(GetDexterityModifier(1), 0);
    } else if (const CQVSPerceptionEntry* const entry =
                   Creature != nullptr ? Creature->FindPerceptionEntry(attacker->GetId()) : nullptr;
               entry != nullptr && (entry->flags & CQVSPerceptionEntry::kSeen) != 0) {
        // An attacker with no perception entry, or one not marked as seen, falls through all
        // branches, and both Dexterity and dodge stay 0.
        dodge = seenDodge;
        dexterity = GetDexterityModifier(1);
    }
    store(Details::kDefDexterityUsed, dexterity);
    store(Details::kDefDodgeAC, dodge);
    // Recorded for the report beside the Dexterity actually used. It takes DexMod without regard
    // to whether the attacker is seen, and drops a positive value while the creature is disabled.
    store(Details::kDefDexterityModifier, disabled && DexMod > 0 ? 0 : DexMod);
    line(" + %d (Dex Mod)", dexterity);
    line(" + %d (Dodge Mod)", dodge);

    // 4. Effects restricted to the attacker's race, alignment or weapon.
    // The generic members already hold the strongest unrestricted armour,
    // shield and deflection bonuses.
    std::int32_t armorIncrease = ACArmorBonus;
    std::int32_t shieldIncrease = ACShieldBonus;
    std::int32_t deflectionIncrease = ACDeflectionBonus;
    std::int32_t armorDecrease = 0;
    std::int32_t shieldDecrease = 0;
    std::int32_t deflectionDecrease = 0;
    std::int32_t dodgeSum = 0;
    std::int32_t naturalSum = 0;
    if (attacker != nullptr && Creature != nullptr) {
        const CQVSCreatureStatistics& versus = attacker->GetStatistics();
        const CQVRules* const rules = GetRules();
        // The racial type count is one past the last race index and serves as the race value of an
        // effect that applies to every race.
        const std::int32_t anyRace = rules != nullptr ? rules->GetRacialTypeCount() : 0;
        // Alignment 0 to 40 is evil, 41 to 59 neutral and 60 upwards good.
        const std::int32_t group = versus.GoodEvil < 41 ? kAlignmentEvil
                                   : versus.GoodEvil > 59 ? kAlignmentGood
                                                          : kAlignmentNeutral;
        const std::uint32_t weaponFlags = attacker->GetCurrentWeaponDamageFlags();
        const std::int32_t count = Creature->GetEffectCount();
        // Starts at the first armour effect and leaves at the first effect of another type, so it
        // depends on the effect list keeping types 48 and 49 next to each other.
        for (std::int32_t index = GetEffectListStart(kTypeACIncrease); index < count; ++index) {
            const CGameEffectData& effect = *Creature->GetEffect(index);
            if (effect.type != kTypeACIncrease && effect.type != kTypeACDecrease) {
                break;
            }
            const std::int32_t race = effect.GetInt(2);
            const std::int32_t alignment = effect.GetInt(4);
            const std::int32_t versusDamage = effect.GetInt(5);
            // An effect with no restriction is already part of the generic members read above;
            // counting it here would add it twice.
            if (versusDamage == kVersusAnyDamage && alignment == 0 && race == anyRace) {
                continue;
            }
            // The effect's values 1, 2 and 4 pair with weapon flags of exactly 0, 1 and 2. This is
            // a test for equality, not for a bit.
            const bool weaponMatches = versusDamage == kVersusAnyDamage || (versusDamage == 1 && weaponFlags == 0) ||
                                       (versusDamage == 2 && weaponFlags == 1) ||
                                       (versusDamage == 4 && weaponFlags == 2);
            // Race, alignment and weapon must all fit. An effect against evil is skipped for a
            // neutral attacker even when its race matches.
            if ((race != versus.Race && race != anyRace) || (alignment != 0 && alignment != group) ||
                !weaponMatches) {
                continue;
            }
            const bool increase = effect.type == kTypeACIncrease;
            const std::int32_t amount = effect.GetInt(1);
            switch (effect.GetInt(0)) {
            // Dodge and natural effects stack, with decreases subtracted. The armour, shield and
            // deflection cases keep only the strongest increase and the strongest decrease, so
            // deflection +2 and +4 count as 4.
            case kACDodge: dodgeSum += increase ? amount : -amount; break;
            case kACNatural: naturalSum += increase ? amount : -amount; break;
            case kACArmor:
                if (touch == 0) {
                    std::int32_t& strongest = increase ? armorIncrease : armorDecrease;
                    strongest = std::max(strongest, amount);
                }
                break;
            case kACShield:
                if (touch == 0) {
                    std::int32_t& strongest = increase ? shieldIncrease : shieldDecrease;
                    strongest = std::max(strongest, amount);
                }
                break;
            case kACDeflection: {
                std::int32_t& strongest = increase ? deflectionIncrease : deflectionDecrease;
                strongest = std::max(strongest, amount);
                break;
            }
            default: break;
            }
        }
    }

    // 5-7. The worn terms already hold the generic armour and shield
    // bonuses, so a restricted effect adds only what it has beyond them.
    const std::int32_t armorEffect = touch == 0 ? armorIncrease - ACArmorBonus - armorDecrease : 0;
    const std::int32_t shieldEffect = touch == 0 ? shieldIncrease - ACShieldBonus - shieldDecrease : 0;
    // Deflection has no worn term, so nothing is taken off: the generic bonus enters the total
    // here for the first time.
    const std::int32_t deflection = deflectionIncrease - deflectionDecrease;
    line(" + %d (Effect AC Dodge Bonus)", dodgeSum);
    line(" + %d (Effect AC Natural Bonus)", naturalSum);
    line(" + %d (Effect AC Armor Bonus)", armorEffect);
    line(" + %d (Effect AC Shield Bonus)", shieldEffect);
    line(" + %d (Effect AC Deflection Bonus)", deflectionIncrease != 0 ? deflection : 0);
    // Replaces the dodge value stored earlier, so the report shows dodge, deflection and
    // restricted dodge effects as one number.
    store(Details::kDefDodgeAC, dodge + deflection + dodgeSum);
    std::int32_t total = kBaseArmorClass + classTerm + natural + armor + shield + dexterity + dodge + deflection +
                         dodgeSum + naturalSum + armorEffect + shieldEffect;

    // 8-9.
    const std::int32_t dueling = GetDuelingBonus(nullptr);
    store(Details::kDefDuelingAC, dueling);
    total += dueling;
    if (disabled) {
        total += kDisabledPenalty;
        store(Details::kDefDisabledPenalty, kDisabledPenalty);
    }
    return static_cast<std::int16_t>(total);
}

// ---- Attack modifier against a target.

std::int32_t CQVSCreatureStatistics::GetSpecialAttackToHitModifier() const
{
    if (Creature == nullptr) {
        return 0;
    }
    const SpecialAttackValue* const special =
        FindSpecial(kSpecialToHit, Creature->GetCombatRound().GetCurrentAttackRecord().attackType);
    return special != nullptr ? special->value : 0;
}

// Although const, this writes the terms of the current attack record and, for an off-hand attack,
// advances the round's counter. Each call therefore counts as an attack made, and calling it again
// just to look up the figure would count twice.
std::int32_t CQVSCreatureStatistics::GetAttackModifierVersus(CQVSCreature* target) const
{
    if (Creature == nullptr) {
        return 0;
    }
    CQVSCombatRound& round = Creature->GetCombatRound();
    CQVSAttackRecord& record = round.GetCurrentAttackRecord();
    auto& terms = record.strikeDetails.modifiers;
    auto store = [&terms](Details::AttackTerm term, std::int32_t value) {
        // Terms are stored as raw bytes, so a penalty of -6 is kept as 250 and must be read back
        // as signed. The feat numbers, up to 115, fit as they are.
        terms[term] = static_cast<std::uint8_t>(value & 0xFF);
    };
    const bool debug = CombatDebugOn();
    auto line = [debug, &record](const char* format, std::int32_t value) {
        if (debug && value != 0) {
            AppendLine(record.attackDebugText, format, value);
        }
    };
    const std::int32_t kind = record.weaponAttackType;
    const bool ranged = record.rangedAttack != 0;
    const CQVSItem* const weapon = round.GetAttackWeapon(kind);
    const CQVInventory& inventory = Creature->GetInventory();

    // 1.
    const std::int32_t baseAttack = GetBaseAttackBonus();
    store(Details::kAtkBaseAttackBonus, baseAttack);
    if (kind == 2) {
        ++round.offHandTaken;
    }
    if (debug) {
        AppendLine(record.attackDebugText, " + %d (Base Attack Bonus)", baseAttack);
    }

    // 2. Two weapons.
    const CQVSItem* offHand = inventory.GetEquippedItem(kSlotOffHand);
    // A weapon that fills both hands acts as its own off-hand weapon and brings the two-weapon
    // penalties with it.
    if (offHand == nullptr && FillsBothHands(inventory.GetEquippedItem(kSlotOnHand))) {
        offHand = inventory.GetEquippedItem(kSlotOnHand);
    }
    std::int32_t basePenalty = 0;
    std::int32_t lightReduction = 0;
    std::int32_t featReduction = 0;
    std::uint16_t twoWeaponFeat = 0;
    if (kind == 2) {
        store(Details::kAtkOffHand, 1);
        if (offHand != nullptr) {
            // An off-hand attack starts at -10 and gets no reduction for a light weapon. The best
            // feat gives back 8, 6 or 4, so feat 85 leaves -2 and feat 3 leaves -6.
            basePenalty = -10;
            constexpr std::pair<std::uint16_t, std::int32_t> kChain[] = {
                {kFeatTwoWeaponMastery, 8}, {kFeatTwoWeaponImproved, 6}, {kFeatTwoWeapon, 4}};
            for (const auto& [feat, reduction] : kChain) {
                if (HasFeat(feat)) {
                    featReduction = reduction;
                    twoWeaponFeat = feat;
                    break;
                }
            }
        }
    } else if (kind == 1) {
        store(Details::kAtkOffHand, 0);
        // The main hand pays only when the other hand holds a weapon. A weapon that fills both
        // hands costs -6 + 2 = -4, and feat 85 brings that to 0. Feat 3 gives no reduction for
        // this hand.
        if (IsWeapon(offHand)) {
            basePenalty = -6;
            lightReduction = IsLightWeapon(offHand) ? 2 : 0;
            featReduction = HasFeat(kFeatTwoWeaponMastery) ? 4 : HasFeat(kFeatTwoWeaponImproved) ? 2 : 0;
        }
    }
    const std::int32_t penalty = basePenalty + lightReduction + featReduction;
    store(Details::kAtkTwoWeaponBasePenalty, basePenalty);
    store(Details::kAtkLightWeaponReduction, lightReduction);
    store(Details::kAtkFeatReduction, featReduction);
    store(Details::kAtkTwoWeaponFeat, twoWeaponFeat);
    line(" + %d (Offhand Attack Penalty)", penalty);

    // 3-4.
    const std::int32_t special = GetSpecialAttackToHitModifier();
    store(Details::kAtkSpecialModifier, special);
    line(" + %d (Special Attack To Hit Modifier)", special);
    std::uint16_t duelingFeat = 0;
    const std::int32_t dueling = GetDuelingBonus(&duelingFeat);
    store(Details::kAtkDuelingBonus, dueling);
    store(Details::kAtkDuelingFeat, duelingFeat);
    line(" + %d (Dueling To Hit Modifier)", dueling);

    // 5-6. Shooting at close range, and striking one who holds a gun.
    std::int32_t goodAim = 0;
    std::int32_t training = 0;
    // The two bonuses exclude each other: a ranged attack can earn the one for distance, a melee
    // attack the one for a target holding a ranged weapon. Without a target both stay 0.
    if (target != nullptr && ranged) {
        goodAim = DistanceSquared(Creature->GetPosition(), target->GetPosition()) <= kGoodAimDistanceSquared
                      ? kGoodAimBonus
                      : 0;
    } else if (target != nullptr) {
        training = IsRanged(target->GetInventory().GetEquippedItem(kSlotOnHand)) ? kTrainingBonus : 0;
    }
    store(Details::kAtkGoodAim, goodAim);
    store(Details::kAtkTrainingBonus, training);
    line(" + %d (Good Aim)", goodAim);
    line(" + %d (Offensive Training Bonus (vs Race))", training);

    // 7. Dexterity for ranged attacks and for a finesse weapon when it is
    // strictly better than Strength.
    const std::int32_t dexterityModifier = EffectiveDexterityModifier();
    // On a tie Strength is used, which gives the same sum but is recorded under the other term.
    const bool finesse = weapon != nullptr && weapon->InBaseItemRange8To10() != 0 && dexterityModifier > StrMod;
    // Exactly one ability enters the sum. A finesse weapon with Strength 2 and Dexterity 4 adds 4;
    // at Strength 4 and Dexterity 2 it still adds 4, now from Strength.
    const std::int32_t dexterityTerm = ranged || finesse ? dexterityModifier : 0;
    const std::int32_t strengthTerm = ranged || finesse ? 0 : StrMod;
    store(Details::kAtkStrengthModifier, strengthTerm);
    store(Details::kAtkDexterityModifier, dexterityTerm);
    line(" + %d (Dex Modifier)", dexterityTerm);
    line(" + %d (Str Modifier)", strengthTerm);

    // 8-9.
    const std::int32_t focus = GetWeaponFocusBonus(weapon);
    store(Details::kAtkWeaponFocus, focus);
    line(" + %d (Weapon Focus Bonus)", focus);
    const std::int32_t effects =
        Creature->SumEffectBonuses(CQVSCreature::kBonusAttack, target, nullptr, 0, 0, 0, 0, kNoneSelected,
                                   kNoneSelected, 0);
    store(Details::kAtkEffectBonus, effects);
    line(" + %d (Effect Attack Bonus)", effects);

    // The sum uses the full integers, not the bytes in the record, so narrowing a term for the
    // report does not change the result.
    return baseAttack + penalty + special + dueling + goodAim + training + dexterityTerm + strengthTerm + focus +
           effects;
}

// ---- Damage bonus and damage roll.

std::int32_t CQVSCreatureStatistics::AdjustDamageForDifficulty(std::int32_t roll, std::int32_t greatest,
                                                               const CQVSObject* target) const
{
    const CQVSCreature* const opponent =
        target != nullptr ? const_cast<CQVSObject*>(target)->AsServerCreature() : nullptr;
    std::int32_t raise = 0;
    std::int32_t lower = 0;
    std::int32_t percent = 100;
    const CServerExoApp* const server = GetServerExoApp();
    if (opponent != nullptr && server != nullptr) {
        if (IsPC != 0 && !opponent->IsPlayerCharacter()) {
            raise = 1;
            percent = server->GetDifficultyRuleValue(kDifficultyRaisePlayerDamage);
        } else if (IsPC == 0 && opponent->IsPlayerCharacter()) {
            lower = 1;
            percent = server->GetDifficultyRuleValue(kDifficultyLowerDamageToPlayer);
        }
    }
    return CQVRules::AdjustRollForDifficulty(roll, greatest, raise, lower, percent);
}

// The number of sides is also the greatest roll passed to the difficulty adjustment. On the
// one-sided die the roll before adjustment is always 1.
std::int32_t CQVSCreatureStatistics::RollUnarmedDamage(const CQVSObject* target) const
{
    const std::int32_t sides = Creature != nullptr && Creature->creatureSize < kUnarmedTwoSidedBelow ? 2 : 1;
    return AdjustDamageForDifficulty(CQVRules::RollDice(1, sides), sides, target);
}

// Returns only the power attack and special attack parts. Strength and specialization are left in
// the record's damage terms, where GetDamageRoll picks them up, so the two methods must run in
// that order on the same record.
std::int8_t CQVSCreatureStatistics::GetDamageBonus(CQVSCreature* /*target*/, std::int32_t offHand) const
{
    if (Creature == nullptr) {
        return 0;
    }
    CQVSCombatRound& round = Creature->GetCombatRound();
    CQVSAttackRecord& record = round.GetCurrentAttackRecord();
    auto& terms = record.strikeDetails.damageBreakdown;
    const bool debug = CombatDebugOn();
    const bool critical = record.attackResult == kAttackCritical;
    const std::int32_t multiplier = GetCriticalMultiplier(offHand);
    auto line = [&](const char* name, std::int32_t value) {
        if (!debug) {
            return;
        }
        if (critical) {
            // The multiplied value is for the text alone; the returned bonus is not multiplied,
            // since GetDamageRoll does that itself.
            AppendLine(record.damageDebugText, " + %d (%s) (Critical x%d)", value * multiplier, name, multiplier);
        } else {
            AppendLine(record.damageDebugText, " + %d (%s)", value, name);
        }
    };

    // Written on each call, which also replaces a value that an earlier critical hit had
    // multiplied. A ranged attack gets no Strength.
    terms[Details::kDmgStrength] = record.rangedAttack != 0 ? 0 : StrMod;
    const std::int32_t powerAttack = Creature->combatMode == kCombatModeImprovedPowerAttack ? kImprovedPowerAttackBonus
                                     : Creature->combatMode == kCombatModePowerAttack      ? kPowerAttackBonus
                                                                                            : 0;
    if (powerAttack != 0) {
        line("Power/Improved Power Attack Damage Bonus", powerAttack);
    }
    const std::int32_t specialization = GetWeaponSpecializationBonus(round.GetAttackWeapon(0));
    terms[Details::kDmgSpecialization] = static_cast<std::int16_t>(specialization);
    if (specialization != 0) {
        line("Weapon Specialization Bonus", specialization);
    }
    const SpecialAttackValue* const special = FindSpecial(kSpecialDamage, record.attackType);
    if (special == nullptr) {
        return Low8(powerAttack);
    }
    line("Special Attack Damage Bonus", special->value);
    // The largest sum is 10 for improved power attack plus 10 from the table, so it fits the
    // signed byte.
    return Low8(powerAttack + special->value);
}

// Builds the damage in steps: dice, sneak attack, bonuses, effects, the minimum of 1 and finally
// the target's defences. The record flag governs only the entry of the base roll; the other terms
// are written regardless.
std::int16_t CQVSCreatureStatistics::GetDamageRoll(CQVSObject* target, std::int32_t offHand, std::int32_t critical,
                                                   std::int32_t sneak, std::int32_t maximise,
                                                   std::int32_t record) const
{
    if (Creature == nullptr) {
        return 0;
    }
    CQVSCombatRound& round = Creature->GetCombatRound();
    CQVSAttackRecord& attack = round.GetCurrentAttackRecord();
    auto& terms = attack.strikeDetails.damageBreakdown;
    const bool debug = CombatDebugOn();
    const std::int32_t multiplier = GetCriticalMultiplier(offHand);
    // A critical rolls the dice again and does not multiply one roll: a 1d8 weapon with multiplier
    // 2 adds two separate d8 rolls.
    const std::int32_t rolls = critical != 0 ? multiplier : 1;
    const std::uint32_t weaponFlags = Creature->GetCurrentWeaponDamageFlags();

    // 1.
    CQVSItem* weapon = round.GetAttackWeapon(0);
    if (offHand != 0) {
        // If the off hand is empty, the weapon of the attack stays in use.
        if (CQVSItem* const held = Creature->GetInventory().GetEquippedItem(kSlotOffHand)) {
            weapon = held;
        }
    }
    const CQVBaseItemEntry* const row = BaseItemOf(weapon);

    // 2. The dice.
    std::int32_t damage = 0;
    // No base item row means bare hands. The other branch uses weapon without a null test and so
    // relies on BaseItemOf finding no row for a null item.
    if (row == nullptr || row->ItemType == kItemTypeUnarmedA || row->ItemType == kItemTypeUnarmedB) {
        for (std::int32_t roll = 0; roll < rolls; ++roll) {
            damage += RollUnarmedDamage(target);
        }
    } else {
        const std::int32_t kind = round.GetAttackKind();
        Dice dice{row->NumDice, row->DieToRoll};
        // Attack kinds 3 to 5 take their dice from the item's property 51 and never from the base
        // item row. Without that property the dice become 0d0.
        if (kind >= 3 && kind <= 5) {
            const std::int32_t costValue = PropertyCostValue(weapon, kPropertyCreatureWeaponDamage);
            dice = costValue != 0 ? CostTableDice(CQVRulesTableSet::Slot::IPRP_MONSTCOST, costValue) : Dice{};
        }
        if (maximise != 0 && (kind == 7 || kind == 8)) {
            damage = Creature->creatureSize < kUnarmedTwoSidedBelow ? 2 : 1;
        } else if (maximise != 0) {
            // The greatest result of one roll: 2d6 gives 12. No difficulty adjustment is made to a
            // maximised roll.
            damage = dice.count * dice.sides;
        } else {
            for (std::int32_t roll = 0; roll < rolls; ++roll) {
                const std::int32_t rolled = CQVRules::RollDice(static_cast<std::uint32_t>(dice.count), dice.sides);
                // Each roll is adjusted on its own against its greatest value, so a critical is
                // adjusted once per roll and not on the sum.
                damage += AdjustDamageForDifficulty(rolled, dice.count * dice.sides, target);
            }
        }
        // Removes the dice alone; sneak attack, Strength and the other bonuses below still count.
        if (weapon->HasProperty(kPropertyNoDiceDamage, 0) != 0) {
            damage = 0;
        }
    }
    // Runs before the later bonuses are added, so the base roll term and this record entry hold
    // the dice alone. A result of 0 is left out.
    if (record != 0 && damage >= 1) {
        terms[Details::kDmgBaseRoll] = Low8(damage);
        attack.AddDamage(static_cast<std::int32_t>(weaponFlags), damage, 0);
    }

    // 3-4.
    if (debug) {
        if (critical != 0) {
            AppendLine(attack.damageDebugText, "Damage Roll: %d (Critical x%d)", damage, multiplier);
        } else {
            AppendLine(attack.damageDebugText, "Damage Roll: %d", damage);
        }
    }
    if (sneak != 0) {
        std::uint32_t sneakDice = 0;
        // Searches downwards so that the highest feat held decides. The unsigned counter cannot
        // wrap, because the lower bound is well above 0.
        for (std::uint16_t feat = kFeatSneakAttackLast; feat >= kFeatSneakAttackFirst; --feat) {
            if (HasFeat(feat)) {
                sneakDice = feat - kFeatSneakAttackFirst + 1u;
                break;
            }
        }
        const std::int32_t sneakDamage = CQVRules::RollDice(sneakDice, kSneakDieSides);
        if (debug) {
            AppendLine(attack.damageDebugText, " + %d (Sneak Attack Damage)", sneakDamage);
        }
        terms[Details::kDmgSneakAttack] = Low8(sneakDamage);
        // Added after the weapon rolls and outside the critical multiple: 3d6 of sneak damage is
        // rolled once, even on a critical hit.
        damage += sneakDamage;
    }

    // 5-6. The bonuses, each counted once per critical multiple.
    const std::int32_t bonus = GetDamageBonus(target != nullptr ? target->AsServerCreature() : nullptr, offHand);
    terms[Details::kDmgBonus] = static_cast<std::int16_t>(bonus);
    terms[Details::kDmgUnused] = 0;
    std::int32_t total = 0;
    if (critical != 0) {
        damage += bonus * multiplier;
        // The terms are multiplied in place, and the total then reads the multiplied values. With
        // dice 9, bonus 5, Strength 3, specialization 2 and multiplier 2, the total is 9 + 10 + 6
        // + 4 = 29.
        terms[Details::kDmgStrength] = Low8(terms[Details::kDmgStrength] * multiplier);
        terms[Details::kDmgSpecialization] = Low8(terms[Details::kDmgSpecialization] * multiplier);
        terms[Details::kDmgBonus] = Low8(bonus * multiplier);
        total = damage + terms[Details::kDmgStrength] + terms[Details::kDmgSpecialization];
        const std::int32_t costValue = PropertyCostValue(weapon, kPropertyMassiveCritical);
        if (costValue != 0) {
            const Dice dice = CostTableDice(CQVRulesTableSet::Slot::IPRP_DAMAGECOST, costValue);
            // A row with dice is rolled; a row without gives its cost value as a flat amount.
            // Either way the amount is added once and is not multiplied by the critical.
            const std::int32_t amount =
                dice.count != 0 ? CQVRules::RollDice(static_cast<std::uint32_t>(dice.count), dice.sides) : costValue;
            terms[Details::kDmgBonus] = Low8(terms[Details::kDmgBonus] + amount);
            total += amount;
            if (debug && dice.count != 0) {
                AppendLine(attack.damageDebugText, " + %d (%dd%d Massive Critical) ", amount, dice.count,
                           dice.sides);
            } else if (debug) {
                AppendLine(attack.damageDebugText, " + %d (Massive Critical) ", amount);
            }
        }
    } else {
        total = damage + bonus + terms[Details::kDmgStrength] + terms[Details::kDmgSpecialization];
    }

    // 7. The effects add their typed damage to the record themselves.
    const std::int32_t effects = Creature->SumEffectBonuses(CQVSCreature::kBonusDamage, target, nullptr, 0, maximise,
                                                            0, 0, kNoneSelected, kNoneSelected, 0);
    terms[Details::kDmgEffectBonus] = Low8(effects);
    if (debug && effects != 0) {
        if (critical != 0) {
            AppendLine(attack.damageDebugText, " + %d (Effect Damage Bonus) (Critical x%d)", effects, multiplier);
        } else {
            AppendLine(attack.damageDebugText, " + %d (Effect Damage Bonus)", effects);
        }
    }

    // 8. A hit always hurts.
    if (static_cast<std::int16_t>(total) <= 0) {
        total = 1;
        terms[Details::kDmgBaseRoll] = 1;
        attack.AddDamage(static_cast<std::int32_t>(weaponFlags), 1, 0);
    }

    // 9.
    if (target == nullptr) {
        return static_cast<std::int16_t>(total);
    }
    // Each stage receives what the one before left over, so the order matters: immunity sees the
    // full total, then resistance, then reduction, which also takes the attacker's effect attack
    // bonus against this target.
    std::int32_t left = target->ReduceDamageByImmunity(Creature, total, weaponFlags, maximise, 1);
    left = target->ReduceDamageByResistance(Creature, left, weaponFlags, maximise, 1, 1);
    left = target->ReduceDamageByReduction(Creature, left, Creature->GetEffectAttackBonus(target), maximise, 1);
    // The minimum of 1 applies before the defences, so they can still bring a hit down to 0, but
    // not below.
    return std::max<std::int16_t>(static_cast<std::int16_t>(left), 0);
}

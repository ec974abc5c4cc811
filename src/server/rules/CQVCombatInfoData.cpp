/*
 * Copies, compares, saves and loads a record of combat figures that owns two lists of conditional
 * modifiers, one for attack and one for damage. Assignment and comparison share one tuple of
 * references, so they cover the same plain fields, while saving and loading also cover the two
 * texts and the damage dice. Both lists pass through the same helpers, and a flag decides whether
 * the modifier type is stored. The helpers dereference the held pointers unchecked, so the lists
 * must not contain null. The race a modifier starts with comes from the global rules at the moment
 * it is built.
 */
#include "server/rules/CQVCombatInfoData.h"

#include <tuple>

#include "resources/CResGFF.h"
#include "resources/CResGFFLabel.h"
#include "resources/CResGFFList.h"
#include "resources/CResGFFStruct.h"
#include "resources/GffListIo.h"
#include "server/rules/CQVRules.h"

namespace {

// The labels the reads keep: each is looked up once per file.
constinit const CResGFFLabel kLabelArcaneSpellFail{"ArcaneSpellFail"};
constinit const CResGFFLabel kLabelArmorCheckPen{"ArmorCheckPen"};
constinit const CResGFFLabel kLabelAttackList{"AttackList"};
constinit const CResGFFLabel kLabelDamageDice{"DamageDice"};
constinit const CResGFFLabel kLabelDamageDie{"DamageDie"};
constinit const CResGFFLabel kLabelDamageList{"DamageList"};
constinit const CResGFFLabel kLabelForceResistance{"ForceResistance"};
constinit const CResGFFLabel kLabelLeftEquip{"LeftEquip"};
constinit const CResGFFLabel kLabelLeftString{"LeftString"};
constinit const CResGFFLabel kLabelModifier{"Modifier"};
constinit const CResGFFLabel kLabelModifierType{"ModifierType"};
constinit const CResGFFLabel kLabelNumAttacks{"NumAttacks"};
constinit const CResGFFLabel kLabelOffHandAttackMod{"OffHandAttackMod"};
constinit const CResGFFLabel kLabelOffHandCritMult{"OffHandCritMult"};
constinit const CResGFFLabel kLabelOffHandCritRng{"OffHandCritRng"};
constinit const CResGFFLabel kLabelOffHandDamageMod{"OffHandDamageMod"};
constinit const CResGFFLabel kLabelOffHandWeaponEq{"OffHandWeaponEq"};
constinit const CResGFFLabel kLabelOnHandAttackMod{"OnHandAttackMod"};
constinit const CResGFFLabel kLabelOnHandCritMult{"OnHandCritMult"};
constinit const CResGFFLabel kLabelOnHandCritRng{"OnHandCritRng"};
constinit const CResGFFLabel kLabelOnHandDamageMod{"OnHandDamageMod"};
constinit const CResGFFLabel kLabelRightEquip{"RightEquip"};
constinit const CResGFFLabel kLabelRightString{"RightString"};
constinit const CResGFFLabel kLabelUnarmedDamDice{"UnarmedDamDice"};
constinit const CResGFFLabel kLabelUnarmedDamDie{"UnarmedDamDie"};
constinit const CResGFFLabel kLabelVersusGoodEvil{"VersusGoodEvil"};
constinit const CResGFFLabel kLabelVersusRace{"VersusRace"};
constinit const CResGFFLabel kLabelWeaponWield{"WeaponWield"};

constinit const CResGFFLabel kCombatInfoLabel{"CombatInfo"};
// The struct ids are only written. Loading finds the struct and both lists by label and does not
// check the ids.
constexpr std::uint32_t kCombatInfoStructId = 0xCAAA;
constexpr std::uint32_t kAttackStructId = 0xAAEE;
constexpr std::uint32_t kDamageStructId = 0xDDEE;

// Gives the value that stands for any race, one past the last id when ids count from 0: with 30
// racial types it is 30. Without loaded rules it is 0, so modifiers built or read before the rules
// exist get 0 instead.
std::uint8_t RacialTypeCount()
{
    const CQVRules* const rules = GetRules();
    return rules != nullptr ? rules->GetRacialTypeCount() : 0;
}

// The fields copy and comparison cover, in the order they are compared.
template <typename Record>
auto ComparedFields(Record& r)
{
    // std::tie yields references, so assigning to the returned tuple writes straight into the
    // record. Record is deduced as const for a const source, which lets one list serve both
    // reading and writing. A field added here is both copied and compared; one left out is
    // neither.
    return std::tie(r.numAttacks, r.onHandAttackMod, r.onHandDamageMod, r.offHandAttackMod, r.offHandDamageMod,
                    r.offHandWeaponEq, r.forceResistance, r.arcaneSpellFail, r.armorCheckPen, r.unarmedDamDice,
                    r.unarmedDamDie, r.onHandCritRng, r.onHandCritMult, r.offHandCritRng, r.offHandCritMult,
                    r.leftEquip, r.rightEquip);
}

// Expects lists of equal length, which the caller checks first, because b is indexed by the size
// of a. Entries are compared by value and by position: modifiers +1, +2 against +2, +1 count as
// different.
bool SameModifiers(const std::vector<std::unique_ptr<CQVCombatModifierData>>& a,
                   const std::vector<std::unique_ptr<CQVCombatModifierData>>& b)
{
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!(*a[i] == *b[i])) {
            return false;
        }
    }
    return true;
}

void SaveModifiers(CResGFF& file, const CResGFFStruct& parent, CResGFFLabelRef label, std::uint32_t structId,
                   const std::vector<std::unique_ptr<CQVCombatModifierData>>& modifiers, bool withType)
{
    WriteGffList(file, parent, label, structId, modifiers.size(), [&](const CResGFFStruct& element, std::size_t i) {
        const CQVCombatModifierData& modifier = *modifiers[i];
        file.WriteInt8(element, modifier.modifier, "Modifier");
        // The attack list leaves the type out, so an attack modifier comes back with type 0. The
        // type still takes part in equality, so an attack modifier with another type would differ
        // from its reloaded self.
        if (withType) {
            file.WriteUInt8(element, modifier.modifierType, "ModifierType");
        }
        file.WriteUInt8(element, modifier.weaponWield, "WeaponWield");
        file.WriteUInt8(element, modifier.versusGoodEvil, "VersusGoodEvil");
        file.WriteUInt8(element, modifier.versusRace, "VersusRace");
    });
}

// Builds one modifier per list element and hands its ownership to add, which lets each caller
// choose the list that receives it.
template <typename Add>
void LoadModifiers(const CResGFF& file, const CResGFFStruct& parent, CResGFFLabelRef label, bool withType, Add add)
{
    // Read once before the loop, and used as the fallback for elements without a race, so such a
    // modifier applies to any race.
    const std::uint8_t anyRace = RacialTypeCount();
    ReadGffList(file, parent, label, [&](const CResGFFStruct& element, std::size_t) {
        bool found = false;
        auto modifier = std::make_unique<CQVCombatModifierData>();
        modifier->modifier = file.ReadInt8(element, kLabelModifier, found, 0);
        if (withType) {
            modifier->modifierType = file.ReadUInt8(element, kLabelModifierType, found, 0);
        }
        modifier->weaponWield = file.ReadUInt8(element, kLabelWeaponWield, found, 0);
        modifier->versusGoodEvil = file.ReadUInt8(element, kLabelVersusGoodEvil, found, 0);
        modifier->versusRace = file.ReadUInt8(element, kLabelVersusRace, found, anyRace);
        add(std::move(modifier));
    });
}

} // namespace

// This initialiser takes the place of the 0 given in the class. Copying a modifier does not run
// it, so a copy keeps the race of its source.
CQVCombatModifierData::CQVCombatModifierData() : versusRace(RacialTypeCount()) {}

CQVCombatInfoData& CQVCombatInfoData::operator=(const CQVCombatInfoData& source)
{
    // Without this check, assigning a record to itself would clear the lists before they are
    // copied and lose every modifier.
    if (&source == this) {
        return *this;
    }
    ComparedFields(*this) = ComparedFields(source);
    m_attackModifiers.clear();
    m_attackModifiers.shrink_to_fit();
    m_damageModifiers.clear();
    m_damageModifiers.shrink_to_fit();
    // Each modifier is cloned, since a unique_ptr cannot be shared. The two records are
    // independent afterwards, and pointers taken earlier from this record's lists no longer point
    // to live modifiers.
    for (const auto& modifier : source.m_attackModifiers) {
        m_attackModifiers.push_back(std::make_unique<CQVCombatModifierData>(*modifier));
    }
    for (const auto& modifier : source.m_damageModifiers) {
        m_damageModifiers.push_back(std::make_unique<CQVCombatModifierData>(*modifier));
    }
    return *this;
}

std::int32_t CQVCombatInfoData::Differs(const CQVCombatInfoData& other) const
{
    // The size checks must come before the element comparison, which relies on equal lengths.
    if (ComparedFields(*this) != ComparedFields(other) ||
        m_attackModifiers.size() != other.m_attackModifiers.size() ||
        m_damageModifiers.size() != other.m_damageModifiers.size()) {
        return 1;
    }
    return SameModifiers(m_attackModifiers, other.m_attackModifiers) &&
                   SameModifiers(m_damageModifiers, other.m_damageModifiers)
               ? 0
               : 1;
}

void CQVCombatInfoData::AddAttackModifier(std::unique_ptr<CQVCombatModifierData> modifier)
{
    // Null is dropped here, which keeps the lists free of null for copying, comparing and saving.
    if (modifier) {
        m_attackModifiers.push_back(std::move(modifier));
    }
}

void CQVCombatInfoData::AddDamageModifier(std::unique_ptr<CQVCombatModifierData> modifier)
{
    if (modifier) {
        m_damageModifiers.push_back(std::move(modifier));
    }
}

std::int32_t CQVCombatInfoData::Save(CResGFF& file, const CResGFFStruct& parent) const
{
    CResGFFStruct info;
    if (!file.WriteStruct(info, parent, kCombatInfoLabel, kCombatInfoStructId)) {
        return 1;
    }
    file.WriteUInt8(info, numAttacks, "NumAttacks");
    file.WriteInt8(info, onHandAttackMod, "OnHandAttackMod");
    file.WriteInt8(info, onHandDamageMod, "OnHandDamageMod");
    file.WriteInt8(info, offHandAttackMod, "OffHandAttackMod");
    file.WriteInt8(info, offHandDamageMod, "OffHandDamageMod");
    file.WriteUInt8(info, forceResistance, "ForceResistance");
    file.WriteUInt8(info, arcaneSpellFail, "ArcaneSpellFail");
    file.WriteUInt8(info, armorCheckPen, "ArmorCheckPen");
    file.WriteUInt8(info, unarmedDamDice, "UnarmedDamDice");
    file.WriteUInt8(info, unarmedDamDie, "UnarmedDamDie");
    file.WriteUInt8(info, onHandCritRng, "OnHandCritRng");
    file.WriteUInt8(info, onHandCritMult, "OnHandCritMult");
    // Held as 32 bits but stored as one byte, so only values 0 to 255 come back unchanged.
    file.WriteUInt8(info, static_cast<std::uint8_t>(offHandWeaponEq), "OffHandWeaponEq");
    file.WriteUInt8(info, offHandCritRng, "OffHandCritRng");
    file.WriteUInt8(info, offHandCritMult, "OffHandCritMult");
    file.WriteUInt32(info, leftEquip, "LeftEquip");
    file.WriteUInt32(info, rightEquip, "RightEquip");
    file.WriteText(info, leftString, "LeftString");
    file.WriteText(info, rightString, "RightString");
    file.WriteUInt8(info, damageDice, "DamageDice");
    file.WriteUInt8(info, damageDie, "DamageDie");
    SaveModifiers(file, info, "AttackList", kAttackStructId, m_attackModifiers, false);
    SaveModifiers(file, info, "DamageList", kDamageStructId, m_damageModifiers, true);
    return 1;
}

std::int32_t CQVCombatInfoData::Load(const CResGFF& file, const CResGFFStruct& parent)
{
    CResGFFStruct info;
    if (!file.ReadStruct(info, parent, kCombatInfoLabel)) {
        return 0;
    }
    bool found = false;
    // From here to the equipped objects, the current value is passed as the fallback for a missing
    // field. A fresh record thus offers 2 for a missing critical multiplier.
    numAttacks = file.ReadUInt8(info, kLabelNumAttacks, found, numAttacks);
    onHandAttackMod = file.ReadInt8(info, kLabelOnHandAttackMod, found, onHandAttackMod);
    onHandDamageMod = file.ReadInt8(info, kLabelOnHandDamageMod, found, onHandDamageMod);
    offHandAttackMod = file.ReadInt8(info, kLabelOffHandAttackMod, found, offHandAttackMod);
    offHandDamageMod = file.ReadInt8(info, kLabelOffHandDamageMod, found, offHandDamageMod);
    forceResistance = file.ReadUInt8(info, kLabelForceResistance, found, forceResistance);
    arcaneSpellFail = file.ReadUInt8(info, kLabelArcaneSpellFail, found, arcaneSpellFail);
    armorCheckPen = file.ReadUInt8(info, kLabelArmorCheckPen, found, armorCheckPen);
    unarmedDamDice = file.ReadUInt8(info, kLabelUnarmedDamDice, found, unarmedDamDice);
    unarmedDamDie = file.ReadUInt8(info, kLabelUnarmedDamDie, found, unarmedDamDie);
    onHandCritRng = file.ReadUInt8(info, kLabelOnHandCritRng, found, onHandCritRng);
    onHandCritMult = file.ReadUInt8(info, kLabelOnHandCritMult, found, onHandCritMult);
    offHandWeaponEq =
        file.ReadUInt8(info, kLabelOffHandWeaponEq, found, static_cast<std::uint8_t>(offHandWeaponEq));
    offHandCritRng = file.ReadUInt8(info, kLabelOffHandCritRng, found, offHandCritRng);
    offHandCritMult = file.ReadUInt8(info, kLabelOffHandCritMult, found, offHandCritMult);
    leftEquip = file.ReadUInt32(info, kLabelLeftEquip, found, leftEquip);
    rightEquip = file.ReadUInt32(info, kLabelRightEquip, found, rightEquip);
    // The texts and damage dice fall back to empty and 0 instead of their current values, so
    // nothing from before the load remains in them.
    leftString = file.ReadText(info, kLabelLeftString, found, CExoText());
    rightString = file.ReadText(info, kLabelRightString, found, CExoText());
    damageDice = file.ReadUInt8(info, kLabelDamageDice, found, 0);
    damageDie = file.ReadUInt8(info, kLabelDamageDie, found, 0);
    // The lists are not cleared first: a record holding 2 attack modifiers that loads 3 more ends
    // with 5. Load into a fresh record to get just the stored ones.
    LoadModifiers(file, info, kLabelAttackList, false,
                  [&](std::unique_ptr<CQVCombatModifierData> m) { m_attackModifiers.push_back(std::move(m)); });
    LoadModifiers(file, info, kLabelDamageList, true,
                  [&](std::unique_ptr<CQVCombatModifierData> m) { m_damageModifiers.push_back(std::move(m)); });
    return 1;
}

// The summary of a creature's fighting figures the character sheet shows:
// attacks per round, the modifiers, critical figures and weapons of both
// hands, unarmed damage and the conditional attack and damage modifiers.
// The server statistics compute it, save it with the creature and send it
// to the client; the server keeps the record last sent to each player and
// sends again only when the new one differs.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "exobase/CExoText.h"
#include "game/CGameObject.h"

class CResGFF;
struct CResGFFStruct;

// One conditional modifier of attack or damage.
class CQVCombatModifierData {
public:
    // VersusRace starts at the racial-type count of the rules: any race.
    CQVCombatModifierData();

    bool operator==(const CQVCombatModifierData& other) const = default;

    std::int8_t modifier = 0;
    // Damage modifiers: the damage type as a bit index 0-14.
    std::uint8_t modifierType = 0;
    // Which attacks it applies to.
    std::uint8_t weaponWield = 0;
    // 0: any alignment.
    std::uint8_t versusGoodEvil = 0;
    std::uint8_t versusRace = 0;
};

class CQVCombatInfoData {
public:
    CQVCombatInfoData() = default;
    CQVCombatInfoData(const CQVCombatInfoData&) = delete;
    // Copies the compared fields and the modifiers; the two texts and the
    // damage dice stay as they were.
    CQVCombatInfoData& operator=(const CQVCombatInfoData& source);

    // 1 when a compared field or modifier differs, 0 when all agree; the
    // texts and the damage dice are not compared.
    std::int32_t Differs(const CQVCombatInfoData& other) const;

    // Writes the record as the struct "CombatInfo" of parent; returns 1.
    std::int32_t Save(CResGFF& file, const CResGFFStruct& parent) const;
    // Reads "CombatInfo" of parent, appending its modifiers to those held;
    // 0, leaving the record as it was, when parent has none.
    std::int32_t Load(const CResGFF& file, const CResGFFStruct& parent);

    void AddAttackModifier(std::unique_ptr<CQVCombatModifierData> modifier);
    void AddDamageModifier(std::unique_ptr<CQVCombatModifierData> modifier);
    const std::vector<std::unique_ptr<CQVCombatModifierData>>& GetAttackModifiers() const { return m_attackModifiers; }
    const std::vector<std::unique_ptr<CQVCombatModifierData>>& GetDamageModifiers() const { return m_damageModifiers; }

    std::uint8_t numAttacks = 0;
    std::int8_t onHandAttackMod = 0;
    std::int8_t onHandDamageMod = 0;
    std::int8_t offHandAttackMod = 0;
    std::int8_t offHandDamageMod = 0;
    std::uint8_t forceResistance = 0;
    std::uint8_t arcaneSpellFail = 0;
    std::uint8_t armorCheckPen = 0;
    std::uint8_t unarmedDamDice = 1;
    std::uint8_t unarmedDamDie = 3;
    std::uint8_t onHandCritRng = 0;
    std::uint8_t onHandCritMult = 2;
    std::int32_t offHandWeaponEq = 0;
    std::uint8_t offHandCritRng = 0;
    std::uint8_t offHandCritMult = 2;
    ObjectId rightEquip = kInvalidObjectId;
    ObjectId leftEquip = kInvalidObjectId;
    CExoText rightString;
    CExoText leftString;
    std::uint8_t damageDice = 0;
    std::uint8_t damageDie = 0;

private:
    std::vector<std::unique_ptr<CQVCombatModifierData>> m_attackModifiers;
    std::vector<std::unique_ptr<CQVCombatModifierData>> m_damageModifiers;
};

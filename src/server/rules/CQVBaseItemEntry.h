// A base item: one row of the "BASEITEMS" table, of which every item is an
// instance. It says which equipment slots take the item, how it is held and
// drawn, the damage it does, what it weighs and costs, and which feats it
// needs. Item code, combat, the equipment, inventory and store screens and
// the item property handlers read it by the item's base item index.
#pragma once

#include <cstdint>
#include <vector>

#include "exobase/CExoText.h"
#include "resources/CResName.h"

class C2DA;

class CQVBaseItemEntry {
public:
    static constexpr std::uint16_t kNoFeat = 0xFFFF;
    // "ItemClass" keeps at most this many characters.
    static constexpr int kItemClassLength = 11;

    // Reads the row's cells into the entry.
    void Load(const C2DA& table, int row);

    // The talk-table text (main variant) of the name.
    CExoText GetNameText() const;
    // The i-th required feat; kNoFeat past the last.
    std::uint16_t GetRequiredFeat(std::uint32_t index) const;
    std::uint8_t GetRequiredFeatCount() const
    {
        return static_cast<std::uint8_t>(m_requiredFeats.size());
    }
    // "i<ItemClass>_<number>" and the model name without the "i"; with a
    // letter, and only for a gender-specific item, the letter comes before
    // the number.
    CResName GetIconName(int number, char letter) const;
    CResName GetModelResName(int number, char letter) const;
    bool IsTwoHanded() const;
    bool IsOneHanded() const;

    std::uint32_t Name = 0xFFFFFFFF;
    std::uint32_t EquipableSlots = 0;
    std::uint8_t WeaponWield = 0;
    std::uint8_t WeaponType = 0;
    std::uint32_t DamageFlags = 0;
    std::uint32_t MinRange = 0;
    std::uint32_t MaxRange = 0;
    std::uint8_t ModelType = 0;
    std::uint8_t ChargesStarting = 0;
    std::uint8_t RangedWeapon = 0;
    std::uint8_t WeaponSize = 0;
    std::uint8_t NumDice = 0;
    std::uint8_t DieToRoll = 0;
    std::uint8_t CritThreat = 0;
    std::uint8_t CritHitMult = 0;
    float BaseCost = 0.0f;
    std::uint16_t Stacking = 0;
    std::uint32_t Description = 0;
    std::uint8_t MinProps = 0;
    std::uint8_t MaxProps = 0;
    std::uint8_t PropColumn = 0;
    std::uint8_t StorePanel = 0;
    std::uint8_t StorePanelSort = 0;
    float MaxAttackRange = 0.0f;
    float PrefAttackDist = 0.0f;
    char ItemClass[kItemClassLength + 1] = {};
    std::uint32_t PartEnvMap = 0;
    CResName DefaultIcon;
    CResName DefaultModel;
    std::uint32_t CanRotateIcon = 0;
    std::uint32_t Container = 0;
    std::uint32_t GenderSpecific = 0;
    std::uint8_t InvSoundType = 0;
    std::int64_t BaseItemStatRef = -1;
    std::uint8_t RotateOnGround = 0;
    std::uint8_t TenthLBS = 0;
    std::uint8_t BaseAC = 0;
    std::uint8_t AC_Enchant = 255;
    std::uint8_t WeaponMatType = 0;
    std::uint8_t ArmorCheckPen = 0;
    std::uint8_t AmmunitionType = 0;
    std::uint32_t PoweredItem = 0;
    CExoText PoweredSnd;
    CExoText PowerUpSnd;
    CExoText PowerDownSnd;
    std::uint8_t ItemType = 0;
    std::uint8_t DEXBONUS = 255;
    std::uint8_t BodyVar = 1;
    std::uint16_t SpecFeat = 0;
    std::uint16_t FocFeat = 0;
    std::uint8_t TinnikOrHuman = 0;
    std::uint32_t DenySubrace = 0;
    CExoText ArmorType;
    // Not a column: item prices are multiplied by it; the party table saves
    // and restores it per row.
    float CostMultiplier = 1.0f;

private:
    CResName FormatName(const char* prefix, int number, char letter) const;

    std::vector<std::uint16_t> m_requiredFeats;
};

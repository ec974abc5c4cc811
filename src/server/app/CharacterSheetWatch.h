// What a player watches of the character sheet and the inventory panel: the
// creature and page of the open sheet with a snapshot of the figures last
// sent, and whether the inventory panel is open with what was last sent of
// the inventory. The player record owns both; the game-object update writer
// asks CQVSPlayer::ComputeSheetChanges which groups of figures to send.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "game/CGameObject.h"

class CQVCombatInfoData;

// The figures last sent. A fresh snapshot holds -20 in every figure (236 in
// each byte, 65516 in the armour class) so that the first comparison finds
// them all changed.
struct CharacterSheetSnapshot {
    static constexpr std::uint8_t kFreshByte = 236;
    static constexpr std::int32_t kFreshValue = -20;
    static constexpr std::size_t kAbilities = 6;

    CharacterSheetSnapshot();
    ~CharacterSheetSnapshot();

    std::vector<std::uint16_t> featList;
    std::vector<std::uint16_t> secondFeatList;
    ObjectId creature = kInvalidObjectId;
    // Bit i set when skill i differed at the last comparison.
    std::uint32_t skillChangeBits = 0;
    std::array<std::uint8_t, kAbilities> effectiveAbilities{};
    std::array<std::uint8_t, kAbilities> baseAbilities{};
    std::array<std::uint8_t, kAbilities> abilityEffectBonuses{};
    // The Dexterity modifier as the body armour caps it less the uncapped one.
    std::int8_t dexterityArmourCut = 0;
    std::uint8_t fortitude = kFreshByte;
    std::uint8_t will = kFreshByte;
    std::uint8_t reflex = kFreshByte;
    std::int32_t experience = kFreshValue;
    std::int32_t secondAttackFlag = kFreshValue;
    std::uint8_t baseAttackBonus = kFreshByte;
    std::uint16_t armourClass = static_cast<std::uint16_t>(kFreshValue);
    std::unique_ptr<CQVCombatInfoData> combatInfo;
    std::vector<std::uint8_t> skillRanks;
};

struct CharacterSheetWatch {
    static constexpr std::uint8_t kMainPage = 0;
    static constexpr std::uint8_t kSkillsPage = 1;
    static constexpr std::uint8_t kFeatsPage = 2;
    static constexpr std::uint8_t kNoPage = 255;

    ObjectId watchedCreature = kInvalidObjectId;
    std::uint8_t page = kNoPage;
    std::unique_ptr<CharacterSheetSnapshot> snapshot;
};

// What was last sent of the player's inventory: the 18 equipment slots' item
// ids and values, and the item entries; and whether the panel is open.
struct InventoryPanelWatch {
    static constexpr std::size_t kSlots = 18;

    std::array<ObjectId, kSlots> slotItems;
    std::array<std::int32_t, kSlots> slotValues;
    std::vector<ObjectId> items;
    std::int32_t open = 0;

    InventoryPanelWatch() { Reset(); }
    // Every slot id invalid, every value -1, no items.
    void Reset();
};

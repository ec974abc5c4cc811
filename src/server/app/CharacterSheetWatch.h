// What a player watches of the character sheet: the creature and page of
// the open sheet with a snapshot of the figures last sent. The player record
// owns it; the game-object update writer asks
// CQVSPlayer::ComputeSheetChanges which groups of figures to send.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "game/CGameObject.h"

class CQVCombatInfoData;
class CQVSCreature;

// A creature's main-page figures as the sheet compares, sends and keeps
// them: the abilities (effective, stored, and the effects' share of each),
// what the body armour cuts off the Dexterity modifier, the saves with
// effects, experience, base attack bonus with the second attack flag, and
// the armour class.
struct CharacterSheetFigures {
    static constexpr std::size_t kAbilities = 6;

    // The armour class is worked out afresh, so only with armourClass.
    static CharacterSheetFigures Of(CQVSCreature& creature, bool armourClass);

    std::array<std::uint8_t, kAbilities> effectiveAbilities{};
    std::array<std::uint8_t, kAbilities> baseAbilities{};
    std::array<std::uint8_t, kAbilities> abilityEffectBonuses{};
    std::int8_t dexterityArmourCut = 0;
    std::uint8_t fortitude = 0;
    std::uint8_t will = 0;
    std::uint8_t reflex = 0;
    std::int32_t experience = 0;
    std::int32_t secondAttackFlag = 0;
    std::uint8_t baseAttackBonus = 0;
    std::uint16_t armourClass = 0;
};

// The figures last sent. A fresh snapshot holds -20 in every figure (236 in
// each byte, 65516 in the armour class) so that the first comparison finds
// them all changed.
struct CharacterSheetSnapshot {
    static constexpr std::uint8_t kFreshByte = 236;
    static constexpr std::int32_t kFreshValue = -20;

    CharacterSheetSnapshot();
    ~CharacterSheetSnapshot();

    std::vector<std::uint16_t> featList;
    std::vector<std::uint16_t> secondFeatList;
    ObjectId creature = kInvalidObjectId;
    // Bit i set when skill i differed at the last comparison.
    std::uint32_t skillChangeBits = 0;
    CharacterSheetFigures figures;
    std::unique_ptr<CQVCombatInfoData> combatInfo;
    std::vector<std::uint8_t> skillRanks;
};

struct CharacterSheetWatch {
    static constexpr std::uint8_t kMainPage = 0;
    static constexpr std::uint8_t kSkillsPage = 1;
    static constexpr std::uint8_t kFeatsPage = 2;
    static constexpr std::uint8_t kNoPage = 255;
    // The groups of figures a comparison reports and an update carries.
    static constexpr std::uint32_t kAbilitiesChanged = 1;
    static constexpr std::uint32_t kFortitudeChanged = 2;
    static constexpr std::uint32_t kWillChanged = 4;
    static constexpr std::uint32_t kReflexChanged = 8;
    static constexpr std::uint32_t kExperienceChanged = 16;
    static constexpr std::uint32_t kAttackBonusChanged = 32;
    static constexpr std::uint32_t kCombatInfoChanged = 64;
    static constexpr std::uint32_t kSkillsChanged = 128;
    static constexpr std::uint32_t kFeatsChanged = 512;
    static constexpr std::uint32_t kArmourClassChanged = 0x400;
    // The skill change bits are one 32-bit word.
    static constexpr std::uint32_t kMaxFlaggedSkills = 32;

    ObjectId watchedCreature = kInvalidObjectId;
    std::uint8_t page = kNoPage;
    std::unique_ptr<CharacterSheetSnapshot> snapshot;
};

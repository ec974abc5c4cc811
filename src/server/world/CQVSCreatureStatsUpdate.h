// What a player's client was last told of the statistics of a creature it
// controls. The server keeps one per player and creature, fills a fresh one
// with CQVSCreatureStatistics::WriteUpdateSnapshot for the parts it means to
// send, and sends only what differs from the one kept.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "game/CGameObject.h"
#include "server/rules/CQVCombatInfoData.h"

struct CQVSCreatureStatsUpdate {
    // A value no real figure takes, so that a first comparison finds every
    // figure changed.
    static constexpr std::uint8_t kUnsent = 0xEC;

    std::array<std::uint8_t, 6> Abilities{kUnsent, kUnsent, kUnsent, kUnsent, kUnsent, kUnsent};
    std::array<std::uint8_t, 6> BaseAbilities{kUnsent, kUnsent, kUnsent, kUnsent, kUnsent, kUnsent};
    std::array<std::int8_t, 6> AbilityEffectBonuses{};
    // The armour-capped Dexterity modifier less the effective one.
    std::int8_t DexterityCapPenalty = 0;
    std::int8_t FortitudeSave = 0;
    std::int8_t WillSave = 0;
    std::int8_t ReflexSave = 0;
    std::uint32_t Experience = 0;
    std::uint8_t BaseAttackBonus = kUnsent;
    std::int32_t UnarmedStyleFlag = 0;
    std::unique_ptr<CQVCombatInfoData> CombatInfo = std::make_unique<CQVCombatInfoData>();
    // One rank byte per skill of the rules.
    std::vector<std::uint8_t> SkillRanks;
    ObjectId CreatureId = kInvalidObjectId;
    std::vector<std::uint16_t> FeatList;
    std::vector<std::uint16_t> BonusFeatList;
    std::int16_t ArmorClass = 0;
};

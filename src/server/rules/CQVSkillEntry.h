// A skill of the rules: one row of the "Skills" table, by skill id. Skill
// ranks, the classes' skill lists, character generation and the character
// sheet read it.
#pragma once

#include <cstdint>

#include "exobase/CExoText.h"

class CQVSkillEntry {
public:
    // Bits of the flags, each bit 0 of its column's value.
    static constexpr std::uint8_t kHostileSkill = 0x01;
    static constexpr std::uint8_t kUntrained = 0x02;
    static constexpr std::uint8_t kArmorCheckPenalty = 0x04;
    static constexpr std::uint8_t kAllClassesCanUse = 0x08;
    static constexpr std::uint8_t kNPCCanUse = 0x10;
    static constexpr std::uint8_t kTinnikCanUse = 0x20;

    // The talk-table texts (main variant) of the name and description.
    CExoText GetNameText() const;
    CExoText GetDescriptionText() const;

    std::int32_t name = -1;
    std::int32_t description = 0;
    std::int32_t category = 0;
    std::int32_t maxChallengeRating = 0;
    CExoText icon;
    // An ability number, 0 strength to 5 charisma.
    std::int32_t keyAbility = 0;
    std::uint8_t flags = kAllClassesCanUse | kNPCCanUse | kTinnikCanUse;
};

// A feat of the rules: one row of the "Feat" table, by feat id. Creature
// statistics, level-up, character generation, the character sheet, item
// descriptions and the class tables read it; nothing changes it after the
// rules object loads it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "exobase/CExoText.h"
#include "resources/CResName.h"

class CQVFeatEntry {
public:
    // Bits of the flags.
    static constexpr std::uint8_t kGainMultiple = 0x01;
    static constexpr std::uint8_t kAllClassesCanUse = 0x02;
    static constexpr std::uint8_t kTargetSelf = 0x04;
    static constexpr std::uint8_t kHostileFeat = 0x08;
    static constexpr std::uint8_t kRowPresent = 0x10;

    // 0xFFFF in a feat or skill field names none.
    static constexpr std::uint16_t kNone = 0xFFFF;
    static constexpr std::uint8_t kNoMasterFeat = 255;
    static constexpr int kAlternativePrereqCount = 5;

    // The talk-table texts (main variant) of the name and description.
    CExoText GetNameText() const;
    CExoText GetDescriptionText() const;

    bool IsPresent() const { return (flags & kRowPresent) != 0; }
    // Both prerequisite feats that are set are held, and one of the
    // alternatives when any is set.
    bool HasPrerequisites(const std::function<bool(std::uint16_t)>& held) const;

    std::int32_t successor = -1;
    std::int32_t spellId = -1;
    std::int32_t name = -1;
    std::int32_t description = -1;
    std::int32_t category = 0;
    std::int32_t maxChallengeRating = 0;
    CResName icon;
    std::uint8_t flags = kRowPresent;
    std::uint8_t minAttackBonus = 0;
    std::uint8_t minCharacterLevel = 0;
    std::uint8_t minStrength = 0;
    std::uint8_t minDexterity = 0;
    std::uint8_t minIntelligence = 0;
    std::uint8_t minWisdom = 0;
    // The table's "MinSpellLvl" column does not set it.
    std::uint8_t minSpellLevel = 0;
    std::uint8_t usesPerDay = 0;
    std::uint8_t masterFeat = kNoMasterFeat;
    std::uint16_t prereqFeat1 = kNone;
    std::uint16_t prereqFeat2 = kNone;
    std::array<std::uint16_t, kAlternativePrereqCount> orReqFeats{kNone, kNone, kNone, kNone,
                                                                  kNone};
    std::uint16_t requiredSkill = kNone;
};

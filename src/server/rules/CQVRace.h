// A racial type of the rules: one row of the "RacialTypes" table, by race
// id: the race's names, ability adjustments, favoured class, age, default
// appearance and the feats every member of the race has. Character
// generation, creature statistics, the character sheet and the talk table's
// race tokens read it.
#pragma once

#include <cstdint>
#include <vector>

#include "exobase/CExoText.h"

class CQVRace {
public:
    // The favoured class of a race that favours none: any class.
    static constexpr std::uint8_t kAnyClass = 255;

    // Reads the feat ids of the table's "FeatIndex" column, one per row (an
    // empty cell gives feat 0), replacing any earlier list. A table that
    // cannot be read gives none.
    void LoadFeatTable(const CExoText& tableName);
    // False for a race without a racial feat table.
    bool HasFeat(std::uint32_t featId) const;

    // The talk-table texts (main variant) of the names.
    CExoText GetNameText() const;
    CExoText GetConverNameText() const;
    CExoText GetConverNameLowerText() const;

    std::uint16_t GetRacialFeatCount() const
    {
        return static_cast<std::uint16_t>(racialFeats.size());
    }

    std::int32_t name = -1;
    std::int32_t converName = 0;
    std::int32_t converNameLower = 0;
    std::int32_t pluralName = -1;
    std::int32_t description = -1;
    std::int32_t biography = -1;
    // Added to 8-bit scores in 8-bit arithmetic, in this (not the ability
    // number) order.
    std::int8_t strengthAdjust = 0;
    std::int8_t dexterityAdjust = 0;
    std::int8_t intelligenceAdjust = 0;
    std::int8_t charismaAdjust = 0;
    std::int8_t wisdomAdjust = 0;
    std::int8_t constitutionAdjust = 0;
    std::uint8_t endurance = 0;
    std::uint8_t favoredClass = kAnyClass;
    bool playerRace = false;
    std::vector<std::uint16_t> racialFeats;
    std::int32_t age = 0;
    // A row of the "Appearance" table.
    std::uint16_t appearance = 0;
};

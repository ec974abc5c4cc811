// The client statistics the character-generation and level-up screens work
// on: a new one starts every ability at 8 with 30 points to spend, and it
// can forget every skill, feat and power choice to start them over. Every
// client creature owns one.
#pragma once

#include <cstdint>

#include "client/CQVCCreatureStats.h"

class CQVCLevelUpStats : public CQVCCreatureStats {
public:
    static constexpr std::uint16_t kStartingAbilityPoints = 30;
    static constexpr std::uint8_t kStartingAbility = 8;

    CQVCLevelUpStats();

    // Forgets every skill, feat and power choice and grants the automatic
    // feats again.
    void ResetChoices();
};

// The level-up step panel: the steps a character takes when it gains a
// level. The abilities, skills, feats and powers screens it opens in
// level-up mode hand it their choices and tell it when a step is done or
// backed out of. The steps themselves are not made yet: the panel keeps
// what the screens hand it.
#pragma once

#include <array>
#include <cstdint>

#include "gui/CQVGuiPanel.h"

class CQVGuiLevelUpPanel : public CQVGuiPanel {
public:
    using CQVGuiPanel::CQVGuiPanel;

    // The six scores chosen, in this order, and the points left unspent.
    virtual void SetAbilities(std::uint8_t strength, std::uint8_t charisma, std::uint8_t intelligence,
                              std::uint8_t wisdom, std::uint8_t constitution, std::uint8_t dexterity,
                              std::int32_t pointsLeft);
    virtual void OnAbilitiesDone() {}
    virtual void OnSkillsDone() {}
    virtual void OnFeatsDone() {}
    virtual void OnPowersDone() {}
    virtual void OnStepCancelled() {}

    // Strength, Charisma, Intelligence, Wisdom, Constitution, Dexterity.
    const std::array<std::uint8_t, 6>& GetAbilities() const { return m_abilities; }
    std::int32_t GetAbilityPointsLeft() const { return m_abilityPointsLeft; }

private:
    std::array<std::uint8_t, 6> m_abilities{};
    std::int32_t m_abilityPointsLeft = 0;
};

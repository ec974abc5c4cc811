#include "gui/frontend/CQVGuiLevelUpPanel.h"

void CQVGuiLevelUpPanel::SetAbilities(std::uint8_t strength, std::uint8_t charisma, std::uint8_t intelligence,
                                      std::uint8_t wisdom, std::uint8_t constitution, std::uint8_t dexterity,
                                      std::int32_t pointsLeft)
{
    m_abilities = {strength, charisma, intelligence, wisdom, constitution, dexterity};
    m_abilityPointsLeft = pointsLeft;
}

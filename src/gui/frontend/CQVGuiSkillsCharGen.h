// The screen on which skill points are spent on ranks: character
// generation's third custom step, and level-up's skills step. The opener
// sets its owner and adds it as a modal full-screen panel; accepting reports
// the step done to the owner, backing out lets the owner mark its step again.
#pragma once

#include <cstdint>

#include "gui/CQVGuiPanel.h"

class CQVCCreature;

class CQVGuiSkillsCharGen : public CQVGuiPanel {
public:
    CQVGuiSkillsCharGen(CQVGuiDirector* director, CQVCCreature* creature, std::int32_t levelUp);

    void HandleInputEvent(std::int32_t event, bool pressed) override;

    // The custom panel in character generation.
    void SetOwner(CQVGuiPanel* owner) { m_owner = owner; }
    CQVGuiPanel* GetOwner() const { return m_owner; }
    CQVCCreature* GetCreature() const { return m_creature; }
    std::int32_t IsLevelUp() const { return m_levelUp; }

private:
    CQVCCreature* m_creature = nullptr;
    CQVGuiPanel* m_owner = nullptr;
    std::int32_t m_levelUp = 0;
};

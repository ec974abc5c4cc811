// The feats step: character generation's fourth custom step, and
// level-up's feats step. The opener sets its owner and adds it as a modal
// full-screen panel; accepting reports the step done to the owner, backing
// out lets the owner mark its step again.
#pragma once

#include <cstdint>

#include "gui/CQVGuiPanel.h"

class CQVCCreature;

class CQVGuiFeatsCharGen : public CQVGuiPanel {
public:
    CQVGuiFeatsCharGen(CQVGuiDirector* director, CQVCCreature* creature, std::int32_t levelUp, std::int32_t bonus);

    void HandleInputEvent(std::int32_t event, bool pressed) override;

    // The custom panel in character generation.
    void SetOwner(CQVGuiPanel* owner) { m_owner = owner; }
    CQVGuiPanel* GetOwner() const { return m_owner; }
    CQVCCreature* GetCreature() const { return m_creature; }
    std::int32_t IsLevelUp() const { return m_levelUp; }
    std::int32_t IsBonus() const { return m_bonus; }

private:
    CQVCCreature* m_creature = nullptr;
    CQVGuiPanel* m_owner = nullptr;
    std::int32_t m_levelUp = 0;
    std::int32_t m_bonus = 0;
};

#include "gui/frontend/CQVGuiSkillsCharGen.h"

#include "gui/frontend/CQVGuiCharGenSteps.h"
#include "gui/frontend/CQVGuiCustomPanel.h"

CQVGuiSkillsCharGen::CQVGuiSkillsCharGen(CQVGuiDirector* director, CQVCCreature* creature, std::int32_t levelUp)
    : CQVGuiPanel(director), m_creature(creature), m_levelUp(levelUp)
{
}

void CQVGuiSkillsCharGen::HandleInputEvent(std::int32_t event, bool pressed)
{
    if (!ReportStepKeys(*this, m_owner, event, pressed, &CQVGuiCustomPanel::OnSkillsDone))
        CQVGuiPanel::HandleInputEvent(event, pressed);
}

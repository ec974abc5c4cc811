#include "gui/frontend/CQVGuiAbilitiesCharGen.h"

#include "gui/frontend/CQVGuiCharGenSteps.h"
#include "gui/frontend/CQVGuiCustomPanel.h"

CQVGuiAbilitiesCharGen::CQVGuiAbilitiesCharGen(CQVGuiDirector* director, CQVCCreature* creature, std::int32_t levelUp)
    : CQVGuiPanel(director), m_creature(creature), m_levelUp(levelUp)
{
}

void CQVGuiAbilitiesCharGen::HandleInputEvent(std::int32_t event, bool pressed)
{
    if (!ReportStepKeys(*this, m_owner, event, pressed, &CQVGuiCustomPanel::OnAbilitiesDone))
        CQVGuiPanel::HandleInputEvent(event, pressed);
}

#include "gui/frontend/CQVGuiFeatsCharGen.h"

#include "gui/frontend/CQVGuiCharGenSteps.h"
#include "gui/frontend/CQVGuiCustomPanel.h"

CQVGuiFeatsCharGen::CQVGuiFeatsCharGen(CQVGuiDirector* director, CQVCCreature* creature, std::int32_t levelUp,
                                       std::int32_t bonus)
    : CQVGuiPanel(director), m_creature(creature), m_levelUp(levelUp), m_bonus(bonus)
{
}

void CQVGuiFeatsCharGen::HandleInputEvent(std::int32_t event, bool pressed)
{
    if (!ReportStepKeys(*this, m_owner, event, pressed, &CQVGuiCustomPanel::OnFeatsDone))
        CQVGuiPanel::HandleInputEvent(event, pressed);
}

#include "gui/ingame/CQVGuiMainInterface.h"

#include <algorithm>

CQVGuiMainInterface::CQVGuiMainInterface(CQVGuiDirector* director) : CQVGuiPanel(director) {}

CQVGuiMainInterface::~CQVGuiMainInterface() = default;

std::int32_t CQVGuiMainInterface::ClassifyTargetControl(const CQVGuiControl* control) const
{
    if (control == nullptr)
        return kNotTargetControl;
    if (std::find(m_targetNameControls.begin(), m_targetNameControls.end(), control) != m_targetNameControls.end())
        return kTargetNameControl;
    if (std::find(m_targetColumnControls.begin(), m_targetColumnControls.end(), control) !=
        m_targetColumnControls.end())
        return kTargetColumnControl;
    return kNotTargetControl;
}

const std::vector<CQVCActionMenuEntry>& CQVGuiMainInterface::GetTargetActions(std::size_t column) const
{
    static const std::vector<CQVCActionMenuEntry> none;
    return column < kTargetColumns ? m_targetActions[column] : none;
}

void CQVGuiMainInterface::UpdateActionLists()
{
    // The lists are rebuilt with the columns they fill; until the display
    // binds its columns there is nothing to fill.
    for (std::vector<CQVCActionMenuEntry>& list : m_targetActions) {
        for (CQVCActionMenuEntry& entry : list)
            entry.Clear();
        list.clear();
    }
}

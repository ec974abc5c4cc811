// The upgrade selection: which item to upgrade at a workbench. The in-game
// director makes one for each showing and deletes it as it closes.
#pragma once

#include "game/CGameObject.h"
#include "gui/CQVGuiPanel.h"

class CQVGuiUpgradeSelection : public CQVGuiPanel {
public:
    // The workbench is a server item, or the invalid id for none.
    CQVGuiUpgradeSelection(CQVGuiDirector* director, ObjectId workbench)
        : CQVGuiPanel(director), m_workbench(workbench)
    {
    }

    ObjectId GetWorkbench() const { return m_workbench; }

private:
    ObjectId m_workbench = kInvalidObjectId;
};

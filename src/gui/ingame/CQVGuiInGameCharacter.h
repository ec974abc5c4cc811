// The character page of the in-game menu (page 2): a party member's
// statistics and its level-up. The in-game director makes it with the in-game
// panels and owns it.
#pragma once

#include <cstdint>

#include "gui/CQVGuiPanel.h"

class CQVGuiInGameCharacter : public CQVGuiPanel {
public:
    explicit CQVGuiInGameCharacter(CQVGuiDirector* director) : CQVGuiPanel(director) {}

    // Asked to open the level-up screen, telling it whether a script asked.
    void OpenLevelUp(bool fromScript)
    {
        m_levelUpRequested = true;
        m_levelUpFromScript = fromScript;
    }
    bool IsLevelUpRequested() const { return m_levelUpRequested; }
    bool IsLevelUpFromScript() const { return m_levelUpFromScript; }

private:
    bool m_levelUpRequested = false;
    bool m_levelUpFromScript = false;
};

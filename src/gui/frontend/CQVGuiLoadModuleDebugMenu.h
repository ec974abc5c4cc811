// The developer's menu that lists every module found in the module folders
// ("MODULES:" and the live folders' modules) and sends the game to the one
// chosen, as a transition would. The list is read as the menu is made. The
// in-game director makes it with the in-game panels and owns it; the
// console's "modulemenu" shows it while cheats are on.
#pragma once

#include <cstdint>

#include "gui/CQVGuiLabel.h"
#include "gui/CQVGuiListBox.h"
#include "gui/CQVGuiPanel.h"

class CQVGuiLoadModuleDebugMenu : public CQVGuiPanel {
public:
    explicit CQVGuiLoadModuleDebugMenu(CQVGuiDirector* director);
    ~CQVGuiLoadModuleDebugMenu() override;

    // Every entry's accept (39 and 45), pressed: the menu closes and the
    // server changes to the entry's module on its next frame.
    void OnModuleChosen(CQVGuiControl* control);
    // 40 and 46 close the menu; up and down play the list's sound. Every
    // event then reaches the list.
    void HandleInputEvent(std::int32_t event, bool pressed) override;

    CQVGuiListBox& GetList() { return m_list; }
    CQVGuiLabel& GetBuildLabel() { return m_buildLabel; }

private:
    void Hide();

    CQVGuiListBox m_list;
    CQVGuiLabel m_buildLabel;
};

// The item-creation debug menu's first level: Back, then every base item
// type of the rules' table in table order, each captioned with its name, or
// "No StrRef: " and its "BASEITEMS" label when it has no name. Choosing a
// type closes it and shows that type's templates (CQVGuiCreateItemSubMenu).
// The in-game director makes it with the in-game panels, shows it while
// its debug mode is on and owns it.
#pragma once

#include <cstdint>

#include "gui/CQVGuiLabel.h"
#include "gui/CQVGuiListBox.h"
#include "gui/CQVGuiPanel.h"

class CQVGuiCreateItemMenu : public CQVGuiPanel {
public:
    explicit CQVGuiCreateItemMenu(CQVGuiDirector* director);
    ~CQVGuiCreateItemMenu() override;

    // Cancel (40, 46) closes the menu; up and down (49, 61, 50, 62) play GUI
    // sound 1. Every event then goes on to the list.
    void HandleInputEvent(std::int32_t event, bool pressed) override;

    void OnBack(CQVGuiControl* row);
    // Row k (k >= 1) stands for base item type k - 1.
    void OnBaseItemChosen(CQVGuiControl* row);

    CQVGuiListBox& GetOptionsList() { return m_optionsList; }
    CQVGuiLabel& GetBuildLabel() { return m_buildLabel; }

private:
    CQVGuiListBox m_optionsList;
    CQVGuiLabel m_buildLabel;
};

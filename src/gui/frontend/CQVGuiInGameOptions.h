// The options page of the in-game menu (page 7). The in-game director makes
// it with the in-game panels and owns it. So far it offers its first two
// buttons, which open the save and load screen in load or save mode over
// the page, and its exit button, which leaves the menu; the options are
// written to the settings file as the page is left and before the save and
// load screen opens.
#pragma once

#include "gui/CQVGuiButton.h"
#include "gui/CQVGuiLabel.h"
#include "gui/CQVGuiPanel.h"

class CQVGuiInGameOptions : public CQVGuiPanel {
public:
    explicit CQVGuiInGameOptions(CQVGuiDirector* director);
    ~CQVGuiInGameOptions() override;

    // 40, 45, 46 and 223 leave the menu; 53 and 54 (the page switches)
    // write the options. Every event then reaches the focused control.
    void HandleInputEvent(std::int32_t event, bool pressed) override;
    void OnActivate() override;
    void OnDeactivate() override;

    CQVGuiButton& GetLoadGameButton() { return m_loadGameButton; }
    CQVGuiButton& GetSaveGameButton() { return m_saveGameButton; }
    CQVGuiButton& GetExitButton() { return m_exitButton; }

private:
    void OnLoadGameButton(CQVGuiControl* control);
    void OnSaveGameButton(CQVGuiControl* control);
    void OpenSaveLoad(bool saveMode);
    void SaveOptions();

    CQVGuiButton m_loadGameButton;
    CQVGuiButton m_saveGameButton;
    CQVGuiButton m_exitButton;
    CQVGuiLabel m_titleLabel;
};

// The options page of the in-game menu (page 7). The in-game director makes
// it with the in-game panels and owns it. Its column of eight buttons opens
// the save and load screen in load or save mode, the gameplay, feedback,
// auto-pause, graphics and sound options over the page, or asks whether to
// leave the game for the title; the list beside them explains the
// highlighted one. The options reach the settings file whenever the page is
// left, before the save and load screen opens and before the quit question.
#pragma once

#include <array>
#include <cstdint>

#include "gui/CQVGuiButton.h"
#include "gui/CQVGuiLabel.h"
#include "gui/CQVGuiListBox.h"
#include "gui/CQVGuiPanel.h"

class CQVGuiMessageBox;

class CQVGuiInGameOptions : public CQVGuiPanel {
public:
    // The menu buttons, in the column's order.
    enum Button : std::int32_t {
        kLoadGame,
        kSaveGame,
        kGameplay,
        kFeedback,
        kAutoPause,
        kGraphics,
        kSound,
        kQuit,
        kButtonCount
    };
    // The description each button's highlight shows.
    static constexpr std::array<std::uint32_t, kButtonCount> kDescriptions{42300, 42301, 48006, 48537,
                                                                           48572, 48010, 48012, 42302};
    static constexpr std::uint32_t kQuitQuestion = 42348;

    explicit CQVGuiInGameOptions(CQVGuiDirector* director);
    ~CQVGuiInGameOptions() override;

    // 40, 45, 46 and 223 leave the menu; 53 and 54 (the page switches)
    // write the options. Every event then reaches the focused control.
    void HandleInputEvent(std::int32_t event, bool pressed) override;
    // The menu button under the pointer takes the focus; without one the
    // focus stays, or goes to BTN_LOADGAME when there is none.
    void OnActivate() override;
    void OnDeactivate() override;

    void ShowDescription(std::uint32_t stringRef);

    CQVGuiButton& GetButton(Button button) { return m_buttons[static_cast<std::size_t>(button)]; }
    CQVGuiButton& GetLoadGameButton() { return GetButton(kLoadGame); }
    CQVGuiButton& GetSaveGameButton() { return GetButton(kSaveGame); }
    CQVGuiButton& GetExitButton() { return m_exitButton; }
    CQVGuiListBox& GetDescriptionList() { return m_descriptionList; }
    CQVGuiLabel& GetDescription() { return m_description; }

private:
    // The button's place in the column; -1 for any other control.
    std::int32_t ButtonIndex(const CQVGuiControl* control) const;
    void OnButtonHighlight(CQVGuiControl* control);
    void OnLoadGameButton(CQVGuiControl* control);
    void OnSaveGameButton(CQVGuiControl* control);
    // The button's accept opens the option panel over the page.
    template <typename Panel>
    void BindOpener(Button button);
    void OnQuitButton(CQVGuiControl* control);
    void OnQuitConfirmed(CQVGuiMessageBox& box, void* user);
    void OpenSaveLoad(bool saveMode);
    // Over this page, modal and centred, with its open sound.
    void OpenPanel(CQVGuiPanel* panel);
    void SaveOptions();

    std::array<CQVGuiButton, kButtonCount> m_buttons;
    CQVGuiButton m_exitButton;
    CQVGuiLabel m_titleLabel;
    CQVGuiLabel m_description;
    CQVGuiListBox m_descriptionList;
};

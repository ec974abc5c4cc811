// The options screen the main menu opens over itself: the hub of the option
// panels (gameplay, feedback, auto-pause, graphics and sound), each button
// showing its help in the description area as it is highlighted. Every
// close writes the options to the settings file.
#pragma once

#include "gui/CQVGuiButton.h"
#include "gui/CQVGuiLabel.h"
#include "gui/CQVGuiListBox.h"
#include "gui/CQVGuiPanel.h"

class CQVGuiOptionsMain : public CQVGuiPanel {
public:
    // Help strings of the option buttons.
    static constexpr std::uint32_t kGameplayHelp = 48006;
    static constexpr std::uint32_t kFeedbackHelp = 48537;
    static constexpr std::uint32_t kAutoPauseHelp = 48572;
    static constexpr std::uint32_t kGraphicsHelp = 48010;
    static constexpr std::uint32_t kSoundHelp = 48012;
    // The buttons sit this far below their layout places.
    static constexpr std::int32_t kButtonDrop = 20;

    // Whether the device offers any of the graphics options (shadows,
    // grass, gamma, a high-resolution tablet screen): the renderer's answer,
    // unless a query is set in its place (null puts the renderer's back).
    using GraphicsQuery = bool (*)();
    static bool OffersGraphicsOptions();
    static void SetGraphicsQuery(GraphicsQuery query);

    explicit CQVGuiOptionsMain(CQVGuiDirector* director);
    ~CQVGuiOptionsMain() override;

    // 40 and 46 close the screen and save the options; 45 plays the closing
    // sound; 57 and 58 scroll the description. Every event then reaches
    // the focused control.
    void HandleInputEvent(std::int32_t event, bool pressed) override;

    // The control's help in the description area.
    void ShowDescription(std::uint32_t stringRef);

    CQVGuiButton& GetGameplayButton() { return m_gameplayButton; }
    CQVGuiButton& GetFeedbackButton() { return m_feedbackButton; }
    CQVGuiButton& GetAutoPauseButton() { return m_autoPauseButton; }
    CQVGuiButton& GetGraphicsButton() { return m_graphicsButton; }
    CQVGuiButton& GetSoundButton() { return m_soundButton; }
    CQVGuiButton& GetBackButton() { return m_backButton; }
    CQVGuiListBox& GetDescriptionList() { return m_descriptionList; }

private:
    void OnHighlight(CQVGuiControl* control);
    void OnGameplay(CQVGuiControl* control);
    void OnFeedback(CQVGuiControl* control);
    void OnAutoPause(CQVGuiControl* control);
    void OnGraphics(CQVGuiControl* control);
    void OnSound(CQVGuiControl* control);

    CQVGuiButton m_gameplayButton;
    CQVGuiButton m_feedbackButton;
    CQVGuiButton m_autoPauseButton;
    CQVGuiButton m_graphicsButton;
    CQVGuiButton m_soundButton;
    CQVGuiLabel m_descriptionLabel;
    CQVGuiLabel m_titleLabel;
    CQVGuiButton m_backButton;
    CQVGuiListBox m_descriptionList;
};

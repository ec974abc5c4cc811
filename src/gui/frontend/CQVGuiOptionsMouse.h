// The mouse options: the pointer sensitivity of the cameras and the swap of
// the mouse buttons. The swap is written to the settings file at each
// toggle; the sensitivity goes with the other options when they are saved.
#pragma once

#include "gui/CQVGuiButton.h"
#include "gui/CQVGuiLabel.h"
#include "gui/CQVGuiListBox.h"
#include "gui/CQVGuiOptionsCheckbox.h"
#include "gui/CQVGuiPanel.h"
#include "gui/CQVGuiSlider.h"

class CQVGuiOptionsMouse : public CQVGuiPanel {
public:
    static constexpr std::uint32_t kSensitivityHelp = 48013;
    static constexpr std::uint32_t kReverseButtonsHelp = 48450;

    explicit CQVGuiOptionsMouse(CQVGuiDirector* director);
    ~CQVGuiOptionsMouse() override;

    // 40 and 46 close the panel; 45 toggles the focused check box; 57 and
    // 58 scroll the description. Every event then reaches the focused
    // control.
    void HandleInputEvent(std::int32_t event, bool pressed) override;

    // The slider and the check box from the options.
    void Refresh();
    void ShowDescription(std::uint32_t stringRef);

    CQVGuiSlider& GetSensitivitySlider() { return m_sensitivitySlider; }
    CQVGuiOptionsCheckbox& GetReverseButtonsBox() { return m_reverseButtonsBox; }
    CQVGuiListBox& GetDescriptionList() { return m_descriptionList; }
    CQVGuiButton& GetBackButton() { return m_backButton; }
    CQVGuiButton& GetDefaultButton() { return m_defaultButton; }

private:
    void OnHighlight(CQVGuiControl* control);
    void OnSliderHighlight(CQVGuiControl* control);
    void OnSliderUnhighlight(CQVGuiControl* control);
    void OnSensitivityChanged(CQVGuiControl* control);
    // Inverts "Reverse Mouse Buttons" and writes it to the settings file.
    void OnReverseButtons(CQVGuiControl* control);
    void OnReset(CQVGuiControl* control);

    CQVGuiLabel m_descriptionLabel;
    CQVGuiLabel m_titleLabel;
    CQVGuiListBox m_descriptionList;
    CQVGuiButton m_backButton;
    CQVGuiButton m_defaultButton;
    CQVGuiSlider m_sensitivitySlider;
    CQVGuiLabel m_sensitivityLabel;
    CQVGuiOptionsCheckbox m_reverseButtonsBox;
};

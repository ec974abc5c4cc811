// The feedback options: seven check boxes in a list (hints, subtitles, the
// minimap and the like), each switching its bit of the options' flag word
// at once. The defaults button resets the seven; nothing is saved as the
// panel closes, the opener saves the options.
#pragma once

#include <array>

#include "gui/CQVGuiButton.h"
#include "gui/CQVGuiLabel.h"
#include "gui/CQVGuiListBox.h"
#include "gui/CQVGuiPanel.h"

class CQVGuiOptionsFeedback : public CQVGuiPanel {
public:
    struct Row {
        std::uint32_t caption;
        std::uint32_t help;
        std::uint16_t bit;
    };
    static constexpr std::int32_t kRowCount = 7;
    // The rows in list order: "Hide Unequippable", "Tutorial Popups",
    // "Subtitles", "Mini Map", "Floating Numbers", "Status Summary" and
    // "Hide InGame GUI".
    static const std::array<Row, kRowCount> kRows;
    static constexpr std::int32_t kMiniMapRow = 3;

    explicit CQVGuiOptionsFeedback(CQVGuiDirector* director);
    ~CQVGuiOptionsFeedback() override;

    // 40 and 46 close the panel; 45 toggles the focused check box; 57 and
    // 58 scroll the description. Every event then reaches the focused
    // control.
    void HandleInputEvent(std::int32_t event, bool pressed) override;

    // The seven check boxes into the list, owned by it; none without the
    // options.
    void BuildOptionList();
    // Each box shows its bit.
    void Refresh();
    void ShowDescription(std::uint32_t stringRef);

    CQVGuiListBox& GetOptionList() { return m_optionList; }
    CQVGuiListBox& GetDescriptionList() { return m_descriptionList; }
    CQVGuiButton& GetBackButton() { return m_backButton; }
    CQVGuiButton& GetDefaultButton() { return m_defaultButton; }

private:
    void OnHighlight(CQVGuiControl* control);
    void OnRowToggled(CQVGuiControl* control);
    void OnReset(CQVGuiControl* control);

    CQVGuiListBox m_optionList;
    CQVGuiLabel m_titleLabel;
    CQVGuiLabel m_descriptionLabel;
    CQVGuiListBox m_descriptionList;
    CQVGuiButton m_backButton;
    CQVGuiButton m_defaultButton;
};

// The gameplay options: the difficulty (a row of "difficultyopt", the last
// row never offered), six switches, the pointer's sensitivity and the ways
// into the key mapping and mouse panels. Every change goes straight into
// the client options; the menu that opened the panel writes them to the
// settings file when it is left. Opened over the in-game options page and
// the title's options, modal and centred.
#pragma once

#include <cstdint>

#include "gui/CQVGuiButton.h"
#include "gui/CQVGuiLabel.h"
#include "gui/CQVGuiListBox.h"
#include "gui/CQVGuiOptionsCheckbox.h"
#include "gui/CQVGuiPanel.h"
#include "gui/CQVGuiSlider.h"

class CQVClientOptions;

class CQVGuiInGameGameplay : public CQVGuiPanel {
public:
    // The descriptions the highlights show.
    static constexpr std::uint32_t kDifficultyHelp = 42265;
    static constexpr std::uint32_t kAutoLevelUpHelp = 42266;
    static constexpr std::uint32_t kMouseLookHelp = 48014;
    static constexpr std::uint32_t kAutoSaveHelp = 38038;
    static constexpr std::uint32_t kReverseMinigameHelp = 48213;
    static constexpr std::uint32_t kCombatMovementHelp = 42484;
    // Auto-run shares the mouse look's text.
    static constexpr std::uint32_t kAutoRunHelp = 48014;
    static constexpr std::uint32_t kSensitivityHelp = 48013;
    static constexpr std::uint32_t kKeyMapHelp = 49072;
    static constexpr std::uint32_t kMouseHelp = 49071;
    // The slider and its label sit this far below where the layout puts
    // them.
    static constexpr std::int32_t kSensitivityDrop = 330;

    explicit CQVGuiInGameGameplay(CQVGuiDirector* director);
    ~CQVGuiInGameGameplay() override;

    // Cancel (40, 46) closes the panel; 45 flips a focused check box; 57
    // and 58 scroll the description. Every event then reaches the focused
    // control.
    void HandleInputEvent(std::int32_t event, bool pressed) override;

    // The controls from the options: the difficulty shown clamped into the
    // rows offered, the boxes from bits 0-5, the slider from the
    // sensitivity (kept within its range; the option stays as it is).
    void RefreshFromOptions();
    // The difficulty's name on its button and the arrows that lead
    // somewhere: none left of 0, none right of the last row offered.
    void ShowDifficulty();
    void ShowDescription(std::uint32_t stringRef);

    std::int32_t GetDifficulty() const { return m_difficulty; }
    CQVGuiButton& GetDifficultyButton() { return m_difficultyButton; }
    CQVGuiButton& GetDifficultyLeft() { return m_difficultyLeft; }
    CQVGuiButton& GetDifficultyRight() { return m_difficultyRight; }
    CQVGuiOptionsCheckbox& GetAutoLevelUpBox() { return m_autoLevelUpBox; }
    CQVGuiOptionsCheckbox& GetMouseLookBox() { return m_mouseLookBox; }
    CQVGuiOptionsCheckbox& GetAutoSaveBox() { return m_autoSaveBox; }
    CQVGuiOptionsCheckbox& GetReverseBox() { return m_reverseBox; }
    CQVGuiOptionsCheckbox& GetCombatMovementBox() { return m_combatMovementBox; }
    CQVGuiOptionsCheckbox& GetAutoRunBox() { return m_autoRunBox; }
    CQVGuiSlider& GetSensitivitySlider() { return m_sensitivitySlider; }
    CQVGuiLabel& GetSensitivityLabel() { return m_sensitivityLabel; }
    CQVGuiListBox& GetDescriptionList() { return m_descriptionList; }
    CQVGuiLabel& GetDescription() { return m_description; }
    CQVGuiButton& GetBackButton() { return m_backButton; }
    CQVGuiButton& GetDefaultButton() { return m_defaultButton; }
    CQVGuiButton& GetKeyMapButton() { return m_keyMapButton; }
    CQVGuiButton& GetMouseButton() { return m_mouseButton; }

private:
    CQVClientOptions* Options() const;
    // The rows of "difficultyopt"; 0 without the table.
    static std::int32_t DifficultyRows();
    void SetDifficulty(std::int32_t difficulty);

    void OnDifficultyLeft(CQVGuiControl* control);
    void OnDifficultyRight(CQVGuiControl* control);
    void OnDifficultyHighlight(CQVGuiControl* control);
    void OnDifficultyUnhighlight(CQVGuiControl* control);
    void OnAutoLevelUpBox(CQVGuiControl* control);
    void OnFlagBox(CQVGuiControl* control);
    void OnBoxHighlight(CQVGuiControl* control);
    void OnSliderChange(CQVGuiControl* control);
    void OnSliderHighlight(CQVGuiControl* control);
    void OnSliderUnhighlight(CQVGuiControl* control);
    void OnDefaultButton(CQVGuiControl* control);
    void OnKeyMapButton(CQVGuiControl* control);
    void OnMouseButton(CQVGuiControl* control);

    CQVGuiLabel m_description;
    CQVGuiLabel m_titleLabel;
    CQVGuiListBox m_descriptionList;
    CQVGuiButton m_difficultyButton;
    CQVGuiButton m_difficultyLeft;
    CQVGuiButton m_difficultyRight;
    CQVGuiButton m_backButton;
    CQVGuiButton m_defaultButton;
    CQVGuiButton m_keyMapButton;
    CQVGuiButton m_mouseButton;
    CQVGuiOptionsCheckbox m_autoLevelUpBox;
    CQVGuiOptionsCheckbox m_mouseLookBox;
    CQVGuiOptionsCheckbox m_autoSaveBox;
    CQVGuiOptionsCheckbox m_reverseBox;
    CQVGuiOptionsCheckbox m_combatMovementBox;
    CQVGuiOptionsCheckbox m_autoRunBox;
    CQVGuiSlider m_sensitivitySlider;
    CQVGuiLabel m_sensitivityLabel;
    std::int32_t m_difficulty = 1;
};

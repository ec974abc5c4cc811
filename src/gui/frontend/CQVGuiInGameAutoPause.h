// The auto-pause options: six check boxes for the events on which the game
// pauses itself (a combat round's end, an enemy or a mine sighted, a party
// member killed, the action menu opened, a new target selected). The boxes
// hold the choice while the panel is open; every close stores it in the
// options. The defaults button stores the defaults at once.
#pragma once

#include <array>

#include "gui/CQVGuiButton.h"
#include "gui/CQVGuiLabel.h"
#include "gui/CQVGuiListBox.h"
#include "gui/CQVGuiOptionsCheckbox.h"
#include "gui/CQVGuiPanel.h"

class CQVClientOptions;

class CQVGuiInGameAutoPause : public CQVGuiPanel {
public:
    static constexpr std::size_t kBoxCount = 6;
    // The boxes' help strings, in table order.
    static constexpr std::array<std::uint32_t, kBoxCount> kHelp = {42445, 42446, 49117, 42447, 48416, 48214};

    explicit CQVGuiInGameAutoPause(CQVGuiDirector* director);
    ~CQVGuiInGameAutoPause() override;

    // 40 and 46 store the boxes and close the panel; 45 toggles the focused
    // box. Every event then reaches the focused control.
    void HandleInputEvent(std::int32_t event, bool pressed) override;

    // Each box from its flag.
    void Refresh();
    // Each flag from its box; the options' other bits stay.
    void StoreOptions();
    void ShowDescription(std::uint32_t stringRef);

    CQVGuiOptionsCheckbox& GetEndOfRoundBox() { return m_endOfRound; }
    CQVGuiOptionsCheckbox& GetEnemySightedBox() { return m_enemySighted; }
    CQVGuiOptionsCheckbox& GetMineSightedBox() { return m_mineSighted; }
    CQVGuiOptionsCheckbox& GetPartyKilledBox() { return m_partyKilled; }
    CQVGuiOptionsCheckbox& GetActionMenuBox() { return m_actionMenu; }
    CQVGuiOptionsCheckbox& GetNewTargetBox() { return m_newTarget; }
    CQVGuiListBox& GetDescriptionList() { return m_descriptionList; }
    CQVGuiButton& GetBackButton() { return m_backButton; }
    CQVGuiButton& GetDefaultButton() { return m_defaultButton; }

private:
    // The boxes in table order.
    std::array<CQVGuiOptionsCheckbox*, kBoxCount> Boxes();
    void OnHighlight(CQVGuiControl* control);
    void OnReset(CQVGuiControl* control);

    CQVGuiOptionsCheckbox m_endOfRound;
    CQVGuiOptionsCheckbox m_enemySighted;
    CQVGuiOptionsCheckbox m_mineSighted;
    CQVGuiOptionsCheckbox m_partyKilled;
    CQVGuiOptionsCheckbox m_actionMenu;
    CQVGuiOptionsCheckbox m_newTarget;
    CQVGuiLabel m_descriptionLabel;
    CQVGuiLabel m_titleLabel;
    CQVGuiButton m_backButton;
    CQVGuiButton m_defaultButton;
    CQVGuiListBox m_descriptionList;
};

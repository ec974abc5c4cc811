// The heads-up display: the panel the in-game director shows over the game,
// with the party's portraits, the action columns, the target's box and the
// minimap. What the pointer asks of it: which of its controls belong to the
// target's box, and the actions the box offers for the target.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "client/CQVCCreatureStats.h"
#include "gui/CQVGuiPanel.h"

class CQVGuiControl;

class CQVGuiMainInterface : public CQVGuiPanel {
public:
    // The target's box shows three columns of actions, each of a main
    // button, an icon and two expanders.
    static constexpr std::size_t kTargetColumns = 3;
    static constexpr std::size_t kControlsPerColumn = 4;
    // What a control is to the target's box (ClassifyTargetControl).
    static constexpr std::int32_t kNotTargetControl = 0;
    static constexpr std::int32_t kTargetNameControl = 1;
    static constexpr std::int32_t kTargetColumnControl = 2;

    explicit CQVGuiMainInterface(CQVGuiDirector* director);
    ~CQVGuiMainInterface() override;

    // 1 for the target's name and health ("LBL_NAME", "LBL_NAMEBG",
    // "LBL_HEALTHBG", "PB_HEALTH"), 2 for any of the twelve target-column
    // controls, 0 for any other control and for none.
    std::int32_t ClassifyTargetControl(const CQVGuiControl* control) const;

    // The actions of a target column (0-2); empty past the columns.
    const std::vector<CQVCActionMenuEntry>& GetTargetActions(std::size_t column) const;
    // Rebuilds the action lists for the leader and the selected target.
    void UpdateActionLists();

protected:
    // The target box's controls, as its layout binds them (null while
    // unbound).
    std::array<CQVGuiControl*, 4> m_targetNameControls{};
    std::array<CQVGuiControl*, kTargetColumns * kControlsPerColumn> m_targetColumnControls{};
    std::array<std::vector<CQVCActionMenuEntry>, kTargetColumns> m_targetActions;
};

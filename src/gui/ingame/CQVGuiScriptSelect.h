// The AI script choice: how a party member fights, one toggle row per
// behaviour of the "aiscripts" table, the highlighted behaviour's
// description, Accept and Back. Accept writes the selected row's "AISTATE"
// straight into the server creature's statistics. The character sheet makes
// it, keeps it and opens it for the party leader.
#pragma once

#include <cstdint>
#include <vector>

#include "game/CGameObject.h"
#include "gui/CQVGuiButton.h"
#include "gui/CQVGuiLabel.h"
#include "gui/CQVGuiListBox.h"
#include "gui/CQVGuiPanel.h"

class CQVSCreature;

class CQVGuiScriptSelect : public CQVGuiPanel {
public:
    static constexpr std::int32_t kTutorial = 10;

    // Loads "ScriptSelect" and the rows of "aiscripts".
    explicit CQVGuiScriptSelect(CQVGuiDirector* director);
    ~CQVGuiScriptSelect() override;

    void HandleInputEvent(std::int32_t event, bool pressed) override;
    void OnActivate() override;

    // The creature (a server id) whose behaviour the panel changes: the row
    // of its "AIState" is selected and switched on. An id naming no creature
    // is forgotten, the rows left as they are.
    void SetCreature(ObjectId serverId);
    void ShowDescription(std::uint32_t stringRef);

    ObjectId GetCreature() const { return m_creature; }
    CQVGuiListBox& GetRowList() { return m_rows; }
    CQVGuiListBox& GetDescriptionList() { return m_descriptionList; }
    const CQVGuiLabel& GetDescriptionLabel() const { return m_descriptionLabel; }
    CQVGuiButton& GetAcceptButton() { return m_accept; }
    CQVGuiButton& GetBackButton() { return m_back; }
    std::size_t GetScriptCount() const { return m_scripts.size(); }

private:
    struct Script {
        std::uint32_t description;
        std::int32_t aiState;
    };
    void AddScriptRow(std::uint32_t nameStrRef);
    void OnRowHighlighted(CQVGuiControl* control);
    void OnRowClicked(CQVGuiControl* control);
    CQVSCreature* FindCreature() const;
    // The selected row's "AISTATE" into the creature's statistics.
    void Apply();
    void Close(bool playSound);

    std::vector<Script> m_scripts;
    std::vector<CQVGuiControl*> m_toggles;
    CQVGuiListBox m_rows;
    CQVGuiListBox m_descriptionList;
    CQVGuiLabel m_descriptionLabel;
    CQVGuiLabel m_title;
    CQVGuiButton m_back;
    CQVGuiButton m_accept;
    ObjectId m_creature = kInvalidObjectId;
};

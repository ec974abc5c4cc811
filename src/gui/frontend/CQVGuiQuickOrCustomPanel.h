// The first sub-panel of character generation: the choice between a quick
// character (portrait, name, play; the class's recommendations do the rest)
// and a custom one, with a description of the highlighted choice. The hub
// makes it and shows it above itself.
#pragma once

#include "gui/CQVGuiButton.h"
#include "gui/CQVGuiLabel.h"
#include "gui/CQVGuiListBox.h"
#include "gui/CQVGuiPanel.h"

class CQVCCreature;
class CQVGuiMainCharGen;

class CQVGuiQuickOrCustomPanel : public CQVGuiPanel {
public:
    static constexpr std::uint32_t kQuickDescription = 241;
    static constexpr std::uint32_t kCustomDescription = 242;

    CQVGuiQuickOrCustomPanel(CQVGuiDirector* director, CQVCCreature* creature);
    ~CQVGuiQuickOrCustomPanel() override;

    void HandleInputEvent(std::int32_t event, bool pressed) override;
    void OnEnterQuickCharacterButton(CQVGuiControl* control);
    void OnEnterCustomCharacterButton(CQVGuiControl* control);

    void SetHub(CQVGuiMainCharGen* hub) { m_hub = hub; }
    CQVCCreature* GetCreature() const { return m_creature; }
    CQVGuiButton& GetQuickButton() { return m_quick; }
    CQVGuiButton& GetCustomButton() { return m_custom; }
    CQVGuiLabel& GetDescription() { return m_description; }
    CQVGuiLabel& GetScrollHint() { return m_scrollHint; }

private:
    void ShowDescription(std::uint32_t stringRef);
    void OnQuick(CQVGuiControl* control);
    void OnCustom(CQVGuiControl* control);

    CQVCCreature* m_creature = nullptr;
    CQVGuiMainCharGen* m_hub = nullptr;
    CQVGuiButton m_quick;
    CQVGuiButton m_custom;
    CQVGuiListBox m_descriptionList;
    CQVGuiLabel m_decoration;
    CQVGuiLabel m_scrollHint;
    CQVGuiLabel m_background;
    CQVGuiButton m_back;
    CQVGuiLabel m_description;
};

// The item-creation debug menu's second level: Back, then the item
// templates ("uti") of every source whose BaseItem is the chosen type, each
// captioned with its TemplateResRef ("BAD_BLUEPRINT" without one).
// Choosing one gives the player's creature an item of that template and
// closes the menu; Back goes up to the base types again. The in-game
// director makes it with the in-game panels and owns it; its rows are made
// for each showing and cleared as it closes.
#pragma once

#include <cstdint>
#include <vector>

#include "exobase/CExoTextList.h"
#include "gui/CQVGuiLabel.h"
#include "gui/CQVGuiListBox.h"
#include "gui/CQVGuiPanel.h"

class CQVGuiCreateItemSubMenu : public CQVGuiPanel {
public:
    static constexpr std::uint16_t kTemplateType = 2025;
    static constexpr const char* kNoTemplateName = "BAD_BLUEPRINT";

    explicit CQVGuiCreateItemSubMenu(CQVGuiDirector* director);
    ~CQVGuiCreateItemSubMenu() override;

    // Lists the templates of the base item type, Back first, the first row
    // selected.
    void FillForBaseItem(std::int32_t baseItem);
    // Clears the rows and both name lists.
    void Reset();

    // Cancel (40, 46) closes the menu; up and down (49, 61, 50, 62) play GUI
    // sound 1. Every event then goes on to the list.
    void HandleInputEvent(std::int32_t event, bool pressed) override;

    void OnBack(CQVGuiControl* row);
    // Row k (k >= 1) stands for the k-th template listed.
    void OnTemplateChosen(CQVGuiControl* row);

    CQVGuiListBox& GetOptionsList() { return m_optionsList; }
    CQVGuiLabel& GetBuildLabel() { return m_buildLabel; }
    // Row by row after Back: the templates' TemplateResRef, and the
    // resource names they were read from.
    const CExoTextList& GetTemplateNames() const { return m_templateNames; }
    const CExoTextList& GetBlueprintNames() const { return m_blueprintNames; }

private:
    CQVGuiListBox m_optionsList;
    CQVGuiLabel m_buildLabel;
    // The rows as they were handed to the list, which owns them.
    std::vector<CQVGuiControl*> m_rows;
    CExoTextList m_templateNames{CExoTextList::kOrderInsertion, CExoTextList::kDuplicatesInsert, 0};
    CExoTextList m_blueprintNames{CExoTextList::kOrderInsertion, CExoTextList::kDuplicatesInsert, 0};
};

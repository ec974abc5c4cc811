// The quest items: the party's items whose Plot value is set, in the
// party's order, with the description of the highlighted one. The journal
// page makes it with itself, opens it over itself and deletes it with
// itself; the panel only shows, and changes nothing.
#pragma once

#include <memory>
#include <vector>

#include "gui/CQVGuiButton.h"
#include "gui/CQVGuiLabel.h"
#include "gui/CQVGuiListBox.h"
#include "gui/CQVGuiPanel.h"

class CQVGuiInGameItemEntry;

class CQVGuiQuestItem : public CQVGuiPanel {
public:
    // The description of a quest item no longer on the server.
    static constexpr const char* kInvalidItemText = "Error: Invalid item";

    explicit CQVGuiQuestItem(CQVGuiDirector* director);
    ~CQVGuiQuestItem() override;

    void HandleInputEvent(std::int32_t event, bool pressed) override;
    // Lists the quest items again, the first selected.
    void OnActivate() override;

    void FillList();
    // The entry's item description (the entry's highlight), or the label
    // laid out again as it is (none).
    void ShowDescription(CQVGuiControl* entry);

    CQVGuiListBox& GetItemList() { return m_items; }
    CQVGuiListBox& GetDescriptionList() { return m_descriptionList; }
    CQVGuiLabel& GetDescription() { return m_description; }
    CQVGuiButton& GetBackButton() { return m_back; }
    // Every entry made so far; each activation reuses them.
    std::size_t GetEntryCount() const { return m_entries.size(); }

private:
    CQVGuiListBox m_items;
    CQVGuiListBox m_descriptionList;
    CQVGuiLabel m_title;
    CQVGuiButton m_back;
    CQVGuiLabel m_description;
    std::vector<std::unique_ptr<CQVGuiInGameItemEntry>> m_entries;
    CQVGuiInGameItemEntry* m_highlighted = nullptr;
};

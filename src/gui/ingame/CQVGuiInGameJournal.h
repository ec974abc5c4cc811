// The journal page of the in-game menu (page 5): the party's quests, the
// active or the completed ones (a flag of the in-game director, so that the
// choice outlives the page), in one of the client journal's four orders,
// with the text and planet of the quest under the cursor. From it the
// player opens the quest items. A quest opened here loses its changed mark
// as the page closes or the lists are swapped, which stops the menu bar's
// journal tab pulsing. The in-game director makes it with the in-game
// panels and owns it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gui/CQVGuiButton.h"
#include "gui/CQVGuiLabel.h"
#include "gui/CQVGuiListBox.h"
#include "gui/CQVGuiPanel.h"

class CQVCJournal;
class CQVGuiQuestItem;
struct CQVJournalEntry;

// A row of the journal's list: a button that knows the position of its
// quest in the shown list.
class CQVGuiJournalItemEntry : public CQVGuiButton {
public:
    // The new-entry colours were applied.
    static constexpr std::uint8_t kChangedColours = 0x01;

    explicit CQVGuiJournalItemEntry(std::int32_t index) : m_index(index) {}

    std::int32_t GetIndex() const { return m_index; }
    std::uint8_t GetEntryFlags() const { return m_entryFlags; }
    void SetEntryFlags(std::uint8_t flags) { m_entryFlags = flags; }

private:
    std::int32_t m_index = 0;
    std::uint8_t m_entryFlags = 0;
};

class CQVGuiInGameJournal : public CQVGuiPanel {
public:
    // Talk-table strings.
    static constexpr std::uint32_t kDoneListStrRef = 32177;
    static constexpr std::uint32_t kActiveListStrRef = 32178;
    static constexpr std::uint32_t kSortByStrRef = 42566;
    // The names of sort orders 0-3.
    static constexpr std::uint32_t JournalSortModeNames[4] = {32173, 32174, 32175, 32176};

    explicit CQVGuiInGameJournal(CQVGuiDirector* director);
    ~CQVGuiInGameJournal() override;

    // Lists again first when the shown list changed.
    void Draw(float timeStep) override;
    void HandleInputEvent(std::int32_t event, bool pressed) override;
    // The sort order (0 after a journal notice, else the one shown last),
    // the captions and the list.
    void OnActivate() override;
    // The quests opened during the visit lose their changed marks.
    void OnDeactivate() override;

    // The quest at the position of the shown list; null past its end.
    virtual CQVJournalEntry* GetEntry(std::int32_t index);
    void RefreshEntries();
    // The entry's quest text, after its planet's name (none: the label laid
    // out again as it is).
    void ShowEntryDescription(CQVGuiControl* entry);

    bool IsShowingDone() const;
    // The sort order of the shown list.
    std::int32_t GetShownListSortMode() const;
    CQVGuiListBox& GetItemList() { return m_items; }
    CQVGuiListBox& GetDescriptionList() { return m_descriptionList; }
    CQVGuiLabel& GetDescription() { return m_description; }
    CQVGuiLabel& GetTitle() { return m_title; }
    CQVGuiButton& GetQuestItemsButton() { return m_questItems; }
    CQVGuiButton& GetSwapButton() { return m_swap; }
    CQVGuiButton& GetSortButton() { return m_sort; }
    CQVGuiButton& GetExitButton() { return m_exit; }
    CQVGuiQuestItem& GetQuestItemPanel() { return *m_questItemPanel; }
    const std::vector<std::int32_t>& GetViewed() const { return m_viewed; }

private:
    CQVCJournal* Journal() const;
    CExoText TalkText(std::uint32_t stringRef) const;
    void SetShownListSortMode(std::int32_t mode);
    // The title and the sort button's caption for the order.
    void SetSortCaptions(std::int32_t mode);
    void SetSwapCaption();
    void ClearViewedMarks();
    void NextSortMode();
    void SwapLists();
    void CloseMenu();

    CQVGuiLabel m_title;
    CQVGuiListBox m_descriptionList;
    CQVGuiLabel m_description;
    CQVGuiListBox m_items;
    CQVGuiButton m_questItems;
    CQVGuiButton m_swap;
    CQVGuiButton m_sort;
    CQVGuiButton m_exit;
    std::unique_ptr<CQVGuiQuestItem> m_questItemPanel;
    // The positions of the quests opened during this visit, each once.
    std::vector<std::int32_t> m_viewed;
};

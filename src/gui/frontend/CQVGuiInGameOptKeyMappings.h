// The key mapping screen the gameplay options open: every remappable action
// of the "keymap" table on three pages (movement, game, mini-game), each with
// the name of its key. Activating an entry waits for a key (Escape gives up);
// a key that "BindableKeys" allows takes the entry, and unbinds every other
// action sharing an input class with it that had the same key. Default puts
// every unlocked entry back to the table's "Language0" key; Accept applies
// the changes to the live events and writes them into the settings file's
// "Keymapping" section; Cancel forgets them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gui/CQVGuiButton.h"
#include "gui/CQVGuiLabel.h"
#include "gui/CQVGuiListBox.h"
#include "gui/CQVGuiPanel.h"
#include "gui/frontend/CQVGuiKeyMapButton.h"

class C2DA;

class CQVGuiInGameOptKeyMappings : public CQVGuiPanel {
public:
    static constexpr std::int32_t kPageMovement = 0;
    static constexpr std::int32_t kPageGame = 1;
    static constexpr std::int32_t kPageMiniGame = 2;
    static constexpr std::int32_t kPageCount = 3;
    // The keys that may never be bound, whatever "BindableKeys" says.
    static constexpr std::int32_t kEscapeKey = 31;
    static constexpr std::int32_t kLeftControlKey = 28;
    static constexpr std::int32_t kCapsLockKey = 89;

    // Loads "OPTKeyMapping", builds the entries and shows the movement page.
    explicit CQVGuiInGameOptKeyMappings(CQVGuiDirector* director);
    ~CQVGuiInGameOptKeyMappings() override;

    // Waits for the captured key while an entry awaits one.
    void Update(float timeStep) override;
    // Cancel (40, 46) closes without applying anything.
    void HandleInputEvent(std::int32_t event, bool pressed) override;

    // The page's entries into the list, by sort position (equal positions
    // in the order the entries were made).
    void ShowPage(std::int32_t page);
    // The current page's filter caption yellow; the other two blue unless
    // only the current one is asked.
    void ColourFilters(bool currentOnly);
    // Ends the capture of the last entry that started one, and makes the
    // entry await a key.
    void StartCapture(CQVGuiKeyMapButton* entry);
    // Ends the capture under way, if any; the capture entry stays.
    void EndCapture();
    // 0 when the key may be bound to the action (whose conflicts are then
    // unbound), 2 when not.
    std::int32_t CheckKey(std::int32_t action, std::int32_t rowKind, std::int32_t key, std::uint32_t classBits);
    // Every other entry with the key and an input class in common loses it.
    void UnbindConflicts(std::int32_t key, std::int32_t action, std::int32_t rowKind, std::uint32_t classBits);
    void OnDefaultButton(CQVGuiControl* control);
    void OnAcceptButton(CQVGuiControl* control);

    // The "keymap" rule table; null when the rules have none.
    static const C2DA* GetKeymapTable();

    CQVGuiListBox& GetEventList() { return m_eventList; }
    const std::vector<std::unique_ptr<CQVGuiKeyMapButton>>& GetEntries() const { return m_entries; }
    CQVGuiKeyMapButton* FindEntry(std::int32_t action, std::int32_t rowKind) const;
    std::int32_t GetPage() const { return m_page; }
    bool IsCapturing() const { return m_capturing != 0; }
    CQVGuiKeyMapButton* GetCaptureEntry() const { return m_captureEntry; }
    CQVGuiButton& GetDefaultButton() { return m_defaultButton; }
    CQVGuiButton& GetAcceptButton() { return m_acceptButton; }
    CQVGuiButton& GetCancelButton() { return m_cancelButton; }
    CQVGuiButton& GetFilterButton(std::int32_t page) { return *m_filters[static_cast<std::size_t>(page)]; }

private:
    void BuildEntries();
    void AddEntry(std::int32_t action, std::int32_t rowKind);
    void OnFilter(std::int32_t page, CQVGuiControl* control);
    void StopCapturing();
    void Close();

    std::vector<std::unique_ptr<CQVGuiKeyMapButton>> m_entries;
    CQVGuiLabel m_title;
    CQVGuiButton m_defaultButton;
    CQVGuiButton m_acceptButton;
    CQVGuiButton m_cancelButton;
    CQVGuiButton m_moveFilter;
    CQVGuiButton m_gameFilter;
    CQVGuiButton m_miniFilter;
    CQVGuiButton* const m_filters[kPageCount] = {&m_moveFilter, &m_gameFilter, &m_miniFilter};
    CQVGuiListBox m_eventList;
    std::int32_t m_page = kPageMovement;
    std::int32_t m_capturing = 0;
    CQVGuiKeyMapButton* m_captureEntry = nullptr;
};

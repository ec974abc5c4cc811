// The touch action menu: a full-height list down the right of the screen of
// every action of one column, which an expander of the heads-up display
// opens over the paused game. A tap on an entry chooses it and runs it at
// once; the close button or the back key closes the menu.
#pragma once

#include <array>
#include <cstdint>

#include "gui/CQVGuiButton.h"
#include "gui/CQVGuiLabel.h"
#include "gui/ingame/CQVGuiMainInterface.h"

class CQVGuiMainInterface::CQVGuiActionMenuIos : public CQVGuiPanel {
public:
    static constexpr std::int32_t kEntryButtons = 32;
    // Phone lists longer than this many entries close up.
    static constexpr std::int32_t kPhoneRoomyEntries = 11;
    static constexpr std::int32_t kPhoneCloseUp = 4;

    // The geometry the display shares with its menu, set by the menu's
    // construction for the screen (phone entries start lower and stand
    // closer; wide screens move the list to the right edge).
    static inline std::int32_t ActionMenuCount = 0;
    static inline float MenuOffsetX = -7.0f;
    static inline float MenuExtraWidth = 0.0f;
    static inline float EntryTop = 30.0f;
    static inline float EntryPitch = 60.0f;

    CQVGuiActionMenuIos(CQVGuiDirector* director, CQVGuiMainInterface& hud);
    ~CQVGuiActionMenuIos() override;

    // 39 chooses the highlighted entry, 40 closes, 49 and 50 move the
    // highlight up and down, round the list.
    void HandleInputEvent(std::int32_t event, bool pressed) override;

    // Places entries 0 to count - 1 down the list.
    void LayoutEntries(std::int32_t count);
    // Entry j shows the action, the others hide; none is highlighted.
    void ShowEntries(const std::vector<CQVCActionMenuEntry>& list);
    // The own columns' background and close button, or the target's.
    void ShowBackground(bool target);
    // Moves the pointer onto entry j, which highlights it; -1 none.
    void HighlightEntry(std::int32_t entry);
    // The last highlighted entry; -1 none, as after opening.
    std::int32_t GetHighlightedEntry() const;
    void ForgetHighlight();

    CQVGuiButton& GetEntry(std::size_t entry) { return m_entries[entry % kEntryButtons]; }
    CQVGuiButton& GetCloseButton(bool target) { return m_close[target ? 1 : 0]; }
    CQVGuiLabel& GetBackground(bool target) { return m_backgrounds[target ? 1 : 0]; }

    std::int32_t Column = -1;
    std::int32_t PausedBefore = 0;

private:
    void OnEntryAccept(CQVGuiControl* control);
    void OnEntryHighlight(CQVGuiControl* control);
    void OnCloseAccept(CQVGuiControl* control);
    std::int32_t EntryTopOf(std::int32_t entry, std::int32_t count) const;

    CQVGuiMainInterface& m_hud;
    bool m_phone = false;
    std::int32_t m_lastHighlighted = -1;
    std::array<CQVGuiLabel, 2> m_backgrounds;
    std::array<CQVGuiButton, 2> m_close;
    std::array<CQVGuiButton, kEntryButtons> m_entries;
};

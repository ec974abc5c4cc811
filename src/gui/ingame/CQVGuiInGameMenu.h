// The in-game menu bar: across the top of the screen while the in-game menu
// is open, one button per page over a highlight label that marks the page
// shown and pulses while that page holds something new (the party's new
// items, a changed journal entry). The in-game director makes it with the
// in-game panels, owns it and adds it with the page; the bar only asks the
// director to switch pages.
#pragma once

#include <array>

#include "gui/CQVGuiButton.h"
#include "gui/CQVGuiLabelHilight.h"
#include "gui/CQVGuiPanel.h"

class CQVGuiInGameMenu : public CQVGuiPanel {
public:
    // The key actions that page back and on.
    static constexpr std::int32_t kPreviousPageKey = 243;
    static constexpr std::int32_t kNextPageKey = 244;
    // The GUI events the page labels turn into page switches.
    static constexpr std::int32_t kPreviousPageEvent = 53;
    static constexpr std::int32_t kNextPageEvent = 54;

    explicit CQVGuiInGameMenu(CQVGuiDirector* director);
    ~CQVGuiInGameMenu() override;

    // The pulsing of the inventory's and the journal's labels.
    void Update(float timeStep) override;
    // 243 and 244 pressed page back and on through the focused label first.
    void HandleInputEvent(std::int32_t event, bool pressed) override;

    // Marks the page shown: its label becomes the selected control.
    void FocusPageTab(std::int32_t page, bool playSound);
    // Whether the layout gave the labels the IDs 0-7 in page order.
    bool HasPageOrderedIds() const { return m_pageOrderedIds; }

    // In page order: 0 equipment, 1 inventory, 2 character, 3 abilities,
    // 4 messages, 5 journal, 6 map, 7 options.
    CQVGuiLabelHilight& GetPageLabel(std::int32_t page) { return m_labels[static_cast<std::size_t>(page)]; }
    CQVGuiButton& GetPageButton(std::int32_t page) { return m_buttons[static_cast<std::size_t>(page)]; }

private:
    void OnPreviousPage(CQVGuiControl* control);
    void OnNextPage(CQVGuiControl* control);
    void OnPageButton(CQVGuiControl* control);
    // Pulsing on with the fill variant unless it already pulses (its phase
    // kept), or off.
    static void SetLabelPulsing(CQVGuiLabelHilight& label, bool pulsing);

    std::array<CQVGuiLabelHilight, 8> m_labels;
    std::array<CQVGuiButton, 8> m_buttons;
    bool m_pageOrderedIds = false;
};

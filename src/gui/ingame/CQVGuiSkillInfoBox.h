// The skill information box: up to ten skills, feats or powers with their
// icons and names under a message, closed with OK. The level-up and choice
// panels fill it (to list what a character has just gained) and show it;
// the in-game director makes it with the in-game panels and owns it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "gui/CQVGuiButton.h"
#include "gui/CQVGuiLabel.h"
#include "gui/CQVGuiListBox.h"
#include "gui/CQVGuiPanel.h"
#include "gui/ingame/CQVGuiInGameSkillEntry.h"

class CQVGuiSkillInfoBox : public CQVGuiPanel {
public:
    static constexpr std::size_t kEntries = 10;

    explicit CQVGuiSkillInfoBox(CQVGuiDirector* director);
    ~CQVGuiSkillInfoBox() override;

    void HandleInputEvent(std::int32_t event, bool pressed) override;

    // The first ten ids as the list's entries, of one kind (0 skills, 1
    // feats, 2 powers); the focus goes to the list.
    void SetAbilities(const std::vector<std::int32_t>& ids, std::int32_t kind);

    CQVGuiListBox& GetList() { return m_list; }
    CQVGuiLabel& GetMessage() { return m_message; }
    CQVGuiButton& GetOkButton() { return m_ok; }
    CQVGuiInGameSkillEntry& GetEntry(std::size_t index) { return m_entries[index]; }

private:
    CQVGuiListBox m_list;
    CQVGuiLabel m_message;
    CQVGuiButton m_ok;
    std::array<CQVGuiInGameSkillEntry, kEntries> m_entries;
};

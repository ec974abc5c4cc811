// The item-creation menu's second level: the items of one category. The
// in-game director makes it with the in-game panels and owns it.
#pragma once

#include <cstdint>

#include "gui/CQVGuiPanel.h"

class CQVGuiCreateItemSubMenu : public CQVGuiPanel {
public:
    explicit CQVGuiCreateItemSubMenu(CQVGuiDirector* director) : CQVGuiPanel(director) {}

    // The category whose items it lists; Reset forgets it as the menu closes.
    void SetCategory(std::int32_t category) { m_category = category; }
    std::int32_t GetCategory() const { return m_category; }
    void Reset() { m_category = -1; }

private:
    std::int32_t m_category = -1;
};

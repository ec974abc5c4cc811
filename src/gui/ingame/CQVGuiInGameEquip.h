// The equipment page of the in-game menu (page 0): what a party member wears
// and wields. The in-game director makes it with the in-game panels and owns
// it.
#pragma once

#include <cstdint>

#include "gui/CQVGuiPanel.h"

class CQVGuiInGameEquip : public CQVGuiPanel {
public:
    explicit CQVGuiInGameEquip(CQVGuiDirector* director) : CQVGuiPanel(director) {}

    // The party slot (0-8) of the member whose equipment the page shows; -1
    // while it shows the player's own creature.
    std::int32_t GetPartySlot() const { return m_partySlot; }
    void SetPartySlot(std::int32_t slot) { m_partySlot = slot >= -1 && slot <= kLastPartySlot ? slot : -1; }
    static constexpr std::int32_t kLastPartySlot = 8;

private:
    std::int32_t m_partySlot = -1;
};

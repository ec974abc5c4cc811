// A pin on the client area's map: a waypoint's map note (keyed by the
// waypoint's id) or a note the player set (keyed by its number and marked
// player-made), at a place of the area. The area owns its pins; the map
// screen lists and draws them.
#pragma once

#include <cstdint>

#include "client/CQVCObject.h"
#include "exobase/CExoText.h"

class CQVCMapPin : public CQVCObject {
public:
    CQVCMapPin(std::uint32_t key, const CExoText& note, bool enabled, bool playerMade);

    std::uint32_t GetKey() const { return m_key; }
    const CExoText& GetNote() const { return m_note; }
    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    bool IsPlayerMade() const { return m_playerMade; }

private:
    std::uint32_t m_key;
    CExoText m_note;
    bool m_enabled;
    bool m_playerMade;
};

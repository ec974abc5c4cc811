#include "client/CQVCMapPin.h"

// Pins mark notes of waypoints, and the player's own stand where a waypoint
// would.
CQVCMapPin::CQVCMapPin(std::uint32_t key, const CExoText& note, bool enabled, bool playerMade)
    : CQVCObject(kObjectTypeWaypoint), m_key(key), m_note(note), m_enabled(enabled), m_playerMade(playerMade)
{
}

// One side's end of the loopback transport that joins the client and the
// server in one process. The loading frame pump drains it between frames.
#pragma once

#include <cstdint>

class CNetLayer {
public:
    // Hands every message waiting in this side's ring to its application.
    void DrainIncoming(bool once);
    // Advances the connection's state machine by the elapsed time.
    void UpdateConnectionState(std::uint32_t elapsed);

    std::uint32_t GetDrainCount() const { return m_drains; }

private:
    std::uint32_t m_drains = 0;
};

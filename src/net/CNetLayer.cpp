#include "net/CNetLayer.h"

void CNetLayer::DrainIncoming(bool)
{
    // No peer is connected until the transport opens its ring, so each drain
    // finds it empty.
    ++m_drains;
}

void CNetLayer::UpdateConnectionState(std::uint32_t) {}

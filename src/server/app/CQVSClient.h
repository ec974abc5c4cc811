// The server's record of a connection: a player or an administrator, known
// by the transport's player id.
#pragma once

#include <cstdint>

class CQVSClient {
public:
    explicit CQVSClient(std::uint32_t playerId) : m_playerId(playerId) {}
    virtual ~CQVSClient() = default;

    std::uint32_t GetPlayerId() const { return m_playerId; }

private:
    std::uint32_t m_playerId;
};

// The server's record of a connection: a player or an administrator, known
// by the transport's player id. A connection with both privileges has one
// record of each kind.
#pragma once

#include <cstdint>

class CQVSPlayer;
class CQVSSysAdmin;

class CQVSClient {
public:
    explicit CQVSClient(std::uint32_t playerId) : m_playerId(playerId) {}
    virtual ~CQVSClient() = default;
    CQVSClient(const CQVSClient&) = delete;
    CQVSClient& operator=(const CQVSClient&) = delete;

    // Each answers the record itself in the class it names, null here.
    virtual CQVSPlayer* AsPlayer() { return nullptr; }
    virtual CQVSSysAdmin* AsSysAdmin() { return nullptr; }

    std::uint32_t GetPlayerId() const { return m_playerId; }
    // The language texts for this connection are chosen in.
    std::int32_t GetLanguage() const { return m_language; }
    void SetLanguage(std::int32_t language) { m_language = language; }

private:
    std::uint32_t m_playerId;
    std::int32_t m_language = 0;
};

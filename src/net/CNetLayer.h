// One side's end of the loopback transport that joins the client and the
// server in one process. The client core and the server core each own one;
// once both are attached they are peers. Sending appends a record to the
// peer's ring, and each side drains its own ring once a frame, handing every
// game message to its owning application. A short session exchange (a
// "BNCS" request answered by "BNCR") tells the server that a player joined.
//
// Main thread only: both sides, their rings and all handlers run on it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "exobase/CExoText.h"

class CBaseExoApp;

class CNetLayer {
public:
    // Connection types of a connect request.
    static constexpr std::int32_t kConnectionPlayer = 16;
    static constexpr std::int32_t kConnectionType32 = 32;
    static constexpr std::int32_t kConnectionServerAdmin = 64;

    // Side codes of UpdateConnectionState.
    static constexpr std::uint32_t kClientSide = 0x400000;
    static constexpr std::uint32_t kServerSide = 0x800000;

    // Records start below this offset of a ring; the store is twice as large
    // so that a record starting just below it is held whole.
    static constexpr std::uint32_t kInitialRingSpan = 65536;
    // The ring grows, doubling, rather than lose a record, up to this span; a
    // record that still does not fit is refused.
    static constexpr std::uint32_t kMaxRingSpan = 1u << 24;

    // The joined player, as the server sees it.
    struct PlayerStatus {
        // 1 once a valid connect request arrived.
        std::int32_t connected = 0;
        CExoText playerName;
        // Connection type 16: the server makes a player record and
        // dispatches 'p' messages.
        std::int32_t playerFlag = 0;
        std::int32_t type32Flag = 0;
        // Connection types 16 and 64: the server makes an administrator
        // record and dispatches 's' messages.
        std::int32_t serverAdminFlag = 0;
    };

    CNetLayer();
    // Detaches first.
    ~CNetLayer();
    CNetLayer(const CNetLayer&) = delete;
    CNetLayer& operator=(const CNetLayer&) = delete;

    // Links this layer with the first layer attached (or becomes the first)
    // and empties its ring. 1 when the layer became active with this owner;
    // 0 when it already was (the link and the ring are renewed all the same).
    std::int32_t Attach(CBaseExoApp* owner);
    // Unlinks the layer from its peer; 0 when it was not active.
    std::int32_t Detach();

    // Appends the bytes to the peer's ring. 1 when the message was taken; 0
    // when there is no peer or the message cannot fit even in a ring of the
    // largest span (a warning then shows the start of the message).
    std::int32_t SendMessageToPlayer(std::uint32_t playerId, const std::uint8_t* bytes, std::uint32_t length);
    // With dispatch set, hands every record of this layer's ring to the owner
    // or the session handling, including records that arrive meanwhile;
    // without it, or when called from a handler of a drain in progress,
    // does nothing.
    void DrainIncoming(bool dispatch);
    // Ends a completed connect request on the client side; always 1.
    std::int32_t UpdateConnectionState(std::uint32_t sideCode);

    // Server: starts accepting connect requests; 0 while already accepting.
    std::int32_t StartServerSession(const CExoText& sessionName);
    // Server: stops accepting; 0 when not accepting.
    std::int32_t StopServerSession();
    // Client: sends a connect request for the player; 0 while a request is
    // outstanding or when there is no server to send it to.
    std::int32_t Connect(const CExoText& playerName, const CExoText& connectText, std::int32_t connectionType);

    PlayerStatus* GetPlayerStatus() { return &m_playerStatus; }

    bool IsActive() const { return m_active != 0; }
    bool IsAccepting() const { return m_accepting != 0; }
    const CExoText& GetSessionName() const { return m_sessionName; }
    bool IsConnecting() const { return m_connecting != 0; }
    bool IsReplyReceived() const { return m_replyReceived != 0; }
    bool IsAccepted() const { return m_accepted != 0; }
    std::uint32_t GetReadPosition() const { return m_readPosition; }
    std::uint32_t GetWritePosition() const { return m_writePosition; }
    std::uint32_t GetRingSpan() const { return m_ringSpan; }

private:
    // Appends one record to this layer's own ring, growing it when the
    // unread records leave no room; false when the record cannot fit.
    bool AppendRecord(const std::uint8_t* bytes, std::uint32_t length);
    // Where a record of the given size can go without touching an unread
    // record; false when the ring has no such room.
    bool FindRoom(std::uint64_t recordSize, std::uint32_t& start) const;
    // Moves the unread records, in order, to the start of a store of a larger
    // span with room for recordSize more bytes; false past kMaxRingSpan.
    bool Grow(std::uint64_t recordSize);
    // The payload length of the unread record at the position, checked to
    // lie within the store and the unread part of the ring.
    bool ReadRecordLength(std::uint32_t position, std::uint32_t& length) const;
    // The position the next unread record starts at, wrapping the ring.
    std::uint32_t WrapReadPosition(std::uint32_t position) const;
    // Drops every unread record after a record length failed its check.
    void AbandonUnreadRecords(std::uint32_t position, std::uint32_t length);

    void HandleSessionFrame(const std::uint8_t* frame, std::uint32_t length);
    void HandleConnectRequest(const std::uint8_t* frame, std::uint32_t length);
    void HandleConnectReply(const std::uint8_t* frame);
    // True when the connection type is one of the three and has no password.
    bool IsOpenConnectionType(std::int32_t connectionType) const;

    std::unique_ptr<std::uint8_t[]> m_store;
    std::uint32_t m_ringSpan = kInitialRingSpan;
    std::uint32_t m_readPosition = 0;
    std::uint32_t m_writePosition = 0;
    // Stores replaced while a drain holds a payload in the old one; freed
    // when the drain ends.
    std::vector<std::unique_ptr<std::uint8_t[]>> m_retiredStores;
    bool m_draining = false;

    CBaseExoApp* m_owner = nullptr;
    CNetLayer* m_peer = nullptr;
    std::int32_t m_active = 0;
    PlayerStatus m_playerStatus;

    // Server side.
    std::int32_t m_accepting = 0;
    CExoText m_sessionName;
    // One per connection type 16, 32 and 64; nothing sets them.
    CExoText m_connectionPasswords[3];

    // Client side.
    std::int32_t m_connecting = 0;
    CExoText m_connectText;
    std::int32_t m_requestedType = 0;
    std::int32_t m_replyReceived = 0;
    // 1 on acceptance; 2 would hold the client in the connecting state.
    std::int32_t m_replyCode = 0;
    std::int32_t m_accepted = 0;
};

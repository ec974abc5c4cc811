#include "net/CNetLayer.h"

#include <cctype>
#include <cstring>

#include "exobase/CExoSystem.h"
#include "net/CBaseExoApp.h"

namespace {

// The first layer attached: the second one finds its peer through it.
CNetLayer* g_firstLayer = nullptr;

constexpr std::uint32_t kLengthWordSize = 4;
constexpr std::uint32_t kRecordAlignment = 4;

// Session frames begin with these two bytes; game messages never do, since
// their first byte is 'P', 'p' or 's'.
constexpr std::uint8_t kSessionMark[2] = {'B', 'N'};
constexpr std::uint8_t kConnectRequestKind[2] = {'C', 'S'};
constexpr std::uint8_t kConnectReplyKind[2] = {'C', 'R'};
// Bytes 0-3 of a frame name it ("BNCS", "BNCR").
constexpr std::uint32_t kFrameNameSize = 4;

// "BNCS": name, the number 85, a zero, the connection type, the name length,
// then the name's characters.
constexpr std::uint32_t kRequestShortest = 7;
constexpr std::uint32_t kRequestHeaderSize = 9;
constexpr std::uint32_t kRequestTypeOffset = 7;
constexpr std::uint32_t kRequestNameLengthOffset = 8;
// "BNCR": name, 'A', 'C' (accepted) or 'P' (refused), the type, 85, a zero.
constexpr std::uint32_t kReplySize = 10;
constexpr std::uint8_t kReplyAnswered = 'A';
constexpr std::uint8_t kReplyAccepted = 'C';
constexpr std::uint8_t kReplyPasswordNeeded = 'P';
// Written by both sides into their frames and checked by neither.
constexpr std::uint16_t kSessionFrameNumber = 85;

// A reply code that would keep the client connecting after a reply.
constexpr std::int32_t kReplyCodeHold = 2;

// How many leading bytes of a refused message the warning shows.
constexpr std::uint32_t kOverflowShownBytes = 8;

std::uint64_t RecordSize(std::uint64_t length)
{
    return kLengthWordSize + length + kRecordAlignment - length % kRecordAlignment;
}

void PutUInt16(std::uint8_t* at, std::uint16_t value)
{
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}

void PutUInt32(std::uint8_t* at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        at[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

std::uint32_t GetUInt32(const std::uint8_t* at)
{
    return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
           static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

bool HasKind(const std::uint8_t* frame, const std::uint8_t (&kind)[2])
{
    return frame[2] == kind[0] && frame[3] == kind[1];
}

int ConnectionTypeIndex(std::int32_t connectionType)
{
    switch (connectionType) {
    case CNetLayer::kConnectionPlayer:
        return 0;
    case CNetLayer::kConnectionType32:
        return 1;
    case CNetLayer::kConnectionServerAdmin:
        return 2;
    default:
        return -1;
    }
}

void WarnOverflow(const std::uint8_t* bytes, std::uint32_t length)
{
    char shown[kOverflowShownBytes] = {};
    unsigned values[kOverflowShownBytes] = {};
    for (std::uint32_t i = 0; i < kOverflowShownBytes; ++i) {
        const std::uint8_t byte = i < length ? bytes[i] : 0;
        shown[i] = i < length && std::isgraph(byte) ? static_cast<char>(byte) : '_';
        values[i] = byte;
    }
    CExoText text;
    text.Format("CNetLayer::SendMessageToPlayer - Message Buffer Overflow! Message Header Follows:\n"
                "Size = %d! <%c %x, %c %x, %c %x, %c %x, %c %x, %c %x, %c %x, %c %x>\n",
                static_cast<int>(length), shown[0], values[0], shown[1], values[1], shown[2], values[2], shown[3],
                values[3], shown[4], values[4], shown[5], values[5], shown[6], values[6], shown[7], values[7]);
    ReportExoWarning(__LINE__, __FILE_NAME__, text.GetChars());
}

}  // namespace

CNetLayer::CNetLayer() : m_store(std::make_unique<std::uint8_t[]>(2 * static_cast<std::size_t>(kInitialRingSpan)))
{
}

CNetLayer::~CNetLayer()
{
    Detach();
}

std::int32_t CNetLayer::Attach(CBaseExoApp* owner)
{
    if (g_firstLayer && g_firstLayer != this) {
        // A layer the first one was linked with loses its link, so it can
        // neither write into a ring that now belongs to another pair nor keep
        // a pointer to the first layer once that goes.
        CNetLayer* const formerPeer = g_firstLayer->m_peer;
        if (formerPeer && formerPeer != this && formerPeer->m_peer == g_firstLayer) {
            formerPeer->m_peer = nullptr;
        }
        m_peer = g_firstLayer;
        g_firstLayer->m_peer = this;
    } else {
        g_firstLayer = this;
    }
    m_readPosition = 0;
    m_writePosition = 0;
    if (m_active != 0) {
        return 0;
    }
    m_owner = owner;
    m_active = 1;
    m_accepting = 0;
    m_connecting = 0;
    m_playerStatus = PlayerStatus{};
    m_replyReceived = 0;
    m_replyCode = 0;
    m_accepted = 0;
    return 1;
}

std::int32_t CNetLayer::Detach()
{
    if (m_active == 0) {
        return 0;
    }
    m_accepting = 0;
    CNetLayer* const peer = m_peer;
    if (peer && peer->m_peer == this) {
        peer->m_peer = nullptr;
    }
    m_peer = nullptr;
    if (g_firstLayer == this) {
        g_firstLayer = peer;
    }
    m_active = 0;
    return 1;
}

std::int32_t CNetLayer::SendMessageToPlayer(std::uint32_t, const std::uint8_t* bytes, std::uint32_t length)
{
    if (!m_peer || (!bytes && length != 0)) {
        return 0;
    }
    if (!m_peer->AppendRecord(bytes, length)) {
        WarnOverflow(bytes, length);
        return 0;
    }
    return 1;
}

bool CNetLayer::AppendRecord(const std::uint8_t* bytes, std::uint32_t length)
{
    const std::uint64_t recordSize = RecordSize(length);
    // An empty ring whose reader waits at or past the span: the writer wraps
    // to 0, and a record as large as the span would then end exactly where
    // the reader waits, making the ring look empty. The reader would wrap to
    // 0 next anyway, so both start over there.
    if (m_readPosition == m_writePosition && m_readPosition >= m_ringSpan) {
        m_readPosition = 0;
        m_writePosition = 0;
    }
    std::uint32_t start = 0;
    if (!FindRoom(recordSize, start)) {
        if (!Grow(recordSize) || !FindRoom(recordSize, start)) {
            return false;
        }
    }
    PutUInt32(&m_store[start], length);
    if (length != 0) {
        std::memcpy(&m_store[start + kLengthWordSize], bytes, length);
    }
    m_writePosition = start + static_cast<std::uint32_t>(recordSize);
    return true;
}

bool CNetLayer::FindRoom(std::uint64_t recordSize, std::uint32_t& start) const
{
    // A record starts below the span and may run into the second half of the
    // store, so it fits whole when it is no larger than the span. The writer
    // must stay strictly behind the reader: reaching it would make a full
    // ring look empty.
    if (recordSize > m_ringSpan) {
        return false;
    }
    const std::uint32_t read = m_readPosition;
    const std::uint32_t write = m_writePosition;
    const std::uint32_t wrappedWrite = write >= m_ringSpan ? 0 : write;
    if (read == write) {
        start = wrappedWrite;
        return true;
    }
    if (read < write) {
        // Unread records lie between the two; the space above the writer is
        // free, and so is the space below the reader once the writer wraps.
        if (wrappedWrite == write || recordSize < read) {
            start = wrappedWrite;
            return true;
        }
        return false;
    }
    // The writer has wrapped and the reader has not: only the gap between
    // them is free.
    if (write < m_ringSpan && write + recordSize < read) {
        start = write;
        return true;
    }
    return false;
}

std::uint32_t CNetLayer::WrapReadPosition(std::uint32_t position) const
{
    return position >= m_ringSpan && position != m_writePosition ? 0 : position;
}

bool CNetLayer::ReadRecordLength(std::uint32_t position, std::uint32_t& length) const
{
    const std::uint64_t storeSize = 2 * static_cast<std::uint64_t>(m_ringSpan);
    if (position + static_cast<std::uint64_t>(kLengthWordSize) > storeSize) {
        return false;
    }
    length = GetUInt32(&m_store[position]);
    const std::uint64_t end = position + RecordSize(length);
    if (RecordSize(length) > m_ringSpan || end > storeSize) {
        return false;
    }
    return position > m_writePosition || end <= m_writePosition;
}

void CNetLayer::AbandonUnreadRecords(std::uint32_t position, std::uint32_t length)
{
    CExoText text;
    text.Format("CNetLayer - Bad record length %u at offset %u (read %u, write %u); unread messages dropped\n",
                length, position, m_readPosition, m_writePosition);
    ReportExoWarning(__LINE__, __FILE_NAME__, text.GetChars());
    m_readPosition = m_writePosition;
}

bool CNetLayer::Grow(std::uint64_t recordSize)
{
    struct UnreadRecord {
        std::uint32_t position;
        std::uint32_t size;
    };
    std::vector<UnreadRecord> unread;
    std::uint64_t unreadBytes = 0;
    for (std::uint32_t position = m_readPosition; position != m_writePosition;) {
        position = WrapReadPosition(position);
        if (position == m_writePosition) {
            break;
        }
        std::uint32_t length = 0;
        if (!ReadRecordLength(position, length)) {
            AbandonUnreadRecords(position, length);
            unread.clear();
            unreadBytes = 0;
            break;
        }
        const auto size = static_cast<std::uint32_t>(RecordSize(length));
        unread.push_back({position, size});
        unreadBytes += size;
        position += size;
    }

    std::uint64_t span = 2 * static_cast<std::uint64_t>(m_ringSpan);
    while (span < unreadBytes + recordSize) {
        span *= 2;
    }
    if (span > kMaxRingSpan) {
        return false;
    }
    auto store = std::make_unique<std::uint8_t[]>(2 * span);
    std::uint32_t offset = 0;
    for (const UnreadRecord& record : unread) {
        std::memcpy(&store[offset], &m_store[record.position], record.size);
        offset += record.size;
    }
    // A drain in progress still holds a payload in the old store.
    if (m_draining) {
        m_retiredStores.push_back(std::move(m_store));
    }
    m_store = std::move(store);
    m_ringSpan = static_cast<std::uint32_t>(span);
    m_readPosition = 0;
    m_writePosition = offset;
    return true;
}

void CNetLayer::DrainIncoming(bool dispatch)
{
    // A drain started from inside a handler would hand over again the record
    // the outer drain still holds and then leave the outer drain stepping
    // past the writer. The outer drain reads the write position after every
    // record, so it handles whatever arrives meanwhile.
    if (!dispatch || m_draining) {
        return;
    }
    m_draining = true;
    while (m_readPosition != m_writePosition) {
        m_readPosition = WrapReadPosition(m_readPosition);
        std::uint32_t length = 0;
        if (!ReadRecordLength(m_readPosition, length)) {
            AbandonUnreadRecords(m_readPosition, length);
            break;
        }
        // The read position stays on the record while it is handled, so a
        // record sent meanwhile can neither overwrite it nor be lost if the
        // ring grows (which moves the record to the start of the new store).
        const std::uint8_t* payload = &m_store[m_readPosition + kLengthWordSize];
        if (length >= 2 && payload[0] == kSessionMark[0] && payload[1] == kSessionMark[1]) {
            HandleSessionFrame(payload, length);
        } else if (m_owner) {
            m_owner->HandleMessage(0, payload, length, 0);
        }
        m_readPosition += static_cast<std::uint32_t>(RecordSize(length));
    }
    m_draining = false;
    m_retiredStores.clear();
}

std::int32_t CNetLayer::UpdateConnectionState(std::uint32_t sideCode)
{
    if (sideCode == kClientSide && m_connecting == 1 && m_replyReceived == 1 && m_replyCode != kReplyCodeHold) {
        m_connecting = 0;
        m_replyReceived = 0;
        m_replyCode = 0;
        m_accepted = 0;
    }
    return 1;
}

std::int32_t CNetLayer::StartServerSession(const CExoText& sessionName)
{
    if (m_accepting != 0) {
        return 0;
    }
    m_accepting = 1;
    m_sessionName = sessionName;
    for (CExoText& password : m_connectionPasswords) {
        password = CExoText();
    }
    return 1;
}

std::int32_t CNetLayer::StopServerSession()
{
    if (m_accepting == 0) {
        return 0;
    }
    m_accepting = 0;
    return 1;
}

std::int32_t CNetLayer::Connect(const CExoText& playerName, const CExoText& connectText,
                                std::int32_t connectionType)
{
    if (m_connecting != 0) {
        return 0;
    }
    const auto nameLength = static_cast<std::uint32_t>(playerName.Length());
    std::vector<std::uint8_t> frame(kRequestHeaderSize + nameLength);
    std::memcpy(frame.data(), "BNCS", kFrameNameSize);
    PutUInt16(&frame[4], kSessionFrameNumber);
    frame[kRequestTypeOffset] = static_cast<std::uint8_t>(connectionType);
    // Only the low 8 bits of a long name's length fit; the server then finds
    // the request inconsistent and ignores it.
    frame[kRequestNameLengthOffset] = static_cast<std::uint8_t>(nameLength);
    std::memcpy(frame.data() + kRequestHeaderSize, playerName.GetChars(), nameLength);
    // Without a server the request would never be answered and the client
    // would wait in the connecting state for good.
    if (SendMessageToPlayer(0, frame.data(), static_cast<std::uint32_t>(frame.size())) == 0) {
        return 0;
    }
    m_connecting = 1;
    m_connectText = connectText;
    m_requestedType = connectionType;
    m_replyReceived = 0;
    m_replyCode = 0;
    m_accepted = 0;
    return 1;
}

void CNetLayer::HandleSessionFrame(const std::uint8_t* frame, std::uint32_t length)
{
    if (length < kFrameNameSize) {
        return;
    }
    if (HasKind(frame, kConnectRequestKind)) {
        if (m_accepting != 0 && length >= kRequestShortest) {
            HandleConnectRequest(frame, length);
        }
    } else if (HasKind(frame, kConnectReplyKind)) {
        if (m_connecting != 0 && length == kReplySize) {
            HandleConnectReply(frame);
        }
    }
}

bool CNetLayer::IsOpenConnectionType(std::int32_t connectionType) const
{
    const int index = ConnectionTypeIndex(connectionType);
    return index >= 0 && m_connectionPasswords[index].IsEmpty();
}

void CNetLayer::HandleConnectRequest(const std::uint8_t* frame, std::uint32_t length)
{
    if (length < kRequestHeaderSize || length != frame[kRequestNameLengthOffset] + kRequestHeaderSize) {
        return;
    }
    const std::int32_t connectionType = frame[kRequestTypeOffset];
    m_playerStatus.playerName = CExoText(reinterpret_cast<const char*>(&frame[kRequestHeaderSize]),
                                         static_cast<int>(length - kRequestHeaderSize));
    m_playerStatus.connected = 1;

    const bool accepted = IsOpenConnectionType(connectionType);
    if (accepted) {
        m_playerStatus.playerFlag = connectionType == kConnectionPlayer ? 1 : 0;
        m_playerStatus.type32Flag = connectionType == kConnectionType32 ? 1 : 0;
        m_playerStatus.serverAdminFlag =
            connectionType == kConnectionPlayer || connectionType == kConnectionServerAdmin ? 1 : 0;
    }

    std::uint8_t reply[kReplySize] = {};
    std::memcpy(reply, "BNCR", kFrameNameSize);
    reply[4] = kReplyAnswered;
    reply[5] = accepted ? kReplyAccepted : kReplyPasswordNeeded;
    reply[6] = static_cast<std::uint8_t>(connectionType);
    PutUInt16(&reply[7], kSessionFrameNumber);
    SendMessageToPlayer(0, reply, kReplySize);

    if (accepted && m_owner) {
        m_owner->HandlePlayerConnection(0, CBaseExoApp::kPlayerJoined);
    }
}

void CNetLayer::HandleConnectReply(const std::uint8_t* frame)
{
    if (frame[4] != kReplyAnswered) {
        m_accepted = 0;
    } else if (frame[5] == kReplyAccepted) {
        m_replyReceived = 1;
        m_replyCode = 1;
        m_accepted = 1;
    }
}

/*
 * Checks a pair of linked network layers through two recording applications, without a real
 * network. A send from one layer writes a record into the other layer's ring and moves that
 * layer's write position; nothing reaches an application until the receiving layer drains with
 * true. The ring tests follow the read and write positions through padding, wrap-around, growth
 * and drains started inside a handler. The session tests send "BNC" frames over the same path and
 * look at status, flags and connection events, since the layers consume these frames themselves.
 * The last tests attach, detach and destroy layers, where the order of attaching decides who links
 * with whom.
 */
#include "net/CNetLayer.h"

#include "exobase/CExoSystem.h"
#include "net/CBaseExoApp.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// An application that keeps a copy of everything its layer hands it.
class RecordingApp : public CBaseExoApp {
public:
    explicit RecordingApp(CNetLayer* layer) : m_layer(layer) {}

    CNetLayer* GetNetLayer() const override { return m_layer; }

    std::int32_t HandleMessage(std::uint32_t playerId, const std::uint8_t* payload, std::uint32_t length,
                               std::int32_t sessionFlag) override
    {
        // EXPECT is used because ASSERT returns without a value and so cannot stand in a function
        // that returns an integer. The two checks run for every message delivered in any test.
        EXPECT_EQ(playerId, 0u);
        EXPECT_EQ(sessionFlag, 0);
        // The copy is made before the hook runs. A message that a nested drain might deliver is
        // then listed after the one in hand, so the list shows the true order of the calls.
        messages.emplace_back(payload, payload + length);
        if (onMessage) {
            onMessage(payload, length);
        }
        return 1;
    }

    void HandlePlayerConnection(std::uint32_t playerId, std::int32_t event) override
    {
        connections.emplace_back(playerId, event);
    }

    std::vector<Bytes> messages;
    std::vector<std::pair<std::uint32_t, std::int32_t>> connections;
    // Optional hook, empty unless a test sets it. It runs inside the layer's drain with the
    // pointer the layer passed, not with the copy, so a test can send or drain while the record is
    // still being handled.
    std::function<void(const std::uint8_t*, std::uint32_t)> onMessage;

private:
    // Not owned. The fixture or the test holds the layer.
    CNetLayer* m_layer;
};

// A game message: the direction byte, then bytes that tell messages apart.
Bytes MakeMessage(std::uint8_t direction, std::uint32_t length, std::uint32_t serial)
{
    Bytes message(length);
    for (std::uint32_t i = 0; i < length; ++i) {
        // The sum is cut to one byte, so serials 256 apart give the same pattern and only their
        // lengths can tell them apart. Serial 1 gives 31, 38, 45 and so on, before the direction
        // replaces the first byte.
        message[i] = static_cast<std::uint8_t>(serial * 31 + i * 7);
    }
    // A length of zero is allowed and gives an empty message, which has no room for the direction
    // byte.
    if (length > 0) {
        message[0] = direction;
    }
    return message;
}

// A "BNCS" request as the client builds it, with the name-length byte given
// separately so that a test can make it wrong.
Bytes MakeRequest(std::uint8_t connectionType, std::uint8_t nameLength, const std::string& name)
{
    // The connection type is at index 7 and the name length at index 8, so the name starts at
    // index 9. A seven-letter name makes a frame of 16 bytes.
    Bytes frame{'B', 'N', 'C', 'S', 85, 0, 0, connectionType, nameLength};
    frame.insert(frame.end(), name.begin(), name.end());
    return frame;
}

// Takes the frame by value, so the caller's frame keeps its full length. It is meant for cutting:
// a count above the frame's size would add zero bytes instead.
Bytes FirstBytes(Bytes frame, std::size_t count)
{
    frame.resize(count);
    return frame;
}

// A client and a server layer linked as in a running game: the client
// attaches first, the server second.
class CNetLayerTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Tests with a table of cases call SetUp again for each case. Both old layers are
        // destroyed by these two assignments before a new one attaches, so the new client is again
        // the first layer and no ring position carries over.
        client = std::make_unique<CNetLayer>();
        server = std::make_unique<CNetLayer>();
        clientApp = std::make_unique<RecordingApp>(client.get());
        serverApp = std::make_unique<RecordingApp>(server.get());
        ASSERT_EQ(client->Attach(clientApp.get()), 1);
        ASSERT_EQ(server->Attach(serverApp.get()), 1);
    }

    std::int32_t Send(CNetLayer& from, const Bytes& bytes)
    {
        // Both directions address player 0, and the result is 1 when the record was written and 0
        // when it was refused.
        return from.SendMessageToPlayer(0, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    }

    // The server side of a connect: a session, then the client's request
    // and the two drains that carry it and its reply.
    void ConnectClient(const CExoText& name, std::int32_t connectionType)
    {
        ASSERT_EQ(server->StartServerSession("Server"), 1);
        // A failed ASSERT leaves only this helper, and the calling test goes on with its own
        // checks.
        ASSERT_EQ(client->Connect(name, "", connectionType), 1);
        server->DrainIncoming(true);
        client->DrainIncoming(true);
    }

    std::unique_ptr<CNetLayer> client;
    std::unique_ptr<CNetLayer> server;
    std::unique_ptr<RecordingApp> clientApp;
    std::unique_ptr<RecordingApp> serverApp;
};

TEST_F(CNetLayerTest, RecordTakesLengthWordPayloadAndOneToFourPaddingBytes)
{
    struct Case {
        std::uint32_t length;
        std::uint32_t recordSize;
    };
    // A record takes 4 bytes for the length, then the payload rounded down to a multiple of 4,
    // plus 4. Length 3 gives 4 + 3 + 1 = 8, while length 4 already gives 4 + 4 + 4 = 12, because
    // at least one padding byte always follows.
    const Case cases[] = {{0, 8}, {3, 8}, {4, 12}, {5, 12}, {8, 16}, {11, 16}};
    std::uint32_t expectedWrite = 0;
    for (const Case& c : cases) {
        ASSERT_EQ(Send(*client, MakeMessage('p', c.length, c.length)), 1);
        // The write position should pass through 8, 16, 28, 40, 56 and 72, as nothing is drained
        // in between.
        expectedWrite += c.recordSize;
        EXPECT_EQ(server->GetWritePosition(), expectedWrite) << "length " << c.length;
    }
    server->DrainIncoming(true);
    ASSERT_EQ(serverApp->messages.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(serverApp->messages[i], MakeMessage('p', cases[i].length, cases[i].length));
    }
    EXPECT_EQ(server->GetReadPosition(), expectedWrite);
}

TEST_F(CNetLayerTest, RecordStartingJustBelowTheSpanRunsOnAndTheNextStartsAtZero)
{
    // 65,524 payload bytes take 65,532 bytes of the ring.
    const Bytes first = MakeMessage('p', 65524, 1);
    // This record starts at 65,532, which is still below the span of 65,536, so it is written in
    // one piece and ends at 65,548, 12 bytes past the span. Only the next record finds the writer
    // beyond the span and goes to 0, ending at 8.
    const Bytes straddling = MakeMessage('p', 8, 2);
    const Bytes wrapped = MakeMessage('p', 3, 3);
    ASSERT_EQ(Send(*client, first), 1);
    server->DrainIncoming(true);
    ASSERT_EQ(server->GetWritePosition(), 65532u);

    ASSERT_EQ(Send(*client, straddling), 1);
    EXPECT_EQ(server->GetWritePosition(), 65532u + 16u);
    server->DrainIncoming(true);

    ASSERT_EQ(Send(*client, wrapped), 1);
    EXPECT_EQ(server->GetWritePosition(), 8u);
    server->DrainIncoming(true);

    EXPECT_EQ(serverApp->messages, (std::vector<Bytes>{first, straddling, wrapped}));
    EXPECT_EQ(server->GetRingSpan(), CNetLayer::kInitialRingSpan);
}

TEST_F(CNetLayerTest, RecordAsLargeAsTheSpanIsKeptWhenTheEmptyRingWaitsAtItsEnd)
{
    // Two records end exactly at the span and are read, so reader and writer
    // both wait there; a record of the full span then starts at 0 and ends
    // where the reader waits, which must not make the ring look empty.
    ASSERT_EQ(Send(*client, MakeMessage('p', 65520, 1)), 1);
    ASSERT_EQ(Send(*client, MakeMessage('p', 3, 2)), 1);
    server->DrainIncoming(true);
    ASSERT_EQ(server->GetReadPosition(), CNetLayer::kInitialRingSpan);
    serverApp->messages.clear();

    // The payload is 65,528 bytes; with the length word and four padding bytes the record is
    // exactly as long as the span.
    const Bytes full = MakeMessage('p', CNetLayer::kInitialRingSpan - 8, 3);
    const Bytes next = MakeMessage('p', 5, 4);
    ASSERT_EQ(Send(*client, full), 1);
    // The span is not checked here, so the ring is free to grow for this record. What counts is
    // that neither message is lost.
    ASSERT_EQ(Send(*client, next), 1);
    server->DrainIncoming(true);
    EXPECT_EQ(serverApp->messages, (std::vector<Bytes>{full, next}));
}

TEST_F(CNetLayerTest, DrainingCallsNothingWhenEmptyOrWhenNotAskedTo)
{
    server->DrainIncoming(true);
    EXPECT_TRUE(serverApp->messages.empty());

    ASSERT_EQ(Send(*client, MakeMessage('p', 5, 1)), 1);
    // A drain with false must leave the record in the ring, as the next drain still has to deliver
    // it.
    server->DrainIncoming(false);
    EXPECT_TRUE(serverApp->messages.empty());
    server->DrainIncoming(true);
    EXPECT_EQ(serverApp->messages.size(), 1u);
}

TEST_F(CNetLayerTest, MessagesCrossTheWrapBothWaysInOrder)
{
    // Mixed sizes over many frames carry both rings around several times.
    std::vector<Bytes> toServer;
    std::vector<Bytes> toClient;
    for (std::uint32_t frame = 0; frame < 120; ++frame) {
        for (std::uint32_t i = 0; i < 5; ++i) {
            const std::uint32_t serial = frame * 5 + i;
            // Payloads to the server are at most 2,002 bytes and those to the client at most
            // 3,002. Five records of a frame therefore take no more than 10,040 and 15,040 bytes,
            // far below the span, and with a drain in every frame neither ring has a reason to
            // grow.
            toServer.push_back(MakeMessage('p', 3 + (serial * 397) % 2000, serial));
            toClient.push_back(MakeMessage('P', 3 + (serial * 211) % 3000, serial));
            ASSERT_EQ(Send(*client, toServer.back()), 1);
            ASSERT_EQ(Send(*server, toClient.back()), 1);
        }
        server->DrainIncoming(true);
        client->DrainIncoming(true);
    }
    EXPECT_EQ(serverApp->messages, toServer);
    EXPECT_EQ(clientApp->messages, toClient);
    EXPECT_EQ(server->GetRingSpan(), CNetLayer::kInitialRingSpan);
    EXPECT_EQ(client->GetRingSpan(), CNetLayer::kInitialRingSpan);
}

TEST_F(CNetLayerTest, WrappedWriterNeverOverwritesUnreadRecords)
{
    // With the reader in the middle of the ring, sixty messages sent without
    // draining carry the writer past the span, back to 0 and up towards the
    // reader from below. While they fit below the reader the ring keeps its
    // span; when they would reach it, the ring grows instead of overwriting.
    struct Case {
        const char* what;
        std::uint32_t length;
        bool grows;
    };
    // The first record leaves the reader at 40,008. Records of 1,004 bytes put 26 above it, the
    // last one running past the span, and the other 34 end at 34,136, below the reader. Records of
    // 1,608 bytes put 16 above; 24 more reach 38,592, and the next would end at 40,200, past the
    // reader, so the ring must grow.
    const Case cases[] = {
        {"fitting below the reader", 996, false},
        {"catching up with the reader", 1600, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        ASSERT_EQ(Send(*client, MakeMessage('p', 40000, 0)), 1);
        server->DrainIncoming(true);
        serverApp->messages.clear();

        std::vector<Bytes> sent;
        for (std::uint32_t serial = 1; serial <= 60; ++serial) {
            sent.push_back(MakeMessage('p', c.length, serial));
            ASSERT_EQ(Send(*client, sent.back()), 1);
        }
        EXPECT_EQ(server->GetRingSpan() > CNetLayer::kInitialRingSpan, c.grows);
        // A writer below the reader means the unread records are still wrapped. After growth they
        // must lie in one run again, with the writer above the reader.
        EXPECT_EQ(server->GetWritePosition() < server->GetReadPosition(), !c.grows);
        server->DrainIncoming(true);
        EXPECT_EQ(serverApp->messages, sent);
    }
}

TEST_F(CNetLayerTest, RingGrowsForARecordLargerThanTheSpan)
{
    // The small record is still unread when the ring grows for the large one, so growth has to
    // carry it over intact and in front.
    const Bytes large = MakeMessage('p', 3 * CNetLayer::kInitialRingSpan, 7);
    ASSERT_EQ(Send(*client, MakeMessage('p', 100, 1)), 1);
    ASSERT_EQ(Send(*client, large), 1);
    server->DrainIncoming(true);
    ASSERT_EQ(serverApp->messages.size(), 2u);
    EXPECT_EQ(serverApp->messages[0], MakeMessage('p', 100, 1));
    EXPECT_EQ(serverApp->messages[1], large);
}

TEST_F(CNetLayerTest, MessageBeyondTheLargestRingIsRefusedLoudly)
{
    // The payload alone equals the largest ring, so with its length word and padding the record
    // cannot fit. The second byte is unprintable, to show that the warning prints such a byte as
    // an underscore before its hex value.
    Bytes huge(CNetLayer::kMaxRingSpan, 'x');
    huge[0] = 'p';
    huge[1] = 0x01;
    // The warnings log writes each warning to the standard output too.
    CExoSystem system;
    SetExoSystem(&system);
    testing::internal::CaptureStdout();
    // EXPECT rather than ASSERT, because an early return here would leave the output captured and
    // the global system pointer aimed at a local object.
    EXPECT_EQ(Send(*client, huge), 0);
    const std::string warning = testing::internal::GetCapturedStdout();
    SetExoSystem(nullptr);
    EXPECT_NE(warning.find("Message Buffer Overflow!"), std::string::npos) << warning;
    EXPECT_NE(warning.find("Size = 16777216! <p 70, _ 1, x 78,"), std::string::npos) << warning;

    // The refusal must come before anything is written, so that the ring stays usable for the next
    // message.
    EXPECT_EQ(server->GetWritePosition(), 0u);
    ASSERT_EQ(Send(*client, MakeMessage('p', 3, 1)), 1);
    server->DrainIncoming(true);
    EXPECT_EQ(serverApp->messages, (std::vector<Bytes>{MakeMessage('p', 3, 1)}));
}

TEST_F(CNetLayerTest, RingGrowingDuringADrainKeepsThePayloadInHand)
{
    std::vector<Bytes> sentMeanwhile;
    Bytes seenAfterGrowth;
    serverApp->onMessage = [&](const std::uint8_t* payload, std::uint32_t length) {
        // Only the first call sends. Without this check the messages sent here would trigger
        // further sends when they are delivered in turn.
        if (!sentMeanwhile.empty()) {
            return;
        }
        // Fifty records of 4,008 bytes make 200,400 bytes, more than three times the initial span,
        // so the ring has to grow while the first payload is still in use.
        for (std::uint32_t serial = 10; serial < 60; ++serial) {
            sentMeanwhile.push_back(MakeMessage('p', 4000, serial));
            ASSERT_EQ(Send(*client, sentMeanwhile.back()), 1);
        }
        // Reads through the original pointer after the growth. The copy in the application's list
        // was made earlier and would not reveal a payload that had been freed or moved.
        seenAfterGrowth.assign(payload, payload + length);
    };
    const Bytes first = MakeMessage('p', 64, 1);
    const Bytes second = MakeMessage('p', 64, 2);
    ASSERT_EQ(Send(*client, first), 1);
    ASSERT_EQ(Send(*client, second), 1);
    server->DrainIncoming(true);

    EXPECT_GT(server->GetRingSpan(), CNetLayer::kInitialRingSpan);
    EXPECT_EQ(seenAfterGrowth, first);
    // The drain also delivers what was sent while it ran, after the records that were already
    // waiting.
    std::vector<Bytes> expected{first, second};
    expected.insert(expected.end(), sentMeanwhile.begin(), sentMeanwhile.end());
    EXPECT_EQ(serverApp->messages, expected);
}

TEST_F(CNetLayerTest, DrainFromInsideAHandlerLeavesTheRecordsToTheOuterDrain)
{
    // A handler that runs a frame of its own drains its layer again while a
    // record is still in hand; every message must still arrive once, in
    // order, and the reader must stop at the writer.
    bool drainedInside = false;
    serverApp->onMessage = [&](const std::uint8_t*, std::uint32_t) {
        if (!drainedInside) {
            // Set before the nested call, so the handler cannot recurse without end if that drain
            // delivers something.
            drainedInside = true;
            server->DrainIncoming(true);
        }
    };
    const std::vector<Bytes> sent{MakeMessage('p', 5, 1), MakeMessage('p', 9, 2), MakeMessage('p', 3, 3)};
    for (const Bytes& message : sent) {
        ASSERT_EQ(Send(*client, message), 1);
    }
    server->DrainIncoming(true);
    EXPECT_EQ(serverApp->messages, sent);
    // Equality matters here: if both drains moved the reader past the record in hand, it would run
    // beyond the writer.
    EXPECT_EQ(server->GetReadPosition(), server->GetWritePosition());
}

TEST_F(CNetLayerTest, ConnectRequestSetsThePlayerStatusByConnectionType)
{
    struct Case {
        std::int32_t connectionType;
        std::int32_t playerFlag;
        std::int32_t type32Flag;
        std::int32_t serverAdminFlag;
        bool accepted;
    };
    // A player sets the server admin flag as well as its own. The unlisted type 17 is still marked
    // connected and its name is stored; the refusal shows in the cleared flags, the missing join
    // event and the client's missing acceptance.
    const Case cases[] = {
        {CNetLayer::kConnectionPlayer, 1, 0, 1, true},
        {CNetLayer::kConnectionType32, 0, 1, 0, true},
        {CNetLayer::kConnectionServerAdmin, 0, 0, 1, true},
        {17, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.connectionType);
        SetUp();
        ConnectClient("Aribeth", c.connectionType);

        const CNetLayer::PlayerStatus* status = server->GetPlayerStatus();
        EXPECT_EQ(status->connected, 1);
        EXPECT_EQ(status->playerName, "Aribeth");
        EXPECT_EQ(status->playerFlag, c.playerFlag);
        EXPECT_EQ(status->type32Flag, c.type32Flag);
        EXPECT_EQ(status->serverAdminFlag, c.serverAdminFlag);
        std::vector<std::pair<std::uint32_t, std::int32_t>> expectedConnections;
        if (c.accepted) {
            expectedConnections.emplace_back(0u, CBaseExoApp::kPlayerJoined);
        }
        EXPECT_EQ(serverApp->connections, expectedConnections);
        EXPECT_EQ(client->IsAccepted(), c.accepted);
        EXPECT_EQ(client->IsReplyReceived(), c.accepted);
        // Session frames never reach the applications.
        EXPECT_TRUE(serverApp->messages.empty());
        EXPECT_TRUE(clientApp->messages.empty());

        // The server-side update on the client's layer leaves the pending connect alone. Only the
        // client-side update finishes it and clears the acceptance, which lets Connect succeed
        // again.
        EXPECT_EQ(client->UpdateConnectionState(CNetLayer::kServerSide), 1);
        EXPECT_TRUE(client->IsConnecting());
        EXPECT_EQ(client->UpdateConnectionState(CNetLayer::kClientSide), 1);
        // An accepted request is complete; a refused one keeps the client
        // connecting, so a second request is refused.
        EXPECT_EQ(client->IsConnecting(), !c.accepted);
        EXPECT_FALSE(client->IsAccepted());
        EXPECT_EQ(client->Connect("Aribeth", "", c.connectionType), c.accepted ? 1 : 0);
    }
}

TEST_F(CNetLayerTest, MalformedOrUnexpectedSessionFramesGetNoReply)
{
    struct Case {
        const char* what;
        Bytes frame;
        bool accepting;
    };
    const Bytes validRequest = MakeRequest(16, 7, "Aribeth");
    // Each frame has a single fault. The name has seven letters where the length says five; six
    // bytes end before the connection type, and eight bytes end just before the name length. The
    // valid request fails only because no session was started.
    const Case cases[] = {
        {"name length does not match", MakeRequest(16, 5, "Aribeth"), true},
        {"shorter than a request", FirstBytes(validRequest, 6), true},
        {"request header cut short", FirstBytes(validRequest, 8), true},
        {"no session accepting", validRequest, false},
        {"reply while not connecting", Bytes{'B', 'N', 'C', 'R', 'A', 'C', 16, 85, 0, 0}, true},
        {"unknown session frame", Bytes{'B', 'N', 'X', 'X'}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        if (c.accepting) {
            ASSERT_EQ(server->StartServerSession("Server"), 1);
        }
        ASSERT_EQ(Send(*client, c.frame), 1);
        server->DrainIncoming(true);
        EXPECT_EQ(server->GetPlayerStatus()->connected, 0);
        EXPECT_TRUE(server->GetPlayerStatus()->playerName.IsEmpty());
        EXPECT_TRUE(serverApp->connections.empty());
        EXPECT_TRUE(serverApp->messages.empty());
        // A reply from the server would land in the client's ring, so a write position of 0 proves
        // that none was sent.
        EXPECT_EQ(client->GetWritePosition(), 0u) << "a reply was sent";
    }
}

TEST_F(CNetLayerTest, NameOfTwoHundredFiftySixCharactersIsIgnored)
{
    ASSERT_EQ(server->StartServerSession("Server"), 1);
    // Connect itself succeeds and sends the request. The server has to ignore it, as a length byte
    // holds at most 255 and cannot state 256.
    ASSERT_EQ(client->Connect(CExoText(std::string(256, 'n').c_str()), "", CNetLayer::kConnectionPlayer), 1);
    server->DrainIncoming(true);
    EXPECT_EQ(server->GetPlayerStatus()->connected, 0);
    EXPECT_EQ(client->GetWritePosition(), 0u);
}

TEST_F(CNetLayerTest, ServerSessionStartsAndStopsOnce)
{
    EXPECT_EQ(server->StopServerSession(), 0);
    EXPECT_EQ(server->StartServerSession("Server"), 1);
    // A second start is refused and must not replace the name of the running session.
    EXPECT_EQ(server->StartServerSession("Other"), 0);
    EXPECT_EQ(server->GetSessionName(), "Server");
    EXPECT_EQ(server->StopServerSession(), 1);
    EXPECT_FALSE(server->IsAccepting());
}

TEST_F(CNetLayerTest, ConnectWhileConnectingSendsNothing)
{
    ASSERT_EQ(client->Connect("Aribeth", "", CNetLayer::kConnectionPlayer), 1);
    const std::uint32_t written = server->GetWritePosition();
    EXPECT_EQ(client->Connect("Aribeth", "", CNetLayer::kConnectionPlayer), 0);
    EXPECT_EQ(server->GetWritePosition(), written);
}

TEST_F(CNetLayerTest, SendsFailWithoutAServerUntilANewOneAttaches)
{
    EXPECT_EQ(server->StartServerSession("Server"), 1);
    EXPECT_EQ(server->Detach(), 1);
    EXPECT_EQ(server->Detach(), 0);
    EXPECT_FALSE(server->IsAccepting());
    EXPECT_EQ(Send(*client, MakeMessage('p', 3, 1)), 0);
    EXPECT_EQ(client->Connect("Aribeth", "", CNetLayer::kConnectionPlayer), 0);
    // A connect that could not be sent must not leave the client connecting, or later attempts
    // would be refused.
    EXPECT_FALSE(client->IsConnecting());

    CNetLayer next;
    RecordingApp nextApp(&next);
    // The client stayed attached as the first layer, so the new layer links with it and messages
    // pass both ways again.
    ASSERT_EQ(next.Attach(&nextApp), 1);
    EXPECT_EQ(Send(*client, MakeMessage('p', 3, 2)), 1);
    next.DrainIncoming(true);
    EXPECT_EQ(nextApp.messages, (std::vector<Bytes>{MakeMessage('p', 3, 2)}));
    EXPECT_EQ(Send(next, MakeMessage('P', 4, 3)), 1);
    client->DrainIncoming(true);
    EXPECT_EQ(clientApp->messages, (std::vector<Bytes>{MakeMessage('P', 4, 3)}));
}

TEST_F(CNetLayerTest, FirstLayerPassesToItsPeerWhenItDetaches)
{
    ASSERT_EQ(client->Detach(), 1);
    EXPECT_EQ(Send(*server, MakeMessage('P', 3, 1)), 0);

    // The server is now the first layer, so a new layer links with it.
    CNetLayer next;
    RecordingApp nextApp(&next);
    ASSERT_EQ(next.Attach(&nextApp), 1);
    EXPECT_EQ(Send(*server, MakeMessage('P', 3, 2)), 1);
    next.DrainIncoming(true);
    EXPECT_EQ(nextApp.messages.size(), 1u);
}

TEST_F(CNetLayerTest, LayerAttachingToTheFirstUnlinksItsFormerPeer)
{
    // The server is still attached when a third layer links with the client,
    // which was the first: the server must not keep writing into the
    // client's ring, nor keep a pointer to it once the client goes.
    CNetLayer third;
    RecordingApp thirdApp(&third);
    ASSERT_EQ(third.Attach(&thirdApp), 1);
    EXPECT_EQ(Send(*server, MakeMessage('P', 3, 1)), 0);
    ASSERT_EQ(Send(third, MakeMessage('P', 3, 2)), 1);
    client->DrainIncoming(true);
    EXPECT_EQ(clientApp->messages, (std::vector<Bytes>{MakeMessage('P', 3, 2)}));

    // The client is destroyed without a Detach call, so its destruction has to unlink the third
    // layer. Otherwise the last send would write into a ring that no longer exists.
    client.reset();
    EXPECT_EQ(Send(*server, MakeMessage('P', 3, 3)), 0);
    EXPECT_EQ(Send(third, MakeMessage('P', 3, 4)), 0);
}

TEST_F(CNetLayerTest, AttachingAnActiveLayerAgainKeepsItsOwnerAndAnswersZero)
{
    RecordingApp other(server.get());
    // The layer is already attached to the server's application, so the call changes nothing and
    // later messages still go there.
    EXPECT_EQ(server->Attach(&other), 0);
    ASSERT_EQ(Send(*client, MakeMessage('p', 3, 1)), 1);
    server->DrainIncoming(true);
    EXPECT_EQ(serverApp->messages.size(), 1u);
    EXPECT_TRUE(other.messages.empty());
}

}  // namespace

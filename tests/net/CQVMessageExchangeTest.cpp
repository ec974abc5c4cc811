#include "net/CQVMessage.h"

#include "net/CBaseExoApp.h"
#include "net/CNetLayer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// What one game message of this test carries in its body.
struct Sent {
    std::uint32_t serial = 0;
    std::string text;
    Vector position;

    bool operator==(const Sent&) const = default;
};

constexpr std::uint8_t kMajor = 0x12;
constexpr std::uint8_t kMinor = 0x34;

// One side of a game: its transport and its one reused message object. It
// reads every message it is handed and, on the server, answers each with a
// message of its own built in the same object.
class MessageApp : public CBaseExoApp {
public:
    MessageApp(CNetLayer* layer, std::uint8_t direction, bool answers)
        : m_layer(layer), m_direction(direction), m_answers(answers)
    {
    }

    CNetLayer* GetNetLayer() const override { return m_layer; }

    std::int32_t HandleMessage(std::uint32_t, const std::uint8_t* payload, std::uint32_t length,
                               std::int32_t) override
    {
        EXPECT_GE(length, CQVMessage::kHeaderSize);
        EXPECT_EQ(payload[1], kMajor);
        EXPECT_EQ(payload[2], kMinor);
        m_message.BeginRead(payload + CQVMessage::kHeaderSize, length - CQVMessage::kHeaderSize,
                            CQVMessage::kNoPlayer, 1);
        Sent received;
        received.serial = m_message.ReadUInt32(32);
        const CExoText text = m_message.ReadText(32);
        received.text = text.IsEmpty() ? "" : text.GetChars();
        received.position = m_message.ReadVector();
        EXPECT_FALSE(m_message.IsReadPastEnd()) << received.serial;
        EXPECT_FALSE(m_message.HasUnreadData()) << received.serial;
        this->received.push_back(received);
        if (m_answers) {
            // The answer reverses the text, so that it differs from the
            // request it answers.
            Sent answer = received;
            answer.text.assign(received.text.rbegin(), received.text.rend());
            EXPECT_EQ(Send(answer), 1);
        }
        return 1;
    }

    void HandlePlayerConnection(std::uint32_t, std::int32_t) override {}

    std::int32_t Send(const Sent& sent)
    {
        m_message.BeginWrite(static_cast<std::int32_t>(sent.text.size()) + 20, CQVMessage::kNoPlayer, 1);
        m_message.WriteUInt32(sent.serial, 32);
        m_message.WriteText(CExoText(sent.text.c_str()), 32);
        m_message.WriteVector(sent.position);
        std::uint8_t* buffer = nullptr;
        std::uint32_t length = 0;
        if (!m_message.FinishWrite(buffer, length)) {
            return 0;
        }
        buffer[0] = m_direction;
        buffer[1] = kMajor;
        buffer[2] = kMinor;
        return m_layer->SendMessageToPlayer(0, buffer, length);
    }

    std::vector<Sent> received;

private:
    CNetLayer* m_layer;
    std::uint8_t m_direction;
    bool m_answers;
    CQVMessage m_message;
};

TEST(CQVMessageExchangeTest, MessagesTravelBothWaysAcrossTheRingsWrap)
{
    CNetLayer client;
    CNetLayer server;
    MessageApp clientApp(&client, CQVMessage::kClientToServer, false);
    MessageApp serverApp(&server, CQVMessage::kServerToClient, true);
    ASSERT_EQ(client.Attach(&clientApp), 1);
    ASSERT_EQ(server.Attach(&serverApp), 1);

    // Mixed text lengths over many frames carry both rings round several
    // times; every record's start moves through the wrap at a new offset.
    std::vector<Sent> requests;
    std::vector<Sent> answers;
    std::uint64_t bytesSent = 0;
    for (std::uint32_t frame = 0; frame < 90; ++frame) {
        for (std::uint32_t i = 0; i < 4; ++i) {
            const std::uint32_t serial = frame * 4 + i;
            Sent request;
            request.serial = serial;
            request.text = std::string((serial * 397) % 1500, static_cast<char>('a' + serial % 26));
            if (!request.text.empty()) {
                request.text.back() = 'Z';
            }
            request.position = Vector{float(serial), -0.5f * float(serial), 3.25f};
            ASSERT_EQ(clientApp.Send(request), 1);
            requests.push_back(request);
            answers.push_back(request);
            answers.back().text.assign(request.text.rbegin(), request.text.rend());
            bytesSent += request.text.size() + 23;
        }
        server.DrainIncoming(true);
        client.DrainIncoming(true);
    }

    EXPECT_EQ(serverApp.received, requests);
    EXPECT_EQ(clientApp.received, answers);
    EXPECT_GT(bytesSent, 3u * CNetLayer::kInitialRingSpan);
    EXPECT_EQ(server.GetRingSpan(), CNetLayer::kInitialRingSpan);
    EXPECT_EQ(client.GetRingSpan(), CNetLayer::kInitialRingSpan);
}

} // namespace

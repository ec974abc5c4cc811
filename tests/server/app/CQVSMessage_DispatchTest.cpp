// The server's dispatch of the client's game messages: by kind, sender and
// family, and the families it answers itself.
#include <gtest/gtest.h>

#include <vector>

#include "server/app/CQVSMessage.h"
#include "server/app/ServerCoreFixture.h"

namespace {

class ServerDispatchTest : public ServerCoreFixture {
protected:
    void SetUp() override
    {
        ServerCoreFixture::SetUp();
        StartServer();
        JoinClient();
        m_client.TakeAdminTexts();
    }

    bool Dispatch(std::vector<std::uint8_t> record, std::uint32_t playerId = 0)
    {
        return Core().GetMessageObject()->HandleClientMessage(playerId, record.data(),
                                                              static_cast<std::uint32_t>(record.size()));
    }
};

TEST_F(ServerDispatchTest, EachFamilyAnswersAsTheServerTakesIt)
{
    struct Case {
        std::vector<std::uint8_t> record;
        bool expected;
    };
    const Case cases[] = {
        {{'p', 50, 1}, false},        // the client's custom tokens travel one way
        {{'p', 7, 0}, false},         // an unused code
        {{'p', 200, 0}, false},       // past the table
        {{'p', 11, 3, 1, 2}, true},   // the second chat code is taken unread
        {{'p', 30, 1}, true},         // the quick bar's changes are taken unread
        {{'p', 1, 4}, false},         // the status family has its request only
        {{'P', 1, 0}, false},         // a message of the server's own kind
        {{'p', 1}, false},            // shorter than the header
        {{}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Dispatch(c.record), c.expected) << testing::PrintToString(c.record);
    }
    EXPECT_TRUE(m_client.Take(1).empty()) << "nothing asked was answered";
}

TEST_F(ServerDispatchTest, AMessageOfNoKnownPlayerIsDroppedUnread)
{
    EXPECT_TRUE(Dispatch({'p', 1, 0}, 5));
    EXPECT_TRUE(m_client.Take(1).empty());
}

TEST_F(ServerDispatchTest, TheStatusRequestIsAnsweredWithTheGameState)
{
    EXPECT_TRUE(Dispatch({'p', 1, 0}));
    const std::vector<CapturingClient::Received> answers = m_client.Take(1);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].minor, CQVSMessage::kServerStatusIdle);
    EXPECT_TRUE(answers[0].body.empty());
}

} // namespace

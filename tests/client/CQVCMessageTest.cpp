// The client's dispatch of the server's game messages: by kind and family,
// the cases the dispatcher answers itself, and the server's state.
#include <gtest/gtest.h>

#include <vector>

#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCMessage.h"

namespace {

class ClientDispatchTest : public testing::Test {
protected:
    bool Dispatch(std::vector<std::uint8_t> record)
    {
        return m_message.HandleServerMessage(record.data(), static_cast<std::uint32_t>(record.size()));
    }

    CClientExoApp m_app;
    CQVCMessage m_message{m_app};
};

TEST_F(ClientDispatchTest, EachFamilyAnswersAsTheClientTakesIt)
{
    struct Case {
        std::vector<std::uint8_t> record;
        bool expected;
    };
    const Case cases[] = {
        {{'P', 7, 0, 1, 2, 3, 4}, false},  // an unused code
        {{'P', 51, 0}, false},             // past the table
        {{'P', 6, 1}, false},              // the client's own inputs
        {{'P', 19, 1}, true},              // the combat round's byte reads as 0
        {{'P', 19, 4, 9}, true},
        {{'P', 27, 2}, true},
        {{'P', 27, 3}, false},
        {{'P', 17, 2, 0, 0}, false},       // the character list is not read
        {{'P', 20, 1}, true},
        {{'P', 49, 3, 1, 2}, true},
        // A container opened: its id and a 32-bit has-items value, exactly.
        {{'P', 25, 1, 0x31, 0, 0, 0x80, 0, 0, 0, 0, 1, 0, 0, 0}, true},
        {{'P', 25, 1, 0x31, 0, 0, 0x80, 0, 0, 0, 0, 1}, false},
        {{'P', 25, 1, 0x31, 0, 0, 0x80, 0, 0, 0, 0, 1, 0, 0, 0, 0}, false},
        {{'P', 25, 2}, false},
        {{'p', 1, 1}, false},              // a message of the client's own kind
        {{'P', 1}, false},                 // shorter than the header
        {{}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Dispatch(c.record), c.expected) << testing::PrintToString(c.record);
    }
}

TEST_F(ClientDispatchTest, TheServerStatusSetsTheClientsCopyOfTheState)
{
    CClientAppCore& core = *m_app.GetCore();
    struct Case {
        std::vector<std::uint8_t> record;
        bool expected;
        std::int32_t state;
    };
    const Case cases[] = {
        {{'P', 1, 1}, true, 1},
        {{'P', 1, 3}, true, 2},
        {{'P', 1, 1, 0}, false, 2},  // a body
        {{'P', 1, 4}, false, 2},
        {{'P', 1, 0}, false, 2},
        {{'P', 1, 2}, true, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Dispatch(c.record), c.expected) << testing::PrintToString(c.record);
        EXPECT_EQ(core.serverState, c.state) << testing::PrintToString(c.record);
    }
}

} // namespace

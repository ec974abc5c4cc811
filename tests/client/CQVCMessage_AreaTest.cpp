// The client's small families beside the area message: the custom tokens
// of the talk table, and the area minors that need a module or an area.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCMessage.h"
#include "resources/CTlkTable.h"
#include "support/ServerRecord.h"

namespace {

using Record = Zel::Test::ServerRecord;

class ClientAreaMessagesTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_previousTable = GetTlkTable();
        SetTlkTable(&m_table);
    }
    void TearDown() override { SetTlkTable(m_previousTable); }

    bool Dispatch(const Record& record)
    {
        return m_message.HandleServerMessage(record.Get().data(), static_cast<std::uint32_t>(record.Get().size()));
    }

    // The text shown where a talk-table text names custom token 10.
    std::string Token10()
    {
        CExoText text("Ask at <CUSTOM10>.");
        m_table.ExpandTokens(text);
        return text.GetChars();
    }

    CTlkTable m_table;
    CTlkTable* m_previousTable = nullptr;
    CClientExoApp m_app;
    CQVCMessage m_message{m_app};
};

TEST_F(ClientAreaMessagesTest, CustomTokensAreKeptFromExactBodiesOnly)
{
    EXPECT_FALSE(Dispatch(Record(50, 1).U32(10).Text("the ferry").U8(0))) << "a byte too many";
    EXPECT_EQ(Token10(), "Ask at <UNRECOGNIZED TOKEN>.") << "no token 10 yet";
    EXPECT_TRUE(Dispatch(Record(50, 1).U32(10).Text("the ferry")));
    EXPECT_EQ(Token10(), "Ask at the ferry.");

    struct Case {
        Record record;
        bool expected;
        std::string shown;
    };
    const Case cases[] = {
        {Record(50, 2).U32(2).U32(11).Text("nets").U32(10).Text("the lock"), true, "Ask at the lock."},
        {Record(50, 2).U32(0), true, "Ask at the lock."},
        // A count beyond the body keeps nothing of it.
        {Record(50, 2).U32(0xFFFFFFFF).U32(10).Text("the mill"), false, "Ask at the lock."},
        {Record(50, 2).U32(1).U32(10).Text("the mill").U8(1), false, "Ask at the lock."},
        {Record(50, 3), false, "Ask at the lock."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Dispatch(c.record), c.expected) << testing::PrintToString(c.record.Get());
        EXPECT_EQ(Token10(), c.shown) << testing::PrintToString(c.record.Get());
    }
}

TEST_F(ClientAreaMessagesTest, AreaMinorsNeedAModuleAndAnArea)
{
    struct Case {
        Record record;
        bool expected;
    };
    const Case cases[] = {
        {Record(4, 1).U8(2), false},                                           // no module to build it in
        {Record(4, 2).U16(7).Float(1.0f).Float(2.0f).Float(0.0f), false},      // no module
        {Record(4, 4).U8(1).U32(1), false},                                    // no area
        {Record(4, 3), false},                                                 // the client's own
        {Record(4, 5), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Dispatch(c.record), c.expected) << testing::PrintToString(c.record.Get());
    }
}

} // namespace

// The server's side of a game start: the login's refusals and answers, the
// module reported built, save and load requests with the names they carry,
// and the summaries of the players' creatures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "server/app/CQVSMessage.h"
#include "server/app/ServerCoreFixture.h"
#include "support/MessageBytes.h"

namespace {

using Zel::Test::operator+;
using Zel::Test::Name16;
using Zel::Test::Text;
using Zel::Test::U32;

// The tests hand raw client records to the message handler of a server with one joined client,
// then check the return value, the player's state and the messages sent back. A false return marks
// a refused record, while a true one can still come with an answer that reports failure. SetUp
// lays out the saves folder before the server starts and empties the client's queue after the
// join, so what a test reads was caused by its own record.
class ServerLoginTest : public ServerCoreFixture {
protected:
    void SetUp() override
    {
        ServerCoreFixture::SetUp();
        // The saves alias points into the test's own folder, which holds one save. Tests can thus
        // name a save that exists and one that does not.
        m_system.GetPathAliases().AddAlias("SAVES", Aliased("\\saves"));
        std::filesystem::create_directories(m_folder / "saves" / "000004 - game4");
        StartServer();
        JoinClient();
        m_client.TakeAdminTexts();
        m_client.received.clear();
    }

    // Gives the record to the server as player 0, the client joined in SetUp.
    bool Dispatch(const std::vector<std::uint8_t>& record)
    {
        return Core().GetMessageObject()->HandleClientMessage(0, record.data(),
                                                              static_cast<std::uint32_t>(record.size()));
    }

    // Reads the front of the player list, so it needs a client that is still joined.
    CQVSPlayer& Player() { return *Core().GetPlayers().front(); }
};

TEST_F(ServerLoginTest, NamesFromTheClientAreRefusedUnlessPlainAndSafe)
{
    struct Case {
        std::vector<std::uint8_t> record;
        bool expected;
    };
    // The records fail for different reasons: names that hold path parts, a good name or an empty
    // request followed by one byte too many, and a save folder that is not there. In the load
    // requests the number 0xFFFFFFFF goes with a text that is the whole folder name, whereas 4
    // goes with the bare name.
    const Case cases[] = {
        {std::vector<std::uint8_t>{'p', 2, 2} + Name16(".."), false},
        {std::vector<std::uint8_t>{'p', 2, 17} + Name16("a/b"), false},
        {std::vector<std::uint8_t>{'p', 2, 2} + (Name16("wren") + "x"), false},
        {std::vector<std::uint8_t>{'p', 3, 4} + (U32(4) + Text("..\\hd0") + Text("Mine")), false},
        {std::vector<std::uint8_t>{'p', 3, 5} + (U32(4) + Text("Game4") + Text("../mod")), false},
        {std::vector<std::uint8_t>{'p', 3, 5} + (U32(0xFFFFFFFF) + Text("000009 - none") + Text("zel_quay")), false},
        {std::vector<std::uint8_t>{'p', 3, 7, 0}, false},
        {std::vector<std::uint8_t>{'p', 2, 15, 0}, false},
    };
    for (const Case& c : cases) {
        // Prints the record's bytes on a failure, since the cases have no names of their own.
        EXPECT_EQ(Dispatch(c.record), c.expected) << testing::PrintToString(c.record);
    }
    // A load that begins announces itself with a module message, as the next test shows, so none
    // here means that each load request was turned down beforehand.
    EXPECT_TRUE(m_client.Take(MessageMajor::Module).empty()) << "no load began";
    // A save with no creature to save is refused too; its name is kept for
    // the next save all the same.
    EXPECT_FALSE(Dispatch(std::vector<std::uint8_t>{'p', 3, 4} + (U32(4) + Text("Game4") + Text("By the quay"))));
    EXPECT_STREQ(Core().saveGameName.GetChars(), "By the quay");
}

// Counterpart of the missing folder "000009 - none" above: this folder was made in SetUp, so the
// request gets past the name checks.
TEST_F(ServerLoginTest, ASaveNamedByItsFolderAloneStartsLoadingOnlyWhenItIsThere)
{
    // The module is missing: the load fails after it began.
    Dispatch(std::vector<std::uint8_t>{'p', 3, 5} + (U32(0xFFFFFFFF) + Text("000004 - game4") + Text("zel_quay")));
    // The handler's result is left unread because the load fails later. The one module message,
    // minor 6, is the proof that it started.
    const auto started = m_client.Take(MessageMajor::Module);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].minor, 6);
}

TEST_F(ServerLoginTest, TheModuleReportedBuiltOutsideARunningModuleDoesNothing)
{
    // The player is put in a state by hand while no module runs. The report is still accepted, but
    // no area or player list may go out and the player must not count as having entered.
    Player().playerState = 1;
    EXPECT_TRUE(Dispatch({'p', 3, 2}));
    EXPECT_TRUE(m_client.Take(MessageMajor::Area).empty());
    EXPECT_TRUE(m_client.Take(MessageMajor::PlayerList).empty());
    EXPECT_EQ(Player().enteredArea, 0);
}

TEST_F(ServerLoginTest, ARejoinWithNoKeptCharacterIsToldSo)
{
    // An index of -1 stands for no kept character. The request is valid, so it returns true and
    // the client learns the outcome from minor 16 with an empty body.
    Player().playerListIndex = -1;
    EXPECT_TRUE(Dispatch({'p', 2, 15}));
    const auto answers = m_client.Take(MessageMajor::Login);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].minor, 16);
    EXPECT_TRUE(answers[0].body.empty());
}

TEST_F(ServerLoginTest, AnUploadThatCannotBeKeptTellsTheClientItsLoadFailed)
{
    // The folder has to go first, because a file cannot be created under a name that a directory
    // holds. The stream is a temporary and closes at the end of its statement, so the file is in
    // place before the upload arrives.
    std::filesystem::remove_all(m_folder / "hd0" / "temp");
    std::ofstream(m_folder / "hd0" / "temp") << "a file where the folder would be";
    // The upload is a length of 8 and exactly eight bytes of data. It is well formed, so the call
    // returns true and the failure shows only in the answer.
    EXPECT_TRUE(Dispatch(std::vector<std::uint8_t>{'p', 2, 1} + (U32(8) + "BIC V3.2")));
    EXPECT_EQ(Player().GetControlledObject(), kInvalidObjectId);
    const auto refusals = m_client.Take(MessageMajor::SaveLoad);
    ASSERT_EQ(refusals.size(), 1u);
    BodyReader body(refusals[0]);
    EXPECT_EQ(body->ReadUInt8(8), 1) << "a load";
    EXPECT_NE(body->ReadUInt32(32), 0u);
    EXPECT_TRUE(m_client.Take(MessageMajor::Login).empty()) << "not admitted";
}

// Minor 1 sets the player's wish for the summaries and minor 2 clears it.
TEST_F(ServerLoginTest, SummariesAreSubscribedToAndGivenUp)
{
    EXPECT_TRUE(Dispatch({'p', 49, 1}));
    EXPECT_EQ(Player().wantsCharacterList, 1);
    EXPECT_TRUE(m_client.Take(MessageMajor::PlayModuleCharacterList).empty()) << "no player controls a creature";
    // One byte too many makes the request invalid, and a refused request must leave the
    // subscription as it was.
    EXPECT_FALSE(Dispatch({'p', 49, 2, 0}));
    EXPECT_EQ(Player().wantsCharacterList, 1);
    EXPECT_TRUE(Dispatch({'p', 49, 2}));
    EXPECT_EQ(Player().wantsCharacterList, 0);
    EXPECT_FALSE(Core().GetMessageObject()->SendWholePlayerList(0)) << "nobody controls an object";
    EXPECT_TRUE(m_client.Take(MessageMajor::PlayerList).empty());
}

} // namespace

// The client's reading of the server's status lines: the game state, the
// lists, and the option lines, one or several joined.
#include <gtest/gtest.h>

#include <string>

#include "client/CQVCTextMessage.h"
#include "server/app/CQVServerInfo.h"

namespace {

// Puts the leading S before the text and passes the exact byte count, without the terminator.
// Empty text therefore still makes a one-byte record. What the reader finds ends up in info.
bool Handle(CQVServerInfo& info, const std::string& text)
{
    const std::string record = "S" + text;
    CQVCTextMessage reader(info);
    return reader.HandleTextMessage(reinterpret_cast<const std::uint8_t*>(record.data()),
                                    static_cast<std::uint32_t>(record.size()));
}

TEST(CQVCTextMessageTest, StatusLinesSetTheStateTheModuleAndTheLists)
{
    struct Case {
        const char* text;
        bool handled;
        std::int16_t state;
        const char* module;
        std::uint32_t flags;
    };
    // An accepted line is a group, one dot and a command, with any argument after the first space,
    // so "Harbour Town" keeps its own space. A missing or second dot, a space before the dot, an
    // unknown command or an empty save game list is refused and leaves info as it was.
    const Case cases[] = {
        {"ServerStatus.Idle", true, 0, "", CQVServerInfo::kStatusArrived},
        {"ServerStatus.ModuleRunning m", true, 2, "m", CQVServerInfo::kStatusArrived},
        {"ServerStatus.ModuleLoaded Harbour Town", true, 1, "Harbour Town", CQVServerInfo::kStatusArrived},
        {"ServerStatus.PlayerList 1 Tamsin", true, 7, "", CQVServerInfo::kPlayerListArrived},
        {"ServerStatus.ModuleList 2", true, 7, "", CQVServerInfo::kModuleListArrived},
        {"ServerStatus.GetBannedList", true, 7, "", 0},
        {"Module.SavegameList 3 a b", true, 7, "", CQVServerInfo::kSaveGameListArrived},
        {"ServerStatus", false, 7, "", 0},
        {"Server Status.Idle", false, 7, "", 0},
        {"ServerStatus.Idle.Again", false, 7, "", 0},
        {"ServerStatus.Unknown", false, 7, "", 0},
        {"Module.SavegameList ", false, 7, "", 0},
        {"", false, 7, "", 0},
    };
    for (const Case& c : cases) {
        CQVServerInfo info;
        // No line in the table sets state 7, so finding it afterwards proves the state was not
        // touched. Zero would not do, as Idle sets it.
        info.serverState = 7;
        EXPECT_EQ(Handle(info, c.text), c.handled) << c.text;
        EXPECT_EQ(info.serverState, c.state) << c.text;
        EXPECT_EQ(std::string(info.moduleName.GetChars()), c.module) << c.text;
        EXPECT_EQ(info.flags, c.flags) << c.text;
    }
    // A player list takes the rest of the record, line break included, instead of being split into
    // separate status lines.
    CQVServerInfo info;
    ASSERT_TRUE(Handle(info, "ServerStatus.PlayerList 1 Tamsin\nline two"));
    EXPECT_STREQ(info.playerList.GetChars(), "1 Tamsin\nline two");
}

TEST(CQVCTextMessageTest, OptionLinesSetTheirOptionsUntilALineNamesNone)
{
    const std::int32_t maxPlayers = CQVServerInfo::FindOption(CExoText("JoiningRestrictions"), CExoText("MaxPlayers"));
    const std::int32_t pause = CQVServerInfo::FindOption(CExoText("PlayOptions"), CExoText("PauseAndPlay"));
    {
        CQVServerInfo info;
        // The number is read up to the first character that is no digit, so "12x" gives 12.
        EXPECT_TRUE(Handle(info, "JoiningRestrictions.MaxPlayers 12x\nPlayOptions.PauseAndPlay 1"));
        EXPECT_EQ(*info.GetOptionValue(maxPlayers), 12);
        EXPECT_EQ(*info.GetOptionValue(pause), 1);
        EXPECT_EQ(info.flags, CQVServerInfo::kOptionsChanged);
    }
    {
        CQVServerInfo info;
        // The first line has already taken effect, so the record counts as handled, though the
        // valid third line is never reached.
        EXPECT_TRUE(Handle(info, "PlayOptions.PauseAndPlay 1\nNoSuch.Option 3\nJoiningRestrictions.MaxPlayers 9"));
        EXPECT_EQ(*info.GetOptionValue(pause), 1);
        EXPECT_EQ(*info.GetOptionValue(maxPlayers), 0) << "the loop ends at the unknown line";
    }
    CQVServerInfo info;
    EXPECT_FALSE(Handle(info, "NoSuch.Option 3"));
    EXPECT_EQ(info.flags, 0u);
    // Built by hand because Handle would put a capital S in front; this record begins with a small
    // one.
    const std::uint8_t notStatus[] = {'s', 'A', '.', 'b'};
    EXPECT_FALSE(CQVCTextMessage(info).HandleTextMessage(notStatus, sizeof notStatus));
}

} // namespace

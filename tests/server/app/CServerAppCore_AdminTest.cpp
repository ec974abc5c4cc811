// Administration lines beyond the status queries: the server's options set
// by option lines, the save command's refusals and the server's chat line.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "ServerCoreFixture.h"
#include "datatools/TwoDABuilder.h"
#include "server/app/CQVServerInfo.h"

namespace {

class AdminCommandTest : public ServerCoreFixture {
protected:
    void SetUp() override
    {
        ServerCoreFixture::SetUp();
        // The alias is added before the server starts, so saved games land inside the test's own
        // folder.
        m_system.GetPathAliases().AddAlias("SAVES", Aliased("\\saves"));
        StartServer();
        JoinClient();
        // Throws away the texts received up to here, so that each test sees only the answers to
        // its own lines.
        m_client.TakeAdminTexts();
    }

    // The parser is given a pointer past the record's first byte and a length without it. The
    // record is a local string, so the text stays valid during the call.
    bool Administration(const std::string& line)
    {
        const std::string record = "s" + line;
        return Core().ParseAdminCommand(0, record.data() + 1, static_cast<std::uint32_t>(record.size() - 1));
    }

    CQVServerInfo& Options() { return *m_server->GetServerOptions(); }
};

TEST(SplitAdminOptionTest, SplitsCategoryOptionAndValue)
{
    struct Case {
        const char* text;
        std::int32_t parts;
        const char* category;
        const char* option;
        const char* value;
    };
    // The value is everything after the first space, later lines included. A missing value gives 2
    // and a lone category 1. A space in the category, a second dot in the option, or a dot or
    // space with nothing after it gives 0.
    const Case cases[] = {
        {"PlayOptions.PauseAndPlay 0", 3, "PlayOptions", "PauseAndPlay", "0"},
        {"AutoSave.Interval 12\nAutoSave.AtIntervals 1", 3, "AutoSave", "Interval", "12\nAutoSave.AtIntervals 1"},
        {"AutoSave.Interval", 2, "AutoSave", "Interval", ""},
        {"AutoSave", 1, "AutoSave", "", ""},
        {"Auto Save.Interval 3", 0, "", "", ""},
        {"AutoSave.Inter.val 3", 0, "", "", ""},
        {"AutoSave.Interval ", 0, "", "", ""},
        {"AutoSave.", 0, "", "", ""},
        {"", 0, "", "", ""},
    };
    for (const Case& c : cases) {
        std::string category;
        std::string option;
        std::string value;
        EXPECT_EQ(SplitAdminOption(c.text, category, option, value), c.parts) << c.text;
        // The output strings are compared only when all three parts were found; callers should not
        // rely on them for smaller results.
        if (c.parts == 3) {
            EXPECT_EQ(category, c.category);
            EXPECT_EQ(option, c.option);
            EXPECT_EQ(value, c.value);
        }
    }
}

TEST(CQVServerInfoTest, TheOptionTableFindsRowsOneToFortyNine)
{
    EXPECT_EQ(CQVServerInfo::FindOption(CExoText("PlayOptions"), CExoText("PauseAndPlay")), 49);
    EXPECT_EQ(CQVServerInfo::FindOption(CExoText("Undefined"), CExoText("UndefinedOption")), 48);
    EXPECT_EQ(CQVServerInfo::FindOption(CExoText("JoiningRestrictions"), CExoText("MaxPlayers")), 23);
    // Names are compared with their case, and 0 stands for not found, so valid rows start at 1.
    EXPECT_EQ(CQVServerInfo::FindOption(CExoText("playoptions"), CExoText("PauseAndPlay")), 0);
    CQVServerInfo info;
    EXPECT_EQ(*info.GetOptionValue(27), 1);
    EXPECT_EQ(*info.GetOptionValue(28), 20);
    // Row 48 can be found by name but has no value behind it. It gives null just as rows 0 and 50
    // outside the table do, so callers must test the pointer.
    EXPECT_EQ(info.GetOptionValue(48), nullptr);
    EXPECT_EQ(info.GetOptionValue(0), nullptr);
    EXPECT_EQ(info.GetOptionValue(50), nullptr);
}

TEST(CQVServerInfoTest, ANewRecordIsOfMiddleDifficultyPausesAndHoldsItsDifficultyWithinZeroToFour)
{
    CQVServerInfo info;
    EXPECT_EQ(info.GetDifficultyLevel(), 2);
    EXPECT_EQ(*info.GetOptionValue(49), 1) << "PauseAndPlay";
    // Values outside the range move to the nearer end, -3 to 0 and 9 to 4, while 3 is kept.
    for (const auto& [level, held] : {std::pair{-3, 0}, {9, 4}, {3, 3}}) {
        info.SetDifficultyLevel(level);
        EXPECT_EQ(info.GetDifficultyLevel(), held) << level;
    }
    EXPECT_NE(CQVServerInfo::kStatusArrived, CQVServerInfo::kOptionsChanged);
}

TEST_F(AdminCommandTest, AModuleTheBrowseTableListsSetsTheModuleFlagAndOthersClearIt)
{
    CQVServerInfo info;
    info.SetModuleName(CExoText("zt_harbour"));
    EXPECT_EQ(info.moduleFlags & CQVServerInfo::kModuleShowsPartyMembers, 0) << "no table, no flag";
    std::filesystem::create_directories(m_folder / "browse");
    Write("browse/browsemodules.2da", DataTools::BuildTextTwoDA(DataTools::TwoDATable{
                                          {"ModuleName"}, {{"0", {"zt_docks"}}, {"1", {"ZT_Harbour"}}}, {}}));
    ASSERT_TRUE(Manager().AddDirectorySource("ARC:browse"));
    // An unrelated bit is set first, to show that SetModuleName changes its own flag and leaves
    // the others alone: it is still there after the listed and the unlisted name.
    info.moduleFlags = 0x4;
    info.SetModuleName(CExoText("zt_harbour"));
    EXPECT_EQ(info.moduleName, CExoText("zt_harbour"));
    EXPECT_EQ(info.moduleFlags, 0x4 | CQVServerInfo::kModuleShowsPartyMembers) << "listed in another case";
    // This name is not in the table, so the flag set for the harbour is taken away again.
    info.SetModuleName(CExoText("zt_market"));
    EXPECT_EQ(info.moduleFlags, 0x4);
}

TEST_F(AdminCommandTest, OptionLinesSetTheOptionsAndTellTheAdministrators)
{
    EXPECT_TRUE(Administration("PlayOptions.PauseAndPlay 0"));
    EXPECT_EQ(Options().pauseAndPlay, 0);
    EXPECT_NE(Options().flags & CQVServerInfo::kOptionsChanged, 0u);
    // The number is read up to the first character that is no digit, so "12x" gives 12. The text
    // after the line break is then handled as an option line of its own.
    EXPECT_TRUE(Administration("AutoSave.Interval 12x\nAutoSave.AtIntervals 1"));
    EXPECT_EQ(Options().autoSaveInterval, 12);
    EXPECT_EQ(Options().autoSaveAtIntervals, 1);
    // Two calls give three answers, because the second call carried two option lines and each is
    // answered separately.
    EXPECT_EQ(m_client.TakeAdminTexts(),
              (std::vector<std::string>{"PlayOptions.PauseAndPlay 0",
                                        "AutoSave.Interval 12x\nAutoSave.AtIntervals 1",
                                        "AutoSave.AtIntervals 1"}))
        << "the first answer repeats the whole remaining text";

    // Pairs the table does not hold, and lines that are no option lines,
    // change nothing and are not answered.
    EXPECT_FALSE(Administration("PlayOptions.Nonsense 1"));
    EXPECT_FALSE(Administration("Play Options.PauseAndPlay 1"));
    EXPECT_FALSE(Administration("ServerStatus.GetStatus "));
    EXPECT_TRUE(m_client.TakeAdminTexts().empty());
    EXPECT_EQ(Options().pauseAndPlay, 0);
}

TEST_F(AdminCommandTest, TheSaveCommandRefusesReservedAndTakenNumbers)
{
    const std::filesystem::path saves = m_folder / "saves";
    // Number 7 is taken by a save with another name. The later request for "7 Quay" shows that the
    // number alone decides.
    std::filesystem::create_directories(saves / "000007 - Harbour");
    // Reads the request's active mark and clears it in one step, so each check speaks only for the
    // command just before it.
    const auto requested = [this] { return std::exchange(m_request.active, 0) == 1; };
    EXPECT_FALSE(Administration("Module.Save"));
    // True means that the line was recognised as a command, not that a save was requested, so the
    // request has to be checked separately.
    EXPECT_TRUE(Administration("Module.Save 1 Quay"));
    EXPECT_FALSE(requested()) << "numbers 0 and 1 belong to the quick save and the autosaves";
    EXPECT_TRUE(Administration("Module.Save 7 Quay"));
    EXPECT_FALSE(requested()) << "an existing save is never overwritten";
    // A free number without a name is recognised too, but requests nothing.
    EXPECT_TRUE(Administration("Module.Save 8"));
    EXPECT_FALSE(requested());
    EXPECT_TRUE(Administration("Module.Save 8 Quay"));
    EXPECT_TRUE(requested());
    EXPECT_EQ(m_request.kind, CAppLoadRequest::kSaveGame);
    // The check above cleared the mark, so it is set again for the tick to carry out the save.
    m_request.active = 1;
    Core().RunTick();
    // The folder name is built from the number padded to six digits and the name in lower case: 8
    // and "Quay" give "000008 - quay".
    EXPECT_TRUE(std::filesystem::is_directory(saves / "000008 - quay"));
}

TEST_F(AdminCommandTest, SayReachesEveryConnectionAsTheServersChat)
{
    // Drops earlier messages of this kind, so the two counted below come from the Say command.
    m_client.Take(9);
    EXPECT_FALSE(Administration("Control.Say"));
    EXPECT_TRUE(Administration("Control.Say Gates close at dusk"));
    const std::vector<CapturingClient::Received> chat = m_client.Take(9);
    ASSERT_EQ(chat.size(), 2u) << "once as administrator, once as player";
    for (const CapturingClient::Received& message : chat) {
        EXPECT_EQ(message.minor, 5);
        BodyReader body(message);
        EXPECT_EQ(body->ReadText(32), "Gates close at dusk") << "the line alone";
        // Nothing may follow the text in the message, so the client gets the spoken line without a
        // sender or other fields after it.
        EXPECT_FALSE(body->HasUnreadData());
    }
    EXPECT_TRUE(Administration("Control.Boot"));
}

} // namespace

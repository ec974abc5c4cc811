// The console's cheat commands on a server with the player's creature: the
// enabling rule read afresh from the settings file (2 marks the party as
// having cheated and enables nothing), the counts and clamps of the give
// and set commands, the resource word of "warp" and "giveitem", the level
// award's caps and the two cheat messages the client sends.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVClientOptions.h"
#include "client/CheatConsoleCommands.h"
#include "exobase/CExoSettingsFile.h"
#include "exobase/ConsoleCommands.h"
#include "net/CNetLayer.h"
#include "server/app/CQVSPartyState.h"
#include "server/combat/ItemFixture.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "support/AliasedFolderFixture.h"
#include "support/CapturingServer.h"

namespace {

// Runs cheat commands as typed lines through ExecuteCommandLine and checks what they leave behind:
// the hero's gold, items and statistics, the party state, the client's options, a pending module
// change or the bytes sent. SetUp makes the hero the client's player creature, writes the item
// templates, installs the commands and turns cheats on, so a test starts with working commands.
// SetCheats rewrites the settings file on disk, which the commands consult, so a test can change
// the rule between two lines without installing them again. Effects pile up on the one hero within
// a test.
class CheatConsoleCommandsTest : public ItemFixture {
protected:
    void SetUp() override
    {
        ItemFixture::SetUp();
        Hero();
        // The client knows objects by its own form of their ids, so the server creature's id is
        // converted before it is handed over.
        m_app.SetPlayerCreatureId(CClientExoApp::ServerToClientObjectId(Hero().GetId()));
        m_app.GetCore()->options = std::make_unique<CQVClientOptions>();
        // Templates for the items the give commands create. Each tag equals its template's name,
        // which lets Carried find an item by the word used in the command.
        for (const char* name : {"g_i_medeqpmnt02", "g_i_progspike01", "zt_blade"}) {
            DataTools::GffStruct root;
            root.fields = {DataTools::GffField::Int32("BaseItem", kVest), DataTools::GffField::Text("Tag", name)};
            WriteTemplate(name, root);
        }
        InstallCheatConsoleCommands();
        SetCheats("1");
    }

    void TearDown() override
    {
        RemoveCheatConsoleCommands();
        // The settings file is on disk and would outlast the test, so it is removed here.
        std::filesystem::remove(Zel::Test::DevicePath(kSettingsFileName));
        ItemFixture::TearDown();
    }

    static void SetCheats(const char* value)
    {
        // A failed ASSERT returns from this helper only; the calling test is marked as failed but
        // runs on.
        ASSERT_TRUE(CExoSettingsFile().WriteEntry(CExoText(value), CExoText(kSettingsFileName),
                                                  CExoText("Game Options"), CExoText("EnableCheats")));
    }

    // Items of the tag the hero carries.
    std::int32_t Carried(const char* tag)
    {
        std::int32_t count = 0;
        const CQVItemRepository& carried = Hero().GetItemRepository(1);
        for (std::int32_t i = 0; i < carried.GetCount(); ++i) {
            if (std::strcmp(carried.GetItemAt(i)->tag.GetChars(), tag) == 0) {
                // Counts units, not entries: a stack of 99 adds 99, and an item whose stack size
                // is 0 still counts as one.
                count += std::max(1, static_cast<std::int32_t>(carried.GetItemAt(i)->stackSize));
            }
        }
        return count;
    }

    CClientExoApp m_app;
};

TEST_F(CheatConsoleCommandsTest, TheRuleIsReadEachTimeAndTwoMarksTheGameButEnablesNothing)
{
    CQVSPartyState& party = m_server->GetPartyState();
    // 0 differs from 2 below: the command is refused and the party is not marked either.
    SetCheats("0");
    ExecuteCommandLine("givecredits 500");
    EXPECT_EQ(party.GetCheatUsed(), 0);
    EXPECT_EQ(Hero().GetGoldHeld(), 0);

    SetCheats("2");
    for (const char* line : {"givecredits 500", "givemed", "setstealth 9", "infiniteuses", "warp zt_far"}) {
        ExecuteCommandLine(line);
    }
    EXPECT_EQ(party.GetCheatUsed(), 1) << "the save says cheats were used";
    EXPECT_EQ(Hero().GetGoldHeld(), 0);
    EXPECT_EQ(Carried("g_i_medeqpmnt02"), 0);
    EXPECT_EQ(m_app.GetOptions()->infiniteUses, 0);
    EXPECT_EQ(m_server->IsModuleChangePending(), 0);

    SetCheats("1");
    ExecuteCommandLine("infiniteuses");
    EXPECT_EQ(m_app.GetOptions()->infiniteUses, 1) << "the next command sees the file's change";
}

TEST_F(CheatConsoleCommandsTest, CreditsAndItemCountsFollowTheirRules)
{
    struct Case {
        const char* line;
        std::int32_t credits;
    };
    // The rows add up on one hero, so their order matters. No number gives nothing, 5 is raised to
    // 99, 500 makes 599, and -40 changes nothing. A number too large for 32 bits takes the total
    // to the cap of 999999999, and another large gift leaves it there.
    for (const Case& c : {Case{"givecredits", 0}, Case{"givecredits 5", 99}, Case{"givecredits 500", 599},
                          Case{"givecredits -40", 599}, Case{"givecredits 99999999999", 999999999},
                          Case{"givecredits 2147483647", 999999999}}) {
        ExecuteCommandLine(c.line);
        EXPECT_EQ(Hero().GetGoldHeld(), c.credits) << c.line;
    }

    struct ItemCase {
        const char* line;
        std::int32_t given;
    };
    // Unlike credits, a missing number or 0 gives the full 99 here. A negative count gives none,
    // 150 is cut to 99, and 2 is taken as it is.
    for (const ItemCase& c : {ItemCase{"givemed", 99}, ItemCase{"givemed -3", 0}, ItemCase{"givemed 150", 99},
                              ItemCase{"givemed 0", 99}, ItemCase{"givecomspikes 2", 2}}) {
        // Items from earlier rows stay with the hero, so each row is judged by the difference it
        // makes.
        const std::int32_t before = Carried("g_i_medeqpmnt02") + Carried("g_i_progspike01");
        ExecuteCommandLine(c.line);
        EXPECT_EQ(Carried("g_i_medeqpmnt02") + Carried("g_i_progspike01") - before, c.given) << c.line;
    }
}

TEST_F(CheatConsoleCommandsTest, ResourceWordsAreOneShortPlainWord)
{
    ExecuteCommandLine("giveitem zt_blade and more");
    EXPECT_EQ(Carried("zt_blade"), 1);
    // Three refusals: characters of a path, a word of 21 characters where 16 is the limit, and no
    // word at all.
    for (const char* line : {"giveitem ../zt_blade", "giveitem zt_blade_of_sixteen_x", "giveitem"}) {
        ExecuteCommandLine(line);
    }
    EXPECT_EQ(Carried("zt_blade"), 1);

    ExecuteCommandLine("warp zt_far zt_other");
    EXPECT_EQ(m_server->IsModuleChangePending(), 1);
    EXPECT_EQ(m_server->GetNextModuleName(), "zt_far") << "the first word only";
    // Clears the change the first warp asked for; otherwise the refusal of the next one could not
    // be seen.
    m_server->SetModuleChangePending(0);
    // A bad character refuses the whole word. Cutting it at the semicolon would have left "zt" and
    // a pending change.
    ExecuteCommandLine("warp zt;far");
    EXPECT_EQ(m_server->IsModuleChangePending(), 0);

    // Room for the longest word, 16 characters, and its terminating zero.
    char word[17];
    EXPECT_TRUE(TakeCheatResourceWord("  abcdefghijklmnop", word)) << "sixteen";
    EXPECT_STREQ(word, "abcdefghijklmnop");
    // Seventeen characters are refused, not shortened to sixteen.
    EXPECT_FALSE(TakeCheatResourceWord("abcdefghijklmnopq", word));
    // A number out of range is held to the nearest 32-bit limit; the second argument is returned
    // only when the text holds no number.
    EXPECT_EQ(ParseCheatNumber("-99999999999", 7), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(ParseCheatNumber("x", 7), 7);
}

TEST_F(CheatConsoleCommandsTest, SkillsAbilitiesAndAlignmentAreHeldToTheirRanges)
{
    CQVSCreatureStatistics& statistics = Hero().GetStatistics();
    ExecuteCommandLine("setstealth 250");
    EXPECT_EQ(statistics.GetSkillRank(2, nullptr, 1), 99);
    ExecuteCommandLine("setstrength -4");
    EXPECT_EQ(statistics.Str, 0);
    ExecuteCommandLine("setdexterity 18");
    EXPECT_EQ(statistics.Dex, 18);

    // From 50, 30 off gives 20; another 30 would give -10 and is held at 0; 500 added is held at
    // 100.
    statistics.GoodEvil = 50;
    ExecuteCommandLine("addevilside 30");
    EXPECT_EQ(statistics.GoodEvil, 20);
    ExecuteCommandLine("addevilside 30");
    EXPECT_EQ(statistics.GoodEvil, 0) << "never below 0";
    ExecuteCommandLine("addgoodside 500");
    EXPECT_EQ(statistics.GoodEvil, 100);
}

TEST_F(CheatConsoleCommandsTest, ALevelIsAwardedBelowTheCapOfTheCreaturesClasses)
{
    CQVSCreatureStatistics& statistics = Hero().GetStatistics();
    statistics.ClassCount = 1;
    statistics.Classes[0].ClassId = 0;
    statistics.Classes[0].ClassLevel = 15;
    const std::int32_t before = m_server->GetPartyState().GetExperiencePool();
    ExecuteCommandLine("addlevel");
    EXPECT_EQ(m_server->GetPartyState().GetExperiencePool(), before) << "15 without classes 3-5";

    // Five levels of class 3 beside the 15 raise the cap to 20 but also bring the total to 20, so
    // the hero is again at the cap.
    statistics.AddClass(3, 5);
    ASSERT_EQ(statistics.GetTotalLevel(0), 20);
    ExecuteCommandLine("addlevel");
    EXPECT_EQ(m_server->GetPartyState().GetExperiencePool(), before) << "20 is the cap";

    // Counting only the first class again and setting it to 14 puts the hero one level below the
    // cap of 15. The award goes to the party's experience pool and is exactly what the next level
    // needs.
    statistics.ClassCount = 1;
    statistics.Classes[0].ClassLevel = 14;
    ExecuteCommandLine("addlevel");
    EXPECT_EQ(m_server->GetPartyState().GetExperiencePool(),
              before + static_cast<std::int32_t>(statistics.GetExperienceForNextLevel()));
}

TEST_F(CheatConsoleCommandsTest, HealAndInvulnerabilitySendTheirCheatMessagesWithoutBody)
{
    // The client's transport reaches a server end that keeps what it gets.
    m_client.net.Detach();
    m_server->GetNetLayer()->Detach();
    Zel::Test::CapturingServer capture;
    capture.net.Attach(&capture);
    m_app.GetCore()->netLayer = std::make_unique<CNetLayer>();
    m_app.GetCore()->netLayer->Attach(&m_app);
    m_app.GetCore()->message = std::make_unique<CQVCMessage>(m_app);
    ExecuteCommandLine("heal");
    ExecuteCommandLine("invulnerability");
    // With 2 in the file this third command must send nothing, so only two messages are expected
    // below.
    SetCheats("2");
    ExecuteCommandLine("heal");
    std::vector<std::string> sent;
    for (const auto& record : capture.Take()) {
        sent.emplace_back(record.begin(), record.end());
    }
    // Whole records are compared, so each message must be exactly three bytes long; the two differ
    // only in the last.
    EXPECT_EQ(sent, (std::vector<std::string>{"p\x0f\x02", "p\x0f\x04"}));
    // m_app is a member and outlives the local capture, so its message object and net layer are
    // released here, while the server end they talk to still exists.
    m_app.GetCore()->message.reset();
    m_app.GetCore()->netLayer.reset();
    capture.net.Detach();
}

} // namespace

// The client's load screen: the picture of the module, the rotating hints,
// the bar and the caption it keeps while a save or a load holds the frame
// loop, and what a save reads of it through the client's answers.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/CClientExoApp.h"
#include "client/ClientLoadScreen.h"
#include "datatools/RuleTableSet.h"
#include "datatools/TwoDABuilder.h"
#include "resources/CResGFF.h"
#include "server/app/CServerHostLink.h"
#include "server/app/ServerCoreFixture.h"
#include "support/ScopedRules.h"

namespace {

// Drives the load screen by hand through a client built beside a running server, and reads its
// state back after each step. The fixture supplies a load screen table with one named row and a
// DEFAULT row, and a hint table whose two columns differ in length. The hint positions live in the
// screen's state and move on with each hint taken, whether by a test or by a server save, so
// expected hints depend on the calls before them. Time passes only where a test advances the
// clock.
class ClientLoadScreenTest : public ServerCoreFixture {
protected:
    void SetUp() override
    {
        ServerCoreFixture::SetUp();
        m_system.GetPathAliases().AddAlias("SAVES", Aliased("\\saves"));
        DataTools::RuleTableSet set = DataTools::BuildRuleTableSet();
        set.tables["loadscreens"].table.rows = {{"tst_harbour", {"Harbour", "ls_harbour", "mus_harbour"}},
                                                {"DEFAULT", {"Default", "ls_default", "mus_default"}}};
        Zel::Test::WriteRuleTables(m_folder / "tables", set);
        DataTools::TwoDATable hints;
        hints.columns = {"GamePlayHint", "StoryHint"};
        // Three gameplay hints but two story hints, so the columns wrap at different points and a
        // shared row count would show.
        hints.rows = {{"0", {"11", "21"}}, {"1", {"12", "22"}}, {"2", {"13", "****"}}};
        Write("tables/loadscreenhints.2da", DataTools::BuildTextTwoDA(hints));
        ASSERT_TRUE(Manager().AddDirectorySource("ARC:tables"));
        m_rules = std::make_unique<Zel::Test::ScopedRules>();
        StartServerWithModuleFolders();
        // The client answers the server from here on.
        m_app = std::make_unique<CClientExoApp>();
    }

    // The client goes first because the server was started before it, and the rules stay until
    // both are gone.
    void TearDown() override
    {
        m_app.reset();
        StopServer();
        m_rules.reset();
        ServerCoreFixture::TearDown();
    }

    const ClientLoadScreen& Screen() const { return m_app->GetLoadScreen(); }

    std::unique_ptr<Zel::Test::ScopedRules> m_rules;
    std::unique_ptr<CClientExoApp> m_app;
};

TEST_F(ClientLoadScreenTest, HintsTurnThroughTheirRowsAndStartOverAfterTheLast)
{
    std::vector<std::uint32_t> gameplay;
    for (int call = 0; call < 5; ++call) {
        // The kinds alternate 0, 1, 0, 1, 0, yet the hints run on without a gap, so both kinds
        // move the same index.
        gameplay.push_back(m_app->GetNextLoadScreenHint(CExoText("tst_harbour"), call % 2));
    }
    EXPECT_EQ(gameplay, (std::vector<std::uint32_t>{11, 12, 13, 11, 12}))
        << "kind 1, and kind 0 for a module the server cannot find, are gameplay hints";
    // Five hints over three rows used rows 0, 1, 2, 0, 1, which leaves the index one past the last
    // row given.
    EXPECT_EQ(Screen().gameplayHintIndex, 2);
    // The story column's third cell is empty: its rows end there.
    std::vector<std::uint32_t> story;
    for (int call = 0; call < 4; ++call) {
        story.push_back(m_app->GetNextLoadScreenHint(CExoText(), 2));
    }
    EXPECT_EQ(story, (std::vector<std::uint32_t>{21, 22, 21, 22}));
    Manager().DeleteDirectorySource(CExoText("ARC:tables"));
    EXPECT_EQ(m_app->GetNextLoadScreenHint(CExoText(), 2), 0u) << "no table, no hint";
}

TEST_F(ClientLoadScreenTest, TheScreenComesUpOnlyWithAPictureAndTurnsItsHintEveryTenSeconds)
{
    m_app->SetLoadScreenImage(CExoText());
    // Without a picture the call has no effect; the same call brings the screen up further down,
    // once an image is set.
    m_app->ShowLoadScreen(0, 1, 1);
    EXPECT_FALSE(Screen().shown) << "an empty module name clears the picture";

    // This module has no row of its own and falls back to DEFAULT.
    m_app->SetLoadScreenImage(CExoText("tst_cove"));
    EXPECT_EQ(Screen().image, "ls_default");
    m_app->SetLoadScreenImage(CExoText("tst_harbour"));
    EXPECT_EQ(Screen().image, "ls_harbour");
    m_app->SetLoadScreenHint(m_app->GetNextLoadScreenHint(CExoText("tst_harbour"), 2));
    m_app->ShowLoadScreen(0, 1, 1);
    EXPECT_TRUE(Screen().shown);
    EXPECT_EQ(Screen().caption, 42528u) << "saving";
    // The screen holds this one bit of the input lock while it is up, and hiding it must release
    // the bit again.
    EXPECT_EQ(m_app->GetInputLockReasons() & 2u, 2u);

    // Six seconds are too few for a turn. Four more make the ten due, but the bar at 80 and the
    // call with 0 both hold the turn back without losing it: no time passes before the call at 79,
    // which turns 21 to 22 and restarts the count. The limit thus lies between 79 and 80.
    AdvanceMicroseconds(6000000);
    m_app->SetLoadBarPosition(40, 1);
    EXPECT_EQ(Screen().hint, 21u);
    AdvanceMicroseconds(4000000);
    m_app->SetLoadBarPosition(80, 1);
    EXPECT_EQ(Screen().hint, 21u) << "the bar at 80 turns no hint";
    m_app->SetLoadBarPosition(50, 0);
    EXPECT_EQ(Screen().hint, 21u) << "nor a bar that is not asked to";
    m_app->SetLoadBarPosition(79, 1);
    EXPECT_EQ(Screen().hint, 22u) << "ten seconds of loading";
    EXPECT_EQ(Screen().hintElapsed, 0u);
    // Positions above 100 are cut to 100.
    m_app->SetLoadBarPosition(250, 1);
    EXPECT_EQ(Screen().barPosition, 100);

    m_app->HideLoadScreen(0, 0);
    EXPECT_FALSE(Screen().shown);
    EXPECT_EQ(Screen().barPosition, 0);
    EXPECT_EQ(Screen().hint, 0u);
    EXPECT_EQ(m_app->GetInputLockReasons() & 2u, 0u);
    // The music is looked up by module name and does not need the screen to be up.
    EXPECT_EQ(m_app->GetLoadScreenMusic(CExoText("tst_harbour")), "mus_harbour");
}

// The program around the client: counts the loading frames it is asked for.
class FrameCountingHost : public CServerHostLink {
public:
    void SaveScreenshot(const CExoText&) override {}
    void DrawGui(float) override {}
    void PumpLoadingFrame(float) override { ++frames; }
    int frames = 0;
};

TEST_F(ClientLoadScreenTest, TakingTheScreenDownWithPumpShowsTheGameInOneFrame)
{
    FrameCountingHost host;
    SetServerHostLink(&host);
    m_app->SetLoadScreenImage(CExoText("tst_harbour"));
    m_app->ShowLoadScreen(0, 1, 0);
    // The second argument asks for the frame. It is given only when a shown screen is actually
    // taken down, so the repeated call below leaves the count at 1.
    m_app->HideLoadScreen(0, 1);
    EXPECT_EQ(host.frames, 1);
    m_app->HideLoadScreen(0, 1);
    EXPECT_EQ(host.frames, 1) << "a screen that is not up takes no frame";
    m_app->ShowLoadScreen(0, 1, 0);
    m_app->HideLoadScreen(0, 0);
    EXPECT_EQ(host.frames, 1);
    // The host is a local and the server is stopped only in TearDown, so the link must be cleared
    // before the test ends.
    SetServerHostLink(nullptr);
}

TEST_F(ClientLoadScreenTest, ASaveTakesTheClientsNextHintAndNamesItsRowInTheSave)
{
    ASSERT_TRUE(Core().SaveGame(3, CExoText("Harbour"), nullptr));
    // SaveGame only accepts the request; the tick carries it out and fills in the result checked
    // next.
    Core().RunTick();
    ASSERT_EQ(m_request.result, 0);
    // No module runs: the save's hint for the empty name is a story hint.
    EXPECT_EQ(Screen().storyHintIndex, 1);
    EXPECT_EQ(Screen().gameplayHintIndex, 0);
    EXPECT_FALSE(Screen().shown);
    EXPECT_EQ(m_app->GetInputLockReasons(), 0u);

    ASSERT_TRUE(Manager().AddDirectorySource(CExoText("SAVES:000003 - Harbour")));
    {
        // The inner block ends the reader's life before its source is removed below.
        CResGFF info(0, CExoText("NFO "), CResName("savenfo"));
        CResGFFStruct root;
        ASSERT_TRUE(info.GetRootStruct(root));
        bool found = false;
        EXPECT_EQ(info.ReadText(root, "SCREENSHOT", found, CExoText()), "ls_default") << "no module runs";
        // The default of 9 matches neither expected value, so a field absent from the save fails
        // the check instead of passing as 0.
        EXPECT_EQ(info.ReadUInt8(root, "GAMEPLAYHINT", found, 9), 0);
        EXPECT_EQ(info.ReadUInt8(root, "STORYHINT", found, 9), 1);
    }
    Manager().DeleteDirectorySource(CExoText("SAVES:000003 - Harbour"));
}

} // namespace

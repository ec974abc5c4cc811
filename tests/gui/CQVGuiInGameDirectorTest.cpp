// The in-game director: its busy count, the interface states with the
// heads-up display they show, the pause panel by pause reason, tutorials
// once a game, the panels made once a game with the load bar they move on,
// and the status summary's record.
#include <gtest/gtest.h>

#include <vector>

#include "gui/GuiFixture.h"
#include "client/CClientAppCore.h"
#include "gui/CQVGuiInGameDirector.h"
#include "gui/CQVGuiInGamePanels.h"
#include "gui/ingame/CQVGuiInGameSoloModeQuery.h"
#include "server/app/CServerHostLink.h"

namespace Zel::Test {
namespace {

// Records where the load bar stood at each loading frame.
class LoadFrameRecorder : public CServerHostLink {
public:
    explicit LoadFrameRecorder(const CClientExoApp& client) : m_client(client) {}
    void SaveScreenshot(const CExoText&) override {}
    void DrawGui(float) override {}
    void PumpLoadingFrame(float) override { bars.push_back(m_client.GetLoadScreen().barPosition); }

    std::vector<std::int32_t> bars;

private:
    const CClientExoApp& m_client;
};

class CQVGuiInGameDirectorTest : public GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        m_client.GetCore()->guiDirector = m_director.get();
        m_client.GetCore()->StartInGameGuiDirector();
    }
    void TearDown() override
    {
        SetServerHostLink(nullptr);
        m_client.GetCore()->DeleteInGameGuiDirector();
        m_client.GetCore()->guiDirector = nullptr;
        GuiFixture::TearDown();
    }

    CQVGuiInGameDirector& InGame() { return *m_client.GetInGameGuiDirector(); }
    bool OnScreen(const CQVGuiPanel* panel) const { return m_director->HasPanel(panel) != 0; }
    bool Leaving(const CQVGuiPanel* panel) const
    {
        return panel->HasFlags(CQVGuiPanelFlags::kRemovePending);
    }
    // The panels made and the game shown, as after a module's load.
    void StartGame()
    {
        ASSERT_EQ(m_client.CreateInGamePanels(), 1);
        InGame().SetInterfaceState(CQVGuiInGameDirector::kInterfaceReturn, 1);
    }
};

TEST_F(CQVGuiInGameDirectorTest, TheBusyCountStartsHeldAndNeverGoesBelowNone)
{
    CQVGuiInGameDirector director;
    EXPECT_EQ(director.GetBusyCount(), 1) << "the start-up's own hold";
    struct Step {
        std::int32_t argument;
        std::int32_t count;
    };
    const Step steps[] = {{0, 0}, {0, 0}, {1, 1}, {1, 2}, {-1, 1}, {7, 0}, {-1, 0}};
    for (const Step& step : steps) {
        director.AdjustBusyCount(step.argument);
        EXPECT_EQ(director.GetBusyCount(), step.count) << step.argument;
    }
}

TEST_F(CQVGuiInGameDirectorTest, InterfaceStatesKeepTheMiniGameAndACoveredGameAndShowTheDisplayInPlay)
{
    struct Case {
        std::int32_t from;
        std::int32_t request;
        std::int32_t state;
    };
    const Case cases[] = {
        {1, 3, 3}, {3, 1, 3}, {3, 4, 1}, {2, 3, 2}, {2, 4, 2}, {2, 1, 1}, {1, 2, 2}, {3, 2, 2}, {1, 5, 1}, {3, 0, 3},
    };
    StartGame();
    CQVGuiPanel* const hud = InGame().GetHudPanel();
    ASSERT_NE(hud, nullptr);
    for (const Case& c : cases) {
        // Reach the state the case starts from.
        InGame().SetInterfaceState(2, 0);
        if (c.from != 2)
            InGame().SetInterfaceState(1, 0);
        if (c.from == 3)
            InGame().SetInterfaceState(3, 0);
        ASSERT_EQ(InGame().GetMode(), c.from);
        InGame().SetInterfaceState(c.request, 0);
        EXPECT_EQ(InGame().GetMode(), c.state) << c.from << " asked for " << c.request;
        EXPECT_EQ(OnScreen(hud), c.state == 1) << c.from << " asked for " << c.request;
    }
    InGame().SetInterfaceState(4, 0);
    ASSERT_TRUE(OnScreen(hud));
    EXPECT_EQ(m_director->GetPanels().front(), hud) << "the display is drawn behind the other panels";
}

TEST_F(CQVGuiInGameDirectorTest, ThePausePanelShowsOnlyForTheReasonsItExplainsAndWhileTheGameIsShown)
{
    StartGame();
    CQVGuiPanel* const pause = InGame().GetPausePanel();
    ASSERT_NE(pause, nullptr);
    for (std::int32_t reason = 0; reason <= CQVGuiInGameDirector::kMaxPauseReason; ++reason) {
        InGame().SetPauseState(0, 0);
        m_director->RemovePanel(pause);
        InGame().SetPauseState(1, reason);
        const bool explained = ((0xFB2u >> reason) & 1u) != 0;
        EXPECT_EQ(InGame().GetPauseState(), 1) << reason;
        EXPECT_EQ(InGame().IsPauseBoxWanted(), explained) << reason;
        EXPECT_EQ(OnScreen(pause), explained) << reason;
    }
    InGame().SetPauseState(0, 0);
    m_director->RemovePanel(pause);

    // Reason 2 pauses without the panel.
    InGame().SetPauseState(1, 2);
    EXPECT_EQ(InGame().GetPauseState(), 1);
    EXPECT_FALSE(OnScreen(pause));

    // Reason 8 shows it; the end of the pause asks it to leave at the frame's
    // end.
    InGame().SetPauseState(1, 8);
    ASSERT_TRUE(OnScreen(pause));
    EXPECT_EQ(InGame().GetPauseReason(), 8);
    InGame().SetPauseState(0, 0);
    EXPECT_TRUE(Leaving(pause));
    EXPECT_FALSE(InGame().IsPauseBoxWanted());
    m_director->RemovePanel(pause);

    // A reason past 11 is ignored.
    InGame().SetPauseState(1, 12);
    EXPECT_EQ(InGame().GetPauseState(), 0);
    InGame().SetPauseState(1, 255);
    EXPECT_EQ(InGame().GetPauseState(), 0);
    EXPECT_FALSE(OnScreen(pause));

    // Under a covering panel the pause is recorded, the panel stays away, and
    // it comes back with the game.
    InGame().SetInterfaceState(3, 0);
    InGame().SetPauseState(1, 1);
    EXPECT_EQ(InGame().GetPauseState(), 1);
    EXPECT_FALSE(InGame().IsPauseBoxWanted());
    EXPECT_FALSE(OnScreen(pause));
    InGame().SetInterfaceState(4, 0);
    InGame().SetPauseState(1, 1);
    ASSERT_TRUE(OnScreen(pause));
    InGame().SetInterfaceState(3, 1);
    EXPECT_TRUE(Leaving(pause)) << "covered with the pause flag";
    m_director->RemovePanel(pause);
    InGame().SetInterfaceState(4, 0);
    EXPECT_TRUE(OnScreen(pause)) << "still wanted";
}

TEST_F(CQVGuiInGameDirectorTest, ATutorialShowsOnceAGame)
{
    EXPECT_EQ(InGame().ShowTutorial(43, kInvalidObjectId, kInvalidObjectId, 0), 0);
    EXPECT_EQ(InGame().ShowTutorial(-1, kInvalidObjectId, kInvalidObjectId, 0), 0);
    ASSERT_EQ(InGame().ShowTutorial(42, 0x10, 0x11, 3), 1);
    EXPECT_EQ(InGame().GetShownTutorial().id, 42);
    EXPECT_EQ(InGame().GetShownTutorial().value, 3);
    EXPECT_EQ(InGame().GetTutorialsShown()[5], 0x04) << "bit 42 % 8 of byte 42 / 8";
    EXPECT_EQ(InGame().ShowTutorial(42, kInvalidObjectId, kInvalidObjectId, 0), 0) << "already shown";
    // A new game's panels do not show it again.
    StartGame();
    InGame().DestroyInGamePanels();
    StartGame();
    EXPECT_EQ(InGame().ShowTutorial(42, kInvalidObjectId, kInvalidObjectId, 0), 0);
    EXPECT_FALSE(InGame().CanShowTutorial(42));
    EXPECT_TRUE(InGame().CanShowTutorial(43)) << "past the set: the box decides";
}

TEST_F(CQVGuiInGameDirectorTest, ThePanelsAreMadeOnceAGameWithAFrameAfterEachGroup)
{
    m_client.SetLoadBarStageShare(0, 10);
    m_client.SetLoadBarStageShare(1, 20);
    m_client.SetLoadBarStageShare(3, 33);
    LoadFrameRecorder frames(m_client);
    SetServerHostLink(&frames);
    EXPECT_FALSE(InGame().ArePanelsCreated());
    EXPECT_EQ(InGame().GetMenuPage(0), nullptr) << "none before the game";

    // The start-up's boxes.
    m_director->CreateMessageBoxes();
    ASSERT_NE(InGame().GetBoxes(), nullptr);
    const CQVGuiTutorialBox* const startUpTutorialBox = InGame().GetBoxes()->tutorialBox.get();
    ASSERT_NE(startUpTutorialBox, nullptr);

    ASSERT_EQ(m_client.CreateInGamePanels(), 1);
    // share(3) x f truncated, after the server's two stages.
    EXPECT_EQ(frames.bars, (std::vector<std::int32_t>{36, 43, 49, 56, 63}));
    ASSERT_TRUE(InGame().ArePanelsCreated());
    const CQVGuiInGamePanels& panels = *InGame().GetPanels();
    for (std::int32_t page = 0; page < CQVGuiInGameDirector::kMenuPageCount; ++page)
        EXPECT_NE(InGame().GetMenuPage(page), nullptr) << page;
    EXPECT_EQ(InGame().GetMenuPage(8), nullptr);
    EXPECT_EQ(InGame().GetMainInterfacePanel(), panels.hud.get());
    EXPECT_EQ(InGame().GetPausePanel(), panels.pause.get());
    EXPECT_EQ(panels.currentDialog, panels.dialogCinematic.get());
    for (const auto& letterbox : panels.letterboxes)
        EXPECT_NE(letterbox, nullptr);
    const CQVGuiInGameBoxes* const boxes = InGame().GetBoxes();
    ASSERT_NE(boxes, nullptr);
    EXPECT_EQ(boxes->tutorialBox.get(), startUpTutorialBox) << "made once";
    EXPECT_NE(boxes->skillInfoBox, nullptr);
    EXPECT_TRUE(m_director->GetPanels().empty()) << "made, none shown";

    // A second call makes nothing and pumps no frame.
    const CQVGuiPanel* const hud = InGame().GetHudPanel();
    ASSERT_EQ(m_client.CreateInGamePanels(), 1);
    EXPECT_EQ(InGame().GetHudPanel(), hud);
    EXPECT_EQ(frames.bars.size(), 5u);

    // The game's end takes the panels and the pause; the boxes stay.
    InGame().SetInterfaceState(4, 0);
    InGame().SetPauseState(1, 1);
    ASSERT_TRUE(OnScreen(hud));
    const CQVGuiTutorialBox* const tutorialBox = boxes->tutorialBox.get();
    InGame().DestroyInGamePanels();
    EXPECT_FALSE(InGame().ArePanelsCreated());
    EXPECT_EQ(InGame().GetMainInterfacePanel(), nullptr);
    EXPECT_EQ(InGame().GetPauseState(), 0);
    EXPECT_TRUE(m_director->GetPanels().empty()) << "the display left the screen with its deletion";
    ASSERT_NE(InGame().GetBoxes(), nullptr);
    EXPECT_EQ(InGame().GetBoxes()->tutorialBox.get(), tutorialBox);
    ASSERT_EQ(m_client.CreateInGamePanels(), 1);
    EXPECT_EQ(InGame().GetBoxes()->tutorialBox.get(), tutorialBox) << "the boxes are not made again";
}

TEST_F(CQVGuiInGameDirectorTest, CancellingTheModalBoxesClosesThoseOnScreen)
{
    StartGame();
    InGame().CancelModalBoxes();
    EXPECT_EQ(m_director->GetTopModalPanel(), nullptr) << "none up: nothing happens";
    m_director->ShowMessageBox(CQVGuiMessageBox::kOkStrRef);
    ASSERT_EQ(m_director->GetTopModalPanel(), &m_director->GetMessageBox());
    InGame().CancelModalBoxes();
    EXPECT_EQ(m_director->GetTopModalPanel(), nullptr);
    EXPECT_TRUE(Leaving(&m_director->GetMessageBox()));
    EXPECT_FALSE(OnScreen(&m_director->GetSoloModeQuery())) << "a box not up stays down";
}

TEST_F(CQVGuiInGameDirectorTest, AFontChangeReachesTheDisplayAndThePagesOffTheScreen)
{
    // A control that counts its font refreshes.
    class FontCounter : public CQVGuiControl {
    public:
        void RefreshFont() override { ++refreshes; }
        int refreshes = 0;
    };
    StartGame();
    FontCounter onHud;
    FontCounter onPage;
    InGame().GetHudPanel()->AddControl(&onHud);
    InGame().GetMenuPage(CQVGuiInGameDirector::kJournalPage)->AddControl(&onPage);
    m_director->RemovePanel(InGame().GetHudPanel());
    m_director->RefreshFonts();
    EXPECT_EQ(onHud.refreshes, 1);
    EXPECT_EQ(onPage.refreshes, 1);
    m_director->SetScreenSize(800, 600);
    EXPECT_EQ(onHud.refreshes, 2) << "a screen-size change";
}

TEST_F(CQVGuiInGameDirectorTest, StatusSummaryEventsFillThePanelsRecord)
{
    InGame().AddStatusSummaryEvent(2, 50);
    EXPECT_FALSE(InGame().IsStatusSummaryPending()) << "no panel: nowhere to go";
    // A state held before the panel goes into it.
    CQVStatusSummary held;
    held.experience = 5;
    InGame().SetStatusSummaryState(held);
    StartGame();
    EXPECT_EQ(InGame().GetStatusSummaryState().experience, 5);

    struct Case {
        std::vector<std::pair<std::int32_t, std::int32_t>> events;
        std::uint16_t flags;
        std::int32_t credits;
        std::int32_t experience;
        std::int32_t stealth;
        std::uint8_t gained;
        std::uint8_t lost;
    };
    const Case cases[] = {
        {{{0, 9}}, 0x11, 0, 0, 0, 0, 0},
        {{{1, 100}, {1, -30}}, 0x101, 70, 0, 0, 0, 0},
        {{{1, 100}, {1, 30}}, 0x01, 130, 0, 0, 0, 0},
        {{{1, 0}}, 0x00, 0, 0, 0, 0, 0},
        {{{2, 150}, {2, 25}}, 0x01, 0, 175, 0, 0, 0},
        {{{3, 40}}, 0x01, 0, 0, 40, 0, 0},
        {{{4, 0x103}, {5, -2}, {4, 0x100}}, 0x01, 0, 0, 0, 3, 2},
        {{{6, 8}}, 0x00, 0, 0, 0, 0, 0},
        {{{7, 0}}, 0x05, 0, 0, 0, 0, 0},
        {{{8, 0}}, 0x09, 0, 0, 0, 0, 0},
        {{{9, 0}}, 0x22, 0, 0, 0, 0, 0},
        {{{10, 0}}, 0x42, 0, 0, 0, 0, 0},
        {{{11, 0}}, 0x82, 0, 0, 0, 0, 0},
        {{{12, 5}, {-1, 5}}, 0x00, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        InGame().SetStatusSummaryState(CQVStatusSummary{});
        for (const auto& [type, value] : c.events)
            InGame().AddStatusSummaryEvent(type, value);
        const CQVStatusSummary record = InGame().GetStatusSummaryState();
        const std::int32_t first = c.events.front().first;
        EXPECT_EQ(record.flags, c.flags) << first;
        EXPECT_EQ(record.credits, c.credits) << first;
        EXPECT_EQ(record.experience, c.experience) << first;
        EXPECT_EQ(record.stealthExperience, c.stealth) << first;
        EXPECT_EQ(record.lightShift, c.gained) << first;
        EXPECT_EQ(record.darkShift, c.lost) << first;
        EXPECT_EQ(InGame().IsStatusSummaryPending(), (c.flags & 0x3) != 0) << first;
    }

    // A suppress count of 1 drops the next event only.
    InGame().SetStatusSummaryState(CQVStatusSummary{});
    InGame().SetStatusSummarySuppressCount(-4);
    InGame().SetStatusSummarySuppressCount(1);
    InGame().SetStatusSummarySuppressCount(-4);
    InGame().AddStatusSummaryEvent(2, 100);
    EXPECT_FALSE(InGame().IsStatusSummaryPending());
    InGame().AddStatusSummaryEvent(2, 60);
    EXPECT_EQ(InGame().GetStatusSummaryState().experience, 60);
    EXPECT_EQ(InGame().GetStatusSummaryState().suppressed, 0);
    InGame().ShowStatusSummary();
    EXPECT_FALSE(InGame().IsStatusSummaryPending());
    EXPECT_EQ(InGame().GetStatusSummaryState().experience, 0);
}

} // namespace
} // namespace Zel::Test

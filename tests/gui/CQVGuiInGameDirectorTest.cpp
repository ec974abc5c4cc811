// The in-game director: its busy count, the interface states with the
// heads-up display they show, the pause panel by pause reason, tutorials
// once a game, the panels made once a game with the load bar they move on,
// and the status summary's record.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "gui/GuiFixture.h"
#include "client/CClientAppCore.h"
#include "client/CQVBehaviorCameraDialog.h"
#include "client/CQVCAnimBase.h"
#include "client/CQVCArea.h"
#include "client/CQVCCreature.h"
#include "client/CQVCModule.h"
#include "datatools/BinaryModelWriter.h"
#include "game/CGameObjectTable.h"
#include "exobase/Quaternion.h"
#include "render/models/ModelCache.h"
#include "render/models/ModelTestSupport.h"
#include "render/scene/Behavior.h"
#include "render/scene/Camera.h"
#include "render/scene/Gob.h"
#include "server/world/CQVSArea.h"
#include "server/app/CQVSDialog.h"
#include "gui/CQVGuiInGameDirector.h"
#include "gui/CQVGuiInGamePanels.h"
#include "gui/ingame/CQVGuiInGameSoloModeQuery.h"
#include "gui/ingame/CQVGuiMainInterface.h"
#include "server/app/CQVWorldClock.h"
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
    EXPECT_FALSE(InGame().CanShowTutorial(43)) << "past the set the box decides: it has no such row";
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
    EXPECT_EQ(onPage.refreshes, 2) << "a screen-size change";
}

// A screen-size change makes the display, the cinematic conversation panel
// and the message box again, the display back on screen, and centres the
// boxes and menus that stay.
TEST_F(CQVGuiInGameDirectorTest, ANewScreenSizeRemakesTheDisplayAndCentresTheBoxes)
{
    StartGame();
    const CQVGuiPanel* const oldHud = InGame().GetHudPanel();
    const CQVGuiMessageBox* const oldBox = &m_director->GetMessageBox();
    InGame().SetHudTarget(0x33);
    CQVGuiPanel* const container = InGame().GetPanels()->container.get();
    container->SetExtent({0, 0, 200, 100});
    m_director->SetScreenSize(800, 600);
    CQVGuiPanel* const hud = InGame().GetHudPanel();
    EXPECT_NE(hud, oldHud);
    EXPECT_EQ(InGame().GetMainInterfacePanel(), hud);
    EXPECT_TRUE(OnScreen(hud)) << "back where the old one was";
    EXPECT_EQ(InGame().GetMainInterfacePanel()->GetSelectedTarget(), 0x33u) << "showing the same target";
    EXPECT_EQ(InGame().GetPanels()->currentDialog, InGame().GetPanels()->dialogCinematic.get());
    EXPECT_NE(&m_director->GetMessageBox(), oldBox);
    EXPECT_EQ(container->GetExtent().left, 300);
    EXPECT_EQ(container->GetExtent().top, 250);

    // A box that is up keeps its question.
    m_director->ShowMessageBox(CQVGuiMessageBox::kOkStrRef);
    const CQVGuiMessageBox* const shown = &m_director->GetMessageBox();
    m_director->SetScreenSize(1024, 768);
    EXPECT_EQ(&m_director->GetMessageBox(), shown);
    EXPECT_TRUE(OnScreen(shown));
}

// The text set: each text once, whatever its case; the conversation's end
// empties it.
TEST_F(CQVGuiInGameDirectorTest, TheTextSetKeepsEachTextOnceWhateverItsCase)
{
    InGame().AddUnique(CExoText("tw_crowd"));
    InGame().AddUnique(CExoText("TW_Crowd"));
    InGame().AddUnique(CExoText(""));
    InGame().AddUnique(CExoText("tw_dock"));
    EXPECT_EQ(InGame().GetTextSetCount(), 2u);
    EXPECT_EQ(InGame().ContainsText(CExoText("Tw_CROWD")), 1);
    EXPECT_EQ(InGame().ContainsText(CExoText("tw_dock")), 1);
    EXPECT_EQ(InGame().ContainsText(CExoText("tw_doc")), 0);
    EXPECT_EQ(InGame().ContainsText(CExoText("")), 0);
    InGame().EndConversation();
    EXPECT_EQ(InGame().GetTextSetCount(), 0u);
    EXPECT_EQ(InGame().ContainsText(CExoText("tw_crowd")), 0);
}

// The timer runs on the game's clock: done once the duration has passed, or
// at once on another day.
TEST_F(CQVGuiInGameDirectorTest, TheTimerIsDoneOnceItsDurationHasPassedOnTheGamesClock)
{
    CQVGuiInGameDirector director;
    director.StartTimer(10);
    EXPECT_EQ(director.IsTimerDone(), 0) << "no clock: no timer";
    CQVWorldClock clock;
    director.SetTimerClock(&clock);
    director.StartTimer(1500);
    m_time.milliseconds += 1000;
    clock.Advance();
    EXPECT_EQ(director.IsTimerDone(), 0);
    m_time.milliseconds += 600;
    clock.Advance();
    EXPECT_EQ(director.IsTimerDone(), 1);
    // A timer longer than the rest of the day is done when the day changes.
    director.StartTimer(0x7FFFFFFF);
    clock.StartAtCalendarDate(1340, 6, 5, 0, 0, 1, 0, 0);
    EXPECT_EQ(director.IsTimerDone(), 1);
    // A clock set back before the start: not done.
    director.StartTimer(0);
    clock.StartAtCalendarDate(1340, 6, 1, 0, 0, 1, 0, 0);
    EXPECT_EQ(director.IsTimerDone(), 0);
}

// The menu's equipment and inventory pages on screen, and the party slot the
// equipment page shows while it is.
TEST_F(CQVGuiInGameDirectorTest, TheEquipmentPageNamesItsPartySlotWhileOnScreen)
{
    EXPECT_EQ(InGame().IsEquipmentOrInventoryShown(0), 0) << "no panels";
    EXPECT_EQ(InGame().GetEquipmentPartySlot(), -1);
    StartGame();
    auto* const equipment = static_cast<CQVGuiInGameEquip*>(InGame().GetMenuPage(CQVGuiInGameDirector::kEquipmentPage));
    CQVGuiPanel* const inventory = InGame().GetMenuPage(CQVGuiInGameDirector::kInventoryPage);
    struct Case {
        bool equipmentUp;
        bool inventoryUp;
        std::int32_t equipmentOrInventory;
        std::int32_t equipmentOnly;
        std::int32_t slot;
    };
    const Case cases[] = {
        {false, false, 0, 0, -1},
        {true, false, 1, 1, 4},
        {false, true, 1, 0, -1},
        {true, true, 1, 1, 4},
    };
    for (const Case& c : cases) {
        m_director->RemovePanel(equipment);
        m_director->RemovePanel(inventory);
        // The page comes up on the leader; a switch then shows slot 4.
        if (c.equipmentUp)
            m_director->AddPanel(equipment, 0, false);
        equipment->SetPartySlot(4);
        if (c.inventoryUp)
            m_director->AddPanel(inventory, 0, false);
        EXPECT_EQ(InGame().IsEquipmentOrInventoryShown(0), c.equipmentOrInventory) << c.equipmentUp << c.inventoryUp;
        EXPECT_EQ(InGame().IsEquipmentOrInventoryShown(1), c.equipmentOnly) << c.equipmentUp << c.inventoryUp;
        EXPECT_EQ(m_director->GetEquipmentPartySlot(), c.slot) << c.equipmentUp << c.inventoryUp;
    }
    equipment->SetPartySlot(9);
    EXPECT_EQ(InGame().GetEquipmentPartySlot(), -1) << "past the party's slots: the player's own";
}

// A modal panel is open while the galaxy map, the party selection, the store
// or the menu bar is up and shown, or while the client holds a screen of its
// own.
TEST_F(CQVGuiInGameDirectorTest, TheModalCheckSeesTheLargePanelsUpAndShownAndTheClientsOwnScreen)
{
    EXPECT_EQ(InGame().IsModalPanelOpen(), 0);
    StartGame();
    CQVGuiInGamePanels& panels = *InGame().GetPanels();
    CQVGuiPanel* const large[] = {panels.galaxyMap.get(), panels.partySelection.get(), panels.store.get(),
                                  panels.menuBar.get()};
    for (CQVGuiPanel* const panel : large) {
        EXPECT_EQ(InGame().IsModalPanelOpen(), 0);
        m_director->AddPanel(panel, 0, false);
        EXPECT_EQ(InGame().IsModalPanelOpen(), 1);
        panel->SetShown(false);
        EXPECT_EQ(InGame().IsModalPanelOpen(), 0) << "up but not shown";
        panel->SetShown(true);
        m_director->RemovePanel(panel);
    }
    m_director->AddPanel(panels.examine.get(), 0, false);
    EXPECT_EQ(InGame().IsModalPanelOpen(), 0) << "another panel";
    m_client.GetCore()->modalScreenOpen = 1;
    EXPECT_EQ(InGame().IsModalPanelOpen(), 1);
    m_client.GetCore()->modalScreenOpen = 0;
}

// The minimap shows with its option, outside a mini-game, while the display's
// map border is visible or there is no display.
TEST_F(CQVGuiInGameDirectorTest, TheMinimapShowsWithItsOptionAndTheDisplaysBorder)
{
    Options().gameFlags &= static_cast<std::uint16_t>(~CQVClientOptions::kMiniMapBit);
    EXPECT_EQ(InGame().IsMinimapShown(), 0);
    Options().gameFlags |= CQVClientOptions::kMiniMapBit;
    EXPECT_EQ(InGame().IsMinimapShown(), 1) << "no display";
    StartGame();
    EXPECT_EQ(InGame().IsMinimapShown(), 1);
    InGame().GetMainInterfacePanel()->SetMinimapBorderVisible(false);
    EXPECT_EQ(InGame().IsMinimapShown(), 0);
}

// What the game shows on the heads-up display goes to it through the
// director; without the display nothing happens.
TEST_F(CQVGuiInGameDirectorTest, TheDisplaysForwardersReachTheDisplay)
{
    InGame().ShowHudMessage(42478);
    InGame().ShowHudNotification(1);
    EXPECT_EQ(InGame().GetHudParty(), nullptr);
    EXPECT_EQ(InGame().GetHudVerticalOffset(), 0);
    StartGame();
    CQVGuiMainInterface& hud = *InGame().GetMainInterfacePanel();
    EXPECT_EQ(hud.GetHudMessageStrRef(), CQVGuiMainInterface::kDefaultHudMessage);
    InGame().ShowHudMessage(42478);
    EXPECT_EQ(hud.GetHudMessageStrRef(), 42478u);
    InGame().SetHudTarget(0x21);
    EXPECT_EQ(hud.GetSelectedTarget(), 0x21u);
    InGame().ShowHudNotification(2);
    InGame().ShowHudNotification(0);
    InGame().ShowHudNotification(3);
    InGame().ShowHudNotification(9);
    EXPECT_EQ(hud.GetShownNotifications(), 0x9) << "stealth experience hides plot experience";
    InGame().AddHudFloatingText(0x21, CExoText("+5"), Vector{1.0f, 1.0f, 0.0f}, 2.0f);
    InGame().AddHudFloatingText(0x21, CExoText("+6"), Vector{1.0f, 1.0f, 0.0f}, NAN);
    ASSERT_EQ(hud.GetFloatyTexts().size(), 1u);
    EXPECT_EQ(hud.GetFloatyTexts()[0]->GetText().GetStyle().GetText(), CExoText("+5"));
    EXPECT_EQ(InGame().GetHudParty(), &m_client.GetCore()->party);
    EXPECT_EQ(InGame().GetHudVerticalOffset(), 0) << "the combat bar hidden";
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 120;
    std::int32_t height = 40;
    InGame().PlacePausePanel(x, y, width, height);
    EXPECT_EQ(x, 1024 - 120 - 3);
    EXPECT_EQ(y, 3);
}

// Each frame's notice: with the summary option on, the panel comes up modal,
// pausing the game for reason 6 after noting whether it was paused, and the
// GUI takes the input; with it off the notices go to the display and the
// record starts again.
TEST_F(CQVGuiInGameDirectorTest, TheSummaryComesUpPausedForReasonSixOrHandsItsNoticesToTheDisplay)
{
    InGame().UpdateStatusSummary();
    EXPECT_EQ(InGame().GetStatusSummariesShown(), 0) << "no panel";
    StartGame();
    CQVGuiStatusSummary& panel = *InGame().GetPanels()->statusSummary;
    CClientAppCore& core = *m_client.GetCore();

    Options().gameFlags &= static_cast<std::uint16_t>(~CQVClientOptions::kStatusSummaryBit);
    InGame().AddStatusSummaryEvent(2, 150);
    InGame().AddStatusSummaryEvent(7, 0);
    InGame().SetStatusSummarySuppressCount(2);
    InGame().UpdateStatusSummary();
    EXPECT_FALSE(OnScreen(&panel));
    EXPECT_EQ(InGame().GetMainInterfacePanel()->GetShownNotifications(), (1u << 2) | (1u << 7))
        << "experience and the item received";
    EXPECT_FALSE(InGame().IsStatusSummaryPending());
    EXPECT_EQ(panel.GetRecord().suppressed, 2) << "the suppress count stays";
    InGame().SetStatusSummarySuppressCount(0);

    // A panel without its layout cannot come up.
    Options().gameFlags |= CQVClientOptions::kStatusSummaryBit;
    InGame().AddStatusSummaryEvent(0, 0);
    core.inputMode = 0;
    InGame().UpdateStatusSummary();
    EXPECT_FALSE(OnScreen(&panel));
    EXPECT_EQ(core.inputMode, 0);
    EXPECT_NE(InGame().GetMainInterfacePanel()->GetShownNotifications() & 1u, 0u) << "the journal's notice";

    panel.AddFlags(CQVGuiPanelFlags::kPositioned);
    InGame().AddStatusSummaryEvent(0, 0);
    InGame().UpdateStatusSummary();
    EXPECT_EQ(InGame().GetStatusSummariesShown(), 3);
    EXPECT_TRUE(OnScreen(&panel));
    EXPECT_EQ(m_director->GetTopModalPanel(), &panel);
    EXPECT_FALSE(panel.WasPaused());
    EXPECT_EQ(core.desiredPauseState, 1);
    EXPECT_EQ(core.pauseReason, CQVGuiInGameDirector::kStatusSummaryPauseReason);
    EXPECT_EQ(core.inputMode, CClientAppCore::kInputModeGui);
    EXPECT_FALSE(InGame().IsStatusSummaryPending()) << "the panel showed the record and cleared it";

    // Already paused: the panel notes it.
    m_director->PopModalPanel();
    m_director->RemovePanel(&panel);
    InGame().SetPauseState(1, 4);
    InGame().AddStatusSummaryEvent(0, 0);
    InGame().UpdateStatusSummary();
    EXPECT_TRUE(panel.WasPaused());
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
    // Handed to the display (the summary option off), the record starts
    // again.
    Options().gameFlags &= static_cast<std::uint16_t>(~CQVClientOptions::kStatusSummaryBit);
    InGame().UpdateStatusSummary();
    EXPECT_FALSE(InGame().IsStatusSummaryPending());
    EXPECT_EQ(InGame().GetStatusSummaryState().experience, 0);
}

// The module's area for the tests that need one: a client area whose
// server area is the test's, the module camera made.
class CQVGuiInGameDirectorAreaTest : public CQVGuiInGameDirectorTest {
protected:
    void SetUp() override
    {
        CQVGuiInGameDirectorTest::SetUp();
        CQVCModule& module = m_client.GetCore()->CreateModule();
        module.SetOptions(&Options());
        module.CreateCamera();
        auto area = std::make_unique<CQVCArea>();
        area->SetServerArea(&m_serverArea);
        module.SetArea(std::move(area));
    }
    void TearDown() override
    {
        m_client.GetCore()->loadedModule = nullptr;
        m_client.GetCore()->clientModule.reset();
        CQVGuiInGameDirectorTest::TearDown();
    }
    CQVCModule& Module() { return *m_client.GetModule(); }

    CQVSArea m_serverArea{kInvalidObjectId};
};

// The transition offer comes up behind the others in play, stays while the
// area's transition runs, and goes for an invalid object or a covered game.
TEST_F(CQVGuiInGameDirectorAreaTest, TheTransitionOfferShowsInPlayAndStaysWhileTheTransitionRuns)
{
    StartGame();
    CQVGuiInGameAreaTransition& panel = *InGame().GetPanels()->areaTransition;
    const Vector door{4.0f, 5.0f, 0.0f};
    InGame().SetAreaTransitionTarget(0x55, door);
    InGame().UpdateAreaTransition();
    ASSERT_TRUE(OnScreen(&panel));
    EXPECT_EQ(panel.GetTransitionObject(), 0x55u);
    EXPECT_EQ(InGame().GetAreaTransitionPosition(), door);
    EXPECT_EQ(m_director->GetPanels().front(), &panel) << "behind the others";

    // While the transition runs a new offer waits and the panel stays.
    m_serverArea.SetTransitionPending(1, 0);
    InGame().SetAreaTransitionTarget(0x56, Vector{9.0f, 9.0f, 0.0f});
    InGame().UpdateAreaTransition();
    EXPECT_TRUE(OnScreen(&panel));
    EXPECT_EQ(panel.GetTransitionObject(), 0x55u);
    InGame().SetAreaTransitionTarget(kInvalidObjectId, Vector{});
    InGame().UpdateAreaTransition();
    EXPECT_TRUE(OnScreen(&panel)) << "only sent back while the transition runs";

    m_serverArea.SetTransitionPending(0, 0);
    InGame().UpdateAreaTransition();
    EXPECT_FALSE(OnScreen(&panel));
    EXPECT_EQ(panel.GetTransitionObject(), kInvalidObjectId);
    EXPECT_EQ(InGame().GetAreaTransitionPosition(), Vector{});

    // A covered game takes the offer down.
    InGame().SetAreaTransitionTarget(0x57, door);
    InGame().UpdateAreaTransition();
    ASSERT_TRUE(OnScreen(&panel));
    InGame().SetInterfaceState(CQVGuiInGameDirector::kInterfaceCovered, 0);
    InGame().UpdateAreaTransition();
    EXPECT_FALSE(OnScreen(&panel));
}

// The player hears from his creature, or while the dialogue camera runs from
// the camera, or 5 units ahead of it.
TEST_F(CQVGuiInGameDirectorAreaTest, TheListenerIsThePlayerOrTheDialogueCameraOrAheadOfIt)
{
    EXPECT_EQ(InGame().GetListenerPosition(1), Vector{}) << "no player creature";
    Camera& camera = *Module().GetCamera();
    camera.SetPosition(Vector{2.0f, 3.0f, 4.0f});
    // Looking along +x: the camera's third axis points back along -x.
    camera.SetOrientation(Quaternion::FromAxisAngle(Vector{0.0f, 1.0f, 0.0f}, -1.5707964f));
    InGame().SetDialogueCameraPushed(true);
    EXPECT_EQ(InGame().GetListenerPosition(0), (Vector{2.0f, 3.0f, 4.0f}));
    const Vector ahead = InGame().GetListenerPosition(1);
    EXPECT_NEAR(ahead.x, 7.0f, 1e-4f);
    EXPECT_NEAR(ahead.y, 3.0f, 1e-4f);
    EXPECT_NEAR(ahead.z, 4.0f, 1e-4f);
    InGame().SetDialogueCameraPushed(false);
    InGame().SetCameraAnimationPlaying(true);
    EXPECT_EQ(InGame().GetListenerPosition(0), (Vector{2.0f, 3.0f, 4.0f})) << "a camera animation";
    InGame().SetCameraAnimationPlaying(false);
    EXPECT_EQ(InGame().GetListenerPosition(0), Vector{});
}

// A line's shot turns its listener towards the speaker: 90 degrees away with
// a head-turn limit of 40 the body turns 49 and the head the rest; a
// creature on the no-turn list keeps its facing; the dialogue camera takes
// the shot, and the conversation's end gives the module's camera back.
// A conversation's staging: the stunt model shows in place of its
// participant's own until the end; the camera model loaded with it plays a
// line's camera animation with the camera on its hook, the line's field of
// view kept for the reply; the end takes the model away and gives each
// participant its own model back.
TEST_F(CQVGuiInGameDirectorAreaTest, StuntsAndTheCameraModelStageTheConversationUntilItEnds)
{
    StartGame();
    Module().SaveCamera();
    DataTools::ModelSpec cut;
    cut.name = "zt_cut";
    cut.nodes.resize(2);
    cut.nodes[0].name = "zt_cut";
    cut.nodes[0].children = {1};
    cut.nodes[1].name = "camerahook";
    cut.nodes[1].position = {0.0f, -3.0f, 1.5f};
    DataTools::ModelAnimationSpec sweep;
    sweep.name = "cut001";
    sweep.length = 2.5f;
    sweep.nodes = cut.nodes;
    sweep.nodes[1].controllers.push_back(
        DataTools::ModelController{DataTools::kControllerPosition, -1, 3, false, {0.0f, 2.5f},
                                   {0.0f, -3.0f, 1.5f, 0.0f, -2.0f, 1.5f}});
    cut.animations.push_back(sweep);
    cut.animations.back().name = "cut001l";
    cut.animations.insert(cut.animations.begin(), sweep);
    for (const DataTools::ModelSpec& spec :
         {cut, DataTools::CubeModel("zt_body"), DataTools::CubeModel("zt_stunt", "cube_tex", 2.0f)})
        ASSERT_NE(ModelTest::Load(DataTools::WriteBinaryModel(spec)), nullptr);

    constexpr ObjectId kSpeaker = 0x80000031;
    constexpr ObjectId kBare = 0x80000032;
    auto made = std::make_unique<CQVCCreature>();
    made->SetObjectId(kSpeaker);
    ASSERT_TRUE(made->AddToObjectTable(*m_client.GetObjectTable()));
    CQVCCreature* const speaker = made.get();
    ASSERT_TRUE(speaker->LoadModel(CExoText("zt_body"), CQVCAnimBase::kPartModel, 0));
    speaker->SetPosition(Vector{2.0f, 3.0f, 0.0f});
    const auto modelName = [&] {
        const Gob* const model = speaker->GetModelPart(CQVCAnimBase::kPartModel);
        return std::string(model != nullptr ? model->GetModelName() : "");
    };

    // Before its first line the conversation waits for its listener's copy
    // with its model and for the party, looking again once a second of game
    // time; once ready it stays so, but not while a pause is asked.
    constexpr ObjectId kListener = 0x80000033;
    CClientAppCore& core = *m_client.GetCore();
    CQVWorldClock& clock = core.worldTimer;
    clock.Freeze();
    clock.SetFrozenDayAndTime(3, 10000);
    CQVSDialog conversation;
    EXPECT_FALSE(core.CheckConversationReady(kSpeaker, kListener, conversation)) << "no copy of the listener";
    auto listener = std::make_unique<CQVCCreature>();
    listener->SetObjectId(kListener);
    ASSERT_TRUE(listener->AddToObjectTable(*m_client.GetObjectTable()));
    ASSERT_TRUE(listener->LoadModel(CExoText("zt_body"), CQVCAnimBase::kPartModel, 0));
    clock.SetFrozenDayAndTime(3, 10999);
    EXPECT_FALSE(core.CheckConversationReady(kSpeaker, kListener, conversation)) << "within the second";
    clock.SetFrozenDayAndTime(3, 11000);
    EXPECT_FALSE(core.CheckConversationReady(kSpeaker, kListener, conversation)) << "no party yet";
    core.party.AddMember(kListener);
    clock.SetFrozenDayAndTime(3, 12000);
    EXPECT_TRUE(core.CheckConversationReady(kSpeaker, kListener, conversation));
    core.deferredPauseReason = 3;
    EXPECT_FALSE(core.CheckConversationReady(kSpeaker, kListener, conversation)) << "a pause is asked";
    core.deferredPauseReason = CClientAppCore::kNoDeferredPause;
    EXPECT_TRUE(core.CheckConversationReady(kSpeaker, kInvalidObjectId, conversation)) << "ready stays";
    clock.Thaw();

    ConversationStuntsView staging;
    staging.participants = {kSpeaker};
    staging.models = {CResName("zt_stunt")};
    staging.cameraModel = CResName("zt_cut");
    InGame().SetConversationPending(true);
    ASSERT_EQ(InGame().SetConversationStaging(staging), 1);
    EXPECT_EQ(modelName(), "zt_stunt");
    EXPECT_EQ(speaker->GetPosition(), (Vector{2.0f, 3.0f, 0.0f})) << "the stunt stands in his place";
    EXPECT_TRUE(InGame().IsCameraModelLoaded());
    Gob* const cameraModel = Module().GetConversationCameraModel();
    ASSERT_NE(cameraModel, nullptr);

    ConversationEntryView line;
    line.speaker = kSpeaker;
    line.text = CExoText("The cranes are idle tonight.");
    line.shot.cameraAnimation = 1000;
    line.shot.fieldOfView = 40.0f;
    InGame().ShowConversationLine(line);
    EXPECT_EQ(InGame().GetCameraAnimation(), 1000);
    EXPECT_FLOAT_EQ(InGame().GetCameraAnimationLength(), 2.5f);
    EXPECT_TRUE(InGame().IsDialogueCameraActive());
    EXPECT_EQ(Module().GetCameraBehavior<CQVBehaviorCameraDialog>(), nullptr) << "no dialogue camera pushed";
    EXPECT_NE(Module().GetCamera()->GetBehavior(CVorBehaviorAttach::kTypeId), nullptr) << "on the hook";
    EXPECT_EQ(cameraModel->GetPosition(), (Vector{2.0f, 3.0f, 0.0f})) << "where the speaker stands";
    EXPECT_EQ(Module().IsCameraAnimationPlaying(), 1);
    InGame().ProcessSelectedReply();
    EXPECT_FLOAT_EQ(Module().GetCamera()->GetFieldOfView(), 40.0f) << "the line's field of view for the reply";

    // A number outside the camera's animations: the dialogue camera.
    line.shot.cameraAnimation = 999;
    line.shot.cameraAngle = 2;
    InGame().ShowConversationLine(line);
    EXPECT_NE(Module().GetCameraBehavior<CQVBehaviorCameraDialog>(), nullptr);

    InGame().EndConversation();
    EXPECT_EQ(modelName(), "zt_body") << "his own model back";
    EXPECT_EQ(speaker->GetPosition(), (Vector{2.0f, 3.0f, 0.0f})) << "where he stood";
    EXPECT_EQ(Module().GetConversationCameraModel(), nullptr);
    EXPECT_FALSE(InGame().IsCameraModelLoaded());
    EXPECT_TRUE(InGame().GetStunts().empty());

    // An object with a stunt but no model of its own to swap refuses the
    // staging.
    auto bare = std::make_unique<CQVCCreature>();
    bare->SetObjectId(kBare);
    ASSERT_TRUE(bare->AddToObjectTable(*m_client.GetObjectTable()));
    staging.participants = {kBare};
    staging.cameraModel = CResName();
    EXPECT_EQ(InGame().SetConversationStaging(staging), 0);
    InGame().EndConversation();
    m_client.GetObjectTable()->RemoveObject(kSpeaker);
    m_client.GetObjectTable()->RemoveObject(kBare);
    m_client.GetObjectTable()->RemoveObject(kListener);
    core.party.RemoveMember(kListener);
    made.reset();
    bare.reset();
    listener.reset();
    for (const char* name : {"zt_cut", "zt_body", "zt_stunt"})
        ModelTest::Release(FindCachedModel(name));
}

TEST_F(CQVGuiInGameDirectorAreaTest, AShotTurnsTheListenerTowardsTheSpeakerUnderTheDialogueCamera)
{
    StartGame();
    Module().SaveCamera();
    const auto file = [&](ObjectId id, const Vector& position, const Vector& facing) {
        auto creature = std::make_unique<CQVCCreature>();
        creature->SetObjectId(id);
        EXPECT_TRUE(creature->AddToObjectTable(*m_client.GetObjectTable()));
        creature->SetPosition(position);
        creature->SetOrientation(facing);
        creature->SetWalkRate(1.0f);
        return creature.release();
    };
    constexpr ObjectId kSpeaker = 0x80000011;
    constexpr ObjectId kListener = 0x80000012;
    CQVCCreature* const speaker = file(kSpeaker, Vector{0.0f, 5.0f, 0.0f}, Vector{0.0f, -1.0f, 0.0f});
    CQVCCreature* const listener = file(kListener, Vector{0.0f, 0.0f, 0.0f}, Vector{1.0f, 0.0f, 0.0f});
    ConversationEntryView line;
    line.speaker = kSpeaker;
    line.listener = kListener;
    line.player = kListener;
    line.text = CExoText("The tide is turning.");
    line.shot.cameraAngle = 2;
    InGame().ShowConversationLine(line);

    const Vector turned = listener->GetOrientation();
    EXPECT_NEAR(std::atan2(turned.y, turned.x) * 180.0f / 3.14159265f, 49.0f, 0.01f);
    EXPECT_EQ(listener->GetHeadTarget(), kSpeaker) << "the head covers the rest";
    EXPECT_NEAR(speaker->GetOrientation().y, -1.0f, 1e-5f) << "already facing him";
    auto* const camera = Module().GetCameraBehavior<CQVBehaviorCameraDialog>();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->GetAngle(), 2);
    EXPECT_EQ(camera->GetSpeaker(), speaker->GetModelPart(CQVCAnimBase::kPartModel));

    listener->SetOrientation(Vector{1.0f, 0.0f, 0.0f});
    InGame().SetNoTurnObject(kListener, 1);
    InGame().ShowConversationLine(line);
    EXPECT_NEAR(listener->GetOrientation().x, 1.0f, 1e-5f) << "on the no-turn list";

    // A static camera the area lacks: the origin, with a field of view of 55.
    line.shot.cameraAngle = CQVGuiInGameDirector::kStaticCameraAngle;
    line.shot.cameraId = 9;
    InGame().ShowConversationLine(line);
    EXPECT_EQ(camera->GetKind(), CQVBehaviorCameraDialog::kKindStatic);
    EXPECT_EQ(camera->GetFieldOfView(), 55.0f);
    EXPECT_TRUE(InGame().IsStaticCameraListenerActive());
    EXPECT_EQ(InGame().GetStaticCameraListenerPosition(), Vector{});

    InGame().EndConversation();
    EXPECT_EQ(Module().GetCameraBehavior<CQVBehaviorCameraDialog>(), nullptr) << "the module's camera back";
    EXPECT_FALSE(InGame().IsStaticCameraListenerActive());
}

// Under a full-screen panel the module's update leaves the camera where it
// stands.
TEST_F(CQVGuiInGameDirectorAreaTest, AFullScreenPanelHoldsTheModulesCamera)
{
    m_client.GetCore()->guiDirector = m_director.get();
    Module().SetEntryView(Vector{10.0f, 10.0f, 0.0f}, Vector{1.0f, 0.0f, 0.0f});
    auto screen = MakePanel({0, 0, 1024, 768});
    m_director->AddPanel(screen.get(), CQVGuiDirector::kAddFullScreen, false);
    const Vector before = Module().GetCamera()->GetPosition();
    Module().Update(0.1f);
    EXPECT_EQ(Module().GetCamera()->GetPosition(), before);
    m_director->RemovePanel(screen.get());
    Module().Update(0.1f);
    EXPECT_NE(Module().GetCamera()->GetPosition(), before);
}

} // namespace
} // namespace Zel::Test

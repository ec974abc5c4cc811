// The in-game director's screens opening and closing: the menu's page
// choice, its paging, its scripts, sounds and pause, the refusals of its
// closing, and the store, galaxy map, examine box, level-up, party and
// upgrade selections and debug menus, each with its input, pause and sound.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "gui/GuiFixture.h"
#include "audio/CExoSoundSystem.h"
#include "client/CClientAppCore.h"
#include "client/CQVCCreature.h"
#include "client/CQVCMessage.h"
#include "datatools/DataFolder.h"
#include "datatools/GuiItemPanelsData.h"
#include "datatools/GuiMessageBoxData.h"
#include "datatools/InGameScreensData.h"
#include "datatools/TwoDABuilder.h"
#include "exobase/CExoSettingsFile.h"
#include "game/CGameObjectTable.h"
#include "gui/CQVGuiInGameDirector.h"
#include "gui/CQVGuiInGamePanels.h"
#include "gui/frontend/CQVGuiLevelUpCharGen.h"
#include "gui/frontend/CQVGuiLevelUpPanel.h"
#include "net/CNetLayer.h"
#include "server/app/CQVSPartyState.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CQVScriptGlobals.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVSItem.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSArea.h"
#include "server/app/ServerCoreFixture.h"
#include "support/AliasedFolderFixture.h"

namespace Zel::Test {
namespace {

namespace Scripts = DataTools::ScreenScripts;

// Runs client and server in one process around a single creature: m_leader is the server's, and
// m_copy is the client's copy of it under the translated id. A test acts through the in-game
// director, then reads the outcome on both sides: panels from the GUI director, the pause from the
// server, counters from the script globals, and sound numbers from the recording director put in
// place of GuiFixture's own.
class InGameSwitchingTest : public GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        m_director.reset();
        auto director = std::make_unique<SoundRecordingDirector>(&m_client);
        // The recording type is kept as a raw pointer before ownership moves into m_director. It
        // is valid while m_director holds this director, so a test that replaces the director must
        // replace this pointer too.
        m_sounds = director.get();
        m_director = std::move(director);
        m_director->SetScreenSize(1024, 768);
        std::string error;
        ASSERT_TRUE(DataTools::WriteScreenScripts(m_folder, &error)) << error;
        // The screen scripts count in two number globals. The catalogue naming them has to be in
        // the folder before LoadCatalogue reads it below, since MenuOpens and ScreenChanges read
        // their values through those names.
        DataTools::TwoDATable catalogue{{"Name", "Type"}, {}, {}};
        catalogue.rows.push_back({"0", {Scripts::kMenuOpensGlobal, "NUMBER"}});
        catalogue.rows.push_back({"1", {Scripts::kScreenChangesGlobal, "NUMBER"}});
        ASSERT_TRUE(DataTools::WriteDataFile(m_folder / "globalcat.2da", DataTools::BuildTextTwoDA(catalogue), &error))
            << error;
        // Both layouts are added before CreateInGamePanels runs at the end of the setup.
        AddLayout("confirm", DataTools::ConfirmLayout());
        AddLayout("top", DataTools::MenuBarLayout());
        m_sound = std::make_unique<CExoSoundSystem>(nullptr, m_time);
        SetSoundSystem(m_sound.get());

        m_server = std::make_unique<CServerExoApp>();
        m_server->StartUp();
        m_server->GetScriptGlobals()->LoadCatalogue(CResName("globalcat"));
        m_area = std::make_unique<CQVSArea>(kInvalidObjectId);
        m_leader = std::make_unique<CQVSCreature>();
        m_leader->AssignArea(m_area.get());
        // One client-side id ties the setup together: the copy is registered under it, the client
        // takes it as the player's creature, and the party lists it as a member. If these
        // differed, the screens would look at different creatures.
        const ObjectId leaderId = CClientExoApp::ServerToClientObjectId(m_leader->GetId());
        ObjectId copyId = leaderId;
        m_copy = new CQVCCreature();
        m_copy->SetObjectId(leaderId);
        m_copy->SetServerObject(m_leader.get());
        ASSERT_EQ(m_client.GetObjectTable()->AddObjectWithId(copyId, m_copy), CGameObjectTable::kResultOk);
        m_client.SetPlayerCreatureId(leaderId);
        Core().party.AddMember(leaderId);
        // The core gets its GUI director first, then starts the in-game director, and then the
        // panels are created. Later steps use what the earlier ones put in place, so the order
        // matters.
        Core().guiDirector = m_director.get();
        Core().StartInGameGuiDirector();
        ASSERT_EQ(m_client.CreateInGamePanels(), 1);
        // Sounds recorded during the setup are thrown away, so that a test's first TakeSounds
        // returns what the test itself caused.
        m_sounds->TakeSounds();
    }
    // Takes things down in the reverse of their dependence: the in-game director goes while the
    // GUI director is still set, the leader before the area it was assigned to, and the server
    // after both.
    void TearDown() override
    {
        Core().DeleteInGameGuiDirector();
        Core().guiDirector = nullptr;
        Core().party.Clear();
        m_client.SetPlayerCreatureId(kInvalidObjectId);
        // The client's object table still owns the copy after the leader is destroyed, so the
        // copy's link to the leader is cut first and cannot dangle.
        m_copy->SetServerObject(nullptr);
        m_leader.reset();
        m_area.reset();
        m_server.reset();
        // The global pointer is cleared before the sound system it points to is destroyed.
        SetSoundSystem(nullptr);
        m_sound.reset();
        GuiFixture::TearDown();
    }

    CClientAppCore& Core() { return *m_client.GetCore(); }
    CQVGuiInGameDirector& InGame() { return *m_client.GetInGameGuiDirector(); }
    CQVGuiInGamePanels& Panels() { return *InGame().GetPanels(); }
    bool OnScreen(const CQVGuiPanel* panel) const { return m_director->HasPanel(panel) != 0; }
    // Tests the player's pause bit alone; a pause held under another bit does not count here.
    bool Paused() const { return m_server->IsPaused(CClientExoApp::kPlayerPauseBit); }
    std::int32_t Global(const char* name) const
    {
        // The result is signed and 8 bits wide, and stays 0 if GetNumber writes nothing. The tests
        // therefore compare a counter with its value a moment earlier and do not rely on its
        // absolute value.
        std::int8_t value = 0;
        m_server->GetScriptGlobals()->GetNumber(CExoText(name), value);
        return value;
    }
    std::int32_t MenuOpens() const { return Global(Scripts::kMenuOpensGlobal); }
    std::int32_t ScreenChanges() const { return Global(Scripts::kScreenChangesGlobal); }
    // A frame's passes, which carry out the removals asked for.
    void Frame()
    {
        m_director->Update(0.0f);
        m_director->Render(0.0f);
    }

    SoundRecordingDirector* m_sounds = nullptr;
    std::unique_ptr<CExoSoundSystem> m_sound;
    std::unique_ptr<CServerExoApp> m_server;
    std::unique_ptr<CQVSArea> m_area;
    std::unique_ptr<CQVSCreature> m_leader;
    // Owned by the client's object table.
    CQVCCreature* m_copy = nullptr;
};

// Each case opens the menu once and closes it once, checking that closing undoes what opening did.
// Example: with the journal as the last page and 0 hit points, asking for 8 shows the journal;
// with 1 hit point the same request shows the character page. A request for the map page wins even
// though a level-up waits.
TEST_F(InGameSwitchingTest, TheMenuOpensOnThePageAskedTheCharacterPageForALevelUpElseTheLast)
{
    struct Case {
        const char* name;
        std::int32_t asked;
        bool canLevelUp;
        std::int32_t shown;
    };
    // Without rules every level is reached at no experience: a leader who
    // lives can always gain one.
    const Case cases[] = {
        {"automatic, a level-up waits", 8, true, CQVGuiInGameDirector::kCharacterPage},
        {"automatic, the leader cannot level up", 8, false, CQVGuiInGameDirector::kJournalPage},
        {"automatic past 8", 255, false, CQVGuiInGameDirector::kJournalPage},
        {"a page asked for", CQVGuiInGameDirector::kMapPage, true, CQVGuiInGameDirector::kMapPage},
    };
    for (const Case& test : cases) {
        // The bubble is put up before the menu so that both halves can be checked: held while the
        // menu covers the game, and back once it closes.
        InGame().ShowBarkBubble(kInvalidObjectId, CExoText("The ferry leaves at the ninth bell."), CResName(), 0);
        // Fixes the remembered page for each case. Without this, a case would fall back to
        // whatever page the case before it had left.
        InGame().SetCurrentMenuPage(CQVGuiInGameDirector::kJournalPage);
        // Hit points are the switch for canLevelUp: 1 keeps the leader alive and able to gain a
        // level, 0 rules that out.
        m_leader->SetHitPointsLeft(test.canLevelUp ? 1 : 0);
        const std::int32_t opens = MenuOpens();
        const std::int32_t changes = ScreenChanges();
        ASSERT_EQ(InGame().ShowInGameMenu(test.asked), 1) << test.name;
        EXPECT_EQ(InGame().GetCurrentMenuPage(), test.shown) << test.name;
        EXPECT_TRUE(OnScreen(InGame().GetMenuPage(test.shown))) << test.name;
        EXPECT_TRUE(OnScreen(Panels().menuBar.get())) << test.name;
        // The front of the panel list is drawn first and so lies underneath; the menu bar has to
        // come after the page to stay visible over it.
        EXPECT_EQ(m_director->GetPanels().front(), InGame().GetMenuPage(test.shown)) << "the page is drawn first";
        EXPECT_EQ(InGame().GetMode(), CQVGuiInGameDirector::kInterfaceCovered) << test.name;
        EXPECT_TRUE(Paused()) << test.name;
        EXPECT_EQ(m_sound->GetMode(), 4) << test.name;
        // No frame runs between opening and closing, so the bubble is still in the panel list with
        // its removal merely pending. Closing must clear that flag, or the next frame would take
        // the bubble away.
        EXPECT_TRUE(Panels().barkBubble->HasFlags(CQVGuiPanelFlags::kRemovePending)) << "the bark is held: " << test.name;
        EXPECT_EQ(MenuOpens(), opens + 1) << test.name;
        EXPECT_EQ(ScreenChanges(), changes + 1) << test.name;
        // Opening is heard as sound 4 and closing as sound 5. Taking the sounds also empties the
        // record, so the exact comparison shows that nothing else played in between.
        EXPECT_EQ(m_sounds->TakeSounds(), std::vector<std::int32_t>{4}) << test.name;

        ASSERT_EQ(InGame().CloseInGameMenu(0), 1) << test.name;
        EXPECT_FALSE(InGame().IsInGameMenuOpen()) << test.name;
        EXPECT_FALSE(OnScreen(Panels().menuBar.get())) << test.name;
        EXPECT_FALSE(OnScreen(InGame().GetMenuPage(test.shown))) << test.name;
        EXPECT_EQ(InGame().GetMode(), CQVGuiInGameDirector::kInterfaceGame) << test.name;
        EXPECT_FALSE(Paused()) << "the game the menu paused resumes: " << test.name;
        EXPECT_EQ(m_sound->GetMode(), 0) << test.name;
        EXPECT_TRUE(OnScreen(Panels().barkBubble.get())) << test.name;
        EXPECT_FALSE(Panels().barkBubble->HasFlags(CQVGuiPanelFlags::kRemovePending)) << "and back: " << test.name;
        EXPECT_EQ(m_sounds->TakeSounds(), std::vector<std::int32_t>{5}) << test.name;
    }
    // A closed menu has nothing to give back.
    EXPECT_EQ(InGame().CloseInGameMenu(0), 1);
    // The menu is already closed here, and closing it again still reports 1. It must not touch the
    // pause or play sound 5 a second time.
    EXPECT_FALSE(Paused());
    EXPECT_TRUE(m_sounds->TakeSounds().empty());
}

// Counts script runs against page changes. From the base count, asking for the shown page adds 0,
// turning forward from 7 to 0 adds 1, and turning back to 7 makes it 2. Turning with the menu
// closed leaves it at 2.
TEST_F(InGameSwitchingTest, PagesTurnAroundTheEndsAndTheSamePageRunsNoScript)
{
    ASSERT_EQ(InGame().ShowInGameMenu(CQVGuiInGameDirector::kOptionsPage), 1);
    m_sounds->TakeSounds();
    const std::int32_t changes = ScreenChanges();
    InGame().ShowInGameMenuPage(CQVGuiInGameDirector::kOptionsPage);
    EXPECT_EQ(ScreenChanges(), changes) << "the page shown already";
    // The page count is one past the last valid page, so the request is ignored and the options
    // page stays.
    InGame().ShowInGameMenuPage(CQVGuiInGameDirector::kMenuPageCount);
    EXPECT_EQ(InGame().GetCurrentMenuPage(), CQVGuiInGameDirector::kOptionsPage);

    InGame().ShowNextMenuPage();
    EXPECT_EQ(InGame().GetCurrentMenuPage(), CQVGuiInGameDirector::kEquipmentPage) << "after 7 comes 0";
    EXPECT_TRUE(OnScreen(InGame().GetMenuPage(0)));
    EXPECT_FALSE(OnScreen(InGame().GetMenuPage(7)));
    // The bar's focus has to follow the page, including across the wrap from the last page to the
    // first.
    EXPECT_EQ(Panels().menuBar->GetFocusedControl(), &Panels().menuBar->GetPageLabel(0));
    EXPECT_EQ(m_director->GetPanels().front(), InGame().GetMenuPage(0)) << "the bar stays over the page";
    EXPECT_EQ(ScreenChanges(), changes + 1);
    InGame().ShowPreviousMenuPage();
    EXPECT_EQ(InGame().GetCurrentMenuPage(), CQVGuiInGameDirector::kOptionsPage) << "before 0 comes 7";
    EXPECT_EQ(ScreenChanges(), changes + 2);

    // Closed, the page still turns, with no script and nothing on screen.
    ASSERT_EQ(InGame().CloseInGameMenu(0), 1);
    InGame().ShowNextMenuPage();
    EXPECT_EQ(InGame().GetCurrentMenuPage(), CQVGuiInGameDirector::kEquipmentPage);
    EXPECT_FALSE(OnScreen(InGame().GetMenuPage(0)));
    EXPECT_EQ(ScreenChanges(), changes + 2);
}

// Separates the two things closing must respect: a modal box, which makes it return 0 and change
// nothing, and a pause the player made, which has to survive the menu.
TEST_F(InGameSwitchingTest, ClosingIsRefusedUnderAModalBoxAndUnderThePlayersPauseBringsThePausePanel)
{
    ASSERT_EQ(InGame().ShowInGameMenu(CQVGuiInGameDirector::kInventoryPage), 1);
    m_director->ShowMessageBox(1);
    EXPECT_EQ(InGame().CloseInGameMenu(0), 0);
    EXPECT_TRUE(InGame().IsInGameMenuOpen());
    EXPECT_TRUE(Paused());
    // The box has to be popped before the menu can close; the same call that returned 0 above then
    // returns 1.
    m_director->PopModalPanel();
    ASSERT_EQ(InGame().CloseInGameMenu(0), 1);

    // The player paused the game before the menu came up: the menu neither
    // pauses it again nor resumes it, and the pause panel comes back.
    m_server->TogglePause(CClientExoApp::kPlayerPauseBit);
    // The server's pause bit and the in-game director's own pause state are set separately, and
    // the test sets both to stand for a pause by the player.
    InGame().SetPauseState(1, 2);
    ASSERT_EQ(InGame().ShowInGameMenu(CQVGuiInGameDirector::kInventoryPage), 1);
    EXPECT_TRUE(Paused());
    ASSERT_EQ(InGame().CloseInGameMenu(0), 1);
    EXPECT_TRUE(Paused());
    EXPECT_TRUE(OnScreen(InGame().GetPausePanel()));
    // With the flag the pause panel leaves at the end of the frame.
    ASSERT_EQ(InGame().ShowInGameMenu(CQVGuiInGameDirector::kInventoryPage), 1);
    ASSERT_EQ(InGame().CloseInGameMenu(1), 1);
    // The flag affects the panel and not the pause: the panel's removal is carried out by this
    // frame, while the server remains paused.
    Frame();
    EXPECT_FALSE(OnScreen(InGame().GetPausePanel()));
    EXPECT_TRUE(Paused());
}

// Tries both screens in the two states that refuse them, then opens and closes each in turn,
// checking pause, input and sound on the way in and out.
TEST_F(InGameSwitchingTest, TheStoreAndTheGalaxyMapAreRefusedOverTheMenuAndDuringAConversation)
{
    CQVGuiStore* const store = Panels().store.get();
    CQVGuiInGameGalaxyMap* const map = Panels().galaxyMap.get();
    const ObjectId merchant = 0x42;
    const auto showBoth = [&] {
        InGame().ShowStore(merchant, m_leader->GetId());
        InGame().ShowGalaxyMap(3);
    };
    ASSERT_EQ(InGame().ShowInGameMenu(1), 1);
    m_sounds->TakeSounds();
    showBoth();
    EXPECT_FALSE(OnScreen(store));
    EXPECT_FALSE(OnScreen(map));
    ASSERT_EQ(InGame().CloseInGameMenu(0), 1);
    InGame().SetConversationPending(true);
    // Drops the sound of the menu closing just above, so that an empty record afterwards proves
    // the refused screens were silent.
    m_sounds->TakeSounds();
    showBoth();
    EXPECT_FALSE(OnScreen(store));
    EXPECT_FALSE(OnScreen(map));
    EXPECT_TRUE(m_sounds->TakeSounds().empty());
    InGame().SetConversationPending(false);
    // Planet 3 is made available and selectable before the map is opened on it; the map then has
    // to make it the party's selected planet.
    m_server->GetPartyState().SetPlanetAvailable(3, 1);
    m_server->GetPartyState().SetPlanetSelectable(3, 1);

    InGame().ShowStore(merchant, m_leader->GetId());
    // The client's next frame carries the pause out.
    Core().PerformPauseNotification();
    EXPECT_TRUE(Paused());
    EXPECT_EQ(m_director->GetTopModalPanel(), store);
    EXPECT_EQ(store->GetStore(), merchant);
    EXPECT_EQ(store->GetCustomer(), m_leader->GetId());
    EXPECT_EQ(m_client.GetInputMode(), CClientAppCore::kInputModeGui);
    EXPECT_EQ(InGame().GetMode(), CQVGuiInGameDirector::kInterfaceCovered);
    EXPECT_EQ(m_sound->GetMode(), 4);
    InGame().CloseStore();
    Core().PerformPauseNotification();
    EXPECT_FALSE(Paused());
    EXPECT_FALSE(OnScreen(store));
    EXPECT_EQ(m_client.GetInputMode(), CClientAppCore::kInputModeGame);
    EXPECT_EQ(m_sound->GetMode(), 0);

    InGame().ShowGalaxyMap(3);
    Core().PerformPauseNotification();
    EXPECT_TRUE(Paused());
    EXPECT_TRUE(OnScreen(map));
    EXPECT_EQ(m_director->GetTopModalPanel(), nullptr) << "the map is full screen, not modal";
    EXPECT_EQ(m_server->GetPartyState().GetSelectedPlanet(), 3);
    InGame().CloseGalaxyMap();
    Core().PerformPauseNotification();
    EXPECT_FALSE(Paused());
    EXPECT_FALSE(OnScreen(map));
    EXPECT_EQ(m_sound->GetMode(), 0);
    // Nothing has emptied the record since the refusals, so it holds both screens in order: 4 and
    // 5 for the store, then 4 and 5 for the map.
    EXPECT_EQ(m_sounds->TakeSounds(), (std::vector<std::int32_t>{4, 5, 4, 5}));
}

// Goes through the screens one after another on the same client and server. Each part must
// therefore put back the pause, sound mode and input it changed, or the next part starts from the
// wrong state.
TEST_F(InGameSwitchingTest, TheSmallerScreensTakeTheirInputAndGiveItBack)
{
    // The examine box: opened over another screen it leaves GUI input.
    for (const std::int32_t mode : {0, 1}) {
        // Mode 0 means the game was underneath, so closing returns to game input. Mode 1 means
        // another screen was, so GUI input stays.
        InGame().ShowExamine(m_leader->GetId(), mode);
        EXPECT_EQ(m_director->GetTopModalPanel(), Panels().examine.get()) << mode;
        EXPECT_EQ(m_client.GetInputMode(), CClientAppCore::kInputModeGui) << mode;
        InGame().CloseExamine();
        EXPECT_FALSE(OnScreen(Panels().examine.get())) << mode;
        EXPECT_EQ(m_client.GetInputMode(), mode == 1 ? CClientAppCore::kInputModeGui : CClientAppCore::kInputModeGame)
            << mode;
    }

    // The level-up waits for the server's word, and a script's asking
    // pauses the game.
    EXPECT_EQ(InGame().ShowLevelUp(1), 0);
    InGame().SetLevelUpAvailable(true);
    EXPECT_EQ(InGame().ShowLevelUp(1), 1);
    // The level-up panel belongs to the character sheet, which is menu page 2. The cast is
    // unchecked, so it depends on that page number staying the sheet's.
    auto* const character = static_cast<CQVGuiInGameCharacter*>(InGame().GetMenuPage(2));
    ASSERT_NE(character->GetLevelUpPanel(), nullptr);
    EXPECT_EQ(m_director->GetTopModalPanel(), static_cast<CQVGuiPanel*>(character->GetLevelUpPanel()->GetStepPanel()))
        << "the summary's steps above it";
    EXPECT_EQ(character->GetLevelUpPanel()->GetOpener(), character);
    EXPECT_EQ(character->GetLevelUpPanel()->GetReturnInputMode(), CQVGuiLevelUpCharGen::kReturnToGame)
        << "asked from outside the sheet";
    EXPECT_TRUE(Paused());
    character->GetLevelUpPanel()->HandleInputEvent(GuiEvent::kCancel, true);
    // Cancelling asks for the removal; this update carries it out.
    m_director->Update(0.0f);
    EXPECT_FALSE(OnScreen(character->GetLevelUpPanel()));
    // This call flips the bit and does not clear it, so it is right only while the game is paused,
    // as was checked just before the cancel.
    m_server->TogglePause(CClientExoApp::kPlayerPauseBit);
    m_sound->SetSoundMode(0);

    // Finished from a script's asking: the input back to the game (the
    // game's pause is lifted through the client's next frames). The level
    // stays on the client's copy until the server's
    // answer: a refusal (29/2) puts the character back as it was.
    const std::uint8_t level = m_copy->GetStats().GetClassLevel(0);
    EXPECT_EQ(InGame().ShowLevelUp(1), 1);
    // The level is added to the client's copy as soon as the screen opens, before the server has
    // agreed. A backup of the creature is kept so that a refusal can undo it.
    EXPECT_EQ(m_copy->GetStats().GetClassLevel(0), level + 1);
    character->GetLevelUpPanel()->Finish();
    m_director->Update(0.0f);
    EXPECT_FALSE(OnScreen(character->GetLevelUpPanel()));
    EXPECT_EQ(m_client.GetInputMode(), CClientAppCore::kInputModeGame);
    EXPECT_NE(m_copy->GetNoticeFlags() & CQVGuiLevelUpCharGen::kLevelUpNotice, 0);
    ASSERT_NE(InGame().GetLevelUpBackup(), nullptr) << "kept for the answer";
    EXPECT_EQ(m_copy->GetStats().GetClassLevel(0), level + 1);
    CQVCMessage messages(m_client);
    // The server's refusal is built by hand and passed straight to the client's message handler,
    // so no network is needed. The copy's level goes from level + 1 back to level, and the backup
    // is released.
    const std::uint8_t refused[] = {'P', 29, 2};
    EXPECT_TRUE(messages.HandleServerMessage(refused, sizeof refused));
    EXPECT_EQ(m_copy->GetStats().GetClassLevel(0), level) << "the refused level is undone";
    EXPECT_EQ(InGame().GetLevelUpBackup(), nullptr);
    EXPECT_TRUE(InGame().IsLevelUpAvailable()) << "only an applied level clears the flag";
    // The pause may or may not be lifted by now, as the client's frames are not run here. Flipping
    // the bit without looking could pause a running game.
    if (Paused())
        m_server->TogglePause(CClientExoApp::kPlayerPauseBit);
    m_sound->SetSoundMode(0);

    // The upgrade selection: one at a time, for an item or no workbench, and
    // deleted at the end of the frame it closes in.
    InGame().ShowUpgradeSelection(0x1234);
    EXPECT_EQ(Panels().upgradeSelection, nullptr) << "no such item";
    CQVSItem bench;
    InGame().ShowUpgradeSelection(bench.GetId());
    ASSERT_NE(Panels().upgradeSelection, nullptr);
    // Closing empties the owning pointer at once, while the panel itself lasts until the frame
    // ends. The raw address is kept for the checks after that; once Frame has run it must not be
    // dereferenced.
    CQVGuiUpgradeSelection* const upgrade = Panels().upgradeSelection.get();
    EXPECT_EQ(upgrade->GetPresetItem(), bench.GetId());
    EXPECT_TRUE(OnScreen(upgrade));
    EXPECT_TRUE(Paused());
    // A second request while the selection is up must leave the same panel in place and not build
    // another.
    InGame().ShowUpgradeSelection(kInvalidObjectId);
    EXPECT_EQ(Panels().upgradeSelection.get(), upgrade);
    InGame().CloseUpgradeSelection();
    EXPECT_EQ(Panels().upgradeSelection, nullptr);
    EXPECT_FALSE(Paused());
    EXPECT_EQ(m_client.GetInputMode(), CClientAppCore::kInputModeGame);
    Frame();
    EXPECT_FALSE(OnScreen(upgrade));

    // The party selection needs the player's creature in an area, and the
    // player's own asking an area the party may leave.
    CQVGuiPartySelection* const selection = Panels().partySelection.get();
    InGame().ShowPartySelection(CExoText("k_party_done"), 1, 1, 2);
    EXPECT_FALSE(OnScreen(selection)) << "no player's creature";
    // The party selection asks for a real player on the server, so a client connects and one
    // server tick lets the player appear. Only then can the leader be made the creature that
    // player controls.
    CapturingClient player;
    player.net.Attach(&player);
    ASSERT_EQ(player.net.Connect(CExoText("Tester"), CExoText(), CNetLayer::kConnectionPlayer), 1);
    m_server->GetCore()->RunTick();
    ASSERT_FALSE(m_server->GetPlayers().empty());
    m_server->GetPlayers().front()->SetControlledCreature(m_leader->GetId());
    m_area->SetUnescapable(1);
    InGame().ShowPartySelection(CExoText("k_party_done"), 0, 1, 2);
    EXPECT_FALSE(OnScreen(selection)) << "an area the party may not leave";
    m_sounds->TakeSounds();
    // Same area and arguments as the refused request, except for the second one: 1 marks a
    // script's asking, which may pass where the player's own, 0, may not.
    InGame().ShowPartySelection(CExoText("k_party_done"), 1, 1, 2);
    ASSERT_EQ(m_director->GetTopModalPanel(), selection) << "a script may ask there";
    EXPECT_EQ(selection->GetRequest().script, CExoText("k_party_done"));
    EXPECT_EQ(selection->GetRequest().mode, 0);
    EXPECT_EQ(selection->GetRequest().second, 2);
    EXPECT_TRUE(Paused());
    EXPECT_EQ(m_client.GetInputMode(), CClientAppCore::kInputModeGui);
    EXPECT_EQ(m_sounds->TakeSounds(), std::vector<std::int32_t>{4});
    InGame().ShowPartySelection(CExoText("k_party_other"), 1, 1, 2);
    EXPECT_EQ(selection->GetRequest().script, CExoText("k_party_done")) << "not while it is up";
    // The panel is taken out directly, so what opening it changed is put back by hand: the pause
    // and the sound mode. The player also lets go of the leader and the connection is detached
    // before the local client goes out of scope.
    m_director->RemovePanel(selection);
    m_server->GetPlayers().front()->SetControlledCreature(kInvalidObjectId);
    m_server->TogglePause(CClientExoApp::kPlayerPauseBit);
    m_sound->SetSoundMode(0);
    player.net.Detach();

    // A debug menu, shown only while the cheats are on, closes only while it
    // is up.
    ASSERT_TRUE(CExoSettingsFile().WriteEntry(CExoText("1"), CExoText(kSettingsFileName), CExoText("Game Options"),
                                              CExoText("EnableCheats")));
    InGame().ShowCreateItemSubMenu(6);
    EXPECT_TRUE(OnScreen(Panels().createItemSubMenu.get()));
    EXPECT_EQ(m_client.GetInputMode(), CClientAppCore::kInputModeGui);
    // Asks to close a different debug menu, which is not up; the one on screen must stay and keep
    // its input.
    InGame().CloseCreateItemMenu();
    EXPECT_TRUE(OnScreen(Panels().createItemSubMenu.get()));
    InGame().CloseCreateItemSubMenu();
    EXPECT_FALSE(OnScreen(Panels().createItemSubMenu.get()));
    EXPECT_EQ(m_client.GetInputMode(), CClientAppCore::kInputModeGame);
    // The cheats entry was written to a file on disk, which would outlast the test. The checks
    // since then do not stop the test when they fail, so this removal is still reached.
    std::filesystem::remove(DevicePath(kSettingsFileName));
}

} // namespace
} // namespace Zel::Test

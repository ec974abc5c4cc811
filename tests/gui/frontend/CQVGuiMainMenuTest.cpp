// The title screen's menu on its layout: where its picture and buttons go
// for the drawing area, the pictures by language, the presses it takes, the
// newest save it continues, the room it asks for saving and the warp's list.
#include "gui/frontend/CQVGuiMainMenu.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <fstream>
#include <vector>

#include "FrontEndFixture.h"
#include "client/CClientHostLink.h"
#include "client/CQVCMessage.h"
#include "support/CapturingServer.h"
#include "gui/frontend/CQVGuiClassSelection.h"
#include "gui/frontend/CQVGuiOptionsMain.h"
#include "gui/frontend/CQVGuiSaveLoad.h"
#include "gui/frontend/CQVGuiTitleMovies.h"
#include "gui/ingame/CQVGuiMessageBox.h"
#include "platform/DisplayMetrics.h"
#include "platform/win32/DisplaySettings.h"
#include "platform/win32/MessageQueue.h"
#include "platform/win32/WindowMessageCodes.h"
#include "support/ScopedEnvironment.h"

namespace {

// The cases work on real folders below the fixture's own and on several process-wide settings: the
// display mode list, the device profile, the entry state and the message queue. SetUp prepares
// them and TearDown puts them back, so a case may change them freely.
class CQVGuiMainMenuTest : public Zel::Test::FrontEndFixture {
protected:
    void SetUp() override
    {
        FrontEndFixture::SetUp();
        // A copy is kept here; TearDown assigns it back through the reference that GetEntryState
        // returns.
        m_entry = Zel::GetEntryState();
        // The list is handed over by address. TearDown passes nullptr before the member dies, so
        // no pointer to it outlives the fixture.
        Zel::SetDisplayModeList(&m_modes);
        for (const char* folder : {"saves", "modules", "gameinprogress"})
            std::filesystem::create_directories(m_folder / folder);
        // Each alias leads to the folder of the same name in lower case, made by the loop above:
        // "SAVES" to "saves".
        for (const char* alias : {"SAVES", "MODULES", "GAMEINPROGRESS"})
            m_system.GetPathAliases().AddAlias(alias, CExoText(kFolderName) + CExoText("\\") +
                                                          CExoText(alias).ToLower());
        // A message left by an earlier case, such as a quit, would otherwise be the first one a
        // case reads.
        Zel::ClearMessageQueue();
    }

    void TearDown() override
    {
        // The menus the core holds go through the core first; the loop after it then takes
        // whatever panels are still on the director.
        m_client.GetCore()->DestroyMainMenus();
        // The loop walks a copy, because deleting a panel changes the director's own list. The
        // message box is the director's and is left alone.
        for (CQVGuiPanel* panel : std::vector<CQVGuiPanel*>(m_director->GetPanels()))
            if (panel != &m_director->GetMessageBox())
                m_director->DeletePanel(panel, false);
        Zel::ClearMessageQueue();
        Zel::SetDisplayModeList(nullptr);
        Zel::ResetDeviceProfile();
        Zel::GetEntryState() = m_entry;
        // The base goes last, as the steps above still use its client and director.
        FrontEndFixture::TearDown();
    }

    static void SetDesktop(int width, int height)
    {
        // Just the size is set; the other fields keep the defaults of a new profile.
        Zel::DeviceProfile desktop;
        desktop.pointWidth = width;
        desktop.pointHeight = height;
        Zel::SetDeviceProfile(desktop);
    }

    static SDL_DisplayMode Mode(int width, int height)
    {
        // The fields are in SDL's order: pixel format, width, height, refresh rate and driver
        // data.
        return SDL_DisplayMode{SDL_PIXELFORMAT_RGB888, width, height, 60, nullptr};
    }

    CQVGuiMainMenu& ShowMenu()
    {
        // The menu is opened through the client, so it is the core's mainMenu and TearDown
        // destroys it. Cases that declare a menu as a local own it themselves and leave the core
        // without one.
        m_client.ShowMainMenu();
        auto* const menu = dynamic_cast<CQVGuiMainMenu*>(m_client.GetCore()->mainMenu);
        EXPECT_NE(menu, nullptr);
        return *menu;
    }

    // A press and its release on the button, as the director sends them.
    static void Click(CQVGuiControl& button)
    {
        button.HandleInputEvent(GuiEvent::kAccept, true);
        button.HandleInputEvent(GuiEvent::kAccept, false);
    }

    template <typename Panel>
    Panel* FindPanel() const
    {
        // The first panel that is a Panel, or of a type derived from it, is returned; nullptr
        // means there is none, which the cases use to show that nothing was opened.
        for (CQVGuiPanel* panel : m_director->GetPanels()) {
            if (auto* const found = dynamic_cast<Panel*>(panel))
                return found;
        }
        return nullptr;
    }

    // A save folder whose "savenfo" was last modified the seconds after a
    // fixed time; an empty time leaves the folder without one. The engine's
    // files are in lower case on disk.
    void WriteSave(const std::string& folder, std::optional<int> modified)
    {
        const std::filesystem::path path = m_folder / "saves" / folder;
        std::filesystem::create_directories(path);
        if (!modified)
            return;
        // The stream is a temporary, closed at the end of this statement. The file must be closed
        // before its time is set, or the late write would change the time again.
        std::ofstream(path / "savenfo.res").put('\n');
        // The two clocks may count from different starting points, so the system time is converted
        // to the file clock. With 10 and 20 as arguments the second file is ten seconds the newer.
        std::filesystem::last_write_time(
            path / "savenfo.res",
            std::filesystem::file_time_type::clock::from_sys(std::chrono::system_clock::time_point(
                std::chrono::seconds(1700000000 + *modified))));
    }

    // The modes run from the largest to the smallest; the cases pass the numbers 0 to 2 for them.
    const std::vector<SDL_DisplayMode> m_modes = {Mode(1600, 1200), Mode(1280, 960), Mode(1024, 768)};
    Zel::EntryState m_entry;
};

TEST_F(CQVGuiMainMenuTest, TheMenuOnTheScreenIsLaidOutAgainForEachDisplayMode)
{
    CClientAppCore& core = *m_client.GetCore();
    SetDesktop(1920, 1080);
    m_client.ShowMainMenu();
    ASSERT_NE(dynamic_cast<CQVGuiMainMenu*>(core.mainMenu), nullptr);
    // The width follows the desktop's 1920, but the height stays at the layout's 768 and not the
    // desktop's 1080.
    EXPECT_EQ(core.mainMenu->GetExtent(), (CQVGuiExtent{0, 0, 1920, 768}));
    EXPECT_TRUE(core.mainMenu->HasFlags(CQVGuiPanelFlags::kPositioned));

    // A drawing area of 1024 or less takes the layout's width again.
    struct Case {
        int desktopWidth;
        std::int32_t mode;
        std::int32_t width;
    };
    // Each width differs from the one before it, so a menu that was not laid out again would fail.
    // The last one, 1600, is also what the menu keeps further down.
    for (const Case& c : {Case{1440, 1, 1440}, Case{1024, 2, 1024}, Case{1600, 0, 1600}}) {
        SCOPED_TRACE(c.desktopWidth);
        SetDesktop(c.desktopWidth, 768);
        ASSERT_EQ(m_client.SetDisplayMode(c.mode, 2), 1);
        // The screen's width comes from the desktop: mode 1 gives 1440 here and 1920 below.
        EXPECT_EQ(m_director->GetScreenWidth(), c.width);
        EXPECT_EQ(core.mainMenu->GetExtent(), (CQVGuiExtent{0, 0, c.width, 768}));
    }

    // A menu off the screen is left as it is.
    m_director->RemovePanel(core.mainMenu);
    // The screen goes to 1920 while the menu, taken off the director, keeps the 1600 of the loop's
    // last round.
    SetDesktop(1920, 1080);
    ASSERT_EQ(m_client.SetDisplayMode(1, 2), 1);
    EXPECT_EQ(m_director->GetScreenWidth(), 1920);
    EXPECT_EQ(core.mainMenu->GetExtent().width, 1600);
}

TEST_F(CQVGuiMainMenuTest, TheBackgroundIsCentredAndTheButtonColumnMovesWithTheExtraWidth)
{
    struct Case {
        int width;
        CQVGuiExtent background;
        std::int32_t column;
    };
    // At 1334 there are 310 to spare: the picture moves by half, 155, and the column by 232, from
    // 550 to 782. At 960 nothing moves left; a narrower area is treated like one of 1024, where
    // half the difference would have been -32.
    for (const Case& test : {Case{1334, {155, 0, 1024, 768}, 782}, Case{1024, {0, 0, 1024, 768}, 550},
                             Case{960, {0, 0, 1024, 768}, 550}}) {
        SCOPED_TRACE(test.width);
        SetDesktop(test.width, 768);
        CQVGuiMainMenu menu(m_director.get());
        EXPECT_EQ(menu.GetBackgroundButton().GetExtent(), test.background);
        EXPECT_EQ(menu.GetBackgroundButton().GetBorder().GetStyle().GetFill(), CResName("ios_main_bg"));
        // The picture is a button by type but takes neither presses nor the focus, which belong to
        // the six buttons in front of it.
        EXPECT_FALSE(menu.GetBackgroundButton().IsEnabled());
        EXPECT_FALSE(menu.GetBackgroundButton().IsFocusable());
        // The column steps by 50 while a button is 54 high, so neighbours overlap by 4. The last
        // of the six starts at 350 + 5 x 50 = 600.
        std::int32_t y = 350;
        for (CQVGuiButton* button : {&menu.GetContinueButton(), &menu.GetNewGameButton(), &menu.GetLoadGameButton(),
                                     &menu.GetMoviesButton(), &menu.GetOptionsButton(), &menu.GetMoreGamesButton()}) {
            EXPECT_EQ(button->GetExtent(), (CQVGuiExtent{test.column, y, 378, 54}));
            // The six are drawn after the background.
            const auto& controls = menu.GetControls();
            EXPECT_GT(std::find(controls.begin(), controls.end(), button),
                      std::find(controls.begin(), controls.end(), &menu.GetBackgroundButton()));
            y += 50;
        }
    }
}

TEST_F(CQVGuiMainMenuTest, TheButtonPicturesFollowTheDevicesLanguage)
{
    struct Case {
        const char* language;
        const char* suffix;
    };
    // The language is recognised with or without a country and an encoding after it. "mx" gets the
    // Spanish pictures, and a language without pictures of its own, such as "pt_BR", the English
    // ones.
    for (const Case& test : {Case{"de_DE.UTF-8", "_de"}, Case{"mx", "_es"}, Case{"es_ES", "_es"},
                             Case{"fr_FR", "_fr"}, Case{"it", "_it"}, Case{"en_GB", "_en"}, Case{"pt_BR", "_en"}}) {
        SCOPED_TRACE(test.language);
        // The variable has to be set before the menu is made, and its former value comes back at
        // the end of each round.
        const Zel::Test::ScopedEnvironment language("LANGUAGE", test.language);
        CQVGuiMainMenu menu(m_director.get());
        const std::string suffix = test.suffix;
        // The highlighted picture has a 2 between the name and the language: "ios_mm_new_de" and
        // "ios_mm_new2_de".
        EXPECT_EQ(menu.GetNewGameButton().GetBorder().GetStyle().GetFill(), CResName(("ios_mm_new" + suffix).c_str()));
        EXPECT_EQ(menu.GetNewGameButton().GetHilightBorder().GetStyle().GetFill(),
                  CResName(("ios_mm_new2" + suffix).c_str()));
        EXPECT_EQ(menu.GetContinueButton().GetBorder().GetStyle().GetFill(),
                  CResName(("ios_mm_con" + suffix).c_str()));
        EXPECT_EQ(menu.GetMoreGamesButton().GetHilightBorder().GetStyle().GetFill(),
                  CResName(("ios_mm_mor2" + suffix).c_str()));
    }
}

TEST_F(CQVGuiMainMenuTest, TheButtonsTakePressesFromTheSixthDrawnFrameAndNewGameOpensTheClassSelection)
{
    CQVGuiMainMenu& menu = ShowMenu();
    // Presses are tried after each of the first five draws and must all be lost; the sixth draw
    // turns input on. Continue is left out here because it does not wait for the frames.
    for (int frame = 0; frame < 5; ++frame) {
        menu.Draw(0.016f);
        for (CQVGuiButton* button : {&menu.GetNewGameButton(), &menu.GetLoadGameButton(), &menu.GetMoviesButton(),
                                     &menu.GetOptionsButton()})
            Click(*button);
        // The warp button is hidden on a new menu, so its handler is called directly; it has to
        // wait for the sixth frame too.
        menu.OnWarp(&menu.GetWarpButton());
    }
    EXPECT_EQ(FindPanel<CQVGuiClassSelection>(), nullptr);
    EXPECT_EQ(FindPanel<CQVGuiSaveLoad>(), nullptr);
    EXPECT_EQ(FindPanel<CQVGuiTitleMovies>(), nullptr);
    EXPECT_EQ(FindPanel<CQVGuiOptionsMain>(), nullptr);
    EXPECT_EQ(menu.GetMode(), CQVGuiMainMenu::MODE_BUTTONS);
    EXPECT_FALSE(menu.IsInputEnabled());

    menu.Draw(0.016f);
    EXPECT_TRUE(menu.IsInputEnabled());
    // The release alone does nothing; the press opens the class selection
    // for the first module and closes the menu.
    menu.GetNewGameButton().HandleInputEvent(GuiEvent::kAccept, false);
    EXPECT_EQ(FindPanel<CQVGuiClassSelection>(), nullptr);
    menu.GetNewGameButton().HandleInputEvent(GuiEvent::kAccept, true);
    const CQVGuiClassSelection* const selection = FindPanel<CQVGuiClassSelection>();
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(selection->GetModuleName(), CExoText("zel_tidewater"));
    // The menu is marked for deletion, not deleted on the spot, so the reference can still be read
    // here.
    EXPECT_TRUE(menu.HasFlags(CQVGuiPanelFlags::kDeletePending));
}

TEST_F(CQVGuiMainMenuTest, MoviesAndOptionsOpenOverTheMenuAndCancelTakesThemAway)
{
    CQVGuiMainMenu& menu = ShowMenu();
    for (int frame = 0; frame < 6; ++frame)
        menu.Draw(0.016f);
    Click(menu.GetMoviesButton());
    CQVGuiTitleMovies* const movies = FindPanel<CQVGuiTitleMovies>();
    ASSERT_NE(movies, nullptr);
    EXPECT_EQ(m_director->GetTopModalPanel(), movies);
    // Cancel takes the panel off the modal stack at once, but the panel itself stays until its
    // deletion, so its flag can be checked.
    movies->HandleInputEvent(GuiEvent::kCancel, true);
    EXPECT_TRUE(movies->HasFlags(CQVGuiPanelFlags::kDeletePending));
    EXPECT_EQ(m_director->GetTopModalPanel(), nullptr);
    Click(menu.GetOptionsButton());
    CQVGuiOptionsMain* const options = FindPanel<CQVGuiOptionsMain>();
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(m_director->GetTopModalPanel(), options);
    // Unlike New Game, the movies and the options leave the menu in place beneath them.
    EXPECT_FALSE(menu.HasFlags(CQVGuiPanelFlags::kDeletePending));
}

TEST_F(CQVGuiMainMenuTest, ContinueShowsForAReadableSaveInformationAndTakesTheOneModifiedLast)
{
    CQVGuiMainMenu& menu = ShowMenu();
    CExoText info;
    CExoText folder;
    // No save, and a folder without its information file.
    EXPECT_FALSE(CQVGuiMainMenu::FindNewestSave(info, folder));
    WriteSave("000004 - game4", std::nullopt);
    // The menu was shown before there were saves; activating it makes it look at the folder again.
    menu.OnActivate();
    EXPECT_FALSE(menu.GetContinueButton().IsVisible());
    // With Continue hidden the focus falls to New Game; once there is a save it goes to Continue
    // instead.
    EXPECT_EQ(menu.GetFocusedControl(), &menu.GetNewGameButton());

    // Save 2 was written after save 3, whatever their numbers say.
    WriteSave("000002 - game2", 20);
    WriteSave("000003 - game3", 10);
    ASSERT_TRUE(CQVGuiMainMenu::FindNewestSave(info, folder));
    EXPECT_EQ(folder, CExoText("000002 - game2"));
    EXPECT_NE(std::string(info.GetChars()).find("000002 - game2"), std::string::npos);
    // Writing the same save again with a later time, 30 against 20, is enough to make it the
    // newest.
    WriteSave("000003 - game3", 30);
    ASSERT_TRUE(CQVGuiMainMenu::FindNewestSave(info, folder));
    EXPECT_EQ(folder, CExoText("000003 - game3"));

    menu.OnActivate();
    EXPECT_TRUE(menu.GetContinueButton().IsVisible());
    EXPECT_EQ(menu.GetFocusedControl(), &menu.GetContinueButton());
    // Without extra width the column stands at 550, and Continue is the top button of it.
    EXPECT_EQ(menu.GetContinueButton().GetExtent(), (CQVGuiExtent{550, 350, 378, 54}));

    // Continue acts at once, on the press alone: its release starts nothing.
    menu.GetContinueButton().HandleInputEvent(GuiEvent::kAccept, false);
    EXPECT_EQ(FindPanel<CQVGuiSaveLoad>(), nullptr);
    EXPECT_FALSE(menu.HasFlags(CQVGuiPanelFlags::kDeletePending));
    // The name of the save being loaded is printed, so the captured output tells which folder
    // Continue chose.
    testing::internal::CaptureStdout();
    menu.GetContinueButton().HandleInputEvent(GuiEvent::kAccept, true);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("000003 - game3"), std::string::npos);
    EXPECT_NE(FindPanel<CQVGuiSaveLoad>(), nullptr);
    EXPECT_TRUE(menu.HasFlags(CQVGuiPanelFlags::kDeletePending));
}

TEST_F(CQVGuiMainMenuTest, TooLittleRoomForSavingShowsTheMissingMegabytesAndItsOkEndsTheProgram)
{
    struct Case {
        const char* name;
        bool autosave;
        std::uint64_t freeBytes;
        const char* shown;
    };
    // Room is counted in units of 16384 bytes: 3202 are needed with an autosave present, 4802
    // without one. One byte less than 3202 units leaves 3201 whole ones, so one is missing: 16384
    // bytes, shown as 0.016 MB. Without the autosave 4802 - 3202 = 1600 units are missing,
    // 26214400 bytes or 26.214 MB. Exactly 3202 units are enough.
    const Case cases[] = {
        {"one unit short, with an autosave", true, 3202 * 16384 - 1, "0.016 MB"},
        {"without an autosave 4802 units", false, 3202 * 16384, "26.214 MB"},
        {"room enough", true, 3202 * 16384, nullptr},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The folder is emptied for each case, as an autosave from the one before would change the
        // room needed.
        std::filesystem::remove_all(m_folder / "saves");
        std::filesystem::create_directories(m_folder / "saves");
        if (test.autosave)
            WriteSave("000001 - autosave", 5);
        Zel::SetFreeDiskSpaceFigure(test.freeBytes);
        CQVGuiMainMenu menu(m_director.get());
        menu.OnActivate();
        CQVGuiMessageBox& box = m_director->GetMessageBox();
        // The check leaves the autosave folder as it found it.
        EXPECT_EQ(std::filesystem::exists(m_folder / "saves" / "000001 - autosave"), test.autosave);
        // A null text stands for a case in which no box may appear; the rest of the loop is about
        // the box.
        if (test.shown == nullptr) {
            EXPECT_EQ(m_director->GetTopModalPanel(), nullptr);
            continue;
        }
        ASSERT_EQ(m_director->GetTopModalPanel(), &box);
        const std::string message = box.GetMessageLabel().GetText().GetStyle().GetText().GetChars();
        EXPECT_NE(message.find(test.shown), std::string::npos) << message;
        box.HandleInputEvent(GuiEvent::kMessageOk, true);
        MSG quit{};
        // The message is removed as it is read, so the next case finds the queue empty. The wParam
        // of a quit message is the program's exit code, here 1.
        ASSERT_TRUE(PeekMessageA(&quit, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(quit.message, static_cast<UINT>(WM_QUIT));
        EXPECT_EQ(quit.wParam, 1u);
        // The box is the director's and lives on between the cases; left on the stack, it would
        // make the case with room enough fail.
        m_director->RemovePanel(&box);
    }
}

TEST_F(CQVGuiMainMenuTest, AFreeSpaceThatCannotBeReadIsLoggedAndLeavesTheMenuWorking)
{
    const std::string missing = std::string(std::getenv("HOME")) + "/no-such-folder";
    // The data folder is one that does not exist, and the line below withdraws the fixed figure,
    // so the menu has to ask for the free space of a missing folder.
    const Zel::Test::ScopedEnvironment dataHome("XDG_DATA_HOME", missing.c_str());
    Zel::SetFreeDiskSpaceFigure(std::nullopt);
    CQVGuiMainMenu menu(m_director.get());
    // The log is caught to keep it out of the test's output; its text is dropped and not compared.
    testing::internal::CaptureStderr();
    menu.OnActivate();
    testing::internal::GetCapturedStderr();
    // A failed reading does not count as no room: no box appears, and the focus goes to New Game
    // as usual.
    EXPECT_EQ(m_director->GetTopModalPanel(), nullptr);
    EXPECT_EQ(menu.GetFocusedControl(), &menu.GetNewGameButton());
}

TEST_F(CQVGuiMainMenuTest, TheWarpListsTheModulesAndCancelBringsTheButtonsBack)
{
    // Four files give two modules: "abc" is there as an image and as an archive but counts once,
    // and "abc_s.rim" is no module.
    for (const char* file : {"abc.rim", "abc_s.rim", "abc.mod", "xyz.mod"})
        std::ofstream(m_folder / "modules" / file).put('\n');
    CQVGuiMainMenu& menu = ShowMenu();
    EXPECT_FALSE(menu.GetWarpButton().IsVisible());
    EXPECT_FALSE(menu.GetModuleList().IsVisible());
    // OnWarp is ignored until the sixth drawn frame, as the test of the presses shows.
    for (int frame = 0; frame < 6; ++frame)
        menu.Draw(0.016f);
    menu.OnWarp(&menu.GetWarpButton());
    EXPECT_EQ(menu.GetMode(), CQVGuiMainMenu::MODE_MODULE_LIST);
    EXPECT_EQ(menu.GetModuleNames(), (std::vector<std::string>{"abc", "xyz"}));
    ASSERT_EQ(menu.GetModuleList().GetItemCount(), 2);
    // The list's entries follow the order of the names, so entry 1 is the second name.
    EXPECT_EQ(menu.GetModuleList().GetItem(1)->AsButton()->GetCaption().GetStyle().GetText(), CExoText("xyz"));
    EXPECT_TRUE(menu.GetModuleList().IsVisible());
    EXPECT_EQ(menu.GetFocusedControl(), &menu.GetModuleList());
    // The type is written out because the controls are of different classes, and a plain brace
    // list of their addresses would have no common type to deduce.
    for (CQVGuiControl* hidden : std::initializer_list<CQVGuiControl*>{
             &menu.GetNewGameButton(), &menu.GetLoadGameButton(), &menu.GetWarpButton(), &menu.GetRoomView(),
             &menu.GetLogoLabel(), &menu.GetMenuBackgroundLabel()})
        EXPECT_FALSE(hidden->IsVisible());

    menu.HandleInputEvent(GuiEvent::kCancel, true);
    EXPECT_EQ(menu.GetMode(), CQVGuiMainMenu::MODE_BUTTONS);
    EXPECT_FALSE(menu.GetModuleList().IsVisible());
    // The warp button was hidden when the menu was first shown; coming back from the list makes it
    // visible.
    EXPECT_TRUE(menu.GetWarpButton().IsVisible());
    EXPECT_TRUE(menu.GetRoomView().IsVisible());
    EXPECT_TRUE(menu.GetNewGameButton().IsVisible());
    EXPECT_EQ(menu.GetFocusedControl(), &menu.GetNewGameButton());
    // The list is built once a menu.
    std::ofstream(m_folder / "modules" / "new.mod").put('\n');
    // There are three modules on disk now, yet the list still has the two it was built with.
    menu.OnWarp(&menu.GetWarpButton());
    EXPECT_EQ(menu.GetModuleList().GetItemCount(), 2);
}

// The program's host as far as a warp needs it: a server start joins a
// receiver of the client's messages in the server's place.
class CapturingHost : public CClientHostLink {
public:
    void StartServer() override
    {
        ++starts;
        // The receiver joins the net when a server is started and not before, so what the case
        // takes from it was sent after the start.
        receiver.net.Attach(&receiver);
    }
    void StopServer() override {}
    void ReleaseClientSlot(std::int32_t) override {}
    std::uint32_t GetStartTicks() const override { return 0; }

    Zel::Test::CapturingServer receiver;
    int starts = 0;
};

TEST_F(CQVGuiMainMenuTest, AModuleChosenFromTheWarpStartsAServerAndAsksForTheModule)
{
    for (const char* file : {"abc.mod", "xyz.mod"})
        std::ofstream(m_folder / "modules" / file).put('\n');
    CapturingHost host;
    // The host link is process-wide and the host a local, so the former link is kept and put back
    // at the end.
    CClientHostLink* const previous = GetClientHostLink();
    SetClientHostLink(&host);
    // The warp sends its requests through the core's message object, so it is made before the menu
    // is used.
    m_client.GetCore()->message = std::make_unique<CQVCMessage>(m_client);
    CQVGuiMainMenu& menu = ShowMenu();
    for (int frame = 0; frame < 6; ++frame)
        menu.Draw(0.016f);
    menu.OnWarp(&menu.GetWarpButton());
    CQVGuiListBox& list = menu.GetModuleList();
    // Entry 1 is "xyz", not the first of the list, so a warp that ignored the choice would load
    // "abc".
    list.SetSelectedIndex(1, false);
    // The release does nothing; the press starts the game.
    list.GetItem(1)->HandleInputEvent(GuiEvent::kAccept, false);
    EXPECT_EQ(host.starts, 0);
    list.GetItem(1)->HandleInputEvent(GuiEvent::kAccept, true);
    EXPECT_EQ(host.starts, 1);
    std::vector<std::string> sent;
    // Two kinds of record are turned into text and the others passed over: one starting with 'p'
    // gives its next two bytes as numbers, so 'p', 1, 0 becomes "p 1/0", and one starting with 's'
    // is taken whole. The size is tested before the bytes are read.
    for (const std::vector<std::uint8_t>& record : host.receiver.Take()) {
        if (record.size() >= 3 && record[0] == 'p')
            sent.push_back("p " + std::to_string(record[1]) + "/" + std::to_string(record[2]));
        else if (!record.empty() && record[0] == 's')
            sent.emplace_back(record.begin(), record.end());
    }
    // The order counts as well: the "p" message has to go out before the command that loads the
    // module.
    EXPECT_EQ(sent, (std::vector<std::string>{"p 1/0", "sModule.Load xyz"}));
    EXPECT_EQ(m_client.GetCore()->pendingCharacter, CExoText("test"));
    EXPECT_EQ(m_client.GetInputMode(), 0);
    EXPECT_TRUE(menu.HasFlags(CQVGuiPanelFlags::kDeletePending));
    // The list is emptied as the game starts, although the menu itself is still waiting for its
    // deletion.
    EXPECT_EQ(list.GetItemCount(), 0);
    // The client's net layer and message object go before the receiver is detached, and the former
    // link comes back last; host and receiver end with this function, and nothing may refer to
    // them after it.
    m_client.GetCore()->netLayer.reset();
    m_client.GetCore()->message.reset();
    host.receiver.net.Detach();
    SetClientHostLink(previous);
}

} // namespace

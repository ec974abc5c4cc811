// The program opens on its title: its picture and buttons where the
// screen's width puts them, in the device's language; Continue, which takes
// the save written last (a save with no game in it brings the title back
// with a notice), and the notice of too little room for saving, whose OK
// ends the program with code 1.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "WinMainFixture.h"
#include "datatools/GuiFrontEndData.h"
#include "gui/frontend/CQVGuiClassSelection.h"
#include "gui/frontend/CQVGuiSaveLoad.h"
#include "gui/ingame/CQVGuiMessageBox.h"
#include "platform/FreeDiskSpace.h"
#include "platform/WinRuntime.h"
#include "support/ScopedEnvironment.h"

namespace {

namespace fs = std::filesystem;
using namespace Zel::EntryTest;

class WinMainTitleTest : public WinMainTest {
protected:
    void SetUp() override
    {
        WinMainTest::SetUp();
        Zel::SetBundleResourceFolder("");
        m_hooks.startTravellersGame = false;
        char path[Zel::kMaxPathBuffer];
        ASSERT_TRUE(Zel::TranslateWindowsPathChecked("{kApplicationSupportFolderType}\\saves", path, sizeof path));
        m_saves = path;
        std::error_code ignored;
        fs::remove_all(m_saves, ignored);
    }

    void TearDown() override
    {
        Zel::SetFreeDiskSpaceFigure(std::nullopt);
        std::error_code ignored;
        fs::remove_all(m_saves, ignored);
        WinMainTest::TearDown();
    }

    // A save folder whose "savenfo" was last modified the seconds after a
    // fixed time.
    void WriteSave(const std::string& folder, int modified) const
    {
        fs::create_directories(m_saves / folder);
        std::ofstream(m_saves / folder / "savenfo.res").put('\n');
        fs::last_write_time(m_saves / folder / "savenfo.res",
                            fs::file_time_type::clock::from_sys(std::chrono::system_clock::time_point(
                                std::chrono::seconds(1700000000 + modified))));
    }

    static CQVGuiMainMenu* Menu()
    {
        CClientExoApp* const client = GetHostClient();
        return client != nullptr ? dynamic_cast<CQVGuiMainMenu*>(client->GetCore()->mainMenu) : nullptr;
    }

    fs::path m_saves;
};

TEST_F(WinMainTitleTest, TheTitleIsDrawnWhereTheScreensWidthPutsItInTheDevicesLanguage)
{
    struct Case {
        int width;
        const char* language;
        std::size_t suffix;
        int background;
        int column;
    };
    for (const Case& test : {Case{1334, "de_DE", 3, 155, 782}, Case{1024, "mx", 4, 0, 550},
                             Case{1024, "pt_PT", 0, 0, 550}}) {
        SCOPED_TRACE(test.width);
        SCOPED_TRACE(test.language);
        const Zel::Test::ScopedEnvironment language("LANGUAGE", test.language);
        // The game lays itself out on its screen: a desktop's, 1334 or 1024
        // by 768.
        const GuiDisplay display(test.width, 768);
        Zel::SetDeviceProfile({Zel::DeviceKind::Desktop, 0, test.width, 768, 1.0});
        const std::string shotName = "{kApplicationSupportFolderType}\\titleshot";
        std::string tga;
        int guiWidth = 0;
        int windowWidth = 0;
        std::uint64_t shotFrame = 0;
        m_hooks.step = [&] {
            CQVGuiMainMenu* const menu = Menu();
            if (menu == nullptr || !menu->IsInputEnabled())
                return;
            if (shotFrame == 0) {
                guiWidth = menu->GetDirector()->GetScreenWidth();
                SDL_GetWindowSize(Zel::FindWindowRecord(Zel::GetMainWindow())->sdlWindow, &windowWidth, nullptr);
                GetHostClient()->RequestScreenshot(CExoText(shotName.c_str()));
                shotFrame = Zel::GetFramesDrawn();
                return;
            }
            if (Zel::GetFramesDrawn() < shotFrame + 2)
                return;
            tga = TakeScreenshotFile(shotName);
            m_hooks.action = ScriptedHooks::Action::QuitMessage;
        };
        RunEntry(ScriptedHooks::Action::None);
        Zel::ResetDeviceProfile();
        ASSERT_EQ(guiWidth, test.width);
        ASSERT_EQ(windowWidth, test.width);
        ASSERT_GT(tga.size(), 18u);
        const int height = static_cast<unsigned char>(tga[14]) | static_cast<unsigned char>(tga[15]) << 8;
        const auto at = [&](int x, int y) { return TgaPixel(tga, height - 1 - y, x); };
        const auto near = [](const std::array<int, 3>& bgr, const std::array<std::uint8_t, 3>& rgb) {
            return std::abs(bgr[2] - rgb[0]) < 12 && std::abs(bgr[1] - rgb[1]) < 12 && std::abs(bgr[0] - rgb[2]) < 12;
        };
        // The picture fills 1024 pixels, centred; the rest stays black.
        EXPECT_TRUE(near(at(test.background + 4, 40), DataTools::kMainMenuBackgroundColour));
        EXPECT_TRUE(near(at(test.background + 1019, 700), DataTools::kMainMenuBackgroundColour));
        if (test.background > 0) {
            EXPECT_FALSE(near(at(test.background - 4, 40), DataTools::kMainMenuBackgroundColour));
            EXPECT_FALSE(near(at(test.background + 1028, 40), DataTools::kMainMenuBackgroundColour));
        }
        // No save: no continue button above New Game; the other buttons in
        // the language's pictures, New Game in its highlighted one.
        EXPECT_TRUE(near(at(test.column + 100, 377), DataTools::kMainMenuBackgroundColour));
        for (std::size_t key = 1; key < 5; ++key) {
            SCOPED_TRACE(key);
            const std::array<int, 3> button = at(test.column + 100, 350 + static_cast<int>(key) * 50 + 27);
            EXPECT_TRUE(near(button, DataTools::MainMenuButtonColour(key, test.suffix, key == 1)))
                << button[2] << ", " << button[1] << ", " << button[0];
        }
        EXPECT_FALSE(near(at(test.column - 10, 427), DataTools::MainMenuButtonColour(1, test.suffix, true)));
    }
}

TEST_F(WinMainTitleTest, ContinueLoadsTheSaveWrittenLast)
{
    WriteSave("000002 - game2", 20);
    WriteSave("000003 - game3", 10);
    ControlClick click;
    bool shown = false;
    bool clicked = false;
    CQVGuiMainMenu* clickedMenu = nullptr;
    std::string notice;
    bool titleBack = false;
    testing::internal::CaptureStdout();
    m_hooks.step = [&] {
        CQVGuiMainMenu* const menu = Menu();
        if (!clicked) {
            if (menu == nullptr || !menu->IsInputEnabled())
                return;
            shown = menu->GetContinueButton().IsVisible();
            clickedMenu = menu;
            clicked = !shown || click.Step(*menu, menu->GetContinueButton());
            return;
        }
        // The saves hold no game to unpack: the load stops, a new title
        // comes up and the player is told.
        CQVGuiDirector* const director = GetHostClient()->GetGuiDirector();
        if (director->GetTopModalPanel() == &director->GetMessageBox())
            notice = director->GetMessageBox().GetMessageLabel().GetText().GetStyle().GetText().GetChars();
        titleBack = Menu() != nullptr && Menu() != clickedMenu;
        m_hooks.action = ScriptedHooks::Action::QuitMessage;
    };
    RunEntry(ScriptedHooks::Action::None);
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(titleBack);
    EXPECT_EQ(notice, CQVGuiSaveLoad::kLoadFailedText);
    EXPECT_NE(output.find("000002 - game2"), std::string::npos) << output;
    EXPECT_EQ(output.find("000003 - game3"), std::string::npos);
}

TEST_F(WinMainTitleTest, TooLittleRoomForSavingShowsTheMissingMegabytesAndOkEndsWithCodeOne)
{
    // No autosave yet: 4802 units of 16,384 bytes are asked, 100 are there.
    Zel::SetFreeDiskSpaceFigure(100 * 16384);
    ControlClick click;
    std::string shown;
    m_hooks.step = [&] {
        CClientExoApp* const client = GetHostClient();
        CQVGuiDirector* const director = client != nullptr ? client->GetGuiDirector() : nullptr;
        if (director == nullptr || director->GetTopModalPanel() != &director->GetMessageBox())
            return;
        CQVGuiMessageBox& box = director->GetMessageBox();
        shown = box.GetMessageLabel().GetText().GetStyle().GetText().GetChars();
        click.Step(box, box.GetOkButton());
    };
    const int code = RunEntry(ScriptedHooks::Action::None);
    EXPECT_EQ(code, 1);
    // (4802 - 100) x 16,384 bytes.
    EXPECT_NE(shown.find("77.038 MB"), std::string::npos) << shown;
}

// New Game takes no click before the menu's sixth frame; then it opens the
// class selection, whose Back returns to the title. The program quits with
// the class selection open again, which goes with the GUI.
TEST_F(WinMainTitleTest, NewGameTakesAClickFromTheMenusSixthFrameAndTheClassSelectionsBackReturnsToTheTitle)
{
    // A tenth of a second a frame: the class selection's Back waits half a
    // second from its opening.
    m_hooks.pumpMicroseconds = 100000;
    enum class Stage { EarlyClick, Wait, Click, Opened, Back, Title, Again, Done };
    Stage stage = Stage::EarlyClick;
    ControlClick click;
    bool openedEarly = false;
    bool opened = false;
    bool backAtTitle = false;
    bool openedAgain = false;
    std::uint64_t earlyFrame = 0;
    std::uint64_t stageFrame = 0;
    const auto next = [&](Stage to) {
        stage = to;
        stageFrame = Zel::GetFramesDrawn();
    };
    m_hooks.step = [&] {
        CClientExoApp* const client = GetHostClient();
        if (client == nullptr)
            return;
        CQVGuiMainMenu* const menu = Menu();
        CQVGuiClassSelection* const selection = FindListedPanel<CQVGuiClassSelection>(*client);
        if (Zel::GetFramesDrawn() > 200)
            m_hooks.action = ScriptedHooks::Action::QuitMessage;
        switch (stage) {
        case Stage::EarlyClick:
            // The menu's first frames: the click is pushed before it takes
            // presses.
            if (menu == nullptr || client->GetGuiDirector()->GetPanels().empty())
                return;
            if (click.Step(*menu, menu->GetNewGameButton())) {
                earlyFrame = Zel::GetFramesDrawn();
                next(Stage::Wait);
            }
            return;
        case Stage::Wait:
            openedEarly = openedEarly || selection != nullptr;
            if (Zel::GetFramesDrawn() < earlyFrame + 8)
                return;
            ASSERT_NE(menu, nullptr);
            ASSERT_TRUE(menu->IsInputEnabled());
            next(Stage::Click);
            return;
        case Stage::Click:
            if (menu != nullptr && click.Step(*menu, menu->GetNewGameButton()))
                next(Stage::Opened);
            return;
        case Stage::Opened:
            opened = selection != nullptr;
            if (opened && Zel::GetFramesDrawn() >= stageFrame + 8)
                next(Stage::Back);
            return;
        case Stage::Back:
            if (selection != nullptr && click.Step(*selection, selection->GetBackButton()))
                next(Stage::Title);
            return;
        case Stage::Title:
            backAtTitle = selection == nullptr && menu != nullptr && menu->IsInputEnabled();
            if (backAtTitle)
                next(Stage::Again);
            return;
        case Stage::Again:
            if (menu != nullptr && click.Step(*menu, menu->GetNewGameButton()))
                next(Stage::Done);
            return;
        case Stage::Done:
            openedAgain = selection != nullptr;
            if (openedAgain)
                m_hooks.action = ScriptedHooks::Action::QuitMessage;
            return;
        }
    };
    RunEntry(ScriptedHooks::Action::None);
    EXPECT_LT(earlyFrame, 6u);
    EXPECT_FALSE(openedEarly) << "New Game is inert for the menu's first five frames";
    EXPECT_TRUE(opened);
    EXPECT_TRUE(backAtTitle) << "Back returns to the title";
    EXPECT_TRUE(openedAgain);
}

} // namespace

// The program opens on its title: Continue, which takes the save written
// last, and the notice of too little room for saving, whose OK ends the
// program with code 1.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "WinMainFixture.h"
#include "gui/ingame/CQVGuiMessageBox.h"
#include "platform/FreeDiskSpace.h"
#include "platform/WinRuntime.h"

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

TEST_F(WinMainTitleTest, ContinueLoadsTheSaveWrittenLast)
{
    WriteSave("000002 - game2", 20);
    WriteSave("000003 - game3", 10);
    ControlClick click;
    bool shown = false;
    bool clicked = false;
    bool menuLeft = false;
    testing::internal::CaptureStdout();
    m_hooks.step = [&] {
        CQVGuiMainMenu* const menu = Menu();
        if (!clicked) {
            if (menu == nullptr || !menu->IsInputEnabled())
                return;
            shown = menu->GetContinueButton().IsVisible();
            clicked = !shown || click.Step(*menu, menu->GetContinueButton());
            return;
        }
        menuLeft = Menu() == nullptr;
        m_hooks.action = ScriptedHooks::Action::QuitMessage;
    };
    RunEntry(ScriptedHooks::Action::None);
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(menuLeft);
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

} // namespace

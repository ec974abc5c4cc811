// The in-game options as the player uses them on the running program: the
// menu bar's options page explains the button under the pointer (its exit
// button nothing), its gameplay panel takes a higher difficulty by a click
// on the arrow and shows its boxes, and leaving the page writes the choice
// to the settings file; the page opened again under a resting pointer
// focuses the button there; quitting asks first, Cancel keeps the game and
// OK takes the player to the title.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "WinMainFixture.h"
#include "client/CQVClientOptions.h"
#include "gui/CQVGuiInGameDirector.h"
#include "gui/frontend/CQVGuiInGameGameplay.h"
#include "gui/frontend/CQVGuiInGameOptions.h"
#include "gui/ingame/CQVGuiInGameMenu.h"
#include "gui/ingame/CQVGuiMessageBox.h"

namespace {

using namespace Zel::EntryTest;

// The script is a state machine: the step hook looks at the current stage, acts once its condition
// holds and calls Next. Stages count drawn frames, which gives the program time to handle an event
// before its result is read.
class WinMainOptionsTest : public WinMainTest {
protected:
    void SetUp() override
    {
        WinMainTest::SetUp();
        // The demo's data.
        Zel::SetBundleResourceFolder("");
        m_hooks.pumpMicroseconds = 100000;
    }

    static CExoText Talk(CClientExoApp* client, std::uint32_t reference)
    {
        return client->GetGuiDirector()->GetTalkTableText(reference);
    }
    // A control's extent is relative to its panel, so the panel's screen position is added. A
    // panel at left 100 with a control at left 20 and width 50 gives x = 145.
    static std::array<int, 2> Middle(const CQVGuiPanel& panel, const CQVGuiControl& control)
    {
        const CQVGuiExtent screen = panel.GetScreenRect();
        const CQVGuiExtent place = control.GetExtent();
        return {screen.left + place.left + place.width / 2, screen.top + place.top + place.height / 2};
    }
    // Hands the press to m_mouse, which sends it over later passes through PushDue; the click is
    // not finished when this returns.
    void Click(const CQVGuiPanel& panel, const CQVGuiControl& control)
    {
        const auto [x, y] = Middle(panel, control);
        m_mouse.MoveAndPress(x, y);
    }
    // Queues a bare motion without a button, for resting the pointer on something. The event
    // carries the main window's SDL id, so that window must exist by then.
    static void MoveTo(int x, int y)
    {
        SDL_Event motion{};
        motion.type = SDL_MOUSEMOTION;
        motion.motion.windowID = SDL_GetWindowID(Zel::FindWindowRecord(Zel::GetMainWindow())->sdlWindow);
        motion.motion.x = x;
        motion.motion.y = y;
        SDL_PushEvent(&motion);
    }
    // Reads the whole file anew on each call, so two calls can be compared as before and after. A
    // file that cannot be opened gives an empty text.
    static std::string SettingsText()
    {
        std::ifstream file(SettingsPath());
        return std::string(std::istreambuf_iterator<char>(file), {});
    }
    // Stage changes go through here, because the stage and its starting frame must change
    // together; otherwise FramesInStage would count from an older stage.
    void Next(int stage)
    {
        m_stage = stage;
        m_stageFrame = Zel::GetFramesDrawn();
    }
    std::uint64_t FramesInStage() const { return Zel::GetFramesDrawn() - m_stageFrame; }

    TimedMouse m_mouse;
    int m_stage = 0;
    // Zero until the first Next, so the first stage counts its frames from the start of the
    // drawing.
    std::uint64_t m_stageFrame = 0;
};

TEST_F(WinMainOptionsTest, TheOptionsPageExplainsItsButtonsTakesADifficultyWritesItAndQuitsToTheTitleWhenAsked)
{
    const GuiDisplay display;
    enum Stage {
        // The order follows the script's course, except that kQuit and kQuitAgain share one case
        // and part again at the box's answer.
        kQuay, kBar, kPage, kExitHover, kGameplay, kHarder, kShot, kBack, kEscape, kWritten, kReopen, kRested,
        kQuit, kCancelled, kQuitAgain, kOk, kTitle, kDone
    };
    const std::string shotName = "{kApplicationSupportFolderType}\\optionsshot";
    std::string gameplayText;
    std::string exitHoverText;
    std::string quitQuestion;
    std::string tga;
    std::string settingsBefore;
    std::string settingsAfterEscape;
    std::array<int, 2> soundPoint{};
    std::array<int, 2> autoSaveBox{};
    std::array<int, 2> levelUpBox{};
    std::int32_t difficultyShown = -1;
    bool restedOnSound = false;
    bool gameKeptAfterCancel = false;
    m_hooks.step = [&] {
        // The limit of 600 frames ends a script that is stuck. The stage then stays short of
        // kDone, and the first check after the run tells where it stopped.
        if (m_stage == kDone || Zel::GetFramesDrawn() >= 600) {
            m_hooks.action = ScriptedHooks::Action::QuitMessage;
            return;
        }
        // While the mouse still has a part of a click to send, the script waits, so no stage acts
        // in the middle of a click.
        if (m_mouse.PushDue())
            return;
        CClientExoApp* const client = GetHostClient();
        CQVGuiInGameDirector* const inGame = client != nullptr ? client->GetInGameGuiDirector() : nullptr;
        // Looked up afresh on each pass, since the page may not exist yet; the cast gives null for
        // a page of another type.
        auto* const page = inGame != nullptr ? dynamic_cast<CQVGuiInGameOptions*>(
                                                   inGame->GetMenuPage(CQVGuiInGameDirector::kOptionsPage))
                                             : nullptr;
        CQVGuiDirector* const director = client != nullptr ? client->GetGuiDirector() : nullptr;
        // The null test must stand first: a page was found only through a client, and the director
        // is null without one.
        const bool pageUp = page != nullptr && director->HasPanel(page) != 0 && page->IsShown();
        const auto shown = [&] { return LabelText(page->GetDescription()); };
        switch (m_stage) {
        case kQuay:
            if (DirectorOverTheQuay(client) != nullptr && FramesInStage() > 10) {
                // Kept before any input, to show later that the higher difficulty was not in the
                // file already.
                settingsBefore = SettingsText();
                PushKey(SDLK_i, "i");
                Next(kBar);
            }
            return;
        case kBar:
            if (CQVGuiInGameMenu* const bar = FindListedPanel<CQVGuiInGameMenu>(*client);
                bar != nullptr && inGame->IsInGameMenuOpen() && FramesInStage() > 3) {
                Click(*bar, bar->GetPageButton(CQVGuiInGameDirector::kOptionsPage));
                Next(kPage);
            }
            return;
        case kPage:
            // The pointer comes to rest on the gameplay button.
            if (pageUp && FramesInStage() > 3) {
                // The wait before this lets the page settle, so that its extents are read while it
                // is shown.
                const auto [x, y] = Middle(*page, page->GetButton(CQVGuiInGameOptions::kGameplay));
                MoveTo(x, y);
                // The sound button's place is noted now because it is needed in kEscape, when the
                // page is closed.
                soundPoint = Middle(*page, page->GetButton(CQVGuiInGameOptions::kSound));
                Next(kExitHover);
            }
            return;
        case kExitHover:
            // Equality gives each half its own frame: at 3 the gameplay button's text is read and
            // the pointer moves on, at 6 the text is read again. With a lower bound the first
            // branch would keep the second from ever running.
            if (FramesInStage() == 3) {
                gameplayText = shown();
                const auto [x, y] = Middle(*page, page->GetExitButton());
                MoveTo(x, y);
            } else if (FramesInStage() == 6) {
                exitHoverText = shown();
                Click(*page, page->GetButton(CQVGuiInGameOptions::kGameplay));
                Next(kGameplay);
            }
            return;
        case kGameplay:
            if (auto* const gameplay = dynamic_cast<CQVGuiInGameGameplay*>(director->GetTopModalPanel());
                gameplay != nullptr && FramesInStage() > 3) {
                // One click on the right arrow raises the difficulty by one step, from 1 to the 2
                // expected below.
                Click(*gameplay, gameplay->GetDifficultyRight());
                Next(kHarder);
            }
            return;
        case kHarder:
            if (auto* const gameplay = dynamic_cast<CQVGuiInGameGameplay*>(director->GetTopModalPanel());
                gameplay != nullptr && FramesInStage() > 3) {
                // Read from the panel itself, while the settings file is checked only after the
                // page has been left.
                difficultyShown = gameplay->GetDifficulty();
                autoSaveBox = Middle(*gameplay, gameplay->GetAutoSaveBox());
                levelUpBox = Middle(*gameplay, gameplay->GetAutoLevelUpBox());
                // The boxes' squares sit at their left.
                autoSaveBox[0] = gameplay->GetScreenRect().left + gameplay->GetAutoSaveBox().GetExtent().left + 12;
                // The x of the middle would fall on the box's text, so it is replaced by a point
                // 12 pixels from the left edge; the y of the middle stays.
                levelUpBox[0] = gameplay->GetScreenRect().left + gameplay->GetAutoLevelUpBox().GetExtent().left + 12;
                client->RequestScreenshot(CExoText(shotName.c_str()));
                Next(kShot);
            }
            return;
        case kShot:
            // From the second frame on the file is asked for until it has content; an empty result
            // leaves the stage unchanged and the next pass tries again.
            if (FramesInStage() >= 2 && tga.empty())
                tga = TakeScreenshotFile(shotName);
            if (!tga.empty()) {
                auto* const gameplay = dynamic_cast<CQVGuiInGameGameplay*>(director->GetTopModalPanel());
                Click(*gameplay, gameplay->GetBackButton());
                Next(kBack);
            }
            return;
        case kBack:
            // The panel gone, the page leaves by the cancel key.
            if (director->GetTopModalPanel() == nullptr && pageUp && FramesInStage() > 3) {
                PushKey(SDLK_ESCAPE);
                Next(kEscape);
            }
            return;
        case kEscape:
            if (!inGame->IsInGameMenuOpen() && FramesInStage() > 3) {
                // The menu is closed at this point, so the text shows what leaving the page has
                // written.
                settingsAfterEscape = SettingsText();
                // The pointer rests where the sound button shows as the menu
                // key opens the page again.
                MoveTo(soundPoint[0], soundPoint[1]);
                Next(kWritten);
            }
            return;
        case kWritten:
            if (FramesInStage() > 2) {
                // The same key that closed the page opens it now. The frames before it let the
                // motion be handled first, so the pointer is already at rest when the page
                // appears.
                PushKey(SDLK_ESCAPE);
                Next(kReopen);
            }
            return;
        case kReopen:
            if (pageUp && inGame->IsInGameMenuOpen() && FramesInStage() > 3) {
                // Compared by address: it must be this very button that has the focus. It is read
                // before the click on the quit button moves the pointer away.
                restedOnSound = page->GetFocusedControl() == &page->GetButton(CQVGuiInGameOptions::kSound);
                Click(*page, page->GetButton(CQVGuiInGameOptions::kQuit));
                Next(kQuit);
            }
            return;
        case kQuit:
        case kQuitAgain:
            if (auto* const box = dynamic_cast<CQVGuiMessageBox*>(director->GetTopModalPanel());
                box != nullptr && FramesInStage() > 3) {
                quitQuestion = LabelText(box->GetMessageLabel());
                // The first question is answered with Cancel and the second with OK. The stage is
                // still the old one here, so the same test can choose both the button and the next
                // stage.
                Click(*box, m_stage == kQuit ? box->GetCancelButton() : box->GetOkButton());
                Next(m_stage == kQuit ? kCancelled : kOk);
            }
            return;
        case kCancelled:
            if (director->GetTopModalPanel() == nullptr && FramesInStage() > 10) {
                // Cancel must leave three things alone: the module is still loaded, the page is
                // still up and no return to the main menu is pending. The ten frames before this
                // give a wrongly started return time to show.
                gameKeptAfterCancel = client->GetModule() != nullptr && pageUp &&
                                      client->GetCore()->mainMenuReturn.pending == 0;
                Click(*page, page->GetButton(CQVGuiInGameOptions::kQuit));
                Next(kQuitAgain);
            }
            return;
        case kOk:
            // The title counts as reached when its menu takes input and the module is gone; a menu
            // that exists while the game is still loaded is not enough.
            if (auto* const menu = dynamic_cast<CQVGuiMainMenu*>(client->GetCore()->mainMenu);
                menu != nullptr && menu->IsInputEnabled() && client->GetModule() == nullptr) {
                Next(kTitle);
            }
            return;
        case kTitle:
            if (FramesInStage() > 3)
                Next(kDone);
            return;
        default:
            return;
        }
    };
    RunEntry(ScriptedHooks::Action::None);
    // Checked first, because a script that stopped early leaves later values at their starting
    // contents, such as -1 for the difficulty.
    EXPECT_EQ(m_stage, kDone) << "the script stopped at stage " << m_stage;
    EXPECT_FALSE(gameplayText.empty());
    // The text stayed as the gameplay button had left it, so the exit button neither replaced nor
    // cleared it.
    EXPECT_EQ(exitHoverText, gameplayText) << "the exit button explains nothing";
    EXPECT_EQ(difficultyShown, 2) << "one higher than the default 1";
    EXPECT_EQ(settingsBefore.find("Difficulty Level=2"), std::string::npos);
    EXPECT_NE(settingsAfterEscape.find("Difficulty Level=2"), std::string::npos) << settingsAfterEscape;
    EXPECT_TRUE(restedOnSound) << "the resting pointer's button takes the focus";
    EXPECT_EQ(quitQuestion, "Leave the harbour and end the game?");
    EXPECT_TRUE(gameKeptAfterCancel);
    // This one ends the test on failure, since the pixel reads below need data after the 18 bytes
    // of the header.
    ASSERT_GT(tga.size(), 18u) << "a screenshot of the gameplay panel";
    // The autosave box is on (a filled square in the options' blue), the
    // level-up box off (the panel's background inside its edge).
    const std::array<int, 3> on = ShotPixel(tga, autoSaveBox[0], autoSaveBox[1]);
    const std::array<int, 3> off = ShotPixel(tga, levelUpBox[0], levelUpBox[1]);
    // Index 0 is blue and index 2 is red. The filled square must have over 60 more blue than red,
    // and over 40 more blue than the empty box.
    EXPECT_GT(on[0], on[2] + 60) << on[0] << " " << on[1] << " " << on[2];
    EXPECT_GT(on[0], off[0] + 40) << off[0] << " " << off[1] << " " << off[2];
}

} // namespace

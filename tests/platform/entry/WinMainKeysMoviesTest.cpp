// The key mapping screen and the title's movie theatre by the player's own
// clicks. A key given to the pause on the key screen and accepted is written
// to the settings file and pauses the running game, while the old key no
// longer does; a screenshot shows the key screen on its game page. The
// demo's movie is listed after the credits, plays when its row is chosen,
// the credits row rolls the credits, and Back brings the title music back.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "WinMainFixture.h"
#include "client/CQVClientOptions.h"
#include "gui/CQVGuiButton.h"
#include "gui/CQVGuiInGameDirector.h"
#include "gui/CQVGuiListBox.h"
#include "gui/frontend/CQVGuiInGameGameplay.h"
#include "gui/frontend/CQVGuiInGameOptKeyMappings.h"
#include "gui/frontend/CQVGuiInGameOptions.h"
#include "gui/frontend/CQVGuiKeyMapButton.h"
#include "gui/frontend/CQVGuiTitleMovies.h"
#include "gui/ingame/CQVGuiInGameCredits.h"
#include "gui/ingame/CQVGuiInGameMenu.h"

namespace {

using namespace Zel::EntryTest;

// Two runs of the whole program, each steered by a step callback that works as a small state
// machine. On each call it looks up the panels afresh, acts for the current stage and moves on
// once the game itself shows the result. ClickUntil turns a control's place into mouse clicks and
// repeats them until a condition given by the stage holds. What the stages see is kept in locals
// of the test and checked after RunEntry returns. A limit on drawn frames ends a run that gets
// stuck, and the locals it never filled then fail the checks.
class WinMainKeysMoviesTest : public WinMainTest {
protected:
    void SetUp() override
    {
        WinMainTest::SetUp();
        Zel::SetBundleResourceFolder("");
    }

    // Null when there is no main menu or the object there is of another type, so callers test the
    // result before they click on it.
    static CQVGuiMainMenu* Menu(CClientExoApp& client)
    {
        return dynamic_cast<CQVGuiMainMenu*>(client.GetCore()->mainMenu);
    }
};

// Clicks the control until the condition holds, a click every few frames:
// a list's first click on a row selects it, the next chooses it.
class ClickUntil {
public:
    // True once the condition held after a click.
    bool Step(const CQVGuiPanel& panel, const CQVGuiControl& control, bool condition)
    {
        // A control's extent is relative to its panel, so the panel's place on the screen is added
        // and the middle is aimed at. With a panel at 100 and a control at 20 that is 60 wide, x
        // is 100 + 20 + 30 = 150.
        const CQVGuiExtent screen = panel.GetScreenRect();
        const CQVGuiExtent extent = control.GetExtent();
        return Step(screen.left + extent.left + extent.width / 2, screen.top + extent.top + extent.height / 2,
                    condition);
    }
    // A row of a list: its extent is within the list's inner rectangle.
    bool StepRow(const CQVGuiPanel& panel, CQVGuiListBox& list, std::int32_t row, bool condition)
    {
        // Tested before the row is looked up, so a condition that already holds counts even when
        // the list no longer has that row.
        if (condition)
            return true;
        const CQVGuiControl* const item = list.GetItem(row);
        // With no such row yet nothing is clicked, and the caller's next step tries again.
        if (item == nullptr)
            return false;
        const CQVGuiExtent screen = panel.GetScreenRect();
        const CQVGuiExtent inner = list.GetInnerExtent();
        const CQVGuiExtent extent = item->GetExtent();
        return Step(screen.left + inner.left + extent.left + extent.width / 2,
                    screen.top + inner.top + extent.top + extent.height / 2, condition);
    }

private:
    // The pointer moves there, rests two frames, presses and lets go; ten
    // frames later, while the condition still fails, again.
    bool Step(int x, int y, bool condition)
    {
        // Read before the mouse is touched: a condition that already holds ends the clicking with
        // no further press. Callers pass a value worked out before this call, so the effect of a
        // click is noticed in a later step.
        if (condition)
            return true;
        // While the mouse still has events to push the wait below stands still, so the pause
        // between clicks is counted from the end of a click and not from its start.
        if (m_mouse.PushDue())
            return false;
        if (m_wait > 0) {
            --m_wait;
            return false;
        }
        m_mouse.MoveAndPress(x, y);
        // Pushed at once, so the new click begins in this step. The next ten calls that find the
        // mouse idle only count down, and the eleventh clicks again.
        m_mouse.PushDue();
        m_wait = 10;
        return false;
    }

    TimedMouse m_mouse;
    // Idle calls left before the next click. It is zero in a new object, so a new stage's first
    // click need not wait.
    int m_wait = 0;
};

TEST_F(WinMainKeysMoviesTest, TheTitlesMoviesListTheDemosMovieAfterTheCreditsPlayItAndBackRestartsTheMusic)
{
    m_hooks.startTravellersGame = false;
    enum class Stage { Title, Movies, PlayMovie, Back, Again, Credits, Done };
    Stage stage = Stage::Title;
    ClickUntil click;
    std::vector<std::string> rows;
    std::vector<std::string> captions;
    bool musicStoppedForMovies = false;
    // Starts as true because the test expects false: a run that never reaches the reading fails
    // instead of passing by default.
    bool seenBefore = true;
    bool moviePlayed = false;
    bool musicBack = false;
    bool creditsRolled = false;
    const auto next = [&](Stage to) {
        stage = to;
        // A new object drops the old stage's remaining wait and queued mouse events, so they can't
        // delay the next stage or land on its panel.
        click = ClickUntil();
    };
    m_hooks.step = [&] {
        CClientExoApp* const client = GetHostClient();
        if (client == nullptr)
            return;
        if (Zel::GetFramesDrawn() > 300)
            m_hooks.action = ScriptedHooks::Action::QuitMessage;
        // Both are looked up on each step, since the panels come and go between steps. A null
        // movies is how the stages below learn that the theatre is closed.
        CQVGuiMainMenu* const menu = Menu(*client);
        CQVGuiTitleMovies* const movies = FindListedPanel<CQVGuiTitleMovies>(*client);
        switch (stage) {
        case Stage::Title:
            // The clicks begin only once the menu takes input. Step returns true only if movies
            // was found in this same step, so the block may use it unchecked.
            if (menu != nullptr && menu->IsInputEnabled() &&
                click.Step(*menu, menu->GetMoviesButton(), movies != nullptr)) {
                musicStoppedForMovies = client->GetCore()->titleMusic == nullptr;
                // Has to be read before the movie's row is chosen, because playing the movie sets
                // this very mark and PlayMovie waits for it.
                seenBefore = client->GetOptions()->IsMovieShown(CExoText("harbourdawn"));
                for (const CExoText& name : movies->GetRowNames())
                    rows.emplace_back(name.GetChars());
                // The captions are what the player reads, while the row names above identify the
                // entries. Both are gathered in row order and only once, as the stage changes
                // right after.
                CQVGuiListBox& list = movies->GetMovieList();
                for (std::int32_t row = 0; row < list.GetItemCount(); ++row)
                    captions.emplace_back(list.GetItem(row)->AsButton()->GetCaption().GetStyle().GetText().GetChars());
                next(Stage::Movies);
            }
            return;
        case Stage::Movies:
            ASSERT_NE(movies, nullptr);
            // Row 0 is the credits and row 1 the movie. With fewer than two rows there is nothing
            // to play, so the run ends here instead of waiting for the frame limit.
            if (movies->GetMovieList().GetItemCount() < 2) {
                m_hooks.action = ScriptedHooks::Action::QuitMessage;
                return;
            }
            next(Stage::PlayMovie);
            return;
        case Stage::PlayMovie:
            ASSERT_NE(movies, nullptr);
            // A movie played is marked seen.
            moviePlayed = client->GetOptions()->IsMovieShown(CExoText("harbourdawn"));
            // It takes at least two clicks, one to select the row and one to choose it. The mark
            // was read just above, so the stage ends on the first step that finds it set.
            if (click.StepRow(*movies, movies->GetMovieList(), 1, moviePlayed))
                next(Stage::Back);
            return;
        case Stage::Back:
            if (movies != nullptr) {
                // The condition is a plain false because the end of this stage is the panel's
                // disappearance, tested above. Until then the button is clicked again and again.
                click.Step(*movies, movies->GetBackButton(), false);
                return;
            }
            musicBack = client->GetCore()->titleMusic != nullptr;
            next(Stage::Again);
            return;
        case Stage::Again:
            // Back closed the theatre, so it is opened a second time to reach the credits row.
            if (menu != nullptr && click.Step(*menu, menu->GetMoviesButton(), movies != nullptr))
                next(Stage::Credits);
            return;
        case Stage::Credits:
            ASSERT_NE(movies, nullptr);
            if (click.StepRow(*movies, movies->GetMovieList(), 0,
                              FindListedPanel<CQVGuiInGameCredits>(*client) != nullptr)) {
                creditsRolled = true;
                next(Stage::Done);
                m_hooks.action = ScriptedHooks::Action::QuitMessage;
            }
            return;
        case Stage::Done:
            return;
        }
    };
    RunEntry(ScriptedHooks::Action::None);
    EXPECT_EQ(rows, (std::vector<std::string>{"credits", "harbourdawn"}));
    EXPECT_EQ(captions, (std::vector<std::string>{"Credits", "Dawn over the harbour"}));
    EXPECT_TRUE(musicStoppedForMovies) << "the title music makes way for the movies";
    EXPECT_FALSE(seenBefore);
    EXPECT_TRUE(moviePlayed) << "the movie's row plays it";
    EXPECT_TRUE(musicBack) << "Back starts the title music again";
    EXPECT_TRUE(creditsRolled) << "the credits row rolls the credits";
}

TEST_F(WinMainKeysMoviesTest, APauseKeyChosenOnTheKeyScreenIsWrittenAndPausesTheGameInsteadOfTheOldKey)
{
    // The pause's key, as the input object numbers the keys: 51 is A.
    constexpr std::int32_t kPauseAction = 224;
    // P is 15 letters after A, so its number is 51 + 15 = 66 and the settings file must hold
    // Action224=66.
    constexpr std::int32_t kKeyP = 51 + ('p' - 'a');
    enum class Stage { Quay, Bar, Page, Gameplay, Keys, GamePage, Capture, Captured, Accepted, Closed, Left,
                       OldKey, NewKey, Done };
    Stage stage = Stage::Quay;
    ClickUntil click;
    std::uint64_t stageFrame = 0;
    std::int32_t captured = -1;
    std::string settings;
    // True until read, so that a run cut short before the space bar is tried can't satisfy the
    // check for false.
    bool pausedByOldKey = true;
    bool pausedByNewKey = false;
    bool backOnGameplay = false;
    const char* const kShot = "{kApplicationSupportFolderType}\\keysshot";
    bool shotAsked = false;
    std::string tga;
    std::array<int, 2> keyAt{};
    std::array<std::array<int, 2>, 2> filterAt{};
    const auto next = [&](Stage to) {
        stage = to;
        click = ClickUntil();
        stageFrame = Zel::GetFramesDrawn();
    };
    // Counts from the last change of stageFrame: with a stage begun at frame 40, waited(3) holds
    // from frame 43 on. The stages use it to let a panel settle before they click or press a key.
    const auto waited = [&](std::uint64_t frames) { return Zel::GetFramesDrawn() - stageFrame >= frames; };
    m_hooks.step = [&] {
        if (stage == Stage::Done || Zel::GetFramesDrawn() > 900) {
            m_hooks.action = ScriptedHooks::Action::QuitMessage;
            return;
        }
        CClientExoApp* const client = GetHostClient();
        CQVGuiInGameDirector* const inGame = client != nullptr ? client->GetInGameGuiDirector() : nullptr;
        if (inGame == nullptr)
            return;
        CQVGuiDirector* const director = client->GetGuiDirector();
        auto* const page =
            dynamic_cast<CQVGuiInGameOptions*>(inGame->GetMenuPage(CQVGuiInGameDirector::kOptionsPage));
        // Both casts look at the same topmost modal panel, and each gives null when another kind
        // of panel lies there. Gameplay turning null while keys is set therefore tells that the
        // key screen has opened on top.
        auto* const gameplay = dynamic_cast<CQVGuiInGameGameplay*>(director->GetTopModalPanel());
        auto* const keys = dynamic_cast<CQVGuiInGameOptKeyMappings*>(director->GetTopModalPanel());
        CQVGuiKeyMapButton* const pause =
            keys != nullptr ? keys->FindEntry(kPauseAction, CQVGuiKeyMapButton::kSingleRow) : nullptr;
        switch (stage) {
        case Stage::Quay:
            if (DirectorOverTheQuay(client) != nullptr && waited(10)) {
                PushKey(SDLK_i, "i");
                next(Stage::Bar);
            }
            return;
        case Stage::Bar:
            // A page that exists need not be open, so the click counts as done only when the
            // director lists the options page and it is shown.
            if (CQVGuiInGameMenu* const bar = FindListedPanel<CQVGuiInGameMenu>(*client);
                bar != nullptr && inGame->IsInGameMenuOpen() && waited(3) &&
                click.Step(*bar, bar->GetPageButton(CQVGuiInGameDirector::kOptionsPage),
                           page != nullptr && director->HasPanel(page) != 0 && page->IsShown()))
                next(Stage::Page);
            return;
        case Stage::Page:
            if (waited(3) && click.Step(*page, page->GetButton(CQVGuiInGameOptions::kGameplay), gameplay != nullptr))
                next(Stage::Gameplay);
            return;
        case Stage::Gameplay:
            // With a false condition Step never returns true, so this only clicks and the test for
            // the key screen below is always reached.
            if (gameplay != nullptr && waited(3) && click.Step(*gameplay, gameplay->GetKeyMapButton(), false))
                return;
            if (keys != nullptr)
                next(Stage::Keys);
            return;
        case Stage::Keys:
            if (waited(3) && click.Step(*keys, keys->GetFilterButton(CQVGuiInGameOptKeyMappings::kPageGame),
                                        keys->GetPage() == CQVGuiInGameOptKeyMappings::kPageGame))
                next(Stage::GamePage);
            return;
        case Stage::GamePage:
            // The pause leads the game's page.
            ASSERT_NE(pause, nullptr);
            if (waited(3) && click.StepRow(*keys, keys->GetEventList(), 0, keys->IsCapturing()))
                next(Stage::Capture);
            return;
        case Stage::Capture:
            if (waited(3)) {
                PushKey(SDLK_p, "p");
                next(Stage::Captured);
            }
            return;
        case Stage::Captured:
            // Waits for the entry to take the key, but no longer than 30 frames. After that the
            // stage goes on with whatever key the entry holds, and the check on captured reports
            // it.
            if (keys->IsCapturing() && !waited(30))
                return;
            captured = pause->GetKey();
            if (tga.empty()) {
                if (!shotAsked) {
                    // The points are measured while the key screen is open, since the pixels are
                    // compared only after the program has ended. The key part, like a row, is
                    // placed within the list's inner rectangle.
                    const CQVGuiExtent screen = keys->GetScreenRect();
                    const CQVGuiExtent inner = keys->GetEventList().GetInnerExtent();
                    const CQVGuiExtent key = pause->GetKeyPart().GetExtent();
                    keyAt = {screen.left + inner.left + key.left + key.width / 2,
                             screen.top + inner.top + key.top + key.height / 2};
                    for (const std::int32_t filter : {CQVGuiInGameOptKeyMappings::kPageMovement,
                                                      CQVGuiInGameOptKeyMappings::kPageGame}) {
                        // The page constant is also the index, so filterAt[0] is the movement
                        // page's button and filterAt[1] the game page's, as the colour checks
                        // expect.
                        const CQVGuiExtent button = keys->GetFilterButton(filter).GetExtent();
                        filterAt[static_cast<std::size_t>(filter)] = {screen.left + button.left + button.width / 2,
                                                                      screen.top + button.top + button.height / 2};
                    }
                    client->RequestScreenshot(CExoText(kShot));
                    shotAsked = true;
                    // The count restarts at the request, which gives the program two frames to
                    // write the picture. If the file then reads as empty, the next step tries
                    // again.
                    stageFrame = Zel::GetFramesDrawn();
                } else if (waited(2)) {
                    tga = TakeScreenshotFile(kShot);
                }
                return;
            }
            next(Stage::Accepted);
            return;
        case Stage::Accepted:
            if (keys == nullptr) {
                backOnGameplay = gameplay != nullptr;
                // Read only once the key screen has closed, so that the accepted key has been
                // written.
                settings = ReadSettingsFile();
                next(Stage::Closed);
            } else if (waited(3)) {
                click.Step(*keys, keys->GetAcceptButton(), false);
            }
            return;
        case Stage::Closed:
            if (gameplay == nullptr) {
                // Gameplay is also null when some other modal panel covers it, so the stage waits
                // until no modal panel is left at all.
                if (director->GetTopModalPanel() == nullptr)
                    next(Stage::Left);
                return;
            }
            if (waited(3))
                click.Step(*gameplay, gameplay->GetBackButton(), false);
            return;
        case Stage::Left:
            if (inGame->IsInGameMenuOpen()) {
                if (waited(3)) {
                    PushKey(SDLK_ESCAPE);
                    // Enters the same stage again to restart the frame count: Escape is repeated
                    // at most every three frames while the menu stays open.
                    next(Stage::Left);
                }
                return;
            }
            if (waited(5)) {
                PushKey(SDLK_SPACE, " ");
                next(Stage::OldKey);
            }
            return;
        case Stage::OldKey:
            if (waited(10)) {
                // The space bar's effect is read before P is pressed. In the other order a pause
                // made by the new key could be taken for one made by the old.
                pausedByOldKey = client->IsGamePaused();
                PushKey(SDLK_p, "p");
                next(Stage::NewKey);
            }
            return;
        case Stage::NewKey:
            pausedByNewKey = client->IsGamePaused();
            // Ends as soon as the game is paused, or after 30 frames without a pause, which leaves
            // pausedByNewKey false for the check.
            if (pausedByNewKey || waited(30))
                next(Stage::Done);
            return;
        case Stage::Done:
            return;
        }
    };
    const GuiDisplay display;
    RunEntry(ScriptedHooks::Action::None);
    // Stops here if the road was cut short, as the values below would then hold only their
    // starting contents.
    ASSERT_EQ(stage, Stage::Done) << "the road through the options to the key screen and back is open";
    EXPECT_EQ(captured, kKeyP) << "the key pressed while the pause's entry waited";
    EXPECT_TRUE(backOnGameplay) << "Accept returns to the gameplay options";
    ASSERT_FALSE(tga.empty());
    // Blue, green, red: the new key's name in the unchanged blue of the
    // captions, the movement page's filter blue, the game page's yellow.
    const auto blue = [](std::array<int, 3> pixel) { return pixel[0] > 200 && pixel[1] > 120 && pixel[2] < 40; };
    EXPECT_TRUE(blue(ShotPixel(tga, keyAt[0], keyAt[1])));
    EXPECT_TRUE(blue(ShotPixel(tga, filterAt[0][0], filterAt[0][1])));
    const std::array<int, 3> current = ShotPixel(tga, filterAt[1][0], filterAt[1][1]);
    EXPECT_TRUE(current[0] < 40 && current[1] > 200 && current[2] > 200);
    const std::size_t section = settings.find("[Keymapping]");
    ASSERT_NE(section, std::string::npos) << settings;
    // The search starts at the section's heading, so an equal line in an earlier section doesn't
    // count.
    EXPECT_NE(settings.find("Action224=" + std::to_string(kKeyP), section), std::string::npos) << settings;
    EXPECT_FALSE(pausedByOldKey) << "the space bar no longer pauses";
    EXPECT_TRUE(pausedByNewKey) << "the new key pauses the game";
}

} // namespace

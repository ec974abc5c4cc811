// The program's small overlays and the harbour terminal as the player meets
// them on the quay: two clicks on the terminal open its panel, whose touch
// row logs off; the pause key brings the pause box with its press line and a
// finger's tap on it resumes; walking up to the ferry gate offers its
// transition box. A screenshot shows each.
#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCModule.h"
#include "datatools/GuiOverlaysData.h"
#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiInGameDirector.h"
#include "gui/CQVGuiInGamePanels.h"
#include "gui/hud/CQVGuiDialogComputer.h"
#include "gui/hud/CQVGuiInGameAreaTransition.h"
#include "gui/hud/CQVGuiInGamePause.h"
#include "platform/entry/GameMain.h"
#include "platform/entry/WinMainFixture.h"
#include "server/app/CServerExoApp.h"

namespace {

using namespace Zel::EntryTest;
namespace Fills = DataTools::OverlayFills;

// The screenshot file's name for a step.
std::string Shot(const char* step)
{
    // Each step gets a file of its own, so a later picture does not replace an earlier one.
    // Request and fetch must use the same step name.
    return std::string("{kApplicationSupportFolderType}\\overlayshot_") + step;
}

// A control's middle on the screen.
std::array<int, 2> MiddleOf(const CQVGuiPanel& panel, const CQVGuiControl& control)
{
    const CQVGuiExtent screen = panel.GetScreenRect();
    const CQVGuiExtent extent = control.GetExtent();
    return {screen.left + extent.left + extent.width / 2, screen.top + extent.top + extent.height / 2};
}

// A point of a control near its left end, clear of a centred text.
std::array<int, 2> LeftOf(const CQVGuiPanel& panel, const CQVGuiControl& control)
{
    const CQVGuiExtent screen = panel.GetScreenRect();
    const CQVGuiExtent extent = control.GetExtent();
    // Eight pixels in from the left edge, at half the height: the colour there is the backing's,
    // not a letter's.
    return {screen.left + extent.left + 8, screen.top + extent.top + extent.height / 2};
}

// The screenshot's colour (red, green, blue) at a window point.
std::array<int, 3> ColourAt(const std::string& tga, const std::array<int, 2>& at)
{
    // Without pixel data the result is -1 in each channel, a value no real pixel has.
    if (tga.size() <= 18)
        return {-1, -1, -1};
    // The height stands in bytes 14 and 15, low byte first: 208 and 2 give 208 + 512 = 720. The
    // casts matter because a plain char may be signed, and 208 would then turn negative and spoil
    // the upper bits.
    const int height = static_cast<unsigned char>(tga[14]) | static_cast<unsigned char>(tga[15]) << 8;
    // The file's rows are counted from the bottom and window points from the top, so y = 0 reads
    // row height - 1.
    const std::array<int, 3> bgr = TgaPixel(tga, height - 1 - at[1], at[0]);
    return {bgr[2], bgr[1], bgr[0]};
}

// Returns a result with a message instead of a bool, so a failed check prints the colour seen. A
// channel may be off by 12 but not by 13.
testing::AssertionResult Near(const std::array<int, 3>& seen, const std::array<std::uint8_t, 3>& expected)
{
    for (std::size_t channel = 0; channel < 3; ++channel) {
        if (std::abs(seen[channel] - expected[channel]) > 12)
            return testing::AssertionFailure() << "seen (" << seen[0] << ", " << seen[1] << ", " << seen[2] << ")";
    }
    return testing::AssertionSuccess();
}

// The script waits for a condition in each step, acts, and goes on through next. Values that
// belong to a panel are copied while the panel is up, because the checks run after the program has
// ended.
TEST_F(WinMainTest, ThePauseKeysBoxResumesAtATapTheTerminalOpensAndTheFerryGateOffersItsPassage)
{
    Zel::SetBundleResourceFolder("");
    m_hooks.pumpMicroseconds = 100000;
    const GuiDisplay display;
    enum class Step {
        Enter, Hover, Select, Terminal, ShootTerminal, LogOff, LoggedOff, Paused, ShootPause, Lift, Resumed,
        ShootResumed, Quay, Walk, ShootGate, Done
    };
    Step step = Step::Enter;
    std::uint64_t stepFrame = 0;
    std::array<int, 2> reasonAt{};
    std::array<int, 2> pressAt{};
    std::array<int, 2> terminalPoint{};
    std::array<int, 2> logOffAt{};
    std::string pauseShot;
    std::string resumedShot;
    std::string terminalShot;
    std::string gateShot;
    std::array<int, 2> gateAt{};
    std::array<int, 2> gateIconAt{};
    bool pressShown = false;
    bool resumed = false;
    bool terminalOpened = false;
    bool loggedOff = false;
    CExoText destination;
    TimedMouse mouse;
    QuayWalk walk;
    // Records the frame together with the step, since waited measures from the latest change.
    const auto next = [&](Step to) {
        step = to;
        stepFrame = Zel::GetFramesDrawn();
    };
    const auto waited = [&](std::uint64_t frames) { return Zel::GetFramesDrawn() >= stepFrame + frames; };
    m_hooks.step = [&] {
        // The result is not used: the steps go on while a click is being sent, and their own frame
        // counts leave it time to finish.
        mouse.PushDue();
        // After 1500 frames a stuck script is ended too; its step is then not Done, which the last
        // check reports.
        if (step == Step::Done || Zel::GetFramesDrawn() >= 1500) {
            m_hooks.action = ScriptedHooks::Action::QuitMessage;
            return;
        }
        // Looked up on each pass and not kept, so no pointer into the game outlives the pass that
        // found it.
        const std::optional<RunningGame> game = FindRunningGame();
        if (!game || game->shown == nullptr || game->traveller == nullptr ||
            game->client->GetModule()->GetCamera() == nullptr)
            return;
        CClientExoApp& client = *game->client;
        CQVGuiInGameDirector* const inGame = client.GetInGameGuiDirector();
        CQVGuiDirector* const director = client.GetGuiDirector();
        CQVCObject* const terminalCopy = FindCopyByTag(client, "tw_terminal");
        // No step runs during a fade or before the terminal's copy and the panels exist; the code
        // below relies on these pointers.
        if (terminalCopy == nullptr || inGame == nullptr || director == nullptr || inGame->IsFading() ||
            inGame->GetPanels() == nullptr)
            return;
        // Zero means that no step has been timed yet. Setting it on the first pass that gets this
        // far makes the first wait count from the game being ready, not from the program's start.
        if (stepFrame == 0)
            stepFrame = Zel::GetFramesDrawn();
        CQVGuiInGamePanels& panels = *inGame->GetPanels();
        CQVGuiInGamePause& pause = *panels.pause;
        // A borrowed pointer that may be null, so the steps that use the terminal test it first.
        CQVGuiDialogComputer* const terminal = panels.dialogComputer.get();
        switch (step) {
        case Step::Enter:
            if (!waited(20))
                return;
            // The point aimed at lies 0.3 above the terminal's position, projected to the window.
            // It is computed once and serves the hover and both clicks, so the view should not
            // move in between.
            terminalPoint = WindowPointOf(client, terminalCopy->GetPosition() + Vector{0.0f, 0.0f, 0.3f});
            {
                SDL_Event motion = MouseEvent(SDL_MOUSEMOTION, terminalPoint[0], terminalPoint[1]);
                SDL_PushEvent(&motion);
            }
            next(Step::Hover);
            return;
        case Step::Hover:
            // Goes on as soon as the terminal is the hovered object, or after ten frames in any
            // case; a missing hover delays the click but does not stop the script.
            if (client.GetCore()->hoverId != terminalCopy->GetId() && !waited(10))
                return;
            mouse.MoveAndPress(terminalPoint[0], terminalPoint[1]);
            next(Step::Select);
            return;
        case Step::Select:
            if (!waited(8))
                return;
            // The second click on the same point. The eight frames before it keep it apart from
            // the first, which selects the terminal.
            mouse.MoveAndPress(terminalPoint[0], terminalPoint[1]);
            next(Step::Terminal);
            return;
        case Step::Terminal:
            // Two rows must be listed before the second can be tapped, so an open panel whose
            // replies are not filled in yet is not enough.
            if (terminal == nullptr || director->HasPanel(terminal) == 0 ||
                terminal->GetTouchList().GetRowCount() != 2 || !waited(4))
                return;
            terminalOpened = inGame->GetCurrentDialog() == terminal;
            logOffAt = MiddleOf(*terminal, terminal->GetTouchList());
            // The list's middle supplies only the x. The y is rebuilt from the top of row 1, the
            // second row, plus half a row, because the list's middle need not lie in that row.
            logOffAt[1] = terminal->GetScreenRect().top + terminal->GetTouchList().GetRowTop(1) +
                          IosDialogReplies::kRowHeight / 2;
            client.RequestScreenshot(CExoText(Shot("terminal").c_str()));
            next(Step::ShootTerminal);
            return;
        case Step::ShootTerminal:
            // The taps that ended the line before wait out their 750 ms.
            if (!waited(10))
                return;
            // The picture is fetched before the tap, which closes the panel.
            terminalShot = TakeScreenshotFile(Shot("terminal"));
            PushTouch(SDL_FINGERDOWN, logOffAt[0], logOffAt[1]);
            next(Step::LogOff);
            return;
        case Step::LogOff:
            if (!waited(1))
                return;
            // The finger lifts at least one frame after it went down and at the same point, so the
            // program sees a tap and not two events at once.
            PushTouch(SDL_FINGERUP, logOffAt[0], logOffAt[1]);
            next(Step::LoggedOff);
            return;
        case Step::LoggedOff:
            // Logged off means more than the panel being gone: the input mode must be back at 0
            // before the pause key is pressed.
            if (terminal == nullptr || director->HasPanel(terminal) != 0 || client.GetInputMode() != 0 ||
                !waited(3))
                return;
            // With the terminal's conversation over, the current dialog must be the cinematic one
            // again.
            loggedOff = inGame->GetCurrentDialog() == panels.dialogCinematic.get();
            PushKey(SDLK_SPACE);
            next(Step::Paused);
            return;
        case Step::Paused:
            // The game's paused state and the box are both awaited, so neither alone lets the step
            // go on.
            if (!client.IsGamePaused() || director->HasPanel(&pause) == 0 || !waited(3))
                return;
            // Read while the box is up, as are the two points below; the box is gone by the time
            // the checks run.
            pressShown = pause.GetPressLabel().IsVisible();
            // Beside the lines' texts, on their backings.
            reasonAt = LeftOf(pause, pause.GetReasonLabel());
            pressAt = LeftOf(pause, pause.GetPressLabel());
            client.RequestScreenshot(CExoText(Shot("pause").c_str()));
            next(Step::ShootPause);
            return;
        case Step::ShootPause:
            if (!waited(2))
                return;
            // Fetched first, so the picture shows the box before the finger touches it.
            pauseShot = TakeScreenshotFile(Shot("pause"));
            PushTouch(SDL_FINGERDOWN, pressAt[0], pressAt[1]);
            next(Step::Lift);
            return;
        case Step::Lift:
            if (!waited(1))
                return;
            PushTouch(SDL_FINGERUP, pressAt[0], pressAt[1]);
            next(Step::Resumed);
            return;
        case Step::Resumed:
            // The reverse of the wait in Paused: the game must run again and the box must be gone.
            if (client.IsGamePaused() || director->HasPanel(&pause) != 0 || !waited(3))
                return;
            resumed = true;
            client.RequestScreenshot(CExoText(Shot("resumed").c_str()));
            next(Step::ShootResumed);
            return;
        case Step::ShootResumed:
            if (!waited(2))
                return;
            resumedShot = TakeScreenshotFile(Shot("resumed"));
            next(Step::Quay);
            return;
        case Step::Quay:
            // Along the quay, then up to the gate.
            if (!walk.Go(client, *game->traveller, *game->shown))
                return;
            // The traveller carries the server's id of its area, which is converted because the
            // walk record is sent from the client's side.
            EXPECT_TRUE(SendWalkRecord(client, CClientExoApp::ServerToClientObjectId(game->traveller->GetAreaId()),
                                       Vector{15.0f, 13.2f, 0.0f}));
            next(Step::Walk);
            return;
        case Step::Walk: {
            CQVGuiInGameAreaTransition& gate = *panels.areaTransition;
            // The box must also name a transition object; being listed alone does not show that it
            // offers a passage.
            if (director->HasPanel(&gate) == 0 || gate.GetTransitionObject() == kInvalidObjectId || !waited(3))
                return;
            destination = gate.GetDescriptionLabel().GetText().GetStyle().GetText();
            gateAt = MiddleOf(gate, gate.GetBackgroundLabel());
            // Moved to 20 pixels inside the right edge, so the sample meets the backing away from
            // the middle; the y stays that of the backing's middle.
            gateAt[0] = gate.GetScreenRect().left + gate.GetExtent().width - 20;
            gateIconAt = MiddleOf(gate, gate.GetIconLabel());
            client.RequestScreenshot(CExoText(Shot("gate").c_str()));
            next(Step::ShootGate);
            return;
        }
        case Step::ShootGate:
            if (!waited(2))
                return;
            gateShot = TakeScreenshotFile(Shot("gate"));
            // The next pass sees Done and asks the program to quit, which lets RunEntry return.
            next(Step::Done);
            return;
        case Step::Done:
            return;
        }
    };
    RunEntry(ScriptedHooks::Action::None);
    EXPECT_TRUE(pressShown) << "the pause key's box has its press line";
    EXPECT_TRUE(Near(ColourAt(pauseShot, reasonAt), Fills::kPauseReasonColour)) << "the reason's line";
    EXPECT_TRUE(Near(ColourAt(pauseShot, pressAt), Fills::kPausePressColour)) << "the press line";
    EXPECT_TRUE(resumed) << "the tap resumed the game";
    // The same point as in the pause picture, so the missing colour shows that the box itself has
    // gone.
    EXPECT_FALSE(Near(ColourAt(resumedShot, reasonAt), Fills::kPauseReasonColour)) << "and the box went";
    EXPECT_TRUE(terminalOpened) << "the terminal's conversation shows in its panel";
    EXPECT_TRUE(Near(ColourAt(terminalShot, {1015, 750}), Fills::kTerminalPanelColour)) << "the terminal's screen";
    EXPECT_TRUE(loggedOff) << "its touch row logged off";
    EXPECT_EQ(destination, CExoText("The Ferry Landing"));
    // ColourAt gives red, green, blue. Green must lead red by more than 30 and blue by more than
    // 20, a comparison of channels instead of one exact colour.
    const std::array<int, 3> gateColour = ColourAt(gateShot, gateAt);
    EXPECT_GT(gateColour[1], gateColour[0] + 30) << "the transition box's green backing";
    EXPECT_GT(gateColour[1], gateColour[2] + 20);
    const std::array<int, 3> icon = ColourAt(gateShot, gateIconAt);
    // Yellow has much red and little blue, so red must lead blue by more than 60.
    EXPECT_GT(icon[0], icon[2] + 60) << "its yellow icon";
    EXPECT_EQ(step, Step::Done);
}

} // namespace

// The heads-up display's extras through the program: on the quay a virtual
// gamepad's menu button opens the gamepad menu over the paused game, with
// the minimap beside it showing the chart where the traveller has been and
// the fog over the rest, and the hostile arrow at the margin's edge pointing
// at the wrecker off the screen's left; the pad's up and accept take the menu's help row,
// which opens the help tour, and accepts turn its pages until it closes.
#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <optional>
#include <string>

#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "datatools/GuiHudExtrasData.h"
#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiInGameDirector.h"
#include "gui/ingame/CQVGamepadMenuIos.h"
#include "gui/ingame/CQVGuiHelpPanel.h"
#include "gui/ingame/CQVGuiMainInterface.h"
#include "platform/DeviceServices.h"
#include "platform/entry/WinMainFixture.h"
#include "server/app/CQVSModule.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSAreaMap.h"

using namespace Zel::EntryTest;

namespace {

// The pad's buttons: Y raises the menu event (42), A accept (39), the
// d-pad's up 49.
constexpr int kMenuButton = SDL_CONTROLLER_BUTTON_Y;
constexpr int kAcceptButton = SDL_CONTROLLER_BUTTON_A;
constexpr int kUpButton = SDL_CONTROLLER_BUTTON_DPAD_UP;
// A colour under the menu's shade (black at 150/255).
std::array<int, 3> Shaded(const std::array<int, 3>& colour)
{
    // The shade leaves 255 - 150 = 105 parts in 255 of each channel: the arrow's {250, 60, 50}
    // becomes {102, 24, 20}.
    return {colour[0] * 105 / 255, colour[1] * 105 / 255, colour[2] * 105 / 255};
}

// Where a panel's control lies on the screen.
CQVGuiExtent ControlRect(const CQVGuiPanel& panel, const CQVGuiControl& control)
{
    // A control's extent counts from its panel's corner, so the panel's place on the screen is
    // added; the size stays as it is.
    const CQVGuiExtent place = panel.GetScreenRect();
    const CQVGuiExtent extent = control.GetExtent();
    return {place.left + extent.left, place.top + extent.top, extent.width, extent.height};
}

std::array<int, 3> RgbAt(const std::string& tga, int x, int y)
{
    // The height stands low byte first in bytes 14 and 15 of the TGA header: 768 is 0 and 3. The
    // casts keep a byte above 127 from turning negative where char is signed.
    const int height = static_cast<unsigned char>(tga[14]) | static_cast<unsigned char>(tga[15]) << 8;
    // The row is counted from the picture's bottom, so with a height of 768 the screen's y of 0 is
    // row 767. The pixel comes as blue, green, red and is turned round for the callers.
    const std::array<int, 3> bgr = TgaPixel(tga, height - 1 - y, x);
    return {bgr[2], bgr[1], bgr[0]};
}

std::array<int, 3> Rgb(const std::array<std::uint8_t, 3>& colour)
{
    return {colour[0], colour[1], colour[2]};
}

void ExpectColourNear(const std::array<int, 3>& seen, const std::array<int, 3>& wanted, const char* what)
{
    // Each channel may differ by up to 12 either way, and a miss does not stop the test, so one
    // run reports all the channels that are off.
    for (std::size_t channel = 0; channel < 3; ++channel)
        EXPECT_NEAR(seen[channel], wanted[channel], 12) << what << " channel " << channel;
}

TEST_F(WinMainTest, APadsMenuButtonOpensTheGamepadMenuBesideTheMinimapAndItsHelpRowTheTour)
{
    Zel::SetBundleResourceFolder("");
    m_hooks.pumpMicroseconds = 100000;
    const GuiDisplay display;
    // The offscreen window never has the keyboard's focus, without which
    // SDL drops the pad's presses.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    const std::string shotName = "{kApplicationSupportFolderType}\\gamepadmenushot";
    // The stages run in this order, with Turn entered once more for each page. A stage that waits
    // too long for its panel or row jumps to Done, which leaves the later results at their
    // starting values for the expectations at the end to catch.
    enum class Stage { Quay, Attach, Connected, Menu, Shoot, Read, Up, Help, ShootHelp, Turn, Closed, Done };
    Stage stage = Stage::Quay;
    std::uint64_t stageFrame = 0;
    const auto next = [&](Stage to) {
        stage = to;
        // Each change of stage restarts the count behind inStage, so the waits below are measured
        // in frames drawn since the stage was entered.
        stageFrame = Zel::GetFramesDrawn();
    };
    int padIndex = -1;
    SDL_Joystick* pad = nullptr;
    // A button held for two frames, then let go for two.
    int pressing = -1;
    std::uint64_t pressFrame = 0;
    const auto press = [&](int button) {
        SDL_JoystickSetVirtualButton(pad, button, 1);
        pressing = button;
        pressFrame = Zel::GetFramesDrawn();
    };
    bool pausedUnderMenu = false;
    std::string mapCaption;
    std::string reticleFill;
    CQVGuiExtent reticle{};
    bool reticleShown = false;
    std::string tga;
    std::array<int, 2> explored{};
    std::array<int, 2> fogged{};
    std::string firstPage;
    CQVGuiExtent pageOnScreen{};
    std::string helpShot;
    int turns = 0;
    bool pausedUnderHelp = false;
    bool resumed = false;
    m_hooks.step = [&] {
        // The cap on frames ends a run that hangs in a stage without a limit of its own, such as
        // Quay or Connected.
        if (stage == Stage::Done || Zel::GetFramesDrawn() >= 900) {
            m_hooks.action = ScriptedHooks::Action::QuitMessage;
            return;
        }
        if (pressing >= 0) {
            const std::uint64_t held = Zel::GetFramesDrawn() - pressFrame;
            // A button pressed at frame 100 is let go at 102, and the stages go on at 104. This
            // comes before the look for the game, so the release does not depend on the game being
            // found.
            if (held == 2)
                SDL_JoystickSetVirtualButton(pad, pressing, 0);
            if (held < 4)
                return;
            pressing = -1;
        }
        const std::optional<RunningGame> game = FindRunningGame();
        if (!game || game->traveller == nullptr || game->shown == nullptr)
            return;
        CClientExoApp& client = *game->client;
        CQVGuiInGameDirector* const inGame = client.GetInGameGuiDirector();
        CQVGuiDirector* const director = client.GetGuiDirector();
        CQVGuiMainInterface* const hud = inGame != nullptr ? inGame->GetMainInterfacePanel() : nullptr;
        if (director == nullptr || hud == nullptr)
            return;
        const std::uint64_t inStage = Zel::GetFramesDrawn() - stageFrame;
        switch (stage) {
        case Stage::Quay:
            // A fade's duration above zero tells one that has run its course from one that was
            // never set, since neither would count as still fading.
            if (inGame->GetMode() != 1 || inGame->GetFade().duration <= 0.0f || inGame->IsFading() || client.IsLoadingModule())
                return;
            next(Stage::Attach);
            return;
        case Stage::Attach: {
            // The traveller has explored the ground round him.
            const Vector at = game->traveller->GetPosition();
            // Done well before the screenshot, whose explored point must show the chart and not
            // the fog.
            game->server->GetModule()->GetAreaMap().Reveal(8, at.x, at.y);
            SDL_VirtualJoystickDesc description{};
            description.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
            description.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
            description.naxes = SDL_CONTROLLER_AXIS_MAX;
            // Buttons are counted from 0, so the count is one more than the last button used; the
            // d-pad's up, 11, and Y, 3, both fall within it.
            description.nbuttons = SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1;
            description.name = "Test Pad";
            padIndex = SDL_JoystickAttachVirtualEx(&description);
            // A failed assertion in here leaves the lambda and not the test, so the clean-up after
            // RunEntry is still reached.
            ASSERT_GE(padIndex, 0) << SDL_GetError();
            pad = SDL_JoystickOpen(padIndex);
            ASSERT_NE(pad, nullptr) << SDL_GetError();
            next(Stage::Connected);
            return;
        }
        case Stage::Connected:
            if (!Zel::IsGameControllerConnected() || inStage < 3)
                return;

            press(kMenuButton);
            next(Stage::Menu);
            return;
        case Stage::Menu: {
            CQVGuiMainInterface::CQVGamepadMenuIos& menu = hud->GetGamepadMenu();
            // Both conditions must hold in the same frame, the menu on top and the game paused,
            // before anything is noted.
            if (director->GetTopModalPanel() != &menu || !client.IsGamePaused()) {
                if (inStage > 60)
                    next(Stage::Done);
                return;
            }
            pausedUnderMenu = true;
            // The wrecker the traveller has in his sights stands off the
            // screen's left: the hostile arrow at the margin's edge.
            reticleFill = hud->GetTargetReticle().GetBorder().GetStyle().GetFill().GetCString();
            reticle = ControlRect(*hud, hud->GetTargetReticle());
            reticleShown = hud->GetTargetReticle().IsVisible();
            mapCaption = menu.GetCaptionButton(0).GetCaption().GetStyle().GetText().GetChars();
            // A point two cells right of the traveller on the minimap, and
            // one near its corner, far from where he has been.
            const CQVGuiExtent panel = hud->GetScreenRect();
            const CQVGuiExtent view = hud->GetMinimapViewRect();
            // Worked out now, while the panels exist, because the pixels are looked up only after
            // the program has ended.
            explored = {panel.left + view.left + view.width / 2 + 22, panel.top + view.top + view.width / 2};
            fogged = {panel.left + view.left + 10, panel.top + view.top + 10};
            client.RequestScreenshot(CExoText(shotName.c_str()));
            next(Stage::Shoot);
            return;
        }
        case Stage::Shoot:
            // The screenshot is only asked for in the stage before, so frames must be drawn before
            // its file can be read.
            if (inStage < 2)
                return;
            tga = TakeScreenshotFile(shotName);
            next(Stage::Read);
            return;
        case Stage::Read:
            press(kUpButton);
            next(Stage::Up);
            return;
        case Stage::Up:
            // One press of up from the chart's row has to land on the help row; no second press is
            // made.
            if (hud->GetGamepadMenu().SelectedRow != CQVGuiMainInterface::CQVGamepadMenuIos::kHelpRow) {
                if (inStage > 30)
                    next(Stage::Done);
                return;
            }
            press(kAcceptButton);
            next(Stage::Help);
            return;
        case Stage::Help:
            if (director->GetTopModalPanel() != &hud->GetHelpPanel()) {
                if (inStage > 30)
                    next(Stage::Done);
                return;
            }
            firstPage = hud->GetHelpPanel().GetPageImage().GetBorder().GetStyle().GetFill().GetCString();
            pausedUnderHelp = client.IsGamePaused();
            // The page's extent counts from the help panel's corner, and the next two lines move
            // it to the screen's.
            pageOnScreen = hud->GetHelpPanel().GetPageImage().GetExtent();
            pageOnScreen.left += hud->GetHelpPanel().GetScreenRect().left;
            pageOnScreen.top += hud->GetHelpPanel().GetScreenRect().top;
            // The name of the first screenshot is used again, which works because that one was
            // read into tga before.
            client.RequestScreenshot(CExoText(shotName.c_str()));
            next(Stage::ShootHelp);
            return;
        case Stage::ShootHelp:
            if (inStage < 2)
                return;
            helpShot = TakeScreenshotFile(shotName);
            next(Stage::Turn);
            return;
        case Stage::Turn:
            // With the pad connected the tour has four pages.
            if (director->GetTopModalPanel() != &hud->GetHelpPanel()) {
                next(Stage::Closed);
                return;
            }
            // After the fourth accept nothing more is pressed. A tour with a fifth page would stay
            // open until the cap on frames, and resumed would remain false.
            if (turns == 4 || inStage < 2)
                return;
            // The first three accepts each turn to the next page and the fourth closes the last
            // one, so the count ends at 4; a tour of three pages would end it at 3.
            ++turns;
            press(kAcceptButton);
            next(Stage::Turn);
            return;
        case Stage::Closed:
            // The game gets up to 30 frames to go on after the tour closes, then its state is
            // noted either way.
            if (client.IsGamePaused() && inStage < 30)
                return;
            resumed = !client.IsGamePaused();
            next(Stage::Done);
            return;
        case Stage::Done:
            return;
        }
    };
    RunEntry(ScriptedHooks::Action::None);
    // The pad is closed before its device is detached. Both are checked because the run may have
    // ended before the pad was attached or opened.
    if (pad != nullptr)
        SDL_JoystickClose(pad);
    if (padIndex >= 0)
        SDL_JoystickDetachVirtual(padIndex);
    // SDL's hints hold for the whole process, so this one is set back for the tests that follow.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "0");
    EXPECT_TRUE(pausedUnderMenu) << "the menu button opened the menu over the paused game";
    EXPECT_EQ(mapCaption, "Chart") << "the first row's caption from \"data/gamepad.txt\"";
    // A TGA header takes 18 bytes, so a longer file has something beyond it to read pixels from.
    ASSERT_GT(tga.size(), 18u);
    using DataTools::HudExtrasColour;
    ExpectColourNear(RgbAt(tga, 700, 400), Rgb(HudExtrasColour("ios_gpad_bg")), "the menu's background");
    // The screenshot was taken before up was pressed, so the map row is still the highlighted one
    // and the help row has its plain colour.
    ExpectColourNear(RgbAt(tga, 543, 136), Rgb(HudExtrasColour("ios_gpad_map2")), "the map row, highlighted");
    ExpectColourNear(RgbAt(tga, 543, 626), Rgb(HudExtrasColour("ios_gpad_help")), "the help row");
    EXPECT_TRUE(reticleShown);
    EXPECT_EQ(reticleFill, "hostilearrow");
    EXPECT_EQ(reticle.width, 32);
    ExpectColourNear(RgbAt(tga, reticle.left + reticle.width / 2, reticle.top + reticle.height / 2),
                     Shaded({250, 60, 50}), "the hostile arrow");
    // Under the shade the chart's {70, 100, 120} comes out as {28, 41, 49}, far enough from black
    // for the tolerance of 12 to tell it from the fog.
    ExpectColourNear(RgbAt(tga, explored[0], explored[1]), Shaded({70, 100, 120}), "the explored chart (\"lbl_maptw_quay\")");
    ExpectColourNear(RgbAt(tga, fogged[0], fogged[1]), {0, 0, 0}, "the fog");
    EXPECT_EQ(firstPage, "ios_help_1") << "the help row opens the tour's first page";
    EXPECT_TRUE(pausedUnderHelp);
    // The first page's card, centred on the screen at its picture's size.
    EXPECT_EQ(pageOnScreen, (CQVGuiExtent{(1024 - DataTools::kHelpPageWidth) / 2, (768 - DataTools::kHelpPageHeight) / 2,
                                          DataTools::kHelpPageWidth, DataTools::kHelpPageHeight}));
    ASSERT_GT(helpShot.size(), 18u);
    ExpectColourNear(RgbAt(helpShot, 512, 384 + 40), Rgb(HudExtrasColour("ios_help_1")), "the first help page");
    EXPECT_EQ(turns, 4) << "a connected pad's tour has four pages";
    EXPECT_TRUE(resumed) << "the game resumes as the tour ends";
}

} // namespace

// The cheat console and the interface's own switches through the program,
// by the player's keys and clicks on the demo's quay: with cheats enabled
// the console's "givecredits 500" fills the traveller's purse and
// "whereami" writes his module and place on the screen; holding the
// hide-interface key draws the heads-up display away until it is let go;
// the solo button's question, accepted, sends the party's followers off.
#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "client/CClientExoApp.h"
#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiInGameDirector.h"
#include "gui/ingame/CQVGuiInGameSoloModeQuery.h"
#include "gui/ingame/CQVGuiMainInterface.h"
#include "platform/entry/RenderWindowProc.h"
#include "render/gles1/GLEntryPoints.h"
#include "platform/entry/WinMainFixture.h"
#include "server/app/CQVSPartyState.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"

using namespace Zel::EntryTest;

namespace {

// Pixels near white (each channel above 235, whiter than the quay's sky)
// of the frame last drawn, in a window rectangle: the debug text draws its
// letters over the frame after the client's screenshot is taken.
int WhitePixels(int left, int top, int width, int height)
{
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    std::vector<GLubyte> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glReadPixels(viewport[0] + left, viewport[1] + viewport[3] - top - height, width, height, GL_RGBA,
                 GL_UNSIGNED_BYTE, pixels.data());
    int white = 0;
    for (std::size_t at = 0; at < pixels.size(); at += 4)
        white += pixels[at] > 235 && pixels[at + 1] > 235 && pixels[at + 2] > 235 ? 1 : 0;
    return white;
}

// The mean difference of the screenshots' channels over a window
// rectangle; -1 when either is missing.
double MeanDifference(const std::string& first, const std::string& second, const CQVGuiExtent& area)
{
    if (first.size() <= 18 || second.size() != first.size())
        return -1.0;
    const int columns = static_cast<unsigned char>(first[12]) | static_cast<unsigned char>(first[13]) << 8;
    const int rows = static_cast<unsigned char>(first[14]) | static_cast<unsigned char>(first[15]) << 8;
    if (area.left < 0 || area.top < 0 || area.width <= 0 || area.height <= 0 || area.left + area.width > columns ||
        area.top + area.height > rows)
        return -1.0;
    double total = 0.0;
    for (int y = area.top; y < area.top + area.height; ++y) {
        for (int x = area.left; x < area.left + area.width; ++x) {
            const std::array<int, 3> a = TgaPixel(first, rows - 1 - y, x);
            const std::array<int, 3> b = TgaPixel(second, rows - 1 - y, x);
            for (int channel = 0; channel < 3; ++channel)
                total += std::abs(a[static_cast<std::size_t>(channel)] - b[static_cast<std::size_t>(channel)]);
        }
    }
    return total / (3.0 * area.width * area.height);
}

// The console's "heal" reaches the server, which heals the traveller whole.
TEST_F(WinMainTest, ConsoleCheatsFillThePurseWriteWhereTheTravellerStandsAndHeal)
{
    Zel::SetBundleResourceFolder("");
    WriteSettings("[Game Options]\nEnableCheats=1\n");
    Zel::GetConsoleLine() = Zel::ConsoleLine{};
    int stage = 0;
    std::uint64_t stageFrame = 0;
    std::int32_t goldBefore = -1;
    std::int32_t goldAfter = -1;
    std::int32_t cheatUsed = -1;
    int textBefore = -1;
    int textAfter = -1;
    std::int32_t hurt = -1;
    std::int32_t healed = -1;
    std::int32_t whole = -1;
    m_hooks.step = [&] {
        const std::optional<RunningGame> game = FindRunningGame();
        if (Zel::GetFramesDrawn() > 1500) {
            m_hooks.action = ScriptedHooks::Action::QuitMessage;
            return;
        }
        if (!game || game->traveller == nullptr || DirectorOverTheQuay(game->client) == nullptr ||
            Zel::GetFramesDrawn() < stageFrame + 3)
            return;
        stageFrame = Zel::GetFramesDrawn();
        switch (stage++) {
        case 0:
            goldBefore = game->traveller->GetGoldHeld();
            PushKey(SDLK_BACKQUOTE, "`");
            TypeLine("givecredits 500");
            return;
        case 1:
            goldAfter = game->traveller->GetGoldHeld();
            cheatUsed = game->server->GetPartyState().GetCheatUsed();
            textBefore = WhitePixels(30, 42, 300, 30);
            PushKey(SDLK_BACKQUOTE, "`");
            TypeLine("whereami");
            return;
        case 2:
            textAfter = WhitePixels(30, 42, 300, 30);
            game->server->FindCreature(game->traveller->GetId())->hitPoints = 1;
            hurt = game->traveller->hitPoints;
            PushKey(SDLK_BACKQUOTE, "`");
            TypeLine("heal");
            return;
        default:
            healed = game->traveller->hitPoints;
            whole = game->traveller->GetHitPointsMax(1);
            m_hooks.action = ScriptedHooks::Action::QuitMessage;
            return;
        }
    };
    RunEntry(ScriptedHooks::Action::None);
    Zel::GetConsoleLine() = Zel::ConsoleLine{};
    ASSERT_GE(goldBefore, 0) << "the quay was reached";
    EXPECT_EQ(goldAfter, goldBefore + 500);
    EXPECT_EQ(cheatUsed, 1);
    // Rows 3 and 4 of the 10 x 14 text grid from column 3: "Module: ..."
    // and "Position: (...)".
    ASSERT_GE(textBefore, 0);
    EXPECT_GT(textAfter, textBefore + 300) << "the module and the place are written: " << textBefore << " then "
                                           << textAfter;
    ASSERT_EQ(hurt, 1);
    EXPECT_GT(whole, 1);
    EXPECT_EQ(healed, whole) << "heal restores the traveller's hit points";
}

// Held, the hide-interface key ('H') takes the heads-up display off the
// screen and gives it back as it comes up; the solo key ('V') then asks
// whether the traveller goes alone, and the question's OK sends the party
// solo.
TEST_F(WinMainTest, TheHideKeyClearsTheInterfaceWhileHeldAndTheSoloKeyGoesSolo)
{
    Zel::SetBundleResourceFolder("");
    const std::string shotName = "{kApplicationSupportFolderType}\\interfaceshot";
    // The band of the display's upper row of squares.
    const CQVGuiExtent hudBand{260, 10, 420, 50};
    // Each frame is a thirtieth of a second, however long it takes to draw.
    m_hooks.pumpMicroseconds = 33333;
    int stage = 0;
    std::uint64_t stageFrame = 0;
    std::array<std::string, 4> shots;
    float hiddenOpacity = -1.0f;
    float shownOpacity = -1.0f;
    std::int32_t soloBefore = -1;
    std::int32_t soloAfter = -1;
    bool asked = false;
    std::uint64_t askedFrame = 0;
    CQVGuiExtent questionBox{};
    ControlClick click;
    const CQVGuiControl* clicking = nullptr;
    const CQVGuiPanel* clickingOn = nullptr;
    m_hooks.step = [&] {
        if (Zel::GetFramesDrawn() > 1500) {
            m_hooks.action = ScriptedHooks::Action::QuitMessage;
            return;
        }
        const std::optional<RunningGame> game = FindRunningGame();
        CQVGuiDirector* const gui = game ? DirectorOverTheQuay(game->client) : nullptr;
        if (gui == nullptr)
            return;
        if (clicking != nullptr) {
            if (click.Step(*clickingOn, *clicking))
                clicking = nullptr;
            return;
        }
        if (Zel::GetFramesDrawn() < stageFrame + 3)
            return;
        stageFrame = Zel::GetFramesDrawn();
        CClientExoApp& client = *game->client;
        CQVGuiInGameSoloModeQuery& query = gui->GetSoloModeQuery();
        const auto shoot = [&] { client.RequestScreenshot(CExoText(shotName.c_str())); };
        switch (stage++) {
        case 0:
            soloBefore = game->server->GetPartyState().GetSoloMode();
            shoot();
            return;
        case 1:
            shots[0] = TakeScreenshotFile(shotName);
            PushKeyState(SDLK_h, true);
            return;
        case 2:
            hiddenOpacity = gui->GetDrawOpacity();
            shoot();
            return;
        case 3:
            shots[1] = TakeScreenshotFile(shotName);
            PushKeyState(SDLK_h, false);
            return;
        case 4:
            shownOpacity = gui->GetDrawOpacity();
            shoot();
            return;
        case 5:
            shots[2] = TakeScreenshotFile(shotName);
            PushKey(SDLK_v, "v");
            return;
        case 6:
            // The question fades in over its first frames.
            if (gui->HasPanel(&query) != 0 && askedFrame == 0)
                askedFrame = Zel::GetFramesDrawn();
            if (askedFrame != 0 && Zel::GetFramesDrawn() < askedFrame + 12) {
                --stage;
                return;
            }
            asked = gui->HasPanel(&query) != 0;
            questionBox = query.GetScreenRect();
            shoot();
            return;
        case 7:
            shots[3] = TakeScreenshotFile(shotName);
            if (asked) {
                clicking = &query.GetOkButton();
                clickingOn = &query;
                click.Step(query, query.GetOkButton());
            }
            return;
        default:
            soloAfter = game->server->GetPartyState().GetSoloMode();
            m_hooks.action = ScriptedHooks::Action::QuitMessage;
            return;
        }
    };
    RunEntry(ScriptedHooks::Action::None);
    ASSERT_EQ(soloBefore, 0) << "the quay was reached";
    EXPECT_EQ(hiddenOpacity, 0.0f);
    EXPECT_EQ(shownOpacity, 1.0f) << "the options' opacity";
    EXPECT_GT(MeanDifference(shots[0], shots[1], hudBand), 20.0) << "the display is gone while the key is held";
    EXPECT_LT(MeanDifference(shots[0], shots[2], hudBand), 5.0) << "and back after";
    ASSERT_TRUE(asked);
    EXPECT_GT(MeanDifference(shots[2], shots[3], questionBox), 10.0) << "the question is on the screen";
    EXPECT_EQ(soloAfter, 1);
}

} // namespace

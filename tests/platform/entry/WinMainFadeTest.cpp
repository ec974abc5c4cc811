// The screen fade through the program's entry: a save made on the running
// quay hands control back with a fade from black, which covers the scene
// at first and has cleared a second and a half later.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "client/CClientExoApp.h"
#include "client/CQVCModule.h"
#include "gui/CQVGuiInGameDirector.h"
#include "gui/ingame/CQVGuiFade.h"
#include "platform/entry/WinMainFixture.h"
#include "server/app/CServerExoApp.h"

namespace {

using namespace Zel::EntryTest;

// The harbourmaster's navy coat on the quay.
const Vector kHarbourmaster{10.0f, 6.0f, 1.0f};

// The step hook is a small state machine: each call does at most one stage's work and returns, so
// the game keeps drawing frames between the save, the two requests and the two reads.
TEST_F(WinMainTest, AfterASaveTheQuayFadesInFromBlack)
{
    Zel::SetBundleResourceFolder("");
    // A tenth of a second a frame.
    m_hooks.pumpMicroseconds = 100000;
    const std::string shotName = "{kApplicationSupportFolderType}\\fadeshot";
    enum class Stage { Save, WaitForFade, Early, ReadEarly, Late, ReadLate, Done };
    Stage stage = Stage::Save;
    std::uint64_t requestFrame = 0;
    std::array<int, 2> at{};
    std::string early;
    std::string late;
    float earlyAlpha = -1.0f;
    m_hooks.step = [&] {
        // Running out of frames quits the same way as finishing; the check of the stage after the
        // run tells the two apart.
        if (stage == Stage::Done || Zel::GetFramesDrawn() >= 400) {
            m_hooks.action = ScriptedHooks::Action::QuitMessage;
            return;
        }
        std::optional<RunningGame> game = FindRunningGame();
        if (!game || game->traveller == nullptr || game->client->GetModule() == nullptr ||
            game->client->GetModule()->GetCamera() == nullptr)
            return;
        CClientExoApp& client = *game->client;
        CQVGuiFade* const fade = client.GetInGameGuiDirector()->GetFadePanel();
        // A shot asked for at the fade's time, read two frames on.
        const auto shoot = [&](float seconds, Stage next) {
            // Until the fade gets this far the stage is left alone, so the same request is tried
            // again at the next step.
            if (fade == nullptr || fade->GetElapsed() < CQVGuiFade::kRunningStartSeconds + seconds)
                return;
            // The second request overwrites the point, and both shots are later sampled there.
            at = WindowPointOf(client, kHarbourmaster);
            client.RequestScreenshot(CExoText(shotName.c_str()));
            requestFrame = Zel::GetFramesDrawn();
            stage = next;
        };
        const auto read = [&](std::string& shot, Stage next) {
            // A shot requested on frame 100 is read on frame 102 at the earliest.
            if (Zel::GetFramesDrawn() < requestFrame + 2)
                return;
            shot = TakeScreenshotFile(shotName);
            stage = next;
        };
        switch (stage) {
        case Stage::Save: {
            // A fade already running must end first, or the next stage would take it for the
            // save's own.
            if (Zel::GetFramesDrawn() < 40 || client.GetInGameGuiDirector()->IsFading())
                return;
            // A failed assertion returns from this lambda only, leaving the stage at Save.
            ASSERT_EQ(game->server->SaveGame(6, CExoText("Fade"), game->server->FindClientByPlayerId(0, 1), 0), 1);
            stage = Stage::WaitForFade;
            return;
        }
        case Stage::WaitForFade:
            if (client.GetInGameGuiDirector()->IsFading())
                stage = Stage::Early;
            return;
        case Stage::Early:
            shoot(0.3f, Stage::ReadEarly);
            // The stage has moved on only if the shot was requested in this very step, so the
            // alpha belongs to the same moment.
            if (stage == Stage::ReadEarly)
                earlyAlpha = fade->GetAlpha();
            return;
        case Stage::ReadEarly:
            read(early, Stage::Late);
            return;
        case Stage::Late:
            shoot(2.0f, Stage::ReadLate);
            return;
        case Stage::ReadLate:
            read(late, Stage::Done);
            return;
        case Stage::Done:
            return;
        }
    };
    RunEntry(ScriptedHooks::Action::None);
    ASSERT_EQ(stage, Stage::Done);
    EXPECT_FLOAT_EQ(earlyAlpha, 1.0f) << "inside the fade's half-second delay";
    // A TGA header is 18 bytes, so a longer file has data after it and the height bytes below can
    // be read.
    ASSERT_GT(early.size(), 18u);
    ASSERT_GT(late.size(), 18u);
    // The height is stored low byte first: 88 and 2 give 88 + 512 = 600.
    const int height = static_cast<unsigned char>(early[14]) | static_cast<unsigned char>(early[15]) << 8;
    // Rows count from the bottom: in a shot 600 high, window row 100 is row 499.
    const std::array<int, 3> black = TgaPixel(early, height - 1 - at[1], at[0]);
    for (const int channel : black)
        EXPECT_LT(channel, 8) << "the fade's black over the harbourmaster";
    const std::array<int, 3> coat = TgaPixel(late, height - 1 - at[1], at[0]);
    // Channels come blue first, so this asks for blue well above red.
    EXPECT_GT(coat[0], coat[2] + 40) << "the harbourmaster's navy coat";
}

} // namespace

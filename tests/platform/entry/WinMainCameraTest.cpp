// The client module's cameras on the running quay, through the program's
// entry: every input is an SDL event the program reads as it would from the
// player's keys.
#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCAnimBase.h"
#include "client/CQVCCreature.h"
#include "client/CQVCModule.h"
#include "client/CQVClientOptions.h"
#include "platform/entry/WinMainFixture.h"
#include "render/scene/Camera.h"
#include "render/scene/Gob.h"

namespace {

using namespace Zel::EntryTest;

// The running quay with the traveller's copy in the scene and the module's
// camera made; empty before.
std::optional<RunningGame> ShownQuay()
{
    std::optional<RunningGame> game = FindRunningGame();
    if (!game || game->traveller == nullptr || game->shown == nullptr ||
        game->shown->GetModelPart(CQVCAnimBase::kPartModel) == nullptr ||
        game->client->GetModule()->GetCamera() == nullptr)
        return std::nullopt;
    return game;
}

// Caps Lock starts free look behind the party leader: the camera mode the
// options keep becomes free look (5) and the input goes to the free-look
// keys (mode 4), the frame still showing the traveller; Caps Lock again
// gives the camera back and the input to the game.
TEST_F(WinMainTest, CapsLockStartsFreeLookAndEndsIt)
{
    Zel::SetBundleResourceFolder("");
    m_hooks.pumpMicroseconds = 100000;
    m_hooks.passToGameHooks = true;
    const std::string shotName = "{kApplicationSupportFolderType}\\freelookshot";
    enum class Step { Enter, Start, Shot, End, Done };
    Step step = Step::Enter;
    std::uint64_t stepFrame = 0;
    std::int32_t cameraBefore = -1;
    std::int32_t cameraInFreeLook = -1;
    std::int32_t inputInFreeLook = -1;
    std::int32_t cameraAfter = -1;
    std::int32_t inputAfter = -1;
    std::array<int, 2> coatPoint{-1, -1};
    std::string tga;
    const auto next = [&](Step to) {
        step = to;
        stepFrame = Zel::GetFramesDrawn();
    };
    const auto framesInStep = [&] { return Zel::GetFramesDrawn() - stepFrame; };
    m_hooks.step = [&] {
        if (step == Step::Done || Zel::GetFramesDrawn() >= 300) {
            m_hooks.action = ScriptedHooks::Action::QuitMessage;
            return;
        }
        const std::optional<RunningGame> game = ShownQuay();
        if (!game)
            return;
        CClientExoApp& client = *game->client;
        const std::int32_t cameraMode = client.GetOptions()->cameraMode;
        const std::int32_t inputMode = client.GetInputMode();
        switch (step) {
        case Step::Enter:
            // Frames for the camera to settle behind him, his start walk
            // done.
            if (stepFrame == 0)
                stepFrame = Zel::GetFramesDrawn();
            if (framesInStep() < 20 || game->traveller->GetQueuedActionCount() != 0)
                return;
            cameraBefore = cameraMode;
            PushKey(SDLK_CAPSLOCK);
            next(Step::Start);
            return;
        case Step::Start:
            if (cameraMode != CQVCModule::kCameraModeFreeLook && framesInStep() < 10)
                return;
            cameraInFreeLook = cameraMode;
            inputInFreeLook = inputMode;
            coatPoint = WindowPointOf(client, game->shown->GetPosition() + Vector{0.0f, 0.0f, 0.9f});
            client.RequestScreenshot(CExoText(shotName.c_str()));
            next(Step::Shot);
            return;
        case Step::Shot:
            if (framesInStep() < 2)
                return;
            tga = TakeScreenshotFile(shotName);
            PushKey(SDLK_CAPSLOCK);
            next(Step::End);
            return;
        case Step::End:
            if (cameraMode == CQVCModule::kCameraModeFreeLook && framesInStep() < 10)
                return;
            cameraAfter = cameraMode;
            inputAfter = inputMode;
            next(Step::Done);
            return;
        case Step::Done:
            return;
        }
    };
    const GuiDisplay display;
    RunEntry(ScriptedHooks::Action::None);
    ASSERT_EQ(step, Step::Done);
    EXPECT_EQ(cameraBefore, CQVCModule::kCameraModeStick) << "the stick camera follows him";
    EXPECT_EQ(cameraInFreeLook, CQVCModule::kCameraModeFreeLook);
    EXPECT_EQ(inputInFreeLook, CClientAppCore::kInputModeFreeLook);
    ExpectCoatAt(tga, coatPoint, "free look shows the traveller");
    EXPECT_EQ(cameraAfter, CQVCModule::kCameraModeStick) << "the camera is given back";
    EXPECT_EQ(inputAfter, CClientAppCore::kInputModeGame);
}

} // namespace

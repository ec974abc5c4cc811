// The client module's cameras on the running quay, through the program's
// entry: every input is an SDL event the program reads as it would from the
// player's keys; the attack that starts a fight is the commands' stand-in.
#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCAnimBase.h"
#include "client/CQVCCreature.h"
#include "client/CQVCModule.h"
#include "client/CQVCMessage.h"
#include "client/CQVCameraFreeLook.h"
#include "client/CQVCameraOnAStick.h"
#include "client/CQVClientOptions.h"
#include "platform/entry/WinMainFixture.h"
#include "render/scene/Camera.h"
#include "render/scene/Gob.h"
#include "server/app/CQVSModule.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"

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

// Once the quay runs, the stick camera follows the traveller at the camera
// distance of his appearance, behind him as he faces, and the frame shows
// him.
TEST_F(WinMainTest, TheStickCameraFollowsBehindTheTravellerAtHisDistance)
{
    Zel::SetBundleResourceFolder("");
    m_hooks.pumpMicroseconds = 100000;
    const std::string shotName = "{kApplicationSupportFolderType}\\stickshot";
    enum class Step { Enter, Shot, Done };
    Step step = Step::Enter;
    std::uint64_t stepFrame = 0;
    bool followsHim = false;
    float stickDistance = 0.0f;
    float hisDistance = 0.0f;
    float eyeDistance = 0.0f;
    float alongFacing = 0.0f;
    std::array<int, 2> coatPoint{-1, -1};
    std::string tga;
    m_hooks.step = [&] {
        if (step == Step::Done || Zel::GetFramesDrawn() >= 300) {
            m_hooks.action = ScriptedHooks::Action::QuitMessage;
            return;
        }
        const std::optional<RunningGame> game = ShownQuay();
        if (!game)
            return;
        CClientExoApp& client = *game->client;
        switch (step) {
        case Step::Enter: {
            // Frames for the camera to settle behind him, his start walk
            // done.
            if (stepFrame == 0)
                stepFrame = Zel::GetFramesDrawn();
            if (Zel::GetFramesDrawn() < stepFrame + 20 || game->traveller->GetQueuedActionCount() != 0)
                return;
            const CQVCameraOnAStick* const stick = client.GetModule()->GetStickCamera();
            ASSERT_NE(stick, nullptr);
            followsHim = stick->GetFollowed() == game->shown->GetModelPart(CQVCAnimBase::kPartModel);
            stickDistance = stick->GetDistance();
            hisDistance = game->shown->GetCameraDistance();
            const Vector eye = client.GetModule()->GetCamera()->GetPosition();
            const Vector at = game->shown->GetPosition();
            eyeDistance = std::hypot(eye.x - at.x, eye.y - at.y);
            const Vector facing = game->traveller->GetOrientation();
            alongFacing = (eye.x - at.x) * facing.x + (eye.y - at.y) * facing.y;
            coatPoint = WindowPointOf(client, at + Vector{0.0f, 0.0f, 0.9f});
            client.RequestScreenshot(CExoText(shotName.c_str()));
            step = Step::Shot;
            stepFrame = Zel::GetFramesDrawn();
            return;
        }
        case Step::Shot:
            if (Zel::GetFramesDrawn() < stepFrame + 2)
                return;
            tga = TakeScreenshotFile(shotName);
            step = Step::Done;
            return;
        case Step::Done:
            return;
        }
    };
    const GuiDisplay display;
    RunEntry(ScriptedHooks::Action::None);
    ASSERT_EQ(step, Step::Done);
    EXPECT_TRUE(followsHim) << "the stick follows his model";
    EXPECT_FLOAT_EQ(stickDistance, hisDistance) << "at his appearance's camera distance";
    EXPECT_GT(eyeDistance, 0.5f * hisDistance) << "the eye stands off along the stick";
    EXPECT_LE(eyeDistance, hisDistance + 0.01f);
    EXPECT_LT(alongFacing, -0.5f * eyeDistance) << "behind him as he faces";
    ExpectCoatAt(tga, coatPoint, "the frame shows him");
}

// In a fight, the next-target key (E) with the "New Target Selected"
// autopause on picks a hostile and pauses the game for that reason (8).
TEST_F(WinMainTest, TheNextTargetKeyInAFightPausesForTheNewTarget)
{
    Zel::SetBundleResourceFolder("");
    WriteSettings("[Autopause Options]\nNew Target Selected=1\nEnemy Sighted=0\nMine Sighted=0\n");
    m_hooks.pumpMicroseconds = 100000;
    m_hooks.passToGameHooks = true;
    enum class Step { Enter, Fighting, Key, Done };
    Step step = Step::Enter;
    std::uint64_t stepFrame = 0;
    bool fighting = false;
    bool pausedBefore = true;
    bool paused = false;
    std::int32_t reason = -1;
    ObjectId target = kInvalidObjectId;
    ObjectId wreckerCopy = kInvalidObjectId;
    const auto next = [&](Step to) {
        step = to;
        stepFrame = Zel::GetFramesDrawn();
    };
    const auto framesInStep = [&] { return Zel::GetFramesDrawn() - stepFrame; };
    m_hooks.step = [&] {
        if (step == Step::Done || Zel::GetFramesDrawn() >= 400) {
            m_hooks.action = ScriptedHooks::Action::QuitMessage;
            return;
        }
        const std::optional<RunningGame> game = ShownQuay();
        if (!game)
            return;
        CClientExoApp& client = *game->client;
        const CQVSCreature* const wrecker =
            game->server->FindCreature(game->server->GetModule()->GetObjectByTag(CExoText("tw_wrecker"), 0));
        ASSERT_NE(wrecker, nullptr);
        wreckerCopy = CClientExoApp::ServerToClientObjectId(wrecker->GetId());
        switch (step) {
        case Step::Enter:
            if (client.GetCreatureById(wreckerCopy) == nullptr)
                return;
            ASSERT_TRUE(client.GetMessage()->SendInputAttack(wreckerCopy, 0));
            next(Step::Fighting);
            return;
        case Step::Fighting:
            fighting = client.GetCore()->combatCameraOn != 0;
            if (!fighting) {
                if (framesInStep() > 200)
                    next(Step::Done);
                return;
            }
            pausedBefore = client.IsPlayerPaused();
            PushKey(SDLK_e);
            next(Step::Key);
            return;
        case Step::Key:
            paused = client.IsPlayerPaused();
            if (!paused && framesInStep() < 10)
                return;
            reason = client.GetCore()->pauseReason;
            target = client.GetCore()->selectedTarget;
            next(Step::Done);
            return;
        case Step::Done:
            return;
        }
    };
    const GuiDisplay display;
    RunEntry(ScriptedHooks::Action::None);
    ASSERT_TRUE(fighting) << "the attack starts a fight";
    EXPECT_FALSE(pausedBefore);
    EXPECT_TRUE(paused) << "the key pauses the fight";
    EXPECT_EQ(reason, 8) << "for the new target";
    EXPECT_EQ(target, wreckerCopy) << "the one hostile in reach";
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
    bool freeLookBehaviour = false;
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
            freeLookBehaviour = client.GetModule()->GetCameraBehavior<CQVCameraFreeLook>() != nullptr;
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
    EXPECT_TRUE(freeLookBehaviour) << "the camera looks freely";
    ExpectCoatAt(tga, coatPoint, "free look shows the traveller");
    EXPECT_EQ(cameraAfter, CQVCModule::kCameraModeStick) << "the camera is given back";
    EXPECT_EQ(inputAfter, CClientAppCore::kInputModeGame);
}

} // namespace

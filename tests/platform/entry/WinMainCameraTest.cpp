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

// Walked by the player's keys round the north of the old customs arch's
// pillar and down its east side, a finger turning the camera at each
// corner, the traveller ends east of the pillar facing east: the pillar
// stands between him and where the stick would put the camera. The camera
// keeps to his side of it, and the middle of the frame shows him, not the
// stone.
TEST_F(WinMainTest, WalkedWithThePillarBetweenTheCameraKeepsToHisSideAndTheFrameShowsHim)
{
    Zel::SetBundleResourceFolder("");
    m_hooks.pumpMicroseconds = 100000;
    m_hooks.passToGameHooks = true;
    const std::string shotName = "{kApplicationSupportFolderType}\\pillarshot";
    // Each leg: the heading the camera turns to, then W held until the
    // traveller is past the mark along it. North of the cellar grating
    // (x 6-7, y 4.5-7.5), east along the quay north of the pillar (x 14-16,
    // y 3-7), south down its east side and a last step east.
    struct Leg {
        float heading;
        float mark;
    };
    const std::array<Leg, 4> legs{Leg{90.0f, 9.0f}, Leg{0.0f, 17.5f}, Leg{270.0f, -5.5f}, Leg{0.0f, 17.9f}};
    const auto along = [](const Vector& at, float heading) {
        return heading == 90.0f ? at.y : heading == 270.0f ? -at.y : at.x;
    };
    enum class Step { Enter, Turn, Walk, Rest, Wall, Shot, Done };
    Step step = Step::Enter;
    std::size_t leg = 0;
    std::uint64_t stepFrame = 0;
    // A finger turns the camera at each corner.
    FingerTurn turn;
    Vector lastAt{};
    int stillFrames = 0;
    Vector eye{};
    Vector at{};
    float stickDistance = 0.0f;
    float hisDistance = 0.0f;
    bool fought = false;
    std::array<int, 2> coatPoint{-1, -1};
    std::string tga;
    std::string stuck;
    const auto next = [&](Step to) {
        step = to;
        stepFrame = Zel::GetFramesDrawn();
    };
    m_hooks.step = [&] {
        if (step == Step::Done || Zel::GetFramesDrawn() >= 1500) {
            m_hooks.action = ScriptedHooks::Action::QuitMessage;
            return;
        }
        const std::optional<RunningGame> game = ShownQuay();
        if (!game)
            return;
        CClientExoApp& client = *game->client;
        CQVCameraOnAStick* const stick = client.GetModule()->GetStickCamera();
        fought = fought || client.IsInCombat();
        const Vector position = game->traveller->GetPosition();
        switch (step) {
        case Step::Enter:
            // His start walk done, the camera settled behind him.
            if (stepFrame == 0)
                stepFrame = Zel::GetFramesDrawn();
            if (Zel::GetFramesDrawn() < stepFrame + 20 || game->traveller->GetQueuedActionCount() != 0 ||
                stick == nullptr)
                return;
            // Left Shift, held throughout, walks him rather than runs, so
            // that each leg ends close to its mark.
            PushKeyState(SDLK_LSHIFT, true);
            next(Step::Turn);
            return;
        case Step::Turn:
            if (stick == nullptr)
                return;
            if (turn.Step(stick->GetFacing(), legs[leg].heading)) {
                PushKeyState(SDLK_w, true);
                next(Step::Walk);
                return;
            }
            if (Zel::GetFramesDrawn() > stepFrame + 200) {
                stuck = "the camera did not turn to heading " + std::to_string(legs[leg].heading);
                next(Step::Done);
            }
            return;
        case Step::Walk:
            if (along(position, legs[leg].heading) < legs[leg].mark && Zel::GetFramesDrawn() < stepFrame + 300)
                return;
            if (along(position, legs[leg].heading) < legs[leg].mark)
                stuck = "leg " + std::to_string(leg) + " ended short, at " + std::to_string(position.x) + ", " +
                        std::to_string(position.y);
            PushKeyState(SDLK_w, false);
            lastAt = position;
            stillFrames = 0;
            next(Step::Rest);
            return;
        case Step::Rest:
            stillFrames = std::hypot(position.x - lastAt.x, position.y - lastAt.y) < 1e-4f ? stillFrames + 1 : 0;
            lastAt = position;
            if (stillFrames < 3)
                return;
            if (!stuck.empty()) {
                next(Step::Done);
                return;
            }
            ++leg;
            if (leg == legs.size())
                PushKeyState(SDLK_LSHIFT, false);
            next(leg < legs.size() ? Step::Turn : Step::Wall);
            return;
        case Step::Wall: {
            // The camera's wall collision pulls it in to his side of the
            // pillar.
            eye = client.GetModule()->GetCamera()->GetPosition();
            if (eye.x <= 16.0f && Zel::GetFramesDrawn() < stepFrame + 100)
                return;
            at = game->shown->GetPosition();
            stickDistance = stick != nullptr ? stick->GetDistance() : 0.0f;
            hisDistance = game->shown->GetCameraDistance();
            coatPoint = WindowPointOf(client, at + Vector{0.0f, 0.0f, 0.9f});
            client.RequestScreenshot(CExoText(shotName.c_str()));
            next(Step::Shot);
            return;
        }
        case Step::Shot:
            if (Zel::GetFramesDrawn() < stepFrame + 2)
                return;
            tga = TakeScreenshotFile(shotName);
            next(Step::Done);
            return;
        case Step::Done:
            return;
        }
    };
    const GuiDisplay display;
    RunEntry(ScriptedHooks::Action::None);
    ASSERT_TRUE(stuck.empty()) << stuck;
    ASSERT_EQ(leg, legs.size()) << "every leg walked";
    EXPECT_FALSE(fought) << "no fight on the way";
    EXPECT_GT(at.x, 18.0f) << "he stands east of the pillar";
    EXPECT_NEAR(at.y, 5.0f, 0.6f);
    EXPECT_LT(eye.x, at.x) << "the camera is behind him";
    EXPECT_GT(eye.x, 16.0f) << "on his side of the pillar";
    EXPECT_LT(stickDistance, 0.9f * hisDistance) << "pulled in from his camera distance";
    ExpectCoatAt(tga, coatPoint, "the frame shows him");
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(Zel::FindWindowRecord(Zel::GetMainWindow())->sdlWindow, &width, &height);
    EXPECT_NEAR(coatPoint[0], width / 2, width / 8) << "in the middle of the frame";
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

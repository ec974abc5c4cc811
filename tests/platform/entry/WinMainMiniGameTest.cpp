// The demo's harbour race through the program's entry: every input is an
// SDL event the program reads as it would from the player's mouse, keys or
// fingers.
#include <gtest/gtest.h>

#include <AL/al.h>
#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "client/CClientExoApp.h"
#include "client/CQVCAnimBase.h"
#include "client/CQVCDoor.h"
#include "client/CQVCModule.h"
#include "minigames/CQVMiniGame.h"
#include "minigames/CQVMiniGameObject.h"
#include "minigames/CQVTrackFollower.h"
#include "platform/entry/WinMainFixture.h"
#include "render/scene/Camera.h"
#include "render/scene/Gob.h"

namespace {

using namespace Zel::EntryTest;

// From the quay's start the player clicks the boathouse door twice (the
// first click selects it, the second opens it: the traveller walks up and
// opens it) and walks through it by the forward key; the harbour race
// loads and takes the input (mode 1). A finger dragged right steers the
// skiff against the side of its lane, which holds it three metres out; one
// dragged left brings it back behind the customs cutter (each finger going
// down fires the bow gun too). The screenshot shows the skiff's red and
// the cutter's blue where the camera puts them, and the sound listener
// stands between the camera and the skiff. Space fires the bow gun until
// the cutter, hit four times, plays its end and leaves the race. At the
// channel's end the race is over and the traveller is back on the quay;
// the race's scripts ran in the order of their events, as the server's log
// shows them.
TEST_F(WinMainTest, TheBoathouseDoorLeadsToTheHarbourRaceWhereTheSkiffSteersAndSinksTheCutter)
{
    Zel::SetBundleResourceFolder("");
    WriteSettings("[Game Options]\nEnableReleaseLogging=1\n");
    m_hooks.pumpMicroseconds = 100000;
    m_hooks.passToGameHooks = true;
    const std::string shotName = "{kApplicationSupportFolderType}\\raceshot";
    enum class Stage { Enter, Over, Press, Release, Pressed, Opening, Walk, Right, Left, Shot, Fire, Back, Done };
    Stage stage = Stage::Enter;
    std::uint64_t stageFrame = 0;
    int presses = 0;
    std::array<int, 2> doorPoint{0, 0};
    bool doorOpened = false;
    std::int32_t raceMode = -1;
    float widest = 0.0f;
    float rightmost = -100.0f;
    std::int32_t cutterIndex = CQVMiniGameObjectTable::kNoObject;
    std::array<int, 2> skiffPoint{-1, -1};
    std::array<int, 2> cutterPoint{-1, -1};
    std::string tga;
    Vector listenerExpected;
    std::array<ALfloat, 3> listener{};
    int shotsFired = 0;
    bool cutterGone = false;
    bool backOnQuay = false;
    std::string log;
    // The finger's steering drags start at the middle of the screen.
    constexpr int kFingerX = 512;
    constexpr int kFingerY = 600;
    constexpr int kDrag = 200;
    const auto next = [&](Stage to) {
        stage = to;
        stageFrame = Zel::GetFramesDrawn();
    };
    const auto framesIn = [&] { return Zel::GetFramesDrawn() - stageFrame; };
    m_hooks.step = [&] {
        if (stage == Stage::Done || Zel::GetFramesDrawn() >= 900) {
            m_hooks.action = ScriptedHooks::Action::QuitMessage;
            return;
        }
        const std::optional<RunningGame> game = FindRunningGame();
        // The race plays without the traveller's copy as the player's
        // creature.
        if (!game || game->traveller == nullptr || (stage < Stage::Walk && game->shown == nullptr))
            return;
        CClientExoApp& client = *game->client;
        CQVCModule* const module = client.GetModule();
        if (module == nullptr || module->GetCamera() == nullptr)
            return;
        CQVMiniGame* const race = RunningRace(client);
        if (race != nullptr) {
            const float x = race->GetPlayer()->GetOffset().x;
            widest = std::max(widest, std::abs(x));
            rightmost = std::max(rightmost, x);
        }
        switch (stage) {
        case Stage::Enter: {
            CQVCObject* const door = FindCopyByTag(client, "tw_boathouse_door");
            if (door == nullptr || game->shown->GetModelPart(CQVCAnimBase::kPartModel) == nullptr)
                return;
            if (stageFrame == 0)
                stageFrame = Zel::GetFramesDrawn();
            if (framesIn() < 20)
                return;
            next(Stage::Over);
            return;
        }
        case Stage::Over: {
            // The middle of the door's leaf.
            doorPoint = WindowPointOf(client, FindCopyByTag(client, "tw_boathouse_door")->GetPosition() +
                                                  Vector{0.0f, 0.0f, 0.8f});
            SDL_Event motion = MouseEvent(SDL_MOUSEMOTION, doorPoint[0], doorPoint[1]);
            SDL_PushEvent(&motion);
            next(Stage::Press);
            return;
        }
        case Stage::Press:
        case Stage::Release: {
            if (framesIn() < 2)
                return;
            const bool down = stage == Stage::Press;
            SDL_Event event = MouseEvent(down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP, doorPoint[0], doorPoint[1]);
            event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
            SDL_PushEvent(&event);
            presses += down ? 0 : 1;
            next(down ? Stage::Release : Stage::Pressed);
            return;
        }
        case Stage::Pressed:
            if (framesIn() < 3)
                return;
            next(presses < 2 ? Stage::Over : Stage::Opening);
            return;
        case Stage::Opening: {
            CQVCObject* const door = FindCopyByTag(client, "tw_boathouse_door");
            const bool open = door != nullptr && door->AsClientDoor() != nullptr && door->AsClientDoor()->IsOpen();
            if (!open || game->traveller->GetQueuedActionCount() != 0) {
                EXPECT_LT(framesIn(), 200u) << "the traveller opens the door";
                if (framesIn() >= 200)
                    next(Stage::Done);
                return;
            }
            doorOpened = true;
            // Frames for the camera to come round behind him, facing the door.
            if (framesIn() < 25)
                return;
            const Vector towards = door->GetPosition() - game->shown->GetPosition();
            const Vector forward = GroundForward(*module->GetCamera(), game->shown->GetPosition());
            PushKeyState(forward.x * towards.x + forward.y * towards.y >= 0.0f ? SDLK_w : SDLK_s, true);
            next(Stage::Walk);
            return;
        }
        case Stage::Walk:
            if (race == nullptr) {
                EXPECT_LT(framesIn(), 300u) << "the race loads behind the door";
                if (framesIn() >= 300)
                    next(Stage::Done);
                return;
            }
            PushKeyState(SDLK_w, false);
            PushKeyState(SDLK_s, false);
            raceMode = client.GetInputMode();
            ASSERT_GT(race->GetEnemyCount(), 0);
            cutterIndex = race->GetEnemy(0)->GetIndex();
            PushTouch(SDL_FINGERDOWN, kFingerX, kFingerY);
            PushTouch(SDL_FINGERMOTION, kFingerX + kDrag / 2, kFingerY);
            PushTouch(SDL_FINGERMOTION, kFingerX + kDrag, kFingerY);
            next(Stage::Right);
            return;
        case Stage::Right:
            // Held right for a second and a half: against the lane's side.
            if (framesIn() < 15)
                return;
            PushTouch(SDL_FINGERUP, kFingerX + kDrag, kFingerY);
            PushTouch(SDL_FINGERDOWN, kFingerX, kFingerY);
            PushTouch(SDL_FINGERMOTION, kFingerX - kDrag / 2, kFingerY);
            PushTouch(SDL_FINGERMOTION, kFingerX - kDrag, kFingerY);
            next(Stage::Left);
            return;
        case Stage::Left: {
            if (race == nullptr || race->GetPlayer()->GetOffset().x > 0.3f)
                return;
            PushTouch(SDL_FINGERUP, kFingerX - kDrag, kFingerY);
            next(Stage::Shot);
            return;
        }
        case Stage::Shot: {
            if (race == nullptr || race->GetEnemy(0) == nullptr)
                return;
            if (framesIn() < 2)
                return;
            if (framesIn() == 2) {
                // The middles of the two boats' decks.
                skiffPoint = WindowPointOf(client, race->GetPlayer()->GetPosition() + Vector{0.0f, 0.0f, 0.45f});
                cutterPoint = WindowPointOf(client, race->GetEnemy(0)->GetPosition() + Vector{0.0f, 0.0f, 0.95f});
                client.RequestScreenshot(CExoText(shotName.c_str()));
                const Vector eye = race->GetCamera()->GetPosition();
                listenerExpected = eye + (race->GetPlayer()->GetPosition() - eye) * 0.75f;
                alGetListenerfv(AL_POSITION, listener.data());
                return;
            }
            if (framesIn() < 4)
                return;
            tga = TakeScreenshotFile(shotName);
            next(Stage::Fire);
            return;
        }
        case Stage::Fire:
            if (race == nullptr)
                return;
            if (GetMiniGameObjectTable().GetObject(cutterIndex) == nullptr && race->GetEnemyCount() == 0) {
                cutterGone = true;
                next(Stage::Back);
                return;
            }
            if (framesIn() > 60) {
                ADD_FAILURE() << "the cutter was not sunk";
                next(Stage::Done);
                return;
            }
            if (framesIn() % 4 == 0) {
                PushKey(SDLK_SPACE, " ");
                ++shotsFired;
            }
            return;
        case Stage::Back:
            if (module->GetMiniGame() != nullptr || module->GetModuleName() != CExoText("zel_tidewater")) {
                if (framesIn() > 400) {
                    ADD_FAILURE() << "the race did not end";
                    next(Stage::Done);
                }
                return;
            }
            backOnQuay = true;
            {
                // The server's log, which takes the scripts' printed lines.
                std::ifstream file(std::filesystem::path(std::getenv("XDG_DATA_HOME")) / "Zerun" / "logs" /
                                   "qvserver.txt");
                log.assign(std::istreambuf_iterator<char>(file), {});
            }
            next(Stage::Done);
            return;
        case Stage::Done:
            return;
        }
    };
    const GuiDisplay display;
    RunEntry(ScriptedHooks::Action::None);
    EXPECT_TRUE(doorOpened) << "the door's copy opened";
    EXPECT_EQ(raceMode, CClientAppCore::kInputModeMiniGame) << "the race has the input";
    EXPECT_NEAR(rightmost, 3.0f, 0.01f) << "steered right against the lane's side";
    EXPECT_LE(widest, 3.0f + 1e-4f) << "never out of the lane";
    EXPECT_TRUE(cutterGone) << "the cutter's end took it out of the race after " << shotsFired << " presses";
    EXPECT_TRUE(backOnQuay) << "the race's end brought the traveller back to the quay";
    EXPECT_NEAR(listener[0], listenerExpected.x, 0.05f) << "the listener follows the skiff";
    EXPECT_NEAR(listener[1], listenerExpected.y, 0.05f);
    EXPECT_NEAR(listener[2], listenerExpected.z, 0.05f);
    // The skiff's red and the cutter's blue.
    ASSERT_GT(tga.size(), 18u);
    const int height = static_cast<unsigned char>(tga[14]) | static_cast<unsigned char>(tga[15]) << 8;
    const std::array<int, 3> skiff = TgaPixel(tga, height - 1 - skiffPoint[1], skiffPoint[0]);
    EXPECT_GT(skiff[2], skiff[0] + 80) << "the skiff's red at " << skiffPoint[0] << ", " << skiffPoint[1];
    EXPECT_GT(skiff[2], skiff[1] + 80);
    const std::array<int, 3> cutter = TgaPixel(tga, height - 1 - cutterPoint[1], cutterPoint[0]);
    EXPECT_GT(cutter[0], cutter[2] + 80) << "the cutter's blue at " << cutterPoint[0] << ", " << cutterPoint[1];
    EXPECT_GT(cutter[0], cutter[1] + 60);
    // The scripts: the skiff's and the cutter's creation, the gun, the lane's
    // halfway mark and its end.
    const std::size_t start = log.find("tw_race_start");
    const std::size_t rival = log.find("tw_race_rival");
    const std::size_t fire = log.find("tw_race_fire");
    const std::size_t half = log.find("tw_race_half");
    const std::size_t end = log.find("tw_race_end");
    ASSERT_NE(end, std::string::npos);
    EXPECT_LT(start, rival);
    EXPECT_LT(rival, fire);
    EXPECT_LT(fire, half);
    EXPECT_LT(half, end);
    // What the scripts read of the race: each vessel's hit points, the
    // lane's event.
    EXPECT_NE(log.find("the skiff is on the water with 100 hit points"), std::string::npos);
    EXPECT_NE(log.find("the customs cutter is ahead with 40 hit points"), std::string::npos);
    EXPECT_NE(log.find("halfway up the channel (half)"), std::string::npos);
}

} // namespace

// The player's own input on the running quay, through the program's entry:
// every input is an SDL event the program reads as it would from the
// player's mouse, keys or fingers: pointing, clicks and taps on the
// harbourmaster, walking by a held key and a finger's drag, the screenshot
// key, the quick save and the quick load.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCAmbientSound.h"
#include "client/CQVCAnimBase.h"
#include "client/CQVCArea.h"
#include "client/CQVCCreature.h"
#include "client/CQVCModule.h"
#include "datatools/GuiDirectorData.h"
#include "exobase/CExoPathAliases.h"
#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiInGameDirector.h"
#include "gui/ingame/CQVGuiMainInterface.h"
#include "platform/entry/GameMain.h"
#include "platform/entry/WinMainFixture.h"
#include "render/scene/Camera.h"
#include "render/scene/Gob.h"
#include "render/textures/TextureFiles.h"
#include "server/app/CAppLoadRequest.h"
#include "server/app/CQVSModule.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSAmbientSound.h"
#include "server/world/CQVSArea.h"

namespace {

using namespace Zel::EntryTest;

float Dot2(const Vector& a, const Vector& b)
{
    return a.x * b.x + a.y * b.y;
}

// One walk by the player's input: where the traveller stood on the server
// and in the client's scene when it began, the camera's forward then, and
// where he stood once he came to rest.
struct InputWalk {
    Vector serverFrom;
    Vector shownFrom;
    Vector forward;
    Vector serverTo;
    Vector shownTo;
    bool ended = false;
};

// Its traveller's gob; the copy's own place until the model comes.
Vector ShownPosition(const CQVCCreature& shown)
{
    const Gob* const body = shown.GetModelPart(CQVCAnimBase::kPartModel);
    return body != nullptr ? body->GetPosition() : shown.GetPosition();
}

// The walk advanced along the direction, on the server and in the scene,
// and strayed little from it.
void ExpectWalkedAlong(const InputWalk& walk, const Vector& direction, const char* what)
{
    SCOPED_TRACE(what);
    ASSERT_TRUE(walk.ended) << "the traveller came to rest";
    const Vector server = walk.serverTo - walk.serverFrom;
    const Vector shown = walk.shownTo - walk.shownFrom;
    EXPECT_GT(Dot2(server, direction), 0.3f) << "the server's traveller went that way";
    EXPECT_GT(Dot2(shown, direction), 0.3f) << "his gob went that way";
    const Vector side{-direction.y, direction.x, 0.0f};
    EXPECT_LT(std::abs(Dot2(server, side)), 0.35f * Dot2(server, direction)) << "straight that way";
    EXPECT_NEAR(walk.shownTo.x, walk.serverTo.x, 0.1f) << "the gob stands where the server put him";
    EXPECT_NEAR(walk.shownTo.y, walk.serverTo.y, 0.1f);
}

// A held W walks the traveller from the start along the camera's forward
// (east, the way he faces), and once it is let go a finger dragged up the
// screen walks him on the same way; both on the server and in the client's
// scene. Left Shift, held throughout, makes him walk rather than run, so
// that the two walks' last steps end short of the cellar grating. The
// screenshot then shows his ochre coat where the camera shows his new place.
TEST_F(WinMainTest, AHeldForwardKeyAndAFingersDragWalkTheTravellerAlongTheCamerasForward)
{
    Zel::SetBundleResourceFolder("");
    m_hooks.pumpMicroseconds = 50000;
    m_hooks.passToGameHooks = true;
    const std::string shotName = "{kApplicationSupportFolderType}\\walkshot";
    enum class Step { Enter, Key, KeyRest, Drag, DragRest, Shot, Done };
    Step step = Step::Enter;
    std::uint64_t stepFrame = 0;
    InputWalk byKey;
    InputWalk byDrag;
    Vector lastServer{};
    int stillFrames = 0;
    std::array<int, 2> coatPoint{-1, -1};
    std::string tga;
    // How far a walk goes before its input ends: well short of the cellar
    // grating 2 m east of the start.
    constexpr float kWalkFar = 0.2f;
    const auto begin = [&](InputWalk& walk, const RunningGame& game) {
        walk.serverFrom = game.traveller->GetPosition();
        walk.shownFrom = ShownPosition(*game.shown);
        walk.forward = GroundForward(*game.client->GetModule()->GetCamera(), walk.shownFrom);
        lastServer = walk.serverFrom;
        stillFrames = 0;
    };
    // True once the traveller stood still for three frames; the walk's end
    // is then kept.
    const auto rested = [&](InputWalk& walk, const RunningGame& game) {
        const Vector at = game.traveller->GetPosition();
        stillFrames = std::hypot(at.x - lastServer.x, at.y - lastServer.y) < 1e-4f ? stillFrames + 1 : 0;
        lastServer = at;
        if (stillFrames < 3)
            return false;
        walk.serverTo = at;
        walk.shownTo = ShownPosition(*game.shown);
        walk.ended = true;
        return true;
    };
    const auto next = [&](Step to) {
        step = to;
        stepFrame = Zel::GetFramesDrawn();
    };
    m_hooks.step = [&] {
        if (step == Step::Done || Zel::GetFramesDrawn() >= 600) {
            m_hooks.action = ScriptedHooks::Action::QuitMessage;
            return;
        }
        const std::optional<RunningGame> game = FindRunningGame();
        if (!game || game->traveller == nullptr || game->shown == nullptr ||
            game->shown->GetModelPart(CQVCAnimBase::kPartModel) == nullptr ||
            game->client->GetModule()->GetCamera() == nullptr)
            return;
        const InputWalk& current = step == Step::Drag ? byDrag : byKey;
        const float advanced = Dot2(game->traveller->GetPosition() - current.serverFrom, current.forward);
        // The finger's way up the screen, from below the middle.
        constexpr int kFingerX = 512;
        constexpr int kFingerFromY = 560;
        constexpr int kFingerToY = 400;
        switch (step) {
        case Step::Enter:
            // Frames for the camera to settle behind him.
            if (stepFrame == 0)
                stepFrame = Zel::GetFramesDrawn();
            if (Zel::GetFramesDrawn() < stepFrame + 20)
                return;
            begin(byKey, *game);
            PushKeyState(SDLK_LSHIFT, true);
            PushKeyState(SDLK_w, true);
            next(Step::Key);
            return;
        case Step::Key:
            if (advanced < kWalkFar && Zel::GetFramesDrawn() < stepFrame + 100)
                return;
            PushKeyState(SDLK_w, false);
            next(Step::KeyRest);
            return;
        case Step::KeyRest:
            if (!rested(byKey, *game))
                return;
            begin(byDrag, *game);
            PushTouch(SDL_FINGERDOWN, kFingerX, kFingerFromY);
            PushTouch(SDL_FINGERMOTION, kFingerX, (kFingerFromY + kFingerToY) / 2);
            PushTouch(SDL_FINGERMOTION, kFingerX, kFingerToY);
            next(Step::Drag);
            return;
        case Step::Drag:
            if (advanced < kWalkFar && Zel::GetFramesDrawn() < stepFrame + 100)
                return;
            PushTouch(SDL_FINGERUP, kFingerX, kFingerToY);
            next(Step::DragRest);
            return;
        case Step::DragRest:
            if (!rested(byDrag, *game))
                return;
            PushKeyState(SDLK_LSHIFT, false);
            coatPoint = WindowPointOf(*game->client, byDrag.shownTo + Vector{0.0f, 0.0f, 0.9f});
            game->client->RequestScreenshot(CExoText(shotName.c_str()));
            next(Step::Shot);
            return;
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
    EXPECT_NEAR(byKey.forward.x, 1.0f, 0.05f) << "the camera looks east along the quay, as he faces";
    ExpectWalkedAlong(byKey, byKey.forward, "the held key: the camera's forward");
    ExpectWalkedAlong(byDrag, byDrag.forward, "the finger's drag up the screen: the camera's forward");
    EXPECT_LT(byDrag.serverTo.x, 5.9f) << "short of the cellar grating";
    ASSERT_EQ(step, Step::Done);
    ExpectCoatAt(tga, coatPoint, "his new place");
}

// The file of a name in the folder the screenshots go to.
std::filesystem::path ScreenshotFile(const char* name)
{
    char path[Zel::kMaxPathBuffer];
    return Zel::TranslateWindowsPathChecked(GetTGAFilePath(name).c_str(), path, sizeof path)
               ? std::filesystem::path(path)
               : std::filesystem::path();
}

// With screenshots on in the options, the screenshot key (SysRq: the key
// table gives Print Screen no DirectInput key) writes the frame under the
// first free name of the count: "Zerun0000.tga" is there already, so the
// picture is "Zerun0000a.tga", and it shows the traveller where the camera
// shows him.
TEST_F(WinMainTest, TheScreenshotKeyWritesTheFrameUnderTheFirstFreeName)
{
    Zel::SetBundleResourceFolder("");
    WriteSettings("[Game Options]\nEnableScreenShot=1\n");
    m_hooks.pumpMicroseconds = 100000;
    m_hooks.passToGameHooks = true;
    const std::filesystem::path taken = ScreenshotFile("Zerun0000.tga");
    const std::filesystem::path next = ScreenshotFile("Zerun0000a.tga");
    ASSERT_FALSE(taken.empty());
    std::error_code ignored;
    std::filesystem::remove(next, ignored);
    std::ofstream(taken) << "an earlier picture";
    enum class Step { Enter, Key, Done };
    Step step = Step::Enter;
    std::uint64_t stepFrame = 0;
    std::array<int, 2> coatPoint{-1, -1};
    std::string tga;
    m_hooks.step = [&] {
        if (step == Step::Done || Zel::GetFramesDrawn() >= 300) {
            m_hooks.action = ScriptedHooks::Action::QuitMessage;
            return;
        }
        const std::optional<RunningGame> game = FindRunningGame();
        if (!game || game->traveller == nullptr || game->shown == nullptr ||
            game->shown->GetModelPart(CQVCAnimBase::kPartModel) == nullptr ||
            game->client->GetModule()->GetCamera() == nullptr)
            return;
        switch (step) {
        case Step::Enter:
            // Frames for the camera to settle behind him.
            if (stepFrame == 0)
                stepFrame = Zel::GetFramesDrawn();
            if (Zel::GetFramesDrawn() < stepFrame + 20)
                return;
            coatPoint = WindowPointOf(*game->client, ShownPosition(*game->shown) + Vector{0.0f, 0.0f, 0.9f});
            PushKey(SDLK_SYSREQ);
            step = Step::Key;
            stepFrame = Zel::GetFramesDrawn();
            return;
        case Step::Key:
            if (!std::filesystem::exists(next) && Zel::GetFramesDrawn() < stepFrame + 20)
                return;
            {
                std::ifstream file(next, std::ios::binary);
                tga.assign(std::istreambuf_iterator<char>(file), {});
            }
            step = Step::Done;
            return;
        case Step::Done:
            return;
        }
    };
    const GuiDisplay display;
    RunEntry(ScriptedHooks::Action::None);
    std::ifstream earlier(taken);
    const std::string earlierText(std::istreambuf_iterator<char>(earlier), {});
    std::filesystem::remove(taken, ignored);
    std::filesystem::remove(next, ignored);
    ASSERT_EQ(step, Step::Done);
    EXPECT_EQ(earlierText, "an earlier picture") << "the taken name is left alone";
    ExpectCoatAt(tga, coatPoint, "the picture of the quay");
}

// Going to the background writes the quick save, save 0 "QUICKSAVE"; so
// does a tap on the heads-up display's quick-save button, and F5; F9 at once
// is held back; F9 a second later loads the quick save: the traveller, walked
// on since, stands again where he was saved, and the frame shows him there.
TEST_F(WinMainTest, TheBackgroundTheQuickSaveButtonAndF5QuickSaveAndF9ASecondLaterLoadsTheQuickSaveBack)
{
    Zel::SetBundleResourceFolder("");
    m_hooks.pumpMicroseconds = 100000;
    m_hooks.passToGameHooks = true;
    const std::string shotName = "{kApplicationSupportFolderType}\\quickloadshot";
    enum class Step { Enter, FadedIn, LiftFinger, Tapped, Saving, EarlyLoad, Walking, Load, Loaded, Shot, Done };
    Step step = Step::Enter;
    std::uint64_t stepFrame = 0;
    std::filesystem::path saveFolder;
    bool saveWritten = false;
    bool backgroundSaveWritten = false;
    bool tapSaveWritten = false;
    std::array<int, 2> quickSaveButton{};
    std::uint64_t framesToEarlyLoad = 0;
    bool earlyLoadStarted = false;
    bool loadStarted = false;
    Vector savedAt{};
    Vector walkedTo{};
    Vector loadedAt{};
    std::array<int, 2> coatPoint{-1, -1};
    std::string tga;
    QuayWalk walk;
    const auto next = [&](Step to) {
        step = to;
        stepFrame = Zel::GetFramesDrawn();
    };
    const auto framesInStep = [&] { return Zel::GetFramesDrawn() - stepFrame; };
    // A saved game's load runs, also inside a frame.
    m_hooks.observe = [&] {
        const CAppLoadRequest* const request = GetAppLoadRequest();
        if (request == nullptr || request->active == 0 || request->kind != CAppLoadRequest::kLoadSavedModule)
            return;
        if (step == Step::EarlyLoad || step == Step::Walking)
            earlyLoadStarted = true;
        if (step == Step::Load)
            loadStarted = true;
    };
    m_hooks.step = [&] {
        if (step == Step::Done || Zel::GetFramesDrawn() >= 900) {
            m_hooks.action = ScriptedHooks::Action::QuitMessage;
            return;
        }
        const std::optional<RunningGame> game = FindRunningGame();
        const bool shown = game && game->traveller != nullptr && game->shown != nullptr &&
                           game->shown->GetModelPart(CQVCAnimBase::kPartModel) != nullptr &&
                           game->client->GetModule()->GetCamera() != nullptr;
        switch (step) {
        case Step::Enter: {
            if (!shown)
                return;
            if (stepFrame == 0)
                stepFrame = Zel::GetFramesDrawn();
            if (framesInStep() < 10)
                return;
            char path[Zel::kMaxPathBuffer];
            const CExoText file =
                GetExoSystem()->GetPathAliases().ResolveFileName(CExoText("SAVES:000000 - QUICKSAVE\\savenfo"), 3);
            ASSERT_TRUE(Zel::TranslateWindowsPathChecked(file.GetChars(), path, sizeof path));
            saveFolder = std::filesystem::path(path).parent_path();
            std::error_code ignored;
            std::filesystem::remove_all(saveFolder, ignored);
            // The system sending the program to the background has the
            // quick save written there and then.
            SDL_Event background{};
            background.type = SDL_APP_DIDENTERBACKGROUND;
            SDL_PushEvent(&background);
            backgroundSaveWritten = std::filesystem::exists(saveFolder / "savegame.sav");
            std::filesystem::remove_all(saveFolder, ignored);
            next(Step::FadedIn);
            return;
        }
        case Step::FadedIn: {
            // The save hands control back with a fade from black, which
            // takes the taps until it clears.
            if (framesInStep() < 2 || game->client->GetInGameGuiDirector()->IsFading())
                return;
            // A finger on the heads-up display's quick-save button.
            CQVGuiMainInterface& hud = *game->client->GetInGameGuiDirector()->GetMainInterfacePanel();
            const CQVGuiExtent panel = hud.GetScreenRect();
            const CQVGuiExtent button = hud.GetQuickSaveButton().GetExtent();
            quickSaveButton = {panel.left + button.left + button.width / 2, panel.top + button.top + button.height / 2};
            PushTouch(SDL_FINGERDOWN, quickSaveButton[0], quickSaveButton[1]);
            next(Step::LiftFinger);
            return;
        }
        case Step::LiftFinger:
            if (framesInStep() < 2)
                return;
            PushTouch(SDL_FINGERUP, quickSaveButton[0], quickSaveButton[1]);
            next(Step::Tapped);
            return;
        case Step::Tapped: {
            tapSaveWritten = tapSaveWritten || std::filesystem::exists(saveFolder / "savegame.sav");
            // Past the second after that save, F5 saves again.
            if ((!tapSaveWritten && framesInStep() < 30) || framesInStep() < 15)
                return;
            std::error_code ignored;
            std::filesystem::remove_all(saveFolder, ignored);
            savedAt = game->traveller->GetPosition();
            PushKey(SDLK_F5);
            next(Step::Saving);
            return;
        }
        case Step::Saving:
            saveWritten = std::filesystem::exists(saveFolder);
            if (!saveWritten && framesInStep() < 30)
                return;
            // Still within the second after the quick save.
            framesToEarlyLoad = framesInStep();
            PushKey(SDLK_F9);
            next(Step::EarlyLoad);
            return;
        case Step::EarlyLoad:
            if (framesInStep() < 3)
                return;
            next(Step::Walking);
            return;
        case Step::Walking:
            if (!shown || !walk.Go(*game->client, *game->traveller, *game->shown))
                return;
            walkedTo = game->traveller->GetPosition();
            PushKey(SDLK_F9);
            next(Step::Load);
            return;
        case Step::Load: {
            // The load takes the walked world down and sets the saved one up.
            const bool back = shown && loadStarted &&
                              std::hypot(game->traveller->GetPosition().x - walkedTo.x,
                                         game->traveller->GetPosition().y - walkedTo.y) > 1.0f;
            if (!back) {
                if (framesInStep() > 400)
                    next(Step::Done);
                return;
            }
            next(Step::Loaded);
            return;
        }
        case Step::Loaded:
            // Frames for the camera to settle behind him.
            if (!shown || framesInStep() < 15)
                return;
            loadedAt = game->traveller->GetPosition();
            coatPoint = WindowPointOf(*game->client, ShownPosition(*game->shown) + Vector{0.0f, 0.0f, 0.9f});
            game->client->RequestScreenshot(CExoText(shotName.c_str()));
            next(Step::Shot);
            return;
        case Step::Shot:
            if (framesInStep() < 2)
                return;
            tga = TakeScreenshotFile(shotName);
            next(Step::Done);
            return;
        case Step::Done:
            return;
        }
    };
    const GuiDisplay display;
    // The program's start-up watches the system's lifecycle events.
    SDL_AddEventWatch(&AppLifecycleEventWatch, nullptr);
    RunEntry(ScriptedHooks::Action::None);
    SDL_DelEventWatch(&AppLifecycleEventWatch, nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(saveFolder, ignored);
    EXPECT_TRUE(backgroundSaveWritten) << "going to the background writes the quick save";
    EXPECT_TRUE(tapSaveWritten) << "the tap at " << quickSaveButton[0] << ", " << quickSaveButton[1]
                                << " writes the quick save";
    EXPECT_TRUE(saveWritten) << "F5 writes the quick save";
    EXPECT_LT(framesToEarlyLoad, 8u) << "the early F9 came within the second";
    EXPECT_FALSE(earlyLoadStarted) << "F9 within a second of F5 is held back";
    EXPECT_GT(std::hypot(walkedTo.x - savedAt.x, walkedTo.y - savedAt.y), 2.0f) << "he walked on";
    ASSERT_TRUE(loadStarted) << "F9 a second later loads the quick save";
    ASSERT_EQ(step, Step::Done);
    EXPECT_NEAR(loadedAt.x, savedAt.x, 0.05f) << "he stands where he was saved";
    EXPECT_NEAR(loadedAt.y, savedAt.y, 0.05f);
    ExpectCoatAt(tga, coatPoint, "the loaded quay shows him");
}

// What the pointer tests do to the harbourmaster once the traveller stands
// beside him: a press and a release on him, by the mouse or by a finger.
enum class Pointer { Mouse, Touch };

void PushPress(Pointer pointer, const std::array<int, 2>& at, bool down)
{
    if (pointer == Pointer::Touch) {
        PushTouch(down ? SDL_FINGERDOWN : SDL_FINGERUP, at[0], at[1]);
        return;
    }
    SDL_Event event = MouseEvent(down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP, at[0], at[1]);
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&event);
}

// The traveller walks up beside the harbourmaster (the commands' stand-in
// walk, clear of the grating and the needle), then the pointer goes over
// the harbourmaster and presses twice, each press released a frame later;
// after the second the script waits up to 60 frames for his talk. It keeps
// the target after each press and whether his talk began, with the
// conversation's owner; with the mouse, a screenshot of the cursor over him
// before each press.
class TwoPressesOnTheHarbourmaster {
public:
    TwoPressesOnTheHarbourmaster(ScriptedHooks& hooks, Pointer pointer) : m_hooks(hooks), m_pointer(pointer)
    {
        hooks.pumpMicroseconds = 100000;
        hooks.passToGameHooks = true;
        hooks.step = [this] { Step(); };
    }

    bool done = false;
    // The harbourmaster's server id and his copy's.
    ObjectId harbourmaster = kInvalidObjectId;
    ObjectId harbourmasterCopy = kInvalidObjectId;
    ObjectId targetAfterFirst = kInvalidObjectId;
    ObjectId targetAfterSecond = kInvalidObjectId;
    bool talked = false;
    ObjectId owner = kInvalidObjectId;
    // With the mouse: the frame before each press, and the GUI pointer then.
    std::array<std::string, 2> cursorShots;
    std::int32_t pointerX = -1;
    std::int32_t pointerY = -1;

private:
    static constexpr const char* kShotName = "{kApplicationSupportFolderType}\\cursorshot";

    enum class Stage { Enter, Walking, Settle, Over, Shot, Press, Release, Pressed, Done };

    void Next(Stage to)
    {
        m_stage = to;
        m_stageFrame = Zel::GetFramesDrawn();
    }
    std::uint64_t FramesInStage() const { return Zel::GetFramesDrawn() - m_stageFrame; }

    void Step()
    {
        if (m_stage == Stage::Done || Zel::GetFramesDrawn() >= 700) {
            m_hooks.action = ScriptedHooks::Action::QuitMessage;
            return;
        }
        const std::optional<RunningGame> game = FindRunningGame();
        if (!game || game->traveller == nullptr || game->shown == nullptr ||
            game->client->GetModule()->GetCamera() == nullptr)
            return;
        CClientExoApp& client = *game->client;
        const CQVSCreature* const serverHarbourmaster =
            game->server->FindCreature(game->server->GetModule()->GetObjectByTag(CExoText("tw_harbourmaster"), 0));
        ASSERT_NE(serverHarbourmaster, nullptr);
        harbourmaster = serverHarbourmaster->GetId();
        harbourmasterCopy = CClientExoApp::ServerToClientObjectId(harbourmaster);
        const CQVGuiInGameDirector* const director = client.GetInGameGuiDirector();
        ASSERT_NE(director, nullptr);
        const ObjectId target = client.GetCore()->selectedTarget;
        switch (m_stage) {
        case Stage::Enter:
            if (client.GetCreatureById(harbourmasterCopy) == nullptr)
                return;
            Next(Stage::Walking);
            [[fallthrough]];
        case Stage::Walking:
            if (!m_walk.Go(client, *game->traveller, *game->shown))
                return;
            Next(Stage::Settle);
            return;
        case Stage::Settle:
            // Frames for the camera to come round behind him.
            if (FramesInStage() < 15)
                return;
            Next(Stage::Over);
            [[fallthrough]];
        case Stage::Over:
            // His chest, where he stands now.
            m_at = WindowPointOf(client, serverHarbourmaster->GetPosition() + Vector{0.0f, 0.0f, 1.0f});
            if (m_pointer == Pointer::Touch) {
                Next(Stage::Press);
                return;
            }
            {
                SDL_Event motion = MouseEvent(SDL_MOUSEMOTION, m_at[0], m_at[1]);
                SDL_PushEvent(&motion);
            }
            Next(Stage::Shot);
            return;
        case Stage::Shot:
            // The cursor over him, once the pointer has come there.
            if (FramesInStage() < 3)
                return;
            client.GetGuiDirector()->GetPointerPosition(pointerX, pointerY);
            client.RequestScreenshot(CExoText(kShotName));
            Next(Stage::Press);
            return;
        case Stage::Press:
            if (FramesInStage() < 2)
                return;
            if (m_pointer == Pointer::Mouse)
                cursorShots[static_cast<std::size_t>(m_presses)] = TakeScreenshotFile(kShotName);
            PushPress(m_pointer, m_at, true);
            Next(Stage::Release);
            return;
        case Stage::Release:
            if (FramesInStage() < 1)
                return;
            PushPress(m_pointer, m_at, false);
            ++m_presses;
            Next(Stage::Pressed);
            return;
        case Stage::Pressed:
            if (m_presses == 1) {
                if (target != harbourmasterCopy && FramesInStage() < 20)
                    return;
                targetAfterFirst = target;
                Next(Stage::Over);
                return;
            }
            if (director->GetConversationEntriesShown() < 1 && FramesInStage() < 60)
                return;
            targetAfterSecond = target;
            talked = director->GetConversationEntriesShown() >= 1;
            owner = director->GetConversationOwner();
            done = true;
            Next(Stage::Done);
            return;
        case Stage::Done:
            return;
        }
    }

    ScriptedHooks& m_hooks;
    Pointer m_pointer;
    Stage m_stage = Stage::Enter;
    std::uint64_t m_stageFrame = 0;
    int m_presses = 0;
    QuayWalk m_walk;
    std::array<int, 2> m_at{0, 0};
};

// The screenshot shows the cursor's picture of the name at the pointer: the
// flat colour the demo's data gives it, inside the square that reaches
// right and down from the pointer's tip.
void ExpectCursorPicture(const std::string& tga, int pointerX, int pointerY, const std::string& name)
{
    SCOPED_TRACE(name);
    ASSERT_GT(tga.size(), 18u);
    const std::vector<DataTools::FlatPicture> pictures = DataTools::GuiDirectorPictures();
    const auto picture = std::find_if(pictures.begin(), pictures.end(),
                                      [&](const DataTools::FlatPicture& flat) { return flat.name == name; });
    ASSERT_NE(picture, pictures.end());
    const int height = static_cast<unsigned char>(tga[14]) | static_cast<unsigned char>(tga[15]) << 8;
    for (const int inside : {2, 9}) {
        const std::array<int, 3> pixel = TgaPixel(tga, height - 1 - (pointerY + inside), pointerX + inside);
        EXPECT_NEAR(pixel[2], picture->red, 12) << inside;
        EXPECT_NEAR(pixel[1], picture->green, 12) << inside;
        EXPECT_NEAR(pixel[0], picture->blue, 12) << inside;
    }
}

// A click of the mouse on the harbourmaster makes him the target; a second
// click on him, the target, runs his first action, talk: the traveller walks
// up, his talk begins and the in-game director names him its owner. The
// cursor over him, the target, shows the talk picture.
TEST_F(WinMainTest, AClickSelectsTheHarbourmasterAndASecondClickStartsHisTalk)
{
    Zel::SetBundleResourceFolder("");
    const GuiDisplay display;
    const TwoPressesOnTheHarbourmaster presses(m_hooks, Pointer::Mouse);
    RunEntry(ScriptedHooks::Action::None);
    ASSERT_TRUE(presses.done);
    EXPECT_EQ(presses.targetAfterFirst, presses.harbourmasterCopy) << "the first click selects him";
    EXPECT_TRUE(presses.talked) << "the second click starts his talk";
    EXPECT_EQ(presses.owner, presses.harbourmaster) << "the director names him the talk's owner";
    // Over him, nearby, the cursor selects; over him once he is the target,
    // it offers his first action, talk.
    ExpectCursorPicture(presses.cursorShots[0], presses.pointerX, presses.pointerY, "gui_mp_selectu");
    ExpectCursorPicture(presses.cursorShots[1], presses.pointerX, presses.pointerY, "gui_mp_talku");
}

// A touch never remembers the target it went down on, so a second tap on
// the harbourmaster selects him again rather than talking to him.
TEST_F(WinMainTest, TwoTouchesOnTheHarbourmasterOnlySelectHim)
{
    Zel::SetBundleResourceFolder("");
    const GuiDisplay display;
    const TwoPressesOnTheHarbourmaster presses(m_hooks, Pointer::Touch);
    RunEntry(ScriptedHooks::Action::None);
    ASSERT_TRUE(presses.done);
    EXPECT_EQ(presses.targetAfterFirst, presses.harbourmasterCopy) << "the first tap selects him";
    EXPECT_EQ(presses.targetAfterSecond, presses.harbourmasterCopy) << "and the second keeps him";
    EXPECT_FALSE(presses.talked) << "no talk begins";
}

// The drying net's row of "Placeables" lets the pointer through it: from
// the start, the pointer on one of its cords, in front of the net mender's
// basket, hovers the basket; the net itself is never the hover.
TEST_F(WinMainTest, ThePointerOnTheDryingNetHoversTheBasketBehindIt)
{
    Zel::SetBundleResourceFolder("");
    m_hooks.pumpMicroseconds = 100000;
    const GuiDisplay display;
    enum class Step { Enter, Over, Done };
    Step step = Step::Enter;
    std::uint64_t stepFrame = 0;
    ObjectId basket = kInvalidObjectId;
    ObjectId net = kInvalidObjectId;
    ObjectId hovered = kInvalidObjectId;
    m_hooks.step = [&] {
        if (step == Step::Done || Zel::GetFramesDrawn() >= 300) {
            m_hooks.action = ScriptedHooks::Action::QuitMessage;
            return;
        }
        const std::optional<RunningGame> game = FindRunningGame();
        if (!game || game->shown == nullptr || game->client->GetModule()->GetCamera() == nullptr)
            return;
        CClientExoApp& client = *game->client;
        const CQVCObject* const basketCopy = FindCopyByTag(client, "tw_basket");
        const CQVCObject* const netCopy = FindCopyByTag(client, "tw_net_rack");
        if (basketCopy == nullptr || netCopy == nullptr)
            return;
        basket = basketCopy->GetId();
        net = netCopy->GetId();
        switch (step) {
        case Step::Enter: {
            if (stepFrame == 0)
                stepFrame = Zel::GetFramesDrawn();
            if (Zel::GetFramesDrawn() < stepFrame + 20)
                return;
            // Where the line from the camera to the basket's middle crosses
            // the net, moved to the height of the cord nearest it.
            const Vector eye = client.GetModule()->GetCamera()->GetPosition();
            const Vector middle = basketCopy->GetPosition() + Vector{0.0f, 0.0f, 0.25f};
            const float across = (netCopy->GetPosition().x - eye.x) / (middle.x - eye.x);
            Vector onNet = eye + (middle - eye) * across;
            float cord = 0.48f;
            for (const float height : {0.98f, 1.48f})
                cord = std::abs(height - onNet.z) < std::abs(cord - onNet.z) ? height : cord;
            onNet.z = cord;
            const std::array<int, 2> at = WindowPointOf(client, onNet);
            SDL_Event motion = MouseEvent(SDL_MOUSEMOTION, at[0], at[1]);
            SDL_PushEvent(&motion);
            step = Step::Over;
            stepFrame = Zel::GetFramesDrawn();
            return;
        }
        case Step::Over:
            hovered = client.GetCore()->hoverId;
            if (hovered != basket && Zel::GetFramesDrawn() < stepFrame + 10)
                return;
            step = Step::Done;
            return;
        case Step::Done:
            return;
        }
    };
    RunEntry(ScriptedHooks::Action::None);
    ASSERT_EQ(step, Step::Done);
    EXPECT_NE(hovered, net) << "the net is never the hover";
    EXPECT_EQ(hovered, basket) << "the basket behind it is";
}

// The mooring bell's use script stops the quay's ambient sound: two clicks
// on the bell (select, then use) walk the traveller up to ring it, and the
// server's word reaches the client's area, whose ambient loop fades out.
TEST_F(WinMainTest, RingingTheMooringBellSilencesTheQuaysAmbientSound)
{
    Zel::SetBundleResourceFolder("");
    m_hooks.pumpMicroseconds = 100000;
    const GuiDisplay display;
    enum class Step { Enter, Hover, Select, Wait, Done };
    Step step = Step::Enter;
    std::uint64_t stepFrame = 0;
    std::array<int, 2> bellPoint{};
    ObjectId bell = kInvalidObjectId;
    bool onBefore = false;
    bool serverOff = false;
    bool clientOff = false;
    TimedMouse mouse;
    const auto next = [&](Step to) {
        step = to;
        stepFrame = Zel::GetFramesDrawn();
    };
    m_hooks.step = [&] {
        mouse.PushDue();
        if (step == Step::Done || Zel::GetFramesDrawn() >= 900) {
            m_hooks.action = ScriptedHooks::Action::QuitMessage;
            return;
        }
        const std::optional<RunningGame> game = FindRunningGame();
        if (!game || game->shown == nullptr || game->client->GetModule()->GetCamera() == nullptr)
            return;
        CClientExoApp& client = *game->client;
        CQVCObject* const bellCopy = FindCopyByTag(client, "tw_bell");
        CQVCArea* const area = client.GetModule()->GetArea();
        if (bellCopy == nullptr || area == nullptr)
            return;
        if (stepFrame == 0)
            stepFrame = Zel::GetFramesDrawn();
        switch (step) {
        case Step::Enter: {
            if (Zel::GetFramesDrawn() < stepFrame + 20)
                return;
            onBefore = area->GetAmbientSound().IsAmbientOn();
            bell = bellCopy->GetId();
            bellPoint = WindowPointOf(client, bellCopy->GetPosition() + Vector{0.0f, 0.0f, 0.4f});
            SDL_Event motion = MouseEvent(SDL_MOUSEMOTION, bellPoint[0], bellPoint[1]);
            SDL_PushEvent(&motion);
            next(Step::Hover);
            return;
        }
        case Step::Hover:
            if (client.GetCore()->hoverId != bell && Zel::GetFramesDrawn() < stepFrame + 10)
                return;
            mouse.Press(bellPoint[0], bellPoint[1]);
            next(Step::Select);
            return;
        case Step::Select:
            if (Zel::GetFramesDrawn() < stepFrame + 8)
                return;
            mouse.Press(bellPoint[0], bellPoint[1]);
            next(Step::Wait);
            return;
        case Step::Wait: {
            const CQVSCreature* const traveller = game->traveller;
            const CQVSArea* const quay = traveller != nullptr ? traveller->LookUpArea() : nullptr;
            serverOff = quay != nullptr && quay->GetAmbientSound().ambientPlaying == 0;
            clientOff = !area->GetAmbientSound().IsAmbientOn();
            if (serverOff && clientOff)
                next(Step::Done);
            return;
        }
        case Step::Done:
            return;
        }
    };
    RunEntry(ScriptedHooks::Action::None);
    EXPECT_TRUE(onBefore) << "the quay's ambient loop is on as the traveller arrives";
    EXPECT_TRUE(serverOff) << "the bell's script stopped the area's ambient sound";
    EXPECT_TRUE(clientOff) << "and the client's area followed";
    EXPECT_EQ(step, Step::Done);
}

} // namespace

// The client frame: one pass of the client in the program loop, and the
// client timers it advances (the world timer, the partial-freeze timer, the
// frame timer and a spare one), with time freeze, slow motion, the fixed
// frame rate and the slow-down at the end of the game.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "audio/CExoSoundSystem.h"
#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CClientGuiLink.h"
#include "client/CClientHostLink.h"
#include "client/CQVCArea.h"
#include "client/CQVCCreature.h"
#include "client/CQVCModule.h"
#include "client/CQVCObject.h"
#include "client/CQVCObjectUpdateList.h"
#include "client/CQVCTrigger.h"
#include "client/CQVCDoor.h"
#include "client/CQVCameraOnAStick.h"
#include "exobase/CExoDiskFile.h"
#include "exobase/CExoLog.h"
#include "exobase/CExoMoviePlayer.h"
#include "exobase/FileUtilities.h"
#include "exobase/GeometricQueries.h"
#include "exobase/Quaternion.h"
#include "game/CGameObjectTable.h"
#include "gui/CQVGuiInGameDirector.h"
#include "gui/ingame/CQVGuiMainInterface.h"
#include "minigames/CQVMiniGame.h"
#include "net/CNetLayer.h"
#include "platform/StrConv.h"
#include "render/gles1/GLEntryPoints.h"
#include "render/scene/Camera.h"
#include "render/scene/Gob.h"
#include "render/scene/Scene.h"
#include "render/scene/SceneHitTest.h"
#include "render/textures/Screenshots.h"
#include "resources/CExoResourceManager.h"
#include "script/CScriptVirtualMachine.h"
#include "server/app/CAppLoadRequest.h"
#include "server/app/CServerExoApp.h"
#include "server/app/CServerHostLink.h"
#include "server/app/ServerTime.h"

namespace {

constexpr float kMicrosecondsPerSecond = 1000000.0f;
// A loading frame while the host loads steps by a thirtieth of a second.
constexpr float kLoadingFrameSeconds = 1.0f / 30.0f;
// The load stage at which the player's input is read during a load.
constexpr std::int32_t kInputLoadStage = 4;
// The speed of every timer in slow motion.
constexpr float kSlowMotionSpeed = 0.25f;
// The module's first frame fades in from black over half a second.
constexpr float kModuleFadeInSeconds = 0.5f;
constexpr std::int32_t kFadeIn = 1;
// The in-game interface state of play with the heads-up display.
constexpr std::int32_t kGameInterfaceState = 1;
// The in-game interface state of a menu or panel over the game.
constexpr std::int32_t kMenuInterfaceState = 3;
constexpr std::uint32_t kModuleLoadLock = 1;
// Input modes: play, and a mini-game's.
constexpr std::int32_t kModeGame = 0;
constexpr std::int32_t kModeMiniGame = 1;
// An object's main model part.
constexpr std::uint8_t kMainModelPart = 255;
// In this camera mode the area's sound room follows the camera, else the
// party leader.
constexpr std::int32_t kSoundPointCameraMode = 7;
// The ending slow-down: the speed falls along a curve over four seconds
// to a fifth of real time.
constexpr float kEndingSlowdownSeconds = 4.0f;
constexpr float kEndingSlowdownFloor = 0.2f;

// The log of file read and write failures (kFileErrorLogAliasName), kept so
// that irregularities on the device can be traced afterwards.
constexpr std::uint16_t kFileErrorLogType = 14;
constexpr const char* kFileErrorLogHeader =
    "Zerun Patch 2 Error Logging File\n"
    "This file has been generated to help provide information on read/write irregularities\n";

// Writes the failures gathered since the last frame to the standard output
// and appends them to the log with the date, until the log has reached its
// size limit. The text is taken either way, so that a log that does not
// open does not repeat them every frame.
void LogFileErrors()
{
    const CExoText errors = TakeFileErrorText();
    if (errors.IsEmpty())
        return;
    std::printf("ERROR_TO_BE_LOGGED: %s\n", errors.GetChars());
    CExoDiskFile log(kFileErrorLogAliasName, kFileErrorLogType, "a");
    if (!log.IsOpen())
        return;
    const std::uint64_t size = log.GetSize();
    if (size >= CClientAppCore::kMaxFileErrorLogBytes)
        return;
    if (size == 0)
        log.Write(kFileErrorLogHeader, 1, std::strlen(kFileErrorLogHeader));
    char date[16] = "";
    const std::time_t now = std::time(nullptr);
    if (const std::tm* const local = std::localtime(&now))
        std::strftime(date, sizeof(date), "%m/%d/%y", local);
    const std::string entry = Zel::StrFormat("\n%s\n%s", date, errors.GetChars());
    log.Write(entry.data(), 1, entry.size());
}

float StepSeconds(const CQVWorldClock& timer)
{
    return static_cast<float>(timer.StepMicroseconds()) / kMicrosecondsPerSecond;
}

void PumpNetLayer(CNetLayer* net)
{
    if (net != nullptr) {
        net->DrainIncoming(true);
        net->UpdateConnectionState(CNetLayer::kClientSide);
    }
}

// The renderer's lights, passes and effects step by the world timer's
// advance (0 while it is frozen); the grass and the skinned streaks by the
// frame's own length, and the mesh picks widen by no margin.
void SetRendererFrameStep(float seconds)
{
    SetFrameTimeStep(seconds);
    SetLastFrameSeconds(seconds);
    SetMeshPickMargin(Vector{});
}

} // namespace

std::int32_t CClientAppCore::RunFrame(CClientExoApp& client)
{
    controlHandedThisFrame = false;
    frameParity = !frameParity;
    ResetInGameFocus();

    // The module start: the first frame that has the module and the
    // player's creature hands control to the player.
    if (loadingModule != 0 && loadedModule != nullptr && client.GetPlayerCreature() != nullptr) {
        if (loadedModule->GetMiniGame() != nullptr || pendingLeaderSwitch == kInvalidObjectId) {
            StartModule(client);
        } else {
            ApplyPendingLeaderSwitch(client);
        }
    }

    // One reading of the clock moves the frame's timers and its ending
    // slow-down, so that they agree and the frame reads the time once.
    const std::uint64_t now = ServerMicroseconds();
    if ((timeFreezeMode & (kFreezeBit1 | kFreezeBit2)) == 0) {
        worldTimer.AdvanceTo(now);
        partialFreezeTimer.AdvanceTo(now);
    } else if ((timeFreezeMode & kFreezeBit2) == 0) {
        partialFreezeTimer.AdvanceTo(now);
    }
    frameTimer.AdvanceTo(now);

    // While the host loads a module, the frame only keeps the transport and
    // the load screen going.
    if (CAppLoadRequest* const session = GetAppLoadRequest()) {
        PumpNetLayer(netLayer.get());
        if (session->firstOneShot != 0) {
            session->firstOneShot = 0;
        } else if (session->secondOneShot != 0) {
            session->secondOneShot = 0;
            session->active = 0;
            // A session that ends with the connection ends the game, once.
            if (endOnDisconnect != 0) {
                endOnDisconnect = 0;
                EndGame(client);
            }
        }
        if (session->active != 0 && (session->kind == CAppLoadRequest::kLoadModule ||
                                     session->kind == CAppLoadRequest::kLoadSavedModule)) {
            loadingModule = 1;
            if (CServerHostLink* const host = GetServerHostLink()) {
                host->PumpLoadingFrame(kLoadingFrameSeconds);
            }
            if (session->loadStage == kInputLoadStage) {
                frameDelta = StepSeconds(worldTimer);
                DispatchInput(client, frameDelta);
            }
            return QuitResult();
        }
    }

    frameDelta = StepSeconds(worldTimer);
    if (CExoResourceManager* const manager = GetExoResourceManager()) {
        manager->ServicePrefetchQueue();
    }
    if (loadedModule != nullptr && loadedModule->GetArea() != nullptr) {
        UpdatePartyLeader(client);
    }
    SetRendererFrameStep(frameDelta);
    DispatchInput(client, frameDelta);
    UpdateEndingSlowdown(now);
    UpdateMainMenuReturn(client);
    // Slow motion; the ending slow-down sets its own speed while it runs.
    if (endingSlowdown.active == 0) {
        SetTimerSpeed(slowMotion != 0 ? kSlowMotionSpeed : 1.0f);
    }
    // The server's messages of the last server tick.
    PumpNetLayer(netLayer.get());
    // Once the module has its area (the frame that builds it, so that the
    // panels the menu covered are drawn behind the load), the main menu goes
    // and the game takes the input.
    if (mainMenu != nullptr && loadedModule != nullptr && loadedModule->GetArea() != nullptr) {
        CloseMainMenu();
        client.SetInputMode(kModeGame, 0);
        StopTitleMusic();
        StopLoadMusic();
    }
    if (pendingScriptArmed) {
        pendingScriptArmed = false;
        if (CScriptVirtualMachine* const machine = GetScriptVirtualMachine()) {
            machine->RunNamedScript(pendingScript, 0, 0);
        }
    }

    if (loadedModule != nullptr && loadedModule->GetArea() != nullptr) {
        CQVCArea* const area = loadedModule->GetArea();
        const CQVCCreature* const leader = client.GetCreatureById(party.GetMemberId(0));
        StartWaitingAreaSounds();
        if (leader != nullptr && area->GetScene() != nullptr) {
            area->SetFocusPoint(GetSceneFocusPoint(*leader));
        }
        // Under the look panel the camera holds still (the follow camera
        // turns only as it is steered); a mini-game steers its own.
        const bool lookPanel = inGameGuiDirector != nullptr && inGameGuiDirector->IsLookPanelShown();
        if (lookPanel) {
            loadedModule->StopCameraTurning();
        } else if (inputMode != kModeMiniGame) {
            SteerCamera(client);
        }
        updateList->UpdateObjects(loadedModule, frameDelta);
        // Timed presences run on; leaving objects whose time is up go.
        area->UpdatePresences(frameDelta);
        if (const Camera* const camera = loadedModule->GetCamera();
            camera != nullptr && options != nullptr && options->cameraMode == kSoundPointCameraMode) {
            UpdateAreaSoundForPoint(camera->GetPosition());
        } else if (leader != nullptr) {
            UpdateAreaSoundForPoint(GetSceneFocusPoint(*leader));
        }
    }
    UpdateConversation();
    client.ShowQueuedJournalNotices();
    UpdateInGameFocus();
    if (inputMode == kModeGame && loadingModule == 0 && !IsFadeRunning()) {
        // The selection runs every second frame on the time since its last
        // pass, so that its timers keep to the world's seconds.
        targetSelectionElapsed += frameDelta;
        if (frameParity) {
            UpdateTargetSelection(client, targetSelectionElapsed);
            targetSelectionElapsed = 0.0f;
        }
        UpdatePartyCombatFlags(client);
    }
    UpdateCreatureTimers(StepSeconds(frameTimer));
    UpdateStatusSummaryDelay();

    // Until the in-game interface draws the module camera, the frame draws
    // it after the object updates and before the GUI.
    if (areaBuilt) {
        areaBuilt = false;
        PrepareAreaDraws();
    } else {
        DrawWorld();
    }
    // The GUI draws over the world by the frame timer, which no freeze
    // stops, and screenshots show it.
    const float guiDelta = StepSeconds(frameTimer);
    if (guiDirector != nullptr) {
        UpdateAreaTransitionOffer();
        guiDirector->UpdateAreaTransition();
        guiDirector->Update(frameDelta);
    }
    UpdateUnlockGrace(client, guiDelta);
    if (guiDirector != nullptr) {
        guiDirector->Render(guiDelta);
        // The heads-up display keeps its state while it is off the screen.
        CQVGuiPanel* const hud = inGameGuiDirector != nullptr ? inGameGuiDirector->GetMainInterfacePanel() : nullptr;
        if (hud != nullptr && guiDirector->HasPanel(hud) == 0) {
            guiDirector->UpdatePanel(hud, guiDelta);
        }
        guiDirector->CheckControllerLoss();
    }
    UpdateRumble(client, frameDelta);
    millisecondCountdown = std::max(0.0f, millisecondCountdown - frameDelta * 1000.0f);
    if (GetSoundSystem() != nullptr) {
        UpdateListener(client);
    }
    WriteRequestedScreenshot();
    if (controlHandedThisFrame) {
        loadingModule = 0;
    }
    // A pause that waited for the short delay comes, and the pause the
    // requests asked for reaches the server and the in-game director.
    UpdateDeferredPause(frameDelta);
    PerformPauseNotification();
    ShowPendingTutorial();
    LogFileErrors();
    return QuitResult();
}

void CClientAppCore::StartModule(CClientExoApp& client)
{
    // A mini-game area is played in its own input mode, which starts it.
    const bool miniGame = loadedModule != nullptr && loadedModule->GetMiniGame() != nullptr;
    client.SetInputMode(miniGame ? kModeMiniGame : kModeGame, 0);
    CQVGuiInGameDirector* const director = inGameGuiDirector;
    if (director != nullptr && !miniGame) {
        director->SetMode(kGameInterfaceState);
    }
    loadPending = false;
    // The movies a module change started play to their end over the new
    // module, which waits behind them; movies queued and never started
    // are dropped.
    const CClientHostLink* const host = GetClientHostLink();
    const bool moviePlaying = moviePlayer != nullptr && moviePlayer->IsPlaying() != 0;
    if (moviePlaying || host == nullptr || host->IsAppActive()) {
        HideLoadScreen(client, 1, 1);
    }
    if (moviePlaying) {
        WaitForMovieEnd(client, 1);
    } else {
        client.TakeQueuedMovies();
        if (moviePlayer != nullptr) {
            moviePlayer->FlushQueue();
        }
    }
    if (!miniGame) {
        client.UnlockInput(kModuleLoadLock);
    }
    // In the background the hand-over waits for the window to come back:
    // the module's time would otherwise stay stopped from its load.
    if (host != nullptr && !host->IsAppActive()) {
        return;
    }
    HideLoadScreen(client, 1, 1);
    // Every timer starts the module from the world timer's time, so that
    // none catches up on the load.
    for (CQVWorldClock* const timer : {&partialFreezeTimer, &frameTimer, &spareTimer}) {
        timer->Freeze();
        timer->CopyFrom(worldTimer);
    }
    for (CQVWorldClock* const timer : {&worldTimer, &partialFreezeTimer, &frameTimer, &spareTimer}) {
        timer->Advance();
        timer->Thaw();
    }
    CServerExoApp* const server = GetServerExoApp();
    if (server != nullptr && server->GetMainClock() != nullptr) {
        server->GetMainClock()->Advance();
        server->GetMainClock()->Thaw();
    }
    if (director != nullptr) {
        if (director->IsConversationPending() || director->IsFadePending()) {
            // The conversation fades the screen in as it starts.
            director->SetFadePending(true);
        } else {
            director->StartFade(kFadeIn, Vector{0.0f, 0.0f, 0.0f}, 0.0f, kModuleFadeInSeconds);
        }
    }
    moduleStarted = 1;
    moduleStartSeconds = static_cast<float>(frameTimer.ClockMicroseconds()) / kMicrosecondsPerSecond;
    if (director != nullptr) {
        director->LowerBusyCount();
    }
    if (CExoSoundSystem* const sound = GetSoundSystem()) {
        sound->SetSoundMode(0);
    }
    StopTitleMusic();
    StopLoadMusic();
    // A mini-game plays without the player's creature, whose id waits for
    // the game's mode to come back: the frame's steering goes to the
    // mini-game.
    if (inputMode == kModeMiniGame && playerCreatureId != kInvalidObjectId) {
        savedPlayerCreatureId = playerCreatureId;
        playerCreatureId = kInvalidObjectId;
        party.SetPlayerCreatureId(kInvalidObjectId);
    }
    controlHandedThisFrame = true;
}

CQVWorldClock* CClientAppCore::GetTimerForObject(ObjectId id)
{
    if (id == kInvalidObjectId) {
        return &worldTimer;
    }
    const bool exempt = std::find(timeFreezeExempt.begin(), timeFreezeExempt.end(), id) != timeFreezeExempt.end();
    if ((timeFreezeMode & kFreezeBit2) != 0) {
        return exempt ? &frameTimer : &worldTimer;
    }
    if ((timeFreezeMode & kFreezeBit1) != 0) {
        return exempt ? &partialFreezeTimer : &worldTimer;
    }
    return &worldTimer;
}

void CClientAppCore::SetTimeFreeze(std::uint8_t bit, bool on, std::vector<ObjectId> exempt)
{
    if (((timeFreezeMode & bit) != 0) == on) {
        return;
    }
    if (on) {
        timeFreezeMode |= bit;
        worldTimer.Freeze();
        worldTimer.Advance();
        worldTimer.Advance();
        if ((timeFreezeMode & kFreezeBit2) != 0) {
            partialFreezeTimer.Freeze();
            partialFreezeTimer.Advance();
            partialFreezeTimer.Advance();
        }
        SetSceneTimeStopped(true);
    } else if (bit == kFreezeBit1) {
        timeFreezeMode &= static_cast<std::uint8_t>(~kFreezeBit1);
        partialFreezeTimer.Freeze();
        frameTimer.Freeze();
        spareTimer.Freeze();
        partialFreezeTimer.CopyFrom(worldTimer);
        frameTimer.CopyFrom(worldTimer);
        spareTimer.Freeze();
        for (CQVWorldClock* const timer : {&worldTimer, &partialFreezeTimer, &frameTimer, &spareTimer}) {
            timer->Advance();
        }
        for (CQVWorldClock* const timer : {&worldTimer, &partialFreezeTimer, &frameTimer, &spareTimer}) {
            timer->Thaw();
        }
        SetSceneTimeStopped(false);
    } else {
        timeFreezeMode &= static_cast<std::uint8_t>(~bit);
        frameTimer.Freeze();
        spareTimer.Freeze();
        frameTimer.CopyFrom(partialFreezeTimer);
        spareTimer.CopyFrom(partialFreezeTimer);
        for (CQVWorldClock* const timer : {&frameTimer, &spareTimer, &partialFreezeTimer}) {
            timer->Advance();
        }
        if (timeFreezeMode != kFreezeBit1) {
            worldTimer.Advance();
            worldTimer.Thaw();
            SetSceneTimeStopped(false);
        }
        for (CQVWorldClock* const timer : {&partialFreezeTimer, &frameTimer, &spareTimer}) {
            timer->Thaw();
        }
    }
    ReleaseTimeFreezeExemptions();
    for (const ObjectId id : exempt) {
        SetModelKeepsAnimating(id, true);
        timeFreezeExempt.push_back(id);
        SetObjectTimeFrom(id, *GetTimerForObject(id));
    }
}

void CClientAppCore::ReleaseTimeFreezeExemptions()
{
    // The objects that ran on their own timer take the world's time again,
    // and their models go with the world's again.
    for (const ObjectId id : timeFreezeExempt) {
        SetObjectTimeFrom(id, worldTimer);
        SetModelKeepsAnimating(id, false);
    }
    timeFreezeExempt.clear();
}

void CClientAppCore::SetSceneTimeStopped(bool stopped)
{
    CQVCArea* const area = loadedModule != nullptr ? loadedModule->GetArea() : nullptr;
    Scene* const scene = area != nullptr ? area->GetScene() : nullptr;
    if (scene == nullptr) {
        return;
    }
    // While time stands the scene poses only the models that keep
    // animating: those of the exempt objects.
    if (stopped) {
        scene->DisableMotion();
    } else {
        scene->EnableMotion();
    }
}

void CClientAppCore::SetModelKeepsAnimating(ObjectId id, bool keep)
{
    CGameObject* const object = GetGameObject(id);
    const CQVCObject* const clientObject = object != nullptr ? object->AsClientObject() : nullptr;
    Gob* const model = clientObject != nullptr ? clientObject->GetModelPart(kMainModelPart) : nullptr;
    if (model == nullptr) {
        return;
    }
    if (keep) {
        model->SetKeepAnimating();
    } else {
        model->ClearKeepAnimating();
    }
}

void CClientAppCore::SetObjectTimeFrom(ObjectId id, const CQVWorldClock& timer)
{
    CGameObject* object = nullptr;
    if (objectTable == nullptr || !objectTable->GetObject(id, object) || object == nullptr) {
        return;
    }
    std::uint32_t day = 0;
    std::uint32_t time = 0;
    timer.CurrentDayAndTime(day, time);
    object->SetWorldTime(static_cast<std::int32_t>(day), static_cast<std::int32_t>(time));
}

void CClientAppCore::SetTimerSpeed(float factor)
{
    for (CQVWorldClock* const timer : {&worldTimer, &partialFreezeTimer, &frameTimer, &spareTimer}) {
        timer->SetSpeed(factor);
    }
    if (CServerExoApp* const server = GetServerExoApp()) {
        for (CQVWorldClock* const clock : {server->GetMainClock(), server->GetPauseClock1()}) {
            if (clock != nullptr) {
                clock->SetSpeed(factor);
            }
        }
    }
}

CExoText CClientAppCore::SetFixedFrameRate(const CExoText& text)
{
    const char* const chars = text.GetChars() != nullptr ? text.GetChars() : "";
    char* end = nullptr;
    const long rate = std::strtol(chars, &end, 10);
    if (end == chars || rate < 0 || rate > kMaxFixedFrameRate) {
        return CExoText("Frame rate not set: give 0 to 240.");
    }
    const auto steps = static_cast<std::int32_t>(rate);
    const std::int32_t fixed = steps != 0 ? 1 : 0;
    for (CQVWorldClock* const timer : {&worldTimer, &partialFreezeTimer, &frameTimer, &spareTimer}) {
        timer->SetFixedStep(fixed, steps);
    }
    if (CServerExoApp* const server = GetServerExoApp()) {
        for (CQVWorldClock* const clock : {server->GetMainClock(), server->GetPauseClock1()}) {
            if (clock != nullptr) {
                clock->SetFixedStep(fixed, steps);
            }
        }
    }
    return CExoText(fixed != 0 ? "Frame rate set." : "Fixed frame rate off.");
}

void CClientAppCore::StartEndingSlowdown(std::int32_t on)
{
    endingSlowdown.active = on != 0 ? 1 : 0;
    endingSlowdown.firstFrame = 1;
    endingSlowdown.elapsed = 0.0f;
}

void CClientAppCore::UpdateEndingSlowdown(std::uint64_t nowMicroseconds)
{
    const std::uint64_t now = nowMicroseconds / 1000;
    const std::uint64_t last = endingSlowdown.lastMs;
    endingSlowdown.lastMs = now;
    if (endingSlowdown.active == 0) {
        return;
    }
    EndingSlowdown& slowdown = endingSlowdown;
    if (now > last && last != 0) {
        slowdown.elapsed += static_cast<float>(now - last) / 1000.0f;
    }
    // The curve starts at real speed on the first frame that has time to
    // measure and reaches a fifth of it after four seconds; a first frame
    // without elapsed time waits for the next one.
    float speed = 1.0f;
    if (slowdown.elapsed >= kEndingSlowdownSeconds) {
        speed = kEndingSlowdownFloor;
        slowdown.firstFrame = 0;
    } else if (slowdown.elapsed > 0.0f) {
        if (slowdown.firstFrame != 0) {
            slowdown.curve = std::log(slowdown.elapsed / kEndingSlowdownSeconds) / -(1.0f - kEndingSlowdownFloor);
            slowdown.firstFrame = 0;
        }
        speed = slowdown.curve > 0.0f
                    ? kEndingSlowdownFloor - std::log(slowdown.elapsed / kEndingSlowdownSeconds) / slowdown.curve
                    : kEndingSlowdownFloor;
    }
    SetTimerSpeed(speed);
    // The slow-down lasts while the screen fades (the ending's fade to
    // black), unless the return is asked for already, and until the
    // return is due.
    const bool fading = inGameGuiDirector != nullptr && inGameGuiDirector->IsFading();
    if ((!fading || mainMenuReturn.pending != 0) && mainMenuReturn.delay <= 0.0f) {
        SetTimerSpeed(1.0f);
        slowdown.active = 0;
        slowdown.firstFrame = 1;
        if (inGameGuiDirector != nullptr) {
            inGameGuiDirector->ResetFade();
        }
        mainMenuReturn = MainMenuReturn{1, 1, 0.0f};
        if (guiDirector != nullptr) {
            guiDirector->HideClosingPanel();
        }
    }
}

void CClientAppCore::UpdateMainMenuReturn(CClientExoApp& client)
{
    if (mainMenuReturn.pending == 0 ||
        (inGameGuiDirector != nullptr && inGameGuiDirector->IsGamepadRefreshPending())) {
        return;
    }
    // The closing panel asked for comes first; the delay runs from the
    // frame after it is up.
    if (mainMenuReturn.delay > 0.0f) {
        if (mainMenuReturn.showClosing != 0 && guiDirector != nullptr && !guiDirector->IsClosingPanelShown()) {
            guiDirector->ShowClosingPanel();
        } else {
            mainMenuReturn.delay -= frameDelta;
        }
        return;
    }
    if (endingSlowdown.active != 0) {
        return;
    }
    if (guiDirector != nullptr) {
        guiDirector->CloseInGameMenu(0);
    }
    if (CServerExoApp* const server = GetServerExoApp()) {
        server->EndGame();
    }
    if (CClientHostLink* const host = GetClientHostLink()) {
        host->StopServer();
    }
    // The module the stopped server ran goes with it, so that the world
    // no longer draws behind the menu and the menu stays up; the in-game
    // interface lets go of it.
    UnloadModule(client);
    if (guiDirector != nullptr) {
        guiDirector->HideClosingPanel();
    }
    mainMenuReturn = MainMenuReturn{0, 1, 0.0f};
    RestoreMainMenu(client);
    if (inGameGuiDirector != nullptr) {
        inGameGuiDirector->SetMode(kMenuInterfaceState);
    }
}

void CClientAppCore::SetPendingScript(const CExoText& name)
{
    pendingScript = name;
    pendingScriptArmed = !name.IsEmpty();
}

void CClientAppCore::ApplyPendingLeaderSwitch(CClientExoApp& client)
{
    if (pendingLeaderSwitch == kInvalidObjectId) {
        return;
    }
    const ObjectId id = pendingLeaderSwitch;
    pendingLeaderSwitch = kInvalidObjectId;
    const std::int32_t index = party.IndexOfMember(id);
    if (index > 0) {
        party.HandLeadership(index);
    } else if (index < 0) {
        client.SetPlayerCreatureId(id);
    }
}

void CClientAppCore::UpdateAreaSoundForPoint(const Vector& point)
{
    CQVCArea* const area = loadedModule != nullptr ? loadedModule->GetArea() : nullptr;
    Scene* const scene = area != nullptr ? area->GetScene() : nullptr;
    if (scene == nullptr) {
        return;
    }
    // Once the point leaves the sound room, the room that holds it becomes
    // the scene's current one and gives the sound its environment.
    const CQVCRoom* const room = area->GetRoomAt(point);
    if (room == nullptr || room->GetSceneRoomIndex() == area->GetSoundRoomIndex()) {
        return;
    }
    area->SetSoundRoomIndex(room->GetSceneRoomIndex());
    scene->SetCurrentRoomByIndex(room->GetSceneRoomIndex());
    if (CExoSoundSystem* const sound = GetSoundSystem()) {
        sound->SetEnvironment(room->GetEnvAudio(), room->GetAmbientScale());
    }
}

void CClientAppCore::UpdateListener(CClientExoApp& client)
{
    CExoSoundSystem* const sound = GetSoundSystem();
    const Camera* const camera = loadedModule != nullptr ? loadedModule->GetCamera() : nullptr;
    if (sound == nullptr || camera == nullptr) {
        return;
    }
    if (const CQVMiniGame* const miniGame = loadedModule->GetMiniGame()) {
        miniGame->UpdateListener(*sound);
    } else if (client.GetPlayerCreature() != nullptr) {
        const Vector position = camera->GetPosition();
        const CQVCameraOnAStick* const stick = loadedModule->GetStickCamera();
        const Vector followed = stick != nullptr ? stick->GetTargetPoint() : position;
        const Quaternion orientation = camera->GetOrientation();
        sound->SetListener(position + (followed - position) * kListenerShare,
                           RotateVector(orientation, Vector{0.0f, 0.0f, -1.0f}),
                           RotateVector(orientation, Vector{0.0f, 1.0f, 0.0f}));
    }
    sound->Update();
}

void CClientAppCore::UpdatePartyLeader(CClientExoApp& client)
{
    if (party.GetMemberCount() == 0) {
        return;
    }
    const CQVCCreature* const leader = client.GetCreatureById(party.GetMemberId(0));
    if (leader != nullptr) {
        party.UpdateLeader(leader->GetPosition(), leader->GetOrientation(), frameDelta);
    }
}

void CClientAppCore::DrawWorld()
{
    Camera* const camera = loadedModule != nullptr ? loadedModule->GetCamera() : nullptr;
    if (camera != nullptr && camera->GetScene() != nullptr) {
        camera->Render();
    }
}

void CClientAppCore::PrepareAreaDraws()
{
    Scene* const scene =
        loadedModule != nullptr && loadedModule->GetArea() != nullptr ? loadedModule->GetArea()->GetScene() : nullptr;
    if (scene != nullptr) {
        scene->SetPreparingDraws(true);
    }
    DrawWorld();
    if (scene != nullptr) {
        scene->SetPreparingDraws(false);
    }
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void CClientAppCore::WriteRequestedScreenshot()
{
    if (!screenshotRequested) {
        return;
    }
    screenshotRequested = false;
    SaveScreenshot(screenshotName.IsEmpty() ? nullptr : screenshotName.GetChars(), true);
}

// The application's side of the frame and the timers.

std::int32_t CClientExoApp::RunFrame()
{
    return m_core->RunFrame(*this);
}

CQVWorldClock* CClientExoApp::GetFrameTimer() const
{
    return &m_core->frameTimer;
}

CQVWorldClock* CClientExoApp::GetSpareTimer() const
{
    return &m_core->spareTimer;
}

CQVWorldClock* CClientExoApp::GetTimerForObject(ObjectId id) const
{
    return m_core->GetTimerForObject(id);
}

void CClientExoApp::SetTimeFreeze(std::uint8_t bit, std::int32_t on, std::vector<ObjectId> exempt)
{
    m_core->SetTimeFreeze(bit, on != 0, std::move(exempt));
}

bool CClientExoApp::IsTimeFreezeMode() const
{
    return m_core->timeFreezeMode != 0;
}

std::uint8_t CClientExoApp::GetTimeFreezeMode() const
{
    return m_core->timeFreezeMode;
}

void CClientExoApp::SetSlowMotion(std::int32_t on)
{
    m_core->slowMotion = on;
}

void CClientExoApp::StartEndingSlowdown(std::int32_t on)
{
    m_core->StartEndingSlowdown(on);
}

void CClientExoApp::SetPendingScript(const CExoText& name)
{
    m_core->SetPendingScript(name);
}

bool CClientExoApp::GetMapFogEnabled() const
{
    return m_core->mapFogEnabled;
}

void CClientExoApp::SetMapFogEnabled(bool enabled)
{
    m_core->mapFogEnabled = enabled;
}

void CClientExoApp::SetPendingLeaderSwitch(ObjectId id)
{
    m_core->SetPendingLeaderSwitch(id);
}

bool CClientExoApp::IsLoadingModule() const
{
    return m_core->loadingModule != 0;
}

void CClientExoApp::SetLoadingModule(std::int32_t loading)
{
    m_core->loadingModule = loading;
}

std::int32_t CClientExoApp::GetCheatsEnabled() const
{
    return m_core->cheatsEnabled;
}

void CClientExoApp::SetCheatsEnabled(std::int32_t enabled)
{
    m_core->cheatsEnabled = enabled;
}

void CClientAppCore::UpdateAreaTransitionOffer()
{
    if (inGameGuiDirector == nullptr)
        return;
    const CQVCArea* const area = loadedModule != nullptr ? loadedModule->GetArea() : nullptr;
    CGameObject* const leaderObject = GetGameObject(party.GetMemberId(0));
    const CQVCObject* const leader = leaderObject != nullptr ? leaderObject->AsClientObject() : nullptr;
    ObjectId offered = kInvalidObjectId;
    Vector offeredAt;
    if (area != nullptr && leader != nullptr) {
        const Vector at = leader->GetPosition();
        float nearest = kDoorOfferRange * kDoorOfferRange;
        for (const ObjectId id : area->GetObjectIds()) {
            CGameObject* const object = GetGameObject(id);
            if (object == nullptr)
                continue;
            if (const CQVCTrigger* const trigger = object->AsClientTrigger()) {
                const std::vector<Vector>& outline = trigger->GetVertices();
                if (trigger->IsAreaTransition() && !trigger->IsTrap() && outline.size() >= 3 &&
                    OutlineContainsPoint(outline.data(), outline.size(), at)) {
                    offered = id;
                    offeredAt = trigger->GetPosition();
                    break;
                }
            } else if (const CQVCDoor* const door = object->AsClientDoor(); door != nullptr && door->IsAreaTransition()) {
                const Vector gap = door->GetPosition() - at;
                const float squared = gap.x * gap.x + gap.y * gap.y;
                if (squared <= nearest) {
                    nearest = squared;
                    offered = id;
                    offeredAt = door->GetPosition();
                }
            }
        }
    }
    inGameGuiDirector->SetAreaTransitionTarget(offered, offeredAt);
}

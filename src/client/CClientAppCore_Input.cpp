// Input dispatch: each frame's events go to the GUI director or to the key
// actions by the input mode, the GUI pointer follows and the object under
// the pointer is picked; the switch between input modes and the input
// locks, which suspend the cursor.
#include <algorithm>
#include <vector>

#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CClientGuiLink.h"
#include "client/CQVCArea.h"
#include "client/CQVCCreature.h"
#include "client/CQVCModule.h"
#include "client/CQVCameraOnAStick.h"
#include "client/CQVClientOptions.h"
#include "client/CQVPlayerControlCamRelative.h"
#include "exobase/CExoInput.h"
#include "exobase/CExoInputEventDesc.h"
#include "gui/CQVGuiInGameDirector.h"
#include "minigames/CQVMiniGame.h"
#include "server/app/CServerExoApp.h"

namespace {

// The GUI's own keys, which always go to the GUI.
bool IsGuiKey(std::int32_t id)
{
    // Both ends are inclusive. Id 65 and the pointer events after it fall outside the range and go
    // to HandleKeyAction instead.
    return id >= 39 && id <= 64;
}

// The key actions that double as the GUI's navigation while the heads-up
// display is not up.
bool IsNavigationAction(std::int32_t id)
{
    // Several of these ids are also cases in HandleKeyAction, so the display's state decides their
    // meaning. Id 206 changes the leader while the heads-up display is up and goes to the GUI as a
    // navigation key otherwise.
    return (id >= 180 && id <= 188) || id == 206 || id == 223 || id == 243 || id == 244 || (id >= 254 && id <= 262);
}

// Of these only the first pressed one of a frame is dispatched.
bool IsOncePerFrame(std::int32_t id)
{
    return id == 11 || (id >= 39 && id <= 44) || id == 53 || id == 54;
}

// The in-game interface shows the game with its heads-up display.
bool IsHudUp(const CQVGuiInGameDirector* director)
{
    return director != nullptr && director->GetMode() == CQVGuiInGameDirector::kInterfaceGame;
}

// The lock the mini-game and the GUI modes take and give back.
constexpr std::uint32_t kModeLock = 0x1;

} // namespace

// Gives 1 when pointer motion means looking around and 0 when it moves the cursor. The held look
// key and the mouse look option cancel each other out: with the option on, look is 1 until the key
// is held, which makes it 0. In the GUI and dialogue modes the option is ignored, so the held key
// alone decides.
std::int32_t CClientAppCore::GetPointerLook() const
{
    std::int32_t look = lookHeld != 0 ? 1 : 0;
    if (options != nullptr && options->IsGameplayFlagOn(CQVClientOptions::kMouseLookBit) && inputMode != kInputModeGui && inputMode != kInputModeDialogue)
        look ^= 1;
    return look;
}

// Keeps the latest kRecentPressCount ids, oldest first. Once the array is full, everything moves
// down one place and the new id takes the last slot, so the oldest one is lost.
void CClientAppCore::RememberPressedId(std::int32_t id)
{
    if (recentPressedCount < kRecentPressCount) {
        recentPressedIds[recentPressedCount++] = id;
        return;
    }
    std::copy(recentPressedIds + 1, recentPressedIds + kRecentPressCount, recentPressedIds);
    recentPressedIds[kRecentPressCount - 1] = id;
}

void CClientAppCore::DispatchInput(CClientExoApp& client, float elapsed)
{
    if (inputDispatchDisabled != 0)
        return;
    // Taken once, before any event is handled. A look key pressed in this frame changes lookHeld
    // at once, but the pointer steps below still use the value from the start of the frame.
    const std::int32_t look = GetPointerLook();
    CExoInput* const input = GetExoInput();
    float motionX = 0.0f;
    float motionY = 0.0f;
    if (input != nullptr)
        input->PollPointerMotion(motionX, motionY);
    if (input != nullptr && input->GetDeviceFlags() != 0) {
        // The frame's own copy: the handlers may read the input object again.
        int count = 0;
        const CExoArray<CExoInputEventRecord> collected = input->GetEvents(count, inputMode);
        count = std::min(count, collected.GetCount());
        std::vector<CExoInputEventRecord> events;
        events.reserve(static_cast<std::size_t>(std::max(count, 0)));
        // Decided before the handlers run, so one rule covers the whole batch. In other states,
        // such as a mini-game, presses are neither remembered nor thinned out.
        const bool cleanUp =
            IsHudUp(inGameGuiDirector) || inputMode == kInputModeGui || inputMode == kInputModeDialogue;
        bool oncePressed = false;
        for (int index = 0; index < count; ++index) {
            const CExoInputEventRecord& record = collected[index];
            if (record.descriptor == nullptr)
                continue;
            // Releases have value 0 and skip this block, so a key whose press was dropped still
            // delivers its release.
            if (cleanUp && record.value != 0) {
                const std::int32_t id = record.descriptor->event;
                RememberPressedId(id);
                if (IsOncePerFrame(id)) {
                    // The flag is shared by the whole group, not kept per id: if 39 and then 11
                    // are pressed in one frame, 11 is dropped. The dropped press has already been
                    // recorded by RememberPressedId.
                    if (oncePressed)
                        continue;
                    oncePressed = true;
                }
            }
            events.push_back(record);
        }
        for (const CExoInputEventRecord& record : events) {
            const std::int32_t id = record.descriptor->event;
            const std::int32_t value = record.value;
            std::int32_t keyResult = 0;
            // A key action before may have changed the interface's state.
            const bool hudUp = IsHudUp(inGameGuiDirector);
            if (IsGuiKey(id) || (!hudUp && IsNavigationAction(id))) {
                const bool freeLook = options != nullptr && options->cameraMode == CQVClientOptions::kCameraFreeLook;
                const bool blocked = inGameGuiDirector != nullptr && inGameGuiDirector->IsBlocking();
                if (value != 0 && freeLook && !blocked) {
                    // A GUI press in free look only ends it.
                    LeaveFreeLook(client);
                } else if ((hudUp || inputMode == kInputModeGui || inputMode == kInputModeDialogue) &&
                           guiDirector != nullptr) {
                    guiDirector->HandleInputEvent(id, value);
                }
            } else {
                // The result is nonzero only when a pointer axis event changed the stored pointer
                // position. The other actions return 0.
                keyResult = HandleKeyAction(client, id, value);
            }
            // Runs after each event, not just after motion, so the GUI has the current position
            // before a following button event in the same batch is handled. While looking around
            // outside the GUI mode, a real pointer move drops the highlight instead.
            if ((look == 0 && inputMode != kInputModeFreeLook) || (look == 1 && inputMode == kInputModeGui)) {
                if (guiDirector != nullptr)
                    guiDirector->HandleMouseMove(pointerX, pointerY);
            } else if (keyResult != 0 && guiDirector != nullptr) {
                guiDirector->ReleaseHighlight();
            }
        }
        // Without a module or camera, or while looking around, there is nothing to pick with, so
        // the last hover result is cleared rather than left pointing at an old object.
        if (loadedModule == nullptr || look == 1 || loadedModule->GetCamera() == nullptr) {
            SetHoverTarget(client, kInvalidObjectId, Vector{0.0f, 0.0f, 0.0f}, 0);
            hudHoverId = kInvalidObjectId;
        } else {
            UpdateHoverPick(client);
        }
    }
    // Looking around lets go of what the pointer held.
    if (look == 1 && guiDirector != nullptr)
        guiDirector->ReleaseCapture();
    // Outside the device check on purpose of timing: it runs once per dispatched frame, even when
    // no events were collected.
    UpdateContinuousInputs(client, elapsed);
}

void CClientAppCore::ResumeCursor()
{
    CExoInput* const input = GetExoInput();
    if (input != nullptr)
        input->EnableCursor();
    if (guiDirector != nullptr && (options == nullptr || !options->IsGameFlagOn(CQVClientOptions::kHideInGameGuiBit)))
        guiDirector->RestoreCursor();
    if (input != nullptr)
        input->ShowCursor(pointerDown != 0);
}

// Reasons are bits, not a count. Locking twice for the same reason is undone by a single unlock,
// while different reasons must each be given back before the cursor can return.
void CClientAppCore::LockInput(std::uint32_t reasons)
{
    inputLockReasons |= reasons;
    if (inputLockReasons == 0)
        return;
    if (CExoInput* const input = GetExoInput())
        input->DisableCursor();
    if (guiDirector != nullptr)
        guiDirector->SuspendCursor();
}

// Nothing is resumed while another reason remains, and the grace timer is then left alone too. If
// the given reasons match both masks, the second test wins and there is no grace. If they match
// neither, a grace period already running still holds the cursor back.
void CClientAppCore::UnlockInput(std::uint32_t reasons)
{
    inputLockReasons &= ~reasons;
    if (inputLockReasons != 0)
        return;
    if ((reasons & kGraceLocks) != 0)
        unlockGraceTimer = kUnlockGraceSeconds;
    if ((reasons & kNoGraceLocks) != 0)
        unlockGraceTimer = -1.0f;
    // Otherwise the frame resumes the cursor once the grace has run out.
    if (unlockGraceTimer <= 0.0f)
        ResumeCursor();
}

// The change is wrapped in a lock of its own, so the device is switched and the GUI's cursor made
// or destroyed while the cursor is suspended. If another lock is held, the unlock at the end does
// not resume it.
void CClientAppCore::SetSoftwareCursor(bool software)
{
    LockInput(kInputLockCursorChange);
    if (CExoInput* const input = GetExoInput())
        input->SelectDevice(software ? kCursorModeDrawn : kCursorModePlatform);
    if (guiDirector != nullptr) {
        if (software)
            guiDirector->CreateCursor();
        else
            guiDirector->DestroyCursor();
    }
    UnlockInput(kInputLockCursorChange);
}

// Asking for the current mode does nothing. The loop normally runs once; it runs again when a
// mode's entry refuses and puts another mode into requested. The flag matters only when entering
// the GUI mode, where nonzero covers the heads-up display.
void CClientAppCore::SetInputMode(CClientExoApp& client, std::int32_t mode, std::int32_t flag)
{
    std::int32_t requested = mode;
    while (inputMode != requested) {
        const std::int32_t previous = inputMode;
        inputMode = requested;
        if (CExoInput* const input = GetExoInput())
            input->ClearState();
        switch (requested) {
        case kInputModeGame: {
            lookHeld = 0;
            // Another creature stood in for the player's own. The server's current player creature
            // is preferred over the saved id, after translation to a client id. Clearing the saved
            // id makes this happen once, and it must come before GetPlayerCreature below so that
            // the camera and control state use the restored creature.
            if (savedPlayerCreatureId != kInvalidObjectId) {
                ObjectId restored = savedPlayerCreatureId;
                if (CServerExoApp* const server = GetServerExoApp()) {
                    const ObjectId serverId = server->GetPlayerCreatureId();
                    if (serverId != kInvalidObjectId)
                        restored = CClientExoApp::ServerToClientObjectId(serverId);
                }
                SetPlayerCreatureId(restored);
                savedPlayerCreatureId = kInvalidObjectId;
                AttachPlayerControl(client);
            }
            CQVCCreature* const player = GetPlayerCreature();
            if (loadedModule != nullptr) {
                if (CQVCameraOnAStick* const stick = loadedModule->GetStickCamera()) {
                    stick->SetLookOverride(0);
                    stick->SetFacing(player != nullptr ? player->GetCurrentFacing() : Vector{0.0f, 0.0f, 0.0f});
                }
            }
            if (player != nullptr)
                player->SetControlState(CQVCCreature::kControlBusy);
            if (playerControl != nullptr)
                playerControl->SetActive(1);
            // The bit is cleared directly, which leaves the grace timer as it is, unlike
            // UnlockInput. With bit 0x1 gone, a value below 2 means that no lock is left.
            inputLockReasons &= ~kModeLock;
            if (inputLockReasons < 2 && unlockGraceTimer <= 0.0f)
                ResumeCursor();
            if (inGameGuiDirector != nullptr) {
                inGameGuiDirector->SetInterfaceState(CQVGuiInGameDirector::kInterfaceReturn, 1);
                inGameGuiDirector->SetGuiActive(false);
            }
            break;
        }
        case kInputModeMiniGame: {
            const CQVCArea* const area = loadedModule != nullptr ? loadedModule->GetArea() : nullptr;
            // inputMode already holds the mini-game mode here, so setting requested to the
            // previous mode makes the loop run again. Coming from the GUI mode, the second pass
            // enters the GUI mode with flag 1. The previous mode cannot be the mini-game itself,
            // so this ends.
            if (area == nullptr || !area->HasMiniGame()) {
                // Nothing to play: back to the mode before, which then takes
                // its entry steps.
                requested = previous;
                flag = 1;
                break;
            }
            ClearHudTarget(client);
            // Given back on entering the game mode, or the GUI mode if the heads-up display is up
            // by then.
            LockInput(kModeLock);
            if (inGameGuiDirector != nullptr)
                inGameGuiDirector->SetInterfaceState(CQVGuiInGameDirector::kInterfaceMiniGame, 0);
            if (CQVMiniGame* const miniGame = area->GetMiniGame()) {
                // The camera is handed over before Start is called.
                miniGame->SetCamera(loadedModule->GetCamera());
                miniGame->Start();
            }
            break;
        }
        case kInputModeGui:
            if (IsHudUp(inGameGuiDirector)) {
                if (flag != 0)
                    inGameGuiDirector->SetInterfaceState(CQVGuiInGameDirector::kInterfaceCovered, 0);
                inputLockReasons &= ~kModeLock;
                if (inputLockReasons < 2 && unlockGraceTimer <= 0.0f)
                    ResumeCursor();
            }
            if (inGameGuiDirector != nullptr)
                inGameGuiDirector->SetGuiActive(true);
            break;
        case kInputModeDialogue:
            ClearHudTarget(client);
            break;
        default:
            break;
        }
    }
}

// Returns 1 only when the menu really closed. If there is no GUI director or the menu refuses, the
// input mode stays as it was.
std::int32_t CClientAppCore::CloseInGameMenuToGame(CClientExoApp& client)
{
    if (guiDirector == nullptr || guiDirector->CloseInGameMenu(0) == 0)
        return 0;
    SetInputMode(client, kInputModeGame, 0);
    return 1;
}

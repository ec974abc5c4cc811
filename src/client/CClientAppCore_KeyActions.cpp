// Key actions: what an event outside the GUI keys does in the game.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CClientGuiLink.h"
#include "client/CQVCCreature.h"
#include "client/CQVCModule.h"
#include "exobase/CExoInput.h"
#include "gui/CQVGuiInGameDirector.h"
#include "gui/ingame/CQVGuiMainInterface.h"
#include "minigames/CQVMiniGame.h"
#include "platform/DisplayMetrics.h"
#include "platform/EntryState.h"
#include "platform/win32/Mouse.h"
#include "platform/WinRuntime.h"
#include "render/textures/TextureFiles.h"
#include "server/app/CAppLoadRequest.h"
#include "server/creatures/CQVSCreature.h"

namespace {

// Events of the gamepad sticks pushed as buttons, the pointer, the wheel and
// the screenshot key.
constexpr std::int32_t kStickLeft = 3;
constexpr std::int32_t kStickRight = 4;
constexpr std::int32_t kMenuKey = 11;
constexpr std::int32_t kMiniGameFire = 25;
constexpr std::int32_t kPointerX = 65;
constexpr std::int32_t kPointerY = 66;
constexpr std::int32_t kPrimaryButton = 67;
constexpr std::int32_t kSecondaryButton = 68;
constexpr std::int32_t kWheel = 70;
constexpr std::int32_t kScreenshot = 80;
constexpr std::int32_t kGuiAccept = 181;
constexpr std::int32_t kFreeLook = 188;
// The keymap's actions.
constexpr std::int32_t kHudUp = 200;
constexpr std::int32_t kHudDown = 201;
constexpr std::int32_t kNextTarget = 204;
constexpr std::int32_t kPreviousTarget = 205;
constexpr std::int32_t kNextLeader = 206;
constexpr std::int32_t kSoloMode = 207;
// The page keys are eight consecutive ids, so the page number is the distance from this one: 212
// is page 3. They have no cases of their own and are handled in the default branch of
// HandleKeyAction.
constexpr std::int32_t kFirstMenuPage = 209;
constexpr std::int32_t kLastMenuPage = 216;
constexpr std::int32_t kMiniGameFireKey = 217;
constexpr std::int32_t kQuickSaveKey = 218;
constexpr std::int32_t kLookHold = 219;
constexpr std::int32_t kLookHoldSecond = 220;
constexpr std::int32_t kGamepadMenu = 221;
constexpr std::int32_t kGamepadMenuSecond = 222;
constexpr std::int32_t kMenuBack = 223;
constexpr std::int32_t kPause = 224;
constexpr std::int32_t kHideInterface = 225;
constexpr std::int32_t kTargetColumn0 = 226;
constexpr std::int32_t kTargetColumn1 = 228;
constexpr std::int32_t kTargetColumn2 = 230;
constexpr std::int32_t kOwnColumn0 = 232;
constexpr std::int32_t kOwnColumn1 = 234;
// The last two columns are out of order: 236 is column 3 and 238 is column 2. Halving the distance
// from the first id, as the target columns do, would swap them.
constexpr std::int32_t kOwnColumn3 = 236;
constexpr std::int32_t kOwnColumn2 = 238;
constexpr std::int32_t kDefaultAction = 239;
constexpr std::int32_t kLeaveCombat = 240;
constexpr std::int32_t kPauseAlways = 241;
constexpr std::int32_t kLeaderWeapons = 242;
constexpr std::int32_t kUndoQueued = 245;
constexpr std::int32_t kUndoQueuedSecond = 251;
constexpr std::int32_t kPauseSecond = 253;
constexpr std::int32_t kStealth = 264;

// A press that came from a touch reports -1.
constexpr std::int32_t kTouchPress = -1;
// The HUD's own events for its two keys.
constexpr std::int32_t kHudUpEvent = 61;
constexpr std::int32_t kHudDownEvent = 62;
// The GUI's cancel.
constexpr std::int32_t kGuiCancel = 180;
// Cycling targets over hostile creatures only.
constexpr std::int32_t kHostileFilter = 2;
// The GUI sound of the pause and leader keys.
constexpr std::int32_t kKeySound = 6;
constexpr std::int32_t kMenuPageCount = 8;

// Any nonzero value counts as a press, including the -1 that a touch reports.
bool Pressed(std::int32_t value)
{
    return value != 0;
}

// The file the frame would write the screenshot to is there already.
bool ScreenshotExists(const char* name)
{
    // Opened for reading, so the test never creates or changes the file. A file that cannot be
    // opened counts as absent.
    std::FILE* const file = Zel::fopen(GetTGAFilePath(name).c_str(), "rb");
    if (file == nullptr)
        return false;
    std::fclose(file);
    return true;
}

} // namespace

// Turns a raw axis value into a display position, or returns false and leaves mapped untouched.
// With a display 1920 wide and a drawing 1280 wide, offset is 640 and half is 320, so a value of
// 640 is share 0.5 and gives 1280 * 0.5 + 320 = 960. The size relation is worked out once per axis
// and reused while mapping.ready is set.
bool CClientAppCore::MapPointerAxis(PointerAxisMapping& mapping, bool vertical, std::int32_t value, std::int32_t& mapped)
{
    const Zel::EntryState& entry = Zel::GetEntryState();
    const auto display = static_cast<float>(vertical ? entry.screenHeight : entry.screenWidth);
    if (!mapping.ready) {
        // A drawing area smaller than the display sits centred in it; a
        // larger one is drawn from the display's top-left corner and cut at
        // its edges, so that a point of the window is the same point of the
        // drawing. One without a size maps nothing; it is asked again next
        // time.
        int drawingWidth = 0;
        int drawingHeight = 0;
        Zel::GetGameScreenSize(&drawingWidth, &drawingHeight);
        const int drawing = vertical ? drawingHeight : drawingWidth;
        if (drawing <= 0)
            return false;
        mapping.drawing = static_cast<float>(drawing);
        mapping.offset = display - mapping.drawing;
        // Only a smaller drawing gets a margin. For a display of 1280 and a drawing of 1600 the
        // offset is -320 and half is 0, so a value of 1000 stays 1000, while 1400 is cut to 1279
        // by the clamp below.
        mapping.half = mapping.offset > 0.0f ? std::trunc(mapping.offset * 0.5f) : 0.0f;
        mapping.ready = true;
    }
    // Also keeps the clamp below valid, since its upper bound, display - 1, must not fall under 0.
    if (display <= 0.0f)
        return false;
    const auto axis = static_cast<float>(value);
    // The vertical axis runs from the bottom up.
    const float share = vertical ? std::trunc(mapping.drawing - (axis - mapping.offset)) / mapping.drawing
                                 : axis / mapping.drawing;
    // Vertical example with a display 1080 high and a drawing 720 high: offset is 360 and half is
    // 180. A value of 900 gives a share of (720 - 540) / 720 = 0.25, so the position is 720 * 0.25
    // + 180 = 360 from the top.
    const float position = std::trunc((display - mapping.offset) * share + mapping.half);
    mapped = static_cast<std::int32_t>(std::clamp(position, 0.0f, display - 1.0f));
    return true;
}

// Picks a file name that is not taken yet. With the counter at 7 it tries Zerun0007.tga, then
// Zerun0007a.tga through Zerun0007z.tga. If all 27 exist, no screenshot is requested and the old
// name stays. The counter moves on either way, so the next press starts from a new number.
void CClientAppCore::NameScreenshot()
{
    char name[32];
    std::snprintf(name, sizeof name, "Zerun%04i.tga", screenshotCounter);
    bool free = !ScreenshotExists(name);
    for (char letter = 'a'; !free && letter <= 'z'; ++letter) {
        std::snprintf(name, sizeof name, "Zerun%04i%c.tga", screenshotCounter, letter);
        free = !ScreenshotExists(name);
    }
    screenshotRequested = free;
    if (free)
        screenshotName = CExoText(name);
    ++screenshotCounter;
}

// Runs the first entry of a freshly built action list, so the outcome does not depend on what the
// list held before. An empty list, a target that no longer resolves to a client object or an entry
// without a callback does nothing. The leader may be null and is passed on as it is.
void CClientAppCore::RunDefaultTargetAction(CClientExoApp& client, CQVCCreature* leader)
{
    BuildTargetActions(client);
    if (targetActions.empty())
        return;
    // A copy, so the entry stays valid even if the callback leads to the list being rebuilt.
    const CQVCActionMenuEntry entry = targetActions.front();
    // The entry's own target takes precedence; the selected target is used when the entry names
    // none.
    CGameObject* const object = GetGameObject(entry.target != kInvalidObjectId ? entry.target : selectedTarget);
    CQVCObject* const target = object != nullptr ? object->AsClientObject() : nullptr;
    if (target != nullptr && entry.callback != nullptr)
        (target->*entry.callback)(client, entry.actionId, leader);
}

void CClientAppCore::TogglePause(CClientExoApp& client)
{
    if (client.IsFreeLookCameraActive())
        LeaveFreeLook(client);
    // Read before the request, because the tutorial test below needs the state from before the key
    // was pressed.
    const bool paused = client.IsGamePaused();
    RequestGamePause(paused ? 0 : 1, kPauseKeyReason, 0);
    // A pause set through SetPlayerPaused, such as the automatic one on a new target, is lifted in
    // either direction, so it does not remain beside the pause key's own reason.
    if (IsPlayerPaused())
        SetPlayerPaused(0, 0);
    // Tried only when the game is being paused. If the popup appears, the key sound is not played.
    if (!paused && ShowTutorialPopup(kPauseTutorial, kInvalidObjectId, kInvalidObjectId, 0))
        return;
    if (guiDirector != nullptr)
        guiDirector->PlayGuiSound(kKeySound);
}

// One press is offered to several takers in turn: the GUI director gets the raw event, free look
// is ended, a downed leader gets a panel or message, and then the in-game menu is closed or
// opened. If no menu call succeeds, the GUI receives a cancel as the last resort.
void CClientAppCore::HandleMenuKey(CClientExoApp& client, std::int32_t id, std::int32_t value)
{
    if (guiDirector != nullptr)
        guiDirector->HandleInputEvent(id, value);
    // Remembered before leaving, because the final step must know that this press already ended
    // free look and then sends no cancel.
    const bool freeLook = client.IsFreeLookCameraActive();
    if (freeLook)
        LeaveFreeLook(client);
    if (IsLeaderDown()) {
        if (endingSlowdown.active != 0)
            ShowPartyDownPanel();
        else if (guiDirector != nullptr)
            guiDirector->ShowMessageBox(kPartyDownStrRef);
        return;
    }
    CQVGuiInGameDirector* const inGame = inGameGuiDirector;
    // The menu needs both directors, no pending conversation and at least one party member. A menu
    // call that returns 0 does not end the method but falls through to the cancel.
    if (inGame != nullptr && guiDirector != nullptr && !inGame->IsConversationPending() &&
        party.GetMemberCount() > 0) {
        if (inGame->GetMode() == CQVGuiInGameDirector::kInterfaceCovered) {
            if (guiDirector->CloseInGameMenu(0) != 0) {
                client.SetInputMode(kInputModeGame, 1);
                return;
            }
        } else if (inputMode == kInputModeGame) {
            if (guiDirector->ShowInGameMenu(kMenuKeyPage) != 0) {
                client.SetInputMode(kInputModeGui, 1);
                ShowTutorialPopup(kMenuTutorial, kInvalidObjectId, kInvalidObjectId, 0);
                return;
            }
        }
    }
    if (!freeLook && guiDirector != nullptr)
        guiDirector->HandleInputEvent(kGuiCancel, 1);
}

// Toggles by page: the key of the page already shown closes the menu, and another page's key
// switches to it without changing the input mode. The input mode follows only when opening or
// closing succeeded.
void CClientAppCore::HandleMenuPageKey(CClientExoApp& client, std::int32_t page)
{
    if (client.IsFreeLookCameraActive())
        LeaveFreeLook(client);
    // Unlike the menu key, a page key shows no message box for a downed leader; it is simply
    // swallowed outside the ending slowdown.
    if (IsLeaderDown()) {
        if (endingSlowdown.active != 0)
            ShowPartyDownPanel();
        return;
    }
    CQVGuiInGameDirector* const inGame = inGameGuiDirector;
    if (inGame == nullptr || guiDirector == nullptr || inGame->IsConversationPending() ||
        guiDirector->HasModalPanel())
        return;
    if (inGame->GetMode() == CQVGuiInGameDirector::kInterfaceCovered) {
        if (page != inGame->GetCurrentMenuPage())
            guiDirector->ShowInGameMenuPage(page);
        else if (guiDirector->CloseInGameMenu(0) != 0)
            client.SetInputMode(kInputModeGame, 1);
    } else if (guiDirector->ShowInGameMenu(page) != 0) {
        client.SetInputMode(kInputModeGui, 1);
    }
}

// Carries out one event and returns nonzero only if the pointer moved, which DispatchInput uses to
// release the GUI highlight. The states read at the top are snapshots: freeLook keeps its value
// even after LeaveFreeLook has run. Releases arrive here as well, with value 0, so a case that
// should act once must test pressed.
std::int32_t CClientAppCore::HandleKeyAction(CClientExoApp& client, std::int32_t id, std::int32_t value)
{
    const bool pressed = Pressed(value);
    const bool slowingDown = endingSlowdown.active != 0;
    const bool freeLook = client.IsFreeLookCameraActive();
    const bool mouseLook = options != nullptr && options->IsGameplayFlagOn(CQVClientOptions::kMouseLookBit);
    CQVGuiInGameDirector* const inGame = inGameGuiDirector;
    // The heads-up display is on screen with no modal panel over it.
    const auto hudHeld = [&]() {
        CQVGuiPanel* const hud = inGame != nullptr ? inGame->GetMainInterfacePanel() : nullptr;
        return hud != nullptr && guiDirector != nullptr && guiDirector->HasPanel(hud) != 0 &&
               !guiDirector->HasModalPanel();
    };
    // Weaker than hudHeld: the panel has been made, but it may be off screen or under a modal
    // panel.
    const bool hudExists = inGame != nullptr && inGame->GetMainInterfacePanel() != nullptr;
    // Null when the first party member has no creature on the client, so the cases that call
    // methods on it check first.
    CQVCCreature* const leader = GetCreatureById(party.GetMemberId(0));

    switch (id) {
    case kFreeLook: {
        if (!pressed || slowingDown)
            return 0;
        CQVCCreature* const player = GetPlayerCreature();
        if (player == nullptr)
            return 0;
        if (freeLook) {
            LeaveFreeLook(client);
            return 0;
        }
        CGameObject* const server = player->GetServerObject();
        const CQVSCreature* const serverCreature = server != nullptr ? server->AsServerCreature() : nullptr;
        // Free look is refused while the server's creature still has queued actions or the game is
        // paused.
        if (serverCreature == nullptr || serverCreature->GetQueuedActionCount() != 0 || client.IsGamePaused())
            return 0;
        hudVisible = 0;
        if (loadedModule == nullptr)
            return 0;
        // At a count of exactly 1 the press switches to the navigate camera and leaves the input
        // mode alone. The counter then becomes 2, so this step does not repeat and the next press
        // tries free look.
        if (navigateCameraCounter == 1) {
            loadedModule->UseNavigateCamera();
            ++navigateCameraCounter;
        } else if (loadedModule->StartFreeLook(party.GetMemberId(0)) != 0) {
            client.SetInputMode(kInputModeFreeLook, 1);
        }
        return 0;
    }
    case kPause:
    case kPauseSecond:
        // An open popup of the heads-up display blocks these two keys, while kPauseAlways pauses
        // regardless.
        if (pressed && !(guiDirector != nullptr && guiDirector->IsHudPopupOpen()))
            TogglePause(client);
        return 0;
    case kPauseAlways:
        if (pressed)
            TogglePause(client);
        return 0;
    case kStickLeft:
    case kStickRight:
        if (pressed && !slowingDown && freeLook)
            LeaveFreeLook(client);
        return 0;
    case kPreviousTarget:
    case kNextTarget:
        if (!pressed)
            return 0;
        // In free look the press is used up by leaving it; the target changes only on the next
        // press.
        if (freeLook) {
            LeaveFreeLook(client);
            return 0;
        }
        // While the combat camera is on, cycling is limited to hostile creatures, and the player's
        // auto-pause option may pause the game on the new target.
        CycleTarget(client, id == kPreviousTarget ? -1 : 1, combatCameraOn != 0 ? kHostileFilter : 0);
        if (combatCameraOn != 0 && options != nullptr &&
            (options->autoPauseFlags & CQVClientOptions::kAutoPauseNewTargetBit) != 0)
            SetPlayerPaused(1, kNewTargetPauseReason);
        return 0;
    case kNextLeader:
        if (!pressed)
            return 0;
        if (freeLook)
            LeaveFreeLook(client);
        else
            CycleLeader(0, 1, 1);
        if (guiDirector != nullptr)
            guiDirector->PlayGuiSound(kKeySound);
        return 0;
    case kSoloMode:
        if (!pressed)
            return 0;
        if (freeLook)
            LeaveFreeLook(client);
        else if (inGame != nullptr && guiDirector != nullptr && !inGame->IsGuiActive())
            guiDirector->ShowSoloModeQuery(0);
        return 0;
    case kMenuKey:
    case kMenuBack:
        if (pressed)
            HandleMenuKey(client, id, value);
        return 0;
    case kMiniGameFire:
    case kMiniGameFireKey:
        if (pressed) {
            if (CQVMiniGame* const miniGame = loadedModule != nullptr ? loadedModule->GetMiniGame() : nullptr)
                miniGame->FireGuns();
        }
        return 0;
    case kPointerX:
    case kPointerY: {
        std::int32_t mapped = 0;
        const bool vertical = id == kPointerY;
        // A failed mapping reports no movement and keeps the last stored position.
        if (!MapPointerAxis(vertical ? pointerMappingY : pointerMappingX, vertical, value, mapped))
            return 0;
        std::int32_t& stored = vertical ? pointerY : pointerX;
        const bool moved = mapped != stored;
        stored = mapped;
        return moved ? 1 : 0;
    }
    case kPrimaryButton:
        if (pressed) {
            primaryPressMicroseconds = worldTimer.ClockMicroseconds();
            OnPointerPress(client, value == kTouchPress);
            return 0;
        }
        // A short press counts as a tap and ends free look. Holding the button for
        // kFreeLookTapMicroseconds or longer keeps free look on.
        if (worldTimer.ClockMicroseconds() - primaryPressMicroseconds < kFreeLookTapMicroseconds && !slowingDown &&
            freeLook)
            LeaveFreeLook(client);
        // Handled before the GUI pointer is moved to 0, 0 and the pointer record is reset to -1,
        // -1, so the release is not processed after those resets.
        OnPointerRelease(client);
        if (guiDirector != nullptr)
            guiDirector->HandleMouseMove(0, 0);
        SetPointerRecord(-1, -1);
        return 0;
    case kSecondaryButton:
        // hudHeld also proves that guiDirector is not null, which is why the calls below use it
        // without a test.
        if (!hudHeld())
            return 0;
        lookHeld = pressed ? 1 : 0;
        if (pressed) {
            if (!mouseLook)
                SetRelativePointerMode(true);
            guiDirector->HandleAltPress();
        } else {
            SetRelativePointerMode(mouseLook);
            guiDirector->HandleAltRelease();
        }
        return 0;
    case kWheel:
        if (guiDirector != nullptr)
            guiDirector->HandleWheel(value);
        return 0;
    case kScreenshot:
        if (pressed)
            NameScreenshot();
        return 0;
    case kGuiAccept:
        // DispatchInput sends this id straight to the GUI while the heads-up display is down, so
        // from there it arrives here only with the display up.
        if (inputMode == kInputModeGui && guiDirector != nullptr)
            guiDirector->HandleInputEvent(kGuiAccept, value);
        return 0;
    case kHudUp:
    case kHudDown:
        if (inGame != nullptr && inGame->GetMode() == CQVGuiInGameDirector::kInterfaceGame && hudExists && guiDirector != nullptr)
            guiDirector->HandleHudInputEvent(id == kHudUp ? kHudUpEvent : kHudDownEvent, value);
        return 0;
    case kQuickSaveKey:
        if (!pressed)
            return 0;
        if (CExoInput* const input = GetExoInput())
            input->ClearState();
        client.ResetPlayerControl();
        QuickSave();
        // Set after saving, so that the quick load event has its hold time from this press on.
        if (CExoInput* const input = GetExoInput())
            input->SetEventDelay(kQuickLoadEvent, kQuickLoadHoldMilliseconds);
        return 0;
    case kLookHold:
    case kLookHoldSecond:
        if (hudHeld()) {
            lookHeld = pressed ? 1 : 0;
            // The same exclusive rule as in GetPointerLook: with mouse look on, holding the key
            // turns relative motion off, and releasing it turns it on again.
            SetRelativePointerMode(pressed != mouseLook);
        }
        return 0;
    case kGamepadMenu:
    case kGamepadMenuSecond:
        // Acts as a modifier for the column keys below: while it is nonzero they cycle a column's
        // action instead of executing it.
        gamepadMenuHeld = value;
        return 0;
    case kHideInterface:
        // Follows the key: the interface is hidden while it is held and shown again on release.
        SetInterfaceHidden(pressed ? 1 : 0);
        return 0;
    case kTargetColumn0:
    case kTargetColumn1:
    case kTargetColumn2: {
        if (!pressed || guiDirector == nullptr)
            return 0;
        // The ids are two apart, so 226, 228 and 230 give columns 0, 1 and 2.
        const std::int32_t column = (id - kTargetColumn0) / 2;
        if (gamepadMenuHeld != 0)
            guiDirector->CycleTargetColumnAction(column);
        else
            guiDirector->ExecuteTargetColumnAction(column);
        return 0;
    }
    case kOwnColumn0:
    case kOwnColumn1:
    case kOwnColumn3:
    case kOwnColumn2: {
        if (!pressed || guiDirector == nullptr)
            return 0;
        const std::int32_t column = id == kOwnColumn0 ? 0 : id == kOwnColumn1 ? 1 : id == kOwnColumn3 ? 3 : 2;
        if (gamepadMenuHeld != 0)
            guiDirector->CycleColumnAction(column);
        else
            guiDirector->ExecuteColumnAction(column);
        return 0;
    }
    case kDefaultAction:
        if (pressed && !(guiDirector != nullptr && guiDirector->IsActionMenuOpen()) &&
            selectedTarget != kInvalidObjectId)
            RunDefaultTargetAction(client, leader);
        return 0;
    case kLeaveCombat:
        if (pressed && combatCameraOn != 0 && leader != nullptr) {
            leader->SetCombatMode(0);
            leader->HaltServerCreature();
        }
        return 0;
    case kLeaderWeapons:
        if (pressed)
            DrawLeaderWeapons();
        return 0;
    case kUndoQueued:
    case kUndoQueuedSecond:
        if (pressed && hudExists && guiDirector != nullptr)
            guiDirector->RemoveLastQueuedAction();
        return 0;
    case kQuickLoadEvent:
        if (!pressed)
            return 0;
        // While a load request is active, another quick load is ignored.
        if (const CAppLoadRequest* const session = GetAppLoadRequest(); session != nullptr && session->active != 0)
            return 0;
        if (CExoInput* const input = GetExoInput())
            input->ClearState();
        // The pointer and look states are put back as if nothing were held, and relative motion
        // follows the option alone again. This happens before the load starts, so a button held at
        // that moment does not carry over.
        pointerDown = 0;
        lookHeld = 0;
        SetRelativePointerMode(mouseLook);
        client.ResetPlayerControl();
        if (guiDirector != nullptr)
            guiDirector->QuickLoad();
        return 0;
    case kStealth: {
        if (!pressed)
            return 0;
        CQVCCreature* const player = GetPlayerCreature();
        if (player != nullptr && player->CanUseStealthMode() && leader != nullptr)
            leader->RequestStealthToggle(client);
        return 0;
    }
    default:
        // Ids outside the page range, and releases, end here without effect. For id 212 the page
        // is (212 - 209) % 8 = 3.
        if (pressed && id >= kFirstMenuPage && id <= kLastMenuPage)
            HandleMenuPageKey(client, (id - kFirstMenuPage) % kMenuPageCount);
        return 0;
    }
}

// Undoes what the free look key set up: the display flag, the camera and the input mode. It does
// not test whether free look is on, so callers check that first; calling it at another time would
// still restore the saved camera and ask for the game mode.
void CClientAppCore::LeaveFreeLook(CClientExoApp& client)
{
    hudVisible = 1;
    if (loadedModule != nullptr)
        loadedModule->RestoreSavedCamera();
    client.SetInputMode(kInputModeGame, 1);
}

// The continuous inputs: the sticks, the two-button axes and the touch drag
// steer the player's creature through the camera-relative player control,
// turn the free-look and navigate cameras, or drive the mini-game.
#include <algorithm>

#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CClientGuiLink.h"
#include "client/CQVCArea.h"
#include "client/CQVCCreature.h"
#include "client/CQVCModule.h"
#include "client/CQVClientOptions.h"
#include "client/CQVPlayerControlCamRelative.h"
#include "exobase/CExoInput.h"
#include "minigames/CQVMiniGame.h"
#include "platform/PauseButton.h"
#include "platform/TouchDrag.h"
#include "server/world/CQVSObject.h"

namespace {

// The gamepad's sticks (context 0), the second stick, and the keys that
// stand in for the first stick.
constexpr std::int32_t kStickTurn = 7;
constexpr std::int32_t kStickForward = 8;
constexpr std::int32_t kSecondStickX = 12;
constexpr std::int32_t kSecondStickY = 13;
constexpr std::int32_t kKeysTurn = 280;
constexpr std::int32_t kKeysForward = 281;
// The mini-game's steering keys, in pairs: 282 and 285 up and down, 283
// and 286 the sides.
constexpr std::int32_t kMiniGameUpArrows = 282;
constexpr std::int32_t kMiniGameSideArrows = 283;
constexpr std::int32_t kMiniGameUpKeys = 285;
constexpr std::int32_t kMiniGameSideKeys = 286;
constexpr std::int32_t kWalkEvent = 265;
constexpr std::int32_t kFreeLookContext = 4;
// The navigate camera's rates per unit of input.
constexpr float kNavigateYawRate = 10.0f;
constexpr float kNavigatePitchRate = -30.0f;
constexpr float kNavigateSidewaysRate = -60.0f;
constexpr float kNavigateForwardRate = 10.0f;
constexpr float kNavigateRollRate = -90.0f;
// The touch drag's scale and dead zone over the "Mouse Sensitivity" range:
// the more sensitive, the shorter the drag and the smaller the dead zone.
constexpr float kDragScale = 150.0f;
constexpr float kDragScaleSensitivity = 110.0f;
constexpr float kDragDeadZone = 0.3f;
constexpr float kSensitivityRange = 100.0f;
// A racing mini-game's touch scale per pixel of screen width (120 units
// across the 1024 reference width); a turret's aim scale.
constexpr float kRacingTouchScale = 120.0f / 1024.0f;
constexpr float kTurretTouchScale = 115.0f;
constexpr std::int32_t kPauseButtonShown = 0;

float Clamped(float value)
{
    return std::clamp(value, -1.0f, 1.0f);
}

} // namespace

void CClientAppCore::AttachPlayerControl(CClientExoApp& client)
{
    Camera* const camera = loadedModule != nullptr ? loadedModule->GetCamera() : nullptr;
    if (playerControl == nullptr) {
        playerControl = std::make_unique<CQVPlayerControlCamRelative>(client, playerCreatureId, camera);
        // Made while the game already has the input: the entry to the game's
        // mode that switches it on has passed.
        if (inputMode == kInputModeGame)
            playerControl->SetActive(1);
        return;
    }
    playerControl->Bind(playerCreatureId);
    playerControl->SetCamera(camera);
}

void CClientAppCore::InterruptLeader(CQVCCreature& leader)
{
    leader.HaltServerCreature();
    leader.SetFacingTarget(kInvalidObjectId);
    leader.SetControlState(0);
    if (CQVCameraOnAStick* const stick = loadedModule != nullptr ? loadedModule->GetStickCamera() : nullptr) {
        stick->SetLookOverride(0);
    }
    leader.SetPathPoints({});
}

void CClientAppCore::UpdateContinuousInputs(CClientExoApp& client, float elapsed)
{
    CExoInput* const input = GetExoInput();
    const auto value = [&](std::int32_t event, std::int32_t context) {
        return input != nullptr ? input->GetEventValue(event, context) : 0.0f;
    };
    const auto event = [&](std::int32_t id) { return value(id, inputMode); };
    const std::int32_t cameraMode = options != nullptr ? options->cameraMode : CQVCModule::kCameraModeStick;

    // A downed leader takes no steering.
    if (playerControl != nullptr && !IsLeaderDown()) {
        const bool suppressed = playerControl->IsActive() == 0 || inputMode != kInputModeGame ||
                                loadingModule != 0 || cameraMode == CQVCModule::kCameraModeNavigate;
        if (suppressed) {
            if (cameraMode == CQVCModule::kCameraModeNavigate) {
                float a = event(kStickTurn);
                float b = event(kStickForward);
                if (a == 0.0f && b == 0.0f) {
                    a = event(kKeysTurn);
                    b = event(kKeysForward);
                }
                const float c = event(kSecondStickX);
                const float d = event(kSecondStickY);
                if (loadedModule != nullptr) {
                    loadedModule->SetNavigateRates({a * kNavigateYawRate, c * kNavigatePitchRate,
                                                    d * kNavigateSidewaysRate, b * kNavigateForwardRate,
                                                    a * d * kNavigateRollRate});
                }
            } else if (cameraMode == CQVCModule::kCameraModeFreeLook) {
                float a = event(kStickTurn);
                float b = event(kStickForward);
                if (a == 0.0f && b == 0.0f) {
                    a = value(kKeysTurn, kFreeLookContext);
                    b = value(kKeysForward, kFreeLookContext);
                }
                if ((a != 0.0f || b != 0.0f) && loadedModule != nullptr) {
                    loadedModule->SetFreeLookTurn(a);
                }
            }
            playerControl->SetPrimaryInput(0.0f);
            playerControl->SetSecondaryInput(0.0f);
        } else {
            SteerPlayer(client, elapsed);
        }
    }
    UpdatePlayerMovement(client, elapsed);
}

void CClientAppCore::SteerPlayer(CClientExoApp& client, float elapsed)
{
    CExoInput* const input = GetExoInput();
    const auto event = [&](std::int32_t id) { return input != nullptr ? input->GetEventValue(id, inputMode) : 0.0f; };
    // 1. The stick forward, or the keys standing in for the stick; the
    // turn is the camera's.
    float b = event(kStickForward);
    if (event(kStickTurn) == 0.0f && b == 0.0f) {
        b = Clamped(event(kKeysForward));
    }
    // 2. The vertical touch drag, with the stick's (down, toward the
    // camera, positive).
    const float sensitivity =
        options != nullptr ? std::clamp(static_cast<float>(options->mouseSensitivity) / kSensitivityRange, 0.0f, 1.0f)
                           : 0.0f;
    float a = ReadTouchDragAxis(kTouchDragVertical, kDragScale - kDragScaleSensitivity * sensitivity,
                                kDragDeadZone - kDragDeadZone * sensitivity);
    // 3. A new area starts the drag over.
    SetPauseButtonHidden(kPauseButtonShown);
    const CQVCArea* const area = loadedModule != nullptr ? loadedModule->GetArea() : nullptr;
    if (area != steeringArea) {
        steeringArea = area;
        ResetTouchDragAxis(kTouchDragVertical);
    }
    // 4. Walk while the key is held.
    playerControl->SetWalk(event(kWalkEvent) != 0.0f ? 1 : 0);
    // 5. A busy leader goes on until the steering has been held a moment
    // and is more than a nudge.
    if (CQVCCreature* const leader = GetCreatureById(party.GetMemberId(0))) {
        if (leader->GetControlState() == CQVCCreature::kControlBusy) {
            if (leader->GetCombatMode() != 0 && options != nullptr &&
                !options->IsGameplayFlagOn(CQVClientOptions::kCombatMovementBit)) {
                a = 0.0f;
                b = 0.0f;
            }
            if (a == 0.0f && b == 0.0f) {
                moveStartTimer = -1.0f;
            } else {
                if (moveStartTimer <= 0.0f) {
                    moveStartTimer = kMoveStartSeconds;
                }
                moveStartTimer -= elapsed;
                if (moveStartTimer > 0.0f) {
                    a = 0.0f;
                    b = 0.0f;
                } else {
                    CGameObject* const server = leader->GetServerObject();
                    const CQVSObject* const object = server != nullptr ? server->AsServerObject() : nullptr;
                    if (object == nullptr || object->commandable == 1) {
                        if (playerControl->GetSpeed() > kInterruptSpeed) {
                            InterruptLeader(*leader);
                        } else {
                            moveStartTimer = kMoveRetrySeconds;
                        }
                    }
                }
            }
        }
        const std::int32_t slot = party.IndexOfMember(leader->GetId());
        if (slot >= 0 && leader->GetCombatMode() != 0) {
            if (playerControl->GetSpeed() >= kInterruptSpeed) {
                party.SetMemberStatusStrRef(slot, kMovingInCombatStatus);
            } else if (party.GetMemberStatusStrRef(slot) == kMovingInCombatStatus) {
                party.SetMemberStatusStrRef(slot, kAttackingStatus);
            }
        }
    }
    // 6. Moving on for a while out of combat lets go of the target.
    if (combatCameraOn == 0 && !(pauseDeferralTimer > 0.0f) && selectedTarget != kInvalidObjectId &&
        playerControl->GetSpeed() >= kInterruptSpeed) {
        targetReleaseTimer += elapsed;
        if (targetReleaseTimer >= kTargetReleaseSeconds) {
            SetCurrentTarget(client, kInvalidObjectId, 0);
            targetReleaseTimer = 0.0f;
        }
    } else {
        targetReleaseTimer = 0.0f;
    }
    // 7.
    playerControl->SetPrimaryInput(a);
    playerControl->SetSecondaryInput(b);
}

void CClientAppCore::UpdatePlayerMovement(CClientExoApp& client, float elapsed)
{
    CQVCArea* const area = loadedModule != nullptr ? loadedModule->GetArea() : nullptr;
    CQVMiniGame* const miniGame = area != nullptr ? area->GetMiniGame() : nullptr;
    if (client.GetPlayerCreature() != nullptr) {
        if (playerControl != nullptr) {
            playerControl->Update(elapsed);
        }
    } else if (miniGame != nullptr) {
        FeedMiniGame(client, *miniGame, elapsed);
    } else {
        return;
    }
    if (miniGame != nullptr) {
        miniGame->UpdatePlayerMovement(elapsed);
    }
}

void CClientAppCore::FeedMiniGame(CClientExoApp& client, CQVMiniGame& miniGame, float elapsed)
{
    CExoInput* const input = GetExoInput();
    const auto event = [&](std::int32_t id) { return input != nullptr ? input->GetEventValue(id, inputMode) : 0.0f; };
    const std::int32_t width = guiDirector != nullptr ? guiDirector->GetScreenWidth() : 0;
    const std::int32_t height = guiDirector != nullptr ? guiDirector->GetScreenHeight() : 0;
    float x = 0.0f;
    float y = 0.0f;
    if (input != nullptr) {
        input->GetStickPosition(0, x, y);
    }
    if (miniGame.GetType() == CQVMiniGame::kTypeRacing) {
        // Worked out once the screen has a width; until then the drag
        // steers nothing.
        if (miniGameTouchScale <= 0.0f && width > 0) {
            miniGameTouchScale = static_cast<float>(width) * kRacingTouchScale;
        }
        const float drag = ReadTouchDragAxisScaled(kTouchDragHorizontal, miniGameTouchScale, false, 0.0f);
        miniGame.ApplyMovementInput(Vector{drag + x, 0.0f, 0.0f}, elapsed);
    } else if (miniGame.GetType() == CQVMiniGame::kTypeTurret) {
        const bool reverse =
            options != nullptr && options->IsGameplayFlagOn(CQVClientOptions::kReverseMinigameYAxisBit);
        const float flip = reverse ? -1.0f : 1.0f;
        miniGame.ApplyMouseInput(x, y * flip, elapsed);
        const float sideways = Clamped(event(kMiniGameSideKeys) + event(kMiniGameSideArrows));
        const float upward = Clamped(event(kMiniGameUpKeys) + event(kMiniGameUpArrows)) * flip;
        miniGame.ApplyMovementInput(Vector{sideways, 0.0f, upward}, elapsed);
        const float aimX = ReadTouchDragAxisScaled(kTouchDragHorizontal, kTurretTouchScale, false, 0.0f);
        const float aimY = ReadTouchDragAxisScaled(kTouchDragVertical, kTurretTouchScale, false, 0.0f) * flip;
        miniGame.ApplyAxisInput(aimX, aimY, elapsed);
        if (input != nullptr && !client.IsGamePaused() && width > 0 && height > 0) {
            input->SetCursorPosition(width / 2, height / 2);
        }
    }
}

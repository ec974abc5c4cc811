// The client frame's camera step: the frame's pointer, stick and touch
// turns and the pointer's pitch go to the module camera, the camera takes
// its per-frame update, and the module keeps the follow camera's distance
// clear of the area with the zoom the frame carries.
#include <algorithm>
#include <cmath>

#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCArea.h"
#include "client/CQVCModule.h"
#include "client/CQVClientOptions.h"
#include "exobase/CExoInput.h"
#include "platform/TouchDrag.h"
#include "render/scene/Camera.h"
#include "render/scene/SceneHitTest.h"

namespace {

// The input event of the turn (the stick or the keys that stand for it).
constexpr std::int32_t kTurnEvent = 284;
// A horizontal touch drag of this many game units is a full turn.
constexpr float kTouchTurnScale = 100.0f;
// The collision probe grows with the camera's distance: 0.2 at 15 units.
constexpr float kProbeSize = 0.2f;
constexpr float kProbeDistance = 15.0f;
constexpr float kMicrosecondsPerSecond = 1000000.0f;
// Remaining zoom smaller than this is none.
constexpr float kZoomEpsilon = 0.0001f;

} // namespace

void CClientAppCore::SteerCamera(CClientExoApp& client)
{
    CQVCModule* const module = loadedModule;
    if (module == nullptr || module->GetArea() == nullptr) {
        return;
    }
    const float seconds = static_cast<float>(frameTimer.StepMicroseconds()) / kMicrosecondsPerSecond;
    std::int32_t& suppressed = CQVCModule::cameraCollisionSuppressed;
    const std::int32_t savedSuppressed = suppressed;
    suppressed = 0;

    CExoInput* const input = GetExoInput();
    const float mouseSpeed = options != nullptr ? options->GetMouseSpeed() : 0.0f;
    float deltaX = 0.0f;
    float deltaY = 0.0f;
    if (input != nullptr) {
        input->GetMouseDelta(deltaX, deltaY);
    }
    module->AddPitchInput(mouseSpeed * deltaY);

    float turn = input != nullptr ? std::clamp(input->GetEventValue(kTurnEvent, inputMode), -1.0f, 1.0f) : 0.0f;
    const float platformTurn = std::clamp(ReadTouchTurnValue(kTouchTurnScale), -1.0f, 1.0f);
    if (platformTurn != 0.0f) {
        turn = platformTurn;
    }
    if (turn == 0.0f) {
        const bool mouseLook =
            options != nullptr && options->IsGameplayFlagOn(CQVClientOptions::kMouseLookBit);
        const bool looking = (lookHeld != 0) != mouseLook;
        const bool freeLook = options != nullptr && options->cameraMode == CQVCModule::kCameraModeFreeLook;
        module->TurnByPointer(looking || freeLook ? -(mouseSpeed * deltaX) : 0.0f, frameDelta);
    } else {
        module->TurnByStick(turn);
    }

    if (Camera* const camera = module->GetCamera()) {
        const float probe = kProbeSize * camera->GetFollowDistance() / kProbeDistance;
        SetMeshPickMargin(Vector{probe, probe, probe});
        camera->Update(frameDelta);
    }
    suppressed = savedSuppressed;
    client.GetPlayerCreature();

    module->UpdateCameraShake(seconds);
    if (combatCameraOn == 0) {
        module->UpdateCameraMode(seconds);
    }
    carriedZoom = module->UpdateCameraDistance(seconds, carriedZoom);
    if (std::abs(carriedZoom) > kZoomEpsilon) {
        module->AddZoomInput(carriedZoom);
    }
    carriedZoom = 0.0f;
    module->movedFlag = 0;
}

// The module camera's steering: the frame's pitch, turn and zoom inputs go
// to the behaviour of the camera mode; the follow camera of modes 0 and 2
// turns after the player's heading; the follow distance keeps the camera
// clear of the area's rooms, easing back out once an obstruction is gone;
// and a re-aim looks for a side from which the followed object is seen.
#include <algorithm>
#include <cmath>
#include <optional>

#include "client/CClientAppCore.h"
#include "client/CQVBehaviorCameraCombat.h"
#include "client/CQVCameraBehavior.h"
#include "client/CQVCameraFreeLook.h"
#include "client/CQVCameraNavigate.h"
#include "client/CQVCameraOnAStick.h"
#include "client/CQVCAnimBase.h"
#include "client/CQVCArea.h"
#include "client/CQVCCreature.h"
#include "client/CQVCModule.h"
#include "client/CQVClientOptions.h"
#include "exobase/Quaternion.h"
#include "render/scene/Behavior.h"
#include "render/scene/Camera.h"
#include "render/scene/Scene.h"
#include "render/scene/SceneHitTest.h"
#include "server/creatures/CQVSCreature.h"

namespace {

constexpr float kHalfTurn = 180.0f;
constexpr float kQuarterTurn = 90.0f;
// The inputs of the navigate camera turn it this many degrees a second.
constexpr float kNavigateInputRate = -60.0f;
// A pointer turn of the player in free look is held within this.
constexpr float kFreeLookTurnLimit = 30.0f;
constexpr float kFreeLookTurnShare = 0.5f;
// The chase turns once the heading is this far off and goes on until it is
// within the last; the follow yaw rate is held within the chase's rate.
constexpr float kChaseStartDegrees = 30.0f;
constexpr float kChaseEndDegrees = 1.0f;
constexpr float kChaseRate = 90.0f;
// The close chase turns five times the gap a second, at most half a turn.
constexpr float kCloseChaseGain = 5.0f;
constexpr float kCloseChaseRate = 180.0f;
constexpr float kTiny = 0.0001f;
// The smoothing of the predicted camera: 1 - 0.5^(rate x seconds).
constexpr float kSmoothingRate = 750.0f;
// The distance target follows this far above the creature.
constexpr float kTargetHeight = 1.0f;
// The camera stands this far short of what it meets.
constexpr float kClearance = 0.001f;
// An eased camera returns this share of the gap a second.
constexpr float kEaseRate = 3.5f;
constexpr float kPresetFieldOfView = 45.0f;

// The animations of a creature standing about: the chase lets go of its
// hold once the player's creature plays one of them again.
constexpr std::int32_t kIdleAnimations[] = {10002, 10003, 10004, 10078, 10079, 10084, 10085, 10086, 10087};

// The camera presets of the chase modes: limits, look-at offset, distance
// and pitch.
struct ChasePreset {
    CQVCModule::FollowLimits limits;
    float lookAtHeight;
    float distance;
    float pitch;
};
constexpr ChasePreset kChasePreset{{5.0f, 20.0f, 1.0f, 50.0f}, 1.0f, 20.0f, 50.0f};
constexpr ChasePreset kCloseChasePreset{{6.0f, 6.0f, 1.0f, 62.0f}, 2.0f, 6.0f, 62.0f};


// The upper bound first, so that the lower one wins.
float ClampLowWins(float value, float low, float high)
{
    return std::max(std::min(value, high), low);
}

float FiniteOr(float value, float fallback)
{
    return std::isfinite(value) ? value : fallback;
}

bool IsIdleAnimation(std::int32_t animation)
{
    return std::find(std::begin(kIdleAnimations), std::end(kIdleAnimations), animation) != std::end(kIdleAnimations);
}

// The camera's segment test: the rooms of the area's scene with the
// camera's surface mask. The objects standing in the area are no walls: the
// segment ends inside the followed creature.
bool SegmentHits(Scene& scene, const Vector& from, const Vector& to, Vector& hit)
{
    static constexpr std::int32_t kRoomsOnly = 1;
    SceneHitTest test(kRoomsOnly, SceneHitTest::kDefaultSurfaceMask, 0);
    return scene.IntersectSegment(&hit, &test, from.x, from.y, from.z, to.x, to.y, to.z) != SceneHitTest::kNoHit;
}

// Where the follow camera will be after the time: the yaw, pitch and
// distance advanced by the rates within the limits, the orientation eased
// toward them and the smoothed target toward the point.
struct Prediction {
    Quaternion orientation;
    float distance = 0.0f;
    float smoothing = 0.0f;
};

Prediction Predict(const Camera& camera, const CVorBehaviorCameraFollow& follow, float yawRate, float pitchRate,
                   float zoom, float seconds)
{
    const CQVCModule::FollowLimits& limits = CQVCModule::followLimits;
    const float yaw = follow.yaw + yawRate * seconds;
    // A behaviour that keeps its own tilt (the stick camera) has the pitch
    // limits off.
    float pitch = follow.pitch + pitchRate * seconds;
    if (follow.clampPitch != 0.0f) {
        pitch = ClampLowWins(pitch, limits.minPitch, limits.maxPitch);
    }
    Prediction prediction;
    prediction.distance = ClampLowWins(follow.distance * std::pow(2.0f, -0.5f * zoom * seconds), limits.minDistance,
                                       limits.maxDistance);
    prediction.smoothing = 1.0f - std::pow(0.5f, kSmoothingRate * seconds);
    const Quaternion goal = QuaternionFromEulerDegrees(yaw, pitch, 0.0f);
    const Quaternion turned = goal.Slerp(camera.GetOrientation(), prediction.smoothing);
    prediction.orientation = NormalizeQuaternion(turned.w, turned.x, turned.y, turned.z);
    return prediction;
}

Vector Eased(const Vector& from, const Vector& to, float share)
{
    return from * (1.0f - share) + to * share;
}

} // namespace

CQVCModule::CollisionMemory CQVCModule::followCollision;
CQVCModule::CollisionMemory CQVCModule::closeFollowCollision;
std::int32_t CQVCModule::cameraCollisionSuppressed = 0;

CQVCCreature* CQVCModule::GetPlayerCreature() const
{
    return m_core != nullptr ? m_core->GetPlayerCreature() : nullptr;
}

// ---- Inputs ----

// The camera's own follow takes a turn or a pitch as a rate added to its
// own; the module keeps the new rate, and an input that moves the camera
// holds the chase.
void CQVCModule::AddPitchInput(float value)
{
    value = FiniteOr(value, 0.0f);
    switch (m_cameraMode) {
    case kCameraModeNavigate:
        if (CQVCameraNavigate* const navigate = GetCameraBehavior<CQVCameraNavigate>()) {
            navigate->pitchRate = value * kNavigateInputRate;
        }
        return;
    case kCameraModeFreeLook:
        if (CQVCameraFreeLook* const freeLook = GetCameraBehavior<CQVCameraFreeLook>()) {
            freeLook->pitchInput = value;
        }
        return;
    case kCameraModeStick:
        if (CQVCameraOnAStick* const stick = GetStickCamera()) {
            stick->pitchInput = value;
        }
        return;
    default:
        break;
    }
    if (CVorBehaviorCameraFollow* const follow = GetFollowState()) {
        follow->pitchRate += value;
        pitchRate = follow->pitchRate;
        if (value != 0.0f) {
            movedFlag = 1;
        }
    }
}

void CQVCModule::TurnByPointer(float value, float seconds)
{
    value = FiniteOr(value, 0.0f);
    if (IsInCombat()) {
        if (CQVBehaviorCameraCombat* const combat = GetCameraBehavior<CQVBehaviorCameraCombat>()) {
            const bool mouseLook =
                m_options != nullptr && m_options->IsGameplayFlagOn(CQVClientOptions::kMouseLookBit);
            combat->stickTurnInput = 0.0f;
            combat->SetPointerTurnInput(-value, m_core != nullptr && m_core->pointerOverWorld != 0, mouseLook);
        }
        return;
    }
    if (m_cameraMode == kCameraModeFreeLook) {
        TurnPlayerByPointer(value, seconds);
        return;
    }
    if (m_cameraMode == kCameraModeStick) {
        if (CQVCameraOnAStick* const stick = GetStickCamera()) {
            stick->pointerYawInput = value;
            stick->stickYawInput = 0.0f;
        }
        return;
    }
    AddTurn(value);
}

void CQVCModule::TurnByStick(float value)
{
    value = FiniteOr(value, 0.0f);
    if (IsInCombat()) {
        if (CQVBehaviorCameraCombat* const combat = GetCameraBehavior<CQVBehaviorCameraCombat>()) {
            combat->pointerTurnInput = 0.0f;
            combat->stickTurnInput = -value;
        }
        return;
    }
    if (m_cameraMode == kCameraModeFreeLook) {
        if (CQVCCreature* const player = GetPlayerCreature();
            player != nullptr && GetCameraBehavior<CQVCameraFreeLook>() != nullptr) {
            player->SetTurnInput(-value);
        }
        return;
    }
    if (m_cameraMode == kCameraModeStick) {
        if (CQVCameraOnAStick* const stick = GetStickCamera()) {
            stick->pointerYawInput = 0.0f;
            stick->stickYawInput = value;
        }
        return;
    }
    AddTurn(value);
}

// Outside combat, free look and the stick camera, a turn by the pointer or
// the stick is the navigate camera's yaw rate, or added to the follow's.
void CQVCModule::AddTurn(float value)
{
    if (m_cameraMode == kCameraModeNavigate) {
        if (CQVCameraNavigate* const navigate = GetCameraBehavior<CQVCameraNavigate>()) {
            navigate->yawRate = value * kNavigateInputRate;
        }
        return;
    }
    if (CVorBehaviorCameraFollow* const follow = GetFollowState()) {
        follow->yawRate += value;
        yawRate = follow->yawRate;
        if (value != 0.0f) {
            movedFlag = 1;
        }
    }
}

// Free look turns the player's creature: its yaw less the pointer's turn at
// the free look's turn rate, pitch and roll kept, for the client's copy and
// the server creature behind it.
void CQVCModule::TurnPlayerByPointer(float value, float seconds)
{
    CQVCCreature* const player = GetPlayerCreature();
    const CQVCameraFreeLook* const freeLook = GetCameraBehavior<CQVCameraFreeLook>();
    if (player == nullptr || freeLook == nullptr) {
        return;
    }
    player->SetTurnInput(0.0f);
    const Vector facing = player->GetOrientation();
    const float turn = std::clamp(value * kFreeLookTurnShare, -kFreeLookTurnLimit, kFreeLookTurnLimit) *
                       (freeLook->turnRate * FiniteOr(seconds, 0.0f));
    const Quaternion turned =
        QuaternionFromEulerDegrees(HeadingDegreesOf(facing) - turn, PitchDegreesOf(facing), 0.0f);
    const Vector direction = RotateVector(turned, kUnitY);
    if (!direction.IsFinite()) {
        return;
    }
    player->SetOrientation(direction);
    if (CQVSCreature* const server = player->GetServerCreature()) {
        server->SetOrientation(direction);
    }
}

void CQVCModule::AddZoomInput(float value)
{
    value = FiniteOr(value, 0.0f);
    if (CVorBehaviorCameraFollow* const follow = GetFollowState()) {
        follow->zoomRate += value;
        zoomRate = follow->zoomRate;
        if (value != 0.0f) {
            movedFlag = 1;
        }
    }
}

void CQVCModule::StopCameraTurning()
{
    if (CVorBehaviorCameraFollow* const follow = GetFollowState()) {
        follow->yawRate = 0.0f;
        follow->pitchRate = 0.0f;
    }
    yawRate = 0.0f;
    pitchRate = 0.0f;
}

// ---- Chase turning ----

void CQVCModule::ApplyChasePreset(bool close)
{
    const ChasePreset& preset = close ? kCloseChasePreset : kChasePreset;
    CVorBehaviorCameraFollow* const follow = GetFollowState();
    followLimits = preset.limits;
    lookAtOffset = {0.0f, 0.0f, preset.lookAtHeight};
    follow->minDistance = preset.limits.minDistance;
    follow->maxDistance = preset.limits.maxDistance;
    follow->minPitch = preset.limits.minPitch;
    follow->maxPitch = preset.limits.maxPitch;
    follow->offset = lookAtOffset;
    follow->distance = preset.distance;
    follow->pitch = preset.pitch;
    m_camera->SetFieldOfView(kPresetFieldOfView);
}

// The preset once the mode changed, then the hold: an input holds the
// chase until the player's creature, having moved, stands idle again. True
// when the chase may turn this frame.
bool CQVCModule::UpdateChaseHold(const CQVCCreature& player, bool close)
{
    if (modeChanged != 0) {
        ApplyChasePreset(close);
        modeChanged = 0;
    }
    if (!IsIdleAnimation(player.GetCurrentAnimation())) {
        chaseRelease = 1;
    } else if (chaseRelease != 0) {
        chaseHold = 0;
        chaseRelease = 0;
    }
    if (movedFlag != 0) {
        chaseTurning = 0;
        chaseHold = 1;
        return false;
    }
    return chaseHold == 0;
}

void CQVCModule::UpdateChaseCamera()
{
    CQVCCreature* const player = GetPlayerCreature();
    CVorBehaviorCameraFollow* const follow = GetFollowState();
    if (player == nullptr || m_area == nullptr || m_area->GetScene() == nullptr || follow == nullptr) {
        return;
    }
    if (!UpdateChaseHold(*player, false)) {
        return;
    }
    const float gap = WrapDegrees(HeadingDegreesOf(player->GetOrientation()) - follow->yaw);
    if (std::abs(gap) <= kChaseEndDegrees) {
        chaseTurning = 0;
    }
    if (std::abs(gap) > kChaseStartDegrees || chaseTurning != 0) {
        follow->yawRate = std::clamp(gap, -kChaseRate, kChaseRate);
        movedFlag = 1;
        chaseTurning = 1;
    }
}

void CQVCModule::UpdateCloseChaseCamera(float seconds)
{
    CQVCCreature* const player = GetPlayerCreature();
    CVorBehaviorCameraFollow* const follow = GetFollowState();
    if (player == nullptr || m_area == nullptr || m_area->GetScene() == nullptr || follow == nullptr) {
        return;
    }
    if (!UpdateChaseHold(*player, true)) {
        return;
    }
    const float heading = HeadingDegreesOf(player->GetOrientation());
    const float difference = heading - follow->yaw;
    const float gap = WrapDegrees(difference);
    if (!(std::abs(gap) > kChaseEndDegrees)) {
        chaseTurning = 0;
        return;
    }
    float rate = std::clamp(kCloseChaseGain * gap, -kCloseChaseRate, kCloseChaseRate);
    const float after = WrapDegrees(heading - (follow->yaw + rate * seconds));
    const bool passes = (rate > kTiny && after < kTiny) || (rate < kTiny && after > kTiny);
    // Without time to divide by the step passes nothing.
    if (passes && seconds > 0.0f) {
        rate = difference / seconds;
    }
    follow->yawRate = rate;
    movedFlag = 1;
    chaseTurning = 1;
}

// ---- Distance and collision ----

float CQVCModule::UpdateCameraDistance(float seconds, float zoom)
{
    if (reaimRequest != 0) {
        return zoom;
    }
    seconds = FiniteOr(seconds, 0.0f);
    zoom = FiniteOr(zoom, 0.0f);
    return GetOptionsCameraMode() == kCameraModeCloseChase ? UpdateCloseFollowDistance(seconds, zoom)
                                                           : UpdateFollowDistance(seconds, zoom);
}

// What both distance updates share: the follow state, the points and the
// predicted camera point.
struct CQVCameraDistanceStep {
    CVorBehaviorCameraFollow* follow = nullptr;
    Scene* scene = nullptr;
    Vector target;
    Vector toTarget;
    Vector predicted;
    float cameraDistance = 0.0f;
};

namespace {

using DistanceStep = CQVCameraDistanceStep;

// The minimum distance rule and the new distance applied: the zoom that is
// left (see UpdateFollowDistance).
float ApplyDistance(DistanceStep& step, CQVCModule::CollisionMemory& memory, float n, float zoom, float remaining,
                    bool eased, std::int32_t& moved)
{
    const CQVCModule::FollowLimits& limits = CQVCModule::followLimits;
    if (zoom > 0.0f) {
        memory.rememberedDistance = 0.0f;
    }
    bool limitsOn = true;
    if ((n == 0.0f && step.cameraDistance < limits.minDistance) || (n > 0.0f && limits.minDistance - n >= kTiny)) {
        memory.rememberedDistance = std::max(memory.rememberedDistance, limits.minDistance);
        limitsOn = false;
        remaining = 0.0f;
    }
    step.follow->clampDistance = limitsOn ? 1.0f : 0.0f;
    if (n > 0.0f) {
        step.follow->distance = n;
        moved = 1;
        if (!eased) {
            remaining = 0.0f;
        }
    }
    if (step.cameraDistance <= limits.minDistance && remaining > 0.0f) {
        remaining = 0.0f;
    }
    if (step.cameraDistance >= limits.maxDistance && remaining < 0.0f) {
        remaining = 0.0f;
    }
    return remaining;
}

// Easing back out toward the remembered distance R with no obstruction
// between the predicted point and the target: the new distance n and
// whether the zoom stays (it does only when nothing is met).
float EaseOut(const DistanceStep& step, CQVCModule::CollisionMemory& memory, float seconds, bool closeRule,
              bool& eased)
{
    const float current = step.cameraDistance;
    const float remembered = memory.rememberedDistance;
    const float e = current + (remembered - current) * kEaseRate * seconds;
    const Vector far = step.target - step.toTarget * remembered;
    Vector hit;
    const bool met = current < remembered ? SegmentHits(*step.scene, step.predicted, far, hit)
                                          : SegmentHits(*step.scene, far, step.predicted, hit);
    if (met) {
        eased = false;
        const Vector at = hit + step.toTarget * kClearance;
        const Vector offset = at - step.target;
        const float squared = DotProduct(offset, offset);
        return e * e >= squared ? std::sqrt(squared) : e;
    }
    eased = true;
    const bool arrived = closeRule ? remembered <= e : e - remembered >= -kTiny;
    if (arrived) {
        memory.rememberedDistance = 0.0f;
        return remembered;
    }
    return e;
}

} // namespace

// The first steps of both distance updates: the follow state, the target
// and the camera's direction to it, and the predicted camera point, the
// distance target eased toward the creature on the way. A value when the
// update ends at once: 0 without a follow state, the zoom without the
// player's creature, its model or the area's scene, or with the camera on
// the target.
std::optional<float> CQVCModule::BeginDistanceStep(CQVCameraDistanceStep& step, CollisionMemory& memory, float seconds,
                                                   float zoom)
{
    step.follow = GetFollowState();
    if (step.follow == nullptr) {
        return 0.0f;
    }
    CQVCCreature* const player = GetPlayerCreature();
    step.scene = m_area != nullptr ? m_area->GetScene() : nullptr;
    if (player == nullptr || step.scene == nullptr || player->GetModelPart(CQVCAnimBase::kPartModel) == nullptr) {
        return zoom;
    }
    const Vector position = player->GetPosition();
    step.target = position + lookAtOffset;
    const Vector camera = m_camera->GetPosition();
    if (step.target == camera) {
        return zoom;
    }
    step.toTarget = (step.target - camera).Normalized();
    step.cameraDistance = step.follow->distance;
    if (memory.distanceTarget == Vector{}) {
        memory.distanceTarget = position;
    }
    const Prediction prediction = Predict(*m_camera, *step.follow, yawRate, pitchRate, zoom, seconds);
    memory.distanceTarget = Eased(memory.distanceTarget, position + Vector{0.0f, 0.0f, kTargetHeight},
                                  prediction.smoothing);
    step.predicted = memory.distanceTarget + RotateVector(prediction.orientation, kUnitZ) * prediction.distance;
    return std::nullopt;
}

float CQVCModule::UpdateFollowDistance(float seconds, float zoom)
{
    CQVCameraDistanceStep step;
    CollisionMemory& memory = followCollision;
    if (const std::optional<float> early = BeginDistanceStep(step, memory, seconds, zoom)) {
        return *early;
    }
    // The scene's segment test meets a face from either side, so one test
    // each way finds the surface that matters: beyond the predicted point
    // the one nearest it, before it the one nearest the target.
    Vector hit;
    // Zooming out: the camera stops short of what lies behind it.
    bool zoomOutMissed = false;
    if (zoom < 0.0f) {
        const Vector far = step.target - step.toTarget * followLimits.maxDistance;
        if (SegmentHits(*step.scene, step.predicted, far, hit)) {
            memory.rememberedDistance = 0.0f;
            step.follow->clampDistance = 1.0f;
            step.follow->distance = (hit + step.toTarget * kClearance - step.target).Magnitude();
            movedFlag = 1;
            return 0.0f;
        }
        zoomOutMissed = true;
    }
    // An obstruction between the target and the predicted point pulls the
    // camera in to just short of it, on the target's side.
    float n = 0.0f;
    float remaining = zoom;
    bool eased = false;
    if (SegmentHits(*step.scene, step.target, step.predicted, hit)) {
        if (memory.rememberedDistance == 0.0f) {
            memory.rememberedDistance = step.cameraDistance;
        }
        n = (hit + step.toTarget * kClearance - step.target).Magnitude();
        remaining = zoomOutMissed ? 0.0f : zoom;
    } else if (memory.rememberedDistance > 0.0f) {
        n = EaseOut(step, memory, seconds, false, eased);
    }
    return ApplyDistance(step, memory, n, zoom, remaining, eased, movedFlag);
}

float CQVCModule::UpdateCloseFollowDistance(float seconds, float zoom)
{
    CQVCameraDistanceStep step;
    CollisionMemory& memory = closeFollowCollision;
    if (const std::optional<float> early = BeginDistanceStep(step, memory, seconds, zoom)) {
        return *early;
    }
    Vector hit;
    float n = 0.0f;
    bool eased = false;
    if (SegmentHits(*step.scene, step.target, step.predicted, hit)) {
        n = (hit + step.toTarget * kClearance - step.target).Magnitude();
        if (memory.rememberedDistance == 0.0f) {
            memory.rememberedDistance = step.cameraDistance;
        }
    } else if (memory.rememberedDistance > 0.0f) {
        n = EaseOut(step, memory, seconds, true, eased);
    }
    return ApplyDistance(step, memory, n, zoom, zoom, eased, movedFlag);
}

// ---- Prediction and re-aim ----

std::int32_t CQVCModule::PredictCameraPosition(Vector& point, float seconds)
{
    const CQVCObject* const followed =
        GetClientObject(followedId);
    const Gob* const model = followed != nullptr ? followed->GetModelPart(CQVCAnimBase::kPartModel) : nullptr;
    const CVorBehaviorCameraFollow* const follow = GetFollowState();
    if (model == nullptr || follow == nullptr) {
        return 0;
    }
    seconds = FiniteOr(seconds, 0.0f);
    const Prediction prediction = Predict(*m_camera, *follow, yawRate, pitchRate, zoomRate, seconds);
    smoothedTarget = Eased(smoothedTarget, model->GetPosition() + lookAtOffset, prediction.smoothing);
    point = smoothedTarget + RotateVector(prediction.orientation, kUnitZ) * prediction.distance;
    return 1;
}

std::int32_t CQVCModule::FindClearCameraYaw(float& yaw, float& pitch, float seconds)
{
    chaseTurning = 0;
    chaseHold = 1;
    CVorBehaviorCameraFollow* const follow = GetFollowState();
    const CQVCObject* const followed =
        GetClientObject(followedId);
    if (m_area == nullptr || followed == nullptr || follow == nullptr) {
        return 0;
    }
    follow->yaw = HeadingDegreesOf(followed->GetOrientation());
    Vector predicted;
    Scene* const scene = m_area->GetScene();
    if (PredictCameraPosition(predicted, seconds) == 0 || scene == nullptr) {
        return 0;
    }
    const Vector target = followed->GetPosition() + lookAtOffset;
    const float dx = predicted.x - target.x;
    const float dy = predicted.y - target.y;
    Vector hit;
    if (!SegmentHits(*scene, predicted, target, hit)) {
        return 0;
    }
    // The opposite side, then a quarter turn either way, at the predicted
    // height.
    struct Side {
        Vector from;
        float turn;
    };
    const Side sides[] = {
        {{target.x - dx, target.y - dy, predicted.z}, kHalfTurn},
        {{target.x - dy, target.y + dx, predicted.z}, -kQuarterTurn},
        {{target.x + dy, target.y - dx, predicted.z}, kQuarterTurn},
    };
    for (const Side& side : sides) {
        if (!SegmentHits(*scene, side.from, target, hit)) {
            yaw = follow->yaw + side.turn;
            pitch = follow->pitch;
            return 1;
        }
    }
    return 0;
}

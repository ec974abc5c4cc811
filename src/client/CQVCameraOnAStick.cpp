/*
 * Keeps a camera at a distance from a followed model or a fixed point. Each update takes the
 * inputs, limits the tilt, swings the yaw behind a moving model and then places the gob. m_point
 * always holds the last point used, so the camera has somewhere to look when no model is bound.
 */
#include "client/CQVCameraOnAStick.h"

#include <algorithm>
#include <cmath>

#include "exobase/Quaternion.h"
#include "render/scene/Gob.h"

namespace {

// A quarter turn, in degrees: the camera's own axis looks straight down
// until it is tilted up by this less the stick's pitch.
constexpr float kQuarterTurnDegrees = 90.0f;
// A followed model that moves less than this in a frame stands still.
constexpr float kStandingStill = 1e-4f;

bool IsFinite(float value)
{
    return std::isfinite(value);
}

} // namespace

CQVCameraOnAStick::CQVCameraOnAStick(Gob* camera, Gob* followed, float distance, float height)
    : CQVCameraBehavior(camera), m_height(height)
{
    this->distance = distance;
    // 90 - 25 starts the pitch at 65, tilted down by 25 degrees from level.
    pitch = kQuarterTurnDegrees - kPitchDegrees;
    Bind(followed, 1);
}

void CQVCameraOnAStick::Bind(Gob* followed, std::int32_t reaim)
{
    m_followed.Set(followed);
    if (followed == nullptr) {
        return;
    }
    m_point = followed->GetPosition();
    // Starting from the model's present position keeps the first update from taking the change of
    // model for a walk and swinging the camera.
    m_lastFollowedPosition = m_point;
    if (reaim != 0) {
        yaw = HeadingOf(*followed);
    }
}

void CQVCameraOnAStick::SetDistanceAndHeight(float distance, float height)
{
    if (IsFinite(distance)) {
        this->distance = distance;
    }
    if (IsFinite(height)) {
        m_height = height;
    }
}

void CQVCameraOnAStick::SetFixedTarget(const Vector& point, const Vector& facing)
{
    if (point.IsFinite()) {
        m_point = point;
    }
    SetFacing(facing);
}

void CQVCameraOnAStick::SetFacing(const Vector& facing)
{
    const Vector flat{facing.x, facing.y, 0.0f};
    if (flat.IsFinite() && flat.Magnitude() >= kMinDirectionLength) {
        yaw = HeadingDegreesOf(flat);
    }
}

Vector CQVCameraOnAStick::GetFacing() const
{
    return RotateVector(QuaternionFromEulerDegrees(yaw, 0.0f, 0.0f), Vector{0.0f, 1.0f, 0.0f});
}

void CQVCameraOnAStick::AimAt(const Vector& target)
{
    const Vector toward = target - GetOwner()->GetPosition();
    // The followed model is let go first, or GetTargetPoint would keep using its position instead
    // of the new fixed point.
    m_followed.Clear();
    SetFixedTarget(target, toward);
    Update(0.0f);
}

Gob* CQVCameraOnAStick::GetFollowed() const
{
    return static_cast<Gob*>(m_followed.Get());
}

Vector CQVCameraOnAStick::GetTargetPoint() const
{
    const Gob* const followed = GetFollowed();
    const Vector base = followed != nullptr ? followed->GetPosition() : m_point;
    return base + Vector{0.0f, 0.0f, m_height};
}

int CQVCameraOnAStick::Update(float seconds)
{
    if (CVorBehavior::Update(seconds) == 0) {
        return 1;
    }
    // Noted before the inputs are cleared, because the swing further down must not fight a turn
    // the player is making.
    const bool turned = pointerYawInput != 0.0f || stickYawInput != 0.0f;
    if (m_lookOverride == 0 && IsFinite(seconds)) {
        const float turn = pointerYawInput + stickYawInput * kStickDegreesPerSecond * seconds;
        if (IsFinite(turn)) {
            yaw = WrapDegrees(yaw + turn);
        }
        if (IsFinite(pitchInput)) {
            pitch += pitchInput;
        }
    }
    // Cleared even under the look override, so input made meanwhile does not turn the camera once
    // the override ends.
    pointerYawInput = 0.0f;
    stickYawInput = 0.0f;
    pitchInput = 0.0f;
    IntegrateRates(seconds);
    // The built-in range of 5 to 89 applies only while the follow state's own pitch limits are
    // off.
    if (clampPitch == 0.0f) {
        pitch = std::max(std::min(pitch, kHighestPitch), kLowestPitch);
    }
    if (const Gob* const followed = GetFollowed()) {
        const Vector position = followed->GetPosition();
        const float behind = HeadingOf(*followed);
        if (m_lookOverride != 0) {
            yaw = behind;
        } else if (!turned && (position - m_lastFollowedPosition).Magnitude() > kStandingStill &&
                   IsFinite(seconds) && seconds > 0.0f) {
            // Wrapping the gap picks the shorter way round: facing 170 with a yaw of -170 gives
            // 340, wrapped to -20. In 0.1 seconds the step is 9, so the yaw goes to -179.
            const float gap = WrapDegrees(behind - yaw);
            const float step = kSwingDegreesPerSecond * seconds;
            yaw = WrapDegrees(yaw + std::max(std::min(gap, step), -step));
        }
        m_lastFollowedPosition = position;
        // Should the model go, the camera keeps looking at the last place it stood.
        m_point = position;
    }
    PlaceLookingAt(GetTargetPoint());
    return 1;
}

void CQVCameraOnAStick::SaveState(CQVSavedCamera& record) const
{
    // Yaw and pitch are not part of the record.
    record.saved = 1;
    record.kind = CQVSavedCamera::kKindStick;
    record.cameraModel = GetOwner();
    record.followed.Set(m_followed.Get());
    record.distance = distance;
    record.height = m_height;
}

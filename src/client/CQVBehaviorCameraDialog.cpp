/*
 * Places the conversation camera on each update from the shot that was set last. SetShot asks for
 * a view worked out from the speaker and the listener, PlaceStatic stores a fixed place, and
 * m_kind tells Update which of the two applies. The models' positions are read afresh each time,
 * so a worked-out shot follows them as they move.
 */
#include "client/CQVBehaviorCameraDialog.h"

#include <cmath>

#include "render/scene/Camera.h"
#include "render/scene/Gob.h"

namespace {

float FiniteOrZero(float value)
{
    return std::isfinite(value) ? value : 0.0f;
}

} // namespace

CQVBehaviorCameraDialog::CQVBehaviorCameraDialog(Gob* camera, std::int32_t style)
    : CQVCameraBehavior(camera), m_style(style)
{
}

Gob* CQVBehaviorCameraDialog::GetSpeaker() const
{
    return static_cast<Gob*>(m_speaker.Get());
}

Gob* CQVBehaviorCameraDialog::GetListener() const
{
    return static_cast<Gob*>(m_listener.Get());
}

void CQVBehaviorCameraDialog::SetShot(std::int32_t angle, Gob* speaker, Gob* listener, float cameraHeightOffset,
                                      float targetHeightOffset, float closeUpRange)
{
    // Any kind but kKindStatic takes Update off the stored fixed place.
    m_kind = 0;
    m_angle = angle;
    m_speaker.Set(speaker);
    m_listener.Set(listener);
    m_cameraHeightOffset = FiniteOrZero(cameraHeightOffset);
    m_targetHeightOffset = FiniteOrZero(targetHeightOffset);
    m_closeUpRange = FiniteOrZero(closeUpRange);
}

void CQVBehaviorCameraDialog::PlaceStatic(std::int32_t kind, const Vector& position, const Quaternion& orientation,
                                          float fieldOfView)
{
    m_kind = kind;
    m_staticPosition = position.IsFinite() ? position : Vector{};
    m_staticOrientation = NormalizeQuaternion(orientation.w, orientation.x, orientation.y, orientation.z);
    if (!std::isfinite(m_staticOrientation.w)) {
        m_staticOrientation = Quaternion{};
    }
    m_fieldOfView = FiniteOrZero(fieldOfView);
    // The behavior's owner need not be a camera, and a field of view of 0 or less leaves the
    // camera's own unchanged.
    if (CVorCamera* const camera = GetOwner()->AsCameraInterface(); camera != nullptr && m_fieldOfView > 0.0f) {
        camera->SetFieldOfView(m_fieldOfView);
    }
}

int CQVBehaviorCameraDialog::Update(float seconds)
{
    if (CVorBehavior::Update(seconds) == 0) {
        return 1;
    }
    if (m_kind == kKindStatic) {
        PlaceAt(m_staticPosition, m_staticOrientation);
        return 1;
    }
    const Gob* const speaker = GetSpeaker();
    if (speaker == nullptr) {
        return 1;
    }
    const Vector target = speaker->GetPosition() + Vector{0.0f, 0.0f, kEyeHeight + m_targetHeightOffset};
    const Gob* const listener = GetListener();
    Vector eye;
    // With no listener there is no shoulder to look over, so every angle becomes the close-up.
    if (m_angle == kAngleCloseUp || listener == nullptr) {
        // In front of the speaker's face.
        const Vector facing = RotateVector(speaker->GetOrientation(), Vector{0.0f, 1.0f, 0.0f});
        const float range = m_closeUpRange > 0.0f ? m_closeUpRange : kCloseUpDistance;
        eye = target + facing * range + Vector{0.0f, 0.0f, m_cameraHeightOffset};
    } else {
        // Over the listener's shoulder.
        Vector toward = speaker->GetPosition() - listener->GetPosition();
        toward.z = 0.0f;
        // With the two at one spot, or one straight above the other, the flattened direction has
        // no usable length to normalize, so +y stands in.
        toward = toward.Magnitude() >= kMinDirectionLength ? toward.Normalized() : Vector{0.0f, 1.0f, 0.0f};
        const Vector side{toward.y, -toward.x, 0.0f};
        // With no offsets, a listener at (0, 0, 0) and a speaker at (0, 3, 0), toward is (0, 1,
        // 0), side is (1, 0, 0) and the eye lands at (0.5, -1.2, 1.6).
        eye = listener->GetPosition() - toward * kShoulderBack + side * kShoulderSide +
              Vector{0.0f, 0.0f, kEyeHeight + m_cameraHeightOffset};
    }
    const Vector looking = target - eye;
    // An eye on top of its target has no heading, so the camera keeps its last placement.
    if (looking.Magnitude() < kMinDirectionLength) {
        return 1;
    }
    yaw = HeadingDegreesOf(looking);
    // Pitch counts up from straight down: a level look gives 90, and one 55 degrees below level
    // gives 90 - 55 = 35.
    pitch = 90.0f + PitchDegreesOf(looking);
    distance = looking.Magnitude();
    // Only the target is passed, so yaw, pitch and distance have to be set before this call.
    PlaceLookingAt(target);
    return 1;
}

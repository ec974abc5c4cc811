#include "client/CQVCameraOnAStick.h"

#include "exobase/Quaternion.h"
#include "render/scene/Gob.h"

namespace {

// A quarter turn, in degrees: the camera's own axis looks straight down
// until it is tilted up by this less the stick's pitch.
constexpr float kQuarterTurnDegrees = 90.0f;

} // namespace

CQVCameraOnAStick::CQVCameraOnAStick(Gob* camera, Gob* followed, float distance, float height)
    : CVorBehavior(camera), m_distance(distance), m_height(height)
{
    m_followed.Set(followed);
}

void CQVCameraOnAStick::Bind(Gob* followed, float distance, float height)
{
    m_followed.Set(followed);
    m_distance = distance;
    m_height = height;
}

void CQVCameraOnAStick::SetFixedTarget(const Vector& point, const Vector& facing)
{
    m_point = point;
    SetFacing(facing);
}

void CQVCameraOnAStick::SetFacing(const Vector& facing)
{
    const Vector flat{facing.x, facing.y, 0.0f};
    if (flat.IsFinite() && flat.Magnitude() >= kMinDirectionLength) {
        m_facing = flat.Normalized();
    }
}

void CQVCameraOnAStick::AimAt(const Vector& target)
{
    const Vector toward = target - GetOwner()->GetPosition();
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
    if (const Gob* const followed = GetFollowed()) {
        // Models face +y in their own frame: the stick stands behind that.
        const Vector facing = RotateVector(followed->GetOrientation(), {0.0f, 1.0f, 0.0f});
        SetFixedTarget(followed->GetPosition(), facing);
    }
    Gob* const camera = GetOwner();
    const Quaternion orientation =
        QuaternionFromEulerDegrees(HeadingDegreesOf(m_facing), kQuarterTurnDegrees - kPitchDegrees, 0.0f);
    camera->SetOrientation(orientation);
    camera->SetPosition(GetTargetPoint() + RotateVector(orientation, kUnitZ) * m_distance);
    return 1;
}

void CQVCameraOnAStick::SaveState(CQVSavedCamera& record) const
{
    record.saved = 1;
    record.kind = CQVSavedCamera::kKindStick;
    record.cameraModel = GetOwner();
    record.followed.Set(m_followed.Get());
    record.distance = m_distance;
    record.height = m_height;
}

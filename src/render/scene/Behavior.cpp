#include "render/scene/Behavior.h"

#include "render/scene/Gob.h"

CVorBehaviorCameraFollow::CVorBehaviorCameraFollow(Gob* camera, Gob* followed) : CVorBehavior(camera)
{
    m_target.Set(followed);
    smoothedPoint = GetTargetPosition();
}

Gob* CVorBehaviorCameraFollow::GetTarget() const
{
    return static_cast<Gob*>(m_target.Get());
}

Vector CVorBehaviorCameraFollow::GetTargetPosition() const
{
    const Gob* target = GetTarget();
    return target != nullptr ? target->GetPosition() : Vector{};
}

/*
 * Circles the camera round a creature's position: each update adds a fixed turn rate, integrates
 * it and looks at the creature again.
 */
#include "client/CQVCameraDeath.h"

#include <cmath>

#include "render/scene/Gob.h"

CQVCameraDeath::CQVCameraDeath(Gob* camera, Gob* creatureModel) : CQVCameraBehavior(camera)
{
    m_creature.Set(creatureModel);
    distance = kDistance;
    pitch = kPitch;
    if (creatureModel != nullptr) {
        yaw = HeadingOf(*creatureModel);
    }
}

Gob* CQVCameraDeath::GetCreatureModel() const
{
    return static_cast<Gob*>(m_creature.Get());
}

int CQVCameraDeath::Update(float seconds)
{
    if (CVorBehavior::Update(seconds) == 0) {
        return 1;
    }
    if (std::isfinite(seconds)) {
        // IntegrateRates clears the rates, so this is added anew each frame; 12 degrees a second
        // make a circle in 30 seconds.
        yawRate += kDegreesPerSecond;
        IntegrateRates(seconds);
    }
    if (const Gob* const creature = GetCreatureModel()) {
        PlaceLookingAt(creature->GetPosition());
    }
    return 1;
}

// The light manager of a scene: knows every light part put into the scene
// and picks the lights that light each drawn object.
#pragma once

#include <vector>

#include "exobase/Vector.h"

class PartLight;

class LightManager {
public:
    void AddLight(PartLight* light);
    void RemoveLight(PartLight* light);
    int GetLightCount() const { return static_cast<int>(m_lights.size()); }

    // Loads the faded light set of the frame into the GL lights.
    void ApplyFadedLights();
    // The same for the set that includes the dynamic lights (room meshes).
    void ApplyFadedDynamicLights();
    // Chooses and loads the lights nearest a point for the next draw.
    void ApplyLightsNearPoint(const Vector& point);

private:
    std::vector<PartLight*> m_lights;
};

#include "render/scene/LightManager.h"

#include <algorithm>

void LightManager::AddLight(PartLight* light)
{
    if (std::find(m_lights.begin(), m_lights.end(), light) == m_lights.end())
        m_lights.push_back(light);
}

void LightManager::RemoveLight(PartLight* light)
{
    const auto found = std::find(m_lights.begin(), m_lights.end(), light);
    if (found != m_lights.end())
        m_lights.erase(found);
}

void LightManager::ApplyFadedLights()
{
    // The faded set is chosen from the lights' weights, which the frame
    // preparation computes; until it runs the set is empty.
}

void LightManager::ApplyFadedDynamicLights()
{
    // As ApplyFadedLights: empty until the frame preparation weighs lights.
}

void LightManager::ApplyLightsNearPoint(const Vector& /*point*/)
{
    // Model lights are chosen by the light selection; with none chosen the
    // headlight alone lights the draw.
}

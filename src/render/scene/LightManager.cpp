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

char* LightManager::AppendLightProgramText(char* buffer, std::size_t /*size*/, int /*lightCount*/)
{
    // The light code comes with the light selection; until then lit
    // programs carry their base text alone.
    return buffer;
}

void LightManager::LoadLightProgramConstants(int /*lightCount*/, int /*useDynamicList*/)
{
    // The light registers keep the values of their last load until the
    // light selection loads them.
}

namespace {
std::int32_t g_lightsChanged = 1;
}

std::int32_t GetLightsChanged()
{
    return g_lightsChanged;
}

void SetLightsChanged(std::int32_t changed)
{
    g_lightsChanged = changed;
}

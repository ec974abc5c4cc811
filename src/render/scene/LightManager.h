// The light manager of a scene: knows every light part put into the scene
// and picks the lights that light each drawn object.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "exobase/Vector.h"

class PartLight;

class LightManager {
public:
    LightManager() = default;
    virtual ~LightManager() = default;
    LightManager(const LightManager&) = delete;
    LightManager& operator=(const LightManager&) = delete;

    void AddLight(PartLight* light);
    void RemoveLight(PartLight* light);
    int GetLightCount() const { return static_cast<int>(m_lights.size()); }

    // Loads the faded light set of the frame into the GL lights.
    void ApplyFadedLights();
    // The same for the set that includes the dynamic lights (room meshes).
    void ApplyFadedDynamicLights();
    // Chooses and loads the lights nearest a point for the next draw.
    void ApplyLightsNearPoint(const Vector& point);

    // Vertex-program lighting. Appends the light code for lightCount lights
    // to the terminated text in buffer (never past size bytes) and answers
    // the buffer; nothing for a count below 1.
    virtual char* AppendLightProgramText(char* buffer, std::size_t size, int lightCount);
    // Loads the program registers the light code reads for lightCount light
    // slots; useDynamicList is 1 for meshes of no gob.
    virtual void LoadLightProgramConstants(int lightCount, int useDynamicList);

private:
    std::vector<PartLight*> m_lights;
};

// Set whenever the GL light state changes or a frame is prepared; the
// vertex-program bind reloads the light registers when it finds it set, and
// clears it.
std::int32_t GetLightsChanged();
void SetLightsChanged(std::int32_t changed);

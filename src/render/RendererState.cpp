#include "render/RendererState.h"

#include <algorithm>

namespace {

std::uint32_t g_packedColour = 0;
bool g_writeOnlyVBO = true;

std::uint32_t ToByte(float value)
{
    return static_cast<std::uint32_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

} // namespace

void SetPackedRGBAColor(float red, float green, float blue, float alpha)
{
    g_packedColour = ToByte(red) | (ToByte(green) << 8) | (ToByte(blue) << 16) | (ToByte(alpha) << 24);
}

std::uint32_t GetPackedRGBAColor()
{
    return g_packedColour;
}

void DisableWriteOnlyVBO()
{
    g_writeOnlyVBO = false;
}

void EnableWriteOnlyVBO()
{
    g_writeOnlyVBO = true;
}

bool IsWriteOnlyVBOEnabled()
{
    return g_writeOnlyVBO;
}

void RenderFrameHousekeeping()
{
    // Textures and memory statistics are serviced by the texture layer; with
    // no textures loaded a frame has nothing to service.
}

bool Snapshot(const char*, std::int32_t, std::int32_t, std::int32_t)
{
    // The snapshot renders the "camera" scene, which exists once an area is
    // shown; before that there is no picture to save.
    return false;
}

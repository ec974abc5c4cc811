#include "render/RendererState.h"

bool Snapshot(const char*, std::int32_t, std::int32_t, std::int32_t)
{
    // The snapshot renders the "camera" scene, which exists once an area is
    // shown; before that there is no picture to save.
    return false;
}

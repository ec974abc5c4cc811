#include "render/textures/TextureLoading.h"

int ServiceTextureCache()
{
    // No texture is loaded lazily yet, so a frame has nothing to service.
    return 0;
}

void RecreateAllTextures()
{
    // Textures hold no GL names across contexts yet.
}

void AnimateBoundTextures()
{
    // No texture is driven by a controller yet.
}

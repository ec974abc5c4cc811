#include "render/textures/TextureLoading.h"

#include "render/textures/Texture.h"

int ServiceTextureCache()
{
    // No texture is loaded lazily yet, so a frame has nothing to service.
    return 0;
}

void RecreateAllTextures()
{
    // A new context may hand out the old numbers again, so the names are
    // forgotten rather than deleted, and every texture loads afresh.
    for (CVorTextureBasic* data : GetTextureList()) {
        data->glNames.clear();
        data->currentGLName = 0;
        data->loaded = false;
        QueueTextureLoad(data);
    }
}

void AnimateBoundTextures()
{
    // No texture is driven by a controller yet.
}

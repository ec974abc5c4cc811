// Test helpers of the texture cache: a texture reference held the way users
// hold one, and the hooks put back to their state before the client's
// providers, which the program itself never does.
#pragma once

#include "exobase/TextStream.h"
#include "render/textures/Texture.h"
#include "render/textures/TextureFiles.h"

// In a safe pointer, let go through ReleaseIfUnused when the holder goes.
struct TextureHolder {
    explicit TextureHolder(CVorTexture* texture) { pointer.Set(texture); }
    ~TextureHolder()
    {
        CVorTexture* texture = pointer.Get();
        pointer.Clear();
        CVorTexture::ReleaseIfUnused(texture);
    }
    TextureHolder(const TextureHolder&) = delete;
    TextureHolder& operator=(const TextureHolder&) = delete;

    SafePointer<CVorTexture> pointer;
};

inline void RemoveTextureProviders()
{
    TextStreamOpenHook = nullptr;
    TextStreamCloseHook = nullptr;
    OpenTGAHook = nullptr;
    OpenTPCHook = nullptr;
    ReleaseTextureHook = nullptr;
}

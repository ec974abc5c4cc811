// A texture reference held the way users hold one: in a safe pointer, let go
// through ReleaseIfUnused when the holder goes.
#pragma once

#include "render/textures/Texture.h"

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

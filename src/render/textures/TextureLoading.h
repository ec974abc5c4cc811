// The texture cache's loading, memory budget and per-frame service. Texture
// data is made at once but filled later: a new texture, or one to read
// again, waits on the load queue until the service reads its image through
// the provider hooks, uploads it and lets the pixels go. The budget shares
// texture memory between the static and dynamic classes by raising the
// downsample levels of the largest textures. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "render/textures/Texture.h"

// The memory totals of the last budget pass.
struct TextureMemoryTotals {
    std::int32_t all = 0;
    std::int32_t dynamicClass = 0;
    std::int32_t staticClass = 0;
    std::int32_t lightmaps = 0;
    std::int32_t compressed = 0;
    std::int32_t cubeMaps = 0;
    std::int32_t bumpMaps = 0;
};

// The budget the client starts with.
inline constexpr std::int32_t kDefaultTextureBudget = 16777216;

// The per-frame texture service: services the load queue unless suspended,
// then advances the service tick. Answers how many textures it serviced.
int ServiceTextureCache();
// Textures that wait stay queued while the service is suspended.
void SuspendTextureService();
void ResumeTextureService();
// Services every queued texture, newest first, then orders the static class
// by mean alpha and rebuilds its GL-name list.
void ServicePendingTextures();
// Grows by one with every service; texture controllers run once a tick.
std::uint32_t GetTextureServiceTick();

// Binds again the controller-driven textures used since the last sweep.
void AnimateBoundTextures();
// For a new context: forgets every texture's GL names (the new context may
// reuse the numbers, so none is deleted) and queues every texture to load.
void RecreateAllTextures();
// Unloads every texture and queues it to load again.
void UnloadAllTextures();

// Sets the budget, fits both classes into their shares (raising downsample
// levels, largest textures first) and reloads everything: true when all
// textures fit.
bool SetTextureBudget(std::int32_t bytes);
// The dynamic class's fraction of the budget, from the next SetTextureBudget.
void SetDynamicTextureShare(float fraction);
std::int32_t GetTextureBudget();
const TextureMemoryTotals& GetTextureMemoryTotals();

// The GL names (1 to 4,999) of the static class's sub-images in the class's
// order, missing textures left out: the scene's bucket order.
const std::vector<std::uint32_t>& GetStaticTextureNames();
// The largest GL name of the last GL-name list.
std::uint32_t GetLargestTextureName();

// The switch for environment-map colour sampling, never set.
bool IsEnvironmentColourOn();
// Frees the palette layered textures compose through (renderer shutdown).
void ReleaseLayerPalette();

// Reads a texture's image through the provider hooks in the order processed
// (TPC), block-compressed (DDS, when allowed and the device takes them),
// 16-bit (4PC) and plain (TGA). The pixels are copied into the data (its
// size, format and levels set) and the provider's buffer given back at once.
// False when no hook answers.
bool ReadTextureImage(CVorTextureBasic& data, const char* fileName, bool compressedAllowed);

// Bytes a texture takes: a compressed chain (bytesPerPixel the block format),
// or max(width, 2) x max(height, 2) texels of its bytes (2 on a 16-bit
// display, 4 for 3), a third more with mip levels.
std::int32_t EstimateTextureBytes(int width, int height, int bytesPerPixel, bool compressed, bool mipmapped,
                                  bool sixteenBitDisplay);
// Takes a texture that goes out of the totals.
void ReduceTextureMemoryTotals(const TextureMemoryEstimate& estimate);

// Render assets backed by the resource manager: the providers the client's
// start-up puts behind the texture loader's hooks and the text streams, so
// textures and texture info come from the game's resources rather than
// loose files. An asset binds a resource name to the shared resource and
// pins the data while a user holds it; asking again for a name already held
// shares the asset. Which asset owns a pinned resource, and which asset
// handed out a data pointer, is kept in tables beside the data, never in
// bytes next to it. Main thread only.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "resources/CResHelper.h"
#include "resources/CResTGA.h"
#include "resources/CResTPC.h"

// The resource types the providers choose between.
inline constexpr std::uint16_t kResourceTypeTGA = 3;
inline constexpr std::uint16_t kResourceTypeDDS = 2033;
inline constexpr std::uint16_t kResourceType4PC = 2059;
inline constexpr std::uint16_t kResourceTypeTPC = 3007;
inline constexpr std::uint16_t kNoTextureFormat = 0xFFFF;

// One asset class per resource class. Acquire answers the shared, pinned
// asset of the name, or null; Release drops one pin and deletes the asset
// at the last.
template <class Asset, class ResourceClass, std::uint16_t ResourceType>
class CVorpenAsset : public CResHelper<ResourceClass, ResourceType> {
public:
    static Asset* Acquire(const char* name);
    static void Release(Asset* asset);
    // The asset that holds the resource pinned, or null.
    static Asset* FindOwner(const CRes* resource);
    bool IsPinned() const;

private:
    static std::unordered_map<const CRes*, Asset*>& Owners();
};

// A plain (TGA) image of 8, 24 or 32 bits a pixel.
class CVorpenTexture : public CVorpenAsset<CVorpenTexture, CResTGA, kResourceTypeTGA> {
public:
    bool Accepts() const;
};

// A processed (TPC) texture: grey, RGB or RGBA, plain or compressed, with
// the texture-info text that trails its pixels.
class CVorpenProcessedTexture : public CVorpenAsset<CVorpenProcessedTexture, CResTPC, kResourceTypeTPC> {
public:
    bool Accepts() const;
    // The bytes of every level of the pixel data.
    std::int64_t GetPixelBytes() const;
};

// The first allowed format, TPC, DDS, 4PC then TGA, found in loose files,
// then resource images, then archives, then key files: kNoTextureFormat when
// none holds the name.
std::uint16_t ChooseTextureFormat(const char* name, bool allowTPC, bool allowDDS, bool allow4PC, bool allowTGA);

// The providers. ProvideFileData answers the text of a name and extension
// ("TXI": the processed texture's trailing text, its size reported
// complemented); names past 16 characters are refused rather than cut onto
// another resource.
char* ProvideFileData(const char* name, const char* extension, int* sizeValue, int flags);
void ReleaseFileData(char* data, int sizeValue);
std::uint8_t* ProvideTGA(const char* name, int* width, int* height, int* bytesPerPixel);
std::uint8_t* ProvideTPC(const char* name, int* width, int* height, int* encoding, int* compressedSize,
                         int* uncompressedTotal, int* trailerLength, float* alphaMean, int* mipCount);
void ReleaseTexture(std::uint8_t* pixels, int width, int height, int bytesPerPixel, int compressedBytes,
                    int dataSize, int trailerLength, int processed);

// Puts the providers behind the hooks and sets the texture budget to its
// start-up value. The client's start-up runs it once.
void InstallResourceProviders();

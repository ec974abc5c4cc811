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
#include <list>
#include <unordered_map>

#include "resources/CRes4PC.h"
#include "resources/CResDDS.h"
#include "resources/CResHelper.h"
#include "resources/CResMDL.h"
#include "resources/CResMDX.h"
#include "resources/CResPLT.h"
#include "resources/CResTGA.h"
#include "resources/CResTPC.h"
#include "resources/CResTXI.h"
#include "resources/CResVIS.h"

// The resource types the providers choose between.
inline constexpr std::uint16_t kResourceTypeTGA = 3;
inline constexpr std::uint16_t kResourceTypeDDS = 2033;
inline constexpr std::uint16_t kResourceType4PC = 2059;
inline constexpr std::uint16_t kResourceTypeTPC = 3007;
inline constexpr std::uint16_t kNoTextureFormat = 0xFFFF;
// The other resources the providers serve.
inline constexpr std::uint16_t kResourceTypePLT = 6;
inline constexpr std::uint16_t kResourceTypeMDL = 2002;
inline constexpr std::uint16_t kResourceTypeTXI = 2022;
inline constexpr std::uint16_t kResourceTypeVIS = 3001;
inline constexpr std::uint16_t kResourceTypeMDX = 3008;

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

protected:
    // A new asset bound to the name (prefetching when asked), or null for an
    // empty name or one past 16 characters.
    static Asset* Bind(const char* name, bool prefetch);
    // The asset that already owns the pinned resource in place of the one in
    // hand, which is deleted; else the one in hand.
    static Asset* TakeOwner(Asset* asset);
    // Pins the asset: it, or null when the resource cannot be pinned or its
    // data is refused, the asset then deleted unless it owns a resource
    // another holder still pins.
    static Asset* PinAsset(Asset* asset);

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

// A block-compressed (DDS) texture: its header and its mip levels.
class CVorpenCompressedTexture
    : public CVorpenAsset<CVorpenCompressedTexture, CResDDS, kResourceTypeDDS> {
public:
    bool Accepts() const;
};

// A 16-bit (4PC) texture: its header and two bytes a pixel.
class CVorpen16BitTexture : public CVorpenAsset<CVorpen16BitTexture, CRes4PC, kResourceType4PC> {
public:
    bool Accepts() const;
};

// A layered (PLT) texture: colour indices and layers, decoded when coded.
class CVorpenLayeredTexture : public CVorpenAsset<CVorpenLayeredTexture, CResPLT, kResourceTypePLT> {
public:
    bool Accepts() const;
};

// The files whose whole bytes are the payload: texture info, model vertex
// data and room visibility.
template <class Asset, class ResourceClass, std::uint16_t ResourceType>
class CVorpenPlainAsset : public CVorpenAsset<Asset, ResourceClass, ResourceType> {
public:
    bool Accepts() const { return this->GetRes() && this->GetRes()->GetData(); }
    // The bytes while pinned; null and 0 otherwise.
    const std::uint8_t* GetData() const { return this->IsPinned() ? this->GetRes()->GetData() : nullptr; }
    std::int32_t GetSize() const { return this->IsPinned() ? this->GetRes()->GetSize() : 0; }
};

class CVorpenTXI : public CVorpenPlainAsset<CVorpenTXI, CResTXI, kResourceTypeTXI> {};
class CVorpenModelX : public CVorpenPlainAsset<CVorpenModelX, CResMDX, kResourceTypeMDX> {};
class CVorpenVisibility : public CVorpenPlainAsset<CVorpenVisibility, CResVIS, kResourceTypeVIS> {};

// A model file. Models can be preloaded: a list, ordered by name, holds
// prefetched models that nothing pins until the first ordinary acquisition
// takes one over.
class CVorpenModel : public CVorpenPlainAsset<CVorpenModel, CResMDL, kResourceTypeMDL> {
public:
    using PreloadList = std::list<CVorpenModel*>;

    // The model asset of the name, not pinned: a preloaded one (left on the
    // list with keep, taken off it otherwise), the owner of the pinned
    // resource, or a new one (prefetching with keep). isNew tells a new one,
    // and position where on the list a new one belongs. Null for a name that
    // does not fit.
    static CVorpenModel* Find(const char* name, bool keep, bool* isNew, PreloadList::iterator* position);
    // As Find, and pinned unless keep is set; null when it cannot be pinned.
    static CVorpenModel* Acquire(const char* name, bool keep = false, bool* isNew = nullptr);
    // The preloaded models, in name order.
    static PreloadList& Preloaded();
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
std::uint8_t* ProvideDDS(const char* name, int* width, int* height, int* format, int* topLevelSize,
                         float* alphaMean);
std::uint8_t* Provide4PC(const char* name, int* width, int* height, float* alphaMean, int* format);
std::uint8_t* ProvidePLT(const char* name, int* width, int* height, int* value);
void ReleasePLT(std::uint8_t* pixels, int width, int height);
std::uint8_t* ProvideTGA(const char* name, int* width, int* height, int* bytesPerPixel);
std::uint8_t* ProvideTPC(const char* name, int* width, int* height, int* encoding, int* compressedSize,
                         int* uncompressedTotal, int* trailerLength, float* alphaMean, int* mipCount);
void ReleaseTexture(std::uint8_t* pixels, int width, int height, int bytesPerPixel, int compressedBytes,
                    int dataSize, int trailerLength, int processed);

// Preloads a model: prefetched and listed, until the first acquisition of
// its name takes it over. A name already listed adds nothing.
void PreloadModel(const char* name);
// Lets every preloaded model go, then the layered textures' palette.
void ReleasePreloadedModels();
// Whether the model cache holds a model of the name ("NULL" never).
bool IsModelLoaded(const char* name);

// Four slots (0 to 3) for archives the client registers with the resource
// manager, searched after the resource images. Setting a slot to the name it
// holds changes nothing; to another name it lets the old archive go first,
// and to an empty name it empties the slot and answers false.
bool SetArchiveSlot(int slot, const char* name);
bool ClearArchiveSlot(int slot);
const char* GetArchiveSlot(int slot);

// Display modes as the platform lists them. Every mode is allowed; a size is
// when it is at least as wide as high and narrower than 2048.
bool IsDisplayModeAllowed();
bool IsDisplaySizeAllowed(int width, int height);
// The first mode of that size and depth whose refresh rate is the one asked
// for or below 2 (unknown); -1 when none.
int FindDisplayMode(int width, int height, int bitsPerPixel, int refreshRate);
// The usable mode closest to the request, by depth, then width, height and
// refresh rate; -1 when none is usable.
int FindClosestDisplayMode(int width, int height, int bitsPerPixel, int refreshRate);

// Puts the providers behind the hooks and sets the texture budget to its
// start-up value. The client's start-up runs it once.
void InstallResourceProviders();

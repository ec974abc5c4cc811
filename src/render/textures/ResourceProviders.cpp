/*
 * Serves textures, models and text to callback hooks as bare data pointers taken from pinned
 * resources. A provider acquires an asset, which the holders of one resource share through the
 * Owners table, then files the asset's release under the pointer in HandedOut; the release hook
 * has only that pointer and looks it up. Preloaded models wait in a sorted list until an acquire
 * takes them. The rest keeps named archive slots and searches the display's modes.
 * InstallResourceProviders connects the hooks, and the shared tables carry no lock, so calls have
 * to come one at a time.
 */
#include "render/textures/ResourceProviders.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "exobase/TextStream.h"
#include "platform/WinRuntime.h"
#include "platform/win32/DisplaySettings.h"
#include "render/models/ModelCache.h"
#include "resources/CExoKeyTable.h"
#include "render/textures/TextureFiles.h"
#include "render/textures/TextureLoading.h"

namespace {

// Who handed out a data pointer: the release that only has the pointer
// finds its asset here. Each handing out is taken back once, so a pointer
// handed out twice (two holders of one asset) is released twice, and a
// pointer never handed out releases nothing.
std::unordered_map<const void*, std::vector<std::function<void()>>>& HandedOut()
{
    static std::unordered_map<const void*, std::vector<std::function<void()>>> table;
    return table;
}

// The lambda remembers the asset's type, so one table holds the releases of different asset types
// and TakeBack needs no type. The caller must already hold a pin on the asset; this entry is what
// gives that pin back.
template <class Asset>
void HandOut(const void* data, Asset* asset)
{
    HandedOut()[data].push_back([asset] { Asset::Release(asset); });
}

// Releases the asset that handed out data; nothing for data it did not.
void TakeBack(const void* data)
{
    auto& table = HandedOut();
    const auto found = table.find(data);
    if (found == table.end())
        return;
    // The release is moved out and its entry removed before it runs, since running it can free the
    // data: an asset later loaded at the same address must not meet a leftover entry.
    const std::function<void()> release = std::move(found->second.back());
    found->second.pop_back();
    if (found->second.empty())
        table.erase(found);
    release();
}

// An empty name passes here; Bind and Find turn it away themselves.
bool NameFits(const char* name)
{
    return name && std::strlen(name) <= static_cast<std::size_t>(CResName::kLength);
}

// Bytes of the resource's data from pointer to its end.
std::int64_t BytesAfter(const CRes* resource, const std::uint8_t* pointer)
{
    const std::uint8_t* data = resource->GetDataPointer();
    if (!data || pointer < data)
        return 0;
    // Negative for a pointer past the end, which a comparison with a positive size then refuses.
    return static_cast<std::int64_t>(resource->GetDataSize()) - (pointer - data);
}

// A processed texture's header, its compressed encodings (5 and 6) read as
// the plain ones (3 and 4) they compress.
struct TpcHeader {
    int width = 0;
    int height = 0;
    int format = 0;
    // For compressed pixels, the bytes of one face's top level; GetPixelBytes adds the smaller
    // levels and the other faces.
    std::int32_t compressedSize = 0;
    // Taken as the size of all the pixels when they are not compressed.
    std::int32_t pixelDataSize = 0;
    std::int32_t trailingTextSize = 0;
    float alphaMean = 0.0f;
    int mipCount = 0;

    bool Read(const CResTPC* texture)
    {
        if (!texture->GetHeader(width, height, format, compressedSize, pixelDataSize, trailingTextSize, alphaMean,
                                mipCount))
            return false;
        // After this the format no longer tells whether the pixels are compressed; callers ask the
        // texture's IsCompressed for that.
        if (format == CResTPC::kFormatCompressedRgb)
            format = CResTPC::kFormatRgb;
        else if (format == CResTPC::kFormatCompressedRgba)
            format = CResTPC::kFormatRgba;
        return true;
    }
};

} // namespace

// ---------------------------------------------------------------------------
// Assets

template <class Asset, class ResourceClass, std::uint16_t ResourceType>
Asset* CVorpenAsset<Asset, ResourceClass, ResourceType>::FindOwner(const CRes* resource)
{
    auto& owners = Owners();
    const auto found = owners.find(resource);
    return found == owners.end() ? nullptr : found->second;
}

template <class Asset, class ResourceClass, std::uint16_t ResourceType>
bool CVorpenAsset<Asset, ResourceClass, ResourceType>::IsPinned() const
{
    const CRes* resource = this->GetRes();
    return resource && (resource->GetPinCount() > 0);
}

// The new asset belongs to the caller and is neither pinned nor entered as an owner yet; PinAsset
// does both. A name without a resource yields null and leaves nothing behind.
template <class Asset, class ResourceClass, std::uint16_t ResourceType>
Asset* CVorpenAsset<Asset, ResourceClass, ResourceType>::Bind(const char* name, bool prefetch)
{
    if (!NameFits(name) || !*name)
        return nullptr;
    auto* asset = new Asset();
    asset->SetResName(CResName(name), prefetch);
    if (!asset->GetRes()) {
        delete asset;
        return nullptr;
    }
    return asset;
}

// Makes the holders of one resource share an asset: if the resource is pinned and has another
// owner, the asset passed in is deleted and the owner returned, so callers must go on with the
// return value. The asset needs a resource, which Bind ensures.
template <class Asset, class ResourceClass, std::uint16_t ResourceType>
Asset* CVorpenAsset<Asset, ResourceClass, ResourceType>::TakeOwner(Asset* asset)
{
    const CRes* resource = asset->GetRes();
    Asset* owner = (resource->GetPinCount() > 0) ? FindOwner(resource) : nullptr;
    if (owner && owner != asset) {
        delete asset;
        return owner;
    }
    return asset;
}

// Takes over the asset: after a null it is deleted or left to its other holders, so the caller
// must not use it again. Success adds one pin, to be given back by one Release.
template <class Asset, class ResourceClass, std::uint16_t ResourceType>
Asset* CVorpenAsset<Asset, ResourceClass, ResourceType>::PinAsset(Asset* asset)
{
    if (!asset)
        return nullptr;
    CRes* resource = asset->GetRes();
    if (resource->Pin()) {
        // Accepts looks at the data, so it runs while the pin is held; a refusal gives back just
        // this pin.
        if (asset->Accepts()) {
            Owners()[resource] = asset;
            return asset;
        }
        resource->Unpin();
    }
    // The owner of a resource another holder still pins stays for it.
    const bool owner = FindOwner(resource) == asset;
    // An owner with pins left survives: with one earlier pin the count went to 2 and back to 1.
    // Otherwise its entry goes before the delete, so the table does not point at a deleted asset.
    if (!owner || !(resource->GetPinCount() > 0)) {
        if (owner)
            Owners().erase(resource);
        delete asset;
    }
    return nullptr;
}

// Acquiring a name twice gives the same asset with two pins, and it takes two releases to delete
// it.
template <class Asset, class ResourceClass, std::uint16_t ResourceType>
Asset* CVorpenAsset<Asset, ResourceClass, ResourceType>::Acquire(const char* name)
{
    Asset* asset = Bind(name, false);
    return asset ? PinAsset(TakeOwner(asset)) : nullptr;
}

template <class Asset, class ResourceClass, std::uint16_t ResourceType>
void CVorpenAsset<Asset, ResourceClass, ResourceType>::Release(Asset* asset)
{
    CRes* resource = asset ? asset->GetRes() : nullptr;
    // Ignores null, an unpinned resource and an asset that is not the owner. The asset is read
    // before that last test, so the pointer must still be a live one.
    if (!resource || !(resource->GetPinCount() > 0) || FindOwner(resource) != asset)
        return;
    resource->Unpin();
    if (resource->GetPinCount() < 1) {
        Owners().erase(resource);
        delete asset;
    }
}

template <class Asset, class ResourceClass, std::uint16_t ResourceType>
std::unordered_map<const CRes*, Asset*>& CVorpenAsset<Asset, ResourceClass, ResourceType>::Owners()
{
    // Each instantiation has its own static, so there is one table per asset type and an owner of
    // another type is not seen here.
    static std::unordered_map<const CRes*, Asset*> owners;
    return owners;
}

bool CVorpenTexture::Accepts() const
{
    const CResTGA* image = GetRes();
    int width = 0;
    int height = 0;
    int depth = 0;
    if (!image || !image->GetPixels() || !image->GetImageSize(width, height, depth))
        return false;
    // With these depths, the depth / 8 that ProvideTGA reports is exactly 1, 3 or 4.
    if (depth != 8 && depth != 24 && depth != 32)
        return false;
    // Multiplied in 64 bits, so a large size in the header cannot wrap to a small one; 256 x 256
    // at 24 bits needs 196608 bytes.
    return static_cast<std::int64_t>(width) * height * (depth / 8) <= image->GetPixelDataSize();
}

bool CVorpenProcessedTexture::Accepts() const
{
    const CResTPC* texture = GetRes();
    TpcHeader header;
    if (!texture || !texture->GetPixels() || !header.Read(texture))
        return false;
    if (header.format != CResTPC::kFormatGrey && header.format != CResTPC::kFormatRgb &&
        header.format != CResTPC::kFormatRgba)
        return false;
    // The size the header implies is held against the bytes that really follow the pixel pointer,
    // so a header promising more than the resource holds is refused.
    const std::int64_t bytes = GetPixelBytes();
    return bytes > 0 && bytes <= BytesAfter(texture, texture->GetPixels());
}

// Compressed levels are added up in 4 x 4 blocks. An 8 x 8 RGB texture with a compressedSize of 32
// and 4 levels has 32 + 8 + 8 + 8 = 56 bytes; six such faces stacked in an 8 x 48 image have 336.
std::int64_t CVorpenProcessedTexture::GetPixelBytes() const
{
    const CResTPC* texture = GetRes();
    TpcHeader header;
    if (!texture || !header.Read(texture))
        return 0;
    if (!texture->IsCompressed())
        return header.pixelDataSize;
    int width = header.width;
    const bool cube = width > 0 && header.height / width == CResTPC::kCubeFaces;
    int faceHeight = cube ? header.height / CResTPC::kCubeFaces : header.height;
    const std::int64_t blockBytes = header.format == CResTPC::kFormatRgba ? 16 : 8;
    std::int64_t bytes = header.compressedSize;
    // A 32-bit side is 0 after 31 halvings, so stopping there loses nothing and bounds the loop
    // whatever mipCount says.
    for (int level = 1; level < header.mipCount && level < 32; ++level) {
        width >>= 1;
        faceHeight >>= 1;
        bytes += ((static_cast<std::int64_t>(width) + 3) / 4) * ((static_cast<std::int64_t>(faceHeight) + 3) / 4) *
                 blockBytes;
    }
    return cube ? bytes * CResTPC::kCubeFaces : bytes;
}

bool CVorpenCompressedTexture::Accepts() const
{
    return GetRes() && GetRes()->GetData();
}

bool CVorpen16BitTexture::Accepts() const
{
    return GetRes() && GetRes()->GetData();
}

bool CVorpenLayeredTexture::Accepts() const
{
    return GetRes() && GetRes()->GetPixels();
}

// PreloadModel keeps this in ascending name order, which lets Find stop early. The list owns its
// models until Find takes one off or ReleasePreloadedModels empties it.
CVorpenModel::PreloadList& CVorpenModel::Preloaded()
{
    static PreloadList list;
    return list;
}

// Looks in the preloaded list first and binds a new model otherwise. With keep a listed model
// stays in place; without it the model leaves the list and the caller has to take care of it. The
// position is written only when the name is not listed. isNew can be true beside a null result, so
// the result has to be tested as well.
CVorpenModel* CVorpenModel::Find(const char* name, bool keep, bool* isNew, PreloadList::iterator* position)
{
    if (!NameFits(name) || !*name)
        return nullptr;
    // Resource names are lower-cased, so the list compares them as they are.
    const CResName wanted(name);
    PreloadList& list = Preloaded();
    CVorpenModel* model = nullptr;
    auto entry = list.begin();
    for (; entry != list.end(); ++entry) {
        if (!*entry)
            continue;
        // With a and c listed, b passes a and stops at c; entry is then the place to insert it.
        const int order = std::strncmp(wanted.GetBytes(), (*entry)->GetResName().GetBytes(), CResName::kLength);
        if (order == 0) {
            if (isNew)
                *isNew = false;
            if (keep)
                return *entry;
            model = *entry;
            // This leaves entry invalid, but it is read again only when no model was found.
            list.erase(entry);
            break;
        }
        if (order < 0)
            break;
    }
    if (!model) {
        if (isNew)
            *isNew = true;
        if (position)
            *position = entry;
        // keep doubles as the prefetch request.
        model = Bind(name, keep);
        if (!model)
            return nullptr;
    }
    // A pinned owner replaces a fresh or a listed model alike. It does not count as new, so
    // PreloadModel will not list it.
    CVorpenModel* owner = TakeOwner(model);
    if (owner != model && isNew)
        *isNew = false;
    return owner;
}

// With keep the model comes back without a new pin, as preloading needs it; otherwise it gains one
// and needs one Release. PinAsset passes on a null from Find.
CVorpenModel* CVorpenModel::Acquire(const char* name, bool keep, bool* isNew)
{
    CVorpenModel* model = Find(name, keep, isNew, nullptr);
    return keep ? model : PinAsset(model);
}

// The template's members are defined in this source file, so an asset type has to be instantiated
// here for other sources to link against them; a new type needs its own line.
template class CVorpenAsset<CVorpenTexture, CResTGA, kResourceTypeTGA>;
template class CVorpenAsset<CVorpenProcessedTexture, CResTPC, kResourceTypeTPC>;
template class CVorpenAsset<CVorpenCompressedTexture, CResDDS, kResourceTypeDDS>;
template class CVorpenAsset<CVorpen16BitTexture, CRes4PC, kResourceType4PC>;
template class CVorpenAsset<CVorpenLayeredTexture, CResPLT, kResourceTypePLT>;
template class CVorpenAsset<CVorpenTXI, CResTXI, kResourceTypeTXI>;
template class CVorpenAsset<CVorpenModelX, CResMDX, kResourceTypeMDX>;
template class CVorpenAsset<CVorpenVisibility, CResVIS, kResourceTypeVIS>;
template class CVorpenAsset<CVorpenModel, CResMDL, kResourceTypeMDL>;

// ---------------------------------------------------------------------------
// Format choice and providers

std::uint16_t ChooseTextureFormat(const char* name, bool allowTPC, bool allowDDS, bool allow4PC, bool allowTGA)
{
    CExoResourceManager* manager = GetExoResourceManager();
    if (!manager || !NameFits(name))
        return kNoTextureFormat;
    const CResName resName(name);
    // The order within one kind of source: a loose TGA beats an archived TPC, but of two loose
    // files the TPC wins. A format that is not allowed is passed over as if absent, so it cannot
    // block another.
    const struct {
        std::uint16_t type;
        bool allowed;
    } formats[] = {{kResourceTypeTPC, allowTPC}, {kResourceTypeDDS, allowDDS}, {kResourceType4PC, allow4PC},
                   {kResourceTypeTGA, allowTGA}};
    // Loose files win over resource images, those over archives, and those
    // over the key files, whatever the format.
    for (const int kind : {kSourceDirectory, kSourceImage, kSourceArchive, kSourceKeyFile}) {
        for (const auto& format : formats) {
            if (format.allowed && manager->HasResourceInKind(resName, format.type, kind))
                return format.type;
        }
    }
    return kNoTextureFormat;
}

// Acquire has checked depth and size, so the outputs describe pixels that are there. The pointer
// is passed on without a copy and holds until its ReleaseTexture; on null the outputs are
// untouched.
std::uint8_t* ProvideTGA(const char* name, int* width, int* height, int* bytesPerPixel)
{
    CVorpenTexture* asset = CVorpenTexture::Acquire(name);
    if (!asset)
        return nullptr;
    int depth = 0;
    asset->GetRes()->GetImageSize(*width, *height, depth);
    *bytesPerPixel = depth / 8;
    auto* pixels = const_cast<std::uint8_t*>(asset->GetRes()->GetPixels());
    HandOut(pixels, asset);
    return pixels;
}

std::uint8_t* ProvideTPC(const char* name, int* width, int* height, int* encoding, int* compressedSize,
                         int* uncompressedTotal, int* trailerLength, float* alphaMean, int* mipCount)
{
    // Declines unless TPC is the best of the four formats, even where a TPC exists: a loose TGA
    // beats an archived TPC, and the null leaves the name to another provider.
    if (ChooseTextureFormat(name, true, true, true, true) != kResourceTypeTPC)
        return nullptr;
    CVorpenProcessedTexture* asset = CVorpenProcessedTexture::Acquire(name);
    if (!asset)
        return nullptr;
    // The header folds compressed formats into plain ones, so a compressedSize of 0 is how the
    // receiver learns that the pixels are not compressed.
    const CResTPC* texture = asset->GetRes();
    TpcHeader header;
    header.Read(texture);
    *width = header.width;
    *height = header.height;
    *encoding = header.format;
    *compressedSize = texture->IsCompressed() ? header.compressedSize : 0;
    *uncompressedTotal = header.pixelDataSize;
    *trailerLength = header.trailingTextSize;
    *alphaMean = header.alphaMean;
    *mipCount = header.mipCount;
    auto* pixels = const_cast<std::uint8_t*>(texture->GetPixels());
    HandOut(pixels, asset);
    return pixels;
}

std::uint8_t* ProvideDDS(const char* name, int* width, int* height, int* format, int* topLevelSize,
                         float* alphaMean)
{
    // TPC is left out of the question, so a higher ranking TPC does not stop a DDS, while a better
    // placed 4PC or TGA does. Provide4PC narrows the choice further, to 4PC and TGA.
    if (ChooseTextureFormat(name, false, true, true, true) != kResourceTypeDDS)
        return nullptr;
    CVorpenCompressedTexture* asset = CVorpenCompressedTexture::Acquire(name);
    if (!asset)
        return nullptr;
    std::uint32_t imageWidth = 0;
    std::uint32_t imageHeight = 0;
    std::uint8_t imageFormat = 0;
    std::uint32_t topLevel = 0;
    float mean = 0.0f;
    asset->GetRes()->GetImageInfo(imageWidth, imageHeight, imageFormat, topLevel, mean);
    *width = static_cast<int>(imageWidth);
    *height = static_cast<int>(imageHeight);
    *format = imageFormat;
    *topLevelSize = static_cast<int>(topLevel);
    *alphaMean = mean;
    auto* pixels = const_cast<std::uint8_t*>(asset->GetRes()->GetData());
    HandOut(pixels, asset);
    return pixels;
}

std::uint8_t* Provide4PC(const char* name, int* width, int* height, float* alphaMean, int* format)
{
    if (ChooseTextureFormat(name, false, false, true, true) != kResourceType4PC)
        return nullptr;
    CVorpen16BitTexture* asset = CVorpen16BitTexture::Acquire(name);
    if (!asset)
        return nullptr;
    std::uint32_t imageWidth = 0;
    std::uint32_t imageHeight = 0;
    std::uint32_t imageFormat = 0;
    asset->GetRes()->GetImageInfo(imageWidth, imageHeight, *alphaMean, imageFormat);
    *width = static_cast<int>(imageWidth);
    *height = static_cast<int>(imageHeight);
    *format = static_cast<int>(imageFormat);
    auto* pixels = const_cast<std::uint8_t*>(asset->GetRes()->GetData());
    HandOut(pixels, asset);
    return pixels;
}

std::uint8_t* ProvidePLT(const char* name, int* width, int* height, int* value)
{
    CVorpenLayeredTexture* asset = CVorpenLayeredTexture::Acquire(name);
    if (!asset)
        return nullptr;
    std::uint32_t imageWidth = 0;
    std::uint32_t imageHeight = 0;
    std::uint32_t headerValue = 0;
    asset->GetRes()->GetImageInfo(imageWidth, imageHeight, headerValue);
    *width = static_cast<int>(imageWidth);
    *height = static_cast<int>(imageHeight);
    *value = static_cast<int>(headerValue);
    auto* pixels = const_cast<std::uint8_t*>(asset->GetRes()->GetPixels());
    HandOut(pixels, asset);
    return pixels;
}

// The sizes are not used; the pointer alone finds the asset.
void ReleasePLT(std::uint8_t* pixels, int, int)
{
    TakeBack(pixels);
}

// Serves pointers from different providers, since the entry in HandedOut knows the asset's type.
void ReleaseTexture(std::uint8_t* pixels, int, int, int, int, int, int, int)
{
    TakeBack(pixels);
}

namespace {

// The bytes of a plain asset, handed out until ReleaseFileData.
template <class Asset>
char* HandOutFile(Asset* asset, int* sizeValue)
{
    if (!asset)
        return nullptr;
    // The cast only suits the hook's signature: the bytes are still the resource's, and its other
    // holders see the same ones.
    auto* data = reinterpret_cast<char*>(const_cast<std::uint8_t*>(asset->GetData()));
    *sizeValue = asset->GetSize();
    HandOut(data, asset);
    return data;
}

// The pixels of a texture asset, handed out until ReleaseFileData.
template <class Asset>
char* HandOutPixels(Asset* asset, int* sizeValue)
{
    if (!asset)
        return nullptr;
    auto* pixels = reinterpret_cast<char*>(const_cast<std::uint8_t*>(asset->GetRes()->GetPixels()));
    *sizeValue = asset->GetRes()->GetPixelDataSize();
    HandOut(pixels, asset);
    return pixels;
}

// The text trailing a processed texture, its size reported complemented so
// that its release is told from a file's.
char* HandOutTrailer(const char* name, int* sizeValue)
{
    CVorpenProcessedTexture* asset = CVorpenProcessedTexture::Acquire(name);
    if (!asset)
        return nullptr;
    const CResTPC* texture = asset->GetRes();
    // A length of 10 is reported as ~10 = -11; being negative, it cannot be taken for a file's
    // size, and another ~ gives 10 back.
    const std::int32_t length = texture->GetTrailingTextSize();
    if (length <= 0 || !texture->GetTrailingText()) {
        // No pointer goes out here, so nothing would return this pin later.
        CVorpenProcessedTexture::Release(asset);
        return nullptr;
    }
    auto* text = reinterpret_cast<char*>(const_cast<std::uint8_t*>(texture->GetTrailingText()));
    // The text and the pixels of one texture are different keys in HandedOut but pins on the same
    // asset, so either can be released first.
    HandOut(text, asset);
    *sizeValue = ~length;
    return text;
}

} // namespace

char* ProvideFileData(const char* name, const char* extension, int* sizeValue, int)
{
    if (!name || !extension || !sizeValue || !NameFits(name))
        return nullptr;
    // The extension may come with or without its dot and in upper or lower case.
    std::string kind = extension[0] == '.' ? extension + 1 : extension;
    // The cast to unsigned char matters: toupper is undefined for a negative char other than EOF.
    for (char& c : kind)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (kind == "MDL")
        return HandOutFile(CVorpenModel::Acquire(name), sizeValue);
    if (kind == "MDX")
        return HandOutFile(CVorpenModelX::Acquire(name), sizeValue);
    if (kind == "VIS")
        return HandOutFile(CVorpenVisibility::Acquire(name), sizeValue);
    if (kind == "TGA")
        return HandOutPixels(CVorpenTexture::Acquire(name), sizeValue);
    if (kind == "TPC")
        return HandOutPixels(CVorpenProcessedTexture::Acquire(name), sizeValue);
    if (kind == "TXI") {
        // A texture-info resource first, else the text trailing the
        // processed texture of the name.
        if (char* text = HandOutFile(CVorpenTXI::Acquire(name), sizeValue))
            return text;
        return HandOutTrailer(name, sizeValue);
    }
    return nullptr;
}

void ReleaseFileData(char* data, int)
{
    TakeBack(data);
}

// ---------------------------------------------------------------------------
// Preloaded models

void PreloadModel(const char* name)
{
    // With a model returned, isNew means that Find bound one neither listed nor owned, and then
    // position is set too. A second preload of a listed name changes nothing.
    bool isNew = false;
    CVorpenModel::PreloadList::iterator position;
    CVorpenModel* model = CVorpenModel::Find(name, true, &isNew, &position);
    if (model && isNew)
        CVorpenModel::Preloaded().insert(position, model);
}

void ReleasePreloadedModels()
{
    CVorpenModel::PreloadList& list = CVorpenModel::Preloaded();
    while (!list.empty()) {
        // Taken off the list before it is deleted, so the list does not hold a dead pointer
        // meanwhile.
        CVorpenModel* model = list.front();
        list.pop_front();
        if (!model)
            continue;
        // A listed model nothing has taken over is pinned by no one; one
        // that somehow is goes back through its release.
        if (model->IsPinned() && CVorpenModel::FindOwner(model->GetRes()) == model)
            CVorpenModel::Release(model);
        else
            delete model;
    }
    ReleaseLayerPalette();
}

bool IsModelLoaded(const char* name)
{
    // The name NULL, in upper or lower case, counts as no model and is not looked up.
    if (!name || _stricmp(name, "NULL") == 0)
        return false;
    return FindCachedModel(name) != nullptr;
}

// ---------------------------------------------------------------------------
// Archive slots

namespace {

constexpr int kArchiveSlotCount = 4;

// A slot is free while its string is empty. The reference to the array lets callers change the
// slots in place.
std::string (&ArchiveSlots())[kArchiveSlotCount]
{
    static std::string slots[kArchiveSlotCount];
    return slots;
}

} // namespace

bool ClearArchiveSlot(int slot)
{
    if (slot < 0 || slot >= kArchiveSlotCount)
        return false;
    std::string& held = ArchiveSlots()[slot];
    if (held.empty())
        return true;
    CExoResourceManager* manager = GetExoResourceManager();
    // If there is no manager or it refuses, the name stays in the slot and the clearing can be
    // tried again.
    if (!manager || !manager->RemoveArchiveSource(CExoText(held.c_str())))
        return false;
    held.clear();
    return true;
}

bool SetArchiveSlot(int slot, const char* name)
{
    if (slot < 0 || slot >= kArchiveSlotCount)
        return false;
    const std::string wanted = name ? name : "";
    if (!wanted.empty() && ArchiveSlots()[slot] == wanted)
        return true;
    // The old archive goes first, so a failed add leaves the slot empty and does not bring the old
    // one back. A null or empty name just clears the slot and answers false.
    if (!ClearArchiveSlot(slot) || wanted.empty())
        return false;
    CExoResourceManager* manager = GetExoResourceManager();
    if (!manager || !manager->AddArchiveSource(CExoText(wanted.c_str()), CExoResourceManager::kPriorityAfterImages))
        return false;
    ArchiveSlots()[slot] = wanted;
    return true;
}

const char* GetArchiveSlot(int slot)
{
    // The pointer lies in the slot's own string and holds until that slot is set or cleared.
    return slot >= 0 && slot < kArchiveSlotCount ? ArchiveSlots()[slot].c_str() : "";
}

// ---------------------------------------------------------------------------
// Display modes

namespace {

constexpr int kWidestDisplay = 2048;

// Signed and wider than the platform's unsigned fields, so subtracting a larger value gives a
// negative difference and does not wrap.
struct DisplayMode {
    long long bits = 0;
    long long width = 0;
    long long height = 0;
    long long refresh = 0;
};

// Every mode the platform lists, from index 0 until it fails.
template <class Visit>
void ForEachDisplayMode(Visit visit)
{
    DEVMODEA mode{};
    // The index is the platform's own mode number, so what the searches return can be passed back
    // to it. visit has no way to end the loop early.
    for (DWORD index = 0; EnumDisplaySettingsA(nullptr, index, &mode); ++index) {
        visit(static_cast<int>(index), DisplayMode{mode.dmBitsPerPel, mode.dmPelsWidth, mode.dmPelsHeight,
                                                  mode.dmDisplayFrequency});
        mode = DEVMODEA{};
    }
}

} // namespace

bool IsDisplayModeAllowed()
{
    return true;
}

bool IsDisplaySizeAllowed(int width, int height)
{
    // 1024 x 768 passes; 2048 x 1536 is too wide, and 600 x 800 is higher than wide.
    return width >= height && width < kWidestDisplay;
}

int FindDisplayMode(int width, int height, int bitsPerPixel, int refreshRate)
{
    int found = -1;
    ForEachDisplayMode([&](int index, const DisplayMode& mode) {
        // Testing found keeps the first match. A refresh of 0 or 1 is the platform's mark for the
        // default rate and matches any wish, even ahead of a later mode with the exact rate.
        if (found < 0 && mode.width == width && mode.height == height && mode.bits == bitsPerPixel &&
            (mode.refresh == refreshRate || mode.refresh < 2))
            found = index;
    });
    return found;
}

int FindClosestDisplayMode(int width, int height, int bitsPerPixel, int refreshRate)
{
    int found = -1;
    // Starts from a mode of nothing, which any usable mode beats.
    DisplayMode kept;
    const DisplayMode wanted{bitsPerPixel, width, height, refreshRate};
    // Arrays compare element by element, so depth outweighs width, width outweighs height, and
    // refresh comes last. For 32 bits, 1024 x 768 at 75, a 32-bit 1280 x 1024 at 60 measures {0,
    // 256, 256, 15} and beats a 16-bit mode of the exact size and rate, {16, 0, 0, 0}.
    const auto distances = [&wanted](const DisplayMode& mode) {
        return std::array<long long, 4>{std::llabs(mode.bits - wanted.bits), std::llabs(mode.width - wanted.width),
                                        std::llabs(mode.height - wanted.height),
                                        std::llabs(mode.refresh - wanted.refresh)};
    };
    ForEachDisplayMode([&](int index, const DisplayMode& mode) {
        // Passes over modes 2048 or wider, higher than wide, of 15 bits or fewer, or with a stated
        // rate below 60; 0 and 1 stay in as the default rate. If nothing is left, the answer is
        // -1.
        if (mode.width >= kWidestDisplay || mode.width < mode.height || mode.bits <= 15 ||
            (mode.refresh >= 2 && mode.refresh <= 59))
            return;
        // Closer at the first measure where the two differ; equal modes keep
        // the first.
        if (found < 0 || distances(mode) < distances(kept)) {
            kept = mode;
            found = index;
        }
    });
    return found;
}

// Openers and releasers belong together: a pointer given out by these providers is known only to
// TakeBack, so replacing a release hook alone would leave pins behind.
void InstallResourceProviders()
{
    TextStreamOpenHook = ProvideFileData;
    TextStreamCloseHook = ReleaseFileData;
    OpenTGAHook = ProvideTGA;
    ReleaseTextureHook = ReleaseTexture;
    OpenPLTHook = ProvidePLT;
    ReleasePLTHook = ReleasePLT;
    OpenDDSHook = ProvideDDS;
    Open4PCHook = Provide4PC;
    OpenTPCHook = ProvideTPC;
    SetTextureBudget(kDefaultTextureBudget);
}

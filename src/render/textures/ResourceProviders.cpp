#include "render/textures/ResourceProviders.h"

#include <cctype>
#include <cstring>
#include <functional>
#include <string>
#include <unordered_map>

#include "exobase/TextStream.h"
#include "resources/CExoKeyTable.h"
#include "render/textures/TextureFiles.h"
#include "render/textures/TextureLoading.h"

namespace {

// Who handed out a data pointer: the release that only has the pointer
// finds its asset here.
std::unordered_map<const void*, std::function<void()>>& HandedOut()
{
    static std::unordered_map<const void*, std::function<void()>> table;
    return table;
}

template <class Asset>
void HandOut(const void* data, Asset* asset)
{
    HandedOut()[data] = [asset] { Asset::Release(asset); };
}

// Releases the asset that handed out data; nothing for data it did not.
void TakeBack(const void* data)
{
    auto& table = HandedOut();
    const auto found = table.find(data);
    if (found == table.end())
        return;
    const std::function<void()> release = std::move(found->second);
    table.erase(found);
    release();
}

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
    return static_cast<std::int64_t>(resource->GetDataSize()) - (pointer - data);
}

// A processed texture's header, its compressed encodings (5 and 6) read as
// the plain ones (3 and 4) they compress.
struct TpcHeader {
    int width = 0;
    int height = 0;
    int format = 0;
    std::int32_t compressedSize = 0;
    std::int32_t pixelDataSize = 0;
    std::int32_t trailingTextSize = 0;
    float alphaMean = 0.0f;
    int mipCount = 0;

    bool Read(const CResTPC* texture)
    {
        if (!texture->GetHeader(width, height, format, compressedSize, pixelDataSize, trailingTextSize, alphaMean,
                                mipCount))
            return false;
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

template <class Asset, class ResourceClass, std::uint16_t ResourceType>
Asset* CVorpenAsset<Asset, ResourceClass, ResourceType>::Acquire(const char* name)
{
    if (!NameFits(name) || !*name)
        return nullptr;
    auto* asset = new Asset();
    asset->SetResName(CResName(name));
    CRes* resource = asset->GetRes();
    if (!resource) {
        delete asset;
        return nullptr;
    }
    if (Asset* owner = (resource->GetPinCount() > 0) ? FindOwner(resource) : nullptr) {
        delete asset;
        asset = owner;
    }
    if (resource->Pin()) {
        if (asset->Accepts()) {
            Owners()[resource] = asset;
            return asset;
        }
        resource->Unpin();
    }
    if (!(resource->GetPinCount() > 0)) {
        Owners().erase(resource);
        delete asset;
    }
    return nullptr;
}

template <class Asset, class ResourceClass, std::uint16_t ResourceType>
void CVorpenAsset<Asset, ResourceClass, ResourceType>::Release(Asset* asset)
{
    CRes* resource = asset ? asset->GetRes() : nullptr;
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
    if (depth != 8 && depth != 24 && depth != 32)
        return false;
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
    const std::int64_t bytes = GetPixelBytes();
    return bytes > 0 && bytes <= BytesAfter(texture, texture->GetPixels());
}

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
    for (int level = 1; level < header.mipCount && level < 32; ++level) {
        width >>= 1;
        faceHeight >>= 1;
        bytes += ((static_cast<std::int64_t>(width) + 3) / 4) * ((static_cast<std::int64_t>(faceHeight) + 3) / 4) *
                 blockBytes;
    }
    return cube ? bytes * CResTPC::kCubeFaces : bytes;
}

template class CVorpenAsset<CVorpenTexture, CResTGA, kResourceTypeTGA>;
template class CVorpenAsset<CVorpenProcessedTexture, CResTPC, kResourceTypeTPC>;

// ---------------------------------------------------------------------------
// Format choice and providers

std::uint16_t ChooseTextureFormat(const char* name, bool allowTPC, bool allowDDS, bool allow4PC, bool allowTGA)
{
    CExoResourceManager* manager = GetExoResourceManager();
    if (!manager || !NameFits(name))
        return kNoTextureFormat;
    const CResName resName(name);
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
    if (ChooseTextureFormat(name, true, true, true, true) != kResourceTypeTPC)
        return nullptr;
    CVorpenProcessedTexture* asset = CVorpenProcessedTexture::Acquire(name);
    if (!asset)
        return nullptr;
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

void ReleaseTexture(std::uint8_t* pixels, int, int, int, int, int, int, int)
{
    TakeBack(pixels);
}

char* ProvideFileData(const char* name, const char* extension, int* sizeValue, int)
{
    if (!name || !extension || !sizeValue || !NameFits(name))
        return nullptr;
    std::string kind = extension[0] == '.' ? extension + 1 : extension;
    for (char& c : kind)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (kind != "TXI")
        return nullptr;
    CVorpenProcessedTexture* asset = CVorpenProcessedTexture::Acquire(name);
    if (!asset)
        return nullptr;
    const CResTPC* texture = asset->GetRes();
    const std::int32_t length = texture->GetTrailingTextSize();
    if (length <= 0 || !texture->GetTrailingText()) {
        CVorpenProcessedTexture::Release(asset);
        return nullptr;
    }
    auto* text = reinterpret_cast<char*>(const_cast<std::uint8_t*>(texture->GetTrailingText()));
    HandOut(text, asset);
    // The complement tells the text that trails a texture from a file.
    *sizeValue = ~length;
    return text;
}

void ReleaseFileData(char* data, int)
{
    TakeBack(data);
}

void InstallResourceProviders()
{
    TextStreamOpenHook = ProvideFileData;
    TextStreamCloseHook = ReleaseFileData;
    OpenTGAHook = ProvideTGA;
    OpenTPCHook = ProvideTPC;
    ReleaseTextureHook = ReleaseTexture;
    SetTextureBudget(kDefaultTextureBudget);
}

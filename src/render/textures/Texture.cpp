/*
 * Keeps the cache of texture data and the references that share it. FindOrCreateTexture looks up a
 * file name with its layer values by hash; when nothing matches it makes a data object, reads its
 * TXI text and queues it for loading. A CVorTexture reaches the data through Resolve, so its
 * queries and setters act on the shared object. The hash-ordered list, the two class lists and the
 * load queue hold plain pointers, which the data's constructor and destructor keep in step. A
 * change of nameHash therefore needs the object unlinked and linked again.
 */
#include "render/textures/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "exobase/TextStream.h"
#include "platform/WinRuntime.h"
#include "render/device/GLRender.h"
#include "render/gles1/GLEntryPoints.h"
#include "render/textures/SettingLineParsers.h"
#include "render/textures/TextureLoading.h"
#include "render/textures/TextureNameRules.h"
#include "render/textures/TextureUpload.h"

namespace {

// Every format code of uncompressed data is derived from its bytes a texel.
constexpr int kUnsetFormat = 7;
// Being below 65536, it lets every remainder of zero or more fit the 16-bit hash unchanged.
constexpr std::int32_t kNameHashModulus = 65101;

// TXI values are held to what the loader and the uploads can use: sub-images
// across and down, numbered frame files, and the size of a procedural image.
constexpr int kMaxSubImagesPerSide = 64;
constexpr int kMaxFileRange = 256;
constexpr int kMaxDefaultSize = 4096;
// Longer TXI lines do not fit the line reader and are skipped whole.
constexpr std::size_t kMaxTXILineLength = 8191;

// Every texture data object by name hash, and those waiting to load.
std::vector<CVorTextureBasic*>& TextureList()
{
    static std::vector<CVorTextureBasic*> list;
    return list;
}

// Index 1 holds the dynamic textures and index 0 the static ones. An object is filed by its
// dynamicClass when linked and looked for by the same field when unlinked, so the field must not
// change in between.
std::vector<CVorTextureBasic*>& ClassList(bool dynamicClass)
{
    static std::vector<CVorTextureBasic*> lists[2];
    return lists[dynamicClass ? 1 : 0];
}

std::vector<CVorTextureBasic*>& LoadQueue()
{
    static std::vector<CVorTextureBasic*> queue;
    return queue;
}

// The class given to data objects as they are constructed; changing it does not move those that
// exist.
bool g_dynamicTextureClass = true;

// Puts new textures into a class for its lifetime and gives back the class
// in force before, so a bracket around it (the room builder's) still holds.
class TextureClassScope {
public:
    explicit TextureClassScope(bool dynamicClass) : m_saved(g_dynamicTextureClass)
    {
        g_dynamicTextureClass = dynamicClass;
    }
    ~TextureClassScope() { g_dynamicTextureClass = m_saved; }
    TextureClassScope(const TextureClassScope&) = delete;
    TextureClassScope& operator=(const TextureClassScope&) = delete;

private:
    bool m_saved;
};

// The global that holds the null texture is itself one of its references,
// so the null texture is never released.
SafePointer<CVorTexture>& NullTextureHolder()
{
    static SafePointer<CVorTexture> holder;
    return holder;
}

// A null name matches nothing, not even another null.
bool SameName(const char* a, const char* b)
{
    return a && b && _stricmp(a, b) == 0;
}

using SettingLine::ParseBool;
using SettingLine::ParseFloat;
using SettingLine::ParseIntOrBool;
using SettingLine::ValueAfter;

// Removing one entry is enough, because QueueTextureLoad never adds an object that is already
// waiting.
void RemoveFromLoadQueue(CVorTextureBasic* data)
{
    auto& queue = LoadQueue();
    const auto found = std::find(queue.begin(), queue.end(), data);
    if (found != queue.end())
        queue.erase(found);
}

// Removes the entry nearest the end, keeping the order of the rest.
void RemoveLast(std::vector<CVorTextureBasic*>& list, CVorTextureBasic* data)
{
    const auto found = std::find(list.rbegin(), list.rend(), data);
    // The base of a reverse iterator lies one place after its element, so the iterator is advanced
    // first. For an entry at index 2, found.base() is index 3 and std::next(found).base() is index
    // 2, the one to erase.
    if (found != list.rend())
        list.erase(std::next(found).base());
}

// After every entry of a lower or equal hash, so equal hashes keep their
// creation order; then at the end of its class list.
void LinkIntoLists(CVorTextureBasic* data)
{
    auto& list = TextureList();
    const auto place = std::upper_bound(list.begin(), list.end(), data->nameHash,
                                        [](std::uint16_t hash, const CVorTextureBasic* entry) {
                                            return hash < entry->nameHash;
                                        });
    list.insert(place, data);
    ClassList(data->dynamicClass).push_back(data);
}

// Both searches compare pointers, not hashes, so an object is found whatever its nameHash holds by
// then.
void UnlinkFromLists(CVorTextureBasic* data)
{
    RemoveLast(TextureList(), data);
    RemoveLast(ClassList(data->dynamicClass), data);
}

// The name must not be null; the callers test for that before they ask.
bool NameFits(const char* name)
{
    return std::strlen(name) <= kMaxTextureNameLength;
}

// A 16-bit TXI integer (its low 16 bits, as the format stores it), held to a
// range.
void ParseShortInRange(const char* text, int& value, int low, int high)
{
    // The cut to 16 bits comes before the clamp, so a large number can end at the low limit:
    // "filerange 40000" becomes -25536 and then 0, while 70000 becomes 4464 and then 256. Text
    // without a number leaves the value alone.
    int parsed = 0;
    if (std::sscanf(text, " %d", &parsed) == 1)
        value = std::clamp(static_cast<int>(static_cast<std::int16_t>(parsed)), low, high);
}

// Components are taken singly: "0.5 0.2" sets the first two and keeps the third, and one that is
// not finite keeps its old value. Empty text makes sscanf return a negative count, so the loop
// does not run.
void ParseColour(const char* text, float (&colour)[3])
{
    float parsed[3] = {colour[0], colour[1], colour[2]};
    const int count = std::sscanf(text, " %f %f %f", &parsed[0], &parsed[1], &parsed[2]);
    for (int i = 0; i < count && i < 3; ++i) {
        if (std::isfinite(parsed[i]))
            colour[i] = parsed[i];
    }
}

// Deletes a data object that no reference holds any more.
void DeleteIfUnreferenced(CVorTexture* data)
{
    // The caller must have let go of its own hold before this, or the count is not yet zero and
    // the data stays.
    if (data && data->GetSafePointerCount() == 0)
        delete data;
}

} // namespace

// ---------------------------------------------------------------------------
// References

CVorTexture::~CVorTexture()
{
    // The target is remembered before the clear, since its count can reach zero only once this
    // reference has let go. The last reference to go thus deletes the data, which takes itself out
    // of the cache lists.
    CVorTexture* target = m_target.Get();
    m_target.Clear();
    DeleteIfUnreferenced(target);
}

const std::uint8_t* CVorTexture::GetPixelData() const
{
    const CVorTextureBasic* data = Resolve()->GetData();
    return data && !data->pixels.empty() ? data->pixels.data() : nullptr;
}

std::size_t CVorTexture::GetPixelDataLength() const
{
    const CVorTextureBasic* data = Resolve()->GetData();
    return data ? data->pixels.size() : 0;
}

// Each query answers from the resolved data, or its value without data.
#define ZEL_TEXTURE_QUERY(Type, Query, expression, none)                                                             \
    Type CVorTexture::Query() const                                                                                  \
    {                                                                                                                \
        const CVorTextureBasic* data = Resolve()->GetData();                                                         \
        return data ? (expression) : (none);                                                                         \
    }

// Some answers combine several fields. A name rule can switch mipmaps off or force clamping
// whatever the TXI says, and the two bump intensities are 0 unless the texture passes the matching
// bump map test. A reference without data counts as missing, except the null texture. The strings
// handed out belong to the data object and end with it, or sooner if the string is reassigned.
ZEL_TEXTURE_QUERY(int, GetWidth, data->width, 0)
ZEL_TEXTURE_QUERY(int, GetHeight, data->height, 0)
ZEL_TEXTURE_QUERY(int, GetBytesPerPixel, data->bytesPerPixel, 0)
ZEL_TEXTURE_QUERY(int, GetNumX, data->numX, 0)
ZEL_TEXTURE_QUERY(int, GetNumY, data->numY, 0)
ZEL_TEXTURE_QUERY(int, GetMipCount, data->mipCount, 0)
ZEL_TEXTURE_QUERY(int, GetCompressedSize, data->compressedSize, 0)
ZEL_TEXTURE_QUERY(int, GetCompressedFormat, data->compressedSize != 0 ? data->formatCode : kUnsetFormat, kUnsetFormat)
ZEL_TEXTURE_QUERY(bool, UsesMipmaps, data->mipmap && !HasUnmippedTextureName(data->name.c_str()), false)
ZEL_TEXTURE_QUERY(bool, UsesFilter, data->filter, false)
ZEL_TEXTURE_QUERY(int, GetClampMode,
                  HasClampedTextureName(data->name.c_str()) ? kClampBothDirections : data->clamp, 0)
ZEL_TEXTURE_QUERY(bool, IsCubeMap, data->cube, false)
ZEL_TEXTURE_QUERY(bool, IsNormalMap, data->bumpMapKind == 2 && data->bytesPerPixel == 4, false)
ZEL_TEXTURE_QUERY(bool, IsDiffuseBumpMap, IsBumpMap() && data->diffuseBumpMap, false)
ZEL_TEXTURE_QUERY(bool, IsSpecularBumpMap, IsBumpMap() && data->specularBumpMap, false)
ZEL_TEXTURE_QUERY(float, GetBumpMapScaling, data->bumpMapScaling, 0.0f)
ZEL_TEXTURE_QUERY(bool, IsFromProcessedTexture, data->fromProcessedTexture, false)
ZEL_TEXTURE_QUERY(bool, IsLoaded, data->loaded, false)
ZEL_TEXTURE_QUERY(bool, IsMissing, data->missing, Resolve() != NullTextureHolder().Get())
ZEL_TEXTURE_QUERY(bool, IsEnvironmentMapped, data->environmentMapped, false)
ZEL_TEXTURE_QUERY(const char*, GetName, data->name.c_str(), nullptr)
ZEL_TEXTURE_QUERY(const char*, GetFileName, data->fileName.c_str(), nullptr)
ZEL_TEXTURE_QUERY(bool, HasTXIText, data->txiTextStored, false)
ZEL_TEXTURE_QUERY(const char*, GetTXIText, data->txiText.empty() ? nullptr : data->txiText.c_str(), nullptr)
ZEL_TEXTURE_QUERY(int, GetTXITextLength, static_cast<int>(data->txiText.size()), 0)
ZEL_TEXTURE_QUERY(bool, UsesGlobalAlpha, data->useGlobalAlpha, false)
ZEL_TEXTURE_QUERY(bool, MapsTexelsToPixels, data->mapTexelsToPixels, false)
ZEL_TEXTURE_QUERY(const FontMetrics*, GetFontMetrics, data->fontMetrics.get(), nullptr)
ZEL_TEXTURE_QUERY(int, GetFileRange, data->fileRange, 0)
ZEL_TEXTURE_QUERY(float, GetEnvMapAlpha, data->envMapAlpha, 1.0f)
ZEL_TEXTURE_QUERY(float, GetBumpIntensity, data->bumpIntensity, 0.0f)
ZEL_TEXTURE_QUERY(float, GetSpecularBumpIntensity, IsSpecularBumpMap() ? data->specularBumpIntensity : 0.0f, 0.0f)
ZEL_TEXTURE_QUERY(float, GetDiffuseBumpIntensity, IsDiffuseBumpMap() ? data->diffuseBumpIntensity : 0.0f, 0.0f)

#undef ZEL_TEXTURE_QUERY

Vector CVorTexture::GetSpecularColor() const
{
    const CVorTextureBasic* data = Resolve()->GetData();
    if (!data)
        return Vector{};
    return Vector{data->specularColor[0], data->specularColor[1], data->specularColor[2]};
}

// For uncompressed data whose code is still unset, works it out from the bytes a texel and stores
// it: 4 gives 0, 3 gives 1, 2 gives 2 and anything else 3. Once stored, the code does not follow a
// later change of bytesPerPixel. Compressed data answers the code that SetCompressed gave it.
int CVorTexture::GetFormat()
{
    CVorTextureBasic* data = Resolve()->GetData();
    if (!data)
        return kUnsetFormat;
    if (data->compressedSize == 0 && data->formatCode == kUnsetFormat) {
        switch (data->bytesPerPixel) {
        case 4: data->formatCode = 0; break;
        case 3: data->formatCode = 1; break;
        case 2: data->formatCode = 2; break;
        default: data->formatCode = 3; break;
        }
    }
    return data->formatCode;
}

// Ignored for compressed data, where formatCode tells how the blocks are coded and must keep
// matching the pixels.
void CVorTexture::SetFormat(int code)
{
    CVorTextureBasic* data = Resolve()->GetData();
    if (data && data->compressedSize == 0)
        data->formatCode = code;
}

// An index outside the GL names leaves the present frame selected, so currentGLName is not set
// from beyond the list.
void CVorTexture::SelectFrame(int index)
{
    CVorTextureBasic* data = Resolve()->GetData();
    if (data && index >= 0 && static_cast<std::size_t>(index) < data->glNames.size())
        data->currentGLName = data->glNames[static_cast<std::size_t>(index)];
}

// The TXI setting alone is not enough: kind 2 also needs 4 bytes a pixel and kind 1 needs 1, so
// "isbumpmap 1" on a 3-byte image answers false. Data from a processed texture passes with any
// kind but 0. The answer can change when a load sets bytesPerPixel.
bool CVorTexture::IsBumpMap() const
{
    const CVorTextureBasic* data = Resolve()->GetData();
    if (!data || data->bumpMapKind == 0)
        return false;
    if (data->fromProcessedTexture)
        return true;
    return (data->bumpMapKind == 2 && data->bytesPerPixel == 4) || (data->bumpMapKind == 1 && data->bytesPerPixel == 1);
}

// An empty text is ignored, so this cannot clear what is held. It does not mark the text as stored
// either; until SetTXITextStored does, the next ReadTXI still asks the provider.
void CVorTexture::SetTXIText(const char* text, int length)
{
    CVorTextureBasic* data = Resolve()->GetData();
    if (data && text && length >= 1)
        data->txiText.assign(text, static_cast<std::size_t>(length));
}

void CVorTexture::SetTXITextStored(bool stored)
{
    if (CVorTextureBasic* data = Resolve()->GetData())
        data->txiTextStored = stored;
}

void CVorTexture::Bind()
{
    // Without data the name 0 is bound, so the texture bound before does not stay in use. With
    // data the binding comes first, and the controller's Update therefore runs with this texture
    // bound.
    CVorTextureBasic* data = Resolve()->GetData();
    if (!data) {
        BindGLTexture(0, false);
        return;
    }
    BindGLTexture(data->currentGLName, data->cube);
    if (data->controller)
        data->controller->Update();
    data->usedSinceSweep = true;
}

std::uint32_t CVorTexture::GetGLTextureId(const CVorTexture* texture)
{
    if (!texture)
        return 0;
    const CVorTextureBasic* data = texture->Resolve()->GetData();
    return data ? data->currentGLName : 0;
}

// Each call makes a new reference, even when the data is already cached, and the caller has to
// hold or release it. Null means that the names were refused.
CVorTexture* CVorTexture::Acquire(const char* name, const char* fileName)
{
    CVorTextureBasic* data = FindOrCreateTexture(name, fileName, nullptr, 0);
    if (!data)
        return nullptr;
    auto* reference = new CVorTexture;
    reference->SetTarget(data);
    return reference;
}

// The null texture is made on the first call and has no target, which is why the queries give
// their values for no data.
CVorTexture* CVorTexture::GetNullTexture()
{
    SafePointer<CVorTexture>& holder = NullTextureHolder();
    if (!holder)
        holder.Set(new CVorTexture);
    return holder.Get();
}

bool CVorTexture::IsNullTexture(const CVorTexture* texture)
{
    return texture && texture->Resolve() == NullTextureHolder().Get();
}

// Meant for a reference that no safe pointer took up; one that is still held is left to its
// holders.
void CVorTexture::ReleaseIfUnused(CVorTexture* texture)
{
    if (texture != nullptr && texture->GetSafePointerCount() == 0)
        delete texture;
}

// Turning the flag off only clears environmentMapped; a load already queued stays in the queue.
void CVorTexture::SetPendingLoad(CVorTexture* texture, bool on)
{
    CVorTextureBasic* data = texture ? texture->Resolve()->GetData() : nullptr;
    if (!data)
        return;
    data->environmentMapped = on;
    if (on)
        QueueTextureLoad(data);
}

void CVorTexture::SetLayerValues(CVorTexture* texture, const char* fileName, const std::int32_t* values, int count)
{
    CVorTextureBasic* data = texture ? texture->Resolve()->GetData() : nullptr;
    if (!data || count < 0 || count > kMaxLayerValues || (fileName && !NameFits(fileName)))
        return;
    if (fileName && *fileName)
        data->fileName = fileName;
    // Null values with a count stand for that many zeros, so the size of layerValues still takes
    // part in the lookup.
    if (values)
        data->layerValues.assign(values, values + count);
    else
        data->layerValues.assign(static_cast<std::size_t>(count), 0);
    data->bytesPerPixel = 4;
    // The file name and layer values make up the hash, and the hash decides the place in the
    // ordered list. Left in its old place with a new hash, the object would break the order that
    // the binary search in FindTextureData relies on.
    UnlinkFromLists(data);
    data->nameHash = ComputeTextureNameHash(data->fileName.c_str(), data->layerValues.data(), count);
    LinkIntoLists(data);
    QueueTextureLoad(data);
}

int CVorTexture::ChangeFile(CVorTexture* texture, const char* name, const char* fileName,
                            const char* alternativeFileName, const std::int32_t* values, int count)
{
    CVorTextureBasic* old = texture ? texture->Resolve()->GetData() : nullptr;
    // A data object cannot be pointed at other data, so only a separate reference is accepted. A
    // given name must also match the name the data has now, ignoring case.
    if (!old || texture == old)
        return 0;
    if (name && !SameName(name, old->name.c_str()))
        return 0;
    const bool environmentMapped = old->environmentMapped;
    // The names are copied first: the old data, and the strings of it the
    // caller may have passed, can go before the new data is found.
    const std::string oldName = old->name;
    const std::string newName = name ? name : "";
    const std::string newFile = fileName ? fileName : "";
    bool replaced = false;
    CVorTextureBasic* data = nullptr;
    {
        // Static data gets a static replacement even outside a static bracket; dynamic data
        // follows the class in force.
        const TextureClassScope sameClass(old->dynamicClass ? g_dynamicTextureClass : false);
        if (alternativeFileName) {
            const std::string alternative = alternativeFileName;
            // Asking for the file already in use means a fresh start: the old data is let go
            // first, so unless another reference holds it, the lookup below cannot find it and
            // makes it anew.
            if (SameName(alternative.c_str(), old->fileName.c_str())) {
                texture->SetTarget(nullptr);
                DeleteIfUnreferenced(old);
                replaced = true;
            }
            data = FindOrCreateTexture(oldName.c_str(), alternative.c_str(), values, count);
        } else if (name) {
            texture->SetTarget(nullptr);
            DeleteIfUnreferenced(old);
            replaced = true;
            data = FindOrCreateTexture(newName.c_str(), fileName ? newFile.c_str() : nullptr, values, count);
        } else {
            data = FindOrCreateTexture(oldName.c_str(), fileName ? newFile.c_str() : nullptr, values, count);
        }
    }
    if (!data)
        return 0;
    data->environmentMapped = environmentMapped;
    if (environmentMapped)
        QueueTextureLoad(data);
    // Once replaced is set, old may already be deleted, so it is compared and released only when
    // replaced is false. Finding the same data again then changes nothing and answers 0.
    if (!replaced && data == old)
        return 0;
    texture->SetTarget(data);
    if (!replaced)
        DeleteIfUnreferenced(old);
    // With layer values, 1 means the new data still has to be loaded and 0 that it was loaded
    // already. Without them a change answers 1 in either case.
    return values && data->loaded ? 0 : 1;
}

int CVorTexture::ApplyTXILine(CVorTexture* texture, const char* line)
{
    CVorTextureBasic* data = texture ? texture->Resolve()->GetData() : nullptr;
    if (!data || !line)
        return 0;
    data->ParseTXILine(line);
    QueueTextureLoad(data);
    return 1;
}

// The file name matters only while no text is stored. Otherwise ReadTXI applies the stored text
// again, and FreePixelData is what makes it ask the provider anew when there were pixels to free.
int CVorTexture::ReloadTXI(CVorTexture* texture, const char* fileName)
{
    CVorTextureBasic* data = texture ? texture->Resolve()->GetData() : nullptr;
    if (!data || !fileName)
        return 0;
    data->ReadTXI(fileName);
    QueueTextureLoad(data);
    return 1;
}

std::uint16_t CVorTexture::GetNameHash(const CVorTexture* texture)
{
    const CVorTextureBasic* data = texture ? texture->Resolve()->GetData() : nullptr;
    return data ? data->nameHash : 0;
}

// ---------------------------------------------------------------------------
// Texture data

CVorTextureBasic::CVorTextureBasic(const char* name, const char* fileName)
    : name(name ? name : ""), fileName(fileName && *fileName ? fileName : (name ? name : ""))
{
    // LinkIntoLists reads both the class and the hash, so both are set before it. The hash uses
    // this->fileName because the parameter of that name hides the member and may be null.
    dynamicClass = g_dynamicTextureClass;
    nameHash = ComputeTextureNameHash(this->fileName.c_str(), nullptr, 0);
    LinkIntoLists(this);
}

CVorTextureBasic::~CVorTextureBasic()
{
    // The controller was given a pointer to this object, so it goes first, while the object is
    // still whole.
    controller.reset();
    if (!temporary) {
        // The estimate is taken while the fields it may depend on still hold their values.
        // Temporary textures are left out of the reduction.
        TextureMemoryEstimate estimate;
        EstimateMemory(estimate);
        ReduceTextureMemoryTotals(estimate);
    }
    if (!glNames.empty())
        glDeleteTextures(static_cast<GLsizei>(glNames.size()), glNames.data());
    // The lists and the queue hold plain pointers, so an object left in one would be used after
    // its deletion.
    UnlinkFromLists(this);
    RemoveFromLoadQueue(this);
}

void CVorTextureBasic::SetPixels(const std::uint8_t* source, std::size_t length, int newWidth, int newHeight,
                                 int newBytesPerPixel)
{
    // The source must not lie inside pixels, as assign may overwrite or free it while copying. The
    // length is taken as given and not compared with the sizes.
    pixels.assign(source, source + length);
    width = newWidth;
    height = newHeight;
    bytesPerPixel = newBytesPerPixel;
    loaded = true;
}

void CVorTextureBasic::SetCompressed(int size, int code, int count)
{
    // A size other than 0 is what marks the data as compressed, and GetFormat and SetFormat both
    // go by it.
    compressedSize = size;
    formatCode = code;
    mipCount = count;
}

void CVorTextureBasic::FreePixelData()
{
    // Only the bytes go: the sizes and the loaded flag stay, so IsLoaded can be true while
    // GetPixelData answers null.
    if (pixels.empty())
        return;
    // The next TXI read asks the provider again.
    txiTextStored = false;
    pixels.clear();
    pixels.shrink_to_fit();
}

void CVorTextureBasic::ParseTXILine(const char* text)
{
    // strnlen stops one character past the limit, so an overlong text is refused without being
    // read to its end.
    if (!text || strnlen(text, kMaxTXILineLength + 1) > kMaxTXILineLength)
        return;
    // A font list reads on into the stream's line buffer, which may hold the
    // line: the keywords after it read a copy.
    const std::string copy(text);
    const char* line = copy.c_str();
    struct ShortKeyword {
        const char* keyword;
        int CVorTextureBasic::*field;
        int low;
        int high;
    };
    // Each row ties a keyword to a member and the range it is held to, so a new keyword needs only
    // a row. The lower limit of 1 for numx and numy keeps a TXI from setting them to 0.
    static constexpr ShortKeyword kShorts[] = {
        {"filerange", &CVorTextureBasic::fileRange, 0, kMaxFileRange},
        {"defaultwidth", &CVorTextureBasic::defaultWidth, 1, kMaxDefaultSize},
        {"defaultheight", &CVorTextureBasic::defaultHeight, 1, kMaxDefaultSize},
        {"downsamplemax", &CVorTextureBasic::downsampleMax, INT16_MIN, INT16_MAX},
        {"downsamplemin", &CVorTextureBasic::downsampleMin, INT16_MIN, INT16_MAX},
        {"clamp", &CVorTextureBasic::clamp, INT16_MIN, INT16_MAX},
        {"numx", &CVorTextureBasic::numX, 1, kMaxSubImagesPerSide},
        {"numy", &CVorTextureBasic::numY, 1, kMaxSubImagesPerSide},
    };
    struct BoolKeyword {
        const char* keyword;
        bool CVorTextureBasic::*field;
    };
    static constexpr BoolKeyword kBools[] = {
        {"mipmap", &CVorTextureBasic::mipmap},
        {"filter", &CVorTextureBasic::filter},
        {"maptexelstopixels", &CVorTextureBasic::mapTexelsToPixels},
        {"isdiffusebumpmap", &CVorTextureBasic::diffuseBumpMap},
        {"isspecularbumpmap", &CVorTextureBasic::specularBumpMap},
        {"cube", &CVorTextureBasic::cube},
        {"temporary", &CVorTextureBasic::temporary},
        {"useglobalalpha", &CVorTextureBasic::useGlobalAlpha},
        {"isenvironmentmapped", &CVorTextureBasic::environmentMapped},
    };
    struct FloatKeyword {
        const char* keyword;
        float CVorTextureBasic::*field;
    };
    static constexpr FloatKeyword kFloats[] = {
        {"gamma", &CVorTextureBasic::gamma},
        {"alphamean", &CVorTextureBasic::alphaMean},
        {"bumpmapscaling", &CVorTextureBasic::bumpMapScaling},
        {"bumpintensity", &CVorTextureBasic::bumpIntensity},
        {"envmapalpha", &CVorTextureBasic::envMapAlpha},
        {"diffusebumpintensity", &CVorTextureBasic::diffuseBumpIntensity},
        {"specularbumpintensity", &CVorTextureBasic::specularBumpIntensity},
    };

    // The width of 63 leaves room for the terminator in word; a longer word is read only up to
    // there.
    if (const char* value = ValueAfter(line, "proceduretype")) {
        char word[64] = {};
        if (std::sscanf(value, " %63s", word) == 1) {
            // Any word drops the controller; only a procedure type makes one.
            controller.reset();
            controller = CreateTextureController(word, this);
        }
    }
    // ValueAfter needs a word end after the keyword, so one keyword cannot match as the beginning
    // of a longer one.
    for (const ShortKeyword& entry : kShorts) {
        if (const char* value = ValueAfter(line, entry.keyword))
            ParseShortInRange(value, this->*entry.field, entry.low, entry.high);
    }
    for (const BoolKeyword& entry : kBools) {
        if (const char* value = ValueAfter(line, entry.keyword))
            ParseBool(value, this->*entry.field);
    }
    for (const FloatKeyword& entry : kFloats) {
        if (const char* value = ValueAfter(line, entry.keyword))
            ParseFloat(value, this->*entry.field);
    }
    if (const char* value = ValueAfter(line, "isbumpmap"))
        ParseIntOrBool(value, bumpMapKind);
    if (const char* value = ValueAfter(line, "specularcolor"))
        ParseColour(value, specularColor);
    if (fontMetrics)
        ParseFontMetricsLine(*fontMetrics, line);
    // The controller also receives the line that created it. Its parameters have to follow the
    // proceduretype line, since earlier lines were read before it existed.
    if (controller)
        controller->ReadParameter(line);
    // Only a minimum above 0 sets the level: "downsamplemin 2" makes it 2, and 0 leaves it as it
    // was.
    if (downsampleMin > 0)
        downsampleLevel = downsampleMin;
}

// Fetches the text from the provider once, then applies the stored copy on this and later calls.
// The font metrics are made beforehand so that ParseTXILine has somewhere to put font lines, and
// are dropped again if none of them gave character corners.
void CVorTextureBasic::ReadTXI(const char* txiFileName)
{
    if (!txiTextStored) {
        if (!fontMetrics)
            fontMetrics = std::make_unique<FontMetrics>();
        int sizeValue = 0;
        TextStream* stream = OpenTextStream(txiFileName, "txi", &sizeValue, kTextStreamProviderOnly);
        if (stream) {
            // A negative size marks the text trailing a processed texture.
            const int length = sizeValue >= 0 ? sizeValue : ~sizeValue;
            // A trailing text of 100 bytes is reported as ~100 = -101, and ~(-101) gives 100 back.
            // Closing the stream passes sizeValue on in its original form, not the length.
            if (length >= 1) {
                char* bytes = ReadTextBytes(length, stream);
                if (bytes)
                    txiText.assign(bytes, static_cast<std::size_t>(length));
                FreeTextBytes(stream, bytes);
            }
            CloseTextStream(stream, sizeValue);
        } else {
            txiText.clear();
            fontMetrics.reset();
        }
        // Set even when there was no text, so a texture without a TXI does not ask the provider
        // again on each read.
        txiTextStored = true;
    }
    ApplyTXIText();
    // Only a font gives its characters' corners.
    if (fontMetrics && fontMetrics->upperLeft.empty())
        fontMetrics.reset();
    // This has to follow the parsing, as a "cube" line may just have set the flag.
    if (!GLRender::HasCubeMapMultitexture())
        cube = false;
}

void CVorTextureBasic::ApplyTXIText()
{
    // The stream reads from txiText itself, so the string must not change until the stream is
    // closed.
    if (txiText.empty())
        return;
    // The stored copy is read as a stream, so list keywords read their
    // element lines from it; a line the reader gives in pieces is too long
    // and skipped whole.
    TextStream* stream = PushTextMemoryStream(txiText.data(), static_cast<int>(txiText.size()));
    bool skipping = false;
    while (const char* line = ReadTextLineFrom(stream)) {
        const std::size_t length = std::strlen(line);
        const bool complete = length > 0 && line[length - 1] == '\n';
        // A piece of 8191 characters or more without a newline starts the skipping, which lasts
        // through the piece that ends in one. A last line without a newline is still parsed if it
        // is shorter. Leading blanks are dropped because keywords are matched at the start of the
        // text.
        if (skipping)
            skipping = !complete;
        else if (complete || length < kMaxTXILineLength)
            ParseTXILine(line + std::strspn(line, " \t"));
        else
            skipping = true;
    }
    CloseTextStream(stream, 0);
}

void CVorTextureBasic::BuildNormalisationCubeMap()
{
    downsampleLevel = downsampleMax = downsampleMin = 0;
    glGenerated = true;
    bytesPerPixel = 3;
    filter = cube = mipmap = true;
    width = GLRender::kNormalisationCubeMapSize;
    // The height counts the six faces as if stacked on top of each other.
    height = GLRender::kNormalisationCubeMapSize * 6;
    // A GL name is made only the first time, so building again fills the same texture.
    if (glNames.empty()) {
        glNames.assign(1, 0);
        glGenTextures(1, glNames.data());
    }
    currentGLName = glNames[0];
    glEnable(GL_TEXTURE_CUBE_MAP);
    GLRender::SelectTextureUnit(1);
    BindGLTexture(currentGLName, true);
    GLRender::GenerateNormalisationCubeMapFaces(GLRender::kNormalisationCubeMapSize);
    glDisable(GL_TEXTURE_CUBE_MAP);
    GLRender::SelectTextureUnit(0);
}

// ---------------------------------------------------------------------------
// The cache

void BindGLTexture(std::uint32_t name, bool cube)
{
    // Without cube map support a cube texture is bound as a plain 2D one and the cube map switch
    // is not touched. The anisotropy is set again on each bind, so a changed option reaches a
    // texture when it is next bound.
    const bool cubeMaps = GLRender::HasCubeMapMultitexture();
    if (cubeMaps) {
        if (cube)
            glEnable(GL_TEXTURE_CUBE_MAP);
        else
            glDisable(GL_TEXTURE_CUBE_MAP);
    }
    const GLenum target = cube && cubeMaps ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
    glBindTexture(target, name);
    glTexParameteri(target, GL_TEXTURE_MAX_ANISOTROPY_EXT, GLRender::GetRenderOptions().anisotropy);
    // The cached name has to follow each bind, or it would no longer match what the GL has on this
    // unit.
    GLRender::SetBoundTextureCache(GLRender::GetCurrentTextureUnit(), name);
}

// Multiplies the characters together, then the layer values, taking the remainder at each step:
// "ab" gives 97 and then 97 * 98 = 9506, and "abc" gives 9506 * 99 = 941094, remainder 29680. "ba"
// also gives 9506, so equal hashes do not prove equal names. Capitals count as small letters, in
// line with the comparison that ignores case.
std::uint16_t ComputeTextureNameHash(const char* fileName, const std::int32_t* values, int count)
{
    // 32-bit signed arithmetic: products wrap and the remainder keeps the
    // dividend's sign, as the stored hashes were made.
    auto step = [](std::int32_t hash, std::int32_t factor) {
        // A hash of 0 counts as 1, or each later product would be 0 as well. The multiplication is
        // unsigned because signed overflow is undefined.
        const auto product = static_cast<std::uint32_t>(factor) * static_cast<std::uint32_t>(hash != 0 ? hash : 1);
        return static_cast<std::int32_t>(product) % kNameHashModulus;
    };
    std::int32_t hash = 0;
    for (const char* c = fileName ? fileName : ""; *c != '\0'; ++c) {
        auto character = static_cast<std::int32_t>(static_cast<signed char>(*c));
        if (character >= 'A' && character <= 'Z')
            character += 'a' - 'A';
        hash = step(hash, character);
    }
    for (int i = 0; values && i < count; ++i)
        hash = step(hash, values[i]);
    // A negative remainder wraps into 16 bits: -1 becomes 65535.
    return static_cast<std::uint16_t>(hash);
}

const std::vector<CVorTextureBasic*>& GetTextureList()
{
    return TextureList();
}

std::vector<CVorTextureBasic*>& GetTextureClassList(bool dynamicClass)
{
    return ClassList(dynamicClass);
}

// The pair does not nest: EndStaticTextures sets the dynamic class whatever was in force before
// the bracket began.
void BeginStaticTextures()
{
    g_dynamicTextureClass = false;
}

void EndStaticTextures()
{
    g_dynamicTextureClass = true;
}

bool IsDynamicTextureClass()
{
    return g_dynamicTextureClass;
}

// Jumps to the first entry of the hash and walks through those that share it, comparing the number
// of layer values, the file name and then the values. A count of 0 finds only data without layer
// values. Among equal matches, the one linked first is returned.
CVorTextureBasic* FindTextureData(const char* fileName, const std::int32_t* values, int count)
{
    if (!fileName || count < 0 || count > kMaxLayerValues)
        return nullptr;
    const std::uint16_t hash = ComputeTextureNameHash(fileName, values, count);
    const auto& list = TextureList();
    auto entry = std::lower_bound(list.begin(), list.end(), hash,
                                  [](const CVorTextureBasic* data, std::uint16_t key) { return data->nameHash < key; });
    for (; entry != list.end() && (*entry)->nameHash == hash; ++entry) {
        const CVorTextureBasic* data = *entry;
        if (data->layerValues.size() != static_cast<std::size_t>(count) || !SameName(data->fileName.c_str(), fileName))
            continue;
        if (count == 0 || std::equal(data->layerValues.begin(), data->layerValues.end(), values))
            return *entry;
    }
    return nullptr;
}

// The lookup goes by file name and layer values only, so cached data is returned with the name it
// was first given. The result may have no reference yet; the caller has to point one at it or see
// to its release.
CVorTextureBasic* FindOrCreateTexture(const char* name, const char* fileName, const std::int32_t* values, int count)
{
    const char* file = fileName && *fileName ? fileName : name;
    // Longer names would be cut to another texture's name: they are refused.
    if (!file || !NameFits(file) || (name && !NameFits(name)) || count < 0 || count > kMaxLayerValues)
        return nullptr;
    if (CVorTextureBasic* found = FindTextureData(file, values, count))
        return found;
    auto* data = new CVorTextureBasic(name ? name : file, file);
    // The constructor linked the object under the hash of the file name alone, so it is filed
    // again with the layer values counted in.
    if (values && count > 0) {
        UnlinkFromLists(data);
        data->layerValues.assign(values, values + count);
        data->nameHash = ComputeTextureNameHash(file, values, count);
        LinkIntoLists(data);
    }
    // The TXI is read before queueing, so its settings are in place when the load takes the object
    // up.
    data->ReadTXI(file);
    QueueTextureLoad(data);
    return data;
}

// Safe to repeat, as an object already waiting is not added again; the destructor counts on there
// being one entry at most.
void QueueTextureLoad(CVorTextureBasic* data)
{
    if (data && !IsQueuedForLoad(data))
        LoadQueue().push_back(data);
}

std::vector<CVorTextureBasic*>& GetTextureLoadQueue()
{
    return LoadQueue();
}

bool IsQueuedForLoad(const CVorTextureBasic* data)
{
    const auto& queue = LoadQueue();
    return std::find(queue.begin(), queue.end(), data) != queue.end();
}

bool ReplaceSceneTexture(Scene*, const Vector&, const char* newFileName, const char* oldFileName)
{
    CVorTextureBasic* old = oldFileName ? FindTextureData(oldFileName, nullptr, 0) : nullptr;
    if (!old || !newFileName)
        return false;
    CVorTextureBasic* data = nullptr;
    {
        const TextureClassScope sameClass(old->dynamicClass ? g_dynamicTextureClass : false);
        data = FindOrCreateTexture(newFileName, newFileName, nullptr, 0);
    }
    if (data && data->missing)
        DeleteIfUnreferenced(data);
    return false;
}

// Built on the first call and found by name in the cache afterwards. It is neither given a TXI nor
// queued, since its faces are generated here. The result is the data object itself, not a new
// reference to it.
CVorTexture* GetNormalisationCubeMap()
{
    if (!GLRender::HasCubeMapMultitexture())
        return nullptr;
    if (CVorTextureBasic* found = FindTextureData(kNormCubeMapName, nullptr, 0))
        return found;
    auto* data = new CVorTextureBasic(kNormCubeMapName, kNormCubeMapName);
    data->BuildNormalisationCubeMap();
    return data;
}

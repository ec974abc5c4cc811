#include "render/textures/Texture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/WinRuntime.h"
#include "render/device/GLRender.h"
#include "render/gles1/GLEntryPoints.h"
#include "render/textures/SettingLineParsers.h"
#include "render/textures/TextureUpload.h"

namespace {

constexpr const char* kNormCubeMapName = "NormCubeMap";
constexpr int kMaxLayerValues = 256;
// Every format code of uncompressed data is derived from its bytes a texel.
constexpr int kUnsetFormat = 7;

// Every texture data object, in creation order, and those waiting to load.
std::vector<CVorTextureBasic*>& TextureList()
{
    static std::vector<CVorTextureBasic*> list;
    return list;
}

std::vector<CVorTextureBasic*>& LoadQueue()
{
    static std::vector<CVorTextureBasic*> queue;
    return queue;
}

// The global that holds the null texture is itself one of its references,
// so the null texture is never released.
SafePointer<CVorTexture>& NullTextureHolder()
{
    static SafePointer<CVorTexture> holder;
    return holder;
}

bool SameName(const char* a, const char* b)
{
    return a && b && _stricmp(a, b) == 0;
}

using SettingLine::ParseBool;
using SettingLine::ParseFloat;
using SettingLine::ParseInt;
using SettingLine::ParseIntOrBool;
using SettingLine::ValueAfter;

void RemoveFromLoadQueue(CVorTextureBasic* data)
{
    auto& queue = LoadQueue();
    const auto found = std::find(queue.begin(), queue.end(), data);
    if (found != queue.end())
        queue.erase(found);
}

// Deletes a data object that no reference holds any more.
void DeleteIfUnreferenced(CVorTexture* data)
{
    if (data && data->GetSafePointerCount() == 0)
        delete data;
}

} // namespace

// ---------------------------------------------------------------------------
// References

CVorTexture::~CVorTexture()
{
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

ZEL_TEXTURE_QUERY(int, GetWidth, data->width, 0)
ZEL_TEXTURE_QUERY(int, GetHeight, data->height, 0)
ZEL_TEXTURE_QUERY(int, GetBytesPerPixel, data->bytesPerPixel, 0)
ZEL_TEXTURE_QUERY(int, GetNumX, data->numX, 0)
ZEL_TEXTURE_QUERY(int, GetNumY, data->numY, 0)
ZEL_TEXTURE_QUERY(int, GetMipCount, data->mipCount, 0)
ZEL_TEXTURE_QUERY(int, GetCompressedSize, data->compressedSize, 0)
ZEL_TEXTURE_QUERY(int, GetCompressedFormat, data->compressedSize != 0 ? data->formatCode : kUnsetFormat, kUnsetFormat)
ZEL_TEXTURE_QUERY(bool, UsesMipmaps, data->mipmap, false)
ZEL_TEXTURE_QUERY(bool, UsesFilter, data->filter, false)
ZEL_TEXTURE_QUERY(int, GetClampMode, data->clamp, 0)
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

#undef ZEL_TEXTURE_QUERY

bool CVorTexture::IsBumpMap() const
{
    const CVorTextureBasic* data = Resolve()->GetData();
    if (!data || data->bumpMapKind == 0)
        return false;
    if (data->fromProcessedTexture)
        return true;
    return (data->bumpMapKind == 2 && data->bytesPerPixel == 4) || (data->bumpMapKind == 1 && data->bytesPerPixel == 1);
}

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
    const CVorTexture* resolved = Resolve();
    const CVorTextureBasic* data = resolved->GetData();
    const std::uint32_t name = data ? data->currentGLName : 0;
    BindGLTexture(name, data && data->cube);
}

std::uint32_t CVorTexture::GetGLTextureId(const CVorTexture* texture)
{
    if (!texture)
        return 0;
    const CVorTextureBasic* data = texture->Resolve()->GetData();
    return data ? data->currentGLName : 0;
}

CVorTexture* CVorTexture::Acquire(const char* name, const char* fileName)
{
    CVorTextureBasic* data = FindOrCreateTexture(name, fileName, nullptr, 0);
    if (!data)
        return nullptr;
    auto* reference = new CVorTexture;
    reference->SetTarget(data);
    return reference;
}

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

void CVorTexture::ReleaseIfUnused(CVorTexture* texture)
{
    if (texture != nullptr && texture->GetSafePointerCount() == 0)
        delete texture;
}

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
    if (!data)
        return;
    if (fileName && *fileName && std::strlen(fileName) <= kMaxTextureNameLength)
        data->fileName = fileName;
    count = std::clamp(count, 0, kMaxLayerValues);
    if (values)
        data->layerValues.assign(values, values + count);
    else
        data->layerValues.assign(static_cast<std::size_t>(count), 0);
    data->bytesPerPixel = 4;
    QueueTextureLoad(data);
}

int CVorTexture::ChangeFile(CVorTexture* texture, const char* name, const char* fileName,
                            const char* alternativeFileName, const std::int32_t* values, int count)
{
    CVorTextureBasic* old = texture ? texture->Resolve()->GetData() : nullptr;
    if (!old || texture == old)
        return 0;
    if (name && !SameName(name, old->name.c_str()))
        return 0;
    const bool environmentMapped = old->environmentMapped;
    const std::string oldName = old->name;
    bool replaced = false;
    CVorTextureBasic* data = nullptr;
    if (alternativeFileName) {
        if (SameName(alternativeFileName, old->fileName.c_str())) {
            texture->SetTarget(nullptr);
            DeleteIfUnreferenced(old);
            replaced = true;
        }
        data = FindOrCreateTexture(oldName.c_str(), alternativeFileName, values, count);
    } else if (name) {
        texture->SetTarget(nullptr);
        DeleteIfUnreferenced(old);
        replaced = true;
        data = FindOrCreateTexture(name, fileName, values, count);
    } else {
        data = FindOrCreateTexture(oldName.c_str(), fileName, values, count);
    }
    if (!data)
        return 0;
    data->environmentMapped = environmentMapped;
    if (environmentMapped)
        QueueTextureLoad(data);
    if (!replaced && data == old)
        return 0;
    texture->SetTarget(data);
    if (!replaced)
        DeleteIfUnreferenced(old);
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

// ---------------------------------------------------------------------------
// Texture data

CVorTextureBasic::CVorTextureBasic(const char* name, const char* fileName)
    : name(name ? name : ""), fileName(fileName && *fileName ? fileName : (name ? name : ""))
{
    TextureList().push_back(this);
}

CVorTextureBasic::~CVorTextureBasic()
{
    if (!glNames.empty())
        glDeleteTextures(static_cast<GLsizei>(glNames.size()), glNames.data());
    auto& list = TextureList();
    const auto found = std::find(list.rbegin(), list.rend(), this);
    if (found != list.rend())
        list.erase(std::next(found).base());
    RemoveFromLoadQueue(this);
}

void CVorTextureBasic::SetPixels(const std::uint8_t* source, std::size_t length, int newWidth, int newHeight,
                                 int newBytesPerPixel)
{
    pixels.assign(source, source + length);
    width = newWidth;
    height = newHeight;
    bytesPerPixel = newBytesPerPixel;
    loaded = true;
}

void CVorTextureBasic::SetCompressed(int size, int code, int count)
{
    compressedSize = size;
    formatCode = code;
    mipCount = count;
}

void CVorTextureBasic::FreePixelData()
{
    pixels.clear();
    pixels.shrink_to_fit();
}

void CVorTextureBasic::ParseTXILine(const char* line)
{
    const char* value = nullptr;
    if ((value = ValueAfter(line, "downsamplemax")))
        ParseInt(value, downsampleMax);
    else if ((value = ValueAfter(line, "downsamplemin")))
        ParseInt(value, downsampleMin);
    else if ((value = ValueAfter(line, "mipmap")))
        ParseBool(value, mipmap);
    else if ((value = ValueAfter(line, "filter")))
        ParseBool(value, filter);
    else if ((value = ValueAfter(line, "isbumpmap")))
        ParseIntOrBool(value, bumpMapKind);
    else if ((value = ValueAfter(line, "clamp")))
        ParseInt(value, clamp);
    else if ((value = ValueAfter(line, "isdiffusebumpmap")))
        ParseBool(value, diffuseBumpMap);
    else if ((value = ValueAfter(line, "isspecularbumpmap")))
        ParseBool(value, specularBumpMap);
    else if ((value = ValueAfter(line, "bumpmapscaling")))
        ParseFloat(value, bumpMapScaling);
    else if ((value = ValueAfter(line, "numx")))
        ParseInt(value, numX);
    else if ((value = ValueAfter(line, "numy")))
        ParseInt(value, numY);
    else if ((value = ValueAfter(line, "cube")))
        ParseBool(value, cube);
    else if ((value = ValueAfter(line, "isenvironmentmapped")))
        ParseBool(value, environmentMapped);
    if (downsampleMin > 0)
        downsampleLevel = downsampleMin;
}

void CVorTextureBasic::BuildNormalisationCubeMap()
{
    downsampleLevel = downsampleMax = downsampleMin = 0;
    glGenerated = true;
    bytesPerPixel = 3;
    filter = cube = mipmap = true;
    width = GLRender::kNormalisationCubeMapSize;
    height = GLRender::kNormalisationCubeMapSize * 6;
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
    GLRender::SetBoundTextureCache(GLRender::GetCurrentTextureUnit(), name);
}

CVorTextureBasic* FindTextureData(const char* fileName, const std::int32_t* values, int count)
{
    count = std::clamp(count, 0, kMaxLayerValues);
    for (CVorTextureBasic* data : TextureList()) {
        if (!SameName(data->fileName.c_str(), fileName) || data->layerValues.size() != static_cast<std::size_t>(count))
            continue;
        if (count == 0 || std::equal(data->layerValues.begin(), data->layerValues.end(), values))
            return data;
    }
    return nullptr;
}

CVorTextureBasic* FindOrCreateTexture(const char* name, const char* fileName, const std::int32_t* values, int count)
{
    const char* file = fileName && *fileName ? fileName : name;
    if (!file || std::strlen(file) > kMaxTextureNameLength || (name && std::strlen(name) > kMaxTextureNameLength))
        return nullptr;
    if (CVorTextureBasic* found = FindTextureData(file, values, count))
        return found;
    auto* data = new CVorTextureBasic(name ? name : file, file);
    count = std::clamp(count, 0, kMaxLayerValues);
    if (values && count > 0)
        data->layerValues.assign(values, values + count);
    QueueTextureLoad(data);
    return data;
}

void QueueTextureLoad(CVorTextureBasic* data)
{
    if (data && !IsQueuedForLoad(data))
        LoadQueue().push_back(data);
}

bool IsQueuedForLoad(const CVorTextureBasic* data)
{
    const auto& queue = LoadQueue();
    return std::find(queue.begin(), queue.end(), data) != queue.end();
}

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

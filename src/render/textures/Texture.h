// Textures as the renderer's users hold them. A CVorTexture is a reference:
// its target is a shared CVorTextureBasic, the texture data object holding the
// names, the TXI settings, the pixels while they are loaded and the GL names.
// The cache lists every data object; asking for a file already listed gives a
// new reference to the same data, and the data goes with its last reference.
// The shared null texture stands for no texture at all.
//
// Every query is virtual and answers from the resolved data, or a stated value
// without data, so the uploads read a texture through these accessors alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "exobase/Vector.h"
#include "render/scene/SafePointer.h"
#include "render/textures/FontMetrics.h"
#include "render/textures/TextureController.h"

class CVorTextureBasic;

// Bytes of texture memory: the total, and the one category it also counts in.
struct TextureMemoryEstimate {
    std::int32_t total = 0;
    std::int32_t lightmap = 0;
    std::int32_t compressed = 0;
    std::int32_t cubeMap = 0;
    std::int32_t bumpMap = 0;
};

// Safe pointers to a texture are its references: the texture cache releases a
// texture that none refers to.
class CVorTexture : public SafePointerList<CVorTexture> {
public:
    CVorTexture() = default;
    // Lets go of the target, deleting it when no other reference remains.
    virtual ~CVorTexture();
    CVorTexture(const CVorTexture&) = delete;
    CVorTexture& operator=(const CVorTexture&) = delete;

    // Null for a reference; the object itself for a data object.
    virtual CVorTextureBasic* GetData() { return nullptr; }
    const CVorTextureBasic* GetData() const { return const_cast<CVorTexture*>(this)->GetData(); }
    // The target when set, else the object itself.
    CVorTexture* Resolve() { return m_target ? m_target.Get() : this; }
    const CVorTexture* Resolve() const { return m_target ? m_target.Get() : this; }
    CVorTexture* GetTarget() const { return m_target.Get(); }
    void SetTarget(CVorTexture* target) { m_target.Set(target); }

    // What the uploads and the renderer read of the image.
    virtual const std::uint8_t* GetPixelData() const;
    // Bytes the pixel data holds: every upload stays inside them.
    virtual std::size_t GetPixelDataLength() const;
    virtual int GetWidth() const;
    virtual int GetHeight() const;
    virtual int GetBytesPerPixel() const;
    virtual int GetNumX() const;
    virtual int GetNumY() const;
    virtual int GetMipCount() const;
    virtual int GetCompressedSize() const;
    // The format code when the data is compressed, else 7.
    virtual int GetCompressedFormat() const;
    virtual bool UsesMipmaps() const;
    virtual bool UsesFilter() const;
    // Bit 0 clamps the horizontal coordinate, bit 1 the vertical one.
    virtual int GetClampMode() const;
    virtual bool IsCubeMap() const;
    virtual bool IsBumpMap() const;
    virtual bool IsNormalMap() const;
    virtual bool IsDiffuseBumpMap() const;
    virtual bool IsSpecularBumpMap() const;
    virtual float GetBumpMapScaling() const;
    virtual bool IsFromProcessedTexture() const;
    virtual bool IsLoaded() const;
    // True without data, except for the null texture itself.
    virtual bool IsMissing() const;
    virtual bool IsEnvironmentMapped() const;
    virtual const char* GetName() const;
    virtual const char* GetFileName() const;
    virtual bool UsesGlobalAlpha() const;
    virtual bool MapsTexelsToPixels() const;
    // The bitmap font's metrics; null for a texture that is no font.
    virtual const FontMetrics* GetFontMetrics() const;
    virtual int GetFileRange() const;
    // 1 without data.
    virtual float GetEnvMapAlpha() const;
    virtual float GetBumpIntensity() const;
    // The intensities only for a bump map of that kind, else 0.
    virtual float GetSpecularBumpIntensity() const;
    virtual float GetDiffuseBumpIntensity() const;
    // Black without data.
    virtual Vector GetSpecularColor() const;
    // The format code. Uncompressed data still unset (7) takes it from its
    // bytes a texel first, and keeps it: 4 RGBA (0), 3 RGB (1), 2
    // luminance-alpha (2), any other luminance (3).
    virtual int GetFormat();
    // Sets the format code of uncompressed data; compressed data keeps its own.
    virtual void SetFormat(int code);
    // Makes sub-image index the one bound with the texture; an index past the
    // GL names changes nothing.
    virtual void SelectFrame(int index);

    // The TXI text kept with the texture.
    virtual bool HasTXIText() const;
    virtual const char* GetTXIText() const;
    virtual int GetTXITextLength() const;
    // Keeps a copy of length bytes when length is at least 1.
    virtual void SetTXIText(const char* text, int length);
    virtual void SetTXITextStored(bool stored);

    // Uploads the resolved data's pixels, or the given ones in their place
    // (the caller keeps them): its current GL name, 0 without data.
    std::uint32_t Upload(bool replace, const std::uint8_t* pixels, std::size_t length);

    // Binds the current GL name on the current texture unit (as a cube map
    // for cube textures, with GL_TEXTURE_CUBE_MAP switched to match), sets
    // the anisotropy and records the name in the bound-texture cache. The
    // null texture and a texture without data bind name 0. A controller
    // animates the image first.
    void Bind();

    // The current GL name; 0 for a null pointer, no data or the null texture.
    static std::uint32_t GetGLTextureId(const CVorTexture* texture);
    // A new reference to the data of the file (the name when no file is
    // given), created on first use and queued for loading. The caller keeps
    // it in a safe pointer and gives it back through ReleaseIfUnused.
    static CVorTexture* Acquire(const char* name, const char* fileName = nullptr);
    // The shared null texture, never released.
    static CVorTexture* GetNullTexture();
    static bool IsNullTexture(const CVorTexture* texture);
    // Deletes the texture when no safe pointer refers to it any more.
    static void ReleaseIfUnused(CVorTexture* texture);
    // Sets the resolved data's environment-mapped flag; on also queues it.
    static void SetPendingLoad(CVorTexture* texture, bool on);
    // Gives the resolved data a file name and layer values (at most 256),
    // four bytes a texel, and queues it for loading.
    static void SetLayerValues(CVorTexture* texture, const char* fileName, const std::int32_t* values, int count);
    // Re-points a reference at the data of another file, keeping the texture's
    // name: 1 when the caller should apply the layer values, else 0.
    static int ChangeFile(CVorTexture* texture, const char* name, const char* fileName, const char* alternativeFileName,
                          const std::int32_t* values, int count);
    // Applies one TXI line to the resolved data and queues it: 1, or 0 for a
    // null pointer or no data.
    static int ApplyTXILine(CVorTexture* texture, const char* line);
    // Reads the TXI text of the file into the resolved data and queues it: 1,
    // or 0 for a null pointer or no data.
    static int ReloadTXI(CVorTexture* texture, const char* fileName);
    // The resolved data's name hash; 0 without data.
    static std::uint16_t GetNameHash(const CVorTexture* texture);

private:
    SafePointer<CVorTexture> m_target;
};

// The texture data object: one per file (and layer values) in the cache.
class CVorTextureBasic : public CVorTexture {
public:
    // Names are at most 31 characters; the file is the name when none is
    // given. Linked into the cache's list until destroyed.
    CVorTextureBasic(const char* name, const char* fileName);
    ~CVorTextureBasic() override;

    CVorTextureBasic* GetData() override { return this; }

    // The pixels and their length; the data keeps its own copy.
    void SetPixels(const std::uint8_t* pixels, std::size_t length, int width, int height, int bytesPerPixel);
    void SetCompressed(int compressedSize, int formatCode, int mipCount);
    void FreePixelData();
    // Applies one TXI line (its leading blanks removed) to the settings.
    void ParseTXILine(const char* line);
    // Applies the texture's TXI text: the stored copy when there is one, else
    // the provider's text for the file (never a loose file), which is kept.
    void ReadTXI(const char* txiFileName);
    // Applies the stored TXI text line by line.
    void ApplyTXIText();
    // Loading (the texture service): reads the image when not loaded,
    // uploads it, works out its mean alpha and lets the pixels go.
    void Service();
    // Reads the image (layered, frames or one file); without one a texture
    // with a controller gets a grey image of its default size, any other is
    // missing.
    void LoadPixels();
    void LoadImageFrames();
    // Uploads the pixels to one GL name a sub-image: the current GL name.
    std::uint32_t UploadToGL(bool replace);
    // Lets the pixels, the TXI text and the GL names go; queued to reload.
    void Unload();
    // This texture's share of texture memory at its downsample level.
    void EstimateMemory(TextureMemoryEstimate& estimate);

    // Fills the data with the normalisation cube map's six faces, generated
    // on the GL, and binds it as a cube map on texture unit 1 while it does.
    void BuildNormalisationCubeMap();

    // The image and its settings, as the TXI and the loader set them.
    std::vector<std::uint8_t> pixels;
    int width = 2;
    int height = 2;
    int bytesPerPixel = 0;
    int compressedSize = 0;
    int formatCode = 7;
    int mipCount = 0;
    int numX = 1;
    int numY = 1;
    int clamp = 0;
    int bumpMapKind = 0;
    float bumpMapScaling = 1.0f;
    int downsampleMax = 15;
    int downsampleMin = 0;
    int downsampleLevel = 0;
    int loadedLevel = 0;
    int fileRange = 0;
    int defaultWidth = 2;
    int defaultHeight = 2;
    float alphaMean = -1.0f;
    float gamma = 1.0f;
    float bumpIntensity = 1.0f;
    float envMapAlpha = 1.0f;
    float diffuseBumpIntensity = 1.0f;
    float specularBumpIntensity = 1.0f;
    float specularColor[3] = {1.0f, 1.0f, 1.0f};
    // The uncompressed total a processed texture reports.
    int dataSize = 0;
    int estimatedBytes = -1;
    bool estimateStale = true;
    // Set by binding, cleared by the controller sweep.
    bool usedSinceSweep = true;
    bool temporary = false;
    bool useGlobalAlpha = false;
    bool mapTexelsToPixels = false;
    // A bitmap font's metrics, kept only when the TXI gives character corners.
    std::unique_ptr<FontMetrics> fontMetrics;
    // Made by "proceduretype"; animates the image.
    std::unique_ptr<TextureController> controller;
    // Ordering key of the texture list: the file name and layer values hashed.
    std::uint16_t nameHash = 0;
    // Textures made between BeginStaticTextures and EndStaticTextures are
    // static; every other one is dynamic. The memory budget shares by class.
    bool dynamicClass = true;
    bool mipmap = true;
    bool filter = true;
    bool cube = false;
    bool diffuseBumpMap = false;
    bool specularBumpMap = true;
    bool environmentMapped = true;
    bool loaded = false;
    bool missing = false;
    bool glGenerated = false;
    bool fromProcessedTexture = false;
    bool txiTextStored = false;
    std::string txiText;
    std::string name;
    std::string fileName;
    std::vector<std::int32_t> layerValues;
    // One GL name a sub-image and the one bound when the texture is.
    std::vector<std::uint32_t> glNames;
    std::uint32_t currentGLName = 0;
};

// The longest texture name or file name the cache takes.
constexpr std::size_t kMaxTextureNameLength = 31;
// The most layer values a layered texture takes.
constexpr int kMaxLayerValues = 256;

// The cache's hash of a file name (ignoring case) and layer values: the list
// of texture data is ordered by it.
std::uint16_t ComputeTextureNameHash(const char* fileName, const std::int32_t* values, int count);
// Every texture data object, by name hash (equal hashes in creation order).
const std::vector<CVorTextureBasic*>& GetTextureList();
// The texture data of the static or the dynamic budget class, in creation
// order.
std::vector<CVorTextureBasic*>& GetTextureClassList(bool dynamicClass);
// Textures made between these two fall into the static budget class. The
// room and tile builders bracket their textures with them.
void BeginStaticTextures();
void EndStaticTextures();
// Textures made while it lives fall into the static budget class.
class StaticTextureScope {
public:
    StaticTextureScope() { BeginStaticTextures(); }
    ~StaticTextureScope() { EndStaticTextures(); }
    StaticTextureScope(const StaticTextureScope&) = delete;
    StaticTextureScope& operator=(const StaticTextureScope&) = delete;
};
// Whether new textures fall into the dynamic class.
bool IsDynamicTextureClass();

// The data of the file with exactly these layer values (names ignore case),
// or null.
CVorTextureBasic* FindTextureData(const char* fileName, const std::int32_t* values, int count);
// The data for the file (the name when none is given), created and queued
// when not listed.
CVorTextureBasic* FindOrCreateTexture(const char* name, const char* fileName, const std::int32_t* values, int count);
// Appends the data to the load queue when it is not waiting there already.
void QueueTextureLoad(CVorTextureBasic* data);
bool IsQueuedForLoad(const CVorTextureBasic* data);
// The textures waiting to load, oldest first.
std::vector<CVorTextureBasic*>& GetTextureLoadQueue();

// Binds one GL name on the active unit: to the cube-map target for a cube
// (with the target switched on, and off for other textures, where the device
// has cube maps), with the current anisotropy, recorded in the bound-texture
// cache.
void BindGLTexture(std::uint32_t name, bool cube);

class Scene;

// Makes sure the data of the new file is in the cache (queued to load, in
// the class of the old file's data) when a texture of the old file exists:
// the tile grid's texture change. No material changes, so the answer is
// always false; a new file found missing before is let go again.
bool ReplaceSceneTexture(Scene* scene, const Vector& point, const char* newFileName, const char* oldFileName);

// The shared normalisation cube map; null while the device has no cube maps.
CVorTexture* GetNormalisationCubeMap();

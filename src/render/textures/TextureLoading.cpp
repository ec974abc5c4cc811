/*
 * Moves texture images from the provider hooks into GL and keeps their memory within a budget.
 * Pixels are copied from a provider into a TextureImage, moved into a CVorTextureBasic, and
 * uploaded when the load queue is serviced. One LoadingState holds the service tick, the budget,
 * the totals and the static class's name list. SetTextureBudget unloads the textures, reads them
 * again to measure them, raises downsample levels where a class is over its limit, and then
 * services the queue. The name list is rebuilt at the end of each queue pass, so between passes it
 * describes the textures as the last pass left them.
 */
#include "render/textures/TextureLoading.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "render/device/CVorInternalGL.h"
#include "render/device/GLRender.h"
#include "render/gles1/GLEntryPoints.h"
#include "render/scene/Scene.h"
#include "render/textures/ImageAdjustments.h"
#include "render/textures/TextureFiles.h"
#include "render/textures/TextureNameRules.h"
#include "render/textures/TextureUpload.h"
#include "resources/TextureFileFormats.h"

namespace {

// Sides past this are refused whatever a provider says.
constexpr int kMaxTextureSide = 16384;
// The scene sorts geometry into buckets by GL names below this.
constexpr std::uint32_t kLastBucketName = 4999;
// The dynamic class starts to shrink at this part of its share. With the default budget of
// 16777216 bytes and a share of 0.5 it may use 8388608 bytes, and its reduction point lies near
// 6710886.
constexpr float kDynamicReductionFactor = 0.8f;
// Seconds a class may stay above its reduction point while within its share.
constexpr float kOverBudgetGraceSeconds = 50.0f;
// A texture without an image but with a controller is drawn from this grey.
constexpr std::uint8_t kProceduralFill = 127;
// Format codes of the GL layer's table.
constexpr int kFormatRGBA = 0;
constexpr int kFormatRGB = 1;
constexpr int kFormatLuminance = 3;
constexpr int kFormatDXT1 = 7;
constexpr int kFormatDXT5 = 8;

struct LoadingState {
    std::uint32_t serviceTick = 0;
    bool suspended = false;
    std::int32_t budget = kDefaultTextureBudget;
    float dynamicShare = 0.5f;
    float overBudgetSeconds = 0.0f;
    TextureMemoryTotals totals;
    std::vector<std::uint32_t> staticNames;
    std::uint32_t largestName = 0;
    // The palette rows layered textures compose through (1024 bytes a row);
    // nothing fills it, so every layer composes to opaque white.
    std::vector<std::uint8_t> layerPalette;
    int layerPaletteRows = 0;
};

// The function-local static is built on the first call, so a caller that runs during another
// file's static initialisation still finds a constructed state.
LoadingState& State()
{
    static LoadingState state;
    return state;
}

// One image as a provider gave it, copied out of the provider's buffer.
struct TextureImage {
    std::vector<std::uint8_t> pixels;
    int width = 0;
    int height = 0;
    int bytesPerPixel = 0;
    int compressedSize = 0;
    int dataSize = 0;
    int formatCode = kFormatDXT1;
    int mipCount = 0;
    float alphaMean = -1.0f;
    bool alphaMeanGiven = false;
    bool fromProcessedTexture = false;
};

// The upper bound also keeps later size sums small: 16384 x 16384 x 4 is 1073741824, which still
// fits a signed 32-bit count.
bool SidesUsable(int width, int height)
{
    return width > 0 && height > 0 && width <= kMaxTextureSide && height <= kMaxTextureSide;
}

// The further levels of a processed texture's compressed chain, added to its
// top level; a cube strip counts its six faces.
std::uint64_t ProcessedChainSize(int topLevel, int width, int height, int bytesPerPixel, int mipCount)
{
    // A strip of 64 x 384 gives 384 / 64 = 6 and is taken as six 64 x 64 faces. The width test
    // comes first to keep the division away from zero.
    const bool cube = width > 0 && height / width == 6;
    int faceHeight = cube ? height / 6 : height;
    std::uint64_t rest = 0;
    for (int level = 1; level < mipCount; ++level) {
        width >>= 1;
        faceHeight >>= 1;
        // Blocks cover 4 x 4 texels, so sides round up to whole blocks of 16 bytes for four-byte
        // formats and 8 for the rest.
        rest += ((static_cast<std::uint64_t>(std::max(width, 0)) + 3) / 4) *
                ((static_cast<std::uint64_t>(std::max(faceHeight, 0)) + 3) / 4) * (bytesPerPixel == 4 ? 16 : 8);
    }
    // For a cube, topLevel is the size of one face. A 64 x 384 strip in 8-byte blocks with two
    // levels has 2048 + 512 bytes a face, 15360 in all.
    return cube ? (static_cast<std::uint64_t>(topLevel) + rest) * 6 : topLevel + rest;
}

// Copies the provider's bytes and gives its buffer back at once, so the
// texture never holds memory the resource manager owns.
void TakePixels(std::uint8_t* pixels, std::uint64_t length, TextureImage& image, int trailerLength)
{
    // Length 0 copies nothing, which is how Refuse gives a buffer back unread.
    if (length > 0)
        image.pixels.assign(pixels, pixels + length);
    // The hook is told the sizes that came with the buffer, so the image must still hold them
    // here. Without a hook the buffer is freed with delete[], so such a provider must have
    // allocated it with new[].
    if (ReleaseTextureHook) {
        const int compressedBytes = image.compressedSize != 0 ? static_cast<int>(length) : 0;
        ReleaseTextureHook(pixels, image.width, image.height, image.bytesPerPixel, compressedBytes, image.dataSize,
                           trailerLength, image.fromProcessedTexture ? 1 : 0);
    } else {
        delete[] pixels;
    }
}

// A provider's answer that cannot be right is given back and refused.
bool Refuse(std::uint8_t* pixels, TextureImage& image, int trailerLength)
{
    TakePixels(pixels, 0, image, trailerLength);
    // Cleared only after the release, which reads the image's sizes. The false answer sends
    // ReadImage on to its next provider, if one is left.
    image = TextureImage{};
    return false;
}

bool ReadProcessed(const char* name, TextureImage& image)
{
    if (!OpenTPCHook)
        return false;
    int encoding = 0;
    int trailerLength = 0;
    std::uint8_t* pixels = OpenTPCHook(name, &image.width, &image.height, &encoding, &image.compressedSize,
                                       &image.dataSize, &trailerLength, &image.alphaMean, &image.mipCount);
    if (!pixels)
        return false;
    image.fromProcessedTexture = true;
    image.alphaMeanGiven = true;
    // Encodings 5 and 6 are the compressed forms of 3 and 4.
    image.bytesPerPixel = encoding == 5 ? 3 : encoding == 6 ? 4 : encoding;
    if (!SidesUsable(image.width, image.height) || image.bytesPerPixel < 1 || image.bytesPerPixel > 4 ||
        image.mipCount < 0 || image.compressedSize < 0 || image.dataSize < 0)
        return Refuse(pixels, image, trailerLength);
    // Uncompressed data has the length the provider states. For compressed data compressedSize
    // covers the top level alone, so the length of the whole chain is worked out instead.
    std::uint64_t length = static_cast<std::uint64_t>(image.dataSize);
    if (image.compressedSize != 0) {
        image.formatCode = image.bytesPerPixel == 4 ? kFormatDXT5 : kFormatDXT1;
        length = ProcessedChainSize(image.compressedSize, image.width, image.height, image.bytesPerPixel,
                                    image.mipCount);
    }
    TakePixels(pixels, length, image, trailerLength);
    return true;
}

bool ReadBlockCompressed(const char* name, TextureImage& image)
{
    if (!OpenDDSHook)
        return false;
    int format = 0;
    std::uint8_t* pixels =
        OpenDDSHook(name, &image.width, &image.height, &format, &image.compressedSize, &image.alphaMean);
    if (!pixels)
        return false;
    image.alphaMeanGiven = true;
    // The format number doubles as the bytes per pixel, 3 or 4, and is checked below before it
    // picks a block format.
    image.bytesPerPixel = format;
    if (!SidesUsable(image.width, image.height) || (format != 3 && format != 4) || image.compressedSize <= 0)
        return Refuse(pixels, image, 0);
    image.formatCode = format == 4 ? kFormatDXT5 : kFormatDXT1;
    // Counts levels until the longer side is down to 1: 64 x 16 gives 7, for widths 64, 32, 16, 8,
    // 4, 2 and 1. The shorter side may reach 0 on the way.
    for (int w = image.width, h = image.height;; w /= 2, h /= 2) {
        ++image.mipCount;
        if (w / 2 == 0 && h / 2 == 0)
            break;
    }
    TakePixels(pixels, TextureFiles::GetCompressedMipChainSize(image.width, image.height, format), image, 0);
    return true;
}

bool ReadSixteenBit(const char* name, TextureImage& image)
{
    if (!Open4PCHook)
        return false;
    int format = kFormatDXT1;
    std::uint8_t* pixels = Open4PCHook(name, &image.width, &image.height, &image.alphaMean, &format);
    image.bytesPerPixel = 2;
    if (!pixels)
        return false;
    image.alphaMeanGiven = true;
    // The provider chooses the code for 16-bit pixels, and it stands as given: the mapping at the
    // end of ReadImage covers only 4, 3 and 1 bytes.
    image.formatCode = format;
    if (!SidesUsable(image.width, image.height))
        return Refuse(pixels, image, 0);
    TakePixels(pixels, static_cast<std::uint64_t>(image.width) * image.height * 2, image, 0);
    return true;
}

bool ReadPlain(const char* name, TextureImage& image)
{
    if (!OpenTGAHook)
        return false;
    std::uint8_t* pixels = OpenTGAHook(name, &image.width, &image.height, &image.bytesPerPixel);
    if (!pixels)
        return false;
    if (!SidesUsable(image.width, image.height) || image.bytesPerPixel < 1 || image.bytesPerPixel > 4)
        return Refuse(pixels, image, 0);
    TakePixels(pixels, static_cast<std::uint64_t>(image.width) * image.height * image.bytesPerPixel, image, 0);
    return true;
}

bool ReadImage(const char* name, bool compressedAllowed, TextureImage& image)
{
    // LoadImageFrames may call this twice with the same image, so what a failed first attempt left
    // behind is wiped here.
    image = TextureImage{};
    // compressedAllowed holds back only the block-compressed provider. A processed image can come
    // back compressed even when the flag is false, so a caller that needs plain pixels must check
    // compressedSize itself.
    if (ReadProcessed(name, image)) {
        if (image.compressedSize != 0)
            return true;
    } else if (!(compressedAllowed && GLRender::HasCompressedTextures() && ReadBlockCompressed(name, image)) &&
               !ReadSixteenBit(name, image) && !ReadPlain(name, image)) {
        return false;
    } else if (image.compressedSize != 0 || image.bytesPerPixel == 2) {
        return true;
    }
    if (image.bytesPerPixel == 4)
        image.formatCode = kFormatRGBA;
    else if (image.bytesPerPixel == 3)
        image.formatCode = kFormatRGB;
    else if (image.bytesPerPixel == 1)
        image.formatCode = kFormatLuminance;
    return true;
}

void TakeImage(CVorTextureBasic& data, TextureImage& image)
{
    data.pixels = std::move(image.pixels);
    data.width = image.width;
    data.height = image.height;
    data.bytesPerPixel = image.bytesPerPixel;
    data.compressedSize = image.compressedSize;
    data.dataSize = image.dataSize;
    data.formatCode = image.formatCode;
    data.mipCount = image.mipCount;
    data.fromProcessedTexture = image.fromProcessedTexture;
    // A plain image brings no mean, so the data keeps the value it has. If that is -1, Service
    // measures the mean from the pixels.
    if (image.alphaMeanGiven)
        data.alphaMean = image.alphaMean;
}

std::int32_t ClampToInt32(std::uint64_t value)
{
    // The minimum is taken while the value is still 64 bits wide; 2147483648 becomes 2147483647
    // instead of turning negative in the cast.
    return static_cast<std::int32_t>(std::min<std::uint64_t>(value, INT32_MAX));
}

// Adds bytes to a memory count, which stays within 0 and the largest 32-bit
// count: a texture whose estimate changed since it was counted, or counts
// of many large textures, must not wrap a total around.
void AddTextureBytes(std::int32_t& total, std::int64_t bytes)
{
    // The sum is made in 64 bits and then clamped: taking 300 from a total of 100 leaves 0, not
    // -200.
    total = static_cast<std::int32_t>(std::clamp<std::int64_t>(static_cast<std::int64_t>(total) + bytes, 0, INT32_MAX));
}

void FitTexturesToBudget(const std::vector<CVorTextureBasic*>& list, std::int32_t limit, TextureMemoryEstimate& record,
                         float factor);

} // namespace

// ---------------------------------------------------------------------------
// The service

int ServiceTextureCache()
{
    LoadingState& state = State();
    int serviced = 0;
    if (!state.suspended && !GetTextureLoadQueue().empty()) {
        // The count is taken before the pass, because the pass runs until the queue is empty.
        serviced = static_cast<int>(GetTextureLoadQueue().size());
        ServicePendingTextures();
    }
    // The tick moves on even while the service is suspended or has nothing to do, so work timed by
    // it does not stall.
    ++state.serviceTick;
    return serviced;
}

void SuspendTextureService()
{
    State().suspended = true;
}

void ResumeTextureService()
{
    State().suspended = false;
}

std::uint32_t GetTextureServiceTick()
{
    return State().serviceTick;
}

void ServicePendingTextures()
{
    std::vector<CVorTextureBasic*>& queue = GetTextureLoadQueue();
    while (!queue.empty()) {
        // The entry stays in the queue while it is serviced. The queue may change during that
        // call, so no iterator or index is kept across it.
        CVorTextureBasic* data = queue.back();
        data->Service();
        // Servicing may have queued it again or let others go: take this one.
        const auto found = std::find(queue.rbegin(), queue.rend(), data);
        // Only the pointer's value is compared here; data is not dereferenced after Service. The
        // search runs from the back and erases one entry, and std::next(found).base() is the
        // forward iterator to the element that found points at.
        if (found != queue.rend())
            queue.erase(std::next(found).base());
    }
    std::vector<CVorTextureBasic*>& staticClass = GetTextureClassList(false);
    // Sorts the class's own list in place, highest mean alpha first. A stable sort keeps textures
    // of equal mean in their earlier order, so the bucket order does not shuffle from one pass to
    // the next.
    std::stable_sort(staticClass.begin(), staticClass.end(),
                     [](const CVorTextureBasic* a, const CVorTextureBasic* b) { return a->alphaMean > b->alphaMean; });
    LoadingState& state = State();
    state.staticNames.clear();
    state.largestName = 0;
    for (const CVorTextureBasic* data : staticClass) {
        if (data->missing)
            continue;
        for (const std::uint32_t name : data->glNames) {
            if (name >= 1 && name <= kLastBucketName)
                state.staticNames.push_back(name);
            // Names too large for a bucket still count here: 5003 is left out of the list but can
            // be the largest name.
            state.largestName = std::max(state.largestName, name);
        }
    }
}

const std::vector<std::uint32_t>& GetStaticTextureNames()
{
    return State().staticNames;
}

std::uint32_t GetLargestTextureName()
{
    return State().largestName;
}

void AnimateBoundTextures()
{
    for (CVorTextureBasic* data : GetTextureList()) {
        if (data->controller && data->usedSinceSweep) {
            data->Bind();
            // With the flag cleared after Bind, a texture must be marked as used again before the
            // next sweep binds it.
            data->usedSinceSweep = false;
        }
    }
}

void RecreateAllTextures()
{
    // A new context may hand out the old numbers again, so the names are
    // forgotten rather than deleted, and every texture loads afresh.
    for (CVorTextureBasic* data : GetTextureList()) {
        data->glNames.clear();
        // A current name of 0 makes UploadToGL generate a new set, and clearing loaded makes
        // Service read the image again.
        data->currentGLName = 0;
        data->loaded = false;
        QueueTextureLoad(data);
    }
}

void UnloadAllTextures()
{
    // Nothing is loaded here. The textures have no GL names until the queue is next serviced.
    for (CVorTextureBasic* data : GetTextureList()) {
        QueueTextureLoad(data);
        data->Unload();
    }
}

bool IsEnvironmentColourOn()
{
    return false;
}

void ReleaseLayerPalette()
{
    LoadingState& state = State();
    state.layerPalette.clear();
    // clear() alone keeps the vector's capacity, so shrink_to_fit() asks for the memory back.
    state.layerPalette.shrink_to_fit();
    state.layerPaletteRows = 0;
}

bool ReadTextureImage(CVorTextureBasic& data, const char* fileName, bool compressedAllowed)
{
    // Reading into a local image leaves the data untouched when no provider answers.
    TextureImage image;
    if (!ReadImage(fileName, compressedAllowed, image))
        return false;
    TakeImage(data, image);
    return true;
}

// ---------------------------------------------------------------------------
// Loading one texture

std::uint32_t CVorTexture::Upload(bool replace, const std::uint8_t* source, std::size_t length)
{
    CVorTextureBasic* data = Resolve()->GetData();
    if (!data)
        return 0;
    if (!source)
        return data->UploadToGL(replace);
    // The given pixels stand in for the data's own while they upload.
    std::vector<std::uint8_t> own;
    // own keeps the old buffer alive until the function ends, so source may even point into the
    // data's own pixels. The size and format stay those of the data, and the source must match
    // them.
    own.swap(data->pixels);
    data->pixels.assign(source, source + length);
    const std::uint32_t name = data->UploadToGL(replace);
    data->pixels.swap(own);
    return name;
}

void CVorTextureBasic::Service()
{
    // Generated textures have no file to read. The normalisation cube map is built again, and
    // others are left as they are.
    if (glGenerated) {
        if (name == kNormCubeMapName)
            BuildNormalisationCubeMap();
        return;
    }
    if (!loaded)
        LoadPixels();
    // UploadToGL sets the current name to 0 when there are no pixels, so calling it without this
    // test would take a loaded texture's name away once its pixels had been let go.
    if (!pixels.empty()) {
        UploadToGL(false);
        // -1 means no mean is known yet. Block-compressed pixels are not measured but counted as
        // opaque.
        if (alphaMean == -1.0f)
            alphaMean = compressedSize != 0 ? 1.0f : GetMeanAlpha(pixels.data(), width, height, bytesPerPixel);
    }
    if (compressedSize == 0 && controller)
        controller->Initialise();
    // A processed texture keeps its pixels in memory after the upload; the others let them go.
    if (!fromProcessedTexture)
        FreePixelData();
}

void CVorTextureBasic::LoadPixels()
{
    // Layer values choose the layered path, which composes four-byte pixels. With no hook, no
    // answer or unusable sides the pixels stay empty, and the fallback at the end of the method
    // takes over.
    if (!layerValues.empty()) {
        FreePixelData();
        if (fileName.empty())
            fileName = name;
        int plainWidth = 0;
        int plainHeight = 0;
        int value = 0;
        std::uint8_t* layered = OpenPLTHook ? OpenPLTHook(fileName.c_str(), &plainWidth, &plainHeight, &value) : nullptr;
        compressedSize = 0;
        formatCode = kFormatRGBA;
        if (layered && SidesUsable(plainWidth, plainHeight)) {
            width = plainWidth;
            height = plainHeight;
            const LoadingState& state = State();
            const int layerCount = static_cast<int>(layerValues.size());
            pixels = ExpandLayeredTexture(layered, width, height,
                                          state.layerPalette.empty() ? nullptr : state.layerPalette.data(),
                                          state.layerPaletteRows, layerValues.data(), layerCount);
        }
        // The buffer goes back even when its sides were refused and nothing was composed from it.
        if (layered) {
            if (ReleasePLTHook)
                ReleasePLTHook(layered, plainWidth, plainHeight);
            else
                delete[] layered;
        }
        bytesPerPixel = 4;
        alphaMean = 1.0f;
    } else {
        LoadImageFrames();
    }
    if (pixels.empty()) {
        if (bumpMapKind != 0)
            bytesPerPixel = 1;
        width = std::max(width, 2);
        height = std::max(height, 2);
        // The default size and four bytes replace the values set just above, the single byte of a
        // bump map included. A default of 64 x 64 would give 16384 grey bytes for the controller
        // to draw on.
        if (controller) {
            width = defaultWidth;
            height = defaultHeight;
            bytesPerPixel = 4;
            pixels.assign(static_cast<std::size_t>(width) * height * 4, kProceduralFill);
        } else {
            missing = true;
        }
    }
    // Set for missing textures too, so Service does not search for their files again while this
    // flag stands.
    loaded = true;
}

void CVorTextureBasic::LoadImageFrames()
{
    FreePixelData();
    if (fileName.empty())
        fileName = name;
    if (fileRange == 0) {
        // The block-compressed provider is asked only for a single picture. Cubes, grids of
        // sub-images and controller-driven textures go on to the other providers.
        const bool compressedAllowed = !cube && numX * numY == 1 && !controller;
        // The answer can be ignored: a failed read leaves the pixels empty, and LoadPixels handles
        // that.
        ReadTextureImage(*this, fileName.c_str(), compressedAllowed);
        return;
    }
    // Frames are numbered files stacked into one image; every frame must
    // read, uncompressed and of the first frame's size, or there is no image.
    std::vector<std::uint8_t> stack;
    TextureImage first;
    for (int i = 0; i < fileRange; ++i) {
        TextureImage frame;
        // Tries two spellings of the number: for "water" and frame 3, "water3" and then "water03".
        if (!ReadImage((fileName + std::to_string(i)).c_str(), false, frame) &&
            !ReadImage((fileName + "0" + std::to_string(i)).c_str(), false, frame))
            return;
        if (frame.compressedSize != 0 ||
            (i > 0 && (frame.width != first.width || frame.height != first.height ||
                       frame.bytesPerPixel != first.bytesPerPixel)))
            return;
        // The stacked height obeys the side limit too: eight frames of 2048 make 16384 and pass,
        // nine make 18432 and are refused.
        if (static_cast<std::uint64_t>(frame.height) * fileRange > kMaxTextureSide)
            return;
        stack.insert(stack.end(), frame.pixels.begin(), frame.pixels.end());
        // first carries the size and format of frame 0 but no pixels, since those are already in
        // the stack.
        if (i == 0) {
            frame.pixels.clear();
            first = frame;
        }
    }
    first.pixels = std::move(stack);
    TakeImage(*this, first);
    if (!cube)
        numY = fileRange;
    // TakeImage has set the height of one frame, so the multiplication must follow it: eight
    // frames of 64 x 64 become 64 x 512 with numY 8.
    height *= fileRange;
}

std::uint32_t CVorTextureBasic::UploadToGL(bool replace)
{
    if (pixels.empty()) {
        currentGLName = 0;
        return 0;
    }
    // The names are kept only while they still are one a sub-image.
    const auto subImages = static_cast<std::size_t>(numX) * static_cast<std::size_t>(numY);
    // A grid that grew or shrank needs a new set of names. The old set is deleted first, or its GL
    // memory would stay taken.
    if (currentGLName == 0 || glNames.size() != subImages) {
        if (!glNames.empty())
            glDeleteTextures(static_cast<GLsizei>(glNames.size()), glNames.data());
        glNames.assign(subImages, 0);
        glGenTextures(static_cast<GLsizei>(subImages), glNames.data());
        // Only a new set moves the current name to the first sub-image; a kept set leaves it where
        // it was.
        currentGLName = glNames.empty() ? 0 : glNames[0];
    }
    for (std::size_t k = 0; k < glNames.size(); ++k) {
        // GL uploads go to the bound texture, so each name is bound before its sub-image is sent.
        BindGLTexture(glNames[k], cube);
        const int subImage = static_cast<int>(k);
        if (cube && fromProcessedTexture)
            GLRender::UploadProcessedCubeMapImage(*this, replace, subImage);
        else if (cube)
            GLRender::UploadCubeMapImage(*this, replace, subImage);
        else if (fromProcessedTexture)
            GLRender::UploadProcessedTextureImage(*this, replace, subImage);
        else
            GLRender::UploadTextureImage(*this, replace, subImage);
    }
    // In fixed-function GL an enabled cube map takes precedence over a 2D texture on the same
    // unit, so leaving it on would spoil later 2D drawing.
    if (cube && GLRender::HasCubeMapMultitexture())
        glDisable(GL_TEXTURE_CUBE_MAP);
    return currentGLName;
}

void CVorTextureBasic::Unload()
{
    FreePixelData();
    compressedSize = 0;
    mipCount = 0;
    loadedLevel = 0;
    // Drops the reductions of an earlier budget. FitTexturesToBudget raises the level again from
    // here if it must.
    downsampleLevel = downsampleMin;
    estimateStale = true;
    loaded = false;
    txiTextStored = false;
    txiText.clear();
    if (!glNames.empty())
        glDeleteTextures(static_cast<GLsizei>(glNames.size()), glNames.data());
    glNames.clear();
    currentGLName = 0;
}

void CVorTextureBasic::EstimateMemory(TextureMemoryEstimate& estimate)
{
    estimate = TextureMemoryEstimate{};
    if (estimateStale) {
        // Without an image there is no size to measure, so the estimate stays zero and stale until
        // the texture is loaded.
        if (!loaded)
            return;
        // Only the levels still to be dropped count. With downsampleLevel 2 and loadedLevel 0, 256
        // x 128 is measured as 64 x 32. The clamp prevents a negative or too large shift.
        const int shift = std::clamp(downsampleLevel - loadedLevel, 0, 30);
        estimatedBytes = EstimateTextureBytes(width >> shift, height >> shift, bytesPerPixel, compressedSize != 0,
                                              mipmap, GLRender::GetColourBits() == 16);
        estimateStale = false;
    }
    estimate.total = estimatedBytes;
    // The bytes go to at most one kind, the first that matches, so a compressed cube map counts as
    // a cube map only.
    if (IsLightmapFileName(fileName.c_str()))
        estimate.lightmap = estimatedBytes;
    else if (cube)
        estimate.cubeMap = estimatedBytes;
    else if (IsBumpMap())
        estimate.bumpMap = estimatedBytes;
    else if (compressedSize >= 1)
        estimate.compressed = estimatedBytes;
}

std::int32_t EstimateTextureBytes(int width, int height, int bytesPerPixel, bool compressed, bool mipmapped,
                                  bool sixteenBitDisplay)
{
    if (compressed)
        return ClampToInt32(TextureFiles::GetCompressedMipChainSize(width, height, static_cast<std::uint32_t>(bytesPerPixel)));
    int texelBytes = sixteenBitDisplay && bytesPerPixel > 2 ? 2 : bytesPerPixel;
    if (texelBytes == 3)
        texelBytes = 4;
    // For example, 256 x 256 at 3 bytes on a 32-bit display counts 4 bytes a texel, 262144 in all,
    // and 349525 with mip levels.
    std::uint64_t bytes = static_cast<std::uint64_t>(std::max(width, 2)) * static_cast<std::uint64_t>(std::max(height, 2)) *
                          static_cast<std::uint64_t>(std::max(texelBytes, 0));
    if (mipmapped)
        bytes = bytes * 4 / 3;
    return ClampToInt32(bytes);
}

// ---------------------------------------------------------------------------
// The budget

namespace {

void FitTexturesToBudget(const std::vector<CVorTextureBasic*>& list, std::int32_t limit, TextureMemoryEstimate& record,
                         float factor)
{
    record = TextureMemoryEstimate{};
    // Adds a texture to each count of the record, or takes it out with sign -1.
    auto add = [&record](CVorTextureBasic* data, int sign) {
        TextureMemoryEstimate estimate;
        data->EstimateMemory(estimate);
        AddTextureBytes(record.total, static_cast<std::int64_t>(sign) * estimate.total);
        AddTextureBytes(record.lightmap, static_cast<std::int64_t>(sign) * estimate.lightmap);
        AddTextureBytes(record.compressed, static_cast<std::int64_t>(sign) * estimate.compressed);
        AddTextureBytes(record.cubeMap, static_cast<std::int64_t>(sign) * estimate.cubeMap);
        AddTextureBytes(record.bumpMap, static_cast<std::int64_t>(sign) * estimate.bumpMap);
    };
    for (CVorTextureBasic* data : list) {
        // A generated texture has no file: the service makes it again.
        if (!data->loaded && !data->glGenerated)
            data->LoadPixels();
        if (!data->temporary)
            add(data, 1);
    }
    const auto fits = [&] { return static_cast<double>(limit) * factor >= record.total; };
    LoadingState& state = State();
    if (fits()) {
        state.overBudgetSeconds = 0.0f;
        return;
    }
    state.overBudgetSeconds += GetFrameTimeStep();
    // The grace covers only a total between the reduction point and the limit; one past the limit
    // is reduced at once.
    if (record.total <= limit && state.overBudgetSeconds <= kOverBudgetGraceSeconds)
        return;
    state.overBudgetSeconds = 0.0f;
    // Each round lowers one texture by a level and ends once the total fits or no candidate is
    // left. The list itself does not change.
    while (!list.empty()) {
        CVorTextureBasic* chosen = nullptr;
        for (CVorTextureBasic* data : list) {
            const int shift = std::clamp(data->downsampleLevel - data->loadedLevel, 0, 30);
            // A side must be at least 3 at the current level: 4 x 4 may go down to 2 x 2, but 2 x
            // 2 goes no further.
            if (data->temporary || data->downsampleLevel >= data->downsampleMax || (data->width >> shift) < 3 ||
                (data->height >> shift) < 3)
                continue;
            // The largest estimate wins; between equals, the texture with more levels left to
            // give.
            if (!chosen || data->estimatedBytes > chosen->estimatedBytes ||
                (data->estimatedBytes == chosen->estimatedBytes &&
                 data->downsampleMax - data->downsampleLevel > chosen->downsampleMax - chosen->downsampleLevel))
                chosen = data;
        }
        if (!chosen)
            return;
        // The old estimate must come out before the level changes, or the record would lose a
        // different amount than it gained. Going from 256 x 256 to 128 x 128 at 4 bytes with mip
        // levels replaces 349525 by 87381.
        add(chosen, -1);
        ++chosen->downsampleLevel;
        // If the new level is the one already loaded, the pixels in hand have the right size, so
        // the estimate stands and no reload is needed.
        if (chosen->downsampleLevel != chosen->loadedLevel) {
            chosen->estimateStale = true;
            QueueTextureLoad(chosen);
        }
        add(chosen, 1);
        if (fits())
            return;
    }
}

void QueueEveryTexture()
{
    for (CVorTextureBasic* data : GetTextureList())
        QueueTextureLoad(data);
}

} // namespace

bool SetTextureBudget(std::int32_t bytes)
{
    LoadingState& state = State();
    // The fraction is cut off, and the static class gets bytes - share, so the two limits add up
    // to the budget exactly.
    const auto share = static_cast<std::int32_t>(static_cast<double>(state.dynamicShare) * bytes);
    state.budget = bytes;
    // Must come before the fitting: it resets the downsample levels and makes the estimates stale,
    // so both classes are measured afresh.
    UnloadAllTextures();
    TextureMemoryEstimate dynamicRecord;
    TextureMemoryEstimate staticRecord;
    FitTexturesToBudget(GetTextureClassList(true), share, dynamicRecord, kDynamicReductionFactor);
    FitTexturesToBudget(GetTextureClassList(false), bytes - share, staticRecord, 1.0f);
    TextureMemoryTotals& totals = state.totals;
    totals.dynamicClass = dynamicRecord.total;
    totals.staticClass = staticRecord.total;
    totals.all = dynamicRecord.total;
    AddTextureBytes(totals.all, staticRecord.total);
    totals.lightmaps = dynamicRecord.lightmap;
    AddTextureBytes(totals.lightmaps, staticRecord.lightmap);
    totals.compressed = dynamicRecord.compressed;
    AddTextureBytes(totals.compressed, staticRecord.compressed);
    totals.cubeMaps = dynamicRecord.cubeMap;
    AddTextureBytes(totals.cubeMaps, staticRecord.cubeMap);
    totals.bumpMaps = dynamicRecord.bumpMap;
    AddTextureBytes(totals.bumpMaps, staticRecord.bumpMap);
    QueueEveryTexture();
    // Called directly rather than through ServiceTextureCache, so the reload happens even while
    // the service is suspended.
    ServicePendingTextures();
    // Compares the sum of both classes with the whole budget, so one class may be over its share
    // if the other leaves room. Temporary textures are not in the sum.
    return totals.all <= state.budget;
}

void SetDynamicTextureShare(float fraction)
{
    // std::clamp would let NaN through, so values that are not finite are ignored and the old
    // share stays; 1.5 becomes 1.
    if (std::isfinite(fraction))
        State().dynamicShare = std::clamp(fraction, 0.0f, 1.0f);
}

std::int32_t GetTextureBudget()
{
    return State().budget;
}

const TextureMemoryTotals& GetTextureMemoryTotals()
{
    return State().totals;
}

void ReduceTextureMemoryTotals(const TextureMemoryEstimate& estimate)
{
    TextureMemoryTotals& totals = State().totals;
    // Each value is widened before it is negated, and AddTextureBytes stops the count at 0.
    AddTextureBytes(totals.all, -static_cast<std::int64_t>(estimate.total));
    AddTextureBytes(totals.lightmaps, -static_cast<std::int64_t>(estimate.lightmap));
    AddTextureBytes(totals.compressed, -static_cast<std::int64_t>(estimate.compressed));
    AddTextureBytes(totals.cubeMaps, -static_cast<std::int64_t>(estimate.cubeMap));
    AddTextureBytes(totals.bumpMaps, -static_cast<std::int64_t>(estimate.bumpMap));
}

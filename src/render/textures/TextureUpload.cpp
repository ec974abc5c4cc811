/*
 * Sends pixels to the bound GL texture. Each upload that takes a CVorTexture first has Plan copy
 * the texture's properties and work out the pieces to read, and returns before changing alignment
 * or parameters if that is refused. Pieces are read in place or gathered into a scratch buffer,
 * then go to the GL directly, through a mip builder or, for bump textures, through BuildBumpMap
 * and UploadNormalMap. PackedRows covers these transfers. Wrap and filter parameters come last,
 * except on the bump path, where UploadNormalMap sets its own filters.
 */
#include "render/textures/TextureUpload.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "exobase/CExoSystem.h"
#include "render/device/GLRender.h"
#include "render/gles1/GLEntryPoints.h"
#include "render/gles1/MipmapBuilder.h"
#include "render/textures/ImageOperations.h"
#include "render/textures/Texture.h"
#include "render/textures/TextureUploadPlan.h"

namespace {

// The first side that is a power of two: the side itself, or one less when it
// is one above a power of two; 0 for any other side.
int PowerOfTwoSide(int side)
{
    const auto isPower = [](int value) { return value > 0 && (value & (value - 1)) == 0; };
    if (isPower(side))
        return side;
    // 257 gives 256 and 3 gives 2, while 6 gives 0, which BuildBumpMap takes as a size it cannot
    // use.
    if (side > 2 && isPower(side - 1))
        return side - 1;
    return 0;
}

} // namespace

namespace GLRender {

namespace {

// Enumerations of desktop extensions that OpenGL ES 2.0 headers leave out.
constexpr GLenum kGenerateMipmapSGIS = 0x8191;
constexpr GLenum kCompressedLuminance = 0x84EA;
constexpr GLenum kCompressedLuminanceAlpha = 0x84EB;

// The engine's format list, by format code.
constexpr GLenum kFormatCodes[kLastFormatCode + 1] = {
    GL_RGBA,
    GL_RGB,
    GL_LUMINANCE_ALPHA,
    GL_LUMINANCE,
    GL_BGRA,
    kCompressedLuminance,
    kCompressedLuminanceAlpha,
    GL_COMPRESSED_RGB_S3TC_DXT1_EXT,
    GL_COMPRESSED_RGBA_S3TC_DXT5_EXT,
};

// The format arguments of glTexImage2D; glTexSubImage2D takes only the last two, as existing
// storage already has its internal format.
struct PixelFormat {
    GLint internalFormat;
    GLenum format;
    GLenum type;
};

// Uncompressed pixels by bytes a pixel: two bytes are 4-4-4-4 texels in 2D
// textures and luminance-alpha in cube maps.
PixelFormat ImageFormat(int bytesPerPixel, bool cube)
{
    switch (bytesPerPixel) {
    case 4:
        return {4, GL_RGBA, GL_UNSIGNED_BYTE};
    case 3:
        return {3, GL_RGB, GL_UNSIGNED_BYTE};
    case 2:
        return cube ? PixelFormat{2, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE}
                    : PixelFormat{4, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4};
    default:
        return {1, GL_LUMINANCE, GL_UNSIGNED_BYTE};
    }
}

// Rows packed without padding while it lives: narrow RGB and luminance rows
// are not multiples of four bytes.
class PackedRows {
public:
    // Objects may nest, as when UploadTexture calls BuildMipChain: the inner one saves and
    // restores 1, the outer one the caller's value. Each must be a named local, because a
    // temporary would restore the alignment before the upload ran.
    PackedRows()
    {
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &m_alignment);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    }
    ~PackedRows() { glPixelStorei(GL_UNPACK_ALIGNMENT, m_alignment); }
    PackedRows(const PackedRows&) = delete;
    PackedRows& operator=(const PackedRows&) = delete;

private:
    // 4 is the GL's own initial alignment, so the destructor still passes a valid value if the
    // query writes nothing.
    GLint m_alignment = 4;
};

void Warn(const CVorTexture& texture, const std::string& problem)
{
    // The name may be null, which a std::string must not be built from.
    const char* name = texture.GetName();
    const std::string text =
        std::string("Texture \"") + (name ? name : "") + "\" not uploaded: " + problem;
    ReportExoWarning(__LINE__, __FILE_NAME__, text.c_str());
}

// The texture's upload plan, or false after one warning.
bool Plan(const CVorTexture& texture, UploadKind kind, int frame, UploadSource& source, UploadPlan& plan)
{
    source = DescribeUpload(texture);
    std::string problem;
    if (PlanUpload(source, kind, frame, CanDoBumpMapping(), plan, problem))
        return true;
    Warn(texture, problem);
    return false;
}

// An update writes over a level that must already exist at this size, as glTexSubImage2D allocates
// nothing. Otherwise the level is allocated and filled in one call.
void UploadLevel(GLenum target, int level, int width, int height, const PixelFormat& format, const void* data,
                 bool update)
{
    if (update)
        glTexSubImage2D(target, level, 0, 0, width, height, format.format, format.type, data);
    else
        glTexImage2D(target, level, format.internalFormat, width, height, 0, format.format, format.type, data);
}

void UploadCompressedPieces(const UploadSource& source, const UploadPlan& plan)
{
    for (const UploadPiece& piece : plan.pieces) {
        // PlanUpload has limited source.format to 0 to kLastFormatCode, so the table lookup stays
        // in range. Each level is specified afresh here, on an update as well.
        glCompressedTexImage2D(piece.target, piece.level, kFormatCodes[source.format], piece.width, piece.height, 0,
                               static_cast<GLsizei>(piece.size), source.pixels + piece.offset);
    }
}

// Pieces read in place: compressed levels, or levels in the pixels' own
// layout (a wider format would read past each level).
void UploadStoredPieces(const UploadSource& source, const UploadPlan& plan, bool cube, bool update)
{
    if (plan.compressed) {
        UploadCompressedPieces(source, plan);
        return;
    }
    const PixelFormat format = ImageFormat(source.bytesPerPixel, cube);
    for (const UploadPiece& piece : plan.pieces)
        UploadLevel(piece.target, piece.level, piece.width, piece.height, format, source.pixels + piece.offset,
                    update);
}

GLint MagnificationFilter(const UploadSource& source)
{
    return source.linear ? GL_LINEAR : GL_NEAREST;
}

GLint MinificationFilter(const UploadSource& source)
{
    // A mipmapping filter on a texture that has level 0 alone would leave it incomplete for
    // sampling.
    if (!source.mipmaps)
        return MagnificationFilter(source);
    return source.linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST;
}

void SetImageParameters(const UploadSource& source)
{
    // clamp is a pair of bits, 1 for S and 2 for T: 0 repeats both ways, 2 clamps T alone and 3
    // clamps both.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, (source.clamp & 1) ? GL_CLAMP : GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, (source.clamp & 2) ? GL_CLAMP : GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, MagnificationFilter(source));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, MinificationFilter(source));
}

void SetCubeMapParameters(const UploadSource& source)
{
    for (const GLenum wrap : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_WRAP_R})
        glTexParameteri(GL_TEXTURE_CUBE_MAP, wrap, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, MagnificationFilter(source));
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, MinificationFilter(source));
}

// The bump path: the frame's heights (or normal map) become the texture's
// normal map and levels.
void UploadBump(const UploadSource& source, const UploadPiece& piece, const std::uint8_t* data, int bytesPerPixel,
                bool update)
{
    // BuildBumpMap writes the usable size back through its width and height, so it gets copies and
    // the const piece stays as planned.
    int width = piece.width;
    int height = piece.height;
    const std::size_t length = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * bytesPerPixel;
    BuildBumpMap(data, length, width, height, bytesPerPixel, update, source.normalMap, source.bumpScale);
}

// A 16-bit texel at any byte address.
inline std::uint16_t LoadTexel(const std::uint8_t* at)
{
    std::uint16_t texel = 0;
    // The address may be odd, so a copy replaces a cast to a 16-bit pointer, which would break the
    // alignment and aliasing rules.
    std::memcpy(&texel, at, sizeof texel);
    return texel;
}

// Four 4-4-4-4 texels averaged per 4-bit channel, truncating: alternate
// nibbles are summed in byte lanes, where a sum of four still fits.
inline std::uint16_t AverageNibbles(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d)
{
    constexpr std::uint16_t kLowNibbles = 0x0F0F;
    // Each byte lane holds at most 4 x 15 = 60, so nothing carries into the lane above. Nibbles
    // 15, 15, 15 and 0 add up to 45, and 45 >> 2 gives 11.
    const auto low = static_cast<std::uint16_t>((a & kLowNibbles) + (b & kLowNibbles) + (c & kLowNibbles) +
                                                (d & kLowNibbles));
    const auto high = static_cast<std::uint16_t>(((a >> 4) & kLowNibbles) + ((b >> 4) & kLowNibbles) +
                                                 ((c >> 4) & kLowNibbles) + ((d >> 4) & kLowNibbles));
    // The shift drops the upper lane's two lowest bits into the top of the lower lane; the mask
    // removes them before the two halves are merged.
    return static_cast<std::uint16_t>(((low >> 2) & kLowNibbles) | (((high >> 2) & kLowNibbles) << 4));
}

// The next level of 16-bit texels, written to next. Built twice, and the
// wider vector instructions taken where the processor has them: the chain
// of a large 16-bit texture is most of its upload time.
__attribute__((target_clones("avx2", "default"))) void AverageSixteenBitLevel(const std::uint8_t* pixels, int size, std::uint8_t* next)
{
    // An odd size loses its last row and column: size 5 gives half 2 and reads texels 0 to 3. The
    // stride still counts all 5 texels, or later rows would be read askew.
    const int half = size / 2;
    const std::size_t rowBytes = static_cast<std::size_t>(size) * 2;
    for (int row = 0; row < half; ++row) {
        const std::uint8_t* top = pixels + static_cast<std::size_t>(2 * row) * rowBytes;
        const std::uint8_t* bottom = top + rowBytes;
        std::uint8_t* out = next + static_cast<std::size_t>(row) * half * 2;
        for (int column = 0; column < half; ++column) {
            const std::uint16_t average = AverageNibbles(LoadTexel(top + 4 * column), LoadTexel(top + 4 * column + 2),
                                                         LoadTexel(bottom + 4 * column),
                                                         LoadTexel(bottom + 4 * column + 2));
            std::memcpy(out + 2 * column, &average, sizeof average);
        }
    }
}

// The next level of byte channels, written to next: each the truncated
// average of the 2 x 2 block above it.
template <int kBytes>
void AverageByteLevel(const std::uint8_t* pixels, int size, std::uint8_t* next)
{
    const int half = size / 2;
    const std::size_t rowBytes = static_cast<std::size_t>(size) * kBytes;
    for (int row = 0; row < half; ++row) {
        const std::uint8_t* top = pixels + static_cast<std::size_t>(2 * row) * rowBytes;
        const std::uint8_t* bottom = top + rowBytes;
        std::uint8_t* out = next + static_cast<std::size_t>(row) * half * kBytes;
        for (int column = 0; column < half; ++column) {
            for (int channel = 0; channel < kBytes; ++channel) {
                // Neighbours are kBytes apart, so channels never mix: with three channels, column
                // 1 and channel 2 pair byte 8 with byte 11.
                const int left = 2 * column * kBytes + channel;
                // The sum can reach 4 x 255 = 1020 and is therefore taken wider than a byte.
                // Values 10, 11, 11 and 11 give 43, and 43 >> 2 is 10.
                const unsigned sum = top[left] + top[left + kBytes] + bottom[left] + bottom[left + kBytes];
                out[column * kBytes + channel] = static_cast<std::uint8_t>(sum >> 2);
            }
        }
    }
}

// The next level of a square image, written to next: per 4-bit channel for
// 16-bit texels, else per byte.
void AverageLevel(const std::uint8_t* pixels, int size, int bytesPerPixel, std::uint8_t* next)
{
    // The count becomes a template argument here, which gives each channel loop a fixed length.
    // Bytewise averaging would not suit 4-4-4-4 texels, as each byte holds two channels and the
    // upper one's remainder would spill into the lower.
    switch (bytesPerPixel) {
    case 1:
        AverageByteLevel<1>(pixels, size, next);
        break;
    case 2:
        AverageSixteenBitLevel(pixels, size, next);
        break;
    case 3:
        AverageByteLevel<3>(pixels, size, next);
        break;
    default:
        AverageByteLevel<4>(pixels, size, next);
        break;
    }
}

// One byte of the normalisation cube map for a component in -1..1.
std::uint8_t DirectionByte(float component)
{
    // -1 gives 1, 0 gives 128 and 1 gives 255, so a normalised component stays inside a byte.
    return static_cast<std::uint8_t>(static_cast<int>(127.0f * component + 128.0f));
}

// The direction through texel (s, t) of a face, both in -1..1.
void FaceDirection(int face, float s, float t, float direction[3])
{
    // Rows follow the order of the GL's face targets, positive before negative for X, Y and Z. One
    // component is always 1 or -1, so the length is at least 1 and the caller can divide by it.
    const float directions[kCubeFaces][3] = {
        {1.0f, -t, -s}, {-1.0f, -t, s}, {s, 1.0f, t}, {s, -1.0f, -t}, {s, -t, 1.0f}, {-s, -t, -1.0f},
    };
    std::copy(directions[face], directions[face] + 3, direction);
}

} // namespace

void UploadTexture(const CVorTexture& texture, bool update, int frame)
{
    UploadSource source;
    UploadPlan plan;
    if (!Plan(texture, UploadKind::Image, frame, source, plan))
        return;
    const PackedRows packed;
    if (plan.compressed) {
        UploadCompressedPieces(source, plan);
    } else {
        const UploadPiece& piece = plan.pieces.front();
        // pixels may point into scratch, which therefore has to live until the last upload call
        // below.
        ImageBuffer scratch;
        const std::uint8_t* pixels = GatherPiece(source, piece, scratch);
        // A bump frame leaves here, because SetImageParameters would choose the filters by
        // source.linear and source.mipmaps instead of keeping those of the normal map.
        if (plan.bump) {
            UploadBump(source, piece, pixels, source.bytesPerPixel, update);
            return;
        }
        const PixelFormat format = ImageFormat(source.bytesPerPixel, false);
        if (!source.mipmaps) {
            UploadLevel(GL_TEXTURE_2D, 0, piece.width, piece.height, format, pixels, update);
        } else if (HasAutoMipmap()) {
            // Generation is triggered by writing level 0, so the parameter has to be set before
            // the image is. Level 0 is specified in full even on an update.
            glTexParameteri(GL_TEXTURE_2D, kGenerateMipmapSGIS, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, format.internalFormat, piece.width, piece.height, 0, format.format,
                         format.type, pixels);
        } else if (source.bytesPerPixel == 2 || update) {
            // BuildMipChain takes these cases because it averages 4-4-4-4 texels by nibble and can
            // replace levels in place; Build2DMipmaps is given no update flag.
            BuildMipChain(piece.width, piece.height, source.bytesPerPixel, pixels, update);
        } else {
            OpenGLES::Build2DMipmaps(GL_TEXTURE_2D, format.internalFormat, piece.width, piece.height, format.format,
                                     format.type, pixels);
        }
    }
    SetImageParameters(source);
}

void UploadTextureLevels(const CVorTexture& texture, bool update, int frame)
{
    UploadSource source;
    UploadPlan plan;
    if (!Plan(texture, UploadKind::StoredLevels, frame, source, plan))
        return;
    const PackedRows packed;
    if (plan.bump) {
        const UploadPiece& piece = plan.pieces.front();
        // Only the frame's level 0 is read, one byte a height; UploadNormalMap derives the smaller
        // levels from the finished normal map.
        UploadBump(source, piece, source.pixels + piece.offset, 1, update);
        return;
    }
    UploadStoredPieces(source, plan, false, update);
    SetImageParameters(source);
}

void UploadCubeMapStrip(const CVorTexture& texture, bool update, int frame)
{
    UploadSource source;
    UploadPlan plan;
    if (!Plan(texture, UploadKind::CubeStrip, frame, source, plan))
        return;
    const PackedRows packed;
    const PixelFormat format = ImageFormat(source.bytesPerPixel, true);
    for (const UploadPiece& piece : plan.pieces) {
        ImageBuffer scratch;
        const std::uint8_t* face = GatherPiece(source, piece, scratch);
        if (source.mipmaps)
            OpenGLES::Build2DMipmaps(piece.target, format.internalFormat, piece.width, piece.height, format.format,
                                     format.type, face);
        else
            UploadLevel(piece.target, 0, piece.width, piece.height, format, face, update);
    }
    SetCubeMapParameters(source);
}

void UploadCubeMapLevels(const CVorTexture& texture, bool update, int frame)
{
    UploadSource source;
    UploadPlan plan;
    if (!Plan(texture, UploadKind::CubeStoredLevels, frame, source, plan))
        return;
    const PackedRows packed;
    UploadStoredPieces(source, plan, true, update);
    SetCubeMapParameters(source);
}

void BuildMipChain(int size, int otherSize, int bytesPerPixel, const std::uint8_t* pixels, bool update)
{
    // No length is passed in, so the caller has to make sure that size x otherSize x bytesPerPixel
    // bytes can be read.
    if (!pixels || size <= 0 || otherSize <= 0 || bytesPerPixel < 1 || bytesPerPixel > kMaxBytesPerPixel)
        return;
    ImageBuffer square;
    const std::uint8_t* current = pixels;
    // A 64 x 32 image becomes 64 x 64. square owns those pixels and outlives the loop, which reads
    // them for level 1.
    if (size != otherSize) {
        const int side = std::max(size, otherSize);
        square = ResampleImage(pixels, size, otherSize, bytesPerPixel, side, side);
        current = square.data();
        size = side;
    }
    const PackedRows packed;
    const PixelFormat format = ImageFormat(bytesPerPixel, false);
    UploadLevel(GL_TEXTURE_2D, 0, size, size, format, current, update);
    // Levels alternate between two buffers, the second a quarter of the
    // first; neither needs clearing, as every level is written whole.
    const std::size_t half = static_cast<std::size_t>(size / 2);
    // For size 8 the first buffer holds 4 x 4 texels and the second 2 x 2. The extra byte keeps
    // the arrays from being empty when half is 0 or 1.
    std::unique_ptr<std::uint8_t[]> levels[2] = {
        std::unique_ptr<std::uint8_t[]>(new std::uint8_t[half * half * bytesPerPixel + 1]),
        std::unique_ptr<std::uint8_t[]>(new std::uint8_t[half * half / 4 * bytesPerPixel + 1]),
    };
    // Ends once size is 1: size 4 uploads level 1 at 2 x 2 and level 2 at 1 x 1, and size 1
    // uploads nothing more.
    for (int number = 1; size * size >= 2; ++number) {
        // Odd levels use the first buffer and even ones the second, so a level never overwrites
        // the one it is averaged from. Level 3 may reuse level 1's buffer because level 2 is done
        // by then.
        std::uint8_t* next = levels[(number - 1) % 2].get();
        AverageLevel(current, size, bytesPerPixel, next);
        current = next;
        size /= 2;
        UploadLevel(GL_TEXTURE_2D, number, size, size, format, current, update);
    }
}

void UploadNormalMap(const std::uint8_t* pixels, std::size_t length, int width, int height, int sourceWidth,
                     int sourceHeight, bool update, bool alreadyNormalMap, float bumpScale)
{
    ImageBuffer map;
    if (alreadyNormalMap) {
        // A ready map is taken only when the data covers 4 bytes a texel; otherwise map stays
        // empty and the upload stops below. The source size and the bump scale play no part in
        // this branch.
        if (pixels && width > 0 && height > 0 &&
            static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4 <= length)
            map.assign(pixels, pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
        // Images are read red first; the map is kept blue first, as the
        // height conversion makes it and as it is uploaded.
        for (std::size_t texel = 0; texel + 4 <= map.size(); texel += 4)
            std::swap(map[texel], map[texel + 2]);
    } else {
        map = HeightMapToNormalMap(pixels, length, width, height, sourceWidth, sourceHeight, bumpScale);
    }
    if (map.empty()) {
        ReportExoWarning(__LINE__, __FILE_NAME__, "A bump map's heights do not fill its size: no normal map uploaded");
        return;
    }
    const PackedRows packed;
    const GLint anisotropy = GetRenderOptions().anisotropy;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Level 0 is specified in full even on an update; only the smaller levels are then replaced in
    // place.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, map.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, anisotropy);
    // A 1 x 1 map is complete with level 0; the loop below would add a second 1 x 1 level.
    if (width <= 1 && height <= 1)
        return;
    for (int level = 1;; ++level) {
        const int nextWidth = std::max(1, width / 2);
        const int nextHeight = std::max(1, height / 2);
        map = ReduceNormalMap(map.data(), width, height, nextWidth, nextHeight);
        // The texels are stored blue-first; an update keeps that order too.
        if (update) {
            glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, nextWidth, nextHeight, GL_BGRA, GL_UNSIGNED_BYTE, map.data());
        } else {
            glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, nextWidth, nextHeight, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                         map.data());
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, anisotropy);
        }
        // Tested on the size before halving: when both sides are below 4, both have just become 1.
        // An 8 x 2 map goes on through 4 x 1, 2 x 1 and 1 x 1, the longer side deciding.
        const bool last = width < 4 && height < 4;
        width = nextWidth;
        height = nextHeight;
        if (last)
            break;
    }
}

void BuildNormalisationCubeMap(int size)
{
    if (size <= 0 || size > kMaxImageSide)
        return;
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    ImageBuffer face(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 3);
    for (int index = 0; index < kCubeFaces; ++index) {
        std::uint8_t* out = face.data();
        for (int row = 0; row < size; ++row) {
            // Texel centres are sampled, hence the half: for size 2 the rows lie at -0.5 and 0.5,
            // and the edges -1 and 1 are not reached.
            const float t = ((static_cast<float>(row) + 0.5f) / static_cast<float>(size)) * 2.0f - 1.0f;
            for (int column = 0; column < size; ++column, out += 3) {
                const float s = ((static_cast<float>(column) + 0.5f) / static_cast<float>(size)) * 2.0f - 1.0f;
                float direction[3];
                FaceDirection(index, s, t, direction);
                const float length = std::sqrt(direction[0] * direction[0] + direction[1] * direction[1] +
                                               direction[2] * direction[2]);
                // For size 1, face 0 has the direction (1, 0, 0) and stores 255, 128, 128.
                for (int axis = 0; axis < 3; ++axis)
                    out[axis] = DirectionByte(direction[axis] / length);
            }
        }
        OpenGLES::Build2DMipmaps(GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(index), 3, size, size, GL_RGB,
                                 GL_UNSIGNED_BYTE, face.data());
    }
}

} // namespace GLRender

int BuildBumpMap(const std::uint8_t* heightMap, std::size_t length, int& width, int& height, int bytesPerPixel,
                 bool replace, bool isNormalMap, float scale)
{
    const int usableWidth = PowerOfTwoSide(width);
    const int usableHeight = PowerOfTwoSide(height);
    if (usableWidth == 0 || usableHeight == 0)
        return 0;
    // Declared outside the branch because heightMap points into it until the upload below is done.
    ImageBuffer cut;
    if (isNormalMap && (usableWidth != width || usableHeight != height)) {
        // A normal map is uploaded as it is stored, so its rows are cut to the
        // usable width first.
        if (static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * bytesPerPixel > length)
            return 0;
        // Needed because UploadNormalMap reads a ready map without a row stride: a 257 x 257 map
        // is cut to 256 x 256, or each row would slip one texel further.
        cut = CopyImageRect(heightMap, width, height, bytesPerPixel, 0, 0, usableWidth, usableHeight);
        heightMap = cut.data();
        length = cut.size();
    }
    // Heights are not cut; the stored width goes along as the row stride and the stored height as
    // the wrapping row count, so a map 257 wide still steps 257 bytes a row.
    GLRender::UploadBumpMapChain(heightMap, length, usableWidth, usableHeight, width, height, replace, isNormalMap,
                                 scale);
    width = usableWidth;
    height = usableHeight;
    return 1;
}

/*
 * Works out, without a GL call, which byte ranges of a texture's pixels make up which GL images.
 * DescribeUpload copies the texture's properties; PlanUpload checks those that all kinds share,
 * then hands over to one planning function per kind. These add pieces through a Planner, which
 * tests each range against the data first and on failure leaves a reason and no pieces. The caller
 * then reads the pieces at their offsets or through GatherPiece, which relies on the planned
 * bounds and tests none itself. Offsets count from source.pixels, so those pixels must stay in
 * place until the upload is done.
 */
#include "render/textures/TextureUploadPlan.h"

#include <algorithm>

#include "render/textures/Texture.h"

namespace GLRender {

namespace {

// The stored faces of a strip, top to bottom, go to these cube faces after
// these quarter turns.
constexpr GLenum kStripFaceTargets[kCubeFaces] = {
    GL_TEXTURE_CUBE_MAP_NEGATIVE_X, GL_TEXTURE_CUBE_MAP_POSITIVE_X, GL_TEXTURE_CUBE_MAP_POSITIVE_Y,
    GL_TEXTURE_CUBE_MAP_NEGATIVE_Y, GL_TEXTURE_CUBE_MAP_POSITIVE_Z, GL_TEXTURE_CUBE_MAP_NEGATIVE_Z,
};
constexpr int kStripFaceTurns[kCubeFaces] = {3, 1, 0, 2, 2, 0};

// A side stops at 1 while the other goes on halving, so 8 x 1 is followed by 4 x 1 and never by a
// zero side.
int Halve(int size)
{
    return std::max(1, size / 2);
}

// Factors are widened before multiplying: 65536 x 65536 x 4 is 2^34, which an int cannot hold.
std::size_t Bytes(int width, int height, int bytesPerPixel)
{
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * static_cast<std::size_t>(bytesPerPixel);
}

// Builds the pieces, refusing at the first that leaves the data.
class Planner {
public:
    // Keeps references only, so the source, the plan and the problem text must outlive the
    // planner.
    Planner(const UploadSource& source, UploadPlan& plan, std::string& problem)
        : m_source(source), m_plan(plan), m_problem(problem)
    {
    }

    // Returns false so that a refusing step can return it directly. Clearing the pieces keeps a
    // caller from uploading the part planned before the failure.
    bool Fail(const char* reason)
    {
        m_problem = reason;
        m_plan.pieces.clear();
        return false;
    }

    // A piece read in one run from offset.
    bool Run(GLenum target, int level, int width, int height, std::size_t offset, std::size_t size)
    {
        // Written as a subtraction so that offset + size cannot wrap; the first test keeps the
        // subtraction itself from wrapping. With length 100 and offset 90, a size of 20 fails
        // against the 10 bytes left.
        if (offset > m_source.length || size > m_source.length - offset)
            return Fail("its data is shorter than its images");
        m_plan.pieces.push_back(
            {.target = target, .level = level, .width = width, .height = height, .offset = offset, .size = size});
        return true;
    }

    // A piece cut out of the whole image, which must lie inside the data.
    bool Rectangle(GLenum target, int x, int y, int width, int height, int turns)
    {
        const int bpp = m_source.bytesPerPixel;
        // Only the whole image is tested, so callers must keep the rectangle inside it, as frames
        // of the grid are.
        if (Bytes(m_source.width, m_source.height, bpp) > m_source.length)
            return Fail("its data is shorter than its image");
        // The size runs from the first pixel to the end of the last row, strides included. In an
        // image 8 wide at 1 byte a pixel, a 4 x 2 rectangle at (4, 2) has offset 20 and size 12.
        m_plan.pieces.push_back({.target = target,
                                 .width = width,
                                 .height = height,
                                 .offset = Bytes(m_source.width, y, bpp) + Bytes(x, 1, bpp),
                                 .size = Bytes(m_source.width, height - 1, bpp) + Bytes(width, 1, bpp),
                                 .rectangle = true,
                                 .x = x,
                                 .y = y,
                                 .turns = turns});
        return true;
    }

    // Levels 1 onwards of a compressed chain, each halving until both sides
    // are below 2, read one after another from offset.
    bool CompressedChain(GLenum target, int width, int height, std::size_t offset)
    {
        for (int level = 1; width >= 2 || height >= 2; ++level) {
            width = Halve(width);
            height = Halve(height);
            const std::size_t size = CompressedLevelSize(width, height, m_source.bytesPerPixel);
            if (!Run(target, level, width, height, offset, size))
                return false;
            offset += size;
        }
        return true;
    }

    // Stored uncompressed levels 0 to stored - 1 from offset, the first
    // uploaded of them handed to the GL (none past 1 x 1, which the GL has no
    // level for); moves offset past them all.
    bool StoredLevels(GLenum target, int width, int height, int stored, int uploaded, std::size_t& offset)
    {
        // A 4 x 4 image of 1 byte a pixel with 5 stored levels uses 16 + 4 + 1 + 1 + 1 = 23 bytes;
        // at most levels 0 to 2 are handed over, and the other two only move offset.
        bool pastOne = false;
        // Stopping once offset has left the data bounds the loop for a large stored count; a
        // following face then fails in Run.
        for (int level = 0; level < stored && offset <= m_source.length; ++level) {
            const std::size_t size = Bytes(width, height, m_source.bytesPerPixel);
            if (level < uploaded && !pastOne && !Run(target, level, width, height, offset, size))
                return false;
            offset += size;
            pastOne = width == 1 && height == 1;
            width = Halve(width);
            height = Halve(height);
        }
        return true;
    }

    // The whole compressed chain of a width x height image down to 1 x 1.
    std::size_t CompressedChainSize(int width, int height) const
    {
        std::size_t total = CompressedLevelSize(width, height, m_source.bytesPerPixel);
        while (width >= 2 || height >= 2) {
            width = Halve(width);
            height = Halve(height);
            total += CompressedLevelSize(width, height, m_source.bytesPerPixel);
        }
        return total;
    }

private:
    const UploadSource& m_source;
    UploadPlan& m_plan;
    std::string& m_problem;
};

bool PlanImage(const UploadSource& source, int frame, bool bumpMapping, UploadPlan& plan, Planner& planner)
{
    if (plan.compressed) {
        if (source.compressedSize <= 0)
            return planner.Fail("its compressed size is not positive");
        // Level 0 takes its length from compressedSize, and the smaller levels are read from right
        // behind it.
        const auto size = static_cast<std::size_t>(source.compressedSize);
        return planner.Run(GL_TEXTURE_2D, 0, source.width, source.height, 0, size) &&
               (!source.mipmaps || planner.CompressedChain(GL_TEXTURE_2D, source.width, source.height, size));
    }
    plan.bump = source.bump && bumpMapping;
    if (plan.bump && source.normalMap && source.bytesPerPixel != 4)
        return planner.Fail("its normal map has not 4 bytes a pixel");
    // Frames count along the rows of the grid: with 4 columns, frame 5 is column 1 of row 1.
    const int column = frame % source.columns;
    const int row = frame / source.columns;
    return planner.Rectangle(GL_TEXTURE_2D, column * plan.frameWidth, row * plan.frameHeight, plan.frameWidth,
                             plan.frameHeight, 0);
}

bool PlanStoredLevels(const UploadSource& source, int frame, bool bumpMapping, UploadPlan& plan, Planner& planner)
{
    const int width = plan.frameWidth;
    const int height = plan.frameHeight;
    const int stored = std::max(1, source.mipCount);
    std::size_t chain = 0;
    if (plan.compressed) {
        chain = planner.CompressedChainSize(width, height);
    } else {
        int levelWidth = width;
        int levelHeight = height;
        for (int level = 0; level < stored && chain <= source.length; ++level) {
            chain += Bytes(levelWidth, levelHeight, source.bytesPerPixel);
            levelWidth = Halve(levelWidth);
            levelHeight = Halve(levelHeight);
        }
    }
    // Dividing avoids the overflow that chain x (frame + 1) could have. For chain 100 and frame 2,
    // a length of 299 gives 99 and is refused, while 300 passes.
    if (chain > source.length / (static_cast<std::size_t>(frame) + 1))
        return planner.Fail("its data is shorter than its frames");
    std::size_t offset = chain * static_cast<std::size_t>(frame);
    plan.bump = source.bump && bumpMapping && source.bytesPerPixel == 1;
    if (plan.compressed && !plan.bump) {
        const std::size_t size = CompressedLevelSize(width, height, source.bytesPerPixel);
        return planner.Run(GL_TEXTURE_2D, 0, width, height, offset, size) &&
               (!source.mipmaps || planner.CompressedChain(GL_TEXTURE_2D, width, height, offset + size));
    }
    if (plan.bump)
        return planner.Run(GL_TEXTURE_2D, 0, width, height, offset, Bytes(width, height, 1));
    return planner.StoredLevels(GL_TEXTURE_2D, width, height, stored, source.mipmaps ? stored : 1, offset);
}

bool PlanCubeStrip(const UploadSource& source, int frame, UploadPlan& plan, Planner& planner)
{
    if (plan.compressed)
        return planner.Fail("a cube strip is not compressed");
    // The division truncates, so multiplying back finds a remainder: 64 x 384 passes, and a height
    // of 385 is refused.
    const int face = plan.frameHeight / kCubeFaces;
    if (face * kCubeFaces != plan.frameHeight || face != plan.frameWidth)
        return planner.Fail("its cube strip is not six square faces");
    const int x = (frame % source.columns) * plan.frameWidth;
    const int y = (frame / source.columns) * plan.frameHeight;
    for (int index = 0; index < kCubeFaces; ++index) {
        if (!planner.Rectangle(kStripFaceTargets[index], x, y + index * face, face, face, kStripFaceTurns[index]))
            return false;
    }
    return true;
}

bool PlanCubeStoredLevels(const UploadSource& source, UploadPlan& plan, Planner& planner)
{
    const int face = source.height / kCubeFaces;
    if (face * kCubeFaces != source.height || face != source.width)
        return planner.Fail("its cube map is not six square faces");
    std::size_t offset = 0;
    for (int index = 0; index < kCubeFaces; ++index) {
        // Stored faces are taken in the GL's own target order and without turns, unlike those of a
        // strip.
        const GLenum target = GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(index);
        if (plan.compressed) {
            const std::size_t size = CompressedLevelSize(face, face, source.bytesPerPixel);
            if (!planner.Run(target, 0, face, face, offset, size) ||
                (source.mipmaps && !planner.CompressedChain(target, face, face, offset + size)))
                return false;
            // Passes the smaller levels even when mipmaps are off, since they lie between this
            // face and the next.
            offset += planner.CompressedChainSize(face, face);
        } else {
            const int stored = std::max(1, source.mipCount);
            if (!planner.StoredLevels(target, face, face, stored, source.mipmaps ? stored : 1, offset))
                return false;
        }
    }
    return true;
}

} // namespace

std::size_t CompressedLevelSize(int width, int height, int bytesPerPixel)
{
    // Blocks cover 4 x 4 pixels and partial ones count whole: 5 x 5 at 4 bytes a pixel takes 2 x 2
    // blocks, 64 bytes, and 1 x 1 still takes 16.
    const std::size_t blockBytes = bytesPerPixel == 4 ? 16 : 8;
    return static_cast<std::size_t>((width + 3) / 4) * static_cast<std::size_t>((height + 3) / 4) * blockBytes;
}

UploadSource DescribeUpload(const CVorTexture& texture)
{
    UploadSource source;
    source.pixels = texture.GetPixelData();
    // Null pixels force the length to 0, whatever length the texture reports.
    source.length = source.pixels ? texture.GetPixelDataLength() : 0;
    source.width = texture.GetWidth();
    source.height = texture.GetHeight();
    source.bytesPerPixel = texture.GetBytesPerPixel();
    source.columns = texture.GetNumX();
    source.rows = texture.GetNumY();
    source.compressedSize = texture.GetCompressedSize();
    source.format = texture.GetCompressedFormat();
    source.mipCount = texture.GetMipCount();
    source.mipmaps = texture.UsesMipmaps();
    source.linear = texture.UsesFilter();
    source.clamp = texture.GetClampMode();
    source.cube = texture.IsCubeMap();
    source.bump = texture.IsBumpMap();
    source.normalMap = texture.IsNormalMap();
    source.bumpScale = texture.GetBumpMapScaling();
    return source;
}

bool PlanUpload(const UploadSource& source, UploadKind kind, int frame, bool bumpMapping, UploadPlan& plan,
                std::string& problem)
{
    plan = UploadPlan{};
    Planner planner(source, plan, problem);
    if (!source.pixels || source.length == 0)
        return planner.Fail("it has no pixel data");
    if (source.bytesPerPixel < 1 || source.bytesPerPixel > kMaxBytesPerPixel)
        return planner.Fail("its bytes a pixel are not 1 to 4");
    if (source.format < 0 || source.format > kLastFormatCode)
        return planner.Fail("its format is not 0 to 8");
    if (source.width <= 0 || source.height <= 0 || source.width > kMaxImageSide || source.height > kMaxImageSide)
        return planner.Fail("its size is not 1 to 65536 a side");
    if (source.columns <= 0 || source.rows <= 0)
        return planner.Fail("its frame grid has no columns or no rows");
    // Dividing avoids computing columns x rows, which could overflow: with 4 columns and 1 row,
    // frame 4 gives 1 and is refused.
    if (frame < 0 || frame / source.columns >= source.rows)
        return planner.Fail("its frame lies past the frame grid");
    // Division drops leftover pixels: a width of 130 in 4 columns makes frames 32 wide. More
    // columns than pixels would make them 0 wide, which is refused next.
    plan.frameWidth = source.width / source.columns;
    plan.frameHeight = source.height / source.rows;
    if (plan.frameWidth == 0 || plan.frameHeight == 0)
        return planner.Fail("its frames are empty");
    plan.compressed = source.compressedSize != 0;
    switch (kind) {
    case UploadKind::Image:
        return PlanImage(source, frame, bumpMapping, plan, planner);
    case UploadKind::StoredLevels:
        return PlanStoredLevels(source, frame, bumpMapping, plan, planner);
    case UploadKind::CubeStrip:
        return PlanCubeStrip(source, frame, plan, planner);
    case UploadKind::CubeStoredLevels:
        return PlanCubeStoredLevels(source, plan, planner);
    }
    return planner.Fail("unknown upload");
}

// The result points into the source pixels or into scratch, so it is valid only while both are
// left alone.
const std::uint8_t* GatherPiece(const UploadSource& source, const UploadPiece& piece, ImageBuffer& scratch)
{
    const std::uint8_t* data = source.pixels + piece.offset;
    // A piece as wide as the image has its rows back to back, so it can be read in place at its
    // offset.
    if (piece.rectangle && piece.width != source.width) {
        scratch = CopyImageRect(source.pixels, source.width, source.height, source.bytesPerPixel, piece.x, piece.y,
                                piece.width, piece.height);
        data = scratch.data();
    }
    if (piece.turns % 4 != 0) {
        // data may point into scratch, so the turned image is built in its own buffer first and
        // then moved in. Width and height still hold after a quarter turn because turned pieces
        // are square strip faces.
        ImageBuffer turned = RotateImage(data, piece.width, piece.height, source.bytesPerPixel, piece.turns);
        scratch = std::move(turned);
        data = scratch.data();
    }
    return data;
}

} // namespace GLRender

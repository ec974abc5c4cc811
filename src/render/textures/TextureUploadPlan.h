// What a texture upload reads, worked out before anything reaches the GL: the
// images (frames, levels, cube faces) it hands over, each checked to lie
// inside the texture's pixel data. An upload that does not fit is refused
// whole with the reason, so a bad file never makes the GL read past its data.
// No GL is needed here: the fuzz tests run the same plans and gathering.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "render/gles1/GLES2Functions.h"
#include "render/textures/ImageOperations.h"

class CVorTexture;

namespace GLRender {

// Compression format codes (the index into the engine's format list) run from
// 0 (GL_RGBA) to 8 (DXT5).
constexpr int kLastFormatCode = 8;
constexpr int kMaxBytesPerPixel = 4;
// No texture side reaches this; it keeps every size in 64-bit arithmetic.
constexpr int kMaxImageSide = 1 << 16;
constexpr int kCubeFaces = 6;

// The texture description an upload reads through the texture's accessors.
struct UploadSource {
    const std::uint8_t* pixels = nullptr;
    std::size_t length = 0;
    int width = 0;
    int height = 0;
    int bytesPerPixel = 0;
    int columns = 1;
    int rows = 1;
    int compressedSize = 0;
    int format = 7;
    int mipCount = 0;
    bool mipmaps = false;
    bool linear = false;
    int clamp = 0;
    bool cube = false;
    bool bump = false;
    bool normalMap = false;
    float bumpScale = 1.0f;
};
UploadSource DescribeUpload(const CVorTexture& texture);

enum class UploadKind {
    // A 2D image without stored levels (frames cut out of a grid).
    Image,
    // A 2D image whose data holds its mip levels, frame after frame.
    StoredLevels,
    // Six square faces stacked vertically.
    CubeStrip,
    // Six faces, each followed by its stored levels.
    CubeStoredLevels,
};

// One image the GL is given.
struct UploadPiece {
    GLenum target = 0;
    int level = 0;
    int width = 0;
    int height = 0;
    // The bytes read: from offset, size bytes (for a rectangle, up to the end
    // of its last row).
    std::size_t offset = 0;
    std::size_t size = 0;
    // Cut out of the whole image at (x, y) rather than read in one run.
    bool rectangle = false;
    int x = 0;
    int y = 0;
    // Quarter turns applied before the upload (cube strip faces).
    int turns = 0;
};

struct UploadPlan {
    bool compressed = false;
    // The first piece goes the bump-map path instead.
    bool bump = false;
    // Frame size: the whole image divided by the frame grid.
    int frameWidth = 0;
    int frameHeight = 0;
    std::vector<UploadPiece> pieces;
};

// The pieces of an upload of the frame, or false with the reason. bumpMapping
// says whether the device draws bump maps.
bool PlanUpload(const UploadSource& source, UploadKind kind, int frame, bool bumpMapping, UploadPlan& plan,
                std::string& problem);

// A piece's bytes: in place when they lie in one run and need no turn, else
// cut and turned into scratch. Only for pieces of a plan of this source.
const std::uint8_t* GatherPiece(const UploadSource& source, const UploadPiece& piece, ImageBuffer& scratch);

// Bytes of a compressed level of width x height texels: 4 x 4 blocks of 16
// bytes for 4 bytes a pixel, else 8.
std::size_t CompressedLevelSize(int width, int height, int bytesPerPixel);

} // namespace GLRender

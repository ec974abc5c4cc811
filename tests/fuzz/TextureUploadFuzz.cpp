// Fuzzes the texture upload checks: an input is a texture description (the
// layout below) followed by its pixel data. Whatever plan the checks accept
// has every piece inside the data, and every piece is gathered (cut and
// turned) and read as the GL would read it; bump plans make their normal
// maps. Then the upload functions themselves run without a GL context,
// where every GL call does nothing, so their own image work runs too.
//
// Layout: kind (low 2 bits), frame, width and height (16-bit little endian),
// bytes a pixel + 1, frame columns, frame rows, compressed size (32-bit
// little endian, signed), format code + 1, stored mip count, flags (bit 0
// mipmaps, bit 1 update, bits 2-3 bump-map kind, bit 4 processed data, bit 5
// the device draws bump maps), bump scale (32-bit float), then the pixels.
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzInput.h"
#include "render/textures/Texture.h"
#include "render/textures/TextureUpload.h"
#include "render/textures/TextureUploadPlan.h"

namespace {

std::uint32_t TakeWord(FuzzInput& input, int bytes)
{
    std::uint32_t value = 0;
    for (int index = 0; index < bytes; ++index)
        value |= std::uint32_t{input.TakeByte()} << (8 * index);
    return value;
}

void Touch(const std::uint8_t* bytes, std::size_t size)
{
    volatile std::uint8_t sum = 0;
    for (std::size_t index = 0; index < size; ++index)
        sum = static_cast<std::uint8_t>(sum + bytes[index]);
}

void CheckPlan(const GLRender::UploadSource& source, GLRender::UploadKind kind, int frame, bool bumpMapping)
{
    GLRender::UploadPlan plan;
    std::string problem;
    if (!GLRender::PlanUpload(source, kind, frame, bumpMapping, plan, problem)) {
        FuzzRequire(!problem.empty() && plan.pieces.empty());
        return;
    }
    FuzzRequire(!plan.pieces.empty());
    for (const GLRender::UploadPiece& piece : plan.pieces) {
        FuzzRequire(piece.width > 0 && piece.height > 0);
        FuzzRequire(piece.offset <= source.length && piece.size <= source.length - piece.offset);
        if (plan.compressed) {
            Touch(source.pixels + piece.offset, piece.size);
            continue;
        }
        const int bytesPerPixel = plan.bump && kind == GLRender::UploadKind::StoredLevels ? 1 : source.bytesPerPixel;
        const std::size_t size = static_cast<std::size_t>(piece.width) * piece.height * bytesPerPixel;
        ImageBuffer scratch;
        const std::uint8_t* pixels = GLRender::GatherPiece(source, piece, scratch);
        FuzzRequire(pixels != nullptr);
        Touch(pixels, size);
        if (plan.bump) {
            int width = piece.width;
            int height = piece.height;
            BuildBumpMap(pixels, size, width, height, bytesPerPixel, false, source.normalMap, source.bumpScale);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    const auto kind = static_cast<GLRender::UploadKind>(input.TakeByte() & 3);
    const int frame = input.TakeByte();
    CVorTextureBasic texture("fuzzed", nullptr);
    texture.width = static_cast<int>(TakeWord(input, 2));
    texture.height = static_cast<int>(TakeWord(input, 2));
    texture.bytesPerPixel = input.TakeByte() - 1;
    texture.numX = input.TakeByte();
    texture.numY = input.TakeByte();
    texture.compressedSize = static_cast<std::int32_t>(TakeWord(input, 4));
    texture.formatCode = input.TakeByte() - 1;
    texture.mipCount = input.TakeByte();
    const std::uint8_t flags = input.TakeByte();
    texture.mipmap = (flags & 1) != 0;
    const bool update = (flags & 2) != 0;
    texture.bumpMapKind = (flags >> 2) & 3;
    texture.fromProcessedTexture = (flags & 16) != 0;
    const bool bumpMapping = (flags & 32) != 0;
    const std::uint32_t scaleBits = TakeWord(input, 4);
    std::memcpy(&texture.bumpMapScaling, &scaleBits, sizeof scaleBits);
    const std::string pixels = input.TakeRest();
    texture.pixels.assign(pixels.begin(), pixels.end());

    CheckPlan(GLRender::DescribeUpload(texture), kind, frame, bumpMapping);
    switch (kind) {
    case GLRender::UploadKind::Image:
        GLRender::UploadTexture(texture, update, frame);
        break;
    case GLRender::UploadKind::StoredLevels:
        GLRender::UploadTextureLevels(texture, update, frame);
        break;
    case GLRender::UploadKind::CubeStrip:
        GLRender::UploadCubeMapStrip(texture, update, frame);
        break;
    case GLRender::UploadKind::CubeStoredLevels:
        GLRender::UploadCubeMapLevels(texture, update, frame);
        break;
    }
    return 0;
}

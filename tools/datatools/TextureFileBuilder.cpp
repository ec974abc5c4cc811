#include "datatools/TextureFileBuilder.h"

#include <bit>

#include "datatools/ByteWriter.h"
#include "datatools/ImageBuilder.h"

namespace DataTools {

namespace {

constexpr const char* kPltMagic = "PLT ";
constexpr const char* kPltVersion = "V1  ";
constexpr std::size_t kDxt1BlockBytes = 8;
constexpr std::size_t kDxt5BlockBytes = 16;
constexpr std::uint8_t kOpaqueAlpha = 255;

std::uint32_t Blocks(std::uint32_t side)
{
    return side == 0 ? 1 : (side + 3) / 4;
}

std::size_t LevelBlocks(std::uint32_t width, std::uint32_t height)
{
    return std::size_t{Blocks(width)} * Blocks(height);
}

std::string SolidBlock(std::uint32_t format, std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    ByteWriter block;
    if (format == TextureFileLayout::kFormatDxt5) {
        // Both alpha end points opaque, every index 0.
        block.PutU8(kOpaqueAlpha);
        block.PutU8(kOpaqueAlpha);
        block.PutZeros(6);
    }
    const auto colour = static_cast<std::uint16_t>(((red >> 3) << 11) | ((green >> 2) << 5) | (blue >> 3));
    // Equal end points with every index 0: the first end point everywhere.
    block.PutU16(colour);
    block.PutU16(colour);
    block.PutU32(0);
    return block.Take();
}

} // namespace

std::string BuildDds(const DdsImage& image)
{
    const std::size_t blockBytes =
        image.format == TextureFileLayout::kFormatDxt5 ? kDxt5BlockBytes : kDxt1BlockBytes;
    ByteWriter out;
    out.PutU32(image.width);
    out.PutU32(image.height);
    out.PutU32(image.format);
    out.PutU32(image.topLevelSize != 0
                   ? image.topLevelSize
                   : static_cast<std::uint32_t>(LevelBlocks(image.width, image.height) * blockBytes));
    out.PutU32(std::bit_cast<std::uint32_t>(image.alphaMean));
    out.PutBytes(image.levels);
    return out.Take();
}

std::string SolidDxtLevels(std::uint32_t width, std::uint32_t height, std::uint32_t format,
                           std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    const std::string block = SolidBlock(format, red, green, blue);
    std::string levels;
    while (true) {
        for (std::size_t i = 0; i < LevelBlocks(width, height); ++i) {
            levels += block;
        }
        if (width / 2 == 0 && height / 2 == 0) {
            return levels;
        }
        width /= 2;
        height /= 2;
    }
}

std::string BuildFourPc(const FourPcImage& image)
{
    ByteWriter out;
    out.PutU32(image.width);
    out.PutU32(image.height);
    out.PutU32(std::bit_cast<std::uint32_t>(image.alphaMean));
    out.PutU32(image.format);
    out.PutBytes(image.pixels);
    return out.Take();
}

std::string BuildPlt(const PltImage& image)
{
    ByteWriter out;
    out.PutBytes(kPltMagic);
    out.PutBytes(kPltVersion);
    out.PutU32(image.value);
    out.PutU32(image.runLength ? 1 : 0);
    out.PutU32(image.width);
    out.PutU32(image.height);
    out.PutBytes(image.runLength ? PackPltRunLength(image.pixels) : image.pixels);
    return out.Take();
}

std::string BuildPltFile(const PltImage& image)
{
    ByteWriter out;
    out.PutBytes(kPltMagic);
    out.PutBytes(kPltVersion);
    out.PutZeros(24);
    out.PutU32(image.width);
    out.PutU32(0);
    out.PutU32(image.height);
    out.PutU32(0);
    out.PutBytes(image.pixels);
    return out.Take();
}

std::string PackPltRunLength(std::string_view bytes)
{
    // The packets are those of a TGA of one-byte pixels.
    return PackTgaRunLength(bytes, 1);
}

std::string BuildTxi(std::initializer_list<std::string_view> lines)
{
    std::string text;
    for (std::string_view line : lines) {
        text.append(line);
        text.append("\r\n");
    }
    return text;
}

} // namespace DataTools

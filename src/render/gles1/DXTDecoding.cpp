/*
 * Unpacks DXT1, DXT3 and DXT5 levels into plain RGBA bytes. The three public decoders differ only
 * in the format they pass to Decode, which checks the sizes and then walks the data block by
 * block. For each block the colour part is written first, and for DXT3 and DXT5 the alpha part
 * then replaces the fourth byte of the same texels. Blocks that stick out over the right or bottom
 * edge are clipped while writing, so the image holds exactly width by height texels. There is no
 * shared state; each call returns its own buffer.
 */
#include "render/gles1/DXTDecoding.h"

#include <algorithm>
#include <array>

namespace OpenGLES {

namespace {

constexpr int kBlockTexels = 4;
constexpr int kBytesPerTexel = 4;
// A DXT3 or DXT5 block starts with these 8 alpha bytes; its 8 colour bytes follow.
constexpr std::size_t kAlphaBytes = 8;
// What a DXT1 block with its colours in the three-colour order shows for
// index 3: a transparent texel.
constexpr std::array<std::uint8_t, 4> kTransparentTexel = {40, 96, 40, 0};
constexpr std::uint8_t kOpaque = 255;

using Palette = std::array<std::array<std::uint8_t, 4>, 4>;

// Blocks over a length: whole blocks, and a partial one for the texels that
// remain (a level of 1 or 2 texels is one block).
int BlockCount(int texels)
{
    // Rounded up without adding first, which would overflow near the
    // largest int.
    return texels / kBlockTexels + (texels % kBlockTexels != 0 ? 1 : 0);
}

// Low byte first whatever the host's byte order: the bytes 0x34, 0x12 give 0x1234.
std::uint16_t ReadU16(const std::uint8_t* bytes)
{
    return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

// 5:6:5 to 8 bits a channel, low bits left zero.
std::array<std::uint8_t, 4> ExpandColour(std::uint16_t colour)
{
    // The largest field values give 31 * 8 = 248 and 63 * 4 = 252, so a full white comes out as
    // 248, 252, 248.
    return {static_cast<std::uint8_t>(((colour >> 11) & 0x1F) * 8),
            static_cast<std::uint8_t>(((colour >> 5) & 0x3F) * 4), static_cast<std::uint8_t>((colour & 0x1F) * 8),
            kOpaque};
}

// Weighted mean of the three colour channels, rounded down: 248 and 0 with weights 2 and 1 give
// 496 / 3 = 165. Alpha is not mixed but set opaque.
std::array<std::uint8_t, 4> Mix(const std::array<std::uint8_t, 4>& first, int firstWeight,
                                const std::array<std::uint8_t, 4>& second, int secondWeight)
{
    std::array<std::uint8_t, 4> result{};
    const int total = firstWeight + secondWeight;
    for (int channel = 0; channel < 3; ++channel)
        result[static_cast<std::size_t>(channel)] =
            static_cast<std::uint8_t>((first[static_cast<std::size_t>(channel)] * firstWeight +
                                       second[static_cast<std::size_t>(channel)] * secondWeight) /
                                      total);
    result[3] = kOpaque;
    return result;
}

Palette ColourPalette(const std::uint8_t* block, bool allowTransparent)
{
    const std::uint16_t c0 = ReadU16(block);
    const std::uint16_t c1 = ReadU16(block + 2);
    const auto first = ExpandColour(c0);
    const auto second = ExpandColour(c1);
    // The order of the two stored colours selects the mode. A larger first colour gives two blends
    // at one and two thirds; otherwise DXT1 gets one halfway blend and the transparent texel. DXT3
    // and DXT5 carry their alpha separately, so they use four colours in either order.
    if (c0 > c1 || !allowTransparent)
        return {first, second, Mix(first, 2, second, 1), Mix(first, 1, second, 2)};
    return {first, second, Mix(first, 1, second, 1), kTransparentTexel};
}

// The offset is computed in size_t, so a large image does not overflow an int. With width 5, texel
// (1, 2) starts at byte (2 * 5 + 1) * 4 = 44.
std::uint8_t* TexelAt(std::vector<std::uint8_t>& image, int width, int x, int y)
{
    return image.data() +
           (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) *
               kBytesPerTexel;
}

// Writes the colours of one block (8 bytes) at block position (bx, by).
void DecodeColourBlock(const std::uint8_t* block, bool allowTransparent, std::vector<std::uint8_t>& image, int width,
                       int height, int bx, int by)
{
    const Palette palette = ColourPalette(block, allowTransparent);
    // Both loops stop at the image edge. At width 6 the second block of a row writes only columns
    // 0 and 1, which are texels 4 and 5.
    for (int row = 0; row < kBlockTexels && by * kBlockTexels + row < height; ++row) {
        const std::uint8_t indices = block[4 + row];
        for (int column = 0; column < kBlockTexels && bx * kBlockTexels + column < width; ++column) {
            // Two bits a texel, the leftmost in the lowest bits: the byte 0xE4 selects the entries
            // 0, 1, 2, 3 from left to right.
            const auto& colour = palette[static_cast<std::size_t>((indices >> (2 * column)) & 3)];
            std::copy(colour.begin(), colour.end(),
                      TexelAt(image, width, bx * kBlockTexels + column, by * kBlockTexels + row));
        }
    }
}

// Four bits a texel, texel 0 in the lowest bits of the first row's 16 bits.
void DecodeDXT3Alpha(const std::uint8_t* block, std::vector<std::uint8_t>& image, int width, int height, int bx, int by)
{
    for (int row = 0; row < kBlockTexels && by * kBlockTexels + row < height; ++row) {
        const std::uint16_t bits = ReadU16(block + 2 * row);
        for (int column = 0; column < kBlockTexels && bx * kBlockTexels + column < width; ++column) {
            const int nibble = (bits >> (4 * column)) & 0xF;
            // Multiplying by 17 spreads 0 to 15 over the full byte range: 8 gives 136 and 15 gives
            // 255.
            TexelAt(image, width, bx * kBlockTexels + column, by * kBlockTexels + row)[3] =
                static_cast<std::uint8_t>(nibble * 17);
        }
    }
}

std::array<std::uint8_t, 8> AlphaPalette(std::uint8_t a0, std::uint8_t a1)
{
    std::array<std::uint8_t, 8> palette{a0, a1};
    // As with the colours, the order of the references selects the mode. 255 and 0 give six steps
    // between them, the first being 6 * 255 / 7 = 218. 0 and 255 give four steps, the first being
    // 255 / 5 = 51, and leave the last two codes for exact 0 and 255.
    if (a0 > a1) {
        for (int code = 2; code < 8; ++code)
            palette[static_cast<std::size_t>(code)] =
                static_cast<std::uint8_t>(((8 - code) * a0 + (code - 1) * a1) / 7);
    } else {
        for (int code = 2; code < 6; ++code)
            palette[static_cast<std::size_t>(code)] =
                static_cast<std::uint8_t>(((6 - code) * a0 + (code - 1) * a1) / 5);
        palette[6] = 0;
        palette[7] = 255;
    }
    return palette;
}

// Two reference alphas, then sixteen 3-bit codes in a 48-bit little-endian
// value, texel 0 lowest. Only the alpha byte of each texel changes.
void DecodeDXT5Alpha(const std::uint8_t* block, std::vector<std::uint8_t>& image, int width, int height, int bx, int by)
{
    const auto palette = AlphaPalette(block[0], block[1]);
    std::uint64_t codes = 0;
    for (int byte = 0; byte < 6; ++byte)
        codes |= static_cast<std::uint64_t>(block[2 + byte]) << (8 * byte);
    for (int row = 0; row < kBlockTexels && by * kBlockTexels + row < height; ++row) {
        for (int column = 0; column < kBlockTexels && bx * kBlockTexels + column < width; ++column) {
            const int texel = kBlockTexels * row + column;
            // Row 1, column 2 is texel 6, whose code lies in bits 18 to 20.
            TexelAt(image, width, bx * kBlockTexels + column, by * kBlockTexels + row)[3] =
                palette[static_cast<std::size_t>((codes >> (3 * texel)) & 7)];
        }
    }
}

enum class Format { kDXT1, kDXT3, kDXT5 };

std::vector<std::uint8_t> Decode(Format format, const std::uint8_t* data, std::size_t dataSize, int width, int height,
                                 int rowStride)
{
    // DXT5 takes the DXT3 size, as both blocks are 16 bytes.
    const std::size_t blockSize = format == Format::kDXT1 ? kDXT1BlockSize : kDXT3BlockSize;
    if (!data || width <= 0 || height <= 0 || rowStride < 0)
        return {};
    const int blocksPerRow = BlockCount(width);
    const int blockRows = BlockCount(height);
    const std::size_t rowBytes = static_cast<std::size_t>(blocksPerRow) * blockSize;
    const std::size_t stride = rowStride == 0 ? rowBytes : static_cast<std::size_t>(rowStride);
    // The last block row needs only its own bytes, not a full stride. An 8 by 8 DXT1 level with a
    // stride of 32 needs 32 + 16 = 48 bytes. The height is positive by now, so blockRows - 1
    // cannot be negative.
    if (stride < rowBytes || dataSize < static_cast<std::size_t>(blockRows - 1) * stride + rowBytes)
        return {};

    std::vector<std::uint8_t> image(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                                    kBytesPerTexel);
    for (int by = 0; by < blockRows; ++by) {
        const std::uint8_t* block = data + static_cast<std::size_t>(by) * stride;
        for (int bx = 0; bx < blocksPerRow; ++bx, block += blockSize) {
            if (format == Format::kDXT1) {
                DecodeColourBlock(block, true, image, width, height, bx, by);
                continue;
            }
            // The colours have to come first: they write alpha 255, which would wipe out alpha
            // values decoded before them.
            DecodeColourBlock(block + kAlphaBytes, false, image, width, height, bx, by);
            if (format == Format::kDXT3)
                DecodeDXT3Alpha(block, image, width, height, bx, by);
            else
                DecodeDXT5Alpha(block, image, width, height, bx, by);
        }
    }
    return image;
}

} // namespace

std::vector<std::uint8_t> DecodeDXT1(const std::uint8_t* data, std::size_t dataSize, int width, int height,
                                     int rowStride)
{
    return Decode(Format::kDXT1, data, dataSize, width, height, rowStride);
}

std::vector<std::uint8_t> DecodeDXT3(const std::uint8_t* data, std::size_t dataSize, int width, int height,
                                     int rowStride)
{
    return Decode(Format::kDXT3, data, dataSize, width, height, rowStride);
}

std::vector<std::uint8_t> DecodeDXT5(const std::uint8_t* data, std::size_t dataSize, int width, int height,
                                     int rowStride)
{
    return Decode(Format::kDXT5, data, dataSize, width, height, rowStride);
}

} // namespace OpenGLES

// The layouts of the renderer's own texture files, block-compressed (DDS),
// 16-bit (4PC) and layered (PLT), with the checks that hold a header to the
// bytes that follow it. The texture resources read them from the resource
// manager's data and the loose-file readers of the renderer from the disk;
// both refuse a header whose image the bytes cannot hold.
#pragma once

#include <cstdint>

#include "exobase/CExoText.h"
#include "resources/ByteReader.h"

namespace TextureFiles {

// No texture side passes this; larger sides come only from damaged headers.
inline constexpr std::uint32_t kMaxSide = 16384;

// Block formats: 8-byte blocks of four by four pixels (DXT1), 16-byte blocks
// (DXT5).
inline constexpr std::uint32_t kFormatDxt1 = 3;
inline constexpr std::uint32_t kFormatDxt5 = 4;

// DDS: width, height, format, top-level size and alpha mean, then the levels,
// largest first.
inline constexpr std::uint64_t kDdsHeaderSize = 20;
struct DdsHeader {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t format = 0;
    std::uint32_t topLevelSize = 0;
    float alphaMean = -1.0f;
};

// 4PC: width, height, alpha mean and the texture layer's format code, then
// two bytes a pixel.
inline constexpr std::uint64_t kFourPcHeaderSize = 16;
struct FourPcHeader {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    float alphaMean = 1.0f;
    std::uint32_t format = 0;
};

// PLT as a resource: "PLT ", a version word, a value, the run-length flag,
// width and height; then two bytes a pixel (a colour index and a layer),
// run-length coded when the flag is set. The loose file has a 48-byte header
// whose width and height are 64-bit values at 32 and 40, and is never coded.
inline constexpr std::uint64_t kPltHeaderSize = 24;
inline constexpr std::uint64_t kPltFileHeaderSize = 48;
struct PltHeader {
    std::uint32_t value = 0;
    bool runLength = false;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

inline constexpr std::uint64_t kPltBytesPerPixel = 2;
inline constexpr std::uint64_t kFourPcBytesPerPixel = 2;

// Bytes of a block-compressed chain from width x height down to the first
// level whose halves are both 0; a side of 0 still takes one block. 0 when
// both sides are 0 (or either is negative).
std::uint64_t GetCompressedMipChainSize(int width, int height, std::uint32_t format);
// Bytes of one level of width x height in the format.
std::uint64_t GetCompressedLevelSize(int width, int height, std::uint32_t format);

// Each reads its header from the start of file and checks it against the
// bytes after it; false, with reason set, when they cannot hold the image.
bool ReadDdsHeader(const ByteReader& file, DdsHeader& header, CExoText& reason);
bool ReadFourPcHeader(const ByteReader& file, FourPcHeader& header, CExoText& reason);
// Checks the magic and, for uncoded pixels, that they are all there.
bool ReadPltHeader(const ByteReader& file, PltHeader& header, CExoText& reason);
bool ReadPltFileHeader(const ByteReader& file, PltHeader& header, CExoText& reason);

// Decodes PLT run-length bytes into exactly outSize bytes: a control byte c
// gives (c & 0x7F) + 1 bytes, the next byte repeated when bit 7 is set, else
// copied from the bytes that follow. A run past the output's end is cut;
// false when the packed bytes end before the output is full.
bool DecodePltRunLength(const std::uint8_t* packed, std::uint64_t packedSize, std::uint8_t* out,
                        std::uint64_t outSize);

} // namespace TextureFiles

/*
 * Reads texture headers field by field at fixed offsets and compares the size each image needs
 * with the bytes left after the header. The readers share one order: the header's length first,
 * then its fields, then the sides, then the pixel bytes, so later steps can rely on earlier ones.
 * The fields are stored before they are checked, so after a false answer the header may hold
 * refused values. Run-length pixels get only a rough bound here, and DecodePltRunLength settles
 * whether they really fill the image.
 */
#include "resources/TextureFileFormats.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace TextureFiles {

namespace {

constexpr std::uint64_t kDxt1BlockBytes = 8;
constexpr std::uint64_t kDxt5BlockBytes = 16;

constexpr const char* kPltMagic = "PLT ";
constexpr std::uint64_t kPltValueOffset = 8;
constexpr std::uint64_t kPltRunLengthOffset = 12;
constexpr std::uint64_t kPltWidthOffset = 16;
constexpr std::uint64_t kPltHeightOffset = 20;
constexpr std::uint64_t kPltFileWidthOffset = 32;
constexpr std::uint64_t kPltFileHeightOffset = 40;

// A control byte's high bit marks a repeated byte; the low seven bits are the
// run's length less one.
constexpr std::uint8_t kRepeatBit = 0x80;
constexpr std::uint8_t kRunLengthMask = 0x7F;
// A run yields at most 128 bytes from at least two.
constexpr std::uint64_t kMaxRunLengthExpansion = 64;

// Counts the four-pixel blocks along a side, rounded up: 5 pixels give (5 + 3) / 4 = 2 blocks. A
// side of 0 gives 1, which the mip chain needs once the shorter side has been halved away.
std::uint64_t Blocks(int side)
{
    return side <= 0 ? 1 : (static_cast<std::uint64_t>(side) + 3) / 4;
}

bool CheckSides(std::uint32_t width, std::uint32_t height, CExoText& reason)
{
    // A side of 0 is refused here although the block sizes accept one, because only lower mip
    // levels may shrink that far.
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) {
        reason.Format("a texture of %ux%u pixels is not read (sides are 1 to %u)", width, height,
                      kMaxSide);
        return false;
    }
    return true;
}

// Reads the four bytes as an integer and reinterprets the bits, so no numeric conversion takes
// place. The callers have already checked that the header is complete.
float ReadFloat(const ByteReader& file, std::uint64_t offset)
{
    std::uint32_t bits = 0;
    file.ReadU32(offset, bits);
    return std::bit_cast<float>(bits);
}

bool CheckPixelBytes(std::uint64_t needed, std::uint64_t held, CExoText& reason)
{
    if (held < needed) {
        reason.Format("the pixels need %llu bytes, the file holds %llu",
                      static_cast<unsigned long long>(needed),
                      static_cast<unsigned long long>(held));
        return false;
    }
    return true;
}

} // namespace

std::uint64_t GetCompressedLevelSize(int width, int height, std::uint32_t format)
{
    return Blocks(width) * Blocks(height) * (format == kFormatDxt5 ? kDxt5BlockBytes : kDxt1BlockBytes);
}

// Adds up levels while at least one halved side is above 0. For 8x4 in DXT1 the levels 8x4, 4x2,
// 2x1 and 1x0 take 16 + 8 + 8 + 8 = 40 bytes.
std::uint64_t GetCompressedMipChainSize(int width, int height, std::uint32_t format)
{
    if (width < 0 || height < 0 || (width == 0 && height == 0)) {
        return 0;
    }
    std::uint64_t total = 0;
    while (true) {
        total += GetCompressedLevelSize(width, height, format);
        if (width / 2 == 0 && height / 2 == 0) {
            return total;
        }
        width /= 2;
        height /= 2;
    }
}

bool ReadDdsHeader(const ByteReader& file, DdsHeader& header, CExoText& reason)
{
    if (!file.Contains(0, kDdsHeaderSize)) {
        reason = "the file is shorter than its header";
        return false;
    }
    file.ReadU32(0, header.width);
    file.ReadU32(4, header.height);
    file.ReadU32(8, header.format);
    file.ReadU32(12, header.topLevelSize);
    header.alphaMean = ReadFloat(file, 16);
    if (header.format != kFormatDxt1 && header.format != kFormatDxt5) {
        reason.Format("format %u is no block format (3 or 4)", header.format);
        return false;
    }
    if (!CheckSides(header.width, header.height, reason)) {
        return false;
    }
    // CheckSides has limited both sides to kMaxSide, so the casts to int cannot turn negative.
    const auto width = static_cast<int>(header.width);
    const auto height = static_cast<int>(header.height);
    const std::uint64_t topLevel = GetCompressedLevelSize(width, height, header.format);
    // The stored size must match exactly. A 16x16 DXT1 image has 4 x 4 blocks of 8 bytes, so only
    // 128 is accepted.
    if (header.topLevelSize != topLevel) {
        reason.Format("a top level of %u bytes, where %ux%u pixels take %llu", header.topLevelSize,
                      header.width, header.height, static_cast<unsigned long long>(topLevel));
        return false;
    }
    // The Contains check at the top keeps this subtraction from wrapping below zero; the other
    // readers depend on theirs in the same way.
    return CheckPixelBytes(GetCompressedMipChainSize(width, height, header.format),
                           file.GetSize() - kDdsHeaderSize, reason);
}

bool ReadFourPcHeader(const ByteReader& file, FourPcHeader& header, CExoText& reason)
{
    if (!file.Contains(0, kFourPcHeaderSize)) {
        reason = "the file is shorter than its header";
        return false;
    }
    file.ReadU32(0, header.width);
    file.ReadU32(4, header.height);
    header.alphaMean = ReadFloat(file, 8);
    file.ReadU32(12, header.format);
    if (!CheckSides(header.width, header.height, reason)) {
        return false;
    }
    return CheckPixelBytes(std::uint64_t{header.width} * header.height * kFourPcBytesPerPixel,
                           file.GetSize() - kFourPcHeaderSize, reason);
}

bool ReadPltHeader(const ByteReader& file, PltHeader& header, CExoText& reason)
{
    if (!file.Contains(0, kPltHeaderSize)) {
        reason = "the file is shorter than its header";
        return false;
    }
    if (!file.HasTag(0, kPltMagic)) {
        reason = "the file does not start with \"PLT \"";
        return false;
    }
    std::uint32_t runLength = 0;
    file.ReadU32(kPltValueOffset, header.value);
    file.ReadU32(kPltRunLengthOffset, runLength);
    file.ReadU32(kPltWidthOffset, header.width);
    file.ReadU32(kPltHeightOffset, header.height);
    // Any nonzero flag word means coded pixels.
    header.runLength = runLength != 0;
    if (!CheckSides(header.width, header.height, reason)) {
        return false;
    }
    const std::uint64_t pixelBytes = std::uint64_t{header.width} * header.height * kPltBytesPerPixel;
    const std::uint64_t held = file.GetSize() - kPltHeaderSize;
    // This refuses sizes that no coding could reach, before anything is decoded. A 100x100 image
    // needs 20000 bytes, so 312 packed bytes (at most 19968) are refused and 313 pass.
    if (header.runLength && pixelBytes > held * kMaxRunLengthExpansion) {
        reason.Format("%llu bytes of run-length data cannot hold %ux%u pixels",
                      static_cast<unsigned long long>(held), header.width, header.height);
        return false;
    }
    return header.runLength || CheckPixelBytes(pixelBytes, held, reason);
}

bool ReadPltFileHeader(const ByteReader& file, PltHeader& header, CExoText& reason)
{
    if (!file.Contains(0, kPltFileHeaderSize)) {
        reason = "the file is shorter than its header";
        return false;
    }
    // Only the low 32 bits of the 64-bit sides are used.
    file.ReadU32(kPltFileWidthOffset, header.width);
    file.ReadU32(kPltFileHeightOffset, header.height);
    // The loose layout has no coded form, so the full pixel size is always demanded. header.value
    // is not read here and keeps what the caller had in it.
    header.runLength = false;
    if (!CheckSides(header.width, header.height, reason)) {
        return false;
    }
    return CheckPixelBytes(std::uint64_t{header.width} * header.height * kPltBytesPerPixel,
                           file.GetSize() - kPltFileHeaderSize, reason);
}

// Alternates between a control byte and its data until the output is full; packed bytes left over
// are ignored. For an outSize of 5, the bytes 82 07 01 05 06 (hex) give 07 three times, then 05
// and 06 copied.
bool DecodePltRunLength(const std::uint8_t* packed, std::uint64_t packedSize, std::uint8_t* out,
                        std::uint64_t outSize)
{
    std::uint64_t in = 0;
    std::uint64_t written = 0;
    while (written < outSize) {
        if (in >= packedSize) {
            return false;
        }
        const std::uint8_t control = packed[in++];
        // Cutting the run to the space left keeps both writes inside the output. A cut literal run
        // also needs only that many input bytes, since the check below uses the shortened length.
        const std::uint64_t run = std::min<std::uint64_t>((control & kRunLengthMask) + 1u, outSize - written);
        if ((control & kRepeatBit) != 0) {
            if (in >= packedSize) {
                return false;
            }
            std::memset(out + written, packed[in++], run);
        } else {
            if (!ByteReader::Fits(in, run, packedSize)) {
                return false;
            }
            std::memcpy(out + written, packed + in, run);
            in += run;
        }
        written += run;
    }
    return true;
}

} // namespace TextureFiles

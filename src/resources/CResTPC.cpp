/*
 * Turns a loaded texture file into pointers to its pixels and to the text behind them, without
 * copying or decoding anything. Loading reads the header fields into a TpcHeader, adds up the
 * pixel data they imply and takes the text to start right after it. If that start lies within the
 * file, pointers and sizes are stored together; GetHeader later reads the remaining fields from
 * the stored header. The pointers refer to the resource's own data and hold until OnDataFreed
 * clears them.
 */
#include "resources/CResTPC.h"

#include <cstring>

#include "exobase/ByteOrder.h"
#include "exobase/CExoText.h"
#include "resources/ByteReader.h"
#include "resources/RefusedResources.h"

namespace {

constexpr std::uint64_t kCompressedSizeOffset = 0;
constexpr std::uint64_t kHeaderValueOffset = 4;
constexpr std::uint64_t kWidthOffset = 8;
constexpr std::uint64_t kHeightOffset = 10;
constexpr std::uint64_t kFlagsOffset = 12;
constexpr std::uint64_t kMipCountOffset = 13;

// Compressed blocks cover 4 x 4 pixels: 16 bytes with alpha, else 8.
constexpr std::uint64_t kBlockSide = 4;
constexpr std::uint64_t kBlockBytesWithAlpha = 16;
constexpr std::uint64_t kBlockBytes = 8;

// The one-byte bit wins over the three-byte bit, and neither of them counts as four bytes: 0x03
// gives 1, 0x02 gives 3, 0x00 gives 4. CompressedDataSize also takes the answer 4 as the sign of
// blocks with alpha.
std::uint64_t BytesPerPixel(std::uint8_t flags)
{
    if (flags & CResTPC::kFlagOneByte) {
        return 1;
    }
    return (flags & CResTPC::kFlagThreeBytes) ? 3 : 4;
}

struct TpcHeader {
    std::uint32_t compressedSize = 0;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::uint8_t flags = 0;
    std::uint8_t mipCount = 0;
};

// Every face's first level takes the header's compressed size; each further
// level takes whole blocks of the halved width and face height.
std::uint64_t CompressedDataSize(const TpcHeader& header)
{
    // A 64 x 384 image counts as six faces of 64 x 64. The width is tested first because it is the
    // divisor.
    const std::uint64_t faces =
        header.width != 0 && header.height / header.width == CResTPC::kCubeFaces
            ? CResTPC::kCubeFaces
            : 1;
    const std::uint64_t blockBytes =
        faces * (BytesPerPixel(header.flags) == 4 ? kBlockBytesWithAlpha : kBlockBytes);
    std::uint64_t width = header.width;
    std::uint64_t faceHeight = header.height / faces;
    std::uint64_t total = faces * header.compressedSize;
    // Level 0 is already in the total. A 16 x 16 single face with flag 0x02, three levels and a
    // compressed size of 128 gives 128 + 8 x 2 x 2 + 8 x 1 x 1 = 168 bytes. Rounding up gives a 2
    // x 2 level one whole block, while a side halved to 0 adds nothing.
    for (int level = 1; level < header.mipCount; ++level) {
        width /= 2;
        faceHeight /= 2;
        total += blockBytes * ((width + kBlockSide - 1) / kBlockSide) *
                 ((faceHeight + kBlockSide - 1) / kBlockSide);
    }
    return total;
}

// The sum over the levels of every pixel's bytes, halving both sides each
// level with no minimum.
std::uint64_t UncompressedDataSize(const TpcHeader& header)
{
    const std::uint64_t pixelBytes = BytesPerPixel(header.flags);
    std::uint64_t width = header.width;
    std::uint64_t height = header.height;
    std::uint64_t total = 0;
    // A 4 x 4 image of 4-byte pixels with three levels takes 64 + 16 + 4 = 84 bytes. A level count
    // of 0 gives 0, which puts the text right behind the header.
    for (int level = 0; level < header.mipCount; ++level) {
        total += pixelBytes * width * height;
        width /= 2;
        height /= 2;
    }
    return total;
}

} // namespace

CResTPC::CResTPC()
{
    SetTrailingSpace(true);
}

bool CResTPC::OnDataLoaded()
{
    if (GetDataPointer() == nullptr) {
        return false;
    }
    if (m_loaded) {
        return true;
    }
    const ByteReader file(GetDataPointer(), static_cast<std::uint64_t>(GetDataSize()));
    TpcHeader header;
    if (!file.Contains(0, kHeaderSize)) {
        ReportRefusedResource("CResTPC::OnDataLoaded", *this,
                              "the file is shorter than its header");
        return false;
    }
    file.ReadU32(kCompressedSizeOffset, header.compressedSize);
    file.ReadU16(kWidthOffset, header.width);
    file.ReadU16(kHeightOffset, header.height);
    // Dereferencing GetBytes without a test relies on the header length check above.
    header.flags = *file.GetBytes(kFlagsOffset, 1);
    header.mipCount = *file.GetBytes(kMipCountOffset, 1);

    const bool compressed = header.compressedSize != 0;
    std::uint64_t pixelDataSize = 0;
    std::uint64_t textStart = kHeaderSize;
    if (compressed) {
        textStart += (header.flags & kFlagCompressedEncoding) ? header.compressedSize
                                                              : CompressedDataSize(header);
    } else {
        pixelDataSize = UncompressedDataSize(header);
        textStart += pixelDataSize;
    }
    // A start equal to the file size passes and means an empty text. No member has been set yet,
    // so a refused file leaves them as they were.
    if (textStart > file.GetSize()) {
        CExoText reason;
        reason.Format("%ux%u with %u levels needs %llu bytes, the file holds %llu", header.width,
                      header.height, header.mipCount, static_cast<unsigned long long>(textStart),
                      static_cast<unsigned long long>(file.GetSize()));
        ReportRefusedResource("CResTPC::OnDataLoaded", *this, reason);
        return false;
    }
    // Every size below lies inside the file, whose size fits in 32 bits.
    m_compressed = compressed;
    m_compressedSize = static_cast<std::int32_t>(header.compressedSize);
    m_pixelDataSize = static_cast<std::int32_t>(pixelDataSize);
    m_header = GetDataPointer();
    m_pixels = GetDataPointer() + kHeaderSize;
    m_trailingText = GetDataPointer() + textStart;
    m_trailingTextSize = static_cast<std::int32_t>(file.GetSize() - textStart);
    m_loaded = true;
    return true;
}

bool CResTPC::OnDataFreed()
{
    m_compressed = false;
    m_loaded = false;
    m_pixelDataSize = 0;
    m_compressedSize = 0;
    m_trailingTextSize = 0;
    m_pixels = nullptr;
    m_header = nullptr;
    m_trailingText = nullptr;
    return true;
}

bool CResTPC::GetHeader(int& width, int& height, int& format, std::int32_t& compressedSize,
                        std::int32_t& pixelDataSize, std::int32_t& trailingTextSize,
                        float& headerValue, int& mipCount) const
{
    if (m_header == nullptr) {
        return false;
    }
    const ByteReader header(m_header, kHeaderSize);
    std::uint16_t side = 0;
    header.ReadU16(kWidthOffset, side);
    width = side;
    header.ReadU16(kHeightOffset, side);
    height = side;
    const std::uint8_t flags = m_header[kFlagsOffset];
    // The size bits are tried in the order BytesPerPixel uses, then the 0x10 bit overrides the
    // result: 0x14 sets kFormatRgba first and ends as kFormatCompressedRgba, 0x10 alone gives
    // kFormatCompressedRgb.
    if (flags & kFlagOneByte) {
        format = kFormatGrey;
    } else if (flags & kFlagThreeBytes) {
        format = kFormatRgb;
    } else if (flags & kFlagFourBytes) {
        format = kFormatRgba;
    }
    if (flags & kFlagCompressedEncoding) {
        format = (flags & kFlagFourBytes) ? kFormatCompressedRgba : kFormatCompressedRgb;
    }
    compressedSize = m_compressedSize;
    pixelDataSize = m_pixelDataSize;
    trailingTextSize = m_trailingTextSize;
    // Copied as bytes, so the header needs no float alignment; the byte order is put right
    // afterwards, in the copy.
    std::memcpy(&headerValue, m_header + kHeaderValueOffset, sizeof(headerValue));
    FixByteOrderFloat(&headerValue);
    mipCount = m_header[kMipCountOffset];
    return true;
}

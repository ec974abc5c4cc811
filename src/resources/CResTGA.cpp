#include "resources/CResTGA.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "exobase/CExoText.h"
#include "resources/ByteReader.h"
#include "resources/RefusedResources.h"

namespace {

// Header fields this reader uses.
constexpr std::uint64_t kIdLengthOffset = 0;
constexpr std::uint64_t kImageTypeOffset = 2;
constexpr std::uint64_t kColourMapLengthOffset = 5;
constexpr std::uint64_t kColourMapEntryBitsOffset = 7;
constexpr std::uint64_t kWidthOffset = 12;
constexpr std::uint64_t kHeightOffset = 14;
constexpr std::uint64_t kDepthOffset = 16;

// A run-length packet byte: the high bit marks a run of one repeated pixel,
// else a run of literal pixels; the low seven bits are the run's length less
// one.
constexpr std::uint8_t kRunPacketBit = 0x80;
constexpr std::uint8_t kRunLengthMask = 0x7F;
// No packet yields more than 128 pixels from at least two bytes, so packed
// data can claim at most this many output bytes for each byte it has; an
// image that claims more is refused before anything is allocated.
constexpr std::uint64_t kMaxRunLengthExpansion = 128;

std::uint64_t BytesPerPixel(std::uint8_t depth)
{
    return depth / 8;
}

bool IsWholeBytesDepth(std::uint8_t depth)
{
    return depth == 8 || depth == 16 || depth == 24 || depth == 32;
}

// The file stores true colour as B, G, R(, A); the texture classes take R,
// G, B(, A).
void SwapRedAndBlue(std::uint8_t* pixels, std::uint64_t count, std::uint64_t pixelBytes)
{
    for (std::uint64_t i = 0; i < count; ++i) {
        std::swap(pixels[i * pixelBytes], pixels[i * pixelBytes + 2]);
    }
}

} // namespace

CResTGA::CResTGA()
{
    SetTrailingSpace(true);
}

bool CResTGA::OnDataLoaded()
{
    if (GetDataPointer() == nullptr) {
        return false;
    }
    if (m_loaded) {
        return true;
    }
    ImageLayout image;
    CExoText reason;
    if (!ReadLayout(ByteReader(GetDataPointer(), static_cast<std::uint64_t>(GetDataSize())), image,
                    reason)) {
        ReportRefusedResource("CResTGA::OnDataLoaded", *this, reason);
        return false;
    }
    m_header = GetDataPointer();
    m_colourMapped =
        image.type == kTypeColourMapped || image.type == kTypeRunLengthColourMapped;
    m_runLength = image.runLength;
    const std::uint8_t* const stored = GetDataPointer() + image.pixelStart;
    if (image.runLength) {
        // Packets repeat or copy whole pixels for colour-mapped data too: an
        // index wider than a byte is one pixel, and reading its bytes as
        // separate pixels would take its second byte for the next packet.
        m_pixelDataSize = static_cast<std::int32_t>(image.imageBytes);
        if (!DecodeRunLength(stored, image.storedBytes, static_cast<int>(image.pixelBytes))) {
            OnDataFreed();
            ReportRefusedResource("CResTGA::OnDataLoaded", *this,
                                  "the run-length data ends before the image is complete");
            return false;
        }
    } else {
        m_pixelDataSize = static_cast<std::int32_t>(image.storedBytes);
        m_pixels = stored;
    }
    if ((image.type == kTypeTrueColour || image.type == kTypeRunLengthTrueColour) &&
        image.pixelBytes >= 3) {
        // The swap goes into a buffer of this object's: the loaded bytes may
        // lie in a resource image that outlives this load and is read again
        // by the next one.
        if (m_ownedPixels == nullptr) {
            m_ownedPixels =
                std::make_unique<std::uint8_t[]>(image.storedBytes + kTrailingSpaceBytes);
            std::memcpy(m_ownedPixels.get(), stored, image.storedBytes);
            m_pixels = m_ownedPixels.get();
        }
        SwapRedAndBlue(m_ownedPixels.get(), image.pixelCount, image.pixelBytes);
    }
    m_loaded = true;
    return true;
}

bool CResTGA::ReadLayout(const ByteReader& file, ImageLayout& image, CExoText& reason)
{
    std::uint16_t colourMapLength = 0;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    const std::uint8_t* const header = file.GetBytes(0, kHeaderSize);
    if (header == nullptr || !file.ReadU16(kColourMapLengthOffset, colourMapLength) ||
        !file.ReadU16(kWidthOffset, width) || !file.ReadU16(kHeightOffset, height)) {
        reason = "the file is shorter than its header";
        return false;
    }
    image.type = header[kImageTypeOffset];
    const std::uint8_t depth = header[kDepthOffset];
    // Colour-map entries of 15 bits take two bytes, as every entry takes
    // whole bytes.
    const std::uint64_t mapBytes =
        std::uint64_t{colourMapLength} * ((header[kColourMapEntryBitsOffset] + 7u) / 8u);
    image.pixelStart = kHeaderSize + header[kIdLengthOffset] + mapBytes;
    image.pixelBytes = BytesPerPixel(depth);
    image.pixelCount = std::uint64_t{width} * height;
    image.imageBytes = image.pixelCount * image.pixelBytes;
    image.runLength =
        image.type == kTypeRunLengthColourMapped || image.type == kTypeRunLengthTrueColour;

    if (image.type != kTypeColourMapped && image.type != kTypeTrueColour &&
        image.type != kTypeGrey && !image.runLength) {
        reason.Format("image type %u is not read", image.type);
        return false;
    }
    if (!IsWholeBytesDepth(depth)) {
        reason.Format("a depth of %u bits a pixel is not read", depth);
        return false;
    }
    if (image.type == kTypeRunLengthTrueColour && image.pixelBytes < 3) {
        reason.Format("run-length true colour of %u bits a pixel is not read", depth);
        return false;
    }
    if (image.pixelStart > file.GetSize()) {
        reason = "the image ID and colour map run past the end of the file";
        return false;
    }
    image.storedBytes = file.GetSize() - image.pixelStart;
    if (!image.runLength && image.storedBytes < image.imageBytes) {
        reason.Format("%ux%u pixels of %u bits need %llu bytes, the file holds %llu", width, height,
                      depth, static_cast<unsigned long long>(image.imageBytes),
                      static_cast<unsigned long long>(image.storedBytes));
        return false;
    }
    if (image.runLength &&
        (image.imageBytes > image.storedBytes * kMaxRunLengthExpansion ||
         image.imageBytes > std::numeric_limits<std::int32_t>::max() - kTrailingSpaceBytes)) {
        reason.Format("%llu bytes of run-length data cannot hold %ux%u pixels of %u bits",
                      static_cast<unsigned long long>(image.storedBytes), width, height, depth);
        return false;
    }
    return true;
}

bool CResTGA::DecodeRunLength(const std::uint8_t* packed, std::uint64_t packedSize, int pixelBytes)
{
    const auto size = static_cast<std::uint64_t>(m_pixelDataSize);
    const auto step = static_cast<std::uint64_t>(pixelBytes);
    m_ownedPixels = std::make_unique<std::uint8_t[]>(size + kTrailingSpaceBytes);
    m_pixels = m_ownedPixels.get();
    std::uint8_t* const out = m_ownedPixels.get();
    std::uint64_t in = 0;
    std::uint64_t written = 0;
    // A packet that runs past the image is cut at its end.
    while (written < size) {
        if (in >= packedSize) {
            return false;
        }
        const std::uint8_t packet = packed[in++];
        const std::uint64_t run = (packet & kRunLengthMask) + 1u;
        const bool repeat = (packet & kRunPacketBit) != 0;
        if (repeat && !ByteReader::Fits(in, step, packedSize)) {
            return false;
        }
        for (std::uint64_t i = 0; i < run && written < size; ++i) {
            if (!ByteReader::Fits(in, step, packedSize)) {
                return false;
            }
            std::memcpy(out + written, packed + in, step);
            written += step;
            if (!repeat) {
                in += step;
            }
        }
        if (repeat) {
            in += step;
        }
    }
    return true;
}

bool CResTGA::OnDataFreed()
{
    m_ownedPixels.reset();
    m_loaded = false;
    m_colourMapped = false;
    m_runLength = false;
    m_pixelDataSize = 0;
    m_header = nullptr;
    m_pixels = nullptr;
    return true;
}

bool CResTGA::GetImageSize(int& width, int& height, int& depth) const
{
    if (m_header == nullptr) {
        return false;
    }
    const ByteReader header(m_header, kHeaderSize);
    std::uint16_t value = 0;
    header.ReadU16(kWidthOffset, value);
    width = value;
    header.ReadU16(kHeightOffset, value);
    height = value;
    depth = m_header[kDepthOffset];
    return true;
}
